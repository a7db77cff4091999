#include "app/AppResources.h"
#include "app/MainWindow.h"
#include "video/VideoCommon.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QCoreApplication::setAttribute(Qt::AA_X11InitThreads);
    QT_WARNING_POP
    QApplication app(argc, argv);
    initAppResources();
    VideoCommon::setPluginPath(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));

    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *screen = screens.isEmpty() ? nullptr : screens.first();

    MainWindow window;
    if (screen) {
        const QRect area = screen->geometry();
        window.move((area.width() - window.width()) / 2, (area.height() - window.height()) / 2);
    }
    window.show();
    return app.exec();
}
