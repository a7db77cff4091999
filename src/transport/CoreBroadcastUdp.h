// The broadcast channel of the search: a UDP socket bound to one local
// adapter, allowed to broadcast, sending to 255.255.255.255:61214 and
// handing every received datagram (at most 8192 bytes) to the engine with
// sigBroadcastReadData. Every open restores the broadcast destination.
#pragma once

#include "transport/UdpSocketChannel.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>

class CoreBroadcastUdp : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *kBroadcastAddress = "255.255.255.255";

    explicit CoreBroadcastUdp(QObject *parent = nullptr);
    ~CoreBroadcastUdp() override;

    // Binds to (adapterIp, port) with SO_BROADCAST and starts receiving; an
    // empty adapterIp returns false. Points the channel at
    // (255.255.255.255, the stored remote port).
    bool open(const QString &adapterIp, uint16_t port);
    void close();
    bool isOpen() const { return m_channel.isOpen(); }
    uint16_t boundPort() const;

    virtual void setRemoteIp(QString ip);
    virtual QString remoteIp();
    virtual void setRemotePort(int port);
    virtual int remotePort();
    virtual bool setRemoteEndpoint(QString ip, uint16_t port);
    // The address the socket is bound to.
    virtual QString localIp();
    virtual void send(QByteArray datagram);

signals:
    void sigBroadcastReadData(QByteArray datagram, QString peerIp);

private:
    UdpSocketChannel m_channel;
};
