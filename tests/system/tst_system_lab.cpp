// The system pages end to end: the console's MISC. and SAVE/LOAD pages,
// driven through their widgets, against q7sim processes on a private
// network. A working-mode switch, a project carried from one processor to
// another through Save as, Open and Send all, and a preset round trip.
#include "NetLab.h"
#include "SimDevice.h"
#include "SimFields.h"
#include "SystemTestUtil.h"

#include "widgets/ProgressWait.h"
#include "files/AppConfig.h"
#include "files/ProjectFile.h"
#include "system/MiscDlg.h"
#include "widgets/NeoSliderComb.h"
#include "system/LogoSettingDlg.h"
#include "system/PresetDlg.h"
#include "system/ScheduleTaskDlg.h"
#include "system/StatusInfoDlg.h"
#include "transport/CoreNetWorkUDP.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QStandardItemModel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace {

// Each address is given to its own host in initTestCase, on one shared /24 network.
const QString kPcIp = "10.78.0.1";
const QString kFirstIp = "10.78.0.10";
const QString kSecondIp = "10.78.0.20";

}  // namespace

// Shares one console (the middle handler plus the MISC. and SAVE/LOAD pages) across all test
// functions, while simulators are started per test. cleanup stops the simulators and forgets their
// addresses, logs and machine entries before the next test.
class TestSystemLab : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetLab> m_lab;
    MiddleHandler *m_mh = nullptr;
    MiscDlg *m_misc = nullptr;
    PresetDlg *m_preset = nullptr;
    // Filled only after a simulator logs "listening on", so dumpOf on an address that failed to
    // start returns an empty map.
    QHash<QString, QString> m_dumps;  // simulator address -> its dump file
    QHash<QString, QProcess *> m_sims;

    // Returns false, with the simulator's log as a warning, when no "listening on" line appears.
    // The caller then stops at its QVERIFY.
    bool startSim(const QString &host, const QString &ip, const QStringList &extra = {})
    {
        // The millisecond stamp gives p1 a different dump file in each test that starts it again,
        // so an earlier test's dump is not read back.
        const QString dump = m_lab->tempPath(QString("%1-%2.json").arg(host).arg(QDateTime::currentMSecsSinceEpoch()));
        QProcess *p = m_lab->startSim(host, QStringList{"--bind", ip, "--dump", dump, "--heartbeat-ms", "0",
                                                        "--no-announce"} + extra);
        if (!m_lab->waitForLog(p, "listening on")) {
            qWarning("q7sim did not start: %s", m_lab->readLog(p).constData());
            return false;
        }
        m_dumps.insert(ip, dump);
        m_sims.insert(ip, p);
        return true;
    }

    // Reads the file afresh on each call, so repeated calls inside QTRY loops see the simulator's
    // latest state. A missing or unreadable file yields an empty map.
    QVariantMap dumpOf(const QString &ip) const
    {
        QFile f(m_dumps.value(ip));
        return f.open(QIODevice::ReadOnly) ? simFieldMapFromJson(f.readAll()) : QVariantMap();
    }

    // Adds the processor to the machine list (once) and selects it.
    void select(const QString &ip)
    {
        // Scans the whole list, so selecting the same address twice in one test adds it only once.
        bool known = false;
        for (const MachineEntry &e : m_mh->machineList())
            known = known || e.IP == ip;
        if (!known) {
            // The new entry carries only the IP; selectMachine then picks it by that address.
            MachineEntry e;
            e.IP = ip;
            m_mh->machineList() << e;
        }
        m_mh->selectMachine(ip);
    }

    // "Get Destination Data" with OK; true when the wait closed by itself.
    bool readAll()
    {
        // A false from clickAndAnswer ends the read before any wait is checked.
        if (!clickAndAnswer(m_misc->findChild<QPushButton *>("getDestinationDataButton"), QDialogButtonBox::Ok))
            return false;
        QSignalSpy timedOut(m_misc->progressWait(), &ProgressWait::timedOut);
        // 6000 ms is only an outer bound. A wait that ends through its own time-out also stops
        // waiting, which is why the spy, not this wait, decides the result.
        if (!QTest::qWaitFor([this] { return !m_misc->progressWait()->isWaiting(); }, 6000))
            return false;
        return timedOut.isEmpty();
    }

    // Walks only the keys of a. A key missing from b compares against an invalid QVariant and is
    // reported, for example {X: 1} against {} gives "X: 1 vs ". Keys found only in b are never
    // reported.
    static QStringList differences(const QVariantMap &a, const QVariantMap &b, const QRegularExpression &skip)
    {
        QStringList out;
        for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
            // Skipped keys are left out of the comparison entirely, not merely reported
            // differently.
            if (skip.match(it.key()).hasMatch())
                continue;
            if (b.value(it.key()) != it.value())
                out << QString("%1: %2 vs %3").arg(it.key(), it.value().toString(), b.value(it.key()).toString());
        }
        return out;
    }

private slots:
    // Runs once for all test functions: the network, the command channel and both pages are built
    // here and reused.
    void initTestCase()
    {
        // A non-empty reason skips the whole test case before any network is brought up.
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        m_lab = std::make_unique<NetLab>("system");
        QVERIFY2(m_lab->up({"lan:pc:" + kPcIp + "/24", "lan:p1:" + kFirstIp + "/24", "lan:p2:" + kSecondIp + "/24"}),
                 qPrintable(m_lab->error()));
        // Entered before the command channel opens, because kPcIp is configured only on the pc
        // host.
        QVERIFY2(m_lab->enter("pc"), qPrintable(m_lab->error()));
        // Points the application dir and XDG_CONFIG_HOME into the lab's temporary directory.
        // Settings such as the remembered project path then start empty and are written there.
        AppConfig::setApplicationDir(m_lab->tempPath(QString()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_lab->tempPath(QStringLiteral("config"))));
        m_mh = GetMiddleHandler();
        // Opened on kPcIp, so commands leave from the pc host toward the simulators on the same
        // network.
        QVERIFY(m_mh->commandChannel()->open(kPcIp, MiddleHandler::kProcessorPort));
        m_mh->setSearchAdapterIp(kPcIp);
        m_misc = new MiscDlg;
        m_preset = new PresetDlg;
        // Mode changes made on the MISC. page reach the preset page through this connection, as
        // they do in the console.
        connect(m_misc, &MiscDlg::sigSysWorkModeChange, m_preset, &PresetDlg::On_sigSysWorkModeChange);
        // Both pages are shown, because the panel and button checks in the tests depend on real
        // visibility.
        m_misc->show();
        m_preset->show();
    }

    // The order matters here. Logs are read while the simulators still run, queued frames are
    // drained before the simulators stop, and only then is per-test state cleared.
    void cleanup()
    {
        // Prints only the last 3000 characters of each simulator's log, and only for a failed
        // test.
        if (QTest::currentTestFailed())
            for (QProcess *p : m_sims)
                qWarning("simulator log:\n%s", m_lab->readLog(p).right(3000).constData());
        if (m_mh)
            m_mh->sendQueue()->waitIdle(10000);
        if (m_lab)
            m_lab->stopAll();
        m_sims.clear();
        m_dumps.clear();
        m_mh->machineList().clear();
        closeNotices();
    }

    // The dialogs are deleted before the channel closes and the network is torn down.
    void cleanupTestCase()
    {
        delete m_misc;
        delete m_preset;
        if (m_mh)
            m_mh->commandChannel()->close();
        m_lab.reset();
    }

    // The processor reloads everything after a working-mode switch; its end
    // marker closes the wait with no message.
    void workingModeSwitchClosesTheWait()
    {
        // Started without a project, so the read is expected to report mosaic mode, as checked
        // below.
        QVERIFY(startSim("p1", kFirstIp));
        select(kFirstIp);
        QVERIFY(readAll());
        QVERIFY(m_misc->findChild<QPushButton *>("mosaicModeButton")->isChecked());

        // The spy exists before the click, so a time-out during the switch is counted.
        QSignalSpy timedOut(m_misc->progressWait(), &ProgressWait::timedOut);
        m_misc->findChild<QPushButton *>("backupModeButton")->click();
        // Checked immediately after the click: the switch opens its wait synchronously.
        QVERIFY(m_misc->progressWait()->isWaiting());
        QTRY_VERIFY_WITH_TIMEOUT(!m_misc->progressWait()->isWaiting(), 5000);
        QCOMPARE(timedOut.count(), 0);
        QVERIFY(!shownNotice());
        // Both the simulator's stored mode and the console's copy must show the new mode.
        QCOMPARE(dumpOf(kFirstIp).value("SYSTEMWORK").toInt(), int(BACKUP_MODE));
        QCOMPARE(m_mh->currentModel()->SYSTEMWORK, int(BACKUP_MODE));
        QVERIFY(m_misc->findChild<QPushButton *>("backupModeButton")->isChecked());
    }

    // Save as from one processor, Open on another, Send all: the second
    // processor ends up with the first one's configuration.
    void projectCarriedToASecondProcessor()
    {
        // Values are moved off the defaults across system settings, crops, outputs, all three
        // layer sets and a task slot, including negative positions. A carry that drops any of
        // these sections then shows up in the comparison.
        MData cfg = simDefaultConfig();
        cfg.SYSTEMWORK = BACKUP_MODE;
        cfg.BRIGHTLEVEL = 40;
        cfg.GAMMAMODE = 1;
        cfg.GAMMAVALUE = 22;
        cfg.GENLOCK = 1;
        M_InputCropCfg &crop = cfg.M_InputCropCfg[2];
        crop.INPTUCROPONOFF[1][0] = 1;
        crop.CROPHS[1][0] = 640;
        crop.CROPHACT[1][0] = 320;
        cfg.M_OutputData.M_OPDisplayCfg[3].OUTPUTMOSAICHS = -3840;
        M_OPResoCfg &reso = cfg.M_OutputData.M_OPResoCfg;
        reso.RESOID = 27;
        reso.HACT = 2560;
        reso.HTOTL = 2720;
        reso.VBP = 21;
        cfg.M_MosaicLayerCfg.M_LayerCfg[2].LAYERHS = -1920;
        cfg.M_MosaicLayerCfg.M_LayerZoomCfg[1].ZOOMHS = 77;
        cfg.M_SwitchLayerCfg.M_ChromaKeyCfg[1][2].CHROMAONOFF = 1;
        cfg.M_SwitchLayerCfg.M_ChromaKeyCfg[1][2].CHROMAMINR = 5;
        cfg.M_BackupLayerCfg.M_PictureCfg[1].BRIGHTNESS = 70;
        cfg.M_BackupLayerCfg.M_LayerCfg[0].LAYERALPHA = 9;
        M_TaskCfg &task = cfg.M_TaskCfg[11];
        task.YEAR = 27;
        task.MONTH = 6;
        task.DAY = 30;
        task.HOUR = 23;
        task.TASKOPTION = 3;
        task.TASKPRIED = 1440;
        task.TASKPRESETID = 4;
        const QString source = m_lab->tempPath("first.MPrj");
        QVERIFY(ProjectFile::save(source, cfg));
        // p1 starts from this project, while p2 starts from the simulator defaults.
        QVERIFY(startSim("p1", kFirstIp, {"--project", source}));
        QVERIFY(startSim("p2", kSecondIp));

        select(kFirstIp);
        QVERIFY(readAll());
        const QString carried = m_lab->tempPath("carried.MPrj");
        // Replaces the file dialog: Save as here and Open below both get the carried path without
        // asking the operator.
        m_misc->setFileChooser([&](QWidget *, const QString &, const QString &, bool) { return carried; });
        m_misc->findChild<QPushButton *>("saveProjectButton")->click();
        QVERIFY(QFileInfo::exists(carried));

        select(kSecondIp);
        QVERIFY(readAll());
        m_misc->findChild<QPushButton *>("openProjectButton")->click();
        // Open fills the console's model only. The check below confirms p2's dump is still
        // unchanged at this point.
        QCOMPARE(m_mh->currentModel()->BRIGHTLEVEL, 40);
        QCOMPARE(AppConfig::readRememberedProjectPath(), carried);
        // Nothing reached the second processor yet.
        QVERIFY(dumpOf(kSecondIp).value("BRIGHTLEVEL").toInt() != 40);

        // Nothing reaches the second processor until Send all is answered with OK.
        QVERIFY(clickAndAnswer(m_misc->findChild<QPushButton *>("sendToDestinationButton"), QDialogButtonBox::Ok));
        QVERIFY(m_mh->sendQueue()->waitIdle(10000));
        // The task flag is the processor's own (the console sends 1).
        static const QRegularExpression skip("TASKFLAG$");
        QStringList diff;
        // Retried for up to 5 s because the dump file is rewritten after frames arrive. Every key
        // of p1's dump, except those ending in TASKFLAG, must match p2's dump.
        QTRY_VERIFY2_WITH_TIMEOUT(
            (diff = differences(dumpOf(kFirstIp), dumpOf(kSecondIp), skip)).isEmpty(),
            qPrintable(diff.join('\n')), 5000);
        // Spot checks for a negative layer position and a large task period (1440), beyond the
        // bulk comparison above.
        QCOMPARE(dumpOf(kSecondIp).value("M_MosaicLayerCfg.M_LayerCfg[2].LAYERHS").toInt(), -1920);
        QCOMPARE(dumpOf(kSecondIp).value("M_TaskCfg[11].TASKPRIED").toInt(), 1440);
    }

    // Factory reset: the processor reports the start, then the end with its
    // whole factory configuration; the wait closes without a message.
    void factoryResetRestoresTheDefaults()
    {
        MData cfg = simDefaultConfig();
        cfg.BRIGHTLEVEL = 40;
        cfg.M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS = -640;
        const QString source = m_lab->tempPath("changed.MPrj");
        QVERIFY(ProjectFile::save(source, cfg));
        // BRIGHTLEVEL and one layer position differ from the defaults, so a reset must visibly
        // change both.
        QVERIFY(startSim("p1", kFirstIp, {"--project", source}));
        select(kFirstIp);
        QVERIFY(readAll());
        QCOMPARE(m_mh->currentModel()->BRIGHTLEVEL, 40);

        QSignalSpy timedOut(m_misc->progressWait(), &ProgressWait::timedOut);
        QVERIFY(clickAndAnswer(m_misc->findChild<QPushButton *>("factoryResetButton"), QDialogButtonBox::Ok));
        // The wait opens only when the processor reports the reset's start, hence the polling
        // instead of an immediate check.
        QTRY_VERIFY_WITH_TIMEOUT(m_misc->progressWait()->isWaiting(), 3000);
        QCOMPARE(m_misc->progressWait()->dialog()->labelText(), QStringLiteral("Reset Factory..."));
        QTRY_VERIFY_WITH_TIMEOUT(!m_misc->progressWait()->isWaiting(), 8000);
        QCOMPARE(timedOut.count(), 0);
        QVERIFY(!shownNotice());

        // The expected factory state is the simulator default passed through simNormalize, then
        // flattened by simFieldMap for comparison.
        MData defaults = simDefaultConfig();
        simNormalize(defaults);
        QStringList diff;
        // The skip pattern "^$" matches only an empty key, so every field of the defaults is
        // compared.
        QTRY_VERIFY2_WITH_TIMEOUT(
            (diff = differences(simFieldMap(defaults), dumpOf(kFirstIp), QRegularExpression("^$"))).isEmpty(),
            qPrintable(diff.join('\n')), 3000);
        // The console's copy follows the processor's report.
        // (The layers come after the system settings in the report.)
        QTRY_COMPARE_WITH_TIMEOUT(m_mh->currentModel()->BRIGHTLEVEL, defaults.BRIGHTLEVEL, 3000);
        // Polled separately from BRIGHTLEVEL because the layers arrive later in the processor's
        // report.
        QTRY_COMPARE_WITH_TIMEOUT(m_mh->currentModel()->M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS,
                                  defaults.M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS, 3000);
    }

    // A task set in the schedule panel, a logo captured in the logo panel
    // and a test-pattern rebuild: the processor keeps and reports each.
    void tasksLogoAndPatterns()
    {
        QVERIFY(startSim("p1", kFirstIp));
        select(kFirstIp);
        QVERIFY(readAll());

        ScheduleTaskDlg *schedule = m_misc->schedulePanel();
        m_misc->findChild<QPushButton *>("scheduleButton")->click();
        schedule->taskButton(4)->click();
        auto *edit = schedule->findChild<QDateTimeEdit *>("taskTimeEdit");
        // The minimum date is lowered first; otherwise the edit's range could clamp the 2024 date
        // before the task is set.
        edit->setMinimumDate(QDate(2024, 1, 1));
        edit->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
        schedule->findChild<QPushButton *>("onlyOnceButton")->click();
        schedule->findChild<QPushButton *>("setTaskButton")->click();
        const QString t = QStringLiteral("M_TaskCfg[4].");
        // Polls on DAY only, then reads the other fields from a single dump. The year 2024 is
        // stored as 24, and "only once" as TASKOPTION 1.
        QTRY_COMPARE_WITH_TIMEOUT(dumpOf(kFirstIp).value(t + "DAY").toInt(), 5, 5000);
        const QVariantMap sim = dumpOf(kFirstIp);
        const QList<QPair<const char *, int>> expected{{"YEAR", 24}, {"MONTH", 3}, {"HOUR", 10},
                                                       {"MIN", 20}, {"SEC", 30}, {"TASKOPTION", 1}};
        for (const auto &field : expected)
            QCOMPARE(sim.value(t + field.first).toInt(), field.second);
        schedule->close();

        LogoSettingDlg *logo = m_misc->logoPanel();
        m_misc->findChild<QPushButton *>("logoButton")->click();
        logo->findChild<QPushButton *>("logoLayer1Button")->click();  // Layer 1
        logo->findChild<QPushButton *>("logoStartButton")->click();  // Start
        auto *status = logo->findChild<QLineEdit *>("logoStatusEdit");
        // The status text shows "Saved" once the simulator reports logo phase 3, which the next
        // line confirms in the dump.
        QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(QStringLiteral("LOGO  Saved  ")), 5000);
        QCOMPARE(dumpOf(kFirstIp).value("M_LogoCfg.logoPhase").toInt(), 3);
        QVERIFY(logo->findChild<QPushButton *>("logoLoadButton")->isEnabled());
        logo->close();

        // The rebuild runs to 100 % and the patterns are ready again.
        m_misc->On_SigUIRefreshTestPattern(0, 0);
        // State 0 from the call above enables the rebuild button.
        auto *rebuild = m_misc->findChild<QPushButton *>("rebuildPatternButton");
        QVERIFY(rebuild->isEnabled());
        rebuild->click();
        // The button turns off again when the processor reports the patterns as ready. The slider
        // is then usable and no progress wait remains.
        QTRY_VERIFY_WITH_TIMEOUT(!rebuild->isEnabled(), 5000);
        QVERIFY(m_misc->patternSlider()->isEnabled());
        QVERIFY(!m_misc->progressWait()->isWaiting());
    }

    // The status panel: the board versions come with the read, the
    // voltages are asked for afresh whenever the panel opens.
    void statusPanel()
    {
        QVERIFY(startSim("p1", kFirstIp));
        select(kFirstIp);
        QVERIFY(readAll());
        StatusInfoDlg *panel = m_misc->statusPanel();
        auto label = [panel](const char *name) { return panel->findChild<QLabel *>(name)->text(); };
        // The expected texts come from the simulator's version records, trailing spaces included,
        // exactly as the panel formats them.
        QCOMPARE(label("mainBoardLabel"), QString("Main Board: B0231 A1805 Q7200-MAIN V2.31.05 "));
        QCOMPARE(label("uiBoardLabel"), QString("UI Board: B0112 A0903 Q7200-UI V1.12.03   "));
        QCOMPARE(label("ethBoardLabel"), QString("Eth Board: V0104"));

        // What the read brought is forgotten: the rows are filled by the
        // answer to the panel's own request.
        m_mh->currentModel()->M_ElectricInfo = M_ElectricInfo();
        // With the record zeroed, row 0 reads "0 mv" for both the nominal and measured values, so
        // later rows must come from a new answer.
        panel->On_SigUIRefreshMachineElectric();
        QCOMPARE(panel->voltageTable()->item(0, 0)->text(), QString("Voltage,(STD: 0 mv),0 mv"));
        // Counting before the click separates the request made by opening the panel from any
        // earlier request in the log.
        const int asked = m_lab->countInLog(m_sims.value(kFirstIp), "version kind 2");
        m_misc->findChild<QPushButton *>("statusInfoButton")->click();
        QVERIFY(panel->isVisible());
        QVERIFY(m_lab->waitForLogCount(m_sims.value(kFirstIp), "version kind 2", asked + 1));
        const QStringList rows{"Voltage,(STD: 1000 mv),1003 mv", "Voltage,(STD: 1200 mv),1196 mv",
                               "Voltage,(STD: 1500 mv),1506 mv", "Voltage,(STD: 1800 mv),1798 mv",
                               "Voltage,(STD: 2500 mv),2511 mv", "Voltage,(STD: 3300 mv),3283 mv",
                               "Voltage,(STD: 5000 mv),5024 mv"};
        // QTRY_COMPARE polls each row until the simulator's answer fills it.
        for (int row = 0; row < rows.size(); ++row)
            QTRY_COMPARE(panel->voltageTable()->item(row, 0)->text(), rows.at(row));
        panel->close();
        QVERIFY(!panel->isVisible());
    }

    // A preset saved, the layers changed, the preset loaded: the layers are
    // those that were saved, on the processor and in the console.
    void presetRoundTrip()
    {
        QVERIFY(startSim("p1", kFirstIp));
        select(kFirstIp);
        QVERIFY(readAll());
        // Only the mosaic layer section is compared, since presets are checked here for that
        // section alone.
        static const QRegularExpression mosaic("^M_MosaicLayerCfg\\.");
        auto mosaicOf = [](const QVariantMap &all) {
            QVariantMap out;
            for (auto it = all.constBegin(); it != all.constEnd(); ++it)
                if (mosaic.match(it.key()).hasMatch())
                    out.insert(it.key(), it.value());
            return out;
        };
        // A snapshot taken right after the read, before anything is saved or moved.
        const QVariantMap saved = mosaicOf(dumpOf(kFirstIp));

        QVERIFY(clickAndAnswer(m_preset->saveButton(3), QDialogButtonBox::Ok));
        // Row 0 of PRESETVALID belongs to mosaic mode, so saving slot index 3 sets [0][3].
        QTRY_COMPARE_WITH_TIMEOUT(dumpOf(kFirstIp).value("PRESETVALID[0][3]").toInt(), 1, 5000);
        QVERIFY(m_preset->loadButton(3)->isEnabled());

        // A reference into the console's model: the edit changes the console's copy, and
        // SendCommand sends it without going through any page.
        M_LayerCfg &layer = m_mh->currentModel()->M_MosaicLayerCfg.M_LayerCfg[0];
        const int savedX = layer.LAYERHS;
        layer.LAYERHS = savedX + 500;
        const uint8_t move[2] = {3, 0};
        m_mh->SendCommand(&layer, SEND_LAYERCMD, move);
        QTRY_COMPARE_WITH_TIMEOUT(dumpOf(kFirstIp).value("M_MosaicLayerCfg.M_LayerCfg[0].LAYERHS").toInt(),
                                  savedX + 500, 5000);

        m_preset->loadButton(3)->click();
        // After loading, the whole mosaic section in the dump must equal the snapshot again, and
        // the console's copy must follow it.
        QTRY_COMPARE_WITH_TIMEOUT(mosaicOf(dumpOf(kFirstIp)), saved, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_mh->currentModel()->M_MosaicLayerCfg.M_LayerCfg[0].LAYERHS, savedX, 5000);
    }
};

int main(int argc, char **argv)
{
    // A QApplication is required because both pages are real widgets and are shown.
    QApplication app(argc, argv);
    TestSystemLab test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_system_lab.moc"
