/*
 * These are q7ctl's sub-commands, one run function each, listed in kSubCommands and handed out
 * through subCommands. Nearly every run function follows the same steps: a Cli parses and checks
 * its arguments, a CtlSession opens to the processor named first, inquire reads the whole
 * configuration into the session's model, the model is edited, commands are queued, and finish
 * waits for every acknowledgement. The exit status follows where it stopped: Usage for argument
 * errors or refused edits, LocalError for local failures and refused files, NotAcknowledged when
 * the processor stays silent. search drives the engine's broadcast search on each adapter in turn.
 * watch runs an event loop until its count, an interrupt, or a lost registration. g_verbose is
 * shared state that each parse sets.
 */
#include "CtlCommands.h"

#include "AnswerNames.h"
#include "CtlSession.h"
#include "files/ProjectFile.h"
#include "model/LayerRules.h"
#include "model/Levels.h"
#include "model/ModelDiff.h"
#include "model/ModelJson.h"
#include "protocol/Framing.h"
#include "protocol/MiddleHandler.h"
#include "transport/CoreBroadcastUdp.h"
#include "transport/CoreNetWorkUDP.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QTimer>
#include <QUdpSocket>
#include <QVector>

#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Ctl {

// Set by each Cli::parse from -v/--verbose. inquire and watch read it to print extra lines on the
// standard error.
bool g_verbose = false;

namespace {

// The --timeout default and Cli::timeoutMs both derive from this one constant, so the help text
// and the behaviour stay in step.
constexpr int kDefaultTimeoutS = 15;  // the queue gives a command up after about 12 s
// Search timing of the destination page: the search frame half a second
// after the socket opens, the report step 3 s later, 4 s per adapter.
constexpr int kSearchDelayMs = 500;
// Without --timeout, a search takes adapters × 4 s; three adapters take 12 s.
constexpr int kSearchPerAdapterMs = 4000;
// Local UDP port for the search and for hearing announcements in watch. If another program holds
// it, beginSearch fails on that adapter, and watch's bind fails too.
constexpr uint16_t kSearchLocalPort = 61215;
// A processor is off line after two silent 6-s periods.
constexpr int kOfflineAfterMs = 12000;
// How often watch tells an off-line processor the console's address.
constexpr int kRegisterAgainMs = 3000;

// Discovery answer payload: [0] 2, [1] 13, [2] kind, [3-8] MAC.
constexpr uint16_t kCodeSearch = 0x8080;
// Search uses this code to record a processor's kind. Watch uses it to notice a restarted
// processor and register again.
constexpr uint16_t kCodeAnnounce = 0x8081;
// Status answer payload: [6] sync lock, [7] HDR.
constexpr uint16_t kCodeStatus = 0x012C;
// Both status codes carry sync lock and HDR at payload bytes 6 and 7, so watch treats them alike.
constexpr uint16_t kCodeQuietStatus = 0x0500;

// Flushes after every write, so a reader on a pipe (jq, a script following watch) gets each line
// as soon as it is printed.
void out(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Every error line carries the "q7ctl:" prefix and a newline, so callers pass bare messages.
void err(const QString &text)
{
    std::fprintf(stderr, "q7ctl: %s\n", text.toUtf8().constData());
}

// Reads exactly six bytes at mac. Lower-case hex joined by colons; search uses this text as the
// key both in kindOfMac and in Found.mac, so both must be built here.
QString macText(const uint8_t *mac)
{
    return QString::asprintf("%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

bool isIpv4(const QString &text)
{
    QHostAddress a;
    return a.setAddress(text) && a.protocol() == QAbstractSocket::IPv4Protocol && text.count('.') == 3;
}

// QCommandLineParser reads "-1" as the option "1". A negative number is a
// value (out of range, as a rule), so it is carried through the parse with
// this mark in place of its minus sign and given back by Cli::value/arg.
const QChar kMinusMark(0xE000);

// "-1", "-20" and "-.5" count as numbers. "-", "-v" and "--timeout" do not, so real options are
// never marked.
bool looksNegative(const QString &a)
{
    return a.size() > 1 && a.at(0) == QLatin1Char('-') && (a.at(1).isDigit() || a.at(1) == QLatin1Char('.'));
}

// Only the leading mark is turned back into '-'; text without it comes back unchanged.
QString unmark(QString v)
{
    if (v.startsWith(kMinusMark))
        v[0] = QLatin1Char('-');
    return v;
}

// The options every sub-command has, and the parse with its outcomes.
struct Cli {
    // Each sub-command adds its own options and positional arguments to this parser after
    // construction and before parse.
    QCommandLineParser parser;
    // The value is read as a number of seconds, fractions allowed, and checked in parse.
    QCommandLineOption timeout{"timeout", "Give up after SECONDS (default 15).", "SECONDS",
                               QString::number(kDefaultTimeoutS)};
    // Empty when unset. That empty text goes to CtlSession::connectTo as it is, and search then
    // uses every local IPv4 address instead.
    QCommandLineOption adapter{"adapter", "Local address of the adapter to use (default: the one on the "
                                          "processor's network).",
                               "IP"};
    // Both -v and --verbose name this option.
    QCommandLineOption verbose{{"v", "verbose"}, "Engine log lines on the standard error."};
    // The sub-command's usage line, printed after "Usage: " in the help and in usage errors. Its
    // second word is the sub-command's name.
    QString usage;
    // Holds the default until parse replaces it with the --timeout value.
    int timeoutMs = kDefaultTimeoutS * 1000;
    // The status a run function returns when parse, number or usageError has ended it: Ok after
    // help, Usage after an error.
    int exit = Ok;

    // With ParseAsLongOptions, "-timeout 5" reads as --timeout, so no option needs a short letter
    // except -v and the help option.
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
        if (!text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        // Puts the sub-command's usage line where Qt's generic one was.
        return QStringLiteral("Usage: ") + usage + QLatin1Char('\n') + text;
    }

    // Option values pass through unmark, so "--timeout -3" gives back "-3" and not the marked
    // text.
    QString value(const QCommandLineOption &option) const { return unmark(parser.value(option)); }
    bool isSet(const QCommandLineOption &option) const { return parser.isSet(option); }

    // False when the sub-command must end now with `exit` (help or a usage
    // error). positionalCount: the exact number of positional arguments.
    bool parse(const QStringList &args, int positionalCount)
    {
        // QCommandLineParser::parse takes the program name as its first element and skips it.
        QStringList marked{QStringLiteral("q7ctl")};
        for (const QString &a : args)
            marked << (looksNegative(a) ? kMinusMark + a.mid(1) : a);
        // Unknown options and missing option values end here with a usage error.
        if (!parser.parse(marked))
            return usageError(parser.errorText());
        // Help goes to the standard output and counts as success, so parse returns false with exit
        // Ok.
        if (parser.isSet(QStringLiteral("help"))) {
            out(help());
            exit = Ok;
            return false;
        }
        // Set before the other checks, so an invalid timeout still leaves the verbose flag as
        // given.
        g_verbose = parser.isSet(verbose);
        bool ok = false;
        // Accepts more than 0 and up to 86400 seconds; "2.5" gives 2500 ms. "-3" is unmarked back
        // to "-3", parses as -3 and is refused with the text '-3'.
        const double seconds = value(timeout).toDouble(&ok);
        if (!ok || seconds <= 0 || seconds > 86400)
            return usageError(QStringLiteral("--timeout: '%1' is not a number of seconds (0-86400)").arg(value(timeout)));
        timeoutMs = int(seconds * 1000);
        if (parser.isSet(adapter) && !isIpv4(value(adapter)))
            return usageError(QStringLiteral("--adapter: '%1' is not an IPv4 address").arg(value(adapter)));
        // A count of -1 skips this check, for diff, which counts its own arguments so it can
        // accept a file in the first place.
        if (positionalCount >= 0 && parser.positionalArguments().size() != positionalCount)
            return usageError(parser.positionalArguments().size() < positionalCount ? QStringLiteral("missing arguments")
                                                                                    : QStringLiteral("too many arguments"));
        // Every sub-command with positional arguments takes the processor's address first. diff
        // passes -1 and avoids this test.
        if (positionalCount > 0 && !isIpv4(arg(0)))
            return usageError(QStringLiteral("'%1' is not an IPv4 address").arg(arg(0)));
        return true;
    }

    // Prints the message, the usage line, and a hint built from the usage line's second word
    // ("q7ctl layer IP …" gives "Try 'q7ctl layer --help'."). It returns false, so callers can
    // return its result directly.
    bool usageError(const QString &message)
    {
        err(message);
        std::fprintf(stderr, "Usage: %s\nTry 'q7ctl %s --help'.\n", usage.toUtf8().constData(),
                     usage.section(' ', 1, 1).toUtf8().constData());
        exit = Usage;
        return false;
    }

    // A whole number within [lo, hi]; otherwise a usage error that names
    // the range ("brightness: '-1' is outside 0-17").
    bool number(const QString &what, const QString &text, int lo, int hi, int *v)
    {
        // toInt fails on "1.5", "abc" or numbers beyond int, and all of these are reported as
        // outside the range. For example, "18" against 0-17 gives "brightness: '18' is outside
        // 0-17".
        bool ok = false;
        *v = text.toInt(&ok);
        if (ok && *v >= lo && *v <= hi)
            return true;
        return usageError(QStringLiteral("%1: '%2' is outside %3-%4").arg(what, text).arg(lo).arg(hi));
    }

    // Asking past the last positional argument gives an empty text, not a crash.
    QString arg(int i) const { return unmark(parser.positionalArguments().value(i)); }
};

// Opens the session with the processor named by the first argument. A
// failure is local (no adapter on that network, the port taken).
bool openSession(CtlSession &session, const Cli &cli)
{
    // Only local failures are reported here. Whether the processor answers shows later, in inquire
    // or finish.
    QString error;
    if (!session.connectTo(cli.arg(0), cli.value(cli.adapter), &error)) {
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

// Blocks until every queued command is acknowledged or given up. Each run function that sends ends
// here.
int finish(CtlSession &session)
{
    QStringList lost;
    if (!session.waitAcknowledged(&lost))
        return reportLost(session, lost);
    return Ok;
}

// The elapsed time is measured always but printed only with -v, with the answer count, after a
// successful inquiry.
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

// Any other value reads "unknown", so messages about a processor in an unexpected mode still
// print.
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
    Cli cli(QStringLiteral("q7ctl search [--adapter IP] [--json] [--timeout SECONDS]"),
            QStringLiteral("Lists the processors on the local networks (address, MAC, kind, Ethernet-output board),\n"
                           "with the discovery and address-clash rules of the console: a processor whose address\n"
                           "clashes is given a free one and listed once it confirms it. Each adapter is searched\n"
                           "for 4 s; with --timeout the whole search ends within SECONDS, shared by the adapters."));
    // Added to the shared parser before parse, so --help lists it and parse accepts it.
    QCommandLineOption json("json", "One JSON array on the standard output.");
    cli.parser.addOption(json);
    // A count of 0: any positional argument is "too many".
    if (!cli.parse(args, 0))
        return cli.exit;

    // Either the single --adapter address, or every non-loopback IPv4 address of this computer.
    // Loopback is searched only when the computer has no other.
    QStringList adapters;
    if (cli.isSet(cli.adapter)) {
        adapters << cli.value(cli.adapter);
    } else {
        for (const QHostAddress &a : QNetworkInterface::allAddresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
                adapters << a.toString();
        if (adapters.isEmpty())
            adapters << QStringLiteral("127.0.0.1");
    }

    // Kinds come straight from the raw broadcast datagrams, apart from the engine's own machine
    // event, which gives address, MAC and board.
    MiddleHandler *engine = GetMiddleHandler();
    QHash<QString, int> kindOfMac;  // from the answers themselves
    QObject::connect(engine->broadcastChannel(), &CoreBroadcastUdp::sigBroadcastReadData, engine,
                     [&kindOfMac](const QByteArray &datagram, const QString &) {
                         // The callback runs once for each answer in the datagram. Only search and
                         // announcement answers laid out as [0] 2, [1] 13 are recorded, and a
                         // later answer overwrites the kind for the same MAC.
                         Framing::scanNetwork(reinterpret_cast<const uint8_t *>(datagram.constData()),
                                              int(datagram.size()), [&](const uint8_t *p, uint16_t code, int) {
                                                  if ((code == kCodeSearch || code == kCodeAnnounce) && p[0] == 2
                                                      && p[1] == 13)
                                                      kindOfMac.insert(macText(p + 3), p[2]);
                                              });
                     });
    // One row of the listing; adapter is the local address that was being searched when the
    // processor reported.
    struct Found {
        QString ip, mac, board, adapter;
    };
    QList<Found> found;
    // Captured by reference in the event handler below, so each processor found is tagged with the
    // adapter searched at that moment.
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

    // Without --timeout every adapter gets the console's 4 s; with it the
    // adapters share what is left of the time, and the report step runs at
    // the end of each one's share if the engine's own has not yet.
    const bool bounded = cli.isSet(cli.timeout);
    // Used only when --timeout is given. It starts here, so the time left is shared out as the
    // adapters go.
    QDeadlineTimer deadline(cli.timeoutMs, Qt::PreciseTimer);
    int opened = 0;
    for (int k = 0; k < adapters.size(); ++k) {
        const QString &a = adapters.at(k);
        adapter = a;
        // An adapter that cannot be opened is skipped before its share is worked out, so its time
        // passes to the adapters after it.
        if (!engine->beginSearch(a, kSearchLocalPort)) {
            err(QStringLiteral("cannot open UDP %1:%2 (not a local address, or the console is searching on this "
                               "computer)").arg(a).arg(kSearchLocalPort));
            continue;
        }
        ++opened;
        // With --timeout 6 and three adapters, the first gets min(4000, 6000/3) = 2000 ms, the
        // next min(4000, remaining/2), the last whatever remains. If no time is left, the share is
        // 0.
        int share = kSearchPerAdapterMs;
        if (bounded)
            share = int(qMin<qint64>(share, deadline.remainingTime() / (adapters.size() - k)));
        // The search frame goes out at a quarter of the share, at most 500 ms, so it always leaves
        // time for answers: a 1200-ms share sends at 300 ms.
        const int delay = qMin(kSearchDelayMs, share / 4);
        QEventLoop loop;
        QTimer send, end;
        send.setSingleShot(true);
        end.setSingleShot(true);
        // The adapter's dotted text is split into four octets and handed to the engine with the
        // search command. The engine is then told which adapter the search belongs to.
        QObject::connect(&send, &QTimer::timeout, engine, [engine, a] {
            const QStringList parts = a.split('.');
            uint8_t octets[4];
            for (int i = 0; i < 4; ++i)
                octets[i] = uint8_t(parts.value(i).toUInt());
            engine->SendCommand(octets, SEND_SEARCHCMD);
            engine->setSearchAdapterIp(a);
        });
        // The loop runs until this adapter's share has passed, and the answers are handled by the
        // connections above meanwhile.
        QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
        send.start(delay);
        end.start(share);
        loop.exec();
        // Never runs in an unbounded search, where every share is exactly 4000 ms.
        if (share < kSearchPerAdapterMs)
            engine->On_InquireTimer();
    }
    // Closed only after all adapters are done, so broadcast answers go on being scanned for kinds
    // throughout.
    engine->broadcastChannel()->close();
    // Nothing is printed when no adapter could be opened; each failure was already reported.
    if (opened == 0)
        return LocalError;

    // kind is -1 for a processor whose discovery answer was not seen in a recognised layout.
    if (cli.isSet(json)) {
        QJsonArray list;
        for (const Found &f : found)
            list.append(QJsonObject{{"ip", f.ip},
                                    {"mac", f.mac},
                                    {"kind", kindOfMac.value(f.mac, -1)},
                                    {"board", f.board},
                                    {"adapter", f.adapter}});
        out(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)));
    } else {
        // The address is left-aligned in 15 columns (the negative field width), so rows line up
        // for any dotted IPv4 address. An empty board shows as "-".
        for (const Found &f : found)
            out(QStringLiteral("%1  %2  kind %3  board %4\n")
                    .arg(f.ip, -15)
                    .arg(f.mac)
                    .arg(kindOfMac.value(f.mac, -1))
                    .arg(f.board.isEmpty() ? QStringLiteral("-") : f.board));
    }
    // The listing, possibly an empty JSON array, is printed before the error, so --json output
    // always stays valid JSON.
    if (found.isEmpty()) {
        err(QStringLiteral("no processor answered on %1").arg(adapters.join(QStringLiteral(", "))));
        return NotAcknowledged;
    }
    return Ok;
}

// ---- dump -------------------------------------------------------------------

int runDump(const QStringList &args)
{
    // dump never sends a change: it only reads the configuration and writes it out.
    Cli cli(QStringLiteral("q7ctl dump IP [--flat] [--names] [--project FILE]"),
            QStringLiteral(
                "Reads the whole configuration of the processor at IP (the console's full inquiry) and\n"
                "writes it as JSON on the standard output, or as a project file.\n"
                "\n"
                "The JSON is nested: the model's records are objects and its indexed records arrays,\n"
                "under the model's own field names; fields with two indexes are arrays of arrays\n"
                "(M_InputSignal[i].SIGHACT[half][sub-source]). For example:\n"
                "  q7ctl dump 192.168.1.10 | jq '.M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS'\n"
                "  q7ctl dump 192.168.1.10 | jq -r '.M_InputPortCfg[] | select(.PORTNUM > 0) | .INPUTRENAME'\n"
                "--flat writes one key per field instead, with the path in its name\n"
                "(\"M_MosaicLayerCfg.M_LayerCfg[1].LAYERHS\"). --names adds beside every enumerated field\n"
                "its value as text: \"SYSTEMWORK\": 0 and \"SYSTEMWORK_name\": \"Mosaic Mode\"; an array field\n"
                "gets an array of texts (\"INPUTTYPE_name\"); a value outside the enumeration reads\n"
                "\"Unknown (N)\"."));
    QCommandLineOption json("json", "JSON on the standard output (the default).");
    QCommandLineOption flat("flat", "One key per field, the record path in the key.");
    QCommandLineOption names("names", "Enumerated fields also as text (FIELD_name).");
    QCommandLineOption project("project", "Write a project file (.MPrj) instead.", "FILE");
    cli.parser.addOptions({json, flat, names, project});
    cli.parser.addPositionalArgument("IP", "Address of the processor.");
    // Exactly one positional argument, checked as an IPv4 address by parse.
    if (!cli.parse(args, 1))
        return cli.exit;
    // --json is also refused with --project, though it only restates the default.
    if (cli.isSet(project) && (cli.isSet(json) || cli.isSet(flat) || cli.isSet(names))) {
        cli.usageError(QStringLiteral("--project writes no JSON: it excludes --json, --flat and --names"));
        return cli.exit;
    }
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli))
        return LocalError;
    // An inquiry that fails has already printed why; nothing has been written yet.
    if (!inquire(session))
        return NotAcknowledged;
    if (cli.isSet(project)) {
        const QString path = cli.value(project);
        // The file holds the model as read from the processor.
        if (!ProjectFile::save(path, session.model())) {
            err(QStringLiteral("cannot write %1").arg(path));
            return LocalError;
        }
    } else {
        ModelJson::Options options;
        // Shape and names are independent: --flat --names gives flat keys with the _name fields
        // beside them.
        options.shape = cli.isSet(flat) ? ModelJson::Shape::Flat : ModelJson::Shape::Nested;
        options.names = cli.isSet(names);
        out(QString::fromUtf8(ModelJson::document(session.model(), options)));
    }
    return Ok;
}

// ---- apply ------------------------------------------------------------------

// Why a file cannot be applied, or an empty text: the checks of the
// console's Open, so that a cut, empty or foreign file is refused whole.
QString projectProblem(const QString &path)
{
    // Maps each problem of ProjectFile::check to the message that apply and diff print after
    // "refused".
    const ProjectFile::Check c = ProjectFile::check(path);
    switch (c.problem) {
    case ProjectFile::Problem::None:
        return QString();
    case ProjectFile::Problem::Unreadable:
        return c.detail.isEmpty() ? QStringLiteral("the file cannot be read") : c.detail;
    case ProjectFile::Problem::NoDocument:
        return QStringLiteral("the file holds no XML document");
    case ProjectFile::Problem::NotProject:
        return QStringLiteral("the file is not a project file (its root element is %1)").arg(c.detail);
    case ProjectFile::Problem::Damaged:
        return QStringLiteral("the project file is damaged: %1").arg(c.detail);
    }
    // A value outside the listed problems gives an empty text, which the callers take as "no
    // problem".
    return QString();
}

// apply always refuses before sending anything: the file is checked before the session opens, and
// again after the inquiry.
int runApply(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl apply IP FILE.MPrj"),
            QStringLiteral("Sends the whole configuration of a project file to the processor at IP, as the\n"
                           "console's \"Send Data To Destination\" does (system settings, then the batches of\n"
                           "crops, outputs, layers and tasks), and waits for every acknowledgement. The\n"
                           "processor's configuration is read first: what the file does not hold is kept.\n"
                           "A file that the console's Open refuses (empty, cut short, damaged, not a project)\n"
                           "is refused whole: nothing is sent and the status is 3."));
    cli.parser.addPositionalArgument("IP", "Address of the processor.");
    cli.parser.addPositionalArgument("FILE", "Project file.");
    if (!cli.parse(args, 2))
        return cli.exit;
    const QString path = cli.arg(1);
    // Checked first, so a missing file gets its own message rather than a generic "cannot be
    // read".
    if (!QFile::exists(path)) {
        err(QStringLiteral("no such file: %1").arg(path));
        return LocalError;
    }
    // A refused file stops apply before any traffic to the processor.
    const QString problem = projectProblem(path);
    if (!problem.isEmpty()) {
        err(QStringLiteral("%1 refused, nothing sent: %2").arg(path, problem));
        return LocalError;
    }
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli))
        return LocalError;
    // The file over the processor's own configuration: what the file does
    // not hold is sent back as the processor has it, not as zeros.
    if (!inquire(session))
        return NotAcknowledged;
    // A copy of the processor's configuration; ProjectFile::open writes the file's fields over it,
    // so fields the file lacks keep the processor's values.
    MData project = session.model();
    // The file may have changed since the check: look again before sending.
    if (!projectProblem(path).isEmpty() || !ProjectFile::open(path, project)) {
        err(QStringLiteral("%1 refused, nothing sent: the file changed while the processor was read").arg(path));
        return LocalError;
    }
    // System settings go first, then the batches in the fixed order crops, outputs, layers, tasks,
    // as the help describes the console's send.
    session.send(SEND_SYSCFGCMD, &project);
    for (int kind : {BATCH_CROPS, BATCH_OUTPUTS, BATCH_LAYERS, BATCH_TASKS})
        session.sendBatch(project, kind);
    // apply's status is that of the acknowledgements: Ok only when every queued command was
    // acknowledged.
    return finish(session);
}

// ---- diff -------------------------------------------------------------------

const char *reachName(ModelDiff::Reach reach)
{
    // An empty text only for a value outside the three reaches.
    switch (reach) {
    case ModelDiff::Reach::Sent: return "sent";
    case ModelDiff::Reach::Kept: return "kept";
    case ModelDiff::Reach::Unread: return "unread";
    }
    return "";
}

// Text stays text. Every other variant is printed as a number through toLongLong, e.g. a value of
// 3 becomes 3.0 in the JSON, which prints as 3.
QJsonValue jsonValue(const QVariant &v)
{
    return v.type() == QVariant::String ? QJsonValue(v.toString()) : QJsonValue(double(v.toLongLong()));
}

// In JSON mode there is one compact object per line and no header, so an empty change list prints
// nothing at all.
void printChanges(const QList<ModelDiff::Change> &changes, bool json)
{
    if (json) {
        for (const ModelDiff::Change &c : changes) {
            QJsonObject line{{"page", ModelDiff::pageName(c.page)},
                             {"key", c.key},
                             {"place", c.place},
                             {"field", c.field},
                             {"old", jsonValue(c.before)},
                             {"new", jsonValue(c.after)},
                             {"reach", QString::fromLatin1(reachName(c.reach))}};
            // old_name/new_name are added only for an enumerated field whose value is numeric; for
            // text fields the value already says it.
            const QString field = ModelJson::fieldName(c.key);
            if (ModelJson::isEnumeration(field) && c.before.type() != QVariant::String) {
                line.insert("old_name", c.beforeText);
                line.insert("new_name", c.afterText);
            }
            out(QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
        }
        return;
    }
    // With no changes, not even the header row is printed.
    if (changes.isEmpty())
        return;
    const QStringList heads{"PAGE", "WHERE", "FIELD", "OLD", "NEW", "REACH"};
    QList<QStringList> rows;
    for (const ModelDiff::Change &c : changes)
        rows << QStringList{ModelDiff::pageName(c.page), c.place, c.field, c.beforeText, c.afterText,
                            QString::fromLatin1(reachName(c.reach))};
    // Each column is as wide as its longest cell or heading. Every column but the last is padded
    // to width + 2, so a column whose longest cell has 6 characters takes 8, and lines carry no
    // trailing spaces.
    QVector<int> widths(heads.size());
    for (int k = 0; k < heads.size(); ++k) {
        widths[k] = heads[k].size();
        for (const QStringList &r : rows)
            widths[k] = qMax(widths[k], r[k].size());
    }
    auto line = [&widths](const QStringList &cells) {
        QString text;
        for (int k = 0; k < cells.size(); ++k)
            text += k + 1 < cells.size() ? cells[k].leftJustified(widths[k] + 2) : cells[k];
        return text + QLatin1Char('\n');
    };
    QString text = line(heads);
    for (const QStringList &r : rows)
        text += line(r);
    out(text);
}

// Reads a project file for diff, refused as apply refuses it; false after
// reporting why.
bool readProject(const QString &path, MData *model)
{
    // Missing files get their own message. Otherwise apply's checks and messages are used, with
    // "refused" and no "nothing sent".
    if (!QFile::exists(path)) {
        err(QStringLiteral("no such file: %1").arg(path));
        return false;
    }
    const QString problem = projectProblem(path);
    if (!problem.isEmpty()) {
        err(QStringLiteral("%1 refused: %2").arg(path, problem));
        return false;
    }
    // A file that passed the check but still fails to open is reported as unreadable.
    if (!ProjectFile::open(path, *model)) {
        err(QStringLiteral("%1 refused: the file cannot be read").arg(path));
        return false;
    }
    return true;
}

// diff never sends: even with an address, it only reads the processor and compares models locally.
int runDiff(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl diff IP FILE.MPrj | q7ctl diff A.MPrj B.MPrj [--json]"),
            QStringLiteral(
                "Shows what differs, field by field: with an address, between the configuration of the\n"
                "processor at IP (read first) and what it would hold after \"q7ctl apply IP FILE.MPrj\" -\n"
                "the change list the console shows before it sends an off-line project; with two files,\n"
                "between project A and project B. Nothing is sent to a processor.\n"
                "\n"
                "One row per field, grouped by the console's page that edits it, in the model's order:\n"
                "PAGE, WHERE (the record: \"Mosaic layer 2\", \"Input 3, sub-source 1\"), FIELD (the model's\n"
                "name), OLD and NEW (enumerated values by their text, texts in quotes), and REACH:\n"
                "  sent    sending the whole configuration carries it to the processor\n"
                "  kept    the project holds it, but the processor keeps its own value when it is sent\n"
                "  unread  no processor reports it (names, chroma-key mode, transition time); only two\n"
                "          files are compared on such fields\n"
                "--json writes one JSON object per field instead: page, key (the flat key of \"dump --flat\"),\n"
                "place, field, old, new, reach, and old_name/new_name for an enumerated field.\n"
                "\n"
                "Exit status: 0 when nothing differs, 1 when something does (or when the processor did\n"
                "not send its configuration: then stderr says so and nothing is printed), 2 usage error,\n"
                "3 local error. A file that the console's Open refuses (empty, cut short, damaged, not a\n"
                "project) is refused with status 3, as apply refuses it."));
    QCommandLineOption json("json", "One JSON object per differing field.");
    cli.parser.addOption(json);
    cli.parser.addPositionalArgument("IP|A.MPrj", "Address of the processor, or the first project file.");
    cli.parser.addPositionalArgument("FILE.MPrj|B.MPrj", "The project file to compare with.");
    // A count of -1 so that parse does not demand an IPv4 address first; the count is checked just
    // below instead.
    if (!cli.parse(args, -1))
        return cli.exit;
    if (cli.parser.positionalArguments().size() != 2) {
        cli.usageError(cli.parser.positionalArguments().size() < 2 ? QStringLiteral("missing arguments")
                                                                   : QStringLiteral("too many arguments"));
        return cli.exit;
    }
    const QString first = cli.arg(0);
    const QString second = cli.arg(1);
    if (!isIpv4(first) && isIpv4(second) && !QFile::exists(second)) {
        cli.usageError(QStringLiteral("give the processor first: q7ctl diff IP FILE.MPrj"));
        return cli.exit;
    }

    QList<ModelDiff::Change> changes;
    // A first argument that is an IPv4 address always means a processor, even if a file of that
    // name exists.
    if (isIpv4(first)) {
        // The file is checked before anything goes to the processor.
        MData probe;
        // Read into a scratch model only to refuse a bad file before the session opens. The real
        // read comes later, over the processor's configuration.
        if (!readProject(second, &probe))
            return LocalError;
        CtlSession session(cli.timeoutMs);
        if (!openSession(session, cli))
            return LocalError;
        if (!inquire(session))
            return NotAcknowledged;
        const MData processor = session.model();
        // Built exactly as apply builds what it sends: the processor's configuration with the file
        // read over it.
        MData after = processor;
        if (!readProject(second, &after))
            return LocalError;
        // The scope tells compare which fields a processor can report, so unread fields are
        // compared only between two files.
        changes = ModelDiff::compare(processor, after, ModelDiff::Scope::Processor);
    } else {
        // Both files over the same blank configuration: what neither file
        // holds cannot differ.
        MData a, b;
        // Both start blank, so a field present in neither file compares equal. If the first file
        // is refused, the second is not read.
        if (!readProject(first, &a) || !readProject(second, &b))
            return LocalError;
        changes = ModelDiff::compare(a, b, ModelDiff::Scope::Projects);
    }
    printChanges(changes, cli.isSet(json));
    // Differences give the same status as an unanswered processor, which the help gives as 1; no
    // differences give Ok.
    return changes.isEmpty() ? Ok : NotAcknowledged;
}

// ---- layer ------------------------------------------------------------------

// Why the layer panel would refuse the edit, in its own words where it has
// them; an empty text when it would send it.
QString placementRefusal(const MData &m, int layer, const QRect &r, LayerRules::Placement p)
{
    using LayerRules::Placement;
    // Each refusal from checkPlacement becomes the panel's message. OutsideSpace is also caught
    // earlier by runLayer's own range check.
    switch (p) {
    case Placement::Ok:
        return QString();
    case Placement::OutsideSpace:
        return QStringLiteral("--rect: the layer must lie within 0,0 and %1,%1 with a positive size")
            .arg(LayerRules::kLayerSpace);
    case Placement::OutsideLimit: {
        // The limit comes from the model as it stands, so it reflects the mode and any source
        // already changed in this run.
        const QRect limit = LayerRules::layerLimitRect(m, layer);
        return QStringLiteral("--rect: layer %1 must lie within %2,%3,%4,%5 (X,Y,W,H) in the %6 mode")
            .arg(layer)
            .arg(limit.x())
            .arg(limit.y())
            .arg(limit.width())
            .arg(limit.height())
            .arg(QString::fromLatin1(modeName(m.SYSTEMWORK)));
    }
    case Placement::LogoSize: {
        // pageLayer takes a non-const model. The layer is only read here, for the logo's size.
        MData &md = const_cast<MData &>(m);
        // Without a layer record the size reads 0 x 0 and the message still prints.
        const M_LayerCfg *l = LayerRules::pageLayer(md, layer);
        return QStringLiteral("--rect: layer %1 shows the logo: its size is the logo's, %2 x %3")
            .arg(layer)
            .arg(l ? l->LAYERLOGOW : 0)
            .arg(l ? l->LAYERLOGOH : 0);
    }
    case Placement::FollowsMain:
        return QStringLiteral("layer %1 follows the main layer in the backup mode: edit the other layer").arg(layer);
    // Uses the rectangle passed in, which runLayer sets to either --rect or the layer's current
    // rectangle when switching it on.
    case Placement::Resources:
        return QStringLiteral("Layer Can't Be Applied To Output Windows: %1,%2,%3,%4 would need more than %5 "
                              "layer and output pairs")
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height())
            .arg(LayerRules::kMaxResourcePairs);
    }
    // The text for a placement value outside the switch is empty.
    return QString();
}

// Edits are made in the session's model in the panel's order and checked there. Only when all pass
// are the layer sub-commands sent, each carrying the whole layer record.
int runLayer(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl layer IP N [--on | --off] [--source INPUT[:HALF]] [--rect X,Y,W,H]"),
            QStringLiteral("Edits layer N (from 0) of the layer set of the processor's working mode (mosaic 0-3,\n"
                           "switching 0-2 of the program group, backup 0-1) as the layer panel does. INPUT is an\n"
                           "input port 0-5 with its sub-source HALF (default 0), or 6 and 7 for the tiles 0 and 1.\n"
                           "The panel's rules apply, and what it refuses is refused with status 2 and nothing\n"
                           "sent: the tile rule (--on, --source), the scaler resources of the mosaic mode (at most\n"
                           "8 layer and output pairs, --on, --rect), the layer's limit (the switcher's output and\n"
                           "its halves, a rotated layer's output), the logo's size while the logo is on, and\n"
                           "the layer space: X and Y from 0, W and H from 1, X+W and Y+H up to 32768."));
    QCommandLineOption on("on", "Show the layer.");
    QCommandLineOption off("off", "Hide the layer.");
    QCommandLineOption source("source", "Input shown by the layer.", "INPUT[:HALF]");
    QCommandLineOption rect("rect", "Position and size in output pixels.", "X,Y,W,H");
    cli.parser.addOptions({on, off, source, rect});
    cli.parser.addPositionalArgument("IP", "Address of the processor.");
    cli.parser.addPositionalArgument("N", "Layer number.");
    if (!cli.parse(args, 2))
        return cli.exit;
    int layer = 0;
    // Checked against the mosaic layer count before the mode is known. The limit for the actual
    // mode is checked after the inquiry.
    if (!cli.number(QStringLiteral("layer"), cli.arg(1), 0, kMosaicLayers - 1, &layer))
        return cli.exit;
    if (cli.isSet(on) && cli.isSet(off)) {
        cli.usageError(QStringLiteral("--on and --off exclude each other"));
        return cli.exit;
    }
    // At least one edit is required, so a bare "layer IP N" is a usage error rather than a no-op
    // session.
    if (!cli.isSet(on) && !cli.isSet(off) && !cli.isSet(source) && !cli.isSet(rect)) {
        cli.usageError(QStringLiteral("nothing to change: give --on, --off, --source or --rect"));
        return cli.exit;
    }
    // input -1 means no --source. "3" gives input 3 and half 0, "2:1" gives input 2 and half 1,
    // "6" gives tile 0. "6:0" is refused, since tiles take no half, and so is "1:2:3".
    int input = -1, half = 0;
    if (cli.isSet(source)) {
        const QStringList parts = cli.value(source).split(':');
        bool okInput = false, okHalf = true;
        input = parts.value(0).toInt(&okInput);
        if (parts.size() > 1)
            half = parts.value(1).toInt(&okHalf);
        if (parts.size() > 2 || !okInput || !okHalf || input < 0 || input >= kInputCount + kTileCount || half < 0
            || half >= kSubSourceCount || (input >= kInputCount && parts.size() > 1)) {
            cli.usageError(QStringLiteral("--source: '%1' is not INPUT (0-7) or INPUT:HALF (0-5:0-2)")
                               .arg(cli.value(source)));
            return cli.exit;
        }
    }
    QRect wanted;
    if (cli.isSet(rect)) {
        // Parsed as 64-bit so that a huge value fails the range test rather than overflowing. The
        // loop stops at the first part that is not a number.
        const QStringList parts = cli.value(rect).split(',');
        bool all = parts.size() == 4;
        qint64 r[4] = {};
        for (int i = 0; all && i < 4; ++i)
            r[i] = parts[i].trimmed().toLongLong(&all);
        if (!all) {
            cli.usageError(QStringLiteral("--rect: '%1' is not X,Y,W,H").arg(cli.value(rect)));
            return cli.exit;
        }
        const qint64 space = LayerRules::kLayerSpace;
        auto within = [space](qint64 v, qint64 lo) { return v >= lo && v <= space; };
        // X and Y from 0, W and H from 1, and X+W and Y+H within the space. With the 32768 the
        // help gives, "100,0,32768,10" is refused because X+W is 32868.
        if (!within(r[0], 0) || !within(r[1], 0) || !within(r[2], 1) || !within(r[3], 1) || r[0] + r[2] > space
            || r[1] + r[3] > space) {
            cli.usageError(QStringLiteral("--rect: '%1' is outside X,Y 0-%2 and W,H 1-%2 with X+W and Y+H up to %2")
                               .arg(cli.value(rect))
                               .arg(space));
            return cli.exit;
        }
        // All four values are already within the layer space, so they fit in int.
        wanted = QRect(int(r[0]), int(r[1]), int(r[2]), int(r[3]));
    }

    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli))
        return LocalError;
    if (!inquire(session))
        return NotAcknowledged;
    MData &m = session.model();
    // A null layer or a failed commandTarget means this mode has no such layer. In backup mode,
    // layer 2 is refused here, after the inquiry, with status Usage.
    M_LayerCfg *l = LayerRules::pageLayer(m, layer);
    uint8_t target[3] = {};
    if (!l || !LayerRules::commandTarget(m, layer, target)) {
        err(QStringLiteral("the %1 mode has no layer %2 (layers 0-%3)")
                .arg(QString::fromLatin1(modeName(m.SYSTEMWORK)))
                .arg(layer)
                .arg(layerCountOf(m.SYSTEMWORK) - 1));
        return Usage;
    }
    // The tile rule applies in mosaic and switching modes; the resource limit applies in mosaic
    // mode only.
    const bool mosaic = m.SYSTEMWORK == MOSAIC_MODE;
    const bool tileRule = mosaic || m.SYSTEMWORK == SWITCHER_MODE;
    // A copy of the layer before any edit; refuse puts it back, so the session's model is left as
    // the processor reported it.
    const M_LayerCfg before = *l;
    // Every refusal after the inquiry goes through here and returns Usage with "; nothing sent"
    // appended.
    auto refuse = [&](const QString &why) {
        *l = before;
        err(why + QStringLiteral("; nothing sent"));
        return int(Usage);
    };

    // The edits into the model first, in the panel's order, each checked as
    // the panel checks it against the others already made.
    if (input >= 0) {
        // A tile sets only the tile id, an input only the input and sub-source ids; the other id
        // fields keep their values.
        l->LAYERTILEENABLE = input >= kInputCount ? 1 : 0;
        if (input >= kInputCount) {
            l->LAYERTID = uint8_t(input - kInputCount);
        } else {
            l->LAYERGID = uint8_t(input);
            l->LAYERAID = uint8_t(half);
        }
        // Checked with the new source already in the model, so tileAllowed sees it beside the
        // other layers.
        if (tileRule && !LayerRules::tileAllowed(m, layer))
            return refuse(QStringLiteral("Layer Input Srouce Settings Cannot Be Applied: layer %1 cannot show %2 "
                                         "with the other layers as they are")
                              .arg(layer)
                              .arg(cli.value(source)));
    }
    if (cli.isSet(rect)) {
        // The rectangle is checked before it is written into the layer, and is passed in
        // separately.
        const LayerRules::Placement p = LayerRules::checkPlacement(m, layer, wanted);
        if (p != LayerRules::Placement::Ok)
            return refuse(placementRefusal(m, layer, wanted, p));
        l->LAYERHS = wanted.x();
        l->LAYERVS = wanted.y();
        l->LAYERHACT = wanted.width();
        l->LAYERVACT = wanted.height();
    }
    // Only a layer that was off counts as switched on. --on for a layer already shown skips these
    // checks and still sends sub-command 0.
    const bool switchOn = cli.isSet(on) && !before.LAYERONOFF;
    if (switchOn && tileRule) {
        if (!LayerRules::tileAllowed(m, layer))
            return refuse(QStringLiteral("Layer Input Srouce Settings Cannot Be Applied: layer %1 cannot be shown with "
                                         "its source and the other layers as they are")
                              .arg(layer));
        // The resource check uses the layer's current rectangle, which is the new one when --rect
        // was also given.
        if (mosaic && !LayerRules::resourceOk(m, layer, LayerRules::layerRect(*l)))
            return refuse(placementRefusal(m, layer, LayerRules::layerRect(*l), LayerRules::Placement::Resources));
    }

    // Each send carries the whole layer record, with two extra bytes: the sub-command and the
    // layer number.
    auto sendSub = [&](uint8_t sub) {
        const uint8_t extra[2] = {sub, uint8_t(layer)};
        session.send(SEND_LAYERCMD, l, extra);
    };
    // Sub-commands go out in a fixed order: on/off (0), source (1), logo off (2), rectangle (3).
    if (cli.isSet(on) || cli.isSet(off)) {
        l->LAYERONOFF = cli.isSet(on) ? 1 : 0;
        sendSub(0);
    }
    if (input >= 0) {
        sendSub(1);
        // A new source ends the logo, as in the panel.
        if (l->LAYERLOGOONOFF) {
            l->LAYERLOGOONOFF = 0;
            sendSub(2);
        }
    }
    if (cli.isSet(rect))
        sendSub(3);
    return finish(session);
}

// ---- preset, take, freeze, brightness, mode ---------------------------------------

int runPreset(const QStringList &args)
{
    // preset sends without reading the configuration first; the slot alone names what to save,
    // load or clear.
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
    // "all" is taken only as clear's slot; save all and load all are usage errors.
    const bool all = cli.arg(2) == "all";
    if (all && action != "clear") {
        cli.usageError(QStringLiteral("'all' is a preset slot of clear only (slots 0-%1)").arg(kPresetSlots - 1));
        return cli.exit;
    }
    int slot = 0;
    // Not checked for "all", where slot stays 0 and is not sent.
    if (!all && !cli.number(QStringLiteral("preset slot"), cli.arg(2), 0, kPresetSlots - 1, &slot))
        return cli.exit;
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli))
        return LocalError;
    // A one-byte argument passed by address; the clear-all command sends none.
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
        return LocalError;
    // take needs no inquiry: the command has no argument and is only acknowledged.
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
    if (!openSession(session, cli))
        return LocalError;
    if (!inquire(session))
        return NotAcknowledged;
    // The command toggles, so a processor already in the wanted state gets nothing and the result
    // is Ok.
    if ((session.model().FREEZE != 0) == (wanted != 0))
        return Ok;
    bool answered = false;
    // Connected before sending, so a quick answer cannot be missed.
    QObject::connect(session.engine(), &MiddleHandler::SigUIRefreshFreeze, &session, [&answered] { answered = true; });
    session.send(SEND_FREEZECMD);
    const int status = finish(session);
    if (status != Ok)
        return status;
    // The toggle is acknowledged; its answer tells the state it reached.
    session.waitUntil([&] { return answered; });
    // If the freeze answer never comes, answered stays false, the state is not checked, and the
    // acknowledged toggle counts as success.
    if (answered && (session.model().FREEZE != 0) != (wanted != 0)) {
        err(QStringLiteral("%1 reports freeze %2").arg(session.target(), session.model().FREEZE ? "on" : "off"));
        return NotAcknowledged;
    }
    return Ok;
}

int runBrightness(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl brightness IP LEVEL"),
            QStringLiteral("Sets the overall brightness level of the processor, 0-%1 as on the PICTURE page, where\n"
                           "%1 shows as OFF (no brightness adjustment); its other system settings are read first\n"
                           "and sent back unchanged.").arg(kBrightLevelMax));
    cli.parser.addPositionalArgument("LEVEL", QStringLiteral("Brightness level 0-%1.").arg(kBrightLevelMax));
    if (!cli.parse(args, 2))
        return cli.exit;
    int level = 0;
    if (!cli.number(QStringLiteral("brightness"), cli.arg(1), 0, kBrightLevelMax, &level))
        return cli.exit;
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli))
        return LocalError;
    if (!inquire(session))
        return NotAcknowledged;
    // Only the brightness changes; the inquiry just done supplies the rest of the system record
    // sent back.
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
    // The three accepted words, mapped to the mode values written into SYSTEMWORK.
    const QHash<QString, int> modes{{"mosaic", MOSAIC_MODE}, {"switching", SWITCHER_MODE}, {"backup", BACKUP_MODE}};
    if (!modes.contains(cli.arg(1))) {
        cli.usageError(QStringLiteral("'%1' is not mosaic, switching or backup").arg(cli.arg(1)));
        return cli.exit;
    }
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli))
        return LocalError;
    if (!inquire(session))
        return NotAcknowledged;
    // The whole system record goes back with only the working mode changed.
    session.model().SYSTEMWORK = modes.value(cli.arg(1));
    session.send(SEND_SYSCFGCMD, &session.model());
    return finish(session);
}

// ---- watch ------------------------------------------------------------------

int g_signalPipe[2] = {-1, -1};

// The handler only writes one byte to the non-blocking pipe. The QSocketNotifier on the read end
// then quits watch's loop from within the event loop.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &c, 1);
}

// watch stays in its loop until the count is reached, an interrupt arrives, or the first
// registration is not acknowledged. Its status is Ok except in that last case.
int runWatch(const QStringList &args)
{
    Cli cli(QStringLiteral("q7ctl watch IP [--count N] [--offline-after SECONDS]"),
            QStringLiteral("Prints one JSON line per answer of the processor at IP (its periodic status answers\n"
                           "with sync lock and HDR state, and every other answer by name) until interrupted.\n"
                           "After 12 s (--offline-after) without an answer an \"offline\" line follows. A processor\n"
                           "that restarts has forgotten the console's address: it is told again when it announces\n"
                           "itself, and every few seconds while it is off line; an \"online\" line follows its first\n"
                           "answer. --timeout is the wait for the acknowledgement of the console's address."));
    QCommandLineOption count("count", "Stop after N answer lines.", "N");
    QCommandLineOption offlineAfter("offline-after", "Silence that makes the processor off line (default 12, as in "
                                                     "the console).", "SECONDS", QString::number(kOfflineAfterMs / 1000));
    cli.parser.addOptions({count, offlineAfter});
    cli.parser.addPositionalArgument("IP", "Address of the processor.");
    if (!cli.parse(args, 1))
        return cli.exit;
    // -1 means no --count: lines are printed until interrupted.
    int maxLines = -1;
    if (cli.isSet(count) && !cli.number(QStringLiteral("--count"), cli.value(count), 1, INT_MAX, &maxLines))
        return cli.exit;
    int silenceS = 0;
    // 1-3600 seconds; the default text comes from kOfflineAfterMs, giving 12.
    if (!cli.number(QStringLiteral("--offline-after"), cli.value(offlineAfter), 1, 3600, &silenceS))
        return cli.exit;
    const int silenceMs = silenceS * 1000;
    CtlSession session(cli.timeoutMs);
    if (!openSession(session, cli))
        return LocalError;

    QEventLoop loop;
    int lines = 0;
    int status = Ok;
    // Starts true, so the first answer after start prints no "online" line; only a return from off
    // line does.
    bool online = true;
    // Set once the first address registration is acknowledged. Announcements before then do not
    // trigger another registration.
    bool registered = false;
    QTimer silence;
    silence.setSingleShot(true);
    // While the processor is off line, its address book is told again
    // (one registration in the queue at a time).
    QTimer retry;
    // Runs only while off line: started by the silence timer and stopped by the next answer.
    retry.setInterval(kRegisterAgainMs);
    // Sends only when the session has nothing pending, so at most one registration waits in the
    // queue.
    auto registerAgain = [&] {
        if (!session.pending())
            session.send(SEND_HOSTIPCMD);
    };
    QObject::connect(&retry, &QTimer::timeout, &loop, registerAgain);
    // Every line, answers and events alike, gets the current UTC time with milliseconds and the
    // processor's address.
    auto print = [&](QJsonObject line) {
        line.insert("time", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        line.insert("ip", session.target());
        out(QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
    };
    // Fires after silenceMs without an answer. It marks the processor off line, registers once at
    // once, and then every 3 s through retry.
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] {
        online = false;
        print(QJsonObject{{"event", "offline"}});
        registerAgain();
        retry.start();
    });
    // Connected after the engine: the answers are in the model when we print.
    QObject::connect(session.engine()->commandChannel(), &CoreNetWorkUDP::sigReadData, &loop,
                     [&](const QByteArray &datagram, const QString &ip) {
                         // Answers from other processors on the command channel are ignored.
                         if (ip != session.target())
                             return;
                         Framing::scanNetwork(
                             reinterpret_cast<const uint8_t *>(datagram.constData()), int(datagram.size()),
                             [&](const uint8_t *p, uint16_t code, int) {
                                 // Once the count is reached, further answers in the same datagram
                                 // neither print nor restart the silence timer.
                                 if (maxLines >= 0 && lines >= maxLines)
                                     return;
                                 if (!online) {
                                     online = true;
                                     retry.stop();
                                     print(QJsonObject{{"event", "online"}});
                                 }
                                 // Each answer pushes the off-line moment a full silenceMs further
                                 // away.
                                 silence.start(silenceMs);
                                 QJsonObject line{{"code", QString::asprintf("0x%04X", code)}};
                                 const char *name = answerName(code);
                                 line.insert("answer", name ? QString::fromLatin1(name) : QStringLiteral("unknown"));
                                 // Both status codes get their sync-lock and HDR bytes as numbers.
                                 if (code == kCodeStatus || code == kCodeQuietStatus) {
                                     line.insert("syncLock", p[6]);
                                     line.insert("hdr", p[7]);
                                 }
                                 print(line);
                                 // Only answer lines count toward --count; "online" and "offline"
                                 // lines do not.
                                 if (maxLines >= 0 && ++lines >= maxLines)
                                     loop.quit();
                             });
                     });

    // A processor announces itself (0x8081) on the discovery port when it
    // starts. The port may be taken (a console on this computer): then the
    // registrations while off line are what brings the processor back.
    QUdpSocket announcements;
    // Shared binding so that another program on this computer can use the same port too. A failed
    // bind is tolerated, as the comment above says.
    if (announcements.bind(QHostAddress::AnyIPv4, kSearchLocalPort,
                           QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        QObject::connect(&announcements, &QUdpSocket::readyRead, &loop, [&] {
            while (announcements.hasPendingDatagrams()) {
                QHostAddress from;
                // Sized from the pending datagram, with a negative size clamped to 0, so the
                // buffer is never created with a negative length.
                QByteArray datagram(int(qMax<qint64>(announcements.pendingDatagramSize(), 0)), Qt::Uninitialized);
                const qint64 n = announcements.readDatagram(datagram.data(), datagram.size(), &from);
                // The sender's address is reduced to its IPv4 form before comparing, so an
                // IPv4-mapped sender still matches the target's dotted text.
                if (n <= 0 || QHostAddress(from.toIPv4Address()).toString() != session.target())
                    continue;
                bool announced = false;
                Framing::scanNetwork(reinterpret_cast<const uint8_t *>(datagram.constData()), int(n),
                                     [&](const uint8_t *, uint16_t code, int) { announced |= code == kCodeAnnounce; });
                // A restarted processor announces itself and has forgotten the console. It is
                // registered again, but only once the first registration has been acknowledged.
                if (announced && registered) {
                    if (g_verbose)
                        err(QStringLiteral("%1 announced itself: telling it the console's address again")
                                .arg(session.target()));
                    registerAgain();
                }
            }
        });
    } else if (g_verbose) {
        err(QStringLiteral("UDP %1 is taken: announcements are not heard").arg(kSearchLocalPort));
    }

    // The pipe is made before the handlers are installed, so onSignal never writes to an unset
    // descriptor.
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        err(QStringLiteral("cannot watch for interrupts"));
        return LocalError;
    }
    QSocketNotifier interrupt(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&interrupt, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // The processor sends its status answers to the console it knows.
    session.send(SEND_HOSTIPCMD);
    // The silence timer starts with the registration, so a processor that never answers is
    // reported off line after silenceMs.
    silence.start(silenceMs);
    // Runs on the loop's first pass, after every connection is in place. A lost registration ends
    // the loop with NotAcknowledged; success enables re-registration on announcements.
    QTimer::singleShot(0, &loop, [&] {
        QStringList lost;
        if (!session.waitAcknowledged(&lost)) {
            reportLost(session, lost);
            status = NotAcknowledged;
            loop.quit();
            return;
        }
        registered = true;
    });
    loop.exec();
    // The default handlers are restored once the loop ends, whatever ended it.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return status;
}

// Each entry gives the sub-command's name, a one-line summary and the run function that returns
// its exit status.
const SubCommand kSubCommands[] = {
    {"search", "list the processors on the local networks", runSearch},
    {"dump", "read a processor's whole configuration (JSON or project file)", runDump},
    {"apply", "send a project file's whole configuration", runApply},
    {"diff", "what differs between a processor and a project, or two projects", runDiff},
    {"layer", "show, hide, move or re-source a layer", runLayer},
    {"preset", "save, load or clear a preset", runPreset},
    {"take", "take the preview to the program", runTake},
    {"freeze", "freeze or unfreeze the output", runFreeze},
    {"brightness", "set the brightness level", runBrightness},
    {"mode", "switch the working mode", runMode},
    {"watch", "print the processor's status answers as JSON lines", runWatch},
    {"serve", "remote control over HTTP/WebSocket and OSC (for show controllers)", runServe},
};

} // namespace

// The count comes from the array's size, so an entry added to kSubCommands is counted with no
// other change.
const SubCommand *subCommands(int *count)
{
    *count = int(sizeof kSubCommands / sizeof kSubCommands[0]);
    return kSubCommands;
}

} // namespace Ctl
