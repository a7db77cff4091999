// The UDP command channel: unicast datagrams between the console and one
// processor at a time, on a synchronous boost.asio socket with its own
// receive thread. Knows nothing of frames or retries.
//
// Threads: open/close/setRemoteEndpoint come from the GUI thread (and
// setRemoteEndpoint/send from the engine's sender thread); the receive
// thread reads, runs the receive filter if one is set, and emits
// sigReadData. The remote endpoint and the socket are guarded by the
// channel's mutex, so an open on one thread never replaces the endpoint or
// the socket under a send on another.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "transport/UdpSocketChannel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class CoreNetWorkUDP : public QObject
{
    Q_OBJECT
public:
    static constexpr int kReceiveBufferSize = 8192;

    // Runs on the receive thread for every datagram, before sigReadData:
    // takes the datagram and the sender's address and returns the bytes to
    // announce; an empty result announces nothing.
    using ReceiveFilter = std::function<QByteArray(const QByteArray &datagram, const QString &peerIp)>;

    explicit CoreNetWorkUDP(QObject *parent = nullptr);
    ~CoreNetWorkUDP() override;

    // Binds to (localIp, localPort) and starts receiving. An empty localIp
    // returns false and leaves a previous socket as it is. Re-opening
    // closes the old socket first. Port 0 binds an ephemeral port.
    bool open(const QString &localIp, uint16_t localPort);
    // Stops receiving, joins the receive thread and closes the socket.
    void close();
    bool isOpen() const { return m_channel.isOpen(); }

    QString localIp() const;
    // The port the socket is actually bound to (0 while closed).
    uint16_t boundPort() const;
    // Sender address of the last datagram received (receive thread).
    QString peerIp() const;
    // The socket receive buffer the system granted at the last open.
    int grantedReceiveBuffer() const { return m_channel.grantedReceiveBuffer(); }

    // Sets (or, with an empty function, removes) the receive filter. Safe
    // while receiving; a datagram already inside the old filter finishes
    // with it, so whatever the filter uses must outlive close().
    void setReceiveFilter(ReceiveFilter filter);

    // Points the channel at (ip, port) and sends the datagram, with no
    // other thread able to re-point it in between.
    void sendTo(const QString &ip, uint16_t port, const QByteArray &datagram);

    virtual void send(QByteArray datagram);
    virtual void setRemoteIp(QString ip);
    virtual QString remoteIp();
    virtual void setRemotePort(int port);
    virtual int remotePort();
    // A dotted IPv4 address is used as it is, an empty text means
    // 127.0.0.1. Any other text is refused (logged, false): the channel
    // then has no destination and sends nothing until a valid one is set.
    virtual bool setRemoteEndpoint(QString ip, uint16_t port);

signals:
    void sigReadData(QByteArray datagram, QString peerIp);

private:
    void received(const QByteArray &datagram, const QString &peer);

    std::mutex m_filterMutex;
    std::shared_ptr<const ReceiveFilter> m_filter;
    UdpSocketChannel m_channel;  // last: its receive thread ends before the filter goes
};
