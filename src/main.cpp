#include "app/AppResources.h"
#include "app/MainWindow.h"
#include "app/StartupTrace.h"
#include "files/LogFile.h"
#include "video/VideoCommon.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

#include <cstdio>
#include <cstring>

namespace {

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "The LED-Q7200 console: finds LED-Q7200 video-wall processors on the local networks, reads a\n"
        "processor's whole configuration and edits it live. Without options it opens its window.\n"
        "q7ctl does the same from the command line."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("log"),
                      QStringLiteral("What the log writes, in the QT_LOGGING_RULES syntax with ';' between rules,\n"
                                     "for example \"q7.*.debug=false;q7.protocol.debug=true\". Categories: q7.protocol,\n"
                                     "q7.discovery, q7.files, q7.usb, q7.video, q7.ui. QT_LOGGING_RULES has the last word."),
                      QStringLiteral("RULES")});
    parser.addOption({QStringLiteral("log-file"),
                      QStringLiteral("The log file (default: %1; at %2 bytes it is moved to FILE.1 and a new one begun).")
                          .arg(QStringLiteral("<per-user data folder>/LED-Q7200.log"))
                          .arg(Logging::kDefaultMaxBytes),
                      QStringLiteral("FILE")});
}

// --help and --version are answered without a display.
bool wantsTextOnly(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        for (const char *option : {"--help", "-h", "--help-all", "-?", "--version", "-v"})
            if (std::strcmp(argv[i], option) == 0)
                return true;
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    StartupTrace::mark("main");
    QCoreApplication::setApplicationName(QStringLiteral("LED-Q7200"));
    QCoreApplication::setApplicationVersion(QStringLiteral(Q7_VERSION));
    if (wantsTextOnly(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        describe(parser);
        parser.process(app);  // prints and exits
        return 0;
    }

    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QCoreApplication::setAttribute(Qt::AA_X11InitThreads);
    QT_WARNING_POP
    QApplication app(argc, argv);
    StartupTrace::mark("application");
    {
        // Qt's own options (-platform, -style ...) are gone by now.
        QCommandLineParser parser;
        describe(parser);
        if (!parser.parse(app.arguments())) {
            std::fprintf(stderr, "LED-Q7200: %s\nTry 'LED-Q7200 --help'.\n", qPrintable(parser.errorText()));
            return 2;
        }
        const QString file = parser.isSet(QStringLiteral("log-file")) ? parser.value(QStringLiteral("log-file"))
                                                                        : Logging::defaultPath();
        if (!Logging::install(file, parser.value(QStringLiteral("log"))))
            std::fprintf(stderr, "LED-Q7200: cannot write the log file %s\n", qPrintable(file));
    }
    StartupTrace::mark("command line, log");
    initAppResources();
    VideoCommon::setPluginPath(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));

    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *screen = screens.isEmpty() ? nullptr : screens.first();

    MainWindow window;
    StartupTrace::mark("main window");
    if (screen) {
        const QRect area = screen->geometry();
        window.move((area.width() - window.width()) / 2, (area.height() - window.height()) / 2);
    }
    window.show();
    StartupTrace::mark("shown");
    return app.exec();
}
