// Arrow-key nudge latency on the layout page against q7sim, on one veth link
// between two private namespaces: the time from a key press on the canvas
// until the console has the processor's acknowledgement of the move it sent
// (median of 100 presses, one at a time), beside the raw round trip of a
// frame to the same q7sim on a plain socket and the same layer command sent
// through SendCommand without the page. Builds its own lab (root needed) and
// prints why when it cannot; never fails.
#include "NetLab.h"
#include "RawUdp.h"
#include "widgets/UndoHistory.h"
#include "layout/CanvasNudge.h"
#include "layout/PaintCellCtrl.h"
#include "layout/PicVideoCell.h"
#include "layout/TSR_OpSetDlg.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"
#include "transport/CoreNetWorkUDP.h"
#include "../../tests/layout/LayoutTestUtil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

const char *kPcIp = "10.78.20.1";
const char *kSimIp = "10.78.20.10";
constexpr int kPresses = 100;

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A short frame to q7sim on a plain socket until its answer, count times.
std::vector<double> rawRoundTrips(int count)
{
    return RawUdp::roundTrips(kPcIp, kSimIp, MiddleHandler::kProcessorPort,
                              [count](int sent, qint64) { return sent < count; });
}

bool waitFor(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

void quietDebug(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(msg));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString why = NetLab::skipReason();
    if (!why.isEmpty()) {
        std::printf("bench_nudge: skipped: %s\n", qPrintable(why));
        return 0;
    }
    NetLab lab("nudge");
    if (!lab.up({QString("lan:pc:%1/24").arg(kPcIp), QString("lan:p1:%1/24").arg(kSimIp)}) || !lab.enter("pc")) {
        std::printf("bench_nudge: skipped: %s\n", qPrintable(lab.error()));
        return 0;
    }
    QProcess *sim = lab.startSim("p1", {"--bind", kSimIp, "--heartbeat-ms", "0", "--no-announce", "--input",
                                        "1:1920x1080", "--input", "2:1920x1080"});
    if (!lab.waitForLog(sim, "listening on")) {
        std::printf("bench_nudge: skipped: q7sim did not start\n%s\n", lab.readLog(sim).constData());
        return 0;
    }
    qInstallMessageHandler(quietDebug);
    MiddleHandler *mh = GetMiddleHandler();
    if (!mh->commandChannel()->open(kPcIp, MiddleHandler::kProcessorPort)) {
        std::printf("bench_nudge: skipped: cannot open the command channel\n");
        return 0;
    }
    mh->setSearchAdapterIp(kPcIp);
    MachineEntry e;
    e.IP = kSimIp;
    mh->machineList() << e;
    mh->selectMachine(kSimIp);
    UndoHistory::instance();  // as in the console: every key burst is recorded

    TSR_OpSetDlg page;
    page.resize(1200, 760);
    page.show();
    bool readDone = false;
    QObject::connect(mh, &MiddleHandler::SigUIRefreshRequstCmdEnd, &page, [&readDone] { readDone = true; });
    mh->SendCommand(nullptr, SEND_INQUIREALLCMD);
    if (!waitFor([&] { return readDone; }, 10000)) {
        std::printf("bench_nudge: skipped: the configuration was not read\n");
        return 0;
    }
    page.refreshAll();
    page.setPageMode(1);
    PaintCellCtrl *canvas = page.canvas();
    PicVideoCell *cell = canvas->layerCell(1);
    if (!cell || !cell->isVisible()) {
        std::printf("bench_nudge: skipped: no layer shown on the canvas\n");
        return 0;
    }
    const QPoint mid(cell->width() / 2, cell->height() / 2);
    layouttest::press(cell, mid);
    layouttest::release(cell, mid);
    mh->sendQueue()->waitIdle(5000);

    // Key press until the acknowledgement of the move it sent; right and
    // left in turn, so the layer stays where it was.
    std::vector<double> keys;
    quint64 settled = 0;
    QObject::connect(canvas->nudge(), &CanvasNudge::nudgeSettled, &page,
                     [&settled](quint64 serial, bool ok) { settled = ok ? serial : 0; });
    for (int i = 0; i < kPresses; ++i) {
        settled = 0;
        const quint64 before = mh->lastCommandSerial();
        QKeyEvent press(QEvent::KeyPress, i % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        QElapsedTimer t;
        t.start();
        QApplication::sendEvent(canvas, &press);
        if (mh->lastCommandSerial() == before)
            continue;
        // Idle as the console is: the event loop sleeps until the
        // acknowledgement wakes it.
        if (settled == 0) {
            QEventLoop loop;
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            QObject::connect(canvas->nudge(), &CanvasNudge::nudgeSettled, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (settled == 0)
            continue;
        keys.push_back(t.nsecsElapsed() / 1000.0);
    }
    waitFor([&] { return !canvas->nudge()->inBurst(); });

    // The same layer command through SendCommand alone.
    std::vector<double> engine;
    M_LayerCfg layer = mh->currentModel()->M_MosaicLayerCfg.M_LayerCfg[1];
    for (int i = 0; i < kPresses; ++i) {
        const uint8_t extra[2] = {3, 1};  // move, layer 2
        QElapsedTimer t;
        t.start();
        mh->SendCommand(&layer, SEND_LAYERCMD, extra);
        if (!mh->sendQueue()->waitIdle(5000))
            break;
        engine.push_back(t.nsecsElapsed() / 1000.0);
    }
    const std::vector<double> raw = rawRoundTrips(kPresses);

    std::printf("arrow-key nudge, veth link between two namespaces, %d presses one at a time\n", kPresses);
    std::printf("  %-56s %8s %12s\n", "", "count", "median us");
    std::printf("  %-56s %8zu %12.1f\n", "raw frame to q7sim until its answer (plain socket)", raw.size(),
                median(raw));
    std::printf("  %-56s %8zu %12.1f\n", "layer move via SendCommand until acknowledged", engine.size(),
                median(engine));
    std::printf("  %-56s %8zu %12.1f\n", "key press on the canvas until the move is acknowledged", keys.size(),
                median(keys));
    std::printf("  key press / raw round trip: %.2fx\n", median(raw) > 0 ? median(keys) / median(raw) : 0.0);
    std::fflush(stdout);
    mh->commandChannel()->close();
    return 0;
}
