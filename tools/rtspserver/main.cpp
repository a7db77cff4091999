// The Ethernet-output board's RTSP streams, for the demo and the tests: a
// moving H.264 test picture at rtsp://ADDR:PORT/h264 for every --port given.
//
//   q7rtsp --bind 192.168.60.11 --port 654 --port 554 [--size 320x180] [--pattern smpte]
//   q7rtsp --bind 192.168.60.11 --port 654 --port 554 --mute
//
// Runs until SIGTERM or SIGINT. Says "serving rtsp://ADDR:PORT/h264" on
// standard error once each server is attached. With --mute it plays a board
// whose RTSP server hangs: it accepts connections on the ports, reads what
// comes and never answers ("mute on ADDR:PORT").
#include "RtspLaunch.h"

#include <gst/gst.h>
#include <gst/rtsp-server/rtsp-server.h>
#include <glib-unix.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Signal callback for SIGTERM and SIGINT. It stops the main loop so that main goes on to its
// cleanup and prints "stopped". Returning G_SOURCE_REMOVE drops this signal source after its first
// delivery.
gboolean quit(gpointer loop)
{
    g_main_loop_quit(static_cast<GMainLoop *>(loop));
    return G_SOURCE_REMOVE;
}

// Printed to standard output by --help. The exit statuses it lists are the values main returns: 0
// after the loop stops, 1 when a listener or server cannot be set up, and 2 from usage().
const char kHelp[] =
    "Usage: q7rtsp --bind ADDR --port N [--port N...] [--size WxH] [--pattern NAME] [--mute]\n"
    "Serves the LED-Q7200 Ethernet-output board's RTSP streams for the console's preview: a moving\n"
    "H.264 test picture at rtsp://ADDR:PORT/h264 for every --port (the board's are 654 and 554).\n"
    "Runs until SIGTERM or SIGINT and says \"serving rtsp://ADDR:PORT/h264\" on the standard error\n"
    "once each stream is ready. Run it on a private network or in a network namespace.\n"
    "\n"
    "Options:\n"
    "  --bind ADDR     the board's address to serve on (default 127.0.0.1)\n"
    "  --port N        a port to serve on, 1-65535 (repeatable; at least one)\n"
    "  --size WxH      picture size, from 16x16 up to 1920x1080 (default 320x180)\n"
    "  --pattern NAME  the test picture, a videotestsrc pattern such as smpte, ball or snow\n"
    "                  (default smpte)\n"
    "  --mute          play a board whose RTSP server hangs: take connections on the ports,\n"
    "                  read what comes and never answer\n"
    "  -h, --help      this text\n"
    "  --version       the version\n"
    "\n"
    "Exit status:\n"
    "  0  stopped by a signal\n"
    "  1  a port could not be served\n"
    "  2  usage error\n";

// Returns 2 so that every argument check in main can end with "return usage();".
int usage()
{
    std::fprintf(stderr, "usage: q7rtsp --bind ADDR --port N [--port N...] [--size WxH] [--pattern NAME] [--mute]\n"
                         "Try 'q7rtsp --help'.\n");
    return 2;
}

// --mute: a connection's requests are read and dropped, never answered.
gboolean muteRead(gint fd, GIOCondition, gpointer)
{
    // Each read takes up to 4096 bytes and discards them, keeping the watch while data comes. A
    // read of 0 (the peer closed) or -1 (an error, or the HUP/ERR wake-up) closes the connection
    // and removes its source.
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0)
        return G_SOURCE_CONTINUE;
    close(fd);
    return G_SOURCE_REMOVE;
}

gboolean muteAccept(gint fd, GIOCondition, gpointer)
{
    // The peer's address is not wanted, so both address arguments are null. If accept fails, the
    // listening watch is kept and the next connection is tried.
    const int client = accept(fd, nullptr, nullptr);
    if (client >= 0) {
        std::fprintf(stderr, "q7rtsp: connection taken, not answering\n");
        // The watch also covers G_IO_HUP and G_IO_ERR, so a dropped peer wakes muteRead. Its read
        // then fails or returns 0, and the descriptor is closed.
        g_unix_fd_add(client, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), muteRead, nullptr);
    }
    return G_SOURCE_CONTINUE;
}

bool listenMute(const std::string &bind, int port)
{
    // IPv4 only. The --bind value is checked only here, in mute mode, by inet_pton. A host name or
    // an IPv6 address fails, and main exits with 1.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int on = 1;
    // SO_REUSEADDR lets the port be bound again while connections from a previous run are still in
    // TIME_WAIT.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    // main has already limited the port to 1-65535, so the uint16_t cast keeps the value.
    address.sin_port = htons(uint16_t(port));
    if (inet_pton(AF_INET, bind.c_str(), &address.sin_addr) != 1
        || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return false;
    }
    // The listening descriptor stays open and watched until the process exits.
    g_unix_fd_add(fd, G_IO_IN, muteAccept, nullptr);
    return true;
}

// The pattern is pasted unquoted into the launch description. Only letters, digits, '-' and '_'
// are accepted, so "smpte ! fakesink" is refused for its spaces, and an empty value is refused
// too.
bool safeWord(const std::string &s)
{
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
            return false;
    return !s.empty();
}

} // namespace

int main(int argc, char **argv)
{
    // A first pass handles --help and --version before gst_init, so they work anywhere in the
    // arguments and print without GStreamer being set up.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("q7rtsp %s\n", Q7_VERSION);
            return 0;
        }
    }
    // gst_init takes its own --gst-* options out of argc and argv, so the loop below sees only
    // q7rtsp's options.
    gst_init(&argc, &argv);
    std::string bind = "127.0.0.1";
    std::vector<std::string> ports;
    int width = 320, height = 180;
    std::string pattern = "smpte";
    bool mute = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but comes last fails this test and falls through to
        // usage().
        const bool hasValue = i + 1 < argc;
        if (a == "--bind" && hasValue)
            bind = argv[++i];
        else if (a == "--port" && hasValue)
            ports.push_back(argv[++i]);
        else if (a == "--size" && hasValue) {
            // "640x360" gives 640 and 360. "640" matches one field and is refused. Text after the
            // height is not looked at.
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 16 || height < 16
                || width > 1920 || height > 1080)
                return usage();
        } else if (a == "--pattern" && hasValue)
            pattern = argv[++i];
        else if (a == "--mute")
            mute = true;
        else
            return usage();
    }
    // At least one --port is required, and the pattern must pass safeWord.
    if (ports.empty() || !safeWord(pattern))
        return usage();
    // atoi gives 0 for text that is not a number, so such a port is refused along with 0, negative
    // values and values above 65535.
    for (const std::string &p : ports)
        if (std::atoi(p.c_str()) <= 0 || std::atoi(p.c_str()) > 65535)
            return usage();

    GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
    // Mute mode starts no GStreamer server. Its listeners are added to the default main context,
    // which the loop created with a null context runs.
    if (mute) {
        for (const std::string &port : ports) {
            if (!listenMute(bind, std::atoi(port.c_str()))) {
                std::fprintf(stderr, "q7rtsp: cannot listen on %s:%s\n", bind.c_str(), port.c_str());
                return 1;
            }
            std::fprintf(stderr, "mute on %s:%s\n", bind.c_str(), port.c_str());
        }
        // The signal sources are added only after every port is listening.
        g_unix_signal_add(SIGTERM, quit, loop);
        g_unix_signal_add(SIGINT, quit, loop);
        g_main_loop_run(loop);
        g_main_loop_unref(loop);
        std::fprintf(stderr, "q7rtsp: stopped\n");
        return 0;
    }
    // The launch line is wrapped in parentheses, the form the media factory's launch descriptions
    // take.
    const std::string launch = "( " + rtspLaunch(pattern, width, height) + " )";
    std::vector<GstRTSPServer *> servers;
    for (const std::string &port : ports) {
        // One server per port, each with its own mount points but the same launch description.
        GstRTSPServer *server = gst_rtsp_server_new();
        gst_rtsp_server_set_address(server, bind.c_str());
        gst_rtsp_server_set_service(server, port.c_str());
        GstRTSPMediaFactory *factory = gst_rtsp_media_factory_new();
        gst_rtsp_media_factory_set_launch(factory, launch.c_str());
        // Shared media means that all clients of one server's /h264 use one pipeline, not one
        // encoder per client.
        gst_rtsp_media_factory_set_shared(factory, TRUE);
        // The mount points are returned with a reference, dropped after the factory is added. The
        // factory passes to the mount points.
        GstRTSPMountPoints *mounts = gst_rtsp_server_get_mount_points(server);
        gst_rtsp_mount_points_add_factory(mounts, "/h264", factory);
        g_object_unref(mounts);
        // Binding happens in attach. A port in use or an address that is not local gives source id
        // 0 and exit 1.
        if (gst_rtsp_server_attach(server, nullptr) == 0) {
            std::fprintf(stderr, "q7rtsp: cannot serve on %s:%s\n", bind.c_str(), port.c_str());
            return 1;
        }
        // Printed only after a successful attach, so it tells watchers that this port is bound.
        std::fprintf(stderr, "serving rtsp://%s:%s/h264\n", bind.c_str(), port.c_str());
        servers.push_back(server);
    }
    g_unix_signal_add(SIGTERM, quit, loop);
    g_unix_signal_add(SIGINT, quit, loop);
    g_main_loop_run(loop);
    // The servers are released only after the loop has stopped.
    for (GstRTSPServer *server : servers)
        g_object_unref(server);
    g_main_loop_unref(loop);
    std::fprintf(stderr, "q7rtsp: stopped\n");
    return 0;
}
