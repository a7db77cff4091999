/*
 * The output and layer page: a zoomable canvas of output windows and layer cells, with a stack
 * holding the output panel and the layer panel, and an input list built on first need. The
 * engine's refresh signals turn model records into device rectangles through LayerRules and push
 * them into the canvas cell by cell. Each handler then calls setPageMode, which applies the view
 * (0 for outputs, anything else for layers), the cell-button count and the canvas layer limit for
 * the work mode and output resolution. Panel edits come back as untyped record pointers cast to
 * the model's window or layer structs, and are mirrored onto the canvas.
 */
#include "layout/TSR_OpSetDlg.h"
#include "ui_TSR_OpSetDlg.h"

#include "widgets/LateWidget.h"
#include "widgets/Style.h"
#include "inputs/InputSrcSetDlg.h"
#include "layout/LayerSettingDlg.h"
#include "layout/PaintCellCtrl.h"
#include "model/LayerRules.h"
#include "outputs/OpParamSet.h"
#include "protocol/MiddleHandler.h"
#include "model/Dimensions.h"

#include <QButtonGroup>
#include <QDebug>
#include <QDragEnterEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>

namespace {

// The canvas scale divides device pixels, so a smaller scale draws larger. Zooming in steps down
// by 0.5 and wraps to 4 on reaching 0, and zooming out steps up to at most 25.
constexpr double kZoomStep = 0.5;
constexpr double kZoomMax = 25.0;
constexpr double kZoomWrap = 4.0;
constexpr int kCanvasSize = 10000;

const char *const kZoomButtonSheet =
    "QPushButton{border:none;border-image:url(:/res/Image/%1);color:rgb(235,235,235);}"
    "QPushButton:hover{color:rgb(239,156,0);}"
    "QPushButton:pressed{padding-left:2px;padding-top:2px;}";

using LayerRules::layerRect;
using LayerRules::outputCanvasRect;

// The source a layer shows, as the canvas labels it.
struct LayerSource {
    int input = 0;
    int half = 0;
    bool split = false;
    int type = 5;  // no name
};

LayerSource layerSource(const MData &d, const M_LayerCfg &l)
{
    // Defaults describe a source with no name: input 0, no split, type 5.
    LayerSource s;
    if (l.LAYERTILEENABLE) {
        // A tile id within range is numbered after the six port inputs. Any other id gets the
        // canvas's unknown-source number.
        s.input = l.LAYERTID < kTileCount ? l.LAYERTID + 6 : PaintCellCtrl::unknownSource(l.LAYERTID);
        return s;
    }
    s.input = l.LAYERGID;
    s.half = l.LAYERAID;
    if (s.input >= kInputCount) {
        s.input = PaintCellCtrl::unknownSource(l.LAYERGID);  // a port the processor does not have
        return s;
    }
    // An active sub-source index outside 0..kSubSourceCount-1 leaves the type and split at their
    // defaults.
    const int act = d.M_InputPortCfg[s.input].ACTID;
    if (act < 0 || act >= kSubSourceCount)
        return s;
    const M_InputSignal &sig = d.M_InputSignal[s.input];
    // Split means both the horizontal and vertical active values in row 1 for the active
    // sub-source are non-zero.
    s.split = sig.SIGHACT[1][act] != 0 && sig.SIGVACT[1][act] != 0;
    s.type = d.M_InputPortCfg[s.input].INPUTTYPE[act];
    return s;
}

// The layer set of the working mode: mosaic layers, group 2 of the
// switcher, the backup layers.
M_LayerCfg *pageLayer(MData &d, int layer)
{
    // Switcher mode reads layer group index 1. Every other mode reads group 0.
    const int group = d.SYSTEMWORK == SWITCHER_MODE ? 1 : 0;
    return layerOf(d, d.SYSTEMWORK, group, layer);
}

QString logoSubtitle(int workMode, bool logoOn)
{
    // In backup mode the subtitle always names the main layer and is prefixed with "LOGO" when the
    // logo is on. In other modes it is "LOGO" or empty.
    const QString logo = QStringLiteral("LOGO");
    if (workMode == BACKUP_MODE) {
        const QString main = QStringLiteral("MAIN Layer");
        return logoOn ? logo + QStringLiteral("  ") + main : main;
    }
    return logoOn ? logo : QString();
}

} // namespace

TSR_OpSetDlg::TSR_OpSetDlg(QWidget *parent) : QDialog(parent), ui(new Ui::TSR_OpSetDlg)
{
    ui->setupUi(this);
    setAcceptDrops(true);
    buildCanvas();
    buildPanels();
    connectEngine();
    connectCanvasAndPanels();
    connectPageSignals();
}

// The canvas in the scroll area, with the floating cell and zoom buttons,
// showing the four outputs at their default places.
void TSR_OpSetDlg::buildCanvas()
{
    m_canvas = new PaintCellCtrl;
    // The canvas has a fixed 10000x10000 size, and the scroll area pans over it.
    m_canvas->setFixedSize(kCanvasSize, kCanvasSize);
    ui->canvasScrollArea->setWidget(m_canvas);
    // The layout is set on the scroll area itself, not on the canvas, so the cell and zoom buttons
    // stay at the bottom-right whatever the scroll position.
    auto *floating = new QHBoxLayout(ui->canvasScrollArea);
    floating->setContentsMargins(0, 0, 15, 12);
    floating->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // Exclusive, so checking one cell button unchecks the others when clicked. Button ids match
    // the names 0 to 3.
    auto *cellGroup = new QButtonGroup(this);
    cellGroup->setExclusive(true);
    for (int n = 0; n < 4; ++n) {
        auto *b = new QPushButton(QString::number(n + 1), ui->canvasScrollArea);
        b->setObjectName(QString::number(n));
        b->setFixedSize(48, 48);
        b->setCheckable(true);
        b->setFont(Style::font(12, 80));
        b->setStyleSheet(QString::fromLatin1(Style::kPageButton));
        cellGroup->addButton(b, n);
        floating->addWidget(b);
        m_cellButtons[n] = b;
        connect(b, &QPushButton::clicked, this, &TSR_OpSetDlg::OnClickedCellBtn);
    }
    const char *const images[2] = {"ZoomIn.png", "ZoomOut.png"};
    const char *const fallback[2] = {"+", "-"};
    for (int n = 0; n < 2; ++n) {
        auto *b = new QPushButton(ui->canvasScrollArea);
        b->setObjectName(QString::number(n));
        b->setFixedSize(48, 48);
        b->setFont(Style::font(16, 80));
        const QString image = QString::fromLatin1(images[n]);
        b->setStyleSheet(QString::fromLatin1(kZoomButtonSheet).arg(image));
        // When the image resource is missing, a "+" or "-" text keeps the button usable.
        if (!QFile::exists(QStringLiteral(":/res/Image/") + image))
            b->setText(QString::fromLatin1(fallback[n]));
        floating->addWidget(b);
        m_zoomButtons[n] = b;
        connect(b, &QPushButton::clicked, this, &TSR_OpSetDlg::OnClickedZoomBtn);
    }

    // The canvas takes the current zoom before any cell is placed, so the first rectangles are
    // already scaled.
    m_canvas->setScale(m_zoomScale, m_zoomScale);
    const int w = Dimensions::kOutputWidth, h = Dimensions::kOutputHeight;
    // Outputs 1 to 4 tile a 2x2 grid of one output size each: left to right, then top to bottom.
    const QRect grid[4] = {QRect(0, 0, w, h), QRect(w, 0, w, h), QRect(0, h, w, h), QRect(w, h, w, h)};
    for (int i = 0; i < 4; ++i)
        m_canvas->setOutputRect(i, grid[i]);
}

// The panels under the canvas. The compact input list beside it serves the
// LAYERS view only and is built when that view first needs it (it holds two
// fifths of the page's widgets); built late, it draws the current model.
//
// The panels are made in their stack but put in it only when the page is
// first polished (placePanels): the first widget put in a stack is shown,
// and so polished, at once, and a widget polished before the application
// style sheet is set is styled a second time when it is.
void TSR_OpSetDlg::buildPanels()
{
    m_outputPage = new OpParamSet(ui->stackedWidget);
    m_layerPanel = new LayerSettingDlg(ui->stackedWidget);
}

void TSR_OpSetDlg::placePanels()
{
    // Runs only once: once the output page is in the stack, both panels are.
    if (ui->stackedWidget->indexOf(m_outputPage) >= 0)
        return;
    // Output page first, then layer panel. setPageMode selects them by widget, not by index.
    ui->stackedWidget->addWidget(m_outputPage);
    ui->stackedWidget->addWidget(m_layerPanel);
}

InputSrcSetDlg *TSR_OpSetDlg::inputPage()
{
    return builtOnFirstUse(m_inputPage, ui->inputHolder,
                           [this](InputSrcSetDlg *list) {
                               // The list fills the holder with no margins before its signals are
                               // connected and the names queued so far are applied.
                               auto *inputBox = new QVBoxLayout(ui->inputHolder);
                               inputBox->setContentsMargins(0, 0, 0, 0);
                               inputBox->addWidget(list);
                               connectInputList();
                               // Names the INPUT page gave meanwhile (a redraw
                               // of a model read since then comes after).
                               for (auto it = m_namesForList.cbegin(); it != m_namesForList.cend(); ++it)
                                   list->setCellRenameText(it.key(), it.value());
                               m_namesForList.clear();
                           },
                           [](InputSrcSetDlg *list) { list->redrawAll(); });
}

// The engine's refresh signals this page and its output panel redraw on.
void TSR_OpSetDlg::connectEngine()
{
    MiddleHandler *engine = GetMiddleHandler();
    // Every output, resolution and layer refresh ends in setPageMode through these handlers.
    connect(engine, &MiddleHandler::SigUIRefreshOutputWindow, this,
            &TSR_OpSetDlg::On_SigUIRefreshOutputWindow);
    connect(engine, &MiddleHandler::SigUIRefreshOutputReso, this,
            &TSR_OpSetDlg::On_SigUIRefreshOutputReso);
    connect(engine, &MiddleHandler::SigUIRefreshLayerData, this,
            &TSR_OpSetDlg::On_SigUIRefreshLayerData);
    // Output configuration refreshes go straight to the output panel, not through this page.
    connect(engine, &MiddleHandler::SigUIRefreshOutputCfg, m_outputPage,
            &OpParamSet::On_SigUIRefreshOutputCfg);
}

// The canvas, the input list and the two panels tell one another what the
// operator chose.
void TSR_OpSetDlg::connectCanvasAndPanels()
{
    connect(m_layerPanel, &LayerSettingDlg::sigChangeInputSrcEvent, m_canvas,
            qOverload<int, int, int, bool, QString, bool>(&PaintCellCtrl::On_ChangeInputSrcEvent));
    // Canvas clicks reach both the panel that edits the cell and this page, which checks the
    // matching cell button.
    connect(m_canvas, &PaintCellCtrl::SigClickOutputCell, m_outputPage,
            &OpParamSet::On_SigClickOutputCell);
    connect(m_canvas, &PaintCellCtrl::SigClickOutputCell, this,
            &TSR_OpSetDlg::On_SigClickOutputCell);
    connect(m_canvas, &PaintCellCtrl::SigMouseMoveOPCell, m_outputPage,
            &OpParamSet::On_SigMouseMoveOPCell);
    connect(m_canvas, &PaintCellCtrl::SigOutputCellOnOff, m_outputPage,
            &OpParamSet::On_SigOutputCellOnOff);
    connect(m_canvas, &PaintCellCtrl::SigClickLayerCell, m_layerPanel,
            &LayerSettingDlg::On_SigClickLayerCell);
    connect(m_canvas, &PaintCellCtrl::SigClickLayerCell, this,
            &TSR_OpSetDlg::On_SigClickLayerCell);
    connect(m_canvas, &PaintCellCtrl::SigMouseMoveLayerCell, m_layerPanel,
            &LayerSettingDlg::On_SigMouseMoveLayerCell);
    connect(m_canvas, &PaintCellCtrl::SigLayerInputSrcChange, m_layerPanel,
            &LayerSettingDlg::On_SigLayerInputSrcChange);
    connect(m_canvas, &PaintCellCtrl::SigLayerCellOnOff, m_layerPanel,
            &LayerSettingDlg::On_SigLayerCellOnOff);
}

// The input list, once built: the operator's choices in it go to the canvas,
// and the layer panel and the canvas show it their chosen input.
void TSR_OpSetDlg::connectInputList()
{
    connect(m_inputPage, &InputSrcSetDlg::ChangeInputSrcEvent, m_canvas,
            &PaintCellCtrl::OnChangeCellInput);
    connect(m_inputPage, &InputSrcSetDlg::SigRenameInputSrc, this,
            &TSR_OpSetDlg::On_SigRenameToInputSrc);
    // The list draws the processor's tiles as the INPUT page does: it tells
    // the layer panel which of them are usable (so does the INPUT page).
    connect(m_inputPage, &InputSrcSetDlg::SigInputTileEnable, this, &TSR_OpSetDlg::On_SigInputTileEnable);
    connect(m_layerPanel, &LayerSettingDlg::sigChangeInputSrc, m_inputPage,
            &InputSrcSetDlg::OnClickCell);
    connect(m_canvas, &PaintCellCtrl::ClickCellEvent, m_inputPage, &InputSrcSetDlg::OnClickCell);
}

// The page's own selection signals, and the panels' edits the page shows.
void TSR_OpSetDlg::connectPageSignals()
{
    connect(this, &TSR_OpSetDlg::SigSelectOpCell, m_canvas, &PaintCellCtrl::On_SigSelectOpCell);
    connect(this, &TSR_OpSetDlg::SigSelectOpCell, m_outputPage,
            &OpParamSet::On_SigClickOutputCell);
    connect(this, &TSR_OpSetDlg::SigSelectLayerCell, m_canvas,
            &PaintCellCtrl::On_SigSelectLayerCell);
    connect(this, &TSR_OpSetDlg::SigSelectLayerCell, m_layerPanel,
            &LayerSettingDlg::On_SigClickLayerCell);

    connect(m_outputPage, &OpParamSet::sigOPPosChange, this, &TSR_OpSetDlg::On_sigOPPosChange);
    connect(m_outputPage, &OpParamSet::sigOPOnoff, this, &TSR_OpSetDlg::On_sigOPOnoff);
    connect(m_outputPage, &OpParamSet::SigOuputMode, this, &TSR_OpSetDlg::On_SigOuputMode);
    connect(m_outputPage, &OpParamSet::SigOuputLayout, m_layerPanel,
            &LayerSettingDlg::On_SigOuputLayout);
    connect(m_layerPanel, &LayerSettingDlg::sigLayerPosChange, this,
            &TSR_OpSetDlg::On_sigLayerPosChange);
    connect(m_layerPanel, &LayerSettingDlg::sigLayerOnoff, this, &TSR_OpSetDlg::On_sigLayerOnoff);
    connect(m_layerPanel, &LayerSettingDlg::sigLayerLogoOnOff, this,
            &TSR_OpSetDlg::On_sigLayerLogoOnOff);
    connect(m_layerPanel, &LayerSettingDlg::sigLayerRotationSet, this,
            &TSR_OpSetDlg::On_sigLayerRotationSet);
}

TSR_OpSetDlg::~TSR_OpSetDlg()
{
    delete ui;
}

QPushButton *TSR_OpSetDlg::cellButton(int n) const
{
    return (n >= 0 && n < 4) ? m_cellButtons[n] : nullptr;
}

QPushButton *TSR_OpSetDlg::zoomButton(int n) const
{
    return (n >= 0 && n < 2) ? m_zoomButtons[n] : nullptr;
}

void TSR_OpSetDlg::enableCellButtons(int count)
{
    // Enables the first count buttons and disables the rest. For example, 2 leaves buttons 1 and 2
    // usable.
    for (int n = 0; n < 4; ++n)
        m_cellButtons[n]->setEnabled(n < count);
}

// ---- Page mode -------------------------------------------------------------

void TSR_OpSetDlg::setPageMode(int mode)
{
    // The panels must be in the stack before setCurrentWidget can select them, so this runs even
    // if the page was never polished.
    placePanels();
    m_pageMode = mode;
    MData *d = GetMiddleHandler()->currentModel();

    if (mode == 0) {
        ui->stackedWidget->setCurrentWidget(m_outputPage);
        if (m_inputPage)
            m_inputPage->hide();
        ui->inputHolder->hide();
        m_canvas->hideLayerCells();
        m_canvas->enterOutputView();
        m_canvas->reannounceSelection();
        if (!d)
            return;
        // An HDMI output halves the windows in mosaic and backup modes to 2 buttons, and leaves
        // the switcher 1 button.
        const bool wide = d->M_OutputData.OUTPUTMODE == OUTPUT_HDMI;
        switch (d->SYSTEMWORK) {
        case MOSAIC_MODE:
        case BACKUP_MODE:
            enableCellButtons(wide ? 2 : 4);
            break;
        case SWITCHER_MODE:
            // The switcher's output view still uses the canvas's layer view, after the output view
            // was entered above.
            m_canvas->enterLayerView();
            enableCellButtons(wide ? 1 : 4);
            break;
        default:
            break;
        }
        return;
    }

    m_outputPage->hideAuxiliaryPanel();
    ui->stackedWidget->setCurrentWidget(m_layerPanel);
    ui->inputHolder->show();
    inputPage()->show();
    m_canvas->showLayerCells();
    m_canvas->enterLayerView();
    m_canvas->reannounceSelection();
    m_inputPage->setCompactMode();
    if (!d)
        return;

    const int work = d->SYSTEMWORK;
    if (work != MOSAIC_MODE && work != SWITCHER_MODE && work != BACKUP_MODE)
        return;
    // Backup mode hides the close button on every layer cell, and the other modes show it.
    for (int i = 0; i < m_canvas->layerCells().size(); ++i)
        m_canvas->setCloseButtonHidden(i, work == BACKUP_MODE, false);
    // Layer limits by mode: mosaic allows 4 layers, a non-HDMI switcher or an HDMI switcher below
    // UHD on either axis allows 3, and a UHD HDMI switcher or backup mode allows 1. For example,
    // HDMI at 3840 wide but 1080 high is below UHD, so 3.
    if (work == MOSAIC_MODE) {
        m_canvas->setMaxLayers(4);
        enableCellButtons(4);
    } else if (work == SWITCHER_MODE) {
        const M_OPResoCfg &reso = d->M_OutputData.M_OPResoCfg;
        if (d->M_OutputData.OUTPUTMODE != OUTPUT_HDMI) {
            m_canvas->setMaxLayers(3);
            enableCellButtons(4);
        } else if (reso.HACT < Dimensions::kUhdWidth || reso.VACT < Dimensions::kUhdHeight) {
            m_canvas->setMaxLayers(3);
            enableCellButtons(3);
        } else {
            m_canvas->setMaxLayers(1);
            enableCellButtons(1);
        }
    } else {
        // Backup mode shows 1 layer but keeps 2 cell buttons enabled.
        m_canvas->setMaxLayers(1);
        enableCellButtons(2);
    }
}

void TSR_OpSetDlg::refreshAll()
{
    // Windows first, then the view, then layers, then the output panel. Each window and layer
    // refresh also reapplies the page mode.
    for (int i = 0; i < kOutputCount; ++i)
        On_SigUIRefreshOutputWindow(i);
    setPageMode(m_pageMode);
    for (int l = 0; l < 4; ++l)
        On_SigUIRefreshLayerData(l);
    m_outputPage->On_SigUIRefreshAllCfg();
}

void TSR_OpSetDlg::resetCells()
{
    for (int i = 0; i < 4; ++i) {
        // The rectangle 0,0 to -1,-1 is empty. Together with off, it clears the cell; the same
        // pattern is used throughout this page.
        m_canvas->setOutputCell(0, 0, -1, -1, i, false);
        m_canvas->setLayerCell(0, 0, -1, -1, i, false, 0, 0, false, 5, false);
    }
}

// ---- Buttons ---------------------------------------------------------------

void TSR_OpSetDlg::OnClickedZoomBtn()
{
    // Button identity comes from the object name: 0 is zoom in and 1 is zoom out. Anything else,
    // or no sender, returns before the canvas is touched.
    const int n = sender() ? sender()->objectName().toInt() : -1;
    qDebug("index:%d", n);
    if (n == 0) {
        m_zoomScale -= kZoomStep;
        // Example: at 0.5 one zoom-in gives 0, which wraps to 4.
        if (m_zoomScale <= 0)
            m_zoomScale = kZoomWrap;
    } else if (n == 1) {
        m_zoomScale = std::min(m_zoomScale + kZoomStep, kZoomMax);
    } else {
        return;
    }
    m_canvas->setScale(m_zoomScale, m_zoomScale);
}

void TSR_OpSetDlg::OnClickedCellBtn()
{
    const int n = sender() ? sender()->objectName().toInt() : -1;
    qDebug("index:%d", n);
    if (n < 0 || n > 3)
        return;
    // Page mode 0 selects an output window and mode 1 a layer. Any other mode ignores the click.
    if (m_pageMode == 0)
        emit SigSelectOpCell(n);
    else if (m_pageMode == 1)
        emit SigSelectLayerCell(n);
}

void TSR_OpSetDlg::checkCellButton(int n)
{
    // Checks button n and unchecks the rest, so a canvas click and the buttons stay in step.
    for (int i = 0; i < 4; ++i)
        m_cellButtons[i]->setChecked(i == n);
}

void TSR_OpSetDlg::On_SigClickOutputCell(int cell)
{
    checkCellButton(cell);
}

void TSR_OpSetDlg::On_SigClickLayerCell(int cell)
{
    checkCellButton(cell);
}

// ---- Panels ----------------------------------------------------------------

void TSR_OpSetDlg::On_sigOPPosChange(void *record, int index)
{
    if (!record)
        return;
    // The record is the output panel's window struct. A null pointer leaves the canvas unchanged.
    const QRect r = outputCanvasRect(*static_cast<M_OPDisplayCfg *>(record));
    m_canvas->setOutputRect(index, r);
}

void TSR_OpSetDlg::On_sigOPOnoff(void *record, int index)
{
    if (!record)
        return;
    const auto *w = static_cast<M_OPDisplayCfg *>(record);
    const QRect r = outputCanvasRect(*w);
    // The on/off state comes from the record, not from the model.
    m_canvas->setOutputCell(r.left(), r.top(), r.right(), r.bottom(), index, w->OnOff != 0);
}

void TSR_OpSetDlg::On_sigLayerPosChange(void *record, int index)
{
    if (!record)
        return;
    m_canvas->setLayerRect(index, layerRect(*static_cast<M_LayerCfg *>(record)));
}

void TSR_OpSetDlg::On_sigLayerOnoff(void *record, int index)
{
    MData *d = GetMiddleHandler()->currentModel();
    if (!record || !d)
        return;
    // The announcement reaches the layer panel, which may answer with this
    // signal again; the inner round is not repeated.
    if (m_layerOnoffBusy)
        return;
    // The flag is cleared only after the canvas call returns, so an answer given during it is
    // dropped.
    m_layerOnoffBusy = true;
    const auto *l = static_cast<M_LayerCfg *>(record);
    const QRect r = layerRect(*l);
    const LayerSource s = layerSource(*d, *l);
    // Passes true here, while the model refresh passes false, as in the comment above.
    m_canvas->setLayerCell(r.left(), r.top(), r.right(), r.bottom(), index, l->LAYERONOFF != 0,
                           s.input, s.half, s.split, s.type, true);
    // In the output view, cells the canvas just showed are hidden again.
    if (m_pageMode == 0)
        m_canvas->hideLayerCells();
    m_layerOnoffBusy = false;
}

void TSR_OpSetDlg::On_sigLayerLogoOnOff(void *record, int index)
{
    MData *d = GetMiddleHandler()->currentModel();
    if (!record || !d)
        return;
    const auto *l = static_cast<M_LayerCfg *>(record);
    const bool logo = l->LAYERLOGOONOFF != 0;
    m_canvas->setLayerSubtitle(index, logoSubtitle(d->SYSTEMWORK, logo));
    // A layer with a logo cannot be resized.
    m_canvas->setLayerResizeLocked(index, logo);
    // The rotation passed depends on the logo, but the handler only recomputes the limit rectangle
    // from the model.
    On_sigLayerRotationSet(index, logo ? ROTATION_NONE : RoationType(l->LAYERROTATION));
}

void TSR_OpSetDlg::On_sigLayerRotationSet(int layer, RoationType)
{
    MData *d = GetMiddleHandler()->currentModel();
    if (!d)
        return;
    m_canvas->setLayerLimitRect(layer, layerLimitRect(*d, layer));
}

void TSR_OpSetDlg::On_SigOuputMode(OutputMode_Enum mode)
{
    MData *d = GetMiddleHandler()->currentModel();
    if (mode == OUTPUT_DVI) {
        // The four DVI windows come back as the model has them; the
        // switcher shows only its one output window.
        if (d && (d->SYSTEMWORK == MOSAIC_MODE || d->SYSTEMWORK == BACKUP_MODE)) {
            // Each window comes back with the empty rectangle and the model's on/off flag.
            for (int i = 0; i < 4; ++i)
                m_canvas->setOutputCell(0, 0, -1, -1, i,
                                        d->M_OutputData.M_OPDisplayCfg[i].OnOff != 0);
        }
        enableCellButtons(4);
    } else {
        // Any other mode blanks windows 3 and 4 (cells 2 and 3) and leaves 2 buttons.
        m_canvas->setOutputCell(0, 0, -1, -1, 2, false);
        m_canvas->setOutputCell(0, 0, -1, -1, 3, false);
        enableCellButtons(2);
    }
    // The canvas marks the window the output page edits (the page keeps
    // the operator's window unless the mode has no such window).
    const int cell = m_outputPage->currentCell();
    // The canvas selection follows the output panel's current window. The buttons follow only in
    // the output view.
    m_canvas->On_SigSelectOpCell(cell);
    if (m_pageMode == 0)
        checkCellButton(cell);
}

// ---- Refresh from the model ------------------------------------------------

void TSR_OpSetDlg::On_SigUIRefreshOutputWindow(int output)
{
    MData *d = GetMiddleHandler()->currentModel();
    if (!d || output < 0 || output >= kOutputCount)
        return;
    const M_OutputData &out = d->M_OutputData;
    const M_OPDisplayCfg &w = out.M_OPDisplayCfg[output];
    const QRect r = outputCanvasRect(w);
    switch (d->SYSTEMWORK) {
    case MOSAIC_MODE:
    case BACKUP_MODE:
        // In HDMI mode only model outputs 4 and 5 are drawn, as canvas cells 0 and 1. Outputs 0 to
        // 3 are ignored.
        if (out.OUTPUTMODE == OUTPUT_HDMI) {
            if (output < 4)
                return;
            m_canvas->setOutputCell(r.left(), r.top(), r.right(), r.bottom(), output - 4,
                                    w.OnOff != 0);
            // Refreshing output 5 also blanks cells 2 and 3, which HDMI has no windows for.
            if (output == 5) {
                m_canvas->setOutputCell(0, 0, -1, -1, 2, false);
                m_canvas->setOutputCell(0, 0, -1, -1, 3, false);
            }
        } else {
            // In other output modes, outputs 0 to 3 map one-to-one to cells and higher outputs are
            // ignored.
            if (output > 3)
                return;
            m_canvas->setOutputCell(r.left(), r.top(), r.right(), r.bottom(), output,
                                    w.OnOff != 0);
        }
        break;
    case SWITCHER_MODE:
        // The switcher's one window always covers the whole output resolution and is on. For
        // example, 1920x1080 gives 0,0 to 1919,1079. Outputs 1 to 3 and 5 are blanked, and output
        // 4 changes no cell but still reaches setPageMode.
        if (output == 0)
            m_canvas->setOutputCell(0, 0, out.M_OPResoCfg.HACT - 1, out.M_OPResoCfg.VACT - 1, 0,
                                    true);
        else if (output <= 3)
            m_canvas->setOutputCell(0, 0, -1, -1, output, false);
        else if (output == 5)
            m_canvas->setOutputCell(0, 0, -1, -1, 1, false);
        break;
    default:
        return;
    }
    // Reached in mosaic, backup and switcher modes only. Other work modes return above without
    // reapplying the view.
    setPageMode(m_pageMode);
}

void TSR_OpSetDlg::On_SigUIRefreshOutputReso()
{
    setPageMode(m_pageMode);
}

void TSR_OpSetDlg::On_SigUIRefreshLayerData(int layer)
{
    MData *d = GetMiddleHandler()->currentModel();
    if (!d || layer < 0 || layer > 3)
        return;
    const int work = d->SYSTEMWORK;
    if (work != MOSAIC_MODE && work != SWITCHER_MODE && work != BACKUP_MODE)
        return;

    M_LayerCfg *l = pageLayer(*d, layer);
    // Backup layers with a non-zero LAYERBMAIN are not drawn as cells, and neither is a layer the
    // model does not give.
    const bool shown = l && (work != BACKUP_MODE || l->LAYERBMAIN == 0);
    if (!shown) {
        m_canvas->setLayerCell(0, 0, -1, -1, layer, false, 0, 0, false, 5, false);
    } else {
        const QRect r = layerRect(*l);
        const LayerSource s = layerSource(*d, *l);
        const bool logo = l->LAYERLOGOONOFF != 0;
        m_canvas->setLayerCell(r.left(), r.top(), r.right(), r.bottom(), layer,
                               l->LAYERONOFF != 0, s.input, s.half, s.split, s.type, false);
        // The limit, subtitle and resize lock are set only for drawn layers. A blanked cell keeps
        // its last values.
        m_canvas->setLayerLimitRect(layer, layerLimitRect(*d, layer));
        m_canvas->setLayerSubtitle(layer, logoSubtitle(work, logo));
        m_canvas->setLayerResizeLocked(layer, logo);
    }
    setPageMode(m_pageMode);
}

QRect TSR_OpSetDlg::layerLimitRect(MData &d, int layer)
{
    return LayerRules::layerLimitRect(d, layer);
}

// ---- Inputs ----------------------------------------------------------------

void TSR_OpSetDlg::On_SigRenameInputSrc(int cell, QString name)
{
    // Until the list exists, names are kept and applied when it is built.
    if (m_inputPage)
        m_inputPage->setCellRenameText(cell, name);
    else
        m_namesForList.insert(cell, name);
}

void TSR_OpSetDlg::On_SigRenameToInputSrc(int cell, QString name)
{
    // Relays the list's renames to whoever listens to this page.
    emit SigRenameToInputSrc(cell, name);
}

void TSR_OpSetDlg::On_SigInputTileEnable(int cell, bool usable)
{
    // The layer panel receives every usability change reported by the list.
    m_layerPanel->SetInputEnable(cell, usable);
}

void TSR_OpSetDlg::On_SigChangeInputSubSrc(int input, int subSource)
{
    // The list refreshes only if it has been built, but the layer panel is always told.
    if (m_inputPage)
        m_inputPage->On_SigUIRefreshInputCfg();
    m_layerPanel->On_SigChangeInputSubSrc(input, subSource);
}

// ---- Events ----------------------------------------------------------------

void TSR_OpSetDlg::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close the page, and Return typed into an edit of
    // a panel does not press the page's first button (the cell buttons).
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void TSR_OpSetDlg::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags carrying the canvas's own format are accepted. Everything else is refused at the
    // page.
    if (event->mimeData()->hasFormat(QLatin1String(PaintCellCtrl::kDragFormat)))
        event->accept();
    else
        event->ignore();
}

void TSR_OpSetDlg::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(PaintCellCtrl::kDragFormat))) {
        // Move, not copy, is reported for the canvas format, both while hovering and on drop.
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TSR_OpSetDlg::dragLeaveEvent(QDragLeaveEvent *event)
{
    // Leaving needs no handling beyond acceptance.
    event->accept();
}

void TSR_OpSetDlg::dropEvent(QDropEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(PaintCellCtrl::kDragFormat))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TSR_OpSetDlg::changeEvent(QEvent *event)
{
    // Code-made texts of this page are not reset here. Only the designer texts are.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

bool TSR_OpSetDlg::event(QEvent *event)
{
    // Sent before the page's widgets are polished, the first time it is
    // shown or measured.
    if (event->type() == QEvent::Polish)
        placePanels();
    // placePanels runs before the base class handles the polish, so the panels join the stack
    // before they are polished.
    return QDialog::event(event);
}
