// The output resolution dialog, shown by the output parameter page in place of
// its own controls: the resolution list of the output mode (DVI or HDMI) and
// the custom resolution, optionally with the full timing. Typed timing values
// are corrected on the spot so that the pixel clock stays inside the limits
// of the output mode.
#pragma once

#include "outputs/OutputRules.h"

#include <QHash>
#include <QWidget>

class QLineEdit;
class QPushButton;
class TitleBar;

namespace Ui {
class OutputResoDlg;
}

class OutputResoDlg : public QWidget
{
    Q_OBJECT
public:
    explicit OutputResoDlg(QWidget *parent = nullptr);
    ~OutputResoDlg() override;

    // DVI (0) or HDMI (1) list; with reset the mode's default is checked.
    void setMode(int outputMode, bool reset);
    int mode() const { return m_mode; }
    // The same as On_SigUIRefreshOutputReso.
    void refreshFromModel() { On_SigUIRefreshOutputReso(); }

    QPushButton *resolutionButton(int n) const;
    // The fields as typed (numbers as the edits hold them).
    OutputRules::CustomTiming typedTiming() const;

signals:
    void DlgClose();

public slots:
    void OnClickedResoBtn();
    void On_SigUIRefreshOutputReso();

private slots:
    void on_timingSetButton_clicked();
    void on_timingAdvanceButton_clicked(bool checked);
    void on_timingHactEdit_editingFinished();
    void on_timingVactEdit_editingFinished();
    void on_timingHtotEdit_editingFinished();
    void on_timingVtotEdit_editingFinished();
    void on_timingHsyncEdit_editingFinished();
    void on_timingVsyncEdit_editingFinished();
    void on_timingHbpEdit_editingFinished();
    void on_timingVbpEdit_editingFinished();
    void on_timingFpsEdit_editingFinished();
    void on_resolutionCloseButton_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QLineEdit *editOf(OutputRules::TimingField f) const;
    // Shows a value in its edit and remembers it as the field's current value.
    void showField(OutputRules::TimingField f, const OutputRules::CustomTiming &t);
    // Corrects the field whose editing finished; empty or non-numeric text
    // is refused and the current value shown again.
    void fieldFinished(OutputRules::TimingField f);
    void applyModeLabels();
    void updateCustomGroup();

    Ui::OutputResoDlg *ui;
    TitleBar *m_titleBar = nullptr;
    QPushButton *m_buttons[OutputRules::kResolutionButtons] = {};
    int m_mode = OUTPUT_DVI;
    // Last accepted text of every timing edit.
    QHash<QLineEdit *, QString> m_accepted;
};
