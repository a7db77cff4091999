// q7ctl serve: the console's remote control without its window. Finds the
// processors (the console's search, or the addresses given), tells each one
// where the console is, and serves HTTP/WebSocket and OSC until SIGINT or
// SIGTERM.
#include "CtlCommands.h"
#include "CtlSession.h"

#include "files/AppConfig.h"
#include "protocol/CommandCatalogue.h"
#include "protocol/MiddleHandler.h"
#include "remote/RemoteService.h"
#include "transport/CoreBroadcastUdp.h"
#include "transport/CoreNetWorkUDP.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Ctl {

namespace {

// The local UDP port the search binds on each adapter. When another program already holds it,
// beginSearch fails and that adapter gives no machines.
constexpr uint16_t kSearchLocalPort = 61215;
// The search command goes out this long after the search starts, and the loop waits
// kSearchPerAdapterMs in all, so answers have about 4000 - 500 = 3500 ms to arrive after the
// command.
constexpr int kSearchDelayMs = 500;
constexpr int kSearchPerAdapterMs = 4000;

// A pipe between the signal handler and the event loop: the handler writes one byte to end [1],
// and a QSocketNotifier on end [0] quits the loop in runServe. Both stay -1 until pipe2 succeeds.
int g_stopPipe[2] = {-1, -1};

// Does nothing but write one byte. The result is ignored: if the non-blocking pipe is full, a byte
// is already waiting to wake the loop.
void onStopSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_stopPipe[1], &c, 1);
}

void say(const QString &text)
{
    std::fprintf(stderr, "q7ctl serve: %s\n", text.toUtf8().constData());
}

// Besides parsing as IPv4, the text must hold exactly three dots. That gives four dotted parts for
// the octet split in searchOn.
bool isIpv4(const QString &text)
{
    QHostAddress a;
    return a.setAddress(text) && a.protocol() == QAbstractSocket::IPv4Protocol && text.count('.') == 3;
}

// The console's search on one adapter: the machines that answered.
QList<MachineEntry> searchOn(MiddleHandler *engine, const QString &adapter)
{
    // beginSearch binds kSearchLocalPort on this adapter. On failure the empty list makes the
    // caller count this adapter as one that got no answer.
    if (!engine->beginSearch(adapter, kSearchLocalPort)) {
        say(QStringLiteral("cannot search on %1 (UDP %2 is taken: is the console running here?)")
                .arg(adapter)
                .arg(kSearchLocalPort));
        return {};
    }
    QEventLoop loop;
    QTimer::singleShot(kSearchDelayMs, engine, [engine, adapter] {
        const QStringList parts = adapter.split('.');
        uint8_t octets[4];
        for (int i = 0; i < 4; ++i)
            octets[i] = uint8_t(parts.value(i).toUInt());
        engine->setSearchAdapterIp(adapter);
        engine->SendCommand(octets, SEND_SEARCHCMD);
    });
    // The loop ends only on this timer, not when answers stop, so each adapter costs the full
    // time. The result is whatever the engine's machine list holds at that moment.
    QTimer::singleShot(kSearchPerAdapterMs, &loop, &QEventLoop::quit);
    loop.exec();
    return engine->machineList();
}

} // namespace

// Checks every option before anything goes out, so a usage error returns Usage with nothing sent.
// Then it reads the token if HTTP needs one, finds the processors, opens the command channel and
// points each processor at it. It starts the service and waits for SIGINT or SIGTERM.
int runServe(const QStringList &args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves the remote control of the console without its window: HTTP/JSON with a WebSocket\n"
        "events stream, and OSC over UDP (docs/remote-control.md describes both). It finds the\n"
        "processors with the console's search (4 s per adapter) unless --processor names them,\n"
        "and runs until interrupted.\n"
        "\n"
        "It listens on 127.0.0.1 unless --bind gives other addresses. Beyond this computer HTTP\n"
        "wants \"Authorization: Bearer <token>\": the token is made on first use and kept in the\n"
        "console's settings file (readable by its owner alone), and OSC takes packets only from\n"
        "the senders given with --osc-sender. Every request is logged on the standard error with\n"
        "who sent it."));
    parser.addHelpOption();
    QCommandLineOption http("http", "HTTP port (default 7200; 0: no HTTP).", "PORT",
                            QString::number(RemoteService::kDefaultHttpPort));
    QCommandLineOption osc("osc", "OSC port (default 7201; 0: no OSC).", "PORT",
                           QString::number(RemoteService::kDefaultOscPort));
    QCommandLineOption bind("bind", "Address to listen on (repeat for more; default 127.0.0.1; 0.0.0.0 for all).",
                            "ADDR");
    QCommandLineOption processor("processor", "A processor's address, known without a search (repeat for more).",
                                 "IP");
    QCommandLineOption sender("osc-sender", "An OSC sender accepted beyond this computer: an address or a subnet "
                                            "such as 10.0.0.0/24 (repeat for more).", "ADDR");
    QCommandLineOption adapter("adapter", "Local address of the adapter that reaches the processors.", "IP");
    QCommandLineOption verbose({"v", "verbose"}, "Engine log lines on the standard error.");
    parser.addOptions({http, osc, bind, processor, sender, adapter, verbose});
    // QCommandLineParser takes the first element as the program name, so the sub-command's label
    // goes in front of args.
    QStringList argv{QStringLiteral("q7ctl serve")};
    argv << args;
    const QString usage = QStringLiteral("Usage: q7ctl serve [--http PORT] [--osc PORT] [--bind ADDR] [--processor IP]");
    auto usageError = [&](const QString &message) {
        std::fprintf(stderr, "q7ctl: %s\n%s\nTry 'q7ctl serve --help'.\n", qPrintable(message), qPrintable(usage));
        return int(Usage);
    };
    if (!parser.parse(argv))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        QString text = parser.helpText();
        // Drops the first line of Qt's help text, its own usage line, and prints the shorter usage
        // string in its place.
        text = text.mid(text.indexOf('\n') + 1);
        std::printf("%s\n%s", qPrintable(usage), qPrintable(text));
        return Ok;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("too many arguments"));
    g_verbose = parser.isSet(verbose);
    // A port must be an integer from 0 to 65535, and 0 turns that protocol off. Unset options
    // still parse, because their default values are the service's default ports.
    auto portOf = [&](const QCommandLineOption &o, quint16 *port) {
        bool ok = false;
        const int v = parser.value(o).toInt(&ok);
        if (!ok || v < 0 || v > 65535)
            return false;
        *port = quint16(v);
        return true;
    };
    RemoteService::Config config;
    if (!portOf(http, &config.httpPort))
        return usageError(QStringLiteral("--http: '%1' is not a port 0-65535").arg(parser.value(http)));
    if (!portOf(osc, &config.oscPort))
        return usageError(QStringLiteral("--osc: '%1' is not a port 0-65535").arg(parser.value(osc)));
    if (config.httpPort == 0 && config.oscPort == 0)
        return usageError(QStringLiteral("--http 0 and --osc 0 leave nothing to serve"));
    if (parser.isSet(bind)) {
        config.addresses.clear();
        for (const QString &v : parser.values(bind))
            config.addresses << v.split(',', Qt::SkipEmptyParts);
    }
    for (const QString &v : parser.values(sender))
        config.oscAllowed << v.split(',', Qt::SkipEmptyParts);
    // The senders are checked only when the addresses pass, so the user sees one problem at a
    // time.
    QString problem = RemoteService::checkAddresses(config.addresses);
    if (problem.isEmpty())
        problem = RemoteService::checkSenders(config.oscAllowed);
    if (!problem.isEmpty())
        return usageError(problem);
    QStringList processors;
    for (const QString &v : parser.values(processor)) {
        for (const QString &ip : v.split(',', Qt::SkipEmptyParts)) {
            if (!isIpv4(ip))
                return usageError(QStringLiteral("--processor: '%1' is not an IPv4 address").arg(ip));
            // Keeps QHostAddress's own text for the address rather than the text as typed.
            processors << QHostAddress(ip).toString();
        }
    }
    if (parser.isSet(adapter) && !isIpv4(parser.value(adapter)))
        return usageError(QStringLiteral("--adapter: '%1' is not an IPv4 address").arg(parser.value(adapter)));

    // Beyond this computer HTTP wants the token the console keeps.
    if (RemoteService::needsToken(config.addresses) && config.httpPort) {
        // The settings are the console's: look in its folder.
        const QString ownName = QCoreApplication::applicationName();
        // The settings path follows the application name, so the name is switched to reach the
        // console's settings file and restored afterwards.
        QCoreApplication::setApplicationName(QStringLiteral("LED-Q7200"));
        AppConfig::RemoteSettings remote = AppConfig::readRemoteSettings();
        // A missing token is made and written to the settings before it is used. If it cannot be
        // written, the run ends with LocalError and no service starts.
        if (remote.token.isEmpty()) {
            remote.token = RemoteService::newToken();
            if (!AppConfig::rememberRemoteSettings(remote)) {
                say(QStringLiteral("cannot keep the token in %1").arg(AppConfig::settingsPath()));
                return LocalError;
            }
            say(QStringLiteral("a new token was made"));
        }
        say(QStringLiteral("HTTP wants the token kept in %1 (TOKEN)").arg(AppConfig::settingsPath()));
        config.token = remote.token;
        QCoreApplication::setApplicationName(ownName);
    }

    MiddleHandler *engine = GetMiddleHandler();
    QList<MachineEntry> found;
    QString local = parser.value(adapter);
    // The search runs only when no --processor is given. It covers --adapter alone, or else every
    // non-loopback IPv4 address of this computer. Ethernet boards and machines that still need an
    // address are left out of the found list.
    if (processors.isEmpty()) {
        QStringList adapters;
        if (!local.isEmpty()) {
            adapters << local;
        } else {
            for (const QHostAddress &a : QNetworkInterface::allAddresses())
                if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
                    adapters << a.toString();
        }
        for (const QString &a : adapters) {
            const QList<MachineEntry> here = searchOn(engine, a);
            for (const MachineEntry &e : here)
                if (!e.isEthBoard && !e.needsIp)
                    found << e;
            // Unless --adapter fixed it, the first adapter that got any answer becomes the local
            // address of the command channel.
            if (!here.isEmpty() && local.isEmpty())
                local = a;
        }
        if (found.isEmpty())
            say(QStringLiteral("no processor answered the search; requests will find none"));
    }
    // Processors named with --processor are added as bare entries holding only their address.
    for (const QString &ip : processors) {
        MachineEntry e;
        e.IP = ip;
        found << e;
    }
    if (local.isEmpty() && !found.isEmpty())
        local = CtlSession::adapterFor(found.first().IP);
    if (local.isEmpty())
        local = QStringLiteral("127.0.0.1");
    if (!engine->commandChannel()->open(local, MiddleHandler::kProcessorPort)) {
        say(QStringLiteral("cannot open UDP %1:%2 (is the console running on this computer?)")
                .arg(local)
                .arg(MiddleHandler::kProcessorPort));
        return LocalError;
    }
    engine->setSearchAdapterIp(local);
    // The engine's machine list becomes exactly the found processors, replacing whatever the
    // search left there.
    engine->machineList() = found;
    // Every processor reports to this console from now on.
    for (const MachineEntry &e : found) {
        engine->SendCommand(nullptr, SEND_HOSTIPCMD, nullptr, e.IP);
        say(QStringLiteral("processor %1").arg(e.IP));
    }

    RemoteService service(engine);
    QString error;
    if (!service.start(config, &error)) {
        say(error);
        return LocalError;
    }
    // Only this line goes to stdout, flushed at once so a script reading the pipe sees it; all
    // other messages go to stderr.
    std::printf("listening on %s\n", qPrintable(service.endpoints().join(QStringLiteral(" "))));
    std::fflush(stdout);

    // The write end must not block, because the handler runs inside a signal. A signal that
    // arrives before the handlers below are installed still has its default action.
    if (::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        say(QStringLiteral("cannot watch for interrupts"));
        return LocalError;
    }
    QEventLoop loop;
    QSocketNotifier stop(g_stopPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
    loop.exec();
    // Default handlers come back before the service stops, so a second interrupt during shutdown
    // ends the process at once.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    service.stop();
    say(QStringLiteral("stopped"));
    return Ok;
}

} // namespace Ctl
