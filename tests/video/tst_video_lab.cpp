// The preview window's players against the board's real RTSP streams
// (q7rtsp, serving a moving test picture on :654/h264 and :554/h264) and the
// simulated processor that answers the quality command, all inside a
// private network. Also the window's rules that need no stream, and boards
// that refuse or never answer: the operator's Connect gets one wait that
// ends, automatic retries only the status line.
#include "NetLab.h"

#include "widgets/CustomMsgBox.h"
#include "widgets/Language.h"
#include "widgets/ProgressWait.h"
#include "protocol/MiddleHandler.h"
#include "transport/CoreNetWorkUDP.h"
#include "video/GstLibrary.h"
#include "video/TSR_ShowVideoDlg.h"
#include "video/VideoPlayer.h"
#include "video/VideoWidget.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

#include <functional>

namespace {
const QString kPcIp = QStringLiteral("192.168.62.1");
const QString kSimIp = QStringLiteral("192.168.62.10");
const QString kBoardIp = QStringLiteral("192.168.62.11");
// A board whose RTSP server takes connections and never answers.
const QString kMuteIp = QStringLiteral("192.168.62.12");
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

    static QString status(TSR_ShowVideoDlg &w) { return w.statusBar()->currentMessage(); }

    static int boxCount(TSR_ShowVideoDlg &w) { return w.findChildren<CustomMsgBox *>().size(); }

    // Lets the window run until done() holds (at most timeoutMs), checking
    // all along that no progress wait runs and no message box comes up.
    static bool staysQuiet(TSR_ShowVideoDlg &w, const std::function<bool()> &done, int timeoutMs)
    {
        const int boxes = boxCount(w);
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (w.progressWait()->isWaiting() || w.progressWait()->dialog()->isVisible() || boxCount(w) != boxes) {
                qWarning("a wait or a box came up; status \"%s\"", qPrintable(status(w)));
                return false;
            }
            if (clock.elapsed() > timeoutMs) {
                qWarning("not done after %d ms; status \"%s\"", timeoutMs, qPrintable(status(w)));
                return false;
            }
            QTest::qWait(5);
        }
        return true;
    }

    // With Q7_SHOTS_DIR set, a picture of the window (in English, at the
    // size the main window gives it) goes there.
    static void shoot(TSR_ShowVideoDlg &w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("Q7_SHOTS_DIR");
        if (dir.isEmpty())
            return;
        Language::apply(0);
        w.resize(683, 364);
        QTest::qWait(100);
        QVERIFY(w.grab().save(dir + QStringLiteral("/video-") + name + QStringLiteral(".png")));
    }

private slots:
    // Rules of the window without any stream.
    void withoutBoard()
    {
        TSR_ShowVideoDlg w;
        // The window list names it by its title.
        QCOMPARE(w.windowTitle(), QStringLiteral("Show Output"));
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
        auto *combo = w.findChild<QComboBox *>(QStringLiteral("qualityCombo"));
        w.On_SigIpBoardVideoFormat(2);
        QCOMPARE(combo->currentIndex(), 2);
        QVERIFY(!w.progressWait()->isWaiting());
        w.On_SigIpBoardVideoFormat(2);
        w.On_SigIpBoardVideoFormat(7);  // not a quality: ignored
        QCOMPARE(combo->currentIndex(), 2);
        QVERIFY(connectButton(w)->isEnabled());
    }

    // The library loader: a missing library or function is a clear "no",
    // never a call through a null pointer.
    void libraryLoader()
    {
        GstLibrary lib;
        QString why;
        QVERIFY(!GstLibrary::load(&lib, {QStringLiteral("q7-no-such-library")}, &why));
        QVERIFY2(why.contains(QLatin1String("q7-no-such-library")), qPrintable(why));
        // GLib is there, GStreamer's functions are not.
        QVERIFY(!GstLibrary::load(&lib, {QStringLiteral("glib-2.0")}, &why));
        QVERIFY2(why.contains(QLatin1String("gst_init_check")) && !why.contains(QLatin1String("g_free")),
                 qPrintable(why));
        QVERIFY(!lib.gst_init_check);
        QVERIFY2(GstLibrary::get(&why), qPrintable(why));
    }

    void initTestCase()
    {
        const QString why = NetLab::skipReason();
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        m_lab = std::make_unique<NetLab>(QStringLiteral("vid"));
        QVERIFY2(m_lab->up({"lan:pc:" + kPcIp + "/24",
                            "lan:p1:" + kSimIp + "/24," + kBoardIp + "/24," + kMuteIp + "/24"}),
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

    // The server goes away while both play: the streams end, the status
    // line says so and the retries go on quietly, in the open window too;
    // when the server is back, a retry plays them again.
    void stoppedServerReconnects()
    {
        TSR_ShowVideoDlg w;
        // Both streams are seen to end (at once, or after the stall time)
        // well before the first retry.
        w.setReconnectDelayMs(3000);
        for (int i = 0; i < 2; ++i)
            w.player(i)->setStallTimeoutMs(1000);
        w.show();
        w.ConnectVideoShow(kBoardIp, true);
        QTRY_VERIFY_WITH_TIMEOUT(bothPlaying(w), 20000);
        QCOMPARE(status(w), QString());
        QSignalSpy ended0(w.player(0), &VideoPlayer::end);
        QSignalSpy ended1(w.player(1), &VideoPlayer::end);
        m_lab->stop(m_rtsp);
        QVERIFY(staysQuiet(w, [&] { return !ended0.isEmpty() && !ended1.isEmpty(); }, 10000));
        QCOMPARE(w.player(0)->state(), Video::Ended);
        QCOMPARE(w.player(1)->state(), Video::Ended);
        QVERIFY2(status(w).startsWith(QStringLiteral("Stream lost; retrying in ")), qPrintable(status(w)));
        shoot(w, QStringLiteral("retrying"));
        // The first retry finds nobody; later ones go on while reconnection
        // is on, and none of them takes the window.
        QSignalSpy failed0(w.player(0), &VideoPlayer::error);
        QVERIFY(staysQuiet(w, [&] { return failed0.size() >= 2; }, 15000));
        QVERIFY2(status(w).startsWith(QStringLiteral("Board not answering; retrying in ")), qPrintable(status(w)));
        QVERIFY(startRtsp());
        QVERIFY(staysQuiet(w, [&] { return bothPlaying(w); }, 30000));
        QTRY_COMPARE(status(w), QString());
    }

    // A board on line whose RTSP ports refuse (nothing listens there, as
    // when its encoder is down): the attempt from discovery fails quietly;
    // the operator's Connect gets exactly one wait, which ends with the
    // failure's own message; the retries after it only count down in the
    // status line.
    void refusingBoard()
    {
        TSR_ShowVideoDlg w;
        w.setReconnectDelayMs(2500);
        w.show();
        w.ConnectVideoShow(kSimIp, true);
        QVERIFY(staysQuiet(w, [&] { return connectButton(w)->isEnabled(); }, 15000));
        QVERIFY2(status(w) == QStringLiteral("Board not answering; retrying in 3 s"), qPrintable(status(w)));
        QTRY_COMPARE_WITH_TIMEOUT(status(w), QStringLiteral("Board not answering; retrying in 1 s"), 5000);

        QSignalSpy failed0(w.player(0), &VideoPlayer::error);
        QTest::mouseClick(connectButton(w), Qt::LeftButton);
        QVERIFY(w.progressWait()->isWaiting());
        QTRY_VERIFY_WITH_TIMEOUT(w.failureBox(), 15000);
        QVERIFY(!w.progressWait()->isWaiting());
        QVERIFY(!w.progressWait()->dialog()->isVisible());
        const QPointer<CustomMsgBox> box = w.failureBox();
        QCOMPARE(box->title(), QStringLiteral("Tips"));
        QVERIFY2(box->text().startsWith(QStringLiteral("Connect   Failed: ")), qPrintable(box->text()));
        QVERIFY2(box->text().contains(QStringLiteral("Failed to connect")), qPrintable(box->text()));
        QVERIFY(connectButton(w)->isEnabled());
        QVERIFY2(status(w).startsWith(QStringLiteral("Board not answering; retrying in ")), qPrintable(status(w)));

        // Three quiet retries: no wait, no further box.
        const int before = failed0.size();
        QVERIFY(staysQuiet(w, [&] { return failed0.size() >= before + 3; }, 20000));
        QVERIFY(box && box->isVisible());
        QCOMPARE(w.failureBox(), box.data());
        QVERIFY(status(w).startsWith(QStringLiteral("Board not answering; retrying in ")));

        // Going off line ends the retries (a player still opening is left to
        // finish its attempt).
        w.StopVideo();
        QVERIFY(!w.reconnectTimer()->isActive());
        QVERIFY(staysQuiet(w, [&] {
            return w.player(0)->state() != Video::Opening && w.player(1)->state() != Video::Opening;
        }, 5000));
        QVERIFY(!w.reconnectTimer()->isActive());
        QVERIFY2(!status(w).contains(QStringLiteral("retrying")), qPrintable(status(w)));
    }

    // A board whose RTSP server takes the connection and never answers: the
    // operator's wait ends with the library's time-out message, the retries
    // stay quiet. A player still opening when the guard runs out (a longer
    // answer time) is retried afresh, quietly as well.
    void muteBoard()
    {
        QProcess *mute = m_lab->start("p1", NetLab::binary("q7rtsp"),
                                      {"--bind", kMuteIp, "--port", "654", "--port", "554", "--mute"});
        QVERIFY(m_lab->waitForLog(mute, "mute on " + kMuteIp.toLatin1() + ":554"));
        TSR_ShowVideoDlg w;
        w.setReconnectDelayMs(1000);
        for (int i = 0; i < 2; ++i)
            w.player(i)->setResponseTimeoutMs(500);
        w.show();
        w.ConnectVideoShow(kMuteIp, true);
        QVERIFY(staysQuiet(w, [&] { return connectButton(w)->isEnabled(); }, 20000));
        QVERIFY(m_lab->readLog(mute).contains("connection taken, not answering"));

        QSignalSpy failed0(w.player(0), &VideoPlayer::error);
        QTest::mouseClick(connectButton(w), Qt::LeftButton);
        QVERIFY(w.progressWait()->isWaiting());
        QTRY_VERIFY_WITH_TIMEOUT(w.failureBox(), 20000);
        QVERIFY(!w.progressWait()->isWaiting());
        QVERIFY2(w.failureBox()->text().contains(QStringLiteral("Timeout while waiting for server response")),
                 qPrintable(w.failureBox()->text()));
        const int before = failed0.size();
        QVERIFY(staysQuiet(w, [&] { return failed0.size() >= before + 2; }, 20000));
        QVERIFY(status(w).startsWith(QStringLiteral("Board not answering; retrying in ")));

        // The answer time outlasts the guard: the guard ends the attempt, and
        // the retry opens the players again instead of leaving them hanging.
        w.StopVideo();
        QVERIFY(staysQuiet(w, [&] { return connectButton(w)->isEnabled(); }, 5000));
        for (int i = 0; i < 2; ++i)
            w.player(i)->setResponseTimeoutMs(60000);
        w.ConnectVideoShow(kMuteIp, true);
        QCOMPARE(status(w), QStringLiteral("Connecting to the video board..."));
        QVERIFY(!connectButton(w)->isEnabled());
        w.On_PlayerTimer();  // the guard runs out
        QVERIFY(connectButton(w)->isEnabled());
        QCOMPARE(w.player(0)->state(), Video::Opening);
        QVERIFY(w.reconnectTimer()->isActive());
        QVERIFY2(status(w).startsWith(QStringLiteral("Board not answering; retrying in ")), qPrintable(status(w)));
        const int taken = m_lab->readLog(mute).count("connection taken");
        QVERIFY(staysQuiet(w, [&] { return m_lab->readLog(mute).count("connection taken") >= taken + 2; }, 10000));
        QVERIFY(!connectButton(w)->isEnabled());
        w.StopVideo();
        m_lab->stop(mute);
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
        auto *combo = w.findChild<QComboBox *>(QStringLiteral("qualityCombo"));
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
