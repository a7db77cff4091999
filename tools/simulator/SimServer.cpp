/*
 * Runs one simulated processor on UDP and, when a board address is set, a TCP listener that plays
 * the Ethernet board's upgrade port. Datagrams come in on a socket bound to the processor's own
 * address and, unless turned off, on a wildcard broadcast listener. They are split into frames,
 * applied to SimDevice and answered through sendFaulty, which can drop, delay or cap
 * acknowledgements and answers. An epoch counter and the silent flag together cancel every delayed
 * send and deferred result that a silence overtakes. Address assignments can rebind the unicast
 * socket to a new address, adding and removing adapter addresses with the ip tool, and every
 * configuration change rewrites the JSON and project dumps.
 */
#include "SimServer.h"
#include "SimBoard.h"

#include "SimFields.h"
#include "files/ProjectFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

using simwire::Payload;

namespace {

// Fixed TCP port of the board's upgrade listener; only the board address it listens on comes from
// options or assignments.
constexpr uint16_t kBoardUpgradePort = 8877;

sockaddr_in makeAddr(const QString &ip, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip.toLatin1().constData(), &a.sin_addr);
    return a;
}

// Buffer sized for the longest dotted IPv4 text plus terminator, so inet_ntop always fits.
QString ipText(const in_addr &a)
{
    char buf[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

// Adapter and prefix length of a local address; false when no adapter has it.
bool adapterOf(const QString &ip, QString *name, int *prefix)
{
    // Addresses are matched by their dotted text; the walk stops at the first adapter holding the
    // address.
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool found = false;
    for (ifaddrs *i = list; i && !found; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        const auto *sa = reinterpret_cast<const sockaddr_in *>(i->ifa_addr);
        if (ipText(sa->sin_addr) != ip)
            continue;
        found = true;
        if (name)
            *name = QString::fromLatin1(i->ifa_name);
        if (prefix) {
            const auto *mask = reinterpret_cast<const sockaddr_in *>(i->ifa_netmask);
            *prefix = mask ? __builtin_popcount(mask->sin_addr.s_addr) : 32;
        }
    }
    freeifaddrs(list);
    return found;
}

// First IPv4 address of an adapter other than loopback.
QString firstAddress(QString *adapter)
{
    // Returns empty when getifaddrs fails or no adapter has IPv4, which start turns into its error
    // about --bind.
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    QString ip;
    // Takes the first match in getifaddrs order and sets the adapter name to the same entry.
    for (ifaddrs *i = list; i && ip.isEmpty(); i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        ip = ipText(reinterpret_cast<const sockaddr_in *>(i->ifa_addr)->sin_addr);
        if (adapter)
            *adapter = QString::fromLatin1(i->ifa_name);
    }
    freeifaddrs(list);
    return ip;
}

// The socket is non-blocking because onReadable drains it until EAGAIN; err receives errno only
// for a failed bind, which moveAddress checks for EADDRNOTAVAIL.
int openUdp(const QString &ip, uint16_t port, QString *error, int *err = nullptr)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        *error = QString("socket: %1").arg(strerror(errno));
        return -1;
    }
    const int one = 1;
    // Several processors may share one namespace on their own addresses,
    // each also listening on the wildcard address for broadcasts.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    // One mebibyte of receive buffer, so bursts of frames are not lost between event loop turns.
    const int buffer = 1 << 20;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    const sockaddr_in a = makeAddr(ip, port);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
        if (err)
            *err = errno;
        *error = QString("bind %1:%2: %3").arg(ip).arg(port).arg(strerror(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

QString ipFromBytes(const Payload &p, int at)
{
    return QString("%1.%2.%3.%4").arg(p[at]).arg(p[at + 1]).arg(p[at + 2]).arg(p[at + 3]);
}

void ipToBytes(Payload &p, int at, const QString &ip)
{
    // Missing parts give empty text and so 0: "10.1.2" writes 10, 1, 2, 0.
    const QStringList parts = ip.split('.');
    for (int k = 0; k < 4; ++k)
        p[at + k] = uint8_t(parts.value(k).toUInt());
}

}  // namespace

// The device learns of the board from the start, and the switch delay is handed over so
// confirmModeSwitch can defer its stream.
SimServer::SimServer(const SimOptions &options, const MData &initial, QObject *parent)
    : QObject(parent), m_opt(options), m_device(initial), m_boardIp(options.ethBoardIp)
{
    m_device.hasEthBoard = !m_boardIp.isEmpty();
    m_device.modeSwitchMs = m_opt.modeSwitchMs;
    // A given seed makes drop decisions repeatable; otherwise two 32-bit random_device draws are
    // combined into one 64-bit seed.
    std::random_device rd;
    m_dice.seed(m_opt.seedGiven ? m_opt.seed : (quint64(rd()) << 32) ^ rd());
}

SimServer::~SimServer()
{
    if (m_unicastFd >= 0)
        ::close(m_unicastFd);
    if (m_broadcastFd >= 0)
        ::close(m_broadcastFd);
}

void SimServer::log(const QString &line) const
{
    std::fprintf(stderr, "q7sim %s: %s\n", qPrintable(m_ip), qPrintable(line));
    std::fflush(stderr);
}

void SimServer::trace(const QString &line) const
{
    if (m_opt.verbose > 0)
        log(line);
}

QString SimServer::describe(const sockaddr_in &a)
{
    return QString("%1:%2").arg(ipText(a.sin_addr)).arg(ntohs(a.sin_port));
}

// Short frames show their code from bytes 4 and 5, low byte first: 0x34, 0x12 prints "0x1234";
// long frames show the count in byte 10.
QString SimServer::frameName(const QByteArray &frame)
{
    const auto *p = reinterpret_cast<const uint8_t *>(frame.constData());
    if (frame.size() == simwire::kShortSize)
        return QString("0x%1").arg(p[4] | (p[5] << 8), 4, 16, QChar('0'));
    if (frame.size() == simwire::kLongSize)
        return QString("batch of %1").arg(p[10]);
    return QString("%1 bytes").arg(frame.size());
}

// The address is settled first because the derived MAC, every log line and both sockets depend on
// it.
bool SimServer::start(QString *error)
{
    QString adapter;
    m_ip = m_opt.bindIp.isEmpty() ? firstAddress(&adapter) : m_opt.bindIp;
    if (m_ip.isEmpty()) {
        *error = "no IPv4 address on any adapter; give one with --bind";
        return false;
    }
    if (!m_opt.macGiven) {
        // Locally administered, derived from the address so that every
        // simulated processor of a lab has its own.
        const QStringList o = m_ip.split('.');
        const uint8_t mac[6] = {0x02, 0x7A, 0x72, uint8_t(o[1].toUInt()), uint8_t(o[2].toUInt()),
                                uint8_t(o[3].toUInt())};
        std::memcpy(m_opt.mac, mac, 6);
    }
    // On failure openUdp has already filled error, so it is passed up as it is.
    m_unicastFd = openUdp(m_ip, m_opt.port, error);
    if (m_unicastFd < 0)
        return false;
    m_unicastNotifier = new QSocketNotifier(m_unicastFd, QSocketNotifier::Read, this);
    connect(m_unicastNotifier, &QSocketNotifier::activated, this, [this] { onReadable(m_unicastFd, false); });
    // The wildcard listener shares the command port with the unicast socket, which SO_REUSEADDR in
    // openUdp allows.
    if (!m_opt.noBroadcast) {
        m_broadcastFd = openUdp("0.0.0.0", m_opt.port, error);
        if (m_broadcastFd < 0) {
            *error += " (the broadcast listener; --no-broadcast goes without it)";
            return false;
        }
        m_broadcastNotifier = new QSocketNotifier(m_broadcastFd, QSocketNotifier::Read, this);
        connect(m_broadcastNotifier, &QSocketNotifier::activated, this, [this] { onReadable(m_broadcastFd, true); });
    }

    if (m_opt.heartbeatMs > 0) {
        m_heartbeat = new QTimer(this);
        connect(m_heartbeat, &QTimer::timeout, this, &SimServer::heartbeat);
        m_heartbeat->start(m_opt.heartbeatMs);
    }
    if (m_opt.announceMs > 0) {
        m_announce = new QTimer(this);
        connect(m_announce, &QTimer::timeout, this, &SimServer::announce);
        m_announce->start(m_opt.announceMs);
    }
    // Delayed by 100 ms so the first announcement goes out once the event loop runs, not from
    // inside start.
    if (m_opt.announceAtStart)
        QTimer::singleShot(100, this, &SimServer::announce);
    // Seconds become milliseconds: --silent-after 2.5 goes silent after 2500 ms.
    if (m_opt.silentAfter >= 0)
        QTimer::singleShot(int(m_opt.silentAfter * 1000), this,
                           [this] { setSilent(true, QString("--silent-after %1").arg(m_opt.silentAfter)); });
    if (!m_boardIp.isEmpty())
        startBoardListener();

    log(QString("listening on %1:%2%3, MAC %4, %5, kind %6%7")
            .arg(m_ip)
            .arg(m_opt.port)
            .arg(m_opt.noBroadcast ? " (no broadcast)" : " and broadcast")
            .arg(QString(QByteArray(reinterpret_cast<const char *>(m_opt.mac), 6).toHex(':')))
            .arg(m_opt.projectPath.isEmpty() ? QString("built-in configuration") : "project " + m_opt.projectPath)
            .arg(m_boardIp.isEmpty() ? m_opt.kind : 2)
            .arg(m_boardIp.isEmpty() ? QString() : ", Ethernet board " + m_boardIp));
    // Writes the initial configuration to the dump files before any command can change it.
    configurationChanged();
    return true;
}

// Repeating the current state does nothing, so the epoch only moves on a real change.
void SimServer::setSilent(bool silent, const QString &why)
{
    if (silent == m_silent)
        return;
    m_silent = silent;
    // Bumping the epoch makes every delayed send and deferred result scheduled before this point
    // discard itself.
    ++m_epoch;
    log(QString("%1 (%2)").arg(silent ? "silent" : "answering again", why));
    // Waking up announces at once, so consoles learn the processor is back without having to
    // search.
    if (!silent)
        announce();
}

void SimServer::logSummary()
{
    log(QString("frames in %1 (bad %2, ignored while silent %3); acks sent %4, dropped %5; "
                "answer datagrams sent %6, dropped %7")
            .arg(m_framesIn).arg(m_badFrames).arg(m_ignoredSilent).arg(m_acksSent).arg(m_acksDropped)
            .arg(m_answersSent).arg(m_answersDropped));
}

// Called by a socket notifier; reads every queued datagram until the non-blocking socket reports
// EAGAIN, so one wakeup empties the queue.
void SimServer::onReadable(int fd, bool broadcastSocket)
{
    // Room for a jumbo frame, larger than any datagram of the protocol.
    char buf[9000];
    for (;;) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &len);
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                log(QString("receive: %1").arg(strerror(errno)));
            return;
        }
        handleDatagram(QByteArray(buf, int(n)), from, broadcastSocket);
    }
}

void SimServer::handleDatagram(const QByteArray &data, const sockaddr_in &from, bool broadcastSocket)
{
    int rejected = 0;
    const QList<simwire::Received> frames = simwire::scan(data, &rejected);
    // Rejected frames are counted and logged but do not stop the valid frames of the same
    // datagram.
    m_badFrames += quint64(rejected);
    if (rejected)
        log(QString("%1 bad frame(s) from %2 ignored").arg(rejected).arg(describe(from)));
    for (const simwire::Received &f : frames) {
        ++m_framesIn;
        // While silent, frames still count as received but nothing is answered, acknowledged or
        // applied.
        if (m_silent) {
            ++m_ignoredSilent;
            trace(QString("rx 0x%1 from %2 ignored (silent)").arg(f.code, 4, 16, QChar('0')).arg(describe(from)));
            continue;
        }
        // Search, announce and assignment frames are handled whichever socket they came in on.
        const bool discovery = !f.isLong && (f.code == simwire::Search || f.code == simwire::Announce ||
                                             f.code == simwire::Assign);
        const bool multiTake = !f.isLong && (f.code == simwire::MultiTake1 || f.code == simwire::MultiTake2);
        if (discovery) {
            handleDiscovery(f.code, f.payload, from);
            continue;
        }
        // Other commands from the wildcard listener were not sent to this processor's own address,
        // so only broadcast takes meant for several processors are honoured there.
        if (broadcastSocket && !multiTake) {
            trace(QString("rx 0x%1 by broadcast from %2 ignored").arg(f.code, 4, 16, QChar('0')).arg(describe(from)));
            continue;
        }
        if (multiTake) {
            // A broadcast take for several processors: no acknowledgement.
            const SimOutcome o = m_device.apply(f.code, f.payload);
            trace(QString("rx 0x%1 from %2: %3").arg(f.code, 4, 16, QChar('0')).arg(describe(from), o.note));
            deliver(o, from);
            continue;
        }
        // A unicast command: one acknowledgement per frame, then its answers.
        m_console.addr = from;
        // The last unicast sender becomes the console that heartbeats and deferred results go to.
        m_console.valid = true;
        // The acknowledgement leaves before any answer, and uses the frame's own checksum and
        // code.
        sendFaulty(SimDevice::ack(f.checksum, f.code), from, true);
        // Embedded commands are merged into one outcome, so the dump is written and the full
        // stream sent at most once per batch.
        if (f.isLong && f.code == simwire::Batch) {
            SimOutcome all;
            for (const simwire::Embedded &e : f.embedded) {
                const SimOutcome o = m_device.apply(e.code, e.payload);
                all.answers << o.answers;
                all.fullStream = all.fullStream || o.fullStream;
                all.changed = all.changed || o.changed;
                all.later << o.later;
            }
            all.note = QString("batch of %1 frames").arg(f.embedded.size());
            trace(QString("rx batch from %1: %2").arg(describe(from), all.note));
            deliver(all, from);
        } else if (f.isLong) {
            trace(QString("rx long frame 0x%1 from %2: acknowledged, not handled")
                      .arg(f.code, 4, 16, QChar('0')).arg(describe(from)));
        } else {
            const SimOutcome o = m_device.apply(f.code, f.payload);
            trace(QString("rx 0x%1 from %2: %3").arg(f.code, 4, 16, QChar('0')).arg(describe(from), o.note));
            deliver(o, from);
        }
    }
}

// Takes the outcome of one or more applied commands: answers now, optionally the whole
// configuration with its end marker, and deferred results such as the mode switch confirmation
// queued by confirmModeSwitch.
void SimServer::deliver(const SimOutcome &o, const sockaddr_in &to)
{
    // The dump is written before the answers leave, so that whoever sees an
    // answer finds the configuration it reports already in the dump.
    if (o.changed)
        configurationChanged();
    // Empty entries are removed so no zero-length datagrams are sent.
    QList<QByteArray> frames = o.answers;
    if (o.fullStream)
        frames << m_device.inquiryStream();
    frames.removeAll(QByteArray());
    sendAnswers(frames, to);
    // The end marker goes in its own datagram after all answers, never packed into a batch.
    if (o.fullStream)
        sendFaulty(SimDevice::endMarker(), to, false);
    for (const SimOutcome::Later &l : o.later) {
        // Each deferred result carries the epoch of its scheduling; a silence or change in
        // between, or no known console, drops it.
        const quint64 epoch = m_epoch;
        auto run = l.run;
        QTimer::singleShot(l.delayMs, this, [this, run, epoch] {
            if (epoch != m_epoch || m_silent || !m_console.valid)
                return;
            // The deferred function runs on the device at that moment and its frames go to the
            // current console, which may differ from the original sender.
            QList<QByteArray> frames = run(m_device);
            frames.removeAll(QByteArray());
            configurationChanged();
            sendAnswers(frames, m_console.addr);
        });
    }
}

// A single frame, or --single-frames, goes out unbatched; more frames are grouped by
// simwire::batches using the batch size option.
void SimServer::sendAnswers(const QList<QByteArray> &frames, const sockaddr_in &to)
{
    if (frames.isEmpty())
        return;
    if (frames.size() == 1 || m_opt.singleFrames) {
        // Back to back, as a processor that never batches sends them.
        for (const QByteArray &f : frames)
            sendFaulty(f, to, false);
        return;
    }
    for (const QByteArray &b : simwire::batches(frames, m_opt.batchFrames))
        sendFaulty(b, to, false);
}

// The one place where faults are applied; acknowledgements and answers each have their own drop
// share and counters.
void SimServer::sendFaulty(const QByteArray &datagram, const sockaddr_in &to, bool isAck)
{
    std::uniform_real_distribution<double> share(0.0, 1.0);
    const double dropShare = isAck ? m_opt.dropAck : m_opt.dropAnswer;
    // The ack limit counts both sent and dropped acknowledgements: with a limit of 3 only the
    // first three attempts can go out, and all later ones are dropped.
    const bool overLimit = isAck && m_opt.ackLimit >= 0 && m_acksSent + m_acksDropped >= quint64(m_opt.ackLimit);
    // The random draw is made only when a drop share is set; a share of 0.25 drops about one
    // datagram in four.
    if (overLimit || (dropShare > 0 && share(m_dice) < dropShare)) {
        ++(isAck ? m_acksDropped : m_answersDropped);
        trace(QString("drop %1 %2 to %3").arg(isAck ? "ack" : "answer", frameName(datagram), describe(to)));
        return;
    }
    // Without a delay the datagram is counted and sent at once.
    if (m_opt.delayMs <= 0) {
        ++(isAck ? m_acksSent : m_answersSent);
        sendNow(datagram, to);
        return;
    }
    // Equal delays keep their order: Qt fires timers of the same expiry in
    // the order they were started. What falls into a silence is not sent.
    const quint64 epoch = m_epoch;
    // A delayed datagram is counted only when it really leaves; one cancelled by a silence counts
    // as neither sent nor dropped.
    QTimer::singleShot(m_opt.delayMs, this, [this, datagram, to, epoch, isAck] {
        if (epoch != m_epoch || m_silent)
            return;
        ++(isAck ? m_acksSent : m_answersSent);
        sendNow(datagram, to);
    });
}

// Always sends from the unicast socket, so the source address is the processor's current address,
// including after a move.
void SimServer::sendNow(const QByteArray &datagram, const sockaddr_in &to)
{
    trace(QString("tx %1 to %2").arg(frameName(datagram), describe(to)));
    ssize_t n = ::sendto(m_unicastFd, datagram.constData(), size_t(datagram.size()), 0,
                         reinterpret_cast<const sockaddr *>(&to), sizeof to);
    // Only unreachable-network errors get the retry; any other error is just logged below.
    if (n < 0 && (errno == ENETUNREACH || errno == EHOSTUNREACH)) {
        // A console in another subnet (before it assigns us an address in
        // its own): send out of our adapter as if the console were on the link.
        QString adapter = m_opt.iface;
        if (adapter.isEmpty())
            adapterOf(m_ip, &adapter, nullptr);
        // IP_PKTINFO fixes the outgoing adapter and source address, bypassing the route lookup
        // that failed.
        in_pktinfo info{};
        // The adapter comes from --iface or else from whichever adapter holds the current address.
        info.ipi_ifindex = int(if_nametoindex(adapter.toLatin1().constData()));
        inet_pton(AF_INET, m_ip.toLatin1().constData(), &info.ipi_spec_dst);
        char control[CMSG_SPACE(sizeof info)] = {};
        iovec iov{const_cast<char *>(datagram.constData()), size_t(datagram.size())};
        msghdr msg{};
        msg.msg_name = const_cast<sockaddr_in *>(&to);
        msg.msg_namelen = sizeof to;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr *c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = IPPROTO_IP;
        c->cmsg_type = IP_PKTINFO;
        c->cmsg_len = CMSG_LEN(sizeof info);
        std::memcpy(CMSG_DATA(c), &info, sizeof info);
        n = ::sendmsg(m_unicastFd, &msg, 0);
    }
    if (n < 0)
        log(QString("send %1 to %2: %3").arg(frameName(datagram), describe(to), strerror(errno)));
}

// Picks one target in order: the last commanding console, then the configured host address on the
// console port, then the newest searcher.
void SimServer::heartbeat()
{
    if (m_silent)
        return;
    // Nothing is sent while silent or when none of the three targets is known.
    sockaddr_in to{};
    if (m_console.valid)
        to = m_console.addr;
    else if (!m_device.hostIp.isEmpty())
        to = makeAddr(m_device.hostIp, m_opt.consolePort);
    else if (!m_searchers.isEmpty()) {
        // Not addressed yet: report to the command port of the last console
        // that searched for us, so it sees us alive before it chooses us.
        to = m_searchers.last();
        to.sin_port = htons(quint16(m_opt.consolePort));
    } else
        return;  // nobody to report to yet
    sendNow(m_device.heartbeat(), to);
}

// Builds the search, announce and assignment answers: kind at byte 2, MAC at bytes 3 to 8, own
// address at bytes 9 to 12.
QByteArray SimServer::discoveryAnswer(uint16_t code, int kind) const
{
    Payload p;
    p[0] = 2;
    p[1] = 13;
    p[2] = uint8_t(kind);
    for (int k = 0; k < 6; ++k)
        p[3 + k] = m_opt.mac[k];
    ipToBytes(p, 9, m_ip);
    // Bytes 17 to 20 carry the board address only when a board is known.
    if (!m_boardIp.isEmpty())
        ipToBytes(p, 17, m_boardIp);
    return simwire::shortFrame(code, p);
}

// Announces to the broadcast address, each --announce-to address and the configured host on the
// discovery port, and to every searcher on the port it searched from.
void SimServer::announce()
{
    if (m_silent)
        return;
    const QByteArray frame = discoveryAnswer(simwire::Announce, m_boardIp.isEmpty() ? m_opt.kind : 2);
    QList<sockaddr_in> targets;
    targets << makeAddr("255.255.255.255", m_opt.discoveryPort);
    for (const QString &ip : m_opt.announceTo)
        targets << makeAddr(ip, m_opt.discoveryPort);
    if (!m_device.hostIp.isEmpty())
        targets << makeAddr(m_device.hostIp, m_opt.discoveryPort);
    targets << m_searchers;
    // Targets are deduplicated by their address and port text, so a searcher also listed in
    // --announce-to on the same port gets one copy.
    QSet<QString> done;
    for (const sockaddr_in &t : targets)
        if (!done.contains(describe(t))) {
            done.insert(describe(t));
            sendNow(frame, t);
        }
    log(QString("announced (0x8081) to %1").arg(QStringList(done.values()).join(", ")));
}

// Handles discovery frames from either socket; announcements and anything unrecognised are only
// traced.
void SimServer::handleDiscovery(uint16_t code, const Payload &p, const sockaddr_in &from)
{
    // Only a search whose first payload byte is 0xFF is answered; bytes 1 to 4 are logged as the
    // console's adapter address.
    if (code == simwire::Search && p[0] == 0xFF) {
        const int kind = m_boardIp.isEmpty() ? m_opt.kind : 2;
        // Searchers are remembered once per address and port, for heartbeats and announcements.
        bool known = false;
        for (const sockaddr_in &s : m_searchers)
            known = known || (s.sin_addr.s_addr == from.sin_addr.s_addr && s.sin_port == from.sin_port);
        if (!known)
            m_searchers << from;
        log(QString("search from %1 (adapter %2): answering kind %3").arg(describe(from), ipFromBytes(p, 1)).arg(kind));
        sendNow(discoveryAnswer(simwire::Search, kind), from);
    } else if (code == simwire::Assign) {
        handleAssignment(p, from);
    } else {
        trace(QString("discovery frame 0x%1 from %2 ignored").arg(code, 4, 16, QChar('0')).arg(describe(from)));
    }
}

// Assignment payload: MAC at bytes 0 to 5, address at 6, mask at 10, mode byte at 14, board
// address at 15 to 18.
void SimServer::handleAssignment(const Payload &p, const sockaddr_in &from)
{
    if (std::memcmp(p.b, m_opt.mac, 6) != 0) {
        trace(QString("assignment for another MAC from %1 ignored").arg(describe(from)));
        return;
    }
    // Frames for other MACs are ignored before anything is parsed, since several simulators may
    // hear the same broadcast.
    const QString ip = ipFromBytes(p, 6);
    const QString mask = ipFromBytes(p, 10);
    const QString board = ipFromBytes(p, 15);
    // Four filler bytes in the board field mean no board address is given.
    const bool boardGiven = !(p[15] == simwire::kFiller && p[16] == simwire::kFiller && p[17] == simwire::kFiller &&
                              p[18] == simwire::kFiller);
    // With --no-confirm the assignment is neither applied nor confirmed, so the console sees no
    // answer.
    if (m_opt.noConfirm) {
        log(QString("assignment of %1 (board %2) from %3 ignored (--no-confirm)")
                .arg(ip, boardGiven ? board : QString("-"), describe(from)));
        return;
    }
    quint32 maskBits = 0;
    {
        QHostAddress m(mask);
        maskBits = m.toIPv4Address();
    }
    const int prefix = maskBits ? __builtin_popcount(maskBits) : 24;
    // Mode 0x55 moves the processor's address; an address equal to the current one skips the move.
    if (p[14] == 0x55) {
        if (ip != m_ip && !moveAddress(ip, prefix)) {
            log(QString("could not take the assigned address %1: no confirmation").arg(ip));
            return;
        }
        if (boardGiven)
            m_boardIp = board;
    } else if (p[14] == 0xFF) {
        // Mode 0xFF changes only the board address, leaving the processor's address as it is.
        m_boardIp = board;
    } else {
        log(QString("assignment with mode byte 0x%1 ignored").arg(p[14], 2, 16, QChar('0')));
        return;
    }
    // The board listener is restarted only for a given board address; startBoardListener keeps it
    // if the address did not change.
    if (boardGiven && !m_boardIp.isEmpty())
        startBoardListener();
    log(QString("assigned %1/%2 (board %3) by %4; confirming")
            .arg(m_ip).arg(prefix).arg(m_boardIp.isEmpty() ? QString("-") : m_boardIp, describe(from)));
    // The confirmation is a kind 0 or 1 answer, also for a processor with a board.
    sendNow(discoveryAnswer(simwire::Assign, m_opt.kind), from);
}

// Rebinds the unicast socket to a new address, creating it on the adapter when needed, then
// retires the old address; returns false with nothing changed when no socket can be opened.
bool SimServer::moveAddress(const QString &newIp, int prefix)
{
    QString adapter = m_opt.iface;
    int oldPrefix = 0;
    // The adapter is looked up only when --iface is not given; oldOnAdapter records whether the
    // old address really sits on an adapter.
    const bool oldOnAdapter = adapterOf(m_ip, adapter.isEmpty() ? &adapter : nullptr, &oldPrefix);
    QString error;
    int err = 0;
    int fd = openUdp(newIp, m_opt.port, &error, &err);
    // EADDRNOTAVAIL means the address is not local yet, so it is added to the adapter with ip and
    // the bind is tried once more.
    if (fd < 0 && err == EADDRNOTAVAIL && !adapter.isEmpty()) {
        // The processor takes the address on its own adapter (we run as root
        // inside our namespace).
        const int rc = QProcess::execute("ip", {"addr", "add", QString("%1/%2").arg(newIp).arg(prefix), "dev", adapter});
        if (rc != 0)
            log(QString("ip addr add %1/%2 dev %3 failed (%4)").arg(newIp).arg(prefix).arg(adapter).arg(rc));
        fd = openUdp(newIp, m_opt.port, &error);
    }
    if (fd < 0) {
        log(error);
        return false;
    }
    // The old notifier goes before its descriptor is closed, and the new notifier watches the new
    // socket; the wildcard listener stays as it is.
    delete m_unicastNotifier;
    ::close(m_unicastFd);
    m_unicastFd = fd;
    m_unicastNotifier = new QSocketNotifier(m_unicastFd, QSocketNotifier::Read, this);
    connect(m_unicastNotifier, &QSocketNotifier::activated, this, [this] { onReadable(m_unicastFd, false); });
    const QString old = m_ip;
    m_ip = newIp;
    // The old address is removed only if it was on an adapter, --keep-old-address is off and the
    // adapter is known.
    if (oldOnAdapter && !m_opt.keepOldAddress && !adapter.isEmpty()) {
        // Removing the first address of a subnet removes the others of that
        // subnet too (the new one, the board's) unless they are promoted.
        QFile promote(QString("/proc/sys/net/ipv4/conf/%1/promote_secondaries").arg(adapter));
        // Writing "1\n" must report two bytes written; any failure keeps the old address rather
        // than risk losing the new one.
        const bool promoted = promote.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                              promote.write("1\n") == 2 && promote.flush();
        promote.close();
        if (!promoted)
            log(QString("cannot set promote_secondaries on %1; keeping %2").arg(adapter, old));
        else if (QProcess::execute("ip", {"addr", "del", QString("%1/%2").arg(old).arg(oldPrefix), "dev", adapter}) != 0)
            log(QString("ip addr del %1/%2 dev %3 failed").arg(old).arg(oldPrefix).arg(adapter));
    }
    log(QString("moved from %1 to %2 on %3").arg(old, newIp, adapter.isEmpty() ? QString("?") : adapter));
    return true;
}

// Listens on the board address for upgrade uploads and keeps each complete package, optionally
// pacing or stalling reads to act like a slow board.
void SimServer::startBoardListener()
{
    // Already listening on the same address: nothing to do; a different address replaces the
    // listener.
    if (m_board && m_board->serverAddress().toString() == m_boardIp)
        return;
    delete m_board;
    m_board = new QTcpServer(this);
    if (!m_board->listen(QHostAddress(m_boardIp), kBoardUpgradePort)) {
        log(QString("Ethernet board: no upgrade listener on %1:%2 (%3)")
                .arg(m_boardIp).arg(kBoardUpgradePort).arg(m_board->errorString()));
        return;
    }
    // A slow or stalling board takes data only as fast as it says: small
    // buffers (kept by the accepted sockets) make the sender feel it at once.
    const bool paced = m_opt.upgradeRate > 0 || m_opt.upgradeStallAfter >= 0;
    // The 64 KiB buffer is set on the listening socket, where the accepted sockets take it from.
    constexpr int kPacedBuffer = 64 * 1024;
    if (paced) {
        const int size = kPacedBuffer;
        ::setsockopt(int(m_board->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    }
    connect(m_board, &QTcpServer::newConnection, this, [this, paced] {
        while (QTcpSocket *s = m_board->nextPendingConnection()) {
            // Each connection has its own heap buffer, shared by its lambdas and freed in the
            // disconnect handler.
            auto *received = new QByteArray;
            const QString peer = s->peerAddress().toString();
            log(QString("Ethernet board: upgrade connection from %1").arg(peer));
            if (paced)
                s->setReadBufferSize(qMax<qint64>(kPacedBuffer, m_opt.upgradeRate / 20));
            const qint64 stallAfter = m_opt.upgradeStallAfter;
            // The package is kept as soon as its end packet is in: the
            // console leaves the connection open after an upload.
            auto keep = [this, s, received, peer, stallAfter](qint64 most) {
                // The read is capped at what is left before the stall point; once there, nothing
                // more is read and the sender's window fills.
                if (stallAfter >= 0)
                    most = qMin(most, stallAfter - received->size());
                if (most > 0)
                    *received += s->read(most);
                if (stallAfter >= 0 && received->size() >= stallAfter && !s->property("stalled").toBool()) {
                    s->setProperty("stalled", true);
                    log(QString("Ethernet board: stopped taking upgrade data after %1 bytes").arg(received->size()));
                }
                // A package is parsed and kept only once per connection, though data may keep
                // arriving after it.
                if (s->property("kept").toBool())
                    return;
                // Each call parses everything received so far and returns until its end packet is
                // in.
                const simboard::Upload up = simboard::readUpload(*received);
                if (!up.complete)
                    return;
                s->setProperty("kept", true);
                log(QString("Ethernet board: package of %1 bytes complete from %2").arg(up.package.size()).arg(peer));
                if (!m_opt.upgradeDumpPath.isEmpty()) {
                    // QSaveFile writes to a temporary file and replaces the target only on commit,
                    // so a failed write leaves any earlier package untouched.
                    QSaveFile f(m_opt.upgradeDumpPath);
                    if (f.open(QIODevice::WriteOnly) && f.write(up.package) == up.package.size() && f.commit())
                        log("Ethernet board: package kept in " + m_opt.upgradeDumpPath);
                    else
                        log("Ethernet board: cannot write " + m_opt.upgradeDumpPath);
                }
            };
            constexpr qint64 kAll = std::numeric_limits<qint64>::max();
            // With a rate, a timer reads one share every 50 ms: 100000 bytes per second gives 5000
            // bytes per tick.
            if (m_opt.upgradeRate > 0) {
                // A twentieth of the rate every 50 ms.
                auto *pace = new QTimer(s);
                // Rates under 20 bytes per second still read at least one byte per tick.
                const qint64 share = qMax<qint64>(1, m_opt.upgradeRate / 20);
                connect(pace, &QTimer::timeout, s, [keep, share] { keep(share); });
                pace->start(50);
            } else {
                connect(s, &QTcpSocket::readyRead, this, [keep] { keep(kAll); });
            }
            connect(s, &QTcpSocket::disconnected, this, [this, s, received, peer, keep] {
                // Pacing stops before the last read, so no tick can fire on a socket about to be
                // deleted.
                for (QTimer *pace : s->findChildren<QTimer *>())
                    pace->stop();
                // A final read takes what is still buffered, up to any stall point, so a package
                // finished just before closing is still kept.
                keep(kAll);
                log(QString("Ethernet board: %1 bytes received from %2").arg(received->size()).arg(peer));
                if (!s->property("kept").toBool())
                    log("Ethernet board: upload incomplete: " + simboard::readUpload(*received).problem);
                delete received;
                s->deleteLater();
            });
        }
    });
    log(QString("Ethernet board: upgrade listener on %1:%2").arg(m_boardIp).arg(kBoardUpgradePort));
}

// Called after every change, including deferred results; both dumps are optional and a failed
// write is only logged.
void SimServer::configurationChanged()
{
    if (!m_opt.dumpPath.isEmpty()) {
        // The JSON image is replaced atomically through QSaveFile, so a reader never sees half a
        // file.
        QSaveFile f(m_opt.dumpPath);
        const QByteArray json = simFieldJson(m_device.data());
        if (!f.open(QIODevice::WriteOnly) || f.write(json) != json.size() || !f.commit())
            log("cannot write " + m_opt.dumpPath);
    }
    if (!m_opt.dumpProjectPath.isEmpty() && !ProjectFile::save(m_opt.dumpProjectPath, m_device.data()))
        log("cannot write " + m_opt.dumpProjectPath);
}
