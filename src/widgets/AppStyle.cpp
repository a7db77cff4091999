/*
 * Reads style sheets from resources, applies the main one to the application, and brings widgets
 * built later in line with it and with the current language.
 */
#include "widgets/AppStyle.h"

#include "widgets/Language.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

namespace AppStyle {

QString readStyleSheet(const QString &resource, bool *ok)
{
    QFile file(resource);
    if (ok)
        *ok = false;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Can't open the style sheet file.");
        return QString();
    }
    if (ok)
        *ok = true;
    QByteArray bytes = file.readAll();
    // A resource padded with zero bytes yields only the text before the first of them.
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

void settleLateWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->ensurePolished();
    QList<QWidget *> widgets = widget->findChildren<QWidget *>();
    widgets.prepend(widget);
    for (QWidget *w : qAsConst(widgets)) {
        // Widgets with a style of their own are left alone, as Qt does.
        if (w->testAttribute(Qt::WA_SetStyle))
            continue;
        // A StyleChange sent to each widget, the root first, makes layouts such as group boxes
        // recompute with the sheet now applied.
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(w, &change);
    }
    Language::catchUp(widget);
}

} // namespace AppStyle
