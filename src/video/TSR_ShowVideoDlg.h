// The preview window of the processor's Ethernet-output board: its two RTSP
// streams side by side, a Connect button and the encoding quality.
//
// A connection attempt (an address from the main window, a Connect click
// that restarted a player, or a quality switch) disables the controls until
// a picture comes or the 30 s guard fires. A stream that ends is retried
// 15 s later while automatic reconnection is on.
#pragma once

#include "video/VideoMedia.h"

#include <QDialog>
#include <QString>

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
    ProgressWait *progressWait() const { return m_wait; }
    // Delays of the reconnection and of the restart after a quality switch
    // (tests shorten them).
    void setReconnectDelayMs(int ms) { m_reconnectMs = ms; }
    void setFormatRestartDelayMs(int ms) { m_formatRestartMs = ms; }

public slots:
    void OnClickedConnectBtn();
    void updateProgressDialog();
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
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void translateItems();
    void setControlsEnabled(bool enabled);
    void startWait(const QString &label, int tickMs);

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
    QString m_boardAddress;
    bool m_autoReconnect = false;
    int m_reconnectMs = kReconnectMs;
    int m_formatRestartMs = kFormatRestartMs;
};
