#include "video/TSR_ShowVideoDlg.h"
#include "ui_TSR_ShowVideoDlg.h"

#include "app/CustomMsgBox.h"
#include "app/ProgressWait.h"
#include "app/Style.h"
#include "app/TitleBar.h"
#include "protocol/MiddleHandler.h"
#include "video/VideoCommon.h"
#include "video/VideoInstance.h"
#include "video/VideoPlayer.h"
#include "video/VideoWidget.h"

#include <QListView>
#include <QPainter>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>

namespace {

// Per player: the stream's port and the local RTP port.
struct StreamEntry {
    const char *path;
    const char *rtpPortOption;
};
const StreamEntry kStreams[TSR_ShowVideoDlg::kPlayers] = {
    {":654/h264", ":rtp-client-port=6545"},
    {":554/h264", ":rtp-client-port=6565"},
};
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
    ui->comboBox->setView(new QListView(ui->comboBox));
    ui->comboBox->setFont(font);
    ui->comboBox->view()->setFont(font);
    ui->connectButton->setFont(font);
    ui->connectButton->setStyleSheet(QString::fromLatin1(Style::kPageButton));
    ui->comboBox->setStyleSheet(QStringLiteral(
        "QComboBox{border:1px solid gray;color:rgb(239,156,0);background-color:rgb(64,64,64);}"
        "QComboBox QAbstractItemView{background-color:rgb(239,156,0);color:rgb(16,16,16);"
        "selection-background-color:#101010;selection-color:#D7FDBD;outline:0px;}"
        "QComboBox QAbstractItemView::item{height:20px;font:bold 14px \"Microsoft YaHei\";}"
        "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:top right;width:16px;"
        "border-left:2px solid darkgray;border-top-right-radius:3px;border-bottom-right-radius:3px;}"
        "QComboBox::down-arrow{image:url(:/res/Image/downarrow.png);}"
        "QComboBox:focus{outline:none;}"));
    translateItems();
    connect(ui->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TSR_ShowVideoDlg::SetComboxIndexChange);
    connect(ui->connectButton, &QPushButton::clicked, this, &TSR_ShowVideoDlg::OnClickedConnectBtn);

    for (int i = 0; i < kPlayers; ++i) {
        m_videoWidgets[i] = new VideoWidget(this);
        m_videoWidgets[i]->setObjectName(QStringLiteral("videoWidget%1").arg(i));
        ui->pictureRow->addWidget(m_videoWidgets[i]);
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
    ui->mainLayout->addWidget(m_statusBar);

    m_wait = new ProgressWait(this);

    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setSingleShot(true);
    connect(m_reconnectTimer, &QTimer::timeout, this, &TSR_ShowVideoDlg::On_Reconnect);
    m_playerTimer = new QTimer(this);
    m_playerTimer->setInterval(kGuardMs);
    connect(m_playerTimer, &QTimer::timeout, this, &TSR_ShowVideoDlg::On_PlayerTimer);
    connect(GetMiddleHandler(), &MiddleHandler::SigIpBoardVideoFormat, this,
            &TSR_ShowVideoDlg::On_SigIpBoardVideoFormat);
}

TSR_ShowVideoDlg::~TSR_ShowVideoDlg()
{
    // The players stop before the widgets they draw into go.
    for (VideoPlayer *player : m_players)
        delete player;
    delete ui;
}

QString TSR_ShowVideoDlg::streamUrl(const QString &boardAddress, int index)
{
    return QStringLiteral("rtsp://") + boardAddress + QLatin1String(kStreams[index].path);
}

void TSR_ShowVideoDlg::translateItems()
{
    const QString texts[] = {tr("480P 高清"), tr("720P 超清"), tr("1080P 蓝光")};
    const bool blocked = ui->comboBox->blockSignals(true);
    for (int i = 0; i < 3; ++i) {
        if (i < ui->comboBox->count())
            ui->comboBox->setItemText(i, texts[i]);
        else
            ui->comboBox->addItem(texts[i]);
    }
    ui->comboBox->blockSignals(blocked);
}

void TSR_ShowVideoDlg::setControlsEnabled(bool enabled)
{
    ui->connectButton->setEnabled(enabled);
    ui->comboBox->setEnabled(enabled);
}

void TSR_ShowVideoDlg::startWait(const QString &label, int tickMs)
{
    // The label also forms the time-out message.
    m_wait->setTimeoutText(label + QStringLiteral("   ") + tr("Timeout"));
    m_wait->start(label, true, tickMs);
}

void TSR_ShowVideoDlg::ConnectVideoShow(const QString &address, bool reconnect)
{
    if (reconnect)
        m_autoReconnect = true;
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
        delete old;
    }
    setControlsEnabled(false);
    m_playerTimer->start(kGuardMs);
}

void TSR_ShowVideoDlg::OnClickedConnectBtn()
{
    bool acted = false;
    for (VideoPlayer *player : m_players) {
        const Video::State s = player->state();
        qDebug("OnClickedConnectBtn  r:%d", int(s));
        if (s == Video::Ended || s == Video::Error) {
            if (player->currentMedia()) {
                player->open(player->currentMedia());
                acted = true;
            }
        } else if (s != Video::Playing) {
            player->play();
            acted = true;
        }
    }
    if (!acted)
        return;
    setControlsEnabled(false);
    m_playerTimer->start(kGuardMs);
    if (isVisible())
        startWait(tr("Connect"), 300);
}

void TSR_ShowVideoDlg::updateProgressDialog()
{
    m_wait->updateProgressDialog();
}

void TSR_ShowVideoDlg::On_PlayerTimer()
{
    setControlsEnabled(true);
}

void TSR_ShowVideoDlg::On_Playing()
{
    qDebug("On_Playing");
    m_wait->finish();
    m_playerTimer->stop();
    setControlsEnabled(true);
}

void TSR_ShowVideoDlg::On_stateChanged() {}

void TSR_ShowVideoDlg::On_end()
{
    qDebug("On_end");
    // One retry pending at a time: streams that end together share it.
    m_reconnectTimer->start(m_reconnectMs);
}

void TSR_ShowVideoDlg::On_error()
{
    // Both streams failed: the attempt is over, the controls come back now.
    bool allFailed = true;
    for (VideoPlayer *player : m_players)
        allFailed = allFailed && player->state() == Video::Error;
    if (allFailed && m_playerTimer->isActive()) {
        m_playerTimer->stop();
        setControlsEnabled(true);
    }
    // A board that is not back yet (rebooting, cable out) is tried again
    // like an ended stream, for as long as reconnection is wanted.
    if (m_autoReconnect)
        m_reconnectTimer->start(m_reconnectMs);
}

void TSR_ShowVideoDlg::On_Reconnect()
{
    if (!m_autoReconnect)
        return;
    if (ui->connectButton->isEnabled()) {
        OnClickedConnectBtn();
        return;
    }
    // An attempt is under way: look again once it has had its time.
    m_reconnectTimer->start(m_reconnectMs);
}

void TSR_ShowVideoDlg::SetComboxIndexChange(int index)
{
    if (m_ignoreIndexChange) {
        m_ignoreIndexChange = false;
        return;
    }
    startWait(tr("切换画质"), 200);
    setControlsEnabled(false);
    for (VideoPlayer *player : m_players)
        player->stop();
    const uint8_t format = uint8_t(index);
    GetMiddleHandler()->SendCommand(&format, SEND_VIDEOFORMATCMD);
    QTimer::singleShot(m_formatRestartMs, this, &TSR_ShowVideoDlg::On_ConnectEthTimer);
}

void TSR_ShowVideoDlg::On_ConnectEthTimer()
{
    for (VideoPlayer *player : m_players)
        player->play();
    m_playerTimer->start(kGuardMs);
}

void TSR_ShowVideoDlg::On_SigIpBoardVideoFormat(int format)
{
    if (format < 0 || format >= ui->comboBox->count()) {
        qDebug("Video format %d from the board is not one of the %d qualities", format, ui->comboBox->count());
        return;
    }
    if (format != ui->comboBox->currentIndex())
        m_ignoreIndexChange = true;
    ui->comboBox->setCurrentIndex(format);
}

void TSR_ShowVideoDlg::StopVideo()
{
    m_autoReconnect = false;
    m_reconnectTimer->stop();
    qDebug("StopVideo");
    for (int i = 0; i < kPlayers; ++i) {
        if (!m_players[i]->currentMedia())
            continue;
        const Video::State s = m_players[i]->currentMedia()->state();
        qDebug("StopVideo _media playerId:%d state:%d", i, int(s));
        if (s != Video::Opening && s != Video::Stopped)
            m_players[i]->stop();
    }
}

void TSR_ShowVideoDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Style::kPageBackground);
    painter.setPen(QPen(Style::kAccent, 2));
    painter.drawRect(rect());
}

void TSR_ShowVideoDlg::resizeEvent(QResizeEvent *event)
{
    m_titleBar->resize(event->size().width(), 32);
    QDialog::resizeEvent(event);
}

void TSR_ShowVideoDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Form"));
        ui->connectButton->setText(tr("Connect"));
        m_titleBar->setLabelText(0, tr("Show Output"));
        translateItems();
    }
    QDialog::changeEvent(event);
}
