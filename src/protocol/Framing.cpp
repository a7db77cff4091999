/*
 * Builds and checks the byte frames laid out in Framing.h. Each builder fills the whole buffer
 * with the filler, then writes the header, the little-endian code and the payload. The checksum is
 * computed last, so it covers the finished bytes. The two scanners walk a received buffer one byte
 * at a time until they meet a header. They hand each frame with a good checksum to the caller's
 * sink, step over frames with bad checksums, and stop at a truncated tail.
 */
#include "protocol/Framing.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

namespace Framing {

namespace {

uint8_t sum8(const uint8_t *bytes, int length)
{
    // Summing into an unsigned and truncating once gives the sum modulo 256: 0xED plus 0xCB is
    // 0x1B8, which is stored as 0xB8.
    unsigned sum = 0;
    for (int i = 0; i < length; ++i)
        sum += bytes[i];
    return uint8_t(sum);
}

void logBadFrame()
{
    qDebug("chech Sum Error\n");
}

} // namespace

void fillChecksum(uint8_t *buffer, int length)
{
    if (length < 1)
        return;
    // The checksum byte is left out of its own sum; with a length of 1 there is nothing to sum, so
    // 0 is written.
    buffer[length - 1] = length < 2 ? 0 : sum8(buffer, length - 1);
}

bool verifyChecksum(const uint8_t *bytes, int length, uint8_t received)
{
    const uint8_t computed = sum8(bytes, length);
    if (computed != received) {
        qDebug("Checksum Error, Rec: 0x%02X, Cal: 0x%02X\n", unsigned(received), unsigned(computed));
        return false;
    }
    return true;
}

void buildShortFrame(uint8_t *out, uint16_t code, const uint8_t *payload, uint8_t byte2, uint8_t byte3)
{
    std::memset(out, kFiller, kShortFrameSize);
    out[0] = kHeader0;
    out[1] = kHeader1;
    out[2] = byte2;
    out[3] = byte3;
    writeU16(out + 4, code);
    if (payload)
        std::memcpy(out + kShortPayloadOffset, payload, kPayloadSize);
    fillChecksum(out, kShortFrameSize);
}

void buildLongFrame(uint8_t *out, uint16_t code, const uint8_t *payload, uint8_t count)
{
    std::memset(out, kFiller, kLongFrameSize);
    std::memcpy(out, kLongHeader, sizeof kLongHeader);
    writeU16(out + 8, code);
    out[10] = count;
    if (payload)
        std::memcpy(out + kLongPayloadOffset, payload, kLongPayloadSize);
    fillChecksum(out, kLongFrameSize);
}

void buildUsbFrame(uint8_t *out, uint16_t code, const uint8_t *data, int length)
{
    std::memset(out, kFiller, kUsbFrameSize);
    out[0] = kHeader0;
    out[1] = kHeader1;
    out[2] = kHeaderByte2;
    out[3] = kHeaderByte3;
    writeU16(out + 4, code);
    // Clamping means a negative length copies nothing and a length of 40 copies only the first 32
    // bytes.
    const int n = std::clamp(length, 0, kUsbDataSize);
    if (data && n > 0)
        std::memcpy(out + 6, data, size_t(n));
    // Starting at out + 3 keeps bytes 0-2 out of the sum: the 36 bytes from out[3] sum out[3..37],
    // and the result lands in out[38].
    fillChecksum(out + 3, kUsbFrameSize - 3);
}

void scanNetwork(const uint8_t *bytes, int length, const ShortFrameSink &sink)
{
    int i = 0;
    while (i < length) {
        const int remaining = length - i;
        // Both the short and the long header are tested at each position; any other byte is
        // skipped, so the scan finds the next frame after stray bytes.
        if (remaining >= 2 && bytes[i] == kHeader0 && bytes[i + 1] == kHeader1) {
            if (remaining < kShortFrameSize)
                return;  // truncated tail
            const uint8_t *frame = bytes + i;
            if (verifyChecksum(frame, kShortFrameSize - 1, frame[kShortFrameSize - 1]))
                sink(frame + kShortPayloadOffset, readU16(frame + 4), kPayloadSize);
            else
                logBadFrame();
            // A frame with a bad checksum is still stepped over whole rather than rescanned byte
            // by byte.
            i += kShortFrameSize;
        } else if (remaining >= int(sizeof kLongHeader)
                   && std::memcmp(bytes + i, kLongHeader, sizeof kLongHeader) == 0) {
            if (remaining < kLongFrameSize)
                return;  // truncated tail
            const uint8_t *frame = bytes + i;
            if (verifyChecksum(frame, kLongFrameSize - 1, frame[kLongFrameSize - 1])) {
                // Long frames with any other code are checked but otherwise dropped.
                if (readU16(frame + 8) == kBatchCode) {
                    const int count = frame[10];
                    qDebug("GetLongCommandParam B_Frac_Num:%d", count);
                    // The count comes from the peer: never look past the payload.
                    const int batchBytes = std::min(count, kMaxFramesPerLong) * kShortFrameSize;
                    // The batch payload is scanned recursively as a buffer of its own, so its
                    // short frames reach the same sink in order; at most 34 × 39 = 1326 of its
                    // 1344 bytes are read.
                    scanNetwork(frame + kLongPayloadOffset, batchBytes, sink);
                }
            } else {
                logBadFrame();
            }
            i += kLongFrameSize;
        } else {
            ++i;
        }
    }
}

void scanUsb(const uint8_t *bytes, int length, const UsbFrameSink &sink)
{
    int i = 0;
    while (i < length) {
        const int remaining = length - i;
        if (remaining >= 2 && bytes[i] == kHeader0 && bytes[i + 1] == kHeader1) {
            if (remaining < 7)
                return;  // not even the length byte
            // Byte 6 gives the data length: with n = 3 the frame is 11 bytes, and the checksum
            // covers bytes 3..9 (n + 4 bytes) and sits at byte 10.
            const int n = bytes[i + 6];
            const int frameSize = n + 8;
            if (remaining < frameSize)
                return;
            const uint8_t *frame = bytes + i;
            if (verifyChecksum(frame + 3, n + 4, frame[7 + n]))
                sink(readU16(frame + 4), frame + 7, n);
            else
                logBadFrame();
            i += frameSize;
        } else {
            ++i;
        }
    }
}

} // namespace Framing
