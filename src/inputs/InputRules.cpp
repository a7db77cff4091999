/*
 * Holds the input page's rules as plain functions over the model structs, with no widgets. Text
 * helpers turn types and signal sizes into labels. Tile helpers map the codes 0-7 to an input and
 * a half and back, and they check a tile by resolving each member through its input's active
 * sub-source. dragRecord packs a fixed 20-byte record that dropLabel reads back. The crop setters
 * keep a rectangle inside its frame and every field within 0-9999. The EDID corrections bound the
 * active size, blanking and rate by the connector's pixel clock and fixed limits.
 */
#include "inputs/InputRules.h"

#include "widgets/EnumText.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace InputRules {

namespace {

// Applies lo first and then hi, so hi wins if lo > hi; clampField(12000, 0, 9999) gives 9999.
int clampField(int v, int lo, int hi)
{
    return std::min(std::max(v, lo), hi);
}

// Width, height and interlace of one tile member, through the active
// sub-source of its input. False when the member cannot be resolved.
struct MemberSignal {
    int w = 0, h = 0;
    bool interlaced = false;
};

// On false, *out is left as it was. Codes 4-7 resolve to the inputs at index 4 and 5, on the half
// the code names.
bool memberSignal(const MData &d, int code, MemberSignal *out)
{
    int input = 0, half = 0;
    if (!codeToMember(code, &input, &half))
        return false;
    const int a = activeSub(d, input);
    if (a < 0)
        return false;
    // Safe to index: activeSub returned -1 above for any input outside 0..kInputCount-1.
    const M_InputSignal &s = d.M_InputSignal[input];
    out->w = s.SIGHACT[half][a];
    out->h = s.SIGVACT[half][a];
    out->interlaced = s.SIGINTERLACE[half][a] != 0;
    return true;
}

} // namespace

// ---- Names and texts ---------------------------------------------------

QString typeName(int type)
{
    static const char *const names[] = {"VGA", "DVI", "HDMI", "SDI", "DP"};
    // Indexes names only for 0-4, the five entries of the table.
    return (type >= 0 && type < 5) ? QString::fromLatin1(names[type]) : QString();
}

bool isKnownType(int type)
{
    return type >= 0 && type < 5;
}

QString typeText(int type)
{
    return isKnownType(type) ? typeName(type) : EnumText::unknown(type);
}

QString sourceLabel(int input, int type, int chnlId)
{
    QString version;
    if (chnlId == 2 && type == INPUT_HDMI)
        version = QStringLiteral("2.0");
    else if (chnlId == 2 && type == INPUT_DP)
        version = QStringLiteral("1.2");
    // The second arg call fills %2 and %3 together. (0, INPUT_HDMI, 2) gives "Input 1:HDMI 2.0",
    // and any other chnlId leaves "Input 1:HDMI " with a trailing blank.
    return QStringLiteral("Input %1:%2 %3").arg(input + 1).arg(typeText(type), version);
}

int activeSub(const MData &d, int input)
{
    if (input < 0 || input >= kInputCount)
        return -1;
    const int a = d.M_InputPortCfg[input].ACTID;
    // ACTID is only checked against the upper bound kSubSourceCount here.
    return a < kSubSourceCount ? a : -1;
}

bool hasSignal(const M_InputSignal &s, int half, int sub)
{
    if (half < 0 || half >= kHalfCount || sub < 0 || sub >= kSubSourceCount)
        return false;
    return s.SIGHACT[half][sub] != 0 && s.SIGVACT[half][sub] != 0;
}

QString signalText(const M_InputSignal &s, int sub)
{
    // Only the left half decides NO SIGNAL. Halves of 1920 and 1920 by 1080 give "3840 x 1080";
    // interlaced shows just the height, as in "1080 i".
    if (!hasSignal(s, 0, sub))
        return QStringLiteral("NO SIGNAL");
    if (!s.SIGINTERLACE[0][sub])
        return QString::asprintf("%d x %d", s.SIGHACT[0][sub] + s.SIGHACT[1][sub], s.SIGVACT[0][sub]);
    return QString::asprintf("%d i", s.SIGVACT[0][sub]);
}

// ---- Tiles -------------------------------------------------------------

bool codeToMember(int code, int *input, int *half)
{
    // On false the outputs are untouched. For example, code 5 gives inputs[1] = 4 and halves[1] =
    // 1, which is the right half of the input at index 4.
    if (code < 0 || code >= 8)
        return false;
    if (code < 4) {
        *input = code;
        *half = 0;
        return true;
    }
    static const int inputs[4] = {4, 4, 5, 5};
    static const int halves[4] = {0, 1, 0, 1};
    *input = inputs[code - 4];
    *half = halves[code - 4];
    return true;
}

// This is the inverse of codeToMember: input 4 with a non-zero half gives 5, and input 2 gives 2
// whatever half is passed.
int memberToCode(int input, int half)
{
    if (input >= 0 && input < 4)
        return input;
    if (input == 4)
        return half ? 5 : 4;
    if (input == 5)
        return half ? 7 : 6;
    return kNoCode;
}

QString selectorText(int code)
{
    if (code < 4)
        return QString::asprintf("Input %d", code + 1);
    // Codes 4 and 5 name Input 5 and codes 6 and 7 name Input 6; odd codes are the right half. The
    // text keeps a trailing blank.
    const int input = code < 6 ? 5 : 6;
    return QString::asprintf((code % 2) ? "Input %d-R " : "Input %d-L ", input);
}

bool isTileSelectionValid(const MData &d, int n, const int codes[4])
{
    if (n < 2 || n > 4)
        return false;
    // In switcher mode a tile takes exactly two members.
    if (d.SYSTEMWORK == SWITCHER_MODE && n != 2)
        return false;
    MemberSignal first;
    if (!memberSignal(d, codes[0], &first))
        return false;
    // The first member's width sets the backup-mode rule: above 2048 pixels wide, a tile may hold
    // only two members.
    if (d.SYSTEMWORK == BACKUP_MODE && first.w > 2048 && n > 2)
        return false;
    for (int i = 0; i < n; ++i) {
        MemberSignal m;
        if (!memberSignal(d, codes[i], &m))
            return false;
        // Every member must have a size, be progressive and match the first member exactly; one
        // 1920x1080 member beside a 1280x720 one fails.
        if (m.w == 0 || m.h == 0 || m.interlaced)
            return false;
        if (m.w != first.w || m.h != first.h)
            return false;
    }
    return true;
}

// ---- Input drag record -------------------------------------------------

QByteArray dragRecord(int cell, int activeSub, bool rightHalf, bool split, int type)
{
    // Zero-filled, so bytes 13-15 stay 0. The layout is int32 cell at 0, sub at 4, right flag at
    // 8, a split byte at 12 and type at 16, in native byte order.
    QByteArray r(kDragRecordSize, '\0');
    const int32_t cellIndex = cell, sub = activeSub, right = rightHalf ? 1 : 0, t = type;
    std::memcpy(r.data() + 0, &cellIndex, 4);
    std::memcpy(r.data() + 4, &sub, 4);
    std::memcpy(r.data() + 8, &right, 4);
    r[12] = split ? 1 : 0;
    std::memcpy(r.data() + 16, &t, 4);
    return r;
}

QString dropLabel(const QByteArray &record)
{
    if (record.size() < kDragRecordSize)
        return QString();
    int32_t cell = 0, right = 0;
    std::memcpy(&cell, record.constData() + 0, 4);
    std::memcpy(&right, record.constData() + 8, 4);
    // Only cells 0-5 are inputs. A record from cell 4 with right set to 1 reads "Input 5-R".
    if (cell < 0 || cell > 5)
        return QString();
    if (cell == 4 || cell == 5)
        return QString::asprintf("Input %d-%s", cell + 1, right ? "R" : "L");
    return QString::asprintf("Input %d", cell + 1);
}

// ---- Crop corrections --------------------------------------------------

namespace {

// Moves the position, then pulls it back so the crop ends at the frame's edge. For range 1920,
// size 1000 and value 1200 this gives 920. The second clamp turns a negative result, such as range
// 800 with size 1000, into 0.
void setPos(int &pos, int size, int range, int value)
{
    pos = clampField(value, 0, kCropFieldMax);
    if (pos + size > range)
        pos = range - size;
    pos = clampField(pos, 0, kCropFieldMax);
}

// The size is raised to at least 64 and then trimmed to fit from pos, and the fit wins. For pos
// 1800, range 1920 and value 500 this gives 120; pos 1900 would give 20.
void setSize(int pos, int &size, int range, int value)
{
    size = std::max(clampField(value, 0, kCropFieldMax), kCropMinSize);
    if (pos + size > range)
        size = range - pos;
    size = clampField(size, 0, kCropFieldMax);
}

// A frame that still holds the crop changes nothing else. Otherwise a crop at 0 shrinks to the
// frame, a crop that fits slides back (x 500, w 1000 into range 1200 gives x 200), and a crop
// larger than the frame becomes the whole frame.
void setRange(int &pos, int &size, int &range, int value)
{
    range = std::max(clampField(value, 0, kCropFieldMax), kCropMinSize);
    if (pos + size <= range)
        return;
    if (pos == 0) {
        size = range;
    } else if (size <= range) {
        pos = range - size;
    } else {
        size = range;
        pos = 0;
    }
}

int scaled(int v, int to, int from)
{
    // Multiplies in 64 bits before dividing and truncates; the caller keeps from non-zero. For
    // example, scaled(960, 3840, 1920) is 1920.
    return int(qint64(v) * to / from);
}

} // namespace

void setCropX(Crop &c, int value) { setPos(c.x, c.w, c.rangeW, value); }
void setCropY(Crop &c, int value) { setPos(c.y, c.h, c.rangeH, value); }
void setCropW(Crop &c, int value) { setSize(c.x, c.w, c.rangeW, value); }
void setCropH(Crop &c, int value) { setSize(c.y, c.h, c.rangeH, value); }
void setCropRangeW(Crop &c, int value) { setRange(c.x, c.w, c.rangeW, value); }
void setCropRangeH(Crop &c, int value) { setRange(c.y, c.h, c.rangeH, value); }

bool matchCropToSignal(Crop &c, int signalW, int signalH)
{
    if (signalW <= 0 || signalH <= 0)
        return false;
    // Capping the signal first keeps the new frame within the 0-9999 the edits take.
    signalW = std::min(signalW, kCropFieldMax);
    signalH = std::min(signalH, kCropFieldMax);
    if (c.rangeW <= 0 || c.rangeH <= 0) {
        // A frame of no size cannot be scaled: the crop becomes the whole signal.
        c = Crop{0, 0, signalW, signalH, signalW, signalH};
        return true;
    }
    // A crop at x 480, w 960 in a 1920 frame, matched to a 3840 signal, becomes x 960, w 1920.
    c.x = scaled(c.x, signalW, c.rangeW);
    c.y = scaled(c.y, signalH, c.rangeH);
    c.w = std::min(scaled(c.w, signalW, c.rangeW), signalW);
    c.h = std::min(scaled(c.h, signalH, c.rangeH), signalH);
    c.x = clampField(c.x, 0, kCropFieldMax);
    c.y = clampField(c.y, 0, kCropFieldMax);
    c.rangeW = signalW;
    c.rangeH = signalH;
    return true;
}

Crop cropOf(const M_InputCropCfg &cfg, int area, int sub)
{
    Crop c;
    // An area or sub-source out of range returns an all-zero crop.
    if (area < 0 || area >= kHalfCount || sub < 0 || sub >= kSubSourceCount)
        return c;
    c.x = cfg.CROPHS[area][sub];
    c.y = cfg.CROPVS[area][sub];
    c.w = cfg.CROPHACT[area][sub];
    c.h = cfg.CROPVACT[area][sub];
    c.rangeW = cfg.CROPEXT1[area][sub];
    c.rangeH = cfg.CROPEXT2[area][sub];
    return c;
}

void storeCrop(M_InputCropCfg &cfg, int area, int sub, const Crop &c)
{
    if (area < 0 || area >= kHalfCount || sub < 0 || sub >= kSubSourceCount)
        return;
    // Clamping before the uint16_t cast keeps a negative value from wrapping to a large one.
    cfg.CROPHS[area][sub] = uint16_t(clampField(c.x, 0, kCropFieldMax));
    cfg.CROPVS[area][sub] = uint16_t(clampField(c.y, 0, kCropFieldMax));
    cfg.CROPHACT[area][sub] = uint16_t(clampField(c.w, 0, kCropFieldMax));
    cfg.CROPVACT[area][sub] = uint16_t(clampField(c.h, 0, kCropFieldMax));
    cfg.CROPEXT1[area][sub] = uint16_t(clampField(c.rangeW, 0, kCropFieldMax));
    cfg.CROPEXT2[area][sub] = uint16_t(clampField(c.rangeH, 0, kCropFieldMax));
}

// ---- EDID corrections --------------------------------------------------

EdidLimits edidLimits(int type, int chnlId)
{
    EdidLimits l;
    // chnlId 2 doubles the clock. HDMI is then capped at 4088 wide and other types at 8192; on
    // other channels HDMI and DP are capped at 3840.
    if (chnlId == 2) {
        l.pixelClock = 594000000.0;
        l.maxWidth = type == INPUT_HDMI ? 4088 : 8192;
    } else {
        l.pixelClock = 297000000.0;
        l.maxWidth = (type == INPUT_HDMI || type == INPUT_DP) ? 3840 : 8192;
    }
    return l;
}

namespace {

// The largest total (active + blanking) the clock allows along one axis,
// or -1 when the other axis or the rate give nothing to divide by.
long long maxTotal(double budget, double otherTotal, double fps)
{
    const double denominator = otherTotal * fps;
    // The negated test also rejects NaN. A 297 MHz clock with a 1125-line total at 60 fps gives
    // 297e6 / 67500, a total of 4400.
    if (!(denominator > 0) || !std::isfinite(denominator))
        return -1;
    return static_cast<long long>(budget / denominator);
}

} // namespace

int correctEdidHact(const EdidTiming &t, const EdidLimits &l)
{
    long long v = t.hact;
    const long long limit = maxTotal(l.pixelClock, double(t.vact) + t.vblank, t.fps);
    // For 3840 active, 280 blanking, 2160+45 lines and 60 fps at 297 MHz, the limit is 2244, so
    // hact drops to 1964.
    if (limit >= 0 && v + t.hblank > limit)
        v = limit - t.hblank;
    v = std::max<long long>(v, kEdidMinActive);
    // The width cap comes after the 320 floor, so the cap wins.
    v = std::min<long long>(v, l.maxWidth);
    return int(v);
}

int correctEdidVact(const EdidTiming &t, const EdidLimits &l)
{
    long long v = t.vact;
    const long long limit = maxTotal(l.pixelClock, double(t.hact) + t.hblank, t.fps);
    if (limit >= 0 && v + t.vblank > limit)
        v = limit - t.vblank;
    // Here the 2176 height cap comes before the 320 floor, so the floor wins. A height of 2160
    // that fits the clock is kept as it is.
    v = std::min<long long>(v, kEdidMaxHeight);
    v = std::max<long long>(v, kEdidMinActive);
    return int(v);
}

double correctEdidFps(const EdidTiming &t, const EdidLimits &l)
{
    const double frame = (double(t.hact) + t.hblank) * (double(t.vact) + t.vblank);
    // A frame of no size puts no clock bound on the rate.
    const double clockMax = frame > 0 ? l.pixelClock / frame : std::numeric_limits<double>::infinity();
    double fps = std::isfinite(t.fps) ? t.fps : kEdidFpsMin;
    fps = std::max(fps, kEdidFpsMin);
    // Applied last, the clock bound can pull the rate below 23. For 2200 by 1125 totals at 297 MHz
    // the bound is 120, so 144 becomes 120.
    fps = std::min(fps, std::min(clockMax, kEdidFpsMax));
    return fps;
}

int correctEdidHblank(int value) { return clampField(value, kEdidHblankMin, kEdidHblankMax); }
int correctEdidVblank(int value) { return clampField(value, kEdidVblankMin, kEdidVblankMax); }

QString fpsText(double fps)
{
    // Six significant digits, so 59.94005994 shows as "59.9401".
    return QString::number(fps, 'g', 6);
}

} // namespace InputRules
