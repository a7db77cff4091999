/*
 * Provides one UDP socket bound to a local address, with a thread that passes each received
 * datagram and its sender's address to the handler. open, close, setRemoteEndpoint, send and
 * sendTo serialize on m_mutex. The address texts have their own m_textMutex, so getters and the
 * receive thread never wait for socket work. open stores the local address, closes any earlier
 * socket and its thread, then binds a new socket, sets the remote endpoint and starts the thread.
 * close wakes that thread and joins it before the socket is destroyed.
 */
#include "transport/UdpSocketChannel.h"

#include <QtGlobal>

#include <boost/asio/ip/address_v4.hpp>
#include <boost/system/system_error.hpp>

#include <vector>

namespace asio = boost::asio;
using asio::ip::udp;

namespace {

// Texts cross threads here. Replacing one by copy and swap releases the old
// text in inline code the thread sanitizer can follow (QString's assignment
// operator lives in the uninstrumented Qt library).
void assignText(QString &target, const QString &value)
{
    QString copy(value);
    target.swap(copy);
}

} // namespace

UdpSocketChannel::UdpSocketChannel(Options options, DatagramHandler onDatagram)
    : m_options(std::move(options)), m_onDatagram(std::move(onDatagram))
{
}

UdpSocketChannel::~UdpSocketChannel()
{
    close();
}

bool UdpSocketChannel::open(const QString &localIp, uint16_t localPort)
{
    // An empty address is refused before anything is stored or closed, so an open channel stays as
    // it was.
    if (localIp.isEmpty())
        return false;
    {
        std::lock_guard<std::mutex> text(m_textMutex);
        assignText(m_localIp, localIp);
        m_localPort = localPort;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // Closing first means startLocked always builds a new socket on the address just stored.
    closeLocked();
    return startLocked();
}

void UdpSocketChannel::close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
}

void UdpSocketChannel::closeLocked()
{
    // Cleared first so the woken receive loop sees it and leaves instead of reading again.
    m_opened = false;
    if (!m_socket)
        return;
    boost::system::error_code ignored;
#ifdef Q_OS_WIN
    // Closing the socket is what wakes a blocked receive there.
    m_socket->close(ignored);
#else
    // Wakes the receive thread blocked on this socket; the socket itself
    // is closed only once that thread has ended.
    m_socket->shutdown(udp::socket::shutdown_both, ignored);
#endif
    // The receive thread holds a raw pointer to the socket, so it must end before the socket is
    // reset.
    if (m_receiveThread && m_receiveThread->joinable())
        m_receiveThread->join();
    m_socket->close(ignored);
    m_socket.reset();
    m_receiveThread.reset();
}

bool UdpSocketChannel::startLocked()
{
    if (m_opened)
        return true;
    // These are copies taken under the text mutex, because setRemoteEndpointLocked takes that
    // mutex again later.
    QString localIp;
    uint16_t localPort;
    QString remoteIp;
    int remotePort;
    {
        std::lock_guard<std::mutex> text(m_textMutex);
        localIp = m_localIp;
        localPort = m_localPort;
        remoteIp = m_remoteIp;
        remotePort = m_remotePort;
    }
    try {
        if (!m_socket) {
            auto socket = std::make_unique<udp::socket>(m_io);
            socket->open(udp::v4());
            // Before bind, so that the address can be taken again at once.
            socket->set_option(asio::socket_base::reuse_address(true));
            // An unparsable local address or a failed bind throws here. The catch then logs it and
            // closes.
            socket->bind(udp::endpoint(asio::ip::make_address_v4(localIp.toStdString()), localPort));
            m_socket = std::move(socket);
        }
        if (m_options.broadcast)
            m_socket->set_option(asio::socket_base::broadcast(true));
        if (m_options.receiveBufferOption)
            setReceiveBufferLocked();
    } catch (const std::exception &e) {
        qDebug("Exception: %s", e.what());
        closeLocked();
        return false;
    }
    m_opened = true;
    if (!m_options.destinationOnOpen.isEmpty())
        remoteIp = m_options.destinationOnOpen;
    // The result is ignored, so a bad remote address still leaves the channel open. Sends are then
    // dropped until a valid endpoint is set.
    setRemoteEndpointLocked(remoteIp, uint16_t(remotePort));
    if (!m_receiveThread) {
        udp::socket *socket = m_socket.get();
        // Started only when no thread exists. A thread that ended on an error is replaced only
        // after a close and a new open.
        m_receiveThread = std::make_unique<std::thread>([this, socket] { receiveLoop(socket); });
    }
    return true;
}

void UdpSocketChannel::setReceiveBufferLocked()
{
    const int wanted = m_options.receiveBufferBytes;
    m_socket->set_option(asio::socket_base::receive_buffer_size(wanted));
    // The system may grant less than asked (Linux caps the figure at
    // net.core.rmem_max): say so once, and go on with what was granted.
    asio::socket_base::receive_buffer_size granted;
    m_socket->get_option(granted);
    m_grantedReceiveBuffer = granted.value();
    // For example, asking for 1048576 bytes when Linux caps the buffer at rmem_max 212992 is
    // reported as 425984, which triggers the warning.
    if (granted.value() < wanted)
        qWarning("Receive buffer: asked for %d bytes, the system granted %d; a burst of answers larger "
                 "than that may be lost (raise net.core.rmem_max)",
                 wanted, granted.value());
}

bool UdpSocketChannel::setRemoteEndpoint(const QString &ip, uint16_t port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return setRemoteEndpointLocked(ip, port);
}

bool UdpSocketChannel::setRemoteEndpointLocked(const QString &ip, uint16_t port)
{
    // The texts are stored even when the address then fails to parse.
    setRemoteIp(ip);
    setRemotePort(port);
    if (ip.isEmpty()) {
        // An empty address means loopback on the given port.
        m_remoteEndpoint = std::make_shared<udp::endpoint>(asio::ip::address_v4::loopback(), port);
        return true;
    }
    boost::system::error_code ec;
    const asio::ip::address_v4 address = asio::ip::make_address_v4(ip.toStdString(), ec);
    if (ec) {
        qDebug("Exception: %s (%s)", ec.message().c_str(), qPrintable(ip));
        m_remoteEndpoint.reset();
        return false;
    }
    m_remoteEndpoint = std::make_shared<udp::endpoint>(address, port);
    return true;
}

void UdpSocketChannel::send(const QByteArray &datagram)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    sendLocked(datagram);
}

void UdpSocketChannel::sendTo(const QString &ip, uint16_t port, const QByteArray &datagram)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The endpoint set here stays in place, so later send() calls go to the same address.
    if (setRemoteEndpointLocked(ip, port))
        sendLocked(datagram);
}

void UdpSocketChannel::sendLocked(const QByteArray &datagram)
{
    // With no socket or no endpoint the datagram is silently dropped.
    if (!m_socket || !m_remoteEndpoint)
        return;
    try {
        m_socket->send_to(asio::buffer(datagram.constData(), size_t(datagram.size())), *m_remoteEndpoint);
    } catch (const std::exception &e) {
        qDebug("Exception: %s", e.what());
    }
}

void UdpSocketChannel::receiveLoop(udp::socket *socket)
{
    std::vector<char> buffer(kReceiveBufferSize, 0);
    while (m_opened) {
        udp::endpoint sender;
        boost::system::error_code ec;
        size_t received = socket->receive_from(asio::buffer(buffer), sender, 0, ec);
        if (!m_opened)
            break;
        // With asio::error::message_size the whole buffer was filled, so all 8192 bytes are passed
        // on.
        if (ec == asio::error::message_size) {
            received = buffer.size();  // reported as an error on some systems: keep the first 8192 bytes
        } else if (ec == asio::error::connection_refused || ec == asio::error::connection_reset) {
            // An earlier send reached a closed port; the socket still works.
            continue;
        } else if (ec) {
            // Any other error ends the receive thread, while isOpen() stays true.
            qDebug("Exception: %s", ec.message().c_str());
            break;
        }
        const QString peer = QString::fromStdString(sender.address().to_string());
        {
            std::lock_guard<std::mutex> text(m_textMutex);
            // The sender is stored before the handler runs, so peerIp() called inside the handler
            // returns this sender.
            assignText(m_peerIp, peer);
        }
        // The handler runs on the receive thread, not on the caller's thread.
        if (m_onDatagram)
            m_onDatagram(QByteArray(buffer.data(), int(received)), peer);
    }
}

void UdpSocketChannel::setRemoteIp(const QString &ip)
{
    std::lock_guard<std::mutex> text(m_textMutex);
    assignText(m_remoteIp, ip);
}

QString UdpSocketChannel::remoteIp() const
{
    std::lock_guard<std::mutex> text(m_textMutex);
    return m_remoteIp;
}

void UdpSocketChannel::setRemotePort(int port)
{
    std::lock_guard<std::mutex> text(m_textMutex);
    m_remotePort = port;
}

int UdpSocketChannel::remotePort() const
{
    std::lock_guard<std::mutex> text(m_textMutex);
    return m_remotePort;
}

QString UdpSocketChannel::localIp() const
{
    std::lock_guard<std::mutex> text(m_textMutex);
    return m_localIp;
}

uint16_t UdpSocketChannel::localPort() const
{
    std::lock_guard<std::mutex> text(m_textMutex);
    return m_localPort;
}

uint16_t UdpSocketChannel::boundPort() const
{
    // Reports the port actually bound, which differs from localPort() when port 0 let the system
    // choose. Returns 0 while closed or on an error.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_socket)
        return 0;
    boost::system::error_code ec;
    const udp::endpoint local = m_socket->local_endpoint(ec);
    return ec ? 0 : local.port();
}

QString UdpSocketChannel::peerIp() const
{
    std::lock_guard<std::mutex> text(m_textMutex);
    return m_peerIp;
}
