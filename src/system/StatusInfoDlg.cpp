/*
 * Shows the current processor's board versions in three labels and its supply voltages in a
 * one-column table of kVoltageCount rows. The middle handler's version and electric signals drive
 * the two refresh slots. Each slot reads the handler's current model and builds its texts with the
 * static formatters; with no current model it changes nothing. The table rows are created once in
 * the constructor, so the electric refresh only sets their text.
 */
#include "system/StatusInfoDlg.h"
#include "ui_StatusInfoDlg.h"

#include "widgets/Style.h"
#include "widgets/TitleBar.h"
#include "protocol/MiddleHandler.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QStandardItemModel>

namespace {

// Width of the single voltage column.
constexpr int kTableWidth = 800;

// Style sheet for the voltage table; alternate rows use the darker grey.
const char kTableSheet[] =
    "QTableCornerButton::section{background:rgb(64,64,64);border:5px solid rgb(64,64,64);"
    "border-radius:0px;color:red;}"
    "QHeaderView::section{background:rgb(64,64,64);border:5px solid rgb(64,64,64);"
    "border-radius:0px;color:white;}"
    "QTableView{color:white;gridline-color:black;background-color:rgb(108,108,108);"
    "alternate-background-color:rgb(64,64,64);selection-color:white;"
    "selection-background-color:rgb(77,77,77);border:2px groove gray;border-radius:0px;"
    "padding:2px 4px;}"
    "QHeaderView{color:white;font:bold 10pt;background-color:rgb(108,108,108);border:0px;"
    "border-radius:0px;min-height:20px;}";

// Version strings come padded with zero bytes; they are not shown.
QString shownText(const QString &text)
{
    // Removes every NUL, not only trailing ones: "AB" followed by two zero bytes shows as "AB".
    QString out = text;
    out.remove(QChar(0));
    return out;
}

QString boardText(const char *format, const M_VersionRecord &record)
{
    // Both numbers print as four upper-case hex digits: version1 0x12 and version2 0xAB0 give
    // "Main Board: B0012 A0AB0 ". The record's text, with zeros removed, follows the trailing
    // space only when it is not empty.
    QString line = QString::asprintf(format, unsigned(record.version1), unsigned(record.version2));
    const QString text = shownText(record.text);
    if (!text.isEmpty())
        line += text;
    return line;
}

}  // namespace

StatusInfoDlg::StatusInfoDlg(QWidget *parent)
    : QWidget(parent), ui(new Ui::StatusInfoDlg), m_table(new QStandardItemModel(kVoltageCount, 1, this))
{
    ui->setupUi(this);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->mainBoardLabel, ui->uiBoardLabel, ui->ethBoardLabel, ui->versionLabel,
                                                      ui->voltageTable})
        w->setFont(Style::font(12, 80));
    for (QLabel *label : {ui->mainBoardLabel, ui->uiBoardLabel, ui->ethBoardLabel, ui->versionLabel})
        label->setStyleSheet(QStringLiteral("color: rgb(239, 156, 0)"));
    ui->ethBoardLabel->show();

    m_table->setHorizontalHeaderItem(0, new QStandardItem(tr("Electrical state")));
    // Every row gets an empty, centred item now, so On_SigUIRefreshMachineElectric can set the
    // text without checking for missing items.
    for (int row = 0; row < kVoltageCount; ++row) {
        auto *item = new QStandardItem(QString());
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        m_table->setItem(row, 0, item);
    }
    ui->voltageTable->setModel(m_table);
    ui->voltageTable->setColumnWidth(0, kTableWidth);
    ui->voltageTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->voltageTable->setStyleSheet(QString::fromLatin1(kTableSheet));
    // All seven rows in view.
    ui->voltageTable->verticalHeader()->setDefaultSectionSize(32);
    // Rows of 32 px, plus 48 px for the header and frame: for seven rows the table is at least 272
    // px tall.
    ui->voltageTable->setMinimumHeight(32 * kVoltageCount + 48);

    m_titleBar = new TitleBar(this);
    m_titleBar->removeButtons(TitleBar::RemoveMin);
    m_titleBar->removeButtons(TitleBar::RemoveMinMax);
    // The title bar has a transparent background and cannot drag the panel.
    m_titleBar->setBackgroundColor(QColor(46, 46, 46, 0));
    m_titleBar->setMovable(false);

    MiddleHandler *engine = GetMiddleHandler();
    // Both refresh slots are driven by the handler's signals; the panel itself sends nothing.
    connect(engine, &MiddleHandler::SigUIRefreshMachineVer, this, &StatusInfoDlg::On_SigUIRefreshMachineVer);
    connect(engine, &MiddleHandler::SigUIRefreshMachineElectric, this,
            &StatusInfoDlg::On_SigUIRefreshMachineElectric);
}

StatusInfoDlg::~StatusInfoDlg()
{
    delete ui;
}

QString StatusInfoDlg::mainBoardText(const M_VersionRecord &record)
{
    return boardText("Main Board: B%04X A%04X ", record);
}

QString StatusInfoDlg::uiBoardText(const M_VersionRecord &record)
{
    return boardText("UI Board: B%04X A%04X ", record);
}

QString StatusInfoDlg::ethBoardText(uint16_t version)
{
    return QString::asprintf("Eth Board: V%04X", unsigned(version));
}

QString StatusInfoDlg::voltageText(uint16_t nominal, uint16_t measured)
{
    // The values print as signed decimals: 5000 and 4980 give "Voltage,(STD: 5000 mv),4980 mv".
    return QStringLiteral("Voltage,") + QString::asprintf("(STD: %d mv),%d mv", int(nominal), int(measured));
}

void StatusInfoDlg::On_SigUIRefreshMachineVer(VerInfo_Enum which)
{
    // Reads the handler's current model, not a model chosen by address; with none, the labels keep
    // their last text.
    const MData *model = GetMiddleHandler()->currentModel();
    if (!model)
        return;
    const M_VersionInfo &v = model->M_VersionInfo;
    // Only the board named by which is updated; any other value leaves all labels alone.
    switch (which) {
    case VER_MAIN_BOARD:
        ui->mainBoardLabel->setText(mainBoardText(v.mainBoard));
        break;
    case VER_UI_BOARD:
        ui->uiBoardLabel->setText(uiBoardText(v.uiBoard));
        break;
    case VER_ETH_BOARD:
        ui->ethBoardLabel->setText(ethBoardText(v.ethBoard));
        break;
    default:
        break;
    }
}

void StatusInfoDlg::On_SigUIRefreshMachineElectric()
{
    const MData *model = GetMiddleHandler()->currentModel();
    if (!model)
        return;
    const M_ElectricInfo &e = model->M_ElectricInfo;
    // Row r shows nominal[r] and measured[r], so both arrays must hold at least kVoltageCount
    // entries.
    for (int row = 0; row < kVoltageCount; ++row)
        m_table->item(row, 0)->setText(voltageText(e.nominal[row], e.measured[row]));
}

void StatusInfoDlg::closeEvent(QCloseEvent *event)
{
    // DlgClose is emitted for every close event, before the base handling.
    emit DlgClose();
    QWidget::closeEvent(event);
}

void StatusInfoDlg::resizeEvent(QResizeEvent *event)
{
    // The title bar spans the whole width at a fixed height of 32 px.
    m_titleBar->resize(width(), 32);
    QWidget::resizeEvent(event);
}

void StatusInfoDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_table->setHorizontalHeaderItem(0, new QStandardItem(tr("Electrical state")));
    QWidget::changeEvent(event);
}
