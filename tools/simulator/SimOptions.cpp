/*
 * Reads the simulator's command line into a SimOptions, checking each value's form and range as it
 * goes, and builds the help text. parseSimOptions walks the arguments once. Small lambdas fetch an
 * option's value from "--opt=value" or from the next argument and report the first bad one through
 * *error, at which point it returns false. Options not named keep whatever SimOptions already
 * holds. Input plans are only checked here and kept as text, to be applied to a configuration
 * later.
 */
#include "SimOptions.h"
#include "SimInputs.h"

#include <QHostAddress>

namespace {

// When help is asked for, the %INPUTS% mark is replaced by the input-plan usage.
const char kUsage[] =
    "Usage: q7sim [options]\n"
    "Plays an LED-Q7200 processor on UDP port 61214 inside a private network.\n"
    "\n"
    "Identity and configuration:\n"
    "  --bind ADDR          the processor's IPv4 address (default: first address of an adapter)\n"
    "  --iface NAME         adapter that takes an assigned address (default: the one holding ADDR)\n"
    "  --mac XX:XX:XX:XX:XX:XX  MAC address (default: derived from the address)\n"
    "  --kind N             search answer kind without a board, 0 or 1 (default 1)\n"
    "  --eth-board ADDR     the processor carries an Ethernet-output board at ADDR (kind 2,\n"
    "                       video-format answers, upgrade listener on TCP 8877 when ADDR is local)\n"
    "  --upgrade-dump FILE  keep the last complete package uploaded to the board in FILE\n"
    "  --project FILE       configuration from a project file (default: built-in defaults)\n"
    "  --dump FILE          write the whole configuration as JSON to FILE at start and after every change\n"
    "  --dump-project FILE  the same as a project file\n"
    "  --port N             UDP port (default 61214)\n"
    "%INPUTS%"
    "  --no-broadcast       do not listen for broadcasts (search, assignment, multi-take); lets a\n"
    "                       console share the namespace on loopback\n"
    "\n"
    "Duties:\n"
    "  --heartbeat-ms N     period of the status answer 0x012C (default 2000, 0 = none)\n"
    "  --announce-to ADDR   also send announcements 0x8081 to this console address (repeatable)\n"
    "  --announce-ms N      announce every N ms (default 0: at start and on waking up only)\n"
    "  --no-announce        no announcement at start\n"
    "  --batch N            answers per batch frame 0x0402, 1-34 (default 32)\n"
    "  --single-frames      answer with one short frame per datagram, never in batch frames\n"
    "  --keep-old-address   keep the old address on the adapter after an assignment\n"
    "  --switch-ms N        a working or output mode switch reloads for N ms before the\n"
    "                       configuration and the end marker follow (default 0)\n"
    "\n"
    "Faults:\n"
    "  --drop-ack P         drop this share of acknowledgements (0-1, or a percentage like 30%)\n"
    "  --ack-limit N        acknowledge only the first N frames, then none\n"
    "  --drop-answer P      drop this share of answer datagrams\n"
    "  --delay-ms N         delay acknowledgements and answers by N ms\n"
    "  --silent-after S     stop answering anything after S seconds (SIGUSR1 toggles silence)\n"
    "  --upgrade-rate N     the Ethernet-output board takes upgrade data at N bytes/s (default: at once)\n"
    "  --upgrade-stall-after N  the board stops taking upgrade data after N bytes of a connection\n"
    "  --no-confirm         ignore address assignments (never confirm)\n"
    "  --seed N             seed of the fault dice\n"
    "\n"
    "  -v, --verbose        one log line per frame received and sent\n"
    "  -h, --help           this text\n";

// A trailing percent sign divides by 100: "30%" gives 0.3 and "0.5" stays 0.5, while "150%" gives
// 1.5 and fails. *out is left untouched on failure.
bool parseShare(const QString &text, double *out)
{
    QString t = text.trimmed();
    double scale = 1;
    if (t.endsWith('%')) {
        t.chop(1);
        scale = 100;
    }
    bool ok = false;
    const double v = t.toDouble(&ok) / scale;
    if (!ok || v < 0 || v > 1)
        return false;
    *out = v;
    return true;
}

// Colons or hyphens separate the parts, and each part must be one or two hex digits. So
// "2:0:5e:10:0:1" passes, while a part like "002" or an empty part fails. mac needs room for six
// bytes and may be partly written before a failure.
bool parseMac(const QString &text, uint8_t *mac)
{
    const QStringList parts = text.split(QRegExp("[:-]"));
    if (parts.size() != 6)
        return false;
    for (int k = 0; k < 6; ++k) {
        bool ok = false;
        const uint v = parts[k].toUInt(&ok, 16);
        if (!ok || v > 255 || parts[k].size() > 2)
            return false;
        mac[k] = uint8_t(v);
    }
    return true;
}

bool isIpv4(const QString &text)
{
    QHostAddress a;
    // Besides the address parser taking it as IPv4, the text must hold exactly three dots, so only
    // the four-part dotted form passes.
    return a.setAddress(text) && a.protocol() == QAbstractSocket::IPv4Protocol && text.count('.') == 3;
}

}  // namespace

bool parseSimOptions(const QStringList &args, SimOptions *opt, QString *error, QString *helpText, bool *exitNow)
{
    *exitNow = false;
    // Index 0 is the program name and is skipped.
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        // "--opt=value" is accepted as well as "--opt value".
        QString name = a, inlineValue;
        bool hasInline = false;
        // Only names starting with "--" are split. Taking sections from 1 onward keeps everything
        // after the first '=', so "--input=5:type=HDMI" gives the value "5:type=HDMI". A flag that
        // takes no value ignores an inline one.
        if (a.startsWith("--") && a.contains('=')) {
            name = a.section('=', 0, 0);
            inlineValue = a.section('=', 1);
            hasInline = true;
        }
        auto value = [&](QString *out) {
            if (hasInline) {
                *out = inlineValue;
                return true;
            }
            // With no inline value, the next argument is the value, and i moves past it so the
            // loop does not read it as an option. If no argument follows, that is an error.
            if (i + 1 >= args.size()) {
                *error = QString("option %1 needs a value").arg(name);
                return false;
            }
            *out = args[++i];
            return true;
        };
        // Bounds are inclusive: "--batch 34" passes and "--batch 35" fails.
        auto intValue = [&](int lo, int hi, int *out) {
            QString v;
            if (!value(&v))
                return false;
            bool ok = false;
            const int n = v.toInt(&ok);
            if (!ok || n < lo || n > hi) {
                *error = QString("option %1: '%2' is not a number from %3 to %4").arg(name, v).arg(lo).arg(hi);
                return false;
            }
            *out = n;
            return true;
        };
        auto ipValue = [&](QString *out) {
            QString v;
            if (!value(&v))
                return false;
            if (!isIpv4(v)) {
                *error = QString("option %1: '%2' is not an IPv4 address").arg(name, v);
                return false;
            }
            *out = v;
            return true;
        };
        auto shareValue = [&](double *out) {
            QString v;
            if (!value(&v))
                return false;
            if (!parseShare(v, out)) {
                *error = QString("option %1: '%2' is not a share from 0 to 1 (or 0%-100%)").arg(name, v);
                return false;
            }
            return true;
        };
        int n = 0;
        QString s;
        // Help returns at once, so later arguments are never looked at; earlier ones have already
        // been checked.
        if (name == "-h" || name == "--help") {
            *helpText = QString::fromLatin1(kUsage).replace("%INPUTS%", QLatin1String(simInputPlanUsage()));
            *exitNow = true;
            return true;
        } else if (name == "-v" || name == "--verbose") {
            // Each repeat of -v raises the level by one.
            ++opt->verbose;
        } else if (name == "--bind") {
            if (!ipValue(&opt->bindIp)) return false;
        } else if (name == "--iface") {
            // The adapter name is kept as given, without checking that it exists.
            if (!value(&opt->iface)) return false;
        } else if (name == "--mac") {
            if (!value(&s)) return false;
            if (!parseMac(s, opt->mac)) {
                *error = QString("option --mac: '%1' is not a MAC address like 02:00:5e:10:00:01").arg(s);
                return false;
            }
            // Set only after all six parts have parsed.
            opt->macGiven = true;
        } else if (name == "--kind") {
            if (!intValue(0, 1, &opt->kind)) return false;
        } else if (name == "--eth-board") {
            if (!ipValue(&opt->ethBoardIp)) return false;
        } else if (name == "--upgrade-dump") {
            if (!value(&opt->upgradeDumpPath)) return false;
        } else if (name == "--upgrade-rate") {
            // The rate must be at least one byte per second, while the stall count may be 0.
            if (!intValue(1, 1 << 30, &opt->upgradeRate)) return false;
        } else if (name == "--upgrade-stall-after") {
            if (!intValue(0, 1 << 30, &opt->upgradeStallAfter)) return false;
        } else if (name == "--project") {
            if (!value(&opt->projectPath)) return false;
        } else if (name == "--dump") {
            if (!value(&opt->dumpPath)) return false;
        } else if (name == "--dump-project") {
            if (!value(&opt->dumpProjectPath)) return false;
        } else if (name == "--port") {
            // Read into a plain int first, since the 1 to 65535 range is checked before narrowing
            // to 16 bits.
            if (!intValue(1, 65535, &n)) return false;
            opt->port = uint16_t(n);
        } else if (name == "--input") {
            if (!value(&s)) return false;
            QString why;
            // The plan is tried on a scratch configuration, so a bad one fails here, before start,
            // with the plan's own message; only its text is kept.
            if (!checkSimInputPlan(s, &why)) {
                *error = QString("option --input: %1").arg(why);
                return false;
            }
            opt->inputPlans << s;
        } else if (name == "--no-broadcast") {
            opt->noBroadcast = true;
        } else if (name == "--heartbeat-ms") {
            // The heartbeat and announce periods accept zero and go up to one hour (3600000 ms).
            if (!intValue(0, 3600000, &opt->heartbeatMs)) return false;
        } else if (name == "--announce-to") {
            // Repeatable: each address is appended.
            if (!ipValue(&s)) return false;
            opt->announceTo << s;
        } else if (name == "--announce-ms") {
            if (!intValue(0, 3600000, &opt->announceMs)) return false;
        } else if (name == "--no-announce") {
            opt->announceAtStart = false;
        } else if (name == "--batch") {
            if (!intValue(1, 34, &opt->batchFrames)) return false;
        } else if (name == "--switch-ms") {
            if (!intValue(0, 600000, &opt->modeSwitchMs)) return false;
        } else if (name == "--single-frames") {
            opt->singleFrames = true;
        } else if (name == "--keep-old-address") {
            opt->keepOldAddress = true;
        } else if (name == "--drop-ack") {
            // --drop-ack and --drop-answer both go through parseShare, so both take a fraction or
            // a percentage.
            if (!shareValue(&opt->dropAck)) return false;
        } else if (name == "--ack-limit") {
            if (!intValue(0, 1000000, &opt->ackLimit)) return false;
        } else if (name == "--drop-answer") {
            if (!shareValue(&opt->dropAnswer)) return false;
        } else if (name == "--delay-ms") {
            if (!intValue(0, 600000, &opt->delayMs)) return false;
        } else if (name == "--silent-after") {
            if (!value(&s)) return false;
            bool ok = false;
            // Any non-negative number is taken, fractions included: "1.5" means one and a half
            // seconds.
            opt->silentAfter = s.toDouble(&ok);
            if (!ok || opt->silentAfter < 0) {
                *error = QString("option --silent-after: '%1' is not a number of seconds").arg(s);
                return false;
            }
        } else if (name == "--no-confirm") {
            opt->noConfirm = true;
        } else if (name == "--seed") {
            if (!value(&s)) return false;
            bool ok = false;
            opt->seed = s.toULongLong(&ok);
            if (!ok) {
                *error = QString("option --seed: '%1' is not a number").arg(s);
                return false;
            }
            // seedGiven tells an explicit seed, zero included, apart from none given.
            opt->seedGiven = true;
        } else {
            *error = a.startsWith('-') ? QString("unknown option %1").arg(a)
                                       : QString("unexpected argument %1").arg(a);
            return false;
        }
    }
    return true;
}
