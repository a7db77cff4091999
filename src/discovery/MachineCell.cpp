#include "discovery/MachineCell.h"

#include "ui_MachineCell.h"

#include "widgets/Style.h"
#include "model/Dimensions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// Set once any cell has reported a state: before that, the first state a
// cell takes is always reported, even when it equals the initial one.
bool g_anyCellReported = false;

const char *const kFrameSelectedOnline =
    "background-color:rgb(239,156,0);border-radius:5px;border-width: 2px;border-style: "
    "solid;border-color: rgb(0, 255, 0);";
const char *const kFrameSelectedOffline =
    "background-color:rgb(239,156,0);border-radius:5px;border-width: 2px;border-style: "
    "solid;border-color: rgb(255, 0, 0);";
const char *const kFrameOnline =
    "background-color:rgb(46,46,46);border-radius:5px;border-width: 2px;border-style: "
    "solid;border-color: rgb(0, 255, 0);";
const char *const kFrameOffline =
    "background-color:rgb(46,46,46);border-radius:5px;border-width: 2px;border-style: "
    "solid;border-color: rgb(255, 0, 0);";
const char *const kLabelSelected =
    "background-color:rgb(239,156,0);color:rgb(16,16,16);border-width: 2px;border-style: "
    "solid;border-color: rgb(239,156,0);";
const char *const kLabelNormal =
    "background-color:rgb(46,46,46);color:rgb(235,235,235);border-width: 2px;border-style: "
    "solid;border-color: rgb(46,46,46);";
const char *const kCheckButton =
    "QPushButton{border:0px;background:transparent;image:url(:/res/Image/RadioOff.png);}"
    "QPushButton:checked{image:url(:/res/Image/RadioOn.png);}";

} // namespace

// One timer watches the silence of every cell on every page: a heartbeat
// only notes when the cell's silent period now ends, and the timer wakes at
// the earliest end of all (a timer per cell, restarted by every beat of
// every processor on every page, kept an idle console busy).
class SilenceWatch : public QObject
{
public:
    static SilenceWatch *instance()
    {
        if (!s_watch)
            s_watch = new SilenceWatch(QCoreApplication::instance());
        return s_watch;
    }
    // The watch if it is still there (it ends with the application).
    static SilenceWatch *existing() { return s_watch; }

    qint64 now() const { return m_clock.elapsed(); }

    void add(MachineCell *cell) { m_cells.push_back(cell); }
    void remove(MachineCell *cell) { m_cells.erase(std::remove(m_cells.begin(), m_cells.end(), cell), m_cells.end()); }

    // A cell's silent period now ends at `end`: the timer wakes by then.
    void periodStarted(qint64 end)
    {
        if (!m_timer.isActive() || end < m_wakeAt)
            wakeAt(end);
    }

private:
    explicit SilenceWatch(QObject *parent) : QObject(parent)
    {
        m_clock.start();
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &SilenceWatch::sweep);
    }

    void wakeAt(qint64 end)
    {
        m_wakeAt = end;
        m_timer.start(int(std::max<qint64>(0, end - now())));
    }

    // Every period that has ended counts as silent; a cell that goes
    // off-line (or is deleted) on the way is left as it is by then.
    void sweep()
    {
        const qint64 t = now();
        std::vector<QPointer<MachineCell>> cells(m_cells.begin(), m_cells.end());
        for (const QPointer<MachineCell> &cell : cells) {
            if (cell && cell->m_periodEnd >= 0 && cell->m_periodEnd <= t) {
                cell->m_periodEnd += MachineCell::kHeartBeatMs;
                cell->On_HeartBeatOnLine();
            }
        }
        qint64 next = -1;
        for (const MachineCell *cell : m_cells)
            if (cell->m_periodEnd >= 0 && (next < 0 || cell->m_periodEnd < next))
                next = cell->m_periodEnd;
        if (next >= 0)
            wakeAt(next);
    }

    static QPointer<SilenceWatch> s_watch;

    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_wakeAt = 0;
    std::vector<MachineCell *> m_cells;
};

QPointer<SilenceWatch> SilenceWatch::s_watch;

MachineCell::MachineCell(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::MachineCell)
{
    ui->setupUi(this);
    // The page's large bold font would cut the addresses at the card's width.
    setFont(Style::font(10));
    setMinimumSize(220, 124);
    setMaximumSize(Dimensions::kMachineCellWidth, Dimensions::kMachineCellHeight);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->checkButton->setFixedSize(36, 36);
    ui->checkButton->setStyleSheet(kCheckButton);
    connect(ui->checkButton, &QPushButton::clicked, this, &MachineCell::OnClickedCheckBtn);
    SilenceWatch::instance()->add(this);
    updateTexts();
    updateStyle();
}

MachineCell::~MachineCell()
{
    if (SilenceWatch *watch = SilenceWatch::existing())
        watch->remove(this);
    delete ui;
}

void MachineCell::setName(const QString &name)
{
    m_name = name;
    updateTexts();
}

void MachineCell::setIP(const QString &ip)
{
    m_ip = ip;
    updateTexts();
}

void MachineCell::setMacText(const QString &mac)
{
    m_macText = mac;
    updateTexts();
}

void MachineCell::setBoardIP(const QString &boardIp)
{
    m_boardIp = boardIp;
    updateTexts();
}

void MachineCell::setSelected(bool selected)
{
    m_selected = selected;
    updateStyle();
}

void MachineCell::setOnLine(bool online)
{
    m_online = online;
    SilenceWatch *watch = SilenceWatch::instance();
    m_periodEnd = watch->now() + kHeartBeatMs;
    watch->periodStarted(m_periodEnd);
    if (online)
        m_missCount = 0;  // only consecutive silent periods count
    if (online == m_lastReported && g_anyCellReported)
        return;
    g_anyCellReported = true;
    m_lastReported = online;
    updateStyle();
    emit sigMachineOnOffLine(online);
}

void MachineCell::On_HeartBeatOnLine()
{
    if (++m_missCount < 2)
        return;
    m_missCount = 0;
    setOnLine(false);
}

void MachineCell::setCheckVisible(bool visible)
{
    ui->checkButton->setVisible(visible);
}

bool MachineCell::isChecked() const
{
    return ui->checkButton->isChecked();
}

void MachineCell::OnClickedCheckBtn(bool checked)
{
    emit sigMachineCheck(this, checked);
}

void MachineCell::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit sigClickMachineCell(this);
}

void MachineCell::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        updateTexts();
    QWidget::changeEvent(event);
}

void MachineCell::updateTexts()
{
    ui->nameLabel->setText(tr("Name:%1").arg(m_name));
    ui->ipLabel->setText(tr("IpAddr:%1").arg(m_ip));
    ui->macLabel->setText(tr("MacAddr:%1").arg(m_macText));
    ui->boardIpLabel->setText(tr("EthIpAddr:%1").arg(m_boardIp));
}

void MachineCell::updateStyle()
{
    const bool online = m_lastReported;
    const char *frame = m_selected ? (online ? kFrameSelectedOnline : kFrameSelectedOffline)
                                   : (online ? kFrameOnline : kFrameOffline);
    ui->cellFrame->setStyleSheet(QStringLiteral("QFrame#cellFrame{%1}").arg(QLatin1String(frame)));
    const QLatin1String label(m_selected ? kLabelSelected : kLabelNormal);
    for (QLabel *l : {ui->nameLabel, ui->ipLabel, ui->macLabel, ui->boardIpLabel}) {
        l->setStyleSheet(label);
        l->setFont(font());  // a style sheet above the cell would impose its own
    }
}
