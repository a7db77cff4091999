// The layer panel's logo switch and the rules it keeps: a logo must have
// been captured or loaded for the working mode, fit the output and the
// layer's limits in the switcher mode, follow the main layer in the backup
// mode and take the resources of a rotated layer in the mosaic mode.
#include "layout/LayerSettingDlg.h"
#include "ui_LayerSettingDlg.h"

#include "layout/TSR_OpSetDlg.h"
#include "model/LayerRules.h"

using namespace LayerRules;

namespace {

bool logoStored(const M_LogoCfg &logo)
{
    // 3: a captured logo is kept; 6: a logo is loaded.
    return logo.logoPhase == 3 || logo.logoPhase == 6;
}

} // namespace

void LayerSettingDlg::on_LOGOOnOffBtn_clicked(bool on) { logoOnOff(on); }

void LayerSettingDlg::logoOnOff(bool on)
{
    MData *d = machine();
    if (!d)
        return;
    M_LayerCfg *l = current(*d);
    if (!l)
        return;
    const int layer = m_currentLayer;
    const M_LogoCfg &logo = d->M_LogoCfg;
    if (on) {
        if (!logoStored(logo)) {
            ui->LOGOOnOffBtn->setChecked(false);
            showMessage(tr("Tips"), tr("LOGO Is Not Exist"));
            return;
        }
        if (logo.logoMode != d->SYSTEMWORK) {
            ui->LOGOOnOffBtn->setChecked(false);
            showMessage(tr("Tips"), tr("Current Work Mode LOGO Is Not Exist"));
            return;
        }
    }
    const int lw = logo.logoWidth, lh = logo.logoHeight;
    switch (d->SYSTEMWORK) {
    case SWITCHER_MODE: {
        if (on) {
            const M_OPResoCfg &reso = d->M_OutputData.M_OPResoCfg;
            if (lw > reso.HACT || lh > reso.VACT) {
                ui->LOGOOnOffBtn->setChecked(false);
                showMessage(tr("Cannot Open Logo"), tr("Logo Size Exceed Output Resolution."));
                return;
            }
            const QRect limit = TSR_OpSetDlg::layerLimitRect(*d, layer);
            if (limit.isValid() && (lw > limit.width() || lh > limit.height())) {
                ui->LOGOOnOffBtn->setChecked(false);
                showMessage(tr("Cannot Open Logo"), tr("Logo Size Exceed Layer Restrict Size."));
                return;
            }
            // Sums taken wide: a layer placed far out must not wrap round.
            bool moved = false;
            if (static_cast<long long>(l->LAYERHS) + lw > reso.HACT) {
                l->LAYERHS = reso.HACT - lw;
                moved = true;
            }
            if (static_cast<long long>(l->LAYERVS) + lh > reso.VACT) {
                l->LAYERVS = reso.VACT - lh;
                moved = true;
            }
            l->LAYERLOGOW = uint32_t(lw);
            l->LAYERLOGOH = uint32_t(lh);
            if (moved)
                sendLayer(l, 3, layer);
        }
        l->LAYERLOGOONOFF = on ? 1 : 0;
        emit sigLayerLogoOnOff(l, layer);
        emit sigLayerPosChange(l, layer);
        sendLayer(l, 2, layer);
        break;
    }
    case BACKUP_MODE: {
        for (int k = 0; k < kBackupLayers; ++k) {
            M_LayerCfg &t = d->M_BackupLayerCfg.M_LayerCfg[k];
            if (&t != l && t.LAYERBMAIN != 1)
                continue;
            t.LAYERLOGOONOFF = on ? 1 : 0;
            if (on) {
                t.LAYERLOGOW = uint32_t(lw);
                t.LAYERLOGOH = uint32_t(lh);
            }
            emit sigLayerPosChange(&t, k);
        }
        emit sigLayerLogoOnOff(l, layer);
        sendLayer(l, 2, layer);
        break;
    }
    case MOSAIC_MODE: {
        l->LAYERLOGOONOFF = on ? 1 : 0;
        if (on) {
            l->LAYERLOGOW = uint32_t(lw);
            l->LAYERLOGOH = uint32_t(lh);
        }
        emit sigLayerLogoOnOff(l, layer);
        if (!resourceOk(*d, layer, layerRect(*l)))
            parkLayer(*d, layer);
        if (on) {
            l->LAYERROTATION = ROTATION_NONE;
            sendLayer(l, 5, layer);
            emit sigLayerRotationSet(layer, ROTATION_NONE);
        }
        emit sigLayerPosChange(l, layer);
        sendLayer(l, 2, layer);
        break;
    }
    default:
        return;
    }
    refresh();
}
