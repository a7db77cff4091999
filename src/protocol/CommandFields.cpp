/*
 * Turns a command a page is about to send into a Description of what it edits, and turns a saved
 * Send back into bytes for sending. describe dispatches on the command type to a describe helper.
 * Each helper sets the kind (edit, action, replacement or not an edit), the subject and the
 * indexes. It also records Spans: the offset and size of each model field the command writes, plus
 * the subject and refresh that field stands for. The helpers also list Sends that redo and undo
 * the edit. Offsets are measured from the start of the MData given to describe, so build can apply
 * a Send to whichever MData it is handed and read that model's record or bytes at the same
 * positions.
 */
#include "protocol/CommandFields.h"

#include <cstring>

namespace CommandFields {

namespace {

// The custom resolution of the resolution table, and the option bytes of
// the resolution command: a listed resolution, a custom one with its full
// timing.
constexpr int kCustomResolution = 27;
// Values written into the first extra byte of a resolution command: 0 picks a listed resolution, 2
// sends the custom one with its whole timing.
constexpr char kListOption = 0;
constexpr char kFullTimingOption = 2;

// The layer set the pages edit: the switcher's layer commands act on group 1.
int pageGroup(const MData &m) { return m.SYSTEMWORK == SWITCHER_MODE ? 1 : 0; }

// Only the lookup helpers (layerOf, layerZoomOf, chromaKeyOf, pictureOf, durationTimeOf) get this
// reference, and the pointers they return are only used for their addresses.
MData &mutableModel(const MData &m)
{
    // The record helpers take a mutable model; nothing is written.
    return const_cast<MData &>(m);
}

// Collects the spans of one description.
class Fields
{
public:
    // Holds references, not copies: every field passed to add, span or offsetOf must lie inside
    // this same model object, or the offset is meaningless.
    Fields(const MData &model, Description &d) : m_model(model), m_d(d) {}

    // Appends one Span for a field of the model; index and index2 of -1 mean the field belongs to
    // no numbered input, layer or output. switchesMode marks fields whose change switches the
    // working mode.
    template <typename T>
    void add(const T &field, Subject subject, Refresh refresh, int index = -1, int index2 = -1,
             bool switchesMode = false)
    {
        Span s;
        s.offset = offsetOf(&field);
        s.size = int(sizeof(T));
        s.subject = subject;
        s.switchesMode = switchesMode;
        s.refresh = refresh;
        s.index = index;
        s.index2 = index2;
        m_d.spans.append(s);
    }

    // Gives only offset and size, leaving subject and refresh unset, for fields whose current
    // bytes build appends to a command's params.
    template <typename T>
    Span span(const T &field) const
    {
        Span s;
        s.offset = offsetOf(&field);
        s.size = int(sizeof(T));
        return s;
    }

    // Byte distance from the model's first byte, e.g. a field 40 bytes into MData yields 40, which
    // build later turns back into an address with at().
    int offsetOf(const void *field) const
    {
        return int(static_cast<const uint8_t *>(field) - reinterpret_cast<const uint8_t *>(&m_model));
    }

private:
    const MData &m_model;
    Description &m_d;
};

QByteArray bytes(const uint8_t *p, int n) { return QByteArray(reinterpret_cast<const char *>(p), n); }

// A Send with recordOffset set to 0 or more makes build pass a pointer to the model record at that
// offset instead of param bytes.
Send recordSend(CommandType type, int offset, const QByteArray &extra)
{
    Send s;
    s.type = type;
    s.recordOffset = offset;
    s.extra = extra;
    return s;
}

void notAnEdit(Description &d) { d.kind = Kind::NotAnEdit; }

void action(Description &d, const char *what)
{
    d.kind = Kind::Action;
    d.what = what;
}

void replaces(Description &d, const char *what)
{
    d.kind = Kind::Replaces;
    d.what = what;
}

// Offset 0 makes the whole model the record of the system command. Only SYSTEMWORK is marked as
// switching the mode; the description's own subject is Brightness while each span keeps its finer
// subject.
void describeSystem(const MData &m, Description &d)
{
    Fields f(m, d);
    d.kind = Kind::Edit;
    f.add(m.SYSTEMWORK, Subject::None, Refresh::AllCfg, -1, -1, true);
    f.add(m.BRIGHTLEVEL, Subject::Brightness, Refresh::AllCfg);
    f.add(m.GAMMAMODE, Subject::ColourManagement, Refresh::AllCfg);
    f.add(m.GAMMAVALUE, Subject::ColourManagement, Refresh::AllCfg);
    f.add(m.GENLOCK, Subject::SyncLock, Refresh::AllCfg);
    d.subject = Subject::Brightness;
    d.sends.append(recordSend(SEND_SYSCFGCMD, 0, QByteArray()));
}

void describeLayer(const MData &m, const void *params, const uint8_t *extra, Description &d)
{
    // Both pointers are required for every sub-command, even though sub-commands 0-5 read only
    // extra.
    if (!params || !extra)
        return notAnEdit(d);
    Fields f(m, d);
    const int sub = extra[0];
    // Sub-command 10 carries a raw payload of n bytes, n at most 32 (the payload size). Slots
    // start at byte 2, three bytes each, and are read only while their first byte lies below n.
    // For example, n = 8 reads slots at extra[2] and extra[5] and stops, because 8 is not below 8.
    if (sub == 10) {
        // A fade record: up to four (layer, in/out, duration) slots from byte 2.
        int32_t n = 0;
        std::memcpy(&n, params, sizeof n);
        if (n < 0 || n > 32)
            return notAnEdit(d);
        d.kind = Kind::Edit;
        d.subject = Subject::LayerFade;
        for (int k = 0; k < 4 && 2 + 3 * k < n; ++k) {
            const int layer = extra[2 + 3 * k];
            // A layer number the current mode and page group do not know is skipped, so a fade may
            // record fewer spans than slots.
            const M_LayerCfg *l = layerOf(mutableModel(m), m.SYSTEMWORK, pageGroup(m), layer);
            if (!l)
                continue;
            // The first layer found names the edit; later slots only add spans and undo sends.
            if (d.index < 0)
                d.index = layer;
            f.add(l->LAYERALPHA, Subject::LayerFade, Refresh::LayerData, layer);
            // The fade is taken back by setting the alpha it changed.
            d.undoSends.append(recordSend(SEND_LAYERCMD, f.offsetOf(l), QByteArray("\x04", 1) + char(layer)));
        }
        // The fade is redone from the exact bytes the page passed (the 4-byte count and n extra
        // bytes), not from any model record.
        Send again;
        again.type = SEND_LAYERCMD;
        again.params = bytes(static_cast<const uint8_t *>(params), int(sizeof n));
        again.extra = bytes(extra, n);
        d.sends.append(again);
        return;
    }
    // Sub-commands 6 and up, other than 10, change no field recorded here, so they are kept as
    // actions without spans.
    if (sub > 5)
        return action(d, "layer sub-command without data");
    const int layer = extra[1];
    const M_LayerCfg *l = layerOf(mutableModel(m), m.SYSTEMWORK, pageGroup(m), layer);
    if (!l)
        return notAnEdit(d);
    d.kind = Kind::Edit;
    d.index = layer;
    // Each sub-command records only the fields it writes, so comparing those spans before and
    // after tells what changed.
    switch (sub) {
    case 0:
        d.subject = Subject::LayerOnOff;
        f.add(l->LAYERONOFF, d.subject, Refresh::LayerData, layer);
        break;
    case 1:
        d.subject = Subject::LayerSource;
        f.add(l->LAYERTILEENABLE, d.subject, Refresh::LayerData, layer);
        f.add(l->LAYERTID, d.subject, Refresh::LayerData, layer);
        f.add(l->LAYERGID, d.subject, Refresh::LayerData, layer);
        f.add(l->LAYERAID, d.subject, Refresh::LayerData, layer);
        break;
    case 2:
        d.subject = Subject::LayerLogo;
        f.add(l->LAYERLOGOONOFF, d.subject, Refresh::LayerData, layer);
        break;
    case 3:
        // Size first: a change of the size names the edit a resize.
        d.subject = Subject::LayerMove;
        f.add(l->LAYERHACT, Subject::LayerResize, Refresh::LayerData, layer);
        f.add(l->LAYERVACT, Subject::LayerResize, Refresh::LayerData, layer);
        f.add(l->LAYERHS, Subject::LayerMove, Refresh::LayerData, layer);
        f.add(l->LAYERVS, Subject::LayerMove, Refresh::LayerData, layer);
        break;
    case 4:
        d.subject = Subject::LayerAlpha;
        f.add(l->LAYERALPHA, d.subject, Refresh::LayerData, layer);
        break;
    case 5:
        d.subject = Subject::LayerRotation;
        f.add(l->LAYERROTATION, d.subject, Refresh::LayerData, layer);
        break;
    }
    // The first two extra bytes are the sub-command and the layer; the record sent is the layer's
    // whole M_LayerCfg.
    d.sends.append(recordSend(SEND_LAYERCMD, f.offsetOf(l), bytes(extra, 2)));
}

// Zoom, chroma key and picture: one record of a layer set, named by
// (mode, group, layer) in the extra bytes.
void describeLayerRecord(const MData &m, CommandType type, const uint8_t *extra, Description &d)
{
    // The mode comes from the extra bytes, not from the model's SYSTEMWORK, so these commands can
    // name a layer set of a mode other than the current one.
    if (!extra)
        return notAnEdit(d);
    Fields f(m, d);
    const int mode = extra[0];
    // The picture command names its target (mode, layer, group).
    const bool picture = type == SEND_LAYERPICTURECMD;
    // For example, extra {mode, 1, 3} names group 1 and layer 3 for zoom or chroma key, but layer
    // 1 and group 3 for the picture command. The group byte counts only in switcher mode and is 0
    // otherwise.
    const int layer = picture ? extra[1] : extra[2];
    const int groupByte = picture ? extra[2] : extra[1];
    const int group = mode == SWITCHER_MODE ? groupByte : 0;
    MData &mm = mutableModel(m);
    // Set before the record lookup; a missing record overwrites it with NotAnEdit through the
    // returns below.
    d.kind = Kind::Edit;
    d.index = layer;
    // describe sends only zoom, chroma key and picture here, so default handles the picture
    // command.
    switch (type) {
    case SEND_LAYERZOOMCMD: {
        const M_LayerZoomCfg *z = layerZoomOf(mm, mode, group, layer);
        if (!z)
            return notAnEdit(d);
        d.subject = Subject::LayerZoom;
        f.add(z->ZOOMONOFF, d.subject, Refresh::LayerZoom, layer);
        for (const auto *v : {&z->ZOOMHS, &z->ZOOMVS, &z->ZOOMHACT, &z->ZOOMVACT, &z->ZOOMHRANG, &z->ZOOMVRANG})
            f.add(*v, d.subject, Refresh::LayerZoom, layer);
        d.sends.append(recordSend(type, f.offsetOf(z), bytes(extra, 3)));
        break;
    }
    case SEND_CHROMAKEYCMD: {
        const M_ChromaKeyCfg *c = chromaKeyOf(mm, mode, group, layer);
        if (!c)
            return notAnEdit(d);
        d.subject = Subject::LayerChromaKey;
        for (const auto *v : {&c->CHROMAONOFF, &c->CHROMAMAXR, &c->CHROMAMINR, &c->CHROMAMAXG, &c->CHROMAMING,
                              &c->CHROMAMAXB, &c->CHROMAMINB})
            f.add(*v, d.subject, Refresh::LayerChromaKey, layer);
        d.sends.append(recordSend(type, f.offsetOf(c), bytes(extra, 3)));
        break;
    }
    default: {
        const M_PictureCfg *p = pictureOf(mm, mode, group, layer);
        if (!p)
            return notAnEdit(d);
        d.subject = Subject::LayerPicture;
        for (const auto *v : {&p->BRIGHTNESS, &p->CONTRAST, &p->SATURATION, &p->COLORTEMPR, &p->COLORTEMPG,
                              &p->COLORTEMPB})
            f.add(*v, d.subject, Refresh::LayerPicture, layer);
        f.add(p->COLORTEMPMODE, d.subject, Refresh::LayerPicture, layer);
        d.sends.append(recordSend(type, f.offsetOf(p), bytes(extra, 3)));
        break;
    }
    }
}

void describeOutputWindow(const MData &m, const void *params, Description &d)
{
    if (!params)
        return notAnEdit(d);
    // The output number comes from the page's record, but the spans and the sent record are the
    // model's record at that number.
    const int n = static_cast<const M_OPDisplayCfg *>(params)->portID;
    // Numbers from kOutputCount upward have no record in the model and make the command not an
    // edit.
    if (n >= kOutputCount)
        return notAnEdit(d);
    Fields f(m, d);
    const M_OPDisplayCfg &w = m.M_OutputData.M_OPDisplayCfg[n];
    d.kind = Kind::Edit;
    d.subject = Subject::OutputWindow;
    d.index = n;
    // On/off and the horizontal mosaic position carry their own subjects, so an edit of only those
    // is named by them rather than as a window edit.
    f.add(w.OnOff, Subject::OutputOnOff, Refresh::OutputWindow, n);
    for (const auto *v : {&w.OUTPUTHS, &w.OUTPUTHACT, &w.OUTPUTVS, &w.OUTPUTVACT})
        f.add(*v, Subject::OutputWindow, Refresh::OutputWindow, n);
    for (const auto *v : {&w.OUTPUTMOSAICVS, &w.OUTPUTMOSAICVACT})
        f.add(*v, Subject::OutputWindow, Refresh::OutputWindow, n);
    for (const auto *v : {&w.OUTPUTMOSAICHS, &w.OUTPUTMOSAICHACT})
        f.add(*v, Subject::OutputMove, Refresh::OutputWindow, n);
    // The command names its output by portID: send the model's record with
    // that number.
    Send s = recordSend(SEND_OUTPUTWINDOWCMD, f.offsetOf(&w), QByteArray());
    d.sends.append(s);
}

void describeResolution(const MData &m, const uint8_t *extra, Description &d)
{
    if (!extra)
        return notAnEdit(d);
    Fields f(m, d);
    const M_OutputData &o = m.M_OutputData;
    const M_OPResoCfg &r = o.M_OPResoCfg;
    d.kind = Kind::Edit;
    // The subject follows the resolution the model holds when describe runs: RESOID 27 is the
    // custom timing.
    d.subject = r.RESOID == kCustomResolution ? Subject::CustomTiming : Subject::Resolution;
    // OUTPUTMODE is recorded and marked as switching the mode, because the resolution command
    // takes it from the model.
    f.add(o.OUTPUTMODE, d.subject, Refresh::OutputReso, -1, -1, true);
    f.add(r.RESOID, d.subject, Refresh::OutputReso);
    for (const auto *v : {&r.HACT, &r.VACT, &r.FPS, &r.HTOTL, &r.HSYNC, &r.HBP, &r.VTOTL, &r.VSYNC, &r.VBP})
        f.add(*v, d.subject, Refresh::OutputReso);
    d.sends.append(recordSend(SEND_OUTPUTRESOCMD, f.offsetOf(&r), bytes(extra, 1)));
    // Back to a custom resolution: with the whole timing the processor had.
    Send back = recordSend(SEND_OUTPUTRESOCMD, f.offsetOf(&r), QByteArray(1, kListOption));
    // kListOption only reserves the byte: build rewrites it from the RESOID of the model it is
    // given. That model's 27 becomes 2 and anything else becomes 0, so the undo sends the full
    // timing only when the restored resolution is custom.
    back.resolutionOption = true;
    d.undoSends.append(back);
}

// A single record, recorded under index 0.
void describeHdmi(const MData &m, Description &d)
{
    Fields f(m, d);
    const M_HdmiSettingCfg &h = m.M_OutputData.M_HdmiSettingCfg;
    d.kind = Kind::Edit;
    d.subject = Subject::HdmiSettings;
    for (const auto *v : {&h.COLORSPACE, &h.RGBRANGE, &h.COLORDEPTH})
        f.add(*v, d.subject, Refresh::HdmiSetting, 0);
    for (const auto *v : {&h.HDRONOFF, &h.HDMIEXT1, &h.HDMIEXT2})
        f.add(*v, d.subject, Refresh::HdmiSetting, 0);
    d.sends.append(recordSend(SEND_HDMISETTINGCMD, f.offsetOf(&h), QByteArray()));
}

void describeCrop(const MData &m, const uint8_t *extra, Description &d)
{
    // Input and sub-source are checked against the model's arrays before any field is addressed.
    if (!extra || extra[0] >= kInputCount || extra[1] >= kSubSourceCount)
        return notAnEdit(d);
    Fields f(m, d);
    const int input = extra[0], s = extra[1];
    const M_InputCropCfg &c = m.M_InputCropCfg[input];
    d.kind = Kind::Edit;
    d.subject = Subject::InputCrop;
    d.index = input;
    d.index2 = s;
    // For each half, the on/off flag and six geometry fields of sub-source s are recorded, seven
    // spans per half. The other sub-sources are left out.
    for (int h = 0; h < kHalfCount; ++h) {
        f.add(c.INPTUCROPONOFF[h][s], d.subject, Refresh::InputCrop, input, s);
        for (const auto *v : {&c.CROPHS[h][s], &c.CROPVS[h][s], &c.CROPHACT[h][s], &c.CROPVACT[h][s],
                              &c.CROPEXT1[h][s], &c.CROPEXT2[h][s]})
            f.add(*v, d.subject, Refresh::InputCrop, input, s);
    }
    // The whole crop record of the input is sent; the extra bytes are input and sub-source.
    d.sends.append(recordSend(SEND_INPUTCROPCMD, f.offsetOf(&c), bytes(extra, 2)));
}

void describeEdid(const MData &m, const uint8_t *extra, Description &d)
{
    // The same bounds check as the crop command, for the EDID arrays.
    if (!extra || extra[0] >= kInputCount || extra[1] >= kSubSourceCount)
        return notAnEdit(d);
    Fields f(m, d);
    const int input = extra[0], s = extra[1];
    const M_InputEdid &e = m.M_InputEdid[input];
    d.kind = Kind::Edit;
    d.subject = Subject::InputEdid;
    d.index = input;
    d.index2 = s;
    for (const auto *v : {&e.EDIDHACT[s], &e.EDIDVACT[s], &e.EDIDFPS[s], &e.EDIDEXT1[s], &e.EDIDEXT2[s]})
        f.add(*v, d.subject, Refresh::InputEdid, input, s);
    d.sends.append(recordSend(SEND_INPUTEDIDCMD, f.offsetOf(&e), bytes(extra, 3)));
    // Mode byte 0 resets the EDID to the processor's own timing.
    d.processorDecides = extra[2] == 0;
    // The old timing is set as values (mode byte 2), also after a reset.
    QByteArray set = bytes(extra, 3);
    // For example, a reset sent with extra {1, 0, 0} gets the undo extra {1, 0, 2}, which sets the
    // model's saved timing back as values.
    set[2] = 2;
    d.undoSends.append(recordSend(SEND_INPUTEDIDCMD, f.offsetOf(&e), set));
}

// Every tile and every member slot is recorded, because the command sends all tiles at once.
// Offset 0 makes the model itself the record, as in the system command.
void describeTiles(const MData &m, Description &d)
{
    Fields f(m, d);
    d.kind = Kind::Edit;
    d.subject = Subject::InputTiles;
    for (int t = 0; t < kTileCount; ++t) {
        const M_InputTileCfg &tile = m.M_InputTileCfg[t];
        f.add(tile.TILENUM, d.subject, Refresh::InputTile, t);
        for (int k = 0; k < kTileMembers; ++k) {
            f.add(tile.TILEINPUT[k], d.subject, Refresh::InputTile, t);
            f.add(tile.TILEHALF[k], d.subject, Refresh::InputTile, t);
        }
    }
    d.sends.append(recordSend(SEND_INPUTTILECMD, 0, QByteArray()));
}

void describeSubSource(const MData &m, const void *params, Description &d)
{
    if (!params)
        return notAnEdit(d);
    const auto *b = static_cast<const uint8_t *>(params);
    // Inputs from kInputCount upward have no port record and make the command not an edit.
    if (b[0] >= kInputCount)
        return notAnEdit(d);
    Fields f(m, d);
    const int input = b[0];
    d.kind = Kind::Edit;
    d.subject = Subject::InputSubSource;
    d.index = input;
    const uint8_t &act = m.M_InputPortCfg[input].ACTID;
    f.add(act, d.subject, Refresh::InputCfg, input);
    Send s;
    s.type = SEND_INPUTACTCMD;
    s.params = QByteArray(1, char(input));
    // At build time the params become the input byte followed by that input's ACTID from the given
    // model. For example, input 2 with ACTID 1 gives {2, 1}.
    s.paramsFromModel.append(f.span(act));
    d.sends.append(s);
}

void describeDuration(const MData &m, const void *params, Description &d)
{
    if (!params)
        return notAnEdit(d);
    const int mode = static_cast<const uint8_t *>(params)[0];
    // durationTimeOf gives null for a working mode without a time byte; that case is not an edit.
    const uint8_t *t = durationTimeOf(mutableModel(m), mode);
    if (!t)
        return notAnEdit(d);
    Fields f(m, d);
    d.kind = Kind::Edit;
    d.subject = Subject::TransitionTime;
    f.add(*t, d.subject, Refresh::TakeData);
    Send s;
    s.type = SEND_DURATIONCMD;
    s.params = QByteArray(1, char(mode));
    // The built params are the mode byte followed by the time byte read from the model, matching
    // the two bytes the command takes.
    s.paramsFromModel.append(f.span(*t));
    d.sends.append(s);
}

void describeAutoBackup(const MData &m, Description &d)
{
    Fields f(m, d);
    d.kind = Kind::Edit;
    d.subject = Subject::AutoBackup;
    f.add(m.AUTOBACKUP, d.subject, Refresh::AllCfg);
    Send s;
    s.type = SEND_AUTOBACKUPCMD;
    // No fixed params: the single byte sent is AUTOBACKUP as the given model holds it.
    s.paramsFromModel.append(f.span(m.AUTOBACKUP));
    d.sends.append(s);
}

} // namespace

// Types with no case here fall through to NotAnEdit, such as inquiries, version queries, time
// setting, video format, search and USB.
Description describe(CommandType type, const void *params, const uint8_t *extra, const MData &model)
{
    Description d;
    switch (type) {
    case SEND_SYSCFGCMD:
        describeSystem(model, d);
        break;
    case SEND_PATTERNSELECTCMD:
        // Without a value the Description stays as constructed.
        if (!params)
            break;
        d.kind = Kind::Edit;
        d.subject = Subject::TestPattern;
        // The pattern is kept as a value only; no model field or send is recorded for it.
        std::memcpy(&d.testPattern, params, sizeof(int32_t));
        break;
    case SEND_INPUTACTCMD:
        describeSubSource(model, params, d);
        break;
    case SEND_INPUTCROPCMD:
        describeCrop(model, extra, d);
        break;
    case SEND_INPUTTILECMD:
        describeTiles(model, d);
        break;
    case SEND_INPUTEDIDCMD:
        describeEdid(model, extra, d);
        break;
    case SEND_OUTPUTRESOCMD:
        describeResolution(model, extra, d);
        break;
    case SEND_LAYERZOOMCMD:
    case SEND_LAYERPICTURECMD:
    case SEND_CHROMAKEYCMD:
        describeLayerRecord(model, type, extra, d);
        break;
    case SEND_OUTPUTWINDOWCMD:
        describeOutputWindow(model, params, d);
        break;
    case SEND_HDMISETTINGCMD:
        describeHdmi(model, d);
        break;
    case SEND_LAYERCMD:
        describeLayer(model, params, extra, d);
        break;
    case SEND_DURATIONCMD:
        describeDuration(model, params, d);
        break;
    case SEND_AUTOBACKUPCMD:
        describeAutoBackup(model, d);
        break;
    // Loading a preset or a factory reset replaces the model as a whole rather than editing
    // fields.
    case SEND_PRESETLOADCMD:
        replaces(d, "preset load");
        break;
    case SEND_FACTORYRESETCMD:
        replaces(d, "factory reset");
        break;
    case SEND_PRESETSAVECMD:
    case SEND_PRESETCLEARALLCMD:
    case SEND_PRESETCLEARCMD:
        action(d, "preset save or clear");
        break;
    case SEND_PRESETSOURCECMD:
        action(d, "preset source");
        break;
    case SEND_TAKECMD:
    case SEND_MULTITAKE1CMD:
    case SEND_MULTITAKE2CMD:
        action(d, "take");
        break;
    case SEND_FREEZECMD:
        action(d, "freeze");
        break;
    case SEND_LOGOCMD:
        action(d, "logo capture, load or delete");
        break;
    case SEND_TESTPATTERNCMD:
        action(d, "test pattern rebuild");
        break;
    case SEND_TASKSETCMD:
    case SEND_TASKENABLECMD:
    case SEND_TASKCLEARCMD:
        action(d, "schedule task");
        break;
    default:
        notAnEdit(d);
        break;
    }
    return d;
}

// A record send hands back a pointer into the given model, so it carries that model's current
// values. A params send copies the fixed params and then appends each model span in order.
Built build(const Send &send, MData &model)
{
    Built b;
    b.extra = send.extra;
    if (send.recordOffset >= 0) {
        b.record = at(model, send.recordOffset);
    } else {
        b.paramBytes = send.params;
        for (const Span &s : send.paramsFromModel)
            b.paramBytes.append(reinterpret_cast<const char *>(at(model, s.offset)), s.size);
    }
    // The option byte is chosen only for sends that describe marked and that have at least one
    // extra byte.
    if (send.resolutionOption && !b.extra.isEmpty())
        b.extra[0] = model.M_OutputData.M_OPResoCfg.RESOID == kCustomResolution ? kFullTimingOption : kListOption;
    return b;
}

} // namespace CommandFields
