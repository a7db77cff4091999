// A request the operator made of the processor, remembered for a while so
// that the page can tell its own answer from the same answer given to
// someone else. The processor also reports jobs that another console, its
// front panel or a schedule started; such a report may update what the page
// shows but must not open a wait on this console, or the modal dialog
// would take the operator's clicks for a job nobody here asked for.
#pragma once

#include <QDeadlineTimer>

class OperatorRequest
{
public:
    // How long an answer may take to count as the answer to the request:
    // beyond the send queue's retries and a processor that is slow to start.
    static constexpr int kAnswerWindowMs = 30000;

    // The request went out.
    void arm() { m_deadline.setRemainingTime(kAnswerWindowMs); }
    // The answer came (or the wait it opened is over).
    void clear() { m_deadline = QDeadlineTimer(); }
    // A request is out and its window has not passed.
    bool isOut() const { return !m_deadline.hasExpired(); }
    // isOut(), and clears the request: the answer has been taken.
    bool take()
    {
        const bool out = isOut();
        clear();
        return out;
    }

private:
    QDeadlineTimer m_deadline;  // expired: no request out
};
