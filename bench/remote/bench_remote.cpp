// Remote control figures against q7sim on a veth link between namespaces:
//   1. raw: a take frame on a plain UDP socket until the simulator's
//      acknowledgement (the floor);
//   2. q7ctl take, one process per command (start-up included);
//   3. HTTP: POST .../take on a kept-alive connection to "q7ctl serve" until
//      its answer, which comes once the processor acknowledged;
//   4. OSC: /q7/IP/take until /q7/ack;
//   5. the idle cost of "q7ctl serve" with the service on: wake-ups per
//      second of the whole process and of its I/O thread, and CPU share,
//      with the simulator's heartbeats off (nothing to do) and on (1 s).
// Medians of N requests (default 200). Prints figures; never fails.
//
//   bench_remote [--count N] [--idle-seconds S]    (root, or under scripts/lab.sh rootless)
#include "NetLab.h"

#include "protocol/Framing.h"
#include "remote/OscCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

const QString kPcIp = "10.86.0.1";
const QString kPc2Ip = "10.86.0.2";
const QString kSimIp = "10.86.0.10";

// Takes the upper middle value for even counts, so {1, 2, 3, 4} gives index 2, the value 3. An
// empty list gives 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs fn inside a host's namespace on a thread of its own (so this
// thread's namespace is left alone).
template <typename F>
void inNamespace(NetLab &lab, const QString &host, F fn)
{
    // fn runs on a new thread that enters the host's namespace, and join() waits before returning,
    // so the references the lambda captures stay valid.
    std::thread t([&] {
        lab.enter(host);
        fn();
    });
    t.join();
}

std::vector<double> rawTakes(int count)
{
    std::vector<double> out;
    asio::io_context io;
    // Binds port 61214 on pc2's address, the same port number the frames are sent to on the
    // simulator.
    asio::ip::udp::socket s(io, asio::ip::udp::endpoint(asio::ip::make_address(kPc2Ip.toStdString()), 61214));
    const asio::ip::udp::endpoint sim(asio::ip::make_address(kSimIp.toStdString()), 61214);
    uint8_t frame[Framing::kShortFrameSize];
    uint8_t payload[Framing::kPayloadSize];
    std::fill(payload, payload + sizeof payload, Framing::kFiller);
    Framing::buildShortFrame(frame, 0x0700, payload);
    // The 2 s receive timeout makes receive_from return an error, which ends the inner loop, so a
    // take with no acknowledgement is not counted.
    struct timeval tv {2, 0};
    setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    for (int i = 0; i < count; ++i) {
        QElapsedTimer t;
        t.start();
        s.send_to(asio::buffer(frame), sim);
        // Datagrams are read until one holds a frame with code 0x0400. scanNetwork may report
        // several frames from one datagram, and any one match counts.
        for (;;) {
            uint8_t in[2048];
            asio::ip::udp::endpoint from;
            boost::system::error_code ec;
            const size_t n = s.receive_from(asio::buffer(in), from, 0, ec);
            if (ec)
                break;
            bool ack = false;
            Framing::scanNetwork(in, int(n), [&](const uint8_t *, uint16_t code, int) { ack |= code == 0x0400; });
            if (ack) {
                // Milliseconds, unlike the microsecond figures of the other benches.
                out.push_back(t.nsecsElapsed() / 1e6);
                break;
            }
        }
    }
    return out;
}

std::vector<double> httpTakes(int count)
{
    std::vector<double> out;
    asio::io_context io;
    asio::ip::tcp::socket s(io);
    // A single connection carries every request, and the flat_buffer is shared across reads so
    // bytes read past one response are kept for the next.
    s.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 7200));
    const std::string target = "/api/v1/processors/" + kSimIp.toStdString() + "/take";
    beast::flat_buffer buffer;
    for (int i = 0; i < count; ++i) {
        // Version 11 means HTTP/1.1. prepare_payload sets the length of the empty body.
        http::request<http::string_body> req(http::verb::post, target, 11);
        req.set(http::field::host, "127.0.0.1:7200");
        req.set(http::field::content_type, "application/json");
        req.keep_alive(true);
        req.prepare_payload();
        QElapsedTimer t;
        t.start();
        http::write(s, req);
        http::response<http::string_body> res;
        boost::system::error_code ec;
        http::read(s, buffer, res, ec);
        // The loop stops on the first transport error or non-200 status, and the samples taken so
        // far are returned.
        if (ec || res.result_int() != 200) {
            std::fprintf(stderr, "HTTP take: %s %d\n", ec.message().c_str(), res.result_int());
            break;
        }
        out.push_back(t.nsecsElapsed() / 1e6);
    }
    return out;
}

std::vector<double> oscTakes(int count)
{
    std::vector<double> out;
    asio::io_context io;
    asio::ip::udp::socket s(io, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    // The 20 s timeout lets the service wait for the processor's acknowledgement before it
    // answers.
    struct timeval tv {20, 0};
    setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    Osc::Message m;
    // The message has only an address and no arguments.
    m.address = "/q7/" + kSimIp.toLatin1() + "/take";
    const QByteArray packet = Osc::encode(m);
    const asio::ip::udp::endpoint service(asio::ip::make_address("127.0.0.1"), 7201);
    for (int i = 0; i < count; ++i) {
        QElapsedTimer t;
        t.start();
        s.send_to(asio::buffer(packet.constData(), size_t(packet.size())), service);
        uint8_t in[1024];
        asio::ip::udp::endpoint from;
        boost::system::error_code ec;
        const size_t n = s.receive_from(asio::buffer(in), from, 0, ec);
        QVector<Osc::Message> reply;
        QString error;
        // Only a reply whose first message is /q7/ack counts. If nothing decoded, value(0) yields
        // a default Message, whose address does not match.
        if (ec || !Osc::decode(in, n, &reply, &error) || reply.value(0).address != "/q7/ack") {
            std::fprintf(stderr, "OSC take: no ack\n");
            break;
        }
        out.push_back(t.nsecsElapsed() / 1e6);
    }
    return out;
}

struct Usage {
    qint64 switches = 0;  // voluntary + involuntary context switches
    qint64 ticks = 0;     // utime + stime
};

Usage usageOf(const QString &statusFile, const QString &statFile)
{
    Usage u;
    QFile status(statusFile);
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.contains("ctxt_switches:"))
                u.switches += line.split(':').value(1).trimmed().toLongLong();
    QFile stat(statFile);
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        // The thread name in parentheses may hold spaces, so parsing starts after the last ')'.
        // Skipping ") " makes f[0] the state field. Then f[11] and f[12] are utime and stime, in
        // clock ticks.
        const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
        u.ticks = f.value(11).toLongLong() + f.value(12).toLongLong();
    }
    return u;
}

// Whole process (every thread) and the I/O thread alone.
void usageOfProcess(qint64 pid, Usage *all, Usage *io)
{
    *all = {};
    *io = {};
    const QString base = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &tid : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const Usage u = usageOf(base + "/" + tid + "/status", base + "/" + tid + "/stat");
        all->switches += u.switches;
        all->ticks += u.ticks;
        QFile comm(base + "/" + tid + "/comm");
        // The I/O thread is found by its name. If no thread has that name, *io stays zero.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "q7-remote-io")
            *io = u;
    }
}

qint64 childPid(qint64 parent)
{
    // "ip netns exec" replaces itself with the program: the pid is q7ctl's.
    return parent;
}

void idle(NetLab &lab, const char *what, int seconds, QProcess *serve)
{
    // The pid is used as reported, per the note in childPid.
    const qint64 pid = childPid(serve->processId());
    // A 1 s pause before the first sample keeps start-up work out of the window.
    QThread::msleep(1000);
    Usage a0, i0, a1, i1;
    usageOfProcess(pid, &a0, &i0);
    QThread::msleep(uint(seconds) * 1000);
    usageOfProcess(pid, &a1, &i1);
    // Ticks divided by ticks per second give CPU seconds. For example, 5 ticks over 10 s at 100 Hz
    // is 100 × 5 / 100 / 10 = 0.5 %.
    const double hz = double(sysconf(_SC_CLK_TCK));
    std::printf("  idle, %-40s %8.2f wake-ups/s (I/O thread %.2f), CPU %.3f %%\n", what,
                double(a1.switches - a0.switches) / seconds, double(i1.switches - i0.switches) / seconds,
                100.0 * double(a1.ticks - a0.ticks) / hz / seconds);
    Q_UNUSED(lab);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int count = 200;
    int idleSeconds = 10;
    const QStringList args = app.arguments();
    // A flag is read only when a value follows it. A non-numeric value gives 0.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == "--count")
            count = args[i + 1].toInt();
        else if (args[i] == "--idle-seconds")
            idleSeconds = args[i + 1].toInt();
    }
    const QString why = NetLab::skipReason();
    if (!why.isEmpty()) {
        std::printf("bench_remote: skipped: %s\n", qPrintable(why));
        return 0;
    }
    NetLab lab("rbench");
    if (!lab.up({"lan:pc:" + kPcIp + "/24", "lan:pc2:" + kPc2Ip + "/24", "lan:p1:" + kSimIp + "/24"})) {
        std::printf("bench_remote: %s\n", qPrintable(lab.error()));
        return 0;
    }
    auto startSim = [&](const QString &heartbeat) {
        QProcess *sim = lab.start("p1", NetLab::binary("q7sim"), {"--bind", kSimIp, "--heartbeat-ms", heartbeat,
                                                                  "--no-announce"});
        lab.waitForLog(sim, "listening on");
        return sim;
    };
    auto startServe = [&] {
        QProcess *serve = lab.start("pc", NetLab::binary("q7ctl"), {"serve", "--processor", kSimIp});
        lab.waitForLog(serve, "listening on");
        return serve;
    };
    QProcess *sim = startSim("0");
    QProcess *serve = startServe();

    std::vector<double> raw, ctl, viaHttp, viaOsc;
    // The raw socket runs from pc2, apart from serve's namespace.
    inNamespace(lab, "pc2", [&] { raw = rawTakes(count); });
    inNamespace(lab, "pc", [&] {
        // This first request is discarded, since it includes the service reading the processor's
        // configuration.
        viaHttp = httpTakes(1);  // the first reads the processor's configuration
        viaHttp = httpTakes(count);
        viaOsc = oscTakes(count);
    });
    // At most 200 process launches, however large --count is.
    const int ctlCount = std::min(count, 200);
    for (int i = 0; i < ctlCount; ++i) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        // Each sample includes starting ip and q7ctl in pc2. The first non-zero exit ends the
        // loop.
        p.start("ip", {"netns", "exec", lab.ns("pc2"), NetLab::binary("q7ctl"), "take", kSimIp});
        p.waitForFinished(20000);
        if (p.exitCode() != 0)
            break;
        ctl.push_back(t.nsecsElapsed() / 1e6);
    }

    std::printf("remote control benchmark, veth link between namespaces, median of %d\n", count);
    std::printf("  %-56s %10s %6s\n", "", "median ms", "n");
    std::printf("  %-56s %10.3f %6zu\n", "raw: take frame until the acknowledgement (floor)", median(raw), raw.size());
    std::printf("  %-56s %10.3f %6zu\n", "q7ctl take (a process per command)", median(ctl), ctl.size());
    std::printf("  %-56s %10.3f %6zu\n", "HTTP POST .../take until its answer (kept alive)", median(viaHttp),
                viaHttp.size());
    std::printf("  %-56s %10.3f %6zu\n", "OSC /q7/IP/take until /q7/ack", median(viaOsc), viaOsc.size());

    // The first idle window has heartbeats off, so the service should have nothing to do.
    idle(lab, "q7ctl serve, processor heartbeats off", idleSeconds, serve);
    lab.stop(serve);
    lab.stop(sim);
    // The simulator restarts with a heartbeat every 1000 ms for the second idle window.
    sim = startSim("1000");
    // serve tells the processor where it is: the heartbeats come to it.
    serve = startServe();
    idle(lab, "q7ctl serve, processor heartbeat every 1 s", idleSeconds, serve);
    lab.stopAll();
    return 0;
}
