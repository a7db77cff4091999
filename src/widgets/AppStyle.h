// The application-wide style sheet (the navigation buttons' look).
#pragma once

#include <QString>

class QWidget;

namespace AppStyle {

// Reads ":/res/qss/style_Main.qss" (up to its first zero byte, as Latin-1)
// and sets it on the application. Logs "Can't open the style sheet file." and
// returns false when the resource cannot be opened.
bool loadApplicationStyleSheet();

// A widget built on first use, after the start (a dialog hidden until a
// button shows it), so that it looks exactly as if it had been built with
// the others. Setting the application sheet restyled every widget that
// existed then; a widget built later gets its own sheet applied only when it
// is polished, and some widgets (group boxes) place their contents only when
// told that the style changed. So the widget is polished and it and every
// widget under it are told once; then it gets the language change(s) the
// others received.
void settleLateWidget(QWidget *widget);

// The text of a style-sheet resource up to its first zero byte, as Latin-1;
// an empty string (and the warning above) when it cannot be opened.
QString readStyleSheet(const QString &resource, bool *ok = nullptr);

} // namespace AppStyle
