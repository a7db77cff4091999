// Values no processor should report, shared by the hostile-answer suites.
#pragma once

#include "model/MData.h"

namespace hostile {

// An output mode and resolution id outside their lists, and a timing no
// output can run: no rate, no height, a width of 65535, sync and back
// porch wider than any total, V Sync 0 with Vbp 65534 against V tot 65535.
inline void impossibleTiming(MData &d, int outputMode, int resolutionId)
{
    d.M_OutputData.OUTPUTMODE = outputMode;
    M_OPResoCfg &r = d.M_OutputData.M_OPResoCfg;
    r.RESOID = resolutionId;
    r.HACT = 65535;
    r.VACT = 0;
    r.FPS = 0;
    r.HTOTL = 0;
    r.HSYNC = 65535;
    r.HBP = 65535;
    r.VTOTL = 65535;
    r.VSYNC = 0;
    r.VBP = 65534;
}

} // namespace hostile
