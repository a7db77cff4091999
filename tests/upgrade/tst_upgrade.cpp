// The board's TCP client and the upgrade worker against boards made in the
// test: a listener that keeps the stream, one that takes nothing (stall), one
// that hangs up. Everything runs on the loopback of a private network
// namespace of this process, so no port is shared with anything else.
#include "transport/SyncTcpClient.h"
#include "video/EthBoardUpgrade.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <sched.h>
#include <unistd.h>

namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");

// Records the size of every send, then sends for real.
class RecordingClient : public SyncTcpClient
{
public:
    QList<int> sizes;
    bool send(QByteArray data) override
    {
        sizes << data.size();
        return SyncTcpClient::send(data);
    }
};

// A board on 127.0.0.1:8877 that keeps what it receives (or, with read
// false, accepts and takes nothing; with hangUp, closes every connection).
class Board : public QObject
{
public:
    explicit Board(bool read = true, bool hangUp = false) : m_read(read), m_hangUp(hangUp)
    {
        m_server.listen(QHostAddress(kLoopback), EthBoardUpgrade::kPort);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                ++connections;
                if (m_hangUp) {
                    s->abort();
                    s->deleteLater();
                    continue;
                }
                if (!m_read)
                    s->setReadBufferSize(1);  // the kernel's buffers fill, then nothing moves
                stream.clear();
                connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    if (m_read)
                        stream += s->readAll();
                });
            }
        });
    }
    bool listening() const { return m_server.isListening(); }
    QByteArray stream;
    int connections = 0;

private:
    QTcpServer m_server;
    bool m_read;
    bool m_hangUp;
};

QByteArray pattern(int size)
{
    QByteArray bytes(size, '\0');
    quint32 x = 2463534242u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x);
    }
    return bytes;
}

} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString package(const QByteArray &content, const QString &name = QString::fromLatin1(EthBoardUpgrade::kPackageName))
    {
        static int serial = 0;
        const QString dir = m_dir.filePath(QString::number(++serial));
        QDir().mkpath(dir);
        QFile f(dir + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return QString();
        return f.fileName();
    }

    // Runs one request to the end; the result's arguments.
    static QList<QVariant> runToEnd(EthBoardUpgrade &up, const QString &file, const QString &ip,
                                    int ms = 10000)
    {
        QSignalSpy done(&up, &EthBoardUpgrade::finished);
        if (!up.request(file, ip))
            return {};
        if (!done.wait(ms) && done.isEmpty())
            return {};
        return done.takeFirst();
    }

private slots:
    void initTestCase()
    {
        if (::geteuid() != 0)
            QSKIP("a private network namespace needs root");
        QVERIFY(::unshare(CLONE_NEWNET) == 0);
        QCOMPARE(QProcess::execute(QStringLiteral("ip"), {"link", "set", "lo", "up"}), 0);
    }

    void controlPackets()
    {
        const QByteArray start = QByteArray::fromHex("ff01000000006d0000000000000000");
        const QByteArray end = QByteArray::fromHex("ff01000000006f0110000000000000");
        QCOMPARE(EthBoardUpgrade::controlPacket(false, 0), start);
        QCOMPARE(EthBoardUpgrade::controlPacket(true, 4097), end);
        QCOMPARE(EthBoardUpgrade::controlPacket(true, 0x12345678).mid(7, 4), QByteArray::fromHex("78563412"));
    }

    void transfer_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("pieces");
        QTest::newRow("4096") << 4096 << QList<int>{2048, 2048};
        QTest::newRow("4097") << 4097 << QList<int>{2048, 2048, 1};
        QTest::newRow("empty") << 0 << QList<int>{0};
        QTest::newRow("5 MB") << 5 * 1024 * 1024 + 123 << QList<int>();
    }

    // Start packet, the package in 2048-byte pieces, end packet with the count.
    void transfer()
    {
        QFETCH(int, size);
        QFETCH(QList<int>, pieces);
        Board board;
        QVERIFY(board.listening());
        RecordingClient client;
        EthBoardUpgrade up(&client);
        QSignalSpy progress(&up, &EthBoardUpgrade::progress);
        const QByteArray content = pattern(size);
        const QList<QVariant> result = runToEnd(up, package(content), kLoopback);
        QVERIFY(!result.isEmpty());
        QCOMPARE(result.at(0).toInt(), int(EthBoardUpgrade::Success));
        QCOMPARE(result.at(1).toLongLong(), qint64(size));
        const QByteArray expected = EthBoardUpgrade::controlPacket(false, 0) + content
                                    + EthBoardUpgrade::controlPacket(true, uint32_t(size));
        QTRY_COMPARE_WITH_TIMEOUT(board.stream.size(), expected.size(), 10000);
        QVERIFY(board.stream == expected);

        QCOMPARE(client.sizes.first(), EthBoardUpgrade::kControlPacketSize);
        QCOMPARE(client.sizes.last(), EthBoardUpgrade::kControlPacketSize);
        const QList<int> data = client.sizes.mid(1, client.sizes.size() - 2);
        if (!pieces.isEmpty())
            QCOMPARE(data, pieces);
        for (int i = 0; i + 1 < data.size(); ++i)
            QCOMPARE(data.at(i), EthBoardUpgrade::kPieceSize);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(size));
        QVERIFY(!up.isBusy());
    }

    // Every failure has its own result, and the worker takes the next
    // request afterwards (also after a file that cannot be opened).
    void failuresKeepTheWorkerReady()
    {
        Board board;
        SyncTcpClient client;
        EthBoardUpgrade up(&client);
        const QString good = package(pattern(3000));
        struct Case {
            const char *what;
            QString file;
            QString ip;
            EthBoardUpgrade::Result result;
        } cases[] = {
            {"no file", QString(), kLoopback, EthBoardUpgrade::WrongFile},
            {"name differs in case", package("x", "Q7200_venc.tar.gz"), kLoopback, EthBoardUpgrade::WrongFile},
            {"no board address", good, QString(), EthBoardUpgrade::CannotConnect},
            {"nothing listens", good, QStringLiteral("127.0.0.2"), EthBoardUpgrade::CannotConnect},
            {"bad address text", good, QStringLiteral("127.0.0"), EthBoardUpgrade::CannotConnect},
            {"file gone", m_dir.filePath("gone/q7200_venc.tar.gz"), kLoopback, EthBoardUpgrade::FileMissing},
            {"then a good one", good, kLoopback, EthBoardUpgrade::Success},
        };
        for (const Case &c : cases) {
            const QList<QVariant> result = runToEnd(up, c.file, c.ip);
            QVERIFY2(!result.isEmpty(), c.what);
            QVERIFY2(result.at(0).toInt() == int(c.result), c.what);
            QVERIFY2(!EthBoardUpgrade::resultText(result.at(0).toInt(), 0, 0, QString()).isEmpty(), c.what);
        }
    }

    // A board that stops taking data ends the transfer with a time-out; a
    // second request meanwhile is refused and does not disturb it.
    void stalledBoardTimesOutAndSecondRequestIsRefused()
    {
        Board board(false);
        SyncTcpClient client;
        client.setSendTimeoutMs(400);
        EthBoardUpgrade up(&client);
        QSignalSpy done(&up, &EthBoardUpgrade::finished);
        const QString big = package(pattern(8 * 1024 * 1024));
        QVERIFY(up.request(big, kLoopback));
        QVERIFY(up.isBusy());
        QVERIFY(!up.request(package(pattern(10)), kLoopback));
        QVERIFY(done.wait(10000));
        QCOMPARE(done.size(), 1);
        const QList<QVariant> result = done.takeFirst();
        QCOMPARE(result.at(0).toInt(), int(EthBoardUpgrade::TimedOut));
        QVERIFY(result.at(1).toLongLong() < result.at(2).toLongLong());
        QCOMPARE(result.at(2).toLongLong(), qint64(8 * 1024 * 1024));
        QVERIFY(EthBoardUpgrade::resultText(result.at(0).toInt(), 1, 2, QString()).contains("timed out"));
        QCOMPARE(board.connections, 1);
    }

    void boardHangsUp()
    {
        Board board(true, true);
        SyncTcpClient client;
        EthBoardUpgrade up(&client);
        const QList<QVariant> result = runToEnd(up, package(pattern(4 * 1024 * 1024)), kLoopback);
        QVERIFY(!result.isEmpty());
        const int r = result.at(0).toInt();
        // The hang-up is seen either at the start packet or during the data.
        QVERIFY2(r == EthBoardUpgrade::StartRefused || r == EthBoardUpgrade::CutOff, qPrintable(QString::number(r)));
    }

    // Closing the page during a transfer does not wait for the socket.
    void destructionAbortsATransfer()
    {
        Board board(false);
        SyncTcpClient client;  // default send time-out: 10 s
        QElapsedTimer t;
        {
            EthBoardUpgrade up(&client);
            QSignalSpy progress(&up, &EthBoardUpgrade::progress);
            QVERIFY(up.request(package(pattern(8 * 1024 * 1024)), kLoopback));
            QTRY_VERIFY(!progress.isEmpty());
            t.start();
        }
        QVERIFY2(t.elapsed() < 2000, qPrintable(QString::number(t.elapsed())));
    }

    // The client on its own: refused connection, the board's answer, the
    // board closing, and an empty send.
    void clientBasics()
    {
        SyncTcpClient client;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Exception: "));
        QVERIFY(!client.connect(kLoopback, 1));
        QVERIFY(!client.lastError().isEmpty());
        QVERIFY(!client.send("x"));

        QTcpServer server;
        QVERIFY(server.listen(QHostAddress(kLoopback)));
        QSignalSpy received(&client, &SyncTcpClient::sigRecvData);
        QVERIFY(client.connect(kLoopback, server.serverPort()));
        QVERIFY(server.waitForNewConnection(3000));
        QTcpSocket *peer = server.nextPendingConnection();
        QVERIFY(client.send(QByteArray()));
        peer->write("ok");
        peer->flush();
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.first().at(0).toByteArray(), QByteArray("ok"));
        QCOMPARE(received.first().at(1).toString(), kLoopback);
        peer->close();
        QTRY_VERIFY(!client.isConnected());
        QVERIFY(!client.send("late"));
    }
};

QTEST_MAIN(TestUpgrade)
#include "tst_upgrade.moc"
