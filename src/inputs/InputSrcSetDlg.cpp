/*
 * Shows one InputSrcCell per input followed by the tile cells, with a hidden row of tile selector
 * buttons laid out after each tile cell, and redraws them all from the current model whenever the
 * middle handler reports configuration, signal, crop, EDID or tile changes. Selecting an input
 * records it in m_dialogInput and m_dialogArea; the crop, EDID and RGB dialogs are built lazily,
 * take that target when created, and are retargeted by later selections. A tile edit runs in
 * steps: a click on a tile slot shows that tile's selector row, a pick is checked against the
 * other slots, and Apply writes the set into the model and sends it. Edits in progress are tied to
 * the processor address current when they began and are discarded at the end of a full report, on
 * leaving the page, or when another processor is selected.
 */
#include "inputs/InputSrcSetDlg.h"
#include "ui_InputSrcSetDlg.h"

#include "widgets/CustomMsgBox.h"
#include "widgets/AppStyle.h"
#include "widgets/Style.h"
#include "inputs/EdidDlg.h"
#include "inputs/HDMIRGBColorDlg.h"
#include "inputs/ImageCrop.h"
#include "inputs/InputRules.h"
#include "inputs/InputSrcCell.h"
#include "model/MData.h"
#include "protocol/MiddleHandler.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>

namespace {

// Tile cell t sits at index kFirstTileCell + t and maps to model tile t; the code converts between
// the two with cell - kFirstTileCell throughout.
constexpr int kFirstTileCell = kInputCount;  // cells 6 and 7

// The tile selector codes that name an input: 1-4 one code, 5 and 6 two halves.
QList<int> selectorCodes(int input)
{
    // Inputs 0-3 map to the code equal to their index; input 4 maps to {4, 5}, and every input
    // above 4 maps to {6, 7}, so input index 5 gives {6, 7}.
    if (input < 4)
        return {input};
    if (input == 4)
        return {4, 5};
    return {6, 7};
}

// Number of sub-sources a port reports, within what a cell can show.
int portCount(const M_InputPortCfg &port)
{
    // A PORTNUM of 0 gives 0, which the rest of the file treats as an absent port (inputPresent,
    // the "None" cell, disabled selectors).
    return qMin<int>(port.PORTNUM, kSubSourceCount);
}

} // namespace

InputSrcSetDlg::InputSrcSetDlg(QWidget *parent) : QWidget(parent), ui(new Ui::InputSrcSetDlg)
{
    // Must run first: the cell layout, dialog layout and sub-dialog buttons used below all come
    // from the generated form.
    ui->setupUi(this);

    // Two rows of tile selector buttons, one under each tile cell.
    QHBoxLayout *rows[kTileRows] = {};
    // Selector rows are built before the cells so that each tile cell can have its row added
    // directly after it in the layout below.
    for (int row = 0; row < kTileRows; ++row) {
        rows[row] = new QHBoxLayout;
        rows[row]->setSpacing(5);
        for (int code = 0; code < kSelectorsPerRow; ++code) {
            auto *b = new QPushButton(InputRules::selectorText(code), this);
            // The flat index row * kSelectorsPerRow + code is what OnClickedTileSelectBtn parses
            // back into row and code; row 1, code 3 is named kSelectorsPerRow + 3.
            b->setObjectName(QString::number(row * kSelectorsPerRow + code));
            b->setCheckable(true);
            b->setAutoExclusive(true);
            b->setFixedHeight(36);
            b->setFont(Style::font(12, 80));
            b->setStyleSheet(QString::fromLatin1(Style::kPageButton));
            // Hidden until a click on a tile slot toggles its row in On_SigClickInputSubSrc.
            b->hide();
            connect(b, &QPushButton::clicked, this, &InputSrcSetDlg::OnClickedTileSelectBtn);
            rows[row]->addWidget(b);
            m_selectors[row][code] = b;
        }
    }

    // Cells below kInputCount are inputs with placeholder texts until the first configuration
    // report; inputs 0-3 get three sub-cells, inputs 4 and up two sub-cells and the right half.
    for (int i = 0; i < kCellCount; ++i) {
        auto *c = new InputSrcCell(i, this);
        if (i < kInputCount) {
            c->setTileMode(false);
            c->setSubCellCount(i < 4 ? 3 : 2);
            c->setSourceLabel(QString::asprintf("Input %d:%s", i + 1, "DVI"));
            c->setRenameLabel(QString::asprintf("Input %d", i + 1));
            c->setSignalText(QStringLiteral("NO SIGNAL"));
            for (int s = 0; s < c->subCellCount(); ++s)
                c->setSubCellText(s, QStringLiteral("DVI"));
            c->setShowRight(i >= 4);
        } else {
            // Tile cells start with Apply off; it turns on only when tileValid accepts the chosen
            // set.
            const QString name = tr("Tile %1").arg(i - kFirstTileCell + 1);
            c->setSubCellCount(InputSrcCell::kSubCells);
            c->setTileMode(true);
            c->setSourceLabel(name);
            c->setRenameLabel(name);
            c->setApplyEnabled(false);
        }
        connect(c, &InputSrcCell::ClickInputSrcEvent, this, &InputSrcSetDlg::OnClickInputSrc);
        connect(c, &InputSrcCell::SigClickInputSubSrc, this, &InputSrcSetDlg::On_SigClickInputSubSrc);
        connect(c, &InputSrcCell::SigRenameInputSrc, this, &InputSrcSetDlg::On_SigRenameInputSrc);
        connect(c, &InputSrcCell::SigInputClearBtn, this, &InputSrcSetDlg::On_SigClearBtn);
        connect(c, &InputSrcCell::SigInputApplyBtn, this, &InputSrcSetDlg::On_SigConfirmBtn);
        ui->cellLayout->addWidget(c);
        m_cells.append(c);
        // rows has kTileRows entries and is indexed by i - kFirstTileCell, so the number of tile
        // cells must not exceed kTileRows.
        if (i >= kFirstTileCell)
            ui->cellLayout->addLayout(rows[i - kFirstTileCell]);
    }

    for (QPushButton *button : subDialogButtons()) {
        button->setFont(Style::font(12, 80));
        button->setStyleSheet(QString::fromLatin1(Style::kPageButton));
    }

    // These connections are the only way model changes reach the page; each handler reads the
    // model of the currently selected processor.
    MiddleHandler *engine = GetMiddleHandler();
    connect(engine, &MiddleHandler::SigUIRefreshInputCfg, this, &InputSrcSetDlg::On_SigUIRefreshInputCfg);
    connect(engine, &MiddleHandler::SigUIRefreshInputSignal, this,
            &InputSrcSetDlg::On_SigUIRefreshInputSignal);
    connect(engine, &MiddleHandler::SigUIRefreshInputCrop, this, &InputSrcSetDlg::On_SigUIRefreshInputCrop);
    connect(engine, &MiddleHandler::SigUIRefreshInputEdid, this, &InputSrcSetDlg::On_SigUIRefreshInputEdid);
    connect(engine, &MiddleHandler::SigUIRefreshInputTile, this, &InputSrcSetDlg::On_SigUIRefreshInputTile);
    // The end marker closes a full report of the processor's configuration.
    connect(engine, &MiddleHandler::SigUIRefreshRequstCmdEnd, this, &InputSrcSetDlg::discardTileEdits);
}

InputSrcSetDlg::~InputSrcSetDlg()
{
    delete ui;
}

// The construction styling, compact mode and showSubDialog all hide, show or style exactly this
// list, so a new sub-dialog button must be added here.
QList<QPushButton *> InputSrcSetDlg::subDialogButtons() const
{
    return {ui->sub0CropButton,   ui->sub1CropButton, ui->sub2CropButton, ui->sub0EdidButton,
            ui->sub1EdidButton, ui->sub2EdidButton, ui->rgbRangeButton};
}

QPushButton *InputSrcSetDlg::tileSelector(int row, int code) const
{
    // Out-of-range row or code gives nullptr instead of indexing m_selectors.
    if (row < 0 || row >= kTileRows || code < 0 || code >= kSelectorsPerRow)
        return nullptr;
    return m_selectors[row][code];
}

// ---- Modes and names ---------------------------------------------------

void InputSrcSetDlg::setCompactMode()
{
    // Clearing m_autoSelect stops On_SigUIRefreshInputCfg from moving the selection and from
    // resetting sub-cell counts, so the zero counts set below survive later reports.
    m_autoSelect = false;
    for (QPushButton *button : subDialogButtons())
        button->hide();
    for (InputSrcCell *c : m_cells) {
        c->setSubCellCount(0);
        c->setKeepSubCellRoom(false);
        c->setNarrow(true);
        c->setPresent(true);
    }
}

void InputSrcSetDlg::setCellRenameText(int cell, const QString &name)
{
    if (cell >= 0 && cell < kCellCount)
        m_cells[cell]->setRenameLabel(name);
}

QString InputSrcSetDlg::cellRenameText(int cell) const
{
    return (cell >= 0 && cell < kCellCount) ? m_cells[cell]->renameLabel() : QString();
}

void InputSrcSetDlg::On_SigRenameInputSrc(int cell, QString name)
{
    // The signal is emitted for any index, but only input cells and tile cells write their name
    // into the model; other indices change nothing stored.
    emit SigRenameInputSrc(cell, name);
    MData *model = GetMiddleHandler()->currentModel();
    if (cell >= 0 && cell < kInputCount)
        model->M_InputPortCfg[cell].INPUTRENAME = name;
    else if (cell >= kFirstTileCell && cell < kCellCount)
        model->M_InputTileCfg[cell - kFirstTileCell].INPUTRENAME = name;
}

void InputSrcSetDlg::On_SigRenameToInputSrc(int cell, QString name)
{
    setCellRenameText(cell, name);
}

// ---- Configuration and signal refresh ----------------------------------

void InputSrcSetDlg::setInputSelectorsEnabled(int input, bool on)
{
    // Both rows follow the same input, and input 4 switches codes 4 and 5 together in each row.
    for (int row = 0; row < kTileRows; ++row)
        for (int code : selectorCodes(input))
            m_selectors[row][code]->setEnabled(on);
}

void InputSrcSetDlg::On_SigUIRefreshInputCfg()
{
    const MData &d = *GetMiddleHandler()->currentModel();
    // In compact mode the selection is left alone and only cell contents are redrawn.
    if (m_autoSelect) {
        // A report redraws: the operator's input stays selected and an open
        // dialog keeps its target. Only an input that went away gives way
        // to the first one present.
        int input = m_selectedInput, area = m_selectedArea;
        // Example: input 2 was selected and is now absent, inputs 0 and 1 are absent and 3 is
        // present: input becomes 3 with area 0. If no input is present, the old input is kept and
        // selected again.
        if (!inputPresent(input)) {
            area = 0;
            for (int i = 0; i < kInputCount; ++i) {
                if (inputPresent(i)) {
                    input = i;
                    break;
                }
            }
        }
        // Must come before showSelection, which retargets the dialogs; afterwards their input()
        // would already name the new input and a vanished one would go unnoticed.
        closeDialogsOfVanishedInputs();
        showSelection(input, area);
    }
    for (int i = 0; i < kInputCount; ++i) {
        InputSrcCell *c = m_cells[i];
        const M_InputPortCfg &port = d.M_InputPortCfg[i];
        const int count = portCount(port);
        // Only in auto-select mode; compact mode keeps the zero count set by setCompactMode.
        if (m_autoSelect)
            c->setSubCellCount(count);
        // An absent port shows "None", cannot be dragged and disables its tile selectors, and
        // skips the sub-source setup below.
        if (count == 0) {
            c->setPresent(false);
            c->setSourceLabel(tr("None"));
            c->setSignalOn(false);
            c->setSignalText(QStringLiteral("NO SIGNAL"));
            c->setRenameLabel(tr("None"));
            c->setEnabledForDrag(false);
            c->setShowRight(false);
            setInputSelectorsEnabled(i, false);
            continue;
        }
        int a = InputRules::activeSub(d, i);
        // A negative result falls back to sub-source 0 so the indexing below stays in range.
        if (a < 0) {
            qDebug("Input %d reports active sub-source %d; showing the first", i + 1, int(port.ACTID));
            a = 0;
        }
        c->setPresent(true);
        c->setActiveType(port.INPUTTYPE[a]);
        c->setSourceLabel(InputRules::sourceLabel(i, port.INPUTTYPE[a], port.CHNLID[a]));
        c->setActiveSub(a);
        c->setRenameLabel(port.INPUTRENAME.isEmpty() ? QString::asprintf("Input %d", i + 1)
                                                     : port.INPUTRENAME);
        for (int s = 0; s < count; ++s) {
            // A sub-source of a type the console does not know cannot be
            // chosen; its narrow button shows the type's number (the source
            // label says "Unknown (n)" in full).
            const int type = port.INPUTTYPE[s];
            const bool known = InputRules::isKnownType(type);
            // Unknown types show "? n" with their number and are disabled so they cannot be
            // chosen.
            c->setSubCellText(s, known ? InputRules::typeName(type) : QStringLiteral("? %1").arg(type));
            c->setSubCellEnabled(s, known);
        }
        c->selectSubCell(a, false);
        c->setEnabledForDrag(true);
        // A nonzero SIGINTERLACE[0] on the active sub-source disables this input's tile selectors
        // in both rows.
        setInputSelectorsEnabled(i, d.M_InputSignal[i].SIGINTERLACE[0][a] == 0);
    }
}

void InputSrcSetDlg::On_SigUIRefreshInputSignal(int input, int sub)
{
    // Reports for an unknown input or sub-source are dropped before any array access.
    if (input < 0 || input >= kInputCount || sub < 0 || sub >= kSubSourceCount)
        return;
    const MData &d = *GetMiddleHandler()->currentModel();
    const M_InputPortCfg &port = d.M_InputPortCfg[input];
    const M_InputSignal &s = d.M_InputSignal[input];
    InputSrcCell *c = m_cells[input];
    // An absent port keeps "NO SIGNAL"; a sub-source it does not have shows nothing.
    if (sub < portCount(port)) {
        // Only the active sub-source decides about the right half: the report
        // of another one must not hide it.
        if (sub == port.ACTID) {
            // The right half is shown only when the active sub-source has CHNLID 2 and hasSignal
            // reports a signal at index 1.
            c->setShowRight(port.CHNLID[sub] == 2 && InputRules::hasSignal(s, 1, sub));
            c->setSignalText(InputRules::signalText(s, sub));
            c->setSignalOn(InputRules::hasSignal(s, 0, sub));
            setInputSelectorsEnabled(input, s.SIGINTERLACE[0][sub] == 0);
        }
        // Every present sub-source updates its own sub-cell indicator, active or not.
        c->setSubCellSignalOn(sub, InputRules::hasSignal(s, 0, sub));
    }
    // Tile labels (L/R halves) and tile validity depend on signals, so every signal report redraws
    // the tiles too.
    On_SigUIRefreshInputTile();
}

// ---- Selection ---------------------------------------------------------

ImageCrop *InputSrcSetDlg::cropDialog()
{
    // Created on first use; it starts on the target last set by showSelection, which afterwards
    // retargets it directly.
    if (!m_crop) {
        m_crop = new ImageCrop(this);
        m_crop->hide();
        ui->dialogLayout->addWidget(m_crop);
        connect(m_crop, &ImageCrop::DlgClose, this, &InputSrcSetDlg::On_CropSetDlgCLose);
        m_crop->setInput(m_dialogInput);
        m_crop->setArea(m_dialogArea);
        AppStyle::settleLateWidget(m_crop);
    }
    return m_crop;
}

EdidDlg *InputSrcSetDlg::edidDialog()
{
    if (!m_edid) {
        m_edid = new EdidDlg(this);
        m_edid->hide();
        ui->dialogLayout->addWidget(m_edid);
        connect(m_edid, &EdidDlg::DlgClose, this, &InputSrcSetDlg::On_EdidDlgCLose);
        m_edid->setInput(m_dialogInput);
        AppStyle::settleLateWidget(m_edid);
    }
    return m_edid;
}

HDMIRGBColorDlg *InputSrcSetDlg::rgbDialog()
{
    if (!m_rgb) {
        m_rgb = new HDMIRGBColorDlg(this);
        m_rgb->hide();
        ui->dialogLayout->addWidget(m_rgb);
        connect(m_rgb, &HDMIRGBColorDlg::DlgClose, this, &InputSrcSetDlg::On_RGBColorDlgCLose);
        m_rgb->setInput(m_dialogInput);
        AppStyle::settleLateWidget(m_rgb);
    }
    return m_rgb;
}

void InputSrcSetDlg::OnClickCell(int cell, int area)
{
    // Only marks the cell; unlike showSelection it touches neither the dialogs nor the stored
    // selection.
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setSelected(i == cell, area);
}

void InputSrcSetDlg::showSelection(int input, int area)
{
    // Tile cells can never become the selected input through this path.
    if (input < 0 || input >= kInputCount)
        return;
    for (int k = 0; k < kCellCount; ++k)
        m_cells[k]->setSelected(k == input, area);
    m_dialogInput = input;
    m_dialogArea = area;
    if (m_crop) {
        m_crop->setInput(input);
        m_crop->setArea(area);
    }
    if (m_edid)
        m_edid->setInput(input);
    if (m_rgb)
        m_rgb->setInput(input);
    updateSubDialogButtons(input);
    const M_InputPortCfg &port = GetMiddleHandler()->currentModel()->M_InputPortCfg[input];
    const int count = portCount(port);
    // The RGB range button is enabled when any sub-source is HDMI; for an absent port it keeps its
    // previous state.
    if (count != 0) {
        bool hdmi = false;
        for (int s = 0; s < count; ++s)
            hdmi = hdmi || port.INPUTTYPE[s] == INPUT_HDMI;
        ui->rgbRangeButton->setEnabled(hdmi);
    }
    // Stored last, so the reference point On_SigUIRefreshInputCfg starts from is the input
    // actually shown.
    m_selectedInput = input;
    m_selectedArea = area;
}

void InputSrcSetDlg::OnClickInputSrc(int input, int area)
{
    if (input < 0 || input >= kInputCount)
        return;
    // showSelection goes first so that the open dialogs already have the new input when showForSub
    // reloads them.
    showSelection(input, area);
    // An open dialog follows the operator to the new input and shows that
    // input's values, so that what it shows is what an edit changes.
    if (m_crop && m_crop->isVisible())
        m_crop->showForSub(m_crop->subSource());
    if (m_edid && m_edid->isVisible())
        m_edid->showForSub(m_edid->subSource());

    const MData &d = *GetMiddleHandler()->currentModel();
    const int a = InputRules::activeSub(d, input);
    // The right-half flag needs a valid active sub-source and a signal at index 1 on it.
    const bool rightHalf = a >= 0 && InputRules::hasSignal(d.M_InputSignal[input], 1, a);
    const QString type = a >= 0 ? InputRules::typeName(d.M_InputPortCfg[input].INPUTTYPE[a]) : QString();
    emit ChangeInputSrcEvent(input, area, rightHalf, type);
}

bool InputSrcSetDlg::inputPresent(int input) const
{
    return input >= 0 && input < kInputCount &&
           portCount(GetMiddleHandler()->currentModel()->M_InputPortCfg[input]) != 0;
}

void InputSrcSetDlg::closeDialogsOfVanishedInputs()
{
    // If both dialogs close, the EDID text overwrites the crop text, so a single notice is shown.
    QString text;
    if (m_crop && m_crop->isVisible() && !inputPresent(m_crop->input())) {
        qWarning("Input %d is gone: its crop dialog closes", m_crop->input() + 1);
        text = tr("Input %1 is no longer available. The Image Crop window was closed.")
                   .arg(m_crop->input() + 1);
        m_crop->close();
    }
    if (m_edid && m_edid->isVisible() && !inputPresent(m_edid->input())) {
        qWarning("Input %d is gone: its EDID dialog closes", m_edid->input() + 1);
        text = tr("Input %1 is no longer available. The EDID window was closed.")
                   .arg(m_edid->input() + 1);
        m_edid->close();
    }
    if (text.isEmpty())
        return;
    // The previous notice is closed first so at most one such notice is open.
    if (m_notice)
        m_notice->close();
    auto *box = new CustomMsgBox(this, tr("Tips"), text, QDialogButtonBox::Ok);
    // The box deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_notice = box;
}

CustomMsgBox *InputSrcSetDlg::notice() const
{
    return m_notice;
}

void InputSrcSetDlg::updateSubDialogButtons(int input)
{
    if (input < 0 || input >= kInputCount)
        return;
    const M_InputPortCfg &port = GetMiddleHandler()->currentModel()->M_InputPortCfg[input];
    QPushButton *const crops[3] = {ui->sub0CropButton, ui->sub1CropButton, ui->sub2CropButton};
    QPushButton *const edids[3] = {ui->sub0EdidButton, ui->sub1EdidButton, ui->sub2EdidButton};
    // Button captions name the type of each sub-source, so they are rebuilt on every selection and
    // on language change.
    for (int s = 0; s < kSubSourceCount; ++s) {
        const int type = port.INPUTTYPE[s];
        const QString name = InputRules::typeText(type);
        crops[s]->setText(name + QLatin1Char(' ') + tr("Image Crop"));
        edids[s]->setText(name + QLatin1Char(' ') + tr("EDID"));
        // EDID can be opened only for DVI, HDMI and DP sub-sources.
        edids[s]->setEnabled(type == INPUT_DVI || type == INPUT_HDMI || type == INPUT_DP);
    }
    // The third crop button is usable only when the port reports more than two sub-sources.
    ui->sub2CropButton->setEnabled(port.PORTNUM > 2);
}

void InputSrcSetDlg::On_SigClickInputSubSrc(int cell, int sub)
{
    // A tile slot click only toggles the selector row and remembers cell and slot; the chosen
    // member arrives later in OnClickedTileSelectBtn.
    if (cell >= kFirstTileCell && cell < kCellCount) {
        const int row = cell - kFirstTileCell;
        setTileRowVisible(row, !m_selectors[row][0]->isVisible());
        m_tileCell = cell;
        m_tileSlot = sub;
        return;
    }
    if (cell < 0 || cell >= kInputCount || sub < 0 || sub >= kSubSourceCount)
        return;
    MData &d = *GetMiddleHandler()->currentModel();
    M_InputPortCfg &port = d.M_InputPortCfg[cell];
    // The model takes the new active sub-source before the command is sent and before the redraw
    // below reads it.
    port.ACTID = uint8_t(sub);
    const uint8_t bytes[2] = {uint8_t(cell), uint8_t(sub)};
    GetMiddleHandler()->SendCommand(bytes, SEND_INPUTACTCMD);
    InputSrcCell *c = m_cells[cell];
    c->setSourceLabel(InputRules::sourceLabel(cell, port.INPUTTYPE[sub], port.CHNLID[sub]));
    c->setActiveType(port.INPUTTYPE[sub]);
    c->setActiveSub(sub);
    // Redrawing through the signal handler makes the right half, signal text and selectors follow
    // the new active sub-source.
    On_SigUIRefreshInputSignal(cell, sub);
    emit SigChangeInputSubSrc(cell, sub);
}

// ---- Tiles -------------------------------------------------------------

void InputSrcSetDlg::setTileRowVisible(int row, bool on)
{
    for (QPushButton *b : m_selectors[row])
        b->setVisible(on);
}

bool InputSrcSetDlg::tileValid(const int codes[4]) const
{
    // A code below 8 counts as a member; 8 or more is an empty slot.
    int n = 0;
    for (int i = 0; i < InputSrcCell::kSubCells; ++i)
        n += codes[i] < 8 ? 1 : 0;
    return InputRules::isTileSelectionValid(*GetMiddleHandler()->currentModel(), n, codes);
}

void InputSrcSetDlg::OnClickedTileSelectBtn()
{
    // Only selector buttons are connected here, and their object names carry the flat index.
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    bool ok = false;
    const int m = button->objectName().toInt(&ok);
    if (!ok || m < 0 || m >= kTileRows * kSelectorsPerRow)
        return;
    const int row = m / kSelectorsPerRow, code = m % kSelectorsPerRow;
    // The row is hidden whatever the outcome of the pick.
    setTileRowVisible(row, false);
    if (m_tileCell < kFirstTileCell || m_tileCell >= kCellCount || m_tileSlot < 0 ||
        m_tileSlot >= InputSrcCell::kSubCells)
        return;
    InputSrcCell *c = m_cells[m_tileCell];
    int candidates[4];
    int n = 0;
    // The candidate set is the current slots with the clicked slot replaced; slots {0, empty,
    // empty, empty} with code 2 picked for slot 1 give {0, 2, empty, empty} and n = 2.
    for (int i = 0; i < 4; ++i) {
        candidates[i] = i == m_tileSlot ? code : c->subValue(i);
        n += candidates[i] < 8 ? 1 : 0;
    }
    const bool valid = tileValid(candidates);
    c->setApplyEnabled(valid);
    // A set with exactly one member is kept even when invalid, so a first member can be placed
    // while Apply stays off; any other invalid set is refused.
    if (n != 1 && !valid) {
        // Refused: the slot keeps its member and Apply shows the old set.
        const int own[4] = {c->subValue(0), c->subValue(1), c->subValue(2), c->subValue(3)};
        c->setApplyEnabled(tileValid(own));
        return;
    }
    // The processor address is recorded so Apply and refreshes can refuse the edit once another
    // processor is selected.
    m_tileEditing[m_tileCell - kFirstTileCell] = true;
    m_tileEditingMachine = GetMiddleHandler()->currentIP();
    // Enabling the next slot makes the slots fill in order, one after the other.
    if (m_tileSlot < 3)
        c->setSubCellEnabled(m_tileSlot + 1, true);
    c->setSubValue(m_tileSlot, code);
    c->setSubCellText(m_tileSlot, button->text());
}

void InputSrcSetDlg::On_SigClearBtn(int cell)
{
    if (cell < kFirstTileCell || cell >= kCellCount)
        return;
    InputSrcCell *c = m_cells[cell];
    // Only the first slot stays enabled, then the tile is applied through the same path as Apply.
    c->setSubCellEnabled(0, true);
    for (int i = 1; i < InputSrcCell::kSubCells; ++i)
        c->setSubCellEnabled(i, false);
    On_SigConfirmBtn(cell);
}

void InputSrcSetDlg::On_SigConfirmBtn(int cell)
{
    if (cell < kFirstTileCell || cell >= kCellCount)
        return;
    // An edit begun on another processor is dropped instead of being written into this processor's
    // model.
    if (m_tileEditing[cell - kFirstTileCell] && m_tileEditingMachine != GetMiddleHandler()->currentIP()) {
        // Begun on another processor: nothing of it goes to this one.
        qWarning("Tile %d was begun on %s; %s is selected now: the tile is not sent",
                 cell - kFirstTileCell + 1, qPrintable(m_tileEditingMachine),
                 qPrintable(GetMiddleHandler()->currentIP()));
        discardTileEdits();
        return;
    }
    MData &d = *GetMiddleHandler()->currentModel();
    M_InputTileCfg &tile = d.M_InputTileCfg[cell - kFirstTileCell];
    InputSrcCell *c = m_cells[cell];
    int count = 0;
    // Each decoded member is written at its own slot index, and TILENUM is the number of decoded
    // slots.
    for (int i = 0; i < InputSrcCell::kSubCells; ++i) {
        int input = 0, half = 0;
        if (!InputRules::codeToMember(c->subValue(i), &input, &half))
            continue;
        ++count;
        tile.TILEINPUT[i] = input;
        tile.TILEHALF[i] = half;
    }
    tile.TILENUM = count;
    m_tileEditing[cell - kFirstTileCell] = false;
    // A tile counts as enabled only with more than one member.
    emit SigInputTileEnable(cell, count > 1);
    // The command is built from the whole model, which now holds the new tile set.
    GetMiddleHandler()->SendCommand(&d, SEND_INPUTTILECMD);
    // Redrawing from the model shows the tile as stored, now that editing is off.
    On_SigUIRefreshInputTile();
}

void InputSrcSetDlg::discardTileEdits()
{
    // Nothing is pending, so the cells are not redrawn.
    if (!m_tileEditing[0] && !m_tileEditing[1])
        return;
    qDebug("Tile not applied is discarded: tile 1 %s, tile 2 %s", m_tileEditing[0] ? "yes" : "no",
           m_tileEditing[1] ? "yes" : "no");
    // With the flags cleared, the redraw below restores the tile cells from the model, dropping
    // the unapplied picks.
    m_tileEditing[0] = m_tileEditing[1] = false;
    for (int row = 0; row < kTileRows; ++row)
        setTileRowVisible(row, false);
    On_SigUIRefreshInputTile();
}

void InputSrcSetDlg::hideEvent(QHideEvent *event)
{
    // The operator left the page (a minimised window is no leaving).
    if (!event->spontaneous())
        discardTileEdits();
    QWidget::hideEvent(event);
}

void InputSrcSetDlg::On_SigUIRefreshInputTile()
{
    // A processor switch during an edit drops it; discardTileEdits redraws the tiles itself.
    if ((m_tileEditing[0] || m_tileEditing[1]) && m_tileEditingMachine != GetMiddleHandler()->currentIP()) {
        discardTileEdits();
        return;
    }
    const MData &d = *GetMiddleHandler()->currentModel();
    for (int t = 0; t < kTileCount; ++t) {
        InputSrcCell *c = m_cells[kFirstTileCell + t];
        const M_InputTileCfg &tile = d.M_InputTileCfg[t];
        c->setRenameLabel(tile.INPUTRENAME.isEmpty() ? tr("Tile %1").arg(t + 1) : tile.INPUTRENAME);
        // A tile being edited keeps the operator's slots; only Apply is re-checked against the
        // current signals.
        if (m_tileEditing[t]) {
            // A signal that changed meanwhile may make the chosen set (un)usable.
            const int own[4] = {c->subValue(0), c->subValue(1), c->subValue(2), c->subValue(3)};
            c->setApplyEnabled(tileValid(own));
            continue;
        }
        const int n = tile.TILENUM;
        // A TILENUM outside 2-4 shows an empty tile with only the first slot enabled and counts as
        // not applied.
        if (n < 2 || n > 4) {
            for (int i = 0; i < InputSrcCell::kSubCells; ++i) {
                c->setSubCellText(i, QStringLiteral("NONE"));
                c->setSubValue(i, InputRules::kNoCode);
                c->setSubCellEnabled(i, i == 0);
            }
            c->setApplyEnabled(false);
            c->setApplied(false);
            emit SigInputTileEnable(kFirstTileCell + t, false);
            c->setSignalText(QString());
            continue;
        }
        QString summary = QStringLiteral("Input:");
        for (int i = 0; i < InputSrcCell::kSubCells; ++i) {
            const int input = tile.TILEINPUT[i];
            // Slots past the member count or naming an unknown input show NONE; only slot n is
            // enabled, so with n = 2 slot 2 takes the next member and slot 3 stays disabled.
            if (i >= n || input < 0 || input >= kInputCount) {
                c->setSubCellText(i, QStringLiteral("NONE"));
                c->setSubValue(i, InputRules::kNoCode);
                c->setSubCellEnabled(i, i == n);
                continue;
            }
            QString text;
            // A whole-input member is labelled "-L" when both halves report active signal on its
            // active sub-source; a half member is always "-R". Input 1 whole and input 5 right
            // half give the summary "Input:1,5R," with its trailing comma.
            if (!tile.TILEHALF[i]) {
                c->setSubValue(i, InputRules::memberToCode(input, 0));
                const int a = InputRules::activeSub(d, input);
                const M_InputSignal &s = d.M_InputSignal[input];
                const bool halves = a >= 0 && s.SIGHACT[0][a] != 0 && s.SIGHACT[1][a] != 0;
                if (!halves) {
                    text = QString::asprintf("Input %d", input + 1);
                    summary += QString::number(input + 1) + QLatin1Char(',');
                } else {
                    text = QString::asprintf("Input %d -L", input + 1);
                    summary += QString::number(input + 1) + QStringLiteral("L,");
                }
            } else {
                c->setSubValue(i, InputRules::memberToCode(input, 1));
                text = QString::asprintf("Input %d -R", input + 1);
                summary += QString::number(input + 1) + QStringLiteral("R,");
            }
            c->setSubCellText(i, text);
            c->setSubCellEnabled(i, true);
        }
        // Applied and Apply both follow validity, so a stored set that no longer passes the rules
        // shows as not applied.
        const int codes[4] = {c->subValue(0), c->subValue(1), c->subValue(2), c->subValue(3)};
        const bool ok = tileValid(codes);
        c->setApplyEnabled(ok);
        c->setApplied(ok);
        emit SigInputTileEnable(kFirstTileCell + t, ok);
        c->setSignalText(summary);
    }
}

// ---- Sub-dialogs -------------------------------------------------------

void InputSrcSetDlg::showSubDialog(bool back, int kind)
{
    // The back path indexes {m_crop, m_edid, m_rgb} by kind, so the kinds must keep that order.
    if (kind < 0 || kind > 2)
        return;
    if (!back) {
        // Opening builds the dialog if needed and hides the sub-dialog buttons and both selector
        // rows while it is shown.
        QWidget *const dialog = kind == CropDialog ? static_cast<QWidget *>(cropDialog())
                                : kind == EdidDialog ? static_cast<QWidget *>(edidDialog())
                                                     : static_cast<QWidget *>(rgbDialog());
        for (QPushButton *b : subDialogButtons())
            b->hide();
        for (int row = 0; row < kTileRows; ++row)
            setTileRowVisible(row, false);
        dialog->show();
    } else {
        // Closing brings the buttons back; a dialog not yet built is simply skipped.
        QWidget *const dialogs[3] = {m_crop, m_edid, m_rgb};
        for (QPushButton *b : subDialogButtons())
            b->show();
        if (dialogs[kind])
            dialogs[kind]->hide();
    }
}

void InputSrcSetDlg::openCrop(int sub)
{
    // showSubDialog builds the dialog before showForSub is called on it.
    showSubDialog(false, CropDialog);
    cropDialog()->showForSub(sub);
}

void InputSrcSetDlg::openEdid(int sub)
{
    showSubDialog(false, EdidDialog);
    edidDialog()->showForSub(sub);
}

void InputSrcSetDlg::on_sub0CropButton_clicked() { openCrop(0); }
void InputSrcSetDlg::on_sub1CropButton_clicked() { openCrop(1); }
void InputSrcSetDlg::on_sub2CropButton_clicked() { openCrop(2); }
void InputSrcSetDlg::on_sub0EdidButton_clicked() { openEdid(0); }
void InputSrcSetDlg::on_sub1EdidButton_clicked() { openEdid(1); }
void InputSrcSetDlg::on_sub2EdidButton_clicked() { openEdid(2); }
void InputSrcSetDlg::on_rgbRangeButton_clicked() { showSubDialog(false, RgbDialog); }

void InputSrcSetDlg::On_CropSetDlgCLose() { showSubDialog(true, CropDialog); }
void InputSrcSetDlg::On_EdidDlgCLose() { showSubDialog(true, EdidDialog); }
void InputSrcSetDlg::On_RGBColorDlgCLose() { showSubDialog(true, RgbDialog); }

void InputSrcSetDlg::On_SigUIRefreshInputCrop(int input, int sub)
{
    // Only a visible crop dialog is told; refreshIfCurrent receives the reported input and
    // sub-source.
    if (m_crop && m_crop->isVisible())
        m_crop->refreshIfCurrent(input, sub);
}

void InputSrcSetDlg::On_SigUIRefreshInputEdid(int input, int sub)
{
    if (m_edid && m_edid->isVisible())
        m_edid->refreshIfCurrent(input, sub);
}

void InputSrcSetDlg::redrawAll()
{
    // Configuration first, then every signal (each of which also redraws the tiles), then one
    // final tile redraw.
    On_SigUIRefreshInputCfg();
    for (int input = 0; input < kInputCount; ++input)
        for (int sub = 0; sub < kSubSourceCount; ++sub)
            On_SigUIRefreshInputSignal(input, sub);
    On_SigUIRefreshInputTile();
}

void InputSrcSetDlg::refreshCropView()
{
    // The crop view is refreshed for sub-source 0 of the selected input.
    if (m_crop && m_crop->isVisible())
        m_crop->refreshIfCurrent(m_selectedInput, 0);
}

void InputSrcSetDlg::retranslateTiles()
{
    // Tile names that the user renamed keep their name; only unnamed tiles follow the language.
    const MData &d = *GetMiddleHandler()->currentModel();
    for (int t = 0; t < kTileCount; ++t) {
        InputSrcCell *c = m_cells[kFirstTileCell + t];
        const QString name = tr("Tile %1").arg(t + 1);
        c->setSourceLabel(name);
        if (d.M_InputTileCfg[t].INPUTRENAME.isEmpty())
            c->setRenameLabel(name);
    }
}

void InputSrcSetDlg::changeEvent(QEvent *event)
{
    // retranslateUi resets the form texts, so the type-based button captions and tile names are
    // rebuilt afterwards for the selected input.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        updateSubDialogButtons(m_selectedInput);
        retranslateTiles();
    }
    QWidget::changeEvent(event);
}
