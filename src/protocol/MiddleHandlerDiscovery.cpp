// Discovery on the broadcast channel: the search, the answers and
// announcements of the processors, address assignment with its
// confirmation, and the report step that offers each usable processor to
// the destination dialog with SigMachineIPEvent.
//
// Answer and announcement payload (codes 0x8080 with byte 0 != 0xFF, 0x8081;
// also the assignment confirmation 0x8100):
//   [0] 2  [1] 13  [2] kind (0/1 processor, 2 processor with an
//   Ethernet-output board)  [3-8] MAC  [9-12] processor IPv4 (byte 9 = 0:
//   none)  [17-20] board IPv4
// Assignment (0x8100, console to broadcast):
//   [0-5] MAC  [6-9] processor IPv4  [10-13] netmask  [14] 0x55 sets the
//   processor's address, 0xFF only the board's  [15-18] board IPv4
//   [19-22] board netmask  [23-26] board gateway  [27-30] gateway
#include "protocol/MiddleHandler.h"

#include "protocol/Framing.h"
#include "transport/CoreBroadcastUdp.h"
#include "transport/CoreNetWorkUDP.h"

#include <QHostAddress>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kCodeSearch = 0x8080;
constexpr uint16_t kCodeAnnounce = 0x8081;
constexpr uint16_t kCodeAssign = 0x8100;

constexpr uint8_t kSearchMark = 0xFF;
constexpr uint8_t kAnswerByte0 = 2;
constexpr uint8_t kAnswerByte1 = 13;
constexpr int kKindOffset = 2;
constexpr int kMacOffset = 3;
constexpr int kIpOffset = 9;
constexpr int kBoardIpOffset = 17;
constexpr int kAnswerEnd = kBoardIpOffset + 4;  // bytes an answer must hold
static_assert(kAnswerEnd <= Framing::kPayloadSize, "answer fields lie inside the payload");

constexpr uint8_t kAssignSetsProcessor = 0x55;
constexpr uint8_t kAssignSetsBoardOnly = 0xFF;

const QString kLimitedBroadcast = QStringLiteral("255.255.255.255");
const QString kDefaultNetmask = QStringLiteral("255.255.255.0");

QString dottedAt(const uint8_t *p)
{
    return QStringLiteral("%1.%2.%3.%4").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]);
}

// The four octets of a dotted address; false when it is not one.
bool parseDotted(const QString &text, uint8_t out[4])
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint value = parts.at(i).toUInt(&ok);
        if (!ok || value > 255)
            return false;
        out[i] = uint8_t(value);
    }
    return true;
}

void writeDotted(uint8_t *p, const QString &text)
{
    uint8_t octets[4] = {0, 0, 0, 0};
    parseDotted(text, octets);
    std::memcpy(p, octets, 4);
}

// The text before the last dot: the first three octets of a dotted address.
QString networkPart(const QString &ip)
{
    const int dot = ip.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : ip.left(dot);
}

// The last octet, or -1 when it is not a number.
int lastOctet(const QString &ip)
{
    bool ok = false;
    const int value = ip.section(QLatin1Char('.'), -1).toInt(&ok);
    return ok ? value : -1;
}

QString withLastOctet(const QString &ip, int octet)
{
    return networkPart(ip) + QLatin1Char('.') + QString::number(octet);
}

// Next candidate for a free last octet: one up, with 254 (and above) and 0
// or a non-number wrapping to 20, so that 0 and 255 are never handed out.
int stepOctet(int octet)
{
    if (octet <= 0 || octet >= 254)
        return 20;
    return octet + 1;
}

bool sameMac(const MachineEntry &a, const BYTE *mac)
{
    return std::memcmp(a.MAC, mac, 6) == 0;
}

quint64 sortKey(const QString &ip)
{
    uint8_t o[4];
    if (!parseDotted(ip, o))
        return quint64(1) << 32;  // odd texts go last
    return (quint64(o[0]) << 24) | (quint64(o[1]) << 16) | (quint64(o[2]) << 8) | o[3];
}

void sortByAddress(QList<MachineEntry> &list)
{
    std::stable_sort(list.begin(), list.end(), [](const MachineEntry &a, const MachineEntry &b) {
        return sortKey(a.IP) < sortKey(b.IP);
    });
}

} // namespace

// ---- Search -----------------------------------------------------------------

bool MiddleHandler::beginSearch(const QString &adapterIp, uint16_t port)
{
    m_machines.clear();
    return m_broadcast->open(adapterIp, port);
}

QString MiddleHandler::adapterNetmask(const QString &adapterIp)
{
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry &entry : iface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol
                && entry.ip().toString() == adapterIp && !entry.netmask().isNull())
                return entry.netmask().toString();
    return kDefaultNetmask;
}

void MiddleHandler::pointCommandChannelAt(const QString &ip)
{
    m_udp->setRemoteEndpoint(ip, kProcessorPort);
}

bool MiddleHandler::openCommandChannel(bool onlyIfElsewhere)
{
    const QString adapter = m_broadcast->localIp();
    if (onlyIfElsewhere && m_udp->isOpen() && m_udp->localIp() == adapter)
        return true;
    return m_udp->open(adapter, kProcessorPort);
}

// ---- Answers ------------------------------------------------------------------

void MiddleHandler::DispatchDiscovery(const uint8_t *payload, int code, const QString &ip)
{
    Q_UNUSED(ip)  // discovery goes by the addresses inside the payload
    if (!payload)
        return;
    if (code == kCodeSearch && payload[0] == kSearchMark)
        return;  // a search (our own echo, or another console's)
    if (payload[0] != kAnswerByte0 || payload[1] != kAnswerByte1)
        return;
    const int kind = payload[kKindOffset];
    const uint8_t *mac = payload + kMacOffset;

    if (code == kCodeAssign) {
        if (kind == 0 || kind == 1)
            handleAssignmentConfirmation(mac, dottedAt(payload + kIpOffset),
                                         dottedAt(payload + kBoardIpOffset));
        return;
    }
    if (code != kCodeSearch && code != kCodeAnnounce)
        return;
    if (kind > 2)
        return;

    if (kind == 2) {
        MachineEntry board;
        std::memcpy(board.MAC, mac, 6);
        board.isEthBoard = true;
        board.IP = dottedAt(payload + kBoardIpOffset);
        if (board.IP != kLimitedBroadcast)
            addOrUpdateEntry(board);
    }
    if (payload[kIpOffset] == 0)
        return;

    MachineEntry processor;
    std::memcpy(processor.MAC, mac, 6);
    processor.IP = dottedAt(payload + kIpOffset);
    processor.announced = (code == kCodeAnnounce);
    addOrUpdateEntry(processor);

    if (code == kCodeAnnounce) {
        // Ask the announcer for its answer, then report at once.
        const QString local = m_broadcast->localIp();
        uint8_t search[Framing::kPayloadSize];
        std::memset(search, Framing::kFiller, sizeof search);
        search[0] = kSearchMark;
        writeDotted(search + 1, local);
        const QString announcer = dottedAt(payload + kIpOffset);
        const bool onOurNetwork = networkPart(announcer) == networkPart(local);
        if (onOurNetwork)
            m_broadcast->setRemoteEndpoint(announcer, kProcessorPort);
        SendBroadcast(kCodeSearch, search);
        // Later broadcasts (assignments, the multi-take) must reach every
        // processor again, not only the announcer.
        if (onOurNetwork)
            m_broadcast->setRemoteEndpoint(kLimitedBroadcast, kProcessorPort);
        On_InquireTimer();
    }
}

void MiddleHandler::addOrUpdateEntry(MachineEntry entry)
{
    if (entry.IP == kLimitedBroadcast)
        return;
    const QString local = m_broadcast->localIp();
    if (!local.contains(QLatin1Char('.')))
        return;
    // A processor on another network gets the console's own address for
    // now; the report step then gives it a free one on the console's network.
    if (networkPart(entry.IP) != networkPart(local))
        entry.IP = local;

    if (m_machines.isEmpty()) {
        entry.reported = false;
        m_machines.append(entry);
        return;
    }
    for (MachineEntry &stored : m_machines) {
        if (stored.isEthBoard != entry.isEthBoard || !sameMac(stored, entry.MAC))
            continue;
        if (stored.IP != entry.IP) {
            stored.IP = entry.IP;
            // Offer it again under its new address (the cell follows the MAC).
            if (!entry.isEthBoard)
                stored.reported = false;
        } else if (!entry.isEthBoard && entry.announced) {
            stored.announced = true;
            stored.reported = false;
        }
        return;
    }
    entry.reported = false;
    m_machines.append(entry);
}

// ---- Report step -------------------------------------------------------------------

bool MiddleHandler::octetInUse(const QString &network, int octet) const
{
    const QString local = m_broadcast->localIp();
    if (networkPart(local) == network && lastOctet(local) == octet)
        return true;
    for (const MachineEntry &entry : m_machines)
        if (networkPart(entry.IP) == network && lastOctet(entry.IP) == octet)
            return true;
    return false;
}

int MiddleHandler::freeOctetFrom(const QString &network, int candidate) const
{
    // At most 234 candidates (20-253) exist; a full network keeps the first.
    int octet = candidate;
    for (int tries = 0; tries < 256 && octetInUse(network, octet); ++tries)
        octet = stepOctet(octet);
    return octetInUse(network, octet) ? candidate : octet;
}

void MiddleHandler::On_InquireTimer()
{
    sortByAddress(m_machines);
    const QString local = m_broadcast->localIp();

    // An entry with the console's own address moves past the highest one.
    for (int i = 0; i < m_machines.size(); ++i) {
        if (m_machines[i].IP != local)
            continue;
        const int start = stepOctet(lastOctet(m_machines.last().IP));
        const int octet = freeOctetFrom(networkPart(local), start);
        m_machines[i].IP = withLastOctet(local, octet);
        m_machines[i].needsIp = true;
    }

    // Two entries with one address: the first moves to the next free octet
    // after the run of addresses that follows the other. A machine already
    // offered to the operator (and perhaps in use) keeps its address when
    // the other one is new.
    for (int p = 0; p < m_machines.size(); ++p) {
        for (int q = 0; q < m_machines.size(); ++q) {
            if (q == p || m_machines[q].IP != m_machines[p].IP)
                continue;
            if (m_machines[p].reported && !m_machines[q].reported)
                continue;
            int octet = lastOctet(m_machines[q].IP);
            for (int r = 0; r < m_machines.size(); ++r) {
                if (r == q)
                    continue;
                octet = stepOctet(octet);
                if (octet != lastOctet(m_machines[r].IP))
                    break;
            }
            const QString network = networkPart(m_machines[p].IP);
            octet = freeOctetFrom(network, octet);
            m_machines[p].IP = network + QLatin1Char('.') + QString::number(octet);
            m_machines[p].needsIp = true;
            break;
        }
    }

    sortByAddress(m_machines);

    if (m_machines.isEmpty()) {
        emit SigMachineIPEvent(QString(), nullptr, QString());
        return;
    }
    const QString netmask = adapterNetmask(local);
    // By index: a receiver of the report may act on the engine.
    for (int i = 0; i < m_machines.size(); ++i) {
        const MachineEntry entry = m_machines.at(i);
        if (!entry.isEthBoard && !entry.needsIp) {
            const MachineEntry *board = boardOf(entry.MAC);
            if (board && board->needsIp)
                continue;
            if (!entry.reported)
                reportEntry(i);
        } else if (!entry.isEthBoard) {
            const MachineEntry *board = boardOf(entry.MAC);
            sendAssignment(entry.MAC, entry.IP, netmask, kAssignSetsProcessor,
                           board && board->needsIp ? board->IP : QString());
        } else if (entry.needsIp) {
            for (const MachineEntry &processor : QList<MachineEntry>(m_machines)) {
                if (processor.isEthBoard || processor.needsIp || !sameMac(processor, entry.MAC))
                    continue;
                sendAssignment(processor.MAC, processor.IP, netmask, kAssignSetsBoardOnly, entry.IP);
            }
        }
    }
}

const MachineEntry *MiddleHandler::boardOf(const BYTE *mac) const
{
    for (const MachineEntry &entry : m_machines)
        if (entry.isEthBoard && sameMac(entry, mac))
            return &entry;
    return nullptr;
}

void MiddleHandler::reportEntry(int index)
{
    if (index < 0 || index >= m_machines.size())
        return;
    MachineEntry &entry = m_machines[index];
    entry.reported = true;
    entry.announced = false;
    // Copies: the receivers may change the list while the signal runs.
    BYTE mac[6];
    std::memcpy(mac, entry.MAC, 6);
    const QString ip = entry.IP;
    const MachineEntry *board = boardOf(mac);
    const QString boardIp = board ? board->IP : QString();
    emit SigMachineIPEvent(ip, mac, boardIp);
}

void MiddleHandler::sendAssignment(const BYTE *mac, const QString &processorIp,
                                   const QString &netmask, uint8_t what, const QString &boardIp)
{
    uint8_t payload[Framing::kPayloadSize];
    std::memset(payload, Framing::kFiller, sizeof payload);
    std::memcpy(payload, mac, 6);
    writeDotted(payload + 6, processorIp);
    writeDotted(payload + 10, netmask);
    payload[14] = what;
    const QString gateway = networkPart(processorIp) + QStringLiteral(".1");
    if (!boardIp.isEmpty())
        writeDotted(payload + 15, boardIp);
    writeDotted(payload + 19, netmask);
    writeDotted(payload + 23, gateway);
    writeDotted(payload + 27, gateway);
    qDebug("Assign MAC %02X-%02X-%02X-%02X-%02X-%02X IP:%s Mask:%s Board:%s", mac[0], mac[1],
           mac[2], mac[3], mac[4], mac[5], qPrintable(processorIp), qPrintable(netmask),
           qPrintable(boardIp));
    SendBroadcast(kCodeAssign, payload);
}

void MiddleHandler::handleAssignmentConfirmation(const BYTE *mac, const QString &ip,
                                                 const QString &boardIp)
{
    for (MachineEntry &entry : m_machines) {
        if (!sameMac(entry, mac) || !entry.needsIp)
            continue;
        if (entry.isEthBoard ? entry.IP == boardIp : entry.IP == ip)
            entry.needsIp = false;
    }
    for (int i = 0; i < m_machines.size(); ++i) {
        const MachineEntry &entry = m_machines.at(i);
        if (entry.isEthBoard || !sameMac(entry, mac))
            continue;
        if (!entry.needsIp && !entry.reported) {
            const MachineEntry *board = boardOf(mac);
            if (!(board && board->needsIp))
                reportEntry(i);
        }
        break;
    }
}
