/*
 * Builds and parses the processor's frames: 39-byte short frames with a 32-byte payload and
 * 1359-byte long frames, each closed by an 8-bit sum of every byte before it. Payload keeps fields
 * little-endian over a 0x55 filler. shortFrame and longFrame write the header, code and sum;
 * batches packs short frames into Batch long frames; scan walks a datagram back into Received
 * records and descends one level into a batch's inner frames.
 */
#include "SimWire.h"

#include <cstring>

namespace simwire {

namespace {
const uint8_t kLongHeader[8] = {0xD1, 0xE2, 0xF3, 0x04, 0x15, 0x26, 0x37, 0x48};
}

Payload::Payload() { std::memset(b, kFiller, sizeof b); }

void Payload::u16(int at, unsigned v)
{
    // Low byte first: u16(0, 0x1234) stores 0x34 then 0x12.
    b[at] = uint8_t(v & 0xFF);
    b[at + 1] = uint8_t((v >> 8) & 0xFF);
}

void Payload::i32(int at, int32_t v)
{
    // The cast to unsigned keeps the shifts well defined for negative values, so -1 writes FF FF
    // FF FF.
    const uint32_t u = uint32_t(v);
    for (int k = 0; k < 4; ++k)
        b[at + k] = uint8_t((u >> (8 * k)) & 0xFF);
}

uint16_t Payload::u16(int at) const { return uint16_t(b[at] | (b[at + 1] << 8)); }

int32_t Payload::i32(int at) const
{
    uint32_t u = 0;
    // Reads from the highest byte down, so b[at] ends in the low byte, mirroring the writer.
    for (int k = 3; k >= 0; --k)
        u = (u << 8) | b[at + k];
    return int32_t(u);
}

uint8_t sum8(const uint8_t *bytes, int length)
{
    unsigned s = 0;
    for (int k = 0; k < length; ++k)
        s += bytes[k];
    // Sum modulo 256: bytes 0xFF and 0x02 give 0x01.
    return uint8_t(s & 0xFF);
}

QByteArray shortFrame(uint16_t code, const Payload &payload)
{
    uint8_t p[kShortSize];
    p[0] = 0xED;
    p[1] = 0xCB;
    p[2] = 0x28;
    p[3] = 0x38;
    p[4] = uint8_t(code & 0xFF);
    p[5] = uint8_t(code >> 8);
    std::memcpy(p + 6, payload.b, kPayloadSize);
    // The sum covers bytes 0 to 37 and lands in the last byte.
    p[38] = sum8(p, 38);
    return QByteArray(reinterpret_cast<const char *>(p), kShortSize);
}

QByteArray longFrame(uint16_t code, const QByteArray &payload, uint8_t count)
{
    uint8_t p[kLongSize];
    std::memset(p, kFiller, sizeof p);
    std::memcpy(p, kLongHeader, 8);
    p[8] = uint8_t(code & 0xFF);
    p[9] = uint8_t(code >> 8);
    // Bytes 11 to 13 keep the filler. A payload longer than 1344 bytes is cut, and a shorter one
    // leaves filler behind it.
    p[10] = count;
    std::memcpy(p + 14, payload.constData(), size_t(qMin(payload.size(), kLongPayloadSize)));
    p[1358] = sum8(p, 1358);
    return QByteArray(reinterpret_cast<const char *>(p), kLongSize);
}

QList<QByteArray> batches(const QList<QByteArray> &frames, int perBatch)
{
    // The cap of 34 keeps 34 × 39 = 1326 bytes inside the 1344-byte payload. For example, 70
    // frames at 32 each give batches of 32, 32 and 6, and no frames give no batches.
    perBatch = qBound(1, perBatch, kMaxBatchFrames);
    QList<QByteArray> out;
    for (int first = 0; first < frames.size(); first += perBatch) {
        QByteArray payload;
        const int n = qMin(perBatch, frames.size() - first);
        for (int k = 0; k < n; ++k)
            payload += frames[first + k];
        out << longFrame(Batch, payload, uint8_t(n));
    }
    return out;
}

QList<Received> scan(const QByteArray &datagram, int *rejected)
{
    QList<Received> out;
    const auto *p = reinterpret_cast<const uint8_t *>(datagram.constData());
    const int n = datagram.size();
    int i = 0;
    while (i < n) {
        if (i + 1 < n && p[i] == 0xED && p[i + 1] == 0xCB) {
            // A short frame cut off at the datagram's end stops the scan without being counted.
            if (n - i < kShortSize)
                break;
            if (sum8(p + i, 38) == p[i + 38]) {
                Received r;
                r.code = uint16_t(p[i + 4] | (p[i + 5] << 8));
                r.checksum = p[i + 38];
                std::memcpy(r.payload.b, p + i + 6, kPayloadSize);
                out << r;
            } else if (rejected) {
                ++*rejected;
            }
            // A frame with a bad sum is skipped whole rather than searched byte by byte.
            i += kShortSize;
        } else if (n - i >= 8 && std::memcmp(p + i, kLongHeader, 8) == 0) {
            if (n - i < kLongSize)
                break;
            if (sum8(p + i, 1358) == p[i + 1358]) {
                Received r;
                r.isLong = true;
                r.code = uint16_t(p[i + 8] | (p[i + 9] << 8));
                r.checksum = p[i + 1358];
                // Only the first 32 of the 1344 payload bytes are kept.
                std::memcpy(r.payload.b, p + i + 14, kPayloadSize);
                if (r.code == Batch) {
                    // The count is clamped so inner stays within the payload. Inner holds at most
                    // 1326 bytes, too few for a long frame, so the nested scan yields only short
                    // frames and shares the rejected counter.
                    const int count = qMin(int(p[i + 10]), kMaxBatchFrames);
                    const QByteArray inner(reinterpret_cast<const char *>(p + i + 14), count * kShortSize);
                    for (const Received &e : scan(inner, rejected))
                        if (!e.isLong)
                            r.embedded << Embedded{e.code, e.payload};
                }
                out << r;
            } else if (rejected) {
                ++*rejected;
            }
            i += kLongSize;
        } else {
            // Any byte that starts no frame is passed over one at a time.
            ++i;
        }
    }
    return out;
}

}  // namespace simwire
