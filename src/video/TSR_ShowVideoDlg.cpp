/*
 * Shows the video board's two RTSP streams, one VideoPlayer per stream, with a Connect button, a
 * quality combo and a status line. ConnectVideoShow() or the button starts an attempt: the
 * controls are disabled and m_playerTimer guards the attempt for kGuardMs. A picture (On_Playing)
 * or the failure of every player (playerFailed) ends it. Ended or failed streams start the
 * single-shot m_reconnectTimer, and On_Reconnect() reopens the players through restartPlayers()
 * while m_autoReconnect is on. A quality change sends the format command through MiddleHandler and
 * plays the players again after m_formatRestartMs.
 */
#include "video/TSR_ShowVideoDlg.h"
#include "ui_TSR_ShowVideoDlg.h"

#include "widgets/CustomMsgBox.h"
#include "widgets/ProgressWait.h"
#include "widgets/Style.h"
#include "widgets/TitleBar.h"
#include "protocol/MiddleHandler.h"
#include "video/VideoCommon.h"
#include "video/VideoInstance.h"
#include "video/VideoPlayer.h"
#include "video/VideoWidget.h"

#include <QListView>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>

namespace {

// Per player: the stream's port and the local RTP port.
struct StreamEntry {
    // Appended to the board address to form the stream's URL.
    const char *path;
    // Passed to the stream's media as an option.
    const char *rtpPortOption;
};
const StreamEntry kStreams[TSR_ShowVideoDlg::kPlayers] = {
    {":654/h264", ":rtp-client-port=6545"},
    {":554/h264", ":rtp-client-port=6565"},
};
// Added to every stream's media alongside its port option.
const char *const kCachingOption = ":network-caching=300";

} // namespace

TSR_ShowVideoDlg::TSR_ShowVideoDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::TSR_ShowVideoDlg)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TSR_ShowVideoDlg"));
    resize(400, 300);
    setWindowFlags(Qt::FramelessWindowHint);
    const QFont font = Style::font(12, 80);
    ui->qualityCombo->setView(new QListView(ui->qualityCombo));
    ui->qualityCombo->setFont(font);
    ui->qualityCombo->view()->setFont(font);
    ui->connectButton->setFont(font);
    ui->connectButton->setStyleSheet(QString::fromLatin1(Style::kPageButton));
    ui->qualityCombo->setStyleSheet(QStringLiteral(
        "QComboBox{border:1px solid gray;color:rgb(239,156,0);background-color:rgb(64,64,64);}"
        "QComboBox QAbstractItemView{background-color:rgb(239,156,0);color:rgb(16,16,16);"
        "selection-background-color:#101010;selection-color:#D7FDBD;outline:0px;}"
        "QComboBox QAbstractItemView::item{height:20px;font:bold 14px \"Microsoft YaHei\";}"
        "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:top right;width:16px;"
        "border-left:2px solid darkgray;border-top-right-radius:3px;border-bottom-right-radius:3px;}"
        "QComboBox::down-arrow{image:url(:/res/Image/downarrow.png);}"
        "QComboBox:focus{outline:none;}"));
    // Fills the three quality items with signals blocked, so building the combo sends no format
    // command.
    translateItems();
    connect(ui->qualityCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TSR_ShowVideoDlg::SetComboxIndexChange);
    connect(ui->connectButton, &QPushButton::clicked, this, &TSR_ShowVideoDlg::OnClickedConnectBtn);

    for (int i = 0; i < kPlayers; ++i) {
        m_videoWidgets[i] = new VideoWidget(this);
        m_videoWidgets[i]->setObjectName(QStringLiteral("videoWidget%1").arg(i));
        ui->pictureRow->addWidget(m_videoWidgets[i]);
        // Each player gets its own instance, made with VideoCommon::args() and given the player's
        // widget.
        m_instances[i] = new VideoInstance(VideoCommon::args(), m_videoWidgets[i]);
        m_players[i] = new VideoPlayer(m_instances[i], this);
        m_players[i]->setVideoWidget(m_videoWidgets[i]);
        connect(m_players[i], &VideoPlayer::playing, this, &TSR_ShowVideoDlg::On_Playing);
        connect(m_players[i], &VideoPlayer::stateChanged, this, &TSR_ShowVideoDlg::On_stateChanged);
        connect(m_players[i], &VideoPlayer::end, this, &TSR_ShowVideoDlg::On_end);
        connect(m_players[i], &VideoPlayer::error, this, &TSR_ShowVideoDlg::On_error);
    }

    m_titleBar = new TitleBar(this);
    m_titleBar->setTitleIcon(QStringLiteral(":/TESSARO.ico"));
    m_titleBar->setLabelText(0, tr("Show Output"));
    m_titleBar->removeButtons(TitleBar::RemoveMin);
    m_titleBar->setBackgroundColor(Style::kTitleBackground);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setFont(Style::font(10, 50));
    m_statusBar->setStyleSheet(QStringLiteral("QStatusBar{color:rgb(235,235,235);}"));
    ui->mainLayout->addWidget(m_statusBar);

    m_wait = new ProgressWait(this);

    // A single pending retry. Restarting it moves the retry later rather than adding another.
    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setSingleShot(true);
    // The status line counts down to it: it fires when it says.
    m_reconnectTimer->setTimerType(Qt::PreciseTimer);
    connect(m_reconnectTimer, &QTimer::timeout, this, &TSR_ShowVideoDlg::On_Reconnect);
    m_countdownTimer = new QTimer(this);
    m_countdownTimer->setInterval(1000);
    connect(m_countdownTimer, &QTimer::timeout, this, &TSR_ShowVideoDlg::updateStatusLine);
    // Not single-shot: it fires every kGuardMs until a picture or the failure of every player
    // stops it.
    m_playerTimer = new QTimer(this);
    m_playerTimer->setInterval(kGuardMs);
    connect(m_playerTimer, &QTimer::timeout, this, &TSR_ShowVideoDlg::On_PlayerTimer);
    // The board's reported format selects the combo item; see On_SigIpBoardVideoFormat.
    connect(GetMiddleHandler(), &MiddleHandler::SigIpBoardVideoFormat, this,
            &TSR_ShowVideoDlg::On_SigIpBoardVideoFormat);
}

TSR_ShowVideoDlg::~TSR_ShowVideoDlg()
{
    // The players stop before the widgets they draw into go.
    for (VideoPlayer *player : m_players)
        delete player;
    // ui is not a QObject child, so it is deleted by hand.
    delete ui;
}

CustomMsgBox *TSR_ShowVideoDlg::failureBox() const
{
    return m_failureBox;
}

QString TSR_ShowVideoDlg::streamUrl(const QString &boardAddress, int index)
{
    // index must be 0 or 1 (kPlayers entries); nothing here checks it.
    return QStringLiteral("rtsp://") + boardAddress + QLatin1String(kStreams[index].path);
}

void TSR_ShowVideoDlg::translateItems()
{
    // The item order is the format code: SetComboxIndexChange sends the selected index to the
    // board.
    const QString texts[] = {tr("480P 高清"), tr("720P 超清"), tr("1080P 蓝光")};
    const bool blocked = ui->qualityCombo->blockSignals(true);
    // The first call adds the items; later calls, on a language change, only rename them, so the
    // selection is kept.
    for (int i = 0; i < 3; ++i) {
        if (i < ui->qualityCombo->count())
            ui->qualityCombo->setItemText(i, texts[i]);
        else
            ui->qualityCombo->addItem(texts[i]);
    }
    ui->qualityCombo->blockSignals(blocked);
}

// The button's enabled state also serves as the flag for "no attempt under way":
// ConnectVideoShow() and On_Reconnect() read it.
void TSR_ShowVideoDlg::setControlsEnabled(bool enabled)
{
    ui->connectButton->setEnabled(enabled);
    ui->qualityCombo->setEnabled(enabled);
}

void TSR_ShowVideoDlg::startWait(const QString &label, int tickMs)
{
    // The label also forms the time-out and the failure message.
    m_waitLabel = label;
    m_wait->setTimeoutText(label + QStringLiteral("   ") + tr("Timeout"));
    m_wait->start(label, true, tickMs);
}

void TSR_ShowVideoDlg::ConnectVideoShow(const QString &address, bool reconnect)
{
    // Passing true turns automatic reconnection on even when the call then returns early; false
    // leaves the setting as it was.
    if (reconnect)
        m_autoReconnect = true;
    // An attempt is already under way: the new address is ignored.
    if (!ui->connectButton->isEnabled())
        return;
    qDebug("ConnectVideoShow EthIp:%s", qPrintable(address));
    if (address.isEmpty())
        return;
    m_boardAddress = address;
    for (int i = 0; i < kPlayers; ++i) {
        VideoMedia *old = m_media[i];
        m_media[i] = new VideoMedia(streamUrl(address, i), m_instances[i]);
        m_media[i]->setOption(QString::fromLatin1(kStreams[i].rtpPortOption));
        m_media[i]->setOption(QString::fromLatin1(kCachingOption));
        m_players[i]->open(m_media[i]);
        // The old media is deleted only after the player has opened the new one, so the player
        // never holds a deleted media.
        delete old;
    }
    m_reconnectTimer->stop();
    setControlsEnabled(false);
    m_playerTimer->start(kGuardMs);
    updateStatusLine();
}

bool TSR_ShowVideoDlg::restartPlayers(bool retry)
{
    bool acted = false;
    for (VideoPlayer *player : m_players) {
        // Ended or Error players reopen their media, an Opening player is reopened only on a
        // retry, and any other non-playing state is played. Example: with one player Playing and
        // one in Error, only the second is reopened and the result is true.
        const Video::State s = player->state();
        qDebug("OnClickedConnectBtn  r:%d", int(s));
        // A retry comes after the attempt's guard ran out: a player still
        // opening by then is stuck and starts afresh.
        const bool reopen = s == Video::Ended || s == Video::Error || (retry && s == Video::Opening);
        if (reopen) {
            // A player that never had a media cannot be reopened and is left as it is.
            if (player->currentMedia()) {
                player->open(player->currentMedia());
                acted = true;
            }
        } else if (s != Video::Playing) {
            player->play();
            acted = true;
        }
    }
    if (acted) {
        // This attempt replaces a retry still pending; its own failure
        // schedules the next one.
        m_reconnectTimer->stop();
        setControlsEnabled(false);
        m_playerTimer->start(kGuardMs);
    }
    // False when every player plays or there is nothing to reopen; the caller then starts no wait.
    return acted;
}

void TSR_ShowVideoDlg::OnClickedConnectBtn()
{
    if (!restartPlayers(false))
        return;
    // The operator's own attempt: one wait, ended by a picture, the
    // failure's message or the time-out.
    if (isVisible())
        startWait(tr("Connect"), 300);
    updateStatusLine();
}

void TSR_ShowVideoDlg::updateProgressDialog()
{
    m_wait->updateProgressDialog();
}

void TSR_ShowVideoDlg::On_PlayerTimer()
{
    // The guard ran out: the controls come back whether or not a picture arrived.
    setControlsEnabled(true);
    // No picture within the guard: a board that accepts the connection and
    // never answers keeps its players opening. Retry them like failed ones.
    bool playing = false;
    for (VideoPlayer *player : m_players)
        playing = playing || player->state() == Video::Playing;
    // A retry already pending, from an ended or failed stream, is not restarted here.
    if (!playing && m_autoReconnect && !m_reconnectTimer->isActive()) {
        m_retryReason = NotAnswering;
        m_reconnectTimer->start(m_reconnectMs);
    }
    updateStatusLine();
}

void TSR_ShowVideoDlg::On_Playing()
{
    // One player showing a picture is enough to end the wait and the guard.
    qDebug("On_Playing");
    m_wait->finish();
    m_playerTimer->stop();
    setControlsEnabled(true);
    updateStatusLine();
}

// State changes are not acted on here; the status line is refreshed by the other slots.
void TSR_ShowVideoDlg::On_stateChanged() {}

bool TSR_ShowVideoDlg::anyPlayerAlive() const
{
    // Opening counts as alive, so one stream still connecting keeps the attempt going.
    for (VideoPlayer *player : m_players)
        if (player->state() == Video::Opening || player->state() == Video::Playing)
            return true;
    return false;
}

void TSR_ShowVideoDlg::playerFailed(VideoPlayer *player, RetryReason reason)
{
    // Nothing more happens while another player is still opening or playing, except recording the
    // reason below.
    if (!anyPlayerAlive()) {
        // Every player of the attempt has failed: it is over now, the
        // controls come back, and the operator's wait ends with the
        // failure's own message instead of running to its time-out.
        if (m_playerTimer->isActive()) {
            // The controls come back here only if the guard was still running; otherwise
            // On_PlayerTimer already returned them.
            m_playerTimer->stop();
            setControlsEnabled(true);
        }
        if (m_wait->isWaiting()) {
            m_wait->finish();
            QString error = player ? player->lastError() : QString();
            if (error.isEmpty())
                error = reason == StreamLost ? tr("Stream lost") : tr("Board not answering");
            const QString text = m_waitLabel + QStringLiteral("   ") + tr("Failed: %1").arg(error);
            qDebug("Video: attempt failed: %s", qPrintable(text));
            // Only one failure box at a time: the previous one is closed before the new one
            // replaces it.
            if (m_failureBox)
                m_failureBox->close();
            auto *box = new CustomMsgBox(this, tr("Tips"), text, QDialogButtonBox::Ok);
            box->setAttribute(Qt::WA_DeleteOnClose);
            m_failureBox = box;
        }
    }
    // Recorded even when other players are alive; the status line shows the last reason.
    m_retryReason = reason;
    updateStatusLine();
}

void TSR_ShowVideoDlg::On_end()
{
    qDebug("On_end");
    // One retry pending at a time: streams that end together share it.
    m_reconnectTimer->start(m_reconnectMs);
    playerFailed(qobject_cast<VideoPlayer *>(sender()), StreamLost);
}

void TSR_ShowVideoDlg::On_error()
{
    // A board that is not back yet (rebooting, cable out) is tried again
    // like an ended stream, for as long as reconnection is wanted.
    if (m_autoReconnect)
        m_reconnectTimer->start(m_reconnectMs);
    playerFailed(qobject_cast<VideoPlayer *>(sender()), NotAnswering);
}

void TSR_ShowVideoDlg::On_Reconnect()
{
    if (!m_autoReconnect) {
        updateStatusLine();
        return;
    }
    if (ui->connectButton->isEnabled()) {
        // Quietly: the status line tells, no wait takes the operator's window.
        qDebug("Video: retrying the board's streams");
        // Retry mode also reopens players stuck in Opening.
        restartPlayers(true);
        updateStatusLine();
        return;
    }
    // An attempt is under way: look again once it has had its time.
    m_reconnectTimer->start(m_reconnectMs);
    updateStatusLine();
}

void TSR_ShowVideoDlg::updateStatusLine()
{
    QString text;
    bool counting = false;
    bool opening = false;
    bool playing = false;
    bool failed = false;
    for (VideoPlayer *player : m_players) {
        opening = opening || player->state() == Video::Opening;
        playing = playing || player->state() == Video::Playing;
        failed = failed || player->state() == Video::Error || player->state() == Video::Ended;
    }
    // Precedence: a countdown for a failed stream, then a countdown for an unanswered attempt,
    // then "connecting", then the bare failure; otherwise the text is empty.
    if (m_autoReconnect && m_reconnectTimer->isActive() && failed) {
        // Rounded up so the count never shows 0: 4001 ms left gives 5 s, 4000 gives 4, and 1 ms
        // gives 1.
        const int seconds = qMax(1, (m_reconnectTimer->remainingTime() + 999) / 1000);
        text = m_retryReason == StreamLost ? tr("Stream lost; retrying in %1 s").arg(seconds)
                                           : tr("Board not answering; retrying in %1 s").arg(seconds);
        counting = true;
    } else if (m_autoReconnect && m_reconnectTimer->isActive() && !playing
               && ui->connectButton->isEnabled()) {
        // Opening past its guard: the retry will start it afresh.
        const int seconds = qMax(1, (m_reconnectTimer->remainingTime() + 999) / 1000);
        text = tr("Board not answering; retrying in %1 s").arg(seconds);
        counting = true;
    } else if (opening) {
        text = tr("Connecting to the video board...");
    } else if (failed && !playing) {
        text = m_retryReason == StreamLost ? tr("Stream lost") : tr("Board not answering");
    }
    // The one-second refresh runs only while a countdown is shown and the dialog is visible.
    if (counting && isVisible()) {
        if (!m_countdownTimer->isActive())
            m_countdownTimer->start();
    } else {
        m_countdownTimer->stop();
    }
    // The message is set only when it differs, so the count-down's one-second refresh leaves an
    // unchanged message alone.
    if (m_statusBar->currentMessage() != text) {
        if (text.isEmpty())
            m_statusBar->clearMessage();
        else
            m_statusBar->showMessage(text);
    }
}

void TSR_ShowVideoDlg::SetComboxIndexChange(int index)
{
    // Swallows exactly one change, the one On_SigIpBoardVideoFormat caused, so a format the board
    // reported is not sent back to it.
    if (m_ignoreIndexChange) {
        m_ignoreIndexChange = false;
        return;
    }
    startWait(tr("切换画质"), 200);
    setControlsEnabled(false);
    for (VideoPlayer *player : m_players)
        player->stop();
    const uint8_t format = uint8_t(index);
    // The combo index is sent as the format code, so item order must match the board's formats.
    GetMiddleHandler()->SendCommand(&format, SEND_VIDEOFORMATCMD);
    // The players are played again after m_formatRestartMs; the controls stay disabled until that
    // guard runs.
    QTimer::singleShot(m_formatRestartMs, this, &TSR_ShowVideoDlg::On_ConnectEthTimer);
    updateStatusLine();
}

void TSR_ShowVideoDlg::On_ConnectEthTimer()
{
    // Every player is played whatever its state, and the guard then re-enables the controls or
    // triggers a retry.
    for (VideoPlayer *player : m_players)
        player->play();
    m_playerTimer->start(kGuardMs);
    updateStatusLine();
}

void TSR_ShowVideoDlg::On_SigIpBoardVideoFormat(int format)
{
    // A format outside the combo's items is logged and ignored.
    if (format < 0 || format >= ui->qualityCombo->count()) {
        qDebug("Video format %d from the board is not one of the %d qualities", format, ui->qualityCombo->count());
        return;
    }
    // The flag is set only when the index really changes; setting the same index emits no signal
    // that would clear it.
    if (format != ui->qualityCombo->currentIndex())
        m_ignoreIndexChange = true;
    ui->qualityCombo->setCurrentIndex(format);
}

void TSR_ShowVideoDlg::StopVideo()
{
    // Automatic reconnection ends and a pending retry is cancelled before the players stop, so
    // their ending starts no visible count-down.
    m_autoReconnect = false;
    m_reconnectTimer->stop();
    qDebug("StopVideo");
    for (int i = 0; i < kPlayers; ++i) {
        if (!m_players[i]->currentMedia())
            continue;
        // The media's state, not the player's, decides: a media still opening or already stopped
        // is left alone.
        const Video::State s = m_players[i]->currentMedia()->state();
        qDebug("StopVideo _media playerId:%d state:%d", i, int(s));
        if (s != Video::Opening && s != Video::Stopped)
            m_players[i]->stop();
    }
    updateStatusLine();
}

void TSR_ShowVideoDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restarts the count-down refresh that hideEvent stopped, if a retry is still pending.
    updateStatusLine();
}

void TSR_ShowVideoDlg::hideEvent(QHideEvent *event)
{
    // Nobody sees the count-down: it stops until the window is shown again.
    m_countdownTimer->stop();
    QDialog::hideEvent(event);
}

void TSR_ShowVideoDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The page background with a 2-pixel accent border drawn over the whole dialog rectangle.
    painter.fillRect(rect(), Style::kPageBackground);
    painter.setPen(QPen(Style::kAccent, 2));
    painter.drawRect(rect());
}

void TSR_ShowVideoDlg::resizeEvent(QResizeEvent *event)
{
    // The title bar follows the dialog's width at a fixed 32-pixel height.
    m_titleBar->resize(event->size().width(), 32);
    QDialog::resizeEvent(event);
}

void TSR_ShowVideoDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The title the window list shows (the window draws its own bar).
        setWindowTitle(tr("Show Output"));
        ui->connectButton->setText(tr("Connect"));
        m_titleBar->setLabelText(0, tr("Show Output"));
        // The quality items are renamed with signals blocked, so a language change sends no format
        // command.
        translateItems();
        // The status text is rebuilt in the new language.
        updateStatusLine();
    }
    QDialog::changeEvent(event);
}
