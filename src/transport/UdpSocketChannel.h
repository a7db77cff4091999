// The socket work shared by the command channel (CoreNetWorkUDP) and the
// broadcast channel (CoreBroadcastUdp): a synchronous boost.asio UDP socket
// bound to one local address, a remote endpoint, and a receive thread that
// hands every datagram (at most 8192 bytes) to a callback.
//
// The socket and the remote endpoint are guarded by one mutex, taken by
// open, close, setRemoteEndpoint and send; the receive thread does not take
// it. Errors never leave this class: they are logged as "Exception: " with
// the error text.
#pragma once

#include <QByteArray>
#include <QString>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class UdpSocketChannel
{
public:
    // What one read takes: a longer datagram is cut to this.
    static constexpr int kReceiveBufferSize = 8192;

    // The socket's own receive buffer (SO_RCVBUF). A processor may answer a
    // full inquiry with about 120 separate short frames within a few
    // milliseconds, and 64 processors' status answers can arrive together;
    // the kernel charges each datagram with its whole allocation (about
    // 1 KiB for a 39-byte frame on Linux), so the buffer must hold a few
    // hundred of them with room to spare. 1 MiB holds about a thousand
    // (Linux doubles the figure for its bookkeeping).
    static constexpr int kSocketReceiveBufferSize = 1 << 20;

    struct Options {
        bool broadcast = false;          // SO_BROADCAST on open
        bool receiveBufferOption = true; // SO_RCVBUF of receiveBufferBytes on open
        int receiveBufferBytes = kSocketReceiveBufferSize;
        // When set, every open points the channel at (this address, the
        // stored remote port) instead of the stored remote address.
        QString destinationOnOpen;
    };
    using DatagramHandler = std::function<void(const QByteArray &datagram, const QString &peerIp)>;

    UdpSocketChannel(Options options, DatagramHandler onDatagram);
    ~UdpSocketChannel();
    UdpSocketChannel(const UdpSocketChannel &) = delete;
    UdpSocketChannel &operator=(const UdpSocketChannel &) = delete;

    bool open(const QString &localIp, uint16_t localPort);
    void close();
    bool isOpen() const { return m_opened.load(); }

    bool setRemoteEndpoint(const QString &ip, uint16_t port);
    void send(const QByteArray &datagram);
    void sendTo(const QString &ip, uint16_t port, const QByteArray &datagram);

    void setRemoteIp(const QString &ip);
    QString remoteIp() const;
    void setRemotePort(int port);
    int remotePort() const;
    QString localIp() const;
    uint16_t localPort() const;
    uint16_t boundPort() const;
    QString peerIp() const;
    // The receive buffer the system granted at the last open (as it reports
    // it; 0 before, or when the channel leaves the system's default).
    int grantedReceiveBuffer() const { return m_grantedReceiveBuffer.load(); }

private:
    bool startLocked();
    void closeLocked();
    void setReceiveBufferLocked();
    bool setRemoteEndpointLocked(const QString &ip, uint16_t port);
    void sendLocked(const QByteArray &datagram);
    void receiveLoop(boost::asio::ip::udp::socket *socket);

    const Options m_options;
    const DatagramHandler m_onDatagram;

    boost::asio::io_context m_io;
    std::unique_ptr<boost::asio::ip::udp::socket> m_socket;
    mutable std::mutex m_mutex;  // socket and remote endpoint
    std::atomic<bool> m_opened{false};
    std::atomic<int> m_grantedReceiveBuffer{0};
    std::shared_ptr<boost::asio::ip::udp::endpoint> m_remoteEndpoint;
    std::unique_ptr<std::thread> m_receiveThread;

    mutable std::mutex m_textMutex;  // the address texts below
    QString m_remoteIp;
    int m_remotePort = 0;
    QString m_localIp;
    uint16_t m_localPort = 0;
    QString m_peerIp;
};
