// Frames exchanged with the processor and the USB control keyboard.
//
// Short frame (39 bytes):  ED CB 28 38 | code u16 | payload 32 | checksum
// Long frame (1359 bytes): D1 E2 F3 04 15 26 37 48 | code u16 | count | 3 filler
//                          | payload 1344 | checksum
// USB frame to the keyboard (39 bytes): ED CB 28 38 | code u16 | data 32 | checksum
//                          (the checksum leaves out bytes 0-2)
// USB frame from the keyboard (n + 8 bytes): ED CB ?? ?? | code u16 | n | data n
//                          | checksum over bytes 3 .. 6 + n
//
// Multi-byte numbers are little-endian; every byte a frame does not set is
// the filler 0x55. The checksum is the 8-bit sum of the covered bytes.
#pragma once

#include <cstdint>
#include <functional>

namespace Framing {

constexpr int kShortFrameSize = 39;
constexpr int kShortPayloadOffset = 6;
constexpr int kPayloadSize = 32;
constexpr int kLongFrameSize = 1359;
constexpr int kLongPayloadOffset = 14;
constexpr int kLongPayloadSize = 1344;
constexpr int kUsbFrameSize = 39;
constexpr int kUsbDataSize = 32;
// At most this many short frames fit in the payload of one long frame.
constexpr int kMaxFramesPerLong = kLongPayloadSize / kShortFrameSize;  // 34

constexpr uint8_t kFiller = 0x55;
constexpr uint8_t kHeader0 = 0xED;
constexpr uint8_t kHeader1 = 0xCB;
constexpr uint8_t kHeaderByte2 = 0x28;
constexpr uint8_t kHeaderByte3 = 0x38;
constexpr uint8_t kLongHeader[8] = {0xD1, 0xE2, 0xF3, 0x04, 0x15, 0x26, 0x37, 0x48};

// Long frame code that carries a batch of complete short frames.
constexpr uint16_t kBatchCode = 0x0402;
// USB frame code of the keyboard's key report.
constexpr uint16_t kUsbKeyReportCode = 172;

inline uint16_t readU16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t readU32(const uint8_t *p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void writeU16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void writeU32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Writes into buffer[length - 1] the sum of the first length - 1 bytes,
// modulo 256. A length of 1 writes 0; a length below 1 writes nothing.
void fillChecksum(uint8_t *buffer, int length);

// Sums length bytes and compares with received. On a mismatch logs
// "Checksum Error, Rec: 0x%02X, Cal: 0x%02X\n" and returns false.
bool verifyChecksum(const uint8_t *bytes, int length, uint8_t received);

// Builds a short frame in out (39 bytes). A null payload leaves filler.
void buildShortFrame(uint8_t *out, uint16_t code, const uint8_t *payload,
                     uint8_t byte2 = kHeaderByte2, uint8_t byte3 = kHeaderByte3);

// Builds a long frame in out (1359 bytes) from 1344 payload bytes (null: filler).
void buildLongFrame(uint8_t *out, uint16_t code, const uint8_t *payload, uint8_t count);

// Builds a USB frame for the keyboard in out (39 bytes): the first
// min(length, 32) bytes of data, filler after them.
void buildUsbFrame(uint8_t *out, uint16_t code, const uint8_t *data, int length);

// One good short frame found by the network scan: its 32-byte payload and code.
using ShortFrameSink = std::function<void(const uint8_t *payload, uint16_t code, int length)>;

// Cuts a received datagram into frames: short frames go to sink in order;
// batches (long code 0x0402) are opened and their short frames go to sink;
// other long frames are verified and ignored; bytes between frames are
// skipped; a truncated frame at the end ends the scan. Bad checksums are
// logged and skipped.
void scanNetwork(const uint8_t *bytes, int length, const ShortFrameSink &sink);

// One good keyboard frame found by the USB scan: its code and n data bytes.
using UsbFrameSink = std::function<void(uint16_t code, const uint8_t *data, int length)>;

// Cuts the bytes of one USB read into keyboard frames.
void scanUsb(const uint8_t *bytes, int length, const UsbFrameSink &sink);

} // namespace Framing
