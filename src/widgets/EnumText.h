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
};
