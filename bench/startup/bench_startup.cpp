// Start-up benchmark: the console beside a bare Qt window of the same size
// with one label (bench_bare_window), started alternately, each round on a
// virtual display (Xvfb) inside a private network (a lab with one "pc" host
// on a LAN of its own, nothing else on it) and with a fresh home folder, as
// a new user would start it. For each start it measures:
//
//   exec to first paint  from just before the program is started to its
//                        first frame painted and flushed to the display
//                        (the programs report it through Q7_STARTUP_TRACE,
//                        which carries the start time in CLOCK_MONOTONIC);
//   CPU to first paint   processor time the process used until then (on a
//                        machine shared with other work, steadier than the
//                        clock);
//   RSS after start      VmRSS of the process a settling time after that.
//
// and prints the medians side by side with their ratio; --trace also prints
// the console's own start-up trace of its median round. With --translucent
// a third program joins the rounds: the bare window made frameless with a
// translucent background, as the console's main window is (on an X server
// without a compositing manager such a window costs the server work of its
// own when it is mapped and painted), and a second ratio is printed against
// it. Root needed (the private network); it never fails.
//
//   bench_startup [--rounds N] [--settle-ms MS] [--display :N] [--trace] [--translucent]
//
// Without --display it starts its own Xvfb on a free display number; with
// it, it uses a running X server there or starts Xvfb on that number.
#include "NetLab.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Run {
    double paintMs = -1;  // exec to first paint
    double cpuMs = 0;     // processor time used up to the first paint
    double rssMb = 0;     // after the settling time
    QString trace;        // the program's start-up lines
};

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Run startOnce(const QString &program, const QStringList &args, QProcessEnvironment env, int settleMs)
{
    Run run;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    const qint64 t0 = monotonicNs();
    env.insert(QStringLiteral("Q7_STARTUP_TRACE"), QString::number(t0));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        run.trace = QStringLiteral("did not start: %1").arg(p.errorString());
        return run;
    }
    QByteArray err;
    static const QRegularExpression paintLine(
        QStringLiteral("startup:\\s+([0-9.]+) ms.*cpu\\s+([0-9.]+) ms.*first paint"));
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000 && p.state() == QProcess::Running) {
        p.waitForReadyRead(50);
        err += p.readAllStandardError();
        const QRegularExpressionMatch m = paintLine.match(QString::fromLocal8Bit(err));
        if (m.hasMatch()) {
            run.paintMs = m.captured(1).toDouble();
            run.cpuMs = m.captured(2).toDouble();
            break;
        }
    }
    if (run.paintMs >= 0) {
        clock.restart();
        while (clock.elapsed() < settleMs && p.state() == QProcess::Running) {
            p.waitForReadyRead(50);
            err += p.readAllStandardError();
        }
        run.rssMb = residentMb(p.processId());
    }
    p.kill();
    p.waitForFinished(5000);
    err += p.readAllStandardError();
    for (const QString &line : QString::fromLocal8Bit(err).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("startup:")))
            run.trace += line + QLatin1Char('\n');
    if (run.paintMs < 0)
        run.trace += QString::fromLocal8Bit(err.right(2000));
    return run;
}

// An X display to draw on: a running server at the number given, or an
// Xvfb of our own (kept in xvfb) on that number or on a free one.
QString prepareDisplay(const QString &wanted, QProcess &xvfb)
{
    auto socketOf = [](int n) { return QStringLiteral("/tmp/.X11-unix/X%1").arg(n); };
    int number = -1;
    if (!wanted.isEmpty()) {
        number = QString(wanted).remove(QLatin1Char(':')).section(QLatin1Char('.'), 0, 0).toInt();
        if (QFile::exists(socketOf(number)))
            return QStringLiteral(":%1").arg(number);
    } else {
        for (int n = 140; n < 240 && number < 0; ++n)
            if (!QFile::exists(socketOf(n)) && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                number = n;
    }
    if (number < 0)
        return QString();
    xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb.setStandardOutputFile(QProcess::nullDevice());
    xvfb.setStandardErrorFile(QProcess::nullDevice());
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("1600x900x24"),
                                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!xvfb.waitForStarted(5000))
        return QString();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && xvfb.state() == QProcess::Running) {
        if (QFile::exists(socketOf(number)))
            return QStringLiteral(":%1").arg(number);
        QThread::msleep(20);
    }
    return QString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int rounds = 5, settleMs = 1500;
    QString display;
    bool showTrace = false;
    bool translucent = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--rounds" && hasValue)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--settle-ms" && hasValue)
            settleMs = std::max(0, std::atoi(argv[++i]));
        else if (a == "--display" && hasValue)
            display = QString::fromLocal8Bit(argv[++i]);
        else if (a == "--trace")
            showTrace = true;
        else if (a == "--translucent")
            translucent = true;
    }
    const QString why = NetLab::skipReason();
    if (!why.isEmpty()) {
        std::printf("bench_startup: skipped: %s\n", qPrintable(why));
        return 0;
    }
    const QString console = NetLab::binary(QStringLiteral("LED-Q7200"));
    const QString bare = NetLab::binary(QStringLiteral("bench_bare_window"));
    for (const QString &program : {console, bare})
        if (!QFileInfo(program).isExecutable()) {
            std::printf("bench_startup: skipped: %s is not built\n", qPrintable(program));
            return 0;
        }

    // The programs, and everything they start, live in the lab's "pc"
    // namespace: the console's search stays on the lab's LAN.
    NetLab lab(QStringLiteral("startup"));
    if (!lab.up({"lan:pc:10.78.0.1/16"}) || !lab.enter(QStringLiteral("pc"))) {
        std::printf("bench_startup: skipped: %s\n", qPrintable(lab.error()));
        return 0;
    }
    QProcess xvfb;
    const QString shown = prepareDisplay(display, xvfb);
    if (shown.isEmpty()) {
        std::printf("bench_startup: skipped: no X display (is Xvfb installed?)\n");
        return 0;
    }

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), shown);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("HOME"), home.path());
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.filePath(QString::fromLatin1(name).toLower());
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QString::fromLatin1(name), dir);
    }

    std::printf("start-up: %d rounds, the bare window and the console alternately, X display %s, "
                "private network, fresh home; RSS %d ms after the first paint\n",
                rounds, qPrintable(shown), settleMs);
    std::fflush(stdout);
    std::vector<Run> bareRuns, consoleRuns, translucentRuns;
    const QStringList translucentArgs{QStringLiteral("--translucent")};
    for (int r = 0; r < rounds; ++r) {
        // Alternate which one goes first, so that neither always finds the
        // caches the other just warmed.
        if (r % 2 == 0) {
            bareRuns.push_back(startOnce(bare, {}, env, settleMs));
            consoleRuns.push_back(startOnce(console, {}, env, settleMs));
        } else {
            consoleRuns.push_back(startOnce(console, {}, env, settleMs));
            bareRuns.push_back(startOnce(bare, {}, env, settleMs));
        }
        if (translucent)
            translucentRuns.push_back(startOnce(bare, translucentArgs, env, settleMs));
        std::printf("  round %d: bare window %7.1f ms (cpu %6.1f) %6.1f MB   console %7.1f ms (cpu %6.1f) %6.1f MB\n",
                    r + 1, bareRuns.back().paintMs, bareRuns.back().cpuMs, bareRuns.back().rssMb,
                    consoleRuns.back().paintMs, consoleRuns.back().cpuMs, consoleRuns.back().rssMb);
        if (translucent)
            std::printf("           translucent bare window %7.1f ms (cpu %6.1f) %6.1f MB\n",
                        translucentRuns.back().paintMs, translucentRuns.back().cpuMs, translucentRuns.back().rssMb);
        std::fflush(stdout);
        std::vector<const Run *> thisRound{&bareRuns.back(), &consoleRuns.back()};
        if (translucent)
            thisRound.push_back(&translucentRuns.back());
        for (const Run *run : thisRound)
            if (run->paintMs < 0)
                std::printf("    a start did not paint:\n%s\n", qPrintable(run->trace));
    }

    auto figures = [](const std::vector<Run> &runs, double Run::*field) {
        std::vector<double> v;
        for (const Run &run : runs)
            if (run.paintMs >= 0)
                v.push_back(run.*field);
        return median(v);
    };
    auto ratio = [](double console, double base) { return base > 0 ? console / base : 0.0; };
    const double consolePaint = figures(consoleRuns, &Run::paintMs);
    const double consoleCpu = figures(consoleRuns, &Run::cpuMs);
    const double consoleRss = figures(consoleRuns, &Run::rssMb);
    // The console's medians beside those of one of the bare windows.
    auto printTable = [&](const char *title, const std::vector<Run> &base) {
        const double paint = figures(base, &Run::paintMs);
        const double cpu = figures(base, &Run::cpuMs);
        const double rss = figures(base, &Run::rssMb);
        std::printf("\n%-24s %16s %12s %8s\n", "median", title, "console", "ratio");
        std::printf("%-24s %13.1f ms %9.1f ms %7.2f x\n", "exec to first paint", paint, consolePaint,
                    ratio(consolePaint, paint));
        std::printf("%-24s %13.1f ms %9.1f ms %7.2f x\n", "CPU to first paint", cpu, consoleCpu, ratio(consoleCpu, cpu));
        std::printf("%-24s %13.1f MB %9.1f MB %7.2f x\n", "RSS after start", rss, consoleRss, ratio(consoleRss, rss));
    };
    printTable("bare Qt window", bareRuns);
    if (translucent)
        printTable("translucent bare", translucentRuns);

    if (showTrace) {
        // The start-up traces of the median rounds.
        auto medianRun = [](const std::vector<Run> &runs) -> const Run * {
            std::vector<const Run *> sorted;
            for (const Run &run : runs)
                if (run.paintMs >= 0)
                    sorted.push_back(&run);
            std::sort(sorted.begin(), sorted.end(),
                      [](const Run *a, const Run *b) { return a->paintMs < b->paintMs; });
            return sorted.empty() ? nullptr : sorted[sorted.size() / 2];
        };
        if (const Run *run = medianRun(bareRuns))
            std::printf("\nthe bare window's start-up trace (median round):\n%s", qPrintable(run->trace));
        if (const Run *run = medianRun(consoleRuns))
            std::printf("\nthe console's start-up trace (median round):\n%s", qPrintable(run->trace));
    }
    std::fflush(stdout);

    if (xvfb.state() != QProcess::NotRunning) {
        xvfb.terminate();
        if (!xvfb.waitForFinished(3000))
            xvfb.kill();
        xvfb.waitForFinished(3000);
    }
    return 0;
}
