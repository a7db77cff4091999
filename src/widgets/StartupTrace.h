// Where the console's start-up time and memory go.
//
// With the environment variable Q7_STARTUP_TRACE set, every step of the
// start writes one line to standard error: the time since the start, the
// time the step took, the processor time the process has used so far (all
// threads; on a busy machine a steadier figure than the clock) and the
// resident memory after it. Q7_STARTUP_TRACE=1
// counts from the first step (the start of main); a larger number is taken
// as the CLOCK_MONOTONIC time in nanoseconds at which the caller started
// the process (bench_startup passes it), so the times then include loading
// the program and its libraries. The first paint of the main window ends
// the trace:
//
//   startup:    212.4 ms  (+   48.1)  cpu   180.2 ms  rss   61.2 MB  layout page
//   startup:    771.0 ms  (+    3.2)  cpu   690.5 ms  rss   84.9 MB  first paint
//
// Without the variable every call returns at once.
#pragma once

namespace StartupTrace {

bool enabled();
// One line for a step that has just ended.
void mark(const char *step);
// Called from the main window's paint event: the first call writes the line
// "first paint" once the frame being painted is complete (after the
// children's paint events and the flush to the display). Later calls do
// nothing.
void framePainted();

} // namespace StartupTrace
