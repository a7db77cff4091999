/*
 * Walks every field of an MData configuration and hands each one out under a flat key made of
 * record names, bracketed indexes and field names, with numbers as qint64 and texts as QString. A
 * single Walker routine, all(), defines the walk, and put() sends each pair either into a
 * QVariantMap or into a list that keeps the walk order, so map() and ordered() always produce the
 * same keys. The layer, zoom, chroma and picture helpers are shared by the mosaic, switch and
 * backup layer records. A model field that is not named in all() or a helper appears in neither
 * output.
 */
#include "model/ModelFields.h"

namespace {

// put() writes to the map whenever it is set and otherwise to the list, so a caller points exactly
// one of them at its output before calling all().
class Walker
{
public:
    // Either the map or the list in walking order is filled.
    QVariantMap *map = nullptr;
    // The list keeps the order of the walk, while the map orders its keys by QString comparison,
    // which puts "M_LayerCfg[10]" before "M_LayerCfg[2]".
    QList<QPair<QString, QVariant>> *list = nullptr;

    // If both destinations were set, only the map would receive the field.
    void put(const QString &name, const QVariant &v)
    {
        if (map)
            map->insert(name, v);
        else
            list->append({name, v});
    }
    // The qint64 parameter widens every integer field, whatever its own type in the model, so
    // every number is stored as a qint64 QVariant.
    void n(const QString &name, qint64 v) { put(name, v); }
    void t(const QString &name, const QString &v) { put(name, v); }

    // The index is appended with no dot, and callers add ".FIELD" after it: ix("M_InputSignal", 2)
    // gives "M_InputSignal[2]", and ix("PRESETVALID", 1, 3) gives "PRESETVALID[1][3]".
    static QString ix(const QString &base, int i) { return base + QStringLiteral("[%1]").arg(i); }
    static QString ix(const QString &base, int i, int j) { return base + QStringLiteral("[%1][%2]").arg(i).arg(j); }

    // p is the record path together with its index, such as "M_MosaicLayerCfg.M_LayerCfg[1]". The
    // fields follow in the order listed here, which is the order that ordered() returns.
    void layer(const QString &p, const M_LayerCfg &l)
    {
        n(p + ".LAYERONOFF", l.LAYERONOFF);
        n(p + ".LAYERHS", l.LAYERHS);
        n(p + ".LAYERVS", l.LAYERVS);
        n(p + ".LAYERHACT", l.LAYERHACT);
        n(p + ".LAYERVACT", l.LAYERVACT);
        n(p + ".LAYERLOGOW", l.LAYERLOGOW);
        n(p + ".LAYERLOGOH", l.LAYERLOGOH);
        n(p + ".LAYERGID", l.LAYERGID);
        n(p + ".LAYERAID", l.LAYERAID);
        n(p + ".LAYERROTATION", l.LAYERROTATION);
        n(p + ".LAYERALPHA", l.LAYERALPHA);
        n(p + ".LAYERTILEENABLE", l.LAYERTILEENABLE);
        n(p + ".LAYERTID", l.LAYERTID);
        n(p + ".LAYERLOGOONOFF", l.LAYERLOGOONOFF);
        n(p + ".LAYERBMAIN", l.LAYERBMAIN);
    }
    void zoom(const QString &p, const M_LayerZoomCfg &z)
    {
        n(p + ".ZOOMHS", z.ZOOMHS);
        n(p + ".ZOOMHACT", z.ZOOMHACT);
        n(p + ".ZOOMVS", z.ZOOMVS);
        n(p + ".ZOOMVACT", z.ZOOMVACT);
        n(p + ".ZOOMHRANG", z.ZOOMHRANG);
        n(p + ".ZOOMVRANG", z.ZOOMVRANG);
        n(p + ".ZOOMONOFF", z.ZOOMONOFF);
    }
    // Like layer, zoom and picture, this serves all three layer kinds, so a field added here
    // appears under the mosaic, switch and backup records at once.
    void chroma(const QString &p, const M_ChromaKeyCfg &c)
    {
        n(p + ".CHROMAMINR", c.CHROMAMINR);
        n(p + ".CHROMAMAXR", c.CHROMAMAXR);
        n(p + ".CHROMAMING", c.CHROMAMING);
        n(p + ".CHROMAMAXG", c.CHROMAMAXG);
        n(p + ".CHROMAMINB", c.CHROMAMINB);
        n(p + ".CHROMAMAXB", c.CHROMAMAXB);
        n(p + ".CHROMAONOFF", c.CHROMAONOFF);
        n(p + ".CHROMAMODE", c.CHROMAMODE);
    }
    void picture(const QString &p, const M_PictureCfg &c)
    {
        n(p + ".BRIGHTNESS", c.BRIGHTNESS);
        n(p + ".CONTRAST", c.CONTRAST);
        n(p + ".SATURATION", c.SATURATION);
        n(p + ".COLORTEMPMODE", c.COLORTEMPMODE);
        n(p + ".COLORTEMPR", c.COLORTEMPR);
        n(p + ".COLORTEMPG", c.COLORTEMPG);
        n(p + ".COLORTEMPB", c.COLORTEMPB);
    }

    // The sections come in a fixed order: top-level values, outputs, the three layer kinds, preset
    // validity, inputs, tiles, voltages, versions, logo, tasks and, last, preset names.
    void all(const MData &d)
    {
        n("SYSTEMWORK", d.SYSTEMWORK);
        n("BRIGHTLEVEL", d.BRIGHTLEVEL);
        n("GAMMAMODE", d.GAMMAMODE);
        n("GAMMAVALUE", d.GAMMAVALUE);
        n("GENLOCK", d.GENLOCK);
        n("FREEZE", d.FREEZE);
        n("AUTOBACKUP", d.AUTOBACKUP);

        const M_OutputData &o = d.M_OutputData;
        // Output indexes are zero-based, so the key "M_OutputData.M_OPDisplayCfg[0]" holds the
        // first output.
        for (int i = 0; i < kOutputCount; ++i) {
            const QString p = ix("M_OutputData.M_OPDisplayCfg", i);
            const M_OPDisplayCfg &w = o.M_OPDisplayCfg[i];
            n(p + ".OnOff", w.OnOff);
            n(p + ".portID", w.portID);
            n(p + ".OUTPUTHS", w.OUTPUTHS);
            n(p + ".OUTPUTHACT", w.OUTPUTHACT);
            n(p + ".OUTPUTVS", w.OUTPUTVS);
            n(p + ".OUTPUTVACT", w.OUTPUTVACT);
            n(p + ".OUTPUTMOSAICHS", w.OUTPUTMOSAICHS);
            n(p + ".OUTPUTMOSAICHACT", w.OUTPUTMOSAICHACT);
            n(p + ".OUTPUTMOSAICVS", w.OUTPUTMOSAICVS);
            n(p + ".OUTPUTMOSAICVACT", w.OUTPUTMOSAICVACT);
        }
        // The resolution is a single record rather than an array, so its keys carry no index.
        const M_OPResoCfg &r = o.M_OPResoCfg;
        const QString rp = "M_OutputData.M_OPResoCfg";
        n(rp + ".RESOID", r.RESOID);
        n(rp + ".HACT", r.HACT);
        n(rp + ".VACT", r.VACT);
        n(rp + ".FPS", r.FPS);
        n(rp + ".HTOTL", r.HTOTL);
        n(rp + ".HSYNC", r.HSYNC);
        n(rp + ".HBP", r.HBP);
        n(rp + ".VTOTL", r.VTOTL);
        n(rp + ".VSYNC", r.VSYNC);
        n(rp + ".VBP", r.VBP);
        n("M_OutputData.OUTPUTMODE", o.OUTPUTMODE);
        const M_HdmiSettingCfg &h = o.M_HdmiSettingCfg;
        const QString hp = "M_OutputData.M_HdmiSettingCfg";
        n(hp + ".COLORSPACE", h.COLORSPACE);
        n(hp + ".RGBRANGE", h.RGBRANGE);
        n(hp + ".COLORDEPTH", h.COLORDEPTH);
        n(hp + ".HDRONOFF", h.HDRONOFF);
        n(hp + ".HDMIEXT1", h.HDMIEXT1);
        n(hp + ".HDMIEXT2", h.HDMIEXT2);

        const M_MosaicLayerCfg &m = d.M_MosaicLayerCfg;
        // Each layer index emits all four of its records before the next index starts, so
        // ordered() gives M_LayerCfg[0], M_LayerZoomCfg[0], M_ChromaKeyCfg[0], M_PictureCfg[0] and
        // then M_LayerCfg[1], instead of grouping by record.
        for (int i = 0; i < kMosaicLayers; ++i) {
            layer(ix("M_MosaicLayerCfg.M_LayerCfg", i), m.M_LayerCfg[i]);
            zoom(ix("M_MosaicLayerCfg.M_LayerZoomCfg", i), m.M_LayerZoomCfg[i]);
            chroma(ix("M_MosaicLayerCfg.M_ChromaKeyCfg", i), m.M_ChromaKeyCfg[i]);
            picture(ix("M_MosaicLayerCfg.M_PictureCfg", i), m.M_PictureCfg[i]);
        }
        n("M_MosaicLayerCfg.DURATIONTIME", m.DURATIONTIME);
        const M_SwitchLayerCfg &s = d.M_SwitchLayerCfg;
        // The group is the first index and the layer the second, so
        // "M_SwitchLayerCfg.M_LayerCfg[1][0]" is layer 0 of group 1.
        for (int g = 0; g < kSwitchGroups; ++g)
            for (int i = 0; i < kSwitchLayers; ++i) {
                layer(ix("M_SwitchLayerCfg.M_LayerCfg", g, i), s.M_LayerCfg[g][i]);
                zoom(ix("M_SwitchLayerCfg.M_LayerZoomCfg", g, i), s.M_LayerZoomCfg[g][i]);
                chroma(ix("M_SwitchLayerCfg.M_ChromaKeyCfg", g, i), s.M_ChromaKeyCfg[g][i]);
                picture(ix("M_SwitchLayerCfg.M_PictureCfg", g, i), s.M_PictureCfg[g][i]);
            }
        n("M_SwitchLayerCfg.DURATIONTIME", s.DURATIONTIME);
        const M_BackupLayerCfg &b = d.M_BackupLayerCfg;
        for (int i = 0; i < kBackupLayers; ++i) {
            layer(ix("M_BackupLayerCfg.M_LayerCfg", i), b.M_LayerCfg[i]);
            zoom(ix("M_BackupLayerCfg.M_LayerZoomCfg", i), b.M_LayerZoomCfg[i]);
            chroma(ix("M_BackupLayerCfg.M_ChromaKeyCfg", i), b.M_ChromaKeyCfg[i]);
            picture(ix("M_BackupLayerCfg.M_PictureCfg", i), b.M_PictureCfg[i]);
        }
        n("M_BackupLayerCfg.DURATIONTIME", b.DURATIONTIME);

        // Mode is the outer index and slot the inner one. The preset names are walked at the very
        // end, so a preset's validity and its name lie far apart in ordered().
        for (int mode = 0; mode < kPresetModes; ++mode)
            for (int k = 0; k < kPresetSlots; ++k)
                n(ix("PRESETVALID", mode, k), d.PRESETVALID[mode][k]);

        // For each input index, the port, signal, crop and EDID records are walked together, so
        // all records of one input are adjacent in ordered() even though each record type has its
        // own key prefix.
        for (int i = 0; i < kInputCount; ++i) {
            const M_InputPortCfg &pc = d.M_InputPortCfg[i];
            const QString pp = ix("M_InputPortCfg", i);
            n(pp + ".PORTNUM", pc.PORTNUM);
            n(pp + ".ACTID", pc.ACTID);
            for (int s3 = 0; s3 < kSubSourceCount; ++s3) {
                n(ix(pp + ".CHNLID", s3), pc.CHNLID[s3]);
                n(ix(pp + ".INPUTTYPE", s3), pc.INPUTTYPE[s3]);
            }
            // Written with t(), so this value is a QString and not a number.
            t(pp + ".INPUTRENAME", pc.INPUTRENAME);

            const M_InputSignal &sg = d.M_InputSignal[i];
            const M_InputCropCfg &cr = d.M_InputCropCfg[i];
            const QString sp = ix("M_InputSignal", i);
            const QString cp = ix("M_InputCropCfg", i);
            // Signal and crop share the same [h][s3] index pair, and their fields are interleaved
            // for each pair.
            for (int h = 0; h < kHalfCount; ++h)
                for (int s3 = 0; s3 < kSubSourceCount; ++s3) {
                    n(ix(sp + ".SIGHACT", h, s3), sg.SIGHACT[h][s3]);
                    n(ix(sp + ".SIGVACT", h, s3), sg.SIGVACT[h][s3]);
                    n(ix(sp + ".SIGEXT1", h, s3), sg.SIGEXT1[h][s3]);
                    n(ix(sp + ".SIGEXT2", h, s3), sg.SIGEXT2[h][s3]);
                    n(ix(sp + ".SIGINTERLACE", h, s3), sg.SIGINTERLACE[h][s3]);
                    n(ix(cp + ".CROPHS", h, s3), cr.CROPHS[h][s3]);
                    n(ix(cp + ".CROPHACT", h, s3), cr.CROPHACT[h][s3]);
                    n(ix(cp + ".CROPVS", h, s3), cr.CROPVS[h][s3]);
                    n(ix(cp + ".CROPVACT", h, s3), cr.CROPVACT[h][s3]);
                    n(ix(cp + ".CROPEXT1", h, s3), cr.CROPEXT1[h][s3]);
                    n(ix(cp + ".CROPEXT2", h, s3), cr.CROPEXT2[h][s3]);
                    n(ix(cp + ".INPTUCROPONOFF", h, s3), cr.INPTUCROPONOFF[h][s3]);
                }
            const M_InputEdid &e = d.M_InputEdid[i];
            const QString ep = ix("M_InputEdid", i);
            for (int s3 = 0; s3 < kSubSourceCount; ++s3) {
                n(ix(ep + ".EDIDHACT", s3), e.EDIDHACT[s3]);
                n(ix(ep + ".EDIDVACT", s3), e.EDIDVACT[s3]);
                n(ix(ep + ".EDIDFPS", s3), e.EDIDFPS[s3]);
                n(ix(ep + ".EDIDEXT1", s3), e.EDIDEXT1[s3]);
                n(ix(ep + ".EDIDEXT2", s3), e.EDIDEXT2[s3]);
            }
        }
        // Tiles come after all inputs. Their INPUTRENAME key has the M_InputTileCfg prefix, so it
        // never collides with the input port's INPUTRENAME.
        for (int tl = 0; tl < kTileCount; ++tl) {
            const M_InputTileCfg &tc = d.M_InputTileCfg[tl];
            const QString tp = ix("M_InputTileCfg", tl);
            n(tp + ".TILENUM", tc.TILENUM);
            for (int k = 0; k < kTileMembers; ++k) {
                n(ix(tp + ".TILEINPUT", k), tc.TILEINPUT[k]);
                n(ix(tp + ".TILEHALF", k), tc.TILEHALF[k]);
            }
            t(tp + ".INPUTRENAME", tc.INPUTRENAME);
        }

        // The nominal and measured values alternate for each index.
        for (int k = 0; k < kVoltageCount; ++k) {
            n(ix("M_ElectricInfo.nominal", k), d.M_ElectricInfo.nominal[k]);
            n(ix("M_ElectricInfo.measured", k), d.M_ElectricInfo.measured[k]);
        }
        const M_VersionInfo &v = d.M_VersionInfo;
        // These version records are nested inside M_VersionInfo, so their keys have three
        // dot-separated segments.
        n("M_VersionInfo.mainBoard.version1", v.mainBoard.version1);
        n("M_VersionInfo.mainBoard.version2", v.mainBoard.version2);
        t("M_VersionInfo.mainBoard.text", v.mainBoard.text);
        n("M_VersionInfo.uiBoard.version1", v.uiBoard.version1);
        n("M_VersionInfo.uiBoard.version2", v.uiBoard.version2);
        t("M_VersionInfo.uiBoard.text", v.uiBoard.text);
        n("M_VersionInfo.ethBoard", v.ethBoard);

        const M_LogoCfg &lg = d.M_LogoCfg;
        n("M_LogoCfg.logoSlot", lg.logoSlot);
        n("M_LogoCfg.logoMode", lg.logoMode);
        n("M_LogoCfg.logoPhase", lg.logoPhase);
        n("M_LogoCfg.logoProgress", lg.logoProgress);
        n("M_LogoCfg.logoExt1", lg.logoExt1);
        n("M_LogoCfg.logoExt2", lg.logoExt2);
        n("M_LogoCfg.logoWidth", lg.logoWidth);
        n("M_LogoCfg.logoHeight", lg.logoHeight);

        // Each task's schedule fields are stored as separate numbers, one key apiece.
        for (int k = 0; k < kTaskCount; ++k) {
            const M_TaskCfg &tk = d.M_TaskCfg[k];
            const QString tp = ix("M_TaskCfg", k);
            n(tp + ".TASKID", tk.TASKID);
            n(tp + ".YEAR", tk.YEAR);
            n(tp + ".MONTH", tk.MONTH);
            n(tp + ".DAY", tk.DAY);
            n(tp + ".HOUR", tk.HOUR);
            n(tp + ".MIN", tk.MIN);
            n(tp + ".SEC", tk.SEC);
            n(tp + ".TASKOPTION", tk.TASKOPTION);
            n(tp + ".TASKPRIED", tk.TASKPRIED);
            n(tp + ".TASKFLAG", tk.TASKFLAG);
            n(tp + ".TASKPRESETID", tk.TASKPRESETID);
        }
        n("TASKENABLE", d.TASKENABLE);
        n("VERFLAG", d.VERFLAG);
        // Names are texts, so PRESET_NAME keys hold QString values, unlike the PRESETVALID keys
        // with the same indexes.
        for (int mode = 0; mode < kPresetModes; ++mode)
            for (int k = 0; k < kPresetSlots; ++k)
                t(ix("PRESET_NAME", mode, k), d.PRESET_NAME[mode][k]);
    }
};

} // namespace

namespace ModelFields {

// QVariantMap::insert replaces an existing key, so if a key ever repeated, the map would keep only
// its last value.
QVariantMap map(const MData &data)
{
    QVariantMap out;
    Walker w;
    w.map = &out;
    w.all(data);
    return out;
}

// reserve is only a capacity hint, and the list grows past 4096 if the walk emits more fields.
QList<QPair<QString, QVariant>> ordered(const MData &data)
{
    QList<QPair<QString, QVariant>> out;
    out.reserve(4096);
    Walker w;
    w.list = &out;
    w.all(data);
    return out;
}

} // namespace ModelFields
