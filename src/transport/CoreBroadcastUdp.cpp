/*
 * Wraps a UdpSocketChannel set up for broadcast and passes each call straight through to it.
 * broadcastOptions turns broadcasting on, turns the receive buffer option off and sets the
 * broadcast address as the destination applied on open. Every datagram the channel receives is
 * re-emitted as sigBroadcastReadData with the sender's address.
 */
#include "transport/CoreBroadcastUdp.h"

namespace {

UdpSocketChannel::Options broadcastOptions()
{
    UdpSocketChannel::Options options;
    options.broadcast = true;
    options.receiveBufferOption = false;
    options.destinationOnOpen = QString::fromLatin1(CoreBroadcastUdp::kBroadcastAddress);
    return options;
}

} // namespace

CoreBroadcastUdp::CoreBroadcastUdp(QObject *parent)
    : QObject(parent),
      m_channel(broadcastOptions(), [this](const QByteArray &datagram, const QString &peer) {
          emit sigBroadcastReadData(datagram, peer);
      })
{
}

CoreBroadcastUdp::~CoreBroadcastUdp()
{
    // The channel is closed here because its callback captures this.
    m_channel.close();
}

bool CoreBroadcastUdp::open(const QString &adapterIp, uint16_t port)
{
    return m_channel.open(adapterIp, port);
}

void CoreBroadcastUdp::close()
{
    m_channel.close();
}

uint16_t CoreBroadcastUdp::boundPort() const
{
    return m_channel.boundPort();
}

void CoreBroadcastUdp::setRemoteIp(QString ip)
{
    m_channel.setRemoteIp(ip);
}

QString CoreBroadcastUdp::remoteIp()
{
    return m_channel.remoteIp();
}

void CoreBroadcastUdp::setRemotePort(int port)
{
    m_channel.setRemotePort(port);
}

int CoreBroadcastUdp::remotePort()
{
    return m_channel.remotePort();
}

bool CoreBroadcastUdp::setRemoteEndpoint(QString ip, uint16_t port)
{
    return m_channel.setRemoteEndpoint(ip, port);
}

QString CoreBroadcastUdp::localIp()
{
    return m_channel.localIp();
}

void CoreBroadcastUdp::send(QByteArray datagram)
{
    m_channel.send(datagram);
}
