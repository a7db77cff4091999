// The sockets of the remote control: HTTP with its WebSocket events stream
// (Boost.Beast) and OSC over UDP (our OscCodec), all on one I/O thread of
// their own running a Boost.Asio loop. The loop sleeps in the kernel until a
// socket has work: an idle service never wakes.
//
// The I/O thread never touches the engine or a model: a request that needs
// the processor goes to the handler, which hands it to the engine's thread;
// the reply comes back by the completion function, from any thread, and is
// written on the I/O thread. A reply for a connection that closed
// meanwhile, or after the server stopped, is dropped.
//
// Bounds: request headers 8 KiB, bodies 4 KiB, 64 connections, 16 event
// clients with 256 events queued each (a client that reads no faster is
// closed), OSC packets 4 KiB and 64 OSC requests waiting at once; an idle
// HTTP connection is closed after 30 s. A source that is not listed for OSC
// is dropped (and logged once).
#pragma once

#include "remote/RemoteRequest.h"

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace Remote {

class RemoteServer
{
public:
    using Reply = Remote::Reply;
    using Complete = std::function<void(const Reply &reply)>;
    // Called on the I/O thread; complete may be called from any thread.
    using Handler = std::function<void(const Request &request, Complete complete)>;

    struct Config {
        QStringList addresses{QStringLiteral("127.0.0.1")};
        quint16 httpPort = 0;  // 0: no HTTP
        quint16 oscPort = 0;   // 0: no OSC
        QString token;         // empty: no token asked for
        // OSC senders accepted (addresses or subnets); empty: only loopback.
        QList<QPair<QHostAddress, int>> oscAllowed;
    };

    static constexpr int kMaxConnections = 64;
    static constexpr int kMaxEventClients = 16;
    static constexpr int kMaxQueuedEvents = 256;
    static constexpr int kMaxOscPending = 64;
    static constexpr int kIdleSeconds = 30;

    RemoteServer();
    ~RemoteServer();
    RemoteServer(const RemoteServer &) = delete;
    RemoteServer &operator=(const RemoteServer &) = delete;

    // Opens every socket, then starts the I/O thread. False with *error
    // when a socket cannot be opened (nothing is left open then).
    bool start(const Config &config, Handler handler, QString *error);
    void stop();
    bool running() const { return bool(m_core); }

    // Sends one event (JSON text) to every events client. Any thread.
    void publish(const QByteArray &json);

    // What is listening: "http://127.0.0.1:7200", "osc.udp://127.0.0.1:7201".
    QStringList endpoints() const { return m_endpoints; }

    struct Core;

private:
    std::shared_ptr<Core> m_core;
    std::thread m_thread;
    QStringList m_endpoints;
};

} // namespace Remote
