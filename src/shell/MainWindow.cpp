#include "shell/MainWindow.h"
#include "ui_MainWindow.h"

#include "widgets/AppResources.h"
#include "widgets/AppStyle.h"
#include "shell/ControlKeyboard.h"
#include "widgets/CustomMsgBox.h"
#include "widgets/EnumText.h"
#include "widgets/Language.h"
#include "widgets/LateWidget.h"
#include "widgets/Navigation.h"
#include "widgets/ProjectOpening.h"
#include "widgets/SettingsNotice.h"
#include "widgets/StartupTrace.h"
#include "widgets/Style.h"
#include "widgets/TitleBar.h"
#include "widgets/UndoHistory.h"
#include "discovery/DestinationDlg.h"
#include "discovery/MachineCell.h"
#include "discovery/MachinePageDlg.h"
#include "files/AppConfig.h"
#include "files/ProjectFile.h"
#include "inputs/InputSrcSetDlg.h"
#include "layout/LayerSettingDlg.h"
#include "layout/TSR_OpSetDlg.h"
#include "picture/TSR_PicSetDlg.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "system/MiscDlg.h"
#include "system/PresetDlg.h"
#include "transport/SyncUSBport.h"
#include "video/EthBoardUpgrade.h"
#include "video/TSR_ShowVideoDlg.h"
#include "model/Dimensions.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

const char *const MainWindow::kKeyboardIcon = ":/res/Image/keyboardok.png";
const char *const MainWindow::kSyncLockIcon = ":/res/Image/tongbu.png";
const char *const MainWindow::kReceiveIcon = ":/res/Image/netstatus-rx.png";
const char *const MainWindow::kTransmitIcon = ":/res/Image/netstatus-tx.png";
const char *const MainWindow::kNetworkErrorIcon = ":/res/Image/network-error.png";

namespace {

constexpr int kStatusTickMs = 800;
constexpr int kTitleBarHeight = 32;

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::MainWindow)
{
    initAppResources();
    ui->setupUi(this);
    StartupTrace::mark("window form");

    setWindowTitle(QStringLiteral("LED-Q7200"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(0, 0, Dimensions::kMainWindowWidth, Dimensions::kMainWindowHeight);

    m_navButtons = {ui->PicSet_Btn,   ui->Output_Btn,   ui->inputNavButton, ui->layersNavButton,
                    ui->presetNavButton, ui->commNavButton, ui->miscNavButton};
    for (QPushButton *button : m_navButtons) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setFont(Style::font(14, 80, false));
    }

    m_titleBar = new TitleBar(this);
    m_titleBar->setTitleIcon(QStringLiteral(":/TESSARO.ico"));
    m_titleBar->setLabelText(0, QStringLiteral("LED-Q7200"));
    m_titleBar->setStatusIcon(2, QString::fromLatin1(kNetworkErrorIcon));
    setUpUndo();
    StartupTrace::mark("title bar");

    createPages();
    AppStyle::loadApplicationStyleSheet();
    StartupTrace::mark("application style sheet");
    placePages();
    MiddleHandler *engine = GetMiddleHandler();
    StartupTrace::mark("engine");

    openLastProject();
    StartupTrace::mark("last project");
    // The language chosen last (English the first time).
    const int language = AppConfig::readRememberedLanguage();
    applyLanguage(language >= 0 ? LANGUAGE_TYPE(language) : LANGUAGE_ENGLISH);
    StartupTrace::mark("language");

    m_statusTimer = new QTimer(this);
    connect(m_statusTimer, &QTimer::timeout, this, &MainWindow::On_StatusOnLine);
    m_statusTimer->start(kStatusTickMs);

    connect(engine, &MiddleHandler::SigUIRefreshSyncLock, this, &MainWindow::On_SigUIRefreshSyncLock);
    connect(engine, &MiddleHandler::SigUsbNormalToPc, this, &MainWindow::On_SigUsbNormalToPc);
    connect(engine, &MiddleHandler::SigSendQueueLoss, this, &MainWindow::On_SigSendQueueLoss);
    connect(engine, &MiddleHandler::SigHpsEvent, this, [this] {
        m_trafficSeen = true;
        wakeStatusTick();
    });
    connect(engine, &MiddleHandler::SigOfflineChanged, this, &MainWindow::On_SigOfflineChanged);
    connect(engine, &MiddleHandler::SigCommandWithheld, this, &MainWindow::On_SigCommandWithheld);
    connect(engine, &MiddleHandler::SigMachineDataEnd, this, &MainWindow::On_SigMachineDataEnd);
    updateOfflineText();
    updateUndoButtons();

    m_destinationPage->startSearch();
    StartupTrace::mark("search started");
    setUpKeyboard();
    StartupTrace::mark("keyboard");
}

MainWindow::~MainWindow()
{
    // The video window has no parent: it ends with the main window; so does
    // the MISC. page until it is first shown.
    delete m_videoWindow;
    if (!m_systemPage->parentWidget())
        delete m_systemPage;
    delete ui;
}

void MainWindow::createPages()
{
    // Both pages are made parts of the stack (no longer windows of their own)
    // before the application style sheet is set, and put in the stack's
    // order after it (placePages). Made parts of it after the sheet, every
    // widget of a page would be styled once more, and the COMM. page's tabs
    // and search button would lose their fonts.
    m_layoutPage = new TSR_OpSetDlg(this);
    m_layoutPage->setParent(ui->stackedWidget);
    StartupTrace::mark("layout page");
    m_destinationPage = new DestinationDlg(this);
    m_destinationPage->setParent(ui->stackedWidget);
    StartupTrace::mark("destination page");
    // Made now (it follows the processor from the start) but placed in the
    // stack when first shown: the first show polishes every widget of the
    // window, hidden pages too.
    m_systemPage = new MiscDlg;
    StartupTrace::mark("system page");

    // The preview covers the right half of the window below a 50-pixel band
    // (the window still stands at its first place here).
    const QRect frame = frameGeometry();
    const int w = frame.width();
    const int h = frame.height();
    m_videoGeometry = QRect(w / 2, frame.x() + 50, w / 2, (h - 50) / 2);

    auto *navColumn = new QVBoxLayout;
    navColumn->setSpacing(10);
    for (QPushButton *button : m_navButtons)
        navColumn->addWidget(button);
    auto *row = new QHBoxLayout;
    row->addLayout(navColumn);
    row->addWidget(ui->stackedWidget);
    auto *outer = new QVBoxLayout;
    outer->addLayout(row);
    outer->setContentsMargins(0, m_titleBar->geometry().bottom(), 0, 0);
    ui->centralWidget->setLayout(outer);
    setCentralWidget(ui->centralWidget);

    connectPages();
    StartupTrace::mark("window layout, connections");
}

// The pages go into the page stack once the application style sheet is set:
// the first page put in is shown, and so polished, at once, and a widget
// polished before the sheet is set is styled a second time when it is.
void MainWindow::placePages()
{
    for (QWidget *page : std::initializer_list<QWidget *>{m_layoutPage, m_destinationPage})
        ui->stackedWidget->addWidget(page);
    ui->stackedWidget->setCurrentWidget(m_layoutPage);
    // The style change the sheet sent reached the layout page before it
    // was polished: its hidden layer panel's group boxes would keep the
    // frames of the plain style (and the panels' stack a wrong height).
    AppStyle::settleLateWidget(m_layoutPage);
    StartupTrace::mark("page stack");
    ui->Output_Btn->setChecked(true);
    on_Output_Btn_clicked();
    StartupTrace::mark("OUTPUT view");
}

void MainWindow::connectPages()
{
    connect(m_systemPage, &MiscDlg::sigUIRefreshAll, this, &MainWindow::UiRefreshAll);
    connect(m_systemPage, &MiscDlg::sigSysWorkModeChange, this, [this](SystemWorkingMode mode) {
        if (m_presetPage)
            m_presetPage->On_sigSysWorkModeChange(mode);
    });
    connect(m_systemPage, &MiscDlg::sigLanguageChange, this, &MainWindow::On_sigLanguageChange);
    connect(m_systemPage, &MiscDlg::sigVideoShow, this, &MainWindow::On_sigVideoShow);
    connect(GetMiddleHandler(), &MiddleHandler::SigUIRefreshOutputReso, this,
            &MainWindow::On_SigUIRefreshOutputReso);
    // The working mode the processor reports (also one it changed by
    // itself) is named in the title at once.
    connect(GetMiddleHandler(), &MiddleHandler::SigUIRefreshAllCfg, this,
            &MainWindow::On_SigUIRefreshAllCfg);
    connect(m_destinationPage, &DestinationDlg::sigMachineOnOffLine, this,
            &MainWindow::On_sigMachineOnOffLine);
    connect(m_destinationPage, &DestinationDlg::sigInquireMachineData, this,
            &MainWindow::On_sigInquireMachineData);
    connect(m_destinationPage, &DestinationDlg::sigConnectEthBoard, this,
            &MainWindow::On_sigConnectEthBoard);
    connect(m_systemPage, &MiscDlg::sigProjectOpened, this, &MainWindow::On_sigProjectOpened);
    connect(m_systemPage, &MiscDlg::sigProjectSent, this, &MainWindow::On_sigProjectSent);
    // An off-line project goes to one of the processors the COMM. page lists.
    m_systemPage->setDestinationLister([this] {
        QList<SendProjectDlg::Destination> out;
        for (const MachineCell *cell : m_destinationPage->page(0)->cells())
            out.append({cell->name(), cell->ip()});
        return out;
    });
}

TSR_PicSetDlg *MainWindow::picturePage()
{
    return builtOnFirstUse(m_picturePage, this, [this](QWidget *page) { placeLatePage(page); },
                           [](TSR_PicSetDlg *page) { page->refreshAll(); });
}

InputSrcSetDlg *MainWindow::inputPage()
{
    return builtOnFirstUse(m_inputPage, this,
                           [this](QWidget *page) {
                               placeLatePage(page);
                               connectInputPage();
                           },
                           [](InputSrcSetDlg *page) { page->redrawAll(); });
}

// The INPUT page and the layout page tell each other of renames, usable
// tiles and the sub-source the operator chose. (Until the INPUT page is
// built, the layout page's own input list tells its layer panel which
// tiles are usable.)
void MainWindow::connectInputPage()
{
    connect(m_inputPage, &InputSrcSetDlg::SigRenameInputSrc, m_layoutPage,
            &TSR_OpSetDlg::On_SigRenameInputSrc);
    connect(m_layoutPage, &TSR_OpSetDlg::SigRenameToInputSrc, m_inputPage,
            &InputSrcSetDlg::On_SigRenameToInputSrc);
    connect(m_inputPage, &InputSrcSetDlg::SigInputTileEnable, m_layoutPage,
            &TSR_OpSetDlg::On_SigInputTileEnable);
    connect(m_inputPage, &InputSrcSetDlg::SigChangeInputSubSrc, m_layoutPage,
            &TSR_OpSetDlg::On_SigChangeInputSubSrc);
}

MiscDlg *MainWindow::systemPage()
{
    if (!m_systemPage->parentWidget())
        placeLatePage(m_systemPage);
    return m_systemPage;
}

PresetDlg *MainWindow::presetPage()
{
    return builtOnFirstUse(m_presetPage, this, [this](QWidget *page) { placeLatePage(page); },
                           [](PresetDlg *page) { page->On_SigUIRefreshAllCfg(); });
}

void MainWindow::placeLatePage(QWidget *page)
{
    // Stack order is navigation order, as if every page had been built at start.
    const QWidget *order[] = {m_picturePage, m_layoutPage, m_inputPage, m_presetPage, m_destinationPage, m_systemPage};
    int index = 0;
    for (const QWidget *other : order) {
        if (other == page)
            break;
        if (other && ui->stackedWidget->indexOf(const_cast<QWidget *>(other)) >= 0)
            ++index;
    }
    page->hide();
    ui->stackedWidget->insertWidget(index, page);
}

void MainWindow::openLastProject()
{
    const QString remembered = AppConfig::readRememberedProjectPath();
    QString path = remembered;
    if (path.isEmpty() || !QFileInfo::exists(path))
        path = AppConfig::fallbackProjectPath();
    if (path.isEmpty())
        return;
    qDebug("Open project: %s", qPrintable(path));
    // The fallback project is never written: only the remembered one
    // becomes the project of this run.
    const bool opened = openProjectIntoCurrentModel(path);
    if (opened && path == remembered)
        m_projectPath = path;
    // No processor is chosen yet: the project is shown off line until the
    // first processor found is read.
    if (opened) {
        m_offlineName = path;
        GetMiddleHandler()->goOffline();
    }
    UiRefreshAll();
}

void MainWindow::saveProjectAtExit()
{
    // The project open in this run, never another path: when the settings
    // could not be written, they may still name a project opened earlier.
    const QString path = m_projectPath;
    if (path.isEmpty())
        return;
    if (!ProjectFile::save(path, *GetMiddleHandler()->currentModel()))
        qWarning("Can't save the project to %s", qPrintable(path));
}

void MainWindow::On_sigProjectOpened(QString path)
{
    m_projectPath = path;
    m_offlineName = path;
    m_offlineDesign = GetMiddleHandler()->isOfflineDesign();
    updateOfflineText();
}

void MainWindow::On_sigProjectSent(QString ip)
{
    qDebug("The off-line project %s goes to %s", qPrintable(m_projectPath), qPrintable(ip));
    m_offlineDesign = false;
    // Until the read after the send ends, a lost frame means the processor
    // does not hold the project.
    m_projectSendingTo = ip;
}

void MainWindow::On_SigMachineDataEnd(QString ip)
{
    // The processor answers even what it does not acknowledge: the send is
    // through only when nothing waits for an acknowledgement any more.
    const SendQueue::Snapshot queue = GetMiddleHandler()->sendQueue()->snapshot();
    if (ip == m_projectSendingTo && queue.shortInUse == 0 && queue.longInUse == 0)
        m_projectSendingTo.clear();
}

void MainWindow::updateOfflineText()
{
    const bool offline = GetMiddleHandler()->isOffline();
    m_titleBar->setLabelText(2, offline ? tr("Off line: %1").arg(QFileInfo(m_offlineName).fileName()) : QString());
}

void MainWindow::On_SigOfflineChanged(bool offline)
{
    updateOfflineText();
    // A processor chosen while an off-line project was being worked on (and
    // not sent to it): the project stays as it was saved, and the exit save
    // must not write that processor's configuration over it.
    if (!offline && m_offlineDesign && !m_projectPath.isEmpty()) {
        qWarning("Processor chosen while off line: %s is left as saved", qPrintable(m_projectPath));
        m_projectPath.clear();
    }
    if (!offline)
        m_offlineDesign = false;
    // Off line no processor is the chosen one; back on line the chosen one
    // is marked on every page.
    const QString ip = offline ? QString() : GetMiddleHandler()->currentIP();
    for (int i = 0; i < DestinationDlg::kPageCount; ++i)
        m_destinationPage->page(i)->selectCellsWithIP(ip);
}

void MainWindow::On_SigCommandWithheld()
{
    m_offlineDesign = true;
    if (m_offlineRedrawPending)
        return;
    m_offlineRedrawPending = true;
    QTimer::singleShot(0, this, &MainWindow::redrawOffline);
}

void MainWindow::redrawOffline()
{
    m_offlineRedrawPending = false;
    const MData *model = GetMiddleHandler()->currentModel();
    // A processor reloads everything after a working or output mode switch;
    // off line the console redraws every page from its model instead.
    if (model->SYSTEMWORK != m_drawnWorkMode || model->M_OutputData.OUTPUTMODE != m_drawnOutputMode)
        UiRefreshAll();
    else
        updateWorkingModeText();
}

QString MainWindow::workingModeText(const MData &model)
{
    QString text;
    switch (model.SYSTEMWORK) {
    case MOSAIC_MODE:
        text = tr("Mosaic Mode");
        break;
    case BACKUP_MODE:
        text = tr("Backup Mode");
        break;
    case SWITCHER_MODE:
        text = EnumText::switcherModeName(model.VERFLAG);
        break;
    default:
        text = EnumText::unknown(model.SYSTEMWORK);
        break;
    }

    switch (model.M_OutputData.OUTPUTMODE) {
    case OUTPUT_DVI:
        text += QStringLiteral(": DVI");
        break;
    case OUTPUT_HDMI:
        switch (model.VERFLAG) {
        case 0:
            text += tr(": HDMI");
            break;
        case 1:
            text += tr(": DP");
            break;
        default:
            break;
        }
        break;
    default:
        text += QStringLiteral(": ") + EnumText::unknown(model.M_OutputData.OUTPUTMODE);
        break;
    }
    return text;
}

void MainWindow::updateWorkingModeText()
{
    const MData *model = GetMiddleHandler()->currentModel();
    if (!model)
        return;
    m_titleBar->setLabelText(3, workingModeText(*model));
}

void MainWindow::showPage(int index, QWidget *page)
{
    ui->stackedWidget->setCurrentWidget(page);
    m_titleBar->setLabelText(1, Navigation::pageTitle(index));
}

void MainWindow::on_PicSet_Btn_clicked()
{
    showPage(Navigation::Picture, picturePage());
}

void MainWindow::on_Output_Btn_clicked()
{
    m_layoutPage->setPageMode(0);
    showPage(Navigation::Output, m_layoutPage);
}

void MainWindow::on_inputNavButton_clicked()
{
    showPage(Navigation::Input, inputPage());
}

void MainWindow::on_layersNavButton_clicked()
{
    m_layoutPage->setPageMode(1);
    showPage(Navigation::Layers, m_layoutPage);
}

void MainWindow::on_presetNavButton_clicked()
{
    showPage(Navigation::Preset, presetPage());
}

void MainWindow::on_commNavButton_clicked()
{
    showPage(Navigation::Comm, m_destinationPage);
}

void MainWindow::on_miscNavButton_clicked()
{
    showPage(Navigation::Misc, systemPage());
}

TSR_ShowVideoDlg *MainWindow::videoWindow()
{
    if (m_videoWindow)
        return m_videoWindow;
    m_videoWindow = new TSR_ShowVideoDlg(nullptr);
    m_videoWindow->setGeometry(m_videoGeometry);
    AppStyle::settleLateWidget(m_videoWindow);
    // Tell it what it was told while it did not exist.
    if (!m_pendingBoardAddress.isEmpty() || m_pendingReconnect)
        m_videoWindow->ConnectVideoShow(m_pendingBoardAddress, m_pendingReconnect);
    if (m_pendingStop)
        m_videoWindow->StopVideo();
    return m_videoWindow;
}

void MainWindow::On_sigVideoShow()
{
    TSR_ShowVideoDlg *video = videoWindow();
    if (video->isVisible())
        video->hide();
    else
        video->show();
}

void MainWindow::On_sigLanguageChange(LANGUAGE_TYPE language)
{
    applyLanguage(language);
    // Remembered for the next start (the same settings file as the project).
    if (language >= LANGUAGE_ENGLISH && language <= LANGUAGE_CHINESE_TRAD
        && language != AppConfig::readRememberedLanguage() && !AppConfig::rememberLanguage(language)) {
        qWarning("The language %d could not be remembered", int(language));
        SettingsNotice::showIfFirstFailure(this);
    }
}

void MainWindow::applyLanguage(LANGUAGE_TYPE language)
{
    Language::apply(language);
    m_systemPage->showLanguage(language);
    for (int i = 0; i < Navigation::kCount && i < m_navButtons.size(); ++i)
        m_navButtons[i]->setText(Navigation::buttonText(i));
    for (int i = 0; i < Navigation::kCount && i < m_navButtons.size(); ++i) {
        if (m_navButtons[i]->isChecked()) {
            m_titleBar->setLabelText(1, Navigation::pageTitle(i));
            break;
        }
    }
    updateWorkingModeText();
    updateOfflineText();
    UndoHistory::instance()->retranslate();
    updateUndoButtons();
}

void MainWindow::On_SigUIRefreshAllCfg()
{
    updateWorkingModeText();
}

void MainWindow::On_SigUIRefreshOutputReso()
{
    On_SigUIRefreshAllCfg();
}

void MainWindow::On_sigMachineOnOffLine(bool online)
{
    m_online = online;
    wakeStatusTick();
    if (online)
        return;
    if (m_videoWindow)
        m_videoWindow->StopVideo();
    else if (!m_pendingBoardAddress.isEmpty() || m_pendingReconnect)
        m_pendingStop = true;
    m_pendingReconnect = false;
}

void MainWindow::On_sigInquireMachineData()
{
    m_layoutPage->resetCells();
    m_keyboard->resetLights();
}

void MainWindow::On_sigConnectEthBoard(QString address)
{
    if (m_videoWindow) {
        m_videoWindow->ConnectVideoShow(address, true);
    } else {
        // Played once the operator opens the preview.
        m_pendingReconnect = true;
        if (!address.isEmpty()) {
            m_pendingBoardAddress = address;
            m_pendingStop = false;
        }
    }
    m_systemPage->setEthBoardAddress(address);
}

// The status tick runs every 800 ms while it has something to show: answers
// coming in, or an on/off-line change. Once a tick finds nothing to change
// it rests (an idle console does not wake for it); the next answer or
// change wakes it.
void MainWindow::wakeStatusTick()
{
    if (m_statusTimer && !m_statusTimer->isActive())
        m_statusTimer->start(kStatusTickMs);
}

void MainWindow::On_StatusOnLine()
{
    bool changed = false;
    if (m_online) {
        // The link icon alternates while answers come in; a quiet link
        // keeps its picture (nothing to repaint).
        if (m_trafficSeen || !m_lastOnline) {
            m_titleBar->setStatusIcon(2, QString::fromLatin1(m_trafficPhase ? kReceiveIcon : kTransmitIcon));
            m_trafficPhase = !m_trafficPhase;
            changed = true;
        }
        m_trafficSeen = false;
        m_lastOnline = true;
    } else if (m_lastOnline) {
        m_titleBar->setStatusIcon(2, QString::fromLatin1(kNetworkErrorIcon));
        m_lastOnline = false;
        changed = true;
    }
    if (!changed)
        m_statusTimer->stop();
}

void MainWindow::UiRefreshAll()
{
    const MData *model = GetMiddleHandler()->currentModel();
    m_drawnWorkMode = model->SYSTEMWORK;
    m_drawnOutputMode = model->M_OutputData.OUTPUTMODE;
    updateWorkingModeText();
    // Pages not built yet draw the model when they are.
    if (m_picturePage)
        m_picturePage->refreshAll();
    m_layoutPage->refreshAll();
    if (m_inputPage)
        m_inputPage->refreshCropView();
    m_systemPage->On_SigUIRefreshAllCfg();
    if (m_presetPage)
        m_presetPage->On_SigUIRefreshAllCfg();
}

void MainWindow::On_SigUIRefreshSyncLock(int state)
{
    const bool locked = state != 0;
    if (!m_syncLockFirstCall && locked == m_lastSyncLock)
        return;
    m_syncLockFirstCall = false;
    m_lastSyncLock = locked;
    m_titleBar->setStatusIcon(1, locked ? QString::fromLatin1(kSyncLockIcon) : QString());
}

void MainWindow::On_SigUsbNormalToPc(QByteArray data)
{
    m_keyboard->handleReport(data);
}

void MainWindow::setUpKeyboard()
{
    MiddleHandler *engine = GetMiddleHandler();
    m_keyboard = new ControlKeyboard(this);
    ControlKeyboard::Hooks hooks;
    hooks.sendLights = [engine](uint8_t code, const uint8_t *data) {
        engine->SendUsb(code, data, ControlKeyboard::kPacketBytes);
    };
    hooks.sendCommand = [this, engine](int type, int value) {
        const uint8_t v = uint8_t(value);
        // The take keys' take is this console's: its progress may show.
        if (type == SEND_TAKECMD)
            m_layoutPage->layerPanel()->noteTakeRequest();
        engine->SendCommand(value < 0 ? nullptr : &v, CommandType(type));
    };
    hooks.windowEnabled = [this] { return isEnabled(); };
    // Preset keys act as the preset page's load buttons; the take key runs
    // the layer panel's take (the same path as its Take button).
    hooks.clickPreset = [this](int slot) { presetPage()->keyboardPresetKey(slot); };
    // No preset is checked on a page not built yet.
    hooks.presetChecked = [this](int slot) {
        return m_presetPage && slot >= 0 && slot < kPresetSlots && m_presetPage->loadButton(slot)->isChecked();
    };
    hooks.take = [this] { m_layoutPage->layerPanel()->on_TakeBtn_clicked(); };
    hooks.presetValid = [engine](int *workMode) -> const uint8_t * {
        MData *model = engine->currentModel();
        *workMode = model->SYSTEMWORK;
        return model->SYSTEMWORK < kPresetModes ? model->PRESETVALID[model->SYSTEMWORK] : nullptr;
    };
    m_keyboard->setHooks(hooks);
    connect(engine, &MiddleHandler::SigUIRefreshFreeze, this,
            [this, engine] { m_keyboard->setFreeze(engine->currentModel()->FREEZE != 0, false); });
    // After the preset page has followed the processor's preset list.
    connect(engine, &MiddleHandler::SigUiRefreshPresetValid, m_keyboard, &ControlKeyboard::refreshPresetLights);

    SyncUSBport *usb = engine->usbPort();
    connect(usb, &SyncUSBport::sigDeviceArrived, this, &MainWindow::On_UsbDeviceArrived);
    connect(usb, &SyncUSBport::sigDeviceLeft, this, &MainWindow::On_UsbDeviceLeft);
    // A keyboard already plugged in works from the start, without an inquiry.
    attachKeyboard(ControlKeyboard::kVendorId, ControlKeyboard::kProductId, false);
    usb->watchDevice(ControlKeyboard::kVendorId, ControlKeyboard::kProductId);
}

bool MainWindow::attachKeyboard(quint16 vendorId, quint16 productId, bool detached)
{
    if (vendorId != ControlKeyboard::kVendorId || productId != ControlKeyboard::kProductId)
        return false;
    SyncUSBport *usb = GetMiddleHandler()->usbPort();
    if (detached) {
        usb->close();
        m_titleBar->setStatusIcon(0, QString());
        return true;
    }
    usb->close();
    if (!usb->open(vendorId, productId))
        return false;
    const uint8_t greeting = 1;
    GetMiddleHandler()->SendCommand(&greeting, SEND_USBCMD);
    m_keyboard->resetLights();
    m_titleBar->setStatusIcon(0, QString::fromLatin1(kKeyboardIcon));
    return true;
}

void MainWindow::On_UsbDeviceArrived(quint16 vendorId, quint16 productId)
{
    qDebug("Recv Event ");
    if (attachKeyboard(vendorId, productId, false)) {
        // One arrival per plugging: the machine data is read again each
        // time, with the system page's wait.
        systemPage()->InquireMachineData();
        qDebug("设备插入 %04x:%04x", vendorId, productId);
    }
    qDebug("DBT_DEVICEARRIVAL");
}

void MainWindow::On_UsbDeviceLeft(quint16 vendorId, quint16 productId)
{
    qDebug("Recv Event ");
    attachKeyboard(vendorId, productId, true);
    qDebug("DBT_DEVICEREMOVECOMPLETE");
}

void MainWindow::On_SigSendQueueLoss(QString message, int count)
{
    qWarning("Send queue lost %d command(s): %s", count, qPrintable(message));
    // An off-line project being sent: the processor did not take all of it,
    // so the exit save must not write the processor's configuration over
    // the project the operator saved.
    if (!m_projectSendingTo.isEmpty() && !m_projectPath.isEmpty()) {
        qWarning("%s was not wholly sent to %s: it is left as saved", qPrintable(m_projectPath),
                 qPrintable(m_projectSendingTo));
        message += QLatin1Char('\n') + tr("The project %1 is left as it was saved.").arg(QFileInfo(m_projectPath).fileName());
        m_projectPath.clear();
    }
    if (QLabel *link = m_titleBar->statusIconLabel(2))
        link->setToolTip(message);
    showNotice(message);
}

void MainWindow::showNotice(const QString &message)
{
    // One notice at a time: a newer one replaces the box still on screen.
    if (m_queueLossBox)
        m_queueLossBox->close();
    auto *box = new CustomMsgBox(this, tr("Tips"), message, QDialogButtonBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_queueLossBox = box;
}

// ---- Undo and redo -------------------------------------------------------------------

void MainWindow::setUpUndo()
{
    UndoHistory *history = UndoHistory::instance();
    m_undoButton = m_titleBar->addButton(QStringLiteral(":/res/Image/Undo.png"), QStringLiteral("undoButton"));
    m_redoButton = m_titleBar->addButton(QStringLiteral(":/res/Image/Redo.png"), QStringLiteral("redoButton"));
    connect(m_undoButton, &QPushButton::clicked, history, &UndoHistory::undo);
    connect(m_redoButton, &QPushButton::clicked, history, &UndoHistory::redo);
    // In a text field the field's own undo comes first (it takes the keys).
    const QKeySequence undoKeys[] = {QKeySequence(Qt::CTRL + Qt::Key_Z)};
    const QKeySequence redoKeys[] = {QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z), QKeySequence(Qt::CTRL + Qt::Key_Y)};
    for (const QKeySequence &keys : undoKeys)
        connect(new QShortcut(keys, this), &QShortcut::activated, history, &UndoHistory::undo);
    for (const QKeySequence &keys : redoKeys)
        connect(new QShortcut(keys, this), &QShortcut::activated, history, &UndoHistory::redo);
    connect(history, &UndoHistory::changed, this, &MainWindow::updateUndoButtons);
    connect(history, &UndoHistory::refused, this, &MainWindow::On_UndoRefused);
}

void MainWindow::updateUndoButtons()
{
    UndoHistory *history = UndoHistory::instance();
    const QString never = UndoHistory::notUndoableText();
    const bool busy = history->isBusy();
    m_undoButton->setEnabled(history->canUndo());
    m_redoButton->setEnabled(history->canRedo());
    QString undo = history->canUndo() ? tr("Undo: %1").arg(history->undoText()) : tr("Nothing to undo");
    QString redo = history->canRedo() ? tr("Redo: %1").arg(history->redoText()) : tr("Nothing to redo");
    if (busy)
        undo = redo = tr("Waiting for the processor...");
    // Rich text, so that the long list of what cannot be undone wraps.
    auto tip = [&never](const QString &what) {
        return QStringLiteral("<p><b>%1</b></p><p>%2</p>").arg(what.toHtmlEscaped(), never.toHtmlEscaped());
    };
    m_undoButton->setToolTip(tip(undo));
    m_redoButton->setToolTip(tip(redo));
}

void MainWindow::On_UndoRefused(QString message)
{
    showNotice(message);
}

void MainWindow::mousePressEvent(QMouseEvent *event)
{
    event->ignore();
}

void MainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    event->ignore();
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    event->ignore();
}

void MainWindow::paintEvent(QPaintEvent *)
{
    StartupTrace::framePainted();
    QPainter painter(this);
    painter.fillRect(rect(), Style::kPageBackground);
    painter.setPen(QPen(QBrush(Style::kWindowFrame), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(rect());
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    m_titleBar->resize(width(), kTitleBarHeight);
    event->ignore();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends a board upgrade under way: a healthy one is not cut off
    // without the operator's word (the board would keep a truncated package);
    // a stalled one goes with the console like any other close.
    QString question = tr("Exit System?");
    const EthBoardUpgrade *upgrade = m_systemPage ? m_systemPage->ethBoardUpgrade() : nullptr;
    if (upgrade && upgrade->isBusy() && !upgrade->isStalled())
        question = tr("An upgrade of the video board is running (%1 %). Close anyway?").arg(upgrade->percent());
    CustomMsgBox box(this, tr("Tips"), question,
                     QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    if (box.exec() != QDialogButtonBox::Ok) {
        event->ignore();
        return;
    }
    saveProjectAtExit();
    if (m_videoWindow)
        m_videoWindow->close();
    event->accept();
}
