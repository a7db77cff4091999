/*
 * Carries one run's conversation with a processor through the shared engine. connectTo must come
 * first: it opens the command channel and makes the target the only machine. send and sendBatch
 * keep one label per queued frame for each ring, and waitAcknowledged sets those labels against
 * the queue's pending counts to name the frames that were lost. Engine signals count the target's
 * answers and the queue's loss reports. Every wait shares one deadline, started at construction,
 * so each wait gets only what the earlier ones left.
 */
#include "CtlSession.h"

#include "protocol/Framing.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "transport/CoreNetWorkUDP.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTimer>

namespace {

// How often a wait looks at the queue. Acknowledgements free the queue on
// the receive thread, so the look is cheap and needs no signal.
constexpr int kPollMs = 5;

// The label for a batch kind; any other kind shows its number.
QString batchName(int kind)
{
    switch (kind) {
    case BATCH_CROPS: return QStringLiteral("crops");
    case BATCH_OUTPUTS: return QStringLiteral("outputs");
    case BATCH_LAYERS: return QStringLiteral("layers");
    case BATCH_TASKS: return QStringLiteral("tasks");
    default: return QStringLiteral("kind %1").arg(kind);
    }
}

} // namespace

// The deadline starts here, not at the first wait. Loss counts add up over the whole session, and
// only answers whose address equals m_target are counted.
CtlSession::CtlSession(int timeoutMs, QObject *parent)
    : QObject(parent), m_engine(GetMiddleHandler()), m_deadline(timeoutMs, Qt::PreciseTimer)
{
    connect(m_engine, &MiddleHandler::SigSendQueueLoss, this, [this](const QString &message, int count) {
        m_lossMessage = message;
        m_lossFrames += count;
    });
    connect(m_engine, &MiddleHandler::SigHpsEvent, this, [this](const QString &ip) {
        if (ip == m_target)
            ++m_answers;
    });
}

QString CtlSession::adapterFor(const QString &target)
{
    const QHostAddress address(target);
    if (address.isLoopback())
        return QStringLiteral("127.0.0.1");
    for (const QNetworkInterface &iface : QNetworkInterface::allInterfaces()) {
        if (!(iface.flags() & QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol || entry.prefixLength() < 0)
                continue;
            if (address.isInSubnet(entry.ip(), entry.prefixLength()))
                return entry.ip().toString();
        }
    }
    return QString();
}

// m_target is set even when the channel fails to open.
bool CtlSession::connectTo(const QString &target, const QString &adapter, QString *error)
{
    m_target = target;
    const QString local = adapter.isEmpty() ? adapterFor(target) : adapter;
    if (local.isEmpty()) {
        *error = QStringLiteral("no local adapter is on the network of %1 (give --adapter)").arg(target);
        return false;
    }
    if (!m_engine->commandChannel()->open(local, MiddleHandler::kProcessorPort)) {
        *error = QStringLiteral("cannot open UDP %1:%2 (is the console running on this computer?)")
                     .arg(local)
                     .arg(MiddleHandler::kProcessorPort);
        return false;
    }
    m_engine->setSearchAdapterIp(local);
    m_engine->machineList().clear();
    MachineEntry entry;
    entry.IP = target;
    m_engine->machineList() << entry;
    m_engine->selectMachine(target);
    m_engine->pointCommandChannelAt(target);
    return true;
}

bool CtlSession::inquire(QString *error)
{
    bool ended = false;
    const QMetaObject::Connection c =
        connect(m_engine, &MiddleHandler::SigUIRefreshRequstCmdEnd, this, [&ended] { ended = true; });
    const int before = m_answers;
    send(SEND_HOSTIPCMD);
    send(SEND_INQUIREALLCMD);
    waitUntil([&] { return ended || m_lossFrames > 0; });
    disconnect(c);
    if (ended)
        return true;
    // Comparing the answer count with its value before the inquiry tells silence apart from a
    // configuration that started and did not end.
    if (m_answers == before)
        *error = QStringLiteral("no answer from %1").arg(m_target);
    else
        *error = QStringLiteral("the configuration of %1 did not end (%2 answers arrived)")
                     .arg(m_target)
                     .arg(m_answers - before);
    if (!m_lossMessage.isEmpty())
        *error += QStringLiteral(": ") + m_lossMessage;
    return false;
}

// Only commands the catalogue routes through the queue get a label, so the labels line up with the
// short ring's frames.
void CtlSession::send(CommandType type, const void *params, const uint8_t *extra)
{
    const Catalogue::CommandEntry *entry = Catalogue::commandEntry(type);
    if (entry && entry->route == Catalogue::Route::Queue)
        m_shortSent << QString::fromLatin1(entry->name);
    m_engine->SendCommand(params, type, extra);
}

void CtlSession::sendBatch(const MData &model, int kind)
{
    // Builds the batch once just to count its frames. Three frames give labels ending in frame
    // 1/3, 2/3 and 3/3.
    const int frames = int(Catalogue::buildBatch(model, kind).size());
    for (int k = 0; k < frames; ++k)
        m_longSent << QStringLiteral("batch %1 (%2) frame %3/%4").arg(kind).arg(batchName(kind)).arg(k + 1).arg(frames);
    m_engine->SendBatch(&model, kind);
}

// Despite const, updates the mutable pending counts. A timed-out snapshot keeps the last counts,
// so they still point at the frames that were waiting when the queue gave up.
bool CtlSession::queueIdle() const
{
    const SendQueue::Snapshot s = m_engine->sendQueue()->snapshot();
    if (!s.timedOut) {
        m_shortPending = s.shortInUse;
        m_longPending = s.longInUse;
    }
    // A queue that gave up is empty too, but that is no success (its loss
    // report may still be on its way).
    return !s.timedOut && s.shortInUse == 0 && s.longInUse == 0;
}

bool CtlSession::pending() const
{
    const SendQueue::Snapshot s = m_engine->sendQueue()->snapshot();
    return s.shortInUse > 0 || s.longInUse > 0;
}

QStringList CtlSession::unacknowledged() const
{
    // Each ring is acknowledged in order, so the pending frames are the last labels. With 5 short
    // labels and 2 pending, the last two are returned.
    return m_shortSent.mid(m_shortSent.size() - m_shortPending) + m_longSent.mid(m_longSent.size() - m_longPending);
}

bool CtlSession::waitAcknowledged(QStringList *lost)
{
    waitUntil([this] { return m_lossFrames > 0 || queueIdle(); });
    // Checked again because the wait may have ended at the deadline rather than on success.
    if (m_lossFrames == 0 && queueIdle())
        return true;
    queueIdle();  // the pending counts at the deadline
    *lost = unacknowledged();
    // When the pending counts name nothing but the queue reported losses, the count stands in for
    // the names.
    if (lost->isEmpty() && m_lossFrames > 0)
        *lost << QStringLiteral("%1 command(s)").arg(m_lossFrames);
    return false;
}

bool CtlSession::waitUntil(const std::function<bool()> &done)
{
    // A condition that already holds returns without starting a loop, even after the deadline.
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    connect(&poll, &QTimer::timeout, &loop, [&] {
        // Polls every kPollMs instead of waiting on a signal. The final done() makes an exit at
        // the deadline return false.
        if (done() || m_deadline.hasExpired())
            loop.quit();
    });
    poll.start(kPollMs);
    loop.exec();
    return done();
}

MData &CtlSession::model()
{
    // Dereferences the engine's current model without a check.
    return *m_engine->currentModel();
}
