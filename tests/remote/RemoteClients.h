// Small clients of the remote control for the tests: HTTP over a plain TCP
// socket (so the test sees exactly what the server answers), OSC over UDP
// with our codec, and a WebSocket reader on a thread of its own. The HTTP
// and OSC calls run the event loop while they wait, so a service on the
// test's own thread keeps working.
#pragma once

#include "remote/OscCodec.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QThread>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <memory>
#include <thread>

struct HttpResult {
    int status = 0;  // 0: no answer
    QJsonObject json;
    QByteArray raw;
    qint64 ms = 0;
};

// One request on a connection of its own ("Connection: close").
inline HttpResult httpCall(const QString &host, quint16 port, const QByteArray &method, const QByteArray &path,
                           const QByteArray &body = QByteArray(), const QList<QByteArray> &headers = {},
                           int timeoutMs = 20000)
{
    HttpResult r;
    QElapsedTimer clock;
    clock.start();
    QTcpSocket socket;
    QByteArray request = method + ' ' + path + " HTTP/1.1\r\nHost: " + host.toLatin1() + ':' + QByteArray::number(port)
                         + "\r\nConnection: close\r\n";
    if (!body.isEmpty() || method == "POST")
        request += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    for (const QByteArray &h : headers)
        request += h + "\r\n";
    request += "\r\n" + body;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] { r.raw += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError e) {
        if (e != QAbstractSocket::RemoteHostClosedError)
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress(host), port);
    loop.exec();
    r.raw += socket.readAll();
    r.ms = clock.elapsed();
    const int lineEnd = r.raw.indexOf("\r\n");
    if (r.raw.startsWith("HTTP/1.1 ") && lineEnd > 0)
        r.status = r.raw.mid(9, 3).toInt();
    const int bodyAt = r.raw.indexOf("\r\n\r\n");
    if (bodyAt > 0)
        r.json = QJsonDocument::fromJson(r.raw.mid(bodyAt + 4)).object();
    return r;
}

// An OSC peer: sends messages and waits for the replies.
class OscPeer
{
public:
    bool bind(const QString &address = QStringLiteral("127.0.0.1"))
    {
        return m_socket.bind(QHostAddress(address), 0);
    }

    void send(const QString &host, quint16 port, const Osc::Message &message)
    {
        m_socket.writeDatagram(Osc::encode(message), QHostAddress(host), port);
    }

    void sendRaw(const QString &host, quint16 port, const QByteArray &packet)
    {
        m_socket.writeDatagram(packet, QHostAddress(host), port);
    }

    // The next reply, or an empty message after timeoutMs.
    Osc::Message reply(int timeoutMs = 20000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!m_socket.hasPendingDatagrams() && !deadline.hasExpired()) {
            QEventLoop loop;
            QObject::connect(&m_socket, &QUdpSocket::readyRead, &loop, &QEventLoop::quit);
            QTimer::singleShot(int(qMax<qint64>(1, deadline.remainingTime())), &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (!m_socket.hasPendingDatagrams())
            return {};
        QByteArray d(int(m_socket.pendingDatagramSize()), '\0');
        m_socket.readDatagram(d.data(), d.size());
        QVector<Osc::Message> out;
        QString error;
        Osc::decode(reinterpret_cast<const uint8_t *>(d.constData()), size_t(d.size()), &out, &error);
        return out.value(0);
    }

    // Sends and waits for the reply; the reply's address and text.
    QString call(const QString &host, quint16 port, const Osc::Message &message, int timeoutMs = 20000)
    {
        send(host, port, message);
        const Osc::Message r = reply(timeoutMs);
        if (r.address.isEmpty())
            return QStringLiteral("(no reply)");
        QString text = QString::fromLatin1(r.address);
        for (const Osc::Argument &a : r.arguments)
            text += QLatin1Char(' ') + QString::fromUtf8(a.s);
        return text;
    }

private:
    QUdpSocket m_socket;
};

inline Osc::Message oscMessage(const QByteArray &address, const QVector<Osc::Argument> &args = {})
{
    Osc::Message m;
    m.address = address;
    m.arguments = args;
    return m;
}

// Reads the events stream on a thread of its own until closed.
class EventsReader
{
public:
    ~EventsReader() { close(); }

    // Connects (on the calling thread's network) and starts reading; false
    // when the handshake fails.
    bool open(const std::string &host, unsigned short port, const std::string &token = std::string())
    {
        namespace beast = boost::beast;
        namespace websocket = beast::websocket;
        using tcp = boost::asio::ip::tcp;
        m_ws = std::make_unique<websocket::stream<tcp::socket>>(m_io);
        boost::system::error_code ec;
        m_ws->next_layer().connect(tcp::endpoint(boost::asio::ip::make_address(host), port), ec);
        if (ec)
            return false;
        if (!token.empty())
            m_ws->set_option(websocket::stream_base::decorator([token](websocket::request_type &req) {
                req.set(beast::http::field::authorization, "Bearer " + token);
            }));
        m_ws->handshake(host + ":" + std::to_string(port), "/api/v1/events", ec);
        if (ec)
            return false;
        m_thread = std::thread([this] {
            for (;;) {
                beast::flat_buffer buffer;
                boost::system::error_code error;
                m_ws->read(buffer, error);
                if (error)
                    break;
                QMutexLocker lock(&m_mutex);
                m_messages << QString::fromStdString(beast::buffers_to_string(buffer.data()));
            }
            m_ended = true;
        });
        return true;
    }

    void close()
    {
        if (m_ws) {
            boost::system::error_code ec;
            m_ws->next_layer().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
        }
        if (m_thread.joinable())
            m_thread.join();
        m_ws.reset();
    }

    QStringList messages() const
    {
        QMutexLocker lock(&m_mutex);
        return m_messages;
    }

    // Waits (running the event loop) for an event whose text holds every
    // one of parts; returns it, or an empty text.
    QString waitFor(const QStringList &parts, int timeoutMs = 10000) const
    {
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            for (const QString &m : messages()) {
                bool all = true;
                for (const QString &p : parts)
                    all = all && m.contains(p);
                if (all)
                    return m;
            }
            if (deadline.hasExpired() || m_ended)
                return QString();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }

    bool ended() const { return m_ended; }

private:
    boost::asio::io_context m_io;
    std::unique_ptr<boost::beast::websocket::stream<boost::asio::ip::tcp::socket>> m_ws;
    std::thread m_thread;
    mutable QMutex m_mutex;
    QStringList m_messages;
    std::atomic<bool> m_ended{false};
};
