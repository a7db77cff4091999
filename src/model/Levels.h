// Ranges of the processor's system-wide levels, shared by the pages and
// q7ctl.
#pragma once

// The overall brightness level (BRIGHTLEVEL) runs from 0 to this; the
// PICTURE page shows the top level as "OFF" (no brightness adjustment).
constexpr int kBrightLevelMax = 17;
// Test patterns run from 1 to this; 0 turns the test pattern off (the MISC.
// page's slider).
constexpr int kTestPatternMax = 111;
