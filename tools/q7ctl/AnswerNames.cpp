/*
 * A fixed table pairs each answer code the console knows with a readable name. answerNames hands
 * out the whole table with its length, and answerName looks up one code by scanning the table in
 * order.
 */
#include "AnswerNames.h"

namespace Ctl {

namespace {

// Every answer the console knows, with the discovery codes and the
// acknowledgement.
const AnswerName kAnswerNames[] = {
    {0x0000, "preset result"},
    {0x012C, "status"},
    {0x0400, "acknowledgement"},
    {0x0500, "status"},
    {0x05F1, "reset or test pattern"},
    {0x0600, "end of configuration"},
    {0x0602, "system configuration"},
    {0x0604, "preset validity"},
    {0x0606, "logo"},
    {0x0608, "schedule tasks"},
    {0x0612, "input ports"},
    {0x0613, "input signal"},
    {0x0615, "input crop"},
    {0x0617, "input tiles"},
    {0x0619, "input EDID"},
    {0x0631, "output resolution"},
    {0x0633, "output window"},
    {0x0635, "HDMI settings"},
    {0x0661, "layer"},
    {0x0671, "board video format"},
    {0x0701, "take"},
    {0x0710, "version"},
    {0x8080, "search answer"},
    {0x8081, "announcement"},
    {0x8100, "address confirmation"},
};

} // namespace

// The count comes from the array's size, so an entry added to kAnswerNames is counted with no
// other change.
const AnswerName *answerNames(int *count)
{
    *count = int(sizeof kAnswerNames / sizeof kAnswerNames[0]);
    return kAnswerNames;
}

const char *answerName(uint16_t code)
{
    // Linear scan, first match wins: each code appears once, though 0x012C and 0x0500 share the
    // name "status".
    for (const AnswerName &a : kAnswerNames)
        if (a.code == code)
            return a.name;
    // An unlisted code gives nullptr; watch prints such answers as "unknown".
    return nullptr;
}

} // namespace Ctl
