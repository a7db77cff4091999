// Thread sanitizer: Qt's own threads synchronise through futex-based
// mutexes inside the uninstrumented Qt libraries, which the sanitizer cannot
// see. The reports it then makes about Qt Test's watchdog thread (a wait
// condition destroyed after the watchdog ended) are not races; they are
// suppressed here, for these test programs only. Races in our code are
// still reported.
extern "C" const char *__tsan_default_suppressions()
{
    return "race:QWaitCondition::~QWaitCondition\n"
           "race:QTest::qRun\n";
}
