/*
 * Edits the crop rectangle of one area and sub-source of an input, either through six number
 * fields or by dragging in cropView. Every change is read from and written to the model's
 * M_InputCropCfg through InputRules::cropOf and storeCrop. The whole entry for the input is then
 * sent, with the input and sub-source as extra bytes. refresh(true) redraws the preview to scale.
 * refresh(false) only rewrites the fields and the on/off button, so a drag in progress is left
 * undisturbed.
 */
#include "inputs/ImageCrop.h"
#include "ui_ImageCrop.h"

#include "widgets/TitleBar.h"
#include "inputs/InputPanelChrome.h"
#include "protocol/MiddleHandler.h"

#include <QCloseEvent>
#include <QIntValidator>

using InputRules::Crop;

ImageCrop::ImageCrop(QWidget *parent) : QWidget(parent), ui(new Ui::ImageCrop)
{
    ui->setupUi(this);
    m_titleBar = InputPanelChrome::makeTitleBar(this, tr("Image Crop"));
    InputPanelChrome::styleGroupBox(ui->cropGroup);
    for (QLineEdit *e : {ui->cropHposEdit, ui->cropVposEdit, ui->cropHactEdit, ui->cropVactEdit,
                         ui->cropHrangeEdit, ui->cropVrangeEdit}) {
        // Each field accepts 0 to kCropFieldMax. The filter lets eventFilter undo text that is
        // still unacceptable when the field loses focus.
        e->setValidator(new QIntValidator(0, InputRules::kCropFieldMax, e));
        InputPanelChrome::styleEdit(e);
        e->installEventFilter(this);
    }
    for (QPushButton *b : {ui->cropResetButton, ui->cropMatchButton, ui->cropExitButton})
        InputPanelChrome::styleButton(b);
    ui->cropExitButton->hide();
    ui->CropOnoffBtn->setFixedSize(70, 32);
    ui->CropOnoffBtn->setStyleSheet(QStringLiteral(
        "QPushButton{border:none;border-image:url(:/res/Image/OnOff_off.png);}"
        "QPushButton:checked{border-image:url(:/res/Image/OnOff_on.png);}"));
    // Drags in the preview arrive as rectangles in the coordinates set by setRealRange.
    connect(ui->cropView, &ResizeShowComponent::SigRealSize, this, &ImageCrop::On_SigRealSize);
}

ImageCrop::~ImageCrop()
{
    delete ui;
}

bool ImageCrop::valid() const
{
    // m_area is the first index of the on/off and signal arrays, so it is range-checked along with
    // the input and the sub-source.
    return m_input >= 0 && m_input < kInputCount && m_sub >= 0 && m_sub < kSubSourceCount &&
           m_area >= 0 && m_area < kHalfCount;
}

Crop ImageCrop::current() const
{
    return InputRules::cropOf(GetMiddleHandler()->currentModel()->M_InputCropCfg[m_input], m_area, m_sub);
}

void ImageCrop::store(const Crop &c)
{
    // Changes the model only; nothing reaches the device until send().
    InputRules::storeCrop(GetMiddleHandler()->currentModel()->M_InputCropCfg[m_input], m_area, m_sub, c);
}

void ImageCrop::send()
{
    MiddleHandler *engine = GetMiddleHandler();
    const uint8_t extra[2] = {uint8_t(m_input), uint8_t(m_sub)};
    engine->SendCommand(&engine->currentModel()->M_InputCropCfg[m_input], SEND_INPUTCROPCMD, extra);
}

void ImageCrop::showForSub(int sub)
{
    m_sub = sub;
    refresh(true);
}

void ImageCrop::refreshIfCurrent(int input, int sub)
{
    if (input == m_input && sub == m_sub)
        refresh(true);
}

void ImageCrop::refresh(bool preview)
{
    if (!valid())
        return;
    const M_InputCropCfg &cfg = GetMiddleHandler()->currentModel()->M_InputCropCfg[m_input];
    const Crop c = InputRules::cropOf(cfg, m_area, m_sub);
    ui->CropOnoffBtn->setChecked(cfg.INPTUCROPONOFF[m_area][m_sub] != 0);
    ui->cropHposEdit->setText(QString::number(c.x));
    ui->cropVposEdit->setText(QString::number(c.y));
    ui->cropHactEdit->setText(QString::number(c.w));
    ui->cropVactEdit->setText(QString::number(c.h));
    ui->cropHrangeEdit->setText(QString::number(c.rangeW));
    ui->cropVrangeEdit->setText(QString::number(c.rangeH));
    // A frame of no size (nothing reported yet) cannot be drawn to scale.
    if (preview && c.rangeW > 0 && c.rangeH > 0) {
        // The view works with inclusive corners: a 1920-wide range runs from 0 to 1919, and a crop
        // at x 100 with width 800 ends at 899.
        ui->cropView->setRealRange(0, 0, c.rangeW - 1, c.rangeH - 1);
        ui->cropView->setRealRect(c.x, c.y, c.x + c.w - 1, c.y + c.h - 1);
        ui->cropView->setMinRealSize(InputRules::kCropMinSize, InputRules::kCropMinSize);
    }
}

void ImageCrop::editField(QLineEdit *edit, Correction correct)
{
    if (!valid())
        return;
    int value = 0;
    if (!InputPanelChrome::readInt(edit, &value)) {
        // Not a number: the field shows the crop as it is again.
        qDebug("Crop field %s refused: \"%s\"", qPrintable(edit->objectName()), qPrintable(edit->text()));
        refresh(false);
        return;
    }
    Crop c = current();
    // The InputRules setter applies the value to the crop. The result is then stored, redrawn and
    // sent, in that order.
    correct(c, value);
    store(c);
    refresh(true);
    send();
}

void ImageCrop::on_cropExitButton_clicked() {}
void ImageCrop::on_cropHposEdit_editingFinished() { editField(ui->cropHposEdit, InputRules::setCropX); }
void ImageCrop::on_cropVposEdit_editingFinished() { editField(ui->cropVposEdit, InputRules::setCropY); }
void ImageCrop::on_cropHactEdit_editingFinished() { editField(ui->cropHactEdit, InputRules::setCropW); }
void ImageCrop::on_cropVactEdit_editingFinished() { editField(ui->cropVactEdit, InputRules::setCropH); }
void ImageCrop::on_cropHrangeEdit_editingFinished() { editField(ui->cropHrangeEdit, InputRules::setCropRangeW); }
void ImageCrop::on_cropVrangeEdit_editingFinished() { editField(ui->cropVrangeEdit, InputRules::setCropRangeH); }

void ImageCrop::on_CropOnoffBtn_clicked(bool checked)
{
    if (!valid())
        return;
    // Only the flag changes. The fields are not refreshed, because the checkable button already
    // shows the new state.
    GetMiddleHandler()->currentModel()->M_InputCropCfg[m_input].INPTUCROPONOFF[m_area][m_sub] = checked ? 1 : 0;
    send();
}

void ImageCrop::on_cropResetButton_clicked()
{
    if (!valid())
        return;
    Crop c = current();
    // Reset makes the crop cover the whole frame range from the origin (3840 by 2160, for
    // example), without passing through a correction.
    c.x = 0;
    c.y = 0;
    c.w = c.rangeW;
    c.h = c.rangeH;
    store(c);
    send();
    refresh(true);
}

void ImageCrop::on_cropMatchButton_clicked()
{
    if (!valid())
        return;
    const M_InputSignal &s = GetMiddleHandler()->currentModel()->M_InputSignal[m_input];
    const int w = s.SIGHACT[m_area][m_sub], h = s.SIGVACT[m_area][m_sub];
    Crop c = current();
    // On refusal the crop is not stored, and refresh(true) puts the preview back to the stored
    // crop.
    if (!InputRules::matchCropToSignal(c, w, h)) {
        qDebug("Match To Input: input %d sub-source %d has no signal (%d x %d); crop kept",
               m_input + 1, m_sub, w, h);
        refresh(true);
        return;
    }
    store(c);
    send();
    refresh(true);
}

void ImageCrop::On_SigRealSize(QRect rect, bool final)
{
    if (!valid())
        return;
    Crop c = current();
    c.x = rect.left();
    c.y = rect.top();
    // QRect corners are inclusive, hence the +1: left 0 and right 1919 give a width of 1920.
    c.w = rect.right() - rect.left() + 1;
    c.h = rect.bottom() - rect.top() + 1;
    store(c);
    // Every step of a drag is stored, but only the final one is sent. refresh(false) updates the
    // fields without resetting the view being dragged.
    if (final)
        send();
    refresh(false);
}

bool ImageCrop::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a field that holds no number shows the stored value again.
    if (event->type() == QEvent::FocusOut) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        // All six fields are rewritten from the model, so other unfinished text is replaced too;
        // the event is still passed on.
        if (edit && !edit->hasAcceptableInput())
            refresh(false);
    }
    return QWidget::eventFilter(watched, event);
}

void ImageCrop::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The title bar is not part of the form, so its label is set again after retranslateUi.
        m_titleBar->setLabelText(0, tr("Image Crop"));
    }
    QWidget::changeEvent(event);
}

void ImageCrop::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit DlgClose();
}

void ImageCrop::resizeEvent(QResizeEvent *event)
{
    m_titleBar->setGeometry(0, 0, width(), 32);
    QWidget::resizeEvent(event);
}
