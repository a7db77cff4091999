// Frames and checksum: builders against frames written out by hand, and the
// network and USB scans over well-formed and damaged input.
#include "protocol/Framing.h"

#include <QByteArray>
#include <QtTest>

#include <vector>

namespace {

// Strips spaces before decoding, so frames can be written in groups (header, code, payload,
// checksum) and still compare byte for byte.
QByteArray hex(const char *text) { return QByteArray::fromHex(QByteArray(text).replace(' ', "")); }
// Reinterprets the array's storage without copying; the pointer is only valid while that
// QByteArray lives, which is why payloads are kept in named locals before being passed.
const uint8_t *bytes(const QByteArray &b) { return reinterpret_cast<const uint8_t *>(b.constData()); }

// Short frames written out by hand: code, payload, checksum.
const char *const kInquire = "EDCB2838 0006 5555555555555555555555555555555555555555555555555555555555555555 BE";
const char *const kSysCfg = "EDCB2838 0106 FF022C0319010000555555555555555555555555555555555555555555555555 61";
const char *const kTake = "EDCB2838 0007 5555555555555555555555555555555555555555555555555555555555555555 BF";
// kSysCfg with its checksum off by one.
const char *const kSysCfgBadSum = "EDCB2838 0106 FF022C0319010000555555555555555555555555555555555555555555555555 62";

// A long frame assembled around hand-written short frames; its checksum is
// the plain byte sum of bytes 0-1357.
QByteArray longFrame(uint16_t code, uint8_t count, const QByteArray &payloadStart, int checksumDelta = 0)
{
    QByteArray f = hex("D1E2F30415263748");
    // The code goes in low byte first, so 0x0402 appears as 02 04; the count follows as a single
    // byte.
    f.append(char(code & 0xFF)).append(char(code >> 8)).append(char(count));
    f.append(QByteArray(3, 0x55));
    QByteArray payload = payloadStart;
    // Pads the payload to exactly 1344 bytes; every caller here keeps payloadStart within that
    // (the largest is 34 × 39 = 1326 bytes).
    payload.append(QByteArray(1344 - payload.size(), 0x55));
    f.append(payload);
    unsigned sum = 0;
    for (char c : f)
        sum += uint8_t(c);
    // The checksum is truncated to a byte after the optional delta is added; a delta of 1 gives a
    // frame whose checksum is one too high, as in the "bad long checksum" row.
    f.append(char(uint8_t(sum + checksumDelta)));
    return f;
}

struct Dispatched {
    uint16_t code;
    QByteArray payload;
};

// Collects each frame that scanNetwork dispatches, in call order, copying len bytes from p so the
// result outlives the datagram buffer.
std::vector<Dispatched> scan(const QByteArray &datagram)
{
    std::vector<Dispatched> out;
    Framing::scanNetwork(bytes(datagram), int(datagram.size()), [&](const uint8_t *p, uint16_t code, int len) {
        out.push_back({code, QByteArray(reinterpret_cast<const char *>(p), len)});
    });
    return out;
}

} // namespace

class TestFraming : public QObject
{
    Q_OBJECT
private slots:
    void checksumFill();
    void checksumVerifyLogsMismatch();
    void buildersMatchHandWrittenFrames();
    void networkScan_data();
    void networkScan();
    void hostileBatchCountStaysInsidePayload();
    void usbScan();
    void usbChecksumLeavesOutFirstThreeBytes();
};

void TestFraming::checksumFill()
{
    uint8_t buf[4] = {1, 2, 0xFF, 0xAA};
    Framing::fillChecksum(buf, 4);
    // 1 + 2 + 0xFF = 258, which wraps to 2; the byte being filled (0xAA) is not part of the sum.
    QCOMPARE(int(buf[3]), (1 + 2 + 0xFF) & 0xFF);
    uint8_t one[1] = {0x77};
    Framing::fillChecksum(one, 1);
    // With a length of 1, no bytes come before the checksum, so the empty sum 0 is written.
    QCOMPARE(int(one[0]), 0);
    uint8_t none[1] = {0x77};
    Framing::fillChecksum(none, 0);  // nothing before the buffer is touched
    QCOMPARE(int(none[0]), 0x77);
}

void TestFraming::checksumVerifyLogsMismatch()
{
    const uint8_t data[3] = {1, 2, 3};
    // 1 + 2 + 3 = 6 matches. The mismatch below must print exactly the ignored line, or QtTest
    // fails the test.
    QVERIFY(Framing::verifyChecksum(data, 3, 6));
    QTest::ignoreMessage(QtDebugMsg, "Checksum Error, Rec: 0x07, Cal: 0x06\n");
    QVERIFY(!Framing::verifyChecksum(data, 3, 7));
}

void TestFraming::buildersMatchHandWrittenFrames()
{
    // One buffer sized for a long frame is reused for short and USB frames, so only the first 39
    // bytes are compared for those; the rest may hold bytes from an earlier build.
    uint8_t frame[Framing::kLongFrameSize];

    Framing::buildShortFrame(frame, 0x0600, nullptr);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(frame), 39), hex(kInquire));

    // Skips the 4 header bytes and 2 code bytes and takes the 32-byte payload.
    const QByteArray sysPayload = hex(kSysCfg).mid(6, 32);
    Framing::buildShortFrame(frame, 0x0601, bytes(sysPayload));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(frame), 39), hex(kSysCfg));

    // Bytes 2 and 3 are the caller's; the checksum covers them.
    Framing::buildShortFrame(frame, 0x0600, nullptr, 0x00, 0x00);
    // Changing header bytes 2 and 3 changes only the checksum; the rest of the frame matches
    // kInquire.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(frame), 39),
             hex("EDCB0000 0006 5555555555555555555555555555555555555555555555555555555555555555 5E"));

    Framing::buildLongFrame(frame, 0x0402, nullptr, 0);
    // The header is 8 bytes, then the code (low byte first), the count, 3 filler bytes, 1344
    // filler payload bytes, and the sum of bytes 0–1357.
    QByteArray expected = hex("D1E2F30415263748 0204 00 555555") + QByteArray(1344, 0x55) + hex("A9");
    QCOMPARE(QByteArray(reinterpret_cast<char *>(frame), 1359), expected);

    Framing::buildLongFrame(frame, 0x1234, nullptr, 7);
    expected = hex("D1E2F30415263748 3412 07 555555") + QByteArray(1344, 0x55) + hex("F0");
    QCOMPARE(QByteArray(reinterpret_cast<char *>(frame), 1359), expected);

    // USB: the caller's bytes, filler after them, sum of bytes 3-37.
    const uint8_t data[4] = {0x01, 0x02, 0x03, 0x04};
    // The data is written in the order given; the remaining 28 payload bytes are filler.
    Framing::buildUsbFrame(frame, 0x00BD, data, 4);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(frame), 39),
             hex("EDCB2838 BD00 01020304 55555555555555555555555555555555555555555555555555555555 4B"));
    // More than 32 data bytes: only 32 are taken.
    uint8_t many[40];
    std::fill(std::begin(many), std::end(many), uint8_t(0x11));
    Framing::buildUsbFrame(frame, 0x0001, many, 40);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(frame), 39),
             hex("EDCB2838 0100 1111111111111111111111111111111111111111111111111111111111111111 59"));
}

void TestFraming::networkScan_data()
{
    QTest::addColumn<QByteArray>("datagram");
    // The expected codes are listed in dispatch order, so any reordering or extra frame fails the
    // comparison.
    QTest::addColumn<QList<int>>("codes");  // codes dispatched, in order
    QTest::addColumn<int>("badFrames");     // frames dropped with the two log lines

    const QByteArray inquire = hex(kInquire), sys = hex(kSysCfg), take = hex(kTake);

    QTest::newRow("one frame") << inquire << QList<int>{0x0600} << 0;
    QTest::newRow("two back to back") << inquire + sys << QList<int>{0x0600, 0x0601} << 0;
    // The stray header bytes in the prefix must not start a frame or swallow the real one that
    // follows.
    QTest::newRow("garbage before") << hex("00 ED 12 CB ED ED") + sys << QList<int>{0x0601} << 0;
    QTest::newRow("garbage between") << inquire + hex("0102ED") + take << QList<int>{0x0600, 0x0700} << 0;
    // A frame with a bad checksum is dropped, and the scan still finds the frame right after it.
    QTest::newRow("checksum off by one, next still found")
        << hex(kSysCfgBadSum) + take << QList<int>{0x0700} << 1;
    // A partial frame at the end produces nothing and does not stop earlier frames from being
    // reported.
    QTest::newRow("truncated tail") << inquire + sys.left(20) << QList<int>{0x0600} << 0;
    QTest::newRow("header in the last byte") << inquire + hex("ED") << QList<int>{0x0600} << 0;
    QTest::newRow("header pair at the end") << inquire + hex("EDCB") << QList<int>{0x0600} << 0;
    QTest::newRow("empty") << QByteArray() << QList<int>{} << 0;
    // A count of 0 unpacks nothing, even though the payload holds valid frames.
    QTest::newRow("batch of 0") << longFrame(0x0402, 0, inquire + sys) << QList<int>{} << 0;
    QTest::newRow("batch of 3 in order")
        << longFrame(0x0402, 3, sys + inquire + take) << QList<int>{0x0601, 0x0600, 0x0700} << 0;
    QTest::newRow("batch with a bad embedded frame")
        << longFrame(0x0402, 3, sys + hex(kSysCfgBadSum) + take) << QList<int>{0x0601, 0x0700} << 1;
    QTest::newRow("batch then a short frame")
        << longFrame(0x0402, 1, take) + inquire << QList<int>{0x0700, 0x0600} << 0;
    // Only long code 0x0402 is unpacked; other long codes are skipped whole.
    QTest::newRow("other long code ignored") << longFrame(0x0403, 2, sys + take) << QList<int>{} << 0;
    // One bad long checksum rejects the whole batch and counts as one bad frame.
    QTest::newRow("bad long checksum") << longFrame(0x0402, 2, sys + take, 1) << QList<int>{} << 1;
    QTest::newRow("truncated long frame") << inquire + longFrame(0x0402, 1, take).left(700)
                                          << QList<int>{0x0600} << 0;
}

void TestFraming::networkScan()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QList<int>, codes);
    QFETCH(int, badFrames);

    // Each dropped frame prints two debug lines. Both must be registered before the scan, and
    // QtTest fails if the number of printed lines differs from what is registered.
    for (int i = 0; i < badFrames; ++i) {
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Checksum Error, Rec: 0x.., Cal: 0x..\n$"));
        QTest::ignoreMessage(QtDebugMsg, "chech Sum Error\n");
    }
    const std::vector<Dispatched> out = scan(datagram);
    QList<int> got;
    for (const Dispatched &d : out) {
        got << d.code;
        // Every dispatched payload is the 32 bytes after the code, whether it came from a short
        // frame or from inside a batch.
        QCOMPARE(d.payload.size(), 32);
    }
    QCOMPARE(got, codes);
}

void TestFraming::hostileBatchCountStaysInsidePayload()
{
    // Count 255 claims 9945 bytes; only the 1344-byte payload is scanned:
    // the two real frames, then filler.
    const QByteArray datagram = longFrame(0x0402, 255, hex(kSysCfg) + hex(kTake));
    // The count of 255 would need 255 × 39 = 9945 bytes; the scan stays within the 1344-byte
    // payload, so only the two real frames are dispatched.
    const std::vector<Dispatched> out = scan(datagram);
    QCOMPARE(int(out.size()), 2);
    QCOMPARE(int(out[1].code), 0x0700);

    // A batch whose last embedded frame runs into the long frame's checksum
    // position: 34 frames fill 1326 bytes; the 35th cannot exist.
    QByteArray full;
    for (int i = 0; i < 34; ++i)
        full += hex(kTake);
    // 1344 − 1326 leaves 18 bytes, too few for another 39-byte frame, so a count of 40 still
    // yields 34 frames.
    QCOMPARE(int(scan(longFrame(0x0402, 40, full)).size()), 34);
}

void TestFraming::usbScan()
{
    struct Frame {
        uint16_t code;
        QByteArray data;
    };
    auto usb = [](const QByteArray &in) {
        std::vector<Frame> out;
        Framing::scanUsb(bytes(in), int(in.size()), [&](uint16_t code, const uint8_t *d, int n) {
            out.push_back({code, QByteArray(reinterpret_cast<const char *>(d), n)});
        });
        return out;
    };
    // Key report, n = 4: checksum = 00 + AC + 00 + 04 + 01 + 02 + 03 + 04.
    const QByteArray report = hex("EDCB0000 AC00 04 01020304 BA");
    std::vector<Frame> out = usb(report);
    QCOMPARE(int(out.size()), 1);
    // 172 is 0xAC, read low byte first from "AC00".
    QCOMPARE(int(out[0].code), 172);
    QCOMPARE(out[0].data, hex("01020304"));

    // Garbage, two frames (n = 0 and n = 4), then a truncated one.
    out = usb(hex("00ED11") + hex("EDCB0000 B100 00 B1") + report + hex("EDCB0000 AC00 09 0102"));
    QCOMPARE(int(out.size()), 2);
    QCOMPARE(int(out[0].code), 0xB1);
    QCOMPARE(out[0].data, QByteArray());
    QCOMPARE(out[1].data, hex("01020304"));

    // Bad checksum: logged, skipped, the scan goes on past it.
    QTest::ignoreMessage(QtDebugMsg, "Checksum Error, Rec: 0xBB, Cal: 0xBA\n");
    QTest::ignoreMessage(QtDebugMsg, "chech Sum Error\n");
    // The received value of 0xBB against a computed 0xBA is logged, and the valid report after it
    // is still dispatched.
    out = usb(hex("EDCB0000 AC00 04 01020304 BB") + report);
    QCOMPARE(int(out.size()), 1);

    // Header cut right after the two header bytes.
    QCOMPARE(int(usb(hex("EDCB00")).size()), 0);
}

void TestFraming::usbChecksumLeavesOutFirstThreeBytes()
{
    // Byte 2 changed to 0x77 still passes because the checksum starts at byte 3.
    QByteArray altered = hex("EDCB7700 AC00 04 01020304 BA");
    int found = 0;
    Framing::scanUsb(bytes(altered), int(altered.size()), [&](uint16_t, const uint8_t *, int) { ++found; });
    QCOMPARE(found, 1);
    // Byte 3 is covered.
    altered = hex("EDCB0001 AC00 04 01020304 BA");
    found = 0;
    QTest::ignoreMessage(QtDebugMsg, "Checksum Error, Rec: 0xBA, Cal: 0xBB\n");
    QTest::ignoreMessage(QtDebugMsg, "chech Sum Error\n");
    Framing::scanUsb(bytes(altered), int(altered.size()), [&](uint16_t, const uint8_t *, int) { ++found; });
    QCOMPARE(found, 0);
}

// Runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestFraming)
#include "tst_framing.moc"
