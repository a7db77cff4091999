// The wait a page shows while the processor works on a request: a frameless,
// window-modal progress dialog that advances one step per tick and, after 100
// ticks without an answer, gives way to a "Tips" box with the page's time-out
// text. The page finishes the wait when the answer comes.
//
// Each page owns its own wait. The dialog is never shown explicitly: it comes
// up by QProgressDialog's own rule for long operations, so a quick answer
// finishes the wait before anything appears. A wait without ticks is moved
// by the processor's own progress reports (setProgress).
#pragma once

#include "widgets/CustomMsgBox.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QTimer;
class QWidget;

class ProgressWait : public QObject
{
    Q_OBJECT
public:
    enum { kTicks = 100 };

    explicit ProgressWait(QWidget *page);

    // Starts (or restarts) the wait: label = text, count and value 0; with
    // run the tick timer runs at tickMs, otherwise it is stopped.
    void start(const QString &text, bool run, int tickMs);
    // Stops the ticks and closes the dialog.
    void finish();
    // A progress report of the processor for a wait without ticks: moves
    // the dialog (a cancelled one stays hidden); 100 and above finish the
    // wait. Ignored when no wait is running.
    void setProgress(int percent);

    // Text of the box shown when the count reaches 100 (kept until replaced).
    // Without one the wait ends silently at 100.
    void setTimeoutText(const QString &text) { m_timeoutText = text; }
    QString timeoutText() const { return m_timeoutText; }

    int count() const { return m_count; }
    // The tick timer runs.
    bool isWaiting() const;
    // Between start and finish (or the time-out), with or without ticks.
    bool isActive() const { return m_active; }
    QProgressDialog *dialog() const { return m_dialog; }
    QTimer *timer() const { return m_timer; }
    // The last time-out box, while it is open.
    CustomMsgBox *timeoutBox() const { return m_timeoutBox; }

public slots:
    // One tick; the tick timer runs it.
    void updateProgressDialog();

protected:
    // Keeps the dialog's Cancel in the console's language.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The count reached 100 without an answer; the box is up (if there is a
    // time-out text).
    void timedOut();

private:
    QWidget *m_page;
    QProgressDialog *m_dialog;
    QTimer *m_timer;
    int m_count = 0;
    bool m_active = false;
    QString m_timeoutText;
    QPointer<CustomMsgBox> m_timeoutBox;
};
