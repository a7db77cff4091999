/*
 * Edits the processor's scheduled tasks. A row of task buttons, each with a lamp showing whether
 * its task is active, selects which M_TaskCfg of the current model the editor shows. The editor
 * holds a date and time, a preset and a frequency. loadTask copies a task into the editor, and
 * updateSetEnabled allows Set only once a frequency and a preset are chosen.
 * on_setTaskButton_clicked writes the editor back into the model and sends it. Engine signals
 * refresh the task data and which presets may be picked, and the dialog emits DlgClose when
 * closed.
 */
#include "system/ScheduleTaskDlg.h"
#include "ui_ScheduleTaskDlg.h"

#include "widgets/Style.h"
#include "widgets/TitleBar.h"
#include "widgets/UncheckButtons.h"
#include "protocol/MiddleHandler.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>

namespace {

// Values of M_TaskCfg::TASKOPTION. A lamp is lit for any value other than FreqSkip.
enum Frequency { FreqSkip = 0, FreqOnce = 1, FreqEveryDay = 2, FreqPeriod = 3 };

// The date editor allows dates from a year before the day the dialog is built to about a hundred
// years after it. loadTask may lower the earliest date.
constexpr int kEarliestDaysBack = 365;
constexpr int kLatestDaysAhead = 36500;
// Sent as the payload of SEND_TASKCLEARCMD by on_clearTasksButton_clicked.
constexpr uint8_t kAllTasks = 255;

// Shared by the date editor and the period spin box in buildLook.
const char kEditSheet[] =
    "QDateTimeEdit,QSpinBox{background-color:#242424;color:rgb(239,156,0);"
    "border-image:url(:/res/Image/HPageOn.png);}"
    "QSpinBox::up-button{subcontrol-origin:border;subcontrol-position:right;width:32px;height:32px;"
    "border-image:url(:/res/Image/ADD.png);}"
    "QSpinBox::down-button{subcontrol-origin:border;subcontrol-position:left;width:32px;height:32px;"
    "border-image:url(:/res/Image/Minus.png);}"
    "QSpinBox::up-arrow,QSpinBox::down-arrow{image:none;}"
    "QDateTimeEdit::down-arrow{image:url(:res/Image/downarrow.png);}"
    "QCalendarWidget QWidget#qt_calendar_navigationbar{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
    "stop:0 #cccccc,stop:1 #333333);}"
    "QCalendarWidget QToolButton{color:white;font-size:18px;}"
    "QCalendarWidget QSpinBox{color:white;font-size:18px;}";

// Shows the unchecked and checked lamp images.
const char kIndicatorSheet[] =
    "QPushButton{border-image:url(:/res/Image/RadioOff.png);border:none;}"
    "QPushButton:checked{border-image:url(:/res/Image/RadioOn.png);}";

}  // namespace

ScheduleTaskDlg::ScheduleTaskDlg(QWidget *parent)
    : QWidget(parent), ui(new Ui::ScheduleTaskDlg)
{
    ui->setupUi(this);

    const QDate today = QDate::currentDate();
    ui->taskTimeEdit->setMinimumDate(today.addDays(-kEarliestDaysBack));
    ui->taskTimeEdit->setMaximumDate(today.addDays(kLatestDaysAhead));
    ui->taskTimeEdit->setDateTime(QDateTime::currentDateTime());

    auto *taskGrid = static_cast<QGridLayout *>(ui->taskSelectGroup->layout());
    auto *presetGrid = static_cast<QGridLayout *>(ui->presetSelectGroup->layout());
    for (int i = 0; i < kTaskCount; ++i) {
        auto *indicator = new QPushButton(ui->taskSelectGroup);
        indicator->setCheckable(true);
        indicator->setMaximumSize(36, 36);
        indicator->setMinimumSize(36, 36);
        indicator->setStyleSheet(QString::fromLatin1(kIndicatorSheet));
        // The indicator shows the task's state; the operator does not toggle it.
        indicator->setFocusPolicy(Qt::NoFocus);
        // Mouse events pass through the lamp, so clicks never toggle it; only code sets it.
        indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_indicators[i] = indicator;

        auto *task = new QPushButton(QString::number(i + 1), ui->taskSelectGroup);
        // The object name is the zero-based task number that OnClickedTaskBtn parses.
        task->setObjectName(QString::number(i));
        task->setCheckable(true);
        // Auto-exclusive task buttons form one radio group, so at most one task is edited at a
        // time. on_setTaskButton_clicked writes to whichever one is checked.
        task->setAutoExclusive(true);
        task->setFixedHeight(36);
        task->setMinimumWidth(60);
        task->setFont(Style::font(12, 80));
        task->setStyleSheet(QString::fromLatin1(Style::kPageButtonNoDisabled));
        m_taskButtons[i] = task;
        // Each grid row holds five lamp-and-button pairs. Task index 6 goes to row 1, with its
        // lamp in column 2 and its button in column 3.
        taskGrid->addWidget(indicator, i / 5, 2 * (i % 5));
        taskGrid->addWidget(task, i / 5, 2 * (i % 5) + 1);
        connect(task, &QPushButton::clicked, this, &ScheduleTaskDlg::OnClickedTaskBtn);
    }
    // Task 1 starts checked, so On_SigUIRefreshTaskData has a task to load when data arrives.
    m_taskButtons[0]->setChecked(true);

    for (int i = 0; i < kPresetSlots; ++i) {
        auto *preset = new QPushButton(QString::number(i + 1), ui->presetSelectGroup);
        preset->setObjectName(QString::number(i));
        preset->setCheckable(true);
        preset->setAutoExclusive(true);
        // Presets stay disabled until On_SigUiRefreshPresetValid enables the valid ones for the
        // current mode.
        preset->setEnabled(false);
        preset->setMinimumSize(60, 36);
        preset->setFont(Style::font(12, 80));
        preset->setStyleSheet(QString::fromLatin1(Style::kPageButtonDimmedDisabled));
        m_presetButtons[i] = preset;
        presetGrid->addWidget(preset, i / 5, i % 5);
        connect(preset, &QPushButton::clicked, this, &ScheduleTaskDlg::OnClickedPresetBtn);
    }
    // The period spin box is shown only while the period frequency is chosen.
    ui->periodSpin->hide();
    buildLook();

    m_titleBar = new TitleBar(this);
    m_titleBar->removeButtons(TitleBar::RemoveMin);
    m_titleBar->removeButtons(TitleBar::RemoveMinMax);
    m_titleBar->setBackgroundColor(QColor(46, 46, 46, 0));
    m_titleBar->setMovable(false);

    MiddleHandler *engine = GetMiddleHandler();
    connect(engine, &MiddleHandler::SigUIRefreshTaskData, this, &ScheduleTaskDlg::On_SigUIRefreshTaskData);
    connect(engine, &MiddleHandler::SigUiRefreshPresetValid, this,
            &ScheduleTaskDlg::On_SigUiRefreshPresetValid);
}

ScheduleTaskDlg::~ScheduleTaskDlg()
{
    delete ui;
}

void ScheduleTaskDlg::buildLook()
{
    const QFont font = Style::font(12, 80);
    const QString groupSheet = QString::fromLatin1(Style::kGroupBox) + QString::fromLatin1(Style::kLabel);
    for (QGroupBox *group : {ui->taskSelectGroup, ui->scheduleStatusGroup, ui->taskConfigGroup, ui->presetSelectGroup, ui->frequencyGroup}) {
        group->setStyleSheet(groupSheet);
        group->setFont(font);
    }
    for (QPushButton *button : {ui->clearTasksButton, ui->runButton, ui->stopButton, ui->setTaskButton,
                                ui->skipButton, ui->onlyOnceButton, ui->everyDayButton, ui->periodButton}) {
        button->setFont(font);
        button->setStyleSheet(QString::fromLatin1(Style::kPageButtonFramed));
    }
    ui->taskTimeEdit->setFont(font);
    ui->periodSpin->setFont(font);
    ui->taskTimeEdit->setStyleSheet(QString::fromLatin1(kEditSheet));
    ui->periodSpin->setStyleSheet(QString::fromLatin1(kEditSheet));
}

int ScheduleTaskDlg::checkedTask() const
{
    for (int i = 0; i < kTaskCount; ++i)
        if (m_taskButtons[i]->isChecked())
            return i;
    return -1;
}

void ScheduleTaskDlg::loadTask(int slot)
{
    const MData *model = GetMiddleHandler()->currentModel();
    if (!model || slot < 0 || slot >= kTaskCount)
        return;
    const M_TaskCfg &t = model->M_TaskCfg[slot];
    // YEAR is an offset from 2000, so 31 means 2031. Fields that form no real date, such as MONTH
    // 0, make the QDateTime invalid.
    const QDateTime when(QDate(2000 + t.YEAR, t.MONTH, t.DAY), QTime(t.HOUR, t.MIN, t.SEC));
    if (when.isValid()) {
        // A stored task older than the editor's earliest date keeps its date:
        // clamping it would change the task on the next Set.
        if (when.date() < ui->taskTimeEdit->minimumDate())
            ui->taskTimeEdit->setMinimumDate(when.date());
        ui->taskTimeEdit->setDateTime(when);
    } else {
        // An empty slot (no date yet) starts from now.
        ui->taskTimeEdit->setDateTime(QDateTime::currentDateTime());
    }
    // TASKPRESETID is zero-based. Values of kPresetSlots and above have no button, so the preset
    // choice is cleared and Set stays off until one is picked.
    if (t.TASKPRESETID < kPresetSlots) {
        m_presetButtons[t.TASKPRESETID]->setChecked(true);
    } else {
        qDebug("Task %d names preset %d: none of the slots", slot + 1, int(t.TASKPRESETID));
        QList<QAbstractButton *> presets;
        for (QPushButton *b : m_presetButtons)
            presets << b;
        uncheckButtons(presets);
    }
    switch (t.TASKOPTION) {
    case FreqSkip:
        ui->skipButton->setChecked(true);
        ui->periodSpin->hide();
        break;
    case FreqOnce:
        ui->onlyOnceButton->setChecked(true);
        ui->periodSpin->hide();
        break;
    case FreqEveryDay:
        ui->everyDayButton->setChecked(true);
        ui->periodSpin->hide();
        break;
    case FreqPeriod:
        ui->periodButton->setChecked(true);
        ui->periodSpin->show();
        break;
    default:
        // A frequency the console does not know: none is chosen, and Set
        // waits until the operator chooses one.
        qDebug("Task %d has frequency %d: none of the four", slot + 1, int(t.TASKOPTION));
        uncheckButtons({ui->skipButton, ui->onlyOnceButton, ui->everyDayButton, ui->periodButton});
        ui->periodSpin->hide();
        break;
    }
    // The period is loaded even while hidden, so choosing the period frequency shows the stored
    // value.
    ui->periodSpin->setValue(t.TASKPRIED);
    // Runs last, after both choices are loaded, so Set matches the loaded task.
    updateSetEnabled();
}

void ScheduleTaskDlg::updateSetEnabled()
{
    // Set sends what the editor shows: a frequency and a preset must be
    // chosen, or the processor's unknown values would go back to it.
    bool frequency = false, preset = false;
    for (QPushButton *b : {ui->skipButton, ui->onlyOnceButton, ui->everyDayButton, ui->periodButton})
        frequency = frequency || b->isChecked();
    for (QPushButton *b : m_presetButtons)
        preset = preset || b->isChecked();
    ui->setTaskButton->setEnabled(frequency && preset);
}

void ScheduleTaskDlg::On_SigUIRefreshTaskData()
{
    const MData *model = GetMiddleHandler()->currentModel();
    if (!model)
        return;
    // TASKENABLE 1 checks Run and 0 checks Stop; any other value leaves both unchecked.
    if (model->TASKENABLE == 1)
        ui->runButton->setChecked(true);
    else if (model->TASKENABLE == 0)
        ui->stopButton->setChecked(true);
    else
        uncheckButtons({ui->runButton, ui->stopButton});
    for (int i = 0; i < kTaskCount; ++i) {
        // Only the task being edited is reloaded, which replaces any unsent edits to it. Every
        // lamp is refreshed.
        if (m_taskButtons[i]->isChecked())
            loadTask(i);
        m_indicators[i]->setChecked(model->M_TaskCfg[i].TASKOPTION != 0);
    }
}

void ScheduleTaskDlg::On_SigUiRefreshPresetValid()
{
    const MData *model = GetMiddleHandler()->currentModel();
    // SYSTEMWORK picks the PRESETVALID row; outside [0, kPresetModes) the buttons keep their
    // state.
    if (!model || model->SYSTEMWORK < 0 || model->SYSTEMWORK >= kPresetModes)
        return;
    for (int i = 0; i < kPresetSlots; ++i)
        m_presetButtons[i]->setEnabled(model->PRESETVALID[model->SYSTEMWORK][i] != 0);
}

void ScheduleTaskDlg::OnClickedTaskBtn()
{
    bool ok = false;
    // A name that is not a number leaves ok false, and loadTask also rejects numbers outside the
    // task range.
    const int slot = sender() ? sender()->objectName().toInt(&ok) : -1;
    if (ok)
        loadTask(slot);
}

void ScheduleTaskDlg::OnClickedPresetBtn()
{
    // The button's own checked state is the choice.
    updateSetEnabled();
}

void ScheduleTaskDlg::on_skipButton_clicked()
{
    // Each frequency button re-runs updateSetEnabled, because choosing one may complete the pair
    // that enables Set.
    ui->periodSpin->hide();
    updateSetEnabled();
}

void ScheduleTaskDlg::on_onlyOnceButton_clicked()
{
    ui->periodSpin->hide();
    updateSetEnabled();
}

void ScheduleTaskDlg::on_everyDayButton_clicked()
{
    ui->periodSpin->hide();
    updateSetEnabled();
}

void ScheduleTaskDlg::on_periodButton_clicked()
{
    ui->periodSpin->show();
    updateSetEnabled();
}

void ScheduleTaskDlg::on_setTaskButton_clicked()
{
    MData *model = GetMiddleHandler()->currentModel();
    if (!model)
        return;
    for (int i = 0; i < kTaskCount; ++i) {
        if (!m_taskButtons[i]->isChecked())
            continue;
        M_TaskCfg &t = model->M_TaskCfg[i];
        // The editor's values go only to the checked task; auto-exclusivity means the loop writes
        // at most one.
        const QDateTime when = ui->taskTimeEdit->dateTime();
        // The slot number travels in the task: a model that never heard
        // from the processor must not send every task as task 1.
        t.TASKID = uint8_t(i);
        // The year is stored in a byte as an offset from 2000, so 2031 becomes 31.
        t.YEAR = uint8_t(when.date().year() - 2000);
        t.MONTH = uint8_t(when.date().month());
        t.DAY = uint8_t(when.date().day());
        t.HOUR = uint8_t(when.time().hour());
        t.MIN = uint8_t(when.time().minute());
        t.SEC = uint8_t(when.time().second());
        // If no frequency matched, the old TASKOPTION would stay, but Set is enabled only while a
        // frequency is checked.
        if (ui->skipButton->isChecked())
            t.TASKOPTION = FreqSkip;
        else if (ui->onlyOnceButton->isChecked())
            t.TASKOPTION = FreqOnce;
        else if (ui->everyDayButton->isChecked())
            t.TASKOPTION = FreqEveryDay;
        else if (ui->periodButton->isChecked())
            t.TASKOPTION = FreqPeriod;
        // The period is written for every frequency, whether the spin box is shown or not.
        t.TASKPRIED = uint16_t(ui->periodSpin->value());
        // The first checked preset wins; with none checked, TASKPRESETID keeps its old value.
        for (int k = 0; k < kPresetSlots; ++k) {
            if (m_presetButtons[k]->isChecked()) {
                t.TASKPRESETID = uint8_t(k);
                break;
            }
        }
        m_indicators[i]->setChecked(t.TASKOPTION != 0);
        // The model entry itself is the command payload, so what is sent is what the model now
        // holds.
        GetMiddleHandler()->SendCommand(&t, SEND_TASKSETCMD);
    }
}

void ScheduleTaskDlg::on_clearTasksButton_clicked()
{
    const uint8_t all = kAllTasks;
    // The clear is sent first, and the model and the screen are then cleared locally without
    // waiting for an answer.
    GetMiddleHandler()->SendCommand(&all, SEND_TASKCLEARCMD);
    MData *model = GetMiddleHandler()->currentModel();
    if (!model)
        return;
    for (M_TaskCfg &t : model->M_TaskCfg)
        t.TASKOPTION = FreqSkip;
    // Reloads the editor for the checked task. With none checked, checkedTask gives -1 and
    // loadTask returns at once.
    loadTask(checkedTask());
    for (QPushButton *indicator : m_indicators)
        indicator->setChecked(false);
}

void ScheduleTaskDlg::on_runButton_clicked()
{
    const uint8_t on = 1;
    // Run sends 1 and Stop sends 0 as the one-byte payload of SEND_TASKENABLECMD.
    GetMiddleHandler()->SendCommand(&on, SEND_TASKENABLECMD);
}

void ScheduleTaskDlg::on_stopButton_clicked()
{
    const uint8_t off = 0;
    GetMiddleHandler()->SendCommand(&off, SEND_TASKENABLECMD);
}

void ScheduleTaskDlg::closeEvent(QCloseEvent *event)
{
    // DlgClose is emitted before the base handler processes the close event.
    emit DlgClose();
    QWidget::closeEvent(event);
}

void ScheduleTaskDlg::resizeEvent(QResizeEvent *event)
{
    // Keeps the title bar across the top at the dialog's full width and a height of 32 pixels.
    m_titleBar->resize(width(), 32);
    QWidget::resizeEvent(event);
}

void ScheduleTaskDlg::changeEvent(QEvent *event)
{
    // retranslateUi resets only the texts from the .ui form, so the numbered task and preset
    // buttons made in code are untouched.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
