// The whole console against one simulated processor with an Ethernet-output
// board: the start-up search finds it, the destination page's reports reach
// the main window (link icon, video window address, "Eth Output" group), and
// the window stays on the OUTPUT view. When the processor falls silent the
// link icon turns to the network error.
#include "NetLab.h"

#include "app/MainWindow.h"
#include "app/TitleBar.h"
#include "discovery/DestinationDlg.h"
#include "discovery/MachinePageDlg.h"
#include "layout/TSR_OpSetDlg.h"
#include "protocol/MiddleHandler.h"
#include "system/MiscDlg.h"
#include "video/TSR_ShowVideoDlg.h"

#include <QGroupBox>
#include <QStackedWidget>
#include <QtTest>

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
                                            "--eth-board", "192.168.60.11", "--no-announce"});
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
        auto *ethGroup = window.systemPage()->findChild<QGroupBox *>(QStringLiteral("groupBox_6"));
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

        NetLab::toggleSilence(sim);
        QTRY_VERIFY_WITH_TIMEOUT(!window.isOnline(), 14000);
        QTRY_COMPARE_WITH_TIMEOUT(window.titleBar()->statusIcon(2),
                                  QString::fromLatin1(MainWindow::kNetworkErrorIcon), 2000);
    }
};

QTEST_MAIN(TestMainWindowLab)
#include "tst_mainwindow_lab.moc"
