/*
 * Clamps canvas coordinates in 64-bit arithmetic before narrowing to int, and applies the same
 * clamp in place to the stored fields of output windows and layers.
 */
#include "model/CanvasBounds.h"

#include "model/MData.h"

#include <algorithm>

namespace CanvasBounds {

int clampPosition(long long v)
{
    return int(std::clamp<long long>(v, -kMaxPosition, kMaxPosition));
}

int clampSize(long long v)
{
    return int(std::clamp<long long>(v, 0, kMaxSize));
}

bool positionInRange(long long v)
{
    return v >= -kMaxPosition && v <= kMaxPosition;
}

bool sizeInRange(long long v)
{
    return v >= 0 && v <= kMaxSize;
}

QRect rect(long long x, long long y, long long w, long long h)
{
    return QRect(clampPosition(x), clampPosition(y), clampSize(w), clampSize(h));
}

namespace {

// Writes back only when the clamp moved the value, so true means the field was out of range; e.g.
// a size of -5 becomes 0 and returns true.
bool clampField(int32_t &field, bool isSize)
{
    const int32_t v = isSize ? clampSize(field) : clampPosition(field);
    if (v == field)
        return false;
    field = v;
    return true;
}

} // namespace

bool clampOutputWindow(M_OPDisplayCfg &w)
{
    // Uses |= rather than || so every field is clamped even after one has changed.
    bool changed = clampField(w.OUTPUTMOSAICHS, false);
    changed |= clampField(w.OUTPUTMOSAICHACT, false);
    changed |= clampField(w.OUTPUTMOSAICVS, true);
    changed |= clampField(w.OUTPUTMOSAICVACT, true);
    return changed;
}

bool clampLayer(M_LayerCfg &l)
{
    bool changed = clampField(l.LAYERHS, false);
    changed |= clampField(l.LAYERVS, false);
    changed |= clampField(l.LAYERHACT, true);
    changed |= clampField(l.LAYERVACT, true);
    return changed;
}

} // namespace CanvasBounds
