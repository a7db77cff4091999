// Thread sanitizer: Qt's own threads and its event queue synchronise
// through futex-based mutexes inside the uninstrumented Qt library, which
// the sanitizer cannot see. Without help it then reports the hand-over of
// every queued signal (an event allocated on a receive thread, delivered on
// the GUI thread) and Qt Test's watchdog thread as races. Accesses made by
// Qt's own code are therefore not tracked in these test programs; races in
// our code are still reported.
extern "C" const char *__tsan_default_suppressions()
{
    return "called_from_lib:libQt5Core.so.5\n"
           "race:QWaitCondition::~QWaitCondition\n"
           "race:QTest::qRun\n";
}
