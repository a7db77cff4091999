// What each command of the catalogue does to the processor's configuration,
// in model terms: which fields of MData it carries, what it is about (for the
// name of an edit in the undo history), and how the same command is sent
// again to restore a state. Commands that are no edit of the configuration
// are sorted into those that only ask or tell (inquiries, the clock, the
// search), actions that cannot be taken back (take, freeze, preset save,
// schedule tasks...) and those that replace the processor's whole state
// (working or output mode switch, factory reset, preset load, Send all).
//
// Offsets are byte offsets of plain fields inside an MData object; every
// MData has the same layout, so an offset found on one model addresses the
// same field in another (the console's model and its copy of what the
// processor last reported).
#pragma once

#include "model/MData.h"
#include "protocol/CommandCatalogue.h"

#include <QByteArray>
#include <QVector>

#include <cstdint>

namespace CommandFields {

enum class Kind {
    NotAnEdit,  // asks or tells the processor nothing the operator edited
    Edit,       // an edit of the configuration that can be taken back
    Action,     // acts on the processor or on stored data: not undoable
    Replaces,   // replaces the processor's state: not undoable, earlier edits no longer apply
};

// What an edit is about.
enum class Subject {
    None,
    LayerOnOff,
    LayerSource,
    LayerLogo,
    LayerMove,
    LayerResize,
    LayerAlpha,
    LayerRotation,
    LayerFade,
    LayerZoom,
    LayerChromaKey,
    LayerPicture,
    OutputOnOff,
    OutputMove,
    OutputWindow,
    Resolution,
    CustomTiming,
    HdmiSettings,
    Brightness,
    SyncLock,
    ColourManagement,
    TestPattern,
    InputCrop,
    InputEdid,
    InputTiles,
    InputSubSource,
    TransitionTime,
    AutoBackup,
};

// Which refresh signal redraws a record after the console wrote it.
enum class Refresh {
    None,
    AllCfg,        // system block
    LayerData,     // index = layer of the page set
    LayerZoom,
    LayerChromaKey,
    LayerPicture,
    OutputWindow,  // index = output
    OutputReso,
    HdmiSetting,
    InputCfg,
    InputCrop,     // index = input, index2 = sub-source
    InputEdid,
    InputTile,
    TakeData,
};

// One field the command carries.
struct Span {
    int offset = 0;
    int size = 0;
    Subject subject = Subject::None;  // what a change of this field is about
    // A change of this field is a switch that replaces the processor's state
    // (SYSTEMWORK, OUTPUTMODE).
    bool switchesMode = false;
    Refresh refresh = Refresh::None;  // redraws the field's record
    int index = -1;                   // layer, output or input of the refresh
    int index2 = -1;                  // sub-source of the refresh
};

// One command as it is sent again: params either the model record at
// recordOffset, or the bytes params followed by the model's bytes at
// paramsFromModel (read when it is sent); extra as given.
struct Send {
    CommandType type = SEND_INQUIREALLCMD;
    int recordOffset = -1;
    QByteArray params;
    QVector<Span> paramsFromModel;
    QByteArray extra;
    // extra[0] is the option byte of a resolution command, taken from the
    // model when sent: 2 (full timing) for the custom resolution, else 0.
    bool resolutionOption = false;
};

struct Description {
    Kind kind = Kind::NotAnEdit;
    const char *what = nullptr;  // Action / Replaces: what it is, for the log
    Subject subject = Subject::None;
    int index = -1;   // layer, output, input or tile the edit is about (0-based)
    int index2 = -1;  // sub-source
    QVector<Span> spans;
    // The command again, to restore the fields (redo: the new values).
    QVector<Send> sends;
    // To restore the old values, when that takes other commands than sends.
    QVector<Send> undoSends;
    // The test-pattern value the command selects (not part of the model).
    int testPattern = -1;
    // The processor works out the new values itself (an EDID reset): they
    // are known once it reports them, not when the command is sent.
    bool processorDecides = false;
};

// The description of a command about to be (or just) sent with these
// params and extra, with the model holding the edit.
Description describe(CommandType type, const void *params, const uint8_t *extra, const MData &model);

// Pointer to the byte at offset of a model.
inline uint8_t *at(MData &model, int offset) { return reinterpret_cast<uint8_t *>(&model) + offset; }
inline const uint8_t *at(const MData &model, int offset)
{
    return reinterpret_cast<const uint8_t *>(&model) + offset;
}

// The params and extra of a Send for a model, ready for SendCommand.
struct Built {
    void *record = nullptr;  // the model record, or nullptr: paramBytes
    QByteArray paramBytes;
    QByteArray extra;
    const void *params() const
    {
        return record ? record : (paramBytes.isEmpty() ? nullptr : static_cast<const void *>(paramBytes.constData()));
    }
    const uint8_t *extraBytes() const
    {
        return extra.isEmpty() ? nullptr : reinterpret_cast<const uint8_t *>(extra.constData());
    }
};
Built build(const Send &send, MData &model);

} // namespace CommandFields
