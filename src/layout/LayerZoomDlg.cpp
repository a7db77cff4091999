/*
 * Edits the zoom window of one layer of the selected machine. Six line edits and a
 * ResizeShowComponent show the same start, size and range values. Typing, dragging, the on/off
 * switch, Reset and Match To Input change the record from pageZoom in place, then send passes it
 * with SEND_LAYERZOOMCMD to the layer's command target. Processor answers arrive through
 * SigUIRefreshLayerZoomData and redraw only for the current layer. setLayer picks the layer;
 * refresh(false) rewrites only the text fields, refresh(true) also rescales and redraws the
 * component.
 */
#include "layout/LayerZoomDlg.h"
#include "ui_LayerZoomDlg.h"

#include "widgets/Style.h"
#include "widgets/TitleBar.h"
#include "model/LayerRules.h"
#include "widgets/ResizeShowComponent.h"
#include "protocol/MiddleHandler.h"

#include <QCloseEvent>
#include <QDebug>
#include <QRegularExpressionValidator>

using namespace LayerRules;

namespace {
const char *const kOnOffSheet =
    "QPushButton{border:none;border-image:url(:/res/Image/OnOff_off.png);}"
    "QPushButton:checked{border-image:url(:/res/Image/OnOff_on.png);}";
} // namespace

LayerZoomDlg::LayerZoomDlg(QWidget *parent) : QWidget(parent), ui(new Ui::LayerZoomDlg)
{
    ui->setupUi(this);
    setStyleSheet(QString::fromLatin1(Style::kPageBackgroundSheet));
    m_titleBar = new TitleBar(this);
    m_titleBar->removeButtons(TitleBar::RemoveMinMax);
    m_titleBar->setBackgroundColor(Style::kTitleBackground);
    m_titleBar->setMovable(false);
    m_titleBar->setFixedHeight(32);

    ui->zoomGroup->setStyleSheet(QString::fromLatin1(Style::kGroupBox));
    // The first search is limited to direct children, so the labels inside the group box are
    // styled by the second loop.
    for (QLabel *l : findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        l->setStyleSheet(QString::fromLatin1(Style::kLabel));
    for (QLabel *l : ui->zoomGroup->findChildren<QLabel *>())
        l->setStyleSheet(QString::fromLatin1(Style::kLabel));
    // Whole numbers 0-9999; an empty field is refused when it is left.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this);
    for (int n = 0; n < 6; ++n) {
        edit(n)->setValidator(digits);
        edit(n)->setStyleSheet(QString::fromLatin1(Style::kLineEdit));
        edit(n)->setFixedSize(70, 26);
    }
    ui->ZoomOnoffBtn->setFixedSize(70, 32);
    ui->ZoomOnoffBtn->setStyleSheet(QString::fromLatin1(kOnOffSheet));
    for (QPushButton *b : {ui->zoomResetButton, ui->zoomMatchButton, ui->zoomExitButton}) {
        b->setStyleSheet(QString::fromLatin1(Style::kPageButton));
        b->setFont(Style::font(10, 80));
        b->setMinimumSize(110, 32);
    }
    // The exit button is styled but never shown, and its slot does nothing.
    ui->zoomExitButton->hide();

    // The component spans two rows of column 6 of the zoom grid; its SigRealSize reports each drag
    // step and the release.
    m_component = new ResizeShowComponent(ui->zoomGroup);
    m_component->setMinimumSize(160, 70);
    ui->zoomGrid->addWidget(m_component, 0, 6, 2, 1);
    connect(m_component, &ResizeShowComponent::SigRealSize, this, &LayerZoomDlg::On_SigRealSize);

    // With no auto-default button, Enter in an edit only finishes the edit and does not also click
    // a button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    connect(GetMiddleHandler(), &MiddleHandler::SigUIRefreshLayerZoomData, this,
            &LayerZoomDlg::On_SigUIRefreshLayerZoomData);
    m_titleBar->setLabelText(0, tr("Zoom Setting"));
}

LayerZoomDlg::~LayerZoomDlg() { delete ui; }

QLineEdit *LayerZoomDlg::edit(int n) const
{
    // This order is the field number used by typed and the order of the values refresh writes, so
    // both must change together.
    QLineEdit *const edits[6] = {ui->zoomHposEdit,   ui->zoomVposEdit, ui->zoomHactEdit,
                                 ui->zoomVactEdit, ui->zoomHrangeEdit, ui->zoomVrangeEdit};
    return n >= 0 && n < 6 ? edits[n] : nullptr;
}

M_LayerZoomCfg *LayerZoomDlg::record() const
{
    MiddleHandler *engine = GetMiddleHandler();
    // An empty current IP means no machine is selected, so every handler that goes through record
    // changes and sends nothing.
    if (engine->currentIP().isEmpty())
        return nullptr;
    return pageZoom(*engine->currentModel(), m_currentLayer);
}

void LayerZoomDlg::send(M_LayerZoomCfg *z)
{
    MiddleHandler *engine = GetMiddleHandler();
    uint8_t target[3];
    // When commandTarget cannot fill the three target bytes nothing is sent, although the caller
    // has already changed the record.
    if (!commandTarget(*engine->currentModel(), m_currentLayer, target))
        return;
    engine->SendCommand(z, SEND_LAYERZOOMCMD, target);
}

void LayerZoomDlg::setLayer(int layer)
{
    m_currentLayer = layer;
    refresh(true);
}

void LayerZoomDlg::refresh(bool full)
{
    MiddleHandler *engine = GetMiddleHandler();
    const M_LayerZoomCfg *z = pageZoom(*engine->currentModel(), m_currentLayer);
    if (!z) {
        if (full)
            m_component->setMinRealSize(kMinZoomSize, kMinZoomSize);
        return;
    }
    ui->ZoomOnoffBtn->setChecked(z->ZOOMONOFF != 0);
    const int values[6] = {z->ZOOMHS, z->ZOOMVS, z->ZOOMHACT, z->ZOOMVACT, z->ZOOMHRANG, z->ZOOMVRANG};
    // Written in edit order: start, active size, then range, horizontal before vertical.
    for (int n = 0; n < 6; ++n)
        edit(n)->setText(QString::number(values[n]));
    if (!full)
        return;
    // A range of 0 (a model not yet filled, a layer answer before its zoom
    // answer, or a processor that reports 0) has no scale: the component
    // shows nothing and takes no drag until a range arrives.
    m_component->setRealRange(0, 0, z->ZOOMHRANG - 1, z->ZOOMVRANG - 1);
    // With positive ranges the rectangle is drawn with inclusive edges: start 100 and size 200
    // become 100..299 inside the range 0..HRANG-1, e.g. 0..1919 for a range of 1920.
    if (z->ZOOMHRANG > 0 && z->ZOOMVRANG > 0)
        m_component->setRealRect(z->ZOOMHS, z->ZOOMVS, z->ZOOMHS + z->ZOOMHACT - 1,
                                 z->ZOOMVS + z->ZOOMVACT - 1);
    m_component->setMinRealSize(kMinZoomSize, kMinZoomSize);
}

void LayerZoomDlg::typed(int field)
{
    M_LayerZoomCfg *z = record();
    if (!z)
        return;
    bool ok = false;
    // Surrounding spaces are dropped before converting; an empty or non-numeric text logs a
    // warning and refresh(false) puts the record's values back in the fields.
    const int v = edit(field)->text().trimmed().toInt(&ok);
    if (!ok) {
        qWarning("Not a number: \"%s\"", qPrintable(edit(field)->text()));
        refresh(false);
        return;
    }
    // Each field goes to the LayerRules check for position, size or range with its vertical flag;
    // the full refresh then shows the values those checks left, before they are sent.
    switch (field) {
    case 0: typedZoomPos(*z, false, v); break;
    case 1: typedZoomPos(*z, true, v); break;
    case 2: typedZoomSize(*z, false, v); break;
    case 3: typedZoomSize(*z, true, v); break;
    case 4: typedZoomRange(*z, false, v); break;
    case 5: typedZoomRange(*z, true, v); break;
    default: return;
    }
    refresh(true);
    send(z);
}

void LayerZoomDlg::on_zoomHposEdit_editingFinished() { typed(0); }
void LayerZoomDlg::on_zoomVposEdit_editingFinished() { typed(1); }
void LayerZoomDlg::on_zoomHactEdit_editingFinished() { typed(2); }
void LayerZoomDlg::on_zoomVactEdit_editingFinished() { typed(3); }
void LayerZoomDlg::on_zoomHrangeEdit_editingFinished() { typed(4); }
void LayerZoomDlg::on_zoomVrangeEdit_editingFinished() { typed(5); }

void LayerZoomDlg::On_SigRealSize(QRect rect, bool released)
{
    M_LayerZoomCfg *z = record();
    if (!z)
        return;
    // Values are cut to 16 bits; the record follows every drag step, but only the release sends
    // it, so one drag sends one command.
    z->ZOOMHS = uint16_t(rect.left());
    z->ZOOMVS = uint16_t(rect.top());
    z->ZOOMHACT = uint16_t(rect.width());
    z->ZOOMVACT = uint16_t(rect.height());
    if (released)
        send(z);
    // Only the text fields are rewritten here, so the component keeps the rectangle being dragged.
    refresh(false);
}

void LayerZoomDlg::on_ZoomOnoffBtn_clicked(bool on)
{
    M_LayerZoomCfg *z = record();
    if (!z)
        return;
    // The switch is sent at once; the fields are not redrawn because the switch changes no number.
    z->ZOOMONOFF = on ? 1 : 0;
    send(z);
}

void LayerZoomDlg::on_zoomResetButton_clicked()
{
    M_LayerZoomCfg *z = record();
    if (!z)
        return;
    resetZoom(*z);
    send(z);
    refresh(true);
}

void LayerZoomDlg::on_zoomMatchButton_clicked()
{
    M_LayerZoomCfg *z = record();
    if (!z)
        return;
    MData &d = *GetMiddleHandler()->currentModel();
    const M_LayerCfg *l = pageLayer(d, m_currentLayer);
    const QSize source = l ? sourceSize(d, *l) : QSize(0, 0);
    // A layer with no source picture, or no layer at all (a 0x0 size), is refused with a warning
    // and nothing is sent or redrawn.
    if (!matchZoomToInput(*z, source)) {
        qWarning("Match To Input: layer %d has no source picture (%dx%d); the zoom window stays",
                 m_currentLayer, source.width(), source.height());
        return;
    }
    send(z);
    refresh(true);
}

void LayerZoomDlg::on_zoomExitButton_clicked() {}

void LayerZoomDlg::On_SigUIRefreshLayerZoomData(int layer)
{
    // Answers for other layers are ignored, so a dialog left on one layer is not redrawn by
    // another layer's zoom data.
    if (layer == m_currentLayer)
        refresh(true);
}

void LayerZoomDlg::resizeEvent(QResizeEvent *event)
{
    // The title bar is placed by hand over the top 32 pixels and follows the dialog's width.
    m_titleBar->resize(width(), 32);
    QWidget::resizeEvent(event);
}

void LayerZoomDlg::closeEvent(QCloseEvent *event)
{
    // DlgClose is emitted before the base close handling, so the owner hears of every close.
    emit DlgClose();
    QWidget::closeEvent(event);
}

void LayerZoomDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // retranslateUi rewrites only the designer texts, so the title bar text is set again.
        m_titleBar->setLabelText(0, tr("Zoom Setting"));
    }
    QWidget::changeEvent(event);
}
