// Stop-and-wait send queue of the unicast commands.
//
// Short frames (40 slots) and long frames (30 slots) wait in two rings until
// the processor acknowledges them (answer 0x0400 carrying the frame's
// checksum byte and code). One frame is on the wire at a time, short frames
// first. A frame still unacknowledged after more than 2 s (whole seconds) is
// sent again; at the fourth expiry the whole queue is given up.
//
// The sender thread sleeps until there is work: it is woken at once when a
// frame is queued or an acknowledgement frees the waiting slot, and
// otherwise sleeps until the frame on the wire is due for a resend (with a
// clock set by the caller it looks every 10 ms instead). An idle queue does
// not wake at all. While the sender runs, a
// frame queued when nothing is on the wire is sent at once by the thread
// that queued it (the tick would have sent it next anyway). All state is
// guarded by one mutex; the transmit function is called without it.
//
// Losses (a command dropped because its ring is full, frames discarded when
// the queue is given up) are logged and passed to the loss handler, which
// is called on the thread that noticed them (enqueue: the caller; give-up:
// the sender thread).
//
// Every frame queued gets a serial number (1, 2, 3, ... across both rings).
// When a frame is settled, acknowledged or discarded in a give-up, the
// settle handler hears of it with its serial, on the thread that settled it
// (acknowledgement: the receiving thread; give-up: the sender thread), so
// a caller that noted serialsIssued() before and after queueing knows when
// exactly its own frames went through.
#pragma once

#include "protocol/Framing.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class SendQueue
{
public:
    static constexpr int kShortSlots = 40;
    static constexpr int kLongSlots = 30;
    // Whole seconds that must be exceeded before a resend.
    static constexpr int kResendAfterSeconds = 2;
    // Expiries after which the queue is given up.
    static constexpr int kMaxResends = 3;
    // How often the sender looks at a clock set by the caller.
    static constexpr int kTickMs = 10;

    // Monotonic milliseconds.
    using Clock = std::function<int64_t()>;
    // Sends one frame to ip (port chosen by the owner).
    using Transmit = std::function<void(const QString &ip, const uint8_t *frame, int length)>;

    enum class Loss {
        RingFull,   // one command dropped at enqueue
        Abandoned,  // every queued frame discarded after the last resend
    };
    using LossHandler = std::function<void(Loss kind, int frames, uint16_t code, const QString &ip)>;
    // One frame that left the queue: acknowledged by the processor, or
    // discarded unacknowledged (given up, or cleared). serial is the number
    // enqueue gave it. The handler is called without the mutex, on the
    // thread that noticed it (acknowledge: the receiving thread; give-up:
    // the sender thread; clear: the caller).
    struct Settled {
        uint64_t serial = 0;
        bool acknowledged = false;
        bool longFrame = false;
        uint16_t code = 0;  // the frame's command code (0x0402 for a batch frame)
        QString ip;
        uint8_t payload[Framing::kPayloadSize] = {};  // a short frame's payload
    };
    using SettleHandler = std::function<void(const Settled &frame)>;

    // What the tests and diagnostics may look at.
    struct Snapshot {
        bool readyToSend;
        bool timedOut;
        int resendCount;
        int shortWrite, shortRead, longWrite, longRead;
        int shortInUse, longInUse;
        int senderRounds;  // times the sender thread woke up and looked at the queue
    };

    SendQueue();
    ~SendQueue();
    SendQueue(const SendQueue &) = delete;
    SendQueue &operator=(const SendQueue &) = delete;

    // Replaceable collaborators; safe to call while the sender runs.
    void setClock(Clock clock);
    void setTransmit(Transmit transmit);
    void setLossHandler(LossHandler handler);
    void setSettleHandler(SettleHandler handler);

    // The serial the next queued frame will get: frames queued between two
    // looks carry the serials from the first look up to the second.
    uint64_t serialsIssued() const;

    // Queue one short frame (32 payload bytes, null = filler). Returns false
    // when the ring is full and the command was dropped. While the sender
    // runs and no frame awaits acknowledgement, the next frame is sent
    // before this returns. serial, when given, receives the frame's number
    // (counting from 1 over both rings; 0 when it was dropped).
    bool enqueueShort(uint16_t code, const uint8_t *payload, const QString &ip,
                      uint8_t byte2 = 0x28, uint8_t byte3 = 0x38, uint64_t *serial = nullptr);
    // Queue one long frame (1344 payload bytes, null = filler).
    bool enqueueLong(uint16_t code, const uint8_t *payload, uint8_t count, const QString &ip,
                     uint64_t *serial = nullptr);

    // Payload of an answer 0x0400: [0] checksum byte, [1-2] code. Returns
    // true when it matched the frame awaiting acknowledgement. Any thread.
    bool acknowledge(const uint8_t *payload);

    // Blocks until both rings are empty (every frame acknowledged, or the
    // queue given up) or timeoutMs has passed; true when they are empty.
    bool waitIdle(int timeoutMs) const;

    // Lets the sender transmit again and restarts the resend count (used
    // when a search goes out).
    void rearm();

    // Discards every queued frame without reporting a loss and leaves the
    // queue as a new one: ready to send, no resend pending. The sender
    // stays running (or stopped) as it was.
    void clear();

    // One step of the sender loop. The thread calls it; tests may drive the
    // queue with it directly instead of starting the thread.
    void tick();

    void startSender();
    void stopSender();
    bool senderRunning() const { return m_senderRunning.load(); }

    Snapshot snapshot() const;

private:
    struct Ring;
    // A frame taken for transmission, sent after the mutex is released.
    struct Outgoing {
        uint8_t frame[Framing::kLongFrameSize];
        int length = 0;
        QString ip;
        Transmit transmit;
    };
    template <typename Build>
    bool enqueue(Ring &ring, uint16_t code, const QString &ip, uint64_t *serial, Build build);
    // Empties both rings; the serials of the frames that were in them are
    // added to discarded.
    void clearAllLocked(std::vector<Settled> *discarded = nullptr);
    // clearAllLocked, and the sending state of a new queue.
    void resetLocked(std::vector<Settled> *discarded = nullptr);
    bool idleLocked() const;
    Settled settledLocked(Ring &ring, int index, bool acknowledged);
    // When ready to send: takes the next frame (short first) into out and
    // marks it on the wire. False when not ready or nothing is queued.
    bool takeNextLocked(Outgoing &out);
    int64_t nowLocked() const;
    void wakeLocked();
    // Milliseconds the sender may sleep (-1: until woken).
    int64_t nextWakeLocked() const;
    void senderLoop();

    mutable std::mutex m_mutex;
    std::condition_variable m_wakeup;
    bool m_wakeRequested = false;
    mutable std::condition_variable m_idle;  // both rings became empty

    struct Ring {
        Ring(int slotCount, int frameBytes, int codeAt)
            : count(slotCount), frameSize(frameBytes), codeOffset(codeAt),
              frames(size_t(slotCount) * size_t(frameBytes)), destinations(size_t(slotCount)),
              inUse(size_t(slotCount), false), serials(size_t(slotCount), 0)
        {
        }
        uint8_t *slot(int index) { return frames.data() + size_t(index) * size_t(frameSize); }
        const int count;  // number of slots
        const int frameSize;
        const int codeOffset;  // where the code sits in a frame
        std::vector<uint8_t> frames;
        std::vector<QString> destinations;
        std::vector<bool> inUse;
        std::vector<uint64_t> serials;
        int writeIndex = 0;
        int readIndex = 0;
    };
    Ring m_short;
    Ring m_long;

    bool m_readyToSend = true;
    bool m_timedOut = false;
    int m_resendCount = 0;
    int64_t m_lastSendTime = -1;  // invalid until the first transmission

    Clock m_clock;
    bool m_steadyClock = true;  // m_clock is the monotonic clock
    int m_senderRounds = 0;
    Transmit m_transmit;
    LossHandler m_lossHandler;
    SettleHandler m_settleHandler;
    uint64_t m_nextSerial = 1;

    std::atomic<bool> m_senderRunning{false};
    std::thread m_sender;
};
