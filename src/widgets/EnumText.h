// How the pages show a value the processor reports outside the set the
// console knows (a product variant, working mode, signal type, source,
// level...): as what it is, "Unknown (7)", never as a blank or as a
// neighbouring value's name. The control that would act on such a value
// stays disabled until the processor reports one the console knows.
#pragma once

#include <QCoreApplication>
#include <QString>

class EnumText
{
    Q_DECLARE_TR_FUNCTIONS(EnumText)
public:
    // "Unknown (value)", translated.
    static QString unknown(int value)
    {
        return tr("Unknown (%1)").arg(value);
    }

    // The switcher mode's name for a product variant (the processor's
    // VERFLAG): 0 HDMI, 1 DP, 4 a switcher of either; another variant has
    // no name ("Unknown (n)") and its switcher mode is not offered.
    static bool knownSwitcher(int verFlag) { return verFlag == 0 || verFlag == 1 || verFlag == 4; }
    static QString switcherModeName(int verFlag)
    {
        switch (verFlag) {
        case 0:
            return tr("HDMI Switcher");
        case 1:
            return tr("DP Switcher Mode");
        case 4:
            return tr("Switcher Mode");
        default:
            return unknown(verFlag);
        }
    }
};
