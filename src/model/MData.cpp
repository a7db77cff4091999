/*
 * Maps a working mode, group and layer index to the matching record in one of the three layer sets
 * of an MData. One template does the bounds checks for every record kind, and thin wrappers pick
 * which arrays to pass it. A mode other than the three listed, or an index outside the set, gives
 * nullptr, so callers check the result before writing through it.
 */
#include "model/MData.h"

namespace {

template <typename Record>
Record *recordOf(Record (&mosaic)[kMosaicLayers], Record (&sw)[kSwitchGroups][kSwitchLayers],
                 Record (&backup)[kBackupLayers], int workMode, int group, int layer)
{
    // The group is checked and used only in switcher mode. Mosaic and backup ignore it, so group 5
    // with mosaic layer 1 still returns mosaic[1].
    switch (workMode) {
    case MOSAIC_MODE:
        return (layer >= 0 && layer < kMosaicLayers) ? &mosaic[layer] : nullptr;
    case SWITCHER_MODE:
        if (group < 0 || group >= kSwitchGroups || layer < 0 || layer >= kSwitchLayers)
            return nullptr;
        return &sw[group][layer];
    case BACKUP_MODE:
        return (layer >= 0 && layer < kBackupLayers) ? &backup[layer] : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

M_LayerCfg *layerOf(MData &d, int workMode, int group, int layer)
{
    return recordOf(d.M_MosaicLayerCfg.M_LayerCfg, d.M_SwitchLayerCfg.M_LayerCfg,
                    d.M_BackupLayerCfg.M_LayerCfg, workMode, group, layer);
}

M_LayerZoomCfg *layerZoomOf(MData &d, int workMode, int group, int layer)
{
    return recordOf(d.M_MosaicLayerCfg.M_LayerZoomCfg, d.M_SwitchLayerCfg.M_LayerZoomCfg,
                    d.M_BackupLayerCfg.M_LayerZoomCfg, workMode, group, layer);
}

M_ChromaKeyCfg *chromaKeyOf(MData &d, int workMode, int group, int layer)
{
    return recordOf(d.M_MosaicLayerCfg.M_ChromaKeyCfg, d.M_SwitchLayerCfg.M_ChromaKeyCfg,
                    d.M_BackupLayerCfg.M_ChromaKeyCfg, workMode, group, layer);
}

M_PictureCfg *pictureOf(MData &d, int workMode, int group, int layer)
{
    return recordOf(d.M_MosaicLayerCfg.M_PictureCfg, d.M_SwitchLayerCfg.M_PictureCfg,
                    d.M_BackupLayerCfg.M_PictureCfg, workMode, group, layer);
}

uint8_t *durationTimeOf(MData &d, int workMode)
{
    switch (workMode) {
    case MOSAIC_MODE: return &d.M_MosaicLayerCfg.DURATIONTIME;
    case SWITCHER_MODE: return &d.M_SwitchLayerCfg.DURATIONTIME;
    case BACKUP_MODE: return &d.M_BackupLayerCfg.DURATIONTIME;
    default: return nullptr;
    }
}

// Counts the layers of one group only: the switcher's two groups are not added, so SWITCHER_MODE
// gives 3, not 6.
int layerCountOf(int workMode)
{
    switch (workMode) {
    case MOSAIC_MODE: return kMosaicLayers;
    case SWITCHER_MODE: return kSwitchLayers;
    case BACKUP_MODE: return kBackupLayers;
    default: return 0;
    }
}
