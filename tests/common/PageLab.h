// The common set-up of the page suites that drive a page against q7sim:
// a lab network (NetLab) with the PC and one host per simulated processor,
// the engine's command channel opened on the PC's address, simulators
// started with their configuration dump, a processor selected and read
// whole, and the fields of a dump read back.
//
//   PageLab lab("layers", "10.79.0.1");
//   if (!lab.up({{"p1", "10.79.0.10"}})) QFAIL(...);   // QSKIP on lab.skipReason()
//   QProcess *sim = lab.startSim("p1", {"--no-broadcast"});
//   lab.selectOnly("10.79.0.10");
//   QVERIFY(lab.inquire());
//   QCOMPARE(lab.field("FREEZE"), 0);
//
// The PC thread enters the lab's "pc" namespace in up(): create the
// lab before any widget that opens a socket.
#pragma once

#include "NetLab.h"
#include "SimFields.h"

#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "transport/CoreNetWorkUDP.h"

#include <QFile>
#include <QHash>
#include <QPair>
#include <QSignalSpy>
#include <QVariantMap>

class PageLab
{
public:
    PageLab(const QString &tag, const QString &pcIp) : m_net(tag), m_pcIp(pcIp) {}
    ~PageLab() { close(); }

    // Empty when a lab can be made here.
    static QString skipReason() { return NetLab::skipReason(); }

    // Makes the lab (the PC and one host per (host, address)), enters the
    // PC's namespace and opens the engine's command channel there.
    bool up(const QList<QPair<QString, QString>> &hosts)
    {
        QStringList adapters{QStringLiteral("lan:pc:%1/24").arg(m_pcIp)};
        for (const auto &h : hosts) {
            adapters << QStringLiteral("lan:%1:%2/24").arg(h.first, h.second);
            m_hostIp.insert(h.first, h.second);
        }
        if (!m_net.up(adapters) || !m_net.enter(QStringLiteral("pc")))
            return false;
        m_engine = GetMiddleHandler();
        if (!m_engine->commandChannel()->open(m_pcIp, MiddleHandler::kProcessorPort)) {
            m_error = QStringLiteral("cannot open the command channel on %1").arg(m_pcIp);
            return false;
        }
        m_engine->setSearchAdapterIp(m_pcIp);
        return true;
    }

    // Starts q7sim on HOST's address (bound there, dumping its configuration,
    // no heartbeats, no announcement) with the extra options, and waits until
    // it listens. The simulator last started is the one field() reads.
    QProcess *startSim(const QString &host, const QStringList &extra = {})
    {
        const QString ip = m_hostIp.value(host);
        const QString dump = m_net.tempPath(QStringLiteral("%1-dump-%2.json").arg(host).arg(++m_serial));
        QProcess *p = m_net.startSim(host, QStringList{"--bind", ip, "--dump", dump, "--heartbeat-ms", "0",
                                                       "--no-announce"} + extra);
        if (!m_net.waitForLog(p, "listening on")) {
            m_error = QStringLiteral("q7sim did not start: %1").arg(m_net.logText(p));
            qWarning("%s", qPrintable(m_error));
            m_net.stop(p);
            return nullptr;
        }
        m_dumps.insert(ip, dump);
        m_sims.insert(ip, p);
        m_lastIp = ip;
        return p;
    }

    // The machine list holds this processor alone, selected.
    void selectOnly(const QString &ip)
    {
        m_engine->machineList().clear();
        select(ip);
    }
    // Adds the processor to the machine list (once) and selects it.
    void select(const QString &ip)
    {
        bool known = false;
        for (const MachineEntry &e : m_engine->machineList())
            known = known || e.IP == ip;
        if (!known) {
            MachineEntry e;
            e.IP = ip;
            m_engine->machineList() << e;
        }
        m_engine->selectMachine(ip);
    }

    // Reads the selected processor whole; true when its end marker came.
    bool inquire(int timeoutMs = 5000)
    {
        QSignalSpy end(m_engine, &MiddleHandler::SigUIRefreshRequstCmdEnd);
        m_engine->SendCommand(nullptr, SEND_INQUIREALLCMD);
        return end.wait(timeoutMs);
    }

    // The configuration dump of a simulator (the last started by default).
    QVariantMap dump(const QString &ip = QString()) const
    {
        QFile f(m_dumps.value(ip.isEmpty() ? m_lastIp : ip));
        return f.open(QIODevice::ReadOnly) ? simFieldMapFromJson(f.readAll()) : QVariantMap();
    }
    QVariant field(const QString &name, const QString &ip = QString()) const { return dump(ip).value(name); }
    QString dumpPath(const QString &ip = QString()) const { return m_dumps.value(ip.isEmpty() ? m_lastIp : ip); }

    // Nothing queued or waiting for an acknowledgement.
    bool queueIdle() const
    {
        const SendQueue::Snapshot s = m_engine->sendQueue()->snapshot();
        return s.readyToSend && s.shortInUse == 0 && s.longInUse == 0;
    }

    // The end of every simulator's log, as warnings (for a failed test).
    void warnSimLogs(int chars = 4000) const
    {
        for (QProcess *p : m_sims)
            qWarning("simulator log:\n%s", m_net.readLog(p).right(chars).constData());
    }

    // Stops the simulator of this address.
    void stopSim(const QString &ip)
    {
        m_net.stop(m_sims.take(ip));
        m_dumps.remove(ip);
        if (m_lastIp == ip)
            m_lastIp.clear();
    }

    // Stops every simulator (the lab stays up).
    void stopSims()
    {
        m_net.stopAll();
        m_sims.clear();
        m_dumps.clear();
        m_lastIp.clear();
    }

    // Closes the engine's command channel; the lab goes with the object.
    void close()
    {
        if (m_engine)
            m_engine->commandChannel()->close();
        m_engine = nullptr;
    }

    MiddleHandler *engine() const { return m_engine; }
    NetLab &net() { return m_net; }
    QProcess *sim(const QString &ip = QString()) const { return m_sims.value(ip.isEmpty() ? m_lastIp : ip); }
    QString error() const { return m_error.isEmpty() ? m_net.error() : m_error; }
    QString tempPath(const QString &name) const { return m_net.tempPath(name); }

private:
    NetLab m_net;
    QString m_pcIp;
    QString m_error;
    MiddleHandler *m_engine = nullptr;
    QHash<QString, QString> m_hostIp;  // host -> address
    QHash<QString, QString> m_dumps;   // address -> dump file
    QHash<QString, QProcess *> m_sims;  // address -> simulator
    QString m_lastIp;
    int m_serial = 0;
};
