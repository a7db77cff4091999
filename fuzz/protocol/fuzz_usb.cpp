// Feeds arbitrary USB reads to the keyboard frame scan; every byte handed
// out is read, so a frame reaching past the read is caught.
#include "../common/FuzzSupport.h"
#include "protocol/Framing.h"

#include <QtGlobal>

#include <cstdint>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
volatile unsigned g_sink = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::countInput();
    Framing::scanUsb(data, int(size), [](uint16_t code, const uint8_t *bytes, int length) {
        unsigned sum = code;
        for (int i = 0; i < length; ++i)
            sum += bytes[i];
        g_sink = sum;
    });
    return 0;
}
