// The whole console against one simulated processor with an Ethernet-output
// board: the start-up search finds it, the destination page's reports reach
// the main window (link icon, video window address, "Eth Output" group), and
// the window stays on the OUTPUT view. Reading the processor, at start and
// again, puts only the read's own commands on the wire. When the processor
// falls silent the link icon turns to the network error.
#include "NetLab.h"

#include "shell/MainWindow.h"
#include "widgets/TitleBar.h"
#include "discovery/DestinationDlg.h"
#include "discovery/MachinePageDlg.h"
#include "layout/TSR_OpSetDlg.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "system/MiscDlg.h"
#include "video/TSR_ShowVideoDlg.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QtTest>

namespace {

// The commands the simulator received, in order, from its "-v" log: "search"
// for a search, otherwise the frame's code ("0x0600").
QStringList commandsOnTheWire(const QString &log)
{
    static const QRegularExpression line(QStringLiteral("(search from )|rx (0x[0-9a-f]{4}|batch)"));
    QStringList out;
    for (auto it = line.globalMatch(log); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out << (m.capturedLength(1) ? QStringLiteral("search") : m.captured(2));
    }
    return out;
}

} // namespace

class TestMainWindowLab : public QObject
{
    Q_OBJECT

private slots:
    void startUpSearchReachesTheMainWindow()
    {
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        NetLab::printLogsOnFailure(&QTest::currentTestFailed);
        NetLab lab(QStringLiteral("main"));
        QVERIFY(lab.up({"lan:pc:192.168.60.1/24", "lan:p1:192.168.60.10/24"}));
        QProcess *sim = lab.startSim("p1", {"--bind", "192.168.60.10", "--mac", "02:00:5e:10:00:01",
                                            "--eth-board", "192.168.60.11", "--no-announce",
                                            "--heartbeat-ms", "300"});
        QVERIFY(lab.waitForLog(sim, "listening"));
        QVERIFY(lab.enter("pc"));

        int endMarkers = 0;
        connect(GetMiddleHandler(), &MiddleHandler::SigUIRefreshRequstCmdEnd, this,
                [&endMarkers] { ++endMarkers; });
        MainWindow window;
        window.show();
        QVERIFY(window.destinationPage()->isSearching());
        QVERIFY(!window.isOnline());
        QCOMPARE(window.titleBar()->statusIcon(2), QString::fromLatin1(MainWindow::kNetworkErrorIcon));
        auto *ethGroup = window.systemPage()->findChild<QGroupBox *>(QStringLiteral("ethOutputGroup"));
        QVERIFY(ethGroup);
        QVERIFY(!ethGroup->isEnabled());

        QTRY_VERIFY_WITH_TIMEOUT(window.isOnline(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(endMarkers, 1, 15000);
        QCOMPARE(window.videoWindow()->boardAddress(), QStringLiteral("192.168.60.11"));
        QCOMPARE(window.systemPage()->ethBoardAddress(), QStringLiteral("192.168.60.11"));
        QVERIFY(ethGroup->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(window.titleBar()->statusIcon(2)
                                     != QString::fromLatin1(MainWindow::kNetworkErrorIcon),
                                 3000);
        QCOMPARE(GetMiddleHandler()->currentIP(), QStringLiteral("192.168.60.10"));
        // Still on the OUTPUT view, now drawn from the processor's configuration.
        auto *stack = window.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
        QVERIFY(stack);
        QCOMPARE(stack->currentWidget(), static_cast<QWidget *>(window.layoutPage()));
        QCOMPARE(window.titleBar()->labelText(1), QStringLiteral("OUTPUT"));

        // Opening the console reads the processor and changes nothing on it:
        // after the read and a few heartbeats (each a refresh of its own),
        // the wire holds only the read's commands.
        auto quietAfterRead = [&] {
            const int beats = lab.countInLog(sim, "tx 0x012c");
            return lab.waitForLogCount(sim, "tx 0x012c", beats + 3, 5000) &&
                   QTest::qWaitFor([] { return GetMiddleHandler()->sendQueue()->snapshot().shortInUse == 0; });
        };
        QVERIFY(quietAfterRead());
        QCOMPARE(commandsOnTheWire(lab.logText(sim)), (QStringList{"search", "0x0600", "0x001f"}));

        // Looking at every page and reading the processor again (MISC.'s
        // "Get Destination Data") send nothing but the read either.
        for (const char *name : {"PicSet_Btn", "inputNavButton", "layersNavButton", "presetNavButton",
                                 "miscNavButton", "Output_Btn"}) {
            auto *button = window.findChild<QPushButton *>(QLatin1String(name));
            QVERIFY2(button, name);
            button->click();
        }
        const int before = commandsOnTheWire(lab.logText(sim)).size();
        window.systemPage()->InquireMachineData();
        QTRY_COMPARE_WITH_TIMEOUT(endMarkers, 2, 15000);
        QVERIFY(quietAfterRead());
        QCOMPARE(commandsOnTheWire(lab.logText(sim)).mid(before), (QStringList{"0x0401", "0x0600"}));

        NetLab::toggleSilence(sim);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isOnline(), 14000);
        QTRY_COMPARE_WITH_TIMEOUT(window.titleBar()->statusIcon(2),
                                  QString::fromLatin1(MainWindow::kNetworkErrorIcon), 2000);
    }
};

QTEST_MAIN(TestMainWindowLab)
#include "tst_mainwindow_lab.moc"
