/*
 * Reads a style-sheet resource as Latin-1 text, cut at its first zero byte;
 * loadApplicationStyleSheet sets the main sheet on the application only when the resource opened.
 */
#include "app/AppStyle.h"

#include <QApplication>
#include <QFile>

namespace AppStyle {

QString readStyleSheet(const QString &resource, bool *ok)
{
    QFile file(resource);
    // ok reports only whether the file opened, so an empty readable file still gives true.
    if (ok)
        *ok = false;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Can't open the style sheet file.");
        return QString();
    }
    if (ok)
        *ok = true;
    QByteArray bytes = file.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(bytes);
}

bool loadApplicationStyleSheet()
{
    bool ok = false;
    const QString sheet = readStyleSheet(QStringLiteral(":/res/qss/style_Main.qss"), &ok);
    if (!ok)
        return false;
    qApp->setStyleSheet(sheet);
    return true;
}

} // namespace AppStyle
