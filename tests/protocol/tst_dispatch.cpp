// Answer dispatch: answers written out by hand go through the engine's
// datagram slot; the test checks the model of the answering machine and the
// signals, for the selected machine, a known unselected one and an unknown
// address, plus hostile payloads that must stay inside their arrays.
#include "ProtocolTestUtil.h"

#include "model/CanvasBounds.h"
#include "protocol/AnswerDecoders.h"
#include "protocol/Framing.h"
#include "protocol/SendQueue.h"
#include "transport/CoreBroadcastUdp.h"

#include <QtTest>

#include <functional>
#include <random>

namespace {

const QString kCurrent = QStringLiteral("10.0.0.5");
const QString kOther = QStringLiteral("10.0.0.6");
const QString kUnknown = QStringLiteral("10.0.0.9");

// A short frame around a hand-written payload (the checksum is the plain
// byte sum, computed here rather than by the engine's builder).
QByteArray answer(uint16_t code, const QByteArray &payload)
{
    // The frame is the fixed header bytes, then the 16-bit code low byte first, then the payload,
    // then one checksum byte. For example, code 0x0602 appends 0x02 and then 0x06.
    QByteArray f = hex("EDCB2838");
    f.append(char(code & 0xFF)).append(char(code >> 8)).append(payload);
    // The sum covers the header and code bytes as well as the payload. Only the low 8 bits are
    // kept, so a sum of 0x1BE becomes the checksum byte 0xBE.
    unsigned sum = 0;
    for (char c : f)
        sum += uint8_t(c);
    return f.append(char(uint8_t(sum)));
}

// Returns a mutable reference, so tests both read decoded fields and seed fields (SYSTEMWORK,
// names, version text) before a dispatch.
MData &modelOf(const QString &ip)
{
    MData *m = GetMiddleHandler()->modelByIP(ip);
    Q_ASSERT(m);
    return *m;
}

using Check = std::function<bool(MiddleHandler &)>;

// One row of answersUpdateModelAndSignal: the address, code and payload go through dispatch(), the
// recorded calls are compared with signalsExpected after both are sorted, and check runs only when
// it is not null.
struct AnswerCase {
    const char *name;
    QString ip;
    uint16_t code;
    QByteArray payload;
    QStringList signalsExpected;  // in declaration order of the signals
    Check check;                  // the model after the answer
};

// Text the recorder produces for the heartbeat signal of an address; almost every answer case
// expects it once.
QString hps(const QString &ip) { return QStringLiteral("SigHpsEvent(%1)").arg(ip); }

} // namespace

// QtTest calls init() before each private slot except initTestCase and cleanupTestCase, so each
// test starts from the same two-machine list.
class TestDispatch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void answersUpdateModelAndSignal();
    void heartbeatSignalsInOrder();
    void inputPortsSignalOnlyWhenThePortFiveIsFilled();
    void layerAnswerFollowsTheWorkingMode();
    void versionTextKeepsTwentyCharacters();
    void emptyNamesTakeTheDefaultNames();
    void acknowledgementFreesTheQueueWithoutHeartbeat();
    void batchDatagramDispatchesEveryFrame();
    void shortPayloadIsIgnored();
    void discoveryCodesAreNoHeartbeat();
    void hostileStridesCountsAndIndexes();
    void randomPayloadsStayInBounds();
    void usbKeyReport();
    void resetStateForgetsWhatTheEngineLearnt();

private:
    // Feeds a framed answer to On_ReadData as if it came from ip, so the whole receive path runs:
    // frame check, model lookup by address, then the decoder for the code.
    void dispatch(const QString &ip, uint16_t code, const QByteArray &payload)
    {
        GetMiddleHandler()->On_ReadData(answer(code, payload), ip);
    }
};

// Runs once before any test.
void TestDispatch::initTestCase()
{
    // The engine's sender must not try to reach anything from here.
    GetMiddleHandler()->sendQueue()->stopSender();
}

// Leaves the shared engine without the test addresses once all tests are done.
void TestDispatch::cleanupTestCase()
{
    GetMiddleHandler()->machineList().clear();
}

// Builds the state each test relies on: an empty list, a fresh default model, then kCurrent as the
// selected machine and kOther known but unselected. kUnknown is never added.
void TestDispatch::init()
{
    MiddleHandler *engine = GetMiddleHandler();
    engine->machineList().clear();
    // The unknown-address case inspects the default model, and other tests seed default names into
    // it, so it must be reset here.
    engine->defaultModel() = MData();
    MachineEntry current;
    current.IP = kCurrent;
    current.selected = true;
    MachineEntry other;
    other.IP = kOther;
    engine->machineList() << current << other;
}

void TestDispatch::answersUpdateModelAndSignal()
{
    // Rows give payload bytes as pairs of an offset and hex text. Rows with a check lambda also
    // verify the decoded model; rows with nullptr verify only the signals.
    const QList<AnswerCase> cases = {
        {"system config, current", kCurrent, 0x0602, payload32({{0, "FF 02 2C 03 19 01 00 01 01"}}),
         {"SigHpsEvent(10.0.0.5)", "SigUIRefreshAllCfg()"},
         [](MiddleHandler &) {
             // Worked bytes: 0x02 gives SYSTEMWORK 2, 0x2C gives BRIGHTLEVEL 44, 0x19 gives
             // GAMMAVALUE 25. The leading FF is the kind byte that selects a full system-config
             // decode, unlike the 06 and 07 rows.
             const MData &m = modelOf(kCurrent);
             return m.SYSTEMWORK == 2 && m.BRIGHTLEVEL == 44 && m.GAMMAMODE == 3 && m.GAMMAVALUE == 25
                 && m.GENLOCK == 1 && m.FREEZE == 1 && m.AUTOBACKUP == 1;
         }},
        {"system config, known unselected", kOther, 0x0602, payload32({{0, "FF 04 10 00 00 02 00 00 00"}}),
         {hps(kOther)},
         [](MiddleHandler &) { return modelOf(kOther).SYSTEMWORK == 4 && modelOf(kCurrent).SYSTEMWORK == 0; }},
        {"system config, unknown address", kUnknown, 0x0602, payload32({{0, "FF 04 10"}}), {hps(kUnknown)},
         [](MiddleHandler &e) { return modelOf(kOther).SYSTEMWORK == 0 && e.defaultModel().SYSTEMWORK == 0; }},
        {"freeze", kCurrent, 0x0602, payload32({{0, "06 01"}}), {hps(kCurrent), "SigUIRefreshFreeze()"},
         [](MiddleHandler &) { return modelOf(kCurrent).FREEZE == 1 && modelOf(kCurrent).BRIGHTLEVEL == 17; }},
        {"system config, other kind", kCurrent, 0x0602, payload32({{0, "07 01"}}), {hps(kCurrent)}, nullptr},
        {"preset result", kCurrent, 0x0000, payload32({{2, "03"}}),
         {hps(kCurrent), "SigUiRefreshPresetOPResult(3)"}, nullptr},
        {"factory reset", kCurrent, 0x05F1, payload32({{0, "00 01"}}),
         {hps(kCurrent), "SigUIRefreshResetFactory(1)"}, nullptr},
        {"test pattern 0/1 is state 2", kCurrent, 0x05F1, payload32({{0, "01 00 01 07"}}),
         {hps(kCurrent), "SigUIRefreshTestPattern(2,7)"}, nullptr},
        {"test pattern", kCurrent, 0x05F1, payload32({{0, "01 01 00 03"}}),
         {hps(kCurrent), "SigUIRefreshTestPattern(1,3)"}, nullptr},
        {"inquiry end", kCurrent, 0x0600, payload32({{2, "AA"}}),
         {hps(kCurrent), "SigUIRefreshRequstCmdEnd()", "SigMachineDataEnd(" + kCurrent + ")"}, nullptr},
        {"inquiry answer, no end", kCurrent, 0x0600, payload32({{2, "00"}}), {hps(kCurrent)}, nullptr},
        {"preset validity", kCurrent, 0x0604,
         payload32({{0, "01 02 01 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01"}}),
         {hps(kCurrent), "SigUiRefreshPresetValid()"},
         [](MiddleHandler &) {
             // The byte after the 01 kind picks row 2. Flags follow one per slot, so the 01 at
             // offset 21 is slot 19 and the 00 at offset 3 is slot 1. Row 0 stays untouched.
             const MData &m = modelOf(kCurrent);
             return m.PRESETVALID[2][0] == 1 && m.PRESETVALID[2][1] == 0 && m.PRESETVALID[2][2] == 1
                 && m.PRESETVALID[2][19] == 1 && m.PRESETVALID[0][0] == 0;
         }},
        {"logo", kCurrent, 0x0606, payload32({{0, "03 02 00 00 06 64 02 01 04 03 00 05 D0 02"}}),
         {hps(kCurrent), "SigUIRefreshLogoData(3)"},
         [](MiddleHandler &) {
             // Multi-byte fields are read low byte first: 02 01 gives 0x0102, 00 05 gives 1280 and
             // D0 02 gives 720. The width and height are also copied into layer entries of the
             // mosaic, switch and backup sets, and one entry of each set is sampled.
             const MData &m = modelOf(kCurrent);
             const M_LogoCfg &l = m.M_LogoCfg;
             return l.logoSlot == 3 && l.logoMode == 2 && l.logoPhase == 6 && l.logoProgress == 100
                 && l.logoExt1 == 0x0102 && l.logoExt2 == 0x0304 && l.logoWidth == 1280 && l.logoHeight == 720
                 && m.M_MosaicLayerCfg.M_LayerCfg[3].LAYERLOGOW == 1280
                 && m.M_SwitchLayerCfg.M_LayerCfg[1][2].LAYERLOGOH == 720
                 && m.M_BackupLayerCfg.M_LayerCfg[1].LAYERLOGOW == 1280;
         }},
        {"task entries", kCurrent, 0x0608,
         payload32({{0, "00 0C 02"}, {4, "04 1A 01 02 03 04 05 02 10 00 01 07"}, {16, "13 1B 0C 1F 17 3B 3B 03 02 01 00 08"}}),
         {hps(kCurrent)},
         [](MiddleHandler &) {
             // The header 00 0C 02 gives a stride of 12 and two entries, so the entries sit at 4
             // and 16. Each entry's first byte is its slot (0x04 and 0x13 = 19); b's 02 01 becomes
             // TASKPRIED 0x0102.
             const MData &m = modelOf(kCurrent);
             const M_TaskCfg &a = m.M_TaskCfg[4], &b = m.M_TaskCfg[19];
             return a.TASKID == 4 && a.YEAR == 26 && a.TASKOPTION == 2 && a.TASKPRIED == 16 && a.TASKFLAG == 1
                 && a.TASKPRESETID == 7 && b.TASKID == 19 && b.SEC == 59 && b.TASKPRIED == 0x0102
                 && b.TASKPRESETID == 8;
         }},
        {"schedule on", kCurrent, 0x0608, payload32({{0, "02 01"}}), {hps(kCurrent), "SigUIRefreshTaskData()"},
         [](MiddleHandler &) { return modelOf(kCurrent).TASKENABLE == 1; }},
        {"input signal", kCurrent, 0x0613,
         payload32({{0, "02 16 00 01 00 01 80 07 38 04 00 00 0A 00 0B 00"}, {16, "00 C0 03 38 04 00 00 0C 00 0D 00"}}),
         {hps(kCurrent), "SigUIRefreshInputSignal(2,1)"},
         [](MiddleHandler &) {
             // Two rows of sub-source 1 of input 2 are filled: 80 07 gives 1920, 38 04 gives 1080
             // and C0 03 gives 960. Sub-source 0 stays zero, and the signal carries (input,
             // sub-source) = (2,1).
             const M_InputSignal &s = modelOf(kCurrent).M_InputSignal[2];
             return s.SIGINTERLACE[0][1] == 1 && s.SIGHACT[0][1] == 1920 && s.SIGVACT[0][1] == 1080
                 && s.SIGEXT1[0][1] == 10 && s.SIGEXT2[0][1] == 11 && s.SIGINTERLACE[1][1] == 0
                 && s.SIGHACT[1][1] == 960 && s.SIGEXT2[1][1] == 13 && s.SIGHACT[0][0] == 0;
         }},
        {"input crop", kCurrent, 0x0615,
         payload32({{0, "01 1A 00 02 01 01 00 02 00 03 00 04 00 05 00 06 00"}, {17, "00 11 00 12 00 13 00 14 00 15 00 16 00"}}),
         {hps(kCurrent), "SigUIRefreshInputCrop(1,2)"},
         [](MiddleHandler &) {
             // Same pattern for crop: rows 0 and 1 of sub-source 2 of input 1. The second row's 11
             // 00 through 16 00 land in CROPHS through CROPEXT2.
             const M_InputCropCfg &c = modelOf(kCurrent).M_InputCropCfg[1];
             return c.INPTUCROPONOFF[0][2] == 1 && c.CROPHS[0][2] == 1 && c.CROPVS[0][2] == 2
                 && c.CROPHACT[0][2] == 3 && c.CROPVACT[0][2] == 4 && c.CROPEXT1[0][2] == 5 && c.CROPEXT2[0][2] == 6
                 && c.INPTUCROPONOFF[1][2] == 0 && c.CROPHS[1][2] == 0x11 && c.CROPEXT2[1][2] == 0x16;
         }},
        {"tile 1", kCurrent, 0x0617, payload32({{0, "01 09 01"}, {13, "03 04 01 05 00 02 01 00 00"}}),
         {hps(kCurrent), "SigUIRefreshInputTile()"},
         [](MiddleHandler &) {
             // Three (input, half) pairs follow the count 3: (4,1), (5,0), (2,1). Tile entry 0
             // must stay empty.
             const M_InputTileCfg &t = modelOf(kCurrent).M_InputTileCfg[1];
             return t.TILENUM == 3 && t.TILEINPUT[0] == 4 && t.TILEHALF[0] == 1 && t.TILEINPUT[1] == 5
                 && t.TILEHALF[1] == 0 && t.TILEINPUT[2] == 2 && t.TILEHALF[2] == 1
                 && modelOf(kCurrent).M_InputTileCfg[0].TILENUM == 0;
         }},
        {"EDID, two entries", kCurrent, 0x0619,
         payload32({{0, "00 0C 02"}, {4, "00 00 80 07 38 04 70 17 18 01 2D 00"}, {16, "05 02 00 05 D0 02 70 17 01 00 02 00"}}),
         {hps(kCurrent), "SigUIRefreshInputEdid(0,0)", "SigUIRefreshInputEdid(5,2)"},
         [](MiddleHandler &) {
             // Each EDID entry names its own input and sub-source (00 00, then 05 02), so one
             // answer fires one refresh per entry with those numbers.
             const MData &m = modelOf(kCurrent);
             return m.M_InputEdid[0].EDIDHACT[0] == 1920 && m.M_InputEdid[0].EDIDEXT2[0] == 45
                 && m.M_InputEdid[5].EDIDHACT[2] == 1280 && m.M_InputEdid[5].EDIDVACT[2] == 720
                 && m.M_InputEdid[5].EDIDEXT1[2] == 1;
         }},
        {"output resolution", kCurrent, 0x0631,
         payload32({{0, "00 FF 01 1B 80 07 38 04 70 17 98 08 2C 00 94 00 65 04 05 00 24 00"}}),
         {hps(kCurrent), "SigUIRefreshOutputReso()"},
         [](MiddleHandler &) {
             // Low-byte-first reads again: 70 17 = 0x1770 = 6000, 98 08 = 2200, 65 04 = 1125.
             const M_OutputData &o = modelOf(kCurrent).M_OutputData;
             const M_OPResoCfg &r = o.M_OPResoCfg;
             return o.OUTPUTMODE == 1 && r.RESOID == 27 && r.HACT == 1920 && r.VACT == 1080 && r.FPS == 6000
                 && r.HTOTL == 2200 && r.HSYNC == 44 && r.HBP == 148 && r.VTOTL == 1125 && r.VSYNC == 5
                 && r.VBP == 36;
         }},
        {"output window", kCurrent, 0x0633,
         payload32({{0, "04 01 00 01 00 02 00 03 00 04 FF FF FF FF FD FD FE FF 00 05 00 00 00 06 00 00"}}),
         {hps(kCurrent), "SigUIRefreshOutputWindow(4)"},
         [](MiddleHandler &) {
             // Plain window fields are 16-bit (00 01 = 0x100), while mosaic fields are signed
             // 32-bit. FF FF FF FF gives -1, and FD FD FE FF = 0xFFFEFDFD gives -0x10203.
             const M_OPDisplayCfg &w = modelOf(kCurrent).M_OutputData.M_OPDisplayCfg[4];
             return w.portID == 4 && w.OnOff == 1 && w.OUTPUTHS == 0x100 && w.OUTPUTHACT == 0x200
                 && w.OUTPUTVS == 0x300 && w.OUTPUTVACT == 0x400 && w.OUTPUTMOSAICHS == -1
                 && w.OUTPUTMOSAICHACT == -0x10203 && w.OUTPUTMOSAICVS == 0x500 && w.OUTPUTMOSAICVACT == 0x600;
         }},
        {"output window 6 does not exist", kCurrent, 0x0633, payload32({{0, "06 01"}}), {hps(kCurrent)}, nullptr},
        {"HDMI setting", kCurrent, 0x0635, payload32({{0, "FF 01 01 01 01 01 00"}}),
         {hps(kCurrent), "SigUIRefreshOutputHdmiSetting(0)"},
         [](MiddleHandler &) {
             // The FF kind byte applies the whole HDMI block; the next row's 03 kind leaves
             // COLORSPACE at 0.
             const M_HdmiSettingCfg &h = modelOf(kCurrent).M_OutputData.M_HdmiSettingCfg;
             return h.COLORSPACE == 1 && h.RGBRANGE == 1 && h.COLORDEPTH == 1 && h.HDRONOFF == 1
                 && h.HDMIEXT1 == 1 && h.HDMIEXT2 == 0;
         }},
        {"HDMI setting, other kind", kCurrent, 0x0635, payload32({{0, "03 01"}}), {hps(kCurrent)},
         [](MiddleHandler &) { return modelOf(kCurrent).M_OutputData.M_HdmiSettingCfg.COLORSPACE == 0; }},
        {"board video format", kCurrent, 0x0671, payload32({{0, "02"}}), {"SigIpBoardVideoFormat(2)"}, nullptr},
        {"transition times", kCurrent, 0x0701, payload32({{0, "00 11 22 33 02 03 00 0A 02 14 04 1E"}}),
         {hps(kCurrent), "SigUIRefreshTakeData()"},
         [](MiddleHandler &) {
             // Entries of (kind, time) start at 6 with stride 2 and count 3. Kind 00 gives mosaic
             // 10 (0x0A), 02 gives switch 20 (0x14), and 04 gives backup 30 (0x1E).
             const MData &m = modelOf(kCurrent);
             return m.M_MosaicLayerCfg.DURATIONTIME == 10 && m.M_SwitchLayerCfg.DURATIONTIME == 20
                 && m.M_BackupLayerCfg.DURATIONTIME == 30;
         }},
        {"take status", kCurrent, 0x0701, payload32({{0, "01 00 00 00 01"}}),
         {hps(kCurrent), "SigUiRefreshTakeStatus(1)"}, nullptr},
        {"voltages", kCurrent, 0x0710,
         payload32({{0, "02 00 E8 03 D0 07 01 00 02 00 03 00 04 00 05 00 B8 0B 01 00 02 00 03 00 04 00 05 00 06 00"}}),
         {hps(kCurrent), "SigUIRefreshMachineElectric()"},
         [](MiddleHandler &) {
             // Record 02 carries seven 16-bit nominal values (E8 03 = 1000 first, 05 00 last),
             // then seven measured values (B8 0B = 3000 first, 06 00 last).
             const M_ElectricInfo &e = modelOf(kCurrent).M_ElectricInfo;
             return e.nominal[0] == 1000 && e.nominal[1] == 2000 && e.nominal[6] == 5 && e.measured[0] == 3000
                 && e.measured[6] == 6;
         }},
        {"third version", kCurrent, 0x0710, payload32({{0, "03 00 34 12"}}),
         {hps(kCurrent), "SigUIRefreshMachineVer(3)"},
         [](MiddleHandler &) { return modelOf(kCurrent).M_VersionInfo.ethBoard == 0x1234; }},
        {"unknown code", kCurrent, 0x0777, payload32({}), {hps(kCurrent)}, nullptr},
    };

    // QtTest runs init() only once for this whole function, so each case resets the machines
    // itself. The recorder is created after the reset, so it records only this case's signals.
    for (const AnswerCase &c : cases) {
        init();
        SignalRecorder recorder(GetMiddleHandler());
        dispatch(c.ip, c.code, c.payload);
        QStringList expected = c.signalsExpected;
        QStringList fired = recorder.fired();
        // The heartbeat is declared before the refresh signals; compare as sets
        // of calls in declaration order.
        std::sort(expected.begin(), expected.end());
        std::sort(fired.begin(), fired.end());
        // On failure, the message names the case and shows both sorted lists.
        QVERIFY2(fired == expected, qPrintable(QStringLiteral("%1: got [%2] expected [%3]")
                                                   .arg(QString::fromLatin1(c.name), fired.join(' '),
                                                        expected.join(' '))));
        // The check runs after the signals, against the model of the address the case names.
        if (c.check)
            QVERIFY2(c.check(*GetMiddleHandler()), c.name);
    }
}

// This test checks order, which the sorted table test cannot. From the selected machine, sync and
// HDR refresh before the heartbeat (bytes 01 00 give sync 1, hdr 0). From kOther only the
// heartbeat fires.
void TestDispatch::heartbeatSignalsInOrder()
{
    for (uint16_t code : {uint16_t(0x012C), uint16_t(0x0500)}) {
        MiddleHandler *engine = GetMiddleHandler();
        QStringList order;
        auto c1 = connect(engine, &MiddleHandler::SigUIRefreshSyncLock, this, [&](int s) { order << QStringLiteral("sync %1").arg(s); });
        auto c2 = connect(engine, &MiddleHandler::SigUIRefreshHDRStatus, this, [&](int s) { order << QStringLiteral("hdr %1").arg(s); });
        auto c3 = connect(engine, &MiddleHandler::SigHpsEvent, this, [&](const QString &ip) { order << ip; });
        dispatch(kCurrent, code, payload32({{6, "01 00"}}));
        // From a machine that is not selected: only the heartbeat.
        dispatch(kOther, code, payload32({{6, "01 01"}}));
        // The lambdas capture this iteration's local list by reference; left connected, the next
        // code's dispatches would write into a list that no longer exists.
        disconnect(c1);
        disconnect(c2);
        disconnect(c3);
        QCOMPARE(order, (QStringList{"sync 1", "hdr 0", kCurrent, kOther}));
    }
}

// QTest::ignoreMessage also fails the test if the debug line never appears, so it asserts that the
// decoder saw start 0 and count 3.
void TestDispatch::inputPortsSignalOnlyWhenThePortFiveIsFilled()
{
    SignalRecorder recorder(GetMiddleHandler());
    // Seeds a default name for port 1 and a name of its own for port 2 of the machine. The
    // answer's empty names then show which name wins.
    GetMiddleHandler()->defaultModel().M_InputPortCfg[1].INPUTRENAME = QStringLiteral("HDMI-2");
    modelOf(kCurrent).M_InputPortCfg[2].INPUTRENAME = QStringLiteral("Camera");
    QTest::ignoreMessage(QtDebugMsg, "startId:0 num:3");
    dispatch(kCurrent, 0x0612, payload32({{0, "00 08 03"}, {4, "03 01 02 02 00 01 00 04 01 00 00 00 00 00 00 00 02 01 00 03 00 03 00 03"}}));
    QVERIFY(!recorder.fired().contains("SigUIRefreshInputCfg()"));
    const MData &m = modelOf(kCurrent);
    QCOMPARE(int(m.M_InputPortCfg[0].PORTNUM), 3);
    QCOMPARE(int(m.M_InputPortCfg[0].ACTID), 1);
    QCOMPARE(int(m.M_InputPortCfg[0].CHNLID[0]), 2);
    QCOMPARE(m.M_InputPortCfg[0].INPUTTYPE[0], 2);
    QCOMPARE(m.M_InputPortCfg[0].INPUTTYPE[2], 4);
    QCOMPARE(m.M_InputPortCfg[1].INPUTRENAME, QStringLiteral("HDMI-2"));  // empty name: the default one
    QCOMPARE(m.M_InputPortCfg[2].INPUTRENAME, QStringLiteral("Camera"));  // kept
    QCOMPARE(m.M_InputPortCfg[2].INPUTTYPE[2], 3);

    // The recorder is not cleared, so exactly one refresh over both dispatches proves the first
    // answer (ports 0 to 2) fired none. The second answer covers ports 3 to 5.
    QTest::ignoreMessage(QtDebugMsg, "startId:3 num:3");
    dispatch(kCurrent, 0x0612, payload32({{0, "03 08 03"}, {4, "01 00 00 01 00 00 00 00"}}));
    QCOMPARE(recorder.fired().count("SigUIRefreshInputCfg()"), 1);
    QCOMPARE(int(modelOf(kCurrent).M_InputPortCfg[3].PORTNUM), 1);
}

// The first payload bytes pick the set (00 mosaic, 02 switch, 04 backup), the group, the layer and
// the kind (00 layer, 01 picture, 02 zoom, 03 chroma key). Example: 00 00 01 00 is mosaic layer 1
// layer data.
void TestDispatch::layerAnswerFollowsTheWorkingMode()
{
    SignalRecorder recorder(GetMiddleHandler());
    // Mosaic mode; layer data of mosaic layer 1.
    dispatch(kCurrent, 0x0661,
             payload32({{0, "00 00 01 00 01 01 01 04 02 01 40 06 00 00 00 00 64 00 00 00 C8 00 00 00 80 07 00 00 38 04 00 00"}}));
    // 40 gives alpha 0x40 and 06 gives rotation 6; positions are 32-bit, so 64 00 00 00 is 100 and
    // 80 07 00 00 is 1920.
    const M_LayerCfg &l = modelOf(kCurrent).M_MosaicLayerCfg.M_LayerCfg[1];
    QVERIFY(l.LAYERONOFF == 1 && l.LAYERTILEENABLE == 1 && l.LAYERTID == 1 && l.LAYERGID == 4 && l.LAYERAID == 2
            && l.LAYERLOGOONOFF == 1 && l.LAYERALPHA == 0x40 && l.LAYERROTATION == 6 && l.LAYERHS == 100
            && l.LAYERVS == 200 && l.LAYERHACT == 1920 && l.LAYERVACT == 1080 && l.LAYERBMAIN == 0);
    QVERIFY(recorder.fired().contains("SigUIRefreshLayerData(1)"));

    // Switcher set while in mosaic mode: stored silently, with the main flag.
    recorder.clear();
    // Group 1, layer 2 of the switch set; the 32-bit 0A000000 at offset 16 becomes LAYERHS 10.
    dispatch(kCurrent, 0x0661, payload32({{0, "02 01 02 00 01"}, {16, "0A000000"}}));
    const M_LayerCfg &s = modelOf(kCurrent).M_SwitchLayerCfg.M_LayerCfg[1][2];
    QVERIFY(s.LAYERONOFF == 1 && s.LAYERHS == 10 && s.LAYERBMAIN == 1);
    QCOMPARE(recorder.fired(), QStringList{hps(kCurrent)});

    // Switcher mode: picture of group 0 is silent, group 1 refreshes.
    modelOf(kCurrent).SYSTEMWORK = SWITCHER_MODE;
    recorder.clear();
    dispatch(kCurrent, 0x0661, payload32({{0, "02 00 01 01 0A 14 1E 00 00 02 28 32 3C"}}));
    const M_PictureCfg &p = modelOf(kCurrent).M_SwitchLayerCfg.M_PictureCfg[0][1];
    QVERIFY(p.BRIGHTNESS == 10 && p.CONTRAST == 20 && p.SATURATION == 30 && p.COLORTEMPMODE == 2
            && p.COLORTEMPR == 40 && p.COLORTEMPG == 50 && p.COLORTEMPB == 60);
    QCOMPARE(recorder.fired(), QStringList{hps(kCurrent)});
    dispatch(kCurrent, 0x0661, payload32({{0, "02 01 01 01 0A"}}));
    QVERIFY(recorder.fired().contains("SigUIRefreshPictureData(1)"));

    // Zoom and chroma key (minimum before maximum in the answer).
    recorder.clear();
    // 01 turns zoom on, then six 16-bit values 1 to 6 fill the start, size and range fields in
    // order.
    dispatch(kCurrent, 0x0661, payload32({{0, "02 00 02 02 05 01 00 02 00 03 00 04 00 05 00 06 00"}}));
    const M_LayerZoomCfg &z = modelOf(kCurrent).M_SwitchLayerCfg.M_LayerZoomCfg[0][2];
    QVERIFY(z.ZOOMONOFF == 1 && z.ZOOMHS == 1 && z.ZOOMVS == 2 && z.ZOOMHACT == 3 && z.ZOOMVACT == 4
            && z.ZOOMHRANG == 5 && z.ZOOMVRANG == 6);
    dispatch(kCurrent, 0x0661, payload32({{0, "02 00 00 03 01 10 20 30 40 50 60"}}));
    const M_ChromaKeyCfg &k = modelOf(kCurrent).M_SwitchLayerCfg.M_ChromaKeyCfg[0][0];
    QVERIFY(k.CHROMAONOFF == 1 && k.CHROMAMINR == 0x10 && k.CHROMAMAXR == 0x20 && k.CHROMAMING == 0x30
            && k.CHROMAMAXG == 0x40 && k.CHROMAMINB == 0x50 && k.CHROMAMAXB == 0x60);
    QVERIFY(recorder.fired().contains("SigUIRefreshLayerZoomData(2)"));
    QVERIFY(recorder.fired().contains("SigUIRefreshLayerChromaKey(0)"));

    // Backup set stores the main flag too; an unknown mode, a layer beyond the
    // set and an unknown kind decode nothing.
    dispatch(kCurrent, 0x0661, payload32({{0, "04 01 01 00 01"}}));
    // The backup set, layer 1, keeps the main flag just as the switch set does.
    QCOMPARE(int(modelOf(kCurrent).M_BackupLayerCfg.M_LayerCfg[1].LAYERBMAIN), 1);
    recorder.clear();
    // Five answers: set 03, mosaic layer 4, backup layer 2 with kind 01, switch group 2, and kind
    // 04.
    dispatch(kCurrent, 0x0661, payload32({{0, "03 00 00 00 01"}}));
    dispatch(kCurrent, 0x0661, payload32({{0, "00 00 04 00 01"}}));
    dispatch(kCurrent, 0x0661, payload32({{0, "04 00 02 01 01"}}));
    dispatch(kCurrent, 0x0661, payload32({{0, "02 02 00 00 01"}}));
    dispatch(kCurrent, 0x0661, payload32({{0, "00 00 00 04 01"}}));
    // Five dispatches give five heartbeats, so none of them decoded anything or refreshed.
    QCOMPARE(recorder.fired().size(), 5);  // heartbeats only
    // Entry 0 of each set stays off, which shows that the rejected indexes did not land in the
    // first entry.
    QCOMPARE(int(modelOf(kCurrent).M_MosaicLayerCfg.M_LayerCfg[0].LAYERONOFF), 0);
    QCOMPARE(int(modelOf(kCurrent).M_BackupLayerCfg.M_LayerCfg[0].LAYERONOFF), 0);
    QCOMPARE(int(modelOf(kCurrent).M_SwitchLayerCfg.M_LayerCfg[0][0].LAYERONOFF), 0);
}

// Record 00 00 selects the main board; 01 00 and 02 00 give the two version numbers, and 20 text
// characters follow at offset 6. The byte at offset 31 becomes VERFLAG, which the expected debug
// line reports.
void TestDispatch::versionTextKeepsTwentyCharacters()
{
    SignalRecorder recorder(GetMiddleHandler());
    modelOf(kCurrent).M_VersionInfo.mainBoard.text = QStringLiteral("an older, longer version text");
    QTest::ignoreMessage(QtDebugMsg, "buff[31]:4");
    // "V1.2" then zero bytes up to 20 characters.
    dispatch(kCurrent, 0x0710, payload32({{0, "00 00 01 00 02 00 56 31 2E 32 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"}, {31, "04"}}));
    const M_VersionRecord &r = modelOf(kCurrent).M_VersionInfo.mainBoard;
    QCOMPARE(r.version1, uint16_t(0x0001));
    QCOMPARE(r.version2, uint16_t(0x0002));
    // The old, longer text is fully replaced, and zero characters are kept rather than trimmed, so
    // the size is always 20 and character 4 is a zero.
    QCOMPARE(r.text.size(), 20);
    QVERIFY(r.text.startsWith(QStringLiteral("V1.2")));
    QCOMPARE(r.text.at(4), QChar(0));
    QCOMPARE(int(modelOf(kCurrent).VERFLAG), 4);
    // Record 01 fills uiBoard; with only two text bytes given, the text is still 20 characters
    // long.
    dispatch(kCurrent, 0x0710, payload32({{0, "01 00 03 00 04 00 55 49"}}));
    QCOMPARE(modelOf(kCurrent).M_VersionInfo.uiBoard.text.size(), 20);
    QCOMPARE(modelOf(kCurrent).VERFLAG, uint8_t(4));  // only the first record carries it
    QVERIFY(recorder.fired().contains("SigUIRefreshMachineVer(0)"));
    QVERIFY(recorder.fired().contains("SigUIRefreshMachineVer(1)"));
}

// The checks show the rule for names: an empty name in the answer takes the default model's name
// where the machine's model holds none, and a name the model already holds is kept.
void TestDispatch::emptyNamesTakeTheDefaultNames()
{
    GetMiddleHandler()->defaultModel().PRESET_NAME[4][3] = QStringLiteral("Preset-4");
    GetMiddleHandler()->defaultModel().PRESET_NAME[4][5] = QStringLiteral("Preset-6");
    modelOf(kCurrent).PRESET_NAME[4][5] = QStringLiteral("Stage");
    dispatch(kCurrent, 0x0604, payload32({{0, "01 04"}}));
    QCOMPARE(modelOf(kCurrent).PRESET_NAME[4][3], QStringLiteral("Preset-4"));
    QCOMPARE(modelOf(kCurrent).PRESET_NAME[4][5], QStringLiteral("Stage"));
    // A row beyond the five modes decodes nothing.
    SignalRecorder recorder(GetMiddleHandler());
    // Only the heartbeat fires for row 5.
    dispatch(kCurrent, 0x0604, payload32({{0, "01 05"}}));
    QCOMPARE(recorder.fired(), QStringList{hps(kCurrent)});
}

void TestDispatch::acknowledgementFreesTheQueueWithoutHeartbeat()
{
    MiddleHandler *engine = GetMiddleHandler();
    SendQueue *queue = engine->sendQueue();
    // The acknowledgement payload starts with that checksum 0xBE, followed by 00 06, the code
    // 0x0600 low byte first.
    QVERIFY(engine->enqueueShort(0x0600, nullptr, kCurrent));  // checksum 0xBE
    SignalRecorder recorder(engine);
    dispatch(kCurrent, 0x0400, payload32({{0, "BE 00 06"}}));
    // An acknowledgement fires no signal at all, not even the heartbeat. It only frees the short
    // slot and moves the read counter to 1.
    QCOMPARE(recorder.fired(), QStringList());
    QCOMPARE(queue->snapshot().shortInUse, 0);
    QCOMPARE(queue->snapshot().shortRead, 1);
}

void TestDispatch::batchDatagramDispatchesEveryFrame()
{
    // A batch of three answers from the selected machine.
    QByteArray payload = answer(0x0602, payload32({{0, "06 01"}})) + answer(0x0633, payload32({{0, "02 01"}}))
        + answer(0x0600, payload32({{2, "AA"}}));
    // Pads the three frames to 1344 bytes with 0x55. The padding must not decode as frames, which
    // the single heartbeat per frame below confirms.
    payload.append(QByteArray(1344 - payload.size(), 0x55));
    // The datagram checksum is the same byte sum as in answer(), taken over the batch header and
    // the padded payload.
    QByteArray datagram = hex("D1E2F30415263748 0204 03 555555") + payload;
    unsigned sum = 0;
    for (char c : datagram)
        sum += uint8_t(c);
    datagram.append(char(uint8_t(sum)));

    SignalRecorder recorder(GetMiddleHandler());
    // The debug line reports three frames, matching the 03 byte in the batch header.
    QTest::ignoreMessage(QtDebugMsg, "GetLongCommandParam B_Frac_Num:3");
    GetMiddleHandler()->On_ReadData(datagram, kCurrent);
    // The recorder lists calls by the signals' declaration order, so this list is not the order of
    // the frames.
    QStringList expected{hps(kCurrent), hps(kCurrent), hps(kCurrent), "SigUIRefreshRequstCmdEnd()",
                         "SigUIRefreshFreeze()", "SigUIRefreshOutputWindow(2)",
                         "SigMachineDataEnd(" + kCurrent + ")"};
    QCOMPARE(recorder.fired(), expected);
    QCOMPARE(int(modelOf(kCurrent).M_OutputData.M_OPDisplayCfg[2].OnOff), 1);
}

void TestDispatch::shortPayloadIsIgnored()
{
    SignalRecorder recorder(GetMiddleHandler());
    const QByteArray p = payload32({{0, "FF 04"}});
    // A length of 16 is too short for a system-config answer, and a null buffer is refused.
    // Neither fires anything, not even the heartbeat, and SYSTEMWORK stays 0 although the bytes
    // would set it to 4.
    GetMiddleHandler()->DispatchAnswer(bytes(p), 0x0602, 16, kCurrent);
    GetMiddleHandler()->DispatchAnswer(nullptr, 0x0602, 32, kCurrent);
    QCOMPARE(recorder.fired(), QStringList());
    QCOMPARE(modelOf(kCurrent).SYSTEMWORK, 0);
}

void TestDispatch::discoveryCodesAreNoHeartbeat()
{
    // Codes 0x8080, 0x8081 and 0x8100 must neither count as a heartbeat nor add a machine to the
    // list.
    QSignalSpy alive(GetMiddleHandler(), &MiddleHandler::SigHpsEvent);
    const QList<MachineEntry> before = GetMiddleHandler()->machineList();
    for (uint16_t code : {uint16_t(0x8080), uint16_t(0x8081), uint16_t(0x8100)})
        dispatch(kCurrent, code, payload32({{0, "FF"}}));  // a search: ignored by discovery
    QCOMPARE(alive.count(), 0);
    QCOMPARE(GetMiddleHandler()->machineList().size(), before.size());
}

void TestDispatch::hostileStridesCountsAndIndexes()
{
    SignalRecorder recorder(GetMiddleHandler());
    // Ports from index 4 upward, four entries: ports 4 and 5 fit the array,
    // the rest is dropped; the last port filled is 5.
    QTest::ignoreMessage(QtDebugMsg, "startId:4 num:4");
    // Stride 8 and count 4 put entries at 4, 12, 20 and 28; only the first two fit (ports 4 and
    // 5). The entry at 12 sets PORTNUM 2 on port 5, and filling port 5 fires the refresh.
    dispatch(kCurrent, 0x0612, payload32({{0, "04 08 04"}, {4, "01 00 00 00 00 00 00 00 02"}}));
    QCOMPARE(int(modelOf(kCurrent).M_InputPortCfg[5].PORTNUM), 2);
    QVERIFY(recorder.fired().contains("SigUIRefreshInputCfg()"));

    // Task entries at 4, 18 and 32: the third would read past the payload.
    dispatch(kCurrent, 0x0608, payload32({{0, "00 0E 03"}, {4, "01 01"}, {18, "02 02"}}, 0x00));
    QCOMPARE(int(modelOf(kCurrent).M_TaskCfg[2].YEAR), 2);
    // Slot numbers beyond 19 are dropped.
    dispatch(kCurrent, 0x0608, payload32({{0, "00 0C 02"}, {4, "14 09"}, {16, "FF 09"}}, 0x00));

    // A tile entry that starts beyond the payload; a tile index beyond 1.
    recorder.clear();
    // Stride 0x1E puts the tile entry past the 32-byte payload; the next answer names tile 2. Tile
    // 1 keeps TILENUM 0.
    dispatch(kCurrent, 0x0617, payload32({{0, "01 1E 01 00 07"}}));
    dispatch(kCurrent, 0x0617, payload32({{0, "02 09 01"}}));
    QCOMPARE(modelOf(kCurrent).M_InputTileCfg[1].TILENUM, 0);

    // EDID entries at 4 and 24: the second would end at 36.
    recorder.clear();
    // Stride 0x14 gives entries at 4 and 24; a 12-byte entry at 24 would end at 36, past the
    // payload, so only (1,1) refreshes.
    dispatch(kCurrent, 0x0619, payload32({{0, "00 14 02"}, {4, "01 01 10 00"}, {24, "02 02 20 00"}}));
    QCOMPARE(recorder.fired().count(QStringLiteral("SigUIRefreshInputEdid(1,1)")), 1);
    QCOMPARE(recorder.fired().count(QStringLiteral("SigUIRefreshInputEdid(2,2)")), 0);
    // Input or sub-source beyond the arrays.
    recorder.clear();
    // Input 6 and sub-source 3 lie beyond the arrays, so only the heartbeat fires.
    dispatch(kCurrent, 0x0619, payload32({{0, "00 0C 02"}, {4, "06 00"}, {16, "00 03"}}));
    QCOMPARE(recorder.fired(), QStringList{hps(kCurrent)});

    // Transition times at 6, 19, 32: the third is dropped; kind 1 has no set.
    dispatch(kCurrent, 0x0701, payload32({{0, "00 11 22 33 0D 03 01 09"}, {19, "04 2A"}}));
    QCOMPARE(int(modelOf(kCurrent).M_BackupLayerCfg.DURATIONTIME), 42);

    // Signal and crop answers: an input or sub-source beyond the arrays
    // decodes nothing and refreshes nothing; a step that puts the second
    // entry past the payload keeps only the first.
    recorder.clear();
    dispatch(kCurrent, 0x0613, payload32({{0, "06 16 00 01"}}));
    dispatch(kCurrent, 0x0615, payload32({{0, "00 1A 00 03"}}));
    QCOMPARE(recorder.fired(), (QStringList{hps(kCurrent), hps(kCurrent)}));
    // Step 0xFE leaves only the first crop entry inside the payload; its 07 00 gives CROPHS 7, and
    // row 1 stays 0.
    dispatch(kCurrent, 0x0615, payload32({{0, "00 FE 00 00 01 07 00"}}));
    QCOMPARE(int(modelOf(kCurrent).M_InputCropCfg[0].CROPHS[0][0]), 7);
    QCOMPARE(int(modelOf(kCurrent).M_InputCropCfg[0].CROPHS[1][0]), 0);
}

// The fixed seed makes every run feed the same bytes, so a sanitizer report can be reproduced.
void TestDispatch::randomPayloadsStayInBounds()
{
    // Every decoder, fed payloads full of extreme and random values from the
    // selected machine, in every working mode. Run under ASan/UBSan this
    // proves the decoders stay inside the payload and the arrays.
    std::mt19937 random(7200);
    const uint16_t codes[] = {0x0000, 0x012C, 0x0500, 0x05F1, 0x0600, 0x0602, 0x0604, 0x0606, 0x0608, 0x0612,
                              0x0613, 0x0615, 0x0617, 0x0619, 0x0631, 0x0633, 0x0635, 0x0661, 0x0671, 0x0701,
                              0x0710, 0x0400};
    // Each code except the acknowledgement 0x0400 must have a decoder; otherwise the loop would
    // test nothing for that code.
    for (uint16_t code : codes)
        QVERIFY(code == 0x0400 || Answers::decoderFor(code));
    // Drops every message during the run, since the decoders print debug lines and thousands of
    // dispatches would flood the log. The previous handler is restored afterwards.
    QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // Modes 0, 2 and 4 are the working modes. SYSTEMWORK is set again before every dispatch
    // because 0x0602 answers overwrite it.
    for (int mode : {0, 2, 4}) {
        for (uint16_t code : codes) {
            for (uint8_t fill : {uint8_t(0x00), uint8_t(0xFF), uint8_t(0x80)}) {
                modelOf(kCurrent).SYSTEMWORK = mode;
                dispatch(kCurrent, code, QByteArray(32, char(fill)));
            }
            for (int round = 0; round < 200; ++round) {
                QByteArray p(32, 0);
                for (char &b : p)
                    b = char(random() & 0xFF);
                // On odd rounds, byte 0 is forced into 0 to 7, the sub-kind values that reach a
                // decode branch. Fully random bytes would mostly hit no branch.
                if (round % 2)
                    p[0] = char(random() % 8);  // the sub-kinds that decode
                modelOf(kCurrent).SYSTEMWORK = mode;
                dispatch(kCurrent, code, p);
            }
        }
    }
    qInstallMessageHandler(previous);

    // Whatever arrived, every place on the canvas is one the console can
    // compute with.
    const MData &m = modelOf(kCurrent);
    // Checks decoded geometry with CanvasBounds, for every output window and every layer of the
    // mosaic, switch and backup sets.
    auto placeOk = [](int x, int y, int w, int h) {
        return CanvasBounds::positionInRange(x) && CanvasBounds::positionInRange(y)
            && CanvasBounds::sizeInRange(w) && CanvasBounds::sizeInRange(h);
    };
    for (const M_OPDisplayCfg &w : m.M_OutputData.M_OPDisplayCfg)
        QVERIFY(placeOk(w.OUTPUTMOSAICHS, w.OUTPUTMOSAICHACT, w.OUTPUTMOSAICVS, w.OUTPUTMOSAICVACT));
    QList<const M_LayerCfg *> layers;
    for (const M_LayerCfg &l : m.M_MosaicLayerCfg.M_LayerCfg)
        layers << &l;
    for (const auto &group : m.M_SwitchLayerCfg.M_LayerCfg)
        for (const M_LayerCfg &l : group)
            layers << &l;
    for (const M_LayerCfg &l : m.M_BackupLayerCfg.M_LayerCfg)
        layers << &l;
    for (const M_LayerCfg *l : layers)
        QVERIFY(placeOk(l->LAYERHS, l->LAYERVS, l->LAYERHACT, l->LAYERVACT));
}

void TestDispatch::usbKeyReport()
{
    // The first frame's code AC 00 is 172; the signal must carry only the four bytes that follow
    // its 04. The second frame fires nothing.
    QSignalSpy spy(GetMiddleHandler(), &MiddleHandler::SigUsbNormalToPc);
    // A key report (code 172) and a frame of another code, which is ignored.
    GetMiddleHandler()->On_ReadUsbData(hex("EDCB0000 AC00 04 01020304 BA") + hex("EDCB0000 B100 00 B1"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), hex("01020304"));
}

void TestDispatch::resetStateForgetsWhatTheEngineLearnt()
{
    // What a session leaves behind: a decoded model, a changed default
    // model, frames waiting (one of them on the wire), the adapter and take
    // group, and the broadcast channel pointed at an announcer.
    MiddleHandler *engine = GetMiddleHandler();
    SendQueue *queue = engine->sendQueue();
    dispatch(kCurrent, 0x0602, payload32({{0, "FF 02 2C"}}));
    QCOMPARE(modelOf(kCurrent).BRIGHTLEVEL, 44);
    engine->defaultModel().BRIGHTLEVEL = 3;
    QVERIFY(engine->enqueueShort(0x0600, nullptr, kCurrent));
    QVERIFY(engine->enqueueShort(0x0602, nullptr, kCurrent));
    QVERIFY(engine->enqueueLong(Framing::kBatchCode, nullptr, 1, kCurrent));
    // One tick puts the first frame in flight, so the reset must also forget a frame that is not
    // idle.
    queue->tick();  // the first frame goes out (nowhere: the channel is closed)
    QVERIFY(!queue->snapshot().readyToSend);
    engine->setSearchAdapterIp(QStringLiteral("10.0.0.1"));
    engine->setMultiTakeMembers(QByteArray("\x05\x06", 2));
    engine->broadcastChannel()->setRemoteEndpoint(QStringLiteral("10.0.0.7"), 61214);

    // Settlements of earlier frames are announced by queued calls: they
    // arrive before the reset is looked at.
    QCoreApplication::processEvents();
    SignalRecorder recorder(engine);
    engine->resetState();
    // Lets the queued settlements caused by the reset arrive before the checks.
    QCoreApplication::processEvents();

    QVERIFY(engine->machineList().isEmpty());
    // After the reset, the current model is the default model again, because the machine list is
    // empty.
    QCOMPARE(engine->currentModel(), &engine->defaultModel());
    QCOMPARE(engine->defaultModel().BRIGHTLEVEL, MData().BRIGHTLEVEL);
    const SendQueue::Snapshot after = queue->snapshot();
    QCOMPARE(after.shortInUse + after.longInUse, 0);
    QVERIFY(after.readyToSend);
    QVERIFY(!after.timedOut);
    QCOMPARE(after.resendCount, 0);
    QVERIFY(engine->searchAdapterIp().isEmpty());
    QVERIFY(engine->multiTakeMembers().isEmpty());
    // The remote address goes back to broadcast, while the port 61214 set above is kept.
    QCOMPARE(engine->broadcastChannel()->remoteIp(), QStringLiteral("255.255.255.255"));
    QCOMPARE(engine->broadcastChannel()->remotePort(), 61214);
    // Forgetting the frames is no loss: whoever waits for one of them only
    // hears that it was not acknowledged.
    QStringList fired = recorder.fired();
    // Each of the three queued frames must settle once as not acknowledged; any other signal after
    // the reset fails the test.
    const QStringList settled = fired.filter(QRegularExpression(QStringLiteral("^SigCommandSettled\\(\\d+,false,")));
    for (const QString &s : settled)
        fired.removeOne(s);
    QVERIFY2(fired.isEmpty(), qPrintable(fired.join(' ')));
    QCOMPARE(settled.size(), 3);
}

QTEST_GUILESS_MAIN(TestDispatch)
#include "tst_dispatch.moc"
