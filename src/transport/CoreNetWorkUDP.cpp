/*
 * Forwards socket calls to a UdpSocketChannel with default options. Each received datagram goes
 * through received, which applies the optional receive filter before emitting sigReadData. The
 * filter lives in a shared pointer guarded by m_filterMutex: the receive thread copies the pointer
 * under the lock and runs the filter outside it, so setReceiveFilter never waits for a running
 * filter.
 */
#include "transport/CoreNetWorkUDP.h"

CoreNetWorkUDP::CoreNetWorkUDP(QObject *parent)
    : QObject(parent),
      m_channel(UdpSocketChannel::Options{},
                [this](const QByteArray &datagram, const QString &peer) { received(datagram, peer); })
{
}

void CoreNetWorkUDP::received(const QByteArray &datagram, const QString &peer)
{
    std::shared_ptr<const ReceiveFilter> filter;
    {
        std::lock_guard<std::mutex> lock(m_filterMutex);
        // The copied pointer keeps the old filter alive until this call ends, even if it is
        // replaced meanwhile.
        filter = m_filter;
    }
    if (!filter) {
        emit sigReadData(datagram, peer);
        return;
    }
    const QByteArray rest = (*filter)(datagram, peer);
    if (!rest.isEmpty())
        emit sigReadData(rest, peer);
}

void CoreNetWorkUDP::setReceiveFilter(ReceiveFilter filter)
{
    std::shared_ptr<const ReceiveFilter> next;
    // An empty function stores a null pointer, which received treats as no filter.
    if (filter)
        next = std::make_shared<const ReceiveFilter>(std::move(filter));
    std::lock_guard<std::mutex> lock(m_filterMutex);
    // After the swap, next holds the old filter; being declared before the lock, it is released
    // only after the mutex is unlocked.
    m_filter.swap(next);
}

CoreNetWorkUDP::~CoreNetWorkUDP()
{
    // The receive thread emits through this object: end it first.
    m_channel.close();
}

bool CoreNetWorkUDP::open(const QString &localIp, uint16_t localPort)
{
    return m_channel.open(localIp, localPort);
}

void CoreNetWorkUDP::close()
{
    m_channel.close();
}

QString CoreNetWorkUDP::localIp() const
{
    return m_channel.localIp();
}

uint16_t CoreNetWorkUDP::boundPort() const
{
    return m_channel.boundPort();
}

QString CoreNetWorkUDP::peerIp() const
{
    return m_channel.peerIp();
}

void CoreNetWorkUDP::sendTo(const QString &ip, uint16_t port, const QByteArray &datagram)
{
    m_channel.sendTo(ip, port, datagram);
}

void CoreNetWorkUDP::send(QByteArray datagram)
{
    m_channel.send(datagram);
}

void CoreNetWorkUDP::setRemoteIp(QString ip)
{
    m_channel.setRemoteIp(ip);
}

QString CoreNetWorkUDP::remoteIp()
{
    return m_channel.remoteIp();
}

void CoreNetWorkUDP::setRemotePort(int port)
{
    m_channel.setRemotePort(port);
}

int CoreNetWorkUDP::remotePort()
{
    return m_channel.remotePort();
}

bool CoreNetWorkUDP::setRemoteEndpoint(QString ip, uint16_t port)
{
    return m_channel.setRemoteEndpoint(ip, port);
}
