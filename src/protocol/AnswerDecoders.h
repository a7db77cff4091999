// Decoders of the processor's answers, one per answer code: each writes the
// payload into the model of the answering machine and, when that machine is
// the selected one, emits the refresh signal of the part that changed.
//
// Every decoder reads only inside the 32-byte payload and writes only
// inside the model's arrays, whatever indexes, strides and counts the
// payload carries: entries that do not fit are dropped, entries with an
// index outside their array decode nothing (and announce nothing).
#pragma once

#include "model/MData.h"

#include <cstdint>

class MiddleHandler;

namespace Answers {

struct Context {
    MiddleHandler &handler;    // emits the refresh signals
    MData &model;              // model of the answering machine
    const MData &defaults;     // the default model (default names)
    bool isCurrent;            // the answering machine is the selected one
    const uint8_t *payload;    // 32 bytes
};

struct Decoder {
    uint16_t code;
    void (*decode)(const Context &ctx);
    bool heartbeat;  // the answer is a sign of life (SigHpsEvent)
};

// The decoder of a code, or nullptr for a code the console does not decode
// (still a sign of life).
const Decoder *decoderFor(uint16_t code);

// Codes handled by the dispatcher itself.
constexpr uint16_t kAcknowledgeCode = 0x0400;
constexpr uint16_t kSearchCode = 0x8080;
constexpr uint16_t kAnnounceCode = 0x8081;
constexpr uint16_t kAssignCode = 0x8100;
// Answers that are no sign of life of the processor.
constexpr uint16_t kBoardVideoFormatCode = 0x0671;
// The periodic status answer that is not logged.
constexpr uint16_t kQuietHeartbeatCode = 0x0500;

} // namespace Answers
