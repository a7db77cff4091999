#include "widgets/AppResources.h"
#include "shell/MainWindow.h"
#include "widgets/StartupTrace.h"
#include "files/AppConfig.h"
#include "files/LogFile.h"
#include "remote/RemoteService.h"
#include "video/VideoCommon.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "The LED-Q7200 console: finds LED-Q7200 video-wall processors on the local networks, reads a\n"
        "processor's whole configuration and edits it live. Without options it opens its window\n"
        "(without a display it says so and ends with status 1; -platform offscreen runs it without\n"
        "one). q7ctl does the same from the command line.\n"
        "\n"
        "Files:\n"
        "  ~/.config/LED-Q7200/Config_tsr4.xml  the project opened last and the language, for\n"
        "                                       the next start (one per user)\n"
        "  ~/.local/share/LED-Q7200/LED-Q7200.log  the log, with LED-Q7200.log.1 before it\n"
        "  PRO.xml  a project opened at start when none was opened before: in the configuration\n"
        "           folder above, or beside the program"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QStringLiteral("log"),
                      QStringLiteral("What the log writes, in the QT_LOGGING_RULES syntax with ';' between rules,\n"
                                     "for example \"q7.*.debug=false;q7.protocol.debug=true\". Categories: q7.protocol,\n"
                                     "q7.discovery, q7.files, q7.usb, q7.video, q7.ui, q7.remote. QT_LOGGING_RULES has the\n"
                                     "last word.\n"
                                     "The terminal shows warnings and errors only; debug and information lines go to\n"
                                     "the log file."),
                      QStringLiteral("RULES")});
    parser.addOption({QStringLiteral("verbose"),
                      QStringLiteral("Print every line of the log on the terminal too.")});
    parser.addOption({QStringLiteral("remote-http"),
                      QStringLiteral("Turn the remote control on for this run, HTTP/JSON and its WebSocket events on\n"
                                     "PORT (docs/remote-control.md; the MISC. page keeps the lasting settings)."),
                      QStringLiteral("PORT")});
    parser.addOption({QStringLiteral("remote-osc"),
                      QStringLiteral("Turn the remote control on for this run, OSC over UDP on PORT."),
                      QStringLiteral("PORT")});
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

constexpr char kNoDisplay[] = "LED-Q7200: No display: set DISPLAY or use -platform offscreen\n";

// The platform Qt will use: -platform NAME (or -platform=NAME), else
// QT_QPA_PLATFORM, else Qt's default ("xcb" here); without its options.
QByteArray platformName(int argc, char *argv[])
{
    QByteArray name = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if ((a == "-platform" || a == "--platform") && i + 1 < argc)
            name = argv[i + 1];
        else if (a.startsWith("-platform=") || a.startsWith("--platform="))
            name = a.mid(a.indexOf('=') + 1);
    }
    return name.split(':').value(0);
}

// While the QApplication is made: a fatal message now is the platform
// plugin failing (no X server at DISPLAY, say), which Qt ends with an abort.
QtMessageHandler g_beforeApplication = nullptr;
void applicationMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (g_beforeApplication)
            g_beforeApplication(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n%s", qPrintable(message), kNoDisplay);
    std::_Exit(1);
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

#if defined(__GLIBC__)
    // Without TZ the C library asks the file system about the local zone on
    // every local-time conversion, and Qt converts a file time for every
    // picture a style sheet names: naming the zone the library would read
    // anyway spares hundreds of those at start (an explicit TZ is kept).
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif

    const QByteArray platform = platformName(argc, argv);
    if ((platform.isEmpty() || platform == "xcb") && qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }

    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QCoreApplication::setAttribute(Qt::AA_X11InitThreads);
    QT_WARNING_POP
    // Every picture is painted in the raster (the preview too): a window
    // able to hold OpenGL children would load the GL driver (and with a
    // software driver its compiler) before the first paint.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    g_beforeApplication = qInstallMessageHandler(applicationMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(g_beforeApplication);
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
        // Debug lines (sent commands, heartbeats) stay in the log file.
        Logging::setTerminalLevel(parser.isSet(QStringLiteral("verbose")) ? QtDebugMsg : QtWarningMsg);
    }
    // The remote control: the settings of the MISC. page, or this run's ports.
    AppConfig::RemoteSettings remote = AppConfig::readRemoteSettings();
    {
        QCommandLineParser parser;
        describe(parser);
        parser.parse(app.arguments());
        for (const char *name : {"remote-http", "remote-osc"}) {
            if (!parser.isSet(QLatin1String(name)))
                continue;
            bool ok = false;
            const int port = parser.value(QLatin1String(name)).toInt(&ok);
            if (!ok || port < 1 || port > 65535) {
                std::fprintf(stderr, "LED-Q7200: --%s: '%s' is not a port 1-65535\n", name,
                             qPrintable(parser.value(QLatin1String(name))));
                return 2;
            }
            remote.enabled = true;
            (std::strcmp(name, "remote-http") == 0 ? remote.httpPort : remote.oscPort) = port;
        }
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
    if (remote.enabled) {
        QString error;
        if (!RemoteService::instance()->applySettings(remote, &error))
            std::fprintf(stderr, "LED-Q7200: the remote control did not start: %s\n", qPrintable(error));
    }
    return app.exec();
}
