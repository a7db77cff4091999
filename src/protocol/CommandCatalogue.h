// Every command the console sends: its type, protocol code, route and the
// way its 32-byte payload is laid out from the record the page passes.
// The table in CommandCatalogue.cpp is the single list; SendCommand and
// SendBatch of MiddleHandler walk it.
#pragma once

#include "model/MData.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

// Values are part of the pages' contract: never renumber.
//
// What params / extra point at, per type (u8 = one byte; "2 x u8" = a
// pointer to two consecutive bytes):
//   0 SEND_INQUIREALLCMD      -
//   1 SEND_PRESETVALIDCMD     -
//   2 SEND_VERSIONCMD         params u8 kind (0, 1 version records, 2 voltages, 3 board version)
//   3 SEND_SYSCFGCMD          params const MData*
//   4 SEND_PRESETLOADCMD      params u8 preset index
//   5 SEND_PRESETSAVECMD      params u8 preset index
//   6 SEND_PRESETCLEARALLCMD  params optional u8 (may be null)
//   7 SEND_PRESETCLEARCMD     params u8 preset index
//   8 SEND_PRESETSOURCECMD    params u8 (1 preview, 0 program)
//   9 SEND_PATTERNSELECTCMD   params int32 slider value
//  10 SEND_SETTIMECMD         -   (the PC's local date and time)
//  11 SEND_INPUTACTCMD        params 2 x u8: input, sub-source
//  12 SEND_INPUTCROPCMD       params const M_InputCropCfg* of the input; extra 2 x u8: input, sub-source
//  13 SEND_INPUTTILECMD       params const MData* (its two tiles)
//  14 SEND_INPUTEDIDCMD       params const M_InputEdid* of the input;
//                             extra 3 x u8: input, sub-source, mode byte
//  15 SEND_OUTPUTRESOCMD      params const M_OPResoCfg*; extra 1 x u8 option byte;
//                             OUTPUTMODE is taken from the current model
//  16 SEND_LAYERZOOMCMD       params const M_LayerZoomCfg*; extra 3 x u8: mode, group, layer
//  17 SEND_OUTPUTWINDOWCMD    params const M_OPDisplayCfg*
//  18 SEND_HDMISETTINGCMD     params const M_HdmiSettingCfg*
//  19 SEND_LAYERPICTURECMD    params const M_PictureCfg*; extra 3 x u8: mode, LAYER, GROUP
//  20 SEND_CHROMAKEYCMD       params const M_ChromaKeyCfg*; extra 3 x u8: mode, group, layer
//  21 SEND_LAYERCMD           sub-commands 0-9: params const M_LayerCfg*, extra 2 x u8:
//                             sub-command, layer; sub-command 10: params int32 n,
//                             extra n raw payload bytes (extra[0] is 10)
//  22 SEND_TAKECMD            -
//  23 SEND_DURATIONCMD        params 2 x u8: working mode, time
//  24 SEND_LOGOCMD            params const M_LogoCfg*; extra 3 x u8: layer, target, operation
//  25 SEND_FREEZECMD          -
//  26 SEND_FACTORYRESETCMD    -
//  27 SEND_TESTPATTERNCMD     -
//  28 SEND_TASKSETCMD         params const M_TaskCfg*
//  29 SEND_TASKENABLECMD      params u8 on/off
//  30 SEND_TASKCLEARCMD       params u8 slot (255 = all)
//  31 SEND_AUTOBACKUPCMD      params u8 value
//  32 SEND_VIDEOFORMATCMD     params u8 format index
//  33 SEND_HOSTIPCMD          -   (the search adapter address of MiddleHandler)
//  34 SEND_SEARCHCMD          params 4 x u8: octets of the searching adapter, dotted order
//  35 SEND_MULTITAKE1CMD      -   (the multi-take member list of MiddleHandler)
//  36 SEND_MULTITAKE2CMD      -   (the same)
//  37 SEND_USBCMD             params u8 value
enum CommandType {
    SEND_INQUIREALLCMD = 0,
    SEND_PRESETVALIDCMD = 1,
    SEND_VERSIONCMD = 2,
    SEND_SYSCFGCMD = 3,
    SEND_PRESETLOADCMD = 4,
    SEND_PRESETSAVECMD = 5,
    SEND_PRESETCLEARALLCMD = 6,
    SEND_PRESETCLEARCMD = 7,
    SEND_PRESETSOURCECMD = 8,
    SEND_PATTERNSELECTCMD = 9,
    SEND_SETTIMECMD = 10,
    SEND_INPUTACTCMD = 11,
    SEND_INPUTCROPCMD = 12,
    SEND_INPUTTILECMD = 13,
    SEND_INPUTEDIDCMD = 14,
    SEND_OUTPUTRESOCMD = 15,
    SEND_LAYERZOOMCMD = 16,
    SEND_OUTPUTWINDOWCMD = 17,
    SEND_HDMISETTINGCMD = 18,
    SEND_LAYERPICTURECMD = 19,
    SEND_CHROMAKEYCMD = 20,
    SEND_LAYERCMD = 21,
    SEND_TAKECMD = 22,
    SEND_DURATIONCMD = 23,
    SEND_LOGOCMD = 24,
    SEND_FREEZECMD = 25,
    SEND_FACTORYRESETCMD = 26,
    SEND_TESTPATTERNCMD = 27,
    SEND_TASKSETCMD = 28,
    SEND_TASKENABLECMD = 29,
    SEND_TASKCLEARCMD = 30,
    SEND_AUTOBACKUPCMD = 31,
    SEND_VIDEOFORMATCMD = 32,
    SEND_HOSTIPCMD = 33,
    SEND_SEARCHCMD = 34,
    SEND_MULTITAKE1CMD = 35,
    SEND_MULTITAKE2CMD = 36,
    SEND_USBCMD = 37,
};
constexpr int kCommandTypeCount = 38;

// Kinds of SendBatch: the whole configuration of one area as long frames.
enum BatchKind {
    BATCH_CROPS = 40,
    BATCH_OUTPUTS = 41,
    BATCH_LAYERS = 42,
    BATCH_TASKS = 43,
};

namespace Catalogue {

enum class Route {
    Queue,      // unicast through the send queue, acknowledged
    Broadcast,  // at once on the broadcast channel
    Usb,        // at once to the control keyboard
};

// What a payload may need besides params and extra.
struct Context {
    const MData *model = nullptr;     // the current model
    QDateTime now;                    // for SEND_SETTIMECMD
    QString hostIp;                   // search adapter address, for SEND_HOSTIPCMD
    QByteArray multiTakeMembers;      // for SEND_MULTITAKE1CMD / 2
};

// Fills payload (32 bytes, pre-filled with filler by the caller) and
// returns false when the command cannot be built (a record or index the
// type needs is missing or out of range; the reason is logged).
using PayloadBuilder = bool (*)(const void *params, const uint8_t *extra, const Context &ctx,
                                uint8_t *payload);

struct CommandEntry {
    CommandType type;
    const char *name;
    uint16_t code;
    Route route;
    PayloadBuilder build;
};

// The entry of a type, or nullptr outside 0-37.
const CommandEntry *commandEntry(int type);

// Builds the payload of a command (filled with filler first). Returns the
// entry, or nullptr when nothing must be sent.
const CommandEntry *buildCommand(int type, const void *params, const uint8_t *extra,
                                const Context &ctx, uint8_t *payload);

// One long frame of a batch: 1344 payload bytes and the number of short
// frames in it.
struct BatchFrame {
    uint8_t payload[1344];
    uint8_t count = 0;
};

// The long frames of one batch kind (40-43) for a model, in sending order;
// empty for an unknown kind.
std::vector<BatchFrame> buildBatch(const MData &model, int kind);

} // namespace Catalogue
