// The output and layer layout page: the layout canvas in a scroll area, the
// output parameter page and the layer panel under it, and the compact input
// list beside it.
#pragma once

#include "model/MData.h"

#include <QDialog>
#include <QMap>
#include <QRect>
#include <QString>

class QPushButton;
class PaintCellCtrl;
class OpParamSet;
class LayerSettingDlg;
class InputSrcSetDlg;

namespace Ui {
class TSR_OpSetDlg;
}

class TSR_OpSetDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TSR_OpSetDlg(QWidget *parent = nullptr);
    ~TSR_OpSetDlg() override;

    // 0 output page, 1 layer page.
    void setPageMode(int mode);
    int pageMode() const { return m_pageMode; }
    // Redraws everything from the current model after a full read.
    void refreshAll();
    // Switches every output and layer cell off without announcing it.
    void resetCells();

    double zoomScale() const { return m_zoomScale; }
    PaintCellCtrl *canvas() const { return m_canvas; }
    OpParamSet *outputPage() const { return m_outputPage; }
    LayerSettingDlg *layerPanel() const { return m_layerPanel; }
    // The LAYERS view's input list, built when first asked for.
    InputSrcSetDlg *inputPage();
    QPushButton *cellButton(int n) const;
    QPushButton *zoomButton(int n) const;

    // The rectangle a layer must stay inside (null = free), from the model.
    static QRect layerLimitRect(MData &data, int layer);

signals:
    void SigSelectOpCell(int cell);
    void SigSelectLayerCell(int cell);
    void SigRenameToInputSrc(int cell, QString name);
    void SigInputTileEnable(int cell, bool usable);

public slots:
    void OnClickedZoomBtn();
    void OnClickedCellBtn();
    void On_SigClickOutputCell(int cell);
    void On_SigClickLayerCell(int cell);
    void On_sigOPPosChange(void *record, int index);
    void On_sigOPOnoff(void *record, int index);
    void On_sigLayerPosChange(void *record, int index);
    void On_sigLayerOnoff(void *record, int index);
    void On_sigLayerLogoOnOff(void *record, int index);
    void On_sigLayerRotationSet(int layer, RoationType rotation);
    void On_SigOuputMode(OutputMode_Enum mode);
    void On_SigUIRefreshOutputWindow(int output);
    void On_SigUIRefreshOutputReso();
    void On_SigUIRefreshLayerData(int layer);
    void On_SigRenameInputSrc(int cell, QString name);
    void On_SigRenameToInputSrc(int cell, QString name);
    void On_SigInputTileEnable(int cell, bool usable);
    void On_SigChangeInputSubSrc(int input, int subSource);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void connectInputList();
    void buildCanvas();
    void buildPanels();
    void placePanels();
    void connectEngine();
    void connectCanvasAndPanels();
    void connectPageSignals();
    void enableCellButtons(int count);
    void checkCellButton(int n);

    Ui::TSR_OpSetDlg *ui;
    PaintCellCtrl *m_canvas = nullptr;
    OpParamSet *m_outputPage = nullptr;
    LayerSettingDlg *m_layerPanel = nullptr;
    InputSrcSetDlg *m_inputPage = nullptr;
    // Names for the input list that came before it was built.
    QMap<int, QString> m_namesForList;
    QPushButton *m_zoomButtons[2] = {};
    QPushButton *m_cellButtons[4] = {};
    double m_zoomScale = 8.0;
    int m_pageMode = 0;
    bool m_layerOnoffBusy = false;
};
