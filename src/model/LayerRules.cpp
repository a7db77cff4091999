/*
 * Applies layer rules to the MData model: which layer record a page edits in the current work
 * mode, the canvas rectangles of layers and output windows, and whether a placement, tiling or
 * rotation is permitted. Output areas from outputAreas feed the resource count, the rotation check
 * and the limit rectangle. checkPlacement runs the space, limit, logo, backup and resource tests
 * in that order and returns the first failure. Zoom helpers edit one axis through references, and
 * the fade helpers build byte records for layer fades.
 */
#include "model/LayerRules.h"

#include "model/CanvasBounds.h"

#include <algorithm>
#include <cmath>

namespace LayerRules {

namespace {

// Switcher mode uses group 1 of the layer records; every other mode uses group 0.
int groupOf(const MData &d) { return d.SYSTEMWORK == SWITCHER_MODE ? 1 : 0; }

const M_LayerCfg &mosaicLayer(const MData &d, int i) { return d.M_MosaicLayerCfg.M_LayerCfg[i]; }

// A tile index outside 0 to kTileCount-1 counts as having no members.
int tileMembers(const MData &d, int tile)
{
    return (tile >= 0 && tile < kTileCount) ? d.M_InputTileCfg[tile].TILENUM : 0;
}

// Width and height of one half of an input's active sub-source.
QSize inputSize(const MData &d, int input, int half)
{
    // Any out-of-range input, half or active sub-source index gives 0 x 0 instead of indexing the
    // [half][sub-source] signal tables.
    if (input < 0 || input >= kInputCount || half < 0 || half >= kHalfCount)
        return QSize(0, 0);
    const int act = d.M_InputPortCfg[input].ACTID;
    if (act < 0 || act >= kSubSourceCount)
        return QSize(0, 0);
    const M_InputSignal &s = d.M_InputSignal[input];
    return QSize(s.SIGHACT[half][act], s.SIGVACT[half][act]);
}

} // namespace

M_LayerCfg *pageLayer(MData &d, int layer)
{
    return layerOf(d, d.SYSTEMWORK, groupOf(d), layer);
}

M_LayerZoomCfg *pageZoom(MData &d, int layer)
{
    return layerZoomOf(d, d.SYSTEMWORK, groupOf(d), layer);
}

M_ChromaKeyCfg *pageChroma(MData &d, int layer)
{
    return chromaKeyOf(d, d.SYSTEMWORK, groupOf(d), layer);
}

// Fills a three-byte command address: work mode, then 1 in switcher mode or the layer's LAYERBMAIN
// otherwise, then the layer number; returns false without touching target when no record exists.
bool commandTarget(MData &d, int layer, uint8_t target[3])
{
    const M_LayerCfg *l = pageLayer(d, layer);
    if (!l)
        return false;
    target[0] = uint8_t(d.SYSTEMWORK);
    target[1] = d.SYSTEMWORK == SWITCHER_MODE ? 1 : l->LAYERBMAIN;
    target[2] = uint8_t(layer);
    return true;
}

// With the logo on, the layer's extent is the logo size instead of its active size.
QRect layerRect(const M_LayerCfg &l)
{
    if (l.LAYERLOGOONOFF)
        return CanvasBounds::rect(l.LAYERHS, l.LAYERVS, l.LAYERLOGOW, l.LAYERLOGOH);
    return CanvasBounds::rect(l.LAYERHS, l.LAYERVS, l.LAYERHACT, l.LAYERVACT);
}

QRect outputCanvasRect(const M_OPDisplayCfg &w)
{
    return CanvasBounds::rect(w.OUTPUTMOSAICHS, w.OUTPUTMOSAICHACT, w.OUTPUTVS, w.OUTPUTVACT);
}

// In HDMI output mode only windows 4 and 5 count, each split into left and right halves, e.g. a
// 3840-wide window at x 0 gives two 1920-wide areas at 0 and 1920; otherwise switched-on windows 0
// to 3 count whole.
QList<QRect> outputAreas(const MData &d)
{
    const M_OutputData &out = d.M_OutputData;
    QList<QRect> areas;
    if (out.OUTPUTMODE == OUTPUT_HDMI) {
        for (int i = 4; i < 6; ++i) {
            const M_OPDisplayCfg &w = out.M_OPDisplayCfg[i];
            if (!w.OnOff)
                continue;
            const QRect r = outputCanvasRect(w);
            const int half = r.width() / 2;
            areas << QRect(r.left(), r.top(), half, r.height())
                  << QRect(r.left() + half, r.top(), half, r.height());
        }
    } else {
        for (int i = 0; i < 4; ++i)
            if (out.M_OPDisplayCfg[i].OnOff)
                areas << outputCanvasRect(out.M_OPDisplayCfg[i]);
    }
    return areas;
}

// The proposed rectangle replaces the given layer's own even when that layer is off; other layers
// count only when on, and a layer overlapping two areas adds two pairs.
int resourcePairs(const MData &d, int layer, const QRect &proposed)
{
    const QList<QRect> areas = outputAreas(d);
    int pairs = 0;
    for (int k = 0; k < kMosaicLayers; ++k) {
        QRect r;
        if (k == layer)
            r = proposed;
        else if (mosaicLayer(d, k).LAYERONOFF)
            r = layerRect(mosaicLayer(d, k));
        else
            continue;
        for (const QRect &a : areas)
            if (a.intersects(r))
                ++pairs;
    }
    return pairs;
}

// Only mosaic mode limits resources.
bool resourceOk(const MData &d, int layer, const QRect &proposed)
{
    if (d.SYSTEMWORK != MOSAIC_MODE)
        return true;
    return resourcePairs(d, layer, proposed) <= kMaxResourcePairs;
}

// Unites the switched-on windows, 4 and 5 in HDMI output or switcher mode, else 0 to 3; with none
// on the result stays a null rectangle.
QRect outputBounds(const MData &d)
{
    const M_OutputData &out = d.M_OutputData;
    const bool wide = out.OUTPUTMODE == OUTPUT_HDMI || d.SYSTEMWORK == SWITCHER_MODE;
    QRect bounds;
    for (int i = wide ? 4 : 0; i < (wide ? 6 : 4); ++i)
        if (out.M_OPDisplayCfg[i].OnOff)
            bounds = bounds.united(outputCanvasRect(out.M_OPDisplayCfg[i]));
    return bounds;
}

// The point at the left edge just below the output bounds, with bottom+1 computed wide and
// clamped.
QPoint parkingPoint(const MData &d)
{
    const QRect b = outputBounds(d);
    if (b.isNull())
        return QPoint(0, 0);
    return QPoint(b.left(), CanvasBounds::clampPosition(b.bottom() + 1LL));
}

// Decides whether layer a may switch tiling on; backup and unknown modes never forbid it, and
// switcher mode forbids it only on layers 1 and 2 when that group-1 record already tiles.
bool tileAllowed(const MData &d, int a)
{
    switch (d.SYSTEMWORK) {
    case BACKUP_MODE:
        return true;
    case SWITCHER_MODE: {
        if (a != 1 && a != 2)
            return true;
        const M_LayerCfg &l = d.M_SwitchLayerCfg.M_LayerCfg[1][a];
        return !l.LAYERTILEENABLE;
    }
    case MOSAIC_MODE:
        break;
    default:
        return true;
    }
    if (a < 0 || a >= kMosaicLayers)
        return true;
    auto on = [&](int i) { return mosaicLayer(d, i).LAYERONOFF != 0; };
    auto tile = [&](int i) { return mosaicLayer(d, i).LAYERTILEENABLE != 0; };
    auto cnt = [&](int i) { return tileMembers(d, mosaicLayer(d, i).LAYERTID); };

    // Layer 2 fails if it or layer 0 tiles, and passes layer 1's tiling only with exactly two
    // members; layer 3 mirrors this with layers 1 and 0.
    if (a == 2) {
        if (tile(2) || tile(0))
            return false;
        return !tile(1) || cnt(1) == 2;
    }
    if (a == 3) {
        if (tile(3) || tile(1))
            return false;
        return !tile(0) || cnt(0) == 2;
    }
    // Layers 0 and 1 mirror each other; o is the partner.
    const int o = a == 0 ? 1 : 0;
    // An untiled layer 0 or 1 passes unless its partner is on and tiles four members.
    if (!tile(a))
        return !(on(o) && tile(o) && cnt(o) == 4);
    // Three members need layers 2 and 3 off and the partner not both on and tiling; four members
    // need the partner, 2 and 3 all off.
    switch (cnt(a)) {
    case 3:
        return !(on(2) || on(3)) && !(on(o) && tile(o));
    case 4:
        return !on(o) && !on(2) && !on(3);
    case 2:
        // Layer 1 shares the right-hand scaler with layer 3, layer 0 with layer 2.
        if (on(a == 1 ? 3 : 2))
            return false;
        return !(on(o) && tile(o)) || cnt(o) == 2;
    default:
        return true;
    }
}

// A rotated mosaic layer is held inside the one output area containing it, with no area or several
// giving a null rectangle; switcher layer 0 gets the full resolution, layers 1 and 2 its halves,
// e.g. 1920 wide gives 960 at x 0 and 960.
QRect layerLimitRect(const MData &d, int layer)
{
    const M_OutputData &out = d.M_OutputData;
    switch (d.SYSTEMWORK) {
    case MOSAIC_MODE: {
        if (layer < 0 || layer >= kMosaicLayers)
            return QRect();
        const M_LayerCfg &l = mosaicLayer(d, layer);
        if (l.LAYERROTATION == ROTATION_NONE)
            return QRect();
        const QRect lr = layerRect(l);
        QRect limit;
        int count = 0;
        for (const QRect &c : outputAreas(d)) {
            if (c.intersects(lr) && c.contains(lr)) {
                limit = c;
                ++count;
            }
        }
        return count == 1 ? limit : QRect();
    }
    case SWITCHER_MODE: {
        const int w = out.M_OPResoCfg.HACT, h = out.M_OPResoCfg.VACT;
        switch (layer) {
        case 0: return QRect(0, 0, w, h);
        case 1: return QRect(0, 0, w / 2, h);
        case 2: return QRect(w / 2, 0, w / 2, h);
        default: return QRect();
        }
    }
    default:
        return QRect();
    }
}

bool inLayerSpace(const QRect &r)
{
    // In 64 bits: the rectangle may come from a script or the network.
    const qint64 x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // The rectangle must be non-empty and lie wholly within 0 to kLayerSpace on both axes.
    return x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= kLayerSpace && y + h <= kLayerSpace;
}

Placement checkPlacement(const MData &d, int layer, const QRect &r)
{
    if (!inLayerSpace(r))
        return Placement::OutsideSpace;
    const QRect limit = layerLimitRect(d, layer);
    // A null limit leaves the layer free.
    if (limit.isValid() && !limit.contains(r))
        return Placement::OutsideLimit;
    MData &md = const_cast<MData &>(d);  // the record helpers take a mutable model
    const M_LayerCfg *l = pageLayer(md, layer);
    // A layer without a record for this page passes once the space and limit checks have.
    if (!l)
        return Placement::Ok;
    // A logo layer can move but must keep exactly the logo's width and height.
    if (l->LAYERLOGOONOFF && (qint64(r.width()) != qint64(l->LAYERLOGOW) || qint64(r.height()) != qint64(l->LAYERLOGOH)))
        return Placement::LogoSize;
    if (d.SYSTEMWORK == BACKUP_MODE && l->LAYERBMAIN == 1)
        return Placement::FollowsMain;
    if (!resourceOk(d, layer, r))
        return Placement::Resources;
    return Placement::Ok;
}

// Untiled: the size of input LAYERGID, half LAYERAID. Tiled: member widths summed, the last
// member's height, count clamped to 0..kTileMembers; e.g. two 1920x1080 members give 3840x1080.
QSize sourceSize(const MData &d, const M_LayerCfg &l)
{
    if (!l.LAYERTILEENABLE)
        return inputSize(d, l.LAYERGID, l.LAYERAID);
    if (l.LAYERTID >= kTileCount)
        return QSize(0, 0);
    const M_InputTileCfg &t = d.M_InputTileCfg[l.LAYERTID];
    const int n = std::clamp(t.TILENUM, 0, kTileMembers);
    int width = 0, height = 0;
    for (int k = 0; k < n; ++k) {
        const QSize s = inputSize(d, t.TILEINPUT[k], t.TILEHALF[k] ? 1 : 0);
        width += s.width();
        height = s.height();
    }
    return QSize(width, height);
}

// Rotation needs a mosaic layer without logo, any tile being tile 0 or 1 with two or more members,
// a source no wider than kMaxRotationWidth and a rectangle inside exactly one output area.
bool rotationAllowed(const MData &d, int layer)
{
    if (d.SYSTEMWORK != MOSAIC_MODE || layer < 0 || layer >= kMosaicLayers)
        return false;
    const M_LayerCfg &l = mosaicLayer(d, layer);
    if (l.LAYERLOGOONOFF)
        return false;
    if (l.LAYERTILEENABLE) {
        if (l.LAYERTID > 1 || tileMembers(d, l.LAYERTID) < 2)
            return false;
    }
    if (sourceSize(d, l).width() > kMaxRotationWidth)
        return false;
    const QRect r = layerRect(l);
    int containing = 0;
    for (const QRect &a : outputAreas(d))
        if (a.contains(r))
            ++containing;
    return containing == 1;
}

// ---- Zoom -------------------------------------------------------------------

namespace {

// References into one axis's fields, so each typed-value helper serves both axes.
struct ZoomAxis {
    uint16_t &pos, &size, &range;
};

ZoomAxis axis(M_LayerZoomCfg &z, bool vertical)
{
    if (vertical)
        return {z.ZOOMVS, z.ZOOMVACT, z.ZOOMVRANG};
    return {z.ZOOMHS, z.ZOOMHACT, z.ZOOMHRANG};
}

} // namespace

// E.g. range 1920, size 1000 and typed 1200 give position 920, keeping position plus size within
// the range.
void typedZoomPos(M_LayerZoomCfg &z, bool vertical, int v)
{
    ZoomAxis a = axis(z, vertical);
    a.pos = uint16_t(std::clamp(v, 0, 0xFFFF));
    // A window wider than its range (as a processor may report it) leaves
    // no room: the position goes to 0, never to a wrapped 16-bit value.
    if (v + a.size > a.range)
        a.pos = uint16_t(std::max(0, a.range - a.size));
}

// The size is at least kMinZoomSize, then cut to the room after the position; e.g. range 1920,
// position 1500, typed 600 gives 420.
void typedZoomSize(M_LayerZoomCfg &z, bool vertical, int v)
{
    ZoomAxis a = axis(z, vertical);
    v = std::clamp(v, kMinZoomSize, 0xFFFF);
    a.size = uint16_t(v);
    if (a.pos + v > a.range)
        a.size = uint16_t(std::max(0, a.range - a.pos));
}

// Returns true only when the range had to be raised to kMinZoomSize. An overflowing window shrinks
// at position 0, becomes the whole range if its size exceeds it, else slides left; e.g. range
// 1000, position 300, size 800 gives position 200.
bool typedZoomRange(M_LayerZoomCfg &z, bool vertical, int v)
{
    ZoomAxis a = axis(z, vertical);
    a.range = uint16_t(std::clamp(v, 0, 0xFFFF));
    bool raised = false;
    if (a.range < kMinZoomSize) {
        a.range = kMinZoomSize;
        raised = true;
    }
    if (a.range < a.pos + a.size) {
        if (a.pos == 0) {
            a.size = a.range;
        } else if (a.range < a.size) {
            a.size = a.range;
            a.pos = 0;
        } else {
            a.pos = uint16_t(a.range - a.size);
        }
    }
    return raised;
}

void resetZoom(M_LayerZoomCfg &z)
{
    z.ZOOMHS = 0;
    z.ZOOMVS = 0;
    z.ZOOMHACT = z.ZOOMHRANG;
    z.ZOOMVACT = z.ZOOMVRANG;
}

// Scales the window by source over range and makes the source size the new range; e.g. range 1920,
// window 960 at 480, source 3840 gives 1920 at 960. An empty source or zero range returns false
// unchanged, avoiding division by zero.
bool matchZoomToInput(M_LayerZoomCfg &z, const QSize &source)
{
    const int w = source.width(), h = source.height();
    if (w <= 0 || h <= 0 || z.ZOOMHRANG == 0 || z.ZOOMVRANG == 0)
        return false;
    const double kx = double(w) / z.ZOOMHRANG;
    const double ky = double(h) / z.ZOOMVRANG;
    z.ZOOMHS = uint16_t(std::trunc(kx * z.ZOOMHS));
    z.ZOOMHACT = uint16_t(std::min<double>(w, std::trunc(kx * z.ZOOMHACT)));
    z.ZOOMVS = uint16_t(std::trunc(ky * z.ZOOMVS));
    z.ZOOMVACT = uint16_t(std::min<double>(h, std::trunc(ky * z.ZOOMVACT)));
    z.ZOOMHRANG = uint16_t(w);
    z.ZOOMVRANG = uint16_t(h);
    return true;
}

// ---- Chroma key -------------------------------------------------------------

const ChromaQuickSet kChromaQuickSets[kChromaQuickSetCount] = {
    {"Pure Red", {1, 255, 0, 0, 0, 0}},
    {"Pure Green", {0, 0, 1, 255, 0, 0}},
    {"Pure Blue", {0, 0, 0, 0, 1, 255}},
    {"Red Screen Matting", {0, 192, 0, 255, 0, 255}},
    {"Green Screen Matting", {0, 255, 0, 192, 0, 255}},
    {"Blue Screen Matting", {0, 255, 0, 255, 0, 192}},
    {"Red On Black", {192, 255, 0, 128, 0, 128}},
    {"Green On Black", {0, 128, 192, 255, 0, 128}},
    {"Blue On Black", {0, 128, 0, 128, 192, 255}},
    {"Red On White", {192, 255, 0, 128, 0, 128}},
    {"Green On White", {0, 128, 192, 255, 0, 128}},
    {"Blue On White", {0, 128, 0, 128, 192, 255}},
    {"Black On White", {0, 64, 0, 64, 0, 64}},
    {"White On Black", {192, 255, 192, 255, 192, 255}},
};

// Indices 0 to 5 map to red, green and blue minimum then maximum, the order of a quick set's
// values; any other index gives null.
uint8_t *chromaField(M_ChromaKeyCfg &c, int i)
{
    switch (i) {
    case 0: return &c.CHROMAMINR;
    case 1: return &c.CHROMAMAXR;
    case 2: return &c.CHROMAMING;
    case 3: return &c.CHROMAMAXG;
    case 4: return &c.CHROMAMINB;
    case 5: return &c.CHROMAMAXB;
    default: return nullptr;
    }
}

void applyQuickSet(M_ChromaKeyCfg &c, int index)
{
    if (index < 0 || index >= kChromaQuickSetCount)
        return;
    for (int i = 0; i < 6; ++i)
        *chromaField(c, i) = kChromaQuickSets[index].values[i];
}

// ---- Fade records -------------------------------------------------------------

namespace {
constexpr char kFadeFiller = char(0x55);
constexpr char kFadeCommand = char(0x0A);
} // namespace

// Member i writes index, direction (1 in) and duration to bytes 2+3i to 4+3i, e.g. member 2 to
// bytes 8 to 10; the command byte is set only when some member is chosen, so with none the record
// stays all filler.
QByteArray groupFadeRecord(const std::array<bool, 4> &members, bool fadeIn, uint8_t duration)
{
    QByteArray r(kGroupFadeSize, kFadeFiller);
    for (int i = 0; i < 4; ++i) {
        if (!members[size_t(i)])
            continue;
        r[0] = kFadeCommand;
        r[1] = kFadeFiller;
        r[2 + 3 * i] = char(i);
        r[3 + 3 * i] = fadeIn ? 1 : 0;
        r[4 + 3 * i] = char(duration);
    }
    return r;
}

// Five bytes: command, filler, layer, direction and duration.
QByteArray layerFadeRecord(int layer, bool fadeIn, uint8_t duration)
{
    QByteArray r(5, kFadeFiller);
    r[0] = kFadeCommand;
    r[2] = char(layer);
    r[3] = fadeIn ? 1 : 0;
    r[4] = char(duration);
    return r;
}

} // namespace LayerRules
