// Chooses which window of the layer's source picture the layer shows: a
// start point and an active size inside a range that stands for the whole
// source, edited as numbers and as a rectangle drawn to scale.
#pragma once

#include "model/MData.h"

#include <QRect>
#include <QWidget>

class QLineEdit;
class ResizeShowComponent;
class TitleBar;

namespace Ui {
class LayerZoomDlg;
}

class LayerZoomDlg : public QWidget
{
    Q_OBJECT
public:
    explicit LayerZoomDlg(QWidget *parent = nullptr);
    ~LayerZoomDlg() override;

    void setLayer(int layer);
    int currentLayer() const { return m_currentLayer; }
    ResizeShowComponent *component() const { return m_component; }
    TitleBar *titleBar() const { return m_titleBar; }
    QLineEdit *edit(int n) const;  // 0-5: Hpos, Vpos, Hact, Vact, HRange, VRange

signals:
    void DlgClose();

public slots:
    void On_SigRealSize(QRect rect, bool released);
    void on_zoomHposEdit_editingFinished();
    void on_zoomVposEdit_editingFinished();
    void on_zoomHactEdit_editingFinished();
    void on_zoomVactEdit_editingFinished();
    void on_zoomHrangeEdit_editingFinished();
    void on_zoomVrangeEdit_editingFinished();
    void on_ZoomOnoffBtn_clicked(bool on);
    void on_zoomResetButton_clicked();
    void on_zoomMatchButton_clicked();
    void on_zoomExitButton_clicked();
    void On_SigUIRefreshLayerZoomData(int layer);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The zoom record of the current layer, or nullptr without a selected
    // machine or outside a layer set.
    M_LayerZoomCfg *record() const;
    void send(M_LayerZoomCfg *z);
    void refresh(bool full);
    void typed(int field);

    Ui::LayerZoomDlg *ui;
    TitleBar *m_titleBar = nullptr;
    ResizeShowComponent *m_component = nullptr;
    int m_currentLayer = 0;
};
