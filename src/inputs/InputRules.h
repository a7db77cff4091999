// The rules of the input page and its dialogs, free of widgets: source
// labels, signal texts, tile source codes and tile validity, the input drag
// record, and the corrections of the crop and EDID fields.
#pragma once

#include "model/MData.h"

#include <QByteArray>
#include <QString>

namespace InputRules {

// ---- Names and texts ---------------------------------------------------

// "VGA", "DVI", "HDMI", "SDI", "DP"; empty for any other value.
QString typeName(int type);
// The name of a type as the page shows it: typeName, or "Unknown (n)" for
// a type the console does not know.
QString typeText(int type);
bool isKnownType(int type);
// "Input %d:%s %s": number, type text and "2.0"/"1.2" for a wide HDMI/DP
// sub-source (the label ends in a blank otherwise).
QString sourceLabel(int input, int type, int chnlId);
// The active sub-source of an input, or -1 when the processor reported one
// outside the port's range.
int activeSub(const MData &d, int input);
// Signal text of (input, sub-source): "NO SIGNAL", "%d x %d" (both halves'
// widths added) or "%d i".
QString signalText(const M_InputSignal &s, int sub);
// Both width and height of (half, sub-source) non-zero.
bool hasSignal(const M_InputSignal &s, int half, int sub);

// ---- Tiles -------------------------------------------------------------

constexpr int kNoCode = 255;  // an empty tile slot
// Tile source codes: 0-3 inputs 1-4 whole, 4/5 input 5 left/right,
// 6/7 input 6 left/right; 8 and above mean none.
bool codeToMember(int code, int *input, int *half);
int memberToCode(int input, int half);  // kNoCode for an input the tiles cannot hold
// The label of a tile selector button of code 0-7.
QString selectorText(int code);
// Whether n members with these codes make a usable tile in the current
// working mode (each resolved through its input's active sub-source).
bool isTileSelectionValid(const MData &d, int n, const int codes[4]);

// ---- Input drag record ("INFO") ----------------------------------------

constexpr int kDragRecordSize = 20;
inline const char *dragFormat() { return "INFO"; }
QByteArray dragRecord(int cell, int activeSub, bool rightHalf, bool split, int type);
// Label a tile sub-cell takes when such a record is dropped on it; empty
// when the record is short or names no input (a tile, or garbage).
QString dropLabel(const QByteArray &record);

// ---- Crop corrections --------------------------------------------------
// Every field stays within 0-9999, the range of the edits.

struct Crop {
    int x = 0, y = 0, w = 0, h = 0;  // crop rectangle
    int rangeW = 0, rangeH = 0;      // the frame it is expressed in
};
constexpr int kCropFieldMax = 9999;
constexpr int kCropMinSize = 64;

void setCropX(Crop &c, int value);
void setCropY(Crop &c, int value);
void setCropW(Crop &c, int value);
void setCropH(Crop &c, int value);
void setCropRangeW(Crop &c, int value);
void setCropRangeH(Crop &c, int value);
// Scales the crop from its frame onto a signal of w x h. False (crop left
// as it was) when the signal has no size.
bool matchCropToSignal(Crop &c, int signalW, int signalH);

Crop cropOf(const M_InputCropCfg &cfg, int area, int sub);
void storeCrop(M_InputCropCfg &cfg, int area, int sub, const Crop &c);

// ---- EDID corrections --------------------------------------------------

struct EdidLimits {
    double pixelClock = 297000000.0;  // pixels per second the connector carries
    int maxWidth = 8192;
};
EdidLimits edidLimits(int type, int chnlId);

struct EdidTiming {
    int hact = 0, vact = 0;
    double fps = 0;
    int hblank = 0, vblank = 0;  // what the corrections assume
};
constexpr int kEdidMinActive = 320;
constexpr int kEdidMaxHeight = 2176;
constexpr int kEdidHblankMin = 32, kEdidHblankMax = 960;
constexpr int kEdidVblankMin = 8, kEdidVblankMax = 512;
constexpr double kEdidFpsMin = 23, kEdidFpsMax = 121;
constexpr int kEdidEstimatedHblank = 280, kEdidEstimatedVblank = 45;

// Each returns the corrected value of its field for timing t (which holds
// the value the operator typed in that field).
int correctEdidHact(const EdidTiming &t, const EdidLimits &l);
int correctEdidVact(const EdidTiming &t, const EdidLimits &l);
double correctEdidFps(const EdidTiming &t, const EdidLimits &l);
int correctEdidHblank(int value);
int correctEdidVblank(int value);
// Up to six significant digits, as the FPS field shows it.
QString fpsText(double fps);

} // namespace InputRules
