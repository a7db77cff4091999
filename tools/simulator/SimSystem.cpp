// The processor's system duties beyond the configuration record: the
// factory reset and the rebuild of the test patterns, both of which take
// the processor a while and report their progress as they go.
#include "SimDevice.h"

using simwire::Payload;
using simwire::shortFrame;

namespace {

// How long the simulated processor works on each job.
constexpr int kResetMs = 1500;
constexpr int kRebuildStepMs = 150;

// Answer 0x05F1 [0] 0: the factory reset, [1] 0 started, 1 done.
QByteArray resetAnswer(int result)
{
    Payload r;
    r[0] = 0;
    r[1] = uint8_t(result);
    return shortFrame(simwire::ResetAnswer, r);
}

// Answer 0x05F1 [0] 1: the test patterns. Ready (state 1) with the pattern
// shown, or a rebuild at percent ([1] 0, [2] 1).
QByteArray patternAnswer(bool rebuilding, int value)
{
    Payload r;
    r[0] = 1;
    r[1] = rebuilding ? 0 : 1;
    r[2] = rebuilding ? 1 : 0;
    r[3] = uint8_t(value);
    return shortFrame(simwire::ResetAnswer, r);
}

}  // namespace

QByteArray SimDevice::testPatternAnswer() const
{
    return patternAnswer(false, testPattern);
}

SimOutcome SimDevice::applyReset(const Payload &p)
{
    SimOutcome o;
    switch (p[0]) {
    case 0:
        // Started at once; done a while later, when the processor reports
        // its whole factory configuration.
        o.answers << resetAnswer(0);
        o.later.append({kResetMs, [](SimDevice &dev) {
                             dev.m_data = dev.m_factory;
                             dev.m_presetSnapshots.clear();
                             dev.testPattern = 0;
                             QList<QByteArray> out{resetAnswer(1)};
                             out << dev.inquiryStream() << endMarker();
                             return out;
                         }});
        o.note = "factory reset started";
        break;
    case 1:
        o.answers << patternAnswer(true, 0);
        for (int percent : {30, 60, 100}) {
            o.later.append({kRebuildStepMs * percent / 30, [percent](SimDevice &dev) {
                                QList<QByteArray> out{patternAnswer(true, percent)};
                                if (percent == 100)
                                    out << dev.testPatternAnswer();
                                return out;
                            }});
        }
        o.note = "test pattern rebuild started";
        break;
    default:
        o.note = QString("reset kind %1 unknown").arg(p[0]);
        break;
    }
    return o;
}
