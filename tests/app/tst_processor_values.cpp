// A whole main window (offscreen, in a private network namespace) fed with
// answers through the engine's datagram slot, as a processor that is not
// the simulator may send them:
//  - results nobody asked for here (a factory reset, a test-pattern
//    rebuild, a logo capture, a take started by another console or by the
//    processor itself) open no wait and send nothing, while the same answer
//    after the operator's own request opens the page's wait;
//  - values outside the sets the console knows show as "Unknown (n)" with
//    the control that would act on them disabled, and a known value
//    afterwards brings the page back;
//  - the Cancel of every wait follows the language.
#include "NetLab.h"
#include "../system/SystemTestUtil.h"

#include "widgets/AppResources.h"
#include "shell/ControlKeyboard.h"
#include "widgets/Language.h"
#include "shell/MainWindow.h"
#include "widgets/ProgressWait.h"
#include "widgets/TitleBar.h"
#include "discovery/DestinationDlg.h"
#include "files/AppConfig.h"
#include "inputs/InputSrcCell.h"
#include "inputs/InputSrcSetDlg.h"
#include "layout/LayerSettingDlg.h"
#include "layout/PaintCellCtrl.h"
#include "layout/PicVideoCell.h"
#include "layout/TSR_OpSetDlg.h"
#include "outputs/OpParamSet.h"
#include "picture/ColorManagementDlg.h"
#include "picture/LayerPicSetTabDlg.h"
#include "widgets/NeoSliderComb.h"
#include "picture/TSR_PicSetDlg.h"
#include "protocol/Framing.h"
#include "system/LogoSettingDlg.h"
#include "system/MiscDlg.h"
#include "system/ScheduleTaskDlg.h"
#include "video/TSR_ShowVideoDlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressDialog>
#include <QSlider>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The address every answer claims to come from; initTestCase appends a selected machine entry with
// this same address before any test sends a frame.
const QString kIp = QStringLiteral("10.77.0.5");

// A 32-byte answer payload: zeros with the given bytes at their offsets.
using Bytes = std::initializer_list<std::pair<int, int>>;
// Starts from Framing::kPayloadSize zero bytes and writes each pair's value at its offset, cut to
// its low 8 bits through uint8_t; a later pair for the same offset overwrites an earlier one.
// Offsets are expected to lie below kPayloadSize.
QByteArray payload(Bytes bytes)
{
    QByteArray p(Framing::kPayloadSize, '\0');
    for (const auto &b : bytes)
        p[b.first] = char(uint8_t(b.second));
    return p;
}

// One frame to feed in: the command code and its payload. A code of 0 serves in Unsolicited::end
// as "no end report"; such an answer is never dispatched.
struct Answer {
    uint16_t code;
    QByteArray payload;
};

// Wraps the payload in a short frame and hands the bytes straight to the middle handler's
// On_ReadData with kIp as the sender, so no socket is involved. buildShortFrame reads the payload
// from constData, so the payload must come from payload() or be as long.
void dispatch(const Answer &a)
{
    uint8_t frame[Framing::kShortFrameSize];
    Framing::buildShortFrame(frame, a.code, reinterpret_cast<const uint8_t *>(a.payload.constData()));
    GetMiddleHandler()->On_ReadData(QByteArray(reinterpret_cast<const char *>(frame), sizeof frame), kIp);
}

// Feeds the answers in list order. Order matters: a later answer overwrites what an earlier one
// set, as task0's second frame and the logo row's last report rely on.
void dispatch(const QList<Answer> &answers)
{
    for (const Answer &a : answers)
        dispatch(a);
}

// ---- Answers, by the processor's layouts -----------------------------------

Answer systemConfig(int mode, int brightLevel, int gammaMode)
{
    // Mode, bright level and gamma mode sit in bytes 1 to 3; the unknown rows reuse this with mode
    // 9, level 254 and gamma 99, while knownState sends 0, 10 and 8.
    return {0x0602, payload({{0, 0xFF}, {1, mode}, {2, brightLevel}, {3, gammaMode}})};
}

Answer mainVersion(int verFlag)
{
    // The variant flag sits in the last byte, 31; knownState sends 0 and the "product variant 7"
    // row sends 7.
    return {0x0710, payload({{0, 0}, {2, 1}, {4, 1}, {31, verFlag}})};
}

// Input ports 0-2 or 3-5: two sub-sources each, of these types.
Answer inputPorts(int first, int type0, int type1)
{
    // Three 8-byte entries follow a 4-byte header, starting at 4, 12 and 20. For k = 2, e = 20, so
    // the two types land in bytes 23 and 25. first is 0 or 3 for the two halves of six ports.
    QByteArray p = payload({{0, first}, {1, 8}, {2, 3}});
    for (int k = 0; k < 3; ++k) {
        const int e = 4 + 8 * k;
        p[e] = 2;                 // PORTNUM
        p[e + 1] = 0;             // ACTID
        p[e + 3] = char(type0);   // INPUTTYPE[0]
        p[e + 5] = char(type1);   // INPUTTYPE[1]
    }
    return {0x0612, p};
}

// Mosaic layer `layer`, kind 0: on, input `gid`, at (0, 0) 1920 x 1080.
Answer mosaicLayer(int layer, int gid, int rotation = 0)
{
    // Width and height are written as 32-bit values at offsets 24 and 28 after the byte pairs,
    // because 1920 and 1080 do not fit in the single bytes that payload() writes.
    QByteArray p = payload({{0, 0}, {1, 0}, {2, layer}, {3, 0}, {4, 1}, {7, gid}, {10, 64}, {11, rotation}});
    Framing::writeU32(reinterpret_cast<uint8_t *>(p.data()) + 24, 1920);
    Framing::writeU32(reinterpret_cast<uint8_t *>(p.data()) + 28, 1080);
    return {0x0661, p};
}

// Mosaic layer picture (kind 1) with a colour-temperature mode.
Answer mosaicPicture(int layer, int colourTempMode)
{
    // Same code as mosaicLayer; byte 3 = 1 instead of 0 selects the picture kind. The
    // colour-temperature mode sits in byte 9.
    return {0x0661, payload({{0, 0}, {2, layer}, {3, 1}, {4, 50}, {5, 50}, {6, 50}, {9, colourTempMode}})};
}

Answer hdmiSettings(int colourSpace)
{
    // The colour space sits in byte 1; knownState sends 0 and the unknown row sends 5.
    return {0x0635, payload({{0, 0xFF}, {1, colourSpace}})};
}

Answer logo(int mode, int phase, int progress)
{
    // Mode, phase and progress sit in bytes 1, 4 and 5. The rows use phases 2 and 3 for capture, 5
    // and 6 for load, and 9 as an unknown phase.
    return {0x0606, payload({{0, 0}, {1, mode}, {4, phase}, {5, progress}, {10, 0x80}, {11, 7}, {12, 0x38}, {13, 4}})};
}

// Task slot 0 with a frequency and a preset, then the schedule switch that
// makes the panel redraw.
QList<Answer> task0(int option, int preset)
{
    // Two frames under one code. The first, with byte 0 = 0, is slot 0, carrying the frequency in
    // byte 11 and the preset in byte 15. The second, with byte 0 = 2, is the schedule switch that
    // makes the panel redraw, so it has to come last.
    return {{0x0608, payload({{0, 0}, {1, 12}, {2, 1}, {4, 0}, {5, 24}, {6, 5}, {7, 6}, {8, 12},
                              {11, option}, {12, 5}, {15, preset}})},
            {0x0608, payload({{0, 2}, {1, 1}})}};
}

// The result sits in byte 1: the rows use 0 as the report that opens the wait and 1 as the one
// that ends it.
Answer factoryReset(int result) { return {0x05F1, payload({{0, 0}, {1, result}})}; }
// The percent sits in byte 3; 100 is the row's end report.
Answer patternRebuild(int percent) { return {0x05F1, payload({{0, 1}, {1, 0}, {2, 1}, {3, percent}})}; }
// Same layout as patternRebuild, but with byte 2 = 0; the rebuild row dispatches it before
// clicking so that the rebuild button is offered.
Answer patternReady() { return {0x05F1, payload({{0, 1}, {1, 0}, {2, 0}})}; }
// The status sits in byte 4: 1 starts a take and 0 ends it, the same value init and cleanup pass
// to On_SigUIRefreshTakeStatus.
Answer takeStatus(int status) { return {0x0701, payload({{4, status}})}; }

// What a well-behaved processor of the HDMI variant reports.
QList<Answer> knownState()
{
    // The baseline that every check(this, false) expects. For example, systemConfig(0, 10, 8)
    // gives a brightness edit of "10", and task0(1, 2) leaves onlyOnceButton and preset "2"
    // checked; dispatching it again after an unknown value must bring these back.
    QList<Answer> a{mainVersion(0), systemConfig(0, 10, 8), inputPorts(0, 2, 1), inputPorts(3, 2, 1),
                    mosaicLayer(0, 0), mosaicPicture(0, 0), hdmiSettings(0), logo(0, 3, 100)};
    a << task0(1, 2);
    return a;
}

template <typename T = QPushButton>
T *child(QObject *parent, const char *name)
{
    // findChild searches recursively by object name. qFatal aborts the whole run rather than
    // failing one row, so a renamed widget stops every test.
    T *w = parent->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no child %s", name);
    return w;
}

QStringList checkedOf(const QList<QAbstractButton *> &buttons)
{
    // Returns the object names of the checked buttons, in list order. An empty list is how the
    // unknown rows assert that no choice is shown as selected.
    QStringList out;
    for (QAbstractButton *b : buttons)
        if (b->isChecked())
            out << b->objectName();
    return out;
}

} // namespace

// One MainWindow serves every test function. init resets the model and replays knownState before
// each function, and cleanup closes whatever a function left open.
class TestProcessorValues : public QObject
{
    Q_OBJECT

    QTemporaryDir m_appDir;
    // Installed before the window is made and cleared at the end of init; an empty frames() list
    // is the proof that an unsolicited answer sent nothing.
    RecordingWire m_wire;
    // Held in a unique_ptr so that cleanupTestCase can destroy the window before it resets the
    // application directory.
    std::unique_ptr<MainWindow> m_window;

    // The middle handler's current model; init assigns a fresh MData to it so that no value from
    // an earlier row survives.
    MData &model() { return *GetMiddleHandler()->currentModel(); }
    MiscDlg *misc() const { return m_window->systemPage(); }
    TSR_OpSetDlg *layout() const { return m_window->layoutPage(); }
    OpParamSet *outputs() const { return layout()->outputPage(); }
    LayerSettingDlg *layers() const { return layout()->layerPanel(); }
    TSR_PicSetDlg *picture() const { return m_window->picturePage(); }

public:
    // Whether the wait of a 9d row is open (a running wait of the page).
    bool miscWaitOpen() const { return misc()->progressWait()->isActive(); }
    // The logo panel has its own progress wait, separate from the page's wait that miscWaitOpen
    // reads.
    bool logoWaitOpen() const { return misc()->logoPanel()->progress()->isActive(); }
    // Either a visible take progress or a progress value below 100 counts as open. After init's
    // On_SigUIRefreshTakeStatus(0), both must be clear for a row's first check to pass.
    bool takeWaitOpen() const { return layers()->takeProgress()->isVisible() || layers()->progressValue() < 100; }

private slots:
    void initTestCase()
    {
        // reexecIsolated in main sets the flag only once the process runs inside "unshare -n", so
        // without it nothing here runs and every test skips.
        if (!NetLab::isolated())
            QSKIP("the main window searches for machines; no private network namespace could be made "
                  "here (needs root or user namespaces)");
        initAppResources();
        // Static so the directory outlives this function. XDG_CONFIG_HOME points Qt's per-user
        // settings into it, so the window reads and writes no real user configuration.
        static QTemporaryDir userConfig;
        qputenv("XDG_CONFIG_HOME", userConfig.path().toLocal8Bit());
        AppConfig::setApplicationDir(m_appDir.path());
        m_wire.install();
        // Constructed after the wire is installed and the application directory is set.
        m_window.reset(new MainWindow);
        // Stopped right after construction so that the status timer cannot fire during the tests.
        m_window->statusTimer()->stop();
        m_window->show();
        // The start-up search has its own wait: let it end first.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->destinationPage()->progressWait()->isActive(), 60000);
        // A selected entry at kIp, the address dispatch gives as the sender of every answer.
        MachineEntry entry;
        entry.IP = kIp;
        entry.selected = true;
        GetMiddleHandler()->machineList().append(entry);
    }

    void init()
    {
        // The page shows a processor it knows all about; nothing is waiting.
        model() = MData();
        // The baseline answers can themselves move waits; for example, logo(0, 3, 100) is a logo
        // report. So every wait is finished afterwards, and the wire is cleared last so that
        // nothing sent during setup is counted.
        dispatch(knownState());
        misc()->progressWait()->finish();
        misc()->logoPanel()->progress()->finish();
        layers()->On_SigUIRefreshTakeStatus(0);
        m_wire.clear();
    }

    void cleanup()
    {
        // Finishing every wait and closing notices here keeps a failed row from leaving a wait
        // open for the next one.
        closeNotices();
        misc()->progressWait()->finish();
        misc()->logoPanel()->progress()->finish();
        layers()->On_SigUIRefreshTakeStatus(0);
    }

    void cleanupTestCase()
    {
        // The window goes first, while the application directory it was given still holds.
        m_window.reset();
        AppConfig::setApplicationDir(QString());
    }

    // A result that nobody asked for here opens no wait, shows nothing and
    // sends nothing; after the operator's own request the same answer
    // opens the page's wait.
    void unsolicitedResultsOpenNoWait_data()
    {
        QTest::addColumn<int>("row");
        // One data row per table entry, named after it. Only the index travels as data; the row
        // itself is looked up again in the test.
        for (int k = 0; k < int(unsolicited().size()); ++k)
            QTest::newRow(unsolicited()[size_t(k)].name) << k;
    }
    void unsolicitedResultsOpenNoWait()
    {
        QFETCH(int, row);
        const Unsolicited &r = unsolicited()[size_t(row)];
        // First half: all of the job's reports arrive with no request from this console.
        dispatch(r.answers);
        QVERIFY2(!(this->*r.waitOpen)(), "a wait opened for a result nobody asked for");
        QVERIFY(!shownNotice());
        // Any modal widget fails the row, naming its class and its parent's class so the page that
        // raised it can be found.
        if (QWidget *modal = QApplication::activeModalWidget())
            QFAIL(qPrintable(QStringLiteral("modal %1 (%2) is up").arg(modal->metaObject()->className(),
                                                                       modal->parent() ? modal->parent()->metaObject()->className() : QString())));
        QVERIFY(m_wire.frames().isEmpty());

        // Rows without ask check only the unsolicited half.
        if (!r.ask)
            return;
        // The ask lambdas may use QVERIFY. Inside a lambda, that returns only from the lambda, but
        // the failure is still recorded for the row.
        r.ask(this);
        dispatch(r.answers.first());
        QVERIFY2((this->*r.waitOpen)(), "the operator's own request opened no wait");
        // The rest of the job's reports move the wait; its end closes it.
        dispatch(r.answers.mid(1));
        // Only rows with an end report check that the wait closes again.
        if (r.end.code != 0) {
            dispatch(r.end);
            QVERIFY(!(this->*r.waitOpen)());
        }
    }

    // The processor's report of a job's end that nobody asked for leaves
    // the wait the operator started alone.
    void unsolicitedEndsLeaveTheOperatorsWait()
    {
        // Backup mode opens the page's wait until the processor answers. Every unsolicited end
        // report that follows must leave this wait running, and its label unchanged.
        child(misc(), "backupModeButton")->click();  // backup mode: waits for the processor
        ProgressWait *wait = misc()->progressWait();
        QVERIFY(wait->isWaiting());
        dispatch({factoryReset(1), patternRebuild(100), logo(0, 3, 100), takeStatus(0)});
        QVERIFY(wait->isWaiting());
        QCOMPARE(wait->dialog()->labelText(), QStringLiteral("Switch Work Mode..."));
    }

    // Values outside the sets the console knows: shown as what they are,
    // the controls that would act on them disabled; the known value the
    // processor reports next brings the page back.
    void unknownValuesShowAsUnknown_data()
    {
        QTest::addColumn<int>("row");
        for (int k = 0; k < int(unknownValues().size()); ++k)
            QTest::newRow(unknownValues()[size_t(k)].name) << k;
    }
    void unknownValuesShowAsUnknown()
    {
        QFETCH(int, row);
        const UnknownValue &r = unknownValues()[size_t(row)];
        // The baseline is checked first. QCOMPARE inside the check lambda returns only from the
        // lambda, so currentTestFailed is tested after each call to stop at the first failing
        // stage.
        r.check(this, false);
        if (QTest::currentTestFailed())
            return;
        dispatch(r.answers);
        r.check(this, true);
        if (QTest::currentTestFailed())
            return;
        // Replaying the baseline must undo the unknown state: disabled controls become enabled
        // again and the known texts return.
        dispatch(knownState());
        r.check(this, false);
    }

    // The Cancel of every wait of the window (and of the preview window)
    // speaks the language chosen, after the change and back.
    void cancelFollowsTheLanguage()
    {
        // Collects the progress dialogs of both the main window and the preview window; at least
        // six are expected.
        QList<QProgressDialog *> dialogs = m_window->findChildren<QProgressDialog *>();
        dialogs << m_window->videoWindow()->findChildren<QProgressDialog *>();
        QVERIFY(dialogs.size() >= 6);
        auto cancelTexts = [&dialogs] {
            QStringList texts;
            for (QProgressDialog *d : dialogs) {
                auto *cancel = d->findChild<QPushButton *>();
                texts << (cancel ? cancel->text() : QStringLiteral("<none>"));
            }
            texts.removeDuplicates();
            return texts;
        };
        QVERIFY(Language::apply(LANGUAGE_CHINESE));
        const QString chinese = QCoreApplication::translate("ProgressWait", "Cancel");
        // The Chinese translation is pinned to a literal, so a missing translation fails here
        // instead of comparing English with English.
        QCOMPARE(chinese, QStringLiteral("取消"));
        QTRY_COMPARE(cancelTexts(), QStringList{chinese});
        QVERIFY(Language::apply(LANGUAGE_CHINESE_TRAD));
        QTRY_COMPARE(cancelTexts(), QStringList{QCoreApplication::translate("ProgressWait", "Cancel")});
        QVERIFY(Language::apply(LANGUAGE_ENGLISH));
        // English is compared with the literal, proving the texts go back after the change.
        QTRY_COMPARE(cancelTexts(), QStringList{QStringLiteral("Cancel")});
    }

private:
    // ---- Results nobody asked for -------------------------------------------

    struct Unsolicited {
        const char *name;
        // ask runs between the first answer and the rest of the list, so the first entry must be
        // the report that opens the wait.
        QList<Answer> answers;     // the job's reports, first the one that opens the wait
        Answer end;                // the report that ends it (code 0: none)
        // A null ask marks a row that has only the unsolicited half.
        std::function<void(TestProcessorValues *)> ask;
        // Called through this->*waitOpen; one of the three public wait predicates.
        bool (TestProcessorValues::*waitOpen)() const;
    };

    static const std::vector<Unsolicited> &unsolicited()
    {
        // Built once on first use; both the data function and the test read this same vector by
        // index.
        static const std::vector<Unsolicited> rows{
            {"factory reset", {factoryReset(0)}, factoryReset(1),
             [](TestProcessorValues *t) {
                 // Clicks the button and answers Ok in the confirmation it raises.
                 QVERIFY(clickAndAnswer(child(t->misc(), "factoryResetButton"), QDialogButtonBox::Ok));
             },
             &TestProcessorValues::miscWaitOpen},
            {"factory reset done alone", {factoryReset(1)}, {0, {}}, nullptr,
             &TestProcessorValues::miscWaitOpen},
            {"test pattern rebuild", {patternRebuild(0), patternRebuild(30), patternRebuild(60)},
             patternRebuild(100),
             [](TestProcessorValues *t) {
                 dispatch(patternReady());  // the rebuild button is offered
                 child(t->misc(), "rebuildPatternButton")->click();
             },
             &TestProcessorValues::miscWaitOpen},
            {"test pattern rebuild under way", {patternRebuild(40)}, {0, {}}, nullptr,
             &TestProcessorValues::miscWaitOpen},
            {"logo capture", {logo(0, 2, 0), logo(0, 2, 50)}, logo(0, 3, 100),
             [](TestProcessorValues *t) { child(t->misc()->logoPanel(), "logoStartButton")->click(); },
             &TestProcessorValues::logoWaitOpen},
            {"logo load", {logo(0, 5, 0), logo(0, 5, 50)}, logo(0, 6, 100),
             [](TestProcessorValues *t) { child(t->misc()->logoPanel(), "logoLoadButton")->click(); },
             &TestProcessorValues::logoWaitOpen},
            {"take", {takeStatus(1)}, takeStatus(0),
             [](TestProcessorValues *t) { t->layers()->on_TakeBtn_clicked(); },
             &TestProcessorValues::takeWaitOpen},
            {"take by the keyboard's take keys", {takeStatus(1)}, takeStatus(0),
             [](TestProcessorValues *t) {
                 // Sets one bit per key in the keyboard report: byte key / 8, bit key % 8. For a
                 // key of 10, that is byte 1, bit 2. Both take keys are set in one report.
                 QByteArray report(ControlKeyboard::kReportBytes, '\0');
                 report[ControlKeyboard::KeyTakeA / 8] = char(report.at(ControlKeyboard::KeyTakeA / 8) |
                                                              1 << ControlKeyboard::KeyTakeA % 8);
                 report[ControlKeyboard::KeyTakeB / 8] = char(report.at(ControlKeyboard::KeyTakeB / 8) |
                                                              1 << ControlKeyboard::KeyTakeB % 8);
                 t->m_window->keyboard()->handleReport(report);
             },
             &TestProcessorValues::takeWaitOpen},
        };
        return rows;
    }

    // ---- Values outside the enumerations -------------------------------------

    struct UnknownValue {
        const char *name;
        QList<Answer> answers;
        std::function<void(TestProcessorValues *, bool unknown)> check;
    };

    static const std::vector<UnknownValue> &unknownValues()
    {
        // Each check takes unknown = false for the baseline and true after the row's answers, so
        // one lambda states both expectations.
        static const std::vector<UnknownValue> rows{
            {"product variant 7", {mainVersion(7), systemConfig(2, 10, 8)},
             [](TestProcessorValues *t, bool unknown) {
                 // The outputs page and the system page each have their own "switcherModeButton";
                 // each is found under its own parent.
                 QPushButton *switcher = child(t->outputs(), "switcherModeButton");
                 QPushButton *hdmiMode = child(t->outputs(), "HDMIMODEBTN");
                 QPushButton *miscSwitcher = child(t->misc(), "switcherModeButton");
                 if (unknown) {
                     QCOMPARE(switcher->text(), QStringLiteral("Unknown (7)"));
                     QCOMPARE(hdmiMode->text(), QStringLiteral("Unknown (7)"));
                     QCOMPARE(miscSwitcher->text(), QStringLiteral("Unknown (7)"));
                     // Title bar label 3 combines the mode text with "DVI"; an unknown variant
                     // replaces the mode part.
                     QCOMPARE(t->m_window->titleBar()->labelText(3), QStringLiteral("Unknown (7): DVI"));
                 } else {
                     QCOMPARE(switcher->text(), QStringLiteral("HDMI Switcher"));
                     QCOMPARE(hdmiMode->text(), QStringLiteral("HDMI"));
                     QCOMPARE(miscSwitcher->text(), QStringLiteral("HDMI Switcher"));
                     QCOMPARE(t->m_window->titleBar()->labelText(3), QStringLiteral("Mosaic Mode: DVI"));
                 }
                 QCOMPARE(switcher->isEnabled(), !unknown);
                 QCOMPARE(hdmiMode->isEnabled(), !unknown);
                 QCOMPARE(miscSwitcher->isEnabled(), !unknown);
             }},
            {"working mode 9", {systemConfig(9, 10, 8)},
             [](TestProcessorValues *t, bool unknown) {
                 QCOMPARE(t->m_window->titleBar()->labelText(3),
                          unknown ? QStringLiteral("Unknown (9): DVI") : QStringLiteral("Mosaic Mode: DVI"));
                 const QList<QAbstractButton *> modes{child(t->outputs(), "mosaicModeButton"),
                                                      child(t->outputs(), "switcherModeButton"),
                                                      child(t->outputs(), "backupModeButton")};
                 // An unknown working mode leaves all three mode buttons unchecked, not just the
                 // one for mode 9.
                 QCOMPARE(checkedOf(modes), unknown ? QStringList() : QStringList{"mosaicModeButton"});
                 QCOMPARE(child<QGroupBox>(t->outputs(), "MosaicGroup")->isEnabled(), !unknown);
                 QCOMPARE(child(t->outputs(), "arrangeHorizontalButton")->isEnabled(), !unknown);
                 QCOMPARE(child(t->outputs(), "DVIMODEBTN")->isEnabled(), !unknown);
             }},
            {"input signal type 9", {inputPorts(0, 9, 1), inputPorts(3, 2, 1)},
             [](TestProcessorValues *t, bool unknown) {
                 InputSrcCell *cell = t->m_window->inputPage()->cell(0);
                 QCOMPARE(cell->sourceLabel(),
                          unknown ? QStringLiteral("Input 1:Unknown (9) ") : QStringLiteral("Input 1:HDMI "));
                 QCOMPARE(cell->subCellText(0), unknown ? QStringLiteral("? 9") : QStringLiteral("HDMI"));
                 QCOMPARE(cell->isSubCellEnabled(0), !unknown);
                 // Sub-source 1 keeps its known type and stays enabled, so only the unknown
                 // sub-source is disabled.
                 QCOMPARE(cell->subCellText(1), QStringLiteral("DVI"));
                 QVERIFY(cell->isSubCellEnabled(1));
             }},
            {"layer source 255", {mosaicLayer(0, 255)},
             [](TestProcessorValues *t, bool unknown) {
                 QCOMPARE(t->layout()->canvas()->layerCell(0)->title(),
                          unknown ? QStringLiteral("Layer 1: Unknown (255)") : QStringLiteral("Layer 1: Input  1HDMI"));
                 QComboBox *list = t->layers()->inputList();
                 QCOMPARE(list->currentText(),
                          unknown ? QStringLiteral("Unknown (255)") : QStringLiteral("Input 1:HDMI "));
                 auto *items = qobject_cast<QStandardItemModel *>(list->model());
                 QVERIFY(items);
                 QCOMPARE(bool(items->item(list->currentIndex())->flags() & Qt::ItemIsEnabled), !unknown);
                 // The unknown source is added to the list as one extra, disabled item, taking it
                 // from 8 entries to 9.
                 QCOMPARE(list->count(), unknown ? 9 : 8);
             }},
            {"tile 9 as a layer source",
             {{0x0661, [] {
                   // Starts from a known layer and overrides bytes 5 and 6 as the inline comments
                   // say. Only the payload is returned, because the code 0x0661 is written in the
                   // row itself.
                   Answer a = mosaicLayer(0, 0);
                   a.payload[5] = 1;  // tile
                   a.payload[6] = 9;  // tile 10
                   return a.payload;
               }()}},
             [](TestProcessorValues *t, bool unknown) {
                 QCOMPARE(t->layout()->canvas()->layerCell(0)->title(),
                          unknown ? QStringLiteral("Layer 1: Unknown (9)") : QStringLiteral("Layer 1: Input  1HDMI"));
                 QCOMPARE(t->layers()->inputList()->currentText(),
                          unknown ? QStringLiteral("Unknown (9)") : QStringLiteral("Input 1:HDMI "));
             }},
            {"layer rotation 9", {mosaicLayer(0, 0, 9)},
             [](TestProcessorValues *t, bool unknown) {
                 QList<QAbstractButton *> rotations;
                 // Rotation buttons for values 0 to 7. With value 9, none is checked; the known
                 // value 0 checks exactly button 0.
                 for (int v = 0; v < 8; ++v)
                     rotations << t->layers()->rotationButton(v);
                 QCOMPARE(checkedOf(rotations).size(), unknown ? 0 : 1);
                 if (!unknown)
                     QVERIFY(t->layers()->rotationButton(0)->isChecked());
             }},
            {"brightness level 254", {systemConfig(0, 254, 8)},
             [](TestProcessorValues *t, bool unknown) {
                 NeoSliderComb *level = t->picture()->brightLevelSlider();
                 // The edit shows the raw value as "Unknown (254)", and both the slider and the
                 // edit are disabled so the value cannot be sent back.
                 QCOMPARE(level->edit()->text(), unknown ? QStringLiteral("Unknown (254)") : QStringLiteral("10"));
                 QCOMPARE(level->slider()->isEnabled(), !unknown);
                 QCOMPARE(level->edit()->isEnabled(), !unknown);
             }},
            {"colour scene 99", {systemConfig(0, 10, 99)},
             [](TestProcessorValues *t, bool unknown) {
                 QList<QAbstractButton *> scenes;
                 for (int n = 0; n < ColorManagementDlg::kSceneCount; ++n)
                     scenes << t->picture()->colorManagement()->sceneButton(n);
                 // Scene buttons are named by their index; the baseline gamma mode checks only
                 // "0".
                 QCOMPARE(checkedOf(scenes), unknown ? QStringList() : QStringList{"0"});
                 QCOMPARE(t->picture()->colorManagement()->gammaSlider()->slider()->isEnabled(), !unknown);
             }},
            {"colour temperature mode 99", {mosaicPicture(0, 99)},
             [](TestProcessorValues *t, bool unknown) {
                 auto *list = child<QComboBox>(t->picture()->tab(0), "colorTempCombo");
                 // The unknown mode leaves the combo with no selection (index -1) and shows it
                 // only as placeholder text.
                 QCOMPARE(list->currentIndex(), unknown ? -1 : 0);
                 QCOMPARE(list->placeholderText(), unknown ? QStringLiteral("Unknown (99)") : QString());
             }},
            {"HDMI colour space 5", {hdmiSettings(5)},
             [](TestProcessorValues *t, bool unknown) {
                 const QList<QAbstractButton *> spaces{child(t->outputs(), "colorSpaceRgbButton"),
                                                       child(t->outputs(), "colorSpaceYuvButton")};
                 QCOMPARE(checkedOf(spaces), unknown ? QStringList() : QStringList{"colorSpaceRgbButton"});
             }},
            {"logo mode 1, phase 9", {logo(1, 6, 100), logo(1, 9, 100)},
             [](TestProcessorValues *t, bool unknown) {
                 // The row's answers end with phase 9. During the unknown check, a phase-6 report
                 // shows the unknown mode 1 as "Unknown (1)", and phase 9 is then replayed so that
                 // the state matches the row's answers again before knownState.
                 LogoSettingDlg *panel = t->misc()->logoPanel();
                 QCOMPARE(child<QLineEdit>(panel, "logoStatusEdit")->text(),
                          unknown ? QStringLiteral("LOGO  Unknown (9)")
                                  : QStringLiteral("LOGO  Saved    1920 x 1080  Mosaic Mode"));
                 QCOMPARE(child(panel, "logoLoadButton")->isEnabled(), !unknown);
                 if (unknown) {
                     dispatch(logo(1, 6, 100));
                     QCOMPARE(child<QLineEdit>(panel, "logoStatusEdit")->text(),
                              QStringLiteral("LOGO  Loaded    1920 x 1080  Unknown (1)"));
                     dispatch(logo(1, 9, 100));
                 }
             }},
            {"task frequency 7 and preset 40", task0(7, 40),
             [](TestProcessorValues *t, bool unknown) {
                 ScheduleTaskDlg *panel = t->misc()->schedulePanel();
                 const QList<QAbstractButton *> frequencies{child(panel, "skipButton"), child(panel, "onlyOnceButton"),
                                                            child(panel, "everyDayButton"), child(panel, "periodButton")};
                 QCOMPARE(checkedOf(frequencies), unknown ? QStringList() : QStringList{"onlyOnceButton"});
                 QList<QAbstractButton *> presets;
                 // kPresetSlots buttons, named by their index; the baseline preset 2 checks only
                 // "2".
                 for (int k = 0; k < kPresetSlots; ++k)
                     presets << panel->presetButton(k);
                 QCOMPARE(checkedOf(presets), unknown ? QStringList() : QStringList{"2"});
                 // With an unknown frequency or preset, Set is disabled so the task cannot be
                 // saved back.
                 QCOMPARE(child(panel, "setTaskButton")->isEnabled(), !unknown);  // Set
             }},
        };
        return rows;
    }
};

int main(int argc, char *argv[])
{
    // Must run before QApplication starts any thread. If it re-runs the executable inside "unshare
    // -n", nothing after this line runs in the current process; otherwise the tests continue and
    // initTestCase skips them.
    NetLab::reexecIsolated(argc, argv);
    QApplication app(argc, argv);
    TestProcessorValues test;
    // Lets QtTest resolve test data paths against this source file's directory.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_processor_values.moc"
