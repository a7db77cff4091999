// The EDID dialog under the input page: the timing one sub-source of the
// selected input advertises (width, height, frame rate and, in advanced
// form, blanking), corrected against the pixel clock its connector carries.
#pragma once

#include "inputs/InputRules.h"

#include <QWidget>

class QLineEdit;
class TitleBar;

namespace Ui {
class EdidDlg;
}

class EdidDlg : public QWidget
{
    Q_OBJECT
public:
    explicit EdidDlg(QWidget *parent = nullptr);
    ~EdidDlg() override;

    void setInput(int input) { m_input = input; }
    int input() const { return m_input; }
    int subSource() const { return m_sub; }
    void showForSub(int sub);
    void refreshIfCurrent(int input, int sub);
    void refresh();

signals:
    void DlgClose();

public slots:
    void on_edidExitButton_clicked();
    void on_edidAdvanceButton_clicked(bool checked);
    void on_edidHactEdit_editingFinished();
    void on_edidVactEdit_editingFinished();
    void on_edidFpsEdit_editingFinished();
    void on_edidHblankEdit_editingFinished();
    void on_edidVblankEdit_editingFinished();
    void on_edidAcceptButton_clicked();
    void on_edidResetButton_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum Field { Hact, Vact, Fps, Hblank, Vblank, FieldCount };
    bool valid() const;
    InputRules::EdidLimits limits() const;
    // The timing the corrections work on: the fields as last accepted, the
    // estimated blanking unless Advance is on.
    InputRules::EdidTiming timing() const;
    // Reads a field; a text that is no number is refused and the field shows
    // its last accepted value again.
    bool take(Field f, double *value);
    void show(Field f, double value);
    QLineEdit *edit(Field f) const;

    Ui::EdidDlg *ui;
    TitleBar *m_titleBar = nullptr;
    int m_input = 0;
    int m_sub = 0;
    double m_accepted[FieldCount] = {};
};
