// Fades chosen layers of the mosaic working mode in or out together: four
// groups, each with a button per layer and a Fade In and a Fade Out button.
#pragma once

#include <QWidget>

class QGroupBox;
class QPushButton;
class TitleBar;

namespace Ui {
class TSR_LayerGroupDlg;
}

class TSR_LayerGroupDlg : public QWidget
{
    Q_OBJECT
public:
    explicit TSR_LayerGroupDlg(QWidget *parent = nullptr);
    ~TSR_LayerGroupDlg() override;

    QPushButton *layerButton(int group, int layer) const;
    QPushButton *fadeButton(int group, bool fadeIn) const;
    QGroupBox *group(int g) const { return m_groups[g]; }
    TitleBar *titleBar() const { return m_titleBar; }

signals:
    void DlgClose();

public slots:
    void OnClickedLayerBtn();
    void OnClickedLayerFadeBtn();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();

    Ui::TSR_LayerGroupDlg *ui;
    TitleBar *m_titleBar = nullptr;
    QGroupBox *m_groups[4] = {};
    QPushButton *m_layerButtons[4][4] = {};
    QPushButton *m_fadeButtons[4][2] = {};
};
