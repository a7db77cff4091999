/*
 * Runs the two steps of sending a project. begin fills the processor list from the given
 * destinations and shows the choice page. Read asks the chosen processor for its whole
 * configuration through the middle handler and waits on a ProgressWait. When SigMachineDataEnd
 * arrives for that address, the processor's model is copied, the project is laid over the copy,
 * and ModelDiff compares the two to fill the change tree. Send closes the dialog with accept and
 * only then emits sendConfirmed. A time-out returns to the choice page; cancel or close ends the
 * read through done.
 */
#include "system/SendProjectDlg.h"
#include "ui_SendProjectDlg.h"

#include "widgets/CustomMsgBox.h"
#include "widgets/Navigation.h"
#include "widgets/ProgressWait.h"
#include "widgets/Style.h"
#include "widgets/TitleBar.h"
#include "files/ProjectFile.h"
#include "protocol/MiddleHandler.h"

#include <QEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Style sheet for the labels, the processor list and the change tree; a selected list row shows
// dark text on the accent colour.
const char *const kSheet =
    "QLabel{color:rgb(235,235,235);font-size:14px;font-family:\"Microsoft YaHei\";}"
    "QListWidget,QTreeWidget{background-color:#242424;color:rgb(235,235,235);border:1px solid rgb(239,156,0);"
    "font-size:13px;font-family:\"Microsoft YaHei\";}"
    "QListWidget::item{padding:6px;}"
    "QListWidget::item:selected{background-color:rgb(239,156,0);color:rgb(16,16,16);}"
    "QHeaderView::section{background-color:rgb(46,46,46);color:rgb(239,156,0);border:0px;padding:4px;"
    "font-weight:bold;}";

// Text colour of change rows the processor keeps, so they read as grey beside the rows that are
// sent.
const QColor kKeptColour(140, 140, 140);

// Navigation index of a page of the change list (the COMM. page edits no
// field).
int navigationIndex(ModelDiff::Page page)
{
    // Every page of the enum has a case here; the return after the switch only covers a value
    // outside the listed ones.
    switch (page) {
    case ModelDiff::Page::Picture: return Navigation::Picture;
    case ModelDiff::Page::Output: return Navigation::Output;
    case ModelDiff::Page::Input: return Navigation::Input;
    case ModelDiff::Page::Layers: return Navigation::Layers;
    case ModelDiff::Page::Presets: return Navigation::Preset;
    case ModelDiff::Page::Misc: return Navigation::Misc;
    }
    return Navigation::Misc;
}

} // namespace

// The dialog is frameless, so the TitleBar placed by resizeEvent and the border drawn by
// paintEvent take the place of the system frame.
SendProjectDlg::SendProjectDlg(QWidget *parent) : QDialog(parent), ui(new Ui::SendProjectDlg)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setStyleSheet(QString::fromLatin1(kSheet));

    m_titleBar = new TitleBar(this);
    m_titleBar->removeButtons(TitleBar::RemoveMinMax);
    m_titleBar->setTitleIcon(QStringLiteral(":/TESSARO.ico"));
    m_titleBar->setFixedHeight(32);

    for (QPushButton *button : {ui->readButton, ui->sendButton, ui->cancelButton}) {
        button->setFont(Style::font(12, 80));
        button->setStyleSheet(QString::fromLatin1(Style::kMsgBoxButton));
    }
    ui->changeTree->header()->setStretchLastSection(true);
    ui->changeTree->setColumnWidth(0, 300);
    ui->changeTree->setColumnWidth(1, 190);

    m_wait = new ProgressWait(this);
    connect(m_wait, &ProgressWait::timedOut, this, &SendProjectDlg::On_ReadTimedOut);
    // The end-of-data signal comes for any processor the handler reads; On_SigMachineDataEnd keeps
    // only the one at m_ip while a read runs.
    connect(GetMiddleHandler(), &MiddleHandler::SigMachineDataEnd, this, &SendProjectDlg::On_SigMachineDataEnd);
    // A double-click starts the read just as the Read button does, with the same guards.
    connect(ui->processorList, &QListWidget::itemDoubleClicked, this, [this] { on_readButton_clicked(); });
    translate();
    // Starts on the choice page, with Read disabled while the list is empty.
    showChoice();
}

SendProjectDlg::~SendProjectDlg()
{
    delete ui;
}

QListWidget *SendProjectDlg::processorList() const { return ui->processorList; }
QTreeWidget *SendProjectDlg::changeTree() const { return ui->changeTree; }
QPushButton *SendProjectDlg::readButton() const { return ui->readButton; }
QPushButton *SendProjectDlg::sendButton() const { return ui->sendButton; }
QPushButton *SendProjectDlg::cancelButton() const { return ui->cancelButton; }

bool SendProjectDlg::showsChanges() const
{
    return ui->stepStack->currentWidget() == ui->changePage;
}

void SendProjectDlg::begin(const QList<Destination> &processors, const MData &project)
{
    // Ends any read still under way, so a late end signal from the previous choice finds m_reading
    // false and is ignored.
    stopReading();
    // The dialog keeps its own copy of the project; the overlay later writes onto m_merged, never
    // onto this copy.
    m_project = project;
    m_ip.clear();
    m_name.clear();
    m_changes.clear();
    ui->processorList->clear();
    for (const Destination &d : processors) {
        // Each row shows the name, then the address; the address (UserRole) and the name (UserRole
        // + 1) are also stored as data, so the read never parses the row text.
        auto *item = new QListWidgetItem(QStringLiteral("%1    %2").arg(d.name, d.ip), ui->processorList);
        item->setData(Qt::UserRole, d.ip);
        item->setData(Qt::UserRole + 1, d.name);
    }
    // Preselecting the first row lets Read work without a click.
    if (ui->processorList->count() > 0)
        ui->processorList->setCurrentRow(0);
    showChoice();
}

void SendProjectDlg::showChoice()
{
    ui->stepStack->setCurrentWidget(ui->choicePage);
    ui->processorList->setEnabled(true);
    ui->readButton->show();
    ui->readButton->setEnabled(ui->processorList->count() > 0);
    ui->sendButton->hide();
}

void SendProjectDlg::on_readButton_clicked()
{
    // With no current row, or with a read under way, nothing happens, so a double-click during a
    // read sends no second inquiry.
    const QListWidgetItem *item = ui->processorList->currentItem();
    if (!item || m_reading)
        return;
    m_ip = item->data(Qt::UserRole).toString();
    m_name = item->data(Qt::UserRole + 1).toString();
    MiddleHandler *engine = GetMiddleHandler();
    // The processor may have left the handler's list since begin; the message box deletes itself
    // when closed, and the dialog stays on the choice page without starting a read.
    if (!engine->modelByIP(m_ip)) {
        auto *box = new CustomMsgBox(this, tr("Tips"),
                                     tr("%1 is no longer listed. Search again on the COMM. page.").arg(m_name));
        box->setAttribute(Qt::WA_DeleteOnClose);
        return;
    }
    // Read without choosing the processor: the console stays off line, and
    // the answers fill the processor's own model.
    if (!engine->openCommandChannel(true))
        qWarning("The command channel could not be opened for %s", qPrintable(m_ip));
    qDebug("Reading %s before sending the project", qPrintable(m_ip));
    // m_reading gates both On_SigMachineDataEnd and On_ReadTimedOut; it is set before the commands
    // go out.
    m_reading = true;
    ui->processorList->setEnabled(false);
    ui->readButton->setEnabled(false);
    // The host IP command goes first, then the inquiry for everything, both addressed to m_ip; the
    // dialog then waits for SigMachineDataEnd for that address.
    engine->SendCommand(nullptr, SEND_HOSTIPCMD, nullptr, m_ip);
    engine->SendCommand(nullptr, SEND_INQUIREALLCMD, nullptr, m_ip);
    // The wait ticks every kReadTickMs; its timedOut signal lands in On_ReadTimedOut, and the
    // time-out text is set just after it starts.
    m_wait->start(tr("Reading the configuration of %1...").arg(m_name), true, kReadTickMs);
    m_wait->setTimeoutText(tr("%1 did not send its configuration. Nothing was sent to it.").arg(m_name));
}

void SendProjectDlg::On_SigMachineDataEnd(QString ip)
{
    // Ends for other addresses are ignored, and so are ends arriving after a time-out, a cancel or
    // a new begin.
    if (!m_reading || ip != m_ip)
        return;
    // The wait stops before the change list is built, so the progress dialog is gone by the time
    // the change page shows.
    stopReading();
    const MData *processor = GetMiddleHandler()->modelByIP(m_ip);
    // The processor can vanish between the request and the answer; the operator then chooses
    // again.
    if (!processor) {
        showChoice();
        return;
    }
    // m_merged starts as the processor's configuration and the overlay writes the project onto it,
    // so fields the overlay leaves alone keep the processor's values. Comparing the untouched
    // processor model with m_merged in Processor scope gives the changes, each with its reach.
    m_merged = *processor;
    ProjectFile::overlay(m_project, m_merged);
    m_changes = ModelDiff::compare(*processor, m_merged, ModelDiff::Scope::Processor);
    qDebug("%d field(s) of %s differ from the project", int(m_changes.size()), qPrintable(m_ip));
    showChanges();
}

void SendProjectDlg::On_ReadTimedOut()
{
    // A time-out after the end has already arrived finds m_reading false and changes nothing.
    if (!m_reading)
        return;
    // Only the flag is cleared here, without finish(), because the wait has already ended by
    // timing out.
    m_reading = false;
    qWarning("%s did not send its configuration", qPrintable(m_ip));
    showChoice();
}

void SendProjectDlg::stopReading()
{
    // Also called when no read runs (from begin and done); finish is then called on an idle wait.
    m_reading = false;
    m_wait->finish();
}

void SendProjectDlg::showChanges()
{
    QTreeWidget *tree = ui->changeTree;
    tree->clear();
    int sent = 0;
    int kept = 0;
    QTreeWidgetItem *pageItem = nullptr;
    // Changes are grouped as they come: a new bold page header starts whenever a change's page
    // differs from the one before it. Changes of one page must therefore be adjacent to share a
    // header; pages A, A, B, A would give three headers.
    int pageOfItem = -1;
    QFont pageFont = tree->font();
    pageFont.setBold(true);
    for (const ModelDiff::Change &c : m_changes) {
        if (int(c.page) != pageOfItem) {
            pageOfItem = int(c.page);
            pageItem = new QTreeWidgetItem(tree);
            pageItem->setText(0, Navigation::pageTitle(navigationIndex(c.page)));
            pageItem->setFont(0, pageFont);
            pageItem->setForeground(0, Style::kAccent);
            pageItem->setFirstColumnSpanned(true);
            pageItem->setExpanded(true);
        }
        // Each row holds the place, the field and before → after; the change key is stored on
        // column 0.
        auto *row = new QTreeWidgetItem(pageItem);
        row->setText(0, c.place);
        row->setText(1, c.field);
        row->setText(2, QStringLiteral("%1  →  %2").arg(c.beforeText, c.afterText));
        row->setData(0, Qt::UserRole, c.key);
        // Sent rows count toward the summary; every other row is greyed, given a tooltip in all
        // three columns, and counted as kept.
        if (c.reach == ModelDiff::Reach::Sent) {
            ++sent;
        } else {
            ++kept;
            for (int column = 0; column < 3; ++column) {
                row->setForeground(column, kKeptColour);
                row->setToolTip(column, tr("Not sent: the processor keeps its own value"));
            }
        }
    }
    tree->expandAll();

    const QString destination = QStringLiteral("%1 (%2)").arg(m_name, m_ip);
    // With sent 0 and kept 3, the summary says nothing differs and the note reports 3 more fields;
    // Send is still enabled below, so an unchanged configuration can still be sent.
    ui->summaryLabel->setText(sent == 0 ? tr("Nothing this project sends differs from what %1 holds.").arg(destination)
                                        : tr("%1 field(s) will change on %2:").arg(sent).arg(destination));
    ui->keptNote->setVisible(kept > 0);
    ui->keptNote->setText(tr("%1 more field(s) differ but are not sent: the processor keeps its own value "
                             "(grey rows).")
                              .arg(kept));
    // Switches the buttons: Read hides and Send shows, enabled and focused, so Enter confirms.
    ui->stepStack->setCurrentWidget(ui->changePage);
    ui->readButton->hide();
    ui->sendButton->show();
    ui->sendButton->setEnabled(true);
    ui->sendButton->setFocus();
}

void SendProjectDlg::on_sendButton_clicked()
{
    // Acts only on the change page, and only with an address chosen.
    if (!showsChanges() || m_ip.isEmpty())
        return;
    // The address is copied first; accept runs done, which ends any read, and the signal goes out
    // after the dialog has finished.
    const QString ip = m_ip;
    accept();
    emit sendConfirmed(ip);
}

void SendProjectDlg::on_cancelButton_clicked()
{
    reject();
}

void SendProjectDlg::done(int result)
{
    // stopReading runs before the base done, so a pending end signal is ignored once the dialog
    // hides, whether it was accepted, rejected or closed by Escape.
    stopReading();
    QDialog::done(result);
}

void SendProjectDlg::translate()
{
    m_titleBar->setLabelText(0, tr("Send Project To Destination"));
    // The cancel text of the progress dialog is set in code, not in the form, so this method is
    // what carries it through a language change.
    m_wait->dialog()->setCancelButtonText(tr("Cancel"));
}

void SendProjectDlg::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi restores the form's texts; translate then sets the texts built in code.
        ui->retranslateUi(this);
        translate();
    }
    QDialog::changeEvent(event);
}

void SendProjectDlg::resizeEvent(QResizeEvent *event)
{
    // Leaves one pixel on each side for the border that paintEvent draws.
    m_titleBar->setGeometry(1, 1, width() - 2, 32);
    QDialog::resizeEvent(event);
}

void SendProjectDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Style::kPageBackground);
    painter.setPen(QPen(Style::kAccent, 1));
    // adjusted(0, 0, -1, -1) keeps the one-pixel outline inside the widget: for 400×300 it spans x
    // 0..399 and y 0..299.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
