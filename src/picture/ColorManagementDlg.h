// The colour management panel of the picture page: the processor's colour
// scene (four ready-made scenes, or "Disable" so that the gamma value
// applies) and the gamma value, both in the system block of the model.
#pragma once

#include <QWidget>

#include <array>

class NeoSliderComb;
class QPushButton;

namespace Ui {
class ColorManagementDlg;
}

class ColorManagementDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSceneCount = 5;
    // GAMMAMODE stored by each scene button ("Disable" first).
    static constexpr int kSceneMode[kSceneCount] = {8, 0, 1, 2, 3};

    explicit ColorManagementDlg(QWidget *parent = nullptr);
    ~ColorManagementDlg() override;

    QPushButton *sceneButton(int n) const { return m_scenes[size_t(n)]; }
    NeoSliderComb *gammaSlider() const { return m_gammaSlider; }

public slots:
    void SetSliderValueChange(float value);
    void OnClickedColorScenesBtn();
    void On_SigUIRefreshAllCfg();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    Ui::ColorManagementDlg *ui;
    std::array<QPushButton *, kSceneCount> m_scenes{};
    NeoSliderComb *m_gammaSlider = nullptr;
};
