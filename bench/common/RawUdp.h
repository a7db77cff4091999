// The floor the engine's figures are printed beside: one short frame on a
// plain UDP socket, sent and answered one at a time.
#pragma once

#include "protocol/Framing.h"

#include <QElapsedTimer>

#include <arpa/inet.h>
#include <cstdint>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace RawUdp {

inline sockaddr_in address(const char *ip, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip, &a.sin_addr);
    return a;
}

// Round trips in microseconds of a short inquiry frame from localIp to the
// peer, each waiting for any answer, while more(sent so far, nanoseconds
// since the start) says so. A frame without an answer within a second is
// not counted.
inline std::vector<double> roundTrips(const char *localIp, const char *peerIp, uint16_t peerPort,
                                      const std::function<bool(int, qint64)> &more)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const sockaddr_in local = address(localIp, 0), peer = address(peerIp, peerPort);
    ::bind(fd, reinterpret_cast<const sockaddr *>(&local), sizeof local);
    std::vector<uint8_t> frame(Framing::kShortFrameSize);
    Framing::buildShortFrame(frame.data(), 0x0401, nullptr);  // filler payload
    std::vector<double> rtts;
    QElapsedTimer total;
    total.start();
    char buf[2048];
    for (int sent = 0; more(sent, total.nsecsElapsed()); ++sent) {
        QElapsedTimer t;
        t.start();
        ::sendto(fd, frame.data(), frame.size(), 0, reinterpret_cast<const sockaddr *>(&peer), sizeof peer);
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0)
            continue;  // lost: not counted
        ::recv(fd, buf, sizeof buf, 0);
        rtts.push_back(t.nsecsElapsed() / 1000.0);
    }
    ::close(fd);
    return rtts;
}

} // namespace RawUdp
