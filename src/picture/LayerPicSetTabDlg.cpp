/*
 * One layer's tab of the picture page: three sliders for brightness, contrast and saturation,
 * three red/green/blue sliders next to a colour temperature list, and two reset buttons. The tab
 * keeps a nine-entry table of the levels each list entry shows; the last entry starts at
 * 128/128/128 and then follows the colour sliders and the custom levels the console reports. The
 * tab writes nothing into the model: edits leave as signals for the page, and
 * On_SigUIRefreshPictureData reads the layer's picture record through pagePictureOf to show it.
 * m_comboEcho keeps a list change the tab makes itself from being reported as the operator's.
 */
#include "picture/LayerPicSetTabDlg.h"
#include "ui_LayerPicSetTabDlg.h"

#include "widgets/EnumText.h"
#include "widgets/Style.h"
#include "widgets/NeoSliderComb.h"
#include "protocol/MiddleHandler.h"

#include <QEvent>
#include <QSignalBlocker>

namespace {

// Width for the preset texts; On_SigUIRefreshPictureData widens the list past it for an unknown
// mode's text.
constexpr int kListWidth = 100;  // the colour temperature list

// What the colour sliders show for each colour temperature; entry 8
// ("Custom") starts here and then follows the layer's own levels.
constexpr LayerPicSetTabDlg::Levels kColourTemperatures[9] = {
    {128, 107, 81},   // 4000K
    {128, 114, 103},  // 5000K
    {128, 128, 128},  // 6500K
    {119, 120, 128},  // 7500K
    {114, 116, 128},  // 8200K
    {107, 112, 128},  // 9300K
    {104, 109, 128},  // 10000K
    {99, 106, 128},   // 11500K
    {128, 128, 128},  // Custom
};

// Brightness, contrast and saturation run 0-100; the colour levels 0-255.
constexpr int kSliderMax[LayerPicSetTabDlg::kSliderCount] = {100, 100, 100, 255, 255, 255};

const char *const kComboStyle =
    "QComboBox{border:1px solid rgb(239,156,0);border-radius:3px;color:rgb(239,156,0);"
    "background-color:#242424;padding:2px 6px;}"
    "QComboBox:disabled{color:rgb(128,128,128);}"
    "QComboBox QAbstractItemView{color:rgb(239,156,0);background-color:#242424;"
    "selection-background-color:rgb(239,156,0);selection-color:rgb(16,16,16);}";

} // namespace

M_PictureCfg *pagePictureOf(MData &model, int layer)
{
    const int mode = model.SYSTEMWORK;
    // Switcher mode edits group 1; every other mode passes group 0, and pictureOf gets the working
    // mode, group and layer.
    return pictureOf(model, mode, mode == SWITCHER_MODE ? 1 : 0, layer);
}

LayerPicSetTabDlg::LayerPicSetTabDlg(int layer, QWidget *parent)
    : QWidget(parent), ui(new Ui::LayerPicSetTabDlg), m_layer(layer)
{
    // Each tab gets its own copy, so its custom entry can change without touching the shared
    // presets.
    for (size_t i = 0; i < m_table.size(); ++i)
        m_table[i] = kColourTemperatures[i];
    ui->setupUi(this);
    setObjectName(QString::number(layer));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    const QFont font = Style::font(12, 80);
    for (int s = 0; s < kSliderCount; ++s) {
        auto *slider = new NeoSliderComb(this);
        // The name is the slider's PicSlider value, parsed back in SetSliderValueChange.
        slider->setObjectName(QString::number(s));
        slider->setPartsFont(font);
        slider->setRange(0, kSliderMax[s]);
        // A placeholder value until the first picture refresh for this layer.
        slider->setValue(10, false);
        // Sliders 0-2 go into the tab column at index s, keeping their order; the colour sliders
        // go into grid rows 1-3, column 2 (Blue, 5, lands in row 3), and take no input until the
        // custom entry is chosen.
        if (s < PIC_RED) {
            slider->setLabelSize(100, 28);
            ui->tabColumn->insertWidget(s, slider, 0, Qt::AlignHCenter);
        } else {
            slider->setLabelSize(80, 28);
            slider->setSliderSize(90, 28);
            slider->setInputEnabled(false);
            ui->colorTempGrid->addWidget(slider, s - PIC_RED + 1, 2);
        }
        connect(slider, &NeoSliderComb::SliderValueChange, this, &LayerPicSetTabDlg::SetSliderValueChange);
        m_sliders[size_t(s)] = slider;
    }

    ui->colorTempGroup->setFont(font);
    ui->colorTempGroup->setStyleSheet(QString::fromLatin1(Style::kGroupBox) + QString::fromLatin1(Style::kLabel));
    ui->colorTempLabel->setFont(font);
    ui->colorTempCombo->setFont(font);
    ui->colorTempCombo->setFixedWidth(kListWidth);
    ui->colorTempCombo->setStyleSheet(QString::fromLatin1(kComboStyle));
    for (QPushButton *button : {ui->colorTempResetButton, ui->Reset_Btn}) {
        button->setFont(font);
        button->setStyleSheet(QString::fromLatin1(Style::kPageButton));
        // Return in a slider's edit confirms the value; it must not press a
        // Reset button of the page's dialog as its default button.
        button->setAutoDefault(false);
    }
    retranslate();

    connect(ui->colorTempCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LayerPicSetTabDlg::SetComboxIndexChange);
    // The refresh signal reaches every tab; each one filters on its own layer.
    connect(GetMiddleHandler(), &MiddleHandler::SigUIRefreshPictureData, this,
            &LayerPicSetTabDlg::On_SigUIRefreshPictureData);
}

LayerPicSetTabDlg::~LayerPicSetTabDlg()
{
    delete ui;
}

void LayerPicSetTabDlg::retranslate()
{
    static const char *const kCaptions[kSliderCount] = {
        QT_TR_NOOP("Brightness"), QT_TR_NOOP("Contranst"), QT_TR_NOOP("Saturation"),
        QT_TR_NOOP("Red"),        QT_TR_NOOP("Green"),     QT_TR_NOOP("Blue")};
    for (int s = 0; s < kSliderCount; ++s)
        m_sliders[size_t(s)]->setCaption(tr(kCaptions[s]));
}

void LayerPicSetTabDlg::showColourLevels(const Levels &levels)
{
    m_sliders[PIC_RED]->setValue(levels.red, false);
    m_sliders[PIC_GREEN]->setValue(levels.green, false);
    m_sliders[PIC_BLUE]->setValue(levels.blue, false);
}

void LayerPicSetTabDlg::enableColourSliders(bool on)
{
    for (int s = PIC_RED; s <= PIC_BLUE; ++s)
        m_sliders[size_t(s)]->setInputEnabled(on);
}

void LayerPicSetTabDlg::SetSliderValueChange(float value)
{
    bool ok = false;
    const int which = sender() ? sender()->objectName().toInt(&ok) : -1;
    if (!ok || which < 0 || which >= kSliderCount)
        return;
    // Only a colour slider updates the custom entry, so leaving Custom for a preset and coming
    // back shows the last levels set.
    Levels &custom = m_table[kCustomMode];
    if (which == PIC_RED)
        custom.red = int(value);
    else if (which == PIC_GREEN)
        custom.green = int(value);
    else if (which == PIC_BLUE)
        custom.blue = int(value);
    qDebug("SliderValueChange:%d Value:%f", which, double(value));
    // Brightness, contrast and saturation only pass through here; the page writes every value into
    // the record.
    emit FindSliderValueChange(value, PicSlider(which));
}

void LayerPicSetTabDlg::SetComboxIndexChange(int index)
{
    // Swallows exactly the one change the tab itself caused, then clears the flag.
    if (m_comboEcho) {
        m_comboEcho = false;
        return;
    }
    // Index -1 (no entry shown) is neither shown nor reported.
    if (index < 0 || index >= int(m_table.size()))
        return;
    // The colour sliders take input only for the custom entry; a preset shows its fixed levels.
    enableColourSliders(index == kCustomMode);
    showColourLevels(m_table[size_t(index)]);
    emit ColorTempComboxIndexChange(index);
}

void LayerPicSetTabDlg::On_SigUIRefreshPictureData(int layer)
{
    if (layer != m_layer)
        return;
    const M_PictureCfg *pic = pagePictureOf(*GetMiddleHandler()->currentModel(), layer);
    // No record (a working mode without this set, or a layer outside it) leaves the tab showing
    // what it showed.
    if (!pic)
        return;
    m_sliders[PIC_BRIGHTNESS]->setValue(pic->BRIGHTNESS, false);
    m_sliders[PIC_CONTRAST]->setValue(pic->CONTRAST, false);
    m_sliders[PIC_SATURATION]->setValue(pic->SATURATION, false);
    const int mode = pic->COLORTEMPMODE;
    const bool listed = mode >= 0 && mode < int(m_table.size());
    enableColourSliders(mode == kCustomMode);
    // The custom entry adopts the record's levels so that re-selecting Custom later shows them.
    if (mode == kCustomMode)
        m_table[kCustomMode] = {pic->COLORTEMPR, pic->COLORTEMPG, pic->COLORTEMPB};
    // A mode the list does not have selects no entry and shows the
    // record's own levels.
    const int entry = listed ? mode : -1;
    const QString unknown = listed ? QString() : EnumText::unknown(mode);
    {
        // Clearing the placeholder of a list that shows no entry selects its
        // first entry on its own: that is no choice of the operator's.
        const QSignalBlocker quiet(ui->colorTempCombo);
        // The placeholder is what the list displays while its index is -1.
        ui->colorTempCombo->setPlaceholderText(unknown);
    }
    // The list is made for "6500K": it widens for the unknown mode's text.
    ui->colorTempCombo->setFixedWidth(qMax(kListWidth, ui->colorTempCombo->fontMetrics().horizontalAdvance(unknown) + 36));
    // The flag is set only when the index will really change; setCurrentIndex to the current index
    // emits no change, and a flag left set would swallow the operator's next choice.
    if (ui->colorTempCombo->currentIndex() != entry)
        m_comboEcho = true;
    ui->colorTempCombo->setCurrentIndex(entry);
    // A listed mode shows its table entry (the custom one already updated above); an unknown mode
    // shows the record's own levels.
    showColourLevels(listed ? m_table[size_t(mode)] : Levels{pic->COLORTEMPR, pic->COLORTEMPG, pic->COLORTEMPB});
}

void LayerPicSetTabDlg::on_colorTempResetButton_clicked()
{
    // Shows the 6500K levels at once; the page writes the reset into the record and sends it.
    showColourLevels(m_table[kDefaultMode]);
    emit ClickColorTempResetBtn();
}

void LayerPicSetTabDlg::on_Reset_Btn_clicked()
{
    showColourLevels(m_table[kDefaultMode]);
    emit ClickResetBtn();
}

void LayerPicSetTabDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The form's texts first, then the slider captions built in code.
        ui->retranslateUi(this);
        retranslate();
    }
    QWidget::changeEvent(event);
}
