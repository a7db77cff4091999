/*
 * Decodes the processor's answers into the model of the answering machine through the table at the
 * end of the file, which maps each answer code to a decoder function; decoderFor looks a code up
 * there. Each decoder reads fixed offsets of the payload carried in its Context, writes the
 * matching model fields, and emits a handler signal only when isCurrent is set. Layer answers also
 * require that the answer's mode be the working mode. Repeated answers go through forEachEntry,
 * and every index taken from the payload goes through inRange before any array is touched. The
 * layer answer is dispatched a second time, by its kind byte, through kLayerKinds.
 */
#include "protocol/AnswerDecoders.h"

#include "model/CanvasBounds.h"
#include "protocol/Framing.h"
#include "protocol/MiddleHandler.h"

#include <QtGlobal>

namespace Answers {

namespace {

using Framing::kPayloadSize;
using Framing::readU16;

// Reads the same four bytes as readU32 and converts them to signed, so a word with its top bit set
// comes out negative; an all-ones word reads as -1.
int32_t readI32(const uint8_t *p) { return int32_t(Framing::readU32(p)); }

// Walks the entries of a repeated answer: entry j starts at
// first + j * stride and is entrySize bytes long. Entries that would reach
// past the payload are dropped (with everything after them).
template <typename Visit>
void forEachEntry(int first, int stride, int count, int entrySize, Visit visit)
{
    // Example with a 32-byte payload, first 4, stride 8 and entry size 8: entries sit at 4, 12, 20
    // and 28, and the fourth ends at 36, so it and any later entry are not visited. A stride of 0
    // visits the same bytes count times.
    for (int j = 0; j < count; ++j) {
        const int offset = first + j * stride;
        if (offset < 0 || offset + entrySize > kPayloadSize)
            return;
        visit(j, offset);
    }
}

// Half-open range: a count of 4 accepts 0 to 3, and a count of 0 accepts nothing.
bool inRange(int value, int count) { return value >= 0 && value < count; }

// ---- Status and system -----------------------------------------------------

void presetResult(const Context &c)
{
    // Nothing is stored in the model. The result byte only reaches the UI of the selected machine.
    if (c.isCurrent)
        emit c.handler.SigUiRefreshPresetOPResult(c.payload[2]);
}

// Registered for two codes, 0x012C and 0x0500. It stores nothing and forwards bytes 6 and 7 as
// separate signals.
void heartbeat(const Context &c)
{
    if (c.isCurrent) {
        emit c.handler.SigUIRefreshSyncLock(c.payload[6]);
        emit c.handler.SigUIRefreshHDRStatus(c.payload[7]);
    }
}

void resetOrPattern(const Context &c)
{
    const uint8_t *p = c.payload;
    // Byte 0 selects the report. Kind 0 is factory reset and kind 1 is test pattern; any other
    // kind is ignored.
    if (p[0] == 0) {
        if (c.isCurrent)
            emit c.handler.SigUIRefreshResetFactory(p[1]);
    } else if (p[0] == 1) {
        // Bytes 1 and 2 equal to 0 and 1 are reported as state 2. Otherwise byte 1 is passed
        // through, so bytes 1, 1 give state 1.
        const int state = (p[1] == 0 && p[2] == 1) ? 2 : p[1];
        if (c.isCurrent)
            emit c.handler.SigUIRefreshTestPattern(state, p[3]);
    }
}

void inquiryEnd(const Context &c)
{
    // The end signal fires only when byte 2 equals 0xAA; any other value is dropped silently.
    if (c.isCurrent && c.payload[2] == 0xAA)
        emit c.handler.SigUIRefreshRequstCmdEnd();
}

void systemConfig(const Context &c)
{
    const uint8_t *p = c.payload;
    MData &m = c.model;
    // With first byte 0xFF the whole configuration is read, skipping byte 6. With first byte 6
    // only the freeze byte is read. Other first bytes change nothing.
    if (p[0] == 0xFF) {
        m.SYSTEMWORK = p[1];
        m.BRIGHTLEVEL = p[2];
        m.GAMMAMODE = p[3];
        m.GAMMAVALUE = p[4];
        m.GENLOCK = p[5];
        m.FREEZE = p[7];
        m.AUTOBACKUP = p[8];
        if (c.isCurrent)
            emit c.handler.SigUIRefreshAllCfg();
    } else if (p[0] == 6) {
        m.FREEZE = p[1];
        if (c.isCurrent)
            emit c.handler.SigUIRefreshFreeze();
    }
}

void presetValid(const Context &c)
{
    const uint8_t *p = c.payload;
    if (p[0] != 1)
        return;
    // The row byte is checked. Slot validity then fills from byte 2 onward, and a slot whose name
    // is still empty gets the default model's name.
    const int row = p[1];
    if (!inRange(row, kPresetModes))
        return;
    for (int i = 0; i < kPresetSlots; ++i) {
        c.model.PRESETVALID[row][i] = p[2 + i];
        if (c.model.PRESET_NAME[row][i].isEmpty())
            c.model.PRESET_NAME[row][i] = c.defaults.PRESET_NAME[row][i];
    }
    if (c.isCurrent)
        emit c.handler.SigUiRefreshPresetValid();
}

void logo(const Context &c)
{
    const uint8_t *p = c.payload;
    M_LogoCfg &l = c.model.M_LogoCfg;
    // Bytes 2 and 3 are not stored. The two 16-bit sizes are copied below into every layer of the
    // mosaic, switcher and backup sets, so all layers agree on the logo size.
    l.logoSlot = p[0];
    l.logoMode = p[1];
    l.logoPhase = p[4];
    l.logoProgress = p[5];
    l.logoExt1 = readU16(p + 6);
    l.logoExt2 = readU16(p + 8);
    l.logoWidth = readU16(p + 10);
    l.logoHeight = readU16(p + 12);
    auto copySize = [&](M_LayerCfg &layer) {
        layer.LAYERLOGOW = l.logoWidth;
        layer.LAYERLOGOH = l.logoHeight;
    };
    for (M_LayerCfg &layer : c.model.M_MosaicLayerCfg.M_LayerCfg)
        copySize(layer);
    for (auto &group : c.model.M_SwitchLayerCfg.M_LayerCfg)
        for (M_LayerCfg &layer : group)
            copySize(layer);
    for (M_LayerCfg &layer : c.model.M_BackupLayerCfg.M_LayerCfg)
        copySize(layer);
    if (c.isCurrent)
        emit c.handler.SigUIRefreshLogoData(p[0]);
}

void tasks(const Context &c)
{
    const uint8_t *p = c.payload;
    // Kind 0 is a list of 12-byte task entries with the stride in byte 1 and the count in byte 2.
    // For example, stride 12 and count 3 store entries at 4 and 16; the third would end at 40 and
    // is dropped.
    if (p[0] == 0) {
        forEachEntry(4, p[1], p[2], 12, [&](int, int at) {
            const uint8_t *e = p + at;
            // A task is stored under the id in its own first byte, not under its position in the
            // answer. An id outside the task array skips the entry.
            if (!inRange(e[0], kTaskCount))
                return;
            M_TaskCfg &t = c.model.M_TaskCfg[e[0]];
            t.TASKID = e[0];
            t.YEAR = e[1];
            t.MONTH = e[2];
            t.DAY = e[3];
            t.HOUR = e[4];
            t.MIN = e[5];
            t.SEC = e[6];
            t.TASKOPTION = e[7];
            t.TASKPRIED = readU16(e + 8);
            t.TASKFLAG = e[10];
            t.TASKPRESETID = e[11];
        });
    } else if (p[0] == 2) {
        // Only kind 2, the enable byte, emits a refresh. The list kind updates the model silently.
        c.model.TASKENABLE = p[1];
        if (c.isCurrent)
            emit c.handler.SigUIRefreshTaskData();
    }
}

// ---- Inputs ------------------------------------------------------------------

void inputPorts(const Context &c)
{
    const uint8_t *p = c.payload;
    // Ports are numbered by position: entry j describes port startId + j, and a port past the
    // array is skipped.
    const int startId = p[0];
    qDebug("startId:%d num:%d", startId, int(p[2]));
    // Remembers the highest port stored. The refresh fires only when the answer reached the last
    // input, so a port list split across several answers refreshes the page once, after its final
    // part.
    int lastFilled = -1;
    forEachEntry(4, p[1], p[2], 8, [&](int j, int at) {
        const int port = startId + j;
        if (!inRange(port, kInputCount))
            return;
        const uint8_t *e = p + at;
        M_InputPortCfg &cfg = c.model.M_InputPortCfg[port];
        cfg.PORTNUM = e[0];
        cfg.ACTID = e[1];
        // After the port number and active id, each sub-source takes a (channel, type) byte pair.
        for (int s = 0; s < kSubSourceCount; ++s) {
            cfg.CHNLID[s] = e[2 + 2 * s];
            cfg.INPUTTYPE[s] = e[3 + 2 * s];
        }
        // A port without a name takes the default model's name, and a name already set is kept.
        if (cfg.INPUTRENAME.isEmpty())
            cfg.INPUTRENAME = c.defaults.M_InputPortCfg[port].INPUTRENAME;
        lastFilled = port;
    });
    if (c.isCurrent && lastFilled == kInputCount - 1)
        emit c.handler.SigUIRefreshInputCfg();
}

// Signal and crop answers carry two entries, for half 0 and half 1 of
// sub-source s; the second starts step bytes after the first.
template <typename Store>
bool twoHalves(const Context &c, int first, int entrySize, Store store)
{
    const uint8_t *p = c.payload;
    const int input = p[0];
    // Byte 1 holds the size of both halves together, so half of it is the offset from the first
    // entry to the second. For example, a crop answer with byte 1 = 26 gives step 13 and entries
    // at 4 and 17, which is the layout putCrop writes.
    const int step = p[1] / 2;
    const int sub = p[3];
    // An invalid input or sub-source returns false, and the caller then emits no signal.
    if (!inRange(input, kInputCount) || !inRange(sub, kSubSourceCount))
        return false;
    forEachEntry(first, step, kHalfCount, entrySize, [&](int half, int at) { store(input, half, sub, p + at); });
    return true;
}

void inputSignal(const Context &c)
{
    const bool ok = twoHalves(c, 5, 11, [&](int input, int half, int s, const uint8_t *e) {
        M_InputSignal &sig = c.model.M_InputSignal[input];
        // Bytes 5 and 6 of each signal entry are skipped.
        sig.SIGINTERLACE[half][s] = e[0] != 0;
        sig.SIGHACT[half][s] = readU16(e + 1);
        sig.SIGVACT[half][s] = readU16(e + 3);
        sig.SIGEXT1[half][s] = readU16(e + 7);
        sig.SIGEXT2[half][s] = readU16(e + 9);
    });
    if (ok && c.isCurrent)
        emit c.handler.SigUIRefreshInputSignal(c.payload[0], c.payload[3]);
}

void inputCrop(const Context &c)
{
    const bool ok = twoHalves(c, 4, 13, [&](int input, int half, int s, const uint8_t *e) {
        M_InputCropCfg &crop = c.model.M_InputCropCfg[input];
        crop.INPTUCROPONOFF[half][s] = e[0] != 0;
        crop.CROPHS[half][s] = readU16(e + 1);
        crop.CROPVS[half][s] = readU16(e + 3);
        crop.CROPHACT[half][s] = readU16(e + 5);
        crop.CROPVACT[half][s] = readU16(e + 7);
        crop.CROPEXT1[half][s] = readU16(e + 9);
        crop.CROPEXT2[half][s] = readU16(e + 11);
    });
    if (ok && c.isCurrent)
        emit c.handler.SigUIRefreshInputCrop(c.payload[0], c.payload[3]);
}

void inputTiles(const Context &c)
{
    const uint8_t *p = c.payload;
    const int firstTile = p[0];
    const int stride = p[1];
    // Entry of tile t sits at 4 + stride * t.
    forEachEntry(4 + stride * firstTile, stride, p[2], 9, [&](int j, int at) {
        const int tile = firstTile + j;
        if (!inRange(tile, kTileCount))
            return;
        const uint8_t *e = p + at;
        M_InputTileCfg &t = c.model.M_InputTileCfg[tile];
        t.TILENUM = e[0];
        for (int k = 0; k < kTileMembers; ++k) {
            t.TILEINPUT[k] = e[1 + 2 * k];
            t.TILEHALF[k] = e[2 + 2 * k];
        }
    });
    // The refresh is emitted even when no entry fitted or every tile index was out of range.
    if (c.isCurrent)
        emit c.handler.SigUIRefreshInputTile();
}

void inputEdid(const Context &c)
{
    const uint8_t *p = c.payload;
    // Each EDID entry names its own input and sub-source, and each stored entry emits its own
    // refresh.
    forEachEntry(4, p[1], p[2], 12, [&](int, int at) {
        const uint8_t *e = p + at;
        const int input = e[0];
        const int s = e[1];
        if (!inRange(input, kInputCount) || !inRange(s, kSubSourceCount))
            return;
        M_InputEdid &edid = c.model.M_InputEdid[input];
        edid.EDIDHACT[s] = readU16(e + 2);
        edid.EDIDVACT[s] = readU16(e + 4);
        edid.EDIDFPS[s] = readU16(e + 6);
        edid.EDIDEXT1[s] = readU16(e + 8);
        edid.EDIDEXT2[s] = readU16(e + 10);
        if (c.isCurrent)
            emit c.handler.SigUIRefreshInputEdid(input, s);
    });
}

// ---- Outputs -------------------------------------------------------------------

void outputReso(const Context &c)
{
    const uint8_t *p = c.payload;
    M_OutputData &o = c.model.M_OutputData;
    // Bytes 0 and 1 are skipped. The nine 16-bit timing values occupy bytes 4 to 21, in the same
    // order putReso writes them.
    o.OUTPUTMODE = p[2];
    M_OPResoCfg &r = o.M_OPResoCfg;
    r.RESOID = p[3];
    uint16_t *timing[] = {&r.HACT, &r.VACT, &r.FPS, &r.HTOTL, &r.HSYNC, &r.HBP, &r.VTOTL, &r.VSYNC, &r.VBP};
    for (int k = 0; k < 9; ++k)
        *timing[k] = readU16(p + 4 + 2 * k);
    if (c.isCurrent)
        emit c.handler.SigUIRefreshOutputReso();
}

void outputWindow(const Context &c)
{
    const uint8_t *p = c.payload;
    // The output number in byte 0 is checked and also stored as the window's port id.
    const int n = p[0];
    if (!inRange(n, kOutputCount))
        return;
    M_OPDisplayCfg &w = c.model.M_OutputData.M_OPDisplayCfg[n];
    w.portID = p[0];
    w.OnOff = p[1];
    w.OUTPUTHS = readU16(p + 2);
    w.OUTPUTHACT = readU16(p + 4);
    w.OUTPUTVS = readU16(p + 6);
    w.OUTPUTVACT = readU16(p + 8);
    w.OUTPUTMOSAICHS = readI32(p + 10);
    w.OUTPUTMOSAICHACT = readI32(p + 14);
    w.OUTPUTMOSAICVS = readI32(p + 18);
    w.OUTPUTMOSAICVACT = readI32(p + 22);
    // clampOutputWindow reports a change by returning true. The warning re-reads the values as
    // sent, because w now holds the clamped ones.
    if (CanvasBounds::clampOutputWindow(w))
        qWarning("Output window %d: mosaic place out of range (x %d, y %d, width %d, height %d "
                 "as sent); kept within +-%d",
                 n, readI32(p + 10), readI32(p + 14), readI32(p + 18),
                 readI32(p + 22), CanvasBounds::kMaxPosition);
    qDebug("id:%d MData->M_OutputData.M_OPDisplayCfg[id] OnOff:%d", n, int(w.OnOff));
    if (c.isCurrent)
        emit c.handler.SigUIRefreshOutputWindow(n);
}

void hdmiSetting(const Context &c)
{
    const uint8_t *p = c.payload;
    // First bytes 0xFF and 0 store the same fields; any other first byte is ignored. The refresh
    // always carries 0.
    if (p[0] != 0xFF && p[0] != 0)
        return;
    M_HdmiSettingCfg &h = c.model.M_OutputData.M_HdmiSettingCfg;
    h.COLORSPACE = p[1];
    h.RGBRANGE = p[2];
    h.COLORDEPTH = p[3];
    h.HDRONOFF = p[4];
    h.HDMIEXT1 = p[5];
    h.HDMIEXT2 = p[6];
    if (p[0] == 0xFF)
        qDebug("HDROnoff:%d", int(p[4]));
    if (c.isCurrent)
        emit c.handler.SigUIRefreshOutputHdmiSetting(0);
}

// ---- Layers ----------------------------------------------------------------------

void layerData(const Context &c, int mode, int group, int layer)
{
    // layerOf returns null for a mode, group or layer it does not know, and such an answer changes
    // nothing. Bytes 12 to 15 are skipped.
    M_LayerCfg *l = layerOf(c.model, mode, group, layer);
    if (!l)
        return;
    const uint8_t *p = c.payload;
    l->LAYERONOFF = p[4];
    l->LAYERTILEENABLE = p[5];
    l->LAYERTID = p[6];
    l->LAYERGID = p[7];
    l->LAYERAID = p[8];
    l->LAYERLOGOONOFF = p[9];
    l->LAYERALPHA = p[10];
    l->LAYERROTATION = p[11];
    l->LAYERHS = readI32(p + 16);
    l->LAYERVS = readI32(p + 20);
    l->LAYERHACT = readI32(p + 24);
    l->LAYERVACT = readI32(p + 28);
    if (CanvasBounds::clampLayer(*l))
        qWarning("Layer %d (mode %d, group %d): place out of range (x %d, y %d, width %d, "
                 "height %d as sent); kept within +-%d",
                 layer, mode, group, readI32(p + 16), readI32(p + 20),
                 readI32(p + 24), readI32(p + 28), CanvasBounds::kMaxPosition);
    // Outside mosaic mode, byte 1 (the group byte of the target) is also stored as LAYERBMAIN.
    if (mode != MOSAIC_MODE)
        l->LAYERBMAIN = p[1];
    // Only answers for the working mode refresh the page. Answers for the other modes update their
    // stored sets quietly.
    if (c.isCurrent && mode == c.model.SYSTEMWORK)
        emit c.handler.SigUIRefreshLayerData(layer);
}

void layerPicture(const Context &c, int mode, int group, int layer)
{
    M_PictureCfg *pic = pictureOf(c.model, mode, group, layer);
    if (!pic)
        return;
    const uint8_t *p = c.payload;
    pic->BRIGHTNESS = p[4];
    pic->CONTRAST = p[5];
    pic->SATURATION = p[6];
    pic->COLORTEMPMODE = p[9];
    pic->COLORTEMPR = p[10];
    pic->COLORTEMPG = p[11];
    pic->COLORTEMPB = p[12];
    // In switcher mode only group 1 refreshes the picture page. Other groups are stored without a
    // signal.
    if (c.isCurrent && mode == c.model.SYSTEMWORK && (mode != SWITCHER_MODE || group == 1))
        emit c.handler.SigUIRefreshPictureData(layer);
}

void layerZoom(const Context &c, int mode, int group, int layer)
{
    M_LayerZoomCfg *z = layerZoomOf(c.model, mode, group, layer);
    if (!z)
        return;
    const uint8_t *p = c.payload;
    z->ZOOMONOFF = p[4] != 0;
    z->ZOOMHS = readU16(p + 5);
    z->ZOOMVS = readU16(p + 7);
    z->ZOOMHACT = readU16(p + 9);
    z->ZOOMVACT = readU16(p + 11);
    z->ZOOMHRANG = readU16(p + 13);
    z->ZOOMVRANG = readU16(p + 15);
    if (c.isCurrent && mode == c.model.SYSTEMWORK)
        emit c.handler.SigUIRefreshLayerZoomData(layer);
}

void layerChroma(const Context &c, int mode, int group, int layer)
{
    M_ChromaKeyCfg *k = chromaKeyOf(c.model, mode, group, layer);
    if (!k)
        return;
    const uint8_t *p = c.payload;
    k->CHROMAONOFF = p[4];
    k->CHROMAMINR = p[5];
    k->CHROMAMAXR = p[6];
    k->CHROMAMING = p[7];
    k->CHROMAMAXG = p[8];
    k->CHROMAMINB = p[9];
    k->CHROMAMAXB = p[10];
    if (c.isCurrent && mode == c.model.SYSTEMWORK)
        emit c.handler.SigUIRefreshLayerChromaKey(layer);
}

// Kinds of the layer answer: 0 layer data, 1 picture, 2 zoom, 3 chroma key.
void (*const kLayerKinds[])(const Context &, int, int, int) = {layerData, layerPicture, layerZoom, layerChroma};

// Bytes 0 to 2 address mode, group and layer, and byte 3 picks the decoder. The order of
// kLayerKinds must therefore stay data, picture, zoom, chroma key.
void layer(const Context &c)
{
    const uint8_t *p = c.payload;
    const int kind = p[3];
    if (!inRange(kind, int(sizeof kLayerKinds / sizeof kLayerKinds[0])))
        return;
    // The record helpers refuse a mode outside 0, 2, 4 and indexes outside the set.
    kLayerKinds[kind](c, p[0], p[1], p[2]);
}

// ---- Take, versions, board -------------------------------------------------------

void take(const Context &c)
{
    const uint8_t *p = c.payload;
    // Only an answer starting with the bytes 00 11 22 33, which is the prefix buildDuration
    // writes, is a list of duration entries. Each entry is 2 bytes, starting at 6, with the stride
    // in byte 4 and the count in byte 5.
    if (p[0] == 0x00 && p[1] == 0x11 && p[2] == 0x22 && p[3] == 0x33) {
        forEachEntry(6, p[4], p[5], 2, [&](int, int at) {
            // durationTimeOf returns null for an unknown target byte, and that entry is skipped.
            if (uint8_t *duration = durationTimeOf(c.model, p[at]))
                *duration = p[at + 1];
        });
        if (c.isCurrent)
            emit c.handler.SigUIRefreshTakeData();
    } else if (c.isCurrent) {
        // Every other take answer only forwards byte 4 as the take status.
        emit c.handler.SigUiRefreshTakeStatus(p[4]);
    }
}

void version(const Context &c)
{
    const uint8_t *p = c.payload;
    MData &m = c.model;
    // Byte 0 selects the record: 0 main board, 1 UI board, 2 voltages, 3 Ethernet board. Other
    // values are ignored.
    switch (p[0]) {
    case 2:
        for (int k = 0; k < kVoltageCount; ++k) {
            m.M_ElectricInfo.nominal[k] = readU16(p + 2 + 2 * k);
            m.M_ElectricInfo.measured[k] = readU16(p + 16 + 2 * k);
        }
        if (c.isCurrent)
            emit c.handler.SigUIRefreshMachineElectric();
        break;
    case 0:
    case 1: {
        // The version text is kVersionTextLength bytes from offset 6, and each byte becomes one
        // QChar with the same code value.
        M_VersionRecord &r = p[0] == 0 ? m.M_VersionInfo.mainBoard : m.M_VersionInfo.uiBoard;
        r.version1 = readU16(p + 2);
        r.version2 = readU16(p + 4);
        r.text.clear();
        for (int k = 0; k < kVersionTextLength; ++k)
            r.text.append(QChar(ushort(p[6 + k])));
        if (p[0] == 0) {
            // Only the main-board answer carries VERFLAG, in the last payload byte.
            m.VERFLAG = p[31];
            qDebug("buff[31]:%d", int(p[31]));
        }
        if (c.isCurrent)
            emit c.handler.SigUIRefreshMachineVer(VerInfo_Enum(p[0]));
        break;
    }
    case 3:
        m.M_VersionInfo.ethBoard = readU16(p + 2);
        if (c.isCurrent)
            emit c.handler.SigUIRefreshMachineVer(VER_ETH_BOARD);
        break;
    default:
        break;
    }
}

void boardVideoFormat(const Context &c)
{
    // Nothing is stored; the format byte is only forwarded.
    if (c.isCurrent)
        emit c.handler.SigIpBoardVideoFormat(c.payload[0]);
}

// Each row pairs a code with its decoder and heartbeat flag. decoderFor returns the first match,
// so a repeated code would leave its later row unreachable.
const Decoder kDecoders[] = {
    {0x0000, presetResult, true},
    {0x012C, heartbeat, true},
    {0x0500, heartbeat, true},
    {0x05F1, resetOrPattern, true},
    {0x0600, inquiryEnd, true},
    {0x0602, systemConfig, true},
    {0x0604, presetValid, true},
    {0x0606, logo, true},
    {0x0608, tasks, true},
    {0x0612, inputPorts, true},
    {0x0613, inputSignal, true},
    {0x0615, inputCrop, true},
    {0x0617, inputTiles, true},
    {0x0619, inputEdid, true},
    {0x0631, outputReso, true},
    {0x0633, outputWindow, true},
    {0x0635, hdmiSetting, true},
    {0x0661, layer, true},
    {kBoardVideoFormatCode, boardVideoFormat, false},
    {0x0701, take, true},
    {0x0710, version, true},
};

} // namespace

// Linear search over the table. An unknown code yields nullptr.
const Decoder *decoderFor(uint16_t code)
{
    for (const Decoder &d : kDecoders)
        if (d.code == code)
            return &d;
    return nullptr;
}

} // namespace Answers
