// The console's language: one translator for the whole process, replaced on
// every change. The translation files sit in the "Language" folder beside the
// executable.
#pragma once

#include <QString>

class QTranslator;
class QWidget;

namespace Language {

// Application directory + "/Language/TSR_Q7200_….qm" for languages 0-2, an
// empty name for any other value.
QString fileName(int language);

// Removes and deletes the installed translator, then loads the language's
// file into a new one and installs it only when loading worked (which sends
// QEvent::LanguageChange to every widget). Returns true when installed.
bool apply(int language);

// The installed translator, or nullptr.
QTranslator *installed();

// A widget built on first use, after the others have received the language
// change(s) of apply(): sends it (and its children) the same event, so that
// it ends up translated and laid out as if it had been there from the start.
// Does nothing when no change has been sent yet.
void catchUp(QWidget *widget);

} // namespace Language
