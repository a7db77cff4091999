/*
 * The colour-key page of the layer panel. Six sliders edit the red, green and blue minimum and
 * maximum of the current layer's chroma record, the on/off button sets CHROMAONOFF, and the
 * ready-set buttons apply a LayerRules quick set. Each edit changes the record that pageChroma
 * finds in the selected processor's model, then sends it with the three-byte target from
 * commandTarget. The engine's chroma-key refresh redraws the page only for the layer it shows.
 * SigChromakeyOnOff reports the key state on every redraw and every click, so the owner can follow
 * it.
 */
#include "layout/ChromaKeyDlg.h"
#include "ui_ChromaKeyDlg.h"

#include "widgets/Style.h"
#include "widgets/TitleBar.h"
#include "model/LayerRules.h"
#include "widgets/NeoSliderComb.h"
#include "protocol/MiddleHandler.h"

#include <QCloseEvent>
#include <QCoreApplication>

using namespace LayerRules;

namespace {
const char *const kOnOffSheet =
    "QPushButton{border:none;border-image:url(:/res/Image/OnOff_off.png);}"
    "QPushButton:checked{border-image:url(:/res/Image/OnOff_on.png);}";
// Slider i takes this caption and shows chromaField(i), so this order has to follow the field
// order of chromaField.
const char *const kSliderCaptions[6] = {"RMIN", "RMAX", "GMIN", "GMAX", "BMIN", "BMAX"};

// The ready-set names, for the translation tools.
[[maybe_unused]] const char *const kQuickSetNames[] = {
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "Pure Red"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "Pure Green"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "Pure Blue"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "Red Screen Matting"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "Green Screen Matting"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "Blue Screen Matting"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "Red On Black"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "Green On Black"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "Blue On Black"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "Red On White"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "Green On White"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "Blue On White"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "Black On White"),
    QT_TRANSLATE_NOOP("ChromaKeyDlg", "White On Black"),
};
} // namespace

ChromaKeyDlg::ChromaKeyDlg(QWidget *parent) : QWidget(parent), ui(new Ui::ChromaKeyDlg)
{
    ui->setupUi(this);
    setStyleSheet(QString::fromLatin1(Style::kPageBackgroundSheet));
    m_titleBar = new TitleBar(this);
    m_titleBar->removeButtons(TitleBar::RemoveMinMax);
    m_titleBar->setBackgroundColor(Style::kTitleBackground);
    m_titleBar->setMovable(false);
    m_titleBar->setFixedHeight(32);
    ui->thresholdGroup->setStyleSheet(QString::fromLatin1(Style::kGroupBox));
    ui->quickSetGroup->setStyleSheet(QString::fromLatin1(Style::kGroupBox));

    for (int i = 0; i < 6; ++i) {
        auto *s = new NeoSliderComb(ui->thresholdGroup);
        // The index kept as the object name lets SetSliderValueChange find the field from sender()
        // alone.
        s->setObjectName(QString::number(i));
        s->setCaption(QLatin1String(kSliderCaptions[i]));
        s->setRange(0, 255);
        // This is only a starting value; setLayer and refresh() replace it with the layer's
        // record.
        s->setValue(10, false);
        s->setLabelSize(60, 28);
        s->setSliderSize(70, 28);
        s->setEditSize(38, 28);
        s->setPartsFont(Style::font(12, 80));
        // Two sliders per row, so a minimum and its maximum sit side by side: slider 3 (GMAX) goes
        // to row 1, column 1.
        ui->thresholdGrid->addWidget(s, i / 2, i % 2);
        connect(s, &NeoSliderComb::SliderValueChange, this, &ChromaKeyDlg::SetSliderValueChange);
        m_sliders << s;
    }
    // One button per LayerRules quick set, with its translated name; the object name is the index
    // that OnClicked_QuickSetBtn reads back.
    for (int i = 0; i < kChromaQuickSetCount; ++i) {
        auto *b = new QPushButton(tr(kChromaQuickSets[i].name), ui->quickSetGroup);
        b->setObjectName(QString::number(i));
        b->setCheckable(true);
        // Auto-exclusive, so at most one quick set appears checked at a time.
        b->setAutoExclusive(true);
        b->setFixedHeight(32);
        b->setMinimumWidth(96);
        b->setFont(Style::font(10, 80));
        b->setStyleSheet(QString::fromLatin1(Style::kPageButtonFramed));
        // Five buttons per row: quick set 7 goes to row 1, column 2.
        ui->quickSetGrid->addWidget(b, i / 5, i % 5);
        connect(b, &QPushButton::clicked, this, &ChromaKeyDlg::OnClicked_QuickSetBtn);
        m_quickSets << b;
    }
    ui->chromaOnOffButton->setFixedSize(70, 32);
    ui->chromaOnOffButton->setStyleSheet(QString::fromLatin1(kOnOffSheet));

    // Done after every button exists, so Return in the value edits presses none of them.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    // This refresh is the only way a change from the processor reaches the page;
    // On_SigUIRefreshLayerChromaKey filters it by layer.
    connect(GetMiddleHandler(), &MiddleHandler::SigUIRefreshLayerChromaKey, this,
            &ChromaKeyDlg::On_SigUIRefreshLayerChromaKey);
    retranslate();
}

ChromaKeyDlg::~ChromaKeyDlg() { delete ui; }

QPushButton *ChromaKeyDlg::onOffButton() const { return ui->chromaOnOffButton; }

// Returns null while no processor is selected (empty IP), so edits made then change nothing and
// send nothing. Otherwise it returns whatever pageChroma gives for the current layer.
M_ChromaKeyCfg *ChromaKeyDlg::record() const
{
    MiddleHandler *engine = GetMiddleHandler();
    if (engine->currentIP().isEmpty())
        return nullptr;
    return pageChroma(*engine->currentModel(), m_currentLayer);
}

void ChromaKeyDlg::send(M_ChromaKeyCfg *c)
{
    MiddleHandler *engine = GetMiddleHandler();
    uint8_t target[3];
    // When commandTarget refuses the layer (a working mode without layers), the model is already
    // changed but nothing is sent.
    if (!commandTarget(*engine->currentModel(), m_currentLayer, target))
        return;
    engine->SendCommand(c, SEND_CHROMAKEYCMD, target);
}

void ChromaKeyDlg::setLayer(int layer)
{
    m_currentLayer = layer;
    refresh();
}

// Reads the current model without checking for a selected processor, unlike record(). Nothing is
// redrawn when the mode has no chroma record for the layer.
void ChromaKeyDlg::refresh()
{
    M_ChromaKeyCfg *c = pageChroma(*GetMiddleHandler()->currentModel(), m_currentLayer);
    if (!c)
        return;
    ui->chromaOnOffButton->setChecked(c->CHROMAONOFF != 0);
    for (int i = 0; i < 6; ++i)
        m_sliders.at(i)->setValue(*chromaField(*c, i), false);
    // Also emitted on a plain redraw, so the panel's alpha lock follows a key switched on the
    // processor as well as one switched here.
    emit SigChromakeyOnOff(c->CHROMAONOFF != 0);
}

// The slider's float is cut toward zero before it is stored as a byte: 127.8 is stored as 127. The
// 0 to 255 range set in the constructor keeps the result inside a byte.
void ChromaKeyDlg::SetSliderValueChange(float value)
{
    M_ChromaKeyCfg *c = record();
    if (!c || !sender())
        return;
    bool ok = false;
    // A sender whose name is not a number, or whose index chromaField rejects, leaves the record
    // alone.
    const int i = sender()->objectName().toInt(&ok);
    uint8_t *field = ok ? chromaField(*c, i) : nullptr;
    if (!field)
        return;
    *field = uint8_t(int(value));
    send(c);
}

void ChromaKeyDlg::on_chromaOnOffButton_clicked(bool on)
{
    if (M_ChromaKeyCfg *c = record()) {
        c->CHROMAONOFF = on ? 1 : 0;
        send(c);
    }
    emit SigChromakeyOnOff(on);
}

// A quick set rewrites the six thresholds together, sends the record, then redraws so the sliders
// show the values it set.
void ChromaKeyDlg::OnClicked_QuickSetBtn()
{
    M_ChromaKeyCfg *c = record();
    if (!c || !sender())
        return;
    bool ok = false;
    const int index = sender()->objectName().toInt(&ok);
    if (!ok || index < 0 || index >= kChromaQuickSetCount)
        return;
    applyQuickSet(*c, index);
    send(c);
    refresh();
}

// Reports for other layers are ignored; setLayer redraws when the page moves to another layer.
void ChromaKeyDlg::On_SigUIRefreshLayerChromaKey(int layer)
{
    if (layer == m_currentLayer)
        refresh();
}

void ChromaKeyDlg::retranslate()
{
    m_titleBar->setLabelText(0, tr("Color Keyer"));
}

// The title bar is not in the layout, so it is stretched by hand to the new width at the 32-pixel
// height set in the constructor.
void ChromaKeyDlg::resizeEvent(QResizeEvent *event)
{
    m_titleBar->resize(width(), 32);
    QWidget::resizeEvent(event);
}

// DlgClose tells the owner to hide the page and show its own controls again.
void ChromaKeyDlg::closeEvent(QCloseEvent *event)
{
    emit DlgClose();
    QWidget::closeEvent(event);
}

// The title text is not part of the generated form, so it is set again after retranslateUi.
void ChromaKeyDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        retranslate();
    }
    QWidget::changeEvent(event);
}
