// The one private-network helper of every test and benchmark that opens a
// socket. No datagram of a test may leave the host, so sockets live either
// in a lab of namespaces or in a throw-away namespace of the test's own.
//
// 1. A lab (NetLab object): namespaces built with scripts/lab.sh
//    ("<id>-<host>" for every host, "<id>-<lan>" with a bridge for every
//    LAN). The calling thread can enter one of them (sockets opened
//    afterwards live there, and so do the threads and processes started
//    from it), programs start inside any of them with their standard error
//    kept in a log file, and everything is deleted when the object goes out
//    of scope. The id carries the process id, so a crashed run is swept by
//    the next one (lab.sh gc).
//
//      NetLab lab("integ");
//      if (!lab.up({"lan:pc:10.77.0.1/24", "lan:p1:10.77.0.10/24"}))
//          QSKIP(qPrintable(lab.error()));
//      QProcess *sim = lab.startSim("p1", {"--bind", "10.77.0.10"});
//      QVERIFY(lab.waitForLog(sim, "listening"));
//      lab.enter("pc");                     // this thread is now the PC
//
//    Call NetLab::skipReason() first: it explains why no lab can be made
//    (not root, no "ip", namespaces refused) so that the test can QSKIP. An
//    ordinary user runs the tests under "scripts/lab.sh rootless", where the
//    process is root of its own user, network and mount namespaces.
//
// 2. A namespace of the process's own, without lab.sh or a peer process:
//    NetLab::isolate() moves the calling thread into a fresh namespace
//    with loopback up and, if asked, adapters whose far end goes nowhere;
//    NetLab::reexecIsolated() runs the whole test executable again inside
//    "unshare -n" (for tests whose framework starts threads early).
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
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// Where scripts/lab.sh is found when Q7_SOURCE_DIR is not set.
#ifndef Q7_SOURCE_DIR_FALLBACK
#define Q7_SOURCE_DIR_FALLBACK ""
#endif

class NetLab
{
public:
    explicit NetLab(const QString &tag)
        : m_id(QStringLiteral("q7-%1-%2%3").arg(::getpid()).arg(tag).arg(nextSerial()))
    {
        m_home = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    }

    ~NetLab()
    {
        if (failureCheck() && failureCheck()())
            printLogs();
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
        if (dir.isEmpty())
            dir = QStringLiteral(".");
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

    // Labs of a test print every process's log when it is destroyed while
    // check() says the test failed: NetLab::printLogsOnFailure(&QTest::currentTestFailed).
    static void printLogsOnFailure(bool (*check)()) { failureCheck() = check; }

    const QString &id() const { return m_id; }
    const QString &error() const { return m_error; }
    QString ns(const QString &host) const { return m_id + QLatin1Char('-') + host; }

    // Each adapter is "LAN:HOST:ADDR/PFX[,ADDR/PFX...]" (see scripts/lab.sh).
    // Returns once every host's adapters have carrier.
    bool up(const QStringList &adapters)
    {
        runScript({"gc"}, nullptr);
        QString out;
        m_up = true;  // whatever was made is deleted at the end
        if (!runScript(QStringList{"up", m_id} + adapters, &out)) {
            m_error = QStringLiteral("lab.sh up failed: %1").arg(out.trimmed());
            return false;
        }
        // A veth end comes up a moment after it was set up; an adapter
        // without carrier is not offered as a search adapter.
        QStringList hosts;
        for (const QString &adapter : adapters)
            hosts << adapter.section(QLatin1Char(':'), 1, 1);
        hosts.removeDuplicates();
        QDeadlineTimer deadline(5000);
        for (const QString &host : hosts) {
            while (!deadline.hasExpired()) {
                QProcess p;
                p.start(QStringLiteral("ip"), {"-n", ns(host), "-o", "link"});
                p.waitForFinished(5000);
                if (!p.readAll().contains("NO-CARRIER"))
                    break;
                ::usleep(20000);
            }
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
    // log file (logOf); standard output is discarded. "ip netns exec"
    // replaces itself with the program, so the process id is the program's.
    QProcess *start(const QString &host, const QString &program, const QStringList &args)
    {
        auto *p = new QProcess;
        const QString log = m_logs.filePath(QStringLiteral("%1-%2.log").arg(host).arg(m_serial++));
        p->setStandardErrorFile(log);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->start(QStringLiteral("ip"), QStringList{"netns", "exec", ns(host), program} + args);
        m_processes << p;
        m_logFiles.insert(p, log);
        return p;
    }

    // Starts the processor simulator (q7sim, verbose) inside HOST's namespace.
    QProcess *startSim(const QString &host, const QStringList &args)
    {
        QProcess *p = start(host, binary(QStringLiteral("q7sim")), QStringList{"-v"} + args);
        p->waitForStarted(5000);
        return p;
    }

    QString logOf(QProcess *p) const { return m_logFiles.value(p); }
    QByteArray readLog(QProcess *p) const
    {
        QFile f(logOf(p));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The log as text.
    QString logText(QProcess *p) const { return QString::fromLocal8Bit(readLog(p)); }
    // How often text stands in the log so far.
    int countInLog(QProcess *p, const QByteArray &text) const { return readLog(p).count(text); }

    // Waits until the process's log contains text (the event loop runs).
    // A program writes its log line after it acted, so a test that reads a
    // log waits for the line instead of assuming it is there.
    bool waitForLog(QProcess *p, const QByteArray &text, int timeoutMs = 5000) const
    {
        return waitForLogCount(p, text, 1, timeoutMs);
    }
    // Waits until text stands at least count times in the log.
    bool waitForLogCount(QProcess *p, const QByteArray &text, int count, int timeoutMs = 5000) const
    {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            if (countInLog(p, text) >= count)
                return true;
            if (deadline.hasExpired() || p->state() == QProcess::NotRunning)
                return countInLog(p, text) >= count;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ::usleep(10000);
        }
    }

    // Toggles the simulator's silence (it goes quiet or answers again).
    static void toggleSilence(QProcess *sim) { ::kill(pid_t(sim->processId()), SIGUSR1); }

    // Prints every process's log (the end of it).
    void printLogs() const
    {
        for (QProcess *p : m_processes)
            qInfo("---- log of %s ----\n%s", qPrintable(p->arguments().value(3)),
                  readLog(p).right(6000).constData());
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

    // UDP datagrams the kernel of the calling thread's network namespace
    // dropped for want of receive buffer (RcvbufErrors in /proc/net/snmp),
    // or -1 when it cannot be read.
    static qint64 udpReceiveBufferErrors()
    {
        QFile f(QStringLiteral("/proc/thread-self/net/snmp"));
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        QList<QByteArray> names, values;
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (!line.startsWith("Udp: "))
                continue;
            if (names.isEmpty())
                names = line.simplified().split(' ');
            else
                values = line.simplified().split(' ');
        }
        const int at = names.indexOf("RcvbufErrors");
        return at > 0 && at < values.size() ? values.at(at).toLongLong() : -1;
    }

    // ---- A namespace of the process's own ----

    // Moves the calling thread into a fresh network namespace with loopback
    // up, plus one adapter dN per address ("ADDR/PREFIX") whose veth peer
    // goes nowhere: what is sent there is lost. Call it before any other
    // thread starts (threads keep the namespace they were started in).
    // Adapters are made with "ip" through std::system: QProcess would start
    // a helper thread that outlives the call.
    static bool isolate(const QStringList &addresses = {}, QString *error = nullptr)
    {
        QString why;
        const bool ok = isolateImpl(addresses, &why);
        if (!ok && error)
            *error = why;
        return ok;
    }

    // Runs this test executable again inside "unshare -n" when it can, so
    // that every thread of the test lives in a private namespace; isolated()
    // then says so. Where no namespace can be made it returns, and tests
    // that would open sockets skip themselves (isolated() is false).
    static void reexecIsolated(int argc, char **argv)
    {
        if (qEnvironmentVariableIsSet("Q7_IN_PRIVATE_NET") || qEnvironmentVariableIsSet("Q7_NO_PRIVATE_NET"))
            return;
        if (std::system("unshare -n true >/dev/null 2>&1") != 0) {
            qputenv("Q7_NO_PRIVATE_NET", "1");
            return;
        }
        static char self[4096];
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) {
            qputenv("Q7_NO_PRIVATE_NET", "1");
            return;
        }
        self[n] = '\0';
        qputenv("Q7_IN_PRIVATE_NET", "1");
        std::vector<char *> args{const_cast<char *>("unshare"), const_cast<char *>("-n"),
                                 const_cast<char *>("--"), self};
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        std::fflush(nullptr);
        ::execvp("unshare", args.data());
        // exec failed: run here, without sockets.
        qunsetenv("Q7_IN_PRIVATE_NET");
        qputenv("Q7_NO_PRIVATE_NET", "1");
    }

    // True inside the namespace of reexecIsolated().
    static bool isolated() { return qEnvironmentVariableIsSet("Q7_IN_PRIVATE_NET"); }

private:
    static int nextSerial()
    {
        static int serial = 0;
        return ++serial;
    }

    static bool (*&failureCheck())()
    {
        static bool (*check)() = nullptr;
        return check;
    }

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

    static bool runIp(const QStringList &args, QString *error)
    {
        const QString command = QStringLiteral("ip ") + args.join(QLatin1Char(' '));
        const int rc = std::system(command.toLocal8Bit().constData());
        if (rc != 0)
            *error = QStringLiteral("%1: exit status %2").arg(command).arg(rc);
        return rc == 0;
    }

    static bool isolateImpl(const QStringList &addresses, QString *error)
    {
        if (::unshare(CLONE_NEWNET) != 0) {
            *error = QStringLiteral("cannot make a private network namespace (unshare: %1); run as root")
                         .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        // Loopback up without a helper process.
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            *error = QStringLiteral("socket: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        ifreq ifr;
        std::memset(&ifr, 0, sizeof ifr);
        std::strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
        bool ok = ::ioctl(fd, SIOCGIFFLAGS, &ifr) == 0;
        ifr.ifr_flags |= IFF_UP;
        ok = ok && ::ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
        ::close(fd);
        if (!ok) {
            *error = QStringLiteral("cannot bring loopback up");
            return false;
        }
        for (int i = 0; i < addresses.size(); ++i) {
            const QString dev = QStringLiteral("d%1").arg(i);
            const QString peer = QStringLiteral("d%1p").arg(i);
            if (!runIp({"link", "add", dev, "type", "veth", "peer", "name", peer}, error)
                || !runIp({"addr", "add", addresses.at(i), "dev", dev}, error)
                || !runIp({"link", "set", peer, "up"}, error) || !runIp({"link", "set", dev, "up"}, error))
                return false;
        }
        return true;
    }

    QString m_id;
    QString m_error;
    int m_home = -1;
    int m_serial = 0;
    bool m_up = false;
    bool m_entered = false;
    QList<QProcess *> m_processes;
    QHash<QProcess *, QString> m_logFiles;
    QTemporaryDir m_logs;
};
