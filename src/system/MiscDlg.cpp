/*
 * Runs the MISC. page: its buttons become commands to the engine from GetMiddleHandler(), mostly
 * by changing the current model and sending it, and the engine's refresh signals redraw the
 * buttons and the pattern slider. One ProgressWait, m_wait, serves the work-mode switch, the
 * machine inquiry, the factory reset and the pattern rebuild; m_waitFor records which of them
 * opened it, so a processor report only moves a wait that is its own, and the OperatorRequest
 * flags let a report open a wait only for a request made here. The status, logo and schedule
 * panels and the send dialog are built on first use, and a panel is shown in place of the page
 * controls. Project files are checked, opened, saved and created here. An off-line project goes to
 * a chosen processor as the changes against that processor's configuration, and the read that
 * follows waits until the send queue settles the send's last frame.
 */
#include "system/MiscDlg.h"
#include "ui_MiscDlg.h"

#include "widgets/AppStyle.h"
#include "widgets/LateWidget.h"
#include "widgets/CustomMsgBox.h"
#include "widgets/EnumText.h"
#include "widgets/ProgressWait.h"
#include "widgets/ProjectOpening.h"
#include "widgets/SettingsNotice.h"
#include "widgets/Style.h"
#include "files/AppConfig.h"
#include "files/ProjectFile.h"
#include "files/XmlStreamFile.h"
#include "widgets/NeoSliderComb.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "system/LogoSettingDlg.h"
#include "system/RemoteControlGroup.h"
#include "system/ScheduleTaskDlg.h"
#include "system/StatusInfoDlg.h"
#include "video/EthBoardUpgrade.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>

namespace {

constexpr int kSwitchModeTickMs = 100;    // 10 s to the time-out
constexpr int kInquiryTickMs = 60;        // 6 s
constexpr int kFactoryResetTickMs = 300;  // 30 s
// Upper end of the test-pattern slider's range, which starts at 0; the slider value is sent as the
// pattern number.
constexpr int kPatternCount = 111;
// Sent as the one-byte payload of the version command when the status panel opens.
constexpr uint8_t kVoltageKind = 2;

// Default FileChooser: the save flag picks the save dialog or the open dialog. A cancelled dialog
// gives an empty string, and every caller in this file treats that as no choice.
QString defaultChooseFile(QWidget *parent, const QString &caption, const QString &filter, bool save)
{
    return save ? QFileDialog::getSaveFileName(parent, caption, QString(), filter)
                : QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

// Default DestinationLister: every listed machine except Ethernet boards, named with a running
// number from out.size()+1. The numbering therefore has no gaps where boards sit between
// processors; for example processor, board, processor gives the numbers 1 and 2.
QList<SendProjectDlg::Destination> defaultListDestinations()
{
    QList<SendProjectDlg::Destination> out;
    for (const MachineEntry &entry : GetMiddleHandler()->machineList())
        if (!entry.isEthBoard)
            out.append({QStringLiteral("Q7200-%1").arg(out.size() + 1), entry.IP});
    return out;
}

// A name typed without an extension gets the project extension.
QString withProjectSuffix(QString fileName)
{
    // Only a non-empty name with no suffix gains one: "show" becomes "show.MPrj" and "show.xml"
    // stays as it is. An empty name from a cancelled dialog stays empty, so the caller's empty
    // check still works after this call.
    if (!fileName.isEmpty() && QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".MPrj");
    return fileName;
}

}  // namespace

MiscDlg::MiscDlg(QWidget *parent)
    : QWidget(parent), ui(new Ui::MiscDlg), m_chooseFile(defaultChooseFile),
      m_listDestinations(defaultListDestinations)
{
    ui->setupUi(this);
    const QString groupSheet = QString::fromLatin1(Style::kGroupBox) + QString::fromLatin1(Style::kLabel);
    // Only widgets that exist right after setupUi are styled; the slider, the remote group and the
    // panels are created later and are not among them.
    for (QGroupBox *group : findChildren<QGroupBox *>()) {
        group->setStyleSheet(groupSheet);
        group->setFont(Style::font(12, 80));
    }
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setFont(Style::font(12, 80));
        button->setStyleSheet(QString::fromLatin1(Style::kPageButtonGreyOffDisabled));
    }

    showAmpersands();

    m_patternSlider = new NeoSliderComb(ui->testPatternGroup);
    m_patternSlider->setObjectName(QStringLiteral("0"));
    m_patternSlider->setCaption(tr("Test Pattern"));
    m_patternSlider->setLabelSize(120, 28);
    m_patternSlider->setSliderSize(160, 28);
    m_patternSlider->setSpecialText(QStringLiteral("OFF"), false);
    m_patternSlider->setRange(0, kPatternCount);
    m_patternSlider->setValue(0, false);
    // Index 1 puts the slider after the row's first item.
    ui->patternSliderRow->insertWidget(1, m_patternSlider);

    m_wait = new ProgressWait(this);


    // The group starts disabled and stays so until the main window hands over a board address.
    setEthBoardAddress(QString());

    // The remote control, beside the "Eth Output" group.
    m_remoteGroup = new RemoteControlGroup(this);
    // Inserted right after the Eth Output group, with stretch 1.
    ui->modeRow->insertWidget(ui->modeRow->indexOf(ui->ethOutputGroup) + 1, m_remoteGroup, 1);

    MiddleHandler *engine = GetMiddleHandler();
    connect(engine, &MiddleHandler::SigUIRefreshAllCfg, this, &MiscDlg::On_SigUIRefreshAllCfg);
    connect(engine, &MiddleHandler::SigUIRefreshTestPattern, this, &MiscDlg::On_SigUIRefreshTestPattern);
    connect(engine, &MiddleHandler::SigUIRefreshResetFactory, this, &MiscDlg::On_SigUIRefreshResetFactory);
    connect(engine, &MiddleHandler::SigUIRefreshRequstCmdEnd, this, &MiscDlg::On_SigUIRefreshRequstCmdEnd);
    // Serials settled by the send queue are matched against m_readAfterSerial, so only the last
    // frame of an off-line project's send triggers the read. The field is cleared before the read,
    // so a repeated report of the same serial cannot read twice; 0 means that no serial is
    // awaited.
    connect(engine, &MiddleHandler::SigCommandSettled, this, [this](quint64 serial) {
        if (m_readAfterSerial == 0 || serial != m_readAfterSerial)
            return;
        m_readAfterSerial = 0;
        readAfterSend();
    });
    connect(engine, &MiddleHandler::SigUIRefreshMachineVer, this, &MiscDlg::On_SigUIRefreshMachineVer);
    connect(m_patternSlider, &NeoSliderComb::SliderValueChange, this, &MiscDlg::SetSliderValueChange);

    // The upgrade uses the engine's TCP client and reports to its own wait, m_upgradeWait, kept
    // apart from m_wait.
    m_upgrade = new EthBoardUpgrade(GetMiddleHandler()->tcpClient(), this);
    m_upgradeWait = new ProgressWait(this);
    connect(m_upgrade, &EthBoardUpgrade::progress, this, &MiscDlg::On_UpgradeProgress);
    connect(m_upgrade, &EthBoardUpgrade::finished, this, &MiscDlg::On_UpgradeFinished);
    // On_UpgradeFinished emits this signal and the page receives it itself, so both the result box
    // and m_upgradeMessage are set through the signal that other listeners can also connect to.
    connect(this, &MiscDlg::SigUpgradeMessage, this, &MiscDlg::On_SigUpgradeMessage);
}

MiscDlg::~MiscDlg()
{
    // Ends a transfer under way at once and joins the worker.
    delete m_upgrade;
    delete ui;
}

void MiscDlg::setEthBoardAddress(const QString &address)
{
    m_ethBoardAddress = address;
    ui->ethOutputGroup->setEnabled(!address.isEmpty());
}

void MiscDlg::showAmpersands()
{
    // A single "&" in a button text would mark a shortcut instead of showing.
    ui->scheduleButton->setText(ui->scheduleButton->text().replace(QLatin1Char('&'), QLatin1String("&&")));
}

// ---- Questions and notices ---------------------------------------------------

bool MiscDlg::ask(const QString &question)
{
    CustomMsgBox box(this, tr("Tips"), question, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // exec blocks until the box closes; any answer other than OK, closing the box included, counts
    // as Cancel.
    return box.exec() == QDialogButtonBox::Ok;
}

void MiscDlg::tell(const QString &text)
{
    auto *box = new CustomMsgBox(this, tr("Tips"), text, QDialogButtonBox::Ok);
    // No exec here, so tell returns at once; the box deletes itself when it is closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
}

// ---- Panels --------------------------------------------------------------------

void MiscDlg::showPageControls(bool visible)
{
    // The file settings stay in view while a panel is open.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->ethOutputGroup, ui->statusInfoButton, ui->logoButton, ui->scheduleButton, ui->factoryResetButton,
             ui->workingModeGroup, ui->syncLockGroup, ui->testPatternGroup, ui->languageGroup, m_remoteGroup})
        w->setVisible(visible);
}

// builtOnFirstUse gets the panel pointer by reference. The setup lambda wires DlgClose to the
// given close slot and places the panel under the page, and redraw is handed on to draw the
// current model into a panel built late.
template <class Panel, class Redraw>
Panel *MiscDlg::builtPanel(Panel *&panel, void (MiscDlg::*onClose)(), Redraw redraw)
{
    return builtOnFirstUse(panel, this, [this, onClose](Panel *built) {
        connect(built, &Panel::DlgClose, this, onClose);
        placePanel(built);
    }, redraw);
}

StatusInfoDlg *MiscDlg::statusPanel()
{
    return builtPanel(m_statusDlg, &MiscDlg::onStatusDlgClose, [](StatusInfoDlg *panel) {
        // A panel built late has missed the earlier reports, so it redraws all three board
        // versions and the electric data itself.
        for (VerInfo_Enum board : {VER_MAIN_BOARD, VER_UI_BOARD, VER_ETH_BOARD})
            panel->On_SigUIRefreshMachineVer(board);
        panel->On_SigUIRefreshMachineElectric();
    });
}

LogoSettingDlg *MiscDlg::logoPanel()
{
    return builtPanel(m_logoDlg, &MiscDlg::onLogoDlgClose, [](LogoSettingDlg *panel) {
        // The whole configuration is drawn first, then the logo data for slot 0.
        panel->On_SigUIRefreshAllCfg();
        panel->On_SigUIRefreshLogoData(0);
    });
}

ScheduleTaskDlg *MiscDlg::schedulePanel()
{
    return builtPanel(m_schTaskDlg, &MiscDlg::onSchTaskDlgClose, [](ScheduleTaskDlg *panel) {
        panel->On_SigUIRefreshTaskData();
        panel->On_SigUiRefreshPresetValid();
    });
}

void MiscDlg::placePanel(QWidget *panel)
{
    panel->hide();
    // count()-1 puts the panel before the layout's last item, with stretch 1; it stays hidden
    // until openPanel shows it.
    ui->mainLayout->insertWidget(ui->mainLayout->count() - 1, panel, 1);
}

void MiscDlg::openPanel(QWidget *panel)
{
    // The page controls are hidden first, then every other built panel, so only the requested
    // panel is on show; panels not yet built are null and are skipped.
    showPageControls(false);
    for (QWidget *other : std::initializer_list<QWidget *>{m_statusDlg, m_logoDlg, m_schTaskDlg})
        if (other && other != panel)
            other->hide();
    panel->show();
}

void MiscDlg::on_statusInfoButton_clicked()
{
    openPanel(statusPanel());
    // SendCommand takes a pointer to its payload, hence the local copy of the constant.
    const uint8_t kind = kVoltageKind;
    GetMiddleHandler()->SendCommand(&kind, SEND_VERSIONCMD);
}

void MiscDlg::on_logoButton_clicked()
{
    openPanel(logoPanel());
}

void MiscDlg::on_scheduleButton_clicked()
{
    openPanel(schedulePanel());
}

void MiscDlg::onStatusDlgClose()
{
    showPageControls(true);
}

void MiscDlg::onLogoDlgClose()
{
    showPageControls(true);
}

void MiscDlg::onSchTaskDlgClose()
{
    showPageControls(true);
}

// ---- Working mode, sync lock, test patterns -------------------------------------

void MiscDlg::switchWorkMode(SystemWorkingMode mode)
{
    // The signal goes out on every press, even when the mode is unchanged or there is no model;
    // the command and the wait follow only for a real change.
    emit sigSysWorkModeChange(mode);
    MData *model = GetMiddleHandler()->currentModel();
    if (!model || model->SYSTEMWORK == mode)
        return;
    model->SYSTEMWORK = mode;
    // The whole model goes out with the system-config command, carrying the new SYSTEMWORK
    // together with the other system settings.
    GetMiddleHandler()->SendCommand(model, SEND_SYSCFGCMD);
    // Off line no processor reloads: the console redraws from its model.
    if (GetMiddleHandler()->isOffline())
        return;
    // The time-out text is set after start, so it belongs to this wait only.
    startWait(WaitFor::WorkMode, tr("Switch Work Mode..."), true, kSwitchModeTickMs);
    m_wait->setTimeoutText(tr("Switch Work Mode Timeout"));
}

void MiscDlg::on_mosaicModeButton_clicked()
{
    switchWorkMode(MOSAIC_MODE);
}

void MiscDlg::on_switcherModeButton_clicked()
{
    switchWorkMode(SWITCHER_MODE);
}

void MiscDlg::on_backupModeButton_clicked()
{
    switchWorkMode(BACKUP_MODE);
}

void MiscDlg::setSyncLock(int value)
{
    // Unlike the work mode, a sync lock press has no unchanged-value check and no wait: every
    // press sends the system config again.
    MData *model = GetMiddleHandler()->currentModel();
    if (!model)
        return;
    // The three buttons pass 0, 1 and 2; On_SigUIRefreshAllCfg maps these same values back to the
    // same buttons.
    model->GENLOCK = value;
    GetMiddleHandler()->SendCommand(model, SEND_SYSCFGCMD);
}

void MiscDlg::on_freeRunButton_clicked()
{
    setSyncLock(0);
}

void MiscDlg::on_lockToLayer1Button_clicked()
{
    setSyncLock(1);
}

void MiscDlg::on_genlockButton_clicked()
{
    setSyncLock(2);
}

void MiscDlg::SetSliderValueChange(float value)
{
    // Only a call made by the slider as signal sender goes on; a direct call has no sender, so
    // qobject_cast gives null and nothing is sent.
    if (!qobject_cast<NeoSliderComb *>(sender()))
        return;
    // The float is truncated toward zero, for example 12.7 sends pattern 12.
    const int32_t pattern = int32_t(value);
    GetMiddleHandler()->SendCommand(&pattern, SEND_PATTERNSELECTCMD);
}

void MiscDlg::on_rebuildPatternButton_clicked()
{
    // Armed before the command, so the rebuild's first report at 0 % can open the wait; a rebuild
    // not asked for here opens none.
    m_rebuildAsked.arm();
    GetMiddleHandler()->SendCommand(nullptr, SEND_TESTPATTERNCMD);
}

// ---- Language and the Eth Output group -------------------------------------------

void MiscDlg::showLanguage(LANGUAGE_TYPE language)
{
    QPushButton *buttons[] = {ui->englishButton, ui->simplifiedChineseButton, ui->traditionalChineseButton};
    // The enum value indexes the buttons in English, simplified, traditional order; a value
    // outside 0..2 leaves the buttons as they are.
    if (language >= 0 && language < 3)
        buttons[language]->setChecked(true);
}

void MiscDlg::on_englishButton_clicked()
{
    emit sigLanguageChange(LANGUAGE_ENGLISH);
}

void MiscDlg::on_simplifiedChineseButton_clicked()
{
    emit sigLanguageChange(LANGUAGE_CHINESE);
}

void MiscDlg::on_traditionalChineseButton_clicked()
{
    emit sigLanguageChange(LANGUAGE_CHINESE_TRAD);
}

void MiscDlg::on_ethOutputButton_clicked()
{
    emit sigVideoShow();
}

// ---- Project files -------------------------------------------------------------

QString MiscDlg::projectFileProblem(const QString &path)
{
    // Each problem maps to an operator text. Unreadable with no detail gets a generic text, and
    // Damaged always appends the detail.
    const ProjectFile::Check c = ProjectFile::check(path);
    switch (c.problem) {
    case ProjectFile::Problem::None:
        break;
    case ProjectFile::Problem::Unreadable:
        return c.detail.isEmpty() ? tr("The file cannot be read.") : c.detail;
    case ProjectFile::Problem::NoDocument:
        return tr("The file holds no XML document.");
    case ProjectFile::Problem::NotProject:
        return tr("The file is not a project file.");
    case ProjectFile::Problem::Damaged:
        return tr("The project file is damaged: %1").arg(c.detail);
    }
    // None leaves the switch and gives the empty string that openProject reads as no problem.
    return QString();
}

bool MiscDlg::openProject(const QString &path)
{
    const QString problem = projectFileProblem(path);
    if (!problem.isEmpty()) {
        qWarning("Project %s refused: %s", qPrintable(path), qPrintable(problem));
        tell(tr("Can't open %1\n%2").arg(QFileInfo(path).fileName(), problem));
        return false;
    }
    MiddleHandler *engine = GetMiddleHandler();
    // Without a chosen processor the project is worked on off line.
    const bool offline = engine->currentIP().isEmpty();
    // A file that passed the check can still fail to load; then nothing further runs, so its path
    // is not remembered.
    if (!openProjectIntoCurrentModel(path)) {
        tell(tr("Can't open %1\n%2").arg(QFileInfo(path).fileName(), tr("The file cannot be read.")));
        return false;
    }
    // A path that cannot be remembered does not fail the open, since the project is already in the
    // model.
    if (!AppConfig::rememberProjectPath(path)) {
        qWarning("The project path %s could not be remembered", qPrintable(path));
        SettingsNotice::showIfFirstFailure(this);
    }
    if (offline) {
        engine->goOffline();
        engine->setOfflineDesign(true);
    }
    emit sigProjectOpened(path);
    emit sigUIRefreshAll();
    // The project's tasks and preset names into the panels (a panel built
    // later draws them then).
    if (m_schTaskDlg) {
        m_schTaskDlg->On_SigUIRefreshTaskData();
        m_schTaskDlg->On_SigUiRefreshPresetValid();
    }
    return true;
}

bool MiscDlg::saveProjectAs(const QString &path)
{
    // True once written; on failure a log line and a notice both go out and the caller gets false.
    if (ProjectFile::save(path, *GetMiddleHandler()->currentModel()))
        return true;
    qWarning("Can't save the project to %s", qPrintable(path));
    tell(tr("Can't save the project to %1").arg(path));
    return false;
}

void MiscDlg::on_openProjectButton_clicked()
{
    const QString fileName = m_chooseFile(this, tr("Open File"), tr("Config Files (*.MPrj)"), false);
    qDebug("Open fileName:%s", qPrintable(fileName));
    if (!fileName.isEmpty())
        openProject(fileName);
}

void MiscDlg::on_saveProjectButton_clicked()
{
    // The suffix is added before the empty check, which still works because an empty name stays
    // empty.
    const QString fileName = withProjectSuffix(m_chooseFile(this, tr("save as"), tr("Config Files (*.MPrj)"), true));
    qDebug("save fileName:%s", qPrintable(fileName));
    if (!fileName.isEmpty())
        saveProjectAs(fileName);
}

void MiscDlg::on_newProjectButton_clicked()
{
    const QString fileName =
        withProjectSuffix(m_chooseFile(this, tr("New Project"), tr("Config Files (*.MPrj)"), true));
    qDebug("New project fileName:%s", qPrintable(fileName));
    if (!fileName.isEmpty())
        newProject(fileName);
}

bool MiscDlg::newProject(const QString &path)
{
    MiddleHandler *engine = GetMiddleHandler();
    // The configuration on screen is where the new project starts: with a
    // processor chosen, its configuration, detached from it.
    const MData start = *engine->currentModel();
    // Saved before anything else changes, so a failed write returns false with the engine and the
    // models untouched.
    if (!saveProjectAs(path))
        return false;
    if (!AppConfig::rememberProjectPath(path)) {
        qWarning("The project path %s could not be remembered", qPrintable(path));
        SettingsNotice::showIfFirstFailure(this);
    }
    engine->goOffline();
    // The copy taken at the start goes into the default model only after goOffline, so the design
    // starts from the configuration that was shown whatever going off line does to the models.
    engine->defaultModel() = start;
    engine->setOfflineDesign(true);
    emit sigProjectOpened(path);
    emit sigUIRefreshAll();
    if (m_schTaskDlg) {
        m_schTaskDlg->On_SigUIRefreshTaskData();
        m_schTaskDlg->On_SigUiRefreshPresetValid();
    }
    return true;
}

// ---- Whole configuration -------------------------------------------------------

namespace {

// A task carries its slot number; a model read from a project file has
// none (the file does not hold it), so every task would land in the first
// slot.
void numberTasks(MData &model)
{
    // Slot k gets TASKID k for all kTaskCount slots; for example the third task gets 2.
    for (int k = 0; k < kTaskCount; ++k)
        model.M_TaskCfg[k].TASKID = uint8_t(k);
}

}  // namespace

void MiscDlg::sendWholeConfiguration(MData *model)
{
    // Numbered first, so the tasks batch sent last carries the right slots.
    numberTasks(*model);
    MiddleHandler *engine = GetMiddleHandler();
    engine->SendCommand(model, SEND_SYSCFGCMD);
    // Order: system settings, then crops, outputs, layers and tasks, each as a separate batch.
    for (int kind : {BATCH_CROPS, BATCH_OUTPUTS, BATCH_LAYERS, BATCH_TASKS})
        engine->SendBatch(model, kind);
}

void MiscDlg::on_sendToDestinationButton_clicked()
{
    // Off line there is no current machine to confirm with, so the project goes through the send
    // dialog to a listed processor.
    if (GetMiddleHandler()->isOffline()) {
        sendOfflineProject();
        return;
    }
    if (!ask(tr("Send To Destination Data?")))
        return;
    if (MData *model = GetMiddleHandler()->currentModel())
        sendWholeConfiguration(model);
}

void MiscDlg::sendOfflineProject()
{
    const QList<SendProjectDlg::Destination> processors = m_listDestinations();
    // An empty list stops with a notice before the dialog is built.
    if (processors.isEmpty()) {
        tell(tr("No processor is listed. Search for processors on the COMM. page first."));
        return;
    }
    SendProjectDlg *dialog = sendProjectDialog();
    dialog->begin(processors, *GetMiddleHandler()->currentModel());
    // The chosen processor comes back through sendConfirmed, handled by On_sendConfirmed.
    dialog->open();
}

SendProjectDlg *MiscDlg::sendProjectDialog()
{
    // Built on first use: most runs never send an off-line project.
    if (!m_sendDlg) {
        m_sendDlg = new SendProjectDlg(this);
        // Hidden, wired and styled once; later calls return the same dialog with its connection in
        // place.
        m_sendDlg->hide();
        connect(m_sendDlg, &SendProjectDlg::sendConfirmed, this, &MiscDlg::On_sendConfirmed);
        AppStyle::settleLateWidget(m_sendDlg);
    }
    return m_sendDlg;
}

void MiscDlg::On_sendConfirmed(QString ip)
{
    MiddleHandler *engine = GetMiddleHandler();
    // The dialog's list can go stale while it is open, so the processor is looked up again by ip.
    MData *model = engine->modelByIP(ip);
    if (!model) {
        tell(tr("%1 is no longer listed. Search again on the COMM. page.").arg(ip));
        return;
    }
    // The processor becomes the chosen one, holding the project over its
    // own configuration; the pages show it, and the read that follows the
    // send shows what the processor made of it. Only what differs from the
    // configuration just read goes out, in the whole send's order.
    MData before = *model;
    *model = m_sendDlg->merged();
    // Numbering both sides means tasks differ only where their content does, not because the copy
    // loaded from the file lacks slot numbers.
    numberTasks(before);
    numberTasks(*model);
    emit sigProjectSent(ip);
    // The machine is selected and the command channel pointed at it before SendChanges, so the
    // frames go to this ip.
    engine->selectMachine(ip);
    engine->pointCommandChannelAt(ip);
    // The serials issued before and after SendChanges bracket the send; for example 40 before and
    // 43 after means three frames, and the last one is awaited as serial 42.
    const quint64 firstSerial = engine->sendQueue()->serialsIssued();
    const int frames = engine->SendChanges(before, *model, ip);
    const quint64 nextSerial = engine->sendQueue()->serialsIssued();
    qDebug("Sending the off-line project to %s: %d frame(s) differ", qPrintable(ip), frames);
    emit sigUIRefreshAll();
    // The read shows what the processor made of the send, so it goes out
    // once the send's last frame is settled: the queue sends short frames
    // before batch frames, and a read queued now would overtake the send.
    startWait(WaitFor::Inquiry, tr("Inquire Machine Data."), true, kInquiryTickMs);
    m_wait->setTimeoutText(tr("Inquire Machine Data Timeout."));
    // With no frame queued because nothing differed, no settle report will come, so the read goes
    // out at once.
    if (nextSerial > firstSerial) {
        m_readAfterSerial = nextSerial - 1;
        return;
    }
    readAfterSend();
}

void MiscDlg::readAfterSend()
{
    MiddleHandler *engine = GetMiddleHandler();
    // The same two commands as InquireMachineData, without starting a wait, since On_sendConfirmed
    // has already started it.
    engine->SendCommand(nullptr, SEND_HOSTIPCMD);
    engine->SendCommand(nullptr, SEND_INQUIREALLCMD);
}

void MiscDlg::on_getDestinationDataButton_clicked()
{
    // Off line there is no processor to read from, so the operator is told so instead.
    if (GetMiddleHandler()->isOffline()) {
        tell(tr("Off line: choose a processor on the COMM. page, or send the project to one."));
        return;
    }
    if (ask(tr("Get Destination Data?")))
        InquireMachineData();
}

void MiscDlg::InquireMachineData()
{
    MiddleHandler *engine = GetMiddleHandler();
    engine->SendCommand(nullptr, SEND_HOSTIPCMD);
    engine->SendCommand(nullptr, SEND_INQUIREALLCMD);
    // The wait starts after both commands are queued and ends through On_SigUIRefreshRequstCmdEnd
    // or its time-out.
    startWait(WaitFor::Inquiry, tr("Inquire Machine Data."), true, kInquiryTickMs);
    // The inquiry's own time-out text, not whatever an earlier wait left.
    m_wait->setTimeoutText(tr("Inquire Machine Data Timeout."));
}

// ---- Factory reset -------------------------------------------------------------

void MiscDlg::on_factoryResetButton_clicked()
{
    if (!ask(tr("Factory Reset?")))
        return;
    // Armed before sending, so the processor's start report, result 0, opens the wait.
    m_resetAsked.arm();
    GetMiddleHandler()->SendCommand(nullptr, SEND_FACTORYRESETCMD);
}

// ---- The page's wait --------------------------------------------------------------

void MiscDlg::startWait(WaitFor what, const QString &text, bool run, int tickMs)
{
    // The tag is set before start, so waitingFor is right as soon as the wait runs.
    m_waitFor = what;
    m_wait->start(text, run, tickMs);
}

bool MiscDlg::waitingFor(WaitFor what) const
{
    // Both must hold: a tag left by a finished wait no longer counts once the wait is not active.
    return m_waitFor == what && m_wait->isActive();
}

// ---- Refresh slots ---------------------------------------------------------------

void MiscDlg::On_SigUIRefreshAllCfg()
{
    const MData *model = GetMiddleHandler()->currentModel();
    if (!model)
        return;
    QPushButton *modeButtons[] = {ui->mosaicModeButton, ui->switcherModeButton, ui->backupModeButton};
    QPushButton *lockButtons[] = {ui->freeRunButton, ui->lockToLayer1Button, ui->genlockButton};
    auto checkOne = [](QPushButton *const *buttons, int index) {
        // Auto-exclusive buttons cannot all be unchecked one by one.
        for (int k = 0; k < 3; ++k)
            buttons[k]->setAutoExclusive(false);
        for (int k = 0; k < 3; ++k)
            buttons[k]->setChecked(k == index);
        for (int k = 0; k < 3; ++k)
            buttons[k]->setAutoExclusive(true);
    };
    const int mode = model->SYSTEMWORK;
    // Maps the model's mode to the button order; any other value gives -1, which unchecks all
    // three buttons.
    checkOne(modeButtons, mode == MOSAIC_MODE ? 0 : mode == SWITCHER_MODE ? 1 : mode == BACKUP_MODE ? 2 : -1);
    const int lock = model->GENLOCK;
    // GENLOCK 0..2 is itself the button index, matching setSyncLock; a value such as 3 leaves all
    // three unchecked.
    checkOne(lockButtons, lock >= 0 && lock <= 2 ? lock : -1);
}

void MiscDlg::applySwitcherName()
{
    const MData *model = GetMiddleHandler()->currentModel();
    if (!model)
        return;
    // The text and the enabled state both follow VERFLAG; an unknown switcher type disables the
    // switcher button.
    ui->switcherModeButton->setText(EnumText::switcherModeName(model->VERFLAG));
    ui->switcherModeButton->setEnabled(EnumText::knownSwitcher(model->VERFLAG));
}

void MiscDlg::On_SigUIRefreshMachineVer(VerInfo_Enum which)
{
    // Only main board version reports change the switcher name; the other boards are ignored here.
    if (which == VER_MAIN_BOARD)
        applySwitcherName();
}

void MiscDlg::On_SigUIRefreshTestPattern(int state, int progress)
{
    switch (state) {
    case 0:
        m_patternSlider->setEnabled(false);
        ui->rebuildPatternButton->setEnabled(true);
        break;
    case 1:
        m_patternSlider->setEnabled(true);
        ui->rebuildPatternButton->setEnabled(false);
        // Ready: the second number is the pattern shown (0 off).
        m_patternSlider->setValue(progress, false);
        break;
    case 2:
        // A 0 % report opens the wait at most once per press, because take() clears the flag;
        // later reports move it only while it is the pattern wait, and any other report is only
        // logged.
        if (progress == 0 && m_rebuildAsked.take()) {
            startWait(WaitFor::PatternRebuild, tr("ReBuild Test Pattern Data."), false, 0);
        } else if (waitingFor(WaitFor::PatternRebuild)) {
            m_wait->setProgress(progress);
        } else {
            qDebug("Test pattern rebuild at %d %% reported; not asked for here, no wait", progress);
        }
        break;
    default:
        break;
    }
}

void MiscDlg::On_SigUIRefreshResetFactory(int result)
{
    // Result 0 is the start and 1 the end; other results are ignored.
    if (result == 0) {
        if (!m_resetAsked.take()) {
            qDebug("Factory reset started by the processor; not asked for here, no wait");
            return;
        }
        startWait(WaitFor::FactoryReset, tr("Reset Factory..."), true, kFactoryResetTickMs);
        m_wait->setTimeoutText(tr("Factory Reset Completed, Please Restart The Machine"));
    } else if (result == 1) {
        // A reset asked for here that reports its end without its start.
        m_resetAsked.clear();
        // The end closes the wait only while it is the reset wait, so another wait under way keeps
        // running.
        if (waitingFor(WaitFor::FactoryReset))
            m_wait->finish();
        else
            qDebug("Factory reset done reported; no reset wait here");
    }
}

void MiscDlg::On_SigUIRefreshRequstCmdEnd()
{
    // Finishes whatever wait is open, whichever m_waitFor it carries.
    m_wait->finish();
}

void MiscDlg::on_ethUpgradeButton_clicked()
{
    // One transfer at a time: a press while busy only shows a notice.
    if (m_upgrade->isBusy()) {
        qDebug("Eth board upgrade: refused, a transfer is running");
        auto *box = new CustomMsgBox(this, tr("Tips"),
                                     tr("An upgrade is already running. Wait for its result."));
        box->setAttribute(Qt::WA_DeleteOnClose);
        return;
    }
    const QString path = QFileDialog::getOpenFileName(this, tr("Open File"), QString(),
                                                      tr("Config Files (*.gz)"));
    if (path.isEmpty())
        return;
    // When request refuses, no wait opens and the previous message stays.
    if (!m_upgrade->request(path, GetMiddleHandler()->ethBoardIP()))
        return;
    // Cleared only once a transfer starts, so upgradeMessage keeps the last result until then.
    m_upgradeMessage.clear();
    m_upgradeWait->start(tr("Upgrade Eth Output Video"), false, 0);
    m_upgradeWait->dialog()->show();
}

void MiscDlg::On_UpgradeProgress(qint64 sent, qint64 total)
{
    QProgressDialog *dialog = m_upgradeWait->dialog();
    // Percent of the bytes sent, capped one below ProgressWait::kTicks; for example 512 of 1024
    // gives 50. Skipped after a cancel and when total is 0, which would divide by zero.
    if (!dialog->wasCanceled() && total > 0)
        dialog->setValue(int(std::min<qint64>(sent * 100 / total, ProgressWait::kTicks - 1)));
}

void MiscDlg::On_UpgradeFinished(int result, qint64 sent, qint64 total, QString detail)
{
    // The wait is finished first, then the result text built from result, byte counts and detail
    // goes out through the signal.
    m_upgradeWait->finish();
    emit SigUpgradeMessage(EthBoardUpgrade::resultText(result, sent, total, detail));
}

void MiscDlg::On_SigUpgradeMessage(QString message)
{
    m_upgradeMessage = message;
    auto *box = new CustomMsgBox(this, tr("Tips"), message);
    box->setAttribute(Qt::WA_DeleteOnClose);
}

void MiscDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets the texts set in code, so the doubled ampersands, the slider
        // caption, the cancel text and the switcher name are set again after it.
        ui->retranslateUi(this);
        showAmpersands();
        m_patternSlider->setCaption(tr("Test Pattern"));
        m_wait->dialog()->setCancelButtonText(tr("Cancel"));
        applySwitcherName();
    }
    // Every event, the language change included, still goes on to QWidget.
    QWidget::changeEvent(event);
}
