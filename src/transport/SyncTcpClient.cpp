/*
 * A blocking TCP client built on a non-blocking socket. connect, send and the receive thread each
 * wait with poll on the socket and on the connection's wake pipe, so abort and close can end any
 * wait at once. connect replaces any old connection under m_lifeMutex, connects within a time-out,
 * then starts receiveLoop on a thread that emits sigRecvData for each read. The Connection is
 * shared: send takes its own reference under m_mutex, so closeLocked can drop m_connection and
 * join the receive thread while a send still holds the socket. fail records the last error text
 * and whether it was a time-out.
 */
#include "transport/SyncTcpClient.h"

#include <QtGlobal>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace asio = boost::asio;
using asio::ip::tcp;

// One connection: the socket and a wake pipe. Writing to the pipe makes
// every wait on this connection (receive loop, blocked send or connect)
// return at once; the pipe is never drained, so it stays that way.
struct SyncTcpClient::Connection {
    explicit Connection(asio::io_context &io) : socket(io)
    {
        // Without a pipe, both ends stay -1: waits then poll the socket alone and interrupt does
        // nothing, so only time-outs and socket errors end them.
        if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
            wake[0] = wake[1] = -1;
    }
    ~Connection()
    {
        boost::system::error_code ec;
        socket.close(ec);
        for (int fd : wake)
            if (fd >= 0)
                ::close(fd);
    }
    void interrupt()
    {
        if (wake[1] >= 0) {
            const char b = 1;
            // The write result is ignored; a full non-blocking pipe is already readable, so every
            // poll wakes anyway.
            [[maybe_unused]] ssize_t n = ::write(wake[1], &b, 1);
        }
    }
    enum Wait { Ready, Interrupted, TimedOut, Failed };
    // Waits until the socket is ready for events, the pipe is written, or ms
    // pass (-1: no limit).
    Wait waitFor(short events, int ms)
    {
        pollfd fds[2] = {{socket.native_handle(), events, 0}, {wake[0], POLLIN, 0}};
        for (;;) {
            // With no pipe, only the socket entry is polled.
            const int n = ::poll(fds, wake[0] >= 0 ? 2 : 1, ms);
            // Interrupted by a signal: poll is called again with the same time-out.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return Failed;
            if (n == 0)
                return TimedOut;
            // A written pipe wins over a ready socket when both fire in the same poll.
            if (fds[1].revents)
                return Interrupted;
            return Ready;
        }
    }

    tcp::socket socket;
    int wake[2] = {-1, -1};
};

SyncTcpClient::SyncTcpClient(QObject *parent)
    : QObject(parent), m_io(std::make_unique<asio::io_context>())
{
}

SyncTcpClient::~SyncTcpClient()
{
    close();
}

QString SyncTcpClient::lastError() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastError;
}

void SyncTcpClient::fail(const QString &text, bool timeout)
{
    qDebug("Exception: %s", qPrintable(text));
    m_timedOut = timeout;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastError = text;
}

bool SyncTcpClient::connect(const QString &ip, uint16_t port)
{
    // m_lifeMutex serializes connect and close; abort takes only m_mutex, so it can reach a
    // connect blocked in its wait.
    std::lock_guard<std::mutex> life(m_lifeMutex);
    closeLocked();
    // Clears any earlier abort. An abort arriving between here and the storing of m_connection has
    // no pipe to write to, so the check below catches it.
    m_aborted = false;
    m_timedOut = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastError.clear();
    }
    try {
        // make_address_v4 throws for text that is not dotted IPv4, and the catch turns that into a
        // failed connect.
        const tcp::endpoint endpoint(asio::ip::make_address_v4(ip.toStdString()), port);
        auto connection = std::make_shared<Connection>(*m_io);
        connection->socket.open(tcp::v4());
        boost::system::error_code ec;
        // A refused buffer size is only logged; the connection goes on.
        connection->socket.set_option(asio::socket_base::send_buffer_size(2048), ec);
        if (ec)
            qDebug("Set sendbuffsize failed");
        // Non-blocking underneath: every wait is a poll that a time-out or
        // abort() can end.
        connection->socket.non_blocking(true);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_connection = connection;
        }
        if (m_aborted) {
            closeLocked();
            fail(QStringLiteral("connect to %1:%2 aborted").arg(ip).arg(port), false);
            return false;
        }
        const int fd = connection->socket.native_handle();
        // A non-blocking connect normally returns EINPROGRESS; the socket turning writable ends
        // the attempt, and SO_ERROR then tells whether it succeeded.
        if (::connect(fd, endpoint.data(), socklen_t(endpoint.size())) != 0) {
            if (errno != EINPROGRESS)
                throw boost::system::system_error(errno, boost::system::system_category());
            const auto waited = connection->waitFor(POLLOUT, m_connectTimeoutMs);
            // An interrupted or failed poll is reported as aborted; only TimedOut sets the
            // time-out flag.
            if (waited != Connection::Ready) {
                closeLocked();
                const bool timeout = waited == Connection::TimedOut;
                fail(QStringLiteral("connect to %1:%2 %3").arg(ip).arg(port)
                         .arg(timeout ? QStringLiteral("timed out after %1 ms").arg(m_connectTimeoutMs)
                                      : QStringLiteral("aborted")),
                     timeout);
                return false;
            }
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
            if (error != 0)
                throw boost::system::system_error(error, boost::system::system_category());
        }
        m_serverIp = ip;
        m_connected = true;
        // The thread gets its own reference to the connection, which keeps the socket and pipe
        // valid until it returns.
        m_receiveThread = std::thread(&SyncTcpClient::receiveLoop, this, connection);
        return true;
    } catch (const std::exception &e) {
        // No receive thread runs at this point (closeLocked at the start joined the previous one),
        // so only the socket is dropped.
        closeLocked();
        fail(QString::fromLocal8Bit(e.what()), false);
        return false;
    }
}

void SyncTcpClient::receiveLoop(std::shared_ptr<Connection> connection)
{
    char buffer[8192];
    // The address is copied once, so every datagram emitted names the server this connection was
    // made to.
    const QString server = m_serverIp;
    while (m_connected) {
        // There is no time-out: only data, the wake pipe or a poll failure ends this wait.
        const auto waited = connection->waitFor(POLLIN, -1);
        if (waited == Connection::Interrupted)
            break;
        if (waited == Connection::Failed) {
            qDebug("Exception: receive wait failed: %s", std::strerror(errno));
            m_connected = false;
            break;
        }
        boost::system::error_code ec;
        const std::size_t n = connection->socket.read_some(asio::buffer(buffer), ec);
        // Readiness with no data goes back to waiting.
        if (ec == asio::error::would_block || ec == asio::error::try_again)
            continue;
        if (ec) {
            // The board closed the connection or it broke: later sends fail.
            qDebug("Exception: %s", ec.message().c_str());
            m_connected = false;
            break;
        }
        // Emitted on the receive thread, with at most 8192 bytes per signal.
        emit sigRecvData(QByteArray(buffer, int(n)), server);
    }
}

bool SyncTcpClient::send(QByteArray data)
{
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Its own reference keeps the socket alive under the write loop even if close runs
        // meanwhile.
        connection = m_connection;
    }
    if (!connection || !m_connected) {
        fail(QStringLiteral("send: not connected"), false);
        return false;
    }
    const char *p = data.constData();
    std::size_t left = std::size_t(data.size());
    while (left > 0) {
        // Checked before each chunk, so an abort during a long send stops it at the next chunk,
        // besides waking a blocked wait.
        if (m_aborted) {
            m_connected = false;
            fail(QStringLiteral("send aborted"), false);
            return false;
        }
        boost::system::error_code ec;
        // write_some may take only part of the data, so p and left advance by n until all bytes
        // are written. For 5000 bytes of which 2048 go in first, left becomes 2952 and the loop
        // writes again.
        const std::size_t n = connection->socket.write_some(asio::buffer(p, left), ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) {
            // The socket buffer is full: wait up to m_sendTimeoutMs for room; a time-out or an
            // abort marks the connection down.
            const auto waited = connection->waitFor(POLLOUT, m_sendTimeoutMs);
            if (waited == Connection::Ready)
                continue;
            m_connected = false;
            if (waited == Connection::TimedOut)
                fail(QStringLiteral("send timed out: the peer took nothing for %1 ms").arg(m_sendTimeoutMs), true);
            else
                fail(QStringLiteral("send aborted"), false);
            return false;
        }
        if (ec) {
            m_connected = false;
            fail(QString::fromLocal8Bit(ec.message().c_str()), false);
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

void SyncTcpClient::abort()
{
    // The flag is set before the pipe is written, so a connect or send woken by it already sees
    // m_aborted; the flag stays set until the next connect.
    m_aborted = true;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_connection)
        m_connection->interrupt();
}

void SyncTcpClient::close()
{
    std::lock_guard<std::mutex> life(m_lifeMutex);
    closeLocked();
}

void SyncTcpClient::closeLocked()
{
    // Clearing m_connected first stops the receive loop at its next check and makes send refuse
    // new data.
    m_connected = false;
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        connection.swap(m_connection);
    }
    // The interrupt wakes the receive thread's poll, so the join below does not block on a quiet
    // socket.
    if (connection)
        connection->interrupt();
    if (m_receiveThread.joinable())
        m_receiveThread.join();
    // The socket closes when the last user (a send under way) lets go.
}
