/*
 * Keeps a caption, a slider and an edit field in step: the slider holds an integer position, the
 * displayed value is position / valueScale, and every position change rewrites the edit. m_busy
 * marks moves made by the program or during a drag, so setValueChange stays silent for them, and
 * m_announceOnce lets one such move still emit SliderValueChange. A drag reports once on release
 * and typing reports once on editingFinished, each taken from the edit's text clamped to the
 * slider's range.
 */
#include "widgets/NeoSliderComb.h"
#include "ui_NeoSliderComb.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>

NeoSliderComb::NeoSliderComb(QWidget *parent) : QWidget(parent), ui(new Ui::NeoSliderComb)
{
    ui->setupUi(this);
    ui->valueSlider->setStyleSheet(QStringLiteral(
        "QSlider::groove:horizontal{height: 12px;   left: 5px; right: 5px; border-image: "
        "url(:/res/Image/slider_channel.png);}                              "
        "QSlider::handle:horizontal{ border-radius: 10px;width:  25px;height: 28px;margin-top: "
        "-5px; margin-left: -5px;margin-bottom: -5px;margin-right: -5px;border-image: "
        "url(:/res/Image/slider_thumb.png); }                              "
        "QSlider::sub-page:horizontal{border-image: url(:/res/Image/slider_channelBk.png);}"));
    ui->valueEdit->setStyleSheet(QStringLiteral(
        "QLineEdit{background-color:#242424;                            color: rgb(239, 156, "
        "0);                            border-image: "
        "url(:/res/Image/HPageOn.png)}QLineEdit:disabled{border-image: "
        "url(:/res/Image/HPageOn.png);color: rgb(128, 128, 128);}"));

    connect(ui->valueSlider, &QSlider::valueChanged, this, &NeoSliderComb::setValueChange);
    connect(ui->valueSlider, &QSlider::sliderPressed, this, &NeoSliderComb::On_sliderPressed);
    connect(ui->valueSlider, &QSlider::sliderReleased, this, &NeoSliderComb::On_sliderReleased);
    connect(ui->valueEdit, &QLineEdit::editingFinished, this, &NeoSliderComb::EditFinished);
}

NeoSliderComb::~NeoSliderComb() { delete ui; }

QSlider *NeoSliderComb::slider() const { return ui->valueSlider; }
QLabel *NeoSliderComb::label() const { return ui->captionLabel; }
QLineEdit *NeoSliderComb::edit() const { return ui->valueEdit; }

float NeoSliderComb::value() const
{
    return ui->valueSlider->value() / valueScale;
}

void NeoSliderComb::setCaption(const QString &text) { ui->captionLabel->setText(text); }

void NeoSliderComb::setRange(double min, double max)
{
    // A value the new range cuts off moves the slider; that move is the
    // program's, not the operator's, and is not reported.
    const bool busy = m_busy, announce = m_announceOnce;
    m_busy = true;
    m_announceOnce = false;
    // The bounds are slider positions and are truncated to int, so 0.5..99.9 becomes 0..99.
    ui->valueSlider->setRange(int(min), int(max));
    m_busy = busy;
    m_announceOnce = announce;
}

void NeoSliderComb::setValue(double v, bool announce)
{
    m_busy = true;
    m_announceOnce = announce;
    // The position is truncated: 12.7 becomes 12.
    ui->valueSlider->setValue(int(v));
    m_busy = false;
    // A set that did not move the slider must not leave a report pending
    // for the next drag.
    m_announceOnce = false;
    // When the slider already stood at this position, no valueChanged came and the edit was not
    // rewritten, so the special text is put back here as well.
    if (atSpecialEnd(int(v)) && !m_specialText.isEmpty())
        ui->valueEdit->setText(m_specialText);
}

void NeoSliderComb::setInputEnabled(bool on)
{
    ui->valueSlider->setEnabled(on);
    ui->valueEdit->setEnabled(on);
}

void NeoSliderComb::setSpecialText(const QString &text, bool atMax)
{
    m_specialText = text;
    m_specialAtMax = atMax;
}

void NeoSliderComb::setLabelSize(int w, int h) { ui->captionLabel->setFixedSize(w, h); }
void NeoSliderComb::setSliderSize(int w, int h) { ui->valueSlider->setFixedSize(w, h); }
void NeoSliderComb::setEditSize(int w, int h) { ui->valueEdit->setFixedSize(w, h); }

void NeoSliderComb::setPartsFont(const QFont &font)
{
    setFont(font);
    ui->captionLabel->setFont(font);
    ui->valueEdit->setFont(font);
}

bool NeoSliderComb::atSpecialEnd(int position) const
{
    return position == (m_specialAtMax ? ui->valueSlider->maximum()
                                       : ui->valueSlider->minimum());
}

void NeoSliderComb::showValue(float value)
{
    const int position = ui->valueSlider->value();
    // Adding 1 to both sides keeps qFuzzyCompare usable at 0; only the slider's own value at the
    // special end shows the special text, and any other value shows as a number.
    if (!m_specialText.isEmpty() && atSpecialEnd(position) &&
        qFuzzyCompare(1.0f + value, 1.0f + position / valueScale))
        ui->valueEdit->setText(m_specialText);
    else
        ui->valueEdit->setText(QString("%1").arg(double(value)));
}

bool NeoSliderComb::readEdit(float *value)
{
    const QString text = ui->valueEdit->text();
    const float lo = ui->valueSlider->minimum() / valueScale;
    const float hi = ui->valueSlider->maximum() / valueScale;
    float v = 0;
    // The special text maps back to its bound's value: a maximum of 100 at valueScale 10 gives 10.
    if (!m_specialText.isEmpty() && text == m_specialText) {
        v = (m_specialAtMax ? ui->valueSlider->maximum() : ui->valueSlider->minimum()) /
            valueScale;
    } else {
        bool ok = false;
        v = text.trimmed().toFloat(&ok);
        if (!ok) {
            qWarning("Not a number: \"%s\"", qPrintable(text));
            return false;
        }
    }
    if (v < lo || v > hi) {
        // Typing 15 with range 0..100 and valueScale 10 clamps to 10, and the edit then shows
        // "10".
        v = std::clamp(v, lo, hi);
        ui->valueEdit->setText(QString("%1").arg(double(v)));
    }
    *value = v;
    return true;
}

void NeoSliderComb::setValueChange(int position)
{
    const float v = position / valueScale;
    showValue(v);
    // A move with m_busy clear came from neither setValue, setRange, a drag nor the edit, and is
    // reported.
    if (!m_busy) {
        emit SliderValueChange(v);
    } else if (m_announceOnce) {
        m_announceOnce = false;
        emit SliderValueChange(v);
    }
}

void NeoSliderComb::On_sliderPressed()
{
    // Silences every valueChanged of the drag; the edit still follows it through showValue.
    m_busy = true;
}

void NeoSliderComb::On_sliderReleased()
{
    // The value comes from the edit, which showValue kept in step during the drag (the special
    // text maps back to its bound); an unreadable edit falls back to the slider.
    float v = value();
    if (!readEdit(&v))
        v = value();
    // With m_announceOnce clear and m_busy still set, this setValue is silent, which leaves the
    // emit below as the drag's single report.
    m_announceOnce = false;
    ui->valueSlider->setValue(int(v * valueScale));
    emit SliderValueChange(v);
    m_busy = false;
}

void NeoSliderComb::EditFinished()
{
    float v = 0;
    if (!readEdit(&v)) {
        // Nothing usable was typed: show the current value again.
        showValue(value());
        return;
    }
    if (v == value())
        return;
    m_busy = true;
    m_announceOnce = false;
    // The position truncates, so 12.37 at valueScale 10 gives 123 while the signal carries 12.37
    // as typed; the slider's valueChanged then rewrites the edit to 12.3.
    ui->valueSlider->setValue(int(v * valueScale));
    emit SliderValueChange(v);
    m_busy = false;
}

void NeoSliderComb::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
}
