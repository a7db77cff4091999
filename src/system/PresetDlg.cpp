/*
 * Builds the preset page: for each of kPresetSlots slots, a checkable load button with a name
 * field under it, and a save button. All are made in code and named by their zero-based slot, so
 * senderSlot can tell which one fired. Clicks become SEND_PRESET* commands through the
 * MiddleHandler. Save, clear and rename also write the current model's PRESETVALID and PRESET_NAME
 * rows for the working mode that presetRow picks. The refresh slots work the other way, enabling
 * slots and filling names from the model; the constructor runs one refresh itself before it
 * connects to the engine's signals.
 */
#include "system/PresetDlg.h"
#include "ui_PresetDlg.h"

#include "widgets/CustomMsgBox.h"
#include "widgets/Style.h"
#include "protocol/MiddleHandler.h"

#include <QGridLayout>
#include <QLineEdit>

namespace {

// Row of the preset tables for a working mode, or -1 outside them.
int presetRow(const MData *model)
{
    // The working mode indexes the first dimension of PRESETVALID and PRESET_NAME. A missing model
    // or a mode outside [0, kPresetModes) gives -1, and callers then leave the model alone.
    if (!model || model->SYSTEMWORK < 0 || model->SYSTEMWORK >= kPresetModes)
        return -1;
    return model->SYSTEMWORK;
}

}  // namespace

PresetDlg::PresetDlg(QWidget *parent)
    : QWidget(parent), ui(new Ui::PresetDlg)
{
    ui->setupUi(this);
    const QFont font = Style::font(12, 80);
    const QString groupSheet = QString::fromLatin1(Style::kGroupBox) + QString::fromLatin1(Style::kLabel);
    ui->loadPresetGroup->setStyleSheet(groupSheet);
    ui->savePresetGroup->setStyleSheet(groupSheet);
    ui->presetSourceLabel->setStyleSheet(QString::fromLatin1(Style::kLabel));
    for (QPushButton *button : {ui->previewSourceButton, ui->programSourceButton}) {
        button->setFont(font);
        button->setStyleSheet(QString::fromLatin1(Style::kPageButtonDimmedDisabled));
    }
    for (QPushButton *button : {ui->clearAllPresetsButton, ui->clearPresetButton}) {
        button->setFont(font);
        button->setStyleSheet(QString::fromLatin1(Style::kPageButtonPlain));
    }
    ui->loadPresetGroup->setFont(font);
    ui->savePresetGroup->setFont(font);

    // Both groups are laid out by a QGridLayout from the .ui form, and the slot widgets are placed
    // into it by row and column.
    auto *loadGrid = static_cast<QGridLayout *>(ui->loadPresetGroup->layout());
    auto *saveGrid = static_cast<QGridLayout *>(ui->savePresetGroup->layout());
    for (int i = 0; i < kPresetSlots; ++i) {
        // The object name is the zero-based slot that senderSlot reads back, while the text is
        // one-based: slot 7 is named "7" and labelled "8".
        const QString name = QString::number(i);
        const QString number = QString::number(i + 1);

        auto *load = new QPushButton(number, ui->loadPresetGroup);
        load->setObjectName(name);
        load->setCheckable(true);
        // Auto-exclusive load buttons act as one radio group within their parent, so at most one
        // slot is checked. on_clearPresetButton_clicked uses that checked button to pick its slot.
        load->setAutoExclusive(true);
        // Load buttons and name fields start disabled until the refresh at the end of the
        // constructor enables the valid ones.
        load->setEnabled(false);
        load->setMinimumSize(106, 36);
        load->setFont(font);
        load->setStyleSheet(QString::fromLatin1(Style::kPageButtonDimmedDisabled));
        // There are five columns, and each row of buttons is followed by its row of name fields.
        // Slot 7 goes to row 2, column 2, and its field to row 3, column 2.
        loadGrid->addWidget(load, 2 * (i / 5), i % 5);
        connect(load, &QPushButton::clicked, this, &PresetDlg::OnClickedLoadPresetBtn);
        m_loadButtons[i] = load;

        auto *field = new QLineEdit(number, ui->loadPresetGroup);
        field->setObjectName(name);
        field->setAlignment(Qt::AlignCenter);
        field->setMaximumSize(106, 36);
        field->setEnabled(false);
        field->setFont(font);
        field->setStyleSheet(QString::fromLatin1(Style::kLineEdit));
        loadGrid->addWidget(field, 2 * (i / 5) + 1, i % 5);
        connect(field, &QLineEdit::editingFinished, this, &PresetDlg::onNameFieldEditingFinished);
        m_nameFields[i] = field;

        auto *save = new QPushButton(number, ui->savePresetGroup);
        save->setObjectName(name);
        save->setMinimumSize(106, 36);
        save->setFont(font);
        save->setStyleSheet(QString::fromLatin1(Style::kPageButtonDimmedDisabled));
        // The save grid has no name rows, so slot 7 sits at row 1, column 2.
        saveGrid->addWidget(save, i / 5, i % 5);
        connect(save, &QPushButton::clicked, this, &PresetDlg::OnClickedSavePresetBtn);
        m_saveButtons[i] = save;
    }

    // Fills the page from the model that exists now, because the engine's signals only report
    // later changes.
    On_SigUIRefreshAllCfg();
    MiddleHandler *engine = GetMiddleHandler();
    connect(engine, &MiddleHandler::SigUIRefreshAllCfg, this, &PresetDlg::On_SigUIRefreshAllCfg);
    connect(engine, &MiddleHandler::SigUiRefreshPresetValid, this, &PresetDlg::On_SigUiRefreshPresetValid);
}

PresetDlg::~PresetDlg()
{
    delete ui;
}

bool PresetDlg::ask(const QString &question)
{
    // Blocks in exec until the operator answers. Only Ok counts as yes; any other result is no.
    CustomMsgBox box(this, tr("Tips"), question, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    return box.exec() == QDialogButtonBox::Ok;
}

int PresetDlg::senderSlot() const
{
    bool ok = false;
    // sender() is null when a slot is called directly rather than by a signal. A name that is not
    // a number fails toInt and leaves ok false, so "3" gives 3 but "abc" gives -1.
    const int slot = sender() ? sender()->objectName().toInt(&ok) : -1;
    return ok && slot >= 0 && slot < kPresetSlots ? slot : -1;
}

void PresetDlg::OnClickedLoadPresetBtn()
{
    const int slot = senderSlot();
    if (slot < 0)
        return;
    qDebug("index:%d", slot);
    const uint8_t index = uint8_t(slot);
    // The payload is one byte holding the zero-based slot. Loading changes no local state; only
    // the command goes out.
    GetMiddleHandler()->SendCommand(&index, SEND_PRESETLOADCMD);
}

void PresetDlg::OnClickedSavePresetBtn()
{
    const int slot = senderSlot();
    if (slot < 0)
        return;
    // Nothing is sent or marked until the operator confirms.
    if (!ask(tr("Save Preset?")))
        return;
    // The slot is enabled and marked valid locally at once, without waiting for the processor, so
    // it can be loaded and named right away.
    m_loadButtons[slot]->setEnabled(true);
    m_nameFields[slot]->setEnabled(true);
    MData *model = GetMiddleHandler()->currentModel();
    const int row = presetRow(model);
    if (row >= 0)
        model->PRESETVALID[row][slot] = 1;
    const uint8_t index = uint8_t(slot);
    GetMiddleHandler()->SendCommand(&index, SEND_PRESETSAVECMD);
    m_saveButtons[slot]->setChecked(false);
}

void PresetDlg::onNameFieldEditingFinished()
{
    const int slot = senderSlot();
    if (slot < 0)
        return;
    qDebug("EditObj index:%d", slot);
    MData *model = GetMiddleHandler()->currentModel();
    const int row = presetRow(model);
    // The name is written only into the model row of the current mode; no command carries it. An
    // empty name later shows as the slot number on refresh.
    if (row >= 0)
        model->PRESET_NAME[row][slot] = m_nameFields[slot]->text();
}

void PresetDlg::on_previewSourceButton_clicked()
{
    const uint8_t preview = 1;
    // Preview is sent as 1 here and program as 0 below, as the one-byte payload of
    // SEND_PRESETSOURCECMD.
    GetMiddleHandler()->SendCommand(&preview, SEND_PRESETSOURCECMD);
}

void PresetDlg::on_programSourceButton_clicked()
{
    const uint8_t program = 0;
    GetMiddleHandler()->SendCommand(&program, SEND_PRESETSOURCECMD);
}

void PresetDlg::on_clearAllPresetsButton_clicked()
{
    if (!ask(tr("Clear All Presets?")))
        return;
    // Clear-all sends no payload. Every slot is then disabled on screen and, when the mode has a
    // row, zeroed in PRESETVALID.
    GetMiddleHandler()->SendCommand(nullptr, SEND_PRESETCLEARALLCMD);
    for (int i = 0; i < kPresetSlots; ++i) {
        m_loadButtons[i]->setEnabled(false);
        m_nameFields[i]->setEnabled(false);
    }
    MData *model = GetMiddleHandler()->currentModel();
    const int row = presetRow(model);
    if (row >= 0)
        for (int i = 0; i < kPresetSlots; ++i)
            model->PRESETVALID[row][i] = 0;
}

void PresetDlg::on_clearPresetButton_clicked()
{
    if (!ask(tr("Clear The Preset?")))
        return;
    // The slot to clear is the checked load button. With none checked, a confirmed question does
    // nothing.
    int slot = -1;
    for (int i = 0; i < kPresetSlots && slot < 0; ++i)
        if (m_loadButtons[i]->isChecked())
            slot = i;
    if (slot < 0)
        return;
    const uint8_t index = uint8_t(slot);
    GetMiddleHandler()->SendCommand(&index, SEND_PRESETCLEARCMD);
    // An auto-exclusive button cannot be unchecked on its own.
    m_loadButtons[slot]->setAutoExclusive(false);
    m_loadButtons[slot]->setChecked(false);
    m_loadButtons[slot]->setAutoExclusive(true);
    // The cleared slot is disabled and marked invalid in the same way as clear-all, but for this
    // slot only.
    m_loadButtons[slot]->setEnabled(false);
    m_nameFields[slot]->setEnabled(false);
    MData *model = GetMiddleHandler()->currentModel();
    const int row = presetRow(model);
    if (row >= 0)
        model->PRESETVALID[row][slot] = 0;
}

void PresetDlg::On_SigUiRefreshPresetValid()
{
    const MData *model = GetMiddleHandler()->currentModel();
    // For modes above BACKUP_MODE the buttons and names keep what they showed before.
    if (!model || model->SYSTEMWORK > BACKUP_MODE)
        return;
    const int row = presetRow(model);
    if (row < 0)
        return;
    for (int i = 0; i < kPresetSlots; ++i) {
        const bool valid = model->PRESETVALID[row][i] != 0;
        m_loadButtons[i]->setEnabled(valid);
        m_nameFields[i]->setEnabled(valid);
        const QString &name = model->PRESET_NAME[row][i];
        // An empty stored name shows the one-based slot number, so slot 0 shows "1", the same as
        // the constructor's default text.
        m_nameFields[i]->setText(name.isEmpty() ? QString::number(i + 1) : name);
    }
}

void PresetDlg::uncheckAll()
{
    // Qt refuses to uncheck the checked button of an auto-exclusive group. So exclusivity is
    // lifted from every button first, all are unchecked, and only then is it restored; doing this
    // one button at a time would leave one checked.
    for (QPushButton *button : m_loadButtons)
        button->setAutoExclusive(false);
    for (QPushButton *button : m_loadButtons)
        button->setChecked(false);
    for (QPushButton *button : m_loadButtons)
        button->setAutoExclusive(true);
}

void PresetDlg::keyboardPresetKey(int slot)
{
    if (slot < 0 || slot >= kPresetSlots)
        return;
    // click() emits clicked, and so sends the load command, only when the button is enabled. The
    // check that follows is applied either way.
    m_loadButtons[slot]->click();
    m_loadButtons[slot]->setChecked(true);
}

void PresetDlg::showSourceChoice(int mode)
{
    // Only the switcher working mode shows the preview/program source choice; every other mode
    // hides the label and both buttons.
    const bool switcher = mode == SWITCHER_MODE;
    ui->presetSourceLabel->setVisible(switcher);
    ui->previewSourceButton->setVisible(switcher);
    ui->programSourceButton->setVisible(switcher);
}

void PresetDlg::On_sigSysWorkModeChange(SystemWorkingMode mode)
{
    showSourceChoice(mode);
}

void PresetDlg::On_SigUIRefreshAllCfg()
{
    const MData *model = GetMiddleHandler()->currentModel();
    if (!model)
        return;
    // SYSTEMWORK decides whether the source choice is shown.
    showSourceChoice(model->SYSTEMWORK);
    // A whole new configuration (an opened project, a full inquiry) brings
    // its own slots and names.
    On_SigUiRefreshPresetValid();
}

void PresetDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
