/*
 * The picture page dialog: a brightness-level slider for the system block, one tab per mosaic
 * layer, a reset-all button and the colour management panel. Tab signals land here; the page finds
 * the tab by sender, writes the value into the layer's picture record from pagePictureOf and sends
 * it with SEND_LAYERPICTURECMD and three extra bytes. The brightness level goes into BRIGHTLEVEL
 * and out with SEND_SYSCFGCMD. SigUIRefreshAllCfg shows the level and enables the tabs the working
 * mode has, SigUIRefreshLayerData retitles tabs, and refreshAll runs every refresh at once.
 * m_brightLevelUnknown marks a reported level outside the slider's range and changes how
 * retranslate, the reset-all and showBrightLevel treat the slider.
 */
#include "picture/TSR_PicSetDlg.h"
#include "ui_TSR_PicSetDlg.h"

#include "widgets/CustomMsgBox.h"
#include "widgets/EnumText.h"
#include "widgets/Style.h"
#include "model/Levels.h"
#include "model/MData.h"
#include "picture/ColorManagementDlg.h"
#include "widgets/NeoSliderComb.h"
#include "protocol/MiddleHandler.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QTabBar>

namespace {

// The slider's range is 0 to this maximum, and its top end stands for brightness adjustment off.
constexpr int kBrightLevelOff = kBrightLevelMax;  // the maximum level: brightness adjustment off
// The width showBrightLevel restores after it widened the edit for an unknown level's text.
constexpr int kLevelEditWidth = 50;  // the slider's edit as the form makes it

const char *const kTabStyle =
    "QTabWidget::pane{border:2px solid rgb(239,156,0);border-radius:5px;top:-2px;}"
    "QTabBar::tab{border-image:url(:/res/Image/EdgeBtnOff.png);color:rgb(235,235,235);"
    "min-width:120px;min-height:36px;padding:0px 6px;}"
    "QTabBar::tab:selected,QTabBar::tab:hover{border-image:url(:/res/Image/EdgeBtnOn.png);"
    "color:rgb(239,156,0);}"
    "QTabBar::tab:disabled{border-image:url(:/res/Image/EdgeBtnOff.png);color:rgb(128,128,128);}";

QString layerTitle(int layer)
{
    // Layer indices are zero-based, so layer 0 is titled "layer-1".
    return QStringLiteral("layer-%1").arg(layer + 1);
}

} // namespace

TSR_PicSetDlg::TSR_PicSetDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::TSR_PicSetDlg)
{
    // Registers PicSlider so the tab signal that carries it can also travel through queued
    // connections.
    qRegisterMetaType<PicSlider>("PicSlider");
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    const QFont font = Style::font(12, 80);

    m_brightLevel = new NeoSliderComb(this);
    // The name "0" is what SetSliderValueChange accepts.
    m_brightLevel->setObjectName(QStringLiteral("0"));
    m_brightLevel->setPartsFont(font);
    m_brightLevel->setRange(0, kBrightLevelOff);
    m_brightLevel->setValue(kBrightLevelOff, false);
    ui->layerColumn->insertWidget(0, m_brightLevel, 0, Qt::AlignHCenter);
    connect(m_brightLevel, &NeoSliderComb::SliderValueChange, this, &TSR_PicSetDlg::SetSliderValueChange);

    ui->layerTabs->setFont(font);
    // The form's background declaration, as a rule, then the tab style.
    ui->layerTabs->setStyleSheet(QStringLiteral("*{%1}").arg(ui->layerTabs->styleSheet().trimmed()) +
                                 QString::fromLatin1(kTabStyle));
    // A tab exists for every mosaic layer; On_SigUIRefreshAllCfg disables those the working mode
    // does not have.
    for (int layer = 0; layer < kMosaicLayers; ++layer) {
        auto *tab = new LayerPicSetTabDlg(layer, ui->layerTabs);
        ui->layerTabs->addTab(tab, layerTitle(layer));
        connect(tab, &LayerPicSetTabDlg::FindSliderValueChange, this, &TSR_PicSetDlg::TabSliderValueChange);
        connect(tab, &LayerPicSetTabDlg::ColorTempComboxIndexChange, this,
                &TSR_PicSetDlg::SetComBoxSliderIndexChnage);
        connect(tab, &LayerPicSetTabDlg::ClickColorTempResetBtn, this, &TSR_PicSetDlg::ColorTemResetBtn);
        connect(tab, &LayerPicSetTabDlg::ClickResetBtn, this, &TSR_PicSetDlg::LayerPicTabResetBtn);
        m_tabs[size_t(layer)] = tab;
    }

    ui->resetLayerParamButton->setFont(font);
    ui->resetLayerParamButton->setStyleSheet(QString::fromLatin1(Style::kPageButton));
    // Return in a slider's edit confirms the value; it must not ask to reset
    // every layer as the dialog's default button.
    ui->resetLayerParamButton->setAutoDefault(false);

    m_colorManagement = new ColorManagementDlg(this);
    m_colorManagement->setFixedSize(550, 530);
    ui->pageRow->addWidget(m_colorManagement, 0, Qt::AlignVCenter);

    retranslate();
    MiddleHandler *engine = GetMiddleHandler();
    connect(engine, &MiddleHandler::SigUIRefreshAllCfg, this, &TSR_PicSetDlg::On_SigUIRefreshAllCfg);
    connect(engine, &MiddleHandler::SigUIRefreshLayerData, this, &TSR_PicSetDlg::On_SigUIRefreshLayerData);
}

TSR_PicSetDlg::~TSR_PicSetDlg()
{
    delete ui;
}

void TSR_PicSetDlg::retranslate()
{
    const QString caption = tr("BrightLevel");
    m_brightLevel->setCaption(caption);
    // The level's "off" end in the new language (the edit reads it back).
    m_brightLevel->setSpecialText(tr("OFF"), true);
    // While the level is unknown the edit keeps the text showBrightLevel set instead of being
    // refreshed.
    if (!m_brightLevelUnknown)
        m_brightLevel->refreshEdit();
    // 100 wide, or wider where the font that stands in for the console's
    // font needs it.
    const int textWidth = m_brightLevel->label()->fontMetrics().horizontalAdvance(caption) + 8;
    m_brightLevel->setLabelSize(qMax(100, textWidth), 28);
}

int TSR_PicSetDlg::senderLayer() const
{
    // A sender that is not a tab gives -1, for which pagePictureOf yields no record, so the
    // handlers return without writing.
    for (int layer = 0; layer < kMosaicLayers; ++layer)
        if (sender() == m_tabs[size_t(layer)])
            return layer;
    return -1;
}

bool TSR_PicSetDlg::sendPicture(int layer)
{
    MData *model = GetMiddleHandler()->currentModel();
    const int mode = model->SYSTEMWORK;
    M_PictureCfg *pic = pagePictureOf(*model, layer);
    const M_LayerCfg *record = layerOf(*model, mode, mode == SWITCHER_MODE ? 1 : 0, layer);
    // Both the picture record and the layer record must exist; otherwise nothing is sent.
    if (!pic || !record)
        return false;
    // The group byte names the program group in the switcher mode and the
    // main-layer flag elsewhere.
    const uint8_t extra[3] = {uint8_t(mode), uint8_t(layer),
                              uint8_t(mode == SWITCHER_MODE ? 1 : record->LAYERBMAIN)};
    GetMiddleHandler()->SendCommand(pic, SEND_LAYERPICTURECMD, extra);
    return true;
}

void TSR_PicSetDlg::SetSliderValueChange(float value)
{
    const QString name = sender() ? sender()->objectName() : QString();
    qDebug("SliderValueChange:%d Value:%f", name.toInt(), double(value));
    // Only the brightness-level slider is connected here; any other name is ignored after the log
    // line.
    if (name != QLatin1String("0"))
        return;
    MiddleHandler *engine = GetMiddleHandler();
    MData *model = engine->currentModel();
    model->BRIGHTLEVEL = int(value);
    engine->SendCommand(model, SEND_SYSCFGCMD);
}

void TSR_PicSetDlg::TabSliderValueChange(float value, PicSlider slider)
{
    const int layer = senderLayer();
    M_PictureCfg *pic = pagePictureOf(*GetMiddleHandler()->currentModel(), layer);
    if (!pic)
        return;
    // The slider ranges stop at 255, so the level fits a byte.
    const uint8_t level = uint8_t(int(value));
    switch (slider) {
    case PIC_BRIGHTNESS: pic->BRIGHTNESS = level; break;
    case PIC_CONTRAST: pic->CONTRAST = level; break;
    case PIC_SATURATION: pic->SATURATION = level; break;
    case PIC_RED: pic->COLORTEMPR = level; break;
    case PIC_GREEN: pic->COLORTEMPG = level; break;
    case PIC_BLUE: pic->COLORTEMPB = level; break;
    // A slider value outside the enum writes nothing and sends nothing.
    default: return;
    }
    sendPicture(layer);
    qDebug("tableIndex:%d SliderValueChange:%d Value:%f", layer, int(slider), double(value));
}

void TSR_PicSetDlg::SetComBoxSliderIndexChnage(int index)
{
    // Index -1 (no entry shown) does not change the record's mode.
    if (index < 0)
        return;
    const int layer = senderLayer();
    M_PictureCfg *pic = pagePictureOf(*GetMiddleHandler()->currentModel(), layer);
    if (!pic)
        return;
    pic->COLORTEMPMODE = index;
    sendPicture(layer);
    qDebug("tableIndex:%d ComBoxSliderIndex:%d", layer, index);
}

void TSR_PicSetDlg::ColorTemResetBtn()
{
    const int layer = senderLayer();
    M_PictureCfg *pic = pagePictureOf(*GetMiddleHandler()->currentModel(), layer);
    if (!pic)
        return;
    pic->COLORTEMPMODE = LayerPicSetTabDlg::kDefaultMode;
    sendPicture(layer);
    // Re-reading the tab from the record shows the 6500K entry in the list and sliders; the tab's
    // echo flag keeps that list change from coming back here.
    m_tabs[size_t(layer)]->On_SigUIRefreshPictureData(layer);
    qDebug("ColorTemResetBtn:%d", layer);
}

void TSR_PicSetDlg::LayerPicTabResetBtn()
{
    const int layer = senderLayer();
    M_PictureCfg *pic = pagePictureOf(*GetMiddleHandler()->currentModel(), layer);
    if (!pic)
        return;
    // Brightness, contrast and saturation go back to 50, the colour temperature to 6500K, in one
    // send.
    pic->BRIGHTNESS = 50;
    pic->CONTRAST = 50;
    pic->SATURATION = 50;
    pic->COLORTEMPMODE = LayerPicSetTabDlg::kDefaultMode;
    sendPicture(layer);
    m_tabs[size_t(layer)]->On_SigUIRefreshPictureData(layer);
    qDebug("LayerPicTabResetBtn:%d", layer);
}

void TSR_PicSetDlg::on_resetLayerParamButton_clicked()
{
    CustomMsgBox box(this, tr("Tips"), tr("Reset All Layers Parameters?"),
                     QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Cancel or closing the box leaves every layer as it is.
    if (box.exec() != QDialogButtonBox::Ok)
        return;
    // Only the working mode's layers; each tab's reset emits ClickResetBtn, which reaches
    // LayerPicTabResetBtn with that tab as sender.
    const int layers = layerCountOf(GetMiddleHandler()->currentModel()->SYSTEMWORK);
    for (int layer = 0; layer < layers; ++layer)
        m_tabs[size_t(layer)]->on_Reset_Btn_clicked();
    if (!m_brightLevelUnknown) {
        // A level the slider can show is set to off through the slider itself.
        m_brightLevel->setValue(kBrightLevelOff, true);
        return;
    }
    // The level was one the slider cannot show: the reset sets it off.
    MData *model = GetMiddleHandler()->currentModel();
    // With the slider disabled, the off level is written, shown and sent directly.
    model->BRIGHTLEVEL = kBrightLevelOff;
    showBrightLevel(kBrightLevelOff);
    GetMiddleHandler()->SendCommand(model, SEND_SYSCFGCMD);
}

void TSR_PicSetDlg::On_SigUIRefreshAllCfg()
{
    const MData *model = GetMiddleHandler()->currentModel();
    showBrightLevel(model->BRIGHTLEVEL);
    const int count = layerCountOf(model->SYSTEMWORK);
    // A working mode with no layers leaves the tabs' enabled states as they were.
    if (count == 0)
        return;
    for (int layer = 0; layer < ui->layerTabs->count(); ++layer)
        ui->layerTabs->setTabEnabled(layer, layer < count);
}

void TSR_PicSetDlg::showBrightLevel(int level)
{
    // A level outside the slider's range is shown as what it is; the
    // slider cannot show it and is not offered until the processor reports
    // a level it can (Reset still sets the level off).
    const bool known = level >= 0 && level <= kBrightLevelOff;
    const bool wasKnown = !m_brightLevelUnknown;
    m_brightLevelUnknown = !known;
    m_brightLevel->setInputEnabled(known);
    QLineEdit *edit = m_brightLevel->edit();
    if (!known) {
        qDebug("Brightness level %d reported; outside 0-%d", level, kBrightLevelOff);
        const QString text = EnumText::unknown(level);
        edit->setText(text);
        // The cursor at 0 keeps the start of a long text in view.
        edit->setCursorPosition(0);
        // The edit is made for a number: it widens for the text.
        m_brightLevel->setEditSize(qMax(kLevelEditWidth, edit->fontMetrics().horizontalAdvance(text) + 16),
                                   edit->height());
        return;
    }
    m_brightLevel->setValue(level, false);
    // Width and edit text are restored only when the level returns from unknown.
    if (!wasKnown) {
        m_brightLevel->setEditSize(kLevelEditWidth, edit->height());
        m_brightLevel->refreshEdit();
    }
}

void TSR_PicSetDlg::On_SigUIRefreshLayerData(int layer)
{
    if (layer < 0 || layer >= ui->layerTabs->count())
        return;
    MData *model = GetMiddleHandler()->currentModel();
    // Sets a tab's text only when it differs from the title wanted.
    auto retitle = [this](int index, const QString &title) {
        if (ui->layerTabs->tabText(index) != title)
            ui->layerTabs->setTabText(index, title);
    };
    switch (model->SYSTEMWORK) {
    case MOSAIC_MODE:
    case SWITCHER_MODE:
        // In mosaic and switcher modes every tab gets its "layer-N" title, whichever layer was
        // reported.
        for (int index = 0; index < ui->layerTabs->count(); ++index)
            retitle(index, layerTitle(index));
        break;
    case BACKUP_MODE:
        // Backup mode retitles only the reported tab: main flag 0 "Main Layer", 1 "Backup Layer",
        // any other value its unknown text, and "layer-N" when there is no record.
        if (const M_LayerCfg *l = layerOf(*model, BACKUP_MODE, 0, layer)) {
            if (l->LAYERBMAIN == 0)
                retitle(layer, QStringLiteral("Main Layer"));
            else if (l->LAYERBMAIN == 1)
                retitle(layer, QStringLiteral("Backup Layer"));
            else
                retitle(layer, EnumText::unknown(l->LAYERBMAIN));
        } else {
            retitle(layer, layerTitle(layer));
        }
        break;
    // Other working modes keep the titles already shown.
    default:
        break;
    }
}

void TSR_PicSetDlg::refreshAll()
{
    // Level and tab states first, then the colour panel, then every tab's title, with picture data
    // only for the layers the working mode has.
    On_SigUIRefreshAllCfg();
    m_colorManagement->On_SigUIRefreshAllCfg();
    const MData *model = GetMiddleHandler()->currentModel();
    const int count = layerCountOf(model->SYSTEMWORK);
    for (int layer = 0; layer < kMosaicLayers; ++layer) {
        On_SigUIRefreshLayerData(layer);
        if (layer < count)
            m_tabs[size_t(layer)]->On_SigUIRefreshPictureData(layer);
    }
}

void TSR_PicSetDlg::keyPressEvent(QKeyEvent *event)
{
    // Escape is swallowed so that QDialog does not reject and close the page.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TSR_PicSetDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The form's texts first, then the caption, off text and width of the slider built in
        // code.
        ui->retranslateUi(this);
        retranslate();
    }
    QDialog::changeEvent(event);
}
