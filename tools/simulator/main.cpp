// q7sim: a simulated LED-Q7200 processor for the lab, the tests and the demo.
#include "SimInputs.h"
#include "SimOptions.h"
#include "SimServer.h"
#include "files/ProjectFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The signal handler only writes a byte here, and the event loop reads it, so the server is
// touched only from Qt code. Both ends stay -1 if pipe2 fails.
int g_signalPipe[2] = {-1, -1};

void onSignal(int sig)
{
    const char c = char(sig);
    // write may be called from a handler. The pipe is non-blocking, so a full pipe loses the byte
    // instead of stalling, and the result is ignored.
    const ssize_t n = ::write(g_signalPipe[1], &c, 1);
    (void)n;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SimOptions opt;
    QString error, help;
    bool exitNow = false;
    // Exit codes: 2 for bad arguments or unreadable input, 1 when the server cannot start, 0 after
    // help.
    if (!parseSimOptions(app.arguments(), &opt, &error, &help, &exitNow)) {
        std::fprintf(stderr, "q7sim: %s\nTry 'q7sim --help'.\n", qPrintable(error));
        return 2;
    }
    if (exitNow) {
        std::fputs(qPrintable(help), stdout);
        return 0;
    }

    MData config = simDefaultConfig();
    if (!opt.projectPath.isEmpty()) {
        if (!QFileInfo(opt.projectPath).isReadable()) {
            std::fprintf(stderr, "q7sim: cannot read project file %s\n", qPrintable(opt.projectPath));
            return 2;
        }
        // The file's keys replace the defaults; what it does not carry
        // (signals, versions, voltages, ...) stays as built in.
        if (!ProjectFile::open(opt.projectPath, config)) {
            std::fprintf(stderr, "q7sim: project file %s could not be read\n", qPrintable(opt.projectPath));
            return 2;
        }
    }

    // Input plans run after the project file, so they act on its configuration.
    if (!applySimInputPlans(config, opt.inputPlans, &error)) {
        std::fprintf(stderr, "q7sim: %s\n", qPrintable(error));
        return 2;
    }

    SimServer server(opt, config);
    if (!server.start(&error)) {
        std::fprintf(stderr, "q7sim: %s\n", qPrintable(error));
        return 1;
    }

    // SIGUSR1 toggles silence; SIGTERM, SIGINT and SIGHUP end with a summary.
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        // Handlers are installed only after the server has started and only if the pipe opened;
        // otherwise the signals keep their default action.
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        for (int sig : {SIGUSR1, SIGTERM, SIGINT, SIGHUP})
            sigaction(sig, &sa, nullptr);
        auto *n = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(n, &QSocketNotifier::activated, &app, [&server] {
            char c = 0;
            // Drains every queued byte, since several signals can arrive before the notifier
            // fires; the non-blocking read stops when the pipe is empty.
            while (::read(g_signalPipe[0], &c, 1) == 1) {
                if (c == SIGUSR1) {
                    server.setSilent(!server.silent(), "SIGUSR1");
                } else {
                    server.logSummary();
                    // Makes app.exec return, so main ends and the server is destroyed on its way
                    // out.
                    QCoreApplication::exit(0);
                }
            }
        });
    }
    return app.exec();
}
