#include "system/MiscDlg.h"
#include "ui_MiscDlg.h"

#include "app/Style.h"
#include "protocol/MiddleHandler.h"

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
}

MiscDlg::~MiscDlg()
{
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

void MiscDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
