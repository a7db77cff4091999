/*
 * Queues outgoing frames in two fixed rings, short frames and long batch frames, and keeps at most
 * one of them on the wire until the processor acknowledges it. Each slot holds a built frame, an
 * in-use flag, a serial and a destination; slots are filled at the write index and freed only at
 * the read index, so each ring stays in order. A sender thread runs tick in a loop: it transmits
 * the oldest frame when the wire is free, resends it when it expires, and after kMaxResends
 * resends discards everything still queued. Loss and settle handlers are copied under the mutex
 * but called after it is released, so they may call back into the queue.
 */
#include "protocol/SendQueue.h"

#include "protocol/Framing.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// Monotonic milliseconds, so resend timing does not jump when the wall clock is changed.
int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// The third ring argument is the offset of the code inside a frame: 4 for short frames and 8 for
// long ones, the same offsets tick reads lostCode from.
SendQueue::SendQueue()
    : m_short(kShortSlots, Framing::kShortFrameSize, 4),
      m_long(kLongSlots, Framing::kLongFrameSize, 8),
      m_clock(steadyMilliseconds)
{
}

SendQueue::~SendQueue()
{
    // Joins the sender thread before the rings and handlers it uses are destroyed.
    stopSender();
}

void SendQueue::setClock(Clock clock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A null clock restores the steady one; any other clock clears m_steadyClock, so
    // nextWakeLocked polls every kTickMs instead of computing a deadline.
    m_steadyClock = !clock;
    m_clock = clock ? std::move(clock) : Clock(steadyMilliseconds);
    wakeLocked();  // the sender works out its next wake-up with the new clock
}

void SendQueue::setTransmit(Transmit transmit)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_transmit = std::move(transmit);
}

void SendQueue::setLossHandler(LossHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lossHandler = std::move(handler);
}

void SendQueue::setSettleHandler(SettleHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_settleHandler = std::move(handler);
}

uint64_t SendQueue::serialsIssued() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nextSerial;
}

// Caller holds the mutex. The serial, code and destination are copied out of the slot; the payload
// is copied only for short frames, so a long frame's settlement carries no payload.
SendQueue::Settled SendQueue::settledLocked(Ring &ring, int index, bool acknowledged)
{
    Settled s;
    s.serial = ring.serials[size_t(index)];
    s.acknowledged = acknowledged;
    s.longFrame = &ring == &m_long;
    const uint8_t *frame = ring.slot(index);
    s.code = Framing::readU16(frame + ring.codeOffset);
    s.ip = ring.destinations[size_t(index)];
    if (!s.longFrame)
        std::memcpy(s.payload, frame + Framing::kShortPayloadOffset, sizeof s.payload);
    return s;
}

int64_t SendQueue::nowLocked() const
{
    return m_clock();
}

void SendQueue::wakeLocked()
{
    m_wakeRequested = true;
    m_wakeup.notify_one();
}

// serial is set to 0 first, so a dropped frame reports 0. The frame is built into its slot under
// the lock, but transmitted and any loss reported only after the lock is released.
template <typename Build>
bool SendQueue::enqueue(Ring &ring, uint16_t code, const QString &ip, uint64_t *serial, Build build)
{
    if (serial)
        *serial = 0;
    LossHandler report;
    Outgoing out;
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // After a give-up the queue sits paused with m_readyToSend false; a new command ends that
        // pause so it can go out at once.
        if (m_timedOut) {
            m_timedOut = false;
            m_readyToSend = true;
            m_resendCount = 0;
        }
        // Because slots are freed in order, an in-use write slot means all count slots are
        // waiting: the new frame is dropped, never the oldest.
        if (ring.inUse[size_t(ring.writeIndex)]) {
            report = m_lossHandler;
        } else {
            queued = true;
            build(ring.slot(ring.writeIndex));
            ring.inUse[size_t(ring.writeIndex)] = true;
            // One serial counter covers both rings, so serials rise in queueing order across short
            // and long frames.
            ring.serials[size_t(ring.writeIndex)] = m_nextSerial;
            if (serial)
                *serial = m_nextSerial;
            ++m_nextSerial;
            QString destination(ip);  // copy and swap: see assignText in the UDP channel
            ring.destinations[size_t(ring.writeIndex)].swap(destination);
            ring.writeIndex = (ring.writeIndex + 1) % ring.count;
            // Nothing on the wire: send now rather than wait for the sender.
            // With the sender stopped, frames only wait. Either way the
            // sender looks again: a frame that went out now must be resent
            // (or given up) on time, also when it is the only one.
            if (m_senderRunning.load())
                takeNextLocked(out);
            wakeLocked();
        }
    }
    if (queued) {
        if (out.transmit)
            out.transmit(out.ip, out.frame, out.length);
        return true;
    }
    qWarning("Send queue full: command 0x%04X to %s dropped", unsigned(code), qPrintable(ip));
    if (report)
        report(Loss::RingFull, 1, code, ip);
    return false;
}

bool SendQueue::enqueueShort(uint16_t code, const uint8_t *payload, const QString &ip,
                             uint8_t byte2, uint8_t byte3, uint64_t *serial)
{
    return enqueue(m_short, code, ip, serial, [&](uint8_t *slot) {
        Framing::buildShortFrame(slot, code, payload, byte2, byte3);
    });
}

bool SendQueue::enqueueLong(uint16_t code, const uint8_t *payload, uint8_t count, const QString &ip,
                            uint64_t *serial)
{
    return enqueue(m_long, code, ip, serial, [&](uint8_t *slot) {
        Framing::buildLongFrame(slot, code, payload, count);
    });
}

bool SendQueue::acknowledge(const uint8_t *payload)
{
    // The acknowledgement carries the frame's last byte in byte 0 and its code in bytes 1-2. Only
    // the oldest frame of each ring can match, and the short ring is tried first.
    const uint8_t checksum = payload[0];
    const uint16_t code = Framing::readU16(payload + 1);
    SettleHandler report;
    Settled settled;
    bool matched = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Ring *ring : {&m_short, &m_long}) {
            const size_t read = size_t(ring->readIndex);
            if (!ring->inUse[read])
                continue;
            const uint8_t *frame = ring->slot(ring->readIndex);
            if (Framing::readU16(frame + ring->codeOffset) == code && frame[ring->frameSize - 1] == checksum) {
                if (m_settleHandler) {
                    report = m_settleHandler;
                    settled = settledLocked(*ring, ring->readIndex, true);
                }
                matched = true;
                ring->inUse[read] = false;
                ring->readIndex = (ring->readIndex + 1) % ring->count;
                m_readyToSend = true;
                m_resendCount = 0;
                wakeLocked();
                if (idleLocked())
                    m_idle.notify_all();
                break;
            }
            // A short frame waits and does not match: try the long ring as well,
            // exactly as when no short frame waits.
        }
    }
    if (matched && report)
        report(settled);
    return matched;
}

bool SendQueue::idleLocked() const
{
    // Slots are filled at the write index and freed at the read index, in
    // order: a ring is empty exactly when its read slot is free.
    return !m_short.inUse[size_t(m_short.readIndex)] && !m_long.inUse[size_t(m_long.readIndex)];
}

bool SendQueue::waitIdle(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A negative timeout is treated as 0, so the call only checks; the result says whether both
    // rings were empty.
    return m_idle.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                           [this] { return idleLocked(); });
}

void SendQueue::rearm()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The frame at the read index goes out again on the next tick, with a fresh count of resends.
    m_readyToSend = true;
    m_resendCount = 0;
    wakeLocked();
}

void SendQueue::clear()
{
    std::vector<Settled> discarded;
    SettleHandler settle;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Frames are reported as unacknowledged, oldest first, short ring before long; no loss is
        // reported for them.
        resetLocked(m_settleHandler ? &discarded : nullptr);
        wakeLocked();  // the sender works out its next wake-up afresh
        settle = m_settleHandler;
    }
    if (settle)
        for (const Settled &frame : discarded)
            settle(frame);
}

void SendQueue::resetLocked(std::vector<Settled> *discarded)
{
    m_readyToSend = true;
    m_timedOut = false;
    m_resendCount = 0;
    // -1 means nothing is on the wire, so tick and nextWakeLocked never treat the queue as
    // expired.
    m_lastSendTime = -1;
    clearAllLocked(discarded);
}

void SendQueue::clearAllLocked(std::vector<Settled> *discarded)
{
    for (Ring *ring : {&m_short, &m_long}) {
        if (discarded) {
            // Oldest first: from the read index round to the write index.
            for (int k = 0; k < ring->count; ++k) {
                const int i = (ring->readIndex + k) % ring->count;
                if (ring->inUse[size_t(i)])
                    discarded->push_back(settledLocked(*ring, i, false));
            }
        }
        ring->readIndex = 0;
        ring->writeIndex = 0;
        std::fill(ring->inUse.begin(), ring->inUse.end(), false);
    }
    m_idle.notify_all();
}

// The short ring takes priority. The frame is copied out and stays in its slot, so a resend copies
// the same bytes again until it is acknowledged or cleared.
bool SendQueue::takeNextLocked(Outgoing &out)
{
    if (!m_readyToSend)
        return false;
    Ring *ring = nullptr;
    if (m_short.inUse[size_t(m_short.readIndex)])
        ring = &m_short;
    else if (m_long.inUse[size_t(m_long.readIndex)])
        ring = &m_long;
    if (!ring)
        return false;
    m_readyToSend = false;
    out.length = ring->frameSize;
    std::memcpy(out.frame, ring->slot(ring->readIndex), size_t(out.length));
    QString destination(ring->destinations[size_t(ring->readIndex)]);
    out.ip.swap(destination);
    m_lastSendTime = nowLocked();
    out.transmit = m_transmit;
    return true;
}

// Ready: transmit the next frame. Otherwise, when a frame is on the wire and has expired, either
// allow a resend or give up on the whole queue.
void SendQueue::tick()
{
    Outgoing out;
    LossHandler report;
    SettleHandler settle;
    std::vector<Settled> discarded;
    int lostFrames = 0;
    uint16_t lostCode = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_readyToSend) {
            if (!takeNextLocked(out))
                return;
        } else {
            if (m_lastSendTime < 0)
                return;
            // Whole seconds, truncated: were kResendAfterSeconds 2, 2999 ms gives 2 and keeps
            // waiting, while 3000 ms gives 3 and acts.
            const int64_t elapsedSeconds = (nowLocked() - m_lastSendTime) / 1000;
            if (elapsedSeconds <= kResendAfterSeconds)
                return;
            // The resend itself happens on the next tick, through takeNextLocked. The frame goes
            // out at most kMaxResends + 1 times before the next expiry gives up.
            ++m_resendCount;
            if (m_resendCount <= kMaxResends) {
                qDebug("Resend the command \n");
                m_readyToSend = true;
                return;
            }
            qDebug("The Network is TimeOut\n");
            // Every waiting frame in both rings counts as lost, not only the one on the wire; the
            // reported code is that of the oldest frame, short ring first.
            for (Ring *ring : {&m_short, &m_long}) {
                // Oldest first: from the read index round the ring.
                for (int k = 0; k < ring->count; ++k) {
                    const int i = (ring->readIndex + k) % ring->count;
                    if (!ring->inUse[size_t(i)])
                        continue;
                    ++lostFrames;
                    if (m_settleHandler)
                        discarded.push_back(settledLocked(*ring, i, false));
                }
            }
            settle = m_settleHandler;
            if (m_short.inUse[size_t(m_short.readIndex)])
                lostCode = Framing::readU16(m_short.slot(m_short.readIndex) + 4);
            else if (m_long.inUse[size_t(m_long.readIndex)])
                lostCode = Framing::readU16(m_long.slot(m_long.readIndex) + 8);
            // Restarting the timer with m_timedOut set keeps the queue quiet for one more expiry,
            // unless enqueue or rearm makes it ready first.
            m_resendCount = 0;
            m_lastSendTime = nowLocked();
            m_readyToSend = false;
            m_timedOut = true;
            clearAllLocked();
            report = m_lossHandler;
        }
    }
    if (out.length > 0) {
        if (out.transmit)
            out.transmit(out.ip, out.frame, out.length);
    } else if (lostFrames > 0) {
        // The loss report goes first, then one settlement per discarded frame in oldest-first
        // order.
        qWarning("Send queue given up: %d unacknowledged frame(s) discarded", lostFrames);
        if (report)
            report(Loss::Abandoned, lostFrames, lostCode, QString());
        if (settle)
            for (const Settled &frame : discarded)
                settle(frame);
    }
}

// Returns -1 to sleep until woken, 0 to run at once, or a wait in ms. Example: a frame sent at
// 10000 ms with kResendAfterSeconds 2 is due at 13000, so at 11500 the sender sleeps 1500 ms.
int64_t SendQueue::nextWakeLocked() const
{
    if (m_readyToSend) {
        // A frame waiting to go goes now; an empty queue sleeps until a
        // frame is queued.
        const bool queued = m_short.inUse[size_t(m_short.readIndex)] || m_long.inUse[size_t(m_long.readIndex)];
        return queued ? 0 : -1;
    }
    if (m_lastSendTime < 0)
        return -1;
    // A clock of the caller's own (tests) need not follow real time: look
    // at it every tick.
    if (!m_steadyClock)
        return kTickMs;
    // The frame on the wire (or the pause after giving up) expires when more
    // than kResendAfterSeconds whole seconds have passed since it was sent.
    const int64_t due = m_lastSendTime + int64_t(kResendAfterSeconds + 1) * 1000;
    return std::max<int64_t>(due - nowLocked(), 0);
}

void SendQueue::senderLoop()
{
    // The thread sleeps until a frame is queued, an acknowledgement frees
    // the wire, or the frame on the wire expires: an idle queue never wakes.
    while (m_senderRunning.load()) {
        tick();
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate is checked under the lock, so a wake requested between tick and the wait
        // is not lost; the flag is cleared only after the wait has returned.
        const auto woken = [this] { return m_wakeRequested || !m_senderRunning.load(); };
        const int64_t waitMs = nextWakeLocked();
        if (waitMs < 0)
            m_wakeup.wait(lock, woken);
        else if (waitMs > 0)
            m_wakeup.wait_for(lock, std::chrono::milliseconds(waitMs), woken);
        m_wakeRequested = false;
        ++m_senderRounds;
    }
}

void SendQueue::startSender()
{
    // A running sender is joined first, so two threads never run tick together. The rings and
    // timing state are then reset before the new thread starts.
    stopSender();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        resetLocked();
        m_wakeRequested = false;
    }
    m_senderRunning = true;
    m_sender = std::thread(&SendQueue::senderLoop, this);
}

void SendQueue::stopSender()
{
    {
        // The flag is set and notified under the lock, so a sender about to wait sees it. The join
        // happens outside the lock because tick needs the mutex to finish.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_senderRunning = false;
        m_wakeup.notify_all();
    }
    if (m_sender.joinable())
        m_sender.join();
}

SendQueue::Snapshot SendQueue::snapshot() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Snapshot s{};
    s.readyToSend = m_readyToSend;
    s.timedOut = m_timedOut;
    s.resendCount = m_resendCount;
    s.senderRounds = m_senderRounds;
    s.shortWrite = m_short.writeIndex;
    s.shortRead = m_short.readIndex;
    s.longWrite = m_long.writeIndex;
    s.longRead = m_long.readIndex;
    // Counts in-use slots per ring, which gives how many frames are waiting in each.
    for (bool b : m_short.inUse)
        s.shortInUse += b ? 1 : 0;
    for (bool b : m_long.inUse)
        s.longInUse += b ? 1 : 0;
    return s;
}
