// Protocol benchmark, all on one veth link between two private namespaces:
//   1. raw UDP request/answer round trips (a plain socket pair: the floor);
//   2. raw frames to q7sim and its acknowledgement (the simulator's floor);
//   3. acknowledged commands per second and command latency through
//      SendCommand, the send queue and the command channel against q7sim;
//   4. latency of a command until its answer has updated the model.
// Each figure is the median of three runs. The program builds its own lab
// (root needed) and prints why when it cannot; it never fails.
//
//   bench_protocol [--seconds S]        (default 2 s per run)
//   bench_protocol --echo ADDR PORT     (the echo peer it starts in the lab)
#include "NetLab.h"
#include "RawUdp.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "transport/CoreNetWorkUDP.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

const char *kPcIp = "10.78.0.1";
const char *kSimIp = "10.78.0.10";
const char *kEchoIp = "10.78.0.10";
const uint16_t kEchoPort = 7000;

struct Figures {
    double perSecond = 0;
    double medianUs = 0;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Figures medianOf(const std::vector<Figures> &runs)
{
    std::vector<double> rate, lat;
    for (const Figures &f : runs) {
        rate.push_back(f.perSecond);
        lat.push_back(f.medianUs);
    }
    return {median(rate), median(lat)};
}

int echoMain(const char *ip, uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in a = RawUdp::address(ip, port);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
        std::perror("echo bind");
        return 1;
    }
    std::fprintf(stderr, "echo ready\n");
    char buf[2048];
    for (;;) {
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr *>(&from), &len);
        if (n > 0)
            ::sendto(fd, buf, size_t(n), 0, reinterpret_cast<sockaddr *>(&from), len);
    }
}

// Request/answer round trips on a plain socket for `seconds`.
Figures rawRoundTrips(const char *localIp, const char *peerIp, uint16_t peerPort, double seconds)
{
    QElapsedTimer total;
    total.start();
    const std::vector<double> rtts = RawUdp::roundTrips(
        localIp, peerIp, peerPort, [seconds](int, qint64 elapsedNs) { return elapsedNs < qint64(seconds * 1e9); });
    return {rtts.size() / (total.nsecsElapsed() / 1e9), median(rtts)};
}

// Acknowledgements are matched on the command channel's receive thread:
// sleep until the queue is empty (no spinning, which would take a core from
// the threads being measured).
bool waitIdle(MiddleHandler *mh, int timeoutMs = 5000)
{
    return mh->sendQueue()->waitIdle(timeoutMs);
}

// One command at a time: from SendCommand until its acknowledgement has
// freed the queue (the figure includes waking this thread once it has).
Figures engineLatency(MiddleHandler *mh, double seconds)
{
    std::vector<double> lat;
    QElapsedTimer total;
    total.start();
    while (total.nsecsElapsed() < qint64(seconds * 1e9)) {
        QElapsedTimer t;
        t.start();
        mh->SendCommand(nullptr, SEND_HOSTIPCMD);
        if (!waitIdle(mh))
            break;
        lat.push_back(t.nsecsElapsed() / 1000.0);
    }
    return {lat.size() / (total.nsecsElapsed() / 1e9), median(lat)};
}

// The ring kept full: acknowledged commands per second.
Figures engineThroughput(MiddleHandler *mh, double seconds)
{
    QElapsedTimer total;
    total.start();
    qint64 sent = 0;
    while (total.nsecsElapsed() < qint64(seconds * 1e9)) {
        for (int k = 0; k < SendQueue::kShortSlots - 2; ++k, ++sent)
            mh->SendCommand(nullptr, SEND_HOSTIPCMD);
        if (!waitIdle(mh, 15000))
            break;
    }
    return {sent / (total.nsecsElapsed() / 1e9), 0};
}

// A layer command until its answer has been decoded into the model.
Figures answeredLatency(MiddleHandler *mh, double seconds)
{
    std::vector<double> lat;
    int answered = 0;
    QObject::connect(mh, &MiddleHandler::SigUIRefreshLayerData, mh, [&answered](int) { ++answered; });
    QElapsedTimer total;
    total.start();
    M_LayerCfg layer = mh->currentModel()->M_MosaicLayerCfg.M_LayerCfg[0];
    while (total.nsecsElapsed() < qint64(seconds * 1e9)) {
        const int before = answered;
        layer.LAYERHS = int(lat.size() % 1000);
        const uint8_t extra[2] = {3, 0};
        QElapsedTimer t;
        t.start();
        mh->SendCommand(&layer, SEND_LAYERCMD, extra);
        while (answered == before && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (answered == before)
            break;
        lat.push_back(t.nsecsElapsed() / 1000.0);
        waitIdle(mh);
    }
    return {lat.size() / (total.nsecsElapsed() / 1e9), median(lat)};
}

void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && std::string(argv[1]) == "--echo")
        return echoMain(argv[2], uint16_t(std::atoi(argv[3])));
    QCoreApplication app(argc, argv);
    double seconds = 2;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--seconds")
            seconds = std::max(0.2, std::atof(argv[i + 1]));

    const QString why = NetLab::skipReason();
    if (!why.isEmpty()) {
        std::printf("bench_protocol: skipped: %s\n", qPrintable(why));
        return 0;
    }
    NetLab lab("bench");
    if (!lab.up({QString("lan:pc:%1/24").arg(kPcIp), QString("lan:p1:%1/24").arg(kSimIp)}) || !lab.enter("pc")) {
        std::printf("bench_protocol: skipped: %s\n", qPrintable(lab.error()));
        return 0;
    }
    QProcess *echo = lab.start("p1", QCoreApplication::applicationFilePath(),
                               {"--echo", kEchoIp, QString::number(kEchoPort)});
    QProcess *sim = lab.start("p1", NetLab::binary("q7sim"), {"--bind", kSimIp, "--heartbeat-ms", "0", "--no-announce"});
    if (!lab.waitForLog(echo, "echo ready") || !lab.waitForLog(sim, "listening on")) {
        std::printf("bench_protocol: skipped: the echo peer or q7sim did not start\n%s\n", lab.readLog(sim).constData());
        return 0;
    }

    qInstallMessageHandler(quietDebug);  // one debug line per command would dominate
    MiddleHandler *mh = GetMiddleHandler();
    if (!mh->commandChannel()->open(kPcIp, MiddleHandler::kProcessorPort)) {
        std::printf("bench_protocol: skipped: cannot open the command channel\n");
        return 0;
    }
    MachineEntry e;
    e.IP = kSimIp;
    mh->machineList() << e;
    mh->selectMachine(kSimIp);
    mh->setSearchAdapterIp(kPcIp);

    std::vector<Figures> raw, rawSim, latency, rate, answered;
    for (int run = 0; run < 3; ++run) {
        raw.push_back(rawRoundTrips(kPcIp, kEchoIp, kEchoPort, seconds));
        rawSim.push_back(rawRoundTrips(kPcIp, kSimIp, MiddleHandler::kProcessorPort, seconds));
        latency.push_back(engineLatency(mh, seconds));
        rate.push_back(engineThroughput(mh, seconds));
        answered.push_back(answeredLatency(mh, seconds));
    }
    const Figures r = medianOf(raw), rs = medianOf(rawSim), l = medianOf(latency), t = medianOf(rate),
                  a = medianOf(answered);

    std::printf("protocol benchmark, veth link between two namespaces, %.1f s per run, median of 3 runs\n", seconds);
    std::printf("  %-52s %10s %12s\n", "", "per second", "median us");
    std::printf("  %-52s %10.0f %12.1f\n", "raw UDP request/answer, plain sockets (floor)", r.perSecond, r.medianUs);
    std::printf("  %-52s %10.0f %12.1f\n", "raw frame to q7sim until its acknowledgement", rs.perSecond, rs.medianUs);
    std::printf("  %-52s %10.0f %12.1f\n", "SendCommand until acknowledged, one at a time", l.perSecond, l.medianUs);
    std::printf("  %-52s %10.0f %12s\n", "SendCommand acknowledged, queue kept full", t.perSecond, "-");
    std::printf("  %-52s %10.0f %12.1f\n", "layer command until its answer is in the model", a.perSecond, a.medianUs);
    std::printf("  command latency / raw round trip: %.2fx (target <= 3x); acknowledged commands/s: %.0f "
                "(target >= 1000)\n",
                r.medianUs > 0 ? l.medianUs / r.medianUs : 0.0, t.perSecond);
    std::fflush(stdout);
    mh->commandChannel()->close();
    return 0;
}
