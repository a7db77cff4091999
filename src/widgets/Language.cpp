#include "widgets/Language.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>
#include <QWidget>

namespace {
QTranslator *g_translator = nullptr;
// The translator that is also known to the application; apply() creates a
// new one on every call, even when its file does not load.
bool g_installed = false;
// Language changes sent to the widgets so far (installing or removing a
// translator sends one).
int g_changesSent = 0;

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
        if (g_installed && QCoreApplication::removeTranslator(g_translator))
            ++g_changesSent;
        delete g_translator;
        g_translator = nullptr;
        g_installed = false;
    }
    g_translator = new QTranslator();
    const QString file = fileName(language);
    if (!file.isEmpty() && g_translator->load(file))
        g_installed = QCoreApplication::installTranslator(g_translator);
    if (g_installed)
        ++g_changesSent;
    return g_installed;
}

QTranslator *installed()
{
    return g_installed ? g_translator : nullptr;
}

void catchUp(QWidget *widget)
{
    if (!widget || g_changesSent == 0)
        return;
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(widget, &change);
}

} // namespace Language
