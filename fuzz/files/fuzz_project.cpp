// Feeds arbitrary bytes to the project reader, in memory, and checks that
// whatever it read survives our own writer and reader unchanged: the model
// written, read back and written again gives the same document.
#include "../common/FuzzSupport.h"
#include "files/ProjectFile.h"
#include "model/MData.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::countInput();
    static bool once = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)once;

    MData model;
    ProjectFile::fromBytes(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)), model);

    const QByteArray written = ProjectFile::toBytes(model);
    if (written.isEmpty())
        abort();
    MData again;
    again.BRIGHTLEVEL = model.BRIGHTLEVEL + 1;  // must be overwritten by the read
    ProjectFile::fromBytes(written, again);
    if (ProjectFile::toBytes(again) != written)
        abort();
    return 0;
}
