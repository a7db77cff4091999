/*
 * Builds the pieces the input page's dialogs share: a title strip, fixed fonts and style sheets
 * for edits, group boxes and buttons, and two readers that turn an edit's text into a number only
 * when it parses. Each function works only on the widget it is given and keeps no state, so a
 * dialog can call them in any order while it builds itself.
 */
#include "inputs/InputPanelChrome.h"

#include "widgets/Style.h"
#include "widgets/TitleBar.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QValidator>

#include <cmath>

namespace InputPanelChrome {

TitleBar *makeTitleBar(QWidget *panel, const QString &title)
{
    auto *bar = new TitleBar(panel);
    bar->removeButtons(TitleBar::RemoveMin);
    bar->removeButtons(TitleBar::RemoveMinMax);
    QColor background = Style::kTitleBackground;
    // Alpha 0 keeps the style's title hue but hands the bar a fully transparent colour.
    background.setAlpha(0);
    bar->setBackgroundColor(background);
    bar->setMovable(false);
    bar->setLabelText(0, title);
    bar->setFixedHeight(32);
    return bar;
}

void styleEdit(QLineEdit *edit)
{
    edit->setFont(QFont(QStringLiteral("Arial Black"), 11));
    edit->setStyleSheet(QStringLiteral("background-color:#242424;color:rgb(239,156,0);"
                                       "border-image:url(:/res/Image/HPageOn.png);"));
}

void styleGroupBox(QGroupBox *box)
{
    box->setFont(Style::font(12, 80));
    box->setStyleSheet(QString::fromLatin1(Style::kGroupBox) +
                       QString::fromLatin1(Style::kLabel));
}

void styleButton(QPushButton *button)
{
    button->setFont(Style::font(12, 80));
    button->setStyleSheet(QString::fromLatin1(Style::kPageButton));
}

bool readInt(const QLineEdit *edit, int *value)
{
    // The validator is asked first, so text it refuses is never parsed; on any failure *value is
    // left untouched.
    if (!edit->hasAcceptableInput())
        return false;
    bool ok = false;
    // The C locale parses the same way whatever the system language is.
    const int v = QLocale::c().toInt(edit->text().trimmed(), &ok);
    if (ok)
        *value = v;
    return ok;
}

// No validator is consulted here. "59.94" gives 59.94, while "-1", "abc", "inf" and "nan" return
// false and leave *value as it was.
bool readDouble(const QLineEdit *edit, double *value)
{
    // The field shows corrected rates with more decimals than one types, so
    // any non-negative number counts; the corrections bound it.
    bool ok = false;
    const double v = QLocale::c().toDouble(edit->text().trimmed(), &ok);
    if (!ok || !std::isfinite(v) || v < 0)
        return false;
    *value = v;
    return true;
}

} // namespace InputPanelChrome
