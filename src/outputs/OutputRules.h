// Rules of the output side that need no widget: which output record a canvas
// cell edits, the automatic arrangement of the outputs, the resolution list
// of each output mode, and the on-the-spot corrections of a custom timing.
#pragma once

#include "model/MData.h"

#include <QList>
#include <QString>

namespace OutputRules {

// ---- Output records and canvas cells ----------------------------------------

// Whether the canvas cells stand for the HDMI records 4 and 5: in the
// switcher mode, and in the mosaic and backup modes with HDMI output.
bool cellsAreHdmiRecords(const MData &d);
// Output record edited through canvas cell `cell`.
int recordOfCell(const MData &d, int cell);
// Canvas cell that shows output record `record`.
int cellOfRecord(const MData &d, int record);

// Records [first, end) that the arrangement buttons place.
struct RecordRange {
    int first;
    int end;
};
RecordRange arrangementRange(const MData &d);

enum class Arrangement {
    Horizontal,  // side by side
    Vertical,    // one above the other
    Grid2x2,     // two by two
};

// Places the switched-on records of the range next to the first switched-on
// one, which keeps its place, and returns the records that were moved, in
// order. Only the mosaic rectangles change. When a new place would leave the
// canvas range (CanvasBounds), nothing changes, nothing is returned and
// *outOfRange is set.
QList<int> arrange(MData &d, Arrangement how, bool *outOfRange = nullptr);

// ---- Output resolutions ---------------------------------------------------------

constexpr int kCustomResolution = 27;
constexpr int kDviDefaultResolution = 10;
constexpr int kHdmiDefaultResolution = 26;
constexpr int kFirstHdmiResolution = 17;
constexpr int kDviListSize = 17;
constexpr int kHdmiListSize = 10;
constexpr int kResolutionButtons = 18;

// Label of a listed resolution (0-26); empty for the custom one and beyond.
QString resolutionLabel(int id);
// Button that stands for the custom resolution in an output mode (17 DVI, 10 HDMI).
int customButton(int outputMode);
// Resolution id of button n in an output mode (27 for the custom button, -1
// for a button the mode does not use).
int resolutionOfButton(int outputMode, int n);

// ---- Custom timing ------------------------------------------------------------

// Pixel-clock limits (pixels per second) and horizontal step of a mode.
struct ClockLimits {
    long long min;
    long long max;
    int step;
};
ClockLimits clockLimits(int outputMode);

// The custom-timing fields as the dialog holds them while they are typed.
struct CustomTiming {
    int hact = 0, vact = 0;
    double fps = 0;  // hertz
    int htot = 0, vtot = 0;
    int hsync = 0, vsync = 0;
    int hbp = 0, vbp = 0;
    bool advance = false;
    int outputMode = OUTPUT_DVI;
};

enum class TimingField {
    Hact, Vact, Fps, Htot, Vtot, Hsync, Vsync, Hbp, Vbp,
};

// Corrects the field just typed (some corrections also set a neighbour,
// e.g. the totals) so that the pixel clock stays inside the mode's limits
// and the blanking stays consistent. Where a quotient would need a zero
// frame rate or total, the clock limit is skipped and only the field's
// fixed bounds apply. Returns the fields that changed besides `which`.
QList<TimingField> correct(CustomTiming &t, TimingField which);

// Brings every field of a custom timing within the page's rules before it
// is sent: the corrections above, applied to every field in turn until
// nothing changes, then the fields' own bounds (active size, rate, totals
// of the mode, sync widths and back porches that fit inside the totals; the
// estimated totals without Advance). Values from the processor that no
// edit has touched yet are corrected the same way.
void settle(CustomTiming &t);
// The timing as the resolution record holds it, and back.
CustomTiming timingOf(const M_OPResoCfg &r, int outputMode, bool advance);
void storeTiming(M_OPResoCfg &r, const CustomTiming &t);

// Whether a resolution record holds a timing an output of that mode could
// run: rate 23-121 Hz, active size inside the mode's bounds, sync and back
// porch inside totals of at most 4600 x 4096.
bool timingPlausible(const M_OPResoCfg &r, int outputMode);
// The record sent for listed resolution `id`: the processor keeps the
// timing of a listed resolution, so beside the id goes the timing the
// console holds when it is plausible, and otherwise the listed resolution's
// active size and rate (from its label) with the estimated totals.
M_OPResoCfg listedResolutionRecord(const M_OPResoCfg &current, int id, int outputMode);

// Frame rate as the FPS field shows it: up to six significant digits.
QString fpsText(double fps);

} // namespace OutputRules
