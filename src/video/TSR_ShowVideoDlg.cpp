#include "video/TSR_ShowVideoDlg.h"
#include "ui_TSR_ShowVideoDlg.h"

#include "app/Style.h"
#include "app/TitleBar.h"

#include <QPainter>
#include <QResizeEvent>

TSR_ShowVideoDlg::TSR_ShowVideoDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::TSR_ShowVideoDlg)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TSR_ShowVideoDlg"));
    setWindowFlags(Qt::FramelessWindowHint);
    const QFont font = Style::font(12, 80);
    ui->comboBox->setFont(font);
    ui->connectButton->setFont(font);
    ui->connectButton->setStyleSheet(QString::fromLatin1(Style::kPageButton));
    ui->comboBox->setStyleSheet(QStringLiteral(
        "QComboBox{border:1px solid gray;color:rgb(239,156,0);background-color:rgb(64,64,64);}"
        "QComboBox QAbstractItemView{background-color:rgb(239,156,0);color:rgb(16,16,16);"
        "selection-background-color:#101010;selection-color:#D7FDBD;}"
        "QComboBox::drop-down{subcontrol-origin:padding;subcontrol-position:top right;width:16px;"
        "border-left:2px solid darkgray;border-top-right-radius:3px;border-bottom-right-radius:3px;}"
        "QComboBox::down-arrow{image:url(:/res/Image/downarrow.png);}"));
    translateItems();

    m_titleBar = new TitleBar(this);
    m_titleBar->setTitleIcon(QStringLiteral(":/TESSARO.ico"));
    m_titleBar->setLabelText(0, tr("Show Output"));
    m_titleBar->removeButtons(TitleBar::RemoveMin);
    m_titleBar->setBackgroundColor(Style::kTitleBackground);
}

TSR_ShowVideoDlg::~TSR_ShowVideoDlg()
{
    delete ui;
}

void TSR_ShowVideoDlg::translateItems()
{
    const QString texts[] = {tr("480P 高清"), tr("720P 超清"), tr("1080P 蓝光")};
    for (int i = 0; i < 3; ++i) {
        if (i < ui->comboBox->count())
            ui->comboBox->setItemText(i, texts[i]);
        else
            ui->comboBox->addItem(texts[i]);
    }
}

void TSR_ShowVideoDlg::ConnectVideoShow(const QString &address, bool reconnect)
{
    if (reconnect)
        m_autoReconnect = true;
    qDebug("ConnectVideoShow EthIp:%s", qPrintable(address));
    if (address.isEmpty())
        return;
    m_boardAddress = address;
}

void TSR_ShowVideoDlg::StopVideo()
{
    m_autoReconnect = false;
    qDebug("StopVideo");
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
