#include "widgets/ProgressWait.h"

#include "widgets/CustomMsgBox.h"
#include "widgets/Style.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QTimer>

ProgressWait::ProgressWait(QWidget *page)
    : QObject(page), m_page(page)
{
    m_dialog = new QProgressDialog(QString(), tr("Cancel"), 0, kTicks, page,
                                   Qt::Dialog | Qt::FramelessWindowHint);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setFixedSize(320, 140);
    m_dialog->setStyleSheet(QString::fromLatin1(Style::kProgress));
    // At the maximum the dialog resets itself, which also stops the timer
    // QProgressDialog starts to force itself visible: it starts hidden.
    m_dialog->setValue(kTicks);
    m_dialog->installEventFilter(this);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &ProgressWait::updateProgressDialog);
}

void ProgressWait::start(const QString &text, bool run, int tickMs)
{
    // A dialog the operator cancelled during an earlier wait comes back for
    // the new one.
    if (m_dialog->wasCanceled())
        m_dialog->reset();
    m_dialog->setLabelText(text);
    m_count = 0;
    m_active = true;
    m_dialog->setValue(0);
    if (run)
        m_timer->start(tickMs);
    else
        m_timer->stop();
}

void ProgressWait::finish()
{
    m_timer->stop();
    m_count = kTicks;
    m_active = false;
    if (m_dialog->isVisible()) {
        m_dialog->setValue(kTicks);  // at the maximum it closes itself
        return;
    }
    // Hidden (not up yet, or cancelled): reset it so that its own show rule
    // cannot bring it up later although the answer is already here.
    m_dialog->reset();
}

void ProgressWait::setProgress(int percent)
{
    if (!m_active)
        return;
    if (percent >= kTicks) {
        finish();
        return;
    }
    // A cancelled dialog would show itself again on the next value.
    if (!m_dialog->wasCanceled())
        m_dialog->setValue(qMax(0, percent));
}

bool ProgressWait::eventFilter(QObject *watched, QEvent *event)
{
    // QProgressDialog retranslates only a Cancel text of its own.
    if (watched == m_dialog && event->type() == QEvent::LanguageChange)
        m_dialog->setCancelButtonText(tr("Cancel"));
    return QObject::eventFilter(watched, event);
}

bool ProgressWait::isWaiting() const
{
    return m_timer->isActive();
}

void ProgressWait::updateProgressDialog()
{
    ++m_count;
    if (m_count > kTicks - 1) {
        finish();
        if (m_timeoutText.isEmpty()) {
            // A wait that ends by itself (the search): no message.
            emit timedOut();
            return;
        }
        qDebug("Progress wait timed out: %s", qPrintable(m_timeoutText));
        auto *box = new CustomMsgBox(m_page, tr("Tips"), m_timeoutText, QDialogButtonBox::Ok);
        box->setAttribute(Qt::WA_DeleteOnClose);
        m_timeoutBox = box;
        emit timedOut();
        return;
    }
    if (m_dialog->wasCanceled()) {
        // The operator sent the dialog away: it stays hidden while the wait
        // goes on to its end.
        m_dialog->hide();
        return;
    }
    m_dialog->setValue(m_count);
    QCoreApplication::processEvents();
    if (m_dialog->wasCanceled())
        m_dialog->hide();
}
