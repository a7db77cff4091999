// The main window: working-mode text, status icons, navigation titles,
// language switching, start-up with and without a project, and the exit
// question with the project save.
#include "widgets/AppStyle.h"
#include "NetLab.h"
#include "ShellTestUtil.h"

#include "widgets/AppResources.h"
#include "widgets/Language.h"
#include "widgets/CustomMsgBox.h"
#include "shell/MainWindow.h"
#include "widgets/TitleBar.h"
#include "files/AppConfig.h"
#include "files/ProjectFile.h"
#include "inputs/EdidDlg.h"
#include "inputs/HDMIRGBColorDlg.h"
#include "inputs/ImageCrop.h"
#include "inputs/InputSrcSetDlg.h"
#include "discovery/DestinationDlg.h"
#include "layout/ChromaKeyDlg.h"
#include "layout/LayerZoomDlg.h"
#include "layout/TSR_LayerGroupDlg.h"
#include "layout/TSR_OpSetDlg.h"
#include "outputs/OutputResoDlg.h"
#include "system/MiscDlg.h"
#include "system/PresetDlg.h"
#include "system/LogoSettingDlg.h"
#include "system/ScheduleTaskDlg.h"
#include "system/StatusInfoDlg.h"
#include "layout/PaintCellCtrl.h"
#include "layout/PicVideoCell.h"
#include "picture/TSR_PicSetDlg.h"
#include "widgets/NeoSliderComb.h"
#include "protocol/MiddleHandler.h"
#include "video/TSR_ShowVideoDlg.h"
#include "video/VideoPlayer.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

#ifdef Q_OS_LINUX
#include <sched.h>
#include <sys/mount.h>
#endif

namespace {
const QString kNetworkError = QStringLiteral(":/res/Image/network-error.png");
const QString kRx = QStringLiteral(":/res/Image/netstatus-rx.png");
const QString kTx = QStringLiteral(":/res/Image/netstatus-tx.png");
const QString kSyncLock = QStringLiteral(":/res/Image/tongbu.png");
const QString kMarker = QStringLiteral("marker");

QString translated(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

// The visible non-modal "Tips" boxes whose text contains part.
int shownBoxes(const QString &part)
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets() + QApplication::allWidgets())
        if (auto *box = qobject_cast<CustomMsgBox *>(w))
            n += box->isVisible() && box->text().contains(part);
    return n / 2;  // every box is both a top-level and a widget
}

// Makes dir read-only for this process, also for root: a read-only bind
// mount in a mount namespace of the test's own. False where none can be made.
bool makeReadOnly(const QString &dir)
{
#ifdef Q_OS_LINUX
    static const bool ownNamespace =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    const QByteArray native = QFile::encodeName(dir);
    return ownNamespace && ::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) == 0
           && ::mount(nullptr, native.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0
           && !QFileInfo(dir).isWritable();
#else
    Q_UNUSED(dir);
    return false;
#endif
}

void undoReadOnly(const QString &dir)
{
#ifdef Q_OS_LINUX
    ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
#else
    Q_UNUSED(dir);
#endif
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_appDir;
    std::unique_ptr<MainWindow> m_window;

    // A window on a fresh application folder (no configuration, no PRO.xml
    // unless the test put them there first).
    MainWindow *makeWindow()
    {
        m_window.reset(new MainWindow);
        m_window->statusTimer()->stop();  // the tests tick by hand
        return m_window.get();
    }

    void needPrivateNetwork()
    {
        if (!NetLab::isolated())
            QSKIP("the main window searches for machines; no private network namespace "
                  "could be made here (needs root or user namespaces)");
    }

    // GStreamer's core library is mapped into this process.
    static bool videoLibraryLoaded()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgstreamer-1.0");
    }

private slots:
    void initTestCase()
    {
        initAppResources();
        // Keep the per-user configuration of this machine out of the tests.
        static QTemporaryDir userConfig;
        qputenv("XDG_CONFIG_HOME", userConfig.path().toLocal8Bit());
    }

    void init()
    {
        m_appDir.reset(new QTemporaryDir);
        AppConfig::setApplicationDir(m_appDir->path());
        // Settings of the test's own, new for every test.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_appDir->filePath(QStringLiteral("config"))));
        GetMiddleHandler()->machineList().clear();
        GetMiddleHandler()->defaultModel() = MData();
    }

    void cleanup()
    {
        if (m_window)
            m_window->hide();
        m_window.reset();
        AppConfig::setApplicationDir(QString());
    }

    void workingModeText_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("outputMode");
        QTest::addColumn<int>("verFlag");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mosaic dvi") << 0 << 0 << 0 << "Mosaic Mode: DVI";
        QTest::newRow("mosaic hdmi") << 0 << 1 << 0 << "Mosaic Mode: HDMI";
        QTest::newRow("mosaic dp") << 0 << 1 << 1 << "Mosaic Mode: DP";
        QTest::newRow("backup dvi") << 4 << 0 << 4 << "Backup Mode: DVI";
        QTest::newRow("hdmi switcher hdmi") << 2 << 1 << 0 << "HDMI Switcher: HDMI";
        QTest::newRow("dp switcher dp") << 2 << 1 << 1 << "DP Switcher Mode: DP";
        QTest::newRow("switcher hdmi alone") << 2 << 1 << 4 << "Switcher Mode";
        QTest::newRow("switcher dvi") << 2 << 0 << 4 << "Switcher Mode: DVI";
        // Values the console has no name for show as what they are.
        QTest::newRow("switcher unknown variant") << 2 << 0 << 3 << "Unknown (3): DVI";
        QTest::newRow("switcher unknown variant hdmi") << 2 << 1 << 3 << "Unknown (3)";
        QTest::newRow("mode 1 dvi") << 1 << 0 << 0 << "Unknown (1): DVI";
        QTest::newRow("mode 3 dvi") << 3 << 0 << 0 << "Unknown (3): DVI";
        QTest::newRow("output mode 2") << 0 << 2 << 0 << "Mosaic Mode: Unknown (2)";
    }

    void workingModeText()
    {
        QFETCH(int, mode);
        QFETCH(int, outputMode);
        QFETCH(int, verFlag);
        QFETCH(QString, expected);
        Language::apply(3);  // source texts
        MData model;
        model.SYSTEMWORK = mode;
        model.M_OutputData.OUTPUTMODE = outputMode;
        model.VERFLAG = uint8_t(verFlag);
        QCOMPARE(MainWindow::workingModeText(model), expected);
    }

    // First start: no configuration file and no PRO.xml.
    void startWithoutProject()
    {
        needPrivateNetwork();
        MainWindow *w = makeWindow();
        QCOMPARE(w->size(), QSize(1366, 768));
        QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"))->currentWidget(),
                 static_cast<QWidget *>(w->layoutPage()));
        QCOMPARE(w->layoutPage()->pageMode(), 0);
        QVERIFY(w->navigationButtons().at(1)->isChecked());
        QCOMPARE(w->titleBar()->labelText(0), QStringLiteral("LED-Q7200"));
        QCOMPARE(w->titleBar()->labelText(1), QStringLiteral("OUTPUT"));
        QCOMPARE(w->titleBar()->labelText(3), QStringLiteral("Mosaic Mode: DVI"));
        QCOMPARE(w->titleBar()->statusIcon(2), kNetworkError);
        // Every group box of the layout page, shown or hidden, has its frame
        // from the style sheets from the start: styling it once more changes
        // nothing (the panels' stack, and so the canvas, keep their heights).
        QHash<QGroupBox *, QMargins> frames;
        for (QGroupBox *box : w->layoutPage()->findChildren<QGroupBox *>())
            frames.insert(box, box->contentsMargins());
        QVERIFY(frames.size() > 5);
        AppStyle::settleLateWidget(w->layoutPage());
        for (auto it = frames.cbegin(); it != frames.cend(); ++it)
            QVERIFY2(it.key()->contentsMargins() == it.value(), qPrintable(it.key()->objectName()));
        // What the first screen does not show is built on first use; the
        // video library is not even loaded (the first window of this test
        // program that asks for the preview is below).
        QVERIFY(!w->builtVideoWindow());
        QVERIFY(!videoLibraryLoaded());
        QVERIFY(w->findChildren<OutputResoDlg *>().isEmpty());
        QVERIFY(w->findChildren<LayerZoomDlg *>().isEmpty());
        QVERIFY(w->findChildren<ChromaKeyDlg *>().isEmpty());
        QVERIFY(w->findChildren<TSR_LayerGroupDlg *>().isEmpty());
        QVERIFY(w->findChildren<ImageCrop *>().isEmpty());
        QVERIFY(w->findChildren<EdidDlg *>().isEmpty());
        QVERIFY(w->findChildren<HDMIRGBColorDlg *>().isEmpty());
        QVERIFY(w->findChildren<TSR_PicSetDlg *>().isEmpty());
        QVERIFY(w->findChildren<PresetDlg *>().isEmpty());
        QVERIFY(w->findChildren<StatusInfoDlg *>().isEmpty());
        QVERIFY(w->findChildren<LogoSettingDlg *>().isEmpty());
        QVERIFY(w->findChildren<ScheduleTaskDlg *>().isEmpty());
        // Built late, the pages take their places in navigation order.
        auto *stack = w->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
        for (int nav : {4, 0, 2, 6, 5, 3, 1})
            w->navigationButtons().at(nav)->click();
        const QList<QWidget *> order = {static_cast<QWidget *>(w->picturePage()), w->layoutPage(), w->inputPage(),
                                        w->presetPage(), w->destinationPage(), w->systemPage()};
        QCOMPARE(stack->count(), order.size());
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(stack->widget(i), order[i]);
        QCOMPARE(stack->currentWidget(), static_cast<QWidget *>(w->layoutPage()));
        QVERIFY(!w->videoWindow()->parent());
        QVERIFY(videoLibraryLoaded());
        QVERIFY(!w->videoWindow()->isVisible());
        QCOMPARE(w->videoWindow()->geometry(), QRect(683, 50, 683, 359));
        QVERIFY(!qApp->styleSheet().isEmpty());
    }

    // The remembered project is gone: PRO.xml beside the program is loaded.
    void startFallsBackToProXml()
    {
        needPrivateNetwork();
        MData backup;
        backup.SYSTEMWORK = BACKUP_MODE;
        backup.M_OutputData.OUTPUTMODE = OUTPUT_DVI;
        backup.BRIGHTLEVEL = 9;
        QVERIFY(ProjectFile::save(m_appDir->filePath(QStringLiteral("PRO.xml")), backup));
        QVERIFY(AppConfig::rememberProjectPath(m_appDir->filePath(QStringLiteral("deleted.MPrj"))));
        MainWindow *w = makeWindow();
        QCOMPARE(GetMiddleHandler()->currentModel()->SYSTEMWORK, int(BACKUP_MODE));
        QCOMPARE(w->titleBar()->labelText(3), QStringLiteral("Backup Mode: DVI"));
        // A page built after the project opened shows the project.
        QCOMPARE(w->picturePage()->brightLevelSlider()->edit()->text(), QStringLiteral("9"));
    }

    void statusTick()
    {
        needPrivateNetwork();
        MainWindow *w = makeWindow();
        TitleBar *bar = w->titleBar();
        w->On_StatusOnLine();  // off-line from the start: nothing changes
        QCOMPARE(bar->statusIcon(2), kNetworkError);

        // On line: the first tick leaves the error icon; then the link icon
        // alternates while answers come in and rests while none do.
        w->On_sigMachineOnOffLine(true);
        w->On_StatusOnLine();
        QCOMPARE(bar->statusIcon(2), kTx);
        const QString expected[] = {kRx, kTx, kRx};
        for (const QString &icon : expected) {
            emit GetMiddleHandler()->SigHpsEvent(QStringLiteral("192.168.60.10"));
            w->On_StatusOnLine();
            QCOMPARE(bar->statusIcon(2), icon);
        }
        w->On_StatusOnLine();
        w->On_StatusOnLine();
        QCOMPARE(bar->statusIcon(2), kRx);
        emit GetMiddleHandler()->SigHpsEvent(QStringLiteral("192.168.60.10"));
        emit GetMiddleHandler()->SigHpsEvent(QStringLiteral("192.168.60.10"));
        w->On_StatusOnLine();
        QCOMPARE(bar->statusIcon(2), kTx);
        // A tick with nothing to change lets the timer rest; the next answer
        // wakes it.
        w->On_StatusOnLine();
        QVERIFY(!w->statusTimer()->isActive());
        emit GetMiddleHandler()->SigHpsEvent(QStringLiteral("192.168.60.10"));
        QVERIFY(w->statusTimer()->isActive());
        QCOMPARE(w->statusTimer()->interval(), 800);
        w->On_StatusOnLine();
        QCOMPARE(bar->statusIcon(2), kRx);
        w->statusTimer()->stop();

        // Going off-line shows the error icon once; later ticks leave the icon alone.
        w->On_sigMachineOnOffLine(false);
        QVERIFY(!w->videoWindow()->autoReconnect());
        w->On_StatusOnLine();
        QCOMPARE(bar->statusIcon(2), kNetworkError);
        bar->setStatusIcon(2, kMarker);
        w->On_StatusOnLine();
        w->On_StatusOnLine();
        QCOMPARE(bar->statusIcon(2), kMarker);

        // The 800 ms timer drives the same tick.
        w->On_sigMachineOnOffLine(true);
        emit GetMiddleHandler()->SigHpsEvent(QStringLiteral("192.168.60.10"));
        w->statusTimer()->start(800);
        QCOMPARE(w->statusTimer()->interval(), 800);
        QTRY_VERIFY_WITH_TIMEOUT(bar->statusIcon(2) != kMarker, 2000);
    }

    void syncLockIcon()
    {
        needPrivateNetwork();
        MainWindow *w = makeWindow();
        TitleBar *bar = w->titleBar();
        bar->setStatusIcon(1, kMarker);
        // The first report is shown even when it is 0.
        w->On_SigUIRefreshSyncLock(0);
        QCOMPARE(bar->statusIcon(1), QString());
        bar->setStatusIcon(1, kMarker);
        w->On_SigUIRefreshSyncLock(0);
        QCOMPARE(bar->statusIcon(1), kMarker);
        w->On_SigUIRefreshSyncLock(5);
        QCOMPARE(bar->statusIcon(1), kSyncLock);
        bar->setStatusIcon(1, kMarker);
        w->On_SigUIRefreshSyncLock(1);  // still locked: nothing
        QCOMPARE(bar->statusIcon(1), kMarker);
        emit GetMiddleHandler()->SigUIRefreshSyncLock(0);
        QCOMPARE(bar->statusIcon(1), QString());
    }

    // The preview and its video library start with the first "Eth Output";
    // what the window was told before reaches it then.
    void videoWindowBuiltOnFirstUse()
    {
        needPrivateNetwork();
        MainWindow *w = makeWindow();
        QVERIFY(!w->builtVideoWindow());
        w->On_sigConnectEthBoard(QStringLiteral("192.168.60.21"));
        w->On_sigMachineOnOffLine(true);
        QVERIFY(!w->builtVideoWindow());
        w->On_sigVideoShow();
        TSR_ShowVideoDlg *video = w->builtVideoWindow();
        QVERIFY(video);
        QVERIFY(videoLibraryLoaded());
        QVERIFY(video->isVisible());
        QCOMPARE(video->geometry(), QRect(683, 50, 683, 359));
        QCOMPARE(video->boardAddress(), QStringLiteral("192.168.60.21"));
        QVERIFY(video->autoReconnect());
        QVERIFY(video->player(0)->currentMedia());
        QCOMPARE(video->player(0)->currentMedia()->url(), QStringLiteral("rtsp://192.168.60.21:654/h264"));
        w->On_sigVideoShow();
        QVERIFY(!video->isVisible());

        // A processor that went off line before the preview opened: the
        // board's address is known, but nothing reconnects by itself.
        MainWindow *second = makeWindow();
        second->On_sigConnectEthBoard(QStringLiteral("192.168.60.22"));
        second->On_sigMachineOnOffLine(false);
        QVERIFY(!second->builtVideoWindow());
        QCOMPARE(second->videoWindow()->boardAddress(), QStringLiteral("192.168.60.22"));
        QVERIFY(!second->videoWindow()->autoReconnect());

        // Nothing handed over: the preview opens idle.
        MainWindow *third = makeWindow();
        third->On_sigMachineOnOffLine(false);
        QVERIFY(third->videoWindow()->boardAddress().isEmpty());
        QVERIFY(!third->videoWindow()->autoReconnect());
        QVERIFY(!third->videoWindow()->player(0)->currentMedia());
    }

    void videoWindowToggleAndBoardAddress()
    {
        needPrivateNetwork();
        MainWindow *w = makeWindow();
        const bool before = w->videoWindow()->isVisible();
        w->On_sigVideoShow();
        QCOMPARE(w->videoWindow()->isVisible(), !before);
        w->On_sigVideoShow();
        QCOMPARE(w->videoWindow()->isVisible(), before);

        QGroupBox *ethGroup = w->systemPage()->findChild<QGroupBox *>(QStringLiteral("ethOutputGroup"));
        QVERIFY(ethGroup);
        w->On_sigConnectEthBoard(QStringLiteral("192.168.60.20"));
        QVERIFY(ethGroup->isEnabled());
        QCOMPARE(w->videoWindow()->boardAddress(), QStringLiteral("192.168.60.20"));
        w->On_sigConnectEthBoard(QString());
        QVERIFY(!ethGroup->isEnabled());
    }

    void queueLossNotice()
    {
        needPrivateNetwork();
        MainWindow *w = makeWindow();
        w->show();
        emit GetMiddleHandler()->SigSendQueueLoss(QStringLiteral("3 commands were not delivered"), 3);
        QCOMPARE(w->titleBar()->statusIconLabel(2)->toolTip(),
                 QStringLiteral("3 commands were not delivered"));
        QList<CustomMsgBox *> boxes;
        for (CustomMsgBox *box : w->findChildren<CustomMsgBox *>())
            if (box->isVisible())
                boxes << box;
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->title(), QStringLiteral("Tips"));
        QCOMPARE(boxes.first()->text(), QStringLiteral("3 commands were not delivered"));
        QVERIFY(!boxes.first()->isModal());
    }

    void languageSwitching()
    {
        needPrivateNetwork();
        MainWindow *w = makeWindow();
        QVERIFY2(QFile::exists(Language::fileName(1)), qPrintable(Language::fileName(1)));
        QPointer<QTranslator> english = Language::installed();
        QVERIFY(english);

        // Show the LAYERS page, then change the language.
        w->navigationButtons().at(3)->click();
        QCOMPARE(w->titleBar()->labelText(1), QStringLiteral("LAYERS"));
        QCOMPARE(w->layoutPage()->pageMode(), 1);
        w->On_sigLanguageChange(LANGUAGE_CHINESE);
        QPointer<QTranslator> chinese = Language::installed();
        QVERIFY(chinese);
        QVERIFY(!english);  // the previous translator is gone (and so uninstalled)
        const QString layersChinese = translated("MainWindow", "LAYERS");
        QVERIFY(layersChinese != QStringLiteral("LAYERS"));
        QCOMPARE(w->titleBar()->labelText(1), layersChinese);
        QCOMPARE(w->navigationButtons().at(0)->text(), translated("MainWindow", "图像设置"));
        QCOMPARE(w->titleBar()->labelText(3), translated("MainWindow", "Mosaic Mode") + QStringLiteral(": DVI"));
        // Texts the pages made themselves follow too: the canvas's outputs,
        // the tiles of both input lists (the cells after the inputs).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        PaintCellCtrl *canvas = w->layoutPage()->findChild<PaintCellCtrl *>();
        QCOMPARE(canvas->outputCells().at(1)->title(), translated("PaintCellCtrl", "Output") + QStringLiteral("2"));
        for (InputSrcSetDlg *inputs : {w->inputPage(), w->layoutPage()->inputPage()}) {
            QCOMPARE(inputs->cellRenameText(kInputCount), translated("InputSrcSetDlg", "Tile %1").arg(1));
            QCOMPARE(inputs->findChild<QPushButton *>(QStringLiteral("INPUTCLEAR"))->text(),
                     translated("InputSrcCell", "Clear"));
        }
        // Message boxes speak the language too, also after the change has
        // gone through their button box.
        auto *box = new CustomMsgBox(w, QStringLiteral("Tips"), QStringLiteral("x"),
                                     QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QTest::qWait(50);
        QCOMPARE(box->buttonBox()->button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box->buttonBox()->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
        box->close();

        w->On_sigLanguageChange(LANGUAGE_ENGLISH);
        QVERIFY(!chinese);
        QVERIFY(Language::installed());
        QCOMPARE(w->titleBar()->labelText(1), QStringLiteral("LAYERS"));
        QCOMPARE(w->navigationButtons().at(0)->text(), QStringLiteral("PICTURE"));
        QCOMPARE(w->navigationButtons().at(4)->text(), QStringLiteral("SAVE/LOAD"));
        QCOMPARE(w->titleBar()->labelText(3), QStringLiteral("Mosaic Mode: DVI"));

        // The system page's language buttons reach the same slot.
        emit w->systemPage()->sigLanguageChange(LANGUAGE_CHINESE_TRAD);
        QVERIFY(w->titleBar()->labelText(1) != QStringLiteral("LAYERS"));

        // An unknown language removes the translator and installs none: source texts.
        QPointer<QTranslator> trad = Language::installed();
        w->On_sigLanguageChange(LANGUAGE_TYPE(3));
        QVERIFY(!trad);
        QVERIFY(!Language::installed());
        QCOMPARE(w->navigationButtons().at(0)->text(), QStringLiteral("图像设置"));
        QCOMPARE(w->titleBar()->labelText(1), QStringLiteral("LAYERS"));
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("action");  // 0 OK, 1 Cancel, 2 title close button
        QTest::newRow("ok") << 0;
        QTest::newRow("cancel") << 1;
        QTest::newRow("title close button") << 2;
    }

    void closeQuestion()
    {
        needPrivateNetwork();
        QFETCH(int, action);
        const QString project = m_appDir->filePath(QStringLiteral("show.MPrj"));
        MData before;
        before.SYSTEMWORK = BACKUP_MODE;
        QVERIFY(ProjectFile::save(project, before));
        QVERIFY(AppConfig::rememberProjectPath(project));
        MainWindow *w = makeWindow();
        QCOMPARE(w->projectPath(), project);
        GetMiddleHandler()->currentModel()->SYSTEMWORK = MOSAIC_MODE;  // an edit of the run
        w->show();
        w->On_sigVideoShow();
        QVERIFY(w->videoWindow()->isVisible());

        QString title, text;
        bool seen = false;
        shelltest::whenModalBox([&](CustomMsgBox *box) {
            title = box->title();
            text = box->text();
            if (action == 0)
                shelltest::clickStandard(box, QDialogButtonBox::Ok);
            else if (action == 1)
                shelltest::clickStandard(box, QDialogButtonBox::Cancel);
            else
                box->closeButton()->click();
        }, &seen);
        const bool closed = w->close();
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("Tips"));
        QCOMPARE(text, QStringLiteral("Exit System?"));
        QCOMPARE(closed, action == 0);
        QCOMPARE(w->isVisible(), action != 0);
        QCOMPARE(w->videoWindow()->isVisible(), action != 0);
        // Only OK saves the project that is open.
        MData reread;
        reread.SYSTEMWORK = 99;
        QVERIFY(ProjectFile::open(project, reread));
        QCOMPARE(reread.SYSTEMWORK, action == 0 ? int(MOSAIC_MODE) : int(BACKUP_MODE));
    }

    // The language chosen on the MISC. page is there again at the next
    // start, with its button checked; a first start is English.
    void languageRemembered()
    {
        needPrivateNetwork();
        {
            MainWindow *w = makeWindow();
            QVERIFY(w->systemPage()->findChild<QPushButton *>(QStringLiteral("englishButton"))->isChecked());
            QCOMPARE(AppConfig::readRememberedLanguage(), -1);  // a start writes nothing
            w->systemPage()->findChild<QPushButton *>(QStringLiteral("simplifiedChineseButton"))->click();
            QCOMPARE(AppConfig::readRememberedLanguage(), int(LANGUAGE_CHINESE));
            m_window.reset();
        }
        MainWindow *w = makeWindow();
        QVERIFY(Language::installed());
        QCOMPARE(w->titleBar()->labelText(1), translated("MainWindow", "OUTPUT"));
        QCOMPARE(w->titleBar()->labelText(1), QString::fromUtf8("输出设置"));
        QVERIFY(w->systemPage()->findChild<QPushButton *>(QStringLiteral("simplifiedChineseButton"))->isChecked());
        w->systemPage()->findChild<QPushButton *>(QStringLiteral("englishButton"))->click();
        QCOMPARE(AppConfig::readRememberedLanguage(), int(LANGUAGE_ENGLISH));
        QCOMPARE(w->titleBar()->labelText(1), QStringLiteral("OUTPUT"));
    }

    // The settings cannot be written: opening wall.MPrj cannot be
    // remembered (the operator is told once), and the exit save goes to
    // wall.MPrj, never over other.MPrj which the settings still name.
    void exitSaveGoesToTheOpenProject()
    {
        needPrivateNetwork();
        const QString other = m_appDir->filePath(QStringLiteral("other.MPrj"));
        const QString wall = m_appDir->filePath(QStringLiteral("wall.MPrj"));
        MData o, wl;
        o.BRIGHTLEVEL = 11;
        wl.BRIGHTLEVEL = 12;
        QVERIFY(ProjectFile::save(other, o));
        QVERIFY(ProjectFile::save(wall, wl));
        QVERIFY(AppConfig::rememberProjectPath(other));
        const QString settings = AppConfig::userConfigDir();
        if (!makeReadOnly(settings))
            QSKIP("cannot make a folder read-only here (no mount namespace)");
        MainWindow *w = makeWindow();
        QCOMPARE(GetMiddleHandler()->currentModel()->BRIGHTLEVEL, 11);

        const QString notice = QStringLiteral("The settings cannot be saved");
        QVERIFY(w->systemPage()->openProject(wall));
        QCOMPARE(GetMiddleHandler()->currentModel()->BRIGHTLEVEL, 12);
        QCOMPARE(w->projectPath(), wall);
        QCOMPARE(AppConfig::readRememberedProjectPath(), other);
        QTRY_COMPARE(shownBoxes(notice), 1);
        // Once: a second open and a language change only log.
        QVERIFY(w->systemPage()->openProject(wall));
        w->systemPage()->findChild<QPushButton *>(QStringLiteral("traditionalChineseButton"))->click();
        QTest::qWait(50);
        QCOMPARE(shownBoxes(notice), 1);

        GetMiddleHandler()->currentModel()->BRIGHTLEVEL = 13;
        shelltest::whenModalBox([](CustomMsgBox *box) { shelltest::clickStandard(box, QDialogButtonBox::Ok); });
        QVERIFY(w->close());
        undoReadOnly(settings);
        MData readBack;
        QVERIFY(ProjectFile::open(wall, readBack));
        QCOMPARE(readBack.BRIGHTLEVEL, 13);
        QVERIFY(ProjectFile::open(other, readBack));
        QCOMPARE(readBack.BRIGHTLEVEL, 11);
    }
};

int main(int argc, char *argv[])
{
    NetLab::reexecIsolated(argc, argv);
    QApplication app(argc, argv);
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
