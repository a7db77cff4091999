/*
 * Holds the navigation column's texts as source strings, one pair per navigation index, and
 * translates each one in the "MainWindow" context on every call, so asking again after a language
 * change returns the new language's text.
 */
#include "widgets/Navigation.h"

#include <QCoreApplication>

namespace {

// The form's source text of the button and the page's title.
struct Entry {
    const char *buttonText;
    const char *pageTitle;
};
// QT_TRANSLATE_NOOP only marks the strings for extraction; the rows must stay in Navigation::Index
// order, since the index alone selects the row.
const Entry kEntries[Navigation::kCount] = {
    {QT_TRANSLATE_NOOP("MainWindow", "图像设置"), QT_TRANSLATE_NOOP("MainWindow", "PICTURE")},
    {QT_TRANSLATE_NOOP("MainWindow", "输出设置"), QT_TRANSLATE_NOOP("MainWindow", "OUTPUT")},
    {QT_TRANSLATE_NOOP("MainWindow", "输入设置"), QT_TRANSLATE_NOOP("MainWindow", "INPUT")},
    {QT_TRANSLATE_NOOP("MainWindow", "模式"), QT_TRANSLATE_NOOP("MainWindow", "LAYERS")},
    {QT_TRANSLATE_NOOP("MainWindow", "预设"), QT_TRANSLATE_NOOP("MainWindow", "SAVE/LOAD")},
    {QT_TRANSLATE_NOOP("MainWindow", "通讯设置"), QT_TRANSLATE_NOOP("MainWindow", "COMM.")},
    {QT_TRANSLATE_NOOP("MainWindow", "Misc"), QT_TRANSLATE_NOOP("MainWindow", "MISC.")},
};

} // namespace

namespace Navigation {

QString buttonText(int index)
{
    if (index < 0 || index >= kCount)
        return QString();
    return QCoreApplication::translate("MainWindow", kEntries[index].buttonText);
}

QString pageTitle(int index)
{
    if (index < 0 || index >= kCount)
        return QString();
    return QCoreApplication::translate("MainWindow", kEntries[index].pageTitle);
}

} // namespace Navigation
