// Output side of the simulated processor beyond single commands: how a
// working or output mode switch is confirmed.
#include "SimDevice.h"

void SimDevice::confirmModeSwitch(SimOutcome &o) const
{
    // A processor reloads everything after a mode switch and then reports
    // the whole configuration, closed by the end marker the console waits
    // for. A real one takes seconds; --switch-ms plays that.
    if (modeSwitchMs <= 0) {
        o.fullStream = true;
        return;
    }
    o.later << SimOutcome::Later{modeSwitchMs, [](SimDevice &device) {
        QList<QByteArray> frames = device.inquiryStream();
        frames << SimDevice::endMarker();
        return frames;
    }};
}
