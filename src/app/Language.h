// The console's language: one translator for the whole process, replaced on
// every change. The translation files sit in the "Language" folder beside the
// executable.
#pragma once

#include <QString>

class QTranslator;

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

} // namespace Language
