#include "layout/TSR_OpSetDlg.h"
#include "ui_TSR_OpSetDlg.h"

#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QPushButton>

TSR_OpSetDlg::TSR_OpSetDlg(QWidget *parent) : QDialog(parent), ui(new Ui::TSR_OpSetDlg)
{
    ui->setupUi(this);
}

TSR_OpSetDlg::~TSR_OpSetDlg() { delete ui; }

void TSR_OpSetDlg::setPageMode(int mode) { m_pageMode = mode; }
void TSR_OpSetDlg::refreshAll() {}
void TSR_OpSetDlg::resetCells() {}
QPushButton *TSR_OpSetDlg::cellButton(int n) const { return (n >= 0 && n < 4) ? m_cellButtons[n] : nullptr; }
QPushButton *TSR_OpSetDlg::zoomButton(int n) const { return (n >= 0 && n < 2) ? m_zoomButtons[n] : nullptr; }
QRect TSR_OpSetDlg::layerLimitRect(MData &, int) { return QRect(); }
void TSR_OpSetDlg::OnClickedZoomBtn() {}
void TSR_OpSetDlg::OnClickedCellBtn() {}
void TSR_OpSetDlg::On_SigClickOutputCell(int) {}
void TSR_OpSetDlg::On_SigClickLayerCell(int) {}
void TSR_OpSetDlg::On_sigOPPosChange(void *, int) {}
void TSR_OpSetDlg::On_sigOPOnoff(void *, int) {}
void TSR_OpSetDlg::On_sigLayerPosChange(void *, int) {}
void TSR_OpSetDlg::On_sigLayerOnoff(void *, int) {}
void TSR_OpSetDlg::On_sigLayerLogoOnOff(void *, int) {}
void TSR_OpSetDlg::On_sigLayerRotationSet(int, RoationType) {}
void TSR_OpSetDlg::On_SigOuputMode(OutputMode_Enum) {}
void TSR_OpSetDlg::On_SigUIRefreshOutputWindow(int) {}
void TSR_OpSetDlg::On_SigUIRefreshOutputReso() {}
void TSR_OpSetDlg::On_SigUIRefreshLayerData(int) {}
void TSR_OpSetDlg::On_SigRenameInputSrc(int, QString) {}
void TSR_OpSetDlg::On_SigRenameToInputSrc(int cell, QString name) { emit SigRenameToInputSrc(cell, name); }
void TSR_OpSetDlg::On_SigInputTileEnable(int, bool) {}
void TSR_OpSetDlg::On_SigChangeInputSubSrc(int, int) {}
void TSR_OpSetDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
void TSR_OpSetDlg::dragEnterEvent(QDragEnterEvent *event) { QDialog::dragEnterEvent(event); }
void TSR_OpSetDlg::dragMoveEvent(QDragMoveEvent *event) { QDialog::dragMoveEvent(event); }
void TSR_OpSetDlg::dragLeaveEvent(QDragLeaveEvent *event) { QDialog::dragLeaveEvent(event); }
void TSR_OpSetDlg::dropEvent(QDropEvent *event) { QDialog::dropEvent(event); }
void TSR_OpSetDlg::changeEvent(QEvent *event) { QDialog::changeEvent(event); }
