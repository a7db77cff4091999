// The remote-control service of the console and of "q7ctl serve": the
// sockets (RemoteServer, on their own I/O thread) joined to the engine's
// thread (RemoteController). Requests reach the controller by queued calls;
// replies and events go back to the I/O thread.
//
// Safe by default: it listens on 127.0.0.1 unless addresses are given. When
// one of them is not a loopback address, HTTP wants the bearer token (the
// caller keeps it; newToken() makes one) and OSC takes packets only from the
// listed senders (and this computer).
#pragma once

#include "files/AppConfig.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class MiddleHandler;
class RemoteController;
namespace Remote {
class RemoteServer;
}

class RemoteService : public QObject
{
    Q_OBJECT
public:
    struct Config {
        quint16 httpPort = kDefaultHttpPort;  // 0: no HTTP
        quint16 oscPort = kDefaultOscPort;    // 0: no OSC
        QStringList addresses{QStringLiteral("127.0.0.1")};
        QString token;
        QStringList oscAllowed;  // addresses or subnets ("10.0.0.7", "10.0.0.0/24")
    };
    static constexpr quint16 kDefaultHttpPort = AppConfig::kRemoteHttpPort;
    static constexpr quint16 kDefaultOscPort = AppConfig::kRemoteOscPort;

    explicit RemoteService(MiddleHandler *engine, QObject *parent = nullptr);
    ~RemoteService() override;

    // The console's service (one per process, on the engine).
    static RemoteService *instance();

    // Starts (or restarts) with config. False with *error when an address is
    // wrong, a port cannot be opened, or a token is needed and missing;
    // the service is then stopped.
    bool start(const Config &config, QString *error);
    void stop();
    bool running() const;

    // Starts or stops the service as the settings say. A token needed and
    // missing is made and kept in the settings file (settings gets it too).
    bool applySettings(AppConfig::RemoteSettings &settings, QString *error);

    Config config() const { return m_config; }
    // "http://127.0.0.1:7200", "osc.udp://127.0.0.1:7201" while running.
    QStringList endpoints() const;
    // Whether an address list needs the token: any address that is not a
    // loopback address ("0.0.0.0" is every address).
    static bool needsToken(const QStringList &addresses);
    // A new random token (32 bytes as 43 URL-safe base64 characters).
    static QString newToken();
    // Why an address list or an OSC sender list cannot be used (empty when
    // it can).
    static QString checkAddresses(const QStringList &addresses);
    static QString checkSenders(const QStringList &senders);

    RemoteController *controller() const { return m_controller; }

signals:
    // Started or stopped.
    void stateChanged();

private:
    MiddleHandler *m_engine;
    RemoteController *m_controller = nullptr;
    std::unique_ptr<Remote::RemoteServer> m_server;
    Config m_config;
};
