/*
 * The COMM. page searches for processors one local adapter at a time and keeps the take groups. A
 * click or startSearch lists the adapters, and searchAdapter opens the handler's search, clears
 * every page and, after a short delay, sends the search frame. A repeating per-adapter timer then
 * moves on to the next adapter until the list ends, while any machine report ends the whole search
 * at once. Group tick lists live at file scope and are shared by every instance. A tab change or a
 * tick publishes the current group's list to the handler.
 */
#include "discovery/DestinationDlg.h"

#include "ui_DestinationDlg.h"

#include "widgets/ProgressWait.h"
#include "widgets/Style.h"
#include "discovery/MachinePageDlg.h"
#include "protocol/MiddleHandler.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QProgressDialog>
#include <QTabBar>
#include <QTimer>

namespace {

const char *const kTabStyle =
    "QTabWidget::pane{border:2px solid rgb(239,156,0);border-radius:5px;top:-2px;}"
    "QTabBar::tab{background:rgb(46,46,46);color:rgb(235,235,235);min-width:160px;"
    "min-height:30px;padding:2px 10px;border:1px solid rgb(64,64,64);"
    "border-top-left-radius:5px;border-top-right-radius:5px;}"
    "QTabBar::tab:selected{background:rgb(239,156,0);color:rgb(16,16,16);}"
    "QTabBar::tab:disabled{color:rgb(128,128,128);}";

// One byte per ticked machine, the last octet of its IP; index is page number minus one, so pages
// 1-4 hold groups 0-3.
QByteArray g_groupMembers[DestinationDlg::kPageCount - 1];
// -1 while "All Destinations" is shown.
int g_currentGroup = -1;

} // namespace

QByteArray DestinationDlg::groupMembers(int group)
{
    // Any out-of-range group, -1 included, gives an empty list instead of indexing the array.
    return group >= 0 && group < kPageCount - 1 ? g_groupMembers[group] : QByteArray();
}

int DestinationDlg::currentGroupIndex()
{
    return g_currentGroup;
}

void DestinationDlg::publishCurrentGroup()
{
    // With no group selected an empty list is published.
    GetMiddleHandler()->setMultiTakeMembers(groupMembers(g_currentGroup));
}

DestinationDlg::DestinationDlg(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DestinationDlg)
    , m_searchTimer(new QTimer(this))
    , m_searchDelay(new QTimer(this))
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(Style::font(12, 80));
    ui->machineTabs->setStyleSheet(kTabStyle);
    ui->searchButton->setStyleSheet(QString::fromLatin1(Style::kPageButton));
    ui->searchButton->setText(tr("Search Destinations"));

    MiddleHandler *handler = GetMiddleHandler();
    // The dialog hears of every report before the pages: a report ends the
    // search whatever the pages do with it.
    connect(handler, &MiddleHandler::SigMachineIPEvent, this, &DestinationDlg::On_MachineIpEvent);
    for (int index = 0; index < kPageCount; ++index) {
        auto *page = new MachinePageDlg(index == 0, ui->machineTabs);
        // The page number is kept as the object name; On_sigGroupCheckMachineIp reads it back
        // through sender() to find the group.
        page->setObjectName(QString::number(index));
        m_pages.append(page);
        ui->machineTabs->addTab(page, index == 0 ? tr("All Destinations")
                                               : tr("MACHINEPAGE-%1").arg(index));
        connect(page, &MachinePageDlg::sigMachineOnOffLine, this,
                &DestinationDlg::On_sigMachineOnOffLine);
        connect(page, &MachinePageDlg::sigInquireMachineData, this,
                &DestinationDlg::On_sigInquireMachineData);
        connect(page, &MachinePageDlg::sigGroupCheckMachineIp, this,
                &DestinationDlg::On_sigGroupCheckMachineIp);
        connect(page, &MachinePageDlg::sigConnectEthBoard, this,
                &DestinationDlg::On_sigConnectEthBoard);
        // Each search signal makes every page drop its cells.
        connect(this, &DestinationDlg::SigSearchMachine, page, &MachinePageDlg::On_SigSearchMachine);
        connect(handler, &MiddleHandler::SigMachineIPEvent, page, &MachinePageDlg::On_MachineIpEvent);
        connect(handler, &MiddleHandler::SigHpsEvent, page, &MachinePageDlg::On_sigHpsEvent);
        connect(handler, &MiddleHandler::SigUIRefreshRequstCmdEnd, page,
                &MachinePageDlg::On_SigUIRefreshRequstCmdEnd);
    }
    // Group tabs start disabled unless the handler already lists more than one processor.
    enableGroupTabs();
    connect(ui->machineTabs, &QTabWidget::currentChanged, this, &DestinationDlg::On_tabWidgetChanged);

    // Coarse timers may fire up to 5 % early: an adapter is searched for 4 s.
    m_searchTimer->setTimerType(Qt::PreciseTimer);
    m_searchDelay->setTimerType(Qt::PreciseTimer);
    // The delay fires once per adapter; the repeating timer is stopped only after the last adapter
    // or by a machine report.
    m_searchDelay->setSingleShot(true);
    connect(m_searchDelay, &QTimer::timeout, this, &DestinationDlg::On_InquireTimer);
    connect(m_searchTimer, &QTimer::timeout, this, &DestinationDlg::On_SearchTimeOut);

    // The search ends by itself: its wait has no time-out text, so the last
    // tick closes it without a message.
    m_progress = new ProgressWait(this);
    m_progress->dialog()->setLabelText(tr("Search Machine..."));
    m_progress->dialog()->setCancelButtonText(tr("Cancel"));
}

DestinationDlg::~DestinationDlg()
{
    delete ui;
}

MachinePageDlg *DestinationDlg::page(int index) const
{
    // QList::value gives nullptr for an index outside 0-4.
    return m_pages.value(index, nullptr);
}

bool DestinationDlg::isSearching() const
{
    // The single-shot delay counts too, so the search is running from searchAdapter until the
    // repeating timer is stopped.
    return m_searchTimer->isActive() || m_searchDelay->isActive();
}

QStringList DestinationDlg::localAdapterAddresses()
{
    QStringList addresses;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        const QString text = address.toString();
        if (text == QLatin1String("127.0.0.1"))
            continue;
        addresses.append(text);
    }
    // With no other IPv4 address the loopback is searched, so m_adapters never ends up empty and
    // cursor 0 is always valid.
    if (addresses.isEmpty())
        addresses.append(QStringLiteral("127.0.0.1"));
    return addresses;
}

void DestinationDlg::startSearch()
{
    on_searchButton_clicked();
}

void DestinationDlg::on_searchButton_clicked()
{
    // A click during a running search starts over from the first adapter of a fresh list.
    m_adapters = localAdapterAddresses();
    m_cursor = 0;
    searchAdapter();
}

void DestinationDlg::searchAdapter()
{
    const QString adapter = m_adapters.value(m_cursor);
    qDebug("Search adapter %d of %d: %s", m_cursor + 1, int(m_adapters.size()),
           qPrintable(adapter));
    // The handler opens the search on this adapter first; the frame itself waits kSearchDelayMs
    // (500 ms) in On_InquireTimer.
    GetMiddleHandler()->beginSearch(adapter, kSearchLocalPort);
    emit SigSearchMachine();
    m_searchDelay->start(kSearchDelayMs);
    // Restarting the repeating timer gives each adapter a full 4000 ms.
    m_searchTimer->start(kSearchPerAdapterMs);
    m_progress->start(tr("Search Machine..."), true, kProgressTickMs);
}

void DestinationDlg::On_InquireTimer()
{
    const QString adapter = m_adapters.value(m_cursor);
    const QStringList parts = adapter.split(QLatin1Char('.'));
    uint8_t octets[4] = {};
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        octets[i] = uint8_t(parts.at(i).toUInt());
    MiddleHandler *handler = GetMiddleHandler();
    handler->SendCommand(octets, SEND_SEARCHCMD, nullptr, QString());
    handler->setSearchAdapterIp(adapter);
}

void DestinationDlg::On_SearchTimeOut()
{
    // With two adapters, the first tick (4 s) searches the second and the second tick (8 s) stops
    // the timer and closes the progress.
    ++m_cursor;
    if (m_cursor >= m_adapters.size()) {
        m_searchTimer->stop();
        finishProgress();
        return;
    }
    searchAdapter();
}

void DestinationDlg::updateProgressDialog()
{
    m_progress->updateProgressDialog();
}

void DestinationDlg::finishProgress()
{
    m_progress->finish();
}

int DestinationDlg::progressCount() const
{
    return m_progress->count();
}

// Any non-empty report ends the search even with adapters left, and rechecks whether group tabs
// may be enabled.
void DestinationDlg::On_MachineIpEvent(QString ip, BYTE *mac, QString boardIp)
{
    Q_UNUSED(mac)
    Q_UNUSED(boardIp)
    if (ip.isEmpty())
        return;
    m_searchTimer->stop();
    finishProgress();
    enableGroupTabs();
}

void DestinationDlg::enableGroupTabs()
{
    // Groups make sense only with more than one processor; an Ethernet-output
    // board is part of its processor, not a machine of its own.
    int processors = 0;
    for (const MachineEntry &entry : GetMiddleHandler()->machineList())
        if (!entry.isEthBoard)
            ++processors;
    // Tabs 1-4 are enabled or disabled together: enabled only with two or more processors.
    for (int index = 1; index < kPageCount; ++index)
        ui->machineTabs->setTabEnabled(index, processors > 1);
}

void DestinationDlg::On_sigMachineOnOffLine(bool online)
{
    emit sigMachineOnOffLine(online);
}

void DestinationDlg::On_sigConnectEthBoard(QString boardIp)
{
    emit sigConnectEthBoard(boardIp);
}

void DestinationDlg::On_sigInquireMachineData(QString ip)
{
    // The main window hears of the choice first; then every page but the sender highlights the
    // cells with this IP.
    emit sigInquireMachineData();
    QObject *origin = sender();
    for (MachinePageDlg *page : m_pages)
        if (page != origin)
            page->selectCellsWithIP(ip);
}

void DestinationDlg::On_sigGroupCheckMachineIp(QString ip, bool checked)
{
    QObject *origin = sender();
    // Only a page's signal does anything: a direct call has no sender.
    if (!origin)
        return;
    bool ok = false;
    const int pageNumber = origin->objectName().toInt(&ok);
    // Only pages 1-4 hold groups; page 0 and senders without a number are ignored.
    if (!ok || pageNumber < 1 || pageNumber > kPageCount - 1)
        return;
    bool octetOk = false;
    const uint octet = ip.section(QLatin1Char('.'), -1).toUInt(&octetOk);
    if (!octetOk || octet > 255)
        return;
    QByteArray &members = g_groupMembers[pageNumber - 1];
    const char byte = char(uint8_t(octet));
    // Ticking twice adds the byte once; unticking removes its single occurrence and leaves an
    // absent byte alone.
    if (checked) {
        if (!members.contains(byte))
            members.append(byte);
    } else {
        const int at = members.indexOf(byte);
        if (at >= 0)
            members.remove(at, 1);
    }
    // Published even when another tab is shown; the current group's list then goes out unchanged.
    publishCurrentGroup();
}

void DestinationDlg::On_tabWidgetChanged(int index)
{
    // Tab 0 gives -1 (empty multi-take list); tab 3 gives group 2.
    g_currentGroup = index - 1;
    publishCurrentGroup();
}

void DestinationDlg::changeEvent(QEvent *event)
{
    // Texts set in code are set again in the new language.
    if (event->type() == QEvent::LanguageChange) {
        ui->searchButton->setText(tr("Search Destinations"));
        ui->machineTabs->setTabText(0, tr("All Destinations"));
        for (int index = 1; index < kPageCount; ++index)
            ui->machineTabs->setTabText(index, tr("MACHINEPAGE-%1").arg(index));
        m_progress->dialog()->setLabelText(tr("Search Machine..."));
        m_progress->dialog()->setCancelButtonText(tr("Cancel"));
    }
    QWidget::changeEvent(event);
}
