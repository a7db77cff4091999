// The shell's building blocks: the message box's answers and the progress
// wait's show, finish and time-out rules.
#include "ShellTestUtil.h"

#include "widgets/AppResources.h"
#include "widgets/CustomMsgBox.h"
#include "widgets/ProgressWait.h"
#include "widgets/TitleBar.h"

#include <QLabel>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Counts the times a widget is shown.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget *w) { w->installEventFilter(this); }
    int shows = 0;

protected:
    // Returning false lets the Show event go on to the widget, so counting never changes what the
    // widget does.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};
} // namespace

// Covers three parts of the shell: the message box's return codes, the title bar's icons, buttons
// and dragging, and when the progress wait shows, finishes and times out.
class TestChrome : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test; the status-icon check loads its image from a ":/res" resource
    // path.
    void initTestCase() { initAppResources(); }

    void msgBoxAnswers_data()
    {
        // The expected codes are the values of QDialogButtonBox::Ok (0x400) and Cancel (0x400000);
        // closing through the title bar's button gives 0.
        QTest::addColumn<int>("action");  // 0 OK, 1 Cancel, 2 title close button
        QTest::addColumn<int>("expected");
        QTest::newRow("ok") << 0 << 0x400;
        QTest::newRow("cancel") << 1 << 0x400000;
        QTest::newRow("title close button") << 2 << 0;
    }

    void msgBoxAnswers()
    {
        QFETCH(int, action);
        QFETCH(int, expected);
        QWidget host;
        host.show();
        auto *box = new CustomMsgBox(&host, QStringLiteral("Tips"), QStringLiteral("Exit System?"),
                                     QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        // Shown at once, without waiting for an answer.
        QVERIFY(box->isVisible());
        QCOMPARE(box->buttonBox()->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Ok"));
        QCOMPARE(box->buttonBox()->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));

        bool seen = false;
        // Set up before exec, because exec blocks: the poll timer fires inside exec's own event
        // loop, finds the box and answers it, so exec returns. seen then shows the answer came
        // from the poll and not from the 5 s limit running out.
        shelltest::whenModalBox([action](CustomMsgBox *b) {
            if (action == 0)
                shelltest::clickStandard(b, QDialogButtonBox::Ok);
            else if (action == 1)
                shelltest::clickStandard(b, QDialogButtonBox::Cancel);
            else
                b->closeButton()->click();
        }, &seen);
        QCOMPARE(box->exec(), expected);
        QVERIFY(seen);
        QVERIFY(!box->isVisible());
    }

    void titleBarStatusIconsAndButtons()
    {
        QWidget host;
        host.resize(600, 200);
        TitleBar bar(&host);
        // The bar has a fixed height of 32 and takes the host's width, here 600.
        QCOMPARE(bar.height(), 32);
        QCOMPARE(bar.width(), 600);
        bar.setStatusIcon(2, QStringLiteral(":/res/Image/network-error.png"));
        QVERIFY(!bar.statusIconLabel(2)->pixmap(Qt::ReturnByValue).isNull());
        // An empty path clears the icon instead of loading one.
        bar.setStatusIcon(2, QString());
        QVERIFY(bar.statusIconLabel(2)->pixmap(Qt::ReturnByValue).isNull());
        bar.setStatusIcon(7, QStringLiteral("x"));  // out of range: ignored

        bar.removeButtons(TitleBar::RemoveMinMax);
        QVERIFY(!bar.minButton() && !bar.maxButton());
        QVERIFY(bar.closeButton());
        bar.showMax();  // without the button: nothing happens
        // Only checks that this call leaves the close button in place.
        bar.removeButtons(9);
        QVERIFY(bar.closeButton());
    }

    // Dragging a maximised window first restores it, then moves it; a bar
    // whose host cleared "movable" does not drag at all.
    void titleBarDrag()
    {
        QWidget host;
        host.setGeometry(100, 100, 600, 300);
        TitleBar bar(&host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // A checked max button stands for a maximised window; the drag below must uncheck it.
        bar.maxButton()->setChecked(true);
        const QPoint start = host.pos();
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
        // Built by hand so the move carries the held left button in its buttons(). Pressing at
        // (200, 10) and moving to (250, 40) gives a delta of (50, 30), which the host's position
        // must follow.
        QMouseEvent move(QEvent::MouseMove, QPointF(250, 40), QPointF(bar.mapToGlobal(QPoint(250, 40))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
        QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(250, 40));
        QVERIFY(!bar.maxButton()->isChecked());
        QCOMPARE(host.pos(), start + QPoint(50, 30));

        // With movable cleared, the same press, move and release must leave the host where it was.
        bar.setMovable(false);
        const QPoint kept = host.pos();
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
        QMouseEvent move2(QEvent::MouseMove, QPointF(260, 60), QPointF(bar.mapToGlobal(QPoint(260, 60))),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&bar, &move2);
        QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(260, 60));
        QCOMPARE(host.pos(), kept);
    }

    // The answer arrives before the dialog's own show rule fires: the dialog
    // never appears, not even later.
    void progressFinishedBeforeVisible()
    {
        QWidget page;
        page.show();
        ProgressWait wait(&page);
        ShowCounter shows(wait.dialog());
        // QProgressDialog shows itself only once this much time has passed; finishing at about 40
        // ms must stop that later show as well, which the 1300 ms wait proves.
        wait.dialog()->setMinimumDuration(1000);
        wait.start(QStringLiteral("Inquire Machine Data."), true, 20);
        QTest::qWait(40);
        wait.finish();
        QVERIFY(!wait.isWaiting());
        QTest::qWait(1300);  // past the dialog's own show time
        QCOMPARE(shows.shows, 0);
        QVERIFY(!wait.dialog()->isVisible());
        QVERIFY(!wait.timeoutBox());
    }

    // Cancelled by the operator: stays hidden, yet the wait runs to its end
    // and shows the time-out box.
    void progressCancelledStillTimesOut()
    {
        QWidget page;
        page.show();
        ProgressWait wait(&page);
        wait.setTimeoutText(QStringLiteral("Connect   Timeout"));
        wait.dialog()->setMinimumDuration(0);
        QSignalSpy timedOut(&wait, &ProgressWait::timedOut);
        wait.start(QStringLiteral("Connect"), true, 5);
        QTRY_VERIFY(wait.dialog()->isVisible());
        wait.dialog()->cancel();
        QVERIFY(!wait.dialog()->isVisible());

        // Made only after the cancel, so it counts just the shows that happen while the wait runs
        // on to its time-out.
        ShowCounter shows(wait.dialog());
        QVERIFY(timedOut.wait(3000));
        QCOMPARE(shows.shows, 0);
        QVERIFY(!wait.isWaiting());
        QVERIFY(wait.timeoutBox());
        QCOMPARE(wait.timeoutBox()->title(), QStringLiteral("Tips"));
        QCOMPARE(wait.timeoutBox()->text(), QStringLiteral("Connect   Timeout"));
        QVERIFY(wait.timeoutBox()->isVisible());
        // The count stands at 100 once the wait has timed out.
        QCOMPARE(wait.count(), 100);

        // The next wait shows its dialog again.
        wait.timeoutBox()->close();
        wait.start(QStringLiteral("Again"), true, 5);
        QTRY_VERIFY(wait.dialog()->isVisible());
        wait.finish();
        QVERIFY(!wait.dialog()->isVisible());
    }

    void progressRestartResetsCount()
    {
        QWidget page;
        ProgressWait wait(&page);
        wait.start(QStringLiteral("a"), true, 1000);
        for (int i = 0; i < 30; ++i)
            wait.updateProgressDialog();
        QCOMPARE(wait.count(), 30);
        // Starting again resets the count to 0, and a start with false leaves the wait not
        // waiting.
        wait.start(QStringLiteral("b"), false, 1000);
        QCOMPARE(wait.count(), 0);
        QVERIFY(!wait.isWaiting());
        // Ends the wait before the test leaves, so nothing is still running when wait and page are
        // destroyed.
        wait.finish();
    }
};

QTEST_MAIN(TestChrome)
#include "tst_chrome.moc"
