// The Wireshark dissector (q7200.lua): its name tables agree with the
// console's, and a lab session of the console's engine (q7ctl) with the
// simulator, captured by tcpdump inside the lab, is decoded by tshark frame
// by frame: nothing malformed or unnamed, acknowledgements linked to their
// frames, and bad checksums exactly where the test injected them.
#include "AnswerNames.h"
#include "NetLab.h"
#include "protocol/AnswerDecoders.h"
#include "protocol/CommandCatalogue.h"
#include "protocol/Framing.h"

#include <QDataStream>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

#include <cstring>

namespace {

const QString kPcIp = "10.81.0.1";
const QString kSimIp = "10.81.0.10";
const quint16 kInjectPort = 40000;  // source port of the injected datagrams

QString luaPlugin() { return NetLab::binary("q7200.lua"); }

QByteArray shortFrame(uint16_t code, uint8_t fill, bool badChecksum)
{
    uint8_t payload[Framing::kPayloadSize];
    std::memset(payload, fill, sizeof payload);
    uint8_t frame[Framing::kShortFrameSize];
    Framing::buildShortFrame(frame, code, payload);
    if (badChecksum)
        frame[Framing::kShortFrameSize - 1] ^= 0x01;
    return QByteArray(reinterpret_cast<const char *>(frame), sizeof frame);
}

// A capture of USB bulk transfers (Linux usbmon, link type 189), one
// transfer per packet: (endpoint, bytes).
bool writeUsbCapture(const QString &path, const QList<QPair<int, QByteArray>> &transfers)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QDataStream s(&f);
    s.setByteOrder(QDataStream::LittleEndian);
    s << quint32(0xa1b2c3d4) << quint16(2) << quint16(4) << qint32(0) << quint32(0) << quint32(65535) << quint32(189);
    quint64 id = 1;
    for (const auto &t : transfers) {
        const quint32 length = 48 + quint32(t.second.size());
        s << quint32(0) << quint32(id) << length << length;
        // usbmon header: id, type 'C', bulk, endpoint, device 1, bus 2, flags, time, status, lengths, setup
        s << quint64(id++) << quint8('C') << quint8(3) << quint8(t.first) << quint8(1) << quint16(2) << qint8(0)
          << qint8(0) << qint64(0) << qint32(0) << qint32(0) << quint32(t.second.size()) << quint32(t.second.size());
        s.writeRawData("\0\0\0\0\0\0\0\0", 8);
        s.writeRawData(t.second.constData(), t.second.size());
    }
    return s.status() == QDataStream::Ok;
}

// A keyboard report (n data bytes), its checksum over bytes 3 .. 6 + n.
QByteArray keyReport(const QByteArray &data, bool badChecksum)
{
    QByteArray f = QByteArray::fromHex("edcb0000ac00") + char(data.size()) + data;
    uint sum = 0;
    for (int i = 3; i < f.size(); ++i)
        sum += uint8_t(f[i]);
    f += char((sum + (badChecksum ? 1 : 0)) & 0xFF);
    return f;
}

}  // namespace

class TestDissector : public QObject
{
    Q_OBJECT

    QString tshark() const { return QStandardPaths::findExecutable("tshark"); }

    // tshark over the capture with the plug-in, two passes.
    QByteArray decode(const QString &pcap, const QStringList &output)
    {
        QProcess p;
        p.start(tshark(), QStringList{"-2", "-X", "lua_script:" + luaPlugin(), "-r", pcap} + output);
        if (!p.waitForFinished(60000))
            return QByteArray();
        return p.readAllStandardOutput();
    }

private slots:
    // Every command of the catalogue and every answer the engine decodes
    // has its name in the generated plug-in.
    void namesComeFromTheConsole()
    {
        QFile f(luaPlugin());
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(luaPlugin()));
        const QString lua = QString::fromUtf8(f.readAll());
        QVERIFY(!lua.contains("@Q7_NAME_TABLES@"));
        for (int type = 0; type < kCommandTypeCount; ++type) {
            const Catalogue::CommandEntry *entry = Catalogue::commandEntry(type);
            QVERIFY(entry);
            QVERIFY2(lua.contains(QString::asprintf("[0x%04X] = \"", entry->code))
                         && lua.contains(QString::fromLatin1(entry->name)),
                     entry->name);
        }
        for (int code = 0; code <= 0xFFFF; ++code) {
            if (!Answers::decoderFor(uint16_t(code)))
                continue;
            const char *name = Ctl::answerName(uint16_t(code));
            QVERIFY2(name, qPrintable(QString::asprintf("answer 0x%04X has no name", code)));
            QVERIFY(lua.contains(QString::asprintf("[0x%04X] = \"%s\"", code, name)));
        }
    }

    // USB transfers of the control keyboard: both directions, their own
    // checksum rule (bytes 0-2 left out), a bad one flagged.
    void usbFrames()
    {
        if (tshark().isEmpty())
            QSKIP("tshark is needed");
        QTemporaryDir dir;
        const QString pcap = dir.filePath("usb.pcap");
        uint8_t greeting[Framing::kUsbFrameSize];
        const uint8_t one = 1;
        Framing::buildUsbFrame(greeting, 0x0001, &one, 1);
        QVERIFY(writeUsbCapture(pcap, {{0x01, QByteArray(reinterpret_cast<const char *>(greeting), sizeof greeting)},
                                       {0x81, keyReport(QByteArray::fromHex("01020304"), false)},
                                       {0x81, keyReport(QByteArray::fromHex("05"), true)}}));
        const QByteArray out = decode(pcap, {"-T", "fields", "-E", "separator=|", "-e", "_ws.col.Protocol", "-e",
                                             "q7200.checksum.good", "-e", "q7200usb.data", "-e", "_ws.col.Info"});
        const QList<QByteArray> rows = out.trimmed().split('\n');
        QCOMPARE(rows.size(), 3);
        QVERIFY2(rows[0].startsWith("Q7200-USB|1|") && rows[0].contains("SEND_USBCMD"), rows[0].constData());
        QVERIFY2(rows[1].startsWith("Q7200-USB|1|01:02:03:04|") || rows[1].startsWith("Q7200-USB|1|01020304|"),
                 rows[1].constData());
        QVERIFY2(rows[1].contains("key report"), rows[1].constData());
        QVERIFY2(rows[2].startsWith("Q7200-USB|0|"), rows[2].constData());
    }

    void capturedSessionDecodes()
    {
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        if (tshark().isEmpty() || QStandardPaths::findExecutable("tcpdump").isEmpty())
            QSKIP("tshark and tcpdump are needed");
        NetLab lab("dissect");
        QVERIFY2(lab.up({"lan:pc:" + kPcIp + "/24", "lan:p1:" + kSimIp + "/24"}), qPrintable(lab.error()));
        const QString pcap = lab.tempPath("session.pcap");
        // tcpdump gives up root for its own user, which the user namespace of
        // "lab.sh rootless" does not have: Wireshark's dumpcap captures there.
        QFile uidMap("/proc/self/uid_map");
        const bool userNamespace = uidMap.open(QIODevice::ReadOnly)
            && uidMap.readAll().simplified() != "0 0 4294967295";
        QProcess *dump = userNamespace
            ? lab.start("pc", "dumpcap", {"-i", "any", "-q", "-P", "-f", "udp", "-w", pcap})
            : lab.start("pc", "tcpdump", {"-i", "any", "-U", "--immediate-mode", "-n", "-w", pcap, "udp"});
        QVERIFY2(lab.waitForLog(dump, userNamespace ? "Capturing on" : "listening on"), lab.readLog(dump).constData());
        QProcess *sim = lab.start("p1", NetLab::binary("q7sim"), {"--bind", kSimIp, "--heartbeat-ms", "300"});
        QVERIFY(lab.waitForLog(sim, "listening on"));

        auto q7ctl = [&](const QStringList &args) {
            QProcess p;
            p.start("ip", QStringList{"netns", "exec", lab.ns("pc"), NetLab::binary("q7ctl")} + args);
            p.waitForFinished(30000);
            return p.exitCode();
        };
        const QString project = lab.tempPath("session.MPrj");
        QCOMPARE(q7ctl({"search", "--adapter", kPcIp}), 0);
        QCOMPARE(q7ctl({"dump", kSimIp, "--project", project}), 0);
        QCOMPARE(q7ctl({"apply", kSimIp, project}), 0);
        QCOMPARE(q7ctl({"layer", kSimIp, "1", "--on", "--rect", "10,20,300,400"}), 0);
        QCOMPARE(q7ctl({"freeze", kSimIp, "on"}), 0);

        // Injected: a good frame beside a bad one in one datagram, and a
        // batch with a bad checksum.
        QVERIFY2(lab.enter("pc"), qPrintable(lab.error()));
        QUdpSocket socket;
        QVERIFY(socket.bind(QHostAddress(kPcIp), kInjectPort));
        QByteArray pair = shortFrame(0x0710, 0x00, false) + "junk" + shortFrame(0x0710, 0x01, true);
        QCOMPARE(socket.writeDatagram(pair, QHostAddress(kSimIp), 61214), qint64(pair.size()));
        uint8_t longFrame[Framing::kLongFrameSize];
        uint8_t batch[Framing::kLongPayloadSize];
        std::memset(batch, Framing::kFiller, sizeof batch);
        const QByteArray inner = shortFrame(0x0650, 0x00, false);
        std::memcpy(batch, inner.constData(), size_t(inner.size()));
        Framing::buildLongFrame(longFrame, Framing::kBatchCode, batch, 1);
        longFrame[Framing::kLongFrameSize - 1] ^= 0x80;
        QCOMPARE(socket.writeDatagram(reinterpret_cast<const char *>(longFrame), sizeof longFrame,
                                      QHostAddress(kSimIp), 61214),
                 qint64(sizeof longFrame));
        socket.close();
        lab.leave();
        QTest::qWait(700);  // two more status answers
        lab.stop(sim);
        lab.stop(dump);

        // One line per datagram: number, protocol, source port, names, checksum flags, malformed, ack links.
        const QByteArray table = decode(pcap, {"-T", "fields", "-E", "separator=|", "-E", "occurrence=a", "-E",
                                               "aggregator=,", "-e", "frame.number", "-e", "_ws.col.Protocol", "-e",
                                               "udp.srcport", "-e", "q7200.name", "-e", "q7200.checksum.good", "-e",
                                               "_ws.malformed", "-e", "q7200.ack.of", "-e", "q7200.code"});
        const QList<QByteArray> rows = table.trimmed().split('\n');
        QVERIFY2(rows.size() > 30, table.constData());
        int injectedBad = 0, acks = 0, linkedAcks = 0, batches = 0;
        for (const QByteArray &row : rows) {
            const QList<QByteArray> c = row.split('|');
            QCOMPARE(c.size(), 8);
            QVERIFY2(c[1] == "Q7200", row.constData());
            QVERIFY2(c[5].isEmpty(), row.constData());
            const QList<QByteArray> names = c[3].split(',');
            for (const QByteArray &n : names)
                QVERIFY2(!n.isEmpty() && !n.startsWith("unknown"), row.constData());
            const bool injected = c[2].toInt() == kInjectPort;
            const QList<QByteArray> good = c[4].split(',');
            const bool bad = good.contains("0") || good.contains("False");
            QVERIFY2(bad == injected, row.constData());
            injectedBad += bad ? 1 : 0;
            if (!injected && c[7].split(',').contains("0x0400")) {
                ++acks;
                linkedAcks += c[6].isEmpty() ? 0 : 1;
            }
            batches += names.contains("batch") ? 1 : 0;
        }
        QVERIFY2(injectedBad == 2, table.right(3000).constData());
        QVERIFY(batches >= 4);
        QVERIFY(acks >= 10);
        QCOMPARE(linkedAcks, acks);

        // The full view: no Lua error anywhere, the expert notes of the injected frames.
        const QByteArray full = decode(pcap, {"-V"});
        QVERIFY(!full.contains("Lua Error"));
        QVERIFY(!full.contains("Malformed"));
        QCOMPARE(full.count("[Expert Info (Error/Checksum): Bad checksum: 0x"), 2);
        QVERIFY(full.contains("Acknowledged in frame"));
        QVERIFY(full.contains("LAYERHACT: 300"));
        QVERIFY(full.contains("Sync lock: 1"));
        QVERIFY(full.contains("Processor address: " + kSimIp.toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TestDissector)
#include "tst_dissector.moc"
