// The engine's targets run every input on the same engine as new.
//
// startOver() forgets the machines, models and queued frames, and drops
// every event posted to the (never running) event loop: a queued signal, a
// datagram a receive thread handed over. A target calls it before an input,
// so that no input depends on an earlier one, and after it, so that what an
// input allocated is freed within it: libFuzzer runs an input that ends with
// more blocks than it started with once more to look for a leak, and a run
// whose machine list outlived it cost twice the time.
#pragma once

#include "protocol/MiddleHandler.h"

#include <QCoreApplication>

namespace FuzzEngine {

inline void startOver()
{
    GetMiddleHandler()->resetState();
    QCoreApplication::removePostedEvents(nullptr);
}

} // namespace FuzzEngine
