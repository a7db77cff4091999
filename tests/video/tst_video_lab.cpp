// The preview window's players against the board's real RTSP streams
// (q7rtsp, serving a moving test picture on :654/h264 and :554/h264) and the
// simulated processor that answers the quality command, all inside a
// private network. Also the window's rules that need no stream.
#include "NetLab.h"

#include "app/CustomMsgBox.h"
#include "app/ProgressWait.h"
#include "protocol/MiddleHandler.h"
#include "transport/CoreNetWorkUDP.h"
#include "video/TSR_ShowVideoDlg.h"
#include "video/VideoPlayer.h"
#include "video/VideoWidget.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {
const QString kPcIp = QStringLiteral("192.168.62.1");
const QString kSimIp = QStringLiteral("192.168.62.10");
const QString kBoardIp = QStringLiteral("192.168.62.11");
} // namespace

class TestVideoLab : public QObject
{
    Q_OBJECT

    std::unique_ptr<NetLab> m_lab;
    QProcess *m_sim = nullptr;
    QProcess *m_rtsp = nullptr;

    bool startRtsp()
    {
        m_rtsp = m_lab->start("p1", NetLab::binary("q7rtsp"),
                              {"--bind", kBoardIp, "--port", "654", "--port", "554"});
        return m_lab->waitForLog(m_rtsp, "serving rtsp://" + kBoardIp.toLatin1() + ":554/h264");
    }

    static bool bothPlaying(TSR_ShowVideoDlg &w)
    {
        return w.player(0)->state() == Video::Playing && w.player(1)->state() == Video::Playing;
    }

    static QPushButton *connectButton(TSR_ShowVideoDlg &w)
    {
        return w.findChild<QPushButton *>(QStringLiteral("connectButton"));
    }

private slots:
    // Rules of the window without any stream.
    void withoutBoard()
    {
        TSR_ShowVideoDlg w;
        w.StopVideo();  // nothing to stop
        QVERIFY(!w.player(0)->currentMedia() && !w.autoReconnect());
        w.ConnectVideoShow(QString(), true);
        QVERIFY(w.autoReconnect());
        QVERIFY(w.boardAddress().isEmpty());
        QVERIFY(connectButton(w)->isEnabled());
        // A click before any address: both idle players asked to play, the
        // controls wait for the guard; hidden, so no progress wait.
        w.OnClickedConnectBtn();
        QVERIFY(!connectButton(w)->isEnabled());
        QVERIFY(w.playerTimer()->isActive());
        QCOMPARE(w.playerTimer()->interval(), 30000);
        QVERIFY(!w.progressWait()->isWaiting());
        w.On_PlayerTimer();
        QVERIFY(connectButton(w)->isEnabled());
        // The board reports a format: selected without sending anything back.
        auto *combo = w.findChild<QComboBox *>(QStringLiteral("comboBox"));
        w.On_SigIpBoardVideoFormat(2);
        QCOMPARE(combo->currentIndex(), 2);
        QVERIFY(!w.progressWait()->isWaiting());
        w.On_SigIpBoardVideoFormat(2);
        w.On_SigIpBoardVideoFormat(7);  // not a quality: ignored
        QCOMPARE(combo->currentIndex(), 2);
        QVERIFY(connectButton(w)->isEnabled());
    }

    void initTestCase()
    {
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        m_lab = std::make_unique<NetLab>(QStringLiteral("vid"));
        QVERIFY2(m_lab->up({"lan:pc:" + kPcIp + "/24", "lan:p1:" + kSimIp + "/24," + kBoardIp + "/24"}),
                 qPrintable(m_lab->error()));
        m_sim = m_lab->start("p1", NetLab::binary("q7sim"),
                             {"-v", "--bind", kSimIp, "--no-announce", "--eth-board", kBoardIp});
        QVERIFY(m_lab->waitForLog(m_sim, "listening"));
        QVERIFY(startRtsp());
        QVERIFY(m_lab->enter("pc"));
        MiddleHandler *engine = GetMiddleHandler();
        QVERIFY(engine->commandChannel()->open(kPcIp, MiddleHandler::kProcessorPort));
        engine->setSearchAdapterIp(kPcIp);
        MachineEntry e;
        e.IP = kSimIp;
        engine->machineList() = {e};
        engine->selectMachine(kSimIp);
    }

    void cleanupTestCase() { m_lab.reset(); }

    // Both pictures play, and they move.
    void bothStreamsPlayAndMove()
    {
        TSR_ShowVideoDlg w;
        w.show();
        w.ConnectVideoShow(kBoardIp, true);
        QCOMPARE(w.media(0)->url(), "rtsp://" + kBoardIp + ":654/h264");
        QCOMPARE(w.media(1)->url(), "rtsp://" + kBoardIp + ":554/h264");
        QVERIFY(!connectButton(w)->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(bothPlaying(w), 20000);
        QVERIFY(connectButton(w)->isEnabled());
        QVERIFY(!w.playerTimer()->isActive());
        // Further addresses while playing are taken (the controls are back).
        for (int i = 0; i < 2; ++i) {
            const QImage first = w.videoWidget(i)->frame();
            QVERIFY(!first.isNull());
            const quint64 count = w.player(i)->frameCount();
            QTRY_VERIFY_WITH_TIMEOUT(w.player(i)->frameCount() >= count + 10
                                         && w.videoWidget(i)->frame() != first, 10000);
        }
        // A click while both play does nothing.
        w.OnClickedConnectBtn();
        QVERIFY(connectButton(w)->isEnabled() && !w.playerTimer()->isActive());

        w.StopVideo();
        QVERIFY(!w.autoReconnect());
        QCOMPARE(w.player(0)->state(), Video::Stopped);
        QCOMPARE(w.player(1)->state(), Video::Stopped);
    }

    // The server goes away: both streams end; when it is back, the
    // reconnection plays them again.
    void stoppedServerReconnects()
    {
        TSR_ShowVideoDlg w;
        w.setReconnectDelayMs(1500);
        for (int i = 0; i < 2; ++i)
            w.player(i)->setStallTimeoutMs(2000);
        w.ConnectVideoShow(kBoardIp, true);
        QTRY_VERIFY_WITH_TIMEOUT(bothPlaying(w), 20000);
        QSignalSpy ended0(w.player(0), &VideoPlayer::end);
        m_lab->stop(m_rtsp);
        QTRY_VERIFY_WITH_TIMEOUT(w.player(0)->state() == Video::Ended && w.player(1)->state() == Video::Ended, 10000);
        QVERIFY(ended0.size() >= 1);
        // The first retry finds nobody; later ones go on while reconnection is on.
        QSignalSpy failed0(w.player(0), &VideoPlayer::error);
        QTRY_VERIFY_WITH_TIMEOUT(!failed0.isEmpty(), 10000);
        QVERIFY(startRtsp());
        QTRY_VERIFY_WITH_TIMEOUT(bothPlaying(w), 30000);
    }

    // Selecting 1080P stops both players, sends the format, and plays again;
    // the board's answer selects what is shown and sends nothing back.
    void qualitySwitch()
    {
        TSR_ShowVideoDlg w;
        w.setFormatRestartDelayMs(300);
        w.ConnectVideoShow(kBoardIp, true);
        QTRY_VERIFY_WITH_TIMEOUT(bothPlaying(w), 20000);
        QSignalSpy answer(GetMiddleHandler(), &MiddleHandler::SigIpBoardVideoFormat);
        auto *combo = w.findChild<QComboBox *>(QStringLiteral("comboBox"));
        combo->setCurrentIndex(2);
        QVERIFY(w.progressWait()->isWaiting());
        QVERIFY(!connectButton(w)->isEnabled());
        QCOMPARE(w.player(0)->state(), Video::Stopped);
        QTRY_VERIFY_WITH_TIMEOUT(!answer.isEmpty(), 5000);
        QCOMPARE(answer.first().at(0).toInt(), 2);
        QCOMPARE(combo->currentIndex(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(bothPlaying(w), 20000);
        QVERIFY(!w.progressWait()->isWaiting());
        QVERIFY(connectButton(w)->isEnabled());
        QVERIFY(m_lab->readLog(m_sim).contains("0x0670"));
    }

    // An address where no RTSP server answers: both players end in Error,
    // logged, and the controls come back as soon as both have failed.
    void noServerAtAddress()
    {
        TSR_ShowVideoDlg w;
        w.ConnectVideoShow(kSimIp, false);
        QVERIFY(!connectButton(w)->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(w.player(0)->state() == Video::Error && w.player(1)->state() == Video::Error, 15000);
        QVERIFY(!w.player(0)->lastError().isEmpty());
        QVERIFY(connectButton(w)->isEnabled());
        QVERIFY(!w.playerTimer()->isActive());
    }
};

QTEST_MAIN(TestVideoLab)
#include "tst_video_lab.moc"
