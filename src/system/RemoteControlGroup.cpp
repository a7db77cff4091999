/*
 * Shows and edits the remote-control settings. The constructor fills the fields from AppConfig.
 * fieldSettings reads them back, and apply validates them, stores them with AppConfig and hands
 * them to the RemoteService. showState redraws the switch and status line whenever the service
 * emits stateChanged. The token lives in m_token rather than being read from its field, and
 * m_error keeps the last reason the service did not start until the next apply clears it.
 */
#include "system/RemoteControlGroup.h"
#include "ui_RemoteControlGroup.h"

#include "widgets/CustomMsgBox.h"
#include "widgets/Style.h"
#include "remote/RemoteService.h"

#include <QEvent>

namespace {

// Splits a comma list, trims each item and drops empty ones, so " a, ,b," gives ["a", "b"].
QStringList listOf(const QString &text)
{
    QStringList out;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out << part.trimmed();
    return out;
}

}  // namespace

RemoteControlGroup::RemoteControlGroup(QWidget *parent, RemoteService *service)
    : QWidget(parent), ui(new Ui::RemoteControlGroup), m_service(service ? service : RemoteService::instance())
{
    ui->setupUi(this);
    ui->remoteGroup->setStyleSheet(QString::fromLatin1(Style::kGroupBox) + QString::fromLatin1(Style::kLabel));
    ui->remoteGroup->setFont(Style::font(12, 80));
    for (QPushButton *button : {ui->remoteOnBtn, ui->newTokenBtn}) {
        button->setFont(Style::font(12, 80));
        button->setStyleSheet(QString::fromLatin1(Style::kPageButtonGreyOffDisabled));
    }
    for (QLineEdit *edit : {ui->addressesEdit, ui->oscSendersEdit, ui->tokenEdit})
        edit->setStyleSheet(QString::fromLatin1(Style::kLineEdit));
    const QString spinSheet = QStringLiteral("QSpinBox{background-color:#242424;color:rgb(239,156,0);}");
    ui->httpPortSpin->setStyleSheet(spinSheet);
    ui->oscPortSpin->setStyleSheet(spinSheet);

    // The fields start from the settings file; showState below overrides them when the service is
    // already running.
    showSettings(AppConfig::readRemoteSettings());
    connect(ui->addressesEdit, &QLineEdit::editingFinished, this, &RemoteControlGroup::onFieldEdited);
    connect(ui->oscSendersEdit, &QLineEdit::editingFinished, this, &RemoteControlGroup::onFieldEdited);
    connect(ui->httpPortSpin, &QSpinBox::editingFinished, this, &RemoteControlGroup::onFieldEdited);
    connect(ui->oscPortSpin, &QSpinBox::editingFinished, this, &RemoteControlGroup::onFieldEdited);
    connect(m_service, &RemoteService::stateChanged, this, &RemoteControlGroup::showState);
    showState();
}

RemoteControlGroup::~RemoteControlGroup()
{
    delete ui;
}

void RemoteControlGroup::showSettings(const AppConfig::RemoteSettings &s)
{
    ui->httpPortSpin->setValue(s.httpPort);
    ui->oscPortSpin->setValue(s.oscPort);
    ui->addressesEdit->setText(s.addresses.join(QStringLiteral(", ")));
    ui->oscSendersEdit->setText(s.oscSenders.join(QStringLiteral(", ")));
    // fieldSettings and apply take the token from m_token; the line edit only displays it.
    m_token = s.token;
    ui->tokenEdit->setText(m_token);
}

AppConfig::RemoteSettings RemoteControlGroup::fieldSettings() const
{
    AppConfig::RemoteSettings s;
    // enabled mirrors the switch, but apply and onFieldEdited overwrite it with their own choice.
    s.enabled = ui->remoteOnBtn->isChecked();
    s.httpPort = ui->httpPortSpin->value();
    s.oscPort = ui->oscPortSpin->value();
    s.addresses = listOf(ui->addressesEdit->text());
    s.oscSenders = listOf(ui->oscSendersEdit->text());
    s.token = m_token;
    return s;
}

void RemoteControlGroup::showState()
{
    const bool running = m_service->running();
    if (running) {
        // Started elsewhere (the command line): show what runs.
        const RemoteService::Config c = m_service->config();
        ui->httpPortSpin->setValue(c.httpPort);
        ui->oscPortSpin->setValue(c.oscPort);
        ui->addressesEdit->setText(c.addresses.join(QStringLiteral(", ")));
        // An empty token in the running config leaves the token already shown in place.
        if (!c.token.isEmpty()) {
            m_token = c.token;
            ui->tokenEdit->setText(m_token);
        }
    }
    ui->remoteOnBtn->setChecked(running);
    ui->remoteOnBtn->setText(running ? tr("Remote Control On") : tr("Remote Control Off"));
    ui->tokenEdit->setPlaceholderText(tr("Made when an address beyond this computer is set"));
    QString state;
    if (running) {
        // "HTTP 127.0.0.1:7200, 10.0.0.2:7200   OSC 127.0.0.1:7201"
        QStringList http, osc;
        for (const QString &e : m_service->endpoints()) {
            const QString where = e.section(QStringLiteral("://"), 1);
            (e.startsWith(QLatin1String("http")) ? http : osc) << where;
        }
        QStringList parts;
        if (!http.isEmpty())
            parts << QStringLiteral("HTTP ") + http.join(QStringLiteral(", "));
        if (!osc.isEmpty())
            parts << QStringLiteral("OSC ") + osc.join(QStringLiteral(", "));
        state = tr("Listening on %1").arg(parts.join(QStringLiteral("   ")));
        // The extra line appears only when needsToken says the listen addresses call for a token.
        if (RemoteService::needsToken(m_service->config().addresses))
            state += QLatin1Char('\n') + tr("HTTP wants the token; OSC takes the listed senders only.");
    } else if (!m_error.isEmpty()) {
        state = tr("Not started: %1").arg(m_error);
    } else {
        state = tr("Off: no show controller can reach the processors through this console.");
    }
    ui->remoteStateLabel->setText(state);
}

void RemoteControlGroup::apply(bool on)
{
    // on replaces the switch state, so a click applies the state the operator asked for.
    AppConfig::RemoteSettings s = fieldSettings();
    s.enabled = on;
    m_error.clear();
    // Senders are checked only once the addresses pass, and the first problem found becomes
    // m_error.
    QString problem = RemoteService::checkAddresses(s.addresses);
    if (problem.isEmpty())
        problem = RemoteService::checkSenders(s.oscSenders);
    if (!problem.isEmpty()) {
        // Nothing is remembered from fields that cannot be used.
        m_error = problem;
        // Turning on with bad fields stops the service; turning off with bad fields leaves the
        // service untouched.
        if (on)
            m_service->stop();
        showState();
        return;
    }
    // Settings are stored before applySettings, so they are remembered even when the start fails.
    // A failed start unchecks the switch and leaves its reason in m_error.
    AppConfig::rememberRemoteSettings(s);
    if (!m_service->applySettings(s, &m_error))
        ui->remoteOnBtn->setChecked(false);
    // m_token and its field are refreshed from s after applySettings.
    m_token = s.token;
    ui->tokenEdit->setText(m_token);
    showState();
}

void RemoteControlGroup::on_remoteOnBtn_clicked(bool on)
{
    apply(on);
}

void RemoteControlGroup::onFieldEdited()
{
    const AppConfig::RemoteSettings stored = AppConfig::readRemoteSettings();
    AppConfig::RemoteSettings now = fieldSettings();
    // enabled is copied from the store, so only ports, addresses and senders decide whether
    // anything changed.
    now.enabled = stored.enabled;
    // Unchanged fields with a stopped service do nothing, but a running service is applied again
    // on every finished edit.
    if (now.httpPort == stored.httpPort && now.oscPort == stored.oscPort && now.addresses == stored.addresses
        && now.oscSenders == stored.oscSenders && !m_service->running())
        return;
    // The service stays on when it runs or the switch is on; otherwise the edit is only validated
    // and remembered.
    apply(m_service->running() || ui->remoteOnBtn->isChecked());
}

void RemoteControlGroup::on_newTokenBtn_clicked()
{
    CustomMsgBox box(this, tr("Tips"), tr("Make A New Token? Controllers With The Old One Are Refused."),
                     QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    if (box.exec() != QDialogButtonBox::Ok)
        return;
    // The new token is remembered and passed to applySettings at once. The service is kept on only
    // if it was running.
    m_token = RemoteService::newToken();
    apply(m_service->running());
}

void RemoteControlGroup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The status line is built with tr() in code, so it has to be rebuilt after retranslateUi.
        showState();
    }
    QWidget::changeEvent(event);
}
