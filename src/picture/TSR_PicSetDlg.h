// The PICTURE page: the overall brightness level, one picture tab per layer
// of the working mode, and the colour management panel beside them. Every
// edit is written into the current model and sent at once; the page redraws
// from the model when the engine reports new data, and a redraw never sends.
#pragma once

#include "picture/LayerPicSetTabDlg.h"

#include <QDialog>

#include <array>

class ColorManagementDlg;
class NeoSliderComb;

namespace Ui {
class TSR_PicSetDlg;
}

class TSR_PicSetDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSR_PicSetDlg(QWidget *parent = nullptr);
    ~TSR_PicSetDlg() override;

    // Configuration refresh (with the colour scenes), then every layer and
    // its picture tab.
    void refreshAll();

    NeoSliderComb *brightLevelSlider() const { return m_brightLevel; }
    LayerPicSetTabDlg *tab(int layer) const { return m_tabs[size_t(layer)]; }
    ColorManagementDlg *colorManagement() const { return m_colorManagement; }

public slots:
    void SetSliderValueChange(float value);
    void TabSliderValueChange(float value, PicSlider slider);
    void SetComBoxSliderIndexChnage(int index);
    void ColorTemResetBtn();
    void LayerPicTabResetBtn();
    void On_SigUIRefreshAllCfg();
    void On_SigUIRefreshLayerData(int layer);
    void on_resetLayerParamButton_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The layer of the tab that sent the signal being handled, or -1.
    int senderLayer() const;
    // Sends the layer's picture record to its target (mode, layer, group
    // byte). False when the working mode has no such layer.
    bool sendPicture(int layer);
    void retranslate();
    // BRIGHTLEVEL in the slider, or as an unknown value.
    void showBrightLevel(int level);

    Ui::TSR_PicSetDlg *ui;
    NeoSliderComb *m_brightLevel = nullptr;
    bool m_brightLevelUnknown = false;  // the processor's level is outside the slider
    std::array<LayerPicSetTabDlg *, kMosaicLayers> m_tabs{};
    ColorManagementDlg *m_colorManagement = nullptr;
};
