// The output parameter page under the layout canvas on the output page. This
// is its interface towards the layout page; the output record editing and
// the output commands live behind these slots.
#pragma once

#include "model/MData.h"

#include <QRect>
#include <QWidget>

namespace Ui {
class OpParamSet;
}

class OpParamSet : public QWidget
{
    Q_OBJECT
public:
    explicit OpParamSet(QWidget *parent = nullptr);
    ~OpParamSet() override;

    int currentOutput() const { return m_currentOutput; }
    // Hides the resolution dialog and shows the page's own controls.
    void hideAuxiliaryPanel();

signals:
    void sigOPPosChange(void *record, int index);
    void sigOPOnoff(void *record, int index);
    void SigOuputMode(OutputMode_Enum mode);
    void SigOuputLayout();

public slots:
    void On_SigOutputCellOnOff(int cell, bool on);
    void On_SigUIRefreshOutputReso();
    void On_SigUIRefreshAllCfg();
    void On_SigUIRefreshOutputWindow(int id);
    void On_SigMouseMoveOPCell(QRect rect);
    void On_SigClickOutputCell(int cell);
    void On_SigUIRefreshOutputCfg();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::OpParamSet *ui;
    int m_currentOutput = 0;
};
