// The output parameter page under the layout canvas on the output page: the
// working mode, the output connector mode (DVI or HDMI), the output
// resolution (through OutputResoDlg), the mosaic and window place of the
// selected output, its on/off switch, the automatic arrangement of the
// outputs and the HDMI colour settings. Every edit goes into the current
// model and out as a command; the answers redraw the page.
#pragma once

#include "widgets/CustomMsgBox.h"
#include "model/MData.h"
#include "outputs/OutputRules.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

class OutputResoDlg;
class ProgressWait;
class QLineEdit;
class QPushButton;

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
    // The canvas cell of the window being edited.
    int currentCell() const;
    // Hides the resolution dialog and shows the page's own controls.
    void hideAuxiliaryPanel();

    // Built when first asked for; it reads the model each time it opens.
    OutputResoDlg *resolutionDialog();
    ProgressWait *progressWait() const { return m_wait; }
    // The last "Tips" box (an over-large window, an arrangement refused),
    // while it is open.
    CustomMsgBox *exceedBox() const { return m_exceedBox; }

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
    void On_SigUIRefreshOutputHdmiSetting(int index);
    void On_SigUIRefreshHDRStatus(int on);
    void On_SigUIRefreshMachineVer(VerInfo_Enum which);
    void On_SigMouseMoveOPCell(QRect rect);
    void On_SigClickOutputCell(int cell);
    void On_SigUIRefreshOutputCfg();
    void On_SigUIRefreshRequstCmdEnd();
    void On_DviResoDlgCLose();

private slots:
    void on_OPRESOBTN_clicked();
    void on_DVIMODEBTN_clicked();
    void on_HDMIMODEBTN_clicked();
    void on_HDMISETTINGBTN_clicked(bool checked);
    void on_mosaicHposEdit_editingFinished();
    void on_mosaicVposEdit_editingFinished();
    void on_windowHposEdit_editingFinished();
    void on_windowHactEdit_editingFinished();
    void on_windowVposEdit_editingFinished();
    void on_windowVactEdit_editingFinished();
    void on_colorSpaceRgbButton_clicked();
    void on_colorSpaceYuvButton_clicked();
    void on_colorDepth8Button_clicked();
    void on_colorDepth10Button_clicked();
    void on_rgbLimitedButton_clicked();
    void on_rgbFullButton_clicked();
    void on_arrangeHorizontalButton_clicked();
    void on_arrangeVerticalButton_clicked();
    void on_arrangeGridButton_clicked();
    void on_outputOnOffButton_clicked(bool checked);
    void on_outputResetButton_clicked();
    void on_hdrOffButton_clicked();
    void on_hdrOnButton_clicked();
    void on_mosaicModeButton_clicked();
    void on_switcherModeButton_clicked();
    void on_backupModeButton_clicked();
    void on_signalDviButton_clicked();
    void on_signalHdmiButton_clicked();
    void on_portDviButton_clicked();
    void on_portHdmiButton_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    M_OPDisplayCfg *record();
    // The record's fields in the eight edits and the on/off switch.
    void showRecord();
    void sendRecord();
    void sendWindow(M_OPDisplayCfg &r, int index);
    void emitPosChange();
    void showExceedTips();
    void showTips(const QString &text);
    // A typed window position (Hpos or Vpos), kept inside the output's picture.
    void windowPosTyped(QLineEdit *edit, bool vertical);
    void setHdrButtonsEnabled(bool enabled);
    void setArrangementEnabled(bool enabled);
    void arrange(OutputRules::Arrangement how);
    void setHdmiField(int M_HdmiSettingCfg::*field, int value);
    void setHdmiByte(uint8_t M_HdmiSettingCfg::*field, uint8_t value);
    void switchWorkMode(int mode);
    void startWait(const QString &label, const QString &timeoutText);
    // Texts and visibility that follow the product variant.
    void applyVariant();
    void applyVariantTexts();

    Ui::OpParamSet *ui;
    OutputResoDlg *m_resoDlg = nullptr;
    ProgressWait *m_wait = nullptr;
    QPointer<CustomMsgBox> m_exceedBox;
    int m_currentOutput = 0;
    int m_currentCell = 0;  // the canvas cell the operator chose
    int m_verFlag = 0;
};
