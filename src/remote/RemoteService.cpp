/*
 * Runs the remote control by joining a socket server on its own I/O thread to a RemoteController
 * on the engine's thread. start() checks the addresses, the OSC senders and the token, then
 * creates the controller and the server. The server's request callback posts each request to the
 * controller with a queued call, and controller events are forwarded to the server's publish().
 * Every start() calls stop() first, so at most one server and controller pair exists at a time.
 * stop() stops and destroys the server before it deletes the controller.
 */
#include "remote/RemoteService.h"

#include "protocol/MiddleHandler.h"
#include "remote/RemoteController.h"
#include "remote/RemoteLog.h"
#include "remote/RemoteServer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRandomGenerator>

Q_LOGGING_CATEGORY(lcRemote, "q7.remote")

namespace {

QPair<QHostAddress, int> parseSender(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    // Without a slash, parseSubnet is handed an empty string, and its result is not used on that
    // path.
    QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(t.contains(QLatin1Char('/')) ? t : QString());
    if (!t.contains(QLatin1Char('/'))) {
        QHostAddress a;
        *ok = a.setAddress(t);
        return {a, a.protocol() == QAbstractSocket::IPv6Protocol ? 128 : 32};
    }
    *ok = !subnet.first.isNull() && subnet.second >= 0;
    return subnet;
}

} // namespace

RemoteService::RemoteService(MiddleHandler *engine, QObject *parent) : QObject(parent), m_engine(engine) {}

RemoteService::~RemoteService()
{
    stop();
}

RemoteService *RemoteService::instance()
{
    // The QPointer turns null if the service is deleted, so the next call builds a new one. The
    // engine serves both as the service's engine and as its QObject parent.
    static QPointer<RemoteService> service;
    if (!service) {
        service = new RemoteService(GetMiddleHandler(), GetMiddleHandler());
    }
    return service;
}

// An empty list gives false. Text that does not parse gives a null QHostAddress, which is not
// loopback, so it counts as needing the token.
bool RemoteService::needsToken(const QStringList &addresses)
{
    for (const QString &a : addresses) {
        const QHostAddress address(a.trimmed());
        if (!address.isLoopback())
            return true;
    }
    return false;
}

QString RemoteService::newToken()
{
    // Each 32-bit draw from the system generator fills four bytes, low byte first. Base64url
    // without padding turns the 32 bytes into 43 characters.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator *random = QRandomGenerator::system();
    for (int i = 0; i < bytes.size(); i += 4) {
        const quint32 v = random->generate();
        for (int k = 0; k < 4 && i + k < bytes.size(); ++k)
            bytes[i + k] = char(v >> (8 * k));
    }
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString RemoteService::checkAddresses(const QStringList &addresses)
{
    if (addresses.isEmpty())
        return tr("No address to listen on.");
    for (const QString &a : addresses) {
        QHostAddress address;
        if (!address.setAddress(a.trimmed()))
            return tr("\"%1\" is not an IP address.").arg(a.trimmed());
    }
    return QString();
}

QString RemoteService::checkSenders(const QStringList &senders)
{
    for (const QString &s : senders) {
        bool ok = false;
        parseSender(s, &ok);
        if (!ok)
            return tr("\"%1\" is not an IP address or subnet.").arg(s.trimmed());
    }
    return QString();
}

bool RemoteService::running() const
{
    return m_server && m_server->running();
}

QStringList RemoteService::endpoints() const
{
    return m_server ? m_server->endpoints() : QStringList();
}

bool RemoteService::start(const Config &config, QString *error)
{
    stop();
    QString problem = checkAddresses(config.addresses);
    if (problem.isEmpty())
        problem = checkSenders(config.oscAllowed);
    // The token is required only when HTTP is on (a nonzero port), so OSC alone on a wide address
    // passes. A token shorter than 16 characters, such as one of 12, is rejected.
    if (problem.isEmpty() && needsToken(config.addresses) && config.httpPort && config.token.size() < 16)
        problem = tr("Listening beyond this computer needs a token.");
    // stateChanged is emitted even on this path, so listeners learn that the service is stopped
    // after the stop() above.
    if (!problem.isEmpty()) {
        *error = problem;
        qCWarning(lcRemote, "remote control not started: %s", qPrintable(problem));
        emit stateChanged();
        return false;
    }

    Remote::RemoteServer::Config c;
    c.addresses = config.addresses;
    c.httpPort = config.httpPort;
    c.oscPort = config.oscPort;
    // On this computer alone no token is asked for.
    c.token = needsToken(config.addresses) ? config.token : QString();
    // The senders already passed checkSenders, so ok is not looked at again.
    for (const QString &s : config.oscAllowed) {
        bool ok = false;
        c.oscAllowed << parseSender(s, &ok);
    }

    m_controller = new RemoteController(m_engine, this);
    m_server = std::make_unique<Remote::RemoteServer>();
    Remote::RemoteServer *server = m_server.get();
    // The lambda holds the raw server pointer. stop() disconnects this connection before resetting
    // m_server, so no publish reaches a destroyed server.
    connect(m_controller, &RemoteController::event, this, [server](const QByteArray &json) { server->publish(json); });
    // The controller outlives the I/O thread (stop() joins that thread
    // first), so the I/O thread may name it; whether it still exists when
    // the call is run is asked on the engine's thread.
    RemoteController *target = m_controller;
    // target is only the context object that places the call on the engine's thread. The QPointer
    // is what tells, once there, whether the controller still exists.
    QPointer<RemoteController> controller = m_controller;
    const bool ok = m_server->start(
        c,
        [target, controller](const Remote::Request &request, Remote::RemoteServer::Complete complete) {
            // From the I/O thread to the engine's.
            const bool queued = QMetaObject::invokeMethod(
                target,
                [controller, request, complete] {
                    if (controller)
                        controller->execute(request, complete);
                    else
                        complete(Remote::Reply::error(Remote::Unavailable, QStringLiteral("stopped"),
                                                      QStringLiteral("the remote control stopped")));
                },
                Qt::QueuedConnection);
            // When the call cannot be queued, the request is still completed with Unavailable, so
            // every request gets a reply.
            if (!queued)
                complete(Remote::Reply::error(Remote::Unavailable, QStringLiteral("stopped"),
                                              QStringLiteral("the remote control stopped")));
        },
        error);
    // On failure both halves are torn down, leaving the service stopped. m_config keeps the
    // previous configuration, because it is set only on success.
    if (!ok) {
        qCWarning(lcRemote, "remote control not started: %s", qPrintable(*error));
        m_server.reset();
        delete m_controller;
        m_controller = nullptr;
        emit stateChanged();
        return false;
    }
    m_config = config;
    qCInfo(lcRemote, "remote control listening on %s%s", qPrintable(m_server->endpoints().join(QStringLiteral(", "))),
           c.token.isEmpty() ? "" : " (HTTP with the bearer token)");
    emit stateChanged();
    return true;
}

bool RemoteService::applySettings(AppConfig::RemoteSettings &settings, QString *error)
{
    if (!settings.enabled) {
        stop();
        return true;
    }
    // A token is made only for an address list that passes checkAddresses, so a list that will be
    // rejected stores nothing. The stored settings are read again and only their token field is
    // replaced.
    if (needsToken(settings.addresses) && settings.httpPort > 0 && settings.token.isEmpty()
        && checkAddresses(settings.addresses).isEmpty()) {
        settings.token = newToken();
        AppConfig::RemoteSettings stored = AppConfig::readRemoteSettings();
        stored.token = settings.token;
        if (AppConfig::rememberRemoteSettings(stored))
            qCInfo(lcRemote, "a new remote-control token was made and kept in %s", qPrintable(AppConfig::settingsPath()));
        else
            qCWarning(lcRemote, "the new remote-control token could not be kept: it holds for this run only");
    }
    Config c;
    // Ports are clamped to 0–65535, so a negative setting becomes 0, which turns that protocol
    // off.
    c.httpPort = quint16(qBound(0, settings.httpPort, 65535));
    c.oscPort = quint16(qBound(0, settings.oscPort, 65535));
    c.addresses = settings.addresses;
    c.token = settings.token;
    c.oscAllowed = settings.oscSenders;
    return start(c, error);
}

void RemoteService::stop()
{
    // When already stopped, the method returns without emitting stateChanged.
    if (!m_server && !m_controller)
        return;
    // The sockets first: nothing new arrives while the controller ends its
    // waits (their replies are dropped), and no event goes to a server
    // that is gone.
    if (m_controller)
        disconnect(m_controller, &RemoteController::event, this, nullptr);
    if (m_server) {
        m_server->stop();
        m_server.reset();
        qCInfo(lcRemote, "remote control stopped");
    }
    delete m_controller;
    m_controller = nullptr;
    emit stateChanged();
}
