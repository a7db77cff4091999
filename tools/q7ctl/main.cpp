// q7ctl: the LED-Q7200 console's engine on the command line.
//
//   q7ctl search [--adapter IP] [--json]
//   q7ctl dump IP [--flat] [--names] [--project FILE]
//   q7ctl apply IP FILE.MPrj
//   q7ctl diff IP FILE.MPrj | q7ctl diff A.MPrj B.MPrj [--json]
//   q7ctl layer IP N --on|--off|--rect X,Y,W,H|--source INPUT[:HALF]
//   q7ctl preset IP save|load|clear SLOT
//   q7ctl take IP | freeze IP on|off | brightness IP LEVEL | mode IP MODE
//   q7ctl watch IP
//   q7ctl serve [--http PORT] [--osc PORT] [--bind ADDR]
//
// Exit status: 0 when every command was acknowledged, 1 when the processor
// did not acknowledge or answer (what was lost is named on stderr), 2 for a
// usage error or a value the processor's rules refuse (nothing was sent), 3
// for a local error (no adapter on the processor's network, a socket or file
// that cannot be opened).
#include "CtlCommands.h"

#include <QCoreApplication>
#include "model/MData.h"

#include <QMetaType>

#include <cstdio>
#include <cstring>

namespace {

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The remote control's information lines (every request with who sent
    // it) are what "q7ctl serve" is watched by.
    const bool remote = type == QtInfoMsg && context.category && std::strcmp(context.category, "q7.remote") == 0;
    if ((type == QtDebugMsg || type == QtInfoMsg) && !Ctl::g_verbose && !remote)
        return;
    QString text = message;
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void overview(FILE *to)
{
    std::fprintf(to, "Usage: q7ctl COMMAND [options] [arguments]\n"
                     "Drives LED-Q7200 processors from scripts and show-control systems.\n\nCommands:\n");
    int count = 0;
    const Ctl::SubCommand *commands = Ctl::subCommands(&count);
    for (int i = 0; i < count; ++i)
        std::fprintf(to, "  %-11s %s\n", commands[i].name, commands[i].summary);
    std::fprintf(to, "\n'q7ctl COMMAND --help' describes a command and its options.\n\n"
                     "Exit status:\n"
                     "  0  every command was acknowledged (or every answer arrived)\n"
                     "  1  the processor did not acknowledge or answer; what was lost is named\n"
                     "  2  usage error, or a value outside its range or refused by the processor's\n"
                     "     rules; nothing was sent\n"
                     "  3  local error: no adapter on the processor's network, a socket or file\n"
                     "     that cannot be opened or written\n");
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(messageHandler);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("q7ctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(Q7_VERSION));
    qRegisterMetaType<BYTE *>("BYTE*");

    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        overview(stderr);
        return Ctl::Usage;
    }
    QString command = args.takeFirst();
    if (command == QLatin1String("help") && !args.isEmpty()) {
        command = args.takeFirst();  // "q7ctl help dump" is "q7ctl dump --help"
        args = QStringList{QStringLiteral("--help")};
    } else if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        overview(stdout);
        return Ctl::Ok;
    }
    if (command == QLatin1String("--version")) {
        std::printf("q7ctl %s\n", Q7_VERSION);
        return Ctl::Ok;
    }
    int count = 0;
    const Ctl::SubCommand *commands = Ctl::subCommands(&count);
    for (int i = 0; i < count; ++i)
        if (command == QLatin1String(commands[i].name))
            return commands[i].run(args);
    std::fprintf(stderr, "q7ctl: unknown command '%s'\n\n", command.toLocal8Bit().constData());
    overview(stderr);
    return Ctl::Usage;
}
