// Frames as the processor writes and reads them on UDP 61214.
//
// The simulator keeps its own reading of the frame layout so that the
// console's encoder and decoder are checked against an independent one.
#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <functional>

namespace simwire {

constexpr int kShortSize = 39;
constexpr int kLongSize = 1359;
constexpr int kPayloadSize = 32;
constexpr int kLongPayloadSize = 1344;
constexpr int kMaxBatchFrames = 34;
constexpr uint8_t kFiller = 0x55;

// Command and answer codes.
enum Code : uint16_t {
    PresetResult = 0x0000,
    SetTime = 0x001F,
    Heartbeat = 0x012C,
    Ack = 0x0400,
    HostIp = 0x0401,
    Batch = 0x0402,
    Status = 0x0500,
    MultiTake1 = 0x0580,
    MultiTake2 = 0x0581,
    Reset = 0x05F0,
    ResetAnswer = 0x05F1,
    InquireAll = 0x0600,
    SysCfg = 0x0601,
    SysCfgAnswer = 0x0602,
    Preset = 0x0603,
    PresetValid = 0x0604,
    Logo = 0x0605,
    LogoAnswer = 0x0606,
    Task = 0x0607,
    TaskAnswer = 0x0608,
    InputAct = 0x0611,
    InputPorts = 0x0612,
    InputSignal = 0x0613,
    InputCrop = 0x0614,
    InputCropAnswer = 0x0615,
    InputTile = 0x0616,
    InputTileAnswer = 0x0617,
    InputEdid = 0x0618,
    InputEdidAnswer = 0x0619,
    OutputReso = 0x0630,
    OutputResoAnswer = 0x0631,
    OutputWindow = 0x0632,
    OutputWindowAnswer = 0x0633,
    HdmiSetting = 0x0634,
    HdmiSettingAnswer = 0x0635,
    Layer = 0x0650,
    LayerSub = 0x0651,
    LayerAnswer = 0x0661,
    VideoFormat = 0x0670,
    VideoFormatAnswer = 0x0671,
    Take = 0x0700,
    TakeAnswer = 0x0701,
    Version = 0x0710,
    Search = 0x8080,
    Announce = 0x8081,
    Assign = 0x8100,
};

// A 32-byte payload, filled with 0x55 before any field is written.
struct Payload {
    uint8_t b[kPayloadSize];
    Payload();
    void u16(int at, unsigned v);
    void i32(int at, int32_t v);
    uint16_t u16(int at) const;
    int32_t i32(int at) const;
    uint8_t operator[](int at) const { return b[at]; }
    uint8_t &operator[](int at) { return b[at]; }
};

uint8_t sum8(const uint8_t *bytes, int length);
QByteArray shortFrame(uint16_t code, const Payload &payload);
// Long frame; the payload is padded with the filler to 1344 bytes.
QByteArray longFrame(uint16_t code, const QByteArray &payload, uint8_t count);
// Packs the short frames into batch frames 0x0402 of at most perBatch each.
QList<QByteArray> batches(const QList<QByteArray> &shortFrames, int perBatch = 32);

// A short frame carried in a batch.
struct Embedded {
    uint16_t code = 0;
    Payload payload;
};

// One frame found in a datagram. For a long frame, payload holds its
// first 32 payload bytes and embedded the short frames of a batch.
struct Received {
    bool isLong = false;
    uint16_t code = 0;
    uint8_t checksum = 0;  // the frame's own checksum byte (what an ack echoes)
    Payload payload;
    QList<Embedded> embedded;
};

// Cuts a datagram into good frames; bad checksums and truncated frames are
// counted in *rejected (when given) and skipped.
QList<Received> scan(const QByteArray &datagram, int *rejected = nullptr);

}  // namespace simwire
