// The application-wide style sheet (the navigation buttons' look).
#pragma once

#include <QString>

namespace AppStyle {

// Reads ":/res/qss/style_Main.qss" (up to its first zero byte, as Latin-1)
// and sets it on the application. Logs "Can't open the style sheet file." and
// returns false when the resource cannot be opened.
bool loadApplicationStyleSheet();

// The text of a style-sheet resource up to its first zero byte, as Latin-1;
// an empty string (and the warning above) when it cannot be opened.
QString readStyleSheet(const QString &resource, bool *ok = nullptr);

} // namespace AppStyle
