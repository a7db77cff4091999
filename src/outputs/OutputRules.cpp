/*
 * Holds the rules shared by the output pages. It maps canvas cells to output records and lines up
 * the outputs that are on beside an anchor output. It labels the listed resolutions and maps
 * buttons to their ids. For custom timings, correct keeps a single field inside its bounds and
 * within the mode's pixel-clock limits, and settle repeats these corrections over the whole timing
 * and then enforces hard bounds. timingOf and storeTiming convert between a CustomTiming and the
 * M_OPResoCfg record, whose rate is in hundredths of a hertz.
 */
#include "outputs/OutputRules.h"

#include "model/CanvasBounds.h"

#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace OutputRules {

// ---- Output records and canvas cells ----------------------------------------

bool cellsAreHdmiRecords(const MData &d)
{
    // In switcher mode, cells always use the HDMI records; in mosaic or backup mode they do only
    // when the output mode is HDMI.
    if (d.SYSTEMWORK == SWITCHER_MODE)
        return true;
    return (d.SYSTEMWORK == MOSAIC_MODE || d.SYSTEMWORK == BACKUP_MODE)
           && d.M_OutputData.OUTPUTMODE == OUTPUT_HDMI;
}

int recordOfCell(const MData &d, int cell)
{
    // When cells are HDMI records, they start at record 4: cell 1 is record 5.
    return cellsAreHdmiRecords(d) ? cell + 4 : cell;
}

int cellOfRecord(const MData &d, int record)
{
    return cellsAreHdmiRecords(d) ? record - 4 : record;
}

RecordRange arrangementRange(const MData &d)
{
    // The HDMI records run from 4 to kOutputCount, and the other records from 0 to 4.
    return cellsAreHdmiRecords(d) ? RecordRange{4, kOutputCount} : RecordRange{0, 4};
}

QList<int> arrange(MData &d, Arrangement how, bool *outOfRange)
{
    if (outOfRange)
        *outOfRange = false;
    const RecordRange range = arrangementRange(d);
    M_OPDisplayCfg *rec = d.M_OutputData.M_OPDisplayCfg;

    // The anchor is the first record of the range that is on; it keeps its
    // place. (With the first record of the range off, anchoring at it would
    // stack the next record on top of the anchor's empty rectangle.)
    int anchor = -1;
    // Records that are off never move and take up no space in the arrangement.
    for (int i = range.first; i < range.end && anchor < 0; ++i)
        if (rec[i].OnOff)
            anchor = i;
    QList<int> moved;
    if (anchor < 0)
        return moved;

    // Sums are taken wide and every new place is checked before any record
    // changes: outputs that would land outside the canvas range are not
    // arranged at all (a wrapped position would be sent otherwise).
    const M_OPDisplayCfg &a = rec[anchor];
    // The fields are read as position (HS, HACT) and size (VS, VACT), the same way they are
    // written back below.
    const long long ax = a.OUTPUTMOSAICHS, ay = a.OUTPUTMOSAICHACT;
    const long long aw = a.OUTPUTMOSAICVS, ah = a.OUTPUTMOSAICVACT;
    // Running edges: the next horizontal output starts at the anchor's right edge, and the next
    // vertical one at its bottom edge.
    long long runX = ax + aw;
    long long runY = ay + ah;
    struct Place {
        int record;
        long long x, y;
    };
    QList<Place> places;
    for (int i = anchor + 1; i < range.end; ++i) {
        const M_OPDisplayCfg &r = rec[i];
        if (!r.OnOff)
            continue;
        Place p{i, 0, 0};
        switch (how) {
        case Arrangement::Horizontal:
            p.x = runX;
            p.y = ay;
            // Example: an anchor at x 0 with width 1920, followed by two outputs 1920 wide, places
            // them at x 1920 and x 3840.
            runX += r.OUTPUTMOSAICVS;
            break;
        case Arrangement::Vertical:
            p.x = ax;
            p.y = runY;
            runY += r.OUTPUTMOSAICVACT;
            break;
        case Arrangement::Grid2x2: {
            // Slots counted from the anchor: 1 top right, even bottom left,
            // other odd bottom right.
            const int slot = i - anchor;
            // Example with the anchor at (0,0), 1920x1080, and outputs the same size: slot 1 goes
            // to (1920,0), slot 2 to (0,1080) and slot 3 to (1920,1080).
            const long long X = ax + aw, Y = ay + ah;
            if (slot % 2 == 0) {
                p.x = X - r.OUTPUTMOSAICVS;
                p.y = Y;
            } else if (slot == 1) {
                p.x = X;
                p.y = Y - r.OUTPUTMOSAICVACT;
            } else {
                p.x = X;
                p.y = Y;
            }
            break;
        }
        }
        // A single place outside the canvas range stops the arrangement before any record is
        // written, so the list returned is empty.
        if (!CanvasBounds::positionInRange(p.x) || !CanvasBounds::positionInRange(p.y)) {
            if (outOfRange)
                *outOfRange = true;
            return moved;
        }
        places << p;
    }
    // Records are written only after every place has passed the range check.
    for (const Place &p : places) {
        rec[p.record].OUTPUTMOSAICHS = int32_t(p.x);
        rec[p.record].OUTPUTMOSAICHACT = int32_t(p.y);
        moved << p.record;
    }
    return moved;
}

// ---- Output resolutions ---------------------------------------------------------

namespace {

// Indexed by resolution id; the array holds kCustomResolution entries, so the custom id has no
// label.
const char *const kResolutionLabels[kCustomResolution] = {
    "1024 x 768 60Hz",      "1280 x 1024 60Hz",  "1024 x 768 120Hz",  "1280 x 720 59.94Hz",
    "1280 x 720 60Hz",      "2048 x 1920 60Hz",  "1600 x 1200 60Hz",  "1600 x 1200 60Hz Rdc",
    "1680 x 1050 60Hz",     "1920 x 1080 59.94Hz", "1920 x 1080 60Hz", "1920 x 1080 50Hz",
    "1920 x 1200 60Hz",     "1936 x 1280 60Hz",  "2048 x 1152 60Hz",  "1024 x 1280 60Hz",
    "1536 x 1536 60Hz",     "3840 x 1080 60Hz",  "3840 x 2160 60Hz",  "3840 x 2160 30Hz",
    "4096 x 1280 60Hz",     "4096 x 2160 60Hz",  "4096 x 2160 30Hz",  "2560 x 1080 120Hz",
    "1920 x 1080 120Hz",    "2560 x 1440 90Hz",  "1920 x 1080 60Hz",
};

} // namespace

QString resolutionLabel(int id)
{
    // The custom id and out-of-range ids give an empty label.
    if (id < 0 || id >= kCustomResolution)
        return QString();
    return QString::fromLatin1(kResolutionLabels[id]);
}

int customButton(int outputMode)
{
    // The list fills buttons 0 to size-1, so the custom button's index is the list size.
    return outputMode == OUTPUT_HDMI ? kHdmiListSize : kDviListSize;
}

int resolutionOfButton(int outputMode, int n)
{
    // Indices past the custom button give -1, which the page treats as no resolution.
    if (n < 0 || n > customButton(outputMode))
        return -1;
    if (n == customButton(outputMode))
        return kCustomResolution;
    // DVI button indices are the ids themselves; HDMI ids start at kFirstHdmiResolution, so button
    // 3 is that id plus 3.
    return outputMode == OUTPUT_HDMI ? kFirstHdmiResolution + n : n;
}

// ---- Custom timing ------------------------------------------------------------

ClockLimits clockLimits(int outputMode)
{
    // Any mode other than HDMI gets the DVI limits.
    if (outputMode == OUTPUT_HDMI)
        return {120000000LL, 594000000LL, 8};
    return {60000000LL, 265000000LL, 4};
}

namespace {

// limit / q truncated toward zero; false where q is zero (or not a number),
// so that the caller leaves the clock limit out.
bool quotient(long long limit, double q, long long *out)
{
    // A q of zero, below zero or not finite has no usable quotient.
    if (!(q > 0) || !std::isfinite(q))
        return false;
    *out = static_cast<long long>(std::trunc(double(limit) / q));
    return true;
}

int roundDown(int v, int step)
{
    // Rounds toward minus infinity: 2130 with step 4 gives 2128, and -5 gives -8.
    if (v >= 0)
        return v - v % step;
    return -(((-v) + step - 1) / step) * step;
}

int clampInt(long long v, long long lo, long long hi)
{
    // Clamps in long long before narrowing, so a wide value cannot wrap.
    return int(std::min(std::max(v, lo), hi));
}

} // namespace

QList<TimingField> correct(CustomTiming &t, TimingField which)
{
    // Returns the other fields it had to change, so the page can show them too.
    const ClockLimits lim = clockLimits(t.outputMode);
    const bool hdmi = t.outputMode == OUTPUT_HDMI;
    const int hactMax = hdmi ? 4096 : 2048;
    QList<TimingField> also;
    long long qMax = 0, qMin = 0;

    switch (which) {
    case TimingField::Hact: {
        long long h = t.hact;
        if (!t.advance) {
            // Without Advance the timing is treated as (hact+208) by (vact+28) by fps, so hact+208
            // is kept between lim.min/q and lim.max/q; with vact 1080 at 60 Hz, q is 66480.
            const double q = double(t.vact + 28) * t.fps;
            if (quotient(lim.max, q, &qMax) && quotient(lim.min, q, &qMin)) {
                h = std::min(h, qMax - 208);
                h = std::max(qMin - 208, h);
            }
        } else {
            const double q = double(t.vtot) * t.fps;
            const bool clock = quotient(lim.max, q, &qMax) && quotient(lim.min, q, &qMin);
            const int s = t.hact + t.hsync + t.hbp;
            // The front porch must be at least 16. Example: hact 1920, hsync 44 and hbp 148 give s
            // 2112, so an htot of 2127 or less becomes 2128.
            if (t.htot <= s + 15) {
                int tot = roundDown(s + 16, lim.step);
                // If that total would break the clock ceiling, the total is capped and H act gives
                // way instead.
                if (clock && tot > qMax) {
                    tot = int(qMax);
                    h = qMax - t.hsync - t.hbp - 16;
                }
                // Kept inside the H tot field's own bounds.
                t.htot = roundDown(std::min(tot, hdmi ? 4600 : 2560), lim.step);
                also << TimingField::Htot;
            }
            if (clock) {
                const long long blank = t.hsync + t.hbp + 16;
                h = std::min(h, qMax - blank);
                h = std::max(qMin - blank, h);
            }
        }
        // The bounds hold even when the clock could not be checked: 640 up to 2048 (DVI) or 4096
        // (HDMI), then rounded down to the step.
        t.hact = roundDown(clampInt(h, 640, hactMax), lim.step);
        break;
    }
    case TimingField::Vact: {
        long long v = t.vact;
        if (!t.advance) {
            const double q = double(t.hact + 208) * t.fps;
            if (quotient(lim.max, q, &qMax) && quotient(lim.min, q, &qMin)) {
                v = std::min(v, qMax - 28);
                v = std::max(qMin - 28, v);
            }
        } else {
            const double q = double(t.htot) * t.fps;
            const bool clock = quotient(lim.max, q, &qMax) && quotient(lim.min, q, &qMin);
            const int s = t.vact + t.vsync + t.vbp;
            // The vertical rule mirrors the horizontal one, with a front porch of at least 4 and
            // no step rounding.
            if (t.vtot <= s + 3) {
                int tot = s + 4;
                if (clock && tot > qMax) {
                    tot = int(qMax);
                    v = qMax - t.vsync - t.vbp - 4;
                }
                t.vtot = std::min(tot, 4096);
                also << TimingField::Vtot;
            }
            if (clock) {
                const long long blank = t.vsync + t.vbp + 4;
                v = std::min(v, qMax - blank);
                v = std::max(qMin - blank, v);
            }
        }
        t.vact = clampInt(v, 480, 3840);
        break;
    }
    case TimingField::Htot: {
        long long h = t.htot;
        const double q = double(t.vtot) * t.fps;
        // The clock is htot*vtot*fps, so H tot is held between the limits divided by vtot*fps; a
        // limit is ignored when that product is not positive.
        if (quotient(lim.max, q, &qMax) && quotient(lim.min, q, &qMin)) {
            h = std::min(h, qMax);
            if (h < qMin)
                h = qMin;
        }
        t.htot = roundDown(clampInt(h, 0, hdmi ? 4600 : 2560), lim.step);
        break;
    }
    case TimingField::Vtot: {
        long long v = t.vtot;
        const double q = double(t.htot) * t.fps;
        if (quotient(lim.max, q, &qMax) && quotient(lim.min, q, &qMin)) {
            v = std::min(v, qMax);
            if (v < qMin)
                v = qMin;
        }
        t.vtot = clampInt(v, 0, 4096);
        break;
    }
    case TimingField::Hsync: {
        const int room = t.htot - t.hact - t.hbp;
        // Keeps a front porch of 16: with htot 2200, hact 1920 and hbp 148, room is 132, so any
        // hsync of 117 or more becomes 116.
        if (t.hsync >= room - 15)
            t.hsync = room - 16;
        t.hsync = roundDown(std::max(t.hsync, 0), lim.step);
        break;
    }
    case TimingField::Vsync: {
        const int room = t.vtot - t.vact - t.vbp;
        if (t.vsync >= room - 3)
            t.vsync = room - 4;
        t.vsync = std::max(t.vsync, 0);
        break;
    }
    case TimingField::Hbp: {
        // Sync and back porch together stay within 192.
        t.hbp = std::min(t.hbp, 192 - t.hsync);
        const int room = t.htot - t.hact - t.hsync;
        if (t.hbp >= room - 15)
            t.hbp = room - 16;
        t.hbp = roundDown(std::max(t.hbp, 0), lim.step);
        break;
    }
    case TimingField::Vbp: {
        // Vertical sync and back porch together stay within 24, with a front porch of at least 4.
        if (t.vbp > 24 - t.vsync)
            t.vbp = 24 - t.vsync;
        const int room = t.vtot - t.vact - t.vsync;
        if (t.vbp >= room - 3)
            t.vbp = room - 4;
        t.vbp = std::max(t.vbp, 0);
        break;
    }
    case TimingField::Fps: {
        // Without Advance, the totals are the estimates used for H act and V act.
        const long long htot = t.advance ? t.htot : t.hact + 208;
        const long long vtot = t.advance ? t.vtot : t.vact + 28;
        const long long p = htot * vtot;
        // Hundredths of a hertz, rounded: 59.94 must not become 59.93.
        long long f = std::llround(t.fps * 100.0);
        if (p > 0) {
            // The clock bounds are taken in whole hertz before scaling: a quotient of 112.39 caps
            // the rate at 11200 hundredths, that is 112 Hz.
            f = std::min(f, (lim.max / p) * 100);
            f = std::max(f, (lim.min / p) * 100);
        }
        // The rate ends between 23 and 121 Hz, with values outside that range set to the nearest
        // end.
        if (f < 2300)
            t.fps = 23;
        else if (f <= 12100)
            t.fps = double(f) / 100.0;
        else
            t.fps = 121;
        break;
    }
    }
    return also;
}

namespace {

int roundUp(int v, int step)
{
    // Example: roundUp(2129, 4) is roundDown(2132, 4), which is 2132.
    return roundDown(v + step - 1, step);
}

// Fields in the order the corrections run over them when a timing settles.
const TimingField kSettleOrder[] = {TimingField::Htot,  TimingField::Vtot,  TimingField::Hact,
                                    TimingField::Vact,  TimingField::Hsync, TimingField::Hbp,
                                    TimingField::Vsync, TimingField::Vbp,   TimingField::Fps};

bool sameTiming(const CustomTiming &a, const CustomTiming &b)
{
    // Exact comparison, the double rate included, so the loop stops only when a pass changes
    // nothing.
    return a.hact == b.hact && a.vact == b.vact && a.fps == b.fps && a.htot == b.htot
        && a.vtot == b.vtot && a.hsync == b.hsync && a.vsync == b.vsync && a.hbp == b.hbp
        && a.vbp == b.vbp;
}

// The blanking assumed when no full timing is given; listedResolutionRecord also uses it for the
// totals.
constexpr int kEstimatedHBlank = 208;
constexpr int kEstimatedVBlank = 28;
constexpr int kMaxHBlankParts = 192;  // H Sync + Hbp
constexpr int kMaxVBlankParts = 24;   // V Sync + Vbp
constexpr int kHFrontMin = 16;
constexpr int kVFrontMin = 4;

} // namespace

// The passes are capped at four, so the loop always ends; the clamps after them bound every field
// whatever the passes left.
void settle(CustomTiming &t)
{
    // The corrections, each on the fields as the others left them. They
    // reach a fixed point in a pass or two for any sane input; the bounds
    // below hold whatever they leave.
    for (int pass = 0; pass < 4; ++pass) {
        const CustomTiming before = t;
        for (TimingField f : kSettleOrder) {
            // Without Advance, only H act, V act and the rate are corrected; the other fields are
            // set from the estimates below.
            const bool advancedField = f != TimingField::Hact && f != TimingField::Vact
                                       && f != TimingField::Fps;
            if (advancedField && !t.advance)
                continue;
            correct(t, f);
        }
        if (sameTiming(before, t))
            break;
    }

    const bool hdmi = t.outputMode == OUTPUT_HDMI;
    const int step = clockLimits(t.outputMode).step;
    // A rate that is not finite falls back to 60 Hz before clamping.
    if (!std::isfinite(t.fps))
        t.fps = 60;
    t.fps = std::clamp(t.fps, 23.0, 121.0);
    t.hact = roundDown(std::clamp(t.hact, 640, hdmi ? 4096 : 2048), step);
    t.vact = std::clamp(t.vact, 480, 3840);

    // Horizontal: sync and back porch inside the total, a front porch of at
    // least 16; without Advance the total is the estimate.
    const int htotMax = t.advance ? (hdmi ? 4600 : 2560) : t.hact + kEstimatedHBlank;
    // H sync is clamped first, so the back porch gets only the part of 192 that H sync leaves.
    t.hsync = roundDown(std::clamp(t.hsync, 0, kMaxHBlankParts), step);
    t.hbp = roundDown(std::clamp(t.hbp, 0, kMaxHBlankParts - t.hsync), step);
    if (t.advance)
        t.htot = roundDown(std::clamp(t.htot, roundUp(t.hact + t.hsync + t.hbp + kHFrontMin, step),
                                      htotMax),
                           step);
    else
        t.htot = htotMax;

    // Vertical: the same with a front porch of at least 4.
    const int vtotMax = t.advance ? 4096 : t.vact + kEstimatedVBlank;
    // V sync is counted as zero when negative, and the back porch is limited to the rest of 24.
    t.vbp = std::clamp(t.vbp, 0, std::max(0, kMaxVBlankParts - std::max(t.vsync, 0)));
    // V sync's ceiling leaves room for V act, the back porch and a front porch of 4 inside the
    // largest total.
    t.vsync = std::clamp(t.vsync, 0, vtotMax - t.vact - t.vbp - kVFrontMin);
    if (t.advance)
        t.vtot = std::clamp(t.vtot, t.vact + t.vsync + t.vbp + kVFrontMin, vtotMax);
    else
        t.vtot = vtotMax;
}

CustomTiming timingOf(const M_OPResoCfg &r, int outputMode, bool advance)
{
    CustomTiming t;
    t.hact = r.HACT;
    t.vact = r.VACT;
    // The record stores hundredths of a hertz: 5994 becomes 59.94.
    t.fps = r.FPS / 100.0;
    t.htot = r.HTOTL;
    t.hsync = r.HSYNC;
    t.hbp = r.HBP;
    t.vtot = r.VTOTL;
    t.vsync = r.VSYNC;
    t.vbp = r.VBP;
    t.advance = advance;
    t.outputMode = outputMode;
    return t;
}

void storeTiming(M_OPResoCfg &r, const CustomTiming &t)
{
    // Each value is clamped to the 16-bit range rather than wrapped: -3 is stored as 0, and 70000
    // as 65535.
    auto u16 = [](long long v) { return uint16_t(std::clamp<long long>(v, 0, 65535)); };
    r.HACT = u16(t.hact);
    r.VACT = u16(t.vact);
    // Hundredths of a hertz, rounded: 59.94 is 5994, not 5993.
    r.FPS = u16(std::llround(t.fps * 100.0));
    r.HTOTL = u16(t.htot);
    r.HSYNC = u16(t.hsync);
    r.HBP = u16(t.hbp);
    r.VTOTL = u16(t.vtot);
    r.VSYNC = u16(t.vsync);
    r.VBP = u16(t.vbp);
}

bool timingPlausible(const M_OPResoCfg &r, int outputMode)
{
    const int hactMax = outputMode == OUTPUT_HDMI ? 4096 : 2048;
    // The checks are strict, so H act plus sync plus back porch must be below H tot, leaving a
    // front porch of at least one; the rate is in hundredths, 2300 to 12100.
    return r.FPS >= 2300 && r.FPS <= 12100 && r.HACT >= 640 && r.HACT <= hactMax && r.VACT >= 480
        && r.VACT <= 3840 && int(r.HACT) + r.HSYNC + r.HBP < r.HTOTL && r.HTOTL <= 4600
        && int(r.VACT) + r.VSYNC + r.VBP < r.VTOTL && r.VTOTL <= 4096;
}

M_OPResoCfg listedResolutionRecord(const M_OPResoCfg &current, int id, int outputMode)
{
    M_OPResoCfg r = current;
    r.RESOID = id;
    // A plausible held timing goes out unchanged under the new id; only an implausible one is
    // rebuilt from the label.
    if (timingPlausible(current, outputMode))
        return r;
    // "1920 x 1080 59.94Hz": width, height, rate.
    const QStringList parts = resolutionLabel(id).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "1920 x 1080 59.94Hz" splits into four parts: width 1920, "x", height 1080 and "59.94Hz".
    // Words after the rate, as in the "Rdc" label, are not read.
    const int w = parts.value(0).toInt();
    const int h = parts.value(2).toInt();
    QString rate = parts.value(3);
    rate.remove(QStringLiteral("Hz"));
    r.HACT = uint16_t(w);
    r.VACT = uint16_t(h);
    r.FPS = uint16_t(std::llround(rate.toDouble() * 100.0));
    // The totals use the estimated blanking, giving 2128 by 1108 for 1920 x 1080, and sync and
    // back porches are zeroed.
    r.HTOTL = uint16_t(w + kEstimatedHBlank);
    r.VTOTL = uint16_t(h + kEstimatedVBlank);
    r.HSYNC = r.HBP = r.VSYNC = r.VBP = 0;
    return r;
}

QString fpsText(double fps)
{
    // Up to six significant digits without trailing zeros, so 59.94 shows as "59.94" and 60 as
    // "60".
    return QString::number(fps, 'g', 6);
}

} // namespace OutputRules
