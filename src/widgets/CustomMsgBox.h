// The console's frameless message and question box, titled by the caller
// ("Tips" everywhere). It shows itself at once without blocking; a caller that
// needs the answer runs exec(), which returns the standard-button code of the
// button pressed (QDialogButtonBox::Ok 0x400, Cancel 0x400000), or 0 when the
// box was closed with its title close button.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPoint>

class QAbstractButton;
class QLabel;
class QPushButton;

class CustomMsgBox : public QDialog
{
    Q_OBJECT
public:
    CustomMsgBox(QWidget *parent, const QString &title, const QString &text,
                 QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok);

    // Runs the box modally (also when it is already shown).
    int exec() override;

    QString title() const { return m_title; }
    QString text() const { return m_text; }
    QDialogButtonBox *buttonBox() const { return m_buttonBox; }
    QPushButton *closeButton() const { return m_closeButton; }

public slots:
    void onButtonClicked(QAbstractButton *button);
    void sltOnBtnClose();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void translateButtons();

    QString m_title;
    QString m_text;
    QDialogButtonBox::StandardButtons m_buttons;
    QDialogButtonBox *m_buttonBox = nullptr;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QPushButton *m_closeButton = nullptr;
    bool m_pressed = false;
    QPoint m_pressOffset;
};
