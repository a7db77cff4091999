// The floor of the start-up benchmark: a bare Qt window of the console's
// size with one label, started and traced exactly like the console
// (Q7_STARTUP_TRACE, "first paint" once its first frame is on screen).
// With --translucent it is frameless with a translucent background, as the
// console's main window is.
#include "widgets/StartupTrace.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class BareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *event) override
    {
        StartupTrace::framePainted();
        QWidget::paintEvent(event);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    StartupTrace::mark("main");
    QApplication app(argc, argv);
    StartupTrace::mark("application");
    BareWindow window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(1366, 768);
    if (app.arguments().contains(QStringLiteral("--translucent"))) {
        window.setWindowFlags(window.windowFlags() | Qt::FramelessWindowHint);
        window.setAttribute(Qt::WA_TranslucentBackground);
    }
    auto *column = new QVBoxLayout(&window);
    column->addWidget(new QLabel(QStringLiteral("A bare Qt window"), &window), 0, Qt::AlignCenter);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window.move((area.width() - window.width()) / 2, (area.height() - window.height()) / 2);
    }
    window.show();
    StartupTrace::mark("shown");
    return app.exec();
}
