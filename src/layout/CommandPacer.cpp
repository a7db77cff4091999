/*
 * Runs each step through a single-shot precise timer. pump() runs queued steps for as long as the
 * spacing since the last step has passed, and otherwise arms the timer for the time left. Steps
 * queued by a running step are collected apart, then put ahead of the queue, the first of them
 * without a wait.
 */
#include "layout/CommandPacer.h"

CommandPacer::CommandPacer(int spacingMs, QObject *parent)
    : QObject(parent), m_spacingMs(spacingMs)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CommandPacer::pump);
}

void CommandPacer::run(const QList<Step> &steps)
{
    if (m_running) {
        m_nested += steps;
        return;
    }
    m_queue += steps;
    if (!m_timer.isActive())
        pump();
}

void CommandPacer::pump()
{
    while (!m_queue.isEmpty()) {
        if (m_sinceLast.isValid() && !m_nestedDue) {
            // With a spacing of 100 ms and 30 ms gone, the timer is armed for 70 ms.
            const qint64 wait = m_spacingMs - m_sinceLast.elapsed();
            if (wait > 0) {
                m_timer.start(int(wait));
                return;
            }
        }
        m_nestedDue = false;
        const Step step = m_queue.takeFirst();
        m_running = true;
        step();
        m_running = false;
        m_sinceLast.start();
        if (!m_nested.isEmpty()) {
            // What the step started goes first, its first part at once.
            m_queue = m_nested + m_queue;
            m_nested.clear();
            m_nestedDue = true;
        }
    }
}
