#include "CtlCommands.h"

#include "AnswerNames.h"
#include "CtlSession.h"
#include "SimFields.h"
#include "files/ProjectFile.h"
#include "protocol/Framing.h"
#include "protocol/MiddleHandler.h"
#include "transport/CoreBroadcastUdp.h"
#include "transport/CoreNetWorkUDP.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Ctl {

bool g_verbose = false;

namespace {

constexpr int kDefaultTimeoutS = 15;  // the queue gives a command up after about 12 s
// Search timing of the destination page: the search frame half a second
// after the socket opens, the report step 3 s later, 4 s per adapter.
constexpr int kSearchDelayMs = 500;
constexpr int kSearchPerAdapterMs = 4000;
constexpr uint16_t kSearchLocalPort = 61215;
// A processor is off line after two silent 6-s periods.
constexpr int kOfflineAfterMs = 12000;

// Discovery answer payload: [0] 2, [1] 13, [2] kind, [3-8] MAC.
constexpr uint16_t kCodeSearch = 0x8080;
constexpr uint16_t kCodeAnnounce = 0x8081;
// Status answer payload: [6] sync lock, [7] HDR.
constexpr uint16_t kCodeStatus = 0x012C;
constexpr uint16_t kCodeQuietStatus = 0x0500;

void out(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void err(const QString &text)
{
    std::fprintf(stderr, "q7ctl: %s\n", text.toUtf8().constData());
}

QString macText(const uint8_t *mac)
{
    return QString::asprintf("%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

bool isIpv4(const QString &text)
{
    QHostAddress a;
    return a.setAddress(text) && a.protocol() == QAbstractSocket::IPv4Protocol && text.count('.') == 3;
}

// The options every sub-command has, and the parse with its outcomes.
struct Cli {
    QCommandLineParser parser;
    QCommandLineOption timeout{"timeout", "Give up after SECONDS (default 15).", "SECONDS",
                               QString::number(kDefaultTimeoutS)};
    QCommandLineOption adapter{"adapter", "Local address of the adapter to use (default: the one on the "
                                          "processor's network).",
                               "IP"};
    QCommandLineOption verbose{{"v", "verbose"}, "Engine log lines on the standard error."};
    QString usage;
    int timeoutMs = kDefaultTimeoutS * 1000;
    int exit = Ok;

    Cli(const QString &usageLine, const QString &description) : usage(usageLine)
    {
        parser.setApplicationDescription(description);
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addHelpOption();
        parser.addOption(timeout);
        parser.addOption(adapter);
        parser.addOption(verbose);
    }

    QString help() const
    {
        QString text = parser.helpText();
        // Qt's first line names no sub-command: put ours in its place.
        text = text.mid(text.indexOf('\n') + 1);
        return QStringLiteral("Usage: ") + usage + QLatin1Char('\n') + text;
    }

    // False when the sub-command must end now with `exit` (help or a usage
    // error). positionalCount: the exact number of positional arguments.
    bool parse(const QStringList &args, int positionalCount)
    {
        if (!parser.parse(QStringList{QStringLiteral("q7ctl")} + args))
            return usageError(parser.errorText());
        if (parser.isSet(QStringLiteral("help"))) {
            out(help());
            exit = Ok;
            return false;
        }
        g_verbose = parser.isSet(verbose);
        bool ok = false;
        const double seconds = parser.value(timeout).toDouble(&ok);
        if (!ok || seconds <= 0 || seconds > 86400)
            return usageError(QStringLiteral("--timeout: '%1' is not a number of seconds").arg(parser.value(timeout)));
        timeoutMs = int(seconds * 1000);
        if (parser.isSet(adapter) && !isIpv4(parser.value(adapter)))
            return usageError(QStringLiteral("--adapter: '%1' is not an IPv4 address").arg(parser.value(adapter)));
        if (positionalCount >= 0 && parser.positionalArguments().size() != positionalCount)
            return usageError(parser.positionalArguments().size() < positionalCount ? QStringLiteral("missing arguments")
                                                                                    : QStringLiteral("too many arguments"));
        if (positionalCount > 0 && !isIpv4(parser.positionalArguments().first()))
            return usageError(QStringLiteral("'%1' is not an IPv4 address").arg(parser.positionalArguments().first()));
        return true;
    }

    bool usageError(const QString &message)
    {
        err(message);
        std::fprintf(stderr, "Usage: %s\nTry 'q7ctl %s --help'.\n", usage.toUtf8().constData(),
                     usage.section(' ', 1, 1).toUtf8().constData());
        exit = Usage;
        return false;
    }

    QString arg(int i) const { return parser.positionalArguments().value(i); }
};

// Opens the session with the processor named by the first argument.
bool openSession(CtlSession &session, const Cli &cli)
{
    QString error;
    if (!session.connectTo(cli.arg(0), cli.parser.value(cli.adapter), &error)) {
        err(error);
        return false;
    }
    return true;
}

int reportLost(const CtlSession &session, const QStringList &lost)
{
    err(QStringLiteral("%1 did not acknowledge %2 command(s): %3")
            .arg(session.target())
            .arg(lost.size())
            .arg(lost.join(QStringLiteral(", "))));
    return NotAcknowledged;
}

int finish(CtlSession &session)
{
    QStringList lost;
    if (!session.waitAcknowledged(&lost))
        return reportLost(session, lost);
    return Ok;
}

bool inquire(CtlSession &session)
{
    QElapsedTimer clock;
    clock.start();
    QString error;
    if (!session.inquire(&error)) {
        err(error);
        return false;
    }
    if (g_verbose)
        std::fprintf(stderr, "q7ctl: configuration of %s read in %lld ms (%d answers)\n",
                     qPrintable(session.target()), clock.elapsed(), session.answers());
    return true;
}

const char *modeName(int mode)
{
    switch (mode) {
    case MOSAIC_MODE: return "mosaic";
    case SWITCHER_MODE: return "switching";
    case BACKUP_MODE: return "backup";
    default: return "unknown";
    }
}

// ---- search ---------------------------------------------------------------

int runSearch(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl search [--adapter IP] [--json]"),
            QStringLiteral("Lists the processors on the local networks (address, MAC, kind, Ethernet-output board),\n"
                           "with the discovery and address-clash rules of the console: a processor whose address\n"
                           "clashes is given a free one and listed once it confirms it."));
    QCommandLineOption json("json", "One JSON array on the standard output.");
    cli.parser.addOption(json);
    if (!cli.parse(args, 0))
        return cli.exit;

    QStringList adapters;
    if (cli.parser.isSet(cli.adapter)) {
        adapters << cli.parser.value(cli.adapter);
    } else {
        for (const QHostAddress &a : QNetworkInterface::allAddresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
                adapters << a.toString();
        if (adapters.isEmpty())
            adapters << QStringLiteral("127.0.0.1");
    }

    MiddleHandler *engine = GetMiddleHandler();
    QHash<QString, int> kindOfMac;  // from the answers themselves
    QObject::connect(engine->broadcastChannel(), &CoreBroadcastUdp::sigBroadcastReadData, engine,
                     [&kindOfMac](const QByteArray &datagram, const QString &) {
                         Framing::scanNetwork(reinterpret_cast<const uint8_t *>(datagram.constData()),
                                              int(datagram.size()), [&](const uint8_t *p, uint16_t code, int) {
                                                  if ((code == kCodeSearch || code == kCodeAnnounce) && p[0] == 2
                                                      && p[1] == 13)
                                                      kindOfMac.insert(macText(p + 3), p[2]);
                                              });
                     });
    struct Found {
        QString ip, mac, board, adapter;
    };
    QList<Found> found;
    QString adapter;
    QObject::connect(engine, &MiddleHandler::SigMachineIPEvent, engine,
                     [&](const QString &ip, BYTE *mac, const QString &board) {
                         if (ip.isEmpty() || !mac)
                             return;
                         const QString m = macText(mac);
                         for (Found &f : found)
                             if (f.mac == m) {
                                 f = {ip, m, board, adapter};
                                 return;
                             }
                         found.append({ip, m, board, adapter});
                     });

    for (const QString &a : adapters) {
        adapter = a;
        if (!engine->beginSearch(a, kSearchLocalPort)) {
            err(QStringLiteral("cannot open UDP %1:%2 (is the console searching on this computer?)").arg(a).arg(kSearchLocalPort));
            continue;
        }
        QEventLoop loop;
        QTimer::singleShot(kSearchDelayMs, engine, [engine, a] {
            const QStringList parts = a.split('.');
            uint8_t octets[4];
            for (int i = 0; i < 4; ++i)
                octets[i] = uint8_t(parts.value(i).toUInt());
            engine->SendCommand(octets, SEND_SEARCHCMD);
            engine->setSearchAdapterIp(a);
        });
        QTimer::singleShot(kSearchPerAdapterMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    engine->broadcastChannel()->close();

    if (cli.parser.isSet(json)) {
        QJsonArray list;
        for (const Found &f : found)
            list.append(QJsonObject{{"ip", f.ip},
                                    {"mac", f.mac},
                                    {"kind", kindOfMac.value(f.mac, -1)},
                                    {"board", f.board},
                                    {"adapter", f.adapter}});
        out(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)));
    } else {
        for (const Found &f : found)
            out(QStringLiteral("%1  %2  kind %3  board %4\n")
                    .arg(f.ip, -15)
                    .arg(f.mac)
                    .arg(kindOfMac.value(f.mac, -1))
                    .arg(f.board.isEmpty() ? QStringLiteral("-") : f.board));
    }
    if (found.isEmpty()) {
        err(QStringLiteral("no processor answered on %1").arg(adapters.join(QStringLiteral(", "))));
        return NotAcknowledged;
    }
    return Ok;
}

// ---- dump -------------------------------------------------------------------

int runDump(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl dump IP [--json | --project FILE]"),
            QStringLiteral("Reads the whole configuration of the processor at IP (the console's full inquiry) and\n"
                           "writes it as JSON with the model's field names (default), or as a project file."));
    QCommandLineOption json("json", "JSON on the standard output (the default).");
    QCommandLineOption project("project", "Write a project file (.MPrj) instead.", "FILE");
    cli.parser.addOption(json);
    cli.parser.addOption(project);
    cli.parser.addPositionalArgument("IP", "Address of the processor.");
    if (!cli.parse(args, 1))
        return cli.exit;
    if (cli.parser.isSet(json) && cli.parser.isSet(project)) {
        cli.usageError(QStringLiteral("--json and --project exclude each other"));
        return cli.exit;
    }
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli) || !inquire(session))
        return NotAcknowledged;
    if (cli.parser.isSet(project)) {
        const QString path = cli.parser.value(project);
        if (!ProjectFile::save(path, session.model())) {
            err(QStringLiteral("cannot write %1").arg(path));
            return NotAcknowledged;
        }
    } else {
        out(QString::fromUtf8(simFieldJson(session.model())));
    }
    return Ok;
}

// ---- apply ------------------------------------------------------------------

int runApply(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl apply IP FILE.MPrj"),
            QStringLiteral("Sends the whole configuration of a project file to the processor at IP, as the\n"
                           "console's \"Send Data To Destination\" does (system settings, then the batches of\n"
                           "crops, outputs, layers and tasks), and waits for every acknowledgement. The\n"
                           "processor's configuration is read first: what the file does not hold is kept."));
    cli.parser.addPositionalArgument("IP", "Address of the processor.");
    cli.parser.addPositionalArgument("FILE", "Project file.");
    if (!cli.parse(args, 2))
        return cli.exit;
    const QString path = cli.arg(1);
    if (!QFile::exists(path)) {
        cli.usageError(QStringLiteral("no such file: %1").arg(path));
        return cli.exit;
    }
    MData probe;
    if (!ProjectFile::open(path, probe)) {
        cli.usageError(QStringLiteral("cannot read the project file %1").arg(path));
        return cli.exit;
    }
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli))
        return NotAcknowledged;
    // The file over the processor's own configuration: what the file does
    // not hold is sent back as the processor has it, not as zeros.
    if (!inquire(session))
        return NotAcknowledged;
    MData project = session.model();
    if (!ProjectFile::open(path, project)) {
        err(QStringLiteral("cannot read the project file %1").arg(path));
        return Usage;
    }
    session.send(SEND_SYSCFGCMD, &project);
    for (int kind : {BATCH_CROPS, BATCH_OUTPUTS, BATCH_LAYERS, BATCH_TASKS})
        session.sendBatch(project, kind);
    return finish(session);
}

// ---- layer ------------------------------------------------------------------

int runLayer(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl layer IP N [--on | --off] [--source INPUT[:HALF]] [--rect X,Y,W,H]"),
            QStringLiteral("Edits layer N (from 0) of the layer set of the processor's working mode (mosaic 0-3,\n"
                           "switching 0-2 of the program group, backup 0-1) as the layer panel does. INPUT is an\n"
                           "input port 0-5 with its sub-source HALF (default 0), or 6 and 7 for the tiles 0 and 1."));
    QCommandLineOption on("on", "Show the layer.");
    QCommandLineOption off("off", "Hide the layer.");
    QCommandLineOption source("source", "Input shown by the layer.", "INPUT[:HALF]");
    QCommandLineOption rect("rect", "Position and size in output pixels.", "X,Y,W,H");
    cli.parser.addOptions({on, off, source, rect});
    cli.parser.addPositionalArgument("IP", "Address of the processor.");
    cli.parser.addPositionalArgument("N", "Layer number.");
    if (!cli.parse(args, 2))
        return cli.exit;
    bool ok = false;
    const int layer = cli.arg(1).toInt(&ok);
    if (!ok || layer < 0) {
        cli.usageError(QStringLiteral("'%1' is not a layer number").arg(cli.arg(1)));
        return cli.exit;
    }
    if (cli.parser.isSet(on) && cli.parser.isSet(off)) {
        cli.usageError(QStringLiteral("--on and --off exclude each other"));
        return cli.exit;
    }
    if (!cli.parser.isSet(on) && !cli.parser.isSet(off) && !cli.parser.isSet(source) && !cli.parser.isSet(rect)) {
        cli.usageError(QStringLiteral("nothing to change: give --on, --off, --source or --rect"));
        return cli.exit;
    }
    int input = -1, half = 0;
    if (cli.parser.isSet(source)) {
        const QStringList parts = cli.parser.value(source).split(':');
        bool okInput = false, okHalf = true;
        input = parts.value(0).toInt(&okInput);
        if (parts.size() > 1)
            half = parts.value(1).toInt(&okHalf);
        if (parts.size() > 2 || !okInput || !okHalf || input < 0 || input >= kInputCount + kTileCount || half < 0
            || half >= kSubSourceCount || (input >= kInputCount && parts.size() > 1)) {
            cli.usageError(QStringLiteral("--source: '%1' is not INPUT (0-7) or INPUT:HALF (0-5:0-2)")
                               .arg(cli.parser.value(source)));
            return cli.exit;
        }
    }
    int r[4] = {};
    if (cli.parser.isSet(rect)) {
        const QStringList parts = cli.parser.value(rect).split(',');
        bool all = parts.size() == 4;
        for (int i = 0; all && i < 4; ++i)
            r[i] = parts[i].trimmed().toInt(&all);
        if (!all || r[2] <= 0 || r[3] <= 0) {
            cli.usageError(QStringLiteral("--rect: '%1' is not X,Y,W,H with a positive size").arg(cli.parser.value(rect)));
            return cli.exit;
        }
    }

    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli) || !inquire(session))
        return NotAcknowledged;
    MData &m = session.model();
    const int group = m.SYSTEMWORK == SWITCHER_MODE ? 1 : 0;
    M_LayerCfg *l = layerOf(m, m.SYSTEMWORK, group, layer);
    if (!l) {
        err(QStringLiteral("the %1 mode has no layer %2 (layers 0-%3)")
                .arg(QString::fromLatin1(modeName(m.SYSTEMWORK)))
                .arg(layer)
                .arg(layerCountOf(m.SYSTEMWORK) - 1));
        return Usage;
    }
    auto sendSub = [&](uint8_t sub) {
        const uint8_t extra[2] = {sub, uint8_t(layer)};
        session.send(SEND_LAYERCMD, l, extra);
    };
    if (cli.parser.isSet(on) || cli.parser.isSet(off)) {
        l->LAYERONOFF = cli.parser.isSet(on) ? 1 : 0;
        sendSub(0);
    }
    if (input >= 0) {
        l->LAYERTILEENABLE = input >= kInputCount ? 1 : 0;
        if (input >= kInputCount) {
            l->LAYERTID = uint8_t(input - kInputCount);
        } else {
            l->LAYERGID = uint8_t(input);
            l->LAYERAID = uint8_t(half);
        }
        sendSub(1);
    }
    if (cli.parser.isSet(rect)) {
        l->LAYERHS = r[0];
        l->LAYERVS = r[1];
        l->LAYERHACT = r[2];
        l->LAYERVACT = r[3];
        sendSub(3);
    }
    return finish(session);
}

// ---- preset, take, freeze, brightness, mode ---------------------------------------

int runPreset(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl preset IP save|load|clear SLOT"),
            QStringLiteral("Saves the current picture into preset SLOT (0-19), loads it, or clears it\n"
                           "(SLOT \"all\" clears every preset)."));
    cli.parser.addPositionalArgument("IP", "Address of the processor.");
    cli.parser.addPositionalArgument("ACTION", "save, load or clear.");
    cli.parser.addPositionalArgument("SLOT", "Preset slot 0-19.");
    if (!cli.parse(args, 3))
        return cli.exit;
    const QString action = cli.arg(1);
    if (action != "save" && action != "load" && action != "clear") {
        cli.usageError(QStringLiteral("'%1' is not save, load or clear").arg(action));
        return cli.exit;
    }
    const bool all = cli.arg(2) == "all";
    bool ok = false;
    const int slot = cli.arg(2).toInt(&ok);
    if (all ? action != "clear" : (!ok || slot < 0 || slot >= kPresetSlots)) {
        cli.usageError(QStringLiteral("'%1' is not a preset slot 0-%2").arg(cli.arg(2)).arg(kPresetSlots - 1));
        return cli.exit;
    }
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli))
        return NotAcknowledged;
    const uint8_t index = uint8_t(slot);
    if (all)
        session.send(SEND_PRESETCLEARALLCMD);
    else if (action == "save")
        session.send(SEND_PRESETSAVECMD, &index);
    else if (action == "load")
        session.send(SEND_PRESETLOADCMD, &index);
    else
        session.send(SEND_PRESETCLEARCMD, &index);
    return finish(session);
}

int runTake(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl take IP"),
            QStringLiteral("Takes the preview to the program (the console's TAKE)."));
    cli.parser.addPositionalArgument("IP", "Address of the processor.");
    if (!cli.parse(args, 1))
        return cli.exit;
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli))
        return NotAcknowledged;
    session.send(SEND_TAKECMD);
    return finish(session);
}

int runFreeze(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl freeze IP on|off"),
            QStringLiteral("Freezes or unfreezes the output picture. The processor toggles its freeze, so its\n"
                           "state is read first and nothing is sent when it already is as asked."));
    cli.parser.addPositionalArgument("IP", "Address of the processor.");
    cli.parser.addPositionalArgument("STATE", "on or off.");
    if (!cli.parse(args, 2))
        return cli.exit;
    if (cli.arg(1) != "on" && cli.arg(1) != "off") {
        cli.usageError(QStringLiteral("'%1' is not on or off").arg(cli.arg(1)));
        return cli.exit;
    }
    const int wanted = cli.arg(1) == "on" ? 1 : 0;
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli) || !inquire(session))
        return NotAcknowledged;
    if ((session.model().FREEZE != 0) == (wanted != 0))
        return Ok;
    bool answered = false;
    QObject::connect(session.engine(), &MiddleHandler::SigUIRefreshFreeze, &session, [&answered] { answered = true; });
    session.send(SEND_FREEZECMD);
    const int status = finish(session);
    if (status != Ok)
        return status;
    // The toggle is acknowledged; its answer tells the state it reached.
    session.waitUntil([&] { return answered; });
    if (answered && (session.model().FREEZE != 0) != (wanted != 0)) {
        err(QStringLiteral("%1 reports freeze %2").arg(session.target(), session.model().FREEZE ? "on" : "off"));
        return NotAcknowledged;
    }
    return Ok;
}

int runBrightness(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl brightness IP LEVEL"),
            QStringLiteral("Sets the overall brightness level (0-255) of the processor; its other system\n"
                           "settings are read first and sent back unchanged."));
    cli.parser.addPositionalArgument("IP", "Address of the processor.");
    cli.parser.addPositionalArgument("LEVEL", "Brightness level 0-255.");
    if (!cli.parse(args, 2))
        return cli.exit;
    bool ok = false;
    const int level = cli.arg(1).toInt(&ok);
    if (!ok || level < 0 || level > 255) {
        cli.usageError(QStringLiteral("'%1' is not a brightness level 0-255").arg(cli.arg(1)));
        return cli.exit;
    }
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli) || !inquire(session))
        return NotAcknowledged;
    session.model().BRIGHTLEVEL = level;
    session.send(SEND_SYSCFGCMD, &session.model());
    return finish(session);
}

int runMode(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl mode IP mosaic|switching|backup"),
            QStringLiteral("Switches the processor's working mode; its other system settings are read first and\n"
                           "sent back unchanged."));
    cli.parser.addPositionalArgument("IP", "Address of the processor.");
    cli.parser.addPositionalArgument("MODE", "mosaic, switching or backup.");
    if (!cli.parse(args, 2))
        return cli.exit;
    const QHash<QString, int> modes{{"mosaic", MOSAIC_MODE}, {"switching", SWITCHER_MODE}, {"backup", BACKUP_MODE}};
    if (!modes.contains(cli.arg(1))) {
        cli.usageError(QStringLiteral("'%1' is not mosaic, switching or backup").arg(cli.arg(1)));
        return cli.exit;
    }
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli) || !inquire(session))
        return NotAcknowledged;
    session.model().SYSTEMWORK = modes.value(cli.arg(1));
    session.send(SEND_SYSCFGCMD, &session.model());
    return finish(session);
}

// ---- watch ------------------------------------------------------------------

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

int runWatch(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl watch IP [--count N]"),
            QStringLiteral("Prints one JSON line per answer of the processor at IP (its periodic status answers\n"
                           "with sync lock and HDR state, and every other answer by name) until interrupted.\n"
                           "After 12 s without an answer an \"offline\" line follows, and \"online\" when it is back.\n"
                           "--timeout is the wait for the acknowledgement of the console's address."));
    QCommandLineOption count("count", "Stop after N answer lines.", "N");
    cli.parser.addOption(count);
    cli.parser.addPositionalArgument("IP", "Address of the processor.");
    if (!cli.parse(args, 1))
        return cli.exit;
    int maxLines = -1;
    if (cli.parser.isSet(count)) {
        bool ok = false;
        maxLines = cli.parser.value(count).toInt(&ok);
        if (!ok || maxLines <= 0) {
            cli.usageError(QStringLiteral("--count: '%1' is not a positive number").arg(cli.parser.value(count)));
            return cli.exit;
        }
    }
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli))
        return NotAcknowledged;

    QEventLoop loop;
    int lines = 0;
    int status = Ok;
    bool online = true;
    QTimer silence;
    silence.setSingleShot(true);
    auto print = [&](QJsonObject line) {
        line.insert("time", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        line.insert("ip", session.target());
        out(QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
    };
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] {
        online = false;
        print(QJsonObject{{"event", "offline"}});
    });
    // Connected after the engine: the answers are in the model when we print.
    QObject::connect(session.engine()->commandChannel(), &CoreNetWorkUDP::sigReadData, &loop,
                     [&](const QByteArray &datagram, const QString &ip) {
                         if (ip != session.target())
                             return;
                         Framing::scanNetwork(
                             reinterpret_cast<const uint8_t *>(datagram.constData()), int(datagram.size()),
                             [&](const uint8_t *p, uint16_t code, int) {
                                 if (maxLines >= 0 && lines >= maxLines)
                                     return;
                                 if (!online) {
                                     online = true;
                                     print(QJsonObject{{"event", "online"}});
                                 }
                                 silence.start(kOfflineAfterMs);
                                 QJsonObject line{{"code", QString::asprintf("0x%04X", code)}};
                                 const char *name = answerName(code);
                                 line.insert("answer", name ? QString::fromLatin1(name) : QStringLiteral("unknown"));
                                 if (code == kCodeStatus || code == kCodeQuietStatus) {
                                     line.insert("syncLock", p[6]);
                                     line.insert("hdr", p[7]);
                                 }
                                 print(line);
                                 if (maxLines >= 0 && ++lines >= maxLines)
                                     loop.quit();
                             });
                     });

    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        err(QStringLiteral("cannot watch for interrupts"));
        return NotAcknowledged;
    }
    QSocketNotifier interrupt(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&interrupt, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // The processor sends its status answers to the console it knows.
    session.send(SEND_HOSTIPCMD);
    silence.start(kOfflineAfterMs);
    QTimer::singleShot(0, &loop, [&] {
        QStringList lost;
        if (!session.waitAcknowledged(&lost)) {
            reportLost(session, lost);
            status = NotAcknowledged;
            loop.quit();
        }
    });
    loop.exec();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return status;
}

const SubCommand kSubCommands[] = {
    {"search", "list the processors on the local networks", runSearch},
    {"dump", "read a processor's whole configuration (JSON or project file)", runDump},
    {"apply", "send a project file's whole configuration", runApply},
    {"layer", "show, hide, move or re-source a layer", runLayer},
    {"preset", "save, load or clear a preset", runPreset},
    {"take", "take the preview to the program", runTake},
    {"freeze", "freeze or unfreeze the output", runFreeze},
    {"brightness", "set the brightness level", runBrightness},
    {"mode", "switch the working mode", runMode},
    {"watch", "print the processor's status answers as JSON lines", runWatch},
};

} // namespace

const SubCommand *subCommands(int *count)
{
    *count = int(sizeof kSubCommands / sizeof kSubCommands[0]);
    return kSubCommands;
}

} // namespace Ctl
