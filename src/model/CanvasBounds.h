// The range of positions and sizes on the mosaic canvas (output windows
// placed on the canvas, layers) that the console keeps and computes with.
//
// The processor's mosaic space is a few tens of thousands of pixels (six
// outputs of at most 4096 pixels side by side), the page's own fields take
// 0-99999, and the canvas shows at most 250,000 device pixels at its
// smallest zoom. One million on either side leaves room for every real wall
// and for positions off the canvas, while a sum of a few hundred such
// positions and sizes stays far inside an int. Values from the processor
// are brought into this range when they are decoded; rectangles are built
// with wide arithmetic so that a value from elsewhere (a project file) cannot
// overflow either.
#pragma once

#include <QRect>

#include <cstdint>

struct M_LayerCfg;
struct M_OPDisplayCfg;

namespace CanvasBounds {

constexpr int kMaxPosition = 1000000;  // |x|, |y|
constexpr int kMaxSize = 1000000;      // width, height: 0 ... kMaxSize

int clampPosition(long long v);
int clampSize(long long v);
bool positionInRange(long long v);
bool sizeInRange(long long v);

// Rectangle at (x, y) of w x h, each brought into the range first, so its
// right and bottom edges never overflow. A size of 0 gives an empty
// rectangle, as QRect(x, y, 0, h) does.
QRect rect(long long x, long long y, long long w, long long h);

// Brings the canvas position and size of an output window (its mosaic x, y,
// width, height) or of a layer (position, size) into the range. Returns
// true when a value had to change.
bool clampOutputWindow(M_OPDisplayCfg &w);
bool clampLayer(M_LayerCfg &l);

} // namespace CanvasBounds
