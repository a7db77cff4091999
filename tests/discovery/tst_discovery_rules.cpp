// The discovery rules of the engine, fed with hand-written answers: add or
// update, the report step with its self-clash and duplicate rules, address
// assignment (netmask, gateway) and its confirmation, announcements, boards.
// Runs in a private network namespace with dummy adapters; the frames the
// engine broadcasts are caught by a socket on port 61214 in that namespace.
#include "NetLab.h"

#include "protocol/MiddleHandler.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

#include <cstring>

namespace {

const QString kConsole = QStringLiteral("192.168.1.5");
const QString kConsoleB = QStringLiteral("172.20.3.9");  // a /16 adapter
const QString kAlias = QStringLiteral("192.168.1.10");   // also local: catches unicast

// A short frame as the processor sends it: ED CB 28 38, code (LE), 32
// payload bytes, 8-bit sum of bytes 0-37.
QByteArray frame(uint16_t code, const QByteArray &payload)
{
    // Always 39 bytes: four header bytes, two code bytes, 32 payload bytes and one sum byte. Every
    // byte not written later keeps the 0x55 filler.
    QByteArray f(39, char(0x55));
    f[0] = char(0xED);
    f[1] = char(0xCB);
    f[2] = char(0x28);
    f[3] = char(0x38);
    // The code goes low byte first, so 0x8100 becomes the bytes 00 81. assignments() matches on
    // exactly that pair.
    f[4] = char(code & 0xFF);
    f[5] = char(code >> 8);
    // A payload longer than 32 bytes is cut to 32. A shorter one leaves the rest as filler.
    for (int i = 0; i < 32 && i < payload.size(); ++i)
        f[6 + i] = payload[i];
    // The sum wraps modulo 256 through the uint8_t cast. For example, 0xFF plus 0x02 leaves 0x01.
    uint8_t sum = 0;
    for (int i = 0; i < 38; ++i)
        sum = uint8_t(sum + uint8_t(f[i]));
    f[38] = char(sum);
    return f;
}

// Writes the four octets of a dotted address into p starting at at. The text must have at least
// four parts, or parts.at() goes out of range.
void putIp(QByteArray &p, int at, const char *dotted)
{
    const QStringList parts = QString::fromLatin1(dotted).split('.');
    for (int i = 0; i < 4; ++i)
        p[at + i] = char(parts.at(i).toInt());
}

// Answer / announcement / confirmation payload: [0] 2 [1] 13 [2] kind
// [3-8] MAC (00 11 22 33 44 id) [9-12] IP [17-20] board IP.
QByteArray answer(int kind, int macId, const char *ip, const char *board = nullptr)
{
    // Only bytes 0-12, and 17-20 when a board is given, are set. Bytes 13-16 and 21-31 stay 0x55.
    QByteArray p(32, char(0x55));
    p[0] = 2;
    p[1] = 13;
    p[2] = char(kind);
    // macId is cut to one byte. Ids used by the tests stay small, so answer(0, 2, ...) carries the
    // MAC 00 11 22 33 44 02.
    const char mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, char(macId)};
    for (int i = 0; i < 6; ++i)
        p[3 + i] = mac[i];
    if (ip)
        putIp(p, 9, ip);
    else
        p[9] = 0;
    if (board)
        putIp(p, 17, board);
    return p;
}

QString macText(int macId)
{
    // Matches the "%02X-..." text built in initTestCase. For example, macText(1) gives
    // "00-11-22-33-44-01", and the toUpper() keeps an id such as 0xAB as "AB".
    return QStringLiteral("00-11-22-33-44-%1").arg(macId, 2, 16, QLatin1Char('0')).toUpper();
}

// One SigMachineIPEvent emission. mac is empty when the signal carried a null MAC pointer.
struct Report {
    QString ip, mac, board;
};

} // namespace

class TestDiscoveryRules : public QObject
{
    Q_OBJECT

private:
    // The handler is shared by every test function. restart() is what separates one test from the
    // next.
    MiddleHandler *m_handler = nullptr;
    QUdpSocket *m_catcher = nullptr;
    QList<Report> m_reports;
    // Every datagram the catcher received since the last restart(), in arrival order. Assignments
    // and unicast searches both land here.
    QList<QNetworkDatagram> m_sent;

    // Hands the frame to the engine as if it came from the given sender. The default sender is not
    // an address any test checks.
    void feed(uint16_t code, const QByteArray &payload, const char *from = "192.168.1.77")
    {
        m_handler->On_ReadData(frame(code, payload), QString::fromLatin1(from));
    }

    // Waits for the engine's frames to arrive at the catcher, then a moment more.
    void collectSent(int atLeast)
    {
        // Waits up to 2 s for at least atLeast frames. The extra 100 ms lets later, unexpected
        // frames arrive, so the exact-count checks after it can catch them.
        QTRY_VERIFY_WITH_TIMEOUT(m_sent.size() >= atLeast, 2000);
        QTest::qWait(100);
    }

    // Keeps only 39-byte frames whose code bytes are 00 81 and returns their 32-byte payloads.
    // Offsets used with the result, such as ipAt(a, 6), therefore count from payload byte 0.
    QList<QByteArray> assignments()
    {
        QList<QByteArray> out;
        for (const QNetworkDatagram &d : m_sent) {
            const QByteArray b = d.data();
            if (b.size() == 39 && uint8_t(b[4]) == 0x00 && uint8_t(b[5]) == 0x81)
                out << b.mid(6, 32);
        }
        return out;
    }

    void restart(const QString &adapter = kConsole)
    {
        // Starting a search on the given adapter resets the engine's cycle. The frames that
        // start-up puts on the wire are then drained and dropped, so each test only sees what its
        // own feeds cause.
        QVERIFY(m_handler->beginSearch(adapter, 61215));
        QTest::qWait(50);
        while (m_catcher->hasPendingDatagrams())
            m_catcher->receiveDatagram();
        m_reports.clear();
        m_sent.clear();
    }

    static QString ipAt(const QByteArray &p, int at)
    {
        return QStringLiteral("%1.%2.%3.%4")
            .arg(uint8_t(p[at]))
            .arg(uint8_t(p[at + 1]))
            .arg(uint8_t(p[at + 2]))
            .arg(uint8_t(p[at + 3]));
    }

private slots:
    void initTestCase()
    {
        QString why;
        // Sets up the namespace with the three adapters. If that fails, the whole case is skipped
        // with the reason the lab returned instead of failing.
        if (!NetLab::isolate({kConsole + "/24", kConsoleB + "/16", kAlias + "/32"}, &why))
            QSKIP(qPrintable(why));
        m_handler = GetMiddleHandler();
        connect(m_handler, &MiddleHandler::SigMachineIPEvent, this,
                [this](QString ip, BYTE *mac, QString board) {
                    // asprintf's %02X prints each MAC byte as two uppercase hex digits, which is
                    // the form macText() produces.
                    const QString text = mac ? QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X",
                                                                 mac[0], mac[1], mac[2], mac[3],
                                                                 mac[4], mac[5])
                                             : QString();
                    m_reports.append({ip, text, board});
                });
        m_catcher = new QUdpSocket(this);
        // ShareAddress and ReuseAddressHint let the catcher share port 61214 with other sockets
        // bound in the namespace.
        QVERIFY(m_catcher->bind(QHostAddress::AnyIPv4, 61214,
                                QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint));
        // Drains every pending datagram on each readyRead, so frames that arrive close together
        // are all kept.
        connect(m_catcher, &QUdpSocket::readyRead, this, [this] {
            while (m_catcher->hasPendingDatagrams())
                m_sent.append(m_catcher->receiveDatagram());
        });
    }

    // A cycle with no answers still produces exactly one report, with every field empty.
    void noAnswerGivesOneEmptyReport()
    {
        restart();
        m_handler->On_InquireTimer();
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(m_reports[0].ip.isEmpty());
        QVERIFY(m_reports[0].mac.isEmpty());
        QVERIFY(m_reports[0].board.isEmpty());
    }

    void frameThatIsNoAnswerIsIgnored_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("payload");
        // Byte 0 is 0xFF followed by the console's address: the same shape as the engine's own
        // search, as checked in announcementOfAKnownProcessorReportsItAgain. Hearing its own
        // search back must not add a machine.
        QByteArray search(32, char(0x55));
        search[0] = char(0xFF);
        putIp(search, 1, "192.168.1.5");
        QTest::newRow("search echo") << 0x8080 << search;
        QByteArray badHeader = answer(0, 1, "192.168.1.20");
        badHeader[1] = 12;
        QTest::newRow("byte 1 not 13") << 0x8080 << badHeader;
        QTest::newRow("kind 3") << 0x8080 << answer(3, 1, "192.168.1.20");
        QTest::newRow("limited broadcast address") << 0x8080 << answer(0, 1, "255.255.255.255");
        QTest::newRow("board of 255.255.255.255, no processor address")
            << 0x8080 << answer(2, 1, nullptr, "255.255.255.255");
    }
    void frameThatIsNoAnswerIsIgnored()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, payload);
        restart();
        feed(uint16_t(code), payload);
        QVERIFY(m_handler->machineList().isEmpty());
    }

    void frameWithBadChecksumIsIgnored()
    {
        restart();
        QByteArray f = frame(0x8080, answer(0, 1, "192.168.1.20"));
        // A single wrong sum byte is enough for the whole frame to be dropped.
        f[38] = char(uint8_t(f[38]) + 1);
        m_handler->On_ReadData(f, QStringLiteral("192.168.1.20"));
        QVERIFY(m_handler->machineList().isEmpty());
    }

    // Two machines both answer .40; only the kind 1 one (id 2) keeps it and is reported at once.
    // Id 1 is sent .41, one past .40. The assignment payload holds the MAC at 0-5, the new IP at
    // 6, the netmask at 10 and again at 19, and the gateway at 23 and again at 27. Byte 14 stays
    // filler when no board is involved. It goes to the limited broadcast address.
    void sameAddressOneKeepsItOtherIsAssignedAndReportedAfterConfirming()
    {
        restart();
        feed(0x8080, answer(0, 1, "192.168.1.40"));
        feed(0x8080, answer(1, 2, "192.168.1.40"));
        m_handler->On_InquireTimer();

        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports[0].ip, QStringLiteral("192.168.1.40"));
        QCOMPARE(m_reports[0].mac, macText(2));

        collectSent(1);
        const QList<QByteArray> sent = assignments();
        QCOMPARE(sent.size(), 1);
        const QByteArray &a = sent[0];
        QCOMPARE(a.left(6), QByteArray::fromHex("001122334401"));
        QCOMPARE(ipAt(a, 6), QStringLiteral("192.168.1.41"));
        QCOMPARE(ipAt(a, 10), QStringLiteral("255.255.255.0"));
        QCOMPARE(uint8_t(a[14]), uint8_t(0x55));
        QCOMPARE(ipAt(a, 19), QStringLiteral("255.255.255.0"));
        QCOMPARE(ipAt(a, 23), QStringLiteral("192.168.1.1"));
        QCOMPARE(ipAt(a, 27), QStringLiteral("192.168.1.1"));
        QCOMPARE(m_sent[0].destinationAddress(), QHostAddress(QStringLiteral("255.255.255.255")));

        // A confirmation of another address, or of an unknown machine, changes nothing.
        feed(0x8100, answer(0, 1, "192.168.1.42"));
        feed(0x8100, answer(0, 9, "192.168.1.41"));
        QCOMPARE(m_reports.size(), 1);
        // A confirmation of kind 2 is not accepted.
        feed(0x8100, answer(2, 1, "192.168.1.41"));
        QCOMPARE(m_reports.size(), 1);

        // Only a kind 0 confirmation with both the moved MAC and the assigned address is reported,
        // and only once.
        feed(0x8100, answer(0, 1, "192.168.1.41"));
        QCOMPARE(m_reports.size(), 2);
        QCOMPARE(m_reports[1].ip, QStringLiteral("192.168.1.41"));
        QCOMPARE(m_reports[1].mac, macText(1));
        // Once reported, a repeated confirmation reports nothing more.
        feed(0x8100, answer(0, 1, "192.168.1.41"));
        QCOMPARE(m_reports.size(), 2);
    }

    void duplicateNeverTakesAnAddressInUse()
    {
        // .40 twice, .41 and .42 taken: the moved one must land on .43.
        restart();
        feed(0x8080, answer(0, 1, "192.168.1.40"));
        feed(0x8080, answer(0, 2, "192.168.1.40"));
        feed(0x8080, answer(0, 3, "192.168.1.41"));
        feed(0x8080, answer(0, 4, "192.168.1.42"));
        // Three distinct addresses are reported. The fourth machine is moved to one past the
        // highest address in use, .42 + 1 = .43.
        m_handler->On_InquireTimer();
        QCOMPARE(m_reports.size(), 3);
        collectSent(1);
        const QList<QByteArray> sent = assignments();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(ipAt(sent[0], 6), QStringLiteral("192.168.1.43"));
    }

    // A processor answering the console's own .5 is moved. It goes to the highest other last octet
    // plus 1, or .5 + 1 = .6 when alone. Past .254 it wraps to .20 and skips taken addresses. With
    // .9 and .100 the numeric highest is .100, giving .101, where text order would pick .9.
    void consoleAddressMovesPastHighest_data()
    {
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QString>("expected");
        QTest::newRow("alone: own octet + 1") << QStringList{} << "192.168.1.6";
        QTest::newRow("highest + 1") << QStringList{"192.168.1.30"} << "192.168.1.31";
        QTest::newRow("numeric, not text order")
            << QStringList{"192.168.1.9", "192.168.1.100"} << "192.168.1.101";
        QTest::newRow("254 wraps to 20") << QStringList{"192.168.1.254"} << "192.168.1.20";
        QTest::newRow("wrap skips a taken 20")
            << QStringList{"192.168.1.20", "192.168.1.254"} << "192.168.1.21";
    }
    void consoleAddressMovesPastHighest()
    {
        QFETCH(QStringList, others);
        QFETCH(QString, expected);
        restart();
        feed(0x8080, answer(0, 1, "192.168.1.5"));
        int id = 2;
        for (const QString &ip : others)
            feed(0x8080, answer(0, id++, ip.toLatin1().constData()));
        m_handler->On_InquireTimer();
        // The processor on the console's address is not among the reports until it confirms its
        // new address.
        QCOMPARE(m_reports.size(), others.size());
        for (const Report &r : m_reports)
            QVERIFY(r.mac != macText(1));
        collectSent(1);
        const QList<QByteArray> sent = assignments();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].left(6), QByteArray::fromHex("001122334401"));
        QCOMPARE(ipAt(sent[0], 6), expected);
        feed(0x8100, answer(0, 1, expected.toLatin1().constData()));
        QCOMPARE(m_reports.size(), others.size() + 1);
        QCOMPARE(m_reports.last().ip, expected);
    }

    void otherNetworkIsGivenAnAddressOnTheConsolesNetwork_data()
    {
        QTest::addColumn<QString>("answered");
        QTest::newRow("10.0.0.x") << "10.0.0.7";
        QTest::newRow("192.168.10.x shares the text prefix") << "192.168.10.7";
    }
    void otherNetworkIsGivenAnAddressOnTheConsolesNetwork()
    {
        QFETCH(QString, answered);
        restart();
        feed(0x8080, answer(0, 1, answered.toLatin1().constData()));
        m_handler->On_InquireTimer();
        // The machine on another network is not reported. It is sent the console's own octet plus
        // 1 (.6), with gateway 192.168.1.1.
        QVERIFY(m_reports.isEmpty());
        collectSent(1);
        const QList<QByteArray> sent = assignments();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(ipAt(sent[0], 6), QStringLiteral("192.168.1.6"));
        QCOMPARE(ipAt(sent[0], 27), QStringLiteral("192.168.1.1"));
    }

    void assignmentCarriesTheAdaptersNetmask()
    {
        restart(kConsoleB);
        feed(0x8080, answer(0, 1, "172.20.3.50"));
        feed(0x8080, answer(0, 2, "172.20.3.50"));
        m_handler->On_InquireTimer();
        collectSent(1);
        const QList<QByteArray> sent = assignments();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(ipAt(sent[0], 6), QStringLiteral("172.20.3.51"));
        QCOMPARE(ipAt(sent[0], 10), QStringLiteral("255.255.0.0"));
        QCOMPARE(ipAt(sent[0], 19), QStringLiteral("255.255.0.0"));
        QCOMPARE(ipAt(sent[0], 27), QStringLiteral("172.20.3.1"));
    }

    void boards_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("reportedBoard");
        QTest::newRow("kind 2 with a board")
            << answer(2, 1, "192.168.1.60", "192.168.1.61") << 2 << "192.168.1.61";
        QTest::newRow("kind 2, board 255.255.255.255")
            << answer(2, 1, "192.168.1.60", "255.255.255.255") << 1 << "";
        QTest::newRow("kind 0 carries no board")
            << answer(0, 1, "192.168.1.60", "192.168.1.61") << 1 << "";
    }
    void boards()
    {
        QFETCH(QByteArray, payload);
        QFETCH(int, entries);
        QFETCH(QString, reportedBoard);
        restart();
        feed(0x8080, payload);
        QCOMPARE(m_handler->machineList().size(), entries);
        m_handler->On_InquireTimer();
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports[0].ip, QStringLiteral("192.168.1.60"));
        QCOMPARE(m_reports[0].board, reportedBoard);
    }

    // The single entry is the board itself. With no processor address nothing is reported in the
    // cycle.
    void processorWithoutAddressAddsOnlyItsBoard()
    {
        restart();
        feed(0x8080, answer(2, 1, nullptr, "192.168.1.61"));
        QCOMPARE(m_handler->machineList().size(), 1);
        QVERIFY(m_handler->machineList()[0].isEthBoard);
        QCOMPARE(m_handler->machineList()[0].IP, QStringLiteral("192.168.1.61"));
        m_handler->On_InquireTimer();
        QVERIFY(m_reports.isEmpty());
    }

    // The board answers on the console's address. The processor keeps .60, byte 14 becomes 0xFF
    // and the board is given .61 at bytes 15-18, one past .60. The processor is reported only
    // after the confirmation names the board.
    void boardOnConsoleAddressIsAssignedAndProcessorWaitsForIt()
    {
        restart();
        feed(0x8080, answer(2, 1, "192.168.1.60", "192.168.1.5"));
        m_handler->On_InquireTimer();
        QVERIFY(m_reports.isEmpty());  // its board has no address yet
        collectSent(1);
        const QList<QByteArray> sent = assignments();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(ipAt(sent[0], 6), QStringLiteral("192.168.1.60"));
        QCOMPARE(uint8_t(sent[0][14]), uint8_t(0xFF));
        QCOMPARE(ipAt(sent[0], 15), QStringLiteral("192.168.1.61"));
        feed(0x8100, answer(0, 1, "192.168.1.60", "192.168.1.61"));
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports[0].board, QStringLiteral("192.168.1.61"));
    }

    void announcementOfAKnownProcessorReportsItAgain()
    {
        restart();
        // .10 is kAlias, a local address, so a unicast search sent to it reaches the catcher.
        feed(0x8080, answer(0, 1, "192.168.1.10"));
        m_handler->On_InquireTimer();
        QCOMPARE(m_reports.size(), 1);
        m_handler->On_InquireTimer();
        QCOMPARE(m_reports.size(), 1);  // reported once per cycle

        // An announcement from a machine already known reports it again straight away, with no
        // cycle needed.
        feed(0x8081, answer(0, 1, "192.168.1.10"));
        QCOMPARE(m_reports.size(), 2);
        QCOMPARE(m_reports[1].ip, QStringLiteral("192.168.1.10"));

        // The announcer is asked with a search of its own...
        collectSent(1);
        QCOMPARE(m_sent.size(), 1);
        QCOMPARE(m_sent[0].destinationAddress(), QHostAddress(kAlias));
        const QByteArray search = m_sent[0].data();
        QCOMPARE(search.mid(4, 2), QByteArray::fromHex("8080"));
        // The announcer's search has the same shape as the search echo row in
        // frameThatIsNoAnswerIsIgnored_data.
        QCOMPARE(search.mid(6, 5), QByteArray::fromHex("ffc0a80105"));

        // ...and later broadcasts reach everybody again.
        m_sent.clear();
        // A duplicate fed after the unicast search must again get its assignment through
        // broadcast, not to the announcer's address.
        feed(0x8080, answer(0, 2, "192.168.1.10"));
        m_handler->On_InquireTimer();
        collectSent(1);
        QCOMPARE(assignments().size(), 1);
        QCOMPARE(m_sent.last().destinationAddress(), QHostAddress(QStringLiteral("255.255.255.255")));
    }

    void newcomerWithAnAddressInUseIsTheOneMoved()
    {
        restart();
        feed(0x8080, answer(0, 1, "192.168.1.40"));
        m_handler->On_InquireTimer();
        QCOMPARE(m_reports.size(), 1);
        // Another processor announces itself with the same address.
        feed(0x8081, answer(0, 2, "192.168.1.40"));
        QCOMPARE(m_reports.size(), 1);
        collectSent(1);  // the search asking the announcer goes to .40, not caught here
        const QList<QByteArray> sent = assignments();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].left(6), QByteArray::fromHex("001122334402"));
        QCOMPARE(ipAt(sent[0], 6), QStringLiteral("192.168.1.41"));
        feed(0x8100, answer(0, 2, "192.168.1.41"));
        QCOMPARE(m_reports.size(), 2);
        QCOMPARE(m_reports[1].mac, macText(2));
    }

    void answerWithNewAddressIsReportedAgain()
    {
        restart();
        feed(0x8080, answer(0, 1, "192.168.1.70"));
        m_handler->On_InquireTimer();
        QCOMPARE(m_reports.size(), 1);
        // The same MAC with a new address updates the one entry in place and is reported under the
        // new address.
        feed(0x8081, answer(0, 1, "192.168.1.71"));
        QCOMPARE(m_handler->machineList().size(), 1);
        QCOMPARE(m_reports.size(), 2);
        QCOMPARE(m_reports[1].ip, QStringLiteral("192.168.1.71"));
    }
};

// Runs without a GUI application, since only the network engine is exercised.
QTEST_GUILESS_MAIN(TestDiscoveryRules)
#include "tst_discovery_rules.moc"
