#include "discovery/DestinationDlg.h"
#include "ui_DestinationDlg.h"

#include "app/Style.h"

DestinationDlg::DestinationDlg(QWidget *parent)
    : QWidget(parent), ui(new Ui::DestinationDlg)
{
    ui->setupUi(this);
    setFont(Style::font(12, 80));
    ui->pushButton->setStyleSheet(QString::fromLatin1(Style::kPageButton));
    auto *all = new QWidget(ui->tabWidget);
    all->setObjectName(QStringLiteral("0"));
    ui->tabWidget->addTab(all, tr("All Destinations"));
    for (int page = 1; page <= 4; ++page) {
        auto *machinePage = new QWidget(ui->tabWidget);
        machinePage->setObjectName(QString::number(page));
        ui->tabWidget->addTab(machinePage, QStringLiteral("MACHINEPAGE-%1").arg(page));
    }
}

DestinationDlg::~DestinationDlg()
{
    delete ui;
}

void DestinationDlg::startSearch()
{
    on_pushButton_clicked();
}

void DestinationDlg::on_pushButton_clicked()
{
    emit SigSearchMachine();
}

void DestinationDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        ui->tabWidget->setTabText(0, tr("All Destinations"));
    }
    QWidget::changeEvent(event);
}
