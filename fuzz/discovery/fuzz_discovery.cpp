// Feeds discovery frames built around the fuzzer's bytes to the engine: each
// record is a selector byte (code 0x8080 / 0x8081 / 0x8100, and whether the
// report step runs after it) and 32 payload bytes. After each input the
// report step runs once more and the machine list must hold distinct
// addresses.
//
// Every input starts from the same engine: no machine, no queued frame, no
// posted event, the broadcast channel pointed at the broadcast address.
//
// The engine works inside a private network namespace with one adapter
// (192.168.1.5/24 on a veth pair whose other end has no address), so that its
// broadcasts and the searches it sends to announcers go nowhere. The adapter
// does no ARP: a datagram to an unknown neighbour leaves at once instead of
// waiting (and piling up) for an answer that never comes. Where no namespace
// can be made, the adapter stays unbound and no socket is opened: the answers
// are still parsed, but every entry is dropped for want of a local address.
#include "../common/FuzzEngine.h"
#include "../common/FuzzSupport.h"
#include "protocol/MiddleHandler.h"

#include <QCoreApplication>
#include <QSet>

#include <sched.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool g_bound = false;

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

QByteArray frame(uint16_t code, const uint8_t *payload)
{
    QByteArray f(39, char(0x55));
    const uint8_t head[6] = {0xED, 0xCB, 0x28, 0x38, uint8_t(code & 0xFF), uint8_t(code >> 8)};
    std::memcpy(f.data(), head, 6);
    std::memcpy(f.data() + 6, payload, 32);
    uint8_t sum = 0;
    for (int i = 0; i < 38; ++i)
        sum = uint8_t(sum + uint8_t(f[i]));
    f[38] = char(sum);
    return f;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    qInstallMessageHandler(quiet);
    if (unshare(CLONE_NEWNET) == 0
        && std::system("ip link set lo up && ip link add d0 type veth peer name d0p"
                       " && ip addr add 192.168.1.5/24 dev d0 && ip link set d0p up"
                       " && ip link set d0 arp off && ip link set d0 up") == 0) {
        g_bound = GetMiddleHandler()->beginSearch(QStringLiteral("192.168.1.5"), 61215);
    }
    if (!g_bound)
        std::fprintf(stderr, "fuzz_discovery: no private network; answers are parsed but not kept\n");
    GetMiddleHandler();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::countInput();
    FuzzEngine::startOver();
    MiddleHandler *handler = GetMiddleHandler();
    static const uint16_t codes[4] = {0x8080, 0x8081, 0x8100, 0x8080};
    constexpr size_t kRecord = 33;
    for (size_t at = 0; at + kRecord <= size && at < 40 * kRecord; at += kRecord) {
        const uint8_t selector = data[at];
        handler->On_ReadData(frame(codes[selector & 3], data + at + 1),
                             QStringLiteral("192.168.1.77"));
        if (selector & 4)
            handler->On_InquireTimer();
    }
    // The tail, shorter than a record, goes in as a raw datagram.
    const size_t tail = size % kRecord;
    if (tail)
        handler->On_ReadData(QByteArray(reinterpret_cast<const char *>(data + size - tail), int(tail)),
                             QStringLiteral("192.168.1.78"));
    handler->On_InquireTimer();

    QSet<QString> seen;
    for (const MachineEntry &entry : handler->machineList()) {
        if (seen.contains(entry.IP)) {
            std::fprintf(stderr, "two entries share %s after the report step\n", qPrintable(entry.IP));
            std::abort();
        }
        seen.insert(entry.IP);
    }
    FuzzEngine::startOver();
    return 0;
}
