// A private network lab for one test: namespaces and bridges made by
// scripts/lab.sh, simulated processors (q7sim) started inside their own
// namespaces, and the test's main thread moved into the "pc" namespace, so
// the console code under test sees only the lab's adapters. Everything is
// torn down by the destructor, which also moves the thread back.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <vector>

class Lab
{
public:
    static QString sourceDir() { return qEnvironmentVariable("Q7_SOURCE_DIR", QStringLiteral(".")); }
    static QString binDir()
    {
        return qEnvironmentVariable("Q7_BIN_DIR", QCoreApplication::applicationDirPath());
    }
    static QString labScript() { return sourceDir() + QStringLiteral("/scripts/lab.sh"); }
    static QString simulator() { return binDir() + QStringLiteral("/q7sim"); }

    // Empty when labs can be built here, else the reason.
    static QString unavailableReason()
    {
        if (!QFileInfo::exists(labScript()))
            return QStringLiteral("no lab script at %1").arg(labScript());
        if (!QFileInfo::exists(simulator()))
            return QStringLiteral("no simulator at %1 (build target q7sim)").arg(simulator());
        QProcess p;
        p.start(QStringLiteral("bash"), {labScript(), QStringLiteral("check")});
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return QStringLiteral("cannot make network namespaces here (needs root)");
        return QString();
    }

    explicit Lab(const QString &tag)
    {
        static int serial = 0;
        m_id = QStringLiteral("q7-%1-d%2%3").arg(QCoreApplication::applicationPid()).arg(++serial).arg(tag);
        m_home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    }

    ~Lab()
    {
        if (QTest::currentTestFailed())
            for (auto &sim : m_sims)
                qInfo("---- simulator log ----\n%s", qPrintable(logOf(sim.get())));
        for (auto &sim : m_sims) {
            if (sim->state() != QProcess::NotRunning) {
                sim->terminate();
                if (!sim->waitForFinished(3000))
                    sim->kill();
                sim->waitForFinished(3000);
            }
        }
        if (m_home >= 0) {
            setns(m_home, CLONE_NEWNET);
            ::close(m_home);
        }
        script({QStringLiteral("down"), m_id});
    }

    QString id() const { return m_id; }

    // specs: LAN:HOST:ADDR/PFX[,ADDR/PFX...] as lab.sh takes them.
    bool up(const QStringList &specs)
    {
        if (!script(QStringList{QStringLiteral("up"), m_id} + specs))
            return false;
        // The adapters come up a moment later; an adapter without carrier
        // is not offered as a search adapter.
        QStringList hosts;
        for (const QString &entry : specs)
            hosts << entry.section(QLatin1Char(':'), 1, 1);
        QElapsedTimer t;
        t.start();
        for (const QString &host : hosts) {
            while (t.elapsed() < 5000) {
                QProcess p;
                p.start(QStringLiteral("ip"), {"-n", m_id + QLatin1Char('-') + host, "-o", "link"});
                p.waitForFinished(5000);
                if (!p.readAll().contains("NO-CARRIER"))
                    break;
                QTest::qWait(20);
            }
        }
        return true;
    }

    // Moves the calling (main) thread into HOST's namespace.
    bool enter(const QString &host)
    {
        const QByteArray path = QStringLiteral("/var/run/netns/%1-%2").arg(m_id, host).toLocal8Bit();
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool ok = setns(fd, CLONE_NEWNET) == 0;
        ::close(fd);
        return ok;
    }

    // Starts q7sim in HOST's namespace; its log (stderr) is kept.
    QProcess *startSim(const QString &host, const QStringList &args)
    {
        auto sim = std::make_unique<QProcess>();
        sim->setProcessChannelMode(QProcess::MergedChannels);
        sim->start(QStringLiteral("ip"), QStringList{QStringLiteral("netns"), QStringLiteral("exec"),
                                                      m_id + QLatin1Char('-') + host, simulator(),
                                                      QStringLiteral("-v")} + args);
        sim->waitForStarted(5000);
        m_sims.push_back(std::move(sim));
        return m_sims.back().get();
    }

    // Waits until the simulator's log holds text (it listens once it said so).
    static bool waitForLog(QProcess *sim, const QString &text, int ms = 5000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (logOf(sim).contains(text))
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    // Everything the simulator has logged so far.
    static QString logOf(QProcess *sim)
    {
        QString &log = logs()[sim];
        log += QString::fromLocal8Bit(sim->readAll());
        return log;
    }

    // Toggles the simulator's silence (it goes quiet or answers again).
    static void toggleSilence(QProcess *sim)
    {
        // ip netns exec replaces itself with q7sim: the pid is q7sim's.
        ::kill(pid_t(sim->processId()), SIGUSR1);
    }

private:
    static QHash<QProcess *, QString> &logs()
    {
        static QHash<QProcess *, QString> all;
        return all;
    }

    bool script(const QStringList &args)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), QStringList{labScript()} + args);
        const bool ok = p.waitForFinished(30000) && p.exitCode() == 0;
        if (!ok)
            qWarning("lab.sh %s: %s", qPrintable(args.join(' ')), p.readAll().constData());
        return ok;
    }

    QString m_id;
    int m_home = -1;
    std::vector<std::unique_ptr<QProcess>> m_sims;
};
