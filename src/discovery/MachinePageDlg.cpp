/*
 * A machine page shows one card per processor, keyed by MAC address. Search reports create or
 * update cards, heartbeats (HPS events) keep them on-line, and a new search clears them. Only the
 * all page reads a machine: automatically for the first one found, on a confirmed click, and again
 * when the selected machine returns from silence. Group pages show tick buttons and pass ticks up
 * as IP addresses. An IP-to-cards index is rebuilt lazily whenever m_cellIndexStale is set by an
 * addition, a removal or an IP change.
 */
#include "discovery/MachinePageDlg.h"

#include "ui_MachinePageDlg.h"

#include "widgets/CustomMsgBox.h"
#include "widgets/ProgressWait.h"
#include "widgets/Style.h"
#include "discovery/MachineCell.h"
#include "protocol/MiddleHandler.h"
#include "model/Dimensions.h"

#include <QEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>

namespace {

const char *const kScrollAreaStyle =
    "QScrollArea    {    border:0;    background:rgb(64,64,71);    }"
    "QScrollBar:horizontal{height:12px;background:rgb(46,46,46);margin:0px;border:0px;}"
    "QScrollBar::handle:horizontal{background:rgb(239,156,0);min-width:20px;border-radius:4px;}"
    "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0px;}"
    "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:none;}";

// fitWidthToCells counts this gap between cards, so it must stay the row's spacing.
constexpr int kCellSpacing = 20;

} // namespace

MachinePageDlg::MachinePageDlg(bool isAllPage, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MachinePageDlg)
    , m_isAllPage(isAllPage)
{
    ui->setupUi(this);
    ui->cellScrollArea->setStyleSheet(kScrollAreaStyle);
    ui->cellStrip->setStyleSheet("background-color:rgb(64,64,71)");
    ui->cellRow->setSpacing(kCellSpacing);

    // Kept from the page's first design; it has nothing to do.
    m_confirmButton = new QPushButton(tr("Confirm"), this);
    m_confirmButton->setStyleSheet(Style::kPageButton);
    m_confirmButton->hide();
    connect(m_confirmButton, &QPushButton::clicked, this, &MachinePageDlg::OnClickedConfirmBtn);

    m_progress = new ProgressWait(this);
    // Unlike the search wait, this wait has a time-out text.
    m_progress->setTimeoutText(tr("Inquire Machine Data Timeout."));
}

MachinePageDlg::~MachinePageDlg()
{
    // The cells go with the page's children, after the list is gone.
    for (MachineCell *cell : m_cells)
        disconnect(cell, nullptr, this, nullptr);
    delete ui;
}

MachineCell *MachinePageDlg::cellByIP(const QString &ip) const
{
    // Returns the first match, though several cells may share an IP.
    for (MachineCell *cell : m_cells)
        if (cell->ip() == ip)
            return cell;
    return nullptr;
}

const QVector<MachineCell *> &MachinePageDlg::cellsWithIP(const QString &ip)
{
    // Rebuilt only after a cell was added, removed or changed IP; each of those sets
    // m_cellIndexStale.
    if (m_cellIndexStale) {
        m_cellsByIP.clear();
        for (MachineCell *cell : qAsConst(m_cells))
            m_cellsByIP[cell->ip()].append(cell);
        m_cellIndexStale = false;
    }
    // A static empty vector lets a miss also return a reference.
    static const QVector<MachineCell *> none;
    const auto it = m_cellsByIP.constFind(ip);
    return it == m_cellsByIP.constEnd() ? none : *it;
}

MachineCell *MachinePageDlg::cellByMac(const QString &macText) const
{
    for (MachineCell *cell : m_cells)
        if (cell->macText() == macText)
            return cell;
    return nullptr;
}

void MachinePageDlg::selectCellsWithIP(const QString &ip)
{
    for (MachineCell *cell : m_cells)
        cell->setSelected(cell->ip() == ip);
}

void MachinePageDlg::startProgress(const QString &text, bool run)
{
    m_progress->start(text, run, kInquireTickMs);
}

void MachinePageDlg::updateProgressDialog()
{
    m_progress->updateProgressDialog();
}

void MachinePageDlg::On_SigUIRefreshRequstCmdEnd()
{
    m_progress->finish();
}

void MachinePageDlg::OnClickedConfirmBtn()
{
}

void MachinePageDlg::On_MachineIpEvent(QString ip, BYTE *mac, QString boardIp)
{
    // Reports without an IP or MAC are ignored; mac must hold six bytes.
    if (ip.isEmpty() || !mac)
        return;
    qDebug("IPAddr:%s,MACAddr:%2X-%2X-%2X-%2X-%2X-%2X,EthIP:%s", qPrintable(ip), mac[0], mac[1],
           mac[2], mac[3], mac[4], mac[5], qPrintable(boardIp));
    const QString macText = QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1],
                                              mac[2], mac[3], mac[4], mac[5]);
    if (MachineCell *cell = cellByMac(macText)) {
        // A chosen machine that announces its return is read again, as if
        // its first heartbeat had come.
        if (m_isAllPage && cell->isSelected() && !cell->isOnLine())
            inquireAgain(cell);
        // The off-line test above has to come before this call, which marks the cell on-line.
        cell->setOnLine(true);
        // An IP change makes the IP index stale.
        if (cell->ip() != ip)
            m_cellIndexStale = true;
        cell->setIP(ip);
        cell->setBoardIP(boardIp);
        fitWidthToCells();
        return;
    }

    auto *cell = new MachineCell(ui->cellStrip);
    cell->setCheckVisible(!m_isAllPage);
    cell->setIP(ip);
    cell->setBoardIP(boardIp);
    cell->setMacText(macText);
    // Names count the cards now on the page: the third found is "Q7200-3", and numbering restarts
    // after a search clears the page.
    cell->setName(QString::asprintf("%s-%d", "Q7200", int(m_cells.size()) + 1));
    connect(cell, &MachineCell::sigClickMachineCell, this, &MachinePageDlg::On_sigClickMachineCell);
    connect(cell, &MachineCell::sigMachineOnOffLine, this, &MachinePageDlg::On_sigMachineOnOffLine);
    connect(cell, &MachineCell::sigMachineCheck, this, &MachinePageDlg::On_sigMachineCheck);
    // A card deletes itself on close, so its removal is tracked here whatever closed it.
    connect(cell, &QObject::destroyed, this, [this, cell] {
        m_cells.removeAll(cell);
        m_cellIndexStale = true;
    });
    m_cells.append(cell);
    m_cellIndexStale = true;
    // Before the trailing spacer, so the row grows from the left.
    ui->cellRow->insertWidget(ui->cellRow->count() - 1, cell, 0, Qt::AlignTop);
    // While the operator works on an off-line project, a machine found is
    // only listed: it is read when the operator chooses it.
    const bool first = m_cells.size() == 1 && !GetMiddleHandler()->isOfflineDesign();
    // At most the first card of a page is selected, and none during off-line design.
    cell->setSelected(first);
    // The first state goes through setOnLine, which starts the silence watch and emits a state
    // change that reaches the main window only if the card is selected.
    cell->setOnLine(true);
    cell->show();

    // Only the all page inquires, so five pages finding the same machine cause one inquiry.
    if (m_isAllPage && first)
        automaticInquiry(cell);
    fitWidthToCells();
}

void MachinePageDlg::automaticInquiry(MachineCell *cell)
{
    MiddleHandler *handler = GetMiddleHandler();
    const QString ip = cell->ip();
    // sigInquireMachineData goes out before the commands so the other pages select the same IP
    // first.
    emit sigInquireMachineData(ip);
    handler->selectMachine(ip);
    handler->pointCommandChannelAt(ip);
    handler->openCommandChannel();
    if (!cell->boardIP().isEmpty())
        emit sigConnectEthBoard(cell->boardIP());
    // The progress ends when the handler signals the end of the refresh
    // (On_SigUIRefreshRequstCmdEnd).
    handler->SendCommand(nullptr, SEND_INQUIREALLCMD, nullptr, QString());
    handler->SendCommand(nullptr, SEND_SETTIMECMD, nullptr, QString());
    startProgress(tr("Inquire Machine Data."), true);
}

void MachinePageDlg::inquireAgain(MachineCell *cell)
{
    // A chosen machine is back: read it again from scratch.
    if (!cell->boardIP().isEmpty())
        emit sigConnectEthBoard(cell->boardIP());
    // Only the board link and the full inquiry are repeated; channel setup and the set-time
    // command are not sent again.
    GetMiddleHandler()->SendCommand(nullptr, SEND_INQUIREALLCMD, nullptr, QString());
    startProgress(tr("Inquire Machine Data."), true);
}

void MachinePageDlg::On_sigClickMachineCell(MachineCell *cell)
{
    // A card no longer on this page is ignored.
    if (!cell || !m_cells.contains(cell))
        return;
    CustomMsgBox box(this, tr("Tips"), tr("Inquire The Machine Data?"),
                     QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // exec() runs a nested event loop in which searches and heartbeats keep arriving.
    if (box.exec() != QDialogButtonBox::Ok)
        return;
    // The cell may have gone with a new search while the question was open.
    if (!m_cells.contains(cell))
        return;

    MiddleHandler *handler = GetMiddleHandler();
    const QString ip = cell->ip();
    emit sigInquireMachineData(ip);
    handler->selectMachine(ip);
    handler->pointCommandChannelAt(ip);
    handler->openCommandChannel(true);
    // A click sends the host-IP command before the inquiry; the automatic inquiry does not.
    handler->SendCommand(nullptr, SEND_HOSTIPCMD, nullptr, QString());
    handler->SendCommand(nullptr, SEND_INQUIREALLCMD, nullptr, QString());
    startProgress(tr("Inquire Machine Data."), true);
    for (MachineCell *other : m_cells)
        other->setSelected(other == cell);
}

void MachinePageDlg::On_sigMachineCheck(MachineCell *cell, bool checked)
{
    if (cell)
        emit sigGroupCheckMachineIp(cell->ip(), checked);
}

void MachinePageDlg::On_sigMachineOnOffLine(bool online)
{
    // The main window's link icon and the video preview follow the machine
    // being worked on: another machine going silent says nothing about it.
    auto *cell = qobject_cast<MachineCell *>(sender());
    // A call not sent by a card is passed on unfiltered.
    if (cell && !cell->isSelected())
        return;
    emit sigMachineOnOffLine(online);
}

void MachinePageDlg::On_sigHpsEvent(QString ip)
{
    // Copied, so later rebuilds of the index during the loops cannot affect them.
    const QVector<MachineCell *> beating = cellsWithIP(ip);
    if (m_isAllPage) {
        // Every returning card is found before any is set on-line by the loop below.
        for (MachineCell *cell : beating)
            if (cell->isSelected() && !cell->isOnLine())
                inquireAgain(cell);
    }
    for (MachineCell *cell : beating)
        cell->setOnLine(true);
}

void MachinePageDlg::On_SigSearchMachine()
{
    // The list is emptied before the cards close, so their destroyed handlers find nothing left to
    // remove.
    const QList<MachineCell *> cells = m_cells;
    m_cells.clear();
    m_cellIndexStale = true;
    for (MachineCell *cell : cells) {
        ui->cellRow->removeWidget(cell);
        cell->close();  // deleted on close
    }
    fitWidthToCells();
}

void MachinePageDlg::fitWidthToCells()
{
    const int n = int(m_cells.size());
    const QMargins m = ui->cellRow->contentsMargins();
    // E.g. three cards with margins of 9 each: 18 + 3 × kMachineCellWidth + 2 × 20.
    const int width = m.left() + m.right() + n * Dimensions::kMachineCellWidth + (n > 0 ? (n - 1) * kCellSpacing : 0);
    ui->cellStrip->setMinimumWidth(width);
}

void MachinePageDlg::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The page fills its own dark background before the base paint.
    painter.fillRect(rect(), QColor(16, 16, 16));
    QWidget::paintEvent(event);
}

void MachinePageDlg::changeEvent(QEvent *event)
{
    // Texts set in code are set again in the new language.
    if (event->type() == QEvent::LanguageChange) {
        m_confirmButton->setText(tr("Confirm"));
        m_progress->setTimeoutText(tr("Inquire Machine Data Timeout."));
    }
    QWidget::changeEvent(event);
}
