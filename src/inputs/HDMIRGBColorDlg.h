// The RGB-range dialog under the input page: Auto, Limited and Full for an
// HDMI sub-source of the selected input. The processor has no command for
// an input's RGB range, so the choice stays in the dialog.
#pragma once

#include <QWidget>

class TitleBar;

namespace Ui {
class HDMIRGBColorDlg;
}

class HDMIRGBColorDlg : public QWidget
{
    Q_OBJECT
public:
    explicit HDMIRGBColorDlg(QWidget *parent = nullptr);
    ~HDMIRGBColorDlg() override;

    void setInput(int input) { m_input = input; }
    int input() const { return m_input; }

signals:
    void DlgClose();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Ui::HDMIRGBColorDlg *ui;
    TitleBar *m_titleBar = nullptr;
    int m_input = 0;
};
