// The simulator's own reading of the frames, checked against frames written
// by hand: if it drifted from the tables, the integration tests would only
// compare the console with a copy of its own mistakes.
#include "SimDevice.h"
#include "SimWire.h"

#include <QtTest>

namespace {

QByteArray bytes(std::initializer_list<int> list, int fillTo = 0, int filler = 0x55)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    while (b.size() < fillTo)
        b.append(char(filler));
    return b;
}

QByteArray withSum(QByteArray frame)
{
    int s = 0;
    for (char c : frame)
        s += uint8_t(c);
    frame.append(char(s & 0xFF));
    return frame;
}

}  // namespace

class TestSimulator : public QObject
{
    Q_OBJECT
private slots:
    void acknowledgementEchoesChecksumAndCode()
    {
        const QByteArray golden = bytes({0xED, 0xCB, 0x28, 0x38, 0x00, 0x04, 0x5A, 0x50, 0x06}, 38) + char(0x6D);
        QCOMPARE(SimDevice::ack(0x5A, 0x0650).toHex(' '), golden.toHex(' '));
    }

    // The chroma-key command carries maximum before minimum, the answer
    // minimum before maximum.
    void chromaKeyOrderDiffersBetweenCommandAndAnswer()
    {
        SimDevice dev(simDefaultConfig());
        simwire::Payload cmd;
        const int fields[] = {0, 0, 2, 3, 1, 20, 10, 40, 30, 60, 50};  // mode, group, layer, kind, on, max/min...
        for (int k = 0; k < 11; ++k)
            cmd[k] = uint8_t(fields[k]);
        const SimOutcome o = dev.apply(0x0651, cmd);
        const M_ChromaKeyCfg &c = dev.data().M_MosaicLayerCfg.M_ChromaKeyCfg[2];
        QCOMPARE(int(c.CHROMAMINR), 10);
        QCOMPARE(int(c.CHROMAMAXR), 20);
        QCOMPARE(int(c.CHROMAMAXB), 60);
        QCOMPARE(o.answers.size(), 1);
        const QByteArray golden =
            withSum(bytes({0xED, 0xCB, 0x28, 0x38, 0x61, 0x06, 0, 0, 2, 3, 1, 10, 20, 30, 40, 50, 60}, 38));
        QCOMPARE(o.answers.first().toHex(' '), golden.toHex(' '));
    }

    // A datagram with garbage, a frame with a bad checksum, a good short
    // frame and a batch of two: the good frames are found in order.
    void scanSkipsGarbageAndBadFrames()
    {
        const QByteArray a = withSum(bytes({0xED, 0xCB, 0x28, 0x38, 0x11, 0x06, 2, 7}, 38));
        QByteArray bad = withSum(bytes({0xED, 0xCB, 0x28, 0x38, 0x12, 0x06}, 38));
        bad[38] = char(bad[38] + 1);
        const QByteArray b = withSum(bytes({0xED, 0xCB, 0x28, 0x38, 0x32, 0x06, 4}, 38));
        QByteArray batch = bytes({0xD1, 0xE2, 0xF3, 0x04, 0x15, 0x26, 0x37, 0x48, 0x02, 0x04, 2, 0x55, 0x55, 0x55});
        batch += a + b;
        while (batch.size() < 1358)
            batch.append(char(0x55));
        batch = withSum(batch);

        int rejected = 0;
        const auto frames = simwire::scan(QByteArray("\x01\x02\xED") + bad + a + batch + a.left(20), &rejected);
        QCOMPARE(rejected, 1);
        QCOMPARE(frames.size(), 2);
        QCOMPARE(int(frames[0].code), 0x0611);
        QCOMPARE(int(frames[0].payload[1]), 7);
        QVERIFY(frames[1].isLong);
        QCOMPARE(int(frames[1].code), 0x0402);
        QCOMPARE(int(frames[1].checksum), int(uint8_t(batch[1358])));
        QCOMPARE(frames[1].embedded.size(), 2);
        QCOMPARE(int(frames[1].embedded[1].code), 0x0632);
    }

    // The inquiry stream carries everything the console reads, and the
    // batch frames that carry it hold at most 34 frames each.
    void inquiryStreamIsComplete()
    {
        SimDevice dev(simDefaultConfig());
        const QList<QByteArray> stream = dev.inquiryStream();
        QMap<int, int> perCode;
        for (const QByteArray &f : stream) {
            QCOMPARE(f.size(), 39);
            ++perCode[uint8_t(f[4]) | (uint8_t(f[5]) << 8)];
        }
        QCOMPARE(perCode.value(0x0661), 48);  // 4 + 6 + 2 layers, four kinds each
        QCOMPARE(perCode.value(0x0613), 18);
        QCOMPARE(perCode.value(0x0615), 18);
        QCOMPARE(perCode.value(0x0633), 6);
        QCOMPARE(perCode.value(0x0612), 2);
        QCOMPARE(perCode.value(0x0710), 4);
        for (const QByteArray &b : simwire::batches(stream, 40)) {
            QCOMPARE(b.size(), 1359);
            QVERIFY(uint8_t(b[10]) <= 34);
        }
        const QByteArray end = SimDevice::endMarker();
        QCOMPARE(uint8_t(end[4]) | (uint8_t(end[5]) << 8), 0x0600);
        QCOMPARE(uint8_t(end[6 + 2]), uint8_t(0xAA));
    }

    // Bad options end at once with a message naming the option and exit
    // code 2 (before any socket is opened); --help prints the usage.
    void badOptionsAreRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << QStringList{"--frobnicate"} << "unknown option --frobnicate";
        QTest::newRow("share above 1") << QStringList{"--drop-ack", "1.5"} << "--drop-ack";
        QTest::newRow("percent above 100") << QStringList{"--drop-answer", "120%"} << "--drop-answer";
        QTest::newRow("not an address") << QStringList{"--bind", "10.0.0"} << "not an IPv4 address";
        QTest::newRow("bad MAC") << QStringList{"--mac", "02:00:00:00:00"} << "--mac";
        QTest::newRow("missing value") << QStringList{"--delay-ms"} << "needs a value";
        QTest::newRow("negative delay") << QStringList{"--delay-ms", "-5"} << "--delay-ms";
        QTest::newRow("kind 2 without board") << QStringList{"--kind", "2"} << "--kind";
        QTest::newRow("stray argument") << QStringList{"extra"} << "unexpected argument";
        QTest::newRow("missing project") << QStringList{"--project", "/nonexistent/x.MPrj"} << "cannot read";
    }

    void badOptionsAreRefused()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QProcess p;
        p.start(simulator(), args);
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 2);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(err.contains(message), qPrintable(err));
    }

    void helpPrintsUsage()
    {
        QProcess p;
        p.start(simulator(), {"--help"});
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray out = p.readAllStandardOutput();
        for (const char *opt : {"--bind", "--project", "--drop-ack", "--silent-after", "--no-confirm", "--eth-board"})
            QVERIFY2(out.contains(opt), opt);
    }

private:
    static QString simulator()
    {
        QString dir = qEnvironmentVariable("Q7_BIN_DIR");
        if (dir.isEmpty())
            dir = QCoreApplication::applicationDirPath();
        return dir + "/q7sim";
    }
};

QTEST_GUILESS_MAIN(TestSimulator)
#include "tst_simulator.moc"
