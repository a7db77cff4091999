// Thread sanitizer: Qt's own threads (Qt Test's watchdog) and its queued
// signals synchronise inside the uninstrumented Qt library, out of the
// sanitizer's sight. Accesses made by Qt's code are not tracked here; races
// in the console's code are still reported.
extern "C" const char *__tsan_default_suppressions()
{
    return "called_from_lib:libQt5Core.so.5\n"
           "race:QWaitCondition::~QWaitCondition\n"
           "race:QTest::qRun\n";
}
