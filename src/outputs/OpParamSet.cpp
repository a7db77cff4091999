/*
 * Runs the output parameter panel. It reads the current model through the middle handler and shows
 * the selected output's display record in the edits and buttons. Each operator edit writes the
 * field into the model, emits a signal so the canvas redraws where a place changed, and sends the
 * record as a command. The selection is two numbers kept together: m_currentCell is the canvas
 * cell and m_currentOutput is the record index. The output-mode refresh maps cell c to record c in
 * DVI mode and to record 4 + c in HDMI mode. The refresh slots connected in the constructor redraw
 * the panel when the processor answers. A mode switch shows a wait that the command-end signal
 * finishes. The product variant flag, read from the main board version, picks the texts and which
 * rows are shown.
 */
#include "outputs/OpParamSet.h"
#include "ui_OpParamSet.h"

#include "widgets/AppStyle.h"
#include "widgets/CustomMsgBox.h"
#include "widgets/EnumText.h"
#include "widgets/ProgressWait.h"
#include "widgets/Style.h"
#include "model/CanvasBounds.h"
#include "widgets/UncheckButtons.h"
#include "outputs/OutputResoDlg.h"
#include "protocol/MiddleHandler.h"

#include <QButtonGroup>
#include <QDebug>
#include <QFile>
#include <QIntValidator>

namespace {

// Passed as the third argument of ProgressWait::start in startWait.
constexpr int kTickMs = 100;
constexpr int kModeButtonWidth = 60;  // the output-mode buttons' width in the form
constexpr uint8_t kListResolution = 0;  // option byte of a resolution command

// Window fields are 16-bit on the processor.
uint16_t toU16(int v)
{
    // Clamps before the narrowing cast, so out-of-range input saturates instead of wrapping: -5
    // becomes 0 and 70000 becomes 65535.
    return uint16_t(qBound(0, v, 65535));
}

// Makes the two buttons exclusive, with the group owned by the panel. Callers drop the returned
// group because it lives as long as the owner.
QButtonGroup *pair(QObject *owner, QPushButton *a, QPushButton *b)
{
    auto *g = new QButtonGroup(owner);
    g->setExclusive(true);
    g->addButton(a);
    g->addButton(b);
    return g;
}

void checkPair(QPushButton *off, QPushButton *on, int value)
{
    // Value 0 checks the first button and 1 checks the second. Any other value, such as 2, goes to
    // uncheckGroupOf instead of checking either one.
    if (value == 0)
        off->setChecked(true);
    else if (value == 1)
        on->setChecked(true);
    else
        uncheckGroupOf(off);
}

// Product variants the console has names for.
bool knownWorkMode(int mode)
{
    // Used in applyVariantTexts to enable the output-mode button only under one of these three
    // working modes.
    return mode == MOSAIC_MODE || mode == SWITCHER_MODE || mode == BACKUP_MODE;
}

} // namespace

OpParamSet::OpParamSet(QWidget *parent) : QWidget(parent), ui(new Ui::OpParamSet)
{
    // The panel's sheet before its widgets: set afterwards, it would walk and
    // re-style every one of them.
    QFile sheet(QStringLiteral(":/res/qss/style_OpparamSet.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
    else
        qWarning("Can't open the style sheet file.");
    // Runs after the style sheet is set, as the comment above requires.
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground, true);

    for (QLineEdit *e : {ui->mosaicHposEdit, ui->mosaicVposEdit, ui->mosaicHactEdit, ui->mosaicVactEdit,
                         ui->windowHposEdit, ui->windowHactEdit, ui->windowVposEdit, ui->windowVactEdit}) {
        // Typed numbers are limited to 0..99999. The slots below still clamp to the picture and to
        // 16 bits.
        e->setValidator(new QIntValidator(0, 99999, e));
        e->setFont(Style::font(12, 80));
    }
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setFont(Style::font(10, 80));

    // Each pair's value is written by its own clicked slot; the groups only keep one button of the
    // pair checked.
    pair(this, ui->DVIMODEBTN, ui->HDMIMODEBTN);
    pair(this, ui->colorSpaceRgbButton, ui->colorSpaceYuvButton);
    pair(this, ui->colorDepth8Button, ui->colorDepth10Button);
    pair(this, ui->rgbLimitedButton, ui->rgbFullButton);
    pair(this, ui->hdrOffButton, ui->hdrOnButton);
    pair(this, ui->signalDviButton, ui->signalHdmiButton);
    pair(this, ui->portDviButton, ui->portHdmiButton);
    auto *work = new QButtonGroup(this);
    work->setExclusive(true);
    for (QPushButton *b : {ui->mosaicModeButton, ui->switcherModeButton, ui->backupModeButton})
        work->addButton(b);
    // The HDMI settings stay hidden and unreachable until a refresh reports HDMI output or the
    // switcher mode.
    ui->HDMISETTINGGBOX->hide();
    ui->HDMISETTINGBTN->setEnabled(false);

    m_wait = new ProgressWait(this);

    MiddleHandler *engine = GetMiddleHandler();
    // These connections are the panel's only way to learn the processor's answers; each slot reads
    // the current model again instead of keeping copies.
    connect(engine, &MiddleHandler::SigUIRefreshOutputReso, this, &OpParamSet::On_SigUIRefreshOutputReso);
    connect(engine, &MiddleHandler::SigUIRefreshAllCfg, this, &OpParamSet::On_SigUIRefreshAllCfg);
    connect(engine, &MiddleHandler::SigUIRefreshOutputWindow, this,
            &OpParamSet::On_SigUIRefreshOutputWindow);
    connect(engine, &MiddleHandler::SigUIRefreshOutputHdmiSetting, this,
            &OpParamSet::On_SigUIRefreshOutputHdmiSetting);
    connect(engine, &MiddleHandler::SigUIRefreshRequstCmdEnd, this,
            &OpParamSet::On_SigUIRefreshRequstCmdEnd);
    connect(engine, &MiddleHandler::SigUIRefreshHDRStatus, this, &OpParamSet::On_SigUIRefreshHDRStatus);
    connect(engine, &MiddleHandler::SigUIRefreshMachineVer, this,
            &OpParamSet::On_SigUIRefreshMachineVer);
}

OpParamSet::~OpParamSet() { delete ui; }

OutputResoDlg *OpParamSet::resolutionDialog()
{
    // Built once on first use and kept for the panel's lifetime; later calls return the same
    // dialog.
    if (!m_resoDlg) {
        // The resolution dialog takes the place of the controls while it is open.
        m_resoDlg = new OutputResoDlg(this);
        m_resoDlg->hide();
        ui->pageLayout->addWidget(m_resoDlg);
        connect(m_resoDlg, &OutputResoDlg::DlgClose, this, &OpParamSet::On_DviResoDlgCLose);
        // Filled from the model right away, so it has content even before on_OPRESOBTN_clicked
        // refreshes it again.
        m_resoDlg->refreshFromModel();
        AppStyle::settleLateWidget(m_resoDlg);
    }
    return m_resoDlg;
}

// ---- The record being edited ----------------------------------------------------

M_OPDisplayCfg *OpParamSet::record()
{
    MData *d = GetMiddleHandler()->currentModel();
    // Returns null when no model is loaded or the index lies outside 0..kOutputCount-1; every
    // caller returns early on null.
    if (!d || m_currentOutput < 0 || m_currentOutput >= kOutputCount)
        return nullptr;
    // Points into the current model, so edits through it change the model itself.
    return &d->M_OutputData.M_OPDisplayCfg[m_currentOutput];
}

int OpParamSet::currentCell() const
{
    MData *d = GetMiddleHandler()->currentModel();
    // Without a model the record index stands in for the cell.
    return d ? OutputRules::cellOfRecord(*d, m_currentOutput) : m_currentOutput;
}

void OpParamSet::showRecord()
{
    const M_OPDisplayCfg *r = record();
    // With no record the edits keep whatever they showed before.
    if (!r)
        return;
    // Only fills the widgets. setText does not emit editingFinished, so no edit slot runs and
    // nothing is sent.
    ui->mosaicHposEdit->setText(QString::number(r->OUTPUTMOSAICHS));
    ui->mosaicVposEdit->setText(QString::number(r->OUTPUTMOSAICHACT));
    ui->mosaicHactEdit->setText(QString::number(r->OUTPUTMOSAICVS));
    ui->mosaicVactEdit->setText(QString::number(r->OUTPUTMOSAICVACT));
    ui->windowHposEdit->setText(QString::number(r->OUTPUTHS));
    ui->windowVposEdit->setText(QString::number(r->OUTPUTHACT));
    ui->windowHactEdit->setText(QString::number(r->OUTPUTVS));
    ui->windowVactEdit->setText(QString::number(r->OUTPUTVACT));
    ui->outputOnOffButton->setChecked(r->OnOff != 0);
}

void OpParamSet::sendRecord()
{
    // No record means nothing is sent.
    if (M_OPDisplayCfg *r = record())
        sendWindow(*r, m_currentOutput);
}

void OpParamSet::sendWindow(M_OPDisplayCfg &r, int index)
{
    // The command names its output by the record's number; a model not yet
    // filled by the processor may still hold 0 there.
    r.portID = uint8_t(index);
    GetMiddleHandler()->SendCommand(&r, SEND_OUTPUTWINDOWCMD);
}

void OpParamSet::emitPosChange()
{
    // The canvas receives the record and its cell, so it can redraw that one window.
    if (M_OPDisplayCfg *r = record())
        emit sigOPPosChange(r, currentCell());
}

void OpParamSet::showExceedTips()
{
    showTips(tr("Output Window Exceed Output Resolution."));
}

void OpParamSet::showTips(const QString &text)
{
    // Closes the previous box first, so this panel has at most one Tips box open. m_exceedBox
    // becomes null by itself once a box deletes itself on close.
    if (m_exceedBox)
        m_exceedBox->close();
    auto *box = new CustomMsgBox(this, tr("Tips"), text, QDialogButtonBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_exceedBox = box;
}

// ---- Refresh from the model -----------------------------------------------------------

void OpParamSet::On_SigUIRefreshAllCfg()
{
    MData *d = GetMiddleHandler()->currentModel();
    if (!d)
        return;
    // Each case sets which buttons and groups can be edited under that mode. The call to
    // On_SigUIRefreshOutputReso at the end then sets the DVI or HDMI check from OUTPUTMODE,
    // overriding the check made here.
    switch (d->SYSTEMWORK) {
    case MOSAIC_MODE:
    case BACKUP_MODE:
        ui->DVIMODEBTN->setEnabled(true);
        ui->DVIMODEBTN->setChecked(true);
        // The HDMI button follows the variant flag even in mosaic and backup mode.
        ui->HDMIMODEBTN->setEnabled(EnumText::knownSwitcher(m_verFlag));
        setArrangementEnabled(true);
        ui->MosaicGroup->setEnabled(true);
        ui->OpWindowGroup->setEnabled(true);
        // The DVI and HDMI port choice of the HDMI settings is only editable in switcher mode.
        ui->portDviButton->setEnabled(false);
        ui->portHdmiButton->setEnabled(false);
        (d->SYSTEMWORK == MOSAIC_MODE ? ui->mosaicModeButton : ui->backupModeButton)->setChecked(true);
        break;
    case SWITCHER_MODE:
        ui->HDMIMODEBTN->setChecked(true);
        ui->HDMIMODEBTN->setEnabled(EnumText::knownSwitcher(m_verFlag));
        ui->HDMISETTINGBTN->setEnabled(true);
        ui->DVIMODEBTN->setEnabled(false);
        setArrangementEnabled(false);
        ui->MosaicGroup->setEnabled(false);
        ui->OpWindowGroup->setEnabled(false);
        ui->portDviButton->setEnabled(true);
        ui->portHdmiButton->setEnabled(true);
        ui->switcherModeButton->setChecked(true);
        break;
    default:
        // A working mode the console does not know: none of the three, and
        // nothing that edits the outputs by the mode's rules until the
        // processor reports one it knows.
        qDebug("Working mode %d reported; the output controls stay disabled", d->SYSTEMWORK);
        uncheckGroupOf(ui->mosaicModeButton);
        ui->DVIMODEBTN->setEnabled(false);
        ui->HDMIMODEBTN->setEnabled(false);
        setArrangementEnabled(false);
        ui->MosaicGroup->setEnabled(false);
        ui->OpWindowGroup->setEnabled(false);
        break;
    }
    // Runs in every case, including an unknown mode, so the selected record and the canvas mode
    // follow this refresh.
    On_SigUIRefreshOutputReso();
}

void OpParamSet::On_SigUIRefreshOutputReso()
{
    MData *d = GetMiddleHandler()->currentModel();
    if (!d)
        return;
    // Any mode other than HDMI follows the DVI path below.
    const bool hdmi = d->M_OutputData.OUTPUTMODE == OUTPUT_HDMI;
    if (!hdmi) {
        if (m_resoDlg)
            m_resoDlg->setMode(OUTPUT_DVI, false);
        // An output mode the console does not know is edited as DVI but
        // shown as neither.
        if (d->M_OutputData.OUTPUTMODE == OUTPUT_DVI)
            ui->DVIMODEBTN->setChecked(true);
        else
            uncheckGroupOf(ui->DVIMODEBTN);
        // Leaving HDMI also collapses the HDMI settings box and unchecks its toggle, so returning
        // to HDMI starts with them closed.
        ui->HDMISETTINGBTN->setEnabled(false);
        ui->HDMISETTINGBTN->setChecked(false);
        ui->HDMISETTINGGBOX->hide();
    } else {
        if (m_resoDlg)
            m_resoDlg->setMode(OUTPUT_HDMI, false);
        ui->HDMIMODEBTN->setChecked(true);
        ui->HDMISETTINGBTN->setEnabled(true);
    }
    // The operator's window (its cell on the canvas) stays; a mode switch
    // maps the cell to the new mode's record, and a cell the mode does not
    // have gives way to the first.
    if (m_currentCell < 0 || m_currentCell >= (hdmi ? 2 : 4))
        m_currentCell = 0;
    // Example: cell 1 under DVI is record 1. After a switch to HDMI, cell 1 stays and becomes
    // record 5. Cell 3 has no HDMI counterpart, so it falls back to cell 0, which is record 4.
    m_currentOutput = (hdmi ? 4 : 0) + m_currentCell;
    showRecord();
    // Tells the canvas the mode after m_currentOutput has been remapped.
    emit SigOuputMode(hdmi ? OUTPUT_HDMI : OUTPUT_DVI);
}

void OpParamSet::On_SigUIRefreshOutputCfg()
{
    // A refresh shows the record; only the operator's edits send it.
    if (!record())
        return;
    showRecord();
}

void OpParamSet::On_SigUIRefreshOutputWindow(int id)
{
    // Updates for other outputs are ignored, because the edits show only the selected record.
    if (id == m_currentOutput)
        showRecord();
}

void OpParamSet::On_SigUIRefreshOutputHdmiSetting(int)
{
    MData *d = GetMiddleHandler()->currentModel();
    if (!d)
        return;
    // Reads the shared HDMI record of the output data; the slot's index argument is not used.
    const M_HdmiSettingCfg &h = d->M_OutputData.M_HdmiSettingCfg;
    checkPair(ui->colorSpaceRgbButton, ui->colorSpaceYuvButton, h.COLORSPACE);
    checkPair(ui->colorDepth8Button, ui->colorDepth10Button, h.COLORDEPTH);
    checkPair(ui->rgbFullButton, ui->rgbLimitedButton, h.RGBRANGE);  // 0 Full, 1 Limited
    checkPair(ui->hdrOffButton, ui->hdrOnButton, h.HDRONOFF);
    checkPair(ui->signalDviButton, ui->signalHdmiButton, h.HDMIEXT1);
    checkPair(ui->portDviButton, ui->portHdmiButton, h.HDMIEXT2);
}

void OpParamSet::On_SigUIRefreshHDRStatus(int on)
{
    (on % 2 != 0 ? ui->hdrOnButton : ui->hdrOffButton)->setChecked(true);
}

void OpParamSet::On_SigUIRefreshMachineVer(VerInfo_Enum which)
{
    // Only the main board's version carries VERFLAG; other version reports change nothing here.
    if (which != VER_MAIN_BOARD)
        return;
    MData *d = GetMiddleHandler()->currentModel();
    if (!d)
        return;
    m_verFlag = d->VERFLAG;
    // Texts are set before visibility; the two calls read the same m_verFlag.
    applyVariantTexts();
    applyVariant();
}

void OpParamSet::applyVariantTexts()
{
    // An unknown variant's switcher mode and output interface have no name:
    // they show the value and cannot be chosen.
    const bool known = EnumText::knownSwitcher(m_verFlag);
    MData *d = GetMiddleHandler()->currentModel();
    ui->switcherModeButton->setEnabled(known);
    // Needs a model with a known working mode as well as a known variant; with no model loaded the
    // button stays disabled.
    ui->HDMIMODEBTN->setEnabled(known && d && knownWorkMode(d->SYSTEMWORK));
    ui->switcherModeButton->setText(EnumText::switcherModeName(m_verFlag));
    // Flags 0 and 4 read HDMI and flag 1 reads DP. Any other flag gets EnumText::unknown's text
    // for the value.
    switch (m_verFlag) {
    case 0:
    case 4:
        ui->HDMIMODEBTN->setText(tr("HDMI"));
        break;
    case 1:
        ui->HDMIMODEBTN->setText(tr("DP"));
        break;
    default:
        ui->HDMIMODEBTN->setText(EnumText::unknown(m_verFlag));
        break;
    }
    // The output-mode button is narrow: it takes the room its text needs.
    ui->HDMIMODEBTN->setMinimumWidth(qMax(kModeButtonWidth, ui->HDMIMODEBTN->sizeHint().width()));
}

void OpParamSet::applyVariant()
{
    // Flags 3 and 4 hide the whole output-mode row; flag 1 hides the HDMI settings toggle.
    const bool modeRow = m_verFlag != 3 && m_verFlag != 4;
    ui->outputModeLabel->setVisible(modeRow);
    ui->DVIMODEBTN->setVisible(modeRow);
    ui->HDMIMODEBTN->setVisible(modeRow);
    ui->HDMISETTINGBTN->setVisible(m_verFlag != 1);
}

// ---- Canvas ---------------------------------------------------------------------------

void OpParamSet::On_SigClickOutputCell(int cell)
{
    MData *d = GetMiddleHandler()->currentModel();
    if (!d)
        return;
    // Both selection numbers change together; the record comes from OutputRules rather than the 4
    // + c rule of the mode refresh.
    m_currentCell = cell;
    m_currentOutput = OutputRules::recordOfCell(*d, cell);
    // HDR is editable only on cell 0 when the cells are HDMI records. In mosaic or backup mode
    // with DVI records it is off. In any other case the buttons keep their current state.
    if (OutputRules::cellsAreHdmiRecords(*d))
        setHdrButtonsEnabled(cell == 0);
    else if (d->SYSTEMWORK == MOSAIC_MODE || d->SYSTEMWORK == BACKUP_MODE)
        setHdrButtonsEnabled(false);
    showRecord();
}

void OpParamSet::On_SigOutputCellOnOff(int cell, bool on)
{
    MData *d = GetMiddleHandler()->currentModel();
    if (!d)
        return;
    const int n = OutputRules::recordOfCell(*d, cell);
    // A cell with no valid record is ignored; nothing changes and nothing is sent.
    if (n < 0 || n >= kOutputCount)
        return;
    M_OPDisplayCfg &r = d->M_OutputData.M_OPDisplayCfg[n];
    r.OnOff = on ? 1 : 0;
    // The switch shows the record being edited; another cell's close button
    // leaves it alone.
    if (n == m_currentOutput)
        ui->outputOnOffButton->setChecked(on);
    // Sent with the record's own index, which need not be the selected output.
    sendWindow(r, n);
}

void OpParamSet::On_SigMouseMoveOPCell(QRect rect)
{
    MData *d = GetMiddleHandler()->currentModel();
    M_OPDisplayCfg *r = record();
    if (!d || !r)
        return;
    const M_OPResoCfg &reso = d->M_OutputData.M_OPResoCfg;
    // Inclusive QRect edges: left 100 and right 2099 give a width of 2000.
    int width = rect.right() - rect.left() + 1;
    int height = rect.bottom() - rect.top() + 1;
    bool cut = false;
    // A window wider than the output picture is trimmed to it. Example: 2000 against HACT 1920
    // gives 1920 and sets cut.
    if (width > reso.HACT) {
        width = reso.HACT;
        cut = true;
    }
    if (height > reso.VACT) {
        height = reso.VACT;
        cut = true;
    }
    r->OUTPUTMOSAICHS = rect.left();
    r->OUTPUTMOSAICHACT = rect.top();
    // The same width goes into both the window and the mosaic fields; only the window field passes
    // through toU16.
    r->OUTPUTVS = toU16(width);
    r->OUTPUTMOSAICVS = width;
    r->OUTPUTVACT = toU16(height);
    r->OUTPUTMOSAICVACT = height;
    sendRecord();
    if (cut) {
        // Only a trimmed rectangle is echoed back, so the canvas redraws the window at its trimmed
        // size.
        emitPosChange();
        showExceedTips();
    }
    // The edits are filled directly rather than through showRecord, so they show the dragged
    // position and the trimmed size.
    ui->mosaicHposEdit->setText(QString::number(rect.left()));
    ui->mosaicVposEdit->setText(QString::number(rect.top()));
    ui->mosaicHactEdit->setText(QString::number(width));
    ui->mosaicVactEdit->setText(QString::number(height));
    ui->windowHactEdit->setText(QString::number(width));
    ui->windowVactEdit->setText(QString::number(height));
}

// ---- Edits ------------------------------------------------------------------------------

void OpParamSet::on_mosaicHposEdit_editingFinished()
{
    M_OPDisplayCfg *r = record();
    if (!r)
        return;
    // Empty text reads as 0. The value is clamped to the canvas range before it is stored.
    r->OUTPUTMOSAICHS = CanvasBounds::clampPosition(ui->mosaicHposEdit->text().toLongLong());
    // The canvas is told before the command goes out, so both show the new position.
    emitPosChange();
    sendRecord();
}

void OpParamSet::on_mosaicVposEdit_editingFinished()
{
    M_OPDisplayCfg *r = record();
    if (!r)
        return;
    r->OUTPUTMOSAICHACT = CanvasBounds::clampPosition(ui->mosaicVposEdit->text().toLongLong());
    emitPosChange();
    sendRecord();
}

void OpParamSet::windowPosTyped(QLineEdit *edit, bool vertical)
{
    MData *d = GetMiddleHandler()->currentModel();
    M_OPDisplayCfg *r = record();
    if (!d || !r)
        return;
    // The window lies inside the output's picture: its place goes at most
    // as far as the picture's size less the window's.
    const M_OPResoCfg &reso = d->M_OutputData.M_OPResoCfg;
    // Example: HACT 1920 with a window 1280 wide leaves room 640. A typed 800 becomes 640, the
    // edit is rewritten and the tip shows.
    const int room = vertical ? reso.VACT - r->OUTPUTVACT : reso.HACT - r->OUTPUTVS;
    const long long typed = edit->text().toLongLong();
    // When the window is larger than the picture, room is negative and qMax makes the upper bound
    // 0, so the position becomes 0.
    const int pos = int(qBound(0LL, typed, qMax(0LL, static_cast<long long>(room))));
    (vertical ? r->OUTPUTHACT : r->OUTPUTHS) = toU16(pos);
    if (pos != typed) {
        qDebug("Output window %s %lld cut to %d (picture %dx%d, window %dx%d)",
               vertical ? "Vpos" : "Hpos", typed, pos, int(reso.HACT), int(reso.VACT),
               int(r->OUTPUTVS), int(r->OUTPUTVACT));
        edit->setText(QString::number(pos));
        showExceedTips();
    }
    // Sent even when nothing was cut; no position signal goes to the canvas from this path.
    sendRecord();
}

void OpParamSet::on_windowHposEdit_editingFinished() { windowPosTyped(ui->windowHposEdit, false); }

void OpParamSet::on_windowVposEdit_editingFinished() { windowPosTyped(ui->windowVposEdit, true); }

void OpParamSet::on_windowHactEdit_editingFinished()
{
    MData *d = GetMiddleHandler()->currentModel();
    M_OPDisplayCfg *r = record();
    if (!d || !r)
        return;
    // Empty text reads as 0. Only widths above the picture's HACT are cut; for example, 2560
    // against 1920 becomes 1920.
    int width = ui->windowHactEdit->text().toInt();
    const int limit = d->M_OutputData.M_OPResoCfg.HACT;
    const bool cut = width > limit;
    if (cut) {
        width = limit;
        ui->windowHactEdit->setText(QString::number(width));
    }
    r->OUTPUTVS = toU16(width);
    r->OUTPUTMOSAICVS = width;
    // Mirrors the width into the mosaic edit, since both fields now hold it.
    ui->mosaicHactEdit->setText(QString::number(width));
    if (cut)
        showExceedTips();
    emitPosChange();
    sendRecord();
}

void OpParamSet::on_windowVactEdit_editingFinished()
{
    MData *d = GetMiddleHandler()->currentModel();
    M_OPDisplayCfg *r = record();
    if (!d || !r)
        return;
    // Same rule as the width, against the picture's VACT.
    int height = ui->windowVactEdit->text().toInt();
    const int limit = d->M_OutputData.M_OPResoCfg.VACT;
    const bool cut = height > limit;
    if (cut) {
        height = limit;
        ui->windowVactEdit->setText(QString::number(height));
    }
    r->OUTPUTVACT = toU16(height);
    r->OUTPUTMOSAICVACT = height;
    ui->mosaicVactEdit->setText(QString::number(height));
    if (cut)
        showExceedTips();
    emitPosChange();
    sendRecord();
}

// ---- On/off, Reset, arrangement ---------------------------------------------------------------

void OpParamSet::on_outputOnOffButton_clicked(bool checked)
{
    M_OPDisplayCfg *r = record();
    if (!r)
        return;
    // The model is updated before the canvas and the processor hear of it.
    r->OnOff = checked ? 1 : 0;
    emit sigOPOnoff(r, currentCell());
    sendRecord();
}

void OpParamSet::on_outputResetButton_clicked()
{
    M_OPDisplayCfg *r = record();
    if (!r)
        return;
    // Puts both the mosaic and the window fields at the origin with a 1920x1080 size, whatever the
    // output's resolution.
    r->OUTPUTMOSAICHS = 0;
    r->OUTPUTMOSAICHACT = 0;
    r->OUTPUTMOSAICVS = 1920;
    r->OUTPUTMOSAICVACT = 1080;
    r->OUTPUTHS = 0;
    r->OUTPUTHACT = 0;
    r->OUTPUTVS = 1920;
    r->OUTPUTVACT = 1080;
    // Redraws the edits from the record; the reset fields are sent afterwards by sendRecord.
    showRecord();
    emitPosChange();
    sendRecord();
}

void OpParamSet::arrange(OutputRules::Arrangement how)
{
    MData *d = GetMiddleHandler()->currentModel();
    if (!d)
        return;
    bool anyOn = false;
    const OutputRules::RecordRange range = OutputRules::arrangementRange(*d);
    // Nothing is arranged when every output in the range is off. This check runs before
    // OutputRules::arrange is called.
    for (int i = range.first; i < range.end; ++i)
        anyOn = anyOn || d->M_OutputData.M_OPDisplayCfg[i].OnOff;
    if (!anyOn) {
        qDebug("Arrangement: no output of the range is on; nothing to arrange");
        return;
    }
    bool outOfRange = false;
    const QList<int> moved = OutputRules::arrange(*d, how, &outOfRange);
    // When the layout would leave the canvas, the panel emits no position change and sends no
    // command.
    if (outOfRange) {
        qWarning("Arrangement: the outputs would be placed beyond +-%d on the canvas; nothing moved",
                 CanvasBounds::kMaxPosition);
        showTips(tr("The Outputs Would Leave The Canvas; Nothing Was Arranged."));
        return;
    }
    // Only the records OutputRules reports as moved are redrawn on the canvas and sent, each under
    // its own index and cell.
    for (int i : moved) {
        M_OPDisplayCfg &r = d->M_OutputData.M_OPDisplayCfg[i];
        emit sigOPPosChange(&r, OutputRules::cellOfRecord(*d, i));
        sendWindow(r, i);
    }
    showRecord();
    // Sent after every moved window has been sent.
    emit SigOuputLayout();
}

void OpParamSet::on_arrangeHorizontalButton_clicked() { arrange(OutputRules::Arrangement::Horizontal); }
void OpParamSet::on_arrangeVerticalButton_clicked() { arrange(OutputRules::Arrangement::Vertical); }
void OpParamSet::on_arrangeGridButton_clicked() { arrange(OutputRules::Arrangement::Grid2x2); }

void OpParamSet::setArrangementEnabled(bool enabled)
{
    ui->arrangeHorizontalButton->setEnabled(enabled);
    ui->arrangeVerticalButton->setEnabled(enabled);
    ui->arrangeGridButton->setEnabled(enabled);
}

// ---- HDMI settings ---------------------------------------------------------------------------

void OpParamSet::setHdmiField(int M_HdmiSettingCfg::*field, int value)
{
    // Changes one int field of the shared HDMI record and sends the whole record, so the fields
    // not touched go out with their model values.
    MData *d = GetMiddleHandler()->currentModel();
    if (!d)
        return;
    d->M_OutputData.M_HdmiSettingCfg.*field = value;
    GetMiddleHandler()->SendCommand(&d->M_OutputData.M_HdmiSettingCfg, SEND_HDMISETTINGCMD);
}

void OpParamSet::setHdmiByte(uint8_t M_HdmiSettingCfg::*field, uint8_t value)
{
    // The byte-typed counterpart of setHdmiField, for the HDR and the two extension fields.
    MData *d = GetMiddleHandler()->currentModel();
    if (!d)
        return;
    d->M_OutputData.M_HdmiSettingCfg.*field = value;
    GetMiddleHandler()->SendCommand(&d->M_OutputData.M_HdmiSettingCfg, SEND_HDMISETTINGCMD);
}

void OpParamSet::on_colorSpaceRgbButton_clicked() { setHdmiField(&M_HdmiSettingCfg::COLORSPACE, 0); }
void OpParamSet::on_colorSpaceYuvButton_clicked() { setHdmiField(&M_HdmiSettingCfg::COLORSPACE, 1); }
void OpParamSet::on_colorDepth8Button_clicked() { setHdmiField(&M_HdmiSettingCfg::COLORDEPTH, 0); }
void OpParamSet::on_colorDepth10Button_clicked() { setHdmiField(&M_HdmiSettingCfg::COLORDEPTH, 1); }
void OpParamSet::on_rgbLimitedButton_clicked() { setHdmiField(&M_HdmiSettingCfg::RGBRANGE, 1); }
void OpParamSet::on_rgbFullButton_clicked() { setHdmiField(&M_HdmiSettingCfg::RGBRANGE, 0); }
void OpParamSet::on_hdrOffButton_clicked() { setHdmiByte(&M_HdmiSettingCfg::HDRONOFF, 0); }
void OpParamSet::on_hdrOnButton_clicked() { setHdmiByte(&M_HdmiSettingCfg::HDRONOFF, 1); }
void OpParamSet::on_signalDviButton_clicked() { setHdmiByte(&M_HdmiSettingCfg::HDMIEXT1, 0); }
void OpParamSet::on_signalHdmiButton_clicked() { setHdmiByte(&M_HdmiSettingCfg::HDMIEXT1, 1); }
void OpParamSet::on_portDviButton_clicked() { setHdmiByte(&M_HdmiSettingCfg::HDMIEXT2, 0); }
void OpParamSet::on_portHdmiButton_clicked() { setHdmiByte(&M_HdmiSettingCfg::HDMIEXT2, 1); }

void OpParamSet::on_HDMISETTINGBTN_clicked(bool checked)
{
    // Only shows or hides the group box; nothing is sent.
    ui->HDMISETTINGGBOX->setVisible(checked);
}

void OpParamSet::setHdrButtonsEnabled(bool enabled)
{
    ui->hdrOffButton->setEnabled(enabled);
    ui->hdrOnButton->setEnabled(enabled);
}

// ---- Output and working mode ------------------------------------------------------------------

void OpParamSet::startWait(const QString &label, const QString &timeoutText)
{
    // Off line no processor answers: the console redraws from its model.
    if (GetMiddleHandler()->isOffline())
        return;
    // The label and timeout text are set each time, since the same wait object serves both
    // output-mode and work-mode switches.
    m_wait->start(label, true, kTickMs);
    m_wait->setTimeoutText(timeoutText);
}

void OpParamSet::on_DVIMODEBTN_clicked()
{
    // The dialog is told of the mode even when the model already holds DVI; the HDMI settings
    // close in both cases.
    if (m_resoDlg)
        m_resoDlg->setMode(OUTPUT_DVI, true);
    ui->HDMISETTINGBTN->setEnabled(false);
    ui->HDMISETTINGBTN->setChecked(false);
    ui->HDMISETTINGGBOX->hide();
    MiddleHandler *engine = GetMiddleHandler();
    MData *d = engine->currentModel();
    // Already DVI: no command and no wait.
    if (!d || d->M_OutputData.OUTPUTMODE == OUTPUT_DVI)
        return;
    d->M_OutputData.OUTPUTMODE = OUTPUT_DVI;
    // The resolution record is replaced by the DVI default before it is sent with the resolution
    // option byte.
    d->M_OutputData.M_OPResoCfg = OutputRules::listedResolutionRecord(
        d->M_OutputData.M_OPResoCfg, OutputRules::kDviDefaultResolution, OUTPUT_DVI);
    const uint8_t option = kListResolution;
    engine->SendCommand(&d->M_OutputData.M_OPResoCfg, SEND_OUTPUTRESOCMD, &option);
    // HDR is not offered under DVI output.
    setHdrButtonsEnabled(false);
    startWait(tr("Switch Output Mode"), tr("Switch Output Mode Timeout"));
}

void OpParamSet::on_HDMIMODEBTN_clicked()
{
    if (m_resoDlg)
        m_resoDlg->setMode(OUTPUT_HDMI, true);
    ui->HDMISETTINGBTN->setEnabled(true);
    MiddleHandler *engine = GetMiddleHandler();
    MData *d = engine->currentModel();
    // Already HDMI: no command and no wait.
    if (!d || d->M_OutputData.OUTPUTMODE == OUTPUT_HDMI)
        return;
    d->M_OutputData.OUTPUTMODE = OUTPUT_HDMI;
    d->M_OutputData.M_OPResoCfg = OutputRules::listedResolutionRecord(
        d->M_OutputData.M_OPResoCfg, OutputRules::kHdmiDefaultResolution, OUTPUT_HDMI);
    const uint8_t option = kListResolution;
    engine->SendCommand(&d->M_OutputData.M_OPResoCfg, SEND_OUTPUTRESOCMD, &option);
    // HDR is enabled only while the selected record is 4.
    setHdrButtonsEnabled(m_currentOutput == 4);
    startWait(tr("Switch Output Mode"), tr("Switch Output Mode Timeout"));
}

void OpParamSet::switchWorkMode(int mode)
{
    MiddleHandler *engine = GetMiddleHandler();
    MData *d = engine->currentModel();
    // Choosing the mode already in force sends nothing and shows no wait.
    if (!d || d->SYSTEMWORK == mode)
        return;
    d->SYSTEMWORK = mode;
    // The whole model goes out as the system configuration command after the new mode is stored.
    engine->SendCommand(d, SEND_SYSCFGCMD);
    startWait(tr("Switch Work Mode..."), tr("Switch Work Mode Timeout"));
}

void OpParamSet::on_mosaicModeButton_clicked() { switchWorkMode(MOSAIC_MODE); }
void OpParamSet::on_switcherModeButton_clicked() { switchWorkMode(SWITCHER_MODE); }
void OpParamSet::on_backupModeButton_clicked() { switchWorkMode(BACKUP_MODE); }

void OpParamSet::On_SigUIRefreshRequstCmdEnd()
{
    // A command end with no wait running is ignored.
    if (m_wait->isWaiting())
        m_wait->finish();
}

// ---- Resolution dialog --------------------------------------------------------------------------

void OpParamSet::on_OPRESOBTN_clicked()
{
    // The controls and the dialog share the page, so the controls are hidden first.
    ui->controlsHolder->hide();
    resolutionDialog()->refreshFromModel();
    m_resoDlg->show();
    // Variant visibility is applied again after the dialog is shown.
    applyVariant();
}

void OpParamSet::On_DviResoDlgCLose()
{
    if (m_resoDlg)
        m_resoDlg->hide();
    ui->controlsHolder->show();
    // The HDMI settings box comes back as the toggle left it.
    ui->HDMISETTINGGBOX->setVisible(ui->HDMISETTINGBTN->isChecked());
    applyVariant();
}

void OpParamSet::hideAuxiliaryPanel()
{
    // Also runs when the controls are hidden while the dialog is not visible, so the controls are
    // always restored.
    if ((m_resoDlg && m_resoDlg->isVisible()) || !ui->controlsHolder->isVisibleTo(this))
        On_DviResoDlgCLose();
}

void OpParamSet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi resets the form's texts, so the variant texts must be applied after it or
        // the mode buttons would show the form's defaults.
        ui->retranslateUi(this);
        applyVariantTexts();
    }
    QWidget::changeEvent(event);
}
