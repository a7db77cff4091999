#include "SimBoard.h"

namespace simboard {
namespace {

constexpr int kPacketSize = 15;

// Byte 6 is 'm' for the start and 'o' for the end packet; bytes 7-10 of the
// end packet hold the package length, little-endian; all others are fixed.
bool isControlPacket(const char *p, char kind, quint32 *count)
{
    const auto u = [p](int i) { return uint8_t(p[i]); };
    if (u(0) != 0xFF || u(1) != 0x01 || p[6] != kind)
        return false;
    for (int i : {2, 3, 4, 5, 11, 12, 13, 14})
        if (u(i) != 0)
            return false;
    *count = quint32(u(7)) | quint32(u(8)) << 8 | quint32(u(9)) << 16 | quint32(u(10)) << 24;
    return true;
}

} // namespace

Upload readUpload(const QByteArray &stream)
{
    Upload up;
    quint32 count = 0;
    if (stream.size() < kPacketSize) {
        up.problem = QStringLiteral("%1 bytes, no start packet yet").arg(stream.size());
        return up;
    }
    if (!isControlPacket(stream.constData(), 'm', &count) || count != 0) {
        up.problem = QStringLiteral("the first 15 bytes are not a start packet");
        return up;
    }
    up.started = true;
    const int between = stream.size() - 2 * kPacketSize;
    if (between < 0 || !isControlPacket(stream.constData() + stream.size() - kPacketSize, 'o', &count)
        || count != quint32(between)) {
        up.problem = QStringLiteral("%1 bytes after the start packet, no end packet counting them")
                         .arg(stream.size() - kPacketSize);
        return up;
    }
    up.complete = true;
    up.package = stream.mid(kPacketSize, between);
    return up;
}

} // namespace simboard
