// The destination page against simulated processors (q7sim) in private
// networks: the adapter-by-adapter search, clashes resolved by assignment,
// the automatic and the clicked inquiry, the on-line rule and the time-out.
// Each case builds its own lab; the test's main thread works inside the
// lab's "pc" namespace.
#include "NetLab.h"

#include "widgets/CustomMsgBox.h"
#include "widgets/ProgressWait.h"
#include "discovery/DestinationDlg.h"
#include "discovery/MachineCell.h"
#include "discovery/MachinePageDlg.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

struct Report {
    QString ip, board;
};

int countIn(const QString &log, const QString &what)
{
    return log.count(what);
}

} // namespace

class TestDestinationLab : public QObject
{
    Q_OBJECT

private:
    QString m_unavailable;
    std::unique_ptr<DestinationDlg> m_dialog;
    QList<Report> m_reports;
    QList<bool> m_onOff;
    QStringList m_boards;
    int m_inquiries = 0;
    int m_endMarkers = 0;
    QString m_boxText;
    QElapsedTimer m_clock;       // started by the timing case
    qint64 m_reportAt = -1;      // first non-empty report, ms on m_clock
    qint64 m_endAt = -1;         // first end marker, ms on m_clock

    // A fresh destination page inside the lab's pc namespace.
    void openConsole()
    {
        m_dialog.reset();
        m_reports.clear();
        m_onOff.clear();
        m_boards.clear();
        m_inquiries = 0;
        m_endMarkers = 0;
        m_dialog = std::make_unique<DestinationDlg>();
        m_dialog->resize(1200, 600);
        m_dialog->show();
        connect(m_dialog.get(), &DestinationDlg::sigMachineOnOffLine, this,
                [this](bool online) { m_onOff << online; });
        connect(m_dialog.get(), &DestinationDlg::sigConnectEthBoard, this,
                [this](QString board) { m_boards << board; });
        connect(m_dialog.get(), &DestinationDlg::sigInquireMachineData, this,
                [this] { ++m_inquiries; });
    }

    MachinePageDlg *allPage() const { return m_dialog->page(0); }

    MachineCell *cellOf(MachinePageDlg *page, const QString &ip) const
    {
        return page->cellByIP(ip);
    }

    // Answers the next question box with button, remembering its text.
    void answerNextBox(QDialogButtonBox::StandardButton button)
    {
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, button] {
            auto *box = qobject_cast<CustomMsgBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            m_boxText = box->text();
            poll->stop();
            poll->deleteLater();
            box->buttonBox()->button(button)->click();
        });
        poll->start(20);
    }

    static QStringList simArgs(const QString &ip, int macId, QStringList more = {})
    {
        return QStringList{QStringLiteral("--bind"), ip, QStringLiteral("--mac"),
                           QStringLiteral("02:00:00:00:00:%1").arg(macId, 2, 10, QLatin1Char('0')),
                           QStringLiteral("--no-announce")}
            + more;
    }

private slots:
    void initTestCase()
    {
        m_unavailable = NetLab::skipReason();
        if (!m_unavailable.isEmpty())
            QSKIP(qPrintable(m_unavailable));
        NetLab::printLogsOnFailure(&QTest::currentTestFailed);
        qRegisterMetaType<BYTE *>("BYTE*");
        MiddleHandler *handler = GetMiddleHandler();
        connect(handler, &MiddleHandler::SigMachineIPEvent, this,
                [this](QString ip, BYTE *, QString board) {
                    m_reports.append({ip, board});
                    if (!ip.isEmpty() && m_reportAt < 0 && m_clock.isValid())
                        m_reportAt = m_clock.elapsed();
                });
        connect(handler, &MiddleHandler::SigUIRefreshRequstCmdEnd, this, [this] {
            ++m_endMarkers;
            if (m_endAt < 0 && m_clock.isValid())
                m_endAt = m_clock.elapsed();
        });
    }

    void cleanup()
    {
        m_dialog.reset();
        // The engine outlives the test functions: let frames still queued for
        // this lab's processors be acknowledged or given up, so none of them
        // reaches a processor of the next lab that has the same address.
        QVERIFY(GetMiddleHandler()->sendQueue()->waitIdle(20000));
    }

    // Two adapters, a processor behind the second only: the first adapter is
    // searched for 4 s, then the second; the report ends the search and the
    // processor is read at once.
    void processorBehindTheSecondAdapter()
    {
        NetLab lab(QStringLiteral("two"));
        QVERIFY(lab.up({"lana:pc:192.168.60.1/24", "lanb:pc:10.20.0.1/24", "lanb:p1:10.20.0.10/24"}));
        QProcess *sim = lab.startSim("p1", simArgs("10.20.0.10", 1, {"--eth-board", "10.20.0.11"}));
        QVERIFY(lab.waitForLog(sim, "listening"));
        QVERIFY(lab.enter("pc"));
        openConsole();

        QElapsedTimer clock;
        clock.start();
        m_dialog->startSearch();
        QCOMPARE(m_dialog->adapters(), QStringList({"192.168.60.1", "10.20.0.1"}));
        QCOMPARE(m_dialog->adapterCursor(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_dialog->adapterCursor(), 1, 10000);
        const qint64 firstAdapter = clock.elapsed();
        QVERIFY2(firstAdapter >= 3900, qPrintable(QString::number(firstAdapter)));
        // The first adapter's report step found nothing.
        QCOMPARE(m_reports.size(), 1);
        QVERIFY(m_reports[0].ip.isEmpty());

        QTRY_COMPARE_WITH_TIMEOUT(m_reports.size(), 2, 10000);
        QCOMPARE(m_reports[1].ip, QStringLiteral("10.20.0.10"));
        QCOMPARE(m_reports[1].board, QStringLiteral("10.20.0.11"));
        QVERIFY(!m_dialog->isSearching());
        QCOMPARE(m_dialog->progressCount(), 100);

        // One cell, selected, read automatically; the board goes to the main window.
        QCOMPARE(allPage()->cells().size(), 1);
        MachineCell *cell = allPage()->cells().first();
        QCOMPARE(cell->ip(), QStringLiteral("10.20.0.10"));
        QCOMPARE(cell->boardIP(), QStringLiteral("10.20.0.11"));
        QCOMPARE(cell->macText(), QStringLiteral("02-00-00-00-00-01"));
        QCOMPARE(cell->name(), QStringLiteral("Q7200-1"));
        QVERIFY(cell->isSelected());
        QCOMPARE(m_inquiries, 1);
        QCOMPARE(m_boards, QStringList{"10.20.0.11"});
        QCOMPARE(GetMiddleHandler()->currentIP(), QStringLiteral("10.20.0.10"));
        QTRY_COMPARE_WITH_TIMEOUT(m_endMarkers, 1, 15000);
        QVERIFY(!allPage()->progressWait()->isWaiting());
        // The simulator logs what it received after it acknowledged: wait for the line.
        QVERIFY(lab.waitForLog(sim, "rx 0x0600 from"));
        QCOMPARE(lab.countInLog(sim, "rx 0x0600 from"), 1);
        QTRY_VERIFY_WITH_TIMEOUT(countIn(lab.logText(sim), "rx 0x001f from") == 1, 3000);
        // Nothing stays of the search after the report.
        QTest::qWait(1500);
        QCOMPARE(m_dialog->adapterCursor(), 1);
        // One processor: no groups.
        auto *tabs = m_dialog->findChild<QTabWidget *>(QStringLiteral("machineTabs"));
        QVERIFY(tabs);
        for (int i = 1; i < 5; ++i)
            QVERIFY(!tabs->isTabEnabled(i));
    }

    // Two processors answering with one address: one keeps it, the other is
    // given the next one and shows up only after it confirmed; with two
    // machines the group tabs open, and ticking fills the group's list.
    void sameAddressIsResolved()
    {
        NetLab lab(QStringLiteral("dup"));
        QVERIFY(lab.up({"lan:pc:192.168.60.1/24", "lan:p1:192.168.60.10/24", "lan:p2:192.168.60.10/24"}));
        QProcess *a = lab.startSim("p1", simArgs("192.168.60.10", 1));
        QProcess *b = lab.startSim("p2", simArgs("192.168.60.10", 2));
        QVERIFY(lab.waitForLog(a, "listening") && lab.waitForLog(b, "listening"));
        QVERIFY(lab.enter("pc"));
        openConsole();
        m_dialog->startSearch();

        QTRY_COMPARE_WITH_TIMEOUT(allPage()->cells().size(), 2, 10000);
        QCOMPARE(m_reports.size(), 2);
        QCOMPARE(m_reports[0].ip, QStringLiteral("192.168.60.10"));
        QCOMPARE(m_reports[1].ip, QStringLiteral("192.168.60.11"));
        const QString moved = lab.logText(a) + lab.logText(b);
        QCOMPARE(countIn(moved, "assigned 192.168.60.11"), 1);
        QCOMPARE(countIn(moved, "confirming"), 1);
        QVERIFY(cellOf(allPage(), "192.168.60.10")->isSelected());
        QVERIFY(!cellOf(allPage(), "192.168.60.11")->isSelected());
        QCOMPARE(m_inquiries, 1);  // only the first one is read by itself

        auto *tabs = m_dialog->findChild<QTabWidget *>(QStringLiteral("machineTabs"));
        for (int i = 1; i < 5; ++i)
            QVERIFY(tabs->isTabEnabled(i));

        // Group page 2: tick twice, the octet is stored once; untick removes it.
        MachinePageDlg *group2 = m_dialog->page(2);
        MachineCell *cell = cellOf(group2, "192.168.60.11");
        QVERIFY(cell);
        cell->OnClickedCheckBtn(true);
        cell->OnClickedCheckBtn(true);
        QCOMPARE(DestinationDlg::groupMembers(1), QByteArray(1, char(11)));
        tabs->setCurrentIndex(2);
        QCOMPARE(DestinationDlg::currentGroupIndex(), 1);
        QCOMPARE(GetMiddleHandler()->multiTakeMembers(), QByteArray(1, char(11)));
        cell->OnClickedCheckBtn(false);
        QVERIFY(DestinationDlg::groupMembers(1).isEmpty());
        QVERIFY(GetMiddleHandler()->multiTakeMembers().isEmpty());
        tabs->setCurrentIndex(0);
        QCOMPARE(DestinationDlg::currentGroupIndex(), -1);
    }

    // A processor on another network is given an address on the console's.
    void otherNetworkIsMovedIn()
    {
        NetLab lab(QStringLiteral("sub"));
        QVERIFY(lab.up({"lan:pc:192.168.60.1/24", "lan:p1:10.0.0.7/24"}));
        QProcess *sim = lab.startSim("p1", simArgs("10.0.0.7", 1));
        QVERIFY(lab.waitForLog(sim, "listening"));
        QVERIFY(lab.enter("pc"));
        openConsole();
        m_dialog->startSearch();
        QTRY_COMPARE_WITH_TIMEOUT(allPage()->cells().size(), 1, 10000);
        QCOMPARE(allPage()->cells().first()->ip(), QStringLiteral("192.168.60.2"));
        QVERIFY(lab.logText(sim).contains("assigned 192.168.60.2"));
        QTRY_COMPARE_WITH_TIMEOUT(m_endMarkers, 1, 15000);
    }

    // Nothing answers on either adapter: each search ends with an empty
    // report, the pages stay empty and the progress ends.
    void nothingAnswers()
    {
        NetLab lab(QStringLiteral("none"));
        QVERIFY(lab.up({"lana:pc:192.168.60.1/24", "lanb:pc:10.20.0.1/24"}));
        QVERIFY(lab.enter("pc"));
        openConsole();
        m_dialog->startSearch();
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->isSearching(), 12000);
        QCOMPARE(m_reports.size(), 2);
        for (const Report &r : m_reports)
            QVERIFY(r.ip.isEmpty());
        for (int i = 0; i < DestinationDlg::kPageCount; ++i)
            QVERIFY(m_dialog->page(i)->cells().isEmpty());
        QCOMPARE(m_dialog->progressCount(), 100);
        QCOMPARE(m_inquiries, 0);
    }

    // Both processors fall silent: their cells go off-line within 12 s, and
    // only the chosen one's transition reaches the main window. On their
    // return the chosen one is read again from scratch, the other one
    // is only shown on-line again.
    void silenceAndReturn()
    {
        NetLab lab(QStringLiteral("quiet"));
        QVERIFY(lab.up({"lan:pc:192.168.60.1/24", "lan:p1:192.168.60.10/24", "lan:p2:192.168.60.20/24"}));
        QProcess *chosen = lab.startSim("p1", simArgs("192.168.60.10", 1));
        QProcess *other = lab.startSim("p2", simArgs("192.168.60.20", 2));
        QVERIFY(lab.waitForLog(chosen, "listening") && lab.waitForLog(other, "listening"));
        QVERIFY(lab.enter("pc"));
        openConsole();
        m_dialog->startSearch();
        QTRY_COMPARE_WITH_TIMEOUT(allPage()->cells().size(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_endMarkers, 1, 15000);
        MachineCell *chosenCell = cellOf(allPage(), "192.168.60.10");
        MachineCell *otherCell = cellOf(allPage(), "192.168.60.20");
        QVERIFY(chosenCell->isSelected() && !otherCell->isSelected());
        QVERIFY(chosenCell->isOnLine() && otherCell->isOnLine());

        // The other machine falling silent turns its cell off-line but says
        // nothing to the main window about the machine being worked on.
        NetLab::toggleSilence(other);
        QTRY_VERIFY_WITH_TIMEOUT(!otherCell->isOnLine(), 14000);
        QVERIFY(chosenCell->isOnLine());
        QVERIFY(!m_onOff.contains(false));

        NetLab::toggleSilence(chosen);
        QElapsedTimer quiet;
        quiet.start();
        QTRY_VERIFY_WITH_TIMEOUT(!chosenCell->isOnLine(), 14000);
        qInfo("off-line %lld ms after the processor fell silent", quiet.elapsed());
        QVERIFY(quiet.elapsed() <= 12000 + 1000);
        QVERIFY(m_onOff.contains(false));
        QVERIFY(m_dialog->page(1)->cellByIP("192.168.60.10")->isOnLine() == false);

        const int chosenReads = countIn(lab.logText(chosen), "rx 0x0600 from");
        const int otherReads = countIn(lab.logText(other), "rx 0x0600 from");
        QCOMPARE(otherReads, 0);
        m_onOff.clear();
        m_reports.clear();
        NetLab::toggleSilence(chosen);
        NetLab::toggleSilence(other);
        QTRY_VERIFY_WITH_TIMEOUT(chosenCell->isOnLine() && otherCell->isOnLine(), 8000);
        // They announced their return (0x8081): both are reported again and
        // keep their cells.
        QTRY_COMPARE_WITH_TIMEOUT(m_reports.size(), 2, 5000);
        QCOMPARE(allPage()->cells().size(), 2);
        QVERIFY(m_onOff.contains(true));
        QTRY_COMPARE_WITH_TIMEOUT(countIn(lab.logText(chosen), "rx 0x0600 from"), chosenReads + 1, 8000);
        QTRY_COMPARE_WITH_TIMEOUT(m_endMarkers, 2, 15000);
        QTest::qWait(2500);
        QCOMPARE(countIn(lab.logText(chosen), "rx 0x0600 from"), chosenReads + 1);
        QCOMPARE(countIn(lab.logText(other), "rx 0x0600 from"), 0);
        QVERIFY(chosenCell->isSelected() && !otherCell->isSelected());
    }

    // The operator clicks another machine: declining the question sends
    // nothing; accepting chooses it and reads it; a silent processor ends in
    // the time-out message after 100 ticks.
    void clickedInquiry()
    {
        NetLab lab(QStringLiteral("click"));
        QVERIFY(lab.up({"lan:pc:192.168.60.1/24", "lan:p1:192.168.60.10/24", "lan:p2:192.168.60.20/24"}));
        QProcess *first = lab.startSim("p1", simArgs("192.168.60.10", 1));
        QProcess *second = lab.startSim("p2", simArgs("192.168.60.20", 2));
        QVERIFY(lab.waitForLog(first, "listening") && lab.waitForLog(second, "listening"));
        QVERIFY(lab.enter("pc"));
        openConsole();
        m_dialog->startSearch();
        QTRY_COMPARE_WITH_TIMEOUT(allPage()->cells().size(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_endMarkers, 1, 15000);
        MachineCell *firstCell = cellOf(allPage(), "192.168.60.10");
        MachineCell *secondCell = cellOf(allPage(), "192.168.60.20");

        // Declined.
        // (The processor's own status reports keep going; count what it got.)
        const int before = countIn(lab.logText(second), "rx ");
        answerNextBox(QDialogButtonBox::Cancel);
        QTest::mouseClick(secondCell, Qt::LeftButton);
        QCOMPARE(m_boxText, QStringLiteral("Inquire The Machine Data?"));
        QTest::qWait(1000);
        QCOMPARE(countIn(lab.logText(second), "rx "), before);
        QCOMPARE(GetMiddleHandler()->currentIP(), QStringLiteral("192.168.60.10"));
        QVERIFY(firstCell->isSelected() && !secondCell->isSelected());
        QCOMPARE(m_inquiries, 1);

        // A right click does nothing at all.
        QTest::mouseClick(secondCell, Qt::RightButton);
        QVERIFY(!QApplication::activeModalWidget());

        // Accepted: host address, then the full inquiry, to the new choice.
        answerNextBox(QDialogButtonBox::Ok);
        QTest::mouseClick(secondCell, Qt::LeftButton);
        QCOMPARE(GetMiddleHandler()->currentIP(), QStringLiteral("192.168.60.20"));
        QVERIFY(secondCell->isSelected() && !firstCell->isSelected());
        QVERIFY(m_dialog->page(1)->cellByIP("192.168.60.20")->isSelected());
        QVERIFY(!m_dialog->page(1)->cellByIP("192.168.60.10")->isSelected());
        QCOMPARE(m_inquiries, 2);
        QTRY_COMPARE_WITH_TIMEOUT(m_endMarkers, 2, 15000);
        QVERIFY(lab.waitForLog(second, "rx 0x0600 from"));
        const QString log = lab.logText(second);
        QVERIFY(log.indexOf("rx 0x0401 from") >= 0);
        QVERIFY(log.indexOf("rx 0x0401 from") < log.indexOf("rx 0x0600 from"));
        QVERIFY(!allPage()->progressWait()->isWaiting());
        QVERIFY(!allPage()->progressWait()->timeoutBox());

        // The first one falls silent, then is chosen: 100 ticks, then the message.
        NetLab::toggleSilence(first);
        QTest::qWait(300);
        answerNextBox(QDialogButtonBox::Ok);
        QTest::mouseClick(firstCell, Qt::LeftButton);
        ProgressWait *wait = allPage()->progressWait();
        QVERIFY(wait->isWaiting());
        QCOMPARE(wait->timer()->interval(), 1000);
        QCOMPARE(wait->dialog()->labelText(), QStringLiteral("Inquire Machine Data."));
        // The ticks are driven here instead of waiting 100 s for them.
        for (int tick = 0; tick < 99; ++tick)
            allPage()->updateProgressDialog();
        QVERIFY(!wait->timeoutBox());
        allPage()->updateProgressDialog();
        QVERIFY(wait->timeoutBox());
        QCOMPARE(wait->timeoutBox()->text(), QStringLiteral("Inquire Machine Data Timeout."));
        QCOMPARE(wait->timeoutBox()->title(), QStringLiteral("Tips"));
        QVERIFY(!wait->isWaiting());
        wait->timeoutBox()->close();
    }

    // From the start of a search to the first machine's full configuration in
    // the model, next to the fixed waits (500 ms before the search frame, the
    // 3000 ms report step). Prints the figures; asserts nothing about them.
    void timeToFirstConfiguration()
    {
        NetLab lab(QStringLiteral("time"));
        QVERIFY(lab.up({"lan:pc:192.168.60.1/24", "lan:p1:192.168.60.10/24"}));
        QProcess *sim = lab.startSim("p1", simArgs("192.168.60.10", 1));
        QVERIFY(lab.waitForLog(sim, "listening"));
        QVERIFY(lab.enter("pc"));
        openConsole();
        QList<qint64> toReport, toConfig;
        for (int run = 0; run < 5; ++run) {
            m_reports.clear();
            m_endMarkers = 0;
            m_reportAt = m_endAt = -1;
            m_clock.start();
            m_dialog->startSearch();
            QTRY_VERIFY_WITH_TIMEOUT(m_endAt >= 0, 15000);
            QVERIFY(m_reportAt >= 0);
            toReport << m_reportAt;
            toConfig << m_endAt;
            QTest::qWait(200);
        }
        m_clock.invalidate();
        std::sort(toReport.begin(), toReport.end());
        std::sort(toConfig.begin(), toConfig.end());
        qInfo("search start -> report: median %lld ms (min %lld, max %lld)", toReport[2],
              toReport.first(), toReport.last());
        qInfo("search start -> full configuration: median %lld ms (min %lld, max %lld); "
              "fixed waits 500 + 3000 ms",
              toConfig[2], toConfig.first(), toConfig.last());
        qInfo("the inquiry itself (report -> end marker) is the difference of the medians: %lld ms",
              toConfig[2] - toReport[2]);
    }
};

QTEST_MAIN(TestDestinationLab)
#include "tst_destination_lab.moc"
