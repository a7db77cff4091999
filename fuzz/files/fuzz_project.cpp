// Feeds arbitrary bytes to the project reader as a file and checks that a
// file it accepted can be written and read back to the same values.
#include "files/ProjectFile.h"
#include "model/MData.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QString projectPath()
{
    static QTemporaryDir dir;
    return dir.path() + "/fuzz.MPrj";
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)once;

    const QString path = projectPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    MData model;
    if (!ProjectFile::open(path, model))
        return 0;

    // What was read must survive our own writer and reader unchanged.
    if (!ProjectFile::save(path, model))
        abort();
    MData again;
    again.BRIGHTLEVEL = model.BRIGHTLEVEL + 1;
    if (!ProjectFile::open(path, again))
        abort();
    if (again.BRIGHTLEVEL != model.BRIGHTLEVEL || again.GAMMAVALUE != model.GAMMAVALUE
        || again.M_MosaicLayerCfg.M_LayerCfg[3].LAYERVACT != model.M_MosaicLayerCfg.M_LayerCfg[3].LAYERVACT
        || again.M_OutputData.M_OPDisplayCfg[5].OUTPUTMOSAICVS
               != model.M_OutputData.M_OPDisplayCfg[5].OUTPUTMOSAICVS
        || again.M_TaskCfg[19].TASKPRIED != model.M_TaskCfg[19].TASKPRIED)
        abort();
    return 0;
}
