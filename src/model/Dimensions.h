// The sizes the console is built around, named once: the picture of one
// output, the ultra-high-definition threshold, the canvas grid, the machine
// cell and the main window.
#pragma once

namespace Dimensions {

// One output's picture (and a new layer's size) until the processor says otherwise.
constexpr int kOutputWidth = 1920;
constexpr int kOutputHeight = 1080;

// Ultra-high definition: an HDMI output at least this large carries one layer in switcher mode.
constexpr int kUhdWidth = 3840;
constexpr int kUhdHeight = 2160;

// Distance between two grid points of the layout canvas, in screen pixels.
constexpr int kCanvasGridStep = 40;

// A machine cell of the destination page.
constexpr int kMachineCellWidth = 240;
constexpr int kMachineCellHeight = 135;

// The main window.
constexpr int kMainWindowWidth = 1366;
constexpr int kMainWindowHeight = 768;

} // namespace Dimensions
