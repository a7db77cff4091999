// The navigation column of the main window, in navigation order: each
// button's text and the title its page shows in the title bar. The texts
// are the main window's to translate.
#pragma once

#include <QString>

namespace Navigation {

enum Index { Picture, Output, Input, Layers, Preset, Comm, Misc };
constexpr int kCount = 7;

// Translated texts of navigation index 0-6 (empty for others).
QString buttonText(int index);
QString pageTitle(int index);

} // namespace Navigation
