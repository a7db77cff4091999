// Arrow keys on the layout canvas: the selected layer or output window moves
// (or, with Alt, grows and shrinks) by one device pixel, with Shift by the
// grid step. The canvas works out the rectangle; this class decides when it
// goes to the processor: at once when nothing of the burst is waiting for an
// acknowledgement, otherwise as soon as the waiting one is acknowledged, and
// then only the latest rectangle. So keys held down never queue commands
// faster than the processor takes them, and the last key always counts.
//
// A burst of keys (until the keys rest for kBurstQuietMs and nothing waits)
// is one entry of the undo history.
#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>

class CanvasNudge : public QObject
{
    Q_OBJECT
public:
    static constexpr int kBurstQuietMs = 600;

    explicit CanvasNudge(QObject *parent = nullptr);
    ~CanvasNudge() override;

    // The canvas moved a cell by keys to this device rectangle.
    void propose(bool output, const QRect &rect);
    // Drops a rectangle still to be sent and ends the burst (an undo or
    // redo is about to change the configuration).
    void cancel();

    bool inBurst() const { return m_inBurst; }
    // A command of the burst waits for its acknowledgement.
    bool isWaiting() const { return m_inFlight != 0; }
    // Commands the current (or last) burst sent.
    int sentInBurst() const { return m_sentInBurst; }

signals:
    // Send this rectangle the way a finished drag does.
    void sendRect(bool output, QRect rect);
    // The rectangle of a nudge went to the processor (serial of its frame)
    // and was acknowledged (or not).
    void nudgeSettled(quint64 serial, bool acknowledged);

private:
    void send(bool output, const QRect &rect);
    void On_SigCommandSettled(quint64 serial, bool acknowledged);
    void On_QuietTimeout();
    void endBurst();

    quint64 m_inFlight = 0;
    bool m_pending = false;
    bool m_pendingOutput = false;
    QRect m_pendingRect;
    bool m_inBurst = false;
    int m_sentInBurst = 0;
    QTimer m_quiet;
};
