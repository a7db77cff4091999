// Synchronous TCP client to the Ethernet-output board (upgrade port 8877),
// on Boost.Asio. Data the board sends back is read on the client's own
// receive thread and emitted with sigRecvData.
//
// connect and send block the calling thread (the upgrade worker), but never
// for ever: connecting gives up after connectTimeoutMs, and a send that
// cannot hand a single byte to the socket for sendTimeoutMs (a board that
// stopped reading) fails. abort() may be called from any thread and makes a
// blocked connect or send return false at once.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace boost {
namespace asio {
class io_context;
}
} // namespace boost

class SyncTcpClient : public QObject
{
    Q_OBJECT
public:
    explicit SyncTcpClient(QObject *parent = nullptr);
    ~SyncTcpClient() override;

    // Closes a previous connection, then connects to (ip, port).
    bool connect(const QString &ip, uint16_t port);
    void close();
    // Writes the whole buffer; false on an error (the client is then not connected).
    // A buffer of zero bytes writes nothing and returns true while connected.
    virtual bool send(QByteArray data);

    // Makes a connect or send under way on another thread return false now
    // and fails the ones that follow until the next connect.
    void abort();

    bool isConnected() const { return m_connected.load(); }
    // The last failure, as logged after "Exception: " (empty after a success).
    QString lastError() const;
    // True when the last failure was a time-out (connect or send).
    bool lastErrorWasTimeout() const { return m_timedOut.load(); }

    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }
    void setSendTimeoutMs(int ms) { m_sendTimeoutMs = ms; }
    int sendTimeoutMs() const { return m_sendTimeoutMs; }

signals:
    void sigRecvData(QByteArray data, QString serverIp);

private:
    struct Connection;
    void receiveLoop(std::shared_ptr<Connection> connection);
    void fail(const QString &text, bool timeout);
    void closeLocked();

    std::unique_ptr<boost::asio::io_context> m_io;
    std::shared_ptr<Connection> m_connection;  // null while closed
    std::mutex m_lifeMutex;                    // connect and close, one at a time
    mutable std::mutex m_mutex;                // guards m_connection and m_lastError
    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_timedOut{false};
    std::atomic<bool> m_aborted{false};
    std::thread m_receiveThread;
    QString m_serverIp;
    QString m_lastError;
    int m_connectTimeoutMs = 5000;
    int m_sendTimeoutMs = 10000;
};
