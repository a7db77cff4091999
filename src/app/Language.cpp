#include "app/Language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {
QTranslator *g_translator = nullptr;
// The translator that is also known to the application; apply() creates a
// new one on every call, even when its file does not load.
bool g_installed = false;

const char *const kFiles[] = {
    "/Language/TSR_Q7200_English.qm",
    "/Language/TSR_Q7200_Chinese.qm",
    "/Language/TSR_Q7200_ChineseTrad.qm",
};
} // namespace

namespace Language {

QString fileName(int language)
{
    if (language < 0 || language >= int(sizeof kFiles / sizeof kFiles[0]))
        return QString();
    return QCoreApplication::applicationDirPath() + QString::fromLatin1(kFiles[language]);
}

bool apply(int language)
{
    if (g_translator) {
        if (g_installed)
            QCoreApplication::removeTranslator(g_translator);
        delete g_translator;
        g_translator = nullptr;
        g_installed = false;
    }
    g_translator = new QTranslator();
    const QString file = fileName(language);
    if (!file.isEmpty() && g_translator->load(file))
        g_installed = QCoreApplication::installTranslator(g_translator);
    return g_installed;
}

QTranslator *installed()
{
    return g_installed ? g_translator : nullptr;
}

} // namespace Language
