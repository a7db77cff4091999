/*
 * The layer panel: it shows and edits the selected layer's position, size, on/off, logo, alpha,
 * rotation and source, and hosts the zoom, chroma-key and layer-group pages, built on first use
 * and shown in place of the panel's controls. Edits change the M_LayerCfg that pageLayer finds in
 * the selected processor's model and are checked with LayerRules (tileAllowed, resourceOk,
 * checkPlacement). sendLayer then sends them with a sub-command byte. A refused edit is rolled
 * back and reported; a resource refusal parks the layer. Canvas signals and the engine's refresh
 * signals lead to refresh(), which redraws from the model.
 */
#include "layout/LayerSettingDlg.h"
#include "ui_LayerSettingDlg.h"

#include "widgets/AppStyle.h"
#include "widgets/CustomMsgBox.h"
#include "widgets/EnumText.h"
#include "widgets/Style.h"
#include "widgets/UncheckButtons.h"
#include "layout/ChromaKeyDlg.h"
#include "layout/CommandPacer.h"
#include "layout/LayerCommands.h"
#include "model/LayerRules.h"
#include "layout/LayerZoomDlg.h"
#include "layout/PaintCellCtrl.h"
#include "layout/TSR_LayerGroupDlg.h"
#include "layout/TSR_OpSetDlg.h"
#include "model/CanvasBounds.h"
#include "widgets/NeoSliderComb.h"
#include "protocol/MiddleHandler.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QProgressDialog>
#include <QStandardItemModel>
#include <QTimer>

using namespace LayerRules;

namespace {

constexpr int kInputEntries = 8;  // six inputs, two tiles
// The item datum is input + 256 × half: input 3's right half is 259, and the decoders take it
// apart with & 0xff and >> 8.
constexpr int kRightHalf = 256;   // item datum of a right half
// -1 equals no input datum, so the entry for an unknown source is never taken for a real one.
constexpr int kUnknownDatum = -1; // item datum of a source outside the list

// The source number the processor reported for a layer when it names no
// input or tile, else -1.
int unknownSourceOf(const M_LayerCfg &l)
{
    // A tile number at or past kTileCount, or an input number at or past kInputCount, is returned
    // unchanged so it can be shown as unknown.
    if (l.LAYERTILEENABLE)
        return l.LAYERTID < kTileCount ? -1 : l.LAYERTID;
    return l.LAYERGID < kInputCount ? -1 : l.LAYERGID;
}

// The rotation buttons: value, pictures unchecked / checked / disabled.
struct RotationPicture {
    const char *off;
    const char *on;
    const char *disabled;
};
// Indexed by the LAYERROTATION value, the same order buildRotationButtons uses for its buttons.
const RotationPicture kRotationPictures[8] = {
    {"RotateOff", "RotateOn", "RotateOnDisable"},
    {"RotateOff90", "RotateOn90", "RotateOn90Disable"},
    {"RotateOff270", "RotateOn270", "RotateOn270Disable"},
    {"Rotate_HOff", "RotateHOn", "RotateHDisable"},
    {"RotateHOff180", "RotateHOn180", "RotateHOn180Disable"},
    {"RotateOff180", "RotateOn180", "RotateOn180Disable"},
    {"RotateHOff270", "RotateHOn270", "RotateHOn270Disable"},
    {"RotateHOff90", "RotateHOn90", "RotateHOn90Disable"},
};

// Checked and hovered buttons share the "on" picture.
QString rotationSheet(const RotationPicture &p)
{
    return QStringLiteral("QPushButton{border:none;border-image:url(:/res/Image/%1.png);}"
                          "QPushButton:checked,QPushButton:hover{border-image:url(:/res/Image/%2.png);}"
                          "QPushButton:disabled{border-image:url(:/res/Image/%3.png);}")
        .arg(QLatin1String(p.off), QLatin1String(p.on), QLatin1String(p.disabled));
}

// A disabled switch shows the "off" picture even while it is checked.
const char *const kOnOffSheet =
    "QPushButton{border:none;border-image:url(:/res/Image/OnOff_off.png);}"
    "QPushButton:checked{border-image:url(:/res/Image/OnOff_on.png);}"
    "QPushButton:disabled{border-image:url(:/res/Image/OnOff_off.png);}";

} // namespace

LayerSettingDlg::LayerSettingDlg(QWidget *parent) : QWidget(parent), ui(new Ui::LayerSettingDlg)
{
    // The panel's sheet before its widgets: set afterwards, it would walk and
    // re-style every one of them.
    setStyleSheet(QString::fromLatin1(Style::kPageBackgroundSheet));
    ui->setupUi(this);
    styleControls();
    buildRotationButtons();
    buildSliders();
    buildInputList();
    // Has to come before retranslate(), which sets the progress dialog's texts.
    buildTakeProgress();
    m_pacer = new CommandPacer(kPairSpacingMs, this);
    connectEngine();

    // The page is a dialog: Return in an edit must not press a button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    retranslate();
    // Runs with the current model even before a processor is selected; On_SigUIRefreshAllCfg runs
    // it again once a configuration is read.
    MData &d = *GetMiddleHandler()->currentModel();
    applyModeEnabling(d);
}

// The panel's look: group boxes, captions, edits, buttons and the input list.
void LayerSettingDlg::styleControls()
{
    for (QGroupBox *g : {ui->layerSettingGroup, ui->layerPropertiesGroup, ui->rotationGroup})
        g->setStyleSheet(QString::fromLatin1(Style::kGroupBox));
    for (QGroupBox *g : {ui->FreezeGBox, ui->AutoBackGBox})
        g->setStyleSheet(QStringLiteral("QGroupBox{border:none;margin:0px;}"));
    for (QLabel *l : findChildren<QLabel *>())
        l->setStyleSheet(QString::fromLatin1(Style::kLabel));
    for (QLineEdit *e : {ui->layerHposEdit, ui->layerVposEdit, ui->layerHactEdit, ui->layerVactEdit})
        e->setStyleSheet(QString::fromLatin1(Style::kLineEdit));
    for (QPushButton *b : {ui->layerResetButton, ui->ColorKeyerBtn, ui->ZoomSetBtn, ui->LayerGroupBtn,
                           ui->FadeInBtn, ui->FadeOutBtn, ui->TakeBtn, ui->Freeze_Btn,
                           ui->AutoBackupBtn}) {
        b->setStyleSheet(QString::fromLatin1(Style::kPageButton));
        b->setFont(Style::font(10, 80));
    }
    // The two longest captions share a narrow column.
    for (QPushButton *b : {ui->ZoomSetBtn, ui->LayerGroupBtn})
        b->setFont(Style::font(9, 80));
    // The two switches share one fixed size and the on/off pictures.
    for (QPushButton *b : {ui->LayerOnOffBtn, ui->LOGOOnOffBtn}) {
        b->setFixedSize(70, 32);
        b->setStyleSheet(QString::fromLatin1(kOnOffSheet));
    }
    ui->inputCombo->setStyleSheet(QStringLiteral(
        "QComboBox{background-color:#242424;color:rgb(239,156,0);border:1px solid rgb(239,156,0);"
        "border-radius:3px;padding-left:4px;}"
        "QComboBox QAbstractItemView{background-color:#242424;color:rgb(235,235,235);"
        "selection-color:rgb(239,156,0);}"
        "QComboBox QAbstractItemView::item:disabled{color:rgb(128,128,128);}"));
}

// Rotation buttons, indexed by the value each stores.
void LayerSettingDlg::buildRotationButtons()
{
    // Position v holds the button that stores value v, and rotationButton(v) relies on this order:
    // value 2 is the 270° button and value 5 the 180° one.
    QPushButton *const byValue[8] = {ui->rotateNoneButton,   ui->rotate90Button, ui->rotate270Button,
                                     ui->mirrorButton, ui->mirror180Button, ui->rotate180Button,
                                     ui->mirror270Button, ui->mirror90Button};
    for (int v = 0; v < 8; ++v) {
        // Auto-exclusive, so checking the reported rotation unchecks the rest.
        byValue[v]->setAutoExclusive(true);
        byValue[v]->setStyleSheet(rotationSheet(kRotationPictures[v]));
        m_rotationButtons << byValue[v];
    }
}

// Alpha and transition-time sliders.
void LayerSettingDlg::buildSliders()
{
    m_alphaSlider = new NeoSliderComb(ui->alphaHolder);
    // Object names "0" and "1" are how SetSliderValueChange tells alpha from duration.
    m_alphaSlider->setObjectName(QStringLiteral("0"));
    // 0 to 64 is the alpha scale; fade() writes its two ends.
    m_alphaSlider->setRange(0, 64);
    m_alphaSlider->setLabelSize(50, 28);
    m_alphaSlider->setSliderSize(100, 28);
    m_alphaSlider->setEditSize(38, 28);
    auto *alphaBox = new QHBoxLayout(ui->alphaHolder);
    alphaBox->setContentsMargins(0, 0, 0, 0);
    alphaBox->addWidget(m_alphaSlider);
    m_durationSlider = new NeoSliderComb(ui->durationHolder);
    m_durationSlider->setObjectName(QStringLiteral("1"));
    // Narrowed to 0 to 2 in mosaic mode by applyModeEnabling.
    m_durationSlider->setRange(0, 3);
    m_durationSlider->setLabelSize(80, 28);
    m_durationSlider->setSliderSize(80, 28);
    m_durationSlider->setEditSize(38, 28);
    auto *durationBox = new QHBoxLayout(ui->durationHolder);
    durationBox->setContentsMargins(0, 0, 0, 0);
    durationBox->addWidget(m_durationSlider);
    for (NeoSliderComb *s : {m_alphaSlider, m_durationSlider}) {
        s->setPartsFont(Style::font(10, 80));
        connect(s, &NeoSliderComb::SliderValueChange, this, &LayerSettingDlg::SetSliderValueChange);
    }
}

// Input list: low byte the input (0-5, tiles 6-7), high byte the half.
void LayerSettingDlg::buildInputList()
{
    // A first list with fixed names, each datum its index; rebuildInputList replaces it once a
    // model is read.
    for (int i = 0; i < kInputEntries; ++i) {
        const QString text = i < 6 ? QString::asprintf("Input %d", i + 1)
                                   : QString::asprintf("Tile %d", i - 5);
        ui->inputCombo->addItem(text, i);
    }
    connect(ui->inputCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &LayerSettingDlg::SetComboxIndexChange);
}

// The engine's refresh signals the panel redraws on.
void LayerSettingDlg::connectEngine()
{
    MiddleHandler *engine = GetMiddleHandler();
    // Until the chroma-key dialog exists, the panel follows the key itself.
    connect(engine, &MiddleHandler::SigUIRefreshLayerChromaKey, this, &LayerSettingDlg::followChromaKey);
    connect(engine, &MiddleHandler::SigUIRefreshLayerData, this, &LayerSettingDlg::On_SigUIRefreshLayerData);
    connect(engine, &MiddleHandler::SigUIRefreshAllCfg, this, &LayerSettingDlg::On_SigUIRefreshAllCfg);
    connect(engine, &MiddleHandler::SigUIRefreshInputCfg, this, &LayerSettingDlg::On_SigUIRefreshInputCfg);
    connect(engine, &MiddleHandler::SigUIRefreshInputSignal, this,
            &LayerSettingDlg::On_SigUIRefreshInputSignal);
    connect(engine, &MiddleHandler::SigUIRefreshFreeze, this, &LayerSettingDlg::On_SigUIRefreshFreeze);
    connect(engine, &MiddleHandler::SigUIRefreshTakeData, this, &LayerSettingDlg::On_SigUIRefreshTakeData);
    connect(engine, &MiddleHandler::SigUiRefreshTakeStatus, this,
            &LayerSettingDlg::On_SigUIRefreshTakeStatus);
}

LayerSettingDlg::~LayerSettingDlg() { delete ui; }

QComboBox *LayerSettingDlg::inputList() const { return ui->inputCombo; }

CustomMsgBox *LayerSettingDlg::messageBox() const { return m_box; }

// Null for a value outside the eight rotations; refresh() then unchecks them all.
QPushButton *LayerSettingDlg::rotationButton(int value) const
{
    return value >= 0 && value < m_rotationButtons.size() ? m_rotationButtons.at(value) : nullptr;
}

// ---- Helpers -----------------------------------------------------------------

MData *LayerSettingDlg::machine() const { return LayerCommands::selectedModel(); }

// Null when the working mode has no such layer.
M_LayerCfg *LayerSettingDlg::current(MData &d) const { return pageLayer(d, m_currentLayer); }

// The two extra bytes are the sub-command and the layer. Callers pass 0 for on/off, 1 for source,
// 3 for position and size, 4 for alpha and 5 for rotation.
void LayerSettingDlg::sendLayer(M_LayerCfg *l, int sub, int layer)
{
    const uint8_t extra[2] = {uint8_t(sub), uint8_t(layer)};
    GetMiddleHandler()->SendCommand(l, SEND_LAYERCMD, extra);
}

// At most one message stays open: a new one closes the last. The box deletes itself when closed.
void LayerSettingDlg::showMessage(const QString &title, const QString &text)
{
    qDebug("%s: %s", qPrintable(title), qPrintable(text));
    if (m_box)
        m_box->close();
    auto *box = new CustomMsgBox(this, title, text, QDialogButtonBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_box = box;
}

// Moves the layer to the model's parking point, keeping its size, then redraws, tells the canvas,
// sends the position and explains why.
void LayerSettingDlg::parkLayer(MData &d, int layer)
{
    M_LayerCfg *l = pageLayer(d, layer);
    if (!l)
        return;
    const QPoint p = parkingPoint(d);
    l->LAYERHS = p.x();
    l->LAYERVS = p.y();
    refresh();
    emit sigLayerPosChange(l, layer);
    sendLayer(l, 3, layer);
    showMessage(tr("Resource Constraints"), tr("Layer Can't Be Applied To Output Windows"));
}

// Empty for a tile, or for an input whose active sub-source number is out of range.
QString LayerSettingDlg::typeNameOf(const MData &d, int input) const
{
    if (input < 0 || input >= kInputCount)
        return QString();
    const int act = d.M_InputPortCfg[input].ACTID;
    if (act < 0 || act >= kSubSourceCount)
        return QString();
    return PaintCellCtrl::typeName(d.M_InputPortCfg[input].INPUTTYPE[act]);
}

// An input counts as split when the second row of its signal size, for the active sub-source, has
// both a width and a height.
bool LayerSettingDlg::splitOf(const MData &d, int input) const
{
    if (input < 0 || input >= kInputCount)
        return false;
    const int act = d.M_InputPortCfg[input].ACTID;
    if (act < 0 || act >= kSubSourceCount)
        return false;
    const M_InputSignal &s = d.M_InputSignal[input];
    return s.SIGHACT[1][act] != 0 && s.SIGVACT[1][act] != 0;
}

// A tile shows the name given to it, else "Tile n". An input shows "Input n:type", plus a version
// when channel 2 carries HDMI or DP. An active sub-source out of range falls back to sub-source 0,
// and a type outside 0 to 4 is shown as unknown.
QString LayerSettingDlg::inputName(const MData &d, int input) const
{
    if (input >= kInputCount) {
        const QString name = d.M_InputTileCfg[input - kInputCount].INPUTRENAME;
        return name.isEmpty() ? tr("Tile %1").arg(input - kInputCount + 1) : name;
    }
    const M_InputPortCfg &port = d.M_InputPortCfg[input];
    const int act = port.ACTID < kSubSourceCount ? port.ACTID : 0;
    const int type = port.INPUTTYPE[act];
    QString version;
    if (port.CHNLID[act] == 2 && type == INPUT_HDMI)
        version = QStringLiteral("2.0");
    else if (port.CHNLID[act] == 2 && type == INPUT_DP)
        version = QStringLiteral("1.2");
    const QString typeText = type >= 0 && type < 5 ? PaintCellCtrl::typeName(type) : EnumText::unknown(type);
    return QStringLiteral("Input %1:%2 %3").arg(input + 1).arg(typeText, version);
}

// The first row whose datum equals input + 256 × half, or -1 when none does.
int LayerSettingDlg::listRowOf(int input, int half) const
{
    const int wanted = input + kRightHalf * half;
    for (int row = 0; row < ui->inputCombo->count(); ++row)
        if (ui->inputCombo->itemData(row).toInt() == wanted)
            return row;
    return -1;
}

void LayerSettingDlg::selectListEntry(int input, int half)
{
    int row = listRowOf(input, half);
    // A right half that has no row of its own (the input is not split now) falls back to the
    // input's single entry.
    if (row < 0)
        row = listRowOf(input, 0);
    if (row < 0)
        return;
    if (row != ui->inputCombo->currentIndex()) {
        // Only a change that will happen is marked, so the flag never
        // swallows the operator's next choice.
        m_comboEcho = true;
        ui->inputCombo->setCurrentIndex(row);
        m_comboEcho = false;
    }
    // Once a real source is shown, the entry for an unknown source goes away. Signals are blocked,
    // so removing the row reports no choice.
    const int unknownRow = ui->inputCombo->findData(kUnknownDatum);
    if (unknownRow >= 0) {
        const QSignalBlocker block(ui->inputCombo);
        ui->inputCombo->removeItem(unknownRow);
    }
}

int LayerSettingDlg::showUnknownSource(int reported)
{
    // An entry of its own, shown but not offered: the layer's source is
    // neither an input nor a tile, and no other entry may pose as it.
    int row = ui->inputCombo->findData(kUnknownDatum);
    if (row < 0) {
        const QSignalBlocker block(ui->inputCombo);
        // Added with signals blocked, so the new row never reaches SetComboxIndexChange as a
        // choice.
        ui->inputCombo->addItem(QString(), kUnknownDatum);
        row = ui->inputCombo->count() - 1;
        if (auto *items = qobject_cast<QStandardItemModel *>(ui->inputCombo->model()))
            if (QStandardItem *item = items->item(row))
                item->setFlags(Qt::NoItemFlags);
    }
    ui->inputCombo->setItemText(row, EnumText::unknown(reported));
    if (row != ui->inputCombo->currentIndex()) {
        // The flag makes SetComboxIndexChange ignore this change, which the panel made and the
        // operator did not choose.
        m_comboEcho = true;
        ui->inputCombo->setCurrentIndex(row);
        m_comboEcho = false;
    }
    return row;
}

void LayerSettingDlg::selectLayerSource(const M_LayerCfg &l)
{
    // Tiles are listed after the inputs and have no halves, so tile 1 is found as kInputCount + 1
    // with half 0.
    const int unknown = unknownSourceOf(l);
    if (unknown >= 0) {
        qDebug("Layer %d reports source %d (tile %d): not an input or tile of this console",
               m_currentLayer + 1, unknown, int(l.LAYERTILEENABLE));
        showUnknownSource(unknown);
        return;
    }
    const int input = l.LAYERTILEENABLE ? kInputCount + l.LAYERTID : l.LAYERGID;
    selectListEntry(input, l.LAYERTILEENABLE ? 0 : l.LAYERAID);
}

// Signals stay blocked for the whole rebuild, so neither clearing nor selecting reports a choice.
// A port with PORTNUM 0 is listed as "NONE". A split input gets "-L" and "-R" entries. Each row is
// enabled only when its input is present and m_inputEnabled allows it.
void LayerSettingDlg::rebuildInputList(MData &d)
{
    auto *items = qobject_cast<QStandardItemModel *>(ui->inputCombo->model());
    const QSignalBlocker block(ui->inputCombo);
    // Read before clear(), as the fallback when the layer's source is not found.
    const int currentDatum = ui->inputCombo->currentData().toInt();
    ui->inputCombo->clear();
    for (int i = 0; i < kInputEntries; ++i) {
        // Tiles are always present; only inputs depend on PORTNUM.
        const bool present = i >= kInputCount || d.M_InputPortCfg[i].PORTNUM != 0;
        if (!present) {
            ui->inputCombo->addItem(tr("NONE"), i);
        } else if (i < kInputCount && d.M_InputPortCfg[i].ACTID < kSubSourceCount &&
                   d.M_InputPortCfg[i].CHNLID[d.M_InputPortCfg[i].ACTID] == 2 && splitOf(d, i)) {
            ui->inputCombo->addItem(inputName(d, i) + QStringLiteral("-L"), i);
            ui->inputCombo->addItem(inputName(d, i) + QStringLiteral("-R"), i + kRightHalf);
        } else {
            ui->inputCombo->addItem(inputName(d, i), i);
        }
        const bool usable = present && m_inputEnabled[i];
        for (int row = 0; row < ui->inputCombo->count(); ++row) {
            if ((ui->inputCombo->itemData(row).toInt() & 0xff) != i || !items)
                continue;
            if (QStandardItem *item = items->item(row))
                item->setFlags(usable ? (Qt::ItemIsSelectable | Qt::ItemIsEnabled) : Qt::NoItemFlags);
        }
    }
    int row = -1;
    if (M_LayerCfg *l = current(d)) {
        // clear() removed the unknown entry, so showUnknownSource adds it again and selects it.
        if (unknownSourceOf(*l) >= 0) {
            showUnknownSource(unknownSourceOf(*l));
            return;
        }
        const int input = l->LAYERTILEENABLE ? kInputCount + l->LAYERTID : l->LAYERGID;
        row = listRowOf(input, l->LAYERTILEENABLE ? 0 : l->LAYERAID);
        if (row < 0)
            row = listRowOf(input, 0);
    }
    // When the layer's source is not listed, the entry selected before the rebuild is kept,
    // otherwise the first row.
    if (row < 0)
        row = listRowOf(currentDatum & 0xff, currentDatum >> 8);
    ui->inputCombo->setCurrentIndex(row < 0 ? 0 : row);
}

// ---- Refresh -------------------------------------------------------------------

void LayerSettingDlg::refresh()
{
    // Without a selected processor or an existing layer, the controls keep what they showed.
    MData *d = machine();
    if (!d)
        return;
    M_LayerCfg *l = current(*d);
    if (!l)
        return;
    const QRect r = layerRect(*l);
    ui->layerHposEdit->setText(QString::number(r.left()));
    ui->layerVposEdit->setText(QString::number(r.top()));
    ui->layerHactEdit->setText(QString::number(r.width()));
    ui->layerVactEdit->setText(QString::number(r.height()));
    ui->LayerOnOffBtn->setChecked(l->LAYERONOFF != 0);
    ui->LOGOOnOffBtn->setChecked(l->LAYERLOGOONOFF != 0);
    m_alphaSlider->setValue(l->LAYERALPHA, false);
    if (QPushButton *b = rotationButton(l->LAYERROTATION)) {
        b->setChecked(true);
    } else {
        qDebug("Layer %d rotation %d reported: none of the eight", m_currentLayer + 1, l->LAYERROTATION);
        QList<QAbstractButton *> rotations;
        for (QPushButton *b : m_rotationButtons)
            rotations << b;
        // A reported value outside the eight leaves no rotation checked rather than a wrong one.
        uncheckButtons(rotations);
    }
    updateRotationEnabled(*d);
    selectLayerSource(*l);

    // Position edits only while the logo is off; in the backup mode the
    // main layer follows the other one.
    const bool mainBackup = d->SYSTEMWORK == BACKUP_MODE && l->LAYERBMAIN == 1;
    const bool editable = !l->LAYERLOGOONOFF && !mainBackup;
    for (QLineEdit *e : {ui->layerHposEdit, ui->layerVposEdit, ui->layerHactEdit, ui->layerVactEdit})
        e->setEnabled(editable);
    if (d->SYSTEMWORK == BACKUP_MODE) {
        ui->LOGOOnOffBtn->setEnabled(!mainBackup);
        ui->layerResetButton->setEnabled(!mainBackup);
    } else {
        ui->LOGOOnOffBtn->setEnabled(true);
        ui->layerResetButton->setEnabled(true);
    }
}

void LayerSettingDlg::updateRotationEnabled(MData &d)
{
    ui->rotationGroup->setEnabled(rotationAllowed(d, m_currentLayer));
}

// Mosaic mode enables rotation, fades, properties and layer groups; Take works only outside
// mosaic. The layer switch is off in backup mode. The duration range changes with the mode, so its
// special text is set again.
void LayerSettingDlg::applyModeEnabling(MData &d)
{
    const int mode = d.SYSTEMWORK;
    const bool mosaic = mode == MOSAIC_MODE;
    const bool backup = mode == BACKUP_MODE;
    ui->rotationGroup->setEnabled(mosaic && rotationAllowed(d, m_currentLayer));
    ui->FadeInBtn->setEnabled(mosaic);
    ui->FadeOutBtn->setEnabled(mosaic);
    ui->TakeBtn->setEnabled(!mosaic);
    ui->layerPropertiesGroup->setEnabled(mosaic);
    ui->LayerOnOffBtn->setEnabled(!backup);
    m_durationSlider->setRange(0, mosaic ? 2 : 3);
    m_durationSlider->setSpecialText(tr("CUT"), false);
    ui->AutoBackGBox->setVisible(backup);
    ui->LayerGroupBtn->setVisible(mosaic);
}

// Existing pages are moved to the new layer. Without a chroma-key page, the alpha lock is read
// from the model.
void LayerSettingDlg::On_SigClickLayerCell(int layer)
{
    m_currentLayer = layer;
    if (m_zoomDlg)
        m_zoomDlg->setLayer(layer);
    if (m_chromaDlg)
        m_chromaDlg->setLayer(layer);
    else
        followChromaKey(layer);
    refresh();
}

// The sub-dialogs share the panel's area.
void LayerSettingDlg::addSubDialog(QWidget *dlg)
{
    // Hidden and added with stretch 1 to the panel's row; showSubDialog makes it visible in place
    // of the controls.
    dlg->hide();
    ui->panelRow->addWidget(dlg, 1);
}

LayerZoomDlg *LayerSettingDlg::zoomDialog()
{
    if (!m_zoomDlg) {
        m_zoomDlg = new LayerZoomDlg(this);
        addSubDialog(m_zoomDlg);
        connect(m_zoomDlg, &LayerZoomDlg::DlgClose, this, &LayerSettingDlg::On_ZoomSetDlgCLose);
        // The new page starts on the layer the panel shows.
        m_zoomDlg->setLayer(m_currentLayer);
        AppStyle::settleLateWidget(m_zoomDlg);
    }
    return m_zoomDlg;
}

ChromaKeyDlg *LayerSettingDlg::chromaKeyDialog()
{
    if (!m_chromaDlg) {
        m_chromaDlg = new ChromaKeyDlg(this);
        addSubDialog(m_chromaDlg);
        connect(m_chromaDlg, &ChromaKeyDlg::DlgClose, this, &LayerSettingDlg::On_ChromaKeyDlgClose);
        // From here on the page's on/off reports drive the alpha lock, and followChromaKey stops
        // acting.
        connect(m_chromaDlg, &ChromaKeyDlg::SigChromakeyOnOff, this, &LayerSettingDlg::On_SigChromakeyOnOff);
        m_chromaDlg->setLayer(m_currentLayer);
        AppStyle::settleLateWidget(m_chromaDlg);
    }
    return m_chromaDlg;
}

TSR_LayerGroupDlg *LayerSettingDlg::layerGroupDialog()
{
    if (!m_groupDlg) {
        m_groupDlg = new TSR_LayerGroupDlg(this);
        addSubDialog(m_groupDlg);
        connect(m_groupDlg, &TSR_LayerGroupDlg::DlgClose, this, &LayerSettingDlg::On_LayerGroupDlgCLose);
        AppStyle::settleLateWidget(m_groupDlg);
    }
    return m_groupDlg;
}

// While a layer's chroma key is on, its alpha comes from the key: the alpha
// slider takes no input. The chroma-key dialog reports the key once it
// exists; before that the panel reads it from the model.
void LayerSettingDlg::followChromaKey(int layer)
{
    // Reports for other layers, or any report once the chroma-key page exists, are ignored.
    if (m_chromaDlg || layer != m_currentLayer)
        return;
    if (const M_ChromaKeyCfg *c = pageChroma(*GetMiddleHandler()->currentModel(), layer))
        On_SigChromakeyOnOff(c->CHROMAONOFF != 0);
}

void LayerSettingDlg::On_SigUIRefreshLayerData(int layer)
{
    if (layer == m_currentLayer)
        refresh();
}

// Runs after a full read. Mode enabling comes first, so the duration range is right before
// refresh() sets the sliders. The list is rebuilt before refresh() selects the layer's source in
// it.
void LayerSettingDlg::On_SigUIRefreshAllCfg()
{
    MData *d = machine();
    if (!d)
        return;
    applyModeEnabling(*d);
    ui->Freeze_Btn->setChecked(d->FREEZE != 0);
    ui->AutoBackupBtn->setChecked(d->AUTOBACKUP != 0);
    rebuildInputList(*d);
    On_SigUIRefreshTakeData();
    refresh();
}

void LayerSettingDlg::On_SigUIRefreshInputCfg()
{
    if (MData *d = machine())
        rebuildInputList(*d);
}

void LayerSettingDlg::On_SigUIRefreshInputSignal(int input, int)
{
    MData *d = machine();
    if (!d || input < 0 || input >= kInputCount)
        return;
    // Only the split inputs change their entries with the signal.
    const bool listed = listRowOf(input, 1) >= 0;
    const int act = d->M_InputPortCfg[input].ACTID;
    const bool split = act < kSubSourceCount && d->M_InputPortCfg[input].CHNLID[act] == 2 &&
                       splitOf(*d, input);
    if (listed != split)
        rebuildInputList(*d);
}

void LayerSettingDlg::On_SigChangeInputSubSrc(int, int)
{
    On_SigUIRefreshInputCfg();
}

// ---- Position and size -----------------------------------------------------------

void LayerSettingDlg::On_SigMouseMoveLayerCell(QRect rect)
{
    MData *d = machine();
    if (!d)
        return;
    M_LayerCfg *l = current(*d);
    if (!l)
        return;
    // The drop that brought a refused source also drags the cell; the canvas is told to redraw the
    // layer as the model has it, and nothing moves.
    if (m_refusedDrop == m_currentLayer) {
        // The rest of a drop whose source was refused.
        emit sigLayerOnoff(l, m_currentLayer);
        return;
    }
    // A rectangle beyond the mosaic resources parks the layer instead of taking it.
    if (d->SYSTEMWORK == MOSAIC_MODE && !resourceOk(*d, m_currentLayer, rect)) {
        parkLayer(*d, m_currentLayer);
        return;
    }
    auto place = [&](M_LayerCfg &target) {
        target.LAYERHS = rect.left();
        target.LAYERVS = rect.top();
        // While the logo is on, only the position follows the drag; the size stays.
        if (!l->LAYERLOGOONOFF) {
            target.LAYERHACT = rect.width();
            target.LAYERVACT = rect.height();
        }
    };
    place(*l);
    if (d->SYSTEMWORK == BACKUP_MODE) {
        // The other backup layer is layer 1 when it is the main one, else layer 0. When that is
        // the dragged layer itself, nothing is mirrored.
        M_LayerCfg *other = pageLayer(*d, d->M_BackupLayerCfg.M_LayerCfg[1].LAYERBMAIN == 1 ? 1 : 0);
        if (other && other != l)
            place(*other);
    }
    // Only the dragged layer is sent; the mirrored one changes in the model only.
    sendLayer(l, 3, m_currentLayer);
    updateRotationEnabled(*d);
    ui->layerHposEdit->setText(QString::number(rect.left()));
    ui->layerVposEdit->setText(QString::number(rect.top()));
    ui->layerHactEdit->setText(QString::number(rect.width()));
    ui->layerVactEdit->setText(QString::number(rect.height()));
}

void LayerSettingDlg::typedValue(int field, QLineEdit *edit)
{
    MData *d = machine();
    if (!d)
        return;
    M_LayerCfg *l = current(*d);
    if (!l)
        return;
    // Field 0 to 3 selects the member: horizontal and vertical start, then width and height.
    int32_t M_LayerCfg::*const fields[4] = {&M_LayerCfg::LAYERHS, &M_LayerCfg::LAYERVS,
                                            &M_LayerCfg::LAYERHACT, &M_LayerCfg::LAYERVACT};
    const int32_t M_LayerCfg::*member = fields[field];
    bool ok = false;
    const long long typed = edit->text().trimmed().toLongLong(&ok);
    // Text such as "12a" or an empty edit parses to nothing, and the stored value is shown again.
    if (!ok) {
        // Nothing usable typed: the current value comes back.
        qWarning("Not a number: \"%s\"", qPrintable(edit->text()));
        edit->setText(QString::number(l->*member));
        return;
    }
    // Positions and sizes stay within the canvas range.
    const int v = field < 2 ? CanvasBounds::clampPosition(typed) : CanvasBounds::clampSize(typed);
    if (v != typed) {
        qDebug("Layer %s %lld kept at %d", field < 2 ? "position" : "size", typed, v);
        edit->setText(QString::number(v));
    }
    // An unchanged value sends nothing; the edit already shows the clamped number.
    if (l->*member == v)
        return;
    // A position or size outside the layer space, or outside the layer's
    // limit, is not sent: the current value comes back.
    M_LayerCfg proposed = *l;
    proposed.*fields[field] = v;
    const Placement placement = checkPlacement(*d, m_currentLayer, layerRect(proposed));
    if (placement == Placement::OutsideSpace || placement == Placement::OutsideLimit) {
        qWarning("Layer %d: %d refused (outside the %s)", m_currentLayer, v,
                 placement == Placement::OutsideSpace ? "layer space" : "layer limit");
        edit->setText(QString::number(l->*member));
        return;
    }
    l->*fields[field] = v;
    emit sigLayerPosChange(l, m_currentLayer);
    sendLayer(l, 3, m_currentLayer);
    // In backup mode every other layer with LAYERBMAIN 1 takes the same value in the model and on
    // the canvas, without a command of its own.
    if (d->SYSTEMWORK == BACKUP_MODE) {
        for (int k = 0; k < kBackupLayers; ++k) {
            M_LayerCfg &other = d->M_BackupLayerCfg.M_LayerCfg[k];
            if (&other == l || other.LAYERBMAIN != 1)
                continue;
            other.*fields[field] = v;
            emit sigLayerPosChange(&other, k);
        }
    }
    updateRotationEnabled(*d);
}

void LayerSettingDlg::on_layerHposEdit_editingFinished() { typedValue(0, ui->layerHposEdit); }
void LayerSettingDlg::on_layerVposEdit_editingFinished() { typedValue(1, ui->layerVposEdit); }
void LayerSettingDlg::on_layerHactEdit_editingFinished() { typedValue(2, ui->layerHactEdit); }
void LayerSettingDlg::on_layerVactEdit_editingFinished() { typedValue(3, ui->layerVactEdit); }

void LayerSettingDlg::on_layerResetButton_clicked()
{
    MData *d = machine();
    if (!d)
        return;
    M_LayerCfg *l = current(*d);
    if (!l)
        return;
    // The layer limit's rectangle, or 1920×1080 at the origin when the limit is not valid.
    QRect r = TSR_OpSetDlg::layerLimitRect(*d, m_currentLayer);
    if (!r.isValid())
        r = QRect(0, 0, 1920, 1080);
    // The same resource check as a drag: a reset the mosaic cannot hold parks the layer.
    if (d->SYSTEMWORK == MOSAIC_MODE && !resourceOk(*d, m_currentLayer, r)) {
        parkLayer(*d, m_currentLayer);
        return;
    }
    l->LAYERHS = r.left();
    l->LAYERVS = r.top();
    l->LAYERHACT = r.width();
    l->LAYERVACT = r.height();
    emit sigLayerPosChange(l, m_currentLayer);
    refresh();
    sendLayer(l, 3, m_currentLayer);
}

// ---- On/off, source, logo ----------------------------------------------------------

bool LayerSettingDlg::layerOnOff(int layer, bool on, bool fromCanvas)
{
    // Returns false when the switch is refused. Switching off is never checked; switching on is
    // checked only in mosaic and switcher modes.
    MData *d = machine();
    if (!d)
        return false;
    M_LayerCfg *l = pageLayer(*d, layer);
    if (!l)
        return false;
    const int mode = d->SYSTEMWORK;
    if (on && (mode == MOSAIC_MODE || mode == SWITCHER_MODE)) {
        if (!tileAllowed(*d, layer)) {
            // Only a switch from the canvas has already drawn the layer on, so only then is the
            // model set off and the canvas redrawn.
            if (fromCanvas) {
                l->LAYERONOFF = 0;
                emit sigLayerOnoff(l, layer);
            }
            if (layer == m_currentLayer)
                ui->LayerOnOffBtn->setChecked(false);
            showMessage(tr("Resource Constraints"), tr("Layer Input Srouce Settings Cannot Be Applied."));
            return false;
        }
        // Passing the tile check, a mosaic layer must also fit the resources where it stands, or
        // it is switched off and parked.
        if (mode == MOSAIC_MODE && !resourceOk(*d, layer, layerRect(*l))) {
            l->LAYERONOFF = 0;
            emit sigLayerOnoff(l, layer);
            if (layer == m_currentLayer)
                ui->LayerOnOffBtn->setChecked(false);
            parkLayer(*d, layer);
            return false;
        }
    }
    l->LAYERONOFF = on ? 1 : 0;
    emit sigLayerOnoff(l, layer);
    // Sub-command 0: the on/off state.
    sendLayer(l, 0, layer);
    if (layer == m_currentLayer)
        ui->LayerOnOffBtn->setChecked(on);
    return true;
}

void LayerSettingDlg::on_LayerOnOffBtn_clicked(bool on) { layerOnOff(m_currentLayer, on, false); }

void LayerSettingDlg::On_SigLayerCellOnOff(int layer, bool on)
{
    if (on && m_refusedDrop == layer) {
        // A drop whose source was refused does not switch the layer on.
        if (MData *d = machine())
            if (M_LayerCfg *l = pageLayer(*d, layer))
                emit sigLayerOnoff(l, layer);
        return;
    }
    layerOnOff(layer, on, true);
}

// Tells the canvas about the new source (last argument false) before applying it. An input number
// outside the list or a missing layer does nothing.
bool LayerSettingDlg::changeLayerSource(int layer, int input, int half)
{
    MData *d = machine();
    if (!d || !pageLayer(*d, layer) || input < 0 || input >= kInputEntries)
        return false;
    emit sigChangeInputSrcEvent(layer, input, half, splitOf(*d, input), typeNameOf(*d, input), false);
    return applySource(layer, input, half);
}

void LayerSettingDlg::On_SigLayerInputSrcChange(int layer, int input, int half)
{
    applySource(layer, input, half);
}

// An input sets the input and half and clears the tile flag; a tile sets the tile flag and number
// and keeps the input fields. When the mosaic or switcher rules refuse the result, all four fields
// go back.
bool LayerSettingDlg::applySource(int layer, int input, int half)
{
    MData *d = machine();
    if (!d)
        return false;
    M_LayerCfg *l = pageLayer(*d, layer);
    if (!l || input < 0 || input >= kInputEntries)
        return false;
    const M_LayerCfg old = *l;
    if (input < kInputCount) {
        l->LAYERGID = uint8_t(input);
        l->LAYERAID = uint8_t(half ? 1 : 0);
        l->LAYERTILEENABLE = 0;
    } else {
        l->LAYERTILEENABLE = 1;
        l->LAYERTID = uint8_t(input - kInputCount);
    }
    const int mode = d->SYSTEMWORK;
    if ((mode == MOSAIC_MODE || mode == SWITCHER_MODE) && !tileAllowed(*d, layer)) {
        l->LAYERGID = old.LAYERGID;
        l->LAYERAID = old.LAYERAID;
        l->LAYERTILEENABLE = old.LAYERTILEENABLE;
        l->LAYERTID = old.LAYERTID;
        const int oldInput = old.LAYERTILEENABLE ? kInputCount + old.LAYERTID : old.LAYERGID;
        const int oldHalf = old.LAYERTILEENABLE ? 0 : old.LAYERAID;
        // A layer that is off shows its cell again and marks the refused drop. A layer that is on
        // has the canvas and the list shown its old source again.
        if (!l->LAYERONOFF) {
            emit sigLayerOnoff(l, layer);
            // The drop that brought this source also moves the cell and
            // switches it on; both are ignored until the event loop turns.
            m_refusedDrop = layer;
            // The mark lasts until the event loop turns, long enough for the move and switch-on of
            // the same drop to arrive.
            QTimer::singleShot(0, this, [this] { m_refusedDrop = -1; });
        } else {
            emit sigChangeInputSrcEvent(layer, oldInput, oldHalf, splitOf(*d, oldInput),
                                        typeNameOf(*d, oldInput), false);
            emit sigChangeInputSrc(oldInput, oldHalf);
        }
        showMessage(tr("Resource Constraints"), tr("Layer Input Srouce Settings Cannot Be Applied."));
        refresh();
        return false;
    }
    // Sub-command 1: the source.
    sendLayer(l, 1, layer);
    // A new source on the current layer switches its logo off.
    if (l->LAYERLOGOONOFF && layer == m_currentLayer)
        logoOnOff(false);
    if (layer == m_currentLayer) {
        // Tiles have no halves, so half 0 is selected for them.
        selectListEntry(input, input < kInputCount ? half : 0);
        updateRotationEnabled(*d);
    }
    return true;
}

void LayerSettingDlg::SetComboxIndexChange(int index)
{
    // The flag is cleared both here and by the code that set it; the second clearing covers a
    // change that emits nothing.
    if (m_comboEcho) {
        m_comboEcho = false;
        return;
    }
    MData *d = machine();
    if (!d || index < 0)
        return;
    // The datum is split into input and half. The panel writes nothing here; it only announces the
    // choice, with true as the last argument.
    const int datum = ui->inputCombo->itemData(index).toInt();
    if (datum == kUnknownDatum)
        return;  // shown, never chosen
    const int input = datum & 0xff, half = datum >> 8;
    emit sigChangeInputSrcEvent(m_currentLayer, input, half, splitOf(*d, input),
                                typeNameOf(*d, input), true);
    emit sigChangeInputSrc(input, half);
}

// The state is kept per input so rebuildInputList can apply it again; every row of the input, both
// halves included, is enabled or disabled.
void LayerSettingDlg::SetInputEnable(int input, bool enable)
{
    if (input >= 0 && input < kInputEntries)
        m_inputEnabled[input] = enable;
    auto *model = qobject_cast<QStandardItemModel *>(ui->inputCombo->model());
    if (!model)
        return;
    for (int row = 0; row < ui->inputCombo->count(); ++row) {
        if ((ui->inputCombo->itemData(row).toInt() & 0xff) != input)
            continue;
        if (QStandardItem *item = model->item(row))
            item->setFlags(enable ? (Qt::ItemIsSelectable | Qt::ItemIsEnabled) : Qt::NoItemFlags);
    }
}

// ---- Rotation, sliders, fades --------------------------------------------------------

void LayerSettingDlg::rotate(int value)
{
    MData *d = machine();
    if (!d)
        return;
    M_LayerCfg *l = current(*d);
    if (!l)
        return;
    // Values 2 and up redraw the cell before the command goes out; the stored value is the index
    // of kRotationPictures.
    l->LAYERROTATION = value;
    // Rotations that turn or mirror the picture redraw the cell first.
    if (value >= 2)
        emit sigLayerOnoff(l, m_currentLayer);
    // Sub-command 5: rotation. The rotation signal goes to the canvas only in mosaic mode.
    sendLayer(l, 5, m_currentLayer);
    if (d->SYSTEMWORK == MOSAIC_MODE)
        emit sigLayerRotationSet(m_currentLayer, RoationType(value));
}

void LayerSettingDlg::on_rotateNoneButton_clicked() { rotate(0); }
void LayerSettingDlg::on_rotate90Button_clicked() { rotate(1); }
void LayerSettingDlg::on_rotate270Button_clicked() { rotate(2); }
void LayerSettingDlg::on_mirrorButton_clicked() { rotate(3); }
void LayerSettingDlg::on_mirror180Button_clicked() { rotate(4); }
void LayerSettingDlg::on_rotate180Button_clicked() { rotate(5); }
void LayerSettingDlg::on_mirror270Button_clicked() { rotate(6); }
void LayerSettingDlg::on_mirror90Button_clicked() { rotate(7); }

void LayerSettingDlg::SetSliderValueChange(float value)
{
    MData *d = machine();
    if (!d || !sender())
        return;
    const int v = int(value);
    // "0" is the alpha slider: the current layer's alpha goes out as sub-command 4.
    if (sender()->objectName() == QLatin1String("0")) {
        M_LayerCfg *l = current(*d);
        if (!l)
            return;
        l->LAYERALPHA = uint8_t(v);
        sendLayer(l, 4, m_currentLayer);
    } else if (sender()->objectName() == QLatin1String("1")) {
        // "1" is the duration: the working mode's transition time, sent as mode and value. A mode
        // without one sends nothing.
        uint8_t *t = durationTimeOf(*d, d->SYSTEMWORK);
        if (!t)
            return;
        *t = uint8_t(v);
        const uint8_t params[2] = {uint8_t(d->SYSTEMWORK), *t};
        GetMiddleHandler()->SendCommand(params, SEND_DURATIONCMD);
    }
}

void LayerSettingDlg::On_SigChromakeyOnOff(bool on)
{
    // While the key is on, the alpha slider takes no input.
    m_alphaSlider->setInputEnabled(!on);
}

// Mosaic only. The layer's alpha is set to the fade's end (64 in, 0 out) and redrawn. The fade
// record built with the mosaic duration goes out as a size followed by its bytes.
void LayerSettingDlg::fade(bool in)
{
    MData *d = machine();
    if (!d || d->SYSTEMWORK != MOSAIC_MODE)
        return;
    M_LayerCfg *l = current(*d);
    if (!l)
        return;
    l->LAYERALPHA = in ? 64 : 0;
    refresh();
    const QByteArray record = layerFadeRecord(m_currentLayer, in, d->M_MosaicLayerCfg.DURATIONTIME);
    const int32_t n = record.size();
    GetMiddleHandler()->SendCommand(&n, SEND_LAYERCMD,
                                    reinterpret_cast<const uint8_t *>(record.constData()));
}

void LayerSettingDlg::on_FadeInBtn_clicked() { fade(true); }
void LayerSettingDlg::on_FadeOutBtn_clicked() { fade(false); }

// ---- Output layout reset -----------------------------------------------------------

void LayerSettingDlg::On_SigOuputLayout()
{
    MData *d = machine();
    if (!d)
        return;
    const int mode = d->SYSTEMWORK;
    if (mode != MOSAIC_MODE && mode != BACKUP_MODE)
        return;
    // The first input whose active sub-source has a first-row width and height becomes the source.
    // With none, positions still reset and sources stay.
    int input = -1;
    for (int i = 0; i < kInputCount && input < 0; ++i) {
        const int act = d->M_InputPortCfg[i].ACTID;
        if (act < kSubSourceCount && d->M_InputSignal[i].SIGHACT[0][act] &&
            d->M_InputSignal[i].SIGVACT[0][act])
            input = i;
    }
    const QRect b = outputBounds(*d);
    auto giveSource = [&](M_LayerCfg &l, int layer) {
        if (input < 0) {
            qDebug("Output layout: no input has a signal; layer %d keeps its source", layer);
            return;
        }
        l.LAYERTILEENABLE = 0;
        l.LAYERGID = uint8_t(input);
        l.LAYERAID = 0;
        // A layer that was off is switched on and sent before the source announcement.
        if (!l.LAYERONOFF) {
            l.LAYERONOFF = 1;
            emit sigLayerOnoff(&l, layer);
            sendLayer(&l, 0, layer);
        }
        emit sigChangeInputSrcEvent(layer, input, 0, splitOf(*d, input), typeNameOf(*d, input), true);
        emit sigChangeInputSrc(input, 0);
    };
    auto place = [&](M_LayerCfg &l) {
        l.LAYERHS = b.left();
        l.LAYERVS = b.top();
        l.LAYERHACT = b.width();
        l.LAYERVACT = b.height();
    };
    // In mosaic, layer 0 fills the output bounds and every other layer that is on is switched off.
    // In backup, each layer that is on fills the bounds, and only the layers with LAYERBMAIN 0 get
    // the new source.
    if (mode == MOSAIC_MODE) {
        M_LayerCfg *layers = d->M_MosaicLayerCfg.M_LayerCfg;
        place(layers[0]);
        for (int k = 1; k < kMosaicLayers; ++k) {
            if (!layers[k].LAYERONOFF)
                continue;
            layers[k].LAYERONOFF = 0;
            emit sigLayerOnoff(&layers[k], k);
            sendLayer(&layers[k], 0, k);
        }
        emit sigLayerPosChange(&layers[0], 0);
        sendLayer(&layers[0], 3, 0);
        giveSource(layers[0], 0);
    } else {
        for (int k = 0; k < kBackupLayers; ++k) {
            M_LayerCfg &l = d->M_BackupLayerCfg.M_LayerCfg[k];
            if (!l.LAYERONOFF)
                continue;
            place(l);
            emit sigLayerPosChange(&l, k);
            sendLayer(&l, 3, k);
            if (l.LAYERBMAIN == 0)
                giveSource(l, k);
        }
    }
    refresh();
}

// ---- Sub-dialogs -----------------------------------------------------------------------

void LayerSettingDlg::showControls(bool show)
{
    ui->layerSettingGroup->setVisible(show);
    ui->actionHolder->setVisible(show);
    // The auto-backup box comes back only in backup mode, as applyModeEnabling shows it.
    if (show) {
        MData *d = GetMiddleHandler()->currentModel();
        ui->AutoBackGBox->setVisible(d->SYSTEMWORK == BACKUP_MODE);
    }
}

void LayerSettingDlg::showSubDialog(QWidget *dlg)
{
    showControls(false);
    // Only pages already built are touched; exactly one of them, the one asked for, ends visible.
    for (QWidget *w : {static_cast<QWidget *>(m_zoomDlg), static_cast<QWidget *>(m_chromaDlg),
                       static_cast<QWidget *>(m_groupDlg)})
        if (w)
            w->setVisible(w == dlg);
}

void LayerSettingDlg::on_ZoomSetBtn_clicked()
{
    showSubDialog(zoomDialog());
    // Again once shown, so that the component scales with its real size.
    m_zoomDlg->setLayer(m_currentLayer);
}

void LayerSettingDlg::on_ColorKeyerBtn_clicked()
{
    // The layer is set before the page is shown, so it opens on the current layer's key.
    chromaKeyDialog()->setLayer(m_currentLayer);
    showSubDialog(m_chromaDlg);
}

void LayerSettingDlg::on_LayerGroupBtn_clicked() { showSubDialog(layerGroupDialog()); }

// Each close handler hides its page and brings the panel's controls back.
void LayerSettingDlg::On_ZoomSetDlgCLose()
{
    m_zoomDlg->hide();
    showControls(true);
}

void LayerSettingDlg::On_ChromaKeyDlgClose()
{
    m_chromaDlg->hide();
    showControls(true);
}

void LayerSettingDlg::On_LayerGroupDlgCLose()
{
    m_groupDlg->hide();
    showControls(true);
}

// ---- Language --------------------------------------------------------------------------

void LayerSettingDlg::retranslate()
{
    m_alphaSlider->setCaption(tr("Alpha"));
    m_durationSlider->setCaption(tr("Duration"));
    // Set again after the caption, as applyModeEnabling also does after it changes the range.
    m_durationSlider->setSpecialText(tr("CUT"), false);
    m_progress->setLabelText(tr("Take Action..."));
    m_progress->setCancelButtonText(tr("Cancel"));
}

void LayerSettingDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
        // Rebuilt so "NONE" and the tile names use the new language.
        if (MData *d = machine())
            rebuildInputList(*d);
    }
    QWidget::changeEvent(event);
}
