/*
 * Runs the remote-control network service on one I/O thread. TCP acceptors hand each connection to
 * an HttpSession. The session reads one request at a time within size limits and checks it with
 * admit. It then replies at once from routeHttp, turns the connection into an EventSession for the
 * events WebSocket, or passes a Request to the handler and writes the reply that the completion
 * posts back. UDP sockets receive OSC packets, drop unlisted senders, decode and route each
 * message, and answer with an ack or error packet. Core holds the io_context, sockets and session
 * lists they all share; start opens every socket before the thread runs, and stop posts closeAll
 * and joins the thread.
 */
#include "remote/RemoteServer.h"

#include "remote/OscCodec.h"
#include "remote/RemoteLog.h"
#include "remote/RemoteRouter.h"

#include <QHostInfo>
#include <QJsonDocument>

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#ifdef __linux__
#include <pthread.h>
#endif

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using udp = asio::ip::udp;

namespace Remote {

namespace {

// Sent as the Server header on every HTTP response and on the WebSocket handshake reply.
constexpr char kServerName[] = "LED-Q7200 remote control";
// Caps warnedSources: once 64 distinct unlisted addresses are recorded, further new senders are
// dropped without a log line, so the set cannot grow without bound.
constexpr int kMaxWarnedSources = 64;

std::string endpointText(const asio::ip::address &a, unsigned short port)
{
    return a.is_v6() ? "[" + a.to_string() + "]:" + std::to_string(port) : a.to_string() + ":" + std::to_string(port);
}

// Goes through the text form so that QHostAddress::isInSubnet can test a sender against
// oscAllowed.
QHostAddress toQt(const asio::ip::address &a)
{
    return QHostAddress(QString::fromStdString(a.to_string()));
}

class HttpSession;
class EventSession;

} // namespace

// Held by shared_ptr: each pending async handler and completion captures it, so it outlives
// RemoteServer dropping its reference in stop.
struct RemoteServer::Core : std::enable_shared_from_this<RemoteServer::Core> {
    // A concurrency hint of one matches the single thread that runs this loop, which is why the
    // fields marked for the I/O thread take no lock.
    asio::io_context io{1};
    std::vector<std::unique_ptr<tcp::acceptor>> acceptors;
    struct OscSocket {
        explicit OscSocket(asio::io_context &io) : socket(io) {}
        udp::socket socket;
        // One byte larger than the biggest accepted packet, so that a datagram filling the whole
        // buffer (size > kMaxPacketSize) can be told apart from one that fits exactly.
        std::array<uint8_t, Osc::kMaxPacketSize + 1> buffer{};
        // Sender of the last datagram, overwritten by each receive; handleOsc copies it before
        // anything else.
        udp::endpoint from;
    };
    std::vector<std::unique_ptr<OscSocket>> oscSockets;
    RemoteServer::Handler handler;
    HttpPolicy policy;
    // Address and prefix-length pairs; loopback senders are accepted besides these.
    QList<QPair<QHostAddress, int>> oscAllowed;

    // Replies and events may be handed in while this is set.
    std::mutex gate;
    // Cleared by stop under gate; after that post refuses work, so late completions and publish
    // calls are dropped instead of queued on a loop that has ended.
    bool open = true;

    // I/O thread only.
    std::vector<std::weak_ptr<HttpSession>> sessions;
    std::vector<std::weak_ptr<EventSession>> clients;
    std::set<std::string> warnedSources;
    // OSC requests given to the handler whose reply has not come back yet; kept below
    // kMaxOscPending.
    int oscPending = 0;

    // Returns false when the server is stopping and f is dropped. Posting under gate orders it
    // against stop, which posts closeAll under the same lock.
    bool post(std::function<void()> f)
    {
        std::lock_guard<std::mutex> lock(gate);
        if (!open)
            return false;
        asio::post(io, std::move(f));
        return true;
    }

    void accept(tcp::acceptor &acceptor);
    void receive(OscSocket &s);
    void handleOsc(OscSocket &s, size_t size);
    void replyOsc(OscSocket &s, const udp::endpoint &to, const QByteArray &packet);
    bool oscSourceAllowed(const asio::ip::address &a);
    int liveSessions();
    int liveClients();
    void closeAll();
};

namespace {

using Core = RemoteServer::Core;

// ---- Events clients (WebSocket) -------------------------------------------------------

class EventSession : public std::enable_shared_from_this<EventSession>
{
public:
    EventSession(tcp::socket &&socket, std::shared_ptr<Core> core) : m_ws(std::move(socket)), m_core(std::move(core)) {}

    // The handshake uses the request HttpSession already parsed; only after it succeeds is the
    // session added to clients, so publish reaches it and liveClients counts it.
    void start(http::request<http::string_body> request)
    {
        m_ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        m_ws.set_option(websocket::stream_base::decorator(
            [](websocket::response_type &res) { res.set(http::field::server, kServerName); }));
        // What a client sends is discarded, so a 1 KiB message limit keeps it from filling the
        // read buffer.
        m_ws.read_message_max(1024);
        m_ws.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
            if (ec)
                return;
            self->m_core->clients.push_back(self);
            self->readLoop();
        });
    }

    // Queues one event; a client that falls too far behind is closed.
    void send(const std::shared_ptr<const std::string> &message)
    {
        if (m_closing)
            return;
        // kMaxQueuedEvents unwritten events mean the client is not keeping up; a close frame is
        // sent instead of queuing more, and later events are ignored.
        if (int(m_queue.size()) >= RemoteServer::kMaxQueuedEvents) {
            m_closing = true;
            qCWarning(lcRemote, "events client %s reads too slowly: closed", m_peer.c_str());
            m_ws.async_close(websocket::close_reason(websocket::close_code::policy_error, "too slow"),
                             [self = shared_from_this()](beast::error_code) {});
            return;
        }
        m_queue.push_back(message);
        // Only the first queued message starts a write; the stream allows one write in flight, and
        // each write's completion starts the next.
        if (m_queue.size() == 1)
            writeNext();
    }

    // Closes the TCP socket without a close handshake; the pending read and write then complete
    // with errors and release their references.
    void close()
    {
        beast::error_code ec;
        beast::get_lowest_layer(m_ws).socket().close(ec);
    }

    void setPeer(std::string peer) { m_peer = std::move(peer); }

private:
    void readLoop()
    {
        // Reading answers pings and the close handshake; what a client
        // sends is read and dropped.
        m_ws.async_read(m_in, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                self->m_closing = true;
                return;
            }
            self->m_in.consume(self->m_in.size());
            self->readLoop();
        });
    }

    void writeNext()
    {
        m_ws.text(true);
        // The message stays at the front of the queue until its write completes, so the buffer
        // handed to async_write remains alive.
        m_ws.async_write(asio::buffer(*m_queue.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                self->m_closing = true;
                // After a write error the queue is dropped and m_closing makes send ignore further
                // events.
                self->m_queue.clear();
                return;
            }
            self->m_queue.pop_front();
            if (!self->m_queue.empty() && !self->m_closing)
                self->writeNext();
        });
    }

    websocket::stream<beast::tcp_stream> m_ws;
    std::shared_ptr<Core> m_core;
    beast::flat_buffer m_in;
    std::deque<std::shared_ptr<const std::string>> m_queue;
    bool m_closing = false;
    std::string m_peer;
};

// ---- HTTP connections ---------------------------------------------------------------------

class HttpSession : public std::enable_shared_from_this<HttpSession>
{
public:
    // The peer text is taken once for log lines and request sources; it is "?" when the socket has
    // no remote endpoint any more.
    HttpSession(tcp::socket &&socket, std::shared_ptr<Core> core) : m_stream(std::move(socket)), m_core(std::move(core))
    {
        beast::error_code ec;
        const tcp::endpoint peer = m_stream.socket().remote_endpoint(ec);
        m_peer = ec ? std::string("?") : endpointText(peer.address(), peer.port());
    }

    void start() { read(); }

    void close()
    {
        beast::error_code ec;
        m_stream.socket().shutdown(tcp::socket::shutdown_both, ec);
        m_stream.socket().close(ec);
    }

private:
    void read()
    {
        // A parser reads one message, so each request gets a fresh one; m_buffer is kept across
        // requests because it may already hold bytes of the next one.
        m_parser.emplace();
        m_parser->header_limit(kMaxHeaderBytes);
        m_parser->body_limit(kMaxBodyBytes);
        // The timer covers the whole read, so a client that sends nothing, or too slowly, for
        // kIdleSeconds ends with a timeout and is closed.
        m_stream.expires_after(std::chrono::seconds(RemoteServer::kIdleSeconds));
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec)
    {
        // The peer went away, went idle or the server is closing: the connection is closed without
        // a reply.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted
            || ec == asio::error::eof || ec == asio::error::connection_reset) {
            close();
            return;
        }
        // After a parse error the stream position is unknown, so the error reply is sent with
        // keep-alive off and the connection closes after it.
        m_keepAlive = false;
        if (ec == http::error::body_limit) {
            respond(Reply::error(PayloadTooLarge, QStringLiteral("too_large"),
                                 QStringLiteral("the body is larger than %1 bytes").arg(kMaxBodyBytes)));
            return;
        }
        if (ec == http::error::header_limit) {
            respond(Reply::error(HeadersTooLarge, QStringLiteral("too_large"),
                                 QStringLiteral("the headers are larger than %1 bytes").arg(kMaxHeaderBytes)));
            return;
        }
        if (ec) {
            respond(Reply::error(BadRequest, QStringLiteral("bad_request"),
                                 QStringLiteral("not an HTTP request: %1").arg(QString::fromStdString(ec.message()))));
            return;
        }
        http::request<http::string_body> &req = m_parser->get();
        m_version = req.version();
        m_keepAlive = req.keep_alive();
        HttpRequest r;
        r.method = std::string(req.method_string());
        r.target = std::string(req.target());
        // A header that is absent reads as an empty string.
        r.host = std::string(req[http::field::host]);
        r.origin = std::string(req[http::field::origin]);
        r.authorization = std::string(req[http::field::authorization]);
        r.contentType = std::string(req[http::field::content_type]);
        r.body = req.body();
        r.websocketUpgrade = websocket::is_upgrade(req);

        Reply reply;
        if (!admit(r, m_core->policy, &reply)) {
            qCInfo(lcRemote, "http %s: %s %s refused, %d: %s", m_peer.c_str(), r.method.c_str(),
                   r.target.substr(0, 200).c_str(), reply.status, qPrintable(reply.errorMessage()));
            respond(reply);
            return;
        }
        // Both the events path and an Upgrade header are needed; a plain GET of the events path
        // goes on to routeHttp.
        if (isEventsRequest(r) && r.websocketUpgrade) {
            // The refusal also closes this connection, since m_keepAlive is false.
            if (m_core->liveClients() >= RemoteServer::kMaxEventClients) {
                m_keepAlive = false;
                respond(Reply::error(Unavailable, QStringLiteral("busy"),
                                     QStringLiteral("%1 events clients are connected already")
                                         .arg(RemoteServer::kMaxEventClients)));
                return;
            }
            qCInfo(lcRemote, "http %s: events stream opened", m_peer.c_str());
            // The HTTP timer is turned off before the socket moves, so only the WebSocket timeout
            // settings apply to the stream.
            m_stream.expires_never();
            // The socket moves into the EventSession; this HttpSession has no async work left and
            // ends with its last reference.
            auto events = std::make_shared<EventSession>(m_stream.release_socket(), m_core);
            events->setPeer(m_peer);
            events->start(m_parser->release());
            return;
        }
        const Routed routed = routeHttp(r);
        if (routed.immediate) {
            if (routed.reply.status != Ok)
                qCInfo(lcRemote, "http %s: %s %s refused, %d: %s", m_peer.c_str(), r.method.c_str(),
                       r.target.substr(0, 200).c_str(), routed.reply.status, qPrintable(routed.reply.errorMessage()));
            respond(routed.reply);
            return;
        }
        Request request = routed.request;
        request.source = QStringLiteral("http ") + QString::fromStdString(m_peer);
        // The engine answers in its own time (every wait there ends).
        m_stream.expires_never();
        std::shared_ptr<Core> core = m_core;
        // The completion may run on any thread, so it posts the write back to the I/O thread; self
        // keeps the session alive until then, and after stop the post is refused and the reply
        // dropped.
        core->handler(request, [self = shared_from_this(), core](const Reply &result) {
            core->post([self, result] { self->respond(result); });
        });
    }

    void respond(const Reply &reply)
    {
        // The response object is reused for every reply on the connection, so it is reset first.
        m_response = {};
        m_response.version(m_version);
        m_response.result(http::status(reply.status));
        m_response.set(http::field::server, kServerName);
        m_response.set(http::field::content_type, "application/json");
        m_response.set(http::field::cache_control, "no-store");
        // A 401 carries WWW-Authenticate: Bearer, the scheme admit expects.
        if (reply.status == Unauthorized)
            m_response.set(http::field::www_authenticate, "Bearer");
        m_response.keep_alive(m_keepAlive);
        // Each body is compact JSON ended by a newline.
        m_response.body() = QJsonDocument(reply.body).toJson(QJsonDocument::Compact).toStdString() + "\n";
        m_response.prepare_payload();
        m_stream.expires_after(std::chrono::seconds(RemoteServer::kIdleSeconds));
        http::async_write(m_stream, m_response, [self = shared_from_this()](beast::error_code ec, size_t) {
            // With keep-alive the same session reads the next request; otherwise, or after a write
            // error, the connection is closed.
            if (ec || !self->m_response.keep_alive())
                self->close();
            else
                self->read();
        });
    }

    beast::tcp_stream m_stream;
    std::shared_ptr<Core> m_core;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    http::response<http::string_body> m_response;
    std::string m_peer;
    // Used when a request fails to parse before its version is known, so such error replies go out
    // as HTTP/1.1.
    unsigned m_version = 11;
    bool m_keepAlive = false;
};

} // namespace

// ---- Core -------------------------------------------------------------------------------------

int RemoteServer::Core::liveSessions()
{
    // Expired entries are pruned before counting, so the count is of sessions still alive.
    sessions.erase(std::remove_if(sessions.begin(), sessions.end(), [](const auto &w) { return w.expired(); }),
                   sessions.end());
    return int(sessions.size());
}

int RemoteServer::Core::liveClients()
{
    clients.erase(std::remove_if(clients.begin(), clients.end(), [](const auto &w) { return w.expired(); }),
                  clients.end());
    return int(clients.size());
}

void RemoteServer::Core::accept(tcp::acceptor &acceptor)
{
    // The acceptor reference stays usable because core owns the acceptors and self keeps core
    // alive.
    acceptor.async_accept(io, [self = shared_from_this(), &acceptor](beast::error_code ec,
                                                                                        tcp::socket socket) {
        // closeAll cancels the pending accept with operation_aborted, which ends this loop without
        // arming another.
        if (ec == asio::error::operation_aborted || !acceptor.is_open())
            return;
        if (!ec) {
            // Beyond kMaxConnections a new connection is closed at once, without a reply.
            if (self->liveSessions() >= RemoteServer::kMaxConnections) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                auto session = std::make_shared<HttpSession>(std::move(socket), self);
                self->sessions.push_back(session);
                session->start();
            }
        }
        // Any other accept error is skipped and the next accept is armed.
        self->accept(acceptor);
    });
}

void RemoteServer::Core::receive(OscSocket &s)
{
    s.socket.async_receive_from(asio::buffer(s.buffer), s.from,
                                [self = shared_from_this(), &s](beast::error_code ec, size_t size) {
                                    // Like accept: a cancelled receive ends the loop; other errors
                                    // skip the datagram and keep receiving.
                                    if (ec == asio::error::operation_aborted || !s.socket.is_open())
                                        return;
                                    if (!ec)
                                        self->handleOsc(s, size);
                                    self->receive(s);
                                });
}

bool RemoteServer::Core::oscSourceAllowed(const asio::ip::address &a)
{
    if (a.is_loopback())
        return true;
    const QHostAddress q = toQt(a);
    for (const auto &allowed : qAsConst(oscAllowed))
        if (q.isInSubnet(allowed.first, allowed.second))
            return true;
    return false;
}

void RemoteServer::Core::replyOsc(OscSocket &s, const udp::endpoint &to, const QByteArray &packet)
{
    // The copy is held by the send's completion, so the bytes outlive the asynchronous send; send
    // errors are ignored.
    auto bytes = std::make_shared<QByteArray>(packet);
    s.socket.async_send_to(asio::buffer(bytes->constData(), size_t(bytes->size())), to,
                           [bytes](beast::error_code, size_t) {});
}

namespace {

// An ack carries the message address; an error carries "address: reason", both cut to
// kMaxStringLength bytes of UTF-8.
QByteArray oscReply(const QString &address, const Reply &reply)
{
    Osc::Message m;
    if (reply.status == Ok) {
        m.address = "/q7/ack";
        m.arguments << Osc::Argument::string(address.toUtf8().left(Osc::kMaxStringLength));
    } else {
        m.address = "/q7/error";
        m.arguments << Osc::Argument::string(
            (address + QStringLiteral(": ") + reply.errorMessage()).toUtf8().left(Osc::kMaxStringLength));
    }
    return Osc::encode(m);
}

} // namespace

void RemoteServer::Core::handleOsc(OscSocket &s, size_t size)
{
    // Copied because s.from is overwritten by the next receive, which is armed as soon as this
    // returns, while completions below still need the sender.
    const udp::endpoint from = s.from;
    const std::string peer = endpointText(from.address(), from.port());
    if (!oscSourceAllowed(from.address())) {
        const std::string who = from.address().to_string();
        // The size check runs before the insert, so the set stops growing at 64; insert's result
        // logs each address only the first time.
        if (warnedSources.size() < size_t(kMaxWarnedSources) && warnedSources.insert(who).second)
            qCWarning(lcRemote, "osc %s: not a listed source, its packets are dropped", peer.c_str());
        return;
    }
    QVector<Osc::Message> messages;
    QString error;
    // A size above kMaxPacketSize means the datagram filled the whole buffer and may have been
    // cut, so it is refused without decoding.
    if (size > size_t(Osc::kMaxPacketSize) || !Osc::decode(s.buffer.data(), size, &messages, &error)) {
        if (size > size_t(Osc::kMaxPacketSize))
            error = QStringLiteral("a packet of more than %1 bytes").arg(Osc::kMaxPacketSize);
        qCInfo(lcRemote, "osc %s: packet refused: %s", peer.c_str(), qPrintable(error));
        // A refused packet gets one /q7/error whose text starts with "packet: ".
        replyOsc(s, from, oscReply(QStringLiteral("packet"), Reply::error(BadRequest, QStringLiteral("bad_packet"), error)));
        return;
    }
    for (const Osc::Message &m : qAsConst(messages)) {
        const QString address = QString::fromLatin1(m.address);
        const Routed routed = routeOsc(m);
        if (routed.immediate) {
            // A routed reply whose body contains "ignored" is skipped with no reply packet at all.
            if (routed.reply.body.contains(QStringLiteral("ignored")))
                continue;
            if (routed.reply.status != Ok)
                qCInfo(lcRemote, "osc %s: %s refused, %d: %s", peer.c_str(), qPrintable(address.left(200)),
                       routed.reply.status, qPrintable(routed.reply.errorMessage()));
            replyOsc(s, from, oscReply(address, routed.reply));
            continue;
        }
        // At kMaxOscPending waiting requests each further message gets a busy error instead of
        // reaching the handler.
        if (oscPending >= RemoteServer::kMaxOscPending) {
            replyOsc(s, from, oscReply(address, Reply::error(Unavailable, QStringLiteral("busy"),
                                                             QStringLiteral("too many requests waiting"))));
            continue;
        }
        ++oscPending;
        Request request = routed.request;
        request.source = QStringLiteral("osc ") + QString::fromStdString(peer);
        std::shared_ptr<Core> self = shared_from_this();
        // The OscSocket belongs to core, which self keeps alive; the reply is sent only if its
        // socket is still open.
        OscSocket *socket = &s;
        handler(request, [self, socket, from, address](const Reply &reply) {
            const QByteArray packet = oscReply(address, reply);
            self->post([self, socket, from, packet] {
                // The count drops on the I/O thread, where it was raised.
                --self->oscPending;
                if (socket->socket.is_open())
                    self->replyOsc(*socket, from, packet);
            });
        });
    }
}

// Closing every acceptor, socket and session cancels all pending operations, so io.run runs out of
// work and returns.
void RemoteServer::Core::closeAll()
{
    beast::error_code ec;
    for (auto &a : acceptors)
        a->close(ec);
    for (auto &s : oscSockets)
        s->socket.close(ec);
    for (auto &w : sessions)
        if (auto s = w.lock())
            s->close();
    for (auto &w : clients)
        if (auto c = w.lock())
            c->close();
}

// ---- RemoteServer ---------------------------------------------------------------------------------

RemoteServer::RemoteServer() = default;

RemoteServer::~RemoteServer()
{
    stop();
}

bool RemoteServer::start(const Config &config, Handler handler, QString *error)
{
    // A running server is stopped first, so start replaces it.
    stop();
    auto core = std::make_shared<Core>();
    core->handler = std::move(handler);
    core->policy.token = config.token.toStdString();
    // Lowercased, so a host name of "Studio" gives the allowed names "studio" and "studio.local".
    const QString hostName = QHostInfo::localHostName().toLower();
    if (!hostName.isEmpty())
        core->policy.hostNames = {hostName.toStdString(), (hostName + QStringLiteral(".local")).toStdString()};
    core->oscAllowed = config.oscAllowed;
    QStringList endpoints;
    for (const QString &text : config.addresses) {
        beast::error_code ec;
        // Each address gets an HTTP acceptor and an OSC socket for whichever ports are non-zero.
        const asio::ip::address address = asio::ip::make_address(text.trimmed().toStdString(), ec);
        if (ec) {
            *error = QStringLiteral("'%1' is not an IP address").arg(text);
            return false;
        }
        if (config.httpPort) {
            const tcp::endpoint at(address, config.httpPort);
            auto acceptor = std::make_unique<tcp::acceptor>(core->io);
            // Each step runs only when the one before succeeded, so ec holds the first failure.
            acceptor->open(at.protocol(), ec);
            if (!ec)
                acceptor->set_option(asio::socket_base::reuse_address(true), ec);
            if (!ec)
                acceptor->bind(at, ec);
            if (!ec)
                acceptor->listen(asio::socket_base::max_listen_connections, ec);
            if (ec) {
                *error = QStringLiteral("cannot listen for HTTP on %1: %2")
                             .arg(QString::fromStdString(endpointText(address, config.httpPort)),
                                  QString::fromStdString(ec.message()));
                // core was never stored in m_core, so returning drops it along with any socket
                // already opened.
                return false;
            }
            endpoints << QStringLiteral("http://") + QString::fromStdString(endpointText(address, config.httpPort));
            core->acceptors.push_back(std::move(acceptor));
        }
        if (config.oscPort) {
            const udp::endpoint at(address, config.oscPort);
            auto osc = std::make_unique<Core::OscSocket>(core->io);
            osc->socket.open(at.protocol(), ec);
            if (!ec)
                osc->socket.bind(at, ec);
            if (ec) {
                *error = QStringLiteral("cannot listen for OSC on %1: %2")
                             .arg(QString::fromStdString(endpointText(address, config.oscPort)),
                                  QString::fromStdString(ec.message()));
                return false;
            }
            endpoints << QStringLiteral("osc.udp://") + QString::fromStdString(endpointText(address, config.oscPort));
            core->oscSockets.push_back(std::move(osc));
        }
    }
    // Empty when both ports are 0 or no addresses are given.
    if (endpoints.isEmpty()) {
        *error = QStringLiteral("neither an HTTP nor an OSC port is set");
        return false;
    }
    // The first accepts and receives are armed before the thread starts; with no work queued,
    // io.run would return at once.
    for (auto &a : core->acceptors)
        core->accept(*a);
    for (auto &s : core->oscSockets)
        core->receive(*s);
    m_core = core;
    m_endpoints = endpoints;
    m_thread = std::thread([core] {
#ifdef __linux__
        pthread_setname_np(pthread_self(), "q7-remote-io");
#endif
        core->io.run();
    });
    return true;
}

void RemoteServer::stop()
{
    if (!m_core)
        return;
    // Moved out first, so running() is false and publish finds no core while shutdown goes on.
    std::shared_ptr<Core> core = std::move(m_core);
    {
        std::lock_guard<std::mutex> lock(core->gate);
        // Close every socket on the I/O thread; the loop then runs out of
        // work and ends.
        asio::post(core->io, [core] { core->closeAll(); });
        core->open = false;
    }
    // The join returns once closeAll has cancelled everything and the loop has no work left.
    if (m_thread.joinable())
        m_thread.join();
    m_endpoints.clear();
}

void RemoteServer::publish(const QByteArray &json)
{
    std::shared_ptr<Core> core = m_core;
    if (!core)
        return;
    // One string is shared by every client's queue instead of being copied per client.
    auto message = std::make_shared<const std::string>(json.toStdString());
    // Posted because the clients list is only touched on the I/O thread; after stop the event is
    // dropped.
    core->post([core, message] {
        for (auto &w : core->clients)
            if (auto c = w.lock())
                c->send(message);
    });
}

} // namespace Remote
