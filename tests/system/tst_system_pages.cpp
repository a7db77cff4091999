// The MISC. and SAVE/LOAD pages and the three panels, driven through their
// widgets against a recording wire (no processor): what each operator step
// sends, the waits and their endings, the rules of the preset slots, tasks,
// logo and status texts, and the refusal of files that are not projects.
#include "NetLab.h"
#include "SystemTestUtil.h"

#include "widgets/ProgressWait.h"
#include "files/AppConfig.h"
#include "files/ProjectFile.h"
#include "widgets/NeoSliderComb.h"
#include "system/LogoSettingDlg.h"
#include "system/MiscDlg.h"
#include "system/PresetDlg.h"
#include "system/ScheduleTaskDlg.h"
#include "system/StatusInfoDlg.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(SystemWorkingMode)

namespace {

template <typename T = QPushButton>
T *child(QWidget *parent, const char *name)
{
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

MData &model()
{
    return *GetMiddleHandler()->currentModel();
}

// Runs the wait's ticks to its end.
void tickOut(ProgressWait *wait)
{
    wait->timer()->stop();
    for (int k = 0; k < ProgressWait::kTicks && wait->count() < ProgressWait::kTicks; ++k)
        wait->updateProgressDialog();
}

}  // namespace

class TestSystemPages : public QObject
{
    Q_OBJECT

    RecordingWire m_wire;
    QTemporaryDir m_dir;
    MiscDlg *m_misc = nullptr;
    PresetDlg *m_preset = nullptr;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<SystemWorkingMode>("SystemWorkingMode");
        AppConfig::setApplicationDir(m_dir.path());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath("config")));
        m_wire.install();
        GetMiddleHandler()->setSearchAdapterIp(QStringLiteral("10.77.0.1"));
        m_misc = new MiscDlg;
        m_preset = new PresetDlg;
        connect(m_misc, &MiscDlg::sigSysWorkModeChange, m_preset, &PresetDlg::On_sigSysWorkModeChange);
        m_misc->show();
        m_preset->show();
    }

    void init()
    {
        model() = MData();
        m_misc->On_SigUIRefreshAllCfg();
        m_wire.clear();
    }

    void cleanup()
    {
        m_misc->progressWait()->finish();
        closeNotices();
    }

    void cleanupTestCase()
    {
        delete m_misc;
        delete m_preset;
    }

    // The page as built: the controls the operator starts from.
    void builtState()
    {
        QVERIFY(child(m_misc, "mosaicModeButton")->isChecked());
        QVERIFY(child(m_misc, "freeRunButton")->isChecked());
        QVERIFY(child(m_misc, "englishButton")->isChecked());
        QVERIFY(!child(m_misc, "rebuildPatternButton")->isEnabled());
        QVERIFY(!child<QGroupBox>(m_misc, "ethOutputGroup")->isEnabled());
        QCOMPARE(m_misc->patternSlider()->objectName(), QStringLiteral("0"));
        QCOMPARE(m_misc->patternSlider()->edit()->text(), QStringLiteral("OFF"));
        for (int i = 0; i < kPresetSlots; ++i) {
            QVERIFY(!m_preset->loadButton(i)->isEnabled());
            QVERIFY(!m_preset->nameField(i)->isEnabled());
        }
        QVERIFY(m_misc->schedulePanel()->taskButton(0)->isChecked());
    }

    // The working-mode buttons: the current mode sends nothing and starts
    // no wait; another mode is stored, sent and waited for.
    void workingMode_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mode");
        QTest::newRow("mosaic, already current") << "mosaicModeButton" << 0;
        QTest::newRow("switcher") << "switcherModeButton" << 2;
        QTest::newRow("backup") << "backupModeButton" << 4;
    }
    void workingMode()
    {
        QFETCH(QString, button);
        QFETCH(int, mode);
        QSignalSpy changed(m_misc, &MiscDlg::sigSysWorkModeChange);
        child(m_misc, qPrintable(button))->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(int(changed.first().first().value<SystemWorkingMode>()), mode);
        const QList<WireFrame> sent = m_wire.frames();
        if (mode == 0) {
            QVERIFY(sent.isEmpty());
            QVERIFY(!m_misc->progressWait()->isWaiting());
            return;
        }
        QCOMPARE(model().SYSTEMWORK, mode);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].code, uint16_t(0x0601));
        QCOMPARE(sent[0].at(0), uint8_t(0xFF));
        QCOMPARE(int(sent[0].at(1)), mode);
        QVERIFY(m_misc->progressWait()->isWaiting());
        QCOMPARE(m_misc->progressWait()->dialog()->labelText(), QStringLiteral("Switch Work Mode..."));
        QCOMPARE(m_misc->progressWait()->timer()->interval(), 100);
        // Silence: the switch's own time-out text; the model keeps the mode.
        tickOut(m_misc->progressWait());
        QVERIFY(shownNotice(QStringLiteral("Switch Work Mode Timeout")));
        QCOMPARE(model().SYSTEMWORK, mode);
        // The preset page follows: Preview/Program only in the switcher mode.
        QCOMPARE(child(m_preset, "previewSourceButton")->isVisible(), mode == 2);
    }

    // Sync lock and test patterns go out at once, with no wait.
    void syncLockAndPatterns()
    {
        child(m_misc, "genlockButton")->click();
        m_misc->patternSlider()->setValue(17, true);
        child(m_misc, "rebuildPatternButton")->setEnabled(true);
        child(m_misc, "rebuildPatternButton")->click();
        const QList<WireFrame> sent = m_wire.frames();
        QCOMPARE(sent.size(), 3);
        QCOMPARE(model().GENLOCK, 2);
        QCOMPARE(sent[0].code, uint16_t(0x0601));
        QCOMPARE(sent[0].at(5), uint8_t(2));
        QCOMPARE(sent[1].code, uint16_t(0x0601));
        QCOMPARE(sent[1].at(0), uint8_t(5));
        QCOMPARE(sent[1].at(1), uint8_t(17));
        QCOMPARE(sent[2].code, uint16_t(0x05F0));
        QCOMPARE(sent[2].at(0), uint8_t(1));
        QVERIFY(!m_misc->progressWait()->isWaiting());

        // The processor's pattern state drives the slider and the rebuild.
        m_misc->On_SigUIRefreshTestPattern(0, 0);
        QVERIFY(!m_misc->patternSlider()->isEnabled());
        QVERIFY(child(m_misc, "rebuildPatternButton")->isEnabled());
        m_misc->On_SigUIRefreshTestPattern(2, 0);
        QCOMPARE(m_misc->progressWait()->dialog()->labelText(), QStringLiteral("ReBuild Test Pattern Data."));
        QVERIFY(!m_misc->progressWait()->isWaiting());  // no ticks: the answers move it
        m_misc->On_SigUIRefreshTestPattern(2, 40);
        QCOMPARE(m_misc->progressWait()->dialog()->value(), 40);
        m_misc->On_SigUIRefreshTestPattern(1, 0);
        QVERIFY(m_misc->patternSlider()->isEnabled());
        QVERIFY(!child(m_misc, "rebuildPatternButton")->isEnabled());
    }

    // Cancel on any question of the two pages sends nothing and changes
    // nothing.
    void cancelSendsNothing_data()
    {
        QTest::addColumn<bool>("presetPage");
        QTest::addColumn<QString>("button");
        QTest::newRow("factory reset") << false << "factoryResetButton";
        QTest::newRow("get destination data") << false << "getDestinationDataButton";
        QTest::newRow("send to destination") << false << "sendToDestinationButton";
        QTest::newRow("save preset 8") << true << "save:7";
        QTest::newRow("clear all presets") << true << "clearAllPresetsButton";
        QTest::newRow("clear preset") << true << "clearPresetButton";
    }
    void cancelSendsNothing()
    {
        QFETCH(bool, presetPage);
        QFETCH(QString, button);
        model().PRESETVALID[0][7] = 1;
        m_preset->On_SigUiRefreshPresetValid();
        m_preset->loadButton(7)->setChecked(true);
        const MData before = model();
        QPushButton *target = button.startsWith("save:") ? m_preset->saveButton(button.mid(5).toInt())
                                                         : child(presetPage ? static_cast<QWidget *>(m_preset)
                                                                            : m_misc,
                                                                 qPrintable(button));
        QVERIFY(clickAndAnswer(target, QDialogButtonBox::Cancel));
        QVERIFY(m_wire.frames().isEmpty());
        QVERIFY(!m_misc->progressWait()->isWaiting());
        QCOMPARE(model().PRESETVALID[0][7], uint8_t(1));
        QVERIFY(m_preset->loadButton(7)->isEnabled());
        QCOMPARE(model().SYSTEMWORK, before.SYSTEMWORK);
    }

    // Factory reset: OK sends the reset; the processor's "started" opens a
    // 30 s wait that ends silently on "done", or with the restart notice.
    void factoryReset_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::newRow("processor reports done") << true;
        QTest::newRow("processor falls silent") << false;
    }
    void factoryReset()
    {
        QFETCH(bool, answered);
        QVERIFY(clickAndAnswer(child(m_misc, "factoryResetButton"), QDialogButtonBox::Ok));
        const QList<WireFrame> sent = m_wire.frames();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].code, uint16_t(0x05F0));
        QCOMPARE(sent[0].at(0), uint8_t(0));

        ProgressWait *wait = m_misc->progressWait();
        m_misc->On_SigUIRefreshResetFactory(0);
        QVERIFY(wait->isWaiting());
        QCOMPARE(wait->dialog()->labelText(), QStringLiteral("Reset Factory..."));
        QCOMPARE(wait->timer()->interval(), 300);
        QSignalSpy timedOut(wait, &ProgressWait::timedOut);
        if (answered) {
            m_misc->On_SigUIRefreshResetFactory(1);
            QVERIFY(!wait->isWaiting());
            QCOMPARE(timedOut.count(), 0);
            QVERIFY(!shownNotice());
        } else {
            tickOut(wait);
            QCOMPARE(timedOut.count(), 1);
            QVERIFY(shownNotice(QStringLiteral("Factory Reset Completed, Please Restart The Machine")));
        }
    }

    // Read all waits with the inquiry's own time-out text, whatever the
    // wait before it had set.
    void inquiryTimesOutWithItsOwnText()
    {
        child(m_misc, "switcherModeButton")->click();  // sets "Switch Work Mode Timeout"
        m_wire.clear();
        QVERIFY(clickAndAnswer(child(m_misc, "getDestinationDataButton"), QDialogButtonBox::Ok));
        QCOMPARE(m_wire.codes(), (QList<uint16_t>{0x0401, 0x0600}));
        ProgressWait *wait = m_misc->progressWait();
        QCOMPARE(wait->dialog()->labelText(), QStringLiteral("Inquire Machine Data."));
        QCOMPARE(wait->timer()->interval(), 60);
        tickOut(wait);
        QVERIFY(shownNotice(QStringLiteral("Inquire Machine Data Timeout.")));
        QVERIFY(!shownNotice(QStringLiteral("Switch Work Mode Timeout")));
    }

    // Send all: the system settings, then crops, outputs, the three layer
    // sets and the tasks, each task under its own slot number.
    void sendAll()
    {
        model().M_TaskCfg[5].TASKOPTION = 2;  // TASKID still 0, as after opening a project
        QVERIFY(clickAndAnswer(child(m_misc, "sendToDestinationButton"), QDialogButtonBox::Ok));
        const QList<WireFrame> sent = m_wire.frames();
        QCOMPARE(m_wire.codes(), (QList<uint16_t>{0x0601, 0x0402, 0x0402, 0x0402, 0x0402, 0x0402, 0x0402}));
        const int counts[] = {18, 7, 16, 24, 8, 10};
        for (int k = 0; k < 6; ++k)
            QCOMPARE(sent[k + 1].count, counts[k]);
        const WireFrame &tasks = sent[6];
        QCOMPARE(tasks.embeddedCode(0), uint16_t(0x0607));
        // Embedded frame 2 carries tasks 4 and 5: slot numbers at [4] and [18].
        const int base = 2 * Framing::kShortFrameSize + Framing::kShortPayloadOffset;
        QCOMPARE(tasks.at(base + 4), uint8_t(4));
        QCOMPARE(tasks.at(base + 18), uint8_t(5));
        QCOMPARE(tasks.at(base + 18 + 7), uint8_t(2));
    }

    // Files: a file that is not a project is refused with a message and
    // leaves the model and the remembered path alone; a failed save says so.
    void projectFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><SETTINGS><BRIGHTLEVEL>3</BRIGHTLEVEL></SETTINGS>");
        QTest::newRow("not XML") << QByteArray("\x89PNG\r\n\x1a\n binary");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("broken project") << QByteArray("<?xml version=\"1.0\"?><PROJECTDATA><ALLCONFG><BRIGHTLEVEL>3</BRIG");
    }
    void projectFiles()
    {
        QFETCH(QByteArray, content);
        QFile::remove(AppConfig::settingsPath());
        const QString good = m_dir.filePath("good.MPrj");
        model().BRIGHTLEVEL = 33;
        m_misc->setFileChooser([&](QWidget *, const QString &, const QString &filter, bool save) {
            return filter == QLatin1String("Config Files (*.MPrj)") && save ? good : QString();
        });
        child(m_misc, "saveProjectButton")->click();
        QVERIFY(QFileInfo::exists(good));
        QVERIFY(!shownNotice());
        QCOMPARE(AppConfig::readRememberedProjectPath(), QString());  // Save as remembers nothing

        model().BRIGHTLEVEL = 17;
        QVERIFY(m_misc->openProject(good));
        QCOMPARE(model().BRIGHTLEVEL, 33);
        QCOMPARE(AppConfig::readRememberedProjectPath(), good);

        const QString bad = m_dir.filePath("bad.MPrj");
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        model().BRIGHTLEVEL = 5;
        m_misc->setFileChooser([&](QWidget *, const QString &, const QString &, bool) { return bad; });
        child(m_misc, "openProjectButton")->click();
        QCOMPARE(model().BRIGHTLEVEL, 5);
        QCOMPARE(AppConfig::readRememberedProjectPath(), good);
        QVERIFY(shownNotice());
        closeNotices();

        // Save as into a folder that does not exist.
        const QString nowhere = m_dir.filePath("missing/folder/x.MPrj");
        m_misc->setFileChooser([&](QWidget *, const QString &, const QString &, bool) { return nowhere; });
        child(m_misc, "saveProjectButton")->click();
        QVERIFY(shownNotice(QStringLiteral("Can't save the project to %1").arg(nowhere)));
        QCOMPARE(AppConfig::readRememberedProjectPath(), good);
    }

    // Preset slots per working mode: validity enables load buttons and
    // names, an empty name shows the slot number, saving enables at once.
    void presetValidity_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("mosaic") << 0;
        QTest::newRow("switcher") << 2;
        QTest::newRow("backup") << 4;
    }
    void presetValidity()
    {
        QFETCH(int, mode);
        model().SYSTEMWORK = mode;
        for (int row : {0, 2, 4}) {
            model().PRESETVALID[row][row + 1] = 1;
            model().PRESET_NAME[row][row + 1] = QStringLiteral("row %1").arg(row);
        }
        m_preset->On_SigUiRefreshPresetValid();
        for (int i = 0; i < kPresetSlots; ++i) {
            QCOMPARE(m_preset->loadButton(i)->isEnabled(), i == mode + 1);
            QCOMPARE(m_preset->nameField(i)->isEnabled(), i == mode + 1);
            QCOMPARE(m_preset->nameField(i)->text(),
                     i == mode + 1 ? QStringLiteral("row %1").arg(mode) : QString::number(i + 1));
        }
        QVERIFY(m_misc->schedulePanel()->presetButton(mode + 1) != nullptr);

        QVERIFY(clickAndAnswer(m_preset->saveButton(7), QDialogButtonBox::Ok));
        QVERIFY(m_preset->loadButton(7)->isEnabled());
        QVERIFY(m_preset->nameField(7)->isEnabled());
        QCOMPARE(model().PRESETVALID[mode][7], uint8_t(1));
        m_preset->loadButton(7)->click();
        m_preset->nameField(7)->setText(QStringLiteral("Stage"));
        emit m_preset->nameField(7)->editingFinished();
        QCOMPARE(model().PRESET_NAME[mode][7], QStringLiteral("Stage"));
        QVERIFY(clickAndAnswer(child(m_preset, "clearPresetButton"), QDialogButtonBox::Ok));
        QVERIFY(!m_preset->loadButton(7)->isEnabled());
        QCOMPARE(model().PRESETVALID[mode][7], uint8_t(0));

        // save 7, load 7, clear 7: payload byte 1 tells them apart.
        const QList<WireFrame> sent = m_wire.frames();
        QCOMPARE(sent.size(), 3);
        const uint8_t ops[] = {0, 1, 2};
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(sent[k].code, uint16_t(0x0603));
            QCOMPARE(sent[k].at(1), ops[k]);
            QCOMPARE(sent[k].at(2), uint8_t(7));
        }

        // A working mode outside the tables leaves the page as it is.
        model().SYSTEMWORK = 5;
        m_preset->On_SigUiRefreshPresetValid();
        QVERIFY(m_preset->loadButton(mode + 1)->isEnabled());
    }

    // A task set on 2024-03-05 10:20:30 is stored as the processor keeps it
    // and loads back as the same date; period 0 shows (and stores) 1.
    void scheduleTask()
    {
        ScheduleTaskDlg *panel = m_misc->schedulePanel();
        child(m_misc, "scheduleButton")->click();
        QVERIFY(panel->isVisible());
        QVERIFY(child<QGroupBox>(m_misc, "fileGroup")->isVisible());
        QVERIFY(!child<QGroupBox>(m_misc, "workingModeGroup")->isVisible());

        model().PRESETVALID[0][2] = 1;
        panel->On_SigUiRefreshPresetValid();
        QVERIFY(panel->presetButton(2)->isEnabled());
        QVERIFY(!panel->presetButton(3)->isEnabled());

        panel->taskButton(4)->click();
        auto *edit = child<QDateTimeEdit>(panel, "taskTimeEdit");
        auto *period = child<QSpinBox>(panel, "periodSpin");
        // Typed in by the operator (the range starts a year back).
        edit->setMinimumDate(QDate(2024, 1, 1));
        edit->setDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
        child(panel, "periodButton")->click();
        QVERIFY(period->isVisible());
        period->setValue(90);
        child(panel, "everyDayButton")->click();  // every day: the field hides, its value stays
        QVERIFY(!period->isVisible());
        panel->presetButton(2)->click();
        child(panel, "setTaskButton")->click();
        const M_TaskCfg &t = model().M_TaskCfg[4];
        QCOMPARE(int(t.TASKID), 4);
        QCOMPARE(int(t.YEAR), 24);
        QCOMPARE(int(t.MONTH), 3);
        QCOMPARE(int(t.DAY), 5);
        QCOMPARE(int(t.HOUR), 10);
        QCOMPARE(int(t.MIN), 20);
        QCOMPARE(int(t.SEC), 30);
        QCOMPARE(int(t.TASKOPTION), 2);
        QCOMPARE(int(t.TASKPRIED), 90);
        QCOMPARE(int(t.TASKPRESETID), 2);
        QVERIFY(panel->indicator(4)->isChecked());
        QList<WireFrame> sent = m_wire.frames();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].code, uint16_t(0x0607));
        QCOMPARE(sent[0].at(4), uint8_t(4));
        QCOMPARE(sent[0].at(5), uint8_t(24));

        // A fresh panel range (a year back) must not clamp a stored task.
        model().M_TaskCfg[9] = t;
        model().M_TaskCfg[9].TASKOPTION = 3;
        model().M_TaskCfg[9].TASKPRIED = 0;
        edit->setMinimumDate(QDate::currentDate().addDays(-365));
        panel->taskButton(9)->click();
        QCOMPARE(edit->dateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
        QVERIFY(child(panel, "periodButton")->isChecked());
        QVERIFY(period->isVisible());
        QCOMPARE(period->value(), 1);
        child(panel, "setTaskButton")->click();
        QCOMPARE(int(model().M_TaskCfg[9].TASKPRIED), 1);

        // Clear Tasks: every indicator off at once.
        m_wire.clear();
        child(panel, "clearTasksButton")->click();
        for (int i = 0; i < kTaskCount; ++i)
            QVERIFY(!panel->indicator(i)->isChecked());
        sent = m_wire.frames();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].at(0), uint8_t(1));
        QCOMPARE(sent[0].at(1), uint8_t(255));

        panel->close();
        QVERIFY(child<QGroupBox>(m_misc, "workingModeGroup")->isVisible());
    }

    // Logo: phase texts, the progress labels, Load enabled by the phase,
    // and the rotation refusal.
    void logoStatus_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << 0 << "LOGO  None  ";
        QTest::newRow("capturing") << 2 << 0 << "";
        QTest::newRow("saved, switcher") << 3 << 2 << "LOGO  Saved    1920 x 1080  HDMI Switcher";
        QTest::newRow("loading") << 5 << 4 << "";
        QTest::newRow("loaded, unknown mode") << 6 << 1 << "LOGO  Loaded    1920 x 1080  Unknown (1)";
        QTest::newRow("other phase") << 9 << 0 << "LOGO  Unknown (9)";
    }
    void logoStatus()
    {
        QFETCH(int, phase);
        QFETCH(int, mode);
        QFETCH(QString, text);
        LogoSettingDlg *panel = m_misc->logoPanel();
        M_LogoCfg &logo = model().M_LogoCfg;
        logo.logoPhase = uint8_t(phase);
        logo.logoMode = mode;
        logo.logoWidth = 1920;
        logo.logoHeight = 1080;
        logo.logoProgress = 0;
        const bool running = phase == 2 || phase == 5;
        if (running)
            child(panel, "logoStartButton")->click();  // the wait is for a capture asked for here
        panel->On_SigUIRefreshLogoData(0);
        QCOMPARE(child<QLineEdit>(panel, "logoStatusEdit")->text(), text);
        // Load needs a logo the processor reports in a phase the console knows.
        QCOMPARE(child(panel, "logoLoadButton")->isEnabled(), phase != 0 && phase != 9);
        if (running) {
            QProgressDialog *dialog = panel->progress()->dialog();
            QCOMPARE(dialog->labelText(), phase == 2 ? QStringLiteral("Logo Saving") : QStringLiteral("Logo Loading"));
            QCOMPARE(dialog->value(), 0);
            logo.logoProgress = 40;
            panel->On_SigUIRefreshLogoData(0);
            QCOMPARE(dialog->value(), 40);
            QVERIFY(!panel->progress()->isWaiting());  // no time-out of its own
            panel->progress()->finish();
        }
    }

    void logoCommands()
    {
        LogoSettingDlg *panel = m_misc->logoPanel();
        model().SYSTEMWORK = 2;
        model().M_MosaicLayerCfg.M_LayerCfg[1].LAYERROTATION = 1;
        panel->On_SigUIRefreshAllCfg();
        child(panel, "logoLayer2Button")->click();  // Layer 2: rotated, refused
        child(panel, "logoStartButton")->click();
        QVERIFY(shownNotice(QStringLiteral("Layer Roation Is On,Can't Save Logo.")));
        QVERIFY(m_wire.frames().isEmpty());
        closeNotices();

        child(panel, "logoProgramButton")->click();  // Program
        child(panel, "logoLayer1Button")->click();  // Layer 1
        child(panel, "logoStartButton")->click();
        child(panel, "logoDeleteButton")->click();
        const QList<WireFrame> sent = m_wire.frames();
        QCOMPARE(sent.size(), 2);
        for (int k = 0; k < 2; ++k) {
            QCOMPARE(sent[k].code, uint16_t(0x0605));
            QCOMPARE(sent[k].at(1), uint8_t(2));  // logo mode = working mode
            QCOMPARE(sent[k].at(2), uint8_t(0));  // program
            QCOMPARE(sent[k].at(3), uint8_t(0));  // layer 1
        }
        QCOMPARE(sent[0].at(4), uint8_t(1));
        QCOMPARE(sent[1].at(4), uint8_t(7));

        model().SYSTEMWORK = 0;
        panel->On_SigUIRefreshAllCfg();
        QVERIFY(child(panel, "logoPreviewButton")->isHidden());
    }

    // Status information: the version lines and the voltage rows.
    void statusTexts()
    {
        M_VersionRecord main;
        main.version1 = 0x0102;
        main.version2 = 0x0A0B;
        main.text = QStringLiteral("Jan 7 2019 15:00:25");
        QCOMPARE(StatusInfoDlg::mainBoardText(main), QStringLiteral("Main Board: B0102 A0A0B Jan 7 2019 15:00:25"));
        M_VersionRecord ui;
        ui.version1 = 2;
        ui.version2 = 0xBEEF;
        QCOMPARE(StatusInfoDlg::uiBoardText(ui), QStringLiteral("UI Board: B0002 ABEEF "));
        QCOMPARE(StatusInfoDlg::ethBoardText(0x12), QStringLiteral("Eth Board: V0012"));
        QCOMPARE(StatusInfoDlg::voltageText(3300, 3312), QStringLiteral("Voltage,(STD: 3300 mv),3312 mv"));

        StatusInfoDlg *panel = m_misc->statusPanel();
        auto *mainLabel = child<QLabel>(panel, "mainBoardLabel");
        const QString before = mainLabel->text();
        model().M_VersionInfo.mainBoard = main;
        panel->On_SigUIRefreshMachineVer(VerInfo_Enum(2));
        QCOMPARE(mainLabel->text(), before);
        panel->On_SigUIRefreshMachineVer(VER_MAIN_BOARD);
        QCOMPARE(mainLabel->text(), StatusInfoDlg::mainBoardText(main));
        model().M_ElectricInfo.nominal[6] = 12000;
        model().M_ElectricInfo.measured[6] = 11950;
        panel->On_SigUIRefreshMachineElectric();
        QCOMPARE(panel->voltageTable()->item(6, 0)->text(), QStringLiteral("Voltage,(STD: 12000 mv),11950 mv"));

        // Opening the panel asks for the voltages; the file group stays.
        child(m_misc, "statusInfoButton")->click();
        QVERIFY(panel->isVisible());
        QVERIFY(child<QGroupBox>(m_misc, "fileGroup")->isVisible());
        const QList<WireFrame> sent = m_wire.frames();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].code, uint16_t(0x0710));
        QCOMPARE(sent[0].at(0), uint8_t(2));
        panel->close();

        // The switcher button is named by the product variant (main record only).
        model().VERFLAG = 1;
        m_misc->On_SigUIRefreshMachineVer(VER_UI_BOARD);
        QCOMPARE(child(m_misc, "switcherModeButton")->text(), QStringLiteral("HDMI Switcher"));
        m_misc->On_SigUIRefreshMachineVer(VER_MAIN_BOARD);
        QCOMPARE(child(m_misc, "switcherModeButton")->text(), QStringLiteral("DP Switcher Mode"));
        model().VERFLAG = 0;
        m_misc->On_SigUIRefreshMachineVer(VER_MAIN_BOARD);
    }
};

int main(int argc, char **argv)
{
    NetLab::reexecIsolated(argc, argv);
    QApplication app(argc, argv);
    TestSystemPages test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_system_pages.moc"
