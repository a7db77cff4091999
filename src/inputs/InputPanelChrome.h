// What the input page's three dialogs share: the title strip across their
// top, the look of their edits and group boxes, and reading a number from
// an edit without taking an empty or malformed text for zero.
#pragma once

#include <QString>

class QEvent;
class QGroupBox;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
class TitleBar;

namespace InputPanelChrome {

// The title strip of an embedded panel: only the close button, dark
// background, not movable. The panel resizes it in its resize event.
TitleBar *makeTitleBar(QWidget *panel, const QString &title);
void styleEdit(QLineEdit *edit);
void styleGroupBox(QGroupBox *box);
void styleButton(QPushButton *button);
// The integer an edit holds (false when the text is empty, not a number or
// refused by the edit's validator), and a non-negative decimal.
bool readInt(const QLineEdit *edit, int *value);
bool readDouble(const QLineEdit *edit, double *value);

} // namespace InputPanelChrome
