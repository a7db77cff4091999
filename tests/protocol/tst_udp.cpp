// The UDP channels on loopback, and the engine talking to a fake processor
// through them. Where the process may create a network namespace (root),
// everything runs in a private one with only its own loopback; otherwise
// the loopback tests use ephemeral ports on 127.0.0.x and the test that
// needs the fixed processor port is skipped. No datagram leaves the host.
#include "NetLab.h"
#include "ProtocolTestUtil.h"

#include "protocol/Framing.h"
#include "protocol/SendQueue.h"
#include "transport/CoreBroadcastUdp.h"
#include "transport/CoreNetWorkUDP.h"

#include <QtTest>

#include <QFile>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <limits>
#include <mutex>

namespace {

bool g_isolated = false;

// Collects the datagrams a channel announces on its receive thread, through
// a queued connection: the list is only touched on the test's thread.
class Spy : public QObject
{
public:
    template <typename Channel, typename Signal>
    Spy(Channel *channel, Signal signal)
    {
        connect(channel, signal, this, [this](const QByteArray &datagram, const QString &peer) {
            m_calls.append({datagram, peer});
        }, Qt::QueuedConnection);
    }
    int count() const { return m_calls.size(); }
    QList<QVariant> at(int i) const { return {m_calls[i].first, m_calls[i].second}; }

private:
    QList<QPair<QByteArray, QString>> m_calls;
};

QByteArray shortFrame(uint16_t code, const QByteArray &payload)
{
    uint8_t frame[Framing::kShortFrameSize];
    Framing::buildShortFrame(frame, code, bytes(payload));
    return QByteArray(reinterpret_cast<char *>(frame), Framing::kShortFrameSize);
}

// The processor's acknowledgement of a short frame: its checksum byte and code.
QByteArray acknowledgementOf(const QByteArray &frame)
{
    QByteArray payload(32, 0x55);
    payload[0] = frame.back();
    payload[1] = frame[4];
    payload[2] = frame[5];
    return shortFrame(0x0400, payload);
}

} // namespace

class TestUdp : public QObject
{
    Q_OBJECT
private slots:
    void datagramsBetweenTwoChannels();
    void largeDatagramIsTruncated();
    void emptyRemoteMeansLoopback();
    void sendBeforeOpenDoesNothing();
    void openWithEmptyIpKeepsTheSocket();
    void closeEndsReceiving();
    void badAddresses();
    void broadcastChannel();
    void engineTalksToAFakeProcessor();
    void acknowledgementsFreeTheQueueOnTheReceiveThread();
    void burstOfShortAnswersArrivesWhole();
    void smallerReceiveBufferIsLogged();
};

void TestUdp::datagramsBetweenTwoChannels()
{
    CoreNetWorkUDP a, b, c;
    QVERIFY(a.open("127.0.0.1", 0));
    QVERIFY(b.open("127.0.0.2", 0));
    QVERIFY(c.open("127.0.0.3", 0));
    QVERIFY(a.isOpen());
    QCOMPARE(a.localIp(), QStringLiteral("127.0.0.1"));
    const uint16_t portA = a.boundPort();
    QVERIFY(portA != 0);
    Spy spy(&a, &CoreNetWorkUDP::sigReadData);

    QVERIFY(b.setRemoteEndpoint("127.0.0.1", portA));
    QCOMPARE(b.remoteIp(), QStringLiteral("127.0.0.1"));
    QCOMPARE(b.remotePort(), int(portA));
    b.send("from b");
    QTRY_COMPARE(spy.count(), 1);
    c.sendTo("127.0.0.1", portA, "from c");
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("from b"));
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("127.0.0.2"));
    QCOMPARE(spy.at(1).at(0).toByteArray(), QByteArray("from c"));
    QCOMPARE(spy.at(1).at(1).toString(), QStringLiteral("127.0.0.3"));
    QCOMPARE(a.peerIp(), QStringLiteral("127.0.0.3"));
}

void TestUdp::largeDatagramIsTruncated()
{
    CoreNetWorkUDP a, b;
    QVERIFY(a.open("127.0.0.1", 0));
    QVERIFY(b.open("127.0.0.2", 0));
    Spy spy(&a, &CoreNetWorkUDP::sigReadData);
    QByteArray big(9000, 'x');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i & 0x7F);
    b.sendTo("127.0.0.1", a.boundPort(), big);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), big.left(8192));
}

void TestUdp::emptyRemoteMeansLoopback()
{
    CoreNetWorkUDP a, b;
    QVERIFY(a.open("127.0.0.1", 0));
    QVERIFY(b.open("127.0.0.2", 0));
    Spy spy(&a, &CoreNetWorkUDP::sigReadData);
    QVERIFY(b.setRemoteEndpoint(QString(), a.boundPort()));
    b.send("to nobody in particular");
    QTRY_COMPARE(spy.count(), 1);
}

void TestUdp::sendBeforeOpenDoesNothing()
{
    CoreNetWorkUDP never;
    never.send("lost");
    never.sendTo("127.0.0.1", 9, "lost");
    QVERIFY(!never.isOpen());
    QCOMPARE(never.boundPort(), uint16_t(0));
}

void TestUdp::openWithEmptyIpKeepsTheSocket()
{
    CoreNetWorkUDP a, b;
    QVERIFY(a.open("127.0.0.1", 0));
    const uint16_t port = a.boundPort();
    QVERIFY(!a.open(QString(), 0));
    QVERIFY(a.isOpen());
    QCOMPARE(a.boundPort(), port);
    QVERIFY(b.open("127.0.0.2", 0));
    Spy spy(&a, &CoreNetWorkUDP::sigReadData);
    b.sendTo("127.0.0.1", port, "still here");
    QTRY_COMPARE(spy.count(), 1);
}

void TestUdp::closeEndsReceiving()
{
    CoreNetWorkUDP a, b;
    QVERIFY(a.open("127.0.0.1", 0));
    QVERIFY(b.open("127.0.0.2", 0));
    const uint16_t port = a.boundPort();
    Spy spy(&a, &CoreNetWorkUDP::sigReadData);
    a.close();  // joins the receive thread
    QVERIFY(!a.isOpen());
    QCOMPARE(a.boundPort(), uint16_t(0));
    b.sendTo("127.0.0.1", port, "too late");
    QTest::qWait(200);
    QCOMPARE(spy.count(), 0);

    // Re-opening starts a new receive thread.
    QVERIFY(a.open("127.0.0.1", 0));
    b.sendTo("127.0.0.1", a.boundPort(), "again");
    QTRY_COMPARE(spy.count(), 1);
    // Re-opening while open closes the old socket first.
    QVERIFY(a.open("127.0.0.1", 0));
    b.sendTo("127.0.0.1", a.boundPort(), "and again");
    QTRY_COMPARE(spy.count(), 2);
}

void TestUdp::badAddresses()
{
    CoreNetWorkUDP a;
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Exception: .*not an address"));
    QVERIFY(!a.setRemoteEndpoint("not an address", 61214));
    // An address no local adapter has: the bind fails, open says so.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Exception: "));
    QVERIFY(!a.open("10.255.255.1", 0));
    QVERIFY(!a.isOpen());
}

void TestUdp::broadcastChannel()
{
    CoreBroadcastUdp bc;
    bc.setRemoteEndpoint("127.0.0.1", 61214);
    QVERIFY(bc.open("127.0.0.1", 0));
    // Every open points the channel at the broadcast address again.
    QCOMPARE(bc.remoteIp(), QStringLiteral("255.255.255.255"));
    QCOMPARE(bc.remotePort(), 61214);
    QCOMPARE(bc.localIp(), QStringLiteral("127.0.0.1"));

    CoreNetWorkUDP peer;
    QVERIFY(peer.open("127.0.0.2", 0));
    Spy spy(&bc, &CoreBroadcastUdp::sigBroadcastReadData);
    peer.sendTo("127.0.0.1", bc.boundPort(), "answer");
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("127.0.0.2"));

    if (g_isolated) {
        // Only inside the private namespace: nothing can leave it.
        bc.send("search");
    }
    bc.close();
    QVERIFY(!bc.isOpen());
}

void TestUdp::engineTalksToAFakeProcessor()
{
    if (!g_isolated)
        QSKIP("needs a private network namespace (run as root) to bind the processor port 61214");

    MiddleHandler *engine = GetMiddleHandler();
    engine->machineList().clear();
    MachineEntry entry;
    entry.IP = QStringLiteral("127.0.0.2");
    entry.selected = true;
    engine->machineList().append(entry);
    QVERIFY(engine->commandChannel()->open("127.0.0.1", 0));

    // The fake processor acknowledges every frame and answers the inquiry.
    CoreNetWorkUDP processor;
    QVERIFY(processor.open("127.0.0.2", MiddleHandler::kProcessorPort));
    QList<QByteArray> received;
    connect(&processor, &CoreNetWorkUDP::sigReadData, this, [&](const QByteArray &frame, const QString &peer) {
        received << frame;
        QByteArray ackPayload(32, 0x55);
        ackPayload[0] = frame.back();
        ackPayload[1] = frame[4];
        ackPayload[2] = frame[5];
        uint8_t ack[39];
        Framing::buildShortFrame(ack, 0x0400, bytes(ackPayload));
        QByteArray reply(reinterpret_cast<char *>(ack), 39);
        if (uint8_t(frame[4]) == 0x00 && uint8_t(frame[5]) == 0x06) {
            uint8_t end[39];
            Framing::buildShortFrame(end, 0x0600, bytes(payload32({{2, "AA"}})));
            reply.append(reinterpret_cast<char *>(end), 39);
        }
        processor.sendTo(peer, engine->commandChannel()->boundPort(), reply);
    });

    QSignalSpy end(engine, &MiddleHandler::SigUIRefreshRequstCmdEnd);
    QSignalSpy alive(engine, &MiddleHandler::SigHpsEvent);
    engine->SendCommand(nullptr, SEND_INQUIREALLCMD);
    uint8_t value = 1;
    engine->SendCommand(&value, SEND_AUTOBACKUPCMD);
    engine->SendCommand(nullptr, SEND_TAKECMD);
    QTRY_COMPARE(received.size(), 3);
    QCOMPARE(uint8_t(received[0][4]), uint8_t(0x00));
    QCOMPARE(uint8_t(received[1][4]), uint8_t(0x01));
    QCOMPARE(uint8_t(received[2][5]), uint8_t(0x07));
    QTRY_COMPARE(end.count(), 1);
    QCOMPARE(alive.count(), 1);
    QTRY_VERIFY(engine->sendQueue()->snapshot().readyToSend);
    QCOMPARE(engine->sendQueue()->snapshot().shortInUse, 0);

    engine->commandChannel()->close();
    engine->machineList().clear();
}

void TestUdp::acknowledgementsFreeTheQueueOnTheReceiveThread()
{
    if (!g_isolated)
        QSKIP("needs a private network namespace (run as root) to bind the processor port 61214");

    MiddleHandler *engine = GetMiddleHandler();
    engine->machineList().clear();
    MachineEntry entry;
    entry.IP = QStringLiteral("127.0.0.2");
    entry.selected = true;
    engine->machineList().append(entry);
    CoreNetWorkUDP *channel = engine->commandChannel();
    QSignalSpy end(engine, &MiddleHandler::SigUIRefreshRequstCmdEnd);
    QSignalSpy alive(engine, &MiddleHandler::SigHpsEvent);

    // What the command channel passes on towards the GUI thread: the code of
    // every frame of every datagram it announces, seen on its receive thread.
    std::mutex mutex;
    QList<QList<int>> passedOn;
    const QMetaObject::Connection tap = connect(
        channel, &CoreNetWorkUDP::sigReadData, channel,
        [&](const QByteArray &datagram, const QString &) {
            QList<int> codes;
            for (int at = 0; at + Framing::kShortFrameSize <= datagram.size(); at += Framing::kShortFrameSize)
                codes << int(Framing::readU16(bytes(datagram) + at + 4));
            std::lock_guard<std::mutex> lock(mutex);
            passedOn << codes;
        },
        Qt::DirectConnection);
    auto passedOnNow = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return passedOn;
    };
    // Connected before the receive threads start: the thread sanitizer sees
    // that start, not Qt's own locking of the connection lists.
    QVERIFY(channel->open("127.0.0.1", 0));
    const uint16_t consolePort = channel->boundPort();

    // A processor that answers on its own receive thread, so that nothing
    // here needs the event loop: the take gets a bare acknowledgement; the
    // inquiry gets its end marker and then the acknowledgement in one
    // datagram; the auto-backup switch gets a batch holding the
    // acknowledgement and a heartbeat answer.
    std::atomic<int> received{0};
    CoreNetWorkUDP processor;
    connect(
        &processor, &CoreNetWorkUDP::sigReadData, &processor,
        [&](const QByteArray &frame, const QString &peer) {
            ++received;
            const uint16_t code = Framing::readU16(bytes(frame) + 4);
            QByteArray reply = acknowledgementOf(frame);
            if (code == 0x0600) {
                reply.prepend(shortFrame(0x0600, payload32({{2, "AA"}})));
            } else if (code == 0x0601) {
                QByteArray batch(Framing::kLongFrameSize, 0);
                QByteArray inside = reply + shortFrame(0x012C, payload32({{6, "01 00"}}));
                inside.append(QByteArray(Framing::kLongPayloadSize - inside.size(), 0x55));
                Framing::buildLongFrame(reinterpret_cast<uint8_t *>(batch.data()), Framing::kBatchCode,
                                        bytes(inside), 2);
                reply = batch;
            }
            processor.sendTo(peer, consolePort, reply);
        },
        Qt::DirectConnection);
    QVERIFY(processor.open("127.0.0.2", MiddleHandler::kProcessorPort));

    SendQueue *queue = engine->sendQueue();
    // Blocks this (the GUI) thread: no event is processed while waiting.
    auto acknowledged = [&](int frames) {
        return queue->waitIdle(5000) && received.load() == frames && queue->snapshot().readyToSend;
    };

    engine->SendCommand(nullptr, SEND_TAKECMD);
    QVERIFY(acknowledged(1));
    QThread::msleep(100);  // a datagram passed on would be announced by now
    QCOMPARE(passedOnNow(), QList<QList<int>>());

    engine->SendCommand(nullptr, SEND_INQUIREALLCMD);
    QVERIFY(acknowledged(2));
    for (int waited = 0; passedOnNow().isEmpty() && waited < 2000; waited += 10)
        QThread::msleep(10);
    QCOMPARE(passedOnNow(), QList<QList<int>>({{0x0600}}));
    QCOMPARE(end.count(), 0);  // the answer itself waits for the event loop
    QTRY_COMPARE(end.count(), 1);
    QCOMPARE(alive.count(), 1);

    uint8_t on = 1;
    engine->SendCommand(&on, SEND_AUTOBACKUPCMD);
    QVERIFY(acknowledged(3));
    QTRY_COMPARE(alive.count(), 2);
    QCOMPARE(passedOnNow(), QList<QList<int>>({{0x0600}, {0x012C}}));

    QCoreApplication::processEvents();
    QCOMPARE(end.count(), 1);
    const SendQueue::Snapshot s = queue->snapshot();
    QCOMPARE(s.shortInUse, 0);
    QCOMPARE(s.shortRead, s.shortWrite);

    channel->close();  // joins the receive thread before the tap goes
    disconnect(tap);
    engine->machineList().clear();
}

// A processor that answers with separate short frames sends them back to
// back, faster than any receive thread wakes up: 1500 of them (a full
// inquiry is about 120, the status answers of 64 processors 128) all
// arrive, in order, and the kernel drops none for want of buffer.
void TestUdp::burstOfShortAnswersArrivesWhole()
{
    if (!g_isolated)
        QSKIP("needs a private network namespace of its own to read its UDP counters");
    const qint64 dropsBefore = NetLab::udpReceiveBufferErrors();
    QVERIFY(dropsBefore >= 0);

    CoreNetWorkUDP console;
    QVERIFY(console.open("127.0.0.1", 0));
    qInfo("command channel receive buffer granted: %d bytes", console.grantedReceiveBuffer());
    Spy spy(&console, &CoreNetWorkUDP::sigReadData);

    const int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    QVERIFY(sock >= 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(console.boundPort());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int count = 1500;
    QList<QByteArray> sent;
    for (int i = 0; i < count; ++i) {
        QByteArray payload(32, 0x55);
        payload[0] = char(i >> 8);
        payload[1] = char(i);
        sent << shortFrame(0x0500, payload);
    }
    for (const QByteArray &frame : sent)
        QCOMPARE(::sendto(sock, frame.constData(), size_t(frame.size()), 0,
                          reinterpret_cast<const sockaddr *>(&to), sizeof to),
                 ssize_t(frame.size()));
    ::close(sock);

    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), count, 10000);
    for (int i = 0; i < count; ++i)
        QCOMPARE(spy.at(i).at(0).toByteArray(), sent.at(i));
    QCOMPARE(NetLab::udpReceiveBufferErrors(), dropsBefore);
}

// Where the system grants a smaller receive buffer than asked, the open
// says so in one line and the channel works with what it got.
void TestUdp::smallerReceiveBufferIsLogged()
{
    QFile limitFile(QStringLiteral("/proc/sys/net/core/rmem_max"));
    if (!limitFile.open(QIODevice::ReadOnly))
        QSKIP("no net.core.rmem_max to ask beyond");
    const qint64 limit = limitFile.readAll().trimmed().toLongLong();
    const qint64 beyond = limit + 65536;
    if (limit <= 0 || beyond > std::numeric_limits<int>::max())
        QSKIP("net.core.rmem_max leaves no size to ask beyond");

    UdpSocketChannel::Options options;
    options.receiveBufferBytes = int(beyond);
    QList<QByteArray> received;
    std::mutex receivedMutex;
    UdpSocketChannel channel(options, [&](const QByteArray &datagram, const QString &) {
        std::lock_guard<std::mutex> lock(receivedMutex);
        received << datagram;
    });
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Receive buffer: asked for %1 bytes, the system "
                                                           "granted \\d+; .*rmem_max")
                                                .arg(beyond)));
    QVERIFY(channel.open("127.0.0.1", 0));
    QVERIFY(channel.grantedReceiveBuffer() > 0);
    QVERIFY(channel.grantedReceiveBuffer() < beyond);

    CoreNetWorkUDP peer;
    QVERIFY(peer.open("127.0.0.2", 0));
    peer.sendTo("127.0.0.1", channel.boundPort(), "still here");
    QTRY_VERIFY([&] {
        std::lock_guard<std::mutex> lock(receivedMutex);
        return received == QList<QByteArray>{"still here"};
    }());
    channel.close();
}

int main(int argc, char **argv)
{
    g_isolated = NetLab::isolate();
    QCoreApplication app(argc, argv);
    if (!g_isolated)
        qInfo("No private network namespace: loopback tests on the host's loopback only");
    TestUdp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_udp.moc"
