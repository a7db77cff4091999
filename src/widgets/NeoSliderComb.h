// The console's numeric input control: caption, slider and edit field kept in
// step, reporting the displayed value through SliderValueChange(float).
#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QSlider;

namespace Ui {
class NeoSliderComb;
}

class NeoSliderComb : public QWidget
{
    Q_OBJECT
public:
    explicit NeoSliderComb(QWidget *parent = nullptr);
    ~NeoSliderComb() override;

    // Slider positions per displayed unit: value = position / valueScale.
    float valueScale = 1.0f;

    void setCaption(const QString &text);
    void setRange(double min, double max);
    // v is a slider position; announce reports the change once.
    void setValue(double v, bool announce);
    void setInputEnabled(bool on);
    // Shows the slider's value in the edit again (after the edit showed
    // something else, such as a value the slider cannot take).
    void refreshEdit() { showValue(value()); }
    void setSpecialText(const QString &text, bool atMax);
    void setLabelSize(int w, int h);
    void setSliderSize(int w, int h);
    void setEditSize(int w, int h);
    void setPartsFont(const QFont &font);

    QSlider *slider() const;
    QLabel *label() const;
    QLineEdit *edit() const;
    // Current displayed value (position / valueScale).
    float value() const;

signals:
    void SliderValueChange(float value);

public slots:
    void setValueChange(int position);
    void On_sliderPressed();
    void On_sliderReleased();
    void EditFinished();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showValue(float value);
    bool atSpecialEnd(int position) const;
    // The value typed in the edit, clamped to the range; false for no number.
    bool readEdit(float *value);

    Ui::NeoSliderComb *ui;
    QString m_specialText;
    bool m_specialAtMax = false;
    bool m_announceOnce = false;
    bool m_busy = false;
};
