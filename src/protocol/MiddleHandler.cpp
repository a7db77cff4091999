/*
 * Runs one process-wide engine that links the console to processors on the network and to the USB
 * keyboard. GetMiddleHandler creates it lazily. The engine owns the transports and a send queue:
 * SendCommand builds a 32-byte payload through the catalogue and routes it to the queue (UDP to
 * one processor), to a broadcast, or to the USB port. Acknowledgements are consumed on the UDP
 * receive thread; the remaining frames reach On_ReadData on the engine's thread and are decoded
 * into the model of the machine whose IP sent them. Settlements and queue losses cross threads as
 * queued invocations. One machine entry at most is normally selected, and with none selected the
 * console can run off line, withholding commands.
 */
#include "protocol/MiddleHandler.h"

#include "protocol/AnswerDecoders.h"
#include "protocol/Framing.h"
#include "protocol/SendQueue.h"
#include "transport/CoreBroadcastUdp.h"
#include "transport/CoreNetWorkUDP.h"
#include "transport/SyncTcpClient.h"
#include "transport/SyncUSBport.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Read without the lock on the fast path; created and destroyed only under g_instanceMutex.
std::atomic<MiddleHandler *> g_instance{nullptr};

// The answer that closes a full inquiry: code 0x0600 with this byte 2.
constexpr int kInquiryEndCode = 0x0600;
// Byte 2 value marking the last answer of a full inquiry.
constexpr uint8_t kInquiryEndMark = 0xAA;
QMutex g_instanceMutex;

// The engine lives until the process ends; with an application object it
// is taken down when that object goes, so its threads are joined cleanly.
void destroyMiddleHandler()
{
    // Holding the same mutex as creation keeps a concurrent GetMiddleHandler from seeing a pointer
    // that is being deleted.
    QMutexLocker lock(&g_instanceMutex);
    delete g_instance.exchange(nullptr);
}

// Receive filter of the command channel, run on its receive thread: every
// acknowledgement frees the queue slot there and then, without waiting for
// the GUI thread; the other good short frames (batches opened) are passed on
// in their order for On_ReadData. Only acknowledgements are taken out, so
// each one is matched exactly once.
QByteArray takeAcknowledgements(SendQueue &queue, const QByteArray &datagram, const QString &ip)
{
    // Each frame that is passed on is copied whole, header through checksum, so On_ReadData can
    // scan the result again as if it were the datagram.
    QByteArray rest;
    Framing::scanNetwork(reinterpret_cast<const uint8_t *>(datagram.constData()), int(datagram.size()),
                         [&](const uint8_t *payload, uint16_t code, int length) {
                             // The acknowledgement is consumed here and not appended, so it never
                             // reaches DispatchAnswer by way of this channel.
                             if (code == Answers::kAcknowledgeCode && length >= Framing::kPayloadSize) {
                                 queue.acknowledge(payload);
                                 qDebug("CommandType:%x IPAddr:%s", unsigned(code), qPrintable(ip));
                                 return;
                             }
                             // The scan hands out the payload in place: the whole
                             // frame starts just before it.
                             rest.append(reinterpret_cast<const char *>(payload - Framing::kShortPayloadOffset),
                                         Framing::kShortFrameSize);
                         });
    return rest;
}

} // namespace

MiddleHandler *GetMiddleHandler()
{
    // Acquire pairs with the release store below, so a caller that sees the pointer also sees a
    // fully constructed engine.
    MiddleHandler *handler = g_instance.load(std::memory_order_acquire);
    if (!handler) {
        QMutexLocker lock(&g_instanceMutex);
        // Checked again under the lock, because another thread may have created the engine between
        // the first load and the lock.
        handler = g_instance.load(std::memory_order_relaxed);
        if (!handler) {
            handler = new MiddleHandler();
            g_instance.store(handler, std::memory_order_release);
            // Without an application object no post routine is registered.
            if (QCoreApplication::instance())
                qAddPostRoutine(destroyMiddleHandler);
        }
    }
    return handler;
}

MiddleHandler::MiddleHandler()
    : m_tcp(std::make_unique<SyncTcpClient>()),
      m_udp(std::make_unique<CoreNetWorkUDP>()),
      m_broadcast(std::make_unique<CoreBroadcastUdp>()),
      m_usb(std::make_unique<SyncUSBport>()),
      m_queue(std::make_unique<SendQueue>())
{
    // The broadcast target is the fixed broadcast address on the processor port; resetState sets
    // it again.
    m_broadcast->setRemoteEndpoint(QString::fromLatin1(CoreBroadcastUdp::kBroadcastAddress), kProcessorPort);

    // Answers from directed UDP and from broadcast share one handler, so they are decoded the same
    // way.
    connect(m_udp.get(), &CoreNetWorkUDP::sigReadData, this, &MiddleHandler::On_ReadData);
    connect(m_broadcast.get(), &CoreBroadcastUdp::sigBroadcastReadData, this, &MiddleHandler::On_ReadData);
    connect(m_usb.get(), &SyncUSBport::sigUsbReadData, this, &MiddleHandler::On_ReadUsbData);
    connect(m_tcp.get(), &SyncTcpClient::sigRecvData, this, &MiddleHandler::On_TcpReadData);

    CoreNetWorkUDP *udp = m_udp.get();
    // The queue's sender thread transmits through this raw pointer, which is why the destructor
    // stops the sender before the transports are destroyed.
    m_queue->setTransmit([udp](const QString &ip, const uint8_t *frame, int length) {
        udp->sendTo(ip, kProcessorPort, QByteArray(reinterpret_cast<const char *>(frame), length));
    });
    // Only the loss kind and frame count are passed on; the code and the IP are dropped.
    m_queue->setLossHandler([this](SendQueue::Loss kind, int frames, uint16_t, const QString &) {
        reportQueueLoss(int(kind), frames);
    });
    // The record is copied out of the queue's settlement; long frames settle with an empty
    // payload.
    m_queue->setSettleHandler([this](const SendQueue::Settled &f) {
        PendingSettlement p;
        p.serial = f.serial;
        p.acknowledged = f.acknowledged;
        p.ip = f.ip;
        p.code = f.code;
        if (!f.longFrame)
            p.payload = QByteArray(reinterpret_cast<const char *>(f.payload), sizeof f.payload);
        {
            std::lock_guard<std::mutex> lock(m_settledMutex);
            m_settledPending.push_back(std::move(p));
        }
        // Settled on the receiving or the sender thread: announce on the
        // engine's own, in the order of the datagrams. The record itself
        // crosses under the mutex; the queued call carries nothing.
        QMetaObject::invokeMethod(this, "announceSettled", Qt::QueuedConnection);
    });
    SendQueue *queue = m_queue.get();
    // The filter runs on the UDP receive thread and touches only the queue, whose acknowledge is
    // called from that thread as well as from DispatchAnswer.
    m_udp->setReceiveFilter([queue](const QByteArray &datagram, const QString &ip) {
        return takeAcknowledgements(*queue, datagram, ip);
    });
    // The sender starts only after the transmit, loss and settle handlers are set, so nothing is
    // sent or settled before they exist.
    m_queue->startSender();
}

MiddleHandler::~MiddleHandler()
{
    // The sender thread uses the command channel: stop it before the
    // transports go (members are destroyed in reverse order after this).
    m_queue->stopSender();
    // The command channel's receive thread acknowledges into the queue,
    // which goes first: end that thread now.
    m_udp->close();
}

void MiddleHandler::announceSettled()
{
    // Each queued invocation pops exactly one record, so records are announced in the order they
    // were pushed.
    PendingSettlement p;
    {
        std::lock_guard<std::mutex> lock(m_settledMutex);
        if (m_settledPending.empty())
            return;
        p = std::move(m_settledPending.front());
        m_settledPending.pop_front();
    }
    emit SigCommandSettled(p.serial, p.acknowledged, p.ip, p.code, p.payload);
}

void MiddleHandler::reportQueueLoss(int kind, int frames)
{
    // Called on the sender thread or the GUI thread: always announce on the
    // engine's own thread.
    QMetaObject::invokeMethod(this, "announceQueueLoss", Qt::QueuedConnection, Q_ARG(int, kind), Q_ARG(int, frames));
}

void MiddleHandler::announceQueueLoss(int kind, int frames)
{
    // RingFull means a single command was refused; every other loss kind is reported as discarded
    // frames with their count.
    const QString message = SendQueue::Loss(kind) == SendQueue::Loss::RingFull
        ? tr("The send queue is full: a command was not sent to the processor.")
        : tr("The processor did not acknowledge: %1 queued command(s) were discarded.").arg(frames);
    emit SigSendQueueLoss(message, frames);
}

void MiddleHandler::resetState()
{
    // Clears machines, models, the queue and the off line flags; no offline or machine-changed
    // signal is emitted here.
    m_machines.clear();
    m_defaultModel = MData();
    m_queue->clear();
    m_searchAdapterIp.clear();
    m_multiTakeMembers.clear();
    m_offline = false;
    m_offlineDesign = false;
    m_broadcast->setRemoteEndpoint(QString::fromLatin1(CoreBroadcastUdp::kBroadcastAddress), kProcessorPort);
}

// ---- Model operations --------------------------------------------------------

MData *MiddleHandler::currentModel()
{
    // The first selected entry wins; with none selected, commands are built against the default
    // model.
    for (MachineEntry &entry : m_machines)
        if (entry.selected)
            return &entry.model;
    return &m_defaultModel;
}

QString MiddleHandler::currentIP() const
{
    for (const MachineEntry &entry : m_machines)
        if (entry.selected)
            return entry.IP;
    return QString();
}

MData *MiddleHandler::modelByIP(const QString &ip, bool *isCurrent)
{
    // Answers from an IP with no entry get nullptr, and DispatchAnswer then decodes nothing for
    // them.
    for (MachineEntry &entry : m_machines) {
        if (entry.IP == ip) {
            if (isCurrent)
                *isCurrent = entry.selected;
            return &entry.model;
        }
    }
    if (isCurrent)
        *isCurrent = false;
    return nullptr;
}

void MiddleHandler::selectMachine(const QString &ip)
{
    bool chosen = false;
    for (MachineEntry &entry : m_machines) {
        // Every other entry is unselected; an IP with no entry leaves none selected and announces
        // an empty current IP.
        entry.selected = (entry.IP == ip);
        chosen = chosen || entry.selected;
    }
    // The console leaves off line only when an entry actually matched.
    if (chosen && m_offline) {
        m_offline = false;
        m_offlineDesign = false;
        qDebug("On line with %s", qPrintable(ip));
        emit SigOfflineChanged(false);
    }
    emit SigCurrentMachineChanged(currentIP());
}

void MiddleHandler::goOffline()
{
    bool wasChosen = false;
    // All entries are unselected; the change is announced only if one had been selected.
    for (MachineEntry &entry : m_machines) {
        wasChosen = wasChosen || entry.selected;
        entry.selected = false;
    }
    if (wasChosen)
        emit SigCurrentMachineChanged(QString());
    if (m_offline)
        return;
    m_offline = true;
    qDebug("Off line: commands for the current machine are withheld");
    emit SigOfflineChanged(true);
}

bool MiddleHandler::withholdOffline(const char *what, const QString &destination)
{
    // Only a command with no explicit destination and no selected machine is withheld while off
    // line; the caller must drop it when this returns true.
    if (!m_offline || !destination.isEmpty() || !currentIP().isEmpty())
        return false;
    ++m_withheld;
    // Marks that edits were made off line that the processor has not received.
    m_offlineDesign = true;
    qDebug("Off line: %s not sent", what);
    emit SigCommandWithheld();
    return true;
}

QString MiddleHandler::ethBoardIP() const
{
    // The selected entry's 6-byte MAC is matched against the entries flagged isEthBoard; the
    // selected entry itself matches if it carries the flag.
    const MachineEntry *selected = nullptr;
    for (const MachineEntry &entry : m_machines) {
        if (entry.selected) {
            selected = &entry;
            break;
        }
    }
    if (!selected)
        return QString();
    for (const MachineEntry &entry : m_machines)
        if (entry.isEthBoard && std::equal(entry.MAC, entry.MAC + 6, selected->MAC))
            return entry.IP;
    return QString();
}

// ---- Commands ----------------------------------------------------------------------

void MiddleHandler::SendCommand(const void *params, CommandType type, const uint8_t *extra, QString destination)
{
    // Cleared first, so after a withheld or refused command m_lastCommandSerial reads 0.
    m_lastCommandSerial = 0;
    // Off line, only the search and the keyboard's frames leave the console.
    if (const Catalogue::CommandEntry *e = Catalogue::commandEntry(type);
        e && type != SEND_SEARCHCMD && e->route != Catalogue::Route::Usb && withholdOffline(e->name, destination))
        return;
    // With no selected machine the destination stays empty and is queued that way.
    if (destination.isEmpty())
        destination = currentIP();
    qDebug("Send CommandType:%d IPAddr:%s", int(type), qPrintable(destination));

    Catalogue::Context ctx;
    ctx.model = currentModel();
    // ctx.now stays invalid: the clock command reads the local time itself,
    // and no other command pays for the time-zone lookup.
    ctx.hostIp = m_searchAdapterIp;
    // Multi-take members and the search adapter's address come from engine state, not from params.
    ctx.multiTakeMembers = m_multiTakeMembers;
    uint8_t payload[Framing::kPayloadSize];
    // buildCommand fills payload and returns the catalogue entry; a null result means the command
    // could not be built and nothing is sent.
    const Catalogue::CommandEntry *entry = Catalogue::buildCommand(type, params, extra, ctx, payload);
    if (!entry)
        return;

    switch (entry->route) {
    case Catalogue::Route::Queue:
        // The observer hears only of commands the queue accepted, together with the serial the
        // queue assigned.
        if (enqueueShort(entry->code, payload, destination, 0x28, 0x38, &m_lastCommandSerial) && m_observer)
            m_observer->commandQueued(params, type, extra, destination, m_lastCommandSerial);
        break;
    case Catalogue::Route::Broadcast:
        SendBroadcast(entry->code, payload);
        // A search starts a 3-second precise timer for On_InquireTimer and rearms the queue.
        if (type == SEND_SEARCHCMD) {
            QTimer::singleShot(3000, Qt::PreciseTimer, this, &MiddleHandler::On_InquireTimer);
            m_queue->rearm();
        }
        break;
    case Catalogue::Route::Usb:
        // The full 32-byte payload is always framed for the keyboard.
        SendUsb(entry->code, payload, Framing::kPayloadSize);
        break;
    }
}

void MiddleHandler::SendBatch(const MData *model, int kind, QString destination)
{
    // Withholding is checked before the null model, so an off line batch is counted as withheld
    // even when there is no model.
    if (withholdOffline("batch", destination))
        return;
    if (destination.isEmpty())
        destination = currentIP();
    qDebug("Send Batch kind:%d IPAddr:%s", kind, qPrintable(destination));
    if (!model)
        return;
    // Each batch frame goes out as its own long frame with the batch code and its frame count.
    for (const Catalogue::BatchFrame &frame : Catalogue::buildBatch(*model, kind))
        enqueueLong(Framing::kBatchCode, frame.payload, frame.count, destination);
    if (m_observer)
        m_observer->batchQueued(kind, destination);
}

int MiddleHandler::SendChanges(const MData &before, const MData &after, const QString &destination)
{
    if (withholdOffline("changes", destination))
        return 0;
    // Counts frames handed to the queue, whether or not the queue accepted them.
    int frames = 0;
    Catalogue::Context ctx;
    uint8_t was[Framing::kPayloadSize];
    uint8_t will[Framing::kPayloadSize];
    // Both buffers start as filler, so bytes the builder does not write compare equal.
    std::memset(was, Framing::kFiller, sizeof was);
    std::memset(will, Framing::kFiller, sizeof will);
    ctx.model = &before;
    const Catalogue::CommandEntry *entry = Catalogue::buildCommand(SEND_SYSCFGCMD, &before, nullptr, ctx, was);
    ctx.model = &after;
    if (entry && Catalogue::buildCommand(SEND_SYSCFGCMD, &after, nullptr, ctx, will)
        && std::memcmp(was, will, sizeof will) != 0) {
        qDebug("Send CommandType:%d IPAddr:%s", int(SEND_SYSCFGCMD), qPrintable(destination));
        enqueueShort(entry->code, will, destination);
        ++frames;
    }
    for (int kind : {BATCH_CROPS, BATCH_OUTPUTS, BATCH_LAYERS, BATCH_TASKS}) {
        const std::vector<Catalogue::BatchFrame> old = Catalogue::buildBatch(before, kind);
        const std::vector<Catalogue::BatchFrame> now = Catalogue::buildBatch(after, kind);
        // Frames are compared by index: a frame past the end of the old list is always sent, and
        // frames only the old list has send nothing.
        for (size_t i = 0; i < now.size(); ++i) {
            const bool same = i < old.size() && old[i].count == now[i].count
                              && std::memcmp(old[i].payload, now[i].payload, sizeof now[i].payload) == 0;
            if (same)
                continue;
            qDebug("Send Batch kind:%d frame %d IPAddr:%s", kind, int(i), qPrintable(destination));
            enqueueLong(Framing::kBatchCode, now[i].payload, now[i].count, destination);
            ++frames;
        }
    }
    return frames;
}

void MiddleHandler::SendUsb(uint16_t code, const uint8_t *data, int length)
{
    // m_txBuffer is shared with SendBroadcast; its bytes are copied into the QByteArray before the
    // write.
    Framing::buildUsbFrame(m_txBuffer, code, data, length);
    m_usb->write(QByteArray(reinterpret_cast<const char *>(m_txBuffer), Framing::kUsbFrameSize));
}

void MiddleHandler::SendBroadcast(uint16_t code, const uint8_t *payload)
{
    Framing::buildShortFrame(m_txBuffer, code, payload);
    m_broadcast->send(QByteArray(reinterpret_cast<const char *>(m_txBuffer), Framing::kShortFrameSize));
}

bool MiddleHandler::enqueueShort(uint16_t code, const uint8_t *payload, const QString &destination,
                                 uint8_t byte2, uint8_t byte3, quint64 *serial)
{
    uint64_t number = 0;
    // The queue's uint64_t serial is copied out only when the caller asks for it.
    const bool queued = m_queue->enqueueShort(code, payload, destination, byte2, byte3, &number);
    if (serial)
        *serial = number;
    return queued;
}

bool MiddleHandler::enqueueLong(uint16_t code, const uint8_t *payload, uint8_t count, const QString &destination)
{
    return m_queue->enqueueLong(code, payload, count, destination);
}

// ---- Answers ------------------------------------------------------------------------

void MiddleHandler::On_ReadData(QByteArray data, QString ip)
{
    // Every good frame is dispatched with the IP of the datagram it came in.
    Framing::scanNetwork(reinterpret_cast<const uint8_t *>(data.constData()), int(data.size()),
                         [this, &ip](const uint8_t *payload, uint16_t code, int length) {
                             DispatchAnswer(payload, code, length, ip);
                         });
}

void MiddleHandler::On_TcpReadData(QByteArray data, QString ip)
{
    Q_UNUSED(data);
    Q_UNUSED(ip);
}

void MiddleHandler::On_ReadUsbData(QByteArray data)
{
    Framing::scanUsb(reinterpret_cast<const uint8_t *>(data.constData()), int(data.size()),
                     [this](uint16_t code, const uint8_t *bytes, int length) {
                         // Only key reports are forwarded; other keyboard codes are dropped.
                         if (code == Framing::kUsbKeyReportCode)
                             emit SigUsbNormalToPc(QByteArray(reinterpret_cast<const char *>(bytes), length));
                     });
}

void MiddleHandler::DispatchAnswer(const uint8_t *payload, int code, int length, const QString &ip)
{
    if (!payload || length < Framing::kPayloadSize)
        return;  // every answer carries a full 32-byte payload
    // Heartbeat answers are not logged.
    if (code != Answers::kQuietHeartbeatCode)
        qDebug("CommandType:%x IPAddr:%s", unsigned(code), qPrintable(ip));

    switch (code) {
    case Answers::kAcknowledgeCode:
        // Acknowledgements that reach this point free their queue slot here.
        m_queue->acknowledge(payload);
        return;
    case Answers::kSearchCode:
    case Answers::kAnnounceCode:
    case Answers::kAssignCode:
        DispatchDiscovery(payload, code, ip);
        return;
    default:
        break;
    }

    // Decoding needs both a known IP and a decoder for the code; the decoder also gets the default
    // model and whether the sender is the current machine.
    const Answers::Decoder *decoder = Answers::decoderFor(uint16_t(code));
    bool isCurrent = false;
    if (MData *model = modelByIP(ip, &isCurrent); model && decoder) {
        decoder->decode(Answers::Context{*this, *model, m_defaultModel, isCurrent, payload});
        // The end of a full inquiry is announced after its last answer is decoded.
        if (code == kInquiryEndCode && payload[2] == kInquiryEndMark)
            emit SigMachineDataEnd(ip);
        if (m_observer)
            m_observer->answerDecoded(ip, uint16_t(code), payload);
    }
    // Codes with no decoder and heartbeat decoders signal activity, even from IPs with no machine
    // entry.
    if (!decoder || decoder->heartbeat)
        emit SigHpsEvent(ip);
}
