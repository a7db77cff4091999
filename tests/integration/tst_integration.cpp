// The console's engine (MiddleHandler, SendCommand, send queue, command
// channel) against the q7sim process over real UDP on a veth link between
// two private namespaces: the full inquiry, edits and their answers, lost
// acknowledgements, heartbeats and silence, discovery and address assignment.
#include "NetLab.h"
#include "SimDevice.h"
#include "SimFields.h"
#include "files/ProjectFile.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "transport/CoreBroadcastUdp.h"
#include "transport/CoreNetWorkUDP.h"

#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

namespace {

// Runs the console's MiddleHandler inside the pc namespace of a NetLab, against q7sim processes in
// p1 and, for discovery, a twin in p2, all on one private LAN. Each test starts a simulator
// through startSim, which records the process and its JSON dump path; selectSimulator points the
// handler at kSimIp, and simState reads the dump back as a field map. Results are checked with
// differences, which compares the console model's field map with the simulator's while skipping
// fields no answer carries. cleanup stops every process after each test and waits until the send
// queue is idle or timed out, so the next test starts with an empty queue.
const QString kPcIp = "10.77.0.1";
const QString kSimIp = "10.77.0.10";
const QString kBoardIp = "10.77.0.11";
const QString kTwinHostIp = "10.77.0.20";  // the second processor's namespace; it takes kSimIp too

// Fields the answers do not carry: names, the chroma-key mode, and the
// main-layer flag of the mosaic set.
bool carriedByAnswers(const QString &name)
{
    // A match drops the field from comparison: names ending in INPUTRENAME or CHROMAMODE, names
    // starting with PRESET_NAME, and LAYERBMAIN of any single-digit mosaic layer.
    static const QRegularExpression notCarried(
        "INPUTRENAME$|^PRESET_NAME|CHROMAMODE$|^M_MosaicLayerCfg\\.M_LayerCfg\\[\\d\\]\\.LAYERBMAIN$");
    return !notCarried.match(name).hasMatch();
}

// Walks only the simulator's keys, so a field that only the console has is never reported. A key
// the console lacks yields an invalid QVariant, which is unequal to any value and prints as empty.
// The result has one line per mismatch and is empty when the two agree.
QStringList differences(const QVariantMap &console, const QVariantMap &sim)
{
    QStringList out;
    for (auto it = sim.constBegin(); it != sim.constEnd(); ++it) {
        if (!carriedByAnswers(it.key()))
            continue;
        const QVariant c = console.value(it.key());
        if (c != it.value())
            out << QString("%1: console %2, simulator %3").arg(it.key(), c.toString(), it.value().toString());
    }
    return out;
}

}  // namespace

// Owns the lab for the whole case, while each test starts its own simulator. m_mh comes from
// GetMiddleHandler and keeps its command channel open from initTestCase to cleanupTestCase, so the
// tests share one console engine and its send queue.
class TestIntegration : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetLab> m_lab;
    MiddleHandler *m_mh = nullptr;
    // The simulator started without an out pointer. It is null between tests and is read by
    // simState, receivedLayerX and the log checks.
    QProcess *m_sim = nullptr;
    // Dump path of m_sim. simState reads it.
    QString m_dump;

    // Starts q7sim in p1 on the simulator's address; extra options appended.
    bool startSim(const QStringList &extra = {}, const QString &host = "p1", QProcess **out = nullptr)
    {
        // A name built from the host and the current millisecond keeps each run's dump apart from
        // files left by earlier tests.
        const QString dump = m_lab->tempPath(QString("%1-dump-%2.json").arg(host).arg(QDateTime::currentMSecsSinceEpoch()));
        // Heartbeats and announcements are off by default. The extra options come after these, so
        // a test passing --heartbeat-ms puts its value after the 0 given here.
        QStringList args{"--bind", kSimIp, "--dump", dump, "--heartbeat-ms", "0", "--no-announce"};
        QProcess *p = m_lab->start(host, NetLab::binary("q7sim"), args + extra);
        // Waiting for the listening line keeps the first command from arriving before the
        // simulator is bound. On failure the log is printed.
        if (!m_lab->waitForLog(p, "listening on")) {
            qWarning("q7sim did not start: %s", m_lab->readLog(p).constData());
            return false;
        }
        // A second process goes to *out and leaves m_sim and m_dump on the first simulator, so
        // simState and receivedLayerX keep following it.
        if (out) {
            *out = p;
        } else {
            m_sim = p;
            m_dump = dump;
        }
        return true;
    }

    void stopSim()
    {
        m_lab->stop(m_sim);
        m_sim = nullptr;
    }

    // Returns an empty map when the dump cannot be opened. Callers catch this through isEmpty or
    // contains checks.
    QVariantMap simState() const
    {
        QFile f(m_dump);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return simFieldMapFromJson(f.readAll());
    }

    void selectSimulator()
    {
        // The machine list is emptied first, so the simulator is the only entry when it is
        // selected.
        m_mh->machineList().clear();
        MachineEntry e;
        e.IP = kSimIp;
        m_mh->machineList() << e;
        m_mh->selectMachine(kSimIp);
    }

    bool inquire()
    {
        // The spy exists before the send, so an end marker that arrives quickly is not missed. The
        // wait is limited to 5 s.
        QSignalSpy end(m_mh, &MiddleHandler::SigUIRefreshRequstCmdEnd);
        m_mh->SendCommand(nullptr, SEND_INQUIREALLCMD);
        return end.wait(5000);
    }

    bool queueIdle() const
    {
        const SendQueue::Snapshot s = m_mh->sendQueue()->snapshot();
        // Idle means ready to send, with no short or long entry still in use.
        return s.readyToSend && s.shortInUse == 0 && s.longInUse == 0;
    }

    // "x" of every layer command the simulator received, in order.
    QList<int> receivedLayerX() const
    {
        QList<int> xs;
        // Captures the first rect number from log lines for received 0x0650 frames with
        // sub-command 3, the form sendLayerX sends. A resent command shows up once per arrival.
        static const QRegularExpression re("rx 0x0650 .*sub-command 3: .* rect (-?\\d+),");
        // The whole log is read on each call, so the list keeps growing as commands and resends
        // arrive.
        for (const QString &line : QString::fromLocal8Bit(m_lab->readLog(m_sim)).split('\n')) {
            const auto m = re.match(line);
            if (m.hasMatch())
                xs << m.captured(1).toInt();
        }
        return xs;
    }

    void sendLayerX(int layer, int x)
    {
        // The console's own model is edited before the send, so the later comparison with the
        // simulator expects the same value.
        M_LayerCfg &l = m_mh->currentModel()->M_MosaicLayerCfg.M_LayerCfg[layer];
        l.LAYERHS = x;
        // Sub-command 3, which receivedLayerX matches, followed by the layer index.
        const uint8_t extra[2] = {3, uint8_t(layer)};
        m_mh->SendCommand(&l, SEND_LAYERCMD, extra);
    }

private slots:
    void initTestCase()
    {
        // Skips every test when NetLab reports a reason it cannot build the namespaces.
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        // Registered so that signals carrying BYTE* can be queued and spied on.
        qRegisterMetaType<BYTE *>("BYTE*");
        m_lab = std::make_unique<NetLab>("integ");
        // pc holds the console. p1 holds both the simulator's and the board's address. p2 holds
        // the twin, which gets kSimIp only in searchAndAddressAssignment.
        QVERIFY2(m_lab->up({"lan:pc:" + kPcIp + "/24", "lan:p1:" + kSimIp + "/24," + kBoardIp + "/24",
                            "lan:p2:" + kTwinHostIp + "/24"}),
                 qPrintable(m_lab->error()));
        // The test process moves into pc, so every socket the handler opens afterwards lives in
        // that namespace.
        QVERIFY2(m_lab->enter("pc"), qPrintable(m_lab->error()));
        m_mh = GetMiddleHandler();
        // Bound once on the pc address and the processor port for the whole case. It is closed in
        // cleanupTestCase.
        QVERIFY(m_mh->commandChannel()->open(kPcIp, MiddleHandler::kProcessorPort));
        m_mh->setSearchAdapterIp(kPcIp);
    }

    void cleanup()
    {
        // Only the last 4000 bytes of a failed test's simulator log are printed, and this happens
        // before stopAll ends the process.
        if (QTest::currentTestFailed() && m_sim)
            qWarning("simulator log:\n%s", m_lab->readLog(m_sim).right(4000).constData());
        if (m_lab)
            m_lab->stopAll();
        // Cleared so a later test that has not started a simulator does not reach a stopped
        // process.
        m_sim = nullptr;
        // Let a queue that still waits for an acknowledgement settle.
        if (m_mh)
            QTRY_VERIFY_WITH_TIMEOUT(queueIdle() || m_mh->sendQueue()->snapshot().timedOut, 15000);
    }

    void cleanupTestCase()
    {
        // The channel is closed before the lab is destroyed with its namespaces.
        if (m_mh)
            m_mh->commandChannel()->close();
        m_lab.reset();
    }

    void fullInquiryCopiesTheConfiguration_data()
    {
        QTest::addColumn<QStringList>("options");
        // Without options the simulator batches its answers. "-v" makes it log every frame, which
        // the second row counts.
        QTest::newRow("answers in batch frames") << QStringList();
        QTest::newRow("every answer a datagram of its own") << QStringList{"--single-frames", "-v"};
    }

    // The whole configuration read by the full inquiry equals the
    // simulator's, field by field, whether the processor batches its
    // answers or sends them back to back as separate datagrams; the kernel
    // drops none of them and the inquiry is sent once.
    void fullInquiryCopiesTheConfiguration()
    {
        QFETCH(QStringList, options);
        // The kernel's UDP receive-buffer error count before the run. It must be readable, meaning
        // not negative.
        const qint64 dropsBefore = NetLab::udpReceiveBufferErrors();
        QVERIFY(dropsBefore >= 0);
        QVERIFY(startSim(options));
        selectSimulator();
        QVERIFY2(inquire(), "no end marker within 5 s");
        // An unchanged count means no answer datagram was dropped by the kernel during the
        // inquiry.
        QCOMPARE(NetLab::udpReceiveBufferErrors(), dropsBefore);
        if (options.contains("-v")) {
            QVERIFY(m_lab->waitForLog(m_sim, "tx 0x0600"));
            // Exactly one received inquiry shows that the console did not resend it.
            QCOMPARE(m_lab->countInLog(m_sim, "rx 0x0600 from"), 1);
            qInfo("the processor sent %d short frames back to back", m_lab->countInLog(m_sim, "tx 0x"));
            QVERIFY(m_lab->countInLog(m_sim, "tx 0x") > 100);
            // More than 100 sent frames and no batch line confirm that --single-frames was in
            // effect.
            QCOMPARE(m_lab->countInLog(m_sim, "tx batch"), 0);
        }
        const QVariantMap sim = simState();
        QVERIFY(!sim.isEmpty());
        // The console model is turned into the same field map format as the dump before comparing.
        const QStringList diff = differences(simFieldMap(*m_mh->currentModel()), sim);
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
        // Sanity: the defaults are not the console's empty model.
        QCOMPARE(m_mh->currentModel()->M_OutputData.M_OPResoCfg.VACT, uint16_t(1080));
        // Besides 1080, the version text must have its full length, which an empty model would
        // lack.
        QCOMPARE(m_mh->currentModel()->M_VersionInfo.mainBoard.text.size(), kVersionTextLength);
    }

    // A project file's configuration, with values at the edges, arrives
    // unchanged apart from what the answers' widths keep.
    void fullInquiryOfAProjectFile()
    {
        MData cfg = simDefaultConfig();
        cfg.BRIGHTLEVEL = 300;  // the processor keeps the low byte: 44
        // Negative positions and a height above 65535 test what survives the answers' field
        // widths.
        cfg.M_MosaicLayerCfg.M_LayerCfg[2].LAYERHS = -1920;
        cfg.M_MosaicLayerCfg.M_LayerCfg[2].LAYERVACT = 70000;
        cfg.M_SwitchLayerCfg.M_LayerCfg[1][2].LAYERVS = -7;
        cfg.M_BackupLayerCfg.M_LayerCfg[1].LAYERROTATION = ROTATION_MIRROR_90;
        cfg.M_BackupLayerCfg.M_ChromaKeyCfg[0].CHROMAMINR = 1;
        cfg.M_BackupLayerCfg.M_ChromaKeyCfg[0].CHROMAMAXR = 254;
        cfg.M_OutputData.M_OPDisplayCfg[3].OUTPUTMOSAICHS = -3840;
        cfg.M_OutputData.M_OPResoCfg.RESOID = 27;
        cfg.M_OutputData.M_OPResoCfg.HACT = 2560;
        cfg.M_OutputData.M_OPResoCfg.HTOTL = 2720;
        cfg.M_InputCropCfg[4].CROPHS[1][0] = 640;
        cfg.M_TaskCfg[11].TASKOPTION = 3;
        cfg.M_TaskCfg[11].TASKPRIED = 3600;
        // Names are left out of every comparison below by carriedByAnswers.
        cfg.M_InputPortCfg[0].INPUTRENAME = "Stage & <Left> ü";
        const QString path = m_lab->tempPath("edges.MPrj");
        QVERIFY(ProjectFile::save(path, cfg));

        QVERIFY(startSim({"--project", path}));
        selectSimulator();
        QVERIFY(inquire());
        const QVariantMap console = simFieldMap(*m_mh->currentModel());
        QStringList diff = differences(console, simState());
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));

        // The same file read here, as the processor keeps it.
        MData expected = simDefaultConfig();
        // Starts from the defaults, so fields the file does not hold keep their default values.
        QVERIFY(ProjectFile::open(path, expected));
        // simNormalize applies what the processor keeps, so the console must match both the
        // simulator's dump and this locally derived copy.
        simNormalize(expected);
        diff = differences(console, simFieldMap(expected));
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join('\n')));
        QCOMPARE(m_mh->currentModel()->BRIGHTLEVEL, 44);
        QCOMPARE(m_mh->currentModel()->M_MosaicLayerCfg.M_LayerCfg[2].LAYERHS, -1920);
        // Negative coordinates come back unchanged, as does -1920 on the mosaic layer.
        QCOMPARE(m_mh->currentModel()->M_OutputData.M_OPDisplayCfg[3].OUTPUTMOSAICHS, -3840);
    }

    // Every edit changes the simulator, and its answer brings the console's
    // copy back to the simulator's configuration.
    void editsComeBackAsAnswers()
    {
        QVERIFY(startSim());
        selectSimulator();
        QVERIFY(inquire());

        // One edit: a label for failures, the refresh signal whose arrival marks the answer, the
        // code that changes the console's model and sends it, and one simulator field with the
        // value it must take.
        struct Edit {
            const char *what;
            const char *signal;  // SIGNAL() text of the refresh that ends the wait
            std::function<void(MiddleHandler *, MData &)> send;
            QString field;  // a simulator field and the value it must take
            qint64 value;
        };
        // The edits run in order on one simulator, so later ones build on earlier results: the
        // listed resolution follows the custom timing, and the switcher layer edit follows the
        // working mode switch.
        const QList<Edit> edits = {
            {"system settings", SIGNAL(SigUIRefreshAllCfg()),
             [](MiddleHandler *mh, MData &m) {
                 m.BRIGHTLEVEL = 90;
                 m.GAMMAVALUE = 30;
                 mh->SendCommand(&m, SEND_SYSCFGCMD);
             },
             "BRIGHTLEVEL", 90},
            {"layer position", SIGNAL(SigUIRefreshLayerData(int)),
             [](MiddleHandler *mh, MData &m) {
                 M_LayerCfg &l = m.M_MosaicLayerCfg.M_LayerCfg[1];
                 l.LAYERHS = -120;
                 l.LAYERVS = 40;
                 l.LAYERHACT = 800;
                 l.LAYERVACT = 600;
                 // Sub-command 3 and layer 1, the same form sendLayerX uses.
                 const uint8_t extra[2] = {3, 1};
                 mh->SendCommand(&l, SEND_LAYERCMD, extra);
             },
             "M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS", -120},
            {"layer source", SIGNAL(SigUIRefreshLayerData(int)),
             [](MiddleHandler *mh, MData &m) {
                 M_LayerCfg &l = m.M_MosaicLayerCfg.M_LayerCfg[2];
                 l.LAYERGID = 4;
                 l.LAYERAID = 0;
                 l.LAYERTILEENABLE = 0;
                 // Sub-command 1 for layer 2, carrying the source ids instead of a rectangle.
                 const uint8_t extra[2] = {1, 2};
                 mh->SendCommand(&l, SEND_LAYERCMD, extra);
             },
             "M_MosaicLayerCfg.M_LayerCfg[2].LAYERGID", 4},
            {"layer zoom", SIGNAL(SigUIRefreshLayerZoomData(int)),
             [](MiddleHandler *mh, MData &m) {
                 M_LayerZoomCfg &z = m.M_MosaicLayerCfg.M_LayerZoomCfg[0];
                 z.ZOOMONOFF = 1;
                 z.ZOOMHS = 100;
                 z.ZOOMVS = 50;
                 z.ZOOMHACT = 1600;
                 z.ZOOMVACT = 900;
                 const uint8_t extra[3] = {0, 0, 0};
                 mh->SendCommand(&z, SEND_LAYERZOOMCMD, extra);
             },
             "M_MosaicLayerCfg.M_LayerZoomCfg[0].ZOOMVS", 50},
            {"chroma key", SIGNAL(SigUIRefreshLayerChromaKey(int)),
             [](MiddleHandler *mh, MData &m) {
                 M_ChromaKeyCfg &c = m.M_MosaicLayerCfg.M_ChromaKeyCfg[2];
                 // CHROMAMODE keeps its old value, since answers do not carry it and differences
                 // skips it.
                 c = {10, 20, 30, 40, 50, 60, 1, c.CHROMAMODE};
                 const uint8_t extra[3] = {0, 0, 2};
                 mh->SendCommand(&c, SEND_CHROMAKEYCMD, extra);
             },
             "M_MosaicLayerCfg.M_ChromaKeyCfg[2].CHROMAMINR", 10},
            {"layer picture", SIGNAL(SigUIRefreshPictureData(int)),
             [](MiddleHandler *mh, MData &m) {
                 M_PictureCfg &p = m.M_MosaicLayerCfg.M_PictureCfg[3];
                 p = {70, 45, 60, 3, 200, 150, 100};
                 const uint8_t extra[3] = {0, 3, 0};  // mode, layer, group
                 mh->SendCommand(&p, SEND_LAYERPICTURECMD, extra);
             },
             "M_MosaicLayerCfg.M_PictureCfg[3].COLORTEMPR", 200},
            {"output window", SIGNAL(SigUIRefreshOutputWindow(int)),
             [](MiddleHandler *mh, MData &m) {
                 M_OPDisplayCfg &w = m.M_OutputData.M_OPDisplayCfg[2];
                 w.OUTPUTHS = 16;
                 w.OUTPUTHACT = 8;
                 w.OUTPUTVS = 1888;
                 w.OUTPUTVACT = 1064;
                 w.OUTPUTMOSAICHS = -5;
                 w.OUTPUTMOSAICHACT = 1100;
                 mh->SendCommand(&w, SEND_OUTPUTWINDOWCMD);
             },
             "M_OutputData.M_OPDisplayCfg[2].OUTPUTVS", 1888},
            {"HDMI settings", SIGNAL(SigUIRefreshOutputHdmiSetting(int)),
             [](MiddleHandler *mh, MData &m) {
                 M_HdmiSettingCfg &h = m.M_OutputData.M_HdmiSettingCfg;
                 h.HDRONOFF = 1;
                 h.COLORDEPTH = 1;
                 h.RGBRANGE = 1;
                 mh->SendCommand(&h, SEND_HDMISETTINGCMD);
             },
             "M_OutputData.M_HdmiSettingCfg.HDRONOFF", 1},
            {"custom timing", SIGNAL(SigUIRefreshOutputReso()),
             [](MiddleHandler *mh, MData &m) {
                 M_OPResoCfg &r = m.M_OutputData.M_OPResoCfg;
                 r = {27, 1600, 900, 6000, 1760, 32, 80, 926, 5, 18};
                 // Option 2 sends the timing in full, while the next edit sends option 0 with only
                 // RESOID changed.
                 const uint8_t option = 2;
                 mh->SendCommand(&r, SEND_OUTPUTRESOCMD, &option);
             },
             "M_OutputData.M_OPResoCfg.HTOTL", 1760},
            {"listed resolution (timing from the processor)", SIGNAL(SigUIRefreshOutputReso()),
             [](MiddleHandler *mh, MData &m) {
                 M_OPResoCfg &r = m.M_OutputData.M_OPResoCfg;
                 r.RESOID = 12;  // 1920 x 1200; the console still holds the custom sizes
                 const uint8_t option = 0;
                 // The console still holds a height of 900, so the checks pass only if the
                 // simulator answers with 1200 and the console takes that value.
                 mh->SendCommand(&r, SEND_OUTPUTRESOCMD, &option);
             },
             "M_OutputData.M_OPResoCfg.VACT", 1200},
            {"input crop", SIGNAL(SigUIRefreshInputCrop(int, int)),
             [](MiddleHandler *mh, MData &m) {
                 M_InputCropCfg &c = m.M_InputCropCfg[2];
                 c.INPTUCROPONOFF[1][0] = 1;
                 c.CROPHS[1][0] = 32;
                 c.CROPVS[1][0] = 16;
                 c.CROPHACT[1][0] = 1800;
                 c.CROPVACT[1][0] = 2000;
                 const uint8_t extra[2] = {2, 0};
                 mh->SendCommand(&c, SEND_INPUTCROPCMD, extra);
             },
             "M_InputCropCfg[2].CROPVACT[1][0]", 2000},
            {"EDID", SIGNAL(SigUIRefreshInputEdid(int, int)),
             [](MiddleHandler *mh, MData &m) {
                 M_InputEdid &e = m.M_InputEdid[0];
                 e.EDIDHACT[0] = 2560;
                 e.EDIDVACT[0] = 1440;
                 e.EDIDFPS[0] = 5994;
                 const uint8_t extra[3] = {0, 0, 1};
                 mh->SendCommand(&e, SEND_INPUTEDIDCMD, extra);
             },
             "M_InputEdid[0].EDIDVACT[0]", 1440},
            {"tiles", SIGNAL(SigUIRefreshInputTile()),
             [](MiddleHandler *mh, MData &m) {
                 M_InputTileCfg &t = m.M_InputTileCfg[1];
                 t.TILENUM = 3;
                 t.TILEINPUT[0] = 3;
                 t.TILEINPUT[1] = 4;
                 t.TILEINPUT[2] = 5;
                 t.TILEHALF[2] = 1;
                 // The whole model is sent, not only the tile entry that was edited.
                 mh->SendCommand(&m, SEND_INPUTTILECMD);
             },
             "M_InputTileCfg[1].TILEINPUT[2]", 5},
            {"active sub-source", SIGNAL(SigUIRefreshInputCfg()),
             [](MiddleHandler *mh, MData &) {
                 // Input index 5 and sub-source 1, which is checked as M_InputPortCfg[5].ACTID.
                 const uint8_t which[2] = {5, 1};
                 mh->SendCommand(which, SEND_INPUTACTCMD);
             },
             "M_InputPortCfg[5].ACTID", 1},
            {"schedule task, then schedule off", SIGNAL(SigUIRefreshTaskData()),
             [](MiddleHandler *mh, MData &m) {
                 M_TaskCfg &t = m.M_TaskCfg[7];
                 t = {7, 26, 1, 15, 6, 45, 30, 3, 1800, 1, 4};
                 // The task is set first and then switched off. The check looks only at the stored
                 // period of 1800.
                 mh->SendCommand(&t, SEND_TASKSETCMD);
                 const uint8_t off = 0;
                 mh->SendCommand(&off, SEND_TASKENABLECMD);
             },
             "M_TaskCfg[7].TASKPRIED", 1800},
            {"transition time", SIGNAL(SigUIRefreshTakeData()),
             [](MiddleHandler *mh, MData &) {
                 // The second byte, 33, is checked as DURATIONTIME.
                 const uint8_t modeAndTime[2] = {2, 33};
                 mh->SendCommand(modeAndTime, SEND_DURATIONCMD);
             },
             "M_SwitchLayerCfg.DURATIONTIME", 33},
            {"freeze", SIGNAL(SigUIRefreshFreeze()),
             [](MiddleHandler *mh, MData &) { mh->SendCommand(nullptr, SEND_FREEZECMD); }, "FREEZE", 1},
            {"auto backup", SIGNAL(SigUIRefreshAllCfg()),
             [](MiddleHandler *mh, MData &) {
                 const uint8_t off = 0;
                 mh->SendCommand(&off, SEND_AUTOBACKUPCMD);
             },
             "AUTOBACKUP", 0},
            {"preset save", SIGNAL(SigUiRefreshPresetValid()),
             [](MiddleHandler *mh, MData &) {
                 const uint8_t slot = 9;
                 // Slot 9 is checked as PRESETVALID[0][9].
                 mh->SendCommand(&slot, SEND_PRESETSAVECMD);
             },
             "PRESETVALID[0][9]", 1},
            {"voltages", SIGNAL(SigUIRefreshMachineElectric()),
             [](MiddleHandler *mh, MData &) {
                 const uint8_t kind = 2;
                 mh->SendCommand(&kind, SEND_VERSIONCMD);
             },
             "M_ElectricInfo.nominal[6]", 5000},
            {"working mode switch", SIGNAL(SigUIRefreshRequstCmdEnd()),
             [](MiddleHandler *mh, MData &m) {
                 m.SYSTEMWORK = SWITCHER_MODE;
                 mh->SendCommand(&m, SEND_SYSCFGCMD);
             },
             "SYSTEMWORK", 2},
            {"switcher layer on (program group)", SIGNAL(SigUIRefreshLayerData(int)),
             [](MiddleHandler *mh, MData &m) {
                 M_LayerCfg &l = m.M_SwitchLayerCfg.M_LayerCfg[1][1];
                 l.LAYERONOFF = 1;
                 // Marks layer 1 of switcher group index 1 as on. The take below copies it to
                 // group index 0.
                 const uint8_t extra[2] = {0, 1};
                 mh->SendCommand(&l, SEND_LAYERCMD, extra);
             },
             "M_SwitchLayerCfg.M_LayerCfg[1][1].LAYERONOFF", 1},
        };

        for (const Edit &e : edits) {
            // Built from the SIGNAL() text. isValid fails if the text names no signal of the
            // handler.
            QSignalSpy spy(m_mh, e.signal);
            QVERIFY(spy.isValid());
            e.send(m_mh, *m_mh->currentModel());
            QVERIFY2(spy.wait(3000), e.what);
            // The answer alone does not prove the queue has drained, and waiting keeps the next
            // edit from overlapping this one.
            QTRY_VERIFY_WITH_TIMEOUT(queueIdle(), 3000);
            const QVariantMap sim = simState();
            QVERIFY2(sim.contains(e.field), qPrintable(e.field));
            QVERIFY2(sim.value(e.field).toLongLong() == e.value,
                     qPrintable(QString("%1: simulator %2 = %3, expected %4")
                                    .arg(e.what, e.field, sim.value(e.field).toString()).arg(e.value)));
            // Besides the one field, the whole console copy must equal the simulator's after each
            // answer.
            const QStringList diff = differences(simFieldMap(*m_mh->currentModel()), sim);
            QVERIFY2(diff.isEmpty(), qPrintable(QString(e.what) + ":\n" + diff.join('\n')));
        }

        // A take ends with the program group showing the preview group, and
        // a logo capture reports its progress until the logo is kept.
        QSignalSpy takeStatus(m_mh, &MiddleHandler::SigUiRefreshTakeStatus);
        // The take's status must start at 1 and end at 0. Afterwards, layer 1 switched on in group
        // index 1 by the last edit shows in group index 0.
        m_mh->SendCommand(nullptr, SEND_TAKECMD);
        QTRY_VERIFY_WITH_TIMEOUT(!takeStatus.isEmpty() && takeStatus.last().at(0).toInt() == 0, 5000);
        QCOMPARE(takeStatus.first().at(0).toInt(), 1);
        QCOMPARE(int(m_mh->currentModel()->M_SwitchLayerCfg.M_LayerCfg[0][1].LAYERONOFF), 1);

        QSignalSpy logo(m_mh, &MiddleHandler::SigUIRefreshLogoData);
        const uint8_t capture[3] = {0, 1, 1};  // layer 0, preview, capture
        m_mh->SendCommand(&m_mh->currentModel()->M_LogoCfg, SEND_LOGOCMD, capture);
        // Running at 0 %, running at 50 %, kept: three answers.
        QTRY_VERIFY_WITH_TIMEOUT(logo.count() >= 3, 5000);
        const MData &m = *m_mh->currentModel();
        QCOMPARE(int(m.M_LogoCfg.logoPhase), 3);
        QCOMPARE(int(m.M_LogoCfg.logoProgress), 100);
        QCOMPARE(int(m.M_LogoCfg.logoWidth), 1024);  // layer 0 is 1920 wide; logos are at most 1024
        // The backup set's layer 1 takes the same capped logo width.
        QCOMPARE(int(m.M_BackupLayerCfg.M_LayerCfg[1].LAYERLOGOW), 1024);
        // A retry allows for the last logo answer to arrive after the count reached three.
        QTRY_VERIFY(differences(simFieldMap(*m_mh->currentModel()), simState()).isEmpty());
    }

    // Lost acknowledgements cost resends, yet every command arrives, in
    // the order sent, and nothing is reported lost.
    void lostAcknowledgementsKeepTheOrder()
    {
        // A fixed seed makes the same acknowledgements go missing on each run. "-v" puts received
        // commands in the log that receivedLayerX reads.
        QVERIFY(startSim({"--drop-ack", "0.3", "--seed", "11", "-v"}));
        selectSimulator();
        QSignalSpy loss(m_mh, &MiddleHandler::SigSendQueueLoss);
        const int n = 8;
        // Eight position edits on layer 0 with x from 1001 to 1008.
        for (int k = 1; k <= n; ++k)
            sendLayerX(0, 1000 + k);
        // Resends stretch the run, so up to 60 s is allowed for the queue to drain.
        QTRY_VERIFY_WITH_TIMEOUT(queueIdle(), 60000);
        // The simulator logs a command after it acknowledged it: wait for the last one.
        QTRY_VERIFY(receivedLayerX().contains(1000 + n));
        const QList<int> xs = receivedLayerX();
        QVERIFY2(m_lab->readLog(m_sim).contains("drop ack"), "the seed dropped no acknowledgement");
        // More arrivals than the eight sends proves at least one command was resent.
        QVERIFY2(xs.size() > n, "no command was resent");
        QSet<int> seen;
        // Order is checked as non-decreasing, because a resend repeats the same x. For example,
        // 1001, 1002, 1002, 1003 passes, but 1003, 1002 fails.
        for (int i = 0; i < xs.size(); ++i) {
            if (i > 0)
                QVERIFY2(xs[i] >= xs[i - 1], "commands arrived out of order");
            seen.insert(xs[i]);
        }
        // All eight distinct values arrived, so none was skipped.
        QCOMPARE(seen.size(), n);
        QCOMPARE(xs.last(), 1000 + n);
        QTRY_COMPARE(simState().value("M_MosaicLayerCfg.M_LayerCfg[0].LAYERHS").toInt(), 1000 + n);
        QCOMPARE(loss.count(), 0);
    }

    // A processor that never acknowledges: the first frame goes out four
    // times, then the whole queue is given up and the loss reported; the
    // next command goes out at once.
    void unacknowledgedQueueIsGivenUp()
    {
        // Every acknowledgement is dropped, so no command is ever confirmed.
        QVERIFY(startSim({"--drop-ack", "1", "-v"}));
        selectSimulator();
        QSignalSpy loss(m_mh, &MiddleHandler::SigSendQueueLoss);
        QElapsedTimer clock;
        clock.start();
        for (int x : {2001, 2002, 2003})
            sendLayerX(0, x);
        QVERIFY(loss.wait(20000));
        const qint64 gaveUpAfter = clock.elapsed();
        // The four tries of the first frame must take more than 8 s and less than 16 s in total
        // before the queue is given up.
        QVERIFY2(gaveUpAfter > 8000 && gaveUpAfter < 16000, qPrintable(QString::number(gaveUpAfter)));
        QCOMPARE(loss.count(), 1);
        // The loss signal's second argument counts the discarded commands: all three.
        QCOMPARE(loss.first().at(1).toInt(), 3);
        // Only the first command ever went out, four times. 2002 and 2003 were discarded without
        // being sent.
        QCOMPARE(receivedLayerX(), QList<int>({2001, 2001, 2001, 2001}));

        sendLayerX(0, 2004);
        // It must arrive within 1.5 s, far below the 8 s the four tries took, which shows it was
        // sent at once.
        QTRY_VERIFY_WITH_TIMEOUT(receivedLayerX().contains(2004), 1500);
    }

    // Heartbeats tell sync lock and HDR; a silent processor sends nothing
    // until it is woken again.
    void heartbeatsAndSilence()
    {
        // Placed after startSim's default of 0, so heartbeats come every 200 ms.
        QVERIFY(startSim({"--heartbeat-ms", "200"}));
        selectSimulator();
        QSignalSpy alive(m_mh, &MiddleHandler::SigHpsEvent);
        QSignalSpy lock(m_mh, &MiddleHandler::SigUIRefreshSyncLock);
        QSignalSpy hdr(m_mh, &MiddleHandler::SigUIRefreshHDRStatus);
        // The processor learns where the console is from the host address.
        m_mh->SendCommand(nullptr, SEND_HOSTIPCMD);
        QTRY_VERIFY_WITH_TIMEOUT(lock.count() >= 2, 3000);
        QCOMPARE(lock.first().at(0).toInt(), 1);  // the defaults lock to layer 1
        QCOMPARE(hdr.first().at(0).toInt(), 0);
        // The heartbeat event carries the address of the processor that sent it.
        QCOMPARE(alive.first().at(0).toString(), kSimIp);

        ::kill(pid_t(m_sim->processId()), SIGUSR1);
        QVERIFY(m_lab->waitForLog(m_sim, "silent (SIGUSR1)"));
        // 300 ms lets a heartbeat already in flight arrive before the spy is cleared. Then 800 ms,
        // four heartbeat periods, must pass with none.
        QTest::qWait(300);
        alive.clear();
        QTest::qWait(800);
        QCOMPARE(alive.count(), 0);
        ::kill(pid_t(m_sim->processId()), SIGUSR1);
        QTRY_VERIFY_WITH_TIMEOUT(alive.count() >= 1, 2000);
    }

    // Search: the processor and its Ethernet board are reported; a second
    // processor with the same address is assigned a new one, takes it on
    // its adapter and is reported once it confirms.
    void searchAndAddressAssignment()
    {
        // The two simulators get distinct MACs, 0a and 0b, and only this one reports a board
        // address.
        QVERIFY(startSim({"--eth-board", kBoardIp, "--mac", "02:00:00:00:00:0a"}));
        // The twin gets the same address only now: before, the two would
        // have answered each other's address resolution in the other tests.
        QCOMPARE(QProcess::execute("ip", {"-n", m_lab->ns("p2"), "addr", "add", kSimIp + "/24", "dev", "eth0"}), 0);
        QProcess *twin = nullptr;
        QVERIFY(startSim({"--mac", "02:00:00:00:00:0b"}, "p2", &twin));
        QSignalSpy found(m_mh, &MiddleHandler::SigMachineIPEvent);
        // The search listens on the pc address.
        QVERIFY(m_mh->beginSearch(kPcIp, 61215));
        const uint8_t octets[4] = {10, 77, 0, 1};
        m_mh->SendCommand(octets, SEND_SEARCHCMD);
        QTRY_VERIFY_WITH_TIMEOUT(found.count() >= 2, 8000);

        QMap<QString, QString> boards;  // reported IP -> board IP
        for (const auto &args : found)
            boards.insert(args.at(0).toString(), args.at(2).toString());
        QVERIFY2(boards.contains(kSimIp), qPrintable(QStringList(boards.keys()).join(", ")));
        // Two distinct keys show that one processor no longer reports kSimIp.
        QCOMPARE(boards.size(), 2);
        QString moved;
        for (const QString &ip : boards.keys())
            if (ip != kSimIp)
                moved = ip;
        QVERIFY(moved.startsWith("10.77.0."));
        // The reported board belongs to the processor that has one.
        const bool twinMoved = m_lab->readLog(twin).contains("moved from");
        QVERIFY(twinMoved || m_lab->readLog(m_sim).contains("moved from"));
        // If the twin moved, the board stays with kSimIp. Otherwise the simulator itself moved,
        // and the board is reported at its new address.
        QCOMPARE(boards.value(twinMoved ? kSimIp : moved), kBoardIp);
        // The moved processor's log must name the address it was assigned.
        QVERIFY(m_lab->readLog(twinMoved ? twin : m_sim).contains("assigned " + moved.toLatin1()));

        // The moved processor answers commands on its new address.
        m_mh->selectMachine(moved);
        QVERIFY(inquire());
    }
};

QTEST_GUILESS_MAIN(TestIntegration)
#include "tst_integration.moc"
