#include "picture/TSR_PicSetDlg.h"
#include "ui_TSR_PicSetDlg.h"

#include "app/Style.h"
#include "model/MData.h"
#include "protocol/MiddleHandler.h"

#include <QKeyEvent>
#include <QWidget>

TSR_PicSetDlg::TSR_PicSetDlg(QWidget *parent)
    : QDialog(parent), ui(new Ui::TSR_PicSetDlg)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->pushButton->setFont(Style::font(12, 80));
    ui->pushButton->setStyleSheet(QString::fromLatin1(Style::kPageButton));
    ui->tabWidget->setFont(Style::font(12, 80));
    for (int layer = 0; layer < kMosaicLayers; ++layer) {
        auto *tab = new QWidget(ui->tabWidget);
        tab->setObjectName(QString::number(layer));
        ui->tabWidget->addTab(tab, QStringLiteral("layer-%1").arg(layer + 1));
    }
    MiddleHandler *engine = GetMiddleHandler();
    connect(engine, &MiddleHandler::SigUIRefreshAllCfg, this, &TSR_PicSetDlg::On_SigUIRefreshAllCfg);
    connect(engine, &MiddleHandler::SigUIRefreshLayerData, this,
            &TSR_PicSetDlg::On_SigUIRefreshLayerData);
}

TSR_PicSetDlg::~TSR_PicSetDlg()
{
    delete ui;
}

void TSR_PicSetDlg::refreshAll()
{
    On_SigUIRefreshAllCfg();
    for (int layer = 0; layer < kMosaicLayers; ++layer)
        On_SigUIRefreshLayerData(layer);
}

void TSR_PicSetDlg::On_SigUIRefreshAllCfg()
{
    const MData *model = GetMiddleHandler()->currentModel();
    const int count = layerCountOf(model->SYSTEMWORK);
    if (count == 0)
        return;
    for (int layer = 0; layer < ui->tabWidget->count(); ++layer)
        ui->tabWidget->setTabEnabled(layer, layer < count);
}

void TSR_PicSetDlg::On_SigUIRefreshLayerData(int layer)
{
    if (layer < 0 || layer >= ui->tabWidget->count())
        return;
    const QString title = QStringLiteral("layer-%1").arg(layer + 1);
    if (ui->tabWidget->tabText(layer) != title)
        ui->tabWidget->setTabText(layer, title);
}

void TSR_PicSetDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void TSR_PicSetDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
