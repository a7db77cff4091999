// The preview window of the processor's Ethernet-output board: its two RTSP
// streams side by side, a Connect button and the encoding quality.
//
// A connection attempt (an address from the main window, a Connect click
// that restarted a player, a quality switch or an automatic retry) disables
// the controls until a picture comes, every player of it has failed, or the
// 30 s guard fires. Only the operator's own attempts (a Connect click in the
// open window, a quality switch) show the progress wait, and that wait ends
// with the first of: a picture, the failure's own message, its time-out.
// A stream that fails or ends is retried 15 s later while automatic
// reconnection is on; those retries are quiet: the window's status line says
// what happens ("Board not answering; retrying in 15 s"), never a modal wait.
#pragma once

#include "video/VideoMedia.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class CustomMsgBox;
class ProgressWait;
class QStatusBar;
class QTimer;
class TitleBar;
class VideoInstance;
class VideoPlayer;
class VideoWidget;

namespace Ui {
class TSR_ShowVideoDlg;
}

class TSR_ShowVideoDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kPlayers = 2;
    static constexpr int kGuardMs = 30000;
    static constexpr int kReconnectMs = 15000;
    static constexpr int kFormatRestartMs = 2000;

    explicit TSR_ShowVideoDlg(QWidget *parent = nullptr);
    ~TSR_ShowVideoDlg() override;

    // Starts playing the board at this address (ignored when empty or while
    // a connection attempt is under way).
    void ConnectVideoShow(const QString &address, bool reconnect);
    // Stops both players and gives up automatic reconnection.
    void StopVideo();

    // The stream address of player index (0 left, 1 right) for a board.
    static QString streamUrl(const QString &boardAddress, int index);

    QString boardAddress() const { return m_boardAddress; }
    bool autoReconnect() const { return m_autoReconnect; }
    VideoPlayer *player(int index) const { return m_players[index]; }
    VideoWidget *videoWidget(int index) const { return m_videoWidgets[index]; }
    VideoMedia *media(int index) const { return m_media[index]; }
    QTimer *playerTimer() const { return m_playerTimer; }
    QTimer *reconnectTimer() const { return m_reconnectTimer; }
    ProgressWait *progressWait() const { return m_wait; }
    QStatusBar *statusBar() const { return m_statusBar; }
    // The box that ended the operator's last wait with a failure, while open.
    CustomMsgBox *failureBox() const;
    // Delays of the reconnection and of the restart after a quality switch
    // (tests shorten them).
    void setReconnectDelayMs(int ms) { m_reconnectMs = ms; }
    void setFormatRestartDelayMs(int ms) { m_formatRestartMs = ms; }

public slots:
    void OnClickedConnectBtn();
    void On_ConnectEthTimer();
    void On_PlayerTimer();
    void On_Reconnect();
    void SetComboxIndexChange(int index);
    void On_SigIpBoardVideoFormat(int format);
    void On_Playing();
    void On_stateChanged();
    void On_end();
    // A player that could not open its stream.
    void On_error();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Why the players are retried: they found no stream, or a playing one broke.
    enum RetryReason { NotAnswering, StreamLost };

    void translateItems();
    void setControlsEnabled(bool enabled);
    void startWait(const QString &label, int tickMs);
    // Restarts every player that is not playing (a Connect click's work);
    // retry also restarts a player still opening after its guard ran out.
    // True when a player was restarted: the attempt is under way.
    bool restartPlayers(bool retry);
    // A player that is opening or playing.
    bool anyPlayerAlive() const;
    void playerFailed(VideoPlayer *player, RetryReason reason);
    // The status line from the players and the pending retry.
    void updateStatusLine();

    Ui::TSR_ShowVideoDlg *ui;
    TitleBar *m_titleBar;
    QStatusBar *m_statusBar;
    VideoWidget *m_videoWidgets[kPlayers] = {};
    VideoInstance *m_instances[kPlayers] = {};
    VideoMedia *m_media[kPlayers] = {};
    VideoPlayer *m_players[kPlayers] = {};
    ProgressWait *m_wait;
    bool m_ignoreIndexChange = false;
    QTimer *m_playerTimer;
    QTimer *m_reconnectTimer;
    QTimer *m_countdownTimer;  // the status line's retry count-down, while shown
    RetryReason m_retryReason = NotAnswering;
    QString m_waitLabel;
    QPointer<CustomMsgBox> m_failureBox;
    QString m_boardAddress;
    bool m_autoReconnect = false;
    int m_reconnectMs = kReconnectMs;
    int m_formatRestartMs = kFormatRestartMs;
};
