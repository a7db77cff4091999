// A private network lab for tests and benchmarks that open sockets.
//
// NetLab builds namespaces with scripts/lab.sh ("<id>-<host>" for every
// host, "<id>-<lan>" with a bridge for every LAN), lets the calling thread
// enter one of them (sockets opened afterwards live there, and so do the
// threads and processes started from it), starts programs inside any of
// them, and deletes everything when it goes out of scope. The id carries
// the process id, so a crashed run is swept by the next one (lab.sh gc).
//
//   NetLab lab("integ");
//   if (!lab.up({"lan:pc:10.77.0.1/24", "lan:p1:10.77.0.10/24"}))
//       QSKIP(qPrintable(lab.error()));
//   lab.enter("pc");                       // this thread is now the PC
//   QProcess *sim = lab.start("p1", NetLab::binary("q7sim"), {"--bind", "10.77.0.10"});
//
// Call NetLab::skipReason() first: it explains why no lab can be made
// (not root, no "ip", namespaces refused) so that the test can QSKIP. An
// ordinary user runs the tests under "scripts/lab.sh rootless", where the
// process is root of its own user, network and mount namespaces.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

// Where scripts/lab.sh is found when Q7_SOURCE_DIR is not set.
#ifndef Q7_SOURCE_DIR_FALLBACK
#define Q7_SOURCE_DIR_FALLBACK ""
#endif

class NetLab
{
public:
    explicit NetLab(const QString &tag)
        : m_id(QStringLiteral("q7-%1-%2").arg(::getpid()).arg(tag))
    {
        m_home = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    }

    ~NetLab()
    {
        stopAll();
        leave();
        if (m_up)
            runScript({"down", m_id}, nullptr);
        if (m_home >= 0)
            ::close(m_home);
    }

    NetLab(const NetLab &) = delete;
    NetLab &operator=(const NetLab &) = delete;

    // Empty when labs can be made here; otherwise why not.
    static QString skipReason()
    {
        if (::geteuid() != 0)
            return QStringLiteral("private network namespaces need root: run the socket tests as root, or as an "
                                  "ordinary user under \"scripts/lab.sh rootless\"");
        if (!QFileInfo::exists(script()))
            return QStringLiteral("lab script not found: %1 (set Q7_SOURCE_DIR)").arg(script());
        QString out;
        if (!runScript({"check"}, &out))
            return QStringLiteral("cannot create a network namespace here: %1").arg(out.trimmed());
        return QString();
    }

    static QString script()
    {
        QString dir = qEnvironmentVariable("Q7_SOURCE_DIR");
        if (dir.isEmpty())
            dir = QStringLiteral(Q7_SOURCE_DIR_FALLBACK);
        return dir + QStringLiteral("/scripts/lab.sh");
    }

    // An executable of the build (beside the running one unless Q7_BIN_DIR says).
    static QString binary(const QString &name)
    {
        QString dir = qEnvironmentVariable("Q7_BIN_DIR");
        if (dir.isEmpty())
            dir = QCoreApplication::applicationDirPath();
        return dir + QLatin1Char('/') + name;
    }

    const QString &id() const { return m_id; }
    const QString &error() const { return m_error; }
    QString ns(const QString &host) const { return m_id + QLatin1Char('-') + host; }

    // Specs are "LAN:HOST:ADDR/PFX[,ADDR/PFX...]" (see scripts/lab.sh).
    bool up(const QStringList &specs)
    {
        runScript({"gc"}, nullptr);
        QString out;
        m_up = true;  // whatever was made is deleted at the end
        if (!runScript(QStringList{"up", m_id} + specs, &out)) {
            m_error = QStringLiteral("lab.sh up failed: %1").arg(out.trimmed());
            return false;
        }
        return true;
    }

    // The calling thread enters HOST's namespace; sockets, threads and
    // processes it creates from now on live there.
    bool enter(const QString &host)
    {
        const QString path = QStringLiteral("/var/run/netns/") + ns(host);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            m_error = QStringLiteral("cannot open %1").arg(path);
            return false;
        }
        const bool ok = ::setns(fd, CLONE_NEWNET) == 0;
        ::close(fd);
        if (!ok)
            m_error = QStringLiteral("setns into %1 failed").arg(ns(host));
        m_entered = m_entered || ok;
        return ok;
    }

    // Back to the namespace the lab was made from.
    void leave()
    {
        if (m_entered && m_home >= 0)
            ::setns(m_home, CLONE_NEWNET);
        m_entered = false;
    }

    // Starts program inside HOST's namespace. Its standard error goes to a
    // log file (logOf); standard output is discarded.
    QProcess *start(const QString &host, const QString &program, const QStringList &args)
    {
        auto *p = new QProcess;
        const QString log = m_logs.filePath(QStringLiteral("%1-%2.log").arg(host).arg(m_processes.size()));
        p->setStandardErrorFile(log);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(QStringLiteral("ip"), QStringList{"netns", "exec", ns(host), program} + args);
        m_processes << p;
        m_logFiles.insert(p, log);
        return p;
    }

    QString logOf(QProcess *p) const { return m_logFiles.value(p); }
    QByteArray readLog(QProcess *p) const
    {
        QFile f(logOf(p));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Waits until the process's log contains text (the event loop runs).
    bool waitForLog(QProcess *p, const QByteArray &text, int timeoutMs = 5000) const
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (readLog(p).contains(text))
                return true;
            if (p->state() == QProcess::NotRunning)
                return readLog(p).contains(text);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ::usleep(10000);
        }
        return false;
    }

    // Ends one process (SIGTERM, then SIGKILL) and forgets it.
    void stop(QProcess *p)
    {
        if (!p)
            return;
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
        m_processes.removeAll(p);
        delete p;
    }

    void stopAll()
    {
        while (!m_processes.isEmpty())
            stop(m_processes.first());
    }

    QString tempPath(const QString &name) const { return m_logs.filePath(name); }

private:
    static bool runScript(const QStringList &args, QString *output)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), QStringList{script()} + args);
        const bool finished = p.waitForFinished(30000);
        if (output)
            *output = QString::fromLocal8Bit(p.readAll());
        return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString m_id;
    QString m_error;
    int m_home = -1;
    bool m_up = false;
    bool m_entered = false;
    QList<QProcess *> m_processes;
    QHash<QProcess *, QString> m_logFiles;
    QTemporaryDir m_logs;
};
