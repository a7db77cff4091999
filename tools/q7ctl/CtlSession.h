// One conversation of q7ctl with a processor through the console's engine:
// the command channel opened on the adapter that reaches the processor, the
// processor selected as the current machine, commands queued through
// SendCommand / SendBatch, and waits that end on the answer, on a loss
// reported by the send queue, or at the run's deadline.
#pragma once

#include "model/MData.h"
#include "protocol/CommandCatalogue.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class MiddleHandler;

class CtlSession : public QObject
{
    Q_OBJECT
public:
    explicit CtlSession(int timeoutMs, QObject *parent = nullptr);

    // The local IPv4 address whose network holds target ("127.0.0.1" for a
    // loopback target); empty when no adapter reaches it.
    static QString adapterFor(const QString &target);

    // Opens the command channel on adapter (empty: adapterFor(target)) and
    // selects target. False with *error when the channel cannot be opened.
    bool connectTo(const QString &target, const QString &adapter, QString *error);

    // Tells the processor where the console is, then runs the full inquiry.
    // False with *error when the end of the configuration did not arrive.
    bool inquire(QString *error);

    // Queues one command (see CommandCatalogue.h for params and extra).
    void send(CommandType type, const void *params = nullptr, const uint8_t *extra = nullptr);
    // Queues the long frames of one batch kind (40-43) for model.
    void sendBatch(const MData &model, int kind);

    // Waits until every queued command is acknowledged. False when the
    // processor did not acknowledge them all: *lost names the commands that
    // were not.
    bool waitAcknowledged(QStringList *lost);

    // Whether frames still wait in the send queue (sent and not yet
    // acknowledged, or not sent yet).
    bool pending() const;

    // Runs the event loop until done() holds or the deadline passes.
    bool waitUntil(const std::function<bool()> &done);

    MData &model();
    const QString &target() const { return m_target; }
    MiddleHandler *engine() { return m_engine; }
    int answers() const { return m_answers; }
    qint64 remainingMs() const { return m_deadline.remainingTime(); }

private:
    bool queueIdle() const;
    QStringList unacknowledged() const;

    MiddleHandler *m_engine;
    QDeadlineTimer m_deadline;
    QString m_target;
    // Labels of the queued frames per ring, in queue order: short frames
    // always go before long ones, so each ring is acknowledged in order.
    QStringList m_shortSent;
    QStringList m_longSent;
    // Frames still waiting in each ring at the last look (before a give-up
    // clears the rings, they tell which frames were lost).
    mutable int m_shortPending = 0;
    mutable int m_longPending = 0;
    int m_lossFrames = 0;    // frames the queue gave up or dropped
    QString m_lossMessage;
    int m_answers = 0;       // answers from the target (not acknowledgements)
};
