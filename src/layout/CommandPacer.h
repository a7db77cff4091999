// Runs steps (usually one command each) in order with a fixed spacing
// between two steps, on a timer of the event loop: the processor needs a
// pause between the two halves of some actions, and the window must not
// freeze meanwhile. A sequence started while another one waits runs after
// it, so the halves of two sequences never interleave; a sequence started
// from inside a running step runs right after that step.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

class CommandPacer : public QObject
{
    Q_OBJECT
public:
    using Step = std::function<void()>;

    explicit CommandPacer(int spacingMs, QObject *parent = nullptr);

    // Queues the steps; the first runs at once when nothing waits and the
    // spacing since the last step has passed.
    void run(const QList<Step> &steps);
    bool isBusy() const { return !m_queue.isEmpty() || m_running; }
    int spacingMs() const { return m_spacingMs; }

private:
    void pump();

    int m_spacingMs;
    QList<Step> m_queue;
    QList<Step> m_nested;  // queued by the step that is running
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    bool m_running = false;
    bool m_nestedDue = false;
};
