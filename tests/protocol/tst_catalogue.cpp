// Command catalogue: every command type and every batch kind against frames
// written out by hand from the command tables, and the routes SendCommand
// takes through the engine.
#include "ProtocolTestUtil.h"

#include "protocol/CommandCatalogue.h"
#include "protocol/Framing.h"
#include "protocol/SendQueue.h"

#include <QtTest>

#include <cstring>
#include <mutex>

namespace {

// ---- Records the commands carry ----------------------------------------------

struct Fixture {
    // One record per command kind, each filled with distinct values so that a byte read from the
    // wrong field or the wrong index shows up in the hand-written frames of cases(). The model
    // doubles as the system-config record, the tiles record and the context's model.
    MData model;
    M_InputCropCfg crop;
    M_InputEdid edid;
    M_OPResoCfg reso;
    M_LayerZoomCfg zoom;
    M_OPDisplayCfg window;
    M_HdmiSettingCfg hdmi;
    M_PictureCfg picture;
    M_ChromaKeyCfg chroma;
    M_LayerCfg layer;
    M_LogoCfg logo;
    M_TaskCfg task;
    // Single-byte parameters are passed by address, so each value needs its own field. 7, 9 and
    // 255 differ from the 1 used elsewhere, so a misread parameter changes the frame.
    uint8_t u8_1 = 1, u8_2 = 2, u8_7 = 7, u8_9 = 9, u8_255 = 255;
    // Only the low byte goes out: case 9 carries 05 34, and the 0x12 never appears.
    int32_t pattern = 0x1234;
    // With extra "0A5501AABBCC", a count of 3 copies just the first three extra bytes (0A 55 01);
    // AA BB CC stay out and the rest of the payload is filler.
    int32_t rawCount = 3;
    // Case 11 carries these two bytes in order, as 03 01.
    uint8_t inputAct[2] = {3, 1};
    uint8_t duration[2] = {4, 12};
    // Case 34 sends these four bytes after FF, as C0 A8 3C 01.
    uint8_t adapter[4] = {192, 168, 60, 1};

    Fixture()
    {
        model.SYSTEMWORK = 2;
        model.BRIGHTLEVEL = 300;  // only the low byte (44) goes out
        model.GAMMAMODE = 3;
        model.GAMMAVALUE = 25;
        model.GENLOCK = 1;
        model.M_OutputData.OUTPUTMODE = 1;
        // Half 0 fills all four slots with distinct input and half values, while half 1 sets only
        // two, so a swapped half or a wrong slot count changes the tiles frame of case 13.
        M_InputTileCfg &t0 = model.M_InputTileCfg[0];
        t0.TILENUM = 3;
        const int in0[4] = {0, 1, 2, 5}, half0[4] = {0, 1, 0, 1};
        std::copy(in0, in0 + 4, t0.TILEINPUT);
        std::copy(half0, half0 + 4, t0.TILEHALF);
        M_InputTileCfg &t1 = model.M_InputTileCfg[1];
        t1.TILENUM = 2;
        t1.TILEINPUT[0] = 4;
        t1.TILEINPUT[1] = 3;
        t1.TILEHALF[0] = 1;

        // Sub-source 1 of both halves; sub-source 0 differs so a wrong index shows.
        crop.INPTUCROPONOFF[0][1] = 1;
        // Multi-byte fields go out little-endian: 0x0102 appears in case 12 as 02 01. Half 1's
        // on/off byte is left at zero, so its group in the frame starts 00 12 11.
        crop.CROPHS[0][1] = 0x0102;
        crop.CROPVS[0][1] = 0x0304;
        crop.CROPHACT[0][1] = 0x0506;
        crop.CROPVACT[0][1] = 0x0708;
        crop.CROPEXT1[0][1] = 0x090A;
        crop.CROPEXT2[0][1] = 0x0B0C;
        crop.CROPHS[1][1] = 0x1112;
        crop.CROPVS[1][1] = 0x1314;
        crop.CROPHACT[1][1] = 0x1516;
        crop.CROPVACT[1][1] = 0x1718;
        crop.CROPEXT1[1][1] = 0x191A;
        crop.CROPEXT2[1][1] = 0x1B1C;
        crop.CROPHS[0][0] = 0x7777;

        // Index 2 is the one picked by the second extra byte of case 14 (040207). The values go
        // out as 80 07, 38 04, 70 17, 18 01 and 2D 00.
        edid.EDIDHACT[2] = 1920;
        edid.EDIDVACT[2] = 1080;
        edid.EDIDFPS[2] = 6000;
        edid.EDIDEXT1[2] = 280;
        edid.EDIDEXT2[2] = 45;
        edid.EDIDHACT[0] = 0x7777;

        // RESOID 27 is the 1B in case 15. The ten fields follow as little-endian 16-bit values,
        // for example HTOTL 2200 as 98 08.
        reso.RESOID = 27;
        reso.HACT = 1920;
        reso.VACT = 1080;
        reso.FPS = 6000;
        reso.HTOTL = 2200;
        reso.HSYNC = 44;
        reso.HBP = 148;
        reso.VTOTL = 1125;
        reso.VSYNC = 5;
        reso.VBP = 36;

        zoom.ZOOMONOFF = 1;
        zoom.ZOOMHS = 0x10;
        zoom.ZOOMHACT = 0x20;
        zoom.ZOOMVS = 0x30;
        zoom.ZOOMVACT = 0x40;
        zoom.ZOOMHRANG = 0x50;
        zoom.ZOOMVRANG = 0x60;

        window.portID = 4;
        window.OnOff = 1;
        window.OUTPUTHS = 0x0100;
        window.OUTPUTHACT = 0x0200;
        window.OUTPUTVS = 0x0300;
        window.OUTPUTVACT = 0x0400;
        // The four mosaic fields take four bytes each, so -1 becomes FF FF FF FF and 0x01020304
        // becomes 04 03 02 01. The plain window fields take two bytes each (0x0100 as 00 01).
        window.OUTPUTMOSAICHS = -1;
        window.OUTPUTMOSAICHACT = 0x01020304;
        window.OUTPUTMOSAICVS = 0x0500;
        window.OUTPUTMOSAICVACT = 0x0600;

        hdmi.COLORSPACE = 1;
        hdmi.RGBRANGE = 1;
        hdmi.COLORDEPTH = 0;
        hdmi.HDRONOFF = 1;
        hdmi.HDMIEXT1 = 1;
        hdmi.HDMIEXT2 = 0;

        picture.BRIGHTNESS = 0x3C;
        picture.CONTRAST = 0x40;
        picture.SATURATION = 0x45;
        picture.COLORTEMPMODE = 2;
        picture.COLORTEMPR = 0x80;
        picture.COLORTEMPG = 0x81;
        picture.COLORTEMPB = 0x82;

        chroma.CHROMAONOFF = 1;
        chroma.CHROMAMINR = 0x10;
        chroma.CHROMAMAXR = 0x20;
        chroma.CHROMAMING = 0x30;
        chroma.CHROMAMAXG = 0x40;
        chroma.CHROMAMINB = 0x50;
        chroma.CHROMAMAXB = 0x60;

        layer.LAYERONOFF = 1;
        layer.LAYERTILEENABLE = 1;
        layer.LAYERTID = 1;
        layer.LAYERGID = 4;
        layer.LAYERAID = 2;
        layer.LAYERLOGOONOFF = 1;
        // The rectangle sub-command (extra 03) writes these as four-byte values: 100 as 64 00 00
        // 00 and 1920 as 80 07 00 00.
        layer.LAYERHS = 100;
        layer.LAYERVS = 200;
        layer.LAYERHACT = 1920;
        layer.LAYERVACT = 1080;
        layer.LAYERALPHA = 0x40;
        layer.LAYERROTATION = 6;

        logo.logoSlot = 3;
        logo.logoMode = 2;

        task.TASKID = 5;
        task.YEAR = 26;
        task.MONTH = 12;
        task.DAY = 13;
        task.HOUR = 18;
        task.MIN = 30;
        task.SEC = 0;
        task.TASKOPTION = 3;
        // Sent as 02 01 in case 28, followed by the flag byte 01 and the preset 07.
        task.TASKPRIED = 0x0102;
        task.TASKFLAG = 9;  // not sent: the flag byte always goes out as 1
        task.TASKPRESETID = 7;
    }
};

// One command to build. params points into a Fixture, so the Fixture must outlive the case list.
// The type is an int, so out-of-range types can be written.
struct Case {
    const char *name;
    int type;
    const void *params;
    const char *extraHex;  // nullptr: no extra bytes
    const char *frameHex;  // the whole frame, written out by hand
};

// The expected frames: header ED CB 28 38, code (little-endian), the 32
// payload bytes as the command tables lay them out (filler 0x55 elsewhere),
// and the sum of bytes 0-37 (USB: of bytes 3-37).
std::vector<Case> cases(const Fixture &f)
{
    // Worked checksum for case 0: ED+CB+28+38+00+06 is 542, plus 32×0x55 (2720) is 3262, and 3262
    // mod 256 is 190, giving BE. For the USB case 37, bytes 3-37 sum to 0x38+01+00+01+31×0x55 =
    // 2693, whose low byte is 0x85.
    return {
        {"0 inquire all", 0, nullptr, nullptr, "EDCB283800065555555555555555555555555555555555555555555555555555555555555555BE"},
        {"1 preset valid", 1, nullptr, nullptr, "EDCB283804065555555555555555555555555555555555555555555555555555555555555555C2"},
        {"2 version", 2, &f.u8_1, nullptr, "EDCB2838100701555555555555555555555555555555555555555555555555555555555555557B"},
        {"3 system config", 3, &f.model, nullptr, "EDCB28380106FF022C031901000055555555555555555555555555555555555555555555555561"},
        {"4 preset load", 4, &f.u8_7, nullptr, "EDCB283803060101075555555555555555555555555555555555555555555555555555555555CB"},
        {"5 preset save", 5, &f.u8_7, nullptr, "EDCB283803060100075555555555555555555555555555555555555555555555555555555555CA"},
        {"6 clear all, no byte", 6, nullptr, nullptr, "EDCB2838030601035555555555555555555555555555555555555555555555555555555555551B"},
        {"6 clear all, byte", 6, &f.u8_9, nullptr, "EDCB283803060103095555555555555555555555555555555555555555555555555555555555CF"},
        {"7 preset clear", 7, &f.u8_7, nullptr, "EDCB283803060102075555555555555555555555555555555555555555555555555555555555CC"},
        {"8 preset source", 8, &f.u8_1, nullptr, "EDCB283803060104015555555555555555555555555555555555555555555555555555555555C8"},
        {"9 pattern select", 9, &f.pattern, nullptr, "EDCB2838010605345555555555555555555555555555555555555555555555555555555555554E"},
        {"10 set time", 10, nullptr, nullptr, "EDCB28381F00EA070C0D120C3B55555555555555555555555555555555555555555555555555E7"},
        {"11 input active", 11, f.inputAct, nullptr, "EDCB28381106030155555555555555555555555555555555555555555555555555555555555529"},
        {"12 crop, sub-source 1", 12, &f.crop, "0201", "EDCB28381406021A01010102010403060508070A090C0B0012111413161518171A191C1B555557"},
        {"13 tiles", 13, &f.model, nullptr, "EDCB283816060009025503000001010200050102040103000000000055555555555555555555FD"},
        {"14 EDID", 14, &f.edid, "040207", "EDCB28381806040901020780073804701718012D00555555555555555555555555555555555582"},
        {"15 output resolution", 15, &f.reso, "01", "EDCB2838300601FF011B80073804701798082C00940065040500240055555555555555555555F8"},
        {"16 layer zoom", 16, &f.zoom, "020102", "EDCB283851060201020201100030002000400050006000555555555555555555555555555555C2"},
        {"17 output window", 17, &f.window, nullptr, "EDCB2838320604010001000200030004FFFFFFFF0403020100050000000600005555555555556E"},
        {"18 HDMI setting", 18, &f.hdmi, nullptr, "EDCB28383406FF01010001010055555555555555555555555555555555555555555555555555A2"},
        // extra is (mode, layer, group) for the picture command
        {"19 picture", 19, &f.picture, "020201", "EDCB28385106020102013C4045323202808182555555555555555555555555555555555555556E"},
        {"20 chroma key", 20, &f.chroma, "000003", "EDCB283851060000030301201040306050555555555555555555555555555555555555555555BF"},
        {"21 layer on/off", 21, &f.layer, "0002", "EDCB28385006005502015555555555555555555555555555555555555555555555555555555512"},
        {"21 layer source", 21, &f.layer, "0102", "EDCB2838500601550201010402555555555555555555555555555555555555555555555555551B"},
        {"21 layer logo", 21, &f.layer, "0202", "EDCB28385006025502015555555555555555555555555555555555555555555555555555555514"},
        {"21 layer rectangle", 21, &f.layer, "0302", "EDCB283850060355025564000000C8000000800700003804000055555555555555555555555508"},
        {"21 layer alpha", 21, &f.layer, "0402", "EDCB28385006045502405555555555555555555555555555555555555555555555555555555555"},
        {"21 layer rotation", 21, &f.layer, "0502", "EDCB2838500605550206555555555555555555555555555555555555555555555555555555551C"},
        {"21 layer sub 7", 21, &f.layer, "0702", "EDCB2838500655555555555555555555555555555555555555555555555555555555555555550E"},
        {"21 raw bytes, count 3", 21, &f.rawCount, "0A5501AABBCC", "EDCB283850060A550155555555555555555555555555555555555555555555555555555555556F"},
        {"22 take", 22, nullptr, nullptr, "EDCB283800075555555555555555555555555555555555555555555555555555555555555555BF"},
        {"23 duration", 23, f.duration, nullptr, "EDCB28380007001122330201040C55555555555555555555555555555555555555555555555590"},
        {"24 logo", 24, &f.logo, "010004", "EDCB28380506030200010455555555555555555555555555555555555555555555555555555524"},
        {"25 freeze", 25, nullptr, nullptr, "EDCB28380106065555555555555555555555555555555555555555555555555555555555555570"},
        {"26 factory reset", 26, nullptr, nullptr, "EDCB2838F005005555555555555555555555555555555555555555555555555555555555555558"},
        {"27 test pattern", 27, nullptr, nullptr, "EDCB2838F005015555555555555555555555555555555555555555555555555555555555555559"},
        {"28 task set", 28, &f.task, nullptr, "EDCB28380706000E0155051A0C0D121E000302010107555555555555555555555555555555554F"},
        {"29 task enable", 29, &f.u8_1, nullptr, "EDCB2838070602015555555555555555555555555555555555555555555555555555555555551E"},
        {"30 task clear", 30, &f.u8_255, nullptr, "EDCB2838070601FF5555555555555555555555555555555555555555555555555555555555551B"},
        {"31 auto backup", 31, &f.u8_1, nullptr, "EDCB2838010607015555555555555555555555555555555555555555555555555555555555551D"},
        {"32 video format", 32, &f.u8_2, nullptr, "EDCB283870060255555555555555555555555555555555555555555555555555555555555555DB"},
        {"33 host IP", 33, nullptr, nullptr, "EDCB28380104C0A83C01555555555555555555555555555555555555555555555555555555550E"},
        {"34 search", 34, f.adapter, nullptr, "EDCB28388080FFC0A83C01555555555555555555555555555555555555555555555555555555B3"},
        {"35 multi-take 1", 35, nullptr, nullptr, "EDCB283880050A0B0CFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFA1"},
        {"36 multi-take 2", 36, nullptr, nullptr, "EDCB283881050A0B0CFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFA2"},
        {"37 USB greeting", 37, &f.u8_1, nullptr, "EDCB28380100015555555555555555555555555555555555555555555555555555555555555585"},
    };
}

// Fixed inputs for the commands that take their data from the context rather than from params, so
// that their frames can be written out by hand.
Catalogue::Context fixedContext(const Fixture &f)
{
    Catalogue::Context ctx;
    ctx.model = &f.model;
    // Case 10 carries this moment as EA 07 0C 0D 12 0C 3B, with the year 2026 as the little-endian
    // word 0x07EA.
    ctx.now = QDateTime(QDate(2026, 12, 13), QTime(18, 12, 59));
    ctx.hostIp = QStringLiteral("192.168.60.1");
    // Cases 35 and 36 copy these members to the front of the payload and fill the rest with FF
    // rather than 0x55.
    ctx.multiTakeMembers = hex("0A0B0C");
    return ctx;
}

// The frame of one command as it goes on its route.
QByteArray frameOf(const Catalogue::CommandEntry &entry, const uint8_t *payload)
{
    // One buffer of the short-frame size serves both routes: every expected frame, the USB
    // greeting included, is 39 bytes (4 header, 2 code, 32 payload, 1 checksum).
    uint8_t frame[Framing::kShortFrameSize];
    if (entry.route == Catalogue::Route::Usb)
        Framing::buildUsbFrame(frame, entry.code, payload, Framing::kPayloadSize);
    else
        Framing::buildShortFrame(frame, entry.code, payload);
    return QByteArray(reinterpret_cast<char *>(frame), sizeof frame);
}

// Frames the engine's queue hands to the command channel.
struct Capture {
    // The transmit callback and the test both touch frames; the lock keeps each append whole,
    // whichever thread the queue calls it from.
    std::mutex mutex;
    QList<QPair<QString, QByteArray>> frames;
    void install(SendQueue *queue)
    {
        queue->setTransmit([this](const QString &ip, const uint8_t *f, int n) {
            std::lock_guard<std::mutex> lock(mutex);
            frames.append({ip, QByteArray(reinterpret_cast<const char *>(f), n)});
        });
    }
};

// Acknowledges the frame a queue has just sent (checksum byte and code).
void acknowledge(SendQueue *queue, const QByteArray &frame)
{
    // A long frame has an 8-byte header, so its code sits at offset 8; a short frame's code sits
    // at offset 4. The acknowledgement is the last (checksum) byte followed by the code. For the
    // auto-backup frame this gives 1D 01 06.
    const bool isLong = frame.size() == Framing::kLongFrameSize;
    const QByteArray code = frame.mid(isLong ? 8 : 4, 2);
    const QByteArray ack = QByteArray(1, frame.back()) + code;
    QVERIFY(queue->acknowledge(bytes(ack)));
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void tableHasEveryTypeInOrder();
    void everyCommandMatchesItsHandWrittenFrame();
    void routes();
    void missingRecordsAndBadIndexesSendNothing();
    void batchKindsMatchHandWrittenFrames_data();
    void batchKindsMatchHandWrittenFrames();
    void sendCommandQueuesForTheCurrentMachine();
    void sendBatchQueuesLongFrames();
};

void TestCatalogue::tableHasEveryTypeInOrder()
{
    // Every type below kCommandTypeCount must have an entry whose type equals its own index, so
    // the table can be indexed directly.
    for (int type = 0; type < kCommandTypeCount; ++type) {
        const Catalogue::CommandEntry *entry = Catalogue::commandEntry(type);
        QVERIFY(entry);
        QCOMPARE(int(entry->type), type);
    }
    QVERIFY(!Catalogue::commandEntry(-1));
    // Both ends just outside the table must be rejected rather than read out of bounds.
    QVERIFY(!Catalogue::commandEntry(38));
}

void TestCatalogue::everyCommandMatchesItsHandWrittenFrame()
{
    const Fixture f;
    const Catalogue::Context ctx = fixedContext(f);
    QSet<int> covered;
    for (const Case &c : cases(f)) {
        const QByteArray extra = c.extraHex ? hex(c.extraHex) : QByteArray();
        uint8_t payload[32];
        const Catalogue::CommandEntry *entry =
            Catalogue::buildCommand(c.type, c.params, c.extraHex ? bytes(extra) : nullptr, ctx, payload);
        QVERIFY2(entry, c.name);
        QCOMPARE(frameOf(*entry, payload).toHex().toUpper(), QByteArray(c.frameHex));
        covered.insert(c.type);
    }
    // The cases cover types 0 through 37, so this equality also pins kCommandTypeCount at 38.
    QCOMPARE(covered.size(), kCommandTypeCount);
}

void TestCatalogue::routes()
{
    for (int type = 0; type < kCommandTypeCount; ++type) {
        // Type 37 is the only USB route, types 34 to 36 broadcast, and every lower type goes
        // through the queue.
        const Catalogue::Route expected = type == 37 ? Catalogue::Route::Usb
            : (type >= 34 ? Catalogue::Route::Broadcast : Catalogue::Route::Queue);
        QCOMPARE(int(Catalogue::commandEntry(type)->route), int(expected));
    }
}

void TestCatalogue::missingRecordsAndBadIndexesSendNothing()
{
    const Fixture f;
    const Catalogue::Context ctx = fixedContext(f);
    uint8_t payload[32];
    QTest::ignoreMessage(QtWarningMsg, "SendCommand: model missing, nothing sent");
    // Without the model record, the system-config command must fail with this exact warning rather
    // than dereference null.
    QVERIFY(!Catalogue::buildCommand(SEND_SYSCFGCMD, nullptr, nullptr, ctx, payload));
    // A sub-source beyond the three of an input would read past the arrays.
    const uint8_t badSub[3] = {0, 3, 0};
    QTest::ignoreMessage(QtWarningMsg, "SendCommand: sub-source 3 out of range, nothing sent");
    QVERIFY(!Catalogue::buildCommand(SEND_INPUTCROPCMD, &f.crop, badSub, ctx, payload));
    QTest::ignoreMessage(QtWarningMsg, "SendCommand: sub-source 3 out of range, nothing sent");
    QVERIFY(!Catalogue::buildCommand(SEND_INPUTEDIDCMD, &f.edid, badSub, ctx, payload));
    // Type 38 is one past the table and builds nothing.
    QVERIFY(!Catalogue::buildCommand(38, nullptr, nullptr, ctx, payload));
    // A raw count above 32 takes 32 bytes, never more.
    uint8_t raw[40];
    std::fill(std::begin(raw), std::end(raw), uint8_t(0x0A));
    const int32_t count = 40;
    // payload holds only 32 bytes, so copying all 40 would overrun it. The comparison shows
    // exactly 32 bytes of 0x0A.
    QVERIFY(Catalogue::buildCommand(SEND_LAYERCMD, &count, raw, ctx, payload));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(payload), 32), QByteArray(32, 0x0A));
}

void TestCatalogue::batchKindsMatchHandWrittenFrames_data()
{
    QTest::addColumn<int>("kind");
    // Each batch kind splits into long frames; this list gives how many 39-byte short frames each
    // one embeds.
    QTest::addColumn<QList<int>>("counts");  // short frames per long frame
    QTest::addColumn<int>("longIndex");
    QTest::addColumn<int>("frameIndex");
    QTest::addColumn<QByteArray>("frame");   // written out by hand

    QTest::newRow("40 first crop") << 40 << QList<int>{18} << 0 << 0
        << hex("EDCB28381406001A010000000000000000000000000000000000000000000000000000005555F7");
    // 18 crop frames are 6 inputs times 3 sub-sources in order, so index 17 is input 5, sub-source
    // 2: the only crop set up in the test, carrying 0A 00 through 0F 00.
    QTest::newRow("40 last crop") << 40 << QList<int>{18} << 0 << 17
        << hex("EDCB28381406051A0102010A000B000C000D000E000F000000000000000000000000000055554A");
    QTest::newRow("41 resolution, custom") << 41 << QList<int>{7} << 0 << 0
        << hex("EDCB2838300602FF011B80073804701798082C00940065040500240055555555555555555555F9");
    // Frame 0 is the resolution and frames 1 to 6 are the windows, so index 6 is window 5, the
    // only one switched on.
    QTest::newRow("41 last window") << 41 << QList<int>{7} << 0 << 6
        << hex("EDCB28383206050100000000000000000000000000000000000000000000000055555555555554");
    QTest::newRow("42 mosaic layer 0 data") << 42 << QList<int>{16, 24, 8} << 0 << 0
        << hex("EDCB28385106000000000100000301004005555555550A0000001400000080020000E00100008E");
    QTest::newRow("42 switcher group 1 layer 0 picture") << 42 << QList<int>{16, 24, 8} << 1 << 13
        << hex("EDCB28385106020100010A141E32320128323C55555555555555555555555555555555555555F9");
    QTest::newRow("42 switcher group 1 layer 2 chroma") << 42 << QList<int>{16, 24, 8} << 1 << 23
        << hex("EDCB28385106020102030102010403060555555555555555555555555555555555555555555586");
    QTest::newRow("42 backup layer 1 zoom") << 42 << QList<int>{16, 24, 8} << 2 << 6
        << hex("EDCB28385106040001020101000300020004000500060055555555555555555555555555555587");
    // Each task frame carries two tasks, so 10 frames hold tasks 0 to 19 and frame 9 holds tasks
    // 18 and 19 (ids 12 and 13).
    QTest::newRow("43 tasks 0 and 1") << 43 << QList<int>{10} << 0 << 0
        << hex("EDCB28380706000E0255001A010203040501030201095555010000000000000000000100555519");
    QTest::newRow("43 tasks 18 and 19") << 43 << QList<int>{10} << 0 << 9
        << hex("EDCB28380706000E02551200000000000000000001005555130000000000000000000100555505");
}

void TestCatalogue::batchKindsMatchHandWrittenFrames()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, counts);
    QFETCH(int, longIndex);
    QFETCH(int, frameIndex);
    QFETCH(QByteArray, frame);

    MData m;
    M_InputCropCfg &c5 = m.M_InputCropCfg[5];
    c5.INPTUCROPONOFF[0][2] = 1;
    c5.CROPHS[0][2] = 0x0A;
    c5.CROPVS[0][2] = 0x0B;
    c5.CROPHACT[0][2] = 0x0C;
    c5.CROPVACT[0][2] = 0x0D;
    c5.CROPEXT1[0][2] = 0x0E;
    c5.CROPEXT2[0][2] = 0x0F;

    M_OutputData &o = m.M_OutputData;
    o.OUTPUTMODE = 1;
    // A default Fixture is built only to borrow its resolution record.
    o.M_OPResoCfg = Fixture().reso;  // RESOID 27: option byte 2
    for (int n = 0; n < kOutputCount; ++n)
        o.M_OPDisplayCfg[n].portID = uint8_t(n);
    o.M_OPDisplayCfg[5].OnOff = 1;

    M_LayerCfg &l0 = m.M_MosaicLayerCfg.M_LayerCfg[0];
    l0.LAYERONOFF = 1;
    l0.LAYERGID = 3;
    l0.LAYERAID = 1;
    l0.LAYERALPHA = 0x40;
    l0.LAYERROTATION = 5;
    l0.LAYERHS = 10;
    l0.LAYERVS = 20;
    l0.LAYERHACT = 640;
    l0.LAYERVACT = 480;
    M_PictureCfg &pic = m.M_SwitchLayerCfg.M_PictureCfg[1][0];
    pic.BRIGHTNESS = 10;
    pic.CONTRAST = 20;
    pic.SATURATION = 30;
    pic.COLORTEMPMODE = 1;
    pic.COLORTEMPR = 40;
    pic.COLORTEMPG = 50;
    pic.COLORTEMPB = 60;
    M_ChromaKeyCfg &key = m.M_SwitchLayerCfg.M_ChromaKeyCfg[1][2];
    key.CHROMAONOFF = 1;
    key.CHROMAMINR = 1;
    key.CHROMAMAXR = 2;
    key.CHROMAMING = 3;
    key.CHROMAMAXG = 4;
    key.CHROMAMINB = 5;
    key.CHROMAMAXB = 6;
    M_LayerZoomCfg &z = m.M_BackupLayerCfg.M_LayerZoomCfg[1];
    z.ZOOMONOFF = 1;
    z.ZOOMHS = 1;
    z.ZOOMHACT = 2;
    z.ZOOMVS = 3;
    z.ZOOMVACT = 4;
    z.ZOOMHRANG = 5;
    z.ZOOMVRANG = 6;

    M_TaskCfg &t0 = m.M_TaskCfg[0];
    t0 = M_TaskCfg{0, 26, 1, 2, 3, 4, 5, 1, 0x0203, 0, 9};
    for (int i = 1; i < kTaskCount; ++i)
        m.M_TaskCfg[i].TASKID = uint8_t(i);

    // buildBatch works on the model alone, with no context and no extra bytes.
    const std::vector<Catalogue::BatchFrame> longs = Catalogue::buildBatch(m, kind);
    QCOMPARE(int(longs.size()), counts.size());
    for (int i = 0; i < counts.size(); ++i) {
        QCOMPARE(int(longs[size_t(i)].count), counts[i]);
        // Everything after the embedded frames is filler.
        const QByteArray all(reinterpret_cast<const char *>(longs[size_t(i)].payload), 1344);
        // Each long payload is 1344 bytes. After count×39 embedded bytes the rest must be filler:
        // for 18 crop frames, 1344-702 = 642 bytes of 0x55.
        QCOMPARE(all.mid(counts[i] * 39), QByteArray(1344 - counts[i] * 39, 0x55));
    }
    // Short frames sit back to back with no gap, so frame n starts at n×39.
    const QByteArray got(reinterpret_cast<const char *>(longs[size_t(longIndex)].payload) + frameIndex * 39, 39);
    QCOMPARE(got.toHex().toUpper(), frame.toHex().toUpper());
}

void TestCatalogue::sendCommandQueuesForTheCurrentMachine()
{
    MiddleHandler *engine = GetMiddleHandler();
    SendQueue *queue = engine->sendQueue();
    // With the sender stopped, nothing goes out until the test calls tick(), which makes the frame
    // order deterministic.
    queue->stopSender();  // this test drives the queue itself
    Capture capture;
    capture.install(queue);

    engine->machineList().clear();
    MachineEntry entry;
    entry.IP = QStringLiteral("127.0.77.9");
    entry.selected = true;
    engine->machineList().append(entry);

    // Empty destination: the current machine.
    uint8_t value = 1;
    QTest::ignoreMessage(QtDebugMsg, "Send CommandType:31 IPAddr:127.0.77.9");
    engine->SendCommand(&value, SEND_AUTOBACKUPCMD, nullptr, QString());
    // Explicit destination.
    engine->SendCommand(nullptr, SEND_TAKECMD, nullptr, QStringLiteral("127.0.77.10"));
    // Out of range: logged, nothing queued.
    QTest::ignoreMessage(QtDebugMsg, "Send CommandType:38 IPAddr:127.0.77.9");
    engine->SendCommand(nullptr, CommandType(38));
    // Broadcast and USB routes bypass the queue.
    engine->setMultiTakeMembers(hex("0A"));
    engine->SendCommand(nullptr, SEND_MULTITAKE1CMD);
    engine->SendCommand(&value, SEND_USBCMD);
    // Only the auto-backup and take commands occupy short slots. The out-of-range type is logged
    // and dropped, and the broadcast and USB commands never enter the queue.
    QCOMPARE(queue->snapshot().shortInUse, 2);

    // In this test each tick sent one frame, starting with the first queued.
    queue->tick();
    QCOMPARE(capture.frames.size(), 1);
    QCOMPARE(capture.frames[0].first, QStringLiteral("127.0.77.9"));
    QCOMPARE(capture.frames[0].second,
             hex("EDCB2838010607015555555555555555555555555555555555555555555555555555555555551D"));
    // The second frame went out only after this acknowledgement and the next tick.
    acknowledge(queue, capture.frames[0].second);
    queue->tick();
    QCOMPARE(capture.frames.size(), 2);
    QCOMPARE(capture.frames[1].first, QStringLiteral("127.0.77.10"));
    acknowledge(queue, capture.frames[1].second);
    // Both acknowledgements released their slots.
    QCOMPARE(queue->snapshot().shortInUse, 0);

    // Undoes the machine list, transmit hook and stopped sender so that the engine is back in its
    // running state for later tests.
    engine->machineList().clear();
    queue->setTransmit(nullptr);
    queue->startSender();
}

void TestCatalogue::sendBatchQueuesLongFrames()
{
    MiddleHandler *engine = GetMiddleHandler();
    SendQueue *queue = engine->sendQueue();
    queue->stopSender();
    Capture capture;
    capture.install(queue);

    MData model;
    engine->SendBatch(&model, BATCH_LAYERS, QStringLiteral("127.0.77.9"));
    // One long slot per long frame: 3 for the layer batch, even though the model is all defaults.
    QCOMPARE(queue->snapshot().longInUse, 3);
    QList<int> counts;
    for (int i = 0; i < 3; ++i) {
        queue->tick();
        QCOMPARE(capture.frames.size(), i + 1);
        const QByteArray f = capture.frames[i].second;
        // 1359 bytes: an 8-byte header, 2 code bytes, 1 count byte, 3 filler bytes, the 1344-byte
        // payload and 1 checksum byte.
        QCOMPARE(f.size(), 1359);
        QCOMPARE(f.left(10), hex("D1E2F30415263748 0204"));
        QCOMPARE(f.mid(11, 3), hex("555555"));
        unsigned sum = 0;
        for (int k = 0; k < 1358; ++k)
            sum += uint8_t(f[k]);
        // The long-frame checksum is the low byte of the sum of every byte before it, header
        // included.
        QCOMPARE(int(uint8_t(f[1358])), int(sum & 0xFF));
        counts << int(uint8_t(f[10]));
        acknowledge(queue, f);
    }
    QCOMPARE(counts, (QList<int>{16, 24, 8}));

    // By now longInUse is already 0 after the acknowledgements, so this check shows only that an
    // unknown kind queued nothing new.
    engine->SendBatch(&model, 44, QStringLiteral("127.0.77.9"));  // unknown kind: nothing
    QCOMPARE(queue->snapshot().longInUse, 0);

    queue->setTransmit(nullptr);
    queue->startSender();
}

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
