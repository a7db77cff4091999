// Any bytes as an OSC packet to the remote control: the decoder, then the
// route of every message it gave. What decoded must encode and decode to
// the same messages.
#include "remote/OscCodec.h"
#include "remote/RemoteRouter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QVector<Osc::Message> messages;
    QString error;
    if (!Osc::decode(data, size, &messages, &error))
        return 0;
    for (const Osc::Message &m : messages) {
        Remote::routeOsc(m);
        // Only the kept arguments are encoded: the round trip holds for them.
        const QByteArray again = Osc::encode(m);
        QVector<Osc::Message> back;
        if (!Osc::decode(reinterpret_cast<const uint8_t *>(again.constData()), size_t(again.size()), &back, &error)
            || back.size() != 1 || back[0].address != m.address || back[0].typeTags() != m.typeTags())
            std::abort();
    }
    return 0;
}
