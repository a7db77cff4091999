// The processor's rules for layers, as the layer panel and its dialogs apply
// them before they send: the scaler resource count, where a refused layer is
// parked, which layer may show a tile, when rotation is possible, where a
// layer may be placed, the zoom window corrections and the fade records.
// Pure functions on the model, no widgets: the pages and q7ctl share them,
// and the tables can be tested on their own.
#pragma once

#include "model/MData.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>

namespace LayerRules {

// Scaler pairs (layer, output area) the processor can serve at once.
constexpr int kMaxResourcePairs = 8;
// Widest source a rotated layer may show.
constexpr int kMaxRotationWidth = 2176;
// Smallest zoom window and range.
constexpr int kMinZoomSize = 256;

// The layer set the pages edit in the working mode: the mosaic layers,
// group 1 of the switcher, the backup layers (nullptr outside the set).
M_LayerCfg *pageLayer(MData &d, int layer);
M_LayerZoomCfg *pageZoom(MData &d, int layer);
M_ChromaKeyCfg *pageChroma(MData &d, int layer);
// The command target (mode, group byte, layer) of a layer of that set; false
// in a working mode without layers.
bool commandTarget(MData &d, int layer, uint8_t target[3]);

// The rectangle a layer covers: the logo size while its logo is on.
QRect layerRect(const M_LayerCfg &l);
// Where an output window sits on the layout canvas.
QRect outputCanvasRect(const M_OPDisplayCfg &w);

// The output areas of the resource rule: the DVI windows that are on, or
// both halves of each HDMI window that is on.
QList<QRect> outputAreas(const MData &d);
// (layer, output area) pairs that intersect when layer `layer` takes
// `proposed` and every other mosaic layer that is on keeps its rectangle.
int resourcePairs(const MData &d, int layer, const QRect &proposed);
// Whether the processor can show the mosaic layers that way (always outside
// the mosaic mode).
bool resourceOk(const MData &d, int layer, const QRect &proposed);
// The bounding rectangle of the output windows that are on.
QRect outputBounds(const MData &d);
// Top-left corner of a layer parked just below all outputs.
QPoint parkingPoint(const MData &d);

// The rectangle a layer is kept inside, where the working mode gives one:
// the switcher's layer 0 the whole output, layers 1 and 2 its left and right
// halves; a rotated mosaic layer the one output area that holds it. A null
// rectangle where only the layer space bounds the layer.
QRect layerLimitRect(const MData &d, int layer);

// The space an operator or a script places layers in, in output pixels:
// positions from 0, and the whole layer within this many pixels on each
// axis. Beyond any wall the processor drives (six outputs of 4096 pixels side
// by side), with room for layers parked below it; inside the range the
// console keeps for values from the processor (CanvasBounds).
constexpr int kLayerSpace = 32768;

enum class Placement {
    Ok,
    OutsideSpace,  // a negative position, an empty size, or beyond kLayerSpace
    OutsideLimit,  // not inside layerLimitRect
    LogoSize,      // the logo is on: the layer has the logo's size
    FollowsMain,   // backup mode: this layer follows the main layer
    Resources,     // mosaic mode: more scaler pairs than the processor has
};
// Whether layer `layer` of the working mode may take position and size r,
// by the rules the layer panel applies to the operator's edits. Checked in
// the order of the list above.
Placement checkPlacement(const MData &d, int layer, const QRect &r);
// Whether a rectangle lies in the layer space.
bool inLayerSpace(const QRect &r);

// Whether layer `layer` of the working mode may show its (already written)
// source, given the other layers.
bool tileAllowed(const MData &d, int layer);

// Width x height of a layer's source (0 x 0 without signal or members).
QSize sourceSize(const MData &d, const M_LayerCfg &l);
// Whether the rotation buttons are offered for a layer.
bool rotationAllowed(const MData &d, int layer);

// ---- Zoom window corrections (typed values) -------------------------------
void typedZoomPos(M_LayerZoomCfg &z, bool vertical, int v);
void typedZoomSize(M_LayerZoomCfg &z, bool vertical, int v);
// Returns true when the range was raised to the minimum (the caller
// refreshes the dialog).
bool typedZoomRange(M_LayerZoomCfg &z, bool vertical, int v);
void resetZoom(M_LayerZoomCfg &z);
// Scales the window into a range that equals the source. A source without
// signal, or a record without range, leaves the record alone: false.
bool matchZoomToInput(M_LayerZoomCfg &z, const QSize &source);

// ---- Chroma key ready sets --------------------------------------------------
struct ChromaQuickSet {
    const char *name;
    // CHROMAMINR, CHROMAMAXR, CHROMAMING, CHROMAMAXG, CHROMAMINB, CHROMAMAXB
    uint8_t values[6];
};
constexpr int kChromaQuickSetCount = 14;
extern const ChromaQuickSet kChromaQuickSets[kChromaQuickSetCount];
// Threshold i (slider order) of a chroma record.
uint8_t *chromaField(M_ChromaKeyCfg &c, int i);
void applyQuickSet(M_ChromaKeyCfg &c, int index);

// ---- Fade records -------------------------------------------------------------
constexpr int kGroupFadeSize = 14;
// The group fade record: layers with `members[i]` set fade in or out.
QByteArray groupFadeRecord(const std::array<bool, 4> &members, bool fadeIn, uint8_t duration);
// The single-layer fade record.
QByteArray layerFadeRecord(int layer, bool fadeIn, uint8_t duration);

} // namespace LayerRules
