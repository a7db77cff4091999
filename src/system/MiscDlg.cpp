#include "system/MiscDlg.h"
#include "ui_MiscDlg.h"

#include "app/CustomMsgBox.h"
#include "app/ProgressWait.h"
#include "app/Style.h"
#include "protocol/MiddleHandler.h"
#include "video/EthBoardUpgrade.h"

#include <QFileDialog>
#include <QProgressDialog>

MiscDlg::MiscDlg(QWidget *parent)
    : QWidget(parent), ui(new Ui::MiscDlg)
{
    ui->setupUi(this);
    const QString groupSheet = QString::fromLatin1(Style::kGroupBox) + QString::fromLatin1(Style::kLabel);
    for (QGroupBox *group : {ui->groupBox_4, ui->groupBox_6}) {
        group->setStyleSheet(groupSheet);
        group->setFont(Style::font(12, 80));
    }
    for (QPushButton *button : {ui->pushButton_11, ui->pushButton_12, ui->pushButton_13,
                                ui->pushButton_19, ui->pushButton_20}) {
        button->setFont(Style::font(12, 80));
        button->setStyleSheet(QString::fromLatin1(Style::kPageButtonGreyOffDisabled));
    }
    setEthBoardAddress(QString());
    connect(GetMiddleHandler(), &MiddleHandler::SigUIRefreshAllCfg, this,
            &MiscDlg::On_SigUIRefreshAllCfg);

    m_upgrade = new EthBoardUpgrade(GetMiddleHandler()->tcpClient(), this);
    m_upgradeWait = new ProgressWait(this);
    connect(m_upgrade, &EthBoardUpgrade::progress, this, &MiscDlg::On_UpgradeProgress);
    connect(m_upgrade, &EthBoardUpgrade::finished, this, &MiscDlg::On_UpgradeFinished);
    connect(this, &MiscDlg::SigUpgradeMessage, this, &MiscDlg::On_SigUpgradeMessage);
}

MiscDlg::~MiscDlg()
{
    // Ends a transfer under way at once and joins the worker.
    delete m_upgrade;
    delete ui;
}

void MiscDlg::setEthBoardAddress(const QString &address)
{
    m_ethBoardAddress = address;
    ui->groupBox_6->setEnabled(!address.isEmpty());
}

void MiscDlg::On_SigUIRefreshAllCfg()
{
}

void MiscDlg::on_pushButton_11_clicked()
{
    emit sigLanguageChange(LANGUAGE_ENGLISH);
}

void MiscDlg::on_pushButton_12_clicked()
{
    emit sigLanguageChange(LANGUAGE_CHINESE);
}

void MiscDlg::on_pushButton_13_clicked()
{
    emit sigLanguageChange(LANGUAGE_CHINESE_TRAD);
}

void MiscDlg::on_pushButton_19_clicked()
{
    emit sigVideoShow();
}

void MiscDlg::on_pushButton_20_clicked()
{
    if (m_upgrade->isBusy()) {
        qDebug("Eth board upgrade: refused, a transfer is running");
        auto *box = new CustomMsgBox(this, tr("Tips"),
                                     tr("An upgrade is already running. Wait for its result."));
        box->setAttribute(Qt::WA_DeleteOnClose);
        return;
    }
    const QString path = QFileDialog::getOpenFileName(this, tr("Open File"), QString(),
                                                      tr("Config Files (*.gz)"));
    if (path.isEmpty())
        return;
    if (!m_upgrade->request(path, GetMiddleHandler()->ethBoardIP()))
        return;
    m_upgradeMessage.clear();
    m_upgradeWait->start(tr("Upgrade Eth Output Video"), false, 0);
    m_upgradeWait->dialog()->show();
}

void MiscDlg::On_UpgradeProgress(qint64 sent, qint64 total)
{
    QProgressDialog *dialog = m_upgradeWait->dialog();
    if (!dialog->wasCanceled() && total > 0)
        dialog->setValue(int(std::min<qint64>(sent * 100 / total, ProgressWait::kTicks - 1)));
}

void MiscDlg::On_UpgradeFinished(int result, qint64 sent, qint64 total, QString detail)
{
    m_upgradeWait->finish();
    emit SigUpgradeMessage(EthBoardUpgrade::resultText(result, sent, total, detail));
}

void MiscDlg::On_SigUpgradeMessage(QString message)
{
    m_upgradeMessage = message;
    auto *box = new CustomMsgBox(this, tr("Tips"), message);
    box->setAttribute(Qt::WA_DeleteOnClose);
}

void MiscDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
