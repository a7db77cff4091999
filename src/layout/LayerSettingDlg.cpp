#include "layout/LayerSettingDlg.h"
#include "ui_LayerSettingDlg.h"

#include <QComboBox>
#include <QStandardItemModel>

LayerSettingDlg::LayerSettingDlg(QWidget *parent) : QWidget(parent), ui(new Ui::LayerSettingDlg)
{
    ui->setupUi(this);
    // Input list: low byte the input (0-5, tiles 6-7), high byte the half.
    for (int i = 0; i < 8; ++i) {
        const QString text = i < 6 ? QString::asprintf("Input %d", i + 1)
                                   : QString::asprintf("Tile %d", i - 5);
        ui->comboBox->addItem(text, i);
    }
}

LayerSettingDlg::~LayerSettingDlg() { delete ui; }

QComboBox *LayerSettingDlg::inputList() const { return ui->comboBox; }

void LayerSettingDlg::sendDurationTwice() {}

void LayerSettingDlg::On_SigClickLayerCell(int layer) { m_currentLayer = layer; }
void LayerSettingDlg::On_SigMouseMoveLayerCell(QRect) {}
void LayerSettingDlg::On_SigLayerCellOnOff(int, bool) {}
void LayerSettingDlg::On_SigLayerInputSrcChange(int, int, int) {}
void LayerSettingDlg::On_SigOuputLayout() {}
void LayerSettingDlg::On_SigChangeInputSubSrc(int, int) {}

void LayerSettingDlg::SetInputEnable(int input, bool enable)
{
    auto *model = qobject_cast<QStandardItemModel *>(ui->comboBox->model());
    if (!model)
        return;
    for (int row = 0; row < ui->comboBox->count(); ++row) {
        if ((ui->comboBox->itemData(row).toInt() & 0xff) != input)
            continue;
        if (QStandardItem *item = model->item(row))
            item->setFlags(enable ? (Qt::ItemIsSelectable | Qt::ItemIsEnabled) : Qt::NoItemFlags);
    }
}

void LayerSettingDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}
