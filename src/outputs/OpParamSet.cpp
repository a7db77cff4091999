#include "outputs/OpParamSet.h"
#include "ui_OpParamSet.h"

#include "protocol/MiddleHandler.h"

OpParamSet::OpParamSet(QWidget *parent) : QWidget(parent), ui(new Ui::OpParamSet)
{
    ui->setupUi(this);
}

OpParamSet::~OpParamSet() { delete ui; }

void OpParamSet::hideAuxiliaryPanel() {}

void OpParamSet::On_SigOutputCellOnOff(int, bool) {}

void OpParamSet::On_SigUIRefreshOutputReso()
{
    MData *data = GetMiddleHandler()->currentModel();
    if (!data)
        return;
    const int mode = data->M_OutputData.OUTPUTMODE;
    m_currentOutput = mode == OUTPUT_HDMI ? 4 : 0;
    emit SigOuputMode(mode == OUTPUT_HDMI ? OUTPUT_HDMI : OUTPUT_DVI);
}

void OpParamSet::On_SigUIRefreshAllCfg() { On_SigUIRefreshOutputReso(); }
void OpParamSet::On_SigUIRefreshOutputWindow(int) {}
void OpParamSet::On_SigMouseMoveOPCell(QRect) {}
void OpParamSet::On_SigClickOutputCell(int cell) { m_currentOutput = cell; }
void OpParamSet::On_SigUIRefreshOutputCfg() {}

void OpParamSet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
