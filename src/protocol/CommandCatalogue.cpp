/*
 * Builds outgoing payloads in two ways. The kCommands table, indexed by command type, gives each
 * command a name, answer code, route and builder. buildCommand fills the payload with kFiller and
 * then lets the builder write it from params, which is a typed record or value, and extra, which
 * holds target bytes. A builder that lacks input or finds a value out of range logs a warning and
 * returns false, and buildCommand then returns nullptr. buildBatch packs whole sections of a model
 * into long frames of short frames through BatchWriter, using the same put helpers so single
 * commands and batches share each byte layout.
 */
#include "protocol/CommandCatalogue.h"

#include "protocol/Framing.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace Catalogue {

namespace {

using Framing::writeU16;
using Framing::writeU32;

// Logs and returns false, so a builder can write return missing(...) in one line.
bool missing(const char *what)
{
    qWarning("SendCommand: %s missing, nothing sent", what);
    return false;
}

// Same as missing, with the offending value in the message.
bool outOfRange(const char *what, int value)
{
    qWarning("SendCommand: %s %d out of range, nothing sent", what, value);
    return false;
}

// Writes bytes at payload[offset..] (caller checks the fit).
template <typename... Bytes>
void put(uint8_t *payload, int offset, Bytes... bytes)
{
    // Each argument is truncated to its low byte; 258 is written as 2. The payload is not
    // bounds-checked here.
    const uint8_t values[] = {uint8_t(bytes)...};
    std::memcpy(payload + offset, values, sizeof values);
}

// ---- Payload pieces shared by commands and batches -------------------------

// One crop entry (13 bytes): on/off, x, y, width, height, source width, source height.
void putCropEntry(uint8_t *p, const M_InputCropCfg &c, int half, int sub)
{
    // Thirteen bytes: the on/off byte, then six 16-bit values at offsets 1 to 11.
    p[0] = c.INPTUCROPONOFF[half][sub];
    writeU16(p + 1, c.CROPHS[half][sub]);
    writeU16(p + 3, c.CROPVS[half][sub]);
    writeU16(p + 5, c.CROPHACT[half][sub]);
    writeU16(p + 7, c.CROPVACT[half][sub]);
    writeU16(p + 9, c.CROPEXT1[half][sub]);
    writeU16(p + 11, c.CROPEXT2[half][sub]);
}

void putCrop(uint8_t *p, const M_InputCropCfg &crop, int input, int sub)
{
    // The header is input, 26, 1, sub. 26 is the size of both 13-byte entries, which sit at 4 and
    // 17 and end at byte 30. The crop decoder halves byte 1 to find the second entry.
    put(p, 0, input, 26, 1, sub);
    putCropEntry(p + 4, crop, 0, sub);
    putCropEntry(p + 17, crop, 1, sub);
}

void putReso(uint8_t *p, const M_OPResoCfg &r, int option, int outputMode)
{
    // The header is option, 0xFF, output mode, resolution id, followed by nine 16-bit timing
    // values from offset 4 to 21.
    put(p, 0, option, 0xFF, outputMode, r.RESOID);
    const uint16_t timing[] = {r.HACT, r.VACT, r.FPS, r.HTOTL, r.HSYNC, r.HBP, r.VTOTL, r.VSYNC, r.VBP};
    for (int k = 0; k < 9; ++k)
        writeU16(p + 4 + 2 * k, timing[k]);
}

void putOutputWindow(uint8_t *p, const M_OPDisplayCfg &w)
{
    // The window record is 26 bytes: two bytes, four 16-bit values, then four signed mosaic values
    // sent as 32-bit two's complement, so -1 goes out as all ones.
    put(p, 0, w.portID, w.OnOff);
    writeU16(p + 2, w.OUTPUTHS);
    writeU16(p + 4, w.OUTPUTHACT);
    writeU16(p + 6, w.OUTPUTVS);
    writeU16(p + 8, w.OUTPUTVACT);
    writeU32(p + 10, uint32_t(w.OUTPUTMOSAICHS));
    writeU32(p + 14, uint32_t(w.OUTPUTMOSAICHACT));
    writeU32(p + 18, uint32_t(w.OUTPUTMOSAICVS));
    writeU32(p + 22, uint32_t(w.OUTPUTMOSAICVACT));
}

void putZoom(uint8_t *p, const M_LayerZoomCfg &z, int mode, int group, int layer)
{
    // Kind byte 2 at offset 3 marks a zoom record. The on/off byte sits at 4 and the six 16-bit
    // values run from 5 to 16.
    put(p, 0, mode, group, layer, 2, z.ZOOMONOFF);
    const uint16_t v[] = {z.ZOOMHS, z.ZOOMVS, z.ZOOMHACT, z.ZOOMVACT, z.ZOOMHRANG, z.ZOOMVRANG};
    for (int k = 0; k < 6; ++k)
        writeU16(p + 5 + 2 * k, v[k]);
}

void putPicture(uint8_t *p, const M_PictureCfg &c, int mode, int group, int layer)
{
    // Kind byte 1 marks a picture record. Bytes 7 and 8 are always 50 and are not read back into
    // the model by the layer picture decoder.
    put(p, 0, mode, group, layer, 1, c.BRIGHTNESS, c.CONTRAST, c.SATURATION, 50, 50,
        c.COLORTEMPMODE, c.COLORTEMPR, c.COLORTEMPG, c.COLORTEMPB);
}

void putChroma(uint8_t *p, const M_ChromaKeyCfg &c, int mode, int group, int layer)
{
    // Kind byte 3 marks a chroma key record. Each colour is sent as maximum, then minimum.
    put(p, 0, mode, group, layer, 3, c.CHROMAONOFF, c.CHROMAMAXR, c.CHROMAMINR, c.CHROMAMAXG,
        c.CHROMAMING, c.CHROMAMAXB, c.CHROMAMINB);
}

// Layer data of the batch (kind 0).
void putLayerData(uint8_t *p, const M_LayerCfg &l, int mode, int group, int layer)
{
    // Kind byte 0 marks layer data. Bytes 12 to 15 stay filler and the signed position values go
    // at 16 to 28. LAYERBMAIN is not part of this record.
    put(p, 0, mode, group, layer, 0, l.LAYERONOFF, l.LAYERTILEENABLE, l.LAYERTID, l.LAYERGID,
        l.LAYERAID, l.LAYERLOGOONOFF, l.LAYERALPHA, l.LAYERROTATION);
    writeU32(p + 16, uint32_t(l.LAYERHS));
    writeU32(p + 20, uint32_t(l.LAYERVS));
    writeU32(p + 24, uint32_t(l.LAYERHACT));
    writeU32(p + 28, uint32_t(l.LAYERVACT));
}

// A task entry (14 bytes): the twelve bytes of the record with the flag
// byte sent as 1, then two filler bytes.
void putTaskEntry(uint8_t *p, const M_TaskCfg &t)
{
    // TASKFLAG from the model is not used; byte 10 is written as the constant 1.
    put(p, 0, t.TASKID, t.YEAR, t.MONTH, t.DAY, t.HOUR, t.MIN, t.SEC, t.TASKOPTION);
    writeU16(p + 8, t.TASKPRIED);
    put(p, 10, 1, t.TASKPRESETID);
}

bool subSourceOk(int sub) { return sub >= 0 && sub < kSubSourceCount; }

// ---- One builder per command type ------------------------------------------

bool buildNothing(const void *, const uint8_t *, const Context &, uint8_t *) { return true; }

// params points to a single kind byte.
bool buildVersion(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    if (!params)
        return missing("version kind");
    p[0] = *static_cast<const uint8_t *>(params);
    return true;
}

bool buildSysCfg(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    if (!params)
        return missing("model");
    const auto &m = *static_cast<const MData *>(params);
    // FREEZE and AUTOBACKUP are not sent here. Offsets 6 and 7 go out as 0, and those two values
    // have their own commands on the same code, selected by first byte 6 and 7.
    put(p, 0, 0xFF, m.SYSTEMWORK, m.BRIGHTLEVEL, m.GAMMAMODE, m.GAMMAVALUE, m.GENLOCK, 0, 0);
    return true;
}

template <int Operation>
bool buildPreset(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    if (!params)
        return missing("preset byte");
    // Bytes are 1, operation, preset. The table uses operation 1 to load, 0 to save, 2 to clear
    // and 4 for source.
    put(p, 0, 1, Operation, *static_cast<const uint8_t *>(params));
    return true;
}

bool buildPresetClearAll(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    // Clear-all uses operation 3, and the preset byte is optional; without it byte 2 stays filler.
    put(p, 0, 1, 3);
    if (params)
        p[2] = *static_cast<const uint8_t *>(params);
    return true;
}

bool buildPatternSelect(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    if (!params)
        return missing("pattern value");
    int32_t value;
    // params is copied into an int32_t rather than dereferenced, and put keeps only its low byte.
    std::memcpy(&value, params, sizeof value);
    put(p, 0, 5, value);
    return true;
}

bool buildSetTime(const void *, const uint8_t *, const Context &ctx, uint8_t *p)
{
    // A valid ctx.now takes precedence over the clock. The year is written as 16 bits at 0 and 1,
    // then month, day, hour, minute and second at 2 to 6.
    const QDateTime now = ctx.now.isValid() ? ctx.now : QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    writeU16(p, uint16_t(d.year()));
    put(p, 2, d.month(), d.day(), t.hour(), t.minute(), t.second());
    return true;
}

bool buildInputAct(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    if (!params)
        return missing("input and sub-source");
    const auto *b = static_cast<const uint8_t *>(params);
    put(p, 0, b[0], b[1]);
    return true;
}

bool buildInputCrop(const void *params, const uint8_t *extra, const Context &, uint8_t *p)
{
    // extra holds (input, sub-source). Only the sub-source is range-checked here.
    if (!params || !extra)
        return missing("crop record or input/sub-source");
    if (!subSourceOk(extra[1]))
        return outOfRange("sub-source", extra[1]);
    putCrop(p, *static_cast<const M_InputCropCfg *>(params), extra[0], extra[1]);
    return true;
}

void putTiles(uint8_t *p, const MData &m)
{
    // The header is first tile 0, stride 9, count byte 2, which matches what inputTiles decodes.
    // Tile t is written at 4 + 9t.
    put(p, 0, 0, 9, 2);
    for (int t = 0; t < kTileCount; ++t) {
        const M_InputTileCfg &tile = m.M_InputTileCfg[t];
        uint8_t *e = p + 4 + 9 * t;
        e[0] = uint8_t(tile.TILENUM);
        for (int k = 0; k < kTileMembers; ++k) {
            e[1 + 2 * k] = uint8_t(tile.TILEINPUT[k]);
            e[2 + 2 * k] = uint8_t(tile.TILEHALF[k]);
        }
    }
}

bool buildInputTile(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    if (!params)
        return missing("model");
    putTiles(p, *static_cast<const MData *>(params));
    return true;
}

bool buildInputEdid(const void *params, const uint8_t *extra, const Context &, uint8_t *p)
{
    if (!params || !extra)
        return missing("EDID record or input/sub-source/mode");
    const int s = extra[1];
    if (!subSourceOk(s))
        return outOfRange("sub-source", s);
    const auto &e = *static_cast<const M_InputEdid *>(params);
    // The header is input, 9, 1, sub-source, and then extra[2]. The five 16-bit EDID values follow
    // from offset 5 to 14.
    put(p, 0, extra[0], 9, 1, s, extra[2]);
    const uint16_t v[] = {e.EDIDHACT[s], e.EDIDVACT[s], e.EDIDFPS[s], e.EDIDEXT1[s], e.EDIDEXT2[s]};
    for (int k = 0; k < 5; ++k)
        writeU16(p + 5 + 2 * k, v[k]);
    return true;
}

bool buildOutputReso(const void *params, const uint8_t *extra, const Context &ctx, uint8_t *p)
{
    if (!params || !extra)
        return missing("resolution record or option byte");
    // The output mode comes from ctx.model when one is given, otherwise 0.
    const int outputMode = ctx.model ? ctx.model->M_OutputData.OUTPUTMODE : 0;
    putReso(p, *static_cast<const M_OPResoCfg *>(params), extra[0], outputMode);
    return true;
}

bool buildLayerZoom(const void *params, const uint8_t *extra, const Context &, uint8_t *p)
{
    if (!params || !extra)
        return missing("zoom record or target");
    putZoom(p, *static_cast<const M_LayerZoomCfg *>(params), extra[0], extra[1], extra[2]);
    return true;
}

bool buildOutputWindow(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    if (!params)
        return missing("output window record");
    const auto &w = *static_cast<const M_OPDisplayCfg *>(params);
    qDebug("Mdata->portID:%d", int(w.portID));
    putOutputWindow(p, w);
    return true;
}

bool buildHdmiSetting(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    if (!params)
        return missing("HDMI setting record");
    const auto &h = *static_cast<const M_HdmiSettingCfg *>(params);
    put(p, 0, 0xFF, h.COLORSPACE, h.RGBRANGE, h.COLORDEPTH, h.HDRONOFF, h.HDMIEXT1, h.HDMIEXT2);
    return true;
}

// The picture command's extra bytes are (mode, layer, group).
bool buildLayerPicture(const void *params, const uint8_t *extra, const Context &, uint8_t *p)
{
    if (!params || !extra)
        return missing("picture record or target");
    // Reorders the extra bytes into putPicture's (mode, group, layer) order. extra {2, 3, 1}
    // writes 2, 1, 3 at bytes 0 to 2.
    putPicture(p, *static_cast<const M_PictureCfg *>(params), extra[0], extra[2], extra[1]);
    return true;
}

bool buildChromaKey(const void *params, const uint8_t *extra, const Context &, uint8_t *p)
{
    if (!params || !extra)
        return missing("chroma key record or target");
    putChroma(p, *static_cast<const M_ChromaKeyCfg *>(params), extra[0], extra[1], extra[2]);
    return true;
}

bool buildLayer(const void *params, const uint8_t *extra, const Context &, uint8_t *p)
{
    if (!params || !extra)
        return missing("layer record or sub-command");
    const int sub = extra[0];
    // Sub-command 10 is a raw copy. params points to an int32_t byte count, and extra supplies the
    // bytes. The count is clamped to the payload, so -5 copies nothing and 40 copies 32 bytes.
    if (sub == 10) {
        int32_t n;
        std::memcpy(&n, params, sizeof n);
        n = std::clamp<int32_t>(n, 0, Framing::kPayloadSize);
        std::memcpy(p, extra, size_t(n));
        return true;
    }
    if (sub > 5)
        return true;  // sub-commands 6-9 (and unknown ones) carry only filler
    const auto &l = *static_cast<const M_LayerCfg *>(params);
    // The sub-command goes in byte 0, byte 1 stays filler, and byte 2 takes extra[1]. Single
    // values start at byte 3; the four 32-bit positions of sub-command 3 start at 4.
    put(p, 0, sub);
    p[2] = extra[1];
    switch (sub) {
    case 0: p[3] = l.LAYERONOFF; break;
    case 1: put(p, 3, l.LAYERTILEENABLE, l.LAYERTID, l.LAYERGID, l.LAYERAID); break;
    case 2: p[3] = l.LAYERLOGOONOFF; break;
    case 3:
        writeU32(p + 4, uint32_t(l.LAYERHS));
        writeU32(p + 8, uint32_t(l.LAYERVS));
        writeU32(p + 12, uint32_t(l.LAYERHACT));
        writeU32(p + 16, uint32_t(l.LAYERVACT));
        break;
    case 4: p[3] = l.LAYERALPHA; break;
    case 5: p[3] = uint8_t(l.LAYERROTATION); break;
    }
    return true;
}

bool buildDuration(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    if (!params)
        return missing("mode and time");
    const auto *b = static_cast<const uint8_t *>(params);
    // Writes the 00 11 22 33 prefix the take decoder checks, then stride 2, count 1, and one entry
    // at 6 holding the mode and time bytes.
    put(p, 0, 0, 0x11, 0x22, 0x33, 2, 1, b[0], b[1]);
    return true;
}

bool buildLogo(const void *params, const uint8_t *extra, const Context &, uint8_t *p)
{
    if (!params || !extra)
        return missing("logo record or layer/target/operation");
    const auto &l = *static_cast<const M_LogoCfg *>(params);
    // The logo record is slot and mode, then extra[1] before extra[0], then extra[2].
    put(p, 0, l.logoSlot, l.logoMode, extra[1], extra[0], extra[2]);
    return true;
}

template <int Value>
bool buildFirstByte(const void *, const uint8_t *, const Context &, uint8_t *p)
{
    p[0] = uint8_t(Value);
    return true;
}

bool buildTaskSet(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    if (!params)
        return missing("task record");
    // Header kind 0 with stride 14 and count 1, which gives one task entry at offset 4.
    put(p, 0, 0, 14, 1);
    putTaskEntry(p + 4, *static_cast<const M_TaskCfg *>(params));
    return true;
}

template <int First>
bool buildFirstAndValue(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    if (!params)
        return missing("value");
    // First is a fixed byte: the table uses 2 for task enable, 1 for task clear and 7 for
    // auto-backup.
    put(p, 0, First, *static_cast<const uint8_t *>(params));
    return true;
}

bool buildValue(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    if (!params)
        return missing("value");
    p[0] = *static_cast<const uint8_t *>(params);
    return true;
}

bool buildHostIp(const void *, const uint8_t *, const Context &ctx, uint8_t *p)
{
    // The address must split into exactly four parts on '.'. toUInt gives 0 for a non-numeric
    // part, and a part over 255 keeps its low byte, so 300 becomes 44.
    const QStringList octets = ctx.hostIp.split('.');
    if (octets.size() != 4)
        return outOfRange("host address octets", int(octets.size()));
    for (int k = 0; k < 4; ++k)
        p[k] = uint8_t(octets[k].toUInt());
    return true;
}

bool buildSearch(const void *params, const uint8_t *, const Context &, uint8_t *p)
{
    if (!params)
        return missing("adapter address");
    // 0xFF leads the frame, followed by the four adapter address bytes exactly as passed.
    p[0] = 0xFF;
    std::memcpy(p + 1, params, 4);
    return true;
}

bool buildMultiTake(const void *, const uint8_t *, const Context &ctx, uint8_t *p)
{
    // Unused bytes stay 0xFF. Members beyond the payload size are dropped.
    std::memset(p, 0xFF, Framing::kPayloadSize);
    const int n = std::min<int>(int(ctx.multiTakeMembers.size()), Framing::kPayloadSize);
    if (n > 0)
        std::memcpy(p, ctx.multiTakeMembers.constData(), size_t(n));
    return true;
}

// commandEntry indexes this array by type without checking the type field, so each row must sit at
// the index of its own type.
const CommandEntry kCommands[kCommandTypeCount] = {
    {SEND_INQUIREALLCMD, "SEND_INQUIREALLCMD", 0x0600, Route::Queue, buildNothing},
    {SEND_PRESETVALIDCMD, "SEND_PRESETVALIDCMD", 0x0604, Route::Queue, buildNothing},
    {SEND_VERSIONCMD, "SEND_VERSIONCMD", 0x0710, Route::Queue, buildVersion},
    {SEND_SYSCFGCMD, "SEND_SYSCFGCMD", 0x0601, Route::Queue, buildSysCfg},
    {SEND_PRESETLOADCMD, "SEND_PRESETLOADCMD", 0x0603, Route::Queue, buildPreset<1>},
    {SEND_PRESETSAVECMD, "SEND_PRESETSAVECMD", 0x0603, Route::Queue, buildPreset<0>},
    {SEND_PRESETCLEARALLCMD, "SEND_PRESETCLEARALLCMD", 0x0603, Route::Queue, buildPresetClearAll},
    {SEND_PRESETCLEARCMD, "SEND_PRESETCLEARCMD", 0x0603, Route::Queue, buildPreset<2>},
    {SEND_PRESETSOURCECMD, "SEND_PRESETSOURCECMD", 0x0603, Route::Queue, buildPreset<4>},
    {SEND_PATTERNSELECTCMD, "SEND_PATTERNSELECTCMD", 0x0601, Route::Queue, buildPatternSelect},
    {SEND_SETTIMECMD, "SEND_SETTIMECMD", 0x001F, Route::Queue, buildSetTime},
    {SEND_INPUTACTCMD, "SEND_INPUTACTCMD", 0x0611, Route::Queue, buildInputAct},
    {SEND_INPUTCROPCMD, "SEND_INPUTCROPCMD", 0x0614, Route::Queue, buildInputCrop},
    {SEND_INPUTTILECMD, "SEND_INPUTTILECMD", 0x0616, Route::Queue, buildInputTile},
    {SEND_INPUTEDIDCMD, "SEND_INPUTEDIDCMD", 0x0618, Route::Queue, buildInputEdid},
    {SEND_OUTPUTRESOCMD, "SEND_OUTPUTRESOCMD", 0x0630, Route::Queue, buildOutputReso},
    {SEND_LAYERZOOMCMD, "SEND_LAYERZOOMCMD", 0x0651, Route::Queue, buildLayerZoom},
    {SEND_OUTPUTWINDOWCMD, "SEND_OUTPUTWINDOWCMD", 0x0632, Route::Queue, buildOutputWindow},
    {SEND_HDMISETTINGCMD, "SEND_HDMISETTINGCMD", 0x0634, Route::Queue, buildHdmiSetting},
    {SEND_LAYERPICTURECMD, "SEND_LAYERPICTURECMD", 0x0651, Route::Queue, buildLayerPicture},
    {SEND_CHROMAKEYCMD, "SEND_CHROMAKEYCMD", 0x0651, Route::Queue, buildChromaKey},
    {SEND_LAYERCMD, "SEND_LAYERCMD", 0x0650, Route::Queue, buildLayer},
    {SEND_TAKECMD, "SEND_TAKECMD", 0x0700, Route::Queue, buildNothing},
    {SEND_DURATIONCMD, "SEND_DURATIONCMD", 0x0700, Route::Queue, buildDuration},
    {SEND_LOGOCMD, "SEND_LOGOCMD", 0x0605, Route::Queue, buildLogo},
    {SEND_FREEZECMD, "SEND_FREEZECMD", 0x0601, Route::Queue, buildFirstByte<6>},
    {SEND_FACTORYRESETCMD, "SEND_FACTORYRESETCMD", 0x05F0, Route::Queue, buildFirstByte<0>},
    {SEND_TESTPATTERNCMD, "SEND_TESTPATTERNCMD", 0x05F0, Route::Queue, buildFirstByte<1>},
    {SEND_TASKSETCMD, "SEND_TASKSETCMD", 0x0607, Route::Queue, buildTaskSet},
    {SEND_TASKENABLECMD, "SEND_TASKENABLECMD", 0x0607, Route::Queue, buildFirstAndValue<2>},
    {SEND_TASKCLEARCMD, "SEND_TASKCLEARCMD", 0x0607, Route::Queue, buildFirstAndValue<1>},
    {SEND_AUTOBACKUPCMD, "SEND_AUTOBACKUPCMD", 0x0601, Route::Queue, buildFirstAndValue<7>},
    {SEND_VIDEOFORMATCMD, "SEND_VIDEOFORMATCMD", 0x0670, Route::Queue, buildValue},
    {SEND_HOSTIPCMD, "SEND_HOSTIPCMD", 0x0401, Route::Queue, buildHostIp},
    {SEND_SEARCHCMD, "SEND_SEARCHCMD", 0x8080, Route::Broadcast, buildSearch},
    {SEND_MULTITAKE1CMD, "SEND_MULTITAKE1CMD", 0x0580, Route::Broadcast, buildMultiTake},
    {SEND_MULTITAKE2CMD, "SEND_MULTITAKE2CMD", 0x0581, Route::Broadcast, buildMultiTake},
    {SEND_USBCMD, "SEND_USBCMD", 0x0001, Route::Usb, buildValue},
};

// ---- Batches -------------------------------------------------------------------

// Collects short frames into the payload of one long frame.
class BatchWriter
{
public:
    // Keeps a reference to the output vector, which must outlive the writer.
    explicit BatchWriter(std::vector<BatchFrame> &out) : m_out(out) {}

    // Starts a new long frame.
    void begin()
    {
        // Each long frame starts completely filled with kFiller.
        m_out.emplace_back();
        std::memset(m_out.back().payload, Framing::kFiller, sizeof m_out.back().payload);
    }

    // Appends one short frame with this code; fill() writes its payload.
    template <typename Fill>
    void add(uint16_t code, Fill fill)
    {
        // begin must be called before the first add, because the frame used is the last one
        // appended. The count limit is only asserted in debug builds.
        BatchFrame &frame = m_out.back();
        Q_ASSERT(frame.count < Framing::kMaxFramesPerLong);
        uint8_t payload[Framing::kPayloadSize];
        std::memset(payload, Framing::kFiller, sizeof payload);
        fill(payload);
        // Short frame n of the long frame starts at n * kShortFrameSize. Its own payload was also
        // pre-filled with kFiller.
        Framing::buildShortFrame(frame.payload + frame.count * Framing::kShortFrameSize, code, payload);
        ++frame.count;
    }

private:
    std::vector<BatchFrame> &m_out;
};

void batchCrops(const MData &m, BatchWriter &w)
{
    w.begin();
    // Every input and sub-source pair is written into one long frame, using the same layout as the
    // single crop command.
    for (int input = 0; input < kInputCount; ++input)
        for (int sub = 0; sub < kSubSourceCount; ++sub)
            w.add(0x0614, [&](uint8_t *p) { putCrop(p, m.M_InputCropCfg[input], input, sub); });
}

void batchOutputs(const MData &m, BatchWriter &w)
{
    const M_OutputData &o = m.M_OutputData;
    w.begin();
    // The option byte is 2 when RESOID is 27 and 0 otherwise. One resolution frame is followed by
    // one window frame per output.
    w.add(0x0630, [&](uint8_t *p) { putReso(p, o.M_OPResoCfg, o.M_OPResoCfg.RESOID == 27 ? 2 : 0, o.OUTPUTMODE); });
    for (int n = 0; n < kOutputCount; ++n)
        w.add(0x0632, [&](uint8_t *p) { putOutputWindow(p, o.M_OPDisplayCfg[n]); });
}

// Writes one long frame per call. For each group, and each layer of that group, it adds four short
// frames in order: layer data, picture, zoom and chroma key, all on code 0x0651. The record
// helpers are dereferenced directly, so group and layer stay within the counts used here.
void batchLayerSet(MData &m, BatchWriter &w, int mode, int groups)
{
    w.begin();
    const int layers = layerCountOf(mode);
    for (int g = 0; g < groups; ++g) {
        for (int l = 0; l < layers; ++l) {
            w.add(0x0651, [&](uint8_t *p) { putLayerData(p, *layerOf(m, mode, g, l), mode, g, l); });
            w.add(0x0651, [&](uint8_t *p) { putPicture(p, *pictureOf(m, mode, g, l), mode, g, l); });
            w.add(0x0651, [&](uint8_t *p) { putZoom(p, *layerZoomOf(m, mode, g, l), mode, g, l); });
            w.add(0x0651, [&](uint8_t *p) { putChroma(p, *chromaKeyOf(m, mode, g, l), mode, g, l); });
        }
    }
}

// Produces three long frames, in order: mosaic with one group, switcher with kSwitchGroups groups,
// and backup with one group.
void batchLayers(const MData &m, BatchWriter &w)
{
    // The record helpers take a mutable model; nothing is written.
    MData &model = const_cast<MData &>(m);
    batchLayerSet(model, w, MOSAIC_MODE, 1);
    batchLayerSet(model, w, SWITCHER_MODE, kSwitchGroups);
    batchLayerSet(model, w, BACKUP_MODE, 1);
}

void batchTasks(const MData &m, BatchWriter &w)
{
    w.begin();
    // Puts two tasks in each short frame. The header is kind 0, stride 14, count 2, and the
    // entries sit at 4 and 18; the second ends exactly at byte 32.
    for (int pair = 0; pair < kTaskCount / 2; ++pair) {
        w.add(0x0607, [&](uint8_t *p) {
            put(p, 0, 0, 14, 2);
            putTaskEntry(p + 4, m.M_TaskCfg[2 * pair]);
            putTaskEntry(p + 18, m.M_TaskCfg[2 * pair + 1]);
        });
    }
}

struct BatchLayout {
    int kind;
    void (*build)(const MData &, BatchWriter &);
};

// buildBatch runs every row whose kind matches, so an unknown kind yields an empty vector.
const BatchLayout kBatches[] = {
    {BATCH_CROPS, batchCrops},
    {BATCH_OUTPUTS, batchOutputs},
    {BATCH_LAYERS, batchLayers},
    {BATCH_TASKS, batchTasks},
};

} // namespace

// A type outside the table yields nullptr.
const CommandEntry *commandEntry(int type)
{
    if (type < 0 || type >= kCommandTypeCount)
        return nullptr;
    return &kCommands[type];
}

const CommandEntry *buildCommand(int type, const void *params, const uint8_t *extra,
                                const Context &ctx, uint8_t *payload)
{
    const CommandEntry *entry = commandEntry(type);
    if (!entry)
        return nullptr;
    // Filling first means any byte a builder skips goes out as kFiller. On failure the payload may
    // be partly written and must not be sent.
    std::memset(payload, Framing::kFiller, Framing::kPayloadSize);
    if (!entry->build(params, extra, ctx, payload))
        return nullptr;
    return entry;
}

// The frames come back by value. Each holds its short-frame count and the packed payload.
std::vector<BatchFrame> buildBatch(const MData &model, int kind)
{
    std::vector<BatchFrame> frames;
    BatchWriter writer(frames);
    for (const BatchLayout &b : kBatches)
        if (b.kind == kind)
            b.build(model, writer);
    return frames;
}

} // namespace Catalogue
