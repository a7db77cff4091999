// One layer's tab of the picture page: brightness, contrast, saturation and
// the colour temperature (eight presets or custom red/green/blue levels).
// The tab only shows values and reports the operator's edits; the page
// writes them into the model and sends them.
#pragma once

#include "model/MData.h"

#include <QMetaType>
#include <QWidget>

#include <array>

class NeoSliderComb;

namespace Ui {
class LayerPicSetTabDlg;
}

// The sliders of a layer tab; also their object names.
enum PicSlider {
    PIC_BRIGHTNESS = 0,
    PIC_CONTRAST = 1,
    PIC_SATURATION = 2,
    PIC_RED = 3,
    PIC_GREEN = 4,
    PIC_BLUE = 5,
};
Q_DECLARE_METATYPE(PicSlider)

// The picture record the picture page edits for a layer: the layer set of
// the working mode, the program group (1) in the switcher mode. nullptr in
// any other working mode or for a layer outside the set.
M_PictureCfg *pagePictureOf(MData &model, int layer);

class LayerPicSetTabDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSliderCount = 6;
    static constexpr int kCustomMode = 8;
    static constexpr int kDefaultMode = 2;  // 6500K
    struct Levels {
        int red, green, blue;
    };

    // The layer index is the tab's object name.
    explicit LayerPicSetTabDlg(int layer, QWidget *parent = nullptr);
    ~LayerPicSetTabDlg() override;

    int layer() const { return m_layer; }
    NeoSliderComb *slider(PicSlider which) const { return m_sliders[which]; }
    // What the colour sliders show for a list entry (entry 8: the custom levels).
    Levels tableEntry(int index) const { return m_table[size_t(index)]; }

signals:
    void FindSliderValueChange(float value, PicSlider slider);
    void ColorTempComboxIndexChange(int index);
    void ClickColorTempResetBtn();
    void ClickResetBtn();

public slots:
    void SetSliderValueChange(float value);
    void SetComboxIndexChange(int index);
    void On_SigUIRefreshPictureData(int layer);
    void on_colorTempResetButton_clicked();
    void on_Reset_Btn_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void showColourLevels(const Levels &levels);
    void enableColourSliders(bool on);

    Ui::LayerPicSetTabDlg *ui;
    int m_layer;
    std::array<NeoSliderComb *, kSliderCount> m_sliders{};
    // Set before the tab itself changes the list's entry, so that the
    // change handler ignores that one change.
    bool m_comboEcho = false;
    std::array<Levels, 9> m_table;
};
