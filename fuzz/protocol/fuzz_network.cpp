// Feeds arbitrary datagrams to the engine as if they came from the selected
// processor: the frame scan, batches and every answer decoder run on them.
//
// The first byte chooses the shape of the rest:
//   even: the bytes are the datagram as received;
//   odd:  the bytes are records of 34 bytes (code, 32 payload bytes) that are
//         wrapped into short frames with a correct checksum, and, when bit 1
//         is set, packed into one batch frame - so the decoders see payloads
//         of the fuzzer's choosing without it having to find checksums.
//
// Every input starts from the same engine (FuzzEngine.h): the two machines
// below with fresh models, an empty send queue (its sender stopped, so
// nothing is ever sent) and no posted event. No socket is opened.
#include "../common/FuzzEngine.h"
#include "../common/FuzzSupport.h"
#include "protocol/Framing.h"
#include "protocol/MiddleHandler.h"
#include "protocol/SendQueue.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

const QString kSelected = QStringLiteral("10.0.0.5");
const QString kOther = QStringLiteral("10.0.0.6");

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

QByteArray wrap(const uint8_t *data, size_t size, bool asBatch)
{
    QByteArray shorts;
    for (size_t at = 0; at + 34 <= size && shorts.size() < 34 * 39; at += 34) {
        uint8_t frame[Framing::kShortFrameSize];
        Framing::buildShortFrame(frame, Framing::readU16(data + at), data + at + 2);
        shorts.append(reinterpret_cast<const char *>(frame), sizeof frame);
    }
    if (!asBatch)
        return shorts;
    uint8_t payload[Framing::kLongPayloadSize];
    std::memset(payload, Framing::kFiller, sizeof payload);
    std::memcpy(payload, shorts.constData(), size_t(shorts.size()));
    static uint8_t frame[Framing::kLongFrameSize];
    // The count is the fuzzer's too: it may claim more frames than there are.
    const uint8_t count = size > 0 ? data[0] : 0;
    Framing::buildLongFrame(frame, Framing::kBatchCode, payload, count);
    return QByteArray(reinterpret_cast<const char *>(frame), sizeof frame);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    // Nothing is sent: the fuzzer only exercises what comes in.
    GetMiddleHandler()->sendQueue()->stopSender();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::countInput();
    if (size == 0)
        return 0;
    MiddleHandler *engine = GetMiddleHandler();
    FuzzEngine::startOver();
    MachineEntry selected;
    selected.IP = kSelected;
    selected.selected = true;
    MachineEntry other;
    other.IP = kOther;
    engine->machineList() << selected << other;
    const uint8_t shape = data[0];
    ++data;
    --size;
    QByteArray datagram = (shape & 1) ? wrap(data, size, shape & 2)
                                      : QByteArray(reinterpret_cast<const char *>(data), int(std::min<size_t>(size, 65536)));
    // Answers from the selected machine, then the same from a known machine
    // that is not selected (no refresh signals, model still decoded).
    engine->On_ReadData(datagram, kSelected);
    if (shape & 4)
        engine->On_ReadData(datagram, kOther);
    FuzzEngine::startOver();
    return 0;
}
