#include "outputs/OutputRules.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace OutputRules {

// ---- Output records and canvas cells ----------------------------------------

bool cellsAreHdmiRecords(const MData &d)
{
    if (d.SYSTEMWORK == SWITCHER_MODE)
        return true;
    return (d.SYSTEMWORK == MOSAIC_MODE || d.SYSTEMWORK == BACKUP_MODE)
           && d.M_OutputData.OUTPUTMODE == OUTPUT_HDMI;
}

int recordOfCell(const MData &d, int cell)
{
    return cellsAreHdmiRecords(d) ? cell + 4 : cell;
}

int cellOfRecord(const MData &d, int record)
{
    return cellsAreHdmiRecords(d) ? record - 4 : record;
}

RecordRange arrangementRange(const MData &d)
{
    return cellsAreHdmiRecords(d) ? RecordRange{4, kOutputCount} : RecordRange{0, 4};
}

QList<int> arrange(MData &d, Arrangement how)
{
    const RecordRange range = arrangementRange(d);
    M_OPDisplayCfg *rec = d.M_OutputData.M_OPDisplayCfg;

    // The anchor is the first record of the range that is on; it keeps its
    // place. (With the first record of the range off, anchoring at it would
    // stack the next record on top of the anchor's empty rectangle.)
    int anchor = -1;
    for (int i = range.first; i < range.end && anchor < 0; ++i)
        if (rec[i].OnOff)
            anchor = i;
    QList<int> moved;
    if (anchor < 0)
        return moved;

    const M_OPDisplayCfg &a = rec[anchor];
    const int ax = a.OUTPUTMOSAICHS, ay = a.OUTPUTMOSAICHACT;
    const int aw = a.OUTPUTMOSAICVS, ah = a.OUTPUTMOSAICVACT;
    int runX = ax + aw;
    int runY = ay + ah;
    for (int i = anchor + 1; i < range.end; ++i) {
        M_OPDisplayCfg &r = rec[i];
        if (!r.OnOff)
            continue;
        switch (how) {
        case Arrangement::Horizontal:
            r.OUTPUTMOSAICHS = runX;
            r.OUTPUTMOSAICHACT = ay;
            runX += r.OUTPUTMOSAICVS;
            break;
        case Arrangement::Vertical:
            r.OUTPUTMOSAICHS = ax;
            r.OUTPUTMOSAICHACT = runY;
            runY += r.OUTPUTMOSAICVACT;
            break;
        case Arrangement::Grid2x2: {
            // Slots counted from the anchor: 1 top right, even bottom left,
            // other odd bottom right.
            const int slot = i - anchor;
            const int X = ax + aw, Y = ay + ah;
            if (slot % 2 == 0) {
                r.OUTPUTMOSAICHS = X - r.OUTPUTMOSAICVS;
                r.OUTPUTMOSAICHACT = Y;
            } else if (slot == 1) {
                r.OUTPUTMOSAICHS = X;
                r.OUTPUTMOSAICHACT = Y - r.OUTPUTMOSAICVACT;
            } else {
                r.OUTPUTMOSAICHS = X;
                r.OUTPUTMOSAICHACT = Y;
            }
            break;
        }
        }
        moved << i;
    }
    return moved;
}

// ---- Output resolutions ---------------------------------------------------------

namespace {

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
    if (id < 0 || id >= kCustomResolution)
        return QString();
    return QString::fromLatin1(kResolutionLabels[id]);
}

int customButton(int outputMode)
{
    return outputMode == OUTPUT_HDMI ? kHdmiListSize : kDviListSize;
}

int resolutionOfButton(int outputMode, int n)
{
    if (n < 0 || n > customButton(outputMode))
        return -1;
    if (n == customButton(outputMode))
        return kCustomResolution;
    return outputMode == OUTPUT_HDMI ? kFirstHdmiResolution + n : n;
}

// ---- Custom timing ------------------------------------------------------------

ClockLimits clockLimits(int outputMode)
{
    if (outputMode == OUTPUT_HDMI)
        return {120000000LL, 594000000LL, 8};
    return {60000000LL, 265000000LL, 4};
}

namespace {

// limit / q truncated toward zero; false where q is zero (or not a number),
// so that the caller leaves the clock limit out.
bool quotient(long long limit, double q, long long *out)
{
    if (!(q > 0) || !std::isfinite(q))
        return false;
    *out = static_cast<long long>(std::trunc(double(limit) / q));
    return true;
}

int roundDown(int v, int step)
{
    if (v >= 0)
        return v - v % step;
    return -(((-v) + step - 1) / step) * step;
}

int clampInt(long long v, long long lo, long long hi)
{
    return int(std::min(std::max(v, lo), hi));
}

} // namespace

QList<TimingField> correct(CustomTiming &t, TimingField which)
{
    const ClockLimits lim = clockLimits(t.outputMode);
    const bool hdmi = t.outputMode == OUTPUT_HDMI;
    const int hactMax = hdmi ? 4096 : 2048;
    QList<TimingField> also;
    long long qMax = 0, qMin = 0;

    switch (which) {
    case TimingField::Hact: {
        long long h = t.hact;
        if (!t.advance) {
            const double q = double(t.vact + 28) * t.fps;
            if (quotient(lim.max, q, &qMax) && quotient(lim.min, q, &qMin)) {
                h = std::min(h, qMax - 208);
                h = std::max(qMin - 208, h);
            }
        } else {
            const double q = double(t.vtot) * t.fps;
            const bool clock = quotient(lim.max, q, &qMax) && quotient(lim.min, q, &qMin);
            const int s = t.hact + t.hsync + t.hbp;
            if (t.htot <= s + 15) {
                int tot = roundDown(s + 16, lim.step);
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
        t.hbp = std::min(t.hbp, 192 - t.hsync);
        const int room = t.htot - t.hact - t.hsync;
        if (t.hbp >= room - 15)
            t.hbp = room - 16;
        t.hbp = roundDown(std::max(t.hbp, 0), lim.step);
        break;
    }
    case TimingField::Vbp: {
        if (t.vbp > 24 - t.vsync)
            t.vbp = 24 - t.vsync;
        const int room = t.vtot - t.vact - t.vsync;
        if (t.vbp >= room - 3)
            t.vbp = room - 4;
        t.vbp = std::max(t.vbp, 0);
        break;
    }
    case TimingField::Fps: {
        const long long htot = t.advance ? t.htot : t.hact + 208;
        const long long vtot = t.advance ? t.vtot : t.vact + 28;
        const long long p = htot * vtot;
        // Hundredths of a hertz, rounded: 59.94 must not become 59.93.
        long long f = std::llround(t.fps * 100.0);
        if (p > 0) {
            f = std::min(f, (lim.max / p) * 100);
            f = std::max(f, (lim.min / p) * 100);
        }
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

QString fpsText(double fps)
{
    return QString::number(fps, 'g', 6);
}

} // namespace OutputRules
