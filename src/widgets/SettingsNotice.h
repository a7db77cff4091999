// The one notice about the settings file: when the console cannot write it
// (a read-only or full disk), the operator is told once per run that the
// project and language chosen now will not be remembered, in a "Tips" box
// that does not wait. Later failures are only logged.
#pragma once

#include <QCoreApplication>

class CustomMsgBox;
class QWidget;

class SettingsNotice
{
    Q_DECLARE_TR_FUNCTIONS(SettingsNotice)
public:
    // Shows the notice if a write of the settings has failed and nobody was
    // told yet in this run; returns the box, or nullptr when nothing is shown.
    static CustomMsgBox *showIfFirstFailure(QWidget *parent);
    // The notice's text.
    static QString text();
};
