// Idle benchmark: how often the whole console process wakes up, and how
// much of a core it uses, while nothing happens but processors beating.
//
// For each count of processors (default 1 and 64) the program builds a
// private lab: the console (LED-Q7200 on the offscreen platform) in the
// "pc" namespace, that many q7sim processors on addresses of their own
// in one "p" namespace, each sending its status answer every 2 s. The
// console starts as an operator would: it searches, finds the processors
// and reads the first one. After a settling time the program samples the
// console's threads (/proc/PID/task/*/status: context switches, each one a
// wake-up from a sleep or a preemption; /proc/PID/task/*/schedstat: time on
// a CPU) over the measuring time, then prints the figures with
// the busiest threads. Root needed; it never fails.
//
//   bench_idle [--seconds S] [--settle S] [--processors N[,N...]]
#include "NetLab.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

struct Sample {
    qint64 cpuNs = 0;                 // time on a CPU, all threads
    QMap<QString, qint64> switches;   // per thread "name (tid)": context switches
};

Sample sample(qint64 pid)
{
    Sample s;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // schedstat: nanoseconds on a CPU, first of three numbers.
        QFile schedstat(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            s.cpuNs += schedstat.readAll().split(' ').value(0).toLongLong();
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        QString name;
        qint64 count = 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                name = QString::fromLatin1(line.mid(5).trimmed());
            else if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                count += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        s.switches.insert(QStringLiteral("%1 (%2)").arg(name, tid), count);
    }
    return s;
}

void pause(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
}

void measure(int processors, int settleSeconds, int seconds)
{
    NetLab lab(QStringLiteral("idle%1").arg(processors));
    QStringList addresses;
    for (int i = 0; i < processors; ++i)
        addresses << QStringLiteral("10.79.%1.%2/16").arg(1 + i / 200).arg(10 + i % 200);
    if (!lab.up({"lan:pc:10.79.0.1/16", "lan:p:" + addresses.join(',')})) {
        std::printf("bench_idle: skipped: %s\n", qPrintable(lab.error()));
        return;
    }
    QList<QProcess *> sims;
    for (const QString &a : addresses)
        sims << lab.startSim("p", {"--bind", a.section('/', 0, 0), "--no-announce", "--heartbeat-ms", "2000"});
    for (QProcess *sim : sims)
        if (!lab.waitForLog(sim, "listening")) {
            std::printf("bench_idle: skipped: a simulator did not start\n%s\n", lab.readLog(sim).constData());
            return;
        }
    QProcess *console = lab.start("pc", NetLab::binary("LED-Q7200"), {});
    if (!console->waitForStarted(10000)) {
        std::printf("bench_idle: skipped: the console did not start\n");
        return;
    }
    pause(settleSeconds * 1000);
    const qint64 pid = console->processId();
    const Sample before = sample(pid);
    QElapsedTimer clock;
    clock.start();
    pause(seconds * 1000);
    const Sample after = sample(pid);
    const double elapsed = clock.elapsed() / 1000.0;
    if (console->state() != QProcess::Running) {
        std::printf("bench_idle: the console ended early\n%s\n", lab.readLog(console).right(2000).constData());
        return;
    }

    // Did the processors really report to the console?
    int beating = 0;
    for (QProcess *sim : sims)
        beating += lab.readLog(sim).contains("tx 0x012c to 10.79.0.1") ? 1 : 0;

    qint64 total = 0;
    QList<QPair<double, QString>> perThread;
    for (auto it = after.switches.cbegin(); it != after.switches.cend(); ++it) {
        const qint64 d = it.value() - before.switches.value(it.key(), 0);
        total += d;
        perThread << qMakePair(d / elapsed, it.key());
    }
    std::sort(perThread.begin(), perThread.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    const double cpuShare = 100.0 * double(after.cpuNs - before.cpuNs) / 1e9 / elapsed;
    std::printf("%2d processor(s) beating every 2 s (%d seen reporting to the console), %.0f s:\n", processors,
                beating, elapsed);
    std::printf("    console wake-ups: %.1f per second (%lld context switches, %d threads)\n", total / elapsed,
                total, int(after.switches.size()));
    std::printf("    console CPU: %.3f %% of one core\n", cpuShare);
    for (int i = 0; i < perThread.size() && i < 4 && perThread.at(i).first > 0; ++i)
        std::printf("      %-32s %6.1f wake-ups/s\n", qPrintable(perThread.at(i).second), perThread.at(i).first);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int seconds = 30, settle = 15;
    QList<int> counts{1, 64};
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seconds")
            seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--settle")
            settle = std::max(0, std::atoi(argv[i + 1]));
        else if (a == "--processors") {
            counts.clear();
            for (const QString &n : QString::fromLocal8Bit(argv[i + 1]).split(','))
                counts << std::clamp(n.toInt(), 1, 200);
        }
    }
    const QString why = NetLab::skipReason();
    if (!why.isEmpty()) {
        std::printf("bench_idle: skipped: %s\n", qPrintable(why));
        return 0;
    }
    // The console draws offscreen; it searches and reads as on a desktop.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::printf("idle console: %d s settling (search, first inquiry), then %d s measured\n", settle, seconds);
    for (int n : counts)
        measure(n, settle, seconds);
    return 0;
}
