// Names of the processor's answer codes, for q7ctl's output and the
// Wireshark dissector's tables (generated from this list at build time).
#pragma once

#include <cstdint>

namespace Ctl {

struct AnswerName {
    uint16_t code;
    const char *name;
};

// Every answer the console knows, the discovery codes and the
// acknowledgement; count in *count.
const AnswerName *answerNames(int *count);

// Name of an answer code, or nullptr when it has none.
const char *answerName(uint16_t code);

} // namespace Ctl
