#include "layout/CanvasNudge.h"

#include "widgets/UndoHistory.h"
#include "protocol/MiddleHandler.h"

CanvasNudge::CanvasNudge(QObject *parent) : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(kBurstQuietMs);
    connect(&m_quiet, &QTimer::timeout, this, &CanvasNudge::On_QuietTimeout);
    connect(GetMiddleHandler(), &MiddleHandler::SigCommandSettled, this, &CanvasNudge::On_SigCommandSettled);
    if (UndoHistory *history = UndoHistory::existing())
        connect(history, &UndoHistory::aboutToReplay, this, &CanvasNudge::cancel);
}

CanvasNudge::~CanvasNudge()
{
    if (m_inBurst)
        endBurst();
}

void CanvasNudge::propose(bool output, const QRect &rect)
{
    if (!m_inBurst) {
        m_inBurst = true;
        m_sentInBurst = 0;
        if (UndoHistory *history = UndoHistory::existing())
            history->beginScope();
    }
    m_quiet.start();
    if (m_inFlight) {
        // The latest position wins.
        m_pending = true;
        m_pendingOutput = output;
        m_pendingRect = rect;
        return;
    }
    send(output, rect);
}

void CanvasNudge::send(bool output, const QRect &rect)
{
    MiddleHandler *engine = GetMiddleHandler();
    const quint64 before = engine->lastCommandSerial();
    emit sendRect(output, rect);
    // Serials only grow: a new one means the panel queued a command (the
    // last of them, when its rules made it send several).
    const quint64 after = engine->lastCommandSerial();
    if (after != 0 && after != before) {
        m_inFlight = after;
        ++m_sentInBurst;
    }
}

void CanvasNudge::On_SigCommandSettled(quint64 serial, bool acknowledged)
{
    if (serial != m_inFlight)
        return;
    m_inFlight = 0;
    emit nudgeSettled(serial, acknowledged);
    if (!m_pending)
        return;
    m_pending = false;
    if (!acknowledged) {
        // The processor did not take the last one (the loss is reported):
        // no more of this burst.
        return;
    }
    send(m_pendingOutput, m_pendingRect);
}

void CanvasNudge::On_QuietTimeout()
{
    // A burst ends when the keys rest and nothing of it is still to go.
    if (m_inFlight || m_pending) {
        m_quiet.start();
        return;
    }
    endBurst();
}

void CanvasNudge::cancel()
{
    m_pending = false;
    if (m_inBurst)
        endBurst();
}

void CanvasNudge::endBurst()
{
    m_quiet.stop();
    m_inBurst = false;
    if (UndoHistory *history = UndoHistory::existing())
        history->endScope();
}
