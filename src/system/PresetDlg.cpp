#include "system/PresetDlg.h"
#include "ui_PresetDlg.h"

#include "app/Style.h"
#include "protocol/MiddleHandler.h"

PresetDlg::PresetDlg(QWidget *parent)
    : QWidget(parent), ui(new Ui::PresetDlg)
{
    ui->setupUi(this);
    const QString groupSheet = QString::fromLatin1(Style::kGroupBox) + QString::fromLatin1(Style::kLabel);
    ui->groupBox->setStyleSheet(groupSheet);
    ui->groupBox_2->setStyleSheet(groupSheet);
    ui->label->setStyleSheet(QString::fromLatin1(Style::kLabel));
    for (QPushButton *button : {ui->pushButton, ui->pushButton_2}) {
        button->setFont(Style::font(12, 80));
        button->setStyleSheet(QString::fromLatin1(Style::kPageButtonDimmedDisabled));
    }
    for (QPushButton *button : {ui->pushButton_3, ui->pushButton_4}) {
        button->setFont(Style::font(12, 80));
        button->setStyleSheet(QString::fromLatin1(Style::kPageButtonPlain));
    }
    ui->groupBox->setFont(Style::font(12, 80));
    ui->groupBox_2->setFont(Style::font(12, 80));
    ui->groupBox->setMinimumHeight(260);
    ui->groupBox_2->setMinimumHeight(180);
    On_SigUIRefreshAllCfg();
    connect(GetMiddleHandler(), &MiddleHandler::SigUIRefreshAllCfg, this,
            &PresetDlg::On_SigUIRefreshAllCfg);
}

PresetDlg::~PresetDlg()
{
    delete ui;
}

void PresetDlg::showSourceChoice(int mode)
{
    const bool switcher = mode == SWITCHER_MODE;
    ui->label->setVisible(switcher);
    ui->pushButton->setVisible(switcher);
    ui->pushButton_2->setVisible(switcher);
}

void PresetDlg::On_sigSysWorkModeChange(SystemWorkingMode mode)
{
    showSourceChoice(mode);
}

void PresetDlg::On_SigUIRefreshAllCfg()
{
    showSourceChoice(GetMiddleHandler()->currentModel()->SYSTEMWORK);
}

void PresetDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
