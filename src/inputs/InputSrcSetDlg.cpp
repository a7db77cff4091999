#include "inputs/InputSrcSetDlg.h"
#include "ui_InputSrcSetDlg.h"

#include "app/Style.h"
#include "model/MData.h"
#include "protocol/MiddleHandler.h"

#include <QLabel>

namespace {
const char *const kCellSheet =
    "QLabel{background-color:#242424;color:rgb(235,235,235);border:1px solid rgb(90,90,90);"
    "border-radius:4px;padding:4px;}";
const char *const kSelectedCellSheet =
    "QLabel{background-color:#242424;color:rgb(239,156,0);border:2px solid rgb(239,156,0);"
    "border-radius:4px;padding:4px;}";
} // namespace

InputSrcSetDlg::InputSrcSetDlg(QWidget *parent)
    : QWidget(parent), ui(new Ui::InputSrcSetDlg)
{
    ui->setupUi(this);
    const QList<QPushButton *> buttons = {ui->pushButton,   ui->pushButton_2, ui->pushButton_3,
                                          ui->pushButton_4, ui->pushButton_5, ui->pushButton_6,
                                          ui->pushButton_7};
    for (QPushButton *button : buttons) {
        button->setFont(Style::font(12, 80));
        button->setStyleSheet(QString::fromLatin1(Style::kPageButton));
    }
    for (int cell = 0; cell < kCellCount; ++cell) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("cell%1").arg(cell));
        label->setFont(Style::font(12, 80));
        label->setMinimumHeight(40);
        label->setStyleSheet(QString::fromLatin1(kCellSheet));
        ui->cellLayout->addWidget(label);
        m_cells.append(label);
    }
    On_SigUIRefreshInputCfg();
    connect(GetMiddleHandler(), &MiddleHandler::SigUIRefreshInputCfg, this,
            &InputSrcSetDlg::On_SigUIRefreshInputCfg);
}

InputSrcSetDlg::~InputSrcSetDlg()
{
    delete ui;
}

QString InputSrcSetDlg::cellCaption(int cell) const
{
    QString caption = cell < kInputCount ? QStringLiteral("Input %1").arg(cell + 1)
                                         : tr("Tile %1").arg(cell - kInputCount + 1);
    if (!m_names[cell].isEmpty())
        caption += QStringLiteral("  ") + m_names[cell];
    return caption;
}

void InputSrcSetDlg::setCompactMode()
{
    m_compact = true;
    const QList<QPushButton *> buttons = {ui->pushButton,   ui->pushButton_2, ui->pushButton_3,
                                          ui->pushButton_4, ui->pushButton_5, ui->pushButton_6,
                                          ui->pushButton_7};
    for (QPushButton *button : buttons)
        button->hide();
}

void InputSrcSetDlg::setCellRenameText(int cell, const QString &name)
{
    if (cell < 0 || cell >= kCellCount)
        return;
    m_names[cell] = name;
    m_cells[cell]->setText(cellCaption(cell));
}

QString InputSrcSetDlg::cellRenameText(int cell) const
{
    return (cell >= 0 && cell < kCellCount) ? m_names[cell] : QString();
}

void InputSrcSetDlg::refreshCropView()
{
    // The crop dialog arrives with the input page's sub-dialogs.
}

void InputSrcSetDlg::OnClickCell(int cell, int /*area*/)
{
    m_selectedCell = cell;
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setStyleSheet(QString::fromLatin1(i == cell ? kSelectedCellSheet : kCellSheet));
}

void InputSrcSetDlg::On_SigRenameInputSrc(int cell, QString name)
{
    emit SigRenameInputSrc(cell, name);
    MData *model = GetMiddleHandler()->currentModel();
    if (cell >= 0 && cell < kInputCount)
        model->M_InputPortCfg[cell].INPUTRENAME = name;
    else if (cell >= kInputCount && cell < kCellCount)
        model->M_InputTileCfg[cell - kInputCount].INPUTRENAME = name;
}

void InputSrcSetDlg::On_SigRenameToInputSrc(int cell, QString name)
{
    setCellRenameText(cell, name);
}

void InputSrcSetDlg::On_SigUIRefreshInputCfg()
{
    const MData *model = GetMiddleHandler()->currentModel();
    for (int cell = 0; cell < kCellCount; ++cell) {
        m_names[cell] = cell < kInputCount ? model->M_InputPortCfg[cell].INPUTRENAME
                                           : model->M_InputTileCfg[cell - kInputCount].INPUTRENAME;
        m_cells[cell]->setText(cellCaption(cell));
    }
}

void InputSrcSetDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        for (int cell = 0; cell < kCellCount; ++cell)
            m_cells[cell]->setText(cellCaption(cell));
    }
    QWidget::changeEvent(event);
}
