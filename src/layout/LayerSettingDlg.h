// The layer settings panel under the layout canvas on the layer page. This
// is its interface towards the layout page; the editing of the layer record
// and the layer commands live behind these slots.
#pragma once

#include "model/MData.h"

#include <QRect>
#include <QString>
#include <QWidget>

class QComboBox;

namespace Ui {
class LayerSettingDlg;
}

class LayerSettingDlg : public QWidget
{
    Q_OBJECT
public:
    explicit LayerSettingDlg(QWidget *parent = nullptr);
    ~LayerSettingDlg() override;

    int currentLayer() const { return m_currentLayer; }
    QComboBox *inputList() const;
    // SEND_DURATIONCMD, a Take, a short pause and SEND_DURATIONCMD again.
    void sendDurationTwice();

signals:
    void sigLayerPosChange(void *record, int layer);
    void sigLayerOnoff(void *record, int layer);
    void sigLayerLogoOnOff(void *record, int layer);
    void sigChangeInputSrcEvent(int layer, int input, int half, bool split, QString type,
                                bool announce);
    void sigChangeInputSrc(int input, int half);
    void sigLayerRotationSet(int layer, RoationType rotation);

public slots:
    void On_SigClickLayerCell(int layer);
    void On_SigMouseMoveLayerCell(QRect rect);
    void On_SigLayerCellOnOff(int layer, bool on);
    void On_SigLayerInputSrcChange(int layer, int input, int half);
    void On_SigOuputLayout();
    void On_SigChangeInputSubSrc(int input, int subSource);
    void SetInputEnable(int input, bool enable);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::LayerSettingDlg *ui;
    int m_currentLayer = 0;
};
