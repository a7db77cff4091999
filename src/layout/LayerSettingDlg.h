// The layer settings panel under the layout canvas on the layer page. It
// edits the selected layer of the working mode (position and size, on/off,
// logo, source, rotation, alpha, transition time), carries the Take, Fade,
// Freeze and Auto Backup actions, checks the processor's resource rules
// before it sends, and shows the zoom, chroma key and layer group dialogs in
// its own area.
#pragma once

#include "widgets/OperatorRequest.h"
#include "model/MData.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QProgressDialog;
class QPushButton;
class QTimer;
class CommandPacer;
class CustomMsgBox;
class NeoSliderComb;
class LayerZoomDlg;
class ChromaKeyDlg;
class TSR_LayerGroupDlg;

namespace Ui {
class LayerSettingDlg;
}

class LayerSettingDlg : public QWidget
{
    Q_OBJECT
public:
    // Pause the processor needs between the two halves of a paired action.
    static constexpr int kPairSpacingMs = 200;
    static constexpr int kProgressTickMs = 50;

    explicit LayerSettingDlg(QWidget *parent = nullptr);
    ~LayerSettingDlg() override;

    int currentLayer() const { return m_currentLayer; }
    QComboBox *inputList() const;
    NeoSliderComb *alphaSlider() const { return m_alphaSlider; }
    NeoSliderComb *durationSlider() const { return m_durationSlider; }
    QProgressDialog *takeProgress() const { return m_progress; }
    int progressValue() const { return m_progressValue; }
    // The sub-dialogs are built when first asked for, on the current layer.
    LayerZoomDlg *zoomDialog();
    ChromaKeyDlg *chromaKeyDialog();
    TSR_LayerGroupDlg *layerGroupDialog();
    CommandPacer *pacer() const { return m_pacer; }
    // The last message box the panel raised, while it is open.
    CustomMsgBox *messageBox() const;
    // The rotation button that stores a value 0-7.
    QPushButton *rotationButton(int value) const;

    // Gives layer `layer` the source (input 0-5 with half 0/1, or tile 6-7)
    // as a drop on its canvas cell does: the cell is relabelled and the
    // processor's rules decide; a refused source is put back with a
    // message. Returns whether the source was taken.
    bool changeLayerSource(int layer, int input, int half);

    // SEND_DURATIONCMD, a Take, a short pause and SEND_DURATIONCMD again.
    void sendDurationTwice();

    // A take went out from this console by another way than the panel's
    // (the keyboard's take keys): its running status may show the progress.
    void noteTakeRequest() { m_takeAsked.arm(); }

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
    void On_SigUIRefreshLayerData(int layer);
    void On_SigUIRefreshAllCfg();
    void On_SigUIRefreshInputCfg();
    void On_SigUIRefreshInputSignal(int input, int subSource);
    void On_SigUIRefreshFreeze();
    void On_SigUIRefreshTakeData();
    void On_SigUIRefreshTakeStatus(int status);
    void updateProgressDialog();
    void On_SigMouseMoveLayerCell(QRect rect);
    void On_SigLayerCellOnOff(int layer, bool on);
    void On_SigLayerInputSrcChange(int layer, int input, int half);
    void On_SigOuputLayout();
    void On_SigChangeInputSubSrc(int input, int subSource);
    void On_SigChromakeyOnOff(bool on);
    void SetSliderValueChange(float value);
    void SetComboxIndexChange(int index);
    void SetInputEnable(int input, bool enable);
    void On_ZoomSetDlgCLose();
    void On_ChromaKeyDlgClose();
    void On_LayerGroupDlgCLose();

    void on_layerHposEdit_editingFinished();
    void on_layerVposEdit_editingFinished();
    void on_layerHactEdit_editingFinished();
    void on_layerVactEdit_editingFinished();
    void on_LayerOnOffBtn_clicked(bool on);
    void on_LOGOOnOffBtn_clicked(bool on);
    void on_layerResetButton_clicked();
    void on_rotateNoneButton_clicked();
    void on_rotate90Button_clicked();
    void on_rotate180Button_clicked();
    void on_rotate270Button_clicked();
    void on_mirrorButton_clicked();
    void on_mirror90Button_clicked();
    void on_mirror180Button_clicked();
    void on_mirror270Button_clicked();
    void on_ColorKeyerBtn_clicked();
    void on_ZoomSetBtn_clicked();
    void on_LayerGroupBtn_clicked();
    void on_TakeBtn_clicked();
    void on_FadeInBtn_clicked();
    void on_FadeOutBtn_clicked();
    void on_Freeze_Btn_clicked();
    void on_AutoBackupBtn_clicked(bool checked);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The model of the selected machine, or nullptr when none is selected
    // (then the panel changes and sends nothing).
    MData *machine() const;
    M_LayerCfg *current(MData &d) const;
    void sendLayer(M_LayerCfg *l, int sub, int layer);
    void refresh();
    void applyModeEnabling(MData &d);
    void updateRotationEnabled(MData &d);
    void showMessage(const QString &title, const QString &text);
    void parkLayer(MData &d, int layer);
    void setRectFromCanvas(MData &d, const QRect &r);
    void typedValue(int field, QLineEdit *edit);
    void rotate(int value);
    void fade(bool in);
    bool layerOnOff(int layer, bool on, bool fromCanvas);
    void logoOnOff(bool on);
    bool applySource(int layer, int input, int half);
    void selectListEntry(int input, int half);
    int listRowOf(int input, int half) const;
    void rebuildInputList(MData &d);
    QString inputName(const MData &d, int input) const;
    QString typeNameOf(const MData &d, int input) const;
    bool splitOf(const MData &d, int input) const;
    // Selects the layer's source in the list, or an entry that says the
    // processor's source number names no input or tile.
    void selectLayerSource(const M_LayerCfg &l);
    int showUnknownSource(int reported);
    void showControls(bool show);
    void showSubDialog(QWidget *dlg);
    void addSubDialog(QWidget *dlg);
    void followChromaKey(int layer);
    void retranslate();

    Ui::LayerSettingDlg *ui;
    int m_currentLayer = 0;
    bool m_comboEcho = false;
    NeoSliderComb *m_alphaSlider = nullptr;
    NeoSliderComb *m_durationSlider = nullptr;
    QProgressDialog *m_progress = nullptr;
    QTimer *m_progressTimer = nullptr;
    int m_progressValue = 100;
    // The take progress opens only for a take sent from here; the
    // processor also reports the takes of other consoles and schedules.
    OperatorRequest m_takeAsked;
    CommandPacer *m_pacer = nullptr;
    LayerZoomDlg *m_zoomDlg = nullptr;
    ChromaKeyDlg *m_chromaDlg = nullptr;
    TSR_LayerGroupDlg *m_groupDlg = nullptr;
    QList<QPushButton *> m_rotationButtons;  // by value
    QPointer<CustomMsgBox> m_box;
    bool m_inputEnabled[8] = {true, true, true, true, true, true, true, true};
    int m_refusedDrop = -1;  // layer whose dropped source was just refused
};
