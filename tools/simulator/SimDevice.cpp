/*
 * Simulates the processor's side of the wire protocol: SimDevice keeps one MData record in m_data,
 * builds answer frames from it with shortFrame, and plays incoming command payloads onto it. apply
 * looks a command code up in the handler table and calls the matching apply member, which edits
 * m_data and returns a SimOutcome holding the answer frames, a log note, a changed flag, and
 * optional delayed steps that run later against the device and return more frames. inquiryStream
 * builds the full dump of every answer in a fixed order. The constructor runs simNormalize on its
 * copy and snapshots each valid preset; preset load later copies one mode's layer set back from
 * those snapshots.
 */
#include "SimDevice.h"

#include <QDateTime>

using simwire::Payload;
using simwire::shortFrame;
namespace code = simwire;

namespace {

// Half 0 starts at byte 5 and half 1 at byte 16, so byte 1 of the answer carries the body length
// 22.
constexpr int kSignalStep = 11;  // bytes between the two halves of a signal answer
constexpr int kCropStep = 13;    // bytes of one crop entry
// Tile t starts at byte 4 + 9 * t, in both inputTileAnswer and applyInputTile, so the command is
// echoed with the same layout.
constexpr int kTileStride = 9;
// Twelve bytes per EDID entry: input byte, sub-source byte, then five 16-bit words at offsets 2 to
// 10.
constexpr int kEdidStride = 12;
// Twelve bytes per task record in the answer: slot byte, seven bytes, one word, two bytes.
// applyTask reads command entries 14 bytes apart instead.
constexpr int kTaskStride = 12;
// Eight bytes per port record: port number, active sub-source, then a channel byte and a type byte
// for each sub-source.
constexpr int kPortStride = 8;

// Layer records of one target, nullptr outside the set of the mode.
struct LayerRefs {
    M_LayerCfg *layer = nullptr;
    M_LayerZoomCfg *zoom = nullptr;
    M_ChromaKeyCfg *chroma = nullptr;
    M_PictureCfg *picture = nullptr;
};

// Resolves (mode, group, layer) to pointers into d's layer set for that mode. Mosaic and backup
// accept only group 0, and switcher accepts any group below kSwitchGroups. Any index out of range
// or any other mode leaves all four pointers null, so callers test r.layer alone.
LayerRefs refsOf(MData &d, int mode, int group, int layer)
{
    LayerRefs r;
    if (mode == MOSAIC_MODE && group == 0 && layer >= 0 && layer < kMosaicLayers) {
        auto &s = d.M_MosaicLayerCfg;
        r = {&s.M_LayerCfg[layer], &s.M_LayerZoomCfg[layer], &s.M_ChromaKeyCfg[layer], &s.M_PictureCfg[layer]};
    } else if (mode == SWITCHER_MODE && group >= 0 && group < kSwitchGroups && layer >= 0 && layer < kSwitchLayers) {
        auto &s = d.M_SwitchLayerCfg;
        r = {&s.M_LayerCfg[group][layer], &s.M_LayerZoomCfg[group][layer], &s.M_ChromaKeyCfg[group][layer],
             &s.M_PictureCfg[group][layer]};
    } else if (mode == BACKUP_MODE && group == 0 && layer >= 0 && layer < kBackupLayers) {
        auto &s = d.M_BackupLayerCfg;
        r = {&s.M_LayerCfg[layer], &s.M_LayerZoomCfg[layer], &s.M_ChromaKeyCfg[layer], &s.M_PictureCfg[layer]};
    }
    return r;
}

// Points at the transition-time byte of one mode's layer set. Any other mode gives nullptr, which
// applyTake uses to reject the command or to fall back to a time of 0.
uint8_t *durationOf(MData &d, int mode)
{
    switch (mode) {
    case MOSAIC_MODE: return &d.M_MosaicLayerCfg.DURATIONTIME;
    case SWITCHER_MODE: return &d.M_SwitchLayerCfg.DURATIONTIME;
    case BACKUP_MODE: return &d.M_BackupLayerCfg.DURATIONTIME;
    default: return nullptr;
    }
}

// Group byte of the layer-set frames for the layers of one mode.
QList<QPair<int, int>> targetsOf(int mode)
{
    // Pairs are (group, layer) in group-major order, and mosaic and backup use group 0 only. An
    // unknown mode gives an empty list, so layerSetAnswers then returns no frames.
    QList<QPair<int, int>> t;
    if (mode == MOSAIC_MODE)
        for (int l = 0; l < kMosaicLayers; ++l) t << qMakePair(0, l);
    else if (mode == SWITCHER_MODE)
        for (int g = 0; g < kSwitchGroups; ++g)
            for (int l = 0; l < kSwitchLayers; ++l) t << qMakePair(g, l);
    else if (mode == BACKUP_MODE)
        for (int l = 0; l < kBackupLayers; ++l) t << qMakePair(0, l);
    return t;
}

// Timing the processor keeps for each listed output resolution
// (active size, frame rate in 1/100 Hz, totals, sync widths, back porches).
struct Timing {
    uint16_t hact, vact, fps, htot, hsync, hbp, vtot, vsync, vbp;
};
// Indexed by the resolution id from the output command, 0 to 26. For example, entry 9 is 1920x1080
// at 59.94 Hz with totals 2200 x 1125. Id 27 has no row; applyReso handles it before any lookup.
const Timing kResolutionTable[27] = {
    {1024, 768, 6000, 1344, 136, 160, 806, 6, 29},      // 0
    {1280, 1024, 6000, 1688, 112, 248, 1066, 3, 38},    // 1
    {1024, 768, 12000, 1184, 32, 80, 813, 4, 38},       // 2
    {1280, 720, 5994, 1650, 40, 220, 750, 5, 20},       // 3
    {1280, 720, 6000, 1650, 40, 220, 750, 5, 20},       // 4
    {2048, 1920, 6000, 2208, 32, 80, 1975, 5, 47},      // 5
    {1600, 1200, 6000, 2160, 192, 304, 1250, 3, 46},    // 6
    {1600, 1200, 6000, 1760, 32, 80, 1235, 4, 28},      // 7
    {1680, 1050, 6000, 2240, 176, 280, 1089, 6, 30},    // 8
    {1920, 1080, 5994, 2200, 44, 148, 1125, 5, 36},     // 9
    {1920, 1080, 6000, 2200, 44, 148, 1125, 5, 36},     // 10
    {1920, 1080, 5000, 2640, 44, 148, 1125, 5, 36},     // 11
    {1920, 1200, 6000, 2080, 32, 80, 1235, 6, 26},      // 12
    {1936, 1280, 6000, 2096, 32, 80, 1317, 5, 28},      // 13
    {2048, 1152, 6000, 2208, 32, 80, 1185, 5, 24},      // 14
    {1024, 1280, 6000, 1184, 32, 80, 1314, 5, 25},      // 15
    {1536, 1536, 6000, 1696, 32, 80, 1580, 5, 35},      // 16
    {3840, 1080, 6000, 4000, 32, 80, 1111, 5, 22},      // 17
    {3840, 2160, 6000, 4400, 88, 296, 2250, 10, 72},    // 18
    {3840, 2160, 3000, 4400, 88, 296, 2250, 10, 72},    // 19
    {4096, 1280, 6000, 4256, 32, 80, 1317, 5, 28},      // 20
    {4096, 2160, 6000, 4400, 88, 128, 2250, 10, 72},    // 21
    {4096, 2160, 3000, 4400, 88, 128, 2250, 10, 72},    // 22
    {2560, 1080, 12000, 2720, 32, 80, 1144, 10, 50},    // 23
    {1920, 1080, 12000, 2200, 44, 148, 1125, 5, 36},    // 24
    {2560, 1440, 9000, 2720, 32, 80, 1490, 5, 40},      // 25
    {1920, 1080, 6000, 2200, 44, 148, 1125, 5, 36},     // 26
};
// The only accepted id without a table row: its timing comes from the command itself, and
// outputResoAnswer flags it in byte 0.
constexpr int kCustomResolution = 27;

// Copies all nine timing words; RESOID is left to the caller.
void setTiming(M_OPResoCfg &r, const Timing &t)
{
    r.HACT = t.hact;
    r.VACT = t.vact;
    r.FPS = t.fps;
    r.HTOTL = t.htot;
    r.HSYNC = t.hsync;
    r.HBP = t.hbp;
    r.VTOTL = t.vtot;
    r.VSYNC = t.vsync;
    r.VBP = t.vbp;
}

// Always writes exactly length bytes starting at at: the Latin-1 bytes of text, cut if longer and
// padded with zeros if shorter. For example, a four-character text in a 20-byte field gives 4 text
// bytes and 16 zeros.
void putText(Payload &p, int at, const QString &text, int length)
{
    const QByteArray bytes = text.toLatin1();
    for (int k = 0; k < length; ++k)
        p[at + k] = k < bytes.size() ? uint8_t(bytes[k]) : 0;
}

// The outputs in use follow the output mode: DVI 0-3, HDMI 4-5.
void switchOutputsForMode(MData &d)
{
    // OnOff is 1 where the output's side (n >= 4 counts as HDMI) matches the mode. For example, in
    // HDMI mode outputs 4 and 5 get 1 and outputs 0 to 3 get 0. In any other mode it is the
    // reverse.
    const bool hdmi = d.M_OutputData.OUTPUTMODE == OUTPUT_HDMI;
    for (int n = 0; n < kOutputCount; ++n)
        d.M_OutputData.M_OPDisplayCfg[n].OnOff = uint8_t((n >= 4) == hdmi ? 1 : 0);
}

}  // namespace

// m_factory keeps the default configuration so applyInputEdid can reset an EDID. Normalization
// runs before the snapshots, so every snapshot holds the normalized record. Each valid slot starts
// with the whole initial record as its snapshot, keyed mode * 100 + slot, the same key applyPreset
// uses.
SimDevice::SimDevice(const MData &initial) : m_data(initial), m_factory(simDefaultConfig())
{
    simNormalize(m_data);
    for (int mode : {MOSAIC_MODE, SWITCHER_MODE, BACKUP_MODE})
        for (int k = 0; k < kPresetSlots; ++k)
            if (m_data.PRESETVALID[mode][k])
                m_presetSnapshots.insert(mode * 100 + k, m_data);
}

// Echoes the checksum of the frame being acknowledged in byte 0, and its command code as a 16-bit
// word at bytes 1 to 2.
QByteArray SimDevice::ack(uint8_t checksum, uint16_t ackedCode)
{
    Payload p;
    p[0] = checksum;
    p.u16(1, ackedCode);
    return shortFrame(code::Ack, p);
}

// Coded as an InquireAll frame, told apart by 0, 0, 0xAA in its first three bytes.
QByteArray SimDevice::endMarker()
{
    Payload p;
    p[0] = 0;
    p[1] = 0;
    p[2] = 0xAA;
    return shortFrame(code::InquireAll, p);
}

// Only bytes 6 and 7 are written here: 1 when genlock is nonzero, and the HDR flag copied as
// stored.
QByteArray SimDevice::heartbeat() const
{
    Payload p;
    p[6] = m_data.GENLOCK != 0 ? 1 : 0;  // sync lock
    p[7] = m_data.M_OutputData.M_HdmiSettingCfg.HDRONOFF;
    return shortFrame(code::Heartbeat, p);
}

// Selector 0xFF in byte 0 is the same selector applySysCfg takes for a full write. The body
// follows that command's byte order, with an extra 0 at byte 6 and the freeze and auto-backup
// flags after it.
QByteArray SimDevice::sysCfgAnswer() const
{
    Payload p;
    p[0] = 0xFF;
    p[1] = uint8_t(m_data.SYSTEMWORK);
    p[2] = uint8_t(m_data.BRIGHTLEVEL);
    p[3] = uint8_t(m_data.GAMMAMODE);
    p[4] = m_data.GAMMAVALUE;
    p[5] = uint8_t(m_data.GENLOCK);
    p[6] = 0;
    p[7] = m_data.FREEZE;
    p[8] = m_data.AUTOBACKUP;
    return shortFrame(code::SysCfgAnswer, p);
}

// Shares the SysCfgAnswer code; selector 6 matches the freeze toggle in applySysCfg, and only the
// flag follows.
QByteArray SimDevice::freezeAnswer() const
{
    Payload p;
    p[0] = 6;
    p[1] = m_data.FREEZE;
    return shortFrame(code::SysCfgAnswer, p);
}

// Answers up to three ports starting at first. The header is the first port, the record stride and
// the record count. inquiryStream and applyInputAct ask for 0 and 3. The count shrinks near the
// end; for example, with kInputCount 5, first 3 gives count 2.
QByteArray SimDevice::inputPortsAnswer(int first) const
{
    Payload p;
    const int count = qMin(3, kInputCount - first);
    p[0] = uint8_t(first);
    p[1] = kPortStride;
    p[2] = uint8_t(count);
    p[3] = 0;
    for (int k = 0; k < count; ++k) {
        const M_InputPortCfg &c = m_data.M_InputPortCfg[first + k];
        // Port k starts at 4 + 8 * k. Sub-source s puts its channel byte at e + 2 + 2 * s and its
        // type byte right after it.
        const int e = 4 + k * kPortStride;
        p[e] = c.PORTNUM;
        p[e + 1] = c.ACTID;
        for (int s = 0; s < kSubSourceCount; ++s) {
            p[e + 2 + 2 * s] = c.CHNLID[s];
            p[e + 3 + 2 * s] = uint8_t(c.INPUTTYPE[s]);
        }
    }
    return shortFrame(code::InputPorts, p);
}

// Packs both halves of one sub-source of one input, each as an interlace flag followed by five
// 16-bit words. The sub-source index sits in byte 3 ahead of the records.
QByteArray SimDevice::inputSignalAnswer(int input, int sub) const
{
    Payload p;
    const M_InputSignal &s = m_data.M_InputSignal[input];
    p[0] = uint8_t(input);
    p[1] = 2 * kSignalStep;
    p[2] = 2;
    p[3] = uint8_t(sub);
    p[4] = 0;
    for (int h = 0; h < kHalfCount; ++h) {
        const int e = 5 + h * kSignalStep;
        p[e] = s.SIGINTERLACE[h][sub] ? 1 : 0;
        p.u16(e + 1, s.SIGHACT[h][sub]);
        p.u16(e + 3, s.SIGVACT[h][sub]);
        // The third word of each half is always sent as zero.
        p.u16(e + 5, 0);
        p.u16(e + 7, s.SIGEXT1[h][sub]);
        p.u16(e + 9, s.SIGEXT2[h][sub]);
    }
    return shortFrame(code::InputSignal, p);
}

// Halves start at 4 + 13 * h, each with an on/off flag and six words. applyInputCrop reads the
// command at these same offsets, so the answer echoes a crop command field for field.
QByteArray SimDevice::inputCropAnswer(int input, int sub) const
{
    Payload p;
    const M_InputCropCfg &c = m_data.M_InputCropCfg[input];
    p[0] = uint8_t(input);
    p[1] = 2 * kCropStep;
    p[2] = 1;
    p[3] = uint8_t(sub);
    for (int h = 0; h < kHalfCount; ++h) {
        const int e = 4 + h * kCropStep;
        // Any nonzero stored flag is sent as 1.
        p[e] = c.INPTUCROPONOFF[h][sub] ? 1 : 0;
        p.u16(e + 1, c.CROPHS[h][sub]);
        p.u16(e + 3, c.CROPVS[h][sub]);
        p.u16(e + 5, c.CROPHACT[h][sub]);
        p.u16(e + 7, c.CROPVACT[h][sub]);
        p.u16(e + 9, c.CROPEXT1[h][sub]);
        p.u16(e + 11, c.CROPEXT2[h][sub]);
    }
    return shortFrame(code::InputCropAnswer, p);
}

// Always answers every tile in one frame, kTileCount records of kTileStride bytes after the four
// header bytes.
QByteArray SimDevice::inputTileAnswer() const
{
    Payload p;
    p[0] = 0;
    p[1] = kTileStride;
    p[2] = kTileCount;
    p[3] = 0;
    for (int t = 0; t < kTileCount; ++t) {
        const M_InputTileCfg &c = m_data.M_InputTileCfg[t];
        const int e = 4 + t * kTileStride;
        p[e] = uint8_t(c.TILENUM);
        for (int k = 0; k < kTileMembers; ++k) {
            p[e + 1 + 2 * k] = uint8_t(c.TILEINPUT[k]);
            p[e + 2 + 2 * k] = uint8_t(c.TILEHALF[k]);
        }
    }
    return shortFrame(code::InputTileAnswer, p);
}

// Packs at most two (input, sub) entries per frame, so n entries give ceil(n / 2) frames. For
// example, 5 entries give frames with counts 2, 2 and 1. An empty list gives no frames.
QList<QByteArray> SimDevice::inputEdidAnswers(const QList<QPair<int, int>> &entries) const
{
    QList<QByteArray> out;
    for (int first = 0; first < entries.size(); first += 2) {
        Payload p;
        const int count = qMin(2, entries.size() - first);
        p[0] = 0;
        p[1] = kEdidStride;
        p[2] = uint8_t(count);
        p[3] = 0;
        for (int k = 0; k < count; ++k) {
            const int input = entries[first + k].first, sub = entries[first + k].second;
            // The input index is used as given; callers pass only pairs they have range-checked or
            // built from the counts.
            const M_InputEdid &e = m_data.M_InputEdid[input];
            const int at = 4 + k * kEdidStride;
            p[at] = uint8_t(input);
            p[at + 1] = uint8_t(sub);
            p.u16(at + 2, e.EDIDHACT[sub]);
            p.u16(at + 4, e.EDIDVACT[sub]);
            p.u16(at + 6, e.EDIDFPS[sub]);
            p.u16(at + 8, e.EDIDEXT1[sub]);
            p.u16(at + 10, e.EDIDEXT2[sub]);
        }
        out << shortFrame(code::InputEdidAnswer, p);
    }
    return out;
}

// Byte 0 is 1 only for the custom id. The nine words from byte 4 follow the field order of Timing,
// which is also the order applyReso reads custom timing in.
QByteArray SimDevice::outputResoAnswer() const
{
    Payload p;
    const M_OPResoCfg &r = m_data.M_OutputData.M_OPResoCfg;
    p[0] = r.RESOID == kCustomResolution ? 1 : 0;
    p[1] = 0xFF;
    p[2] = uint8_t(m_data.M_OutputData.OUTPUTMODE);
    p[3] = uint8_t(r.RESOID);
    // The words are gathered first so the loop can place word k at 4 + 2 * k.
    const uint16_t v[9] = {r.HACT, r.VACT, r.FPS, r.HTOTL, r.HSYNC, r.HBP, r.VTOTL, r.VSYNC, r.VBP};
    for (int k = 0; k < 9; ++k)
        p.u16(4 + 2 * k, v[k]);
    return shortFrame(code::OutputResoAnswer, p);
}

// Uses the same offsets that applyOutputWindow reads: four 16-bit words from byte 2, then four
// signed 32-bit values from byte 10.
QByteArray SimDevice::outputWindowAnswer(int n) const
{
    Payload p;
    const M_OPDisplayCfg &w = m_data.M_OutputData.M_OPDisplayCfg[n];
    p[0] = uint8_t(n);
    p[1] = w.OnOff;
    p.u16(2, w.OUTPUTHS);
    p.u16(4, w.OUTPUTHACT);
    p.u16(6, w.OUTPUTVS);
    p.u16(8, w.OUTPUTVACT);
    p.i32(10, w.OUTPUTMOSAICHS);
    p.i32(14, w.OUTPUTMOSAICHACT);
    p.i32(18, w.OUTPUTMOSAICVS);
    p.i32(22, w.OUTPUTMOSAICVACT);
    return shortFrame(code::OutputWindowAnswer, p);
}

// Byte 0 is fixed at 0xFF. applyHdmiSetting ignores byte 0 and reads bytes 1 to 6 in this same
// order.
QByteArray SimDevice::hdmiSettingAnswer() const
{
    Payload p;
    const M_HdmiSettingCfg &h = m_data.M_OutputData.M_HdmiSettingCfg;
    p[0] = 0xFF;
    p[1] = uint8_t(h.COLORSPACE);
    p[2] = uint8_t(h.RGBRANGE);
    p[3] = uint8_t(h.COLORDEPTH);
    p[4] = h.HDRONOFF;
    p[5] = h.HDMIEXT1;
    p[6] = h.HDMIEXT2;
    return shortFrame(code::HdmiSettingAnswer, p);
}

// Builds one of four answer kinds for one layer target: 0 layer, 1 picture, 2 zoom, 3 chroma key.
// An invalid target or kind returns an empty QByteArray. The const_cast is there only because
// refsOf takes a mutable MData; nothing is written through the pointers here.
QByteArray SimDevice::layerAnswer(int mode, int group, int layer, int kind) const
{
    const LayerRefs r = refsOf(const_cast<MData &>(m_data), mode, group, layer);
    if (!r.layer)
        return {};
    Payload p;
    p[0] = uint8_t(mode);
    // The switcher answer names the group here; the backup answer tells
    // which of its two layers is the main one.
    p[1] = uint8_t(mode == BACKUP_MODE ? r.layer->LAYERBMAIN : group);
    p[2] = uint8_t(layer);
    p[3] = uint8_t(kind);
    switch (kind) {
    // Bytes 12 to 15 are not written; the four signed 32-bit geometry values start at byte 16, the
    // offsets applyLayerSub reads.
    case 0:
        p[4] = r.layer->LAYERONOFF;
        p[5] = r.layer->LAYERTILEENABLE;
        p[6] = r.layer->LAYERTID;
        p[7] = r.layer->LAYERGID;
        p[8] = r.layer->LAYERAID;
        p[9] = r.layer->LAYERLOGOONOFF;
        p[10] = r.layer->LAYERALPHA;
        p[11] = uint8_t(r.layer->LAYERROTATION);
        p.i32(16, r.layer->LAYERHS);
        p.i32(20, r.layer->LAYERVS);
        p.i32(24, r.layer->LAYERHACT);
        p.i32(28, r.layer->LAYERVACT);
        break;
    case 1:
        p[4] = r.picture->BRIGHTNESS;
        p[5] = r.picture->CONTRAST;
        p[6] = r.picture->SATURATION;
        // Bytes 7 and 8 are always sent as 50; applyLayerSub skips these same two bytes when it
        // stores a picture command.
        p[7] = 50;
        p[8] = 50;
        p[9] = uint8_t(r.picture->COLORTEMPMODE);
        p[10] = r.picture->COLORTEMPR;
        p[11] = r.picture->COLORTEMPG;
        p[12] = r.picture->COLORTEMPB;
        break;
    case 2:
        // A nonzero zoom flag is sent as 1.
        p[4] = r.zoom->ZOOMONOFF ? 1 : 0;
        p.u16(5, r.zoom->ZOOMHS);
        p.u16(7, r.zoom->ZOOMVS);
        p.u16(9, r.zoom->ZOOMHACT);
        p.u16(11, r.zoom->ZOOMVACT);
        p.u16(13, r.zoom->ZOOMHRANG);
        p.u16(15, r.zoom->ZOOMVRANG);
        break;
    case 3:
        // Minimum before maximum in the answer.
        p[4] = r.chroma->CHROMAONOFF;
        p[5] = r.chroma->CHROMAMINR;
        p[6] = r.chroma->CHROMAMAXR;
        p[7] = r.chroma->CHROMAMING;
        p[8] = r.chroma->CHROMAMAXG;
        p[9] = r.chroma->CHROMAMINB;
        p[10] = r.chroma->CHROMAMAXB;
        break;
    default:
        return {};
    }
    return shortFrame(code::LayerAnswer, p);
}

// Four answers for each target, kinds 0 to 3 in order. For example, mosaic gives 4 * kMosaicLayers
// frames and switcher gives 4 * kSwitchGroups * kSwitchLayers.
QList<QByteArray> SimDevice::layerSetAnswers(int mode) const
{
    QList<QByteArray> out;
    for (const auto &t : targetsOf(mode))
        for (int kind = 0; kind < 4; ++kind)
            out << layerAnswer(mode, t.first, t.second, kind);
    return out;
}

// Bytes 00 11 22 33 mark a transition-time record, the same marker applyTake looks for in a
// command. Byte 4 is 2, the sub-code applyTake requires; byte 5 is 3, the number of (mode, time)
// pairs that follow.
QByteArray SimDevice::durationAnswer() const
{
    Payload p;
    p[0] = 0x00;
    p[1] = 0x11;
    p[2] = 0x22;
    p[3] = 0x33;
    p[4] = 2;
    p[5] = 3;
    p[6] = MOSAIC_MODE;
    p[7] = m_data.M_MosaicLayerCfg.DURATIONTIME;
    p[8] = SWITCHER_MODE;
    p[9] = m_data.M_SwitchLayerCfg.DURATIONTIME;
    p[10] = BACKUP_MODE;
    p[11] = m_data.M_BackupLayerCfg.DURATIONTIME;
    return shortFrame(code::TakeAnswer, p);
}

QByteArray SimDevice::takeStatusAnswer(int status) const
{
    Payload p;  // no 00 11 22 33 marker: a take status
    // applyTake sends status 1 when a take starts and status 0 from its delayed step.
    p[4] = uint8_t(status);
    return shortFrame(code::TakeAnswer, p);
}

// One validity byte per slot from byte 2. The mode indexes PRESETVALID directly, so callers pass
// only the three layer modes or the range-checked working mode.
QByteArray SimDevice::presetValidAnswer(int mode) const
{
    Payload p;
    p[0] = 1;
    p[1] = uint8_t(mode);
    for (int k = 0; k < kPresetSlots; ++k)
        p[2 + k] = m_data.PRESETVALID[mode][k];
    return shortFrame(code::PresetValid, p);
}

// applyPreset passes 1 for success and 0 for a refused slot or an empty preset.
QByteArray SimDevice::presetResultAnswer(int result)
{
    Payload p;
    p[0] = 1;
    p[1] = 0;
    p[2] = uint8_t(result);
    return shortFrame(code::PresetResult, p);
}

// Bytes 2 and 3 are always zero. Phase and progress come from the state applyLogo and its delayed
// steps set.
QByteArray SimDevice::logoAnswer() const
{
    Payload p;
    const M_LogoCfg &l = m_data.M_LogoCfg;
    p[0] = l.logoSlot;
    p[1] = uint8_t(l.logoMode);
    p[2] = 0;
    p[3] = 0;
    p[4] = l.logoPhase;
    p[5] = l.logoProgress;
    p.u16(6, l.logoExt1);
    p.u16(8, l.logoExt2);
    p.u16(10, l.logoWidth);
    p.u16(12, l.logoHeight);
    return shortFrame(code::LogoAnswer, p);
}

// Each frame always carries two records, slots first and first + 1, so with kTaskCount 8 there are
// four frames.
QList<QByteArray> SimDevice::taskAnswers() const
{
    QList<QByteArray> out;
    for (int first = 0; first < kTaskCount; first += 2) {
        Payload p;
        p[0] = 0;
        p[1] = kTaskStride;
        p[2] = 2;
        p[3] = 0;
        for (int k = 0; k < 2; ++k) {
            const M_TaskCfg &t = m_data.M_TaskCfg[first + k];
            const int e = 4 + k * kTaskStride;
            p[e] = uint8_t(first + k);  // the slot; the record's TASKID follows it
            p[e + 1] = t.YEAR;
            p[e + 2] = t.MONTH;
            p[e + 3] = t.DAY;
            p[e + 4] = t.HOUR;
            p[e + 5] = t.MIN;
            p[e + 6] = t.SEC;
            p[e + 7] = t.TASKOPTION;
            p.u16(e + 8, t.TASKPRIED);
            p[e + 10] = t.TASKFLAG;
            p[e + 11] = t.TASKPRESETID;
        }
        out << shortFrame(code::TaskAnswer, p);
    }
    return out;
}

// Selector 2 in byte 0 matches the enable command in applyTask.
QByteArray SimDevice::taskEnableAnswer() const
{
    Payload p;
    p[0] = 2;
    p[1] = m_data.TASKENABLE;
    return shortFrame(code::TaskAnswer, p);
}

// Kinds 0 and 1 send a board's two version words and its text field, and only the main board adds
// VERFLAG at byte 31. Kind 2 sends nominal voltages from byte 2 and measured ones from byte 16.
// Kind 3 sends one word. Any other kind returns an empty QByteArray.
QByteArray SimDevice::versionAnswer(int kind) const
{
    Payload p;
    p[0] = uint8_t(kind);
    const M_VersionInfo &v = m_data.M_VersionInfo;
    if (kind == 0 || kind == 1) {
        const M_VersionRecord &r = kind == 0 ? v.mainBoard : v.uiBoard;
        p.u16(2, r.version1);
        p.u16(4, r.version2);
        putText(p, 6, r.text, kVersionTextLength);
        if (kind == 0)
            p[31] = m_data.VERFLAG;
    } else if (kind == 2) {
        for (int k = 0; k < kVoltageCount; ++k) {
            p.u16(2 + 2 * k, m_data.M_ElectricInfo.nominal[k]);
            p.u16(16 + 2 * k, m_data.M_ElectricInfo.measured[k]);
        }
    } else if (kind == 3) {
        p.u16(2, v.ethBoard);
    } else {
        return {};
    }
    return shortFrame(code::Version, p);
}

// The format is held only in the device object, not in m_data, so it is not part of presets or
// normalization.
QByteArray SimDevice::videoFormatAnswer() const
{
    Payload p;
    p[0] = uint8_t(videoFormat);
    return shortFrame(code::VideoFormatAnswer, p);
}

// The order is fixed: system, ports, signal and crop alternating per sub-source, tiles, EDIDs,
// output resolution, windows, HDMI, the three layer sets, durations, preset validity, logo, tasks,
// then versions. An end marker is not part of this list.
QList<QByteArray> SimDevice::inquiryStream() const
{
    QList<QByteArray> s;
    s << sysCfgAnswer();
    s << inputPortsAnswer(0) << inputPortsAnswer(3);
    for (int i = 0; i < kInputCount; ++i)
        for (int sub = 0; sub < kSubSourceCount; ++sub)
            s << inputSignalAnswer(i, sub) << inputCropAnswer(i, sub);
    s << inputTileAnswer();
    QList<QPair<int, int>> edids;
    for (int i = 0; i < kInputCount; ++i)
        for (int sub = 0; sub < kSubSourceCount; ++sub)
            edids << qMakePair(i, sub);
    s << inputEdidAnswers(edids);
    s << outputResoAnswer();
    for (int n = 0; n < kOutputCount; ++n)
        s << outputWindowAnswer(n);
    s << hdmiSettingAnswer();
    for (int mode : {MOSAIC_MODE, SWITCHER_MODE, BACKUP_MODE})
        s << layerSetAnswers(mode);
    s << durationAnswer();
    for (int mode : {MOSAIC_MODE, SWITCHER_MODE, BACKUP_MODE})
        s << presetValidAnswer(mode);
    s << logoAnswer();
    s << taskAnswers() << taskEnableAnswer();
    s << versionAnswer(0) << versionAnswer(1) << versionAnswer(2) << versionAnswer(3);
    return s;
}

// ---- Commands ------------------------------------------------------------

// Each command code the processor understands and the handler that plays
// it; a code missing here is logged as not handled.
const SimDevice::Handler *SimDevice::handlerFor(uint16_t c)
{
    // MultiTake1 and MultiTake2 share applyTake with Take. The table is static, so the pointer
    // handlerFor returns stays valid after the call; lookup is a linear scan that returns the
    // first match.
    static const Handler kHandlers[] = {
        {code::InquireAll, &SimDevice::applyInquireAll},
        {code::PresetValid, &SimDevice::applyPresetValid},
        {code::Version, &SimDevice::applyVersion},
        {code::SysCfg, &SimDevice::applySysCfg},
        {code::Preset, &SimDevice::applyPreset},
        {code::SetTime, &SimDevice::applySetTime},
        {code::InputAct, &SimDevice::applyInputAct},
        {code::InputCrop, &SimDevice::applyInputCrop},
        {code::InputTile, &SimDevice::applyInputTile},
        {code::InputEdid, &SimDevice::applyInputEdid},
        {code::OutputReso, &SimDevice::applyReso},
        {code::OutputWindow, &SimDevice::applyOutputWindow},
        {code::HdmiSetting, &SimDevice::applyHdmiSetting},
        {code::Layer, &SimDevice::applyLayer},
        {code::LayerSub, &SimDevice::applyLayerSub},
        {code::Take, &SimDevice::applyTake},
        {code::MultiTake1, &SimDevice::applyTake},
        {code::MultiTake2, &SimDevice::applyTake},
        {code::Logo, &SimDevice::applyLogo},
        {code::Reset, &SimDevice::applyReset},
        {code::Task, &SimDevice::applyTask},
        {code::VideoFormat, &SimDevice::applyVideoFormat},
        {code::HostIp, &SimDevice::applyHostIp},
    };
    for (const Handler &h : kHandlers)
        if (h.code == c)
            return &h;
    return nullptr;
}

// Calls the handler through its member pointer on this device. An unknown code changes nothing and
// returns no answers, only a note.
SimOutcome SimDevice::apply(uint16_t c, const Payload &p)
{
    if (const Handler *h = handlerFor(c))
        return (this->*(h->apply))(p);
    SimOutcome o;
    // The code is shown as four hex digits with leading zeros; for example, 0x1a becomes 0x001a.
    o.note = QString("code 0x%1 not handled").arg(c, 4, 16, QChar('0'));
    return o;
}

// Builds no answers and changes nothing; it only sets fullStream.
SimOutcome SimDevice::applyInquireAll(const Payload &)
{
    SimOutcome o;
    o.fullStream = true;
    o.note = "full inquiry";
    return o;
}

// Answers validity for all three modes, whatever the payload holds.
SimOutcome SimDevice::applyPresetValid(const Payload &)
{
    SimOutcome o;
    for (int mode : {MOSAIC_MODE, SWITCHER_MODE, BACKUP_MODE})
        o.answers << presetValidAnswer(mode);
    o.note = "preset validity";
    return o;
}

SimOutcome SimDevice::applyVersion(const Payload &p)
{
    SimOutcome o;
    // Kinds 0 to 3 are the ones versionAnswer understands; anything else gets only a note.
    if (p[0] <= 3) {
        o.answers << versionAnswer(p[0]);
        o.note = QString("version kind %1").arg(p[0]);
    } else {
        o.note = QString("version kind %1 unknown").arg(p[0]);
    }
    return o;
}

SimOutcome SimDevice::applySetTime(const Payload &p)
{
    SimOutcome o;
    // The year is a 16-bit word at byte 0, followed by month, day, hour, minute and second bytes.
    const QDateTime t(QDate(p.u16(0), p[2], p[3]), QTime(p[4], p[5], p[6]));
    if (t.isValid()) {
        // Only the offset from the host clock is kept, in seconds, so the simulated clock keeps
        // running. For example, a time one hour ahead gives 3600. An invalid date, such as month
        // 13, leaves the offset as it was.
        clockOffsetSecs = QDateTime::currentDateTime().secsTo(t);
        o.note = "clock set to " + t.toString(Qt::ISODate);
    } else {
        o.note = "clock: invalid date ignored";
    }
    return o;
}

SimOutcome SimDevice::applyInputAct(const Payload &p)
{
    SimOutcome o;
    const int input = p[0], sub = p[1];
    // Only upper bounds are checked; past this point both indexes are used to index the arrays
    // directly.
    if (input >= kInputCount || sub >= kSubSourceCount) {
        o.note = QString("input %1 sub-source %2 out of range").arg(input).arg(sub);
        return o;
    }
    m_data.M_InputPortCfg[input].ACTID = uint8_t(sub);
    // Both port frames are sent because the ports are split across them, followed by the signal of
    // every sub-source of this input.
    o.answers << inputPortsAnswer(0) << inputPortsAnswer(3);
    for (int s = 0; s < kSubSourceCount; ++s)
        o.answers << inputSignalAnswer(input, s);
    o.changed = true;
    o.note = QString("input %1 active sub-source %2").arg(input).arg(sub);
    return o;
}

SimOutcome SimDevice::applyInputCrop(const Payload &p)
{
    SimOutcome o;
    // The sub-source sits in byte 3 and the halves start at byte 4, the same layout
    // inputCropAnswer writes.
    const int input = p[0], sub = p[3];
    if (input >= kInputCount || sub >= kSubSourceCount) {
        o.note = QString("crop of input %1 sub-source %2 out of range").arg(input).arg(sub);
        return o;
    }
    M_InputCropCfg &cr = m_data.M_InputCropCfg[input];
    for (int h = 0; h < kHalfCount; ++h) {
        const int e = 4 + h * kCropStep;
        cr.INPTUCROPONOFF[h][sub] = p[e] ? 1 : 0;
        cr.CROPHS[h][sub] = p.u16(e + 1);
        cr.CROPVS[h][sub] = p.u16(e + 3);
        cr.CROPHACT[h][sub] = p.u16(e + 5);
        cr.CROPVACT[h][sub] = p.u16(e + 7);
        cr.CROPEXT1[h][sub] = p.u16(e + 9);
        cr.CROPEXT2[h][sub] = p.u16(e + 11);
    }
    o.answers << inputCropAnswer(input, sub);
    o.changed = true;
    o.note = QString("crop of input %1 sub-source %2").arg(input).arg(sub);
    return o;
}

// No range check: every tile is overwritten from the payload at the offsets inputTileAnswer uses.
SimOutcome SimDevice::applyInputTile(const Payload &p)
{
    SimOutcome o;
    for (int t = 0; t < kTileCount; ++t) {
        const int e = 4 + t * kTileStride;
        M_InputTileCfg &tc = m_data.M_InputTileCfg[t];
        tc.TILENUM = p[e];
        for (int k = 0; k < kTileMembers; ++k) {
            tc.TILEINPUT[k] = p[e + 1 + 2 * k];
            tc.TILEHALF[k] = p[e + 2 + 2 * k];
        }
    }
    o.answers << inputTileAnswer();
    o.changed = true;
    o.note = "tiles";
    return o;
}

SimOutcome SimDevice::applyInputEdid(const Payload &p)
{
    SimOutcome o;
    // The input is in byte 0, the sub-source in byte 3, and the EDID mode in byte 4. The timing
    // words start at byte 5, unlike the answer, where they follow the input and sub bytes.
    const int input = p[0], sub = p[3];
    if (input >= kInputCount || sub >= kSubSourceCount) {
        o.note = QString("EDID of input %1 sub-source %2 out of range").arg(input).arg(sub);
        return o;
    }
    M_InputEdid &e = m_data.M_InputEdid[input];
    if (p[4] == 0) {
        // Reset: the connector advertises the processor's own timing again.
        const M_InputEdid &f = m_factory.M_InputEdid[input];
        e.EDIDHACT[sub] = f.EDIDHACT[sub];
        e.EDIDVACT[sub] = f.EDIDVACT[sub];
        e.EDIDFPS[sub] = f.EDIDFPS[sub];
        e.EDIDEXT1[sub] = f.EDIDEXT1[sub];
        e.EDIDEXT2[sub] = f.EDIDEXT2[sub];
    } else {
        e.EDIDHACT[sub] = p.u16(5);
        e.EDIDVACT[sub] = p.u16(7);
        e.EDIDFPS[sub] = p.u16(9);
        e.EDIDEXT1[sub] = p.u16(11);
        e.EDIDEXT2[sub] = p.u16(13);
    }
    // Answers with only the one entry, so exactly one frame with count 1.
    o.answers << inputEdidAnswers({qMakePair(input, sub)});
    o.changed = true;
    o.note = QString("EDID of input %1 sub-source %2 %3").arg(input).arg(sub).arg(p[4] == 0 ? "reset" : QString("(mode %1)").arg(p[4]));
    return o;
}

SimOutcome SimDevice::applyOutputWindow(const Payload &p)
{
    SimOutcome o;
    // Only the upper bound is checked; portID is forced to n, as simNormalize also does.
    const int n = p[0];
    if (n >= kOutputCount) {
        o.note = QString("output %1 out of range").arg(n);
        return o;
    }
    M_OPDisplayCfg &w = m_data.M_OutputData.M_OPDisplayCfg[n];
    w.portID = uint8_t(n);
    w.OnOff = p[1];
    w.OUTPUTHS = p.u16(2);
    w.OUTPUTHACT = p.u16(4);
    w.OUTPUTVS = p.u16(6);
    w.OUTPUTVACT = p.u16(8);
    w.OUTPUTMOSAICHS = p.i32(10);
    w.OUTPUTMOSAICHACT = p.i32(14);
    w.OUTPUTMOSAICVS = p.i32(18);
    w.OUTPUTMOSAICVACT = p.i32(22);
    o.answers << outputWindowAnswer(n);
    o.changed = true;
    o.note = QString("output window %1").arg(n);
    return o;
}

// Byte 0 is not read; the stored fields follow bytes 1 to 6 in hdmiSettingAnswer's order.
SimOutcome SimDevice::applyHdmiSetting(const Payload &p)
{
    SimOutcome o;
    M_HdmiSettingCfg &h = m_data.M_OutputData.M_HdmiSettingCfg;
    h.COLORSPACE = p[1];
    h.RGBRANGE = p[2];
    h.COLORDEPTH = p[3];
    h.HDRONOFF = p[4];
    h.HDMIEXT1 = p[5];
    h.HDMIEXT2 = p[6];
    o.answers << hdmiSettingAnswer();
    o.changed = true;
    o.note = QString("HDMI settings, HDR %1").arg(h.HDRONOFF);
    return o;
}

SimOutcome SimDevice::applyVideoFormat(const Payload &p)
{
    SimOutcome o;
    // The format is stored in every case, but answered only when the device has an Ethernet board.
    videoFormat = p[0];
    if (hasEthBoard)
        o.answers << videoFormatAnswer();
    o.note = QString("preview video format %1").arg(p[0]);
    return o;
}

SimOutcome SimDevice::applyHostIp(const Payload &p)
{
    SimOutcome o;
    // Joins the four bytes in dotted decimal form, byte 0 first.
    hostIp = QString("%1.%2.%3.%4").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]);
    o.note = "host address " + hostIp;
    return o;
}

// Byte 0 selects the operation. 0xFF writes the whole system record, 5 sets the test pattern, 6
// toggles freeze, and 7 sets auto backup. Any other value changes nothing.
SimOutcome SimDevice::applySysCfg(const Payload &p)
{
    SimOutcome o;
    MData &d = m_data;
    switch (p[0]) {
    case 0xFF: {
        // Compared before the assignment below; done afterwards, it would never see a working-mode
        // change.
        const bool modeChange = d.SYSTEMWORK != p[1];
        d.SYSTEMWORK = p[1];
        d.BRIGHTLEVEL = p[2];
        d.GAMMAMODE = p[3];
        d.GAMMAVALUE = p[4];
        d.GENLOCK = p[5];
        o.answers << sysCfgAnswer();
        // A working-mode switch reloads everything; the console waits for
        // the end marker.
        if (modeChange)
            confirmModeSwitch(o);
        o.changed = true;
        o.note = QString("system: mode %1 brightness %2 gamma %3/%4 genlock %5")
                     .arg(d.SYSTEMWORK).arg(d.BRIGHTLEVEL).arg(d.GAMMAMODE).arg(d.GAMMAVALUE).arg(d.GENLOCK);
        break;
    }
    case 5: {
        // The test pattern is held outside m_data, so this case leaves changed false.
        testPattern = p[1];
        o.answers << testPatternAnswer();
        o.note = QString("test pattern %1").arg(testPattern);
        break;
    }
    case 6:
        // Toggles regardless of byte 1, so two freeze commands in a row return to the starting
        // state.
        d.FREEZE = d.FREEZE ? 0 : 1;
        o.answers << freezeAnswer();
        o.changed = true;
        o.note = QString("freeze %1").arg(d.FREEZE);
        break;
    case 7:
        d.AUTOBACKUP = p[1];
        o.answers << sysCfgAnswer();
        o.changed = true;
        o.note = QString("auto backup %1").arg(d.AUTOBACKUP);
        break;
    default:
        o.note = QString("system command %1 unknown").arg(p[0]);
        break;
    }
    return o;
}

// Works on the preset slots of the current working mode. Byte 0 must be 1, and the mode is
// bound-checked before it indexes PRESETVALID. Byte 1 is the operation and byte 2 the slot.
SimOutcome SimDevice::applyPreset(const Payload &p)
{
    SimOutcome o;
    MData &d = m_data;
    const int mode = d.SYSTEMWORK;
    if (p[0] != 1 || mode < 0 || mode >= kPresetModes) {
        o.note = "preset command not understood";
        return o;
    }
    const int op = p[1], slot = p[2];
    // Copies only mode m's layer set, including its transition time. Inputs, outputs and the other
    // modes' layers in to stay as they are.
    auto layerSetOf = [](MData &from, MData &to, int m) {
        if (m == MOSAIC_MODE) to.M_MosaicLayerCfg = from.M_MosaicLayerCfg;
        else if (m == SWITCHER_MODE) to.M_SwitchLayerCfg = from.M_SwitchLayerCfg;
        else if (m == BACKUP_MODE) to.M_BackupLayerCfg = from.M_BackupLayerCfg;
    };
    int result = 1;
    switch (op) {
    case 0:  // save
        if (slot >= kPresetSlots) { result = 0; break; }
        d.PRESETVALID[mode][slot] = 1;
        // Snapshots the whole record, keyed mode * 100 + slot; for example, slot 2 of a mode
        // numbered 1 is key 102.
        m_presetSnapshots.insert(mode * 100 + slot, d);
        o.changed = true;
        o.note = QString("preset %1 saved").arg(slot);
        break;
    case 1:  // load
        if (slot >= kPresetSlots || !d.PRESETVALID[mode][slot]) {
            result = 0;
            o.note = QString("preset %1 is empty").arg(slot);
            break;
        }
        // A valid slot without a snapshot restores nothing but still reports success and answers
        // the current layers.
        if (m_presetSnapshots.contains(mode * 100 + slot)) {
            MData snap = m_presetSnapshots.value(mode * 100 + slot);
            layerSetOf(snap, d, mode);
        }
        o.answers << layerSetAnswers(mode);
        o.changed = true;
        o.note = QString("preset %1 loaded").arg(slot);
        break;
    case 2:  // clear one
        if (slot >= kPresetSlots) { result = 0; break; }
        d.PRESETVALID[mode][slot] = 0;
        m_presetSnapshots.remove(mode * 100 + slot);
        o.changed = true;
        o.note = QString("preset %1 cleared").arg(slot);
        break;
    case 3:  // clear all
        for (int k = 0; k < kPresetSlots; ++k) {
            d.PRESETVALID[mode][k] = 0;
            m_presetSnapshots.remove(mode * 100 + k);
        }
        o.changed = true;
        o.note = "all presets cleared";
        break;
    // Returns early, so no result frame or validity list is sent.
    case 4:  // preview or program as the preset source
        o.note = QString("preset source %1").arg(slot ? "preview" : "program");
        return o;
    default:
        o.note = QString("preset operation %1 unknown").arg(op);
        return o;
    }
    // The result frame goes first and the validity list last. Refused slots reach here too with
    // result 0.
    o.answers.prepend(presetResultAnswer(result));
    o.answers << presetValidAnswer(mode);
    return o;
}

SimOutcome SimDevice::applyReso(const Payload &p)
{
    SimOutcome o;
    MData &d = m_data;
    M_OPResoCfg &r = d.M_OutputData.M_OPResoCfg;
    // The output mode is in byte 2 and the resolution id in byte 3. A refused request changes
    // nothing and is answered with the current values.
    const int mode = p[2], id = p[3];
    if (mode > OUTPUT_HDMI || id > kCustomResolution) {
        o.note = QString("resolution %1 in output mode %2 refused").arg(id).arg(mode);
        o.answers << outputResoAnswer();
        return o;
    }
    // Compared before the assignment so the output switch below sees whether the mode really
    // changed.
    const bool modeChange = d.M_OutputData.OUTPUTMODE != mode;
    d.M_OutputData.OUTPUTMODE = mode;
    r.RESOID = id;
    if (id == kCustomResolution) {
        r.HACT = p.u16(4);
        r.VACT = p.u16(6);
        r.FPS = p.u16(8);
        if (p[0] == 2) {  // with full timing
            r.HTOTL = p.u16(10);
            r.HSYNC = p.u16(12);
            r.HBP = p.u16(14);
            r.VTOTL = p.u16(16);
            r.VSYNC = p.u16(18);
            r.VBP = p.u16(20);
        } else {
            // Default timing for a custom size. For example, 1920x1080 gets totals of 2128 x 1108,
            // syncs of 32 and 5, and back porches of 80 and 15. The sums wrap at 16 bits.
            r.HTOTL = uint16_t(r.HACT + 208);
            r.HSYNC = 32;
            r.HBP = 80;
            r.VTOTL = uint16_t(r.VACT + 28);
            r.VSYNC = 5;
            r.VBP = 15;
        }
    } else {
        setTiming(r, kResolutionTable[id]);
    }
    o.changed = true;
    o.answers << outputResoAnswer();
    // Outputs are switched only on a mode change, so a resolution change in the same mode keeps
    // the OnOff values set per output.
    if (modeChange) {
        switchOutputsForMode(d);
        confirmModeSwitch(o);
    }
    o.note = QString("output resolution %1 (%2x%3), output mode %4").arg(id).arg(r.HACT).arg(r.VACT).arg(mode);
    return o;
}

SimOutcome SimDevice::applyLayer(const Payload &p)
{
    SimOutcome o;
    MData &d = m_data;
    // The operation is in byte 0, the layer in byte 2, and the values from byte 3, all on the
    // current working mode.
    const int mode = d.SYSTEMWORK;
    // The layer panel edits the program group in the switcher mode.
    const int group = mode == SWITCHER_MODE ? 1 : 0;
    const int sub = p[0];
    // Sub-command 10 is a fade. Each 3-byte slot holds the layer, the in/out flag and the
    // duration, starting at byte 2.
    if (sub == 10) {
        // Fade: up to four (layer, in/out, duration) slots from byte 2.
        QStringList done;
        for (int k = 0; k < 4; ++k) {
            const int at = 2 + 3 * k;
            // A filler byte marks an unused slot; a layer that does not resolve is skipped too.
            if (p[at] == simwire::kFiller)
                continue;
            const LayerRefs r = refsOf(d, mode, group, p[at]);
            if (!r.layer)
                continue;
            // Alpha changes at once, to 64 for in and 0 for out; the duration byte is not read.
            r.layer->LAYERALPHA = p[at + 1] ? 64 : 0;
            o.answers << layerAnswer(mode, group, p[at], 0);
            done << QString("%1 %2").arg(p[at]).arg(p[at + 1] ? "in" : "out");
        }
        // Marked changed only when at least one slot named a real layer.
        o.changed = !done.isEmpty();
        o.note = "fade " + (done.isEmpty() ? QString("of no layer") : done.join(", "));
        return o;
    }
    const int layer = p[2];
    const LayerRefs r = refsOf(d, mode, group, layer);
    if (!r.layer) {
        o.note = QString("layer %1 out of range in mode %2").arg(layer).arg(mode);
        return o;
    }
    M_LayerCfg &l = *r.layer;
    // Each sub-command writes only its own fields, and anything else leaves the layer as it was.
    // Sub-command 3 reads signed 32-bit geometry from byte 4.
    switch (sub) {
    case 0: l.LAYERONOFF = p[3]; break;
    case 1:
        l.LAYERTILEENABLE = p[3];
        l.LAYERTID = p[4];
        l.LAYERGID = p[5];
        l.LAYERAID = p[6];
        break;
    case 2: l.LAYERLOGOONOFF = p[3]; break;
    case 3:
        l.LAYERHS = p.i32(4);
        l.LAYERVS = p.i32(8);
        l.LAYERHACT = p.i32(12);
        l.LAYERVACT = p.i32(16);
        break;
    case 4: l.LAYERALPHA = p[3]; break;
    case 5: l.LAYERROTATION = p[3]; break;
    default:
        o.note = QString("layer sub-command %1 has no effect").arg(sub);
        return o;
    }
    // Always answers kind 0, the record these sub-commands edit.
    o.answers << layerAnswer(mode, group, layer, 0);
    o.changed = true;
    o.note = QString("layer %1 sub-command %2: on %3 src %4/%5 rect %6,%7 %8x%9")
                 .arg(layer).arg(sub).arg(l.LAYERONOFF).arg(l.LAYERGID).arg(l.LAYERAID)
                 .arg(l.LAYERHS).arg(l.LAYERVS).arg(l.LAYERHACT).arg(l.LAYERVACT);
    return o;
}

SimOutcome SimDevice::applyLayerSub(const Payload &p)
{
    SimOutcome o;
    // Byte 1 is the group only in the switcher set; the mosaic and backup
    // commands carry the layer's main-layer flag there.
    const int mode = p[0], group = mode == SWITCHER_MODE ? p[1] : 0, layer = p[2], kind = p[3];
    const LayerRefs r = refsOf(m_data, mode, group, layer);
    // The target must resolve and the kind must be at most 3, which also keeps the index into
    // kKinds below in range.
    if (!r.layer || kind > 3) {
        o.note = QString("layer target %1/%2/%3 kind %4 out of range").arg(mode).arg(group).arg(layer).arg(kind);
        return o;
    }
    switch (kind) {
    case 0:
        // The same offsets layerAnswer writes for kind 0, so the answer echoes the command.
        r.layer->LAYERONOFF = p[4];
        r.layer->LAYERTILEENABLE = p[5];
        r.layer->LAYERTID = p[6];
        r.layer->LAYERGID = p[7];
        r.layer->LAYERAID = p[8];
        r.layer->LAYERLOGOONOFF = p[9];
        r.layer->LAYERALPHA = p[10];
        r.layer->LAYERROTATION = p[11];
        r.layer->LAYERHS = p.i32(16);
        r.layer->LAYERVS = p.i32(20);
        r.layer->LAYERHACT = p.i32(24);
        r.layer->LAYERVACT = p.i32(28);
        break;
    case 1:
        r.picture->BRIGHTNESS = p[4];
        r.picture->CONTRAST = p[5];
        r.picture->SATURATION = p[6];
        // Bytes 7 and 8 are skipped, matching the fixed 50s in the picture answer.
        r.picture->COLORTEMPMODE = p[9];
        r.picture->COLORTEMPR = p[10];
        r.picture->COLORTEMPG = p[11];
        r.picture->COLORTEMPB = p[12];
        break;
    case 2:
        r.zoom->ZOOMONOFF = p[4];
        r.zoom->ZOOMHS = p.u16(5);
        r.zoom->ZOOMVS = p.u16(7);
        r.zoom->ZOOMHACT = p.u16(9);
        r.zoom->ZOOMVACT = p.u16(11);
        r.zoom->ZOOMHRANG = p.u16(13);
        r.zoom->ZOOMVRANG = p.u16(15);
        break;
    case 3:
        // Maximum before minimum in the command.
        r.chroma->CHROMAONOFF = p[4];
        r.chroma->CHROMAMAXR = p[5];
        r.chroma->CHROMAMINR = p[6];
        r.chroma->CHROMAMAXG = p[7];
        r.chroma->CHROMAMING = p[8];
        r.chroma->CHROMAMAXB = p[9];
        r.chroma->CHROMAMINB = p[10];
        break;
    }
    o.answers << layerAnswer(mode, group, layer, kind);
    o.changed = true;
    static const char *const kKinds[] = {"layer", "picture", "zoom", "chroma key"};
    o.note = QString("%1 of layer %2/%3/%4").arg(kKinds[kind]).arg(mode).arg(group).arg(layer);
    return o;
}

SimOutcome SimDevice::applyTake(const Payload &p)
{
    SimOutcome o;
    MData &d = m_data;
    // The 00 11 22 33 marker turns this into a transition-time command instead of a take. It needs
    // sub-code 2 in byte 4 and a known mode in byte 6, and it answers the durations either way.
    if (p[0] == 0x00 && p[1] == 0x11 && p[2] == 0x22 && p[3] == 0x33) {
        uint8_t *t = durationOf(d, p[6]);
        if (p[4] == 2 && t) {
            *t = p[7];
            o.changed = true;
            o.note = QString("transition time of mode %1: %2").arg(p[6]).arg(p[7]);
        } else {
            o.note = "transition time command not understood";
        }
        o.answers << durationAnswer();
        return o;
    }
    const int mode = d.SYSTEMWORK;
    const uint8_t *t = durationOf(d, mode);
    // The time byte counts in steps of 100 ms, bounded to 100 to 3000 ms. For example, 5 gives 500
    // ms, 0 or an unknown mode gives 100, and 40 gives 3000.
    const int runMs = qBound(100, (t ? *t : 0) * 100, 3000);
    o.answers << takeStatusAnswer(1);
    o.note = QString("take, %1 ms").arg(runMs);
    // The mode is captured when the take starts. The delayed step swaps layers only if the device
    // is still in switcher mode when it runs, and it sends status 0 in every case.
    o.later.append({runMs, [mode](SimDevice &dev) {
                        QList<QByteArray> out;
                        MData &m = dev.data();
                        if (mode == SWITCHER_MODE && m.SYSTEMWORK == SWITCHER_MODE) {
                            // Preview (group 1) goes to program (group 0).
                            auto &s = m.M_SwitchLayerCfg;
                            for (int l = 0; l < kSwitchLayers; ++l) {
                                // LAYERBMAIN is kept, because simNormalize sets it to the group
                                // number in the switcher. Copying group 1's record whole would
                                // otherwise make program layers name group 1.
                                const uint8_t main = s.M_LayerCfg[0][l].LAYERBMAIN;
                                s.M_LayerCfg[0][l] = s.M_LayerCfg[1][l];
                                s.M_LayerCfg[0][l].LAYERBMAIN = main;
                                s.M_LayerZoomCfg[0][l] = s.M_LayerZoomCfg[1][l];
                                s.M_ChromaKeyCfg[0][l] = s.M_ChromaKeyCfg[1][l];
                                s.M_PictureCfg[0][l] = s.M_PictureCfg[1][l];
                                for (int kind = 0; kind < 4; ++kind)
                                    out << dev.layerAnswer(SWITCHER_MODE, 0, l, kind);
                            }
                        }
                        out << dev.takeStatusAnswer(0);
                        return out;
                    }});
    return o;
}

SimOutcome SimDevice::applyLogo(const Payload &p)
{
    SimOutcome o;
    M_LogoCfg &l = m_data.M_LogoCfg;
    // Slot is in byte 0, logo mode in byte 1, layer in byte 3, and the operation in byte 4.
    const int slot = p[0], mode = p[1], layer = p[3], op = p[4];
    // Gives every layer of all three sets the current logo size, the same rule simNormalize
    // applies.
    auto copySizeToLayers = [](MData &m) {
        const uint32_t w = m.M_LogoCfg.logoWidth, h = m.M_LogoCfg.logoHeight;
        for (auto &x : m.M_MosaicLayerCfg.M_LayerCfg) { x.LAYERLOGOW = w; x.LAYERLOGOH = h; }
        for (auto &g : m.M_SwitchLayerCfg.M_LayerCfg)
            for (auto &x : g) { x.LAYERLOGOW = w; x.LAYERLOGOH = h; }
        for (auto &x : m.M_BackupLayerCfg.M_LayerCfg) { x.LAYERLOGOW = w; x.LAYERLOGOH = h; }
    };
    // Builds a delayed step that sets the given phase and percentage and answers the logo state.
    auto progress = [](int phase, int percent) {
        return [phase, percent](SimDevice &dev) {
            M_LogoCfg &lg = dev.data().M_LogoCfg;
            lg.logoPhase = uint8_t(phase);
            lg.logoProgress = uint8_t(percent);
            return QList<QByteArray>{dev.logoAnswer()};
        };
    };
    // Slot and mode are stored before the operation is checked, so even an unknown operation
    // leaves them written.
    l.logoSlot = uint8_t(slot);
    l.logoMode = mode;
    switch (op) {
    case 1: {  // capture from the layer's picture
        // The layer is looked up in the current working mode, using group 1 in the switcher as
        // applyLayer does.
        const LayerRefs r = refsOf(m_data, m_data.SYSTEMWORK, m_data.SYSTEMWORK == SWITCHER_MODE ? 1 : 0, layer);
        // The capture size is the layer's active area bounded to 16 to 1024 wide and 16 to 512
        // high. For example, a 1920x1080 layer gives 1024x512. An unresolved layer gives 320x120.
        const int w = r.layer ? qBound(16, r.layer->LAYERHACT, 1024) : 320;
        const int h = r.layer ? qBound(16, r.layer->LAYERVACT, 512) : 120;
        l.logoPhase = 2;
        l.logoProgress = 0;
        o.answers << logoAnswer();
        o.later.append({200, progress(2, 50)});
        // Capture runs phase 2 at 0 %, phase 2 at 50 % after 200 ms, then phase 3 at 100 % after
        // 400 ms. Only the last step stores the size and copies it into the layers.
        o.later.append({400, [w, h, copySizeToLayers](SimDevice &dev) {
                            M_LogoCfg &lg = dev.data().M_LogoCfg;
                            lg.logoPhase = 3;
                            lg.logoProgress = 100;
                            lg.logoWidth = uint16_t(w);
                            lg.logoHeight = uint16_t(h);
                            copySizeToLayers(dev.data());
                            return QList<QByteArray>{dev.logoAnswer()};
                        }});
        o.note = QString("logo capture from layer %1 into slot %2").arg(layer).arg(slot);
        break;
    }
    case 4:  // load
        l.logoPhase = 5;
        l.logoProgress = 0;
        o.answers << logoAnswer();
        // Load runs phase 5 at 0 %, phase 5 at 50 %, then phase 6 at 100 %, and leaves the logo
        // size as it was.
        o.later.append({200, progress(5, 50)});
        o.later.append({400, progress(6, 100)});
        o.note = QString("logo load from slot %1").arg(slot);
        break;
    case 7:  // delete
        // Delete zeroes the size, then spreads the zero size to every layer.
        l.logoPhase = 0;
        l.logoProgress = 0;
        l.logoWidth = 0;
        l.logoHeight = 0;
        copySizeToLayers(m_data);
        o.answers << logoAnswer();
        o.note = QString("logo slot %1 deleted").arg(slot);
        break;
    default:
        o.answers << logoAnswer();
        o.note = QString("logo operation %1 unknown").arg(op);
        return o;
    }
    o.changed = true;
    return o;
}

SimOutcome SimDevice::applyTask(const Payload &p)
{
    SimOutcome o;
    MData &d = m_data;
    // Reads one entry at offset at and stores it under the slot its first byte names, with TASKID
    // set to that slot. A slot at or above kTaskCount is skipped and not counted.
    auto readEntry = [&](int at) {
        const int slot = p[at];
        if (slot >= kTaskCount)
            return false;
        M_TaskCfg &t = d.M_TaskCfg[slot];
        t.TASKID = uint8_t(slot);
        t.YEAR = p[at + 1];
        t.MONTH = p[at + 2];
        t.DAY = p[at + 3];
        t.HOUR = p[at + 4];
        t.MIN = p[at + 5];
        t.SEC = p[at + 6];
        t.TASKOPTION = p[at + 7];
        t.TASKPRIED = p.u16(at + 8);
        t.TASKFLAG = p[at + 10];
        t.TASKPRESETID = p[at + 11];
        return true;
    };
    switch (p[0]) {
    case 0: {
        // Byte 2 equal to 2 means two entries, and any other value means one. Command entries
        // start at byte 4 and are 14 bytes apart, unlike the 12-byte records of the answer.
        const int entries = p[2] == 2 ? 2 : 1;
        int stored = 0;
        for (int k = 0; k < entries; ++k)
            stored += readEntry(4 + 14 * k) ? 1 : 0;
        o.answers << taskAnswers();
        o.changed = stored > 0;
        o.note = QString("%1 schedule task(s) set").arg(stored);
        break;
    }
    case 1: {
        const int slot = p[1];
        for (int k = 0; k < kTaskCount; ++k)
            if (slot == 255 || slot == k) {
                // Each cleared slot is reset to a default record but keeps TASKID equal to its
                // slot, as simNormalize also ensures.
                d.M_TaskCfg[k] = M_TaskCfg();
                d.M_TaskCfg[k].TASKID = uint8_t(k);
            }
        o.answers << taskAnswers();
        o.changed = true;
        o.note = slot == 255 ? QString("all schedule tasks cleared") : QString("schedule task %1 cleared").arg(slot);
        break;
    }
    case 2:
        // Byte 1 is stored as is; the note treats any nonzero value as on.
        d.TASKENABLE = p[1];
        o.answers << taskEnableAnswer();
        o.changed = true;
        o.note = QString("schedule %1").arg(d.TASKENABLE ? "on" : "off");
        break;
    default:
        o.note = QString("schedule command %1 unknown").arg(p[0]);
        break;
    }
    return o;
}

// ---- Configuration -------------------------------------------------------

void simNormalize(MData &d)
{
    // Keeps only the low 8 bits of the fields the wire carries as single bytes. For example, 300
    // becomes 44 and -1 becomes 255, so stored values match what the answers send.
    auto byte = [](int32_t &v) { v = uint8_t(v); };
    byte(d.SYSTEMWORK);
    byte(d.BRIGHTLEVEL);
    byte(d.GAMMAMODE);
    byte(d.GENLOCK);
    // Boolean flags become exactly 0 or 1, as the answers send them.
    d.FREEZE = d.FREEZE ? 1 : 0;
    M_OutputData &o = d.M_OutputData;
    byte(o.OUTPUTMODE);
    byte(o.M_OPResoCfg.RESOID);
    byte(o.M_HdmiSettingCfg.COLORSPACE);
    byte(o.M_HdmiSettingCfg.RGBRANGE);
    byte(o.M_HdmiSettingCfg.COLORDEPTH);
    for (int n = 0; n < kOutputCount; ++n)
        o.M_OPDisplayCfg[n].portID = uint8_t(n);
    auto layerSet = [&](M_LayerCfg &l, M_LayerZoomCfg &z, M_PictureCfg &pc) {
        byte(l.LAYERROTATION);
        byte(pc.COLORTEMPMODE);
        z.ZOOMONOFF = z.ZOOMONOFF ? 1 : 0;
        // Every layer takes the logo size from M_LogoCfg, the same rule applyLogo applies after a
        // capture or a delete.
        l.LAYERLOGOW = d.M_LogoCfg.logoWidth;
        l.LAYERLOGOH = d.M_LogoCfg.logoHeight;
    };
    for (int i = 0; i < kMosaicLayers; ++i) {
        auto &s = d.M_MosaicLayerCfg;
        layerSet(s.M_LayerCfg[i], s.M_LayerZoomCfg[i], s.M_PictureCfg[i]);
    }
    for (int g = 0; g < kSwitchGroups; ++g)
        for (int i = 0; i < kSwitchLayers; ++i) {
            auto &s = d.M_SwitchLayerCfg;
            layerSet(s.M_LayerCfg[g][i], s.M_LayerZoomCfg[g][i], s.M_PictureCfg[g][i]);
            s.M_LayerCfg[g][i].LAYERBMAIN = uint8_t(g);  // the switcher names the group there
        }
    for (int i = 0; i < kBackupLayers; ++i) {
        auto &s = d.M_BackupLayerCfg;
        layerSet(s.M_LayerCfg[i], s.M_LayerZoomCfg[i], s.M_PictureCfg[i]);
    }
    for (int i = 0; i < kInputCount; ++i) {
        for (int s = 0; s < kSubSourceCount; ++s)
            byte(d.M_InputPortCfg[i].INPUTTYPE[s]);
        for (int h = 0; h < kHalfCount; ++h)
            for (int s = 0; s < kSubSourceCount; ++s) {
                d.M_InputSignal[i].SIGINTERLACE[h][s] = d.M_InputSignal[i].SIGINTERLACE[h][s] ? 1 : 0;
                d.M_InputCropCfg[i].INPTUCROPONOFF[h][s] = d.M_InputCropCfg[i].INPTUCROPONOFF[h][s] ? 1 : 0;
            }
    }
    for (auto &t : d.M_InputTileCfg) {
        byte(t.TILENUM);
        for (int k = 0; k < kTileMembers; ++k) {
            byte(t.TILEINPUT[k]);
            byte(t.TILEHALF[k]);
        }
    }
    byte(d.M_LogoCfg.logoMode);
    for (int k = 0; k < kTaskCount; ++k)
        d.M_TaskCfg[k].TASKID = uint8_t(k);
    // Pads or cuts the text to exactly kVersionTextLength Latin-1 bytes, padding with NULs.
    auto text20 = [](QString &s) {
        s = QString::fromLatin1(s.toLatin1().leftJustified(kVersionTextLength, '\0', true));
    };
    text20(d.M_VersionInfo.mainBoard.text);
    text20(d.M_VersionInfo.uiBoard.text);
}
