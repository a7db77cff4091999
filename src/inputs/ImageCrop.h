// The crop dialog under the input page: the rectangle cut out of one
// sub-source's picture (per half of a split input), with a rubber-band
// preview, Reset and Match To Input.
#pragma once

#include "inputs/InputRules.h"

#include <QRect>
#include <QWidget>

class TitleBar;

namespace Ui {
class ImageCrop;
}

class ImageCrop : public QWidget
{
    Q_OBJECT
public:
    explicit ImageCrop(QWidget *parent = nullptr);
    ~ImageCrop() override;

    void setInput(int input) { m_input = input; }
    void setArea(int area) { m_area = area; }
    int input() const { return m_input; }
    int area() const { return m_area; }
    int subSource() const { return m_sub; }
    // Stores the sub-source and shows its crop with the preview.
    void showForSub(int sub);
    // Redraws when the report is for this dialog's input and sub-source.
    void refreshIfCurrent(int input, int sub);
    void refresh(bool preview);

signals:
    void DlgClose();

public slots:
    void on_cropExitButton_clicked();
    void on_cropHposEdit_editingFinished();
    void on_cropVposEdit_editingFinished();
    void on_cropHactEdit_editingFinished();
    void on_cropVactEdit_editingFinished();
    void on_cropHrangeEdit_editingFinished();
    void on_cropVrangeEdit_editingFinished();
    void on_CropOnoffBtn_clicked(bool checked);
    void on_cropResetButton_clicked();
    void on_cropMatchButton_clicked();
    void On_SigRealSize(QRect rect, bool final);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    using Correction = void (*)(InputRules::Crop &, int);
    void editField(class QLineEdit *edit, Correction correct);
    InputRules::Crop current() const;
    void store(const InputRules::Crop &c);
    void send();
    bool valid() const;

    Ui::ImageCrop *ui;
    TitleBar *m_titleBar = nullptr;
    int m_input = 0;
    int m_sub = 0;
    int m_area = 0;
};
