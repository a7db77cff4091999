// Send queue: stop-and-wait order, acknowledgement matching, resends and
// the give-up at the fourth expiry, driven tick by tick on a fake clock;
// then the real sender thread (wake-up, stop and join) and the engine's
// loss reports.
#include "ProtocolTestUtil.h"

#include "protocol/SendQueue.h"

#include <QtTest>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

struct Sent {
    QString ip;
    QByteArray frame;
};

struct LossReport {
    SendQueue::Loss kind;
    int frames;
    uint16_t code;
};

// A queue on a fake clock that records what it transmits and loses.
class Harness
{
public:
    Harness()
    {
        queue.setClock([this] { return now.load(); });
        queue.setTransmit([this](const QString &ip, const uint8_t *f, int n) {
            std::lock_guard<std::mutex> lock(mutex);
            sent.push_back({ip, QByteArray(reinterpret_cast<const char *>(f), n)});
        });
        queue.setLossHandler([this](SendQueue::Loss kind, int frames, uint16_t code, const QString &) {
            std::lock_guard<std::mutex> lock(mutex);
            losses.push_back({kind, frames, code});
        });
    }

    // The acknowledgement of a frame: its checksum byte and its code.
    static QByteArray ackOf(const QByteArray &frame)
    {
        const bool isLong = frame.size() == 1359;
        return QByteArray(1, frame.back()) + frame.mid(isLong ? 8 : 4, 2);
    }
    bool ack(const QByteArray &frame) { return queue.acknowledge(bytes(ackOf(frame))); }

    int sentCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return int(sent.size());
    }
    Sent sentAt(int i)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return sent[size_t(i)];
    }
    uint16_t codeAt(int i)
    {
        const QByteArray f = sentAt(i).frame;
        const int at = f.size() == 1359 ? 8 : 4;
        return uint16_t(uint8_t(f[at]) | (uint8_t(f[at + 1]) << 8));
    }
    // Advances the fake clock and runs one tick.
    void tickAt(int64_t ms)
    {
        now = ms;
        queue.tick();
    }

    std::atomic<int64_t> now{100000};
    SendQueue queue;
    std::mutex mutex;
    std::vector<Sent> sent;
    std::vector<LossReport> losses;
};

const char *const kResend = "Resend the command \n";
const char *const kTimeOut = "The Network is TimeOut\n";

} // namespace

class TestSendQueue : public QObject
{
    Q_OBJECT
private slots:
    void oneFrameAtATimeShortFirst();
    void mismatchedAcknowledgementIsIgnored();
    void resendAfterMoreThanTwoSeconds();
    void acknowledgedOnSecondTransmission();
    void givenUpAtFourthExpiry();
    void timeoutAcrossMinuteBoundary();
    void ringFullDropsAndReports();
    void acknowledgementWithEmptyRings();
    void senderThreadWakesOnAcknowledgement();
    void idleQueueSendsAtOnce();
    void stopAndJoin();
    void loneFrameIsResent();
    void senderSleepsUntilThereIsWork();
    void engineReportsLossesOnItsThread();
    void settledFramesCarryTheirSerials();
};

void TestSendQueue::oneFrameAtATimeShortFirst()
{
    Harness h;
    QVERIFY(h.queue.enqueueLong(0x0402, nullptr, 0, "127.0.0.1"));
    QVERIFY(h.queue.enqueueShort(0x0600, nullptr, "127.0.0.2"));
    QVERIFY(h.queue.enqueueShort(0x0700, nullptr, "127.0.0.3"));
    h.tickAt(100000);
    h.tickAt(100010);  // waiting: nothing more goes out
    QCOMPARE(h.sentCount(), 1);
    QCOMPARE(h.codeAt(0), uint16_t(0x0600));
    QCOMPARE(h.sentAt(0).ip, QStringLiteral("127.0.0.2"));
    QCOMPARE(h.sentAt(0).frame.size(), 39);

    QVERIFY(h.ack(h.sentAt(0).frame));
    h.tickAt(100020);
    QCOMPARE(h.codeAt(1), uint16_t(0x0700));
    QVERIFY(h.ack(h.sentAt(1).frame));
    h.tickAt(100030);
    QCOMPARE(h.codeAt(2), uint16_t(0x0402));
    QCOMPARE(h.sentAt(2).frame.size(), 1359);
    QVERIFY(h.ack(h.sentAt(2).frame));
    h.tickAt(100040);
    QCOMPARE(h.sentCount(), 3);
    const SendQueue::Snapshot s = h.queue.snapshot();
    QVERIFY(s.readyToSend);
    QCOMPARE(s.shortRead, 2);
    QCOMPARE(s.longRead, 1);
    QCOMPARE(s.shortInUse + s.longInUse, 0);
}

void TestSendQueue::mismatchedAcknowledgementIsIgnored()
{
    Harness h;
    h.queue.enqueueShort(0x0600, nullptr, "127.0.0.2");  // checksum 0xBE
    h.tickAt(100000);
    QVERIFY(!h.queue.acknowledge(bytes(hex("BF 00 06"))));  // right code, wrong checksum
    QVERIFY(!h.queue.acknowledge(bytes(hex("BE 01 06"))));  // right checksum, wrong code
    QCOMPARE(h.queue.snapshot().shortInUse, 1);
    QVERIFY(!h.queue.snapshot().readyToSend);
    QTest::ignoreMessage(QtDebugMsg, kResend);
    h.tickAt(103000);
    h.tickAt(103010);
    QCOMPARE(h.sentCount(), 2);
    QCOMPARE(h.sentAt(1).frame, h.sentAt(0).frame);
}

void TestSendQueue::resendAfterMoreThanTwoSeconds()
{
    Harness h;
    h.queue.enqueueShort(0x0600, nullptr, "127.0.0.2");
    h.tickAt(100000);
    h.tickAt(102999);  // two whole seconds: not yet
    QCOMPARE(h.queue.snapshot().resendCount, 0);
    QCOMPARE(h.sentCount(), 1);
    QTest::ignoreMessage(QtDebugMsg, kResend);
    h.tickAt(103000);
    QCOMPARE(h.queue.snapshot().resendCount, 1);
    QCOMPARE(h.sentCount(), 1);  // the next tick sends it again
    h.tickAt(103010);
    QCOMPARE(h.sentCount(), 2);
}

void TestSendQueue::acknowledgedOnSecondTransmission()
{
    Harness h;
    h.queue.enqueueShort(0x0600, nullptr, "127.0.0.2");
    h.queue.enqueueShort(0x0700, nullptr, "127.0.0.2");
    h.tickAt(100000);
    QTest::ignoreMessage(QtDebugMsg, kResend);
    h.tickAt(103000);
    h.tickAt(103010);
    QCOMPARE(h.sentCount(), 2);
    QVERIFY(h.ack(h.sentAt(1).frame));
    QCOMPARE(h.queue.snapshot().resendCount, 0);
    h.tickAt(103020);
    QCOMPARE(h.codeAt(2), uint16_t(0x0700));
}

void TestSendQueue::givenUpAtFourthExpiry()
{
    Harness h;
    for (int i = 0; i < 5; ++i)
        h.queue.enqueueShort(0x0600, nullptr, "127.0.0.2");
    h.queue.enqueueLong(0x0402, nullptr, 0, "127.0.0.2");
    int64_t t = 100000;
    h.tickAt(t);
    for (int expiry = 1; expiry <= 3; ++expiry) {
        QTest::ignoreMessage(QtDebugMsg, kResend);
        t += 3000;
        h.tickAt(t);
        h.tickAt(t + 10);  // the resend itself
        t += 10;
    }
    QCOMPARE(h.sentCount(), 4);  // sent once and resent three times
    QVERIFY(h.losses.empty());

    QTest::ignoreMessage(QtDebugMsg, kTimeOut);
    QTest::ignoreMessage(QtWarningMsg, "Send queue given up: 6 unacknowledged frame(s) discarded");
    t += 3000;
    h.tickAt(t);
    QCOMPARE(int(h.losses.size()), 1);
    QCOMPARE(int(h.losses[0].kind), int(SendQueue::Loss::Abandoned));
    QCOMPARE(h.losses[0].frames, 6);
    QCOMPARE(h.losses[0].code, uint16_t(0x0600));
    SendQueue::Snapshot s = h.queue.snapshot();
    QVERIFY(s.timedOut && !s.readyToSend);
    QCOMPARE(s.shortInUse + s.longInUse, 0);
    QCOMPARE(s.shortRead + s.shortWrite + s.longRead + s.longWrite, 0);

    // Left alone, the next expiry only re-arms the idle queue.
    QTest::ignoreMessage(QtDebugMsg, kResend);
    h.tickAt(t + 3000);
    h.tickAt(t + 3010);
    QCOMPARE(h.sentCount(), 4);
    QVERIFY(h.queue.snapshot().readyToSend);

    // A new command after the give-up goes out at once.
    QVERIFY(h.queue.enqueueShort(0x0700, nullptr, "127.0.0.2"));
    QVERIFY(!h.queue.snapshot().timedOut);
    h.tickAt(t + 3020);
    QCOMPARE(h.sentCount(), 5);
    QCOMPARE(h.codeAt(4), uint16_t(0x0700));
}

void TestSendQueue::timeoutAcrossMinuteBoundary()
{
    // First transmission at 12:00:59.500 of the wall clock (as milliseconds
    // of a monotonic clock): the expiry is measured by elapsed time, so it
    // still comes after three whole seconds, in the next minute, and also
    // across the hour.
    for (int64_t start : {int64_t(43259500), int64_t(3599999)}) {
        Harness h;
        h.queue.enqueueShort(0x0600, nullptr, "127.0.0.2");
        h.tickAt(start);
        h.tickAt(start + 2900);
        QCOMPARE(h.queue.snapshot().resendCount, 0);
        QTest::ignoreMessage(QtDebugMsg, kResend);
        h.tickAt(start + 3000);
        QCOMPARE(h.queue.snapshot().resendCount, 1);
    }
}

void TestSendQueue::ringFullDropsAndReports()
{
    Harness h;
    for (int i = 0; i < SendQueue::kShortSlots; ++i)
        QVERIFY(h.queue.enqueueShort(0x0600, nullptr, "127.0.0.2"));
    QTest::ignoreMessage(QtWarningMsg, "Send queue full: command 0x0700 to 127.0.0.2 dropped");
    QVERIFY(!h.queue.enqueueShort(0x0700, nullptr, "127.0.0.2"));
    QCOMPARE(int(h.losses.size()), 1);
    QCOMPARE(int(h.losses[0].kind), int(SendQueue::Loss::RingFull));
    QCOMPARE(h.losses[0].frames, 1);
    QCOMPARE(h.losses[0].code, uint16_t(0x0700));

    for (int i = 0; i < SendQueue::kLongSlots; ++i)
        QVERIFY(h.queue.enqueueLong(0x0402, nullptr, 0, "127.0.0.2"));
    QTest::ignoreMessage(QtWarningMsg, "Send queue full: command 0x0402 to 127.0.0.2 dropped");
    QVERIFY(!h.queue.enqueueLong(0x0402, nullptr, 0, "127.0.0.2"));

    // One acknowledgement frees one slot; the ring wraps around.
    h.tickAt(100000);
    QVERIFY(h.ack(h.sentAt(0).frame));
    QVERIFY(h.queue.enqueueShort(0x0700, nullptr, "127.0.0.2"));
    QCOMPARE(h.queue.snapshot().shortWrite, 1);
}

void TestSendQueue::acknowledgementWithEmptyRings()
{
    Harness h;
    const SendQueue::Snapshot before = h.queue.snapshot();
    QVERIFY(!h.queue.acknowledge(bytes(hex("BE 00 06"))));
    const SendQueue::Snapshot after = h.queue.snapshot();
    QCOMPARE(after.shortRead, before.shortRead);
    QCOMPARE(after.longRead, before.longRead);
    QCOMPARE(after.readyToSend, before.readyToSend);
}

void TestSendQueue::senderThreadWakesOnAcknowledgement()
{
    Harness h;
    h.queue.setClock(nullptr);  // the real monotonic clock
    h.queue.startSender();
    QVERIFY(h.queue.senderRunning());
    constexpr int kFrames = SendQueue::kShortSlots;
    for (int i = 0; i < kFrames; ++i) {
        uint8_t payload[32];
        std::fill(std::begin(payload), std::end(payload), uint8_t(i));
        QVERIFY(h.queue.enqueueShort(0x0601, payload, "127.0.0.2"));
    }
    // Acknowledge each frame as it appears; every frame goes out exactly once
    // and in order.
    for (int i = 0; i < kFrames; ++i) {
        QTRY_VERIFY_WITH_TIMEOUT(h.sentCount() > i, 5000);
        QCOMPARE(uint8_t(h.sentAt(i).frame[6]), uint8_t(i));
        QVERIFY(h.ack(h.sentAt(i).frame));
    }
    QTest::qWait(30);
    QCOMPARE(h.sentCount(), kFrames);
    h.queue.stopSender();
    QVERIFY(!h.queue.senderRunning());
}

void TestSendQueue::idleQueueSendsAtOnce()
{
    std::thread::id sentOn;  // outlives the queue's threads
    Harness h;
    // Sender stopped: a queued frame only waits.
    QVERIFY(h.queue.enqueueShort(0x0600, nullptr, "127.0.0.2"));
    QCOMPARE(h.sentCount(), 0);
    QVERIFY(!h.queue.waitIdle(20));

    h.queue.startSender();  // empties the rings
    QVERIFY(h.queue.waitIdle(0));
    h.queue.setTransmit([&](const QString &ip, const uint8_t *f, int n) {
        std::lock_guard<std::mutex> lock(h.mutex);
        sentOn = std::this_thread::get_id();
        h.sent.push_back({ip, QByteArray(reinterpret_cast<const char *>(f), n)});
    });
    // Nothing on the wire: the frame leaves before enqueue returns, from
    // the caller's thread; the next one waits for the acknowledgement.
    QVERIFY(h.queue.enqueueShort(0x0600, nullptr, "127.0.0.2"));
    QCOMPARE(h.sentCount(), 1);
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        QVERIFY(sentOn == std::this_thread::get_id());
    }
    QVERIFY(h.queue.enqueueLong(0x0402, nullptr, 0, "127.0.0.3"));
    QTest::qWait(30);
    QCOMPARE(h.sentCount(), 1);
    QVERIFY(!h.queue.snapshot().readyToSend);
    QVERIFY(!h.queue.waitIdle(20));

    QVERIFY(h.ack(h.sentAt(0).frame));
    QTRY_COMPARE(h.sentCount(), 2);  // the sender thread sends the long frame
    QCOMPARE(h.sentAt(1).frame.size(), 1359);
    QVERIFY(h.ack(h.sentAt(1).frame));
    QVERIFY(h.queue.waitIdle(1000));
    QCOMPARE(h.sentCount(), 2);
    h.queue.stopSender();
}

// The sender thread wakes for work only: not at all while the queue is
// empty, and with a frame on the wire only when it is acknowledged.
// One frame queued on an idle queue leaves at once, from the caller's
// thread; the sender thread still resends it when it is not acknowledged
// (a lone command to a processor that restarted was never resent).
void TestSendQueue::loneFrameIsResent()
{
    Harness h;
    h.queue.startSender();
    QTest::qWait(30);  // the sender is asleep on an empty queue
    QVERIFY(h.queue.enqueueShort(0x0633, nullptr, "127.0.0.2"));
    QCOMPARE(h.sentCount(), 1);
    h.now += 3100;
    QTRY_COMPARE_WITH_TIMEOUT(h.sentCount(), 2, 2000);
    QCOMPARE(h.sentAt(1).frame, h.sentAt(0).frame);
    QVERIFY(h.ack(h.sentAt(1).frame));
    QVERIFY(h.queue.waitIdle(1000));
    h.queue.stopSender();
}

void TestSendQueue::senderSleepsUntilThereIsWork()
{
    Harness h;
    h.queue.setClock(nullptr);  // the real monotonic clock
    h.queue.startSender();
    QTest::qWait(300);
    const int idleRounds = h.queue.snapshot().senderRounds;
    QVERIFY2(idleRounds <= 1, qPrintable(QString::number(idleRounds)));

    // One frame out, another behind it: the sender looks once for the
    // second one, then sleeps until the resend is due (3 s away).
    QVERIFY(h.queue.enqueueShort(0x0600, nullptr, "127.0.0.2"));
    QVERIFY(h.queue.enqueueShort(0x0601, nullptr, "127.0.0.2"));
    QCOMPARE(h.sentCount(), 1);
    QTest::qWait(300);
    const int waitingRounds = h.queue.snapshot().senderRounds - idleRounds;
    QVERIFY2(waitingRounds <= 2, qPrintable(QString::number(waitingRounds)));

    // The acknowledgement wakes it at once for the second frame.
    QVERIFY(h.ack(h.sentAt(0).frame));
    QTRY_COMPARE_WITH_TIMEOUT(h.sentCount(), 2, 1000);
    QVERIFY(h.ack(h.sentAt(1).frame));
    QVERIFY(h.queue.waitIdle(1000));
    const int busyRounds = h.queue.snapshot().senderRounds;
    QTest::qWait(300);
    QVERIFY(h.queue.snapshot().senderRounds - busyRounds <= 1);
    h.queue.stopSender();
}

void TestSendQueue::stopAndJoin()
{
    auto queue = std::make_unique<SendQueue>();
    queue->startSender();
    queue->stopSender();
    queue->stopSender();  // twice is harmless
    queue->startSender();
    queue->enqueueShort(0x0600, nullptr, "127.0.0.2");
    queue.reset();  // destroying a running queue joins its thread
    QVERIFY(true);
}

void TestSendQueue::engineReportsLossesOnItsThread()
{
    MiddleHandler *engine = GetMiddleHandler();
    SendQueue *queue = engine->sendQueue();
    queue->stopSender();
    queue->startSender();  // clean rings
    queue->stopSender();
    QSignalSpy spy(engine, &MiddleHandler::SigSendQueueLoss);

    for (int i = 0; i < SendQueue::kShortSlots; ++i)
        engine->enqueueShort(0x0600, nullptr, "127.0.77.9");
    QTest::ignoreMessage(QtWarningMsg, "Send queue full: command 0x0600 to 127.0.77.9 dropped");
    QVERIFY(!engine->enqueueShort(0x0600, nullptr, "127.0.77.9"));
    QCOMPARE(spy.count(), 0);  // announced through the event loop
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(1).toInt(), 1);
    QVERIFY(!spy.at(0).at(0).toString().isEmpty());

    // Give-up on the sender thread: the signal reaches this thread.
    std::atomic<int64_t> now{1000000};
    queue->setClock([&now] { return now.load(); });
    queue->setTransmit([](const QString &, const uint8_t *, int) {});
    queue->startSender();  // rings cleared by the start
    for (int i = 0; i < 3; ++i)
        engine->enqueueShort(0x0600, nullptr, "127.0.77.9");
    QTRY_VERIFY(!queue->snapshot().readyToSend);
    for (int expiry = 1; expiry <= 4; ++expiry) {
        if (expiry < 4)
            QTest::ignoreMessage(QtDebugMsg, kResend);
        else {
            QTest::ignoreMessage(QtDebugMsg, kTimeOut);
            QTest::ignoreMessage(QtWarningMsg, "Send queue given up: 3 unacknowledged frame(s) discarded");
        }
        now += 3000;
        if (expiry < 4)
            QTRY_VERIFY(queue->snapshot().resendCount == expiry && !queue->snapshot().readyToSend);
    }
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(1).toInt(), 3);
    QVERIFY(spy.at(1).at(0).toString().contains(QLatin1String("3")));
    queue->stopSender();
    queue->setClock(nullptr);
}


// Every queued frame has a serial; its settlement (acknowledged, or given
// up with the rest) names it, so a caller knows when its own frames went.
void TestSendQueue::settledFramesCarryTheirSerials()
{
    Harness h;
    std::vector<SendQueue::Settled> settled;
    h.queue.setSettleHandler([&](const SendQueue::Settled &f) { settled.push_back(f); });
    const uint64_t first = h.queue.serialsIssued();
    uint8_t payload[32];
    std::memset(payload, 0x55, sizeof payload);
    payload[0] = 3;
    payload[2] = 1;
    h.queue.enqueueShort(0x0650, payload, "127.0.0.2");
    h.queue.enqueueShort(0x0700, nullptr, "127.0.0.2");
    h.queue.enqueueLong(0x0402, nullptr, 4, "127.0.0.3");
    h.queue.enqueueShort(0x0601, nullptr, "127.0.0.2");
    QCOMPARE(h.queue.serialsIssued(), first + 4);

    int64_t t = 100000;
    h.tickAt(t);
    QVERIFY(h.ack(h.sentAt(0).frame));
    QCOMPARE(int(settled.size()), 1);
    QCOMPARE(settled[0].serial, first);
    QVERIFY(settled[0].acknowledged && !settled[0].longFrame);
    QCOMPARE(settled[0].code, uint16_t(0x0650));
    QCOMPARE(settled[0].ip, QString("127.0.0.2"));
    QCOMPARE(settled[0].payload[0], uint8_t(3));
    QCOMPARE(settled[0].payload[2], uint8_t(1));
    // A mismatched acknowledgement settles nothing.
    QVERIFY(!h.queue.acknowledge(bytes(QByteArray("\x00\x00\x07", 3))));
    QCOMPARE(int(settled.size()), 1);

    // The rest is given up: each frame is named, the short ring (in order)
    // before the long one.
    t += 10;
    h.tickAt(t);  // the next frame goes out
    for (int expiry = 1; expiry <= 3; ++expiry) {
        QTest::ignoreMessage(QtDebugMsg, kResend);
        t += 3000;
        h.tickAt(t);
        h.tickAt(t + 10);
        t += 10;
    }
    QTest::ignoreMessage(QtDebugMsg, kTimeOut);
    QTest::ignoreMessage(QtWarningMsg, "Send queue given up: 3 unacknowledged frame(s) discarded");
    h.tickAt(t + 3000);
    QCOMPARE(int(settled.size()), 4);
    QCOMPARE(settled[1].serial, first + 1);
    QCOMPARE(settled[2].serial, first + 3);
    QCOMPARE(settled[3].serial, first + 2);
    QVERIFY(settled[3].longFrame);
    QCOMPARE(settled[3].code, uint16_t(0x0402));
    for (size_t i = 1; i < settled.size(); ++i)
        QVERIFY(!settled[i].acknowledged);
}

QTEST_GUILESS_MAIN(TestSendQueue)
#include "tst_sendqueue.moc"
