// Every field of MData, listed by hand, for filling a model with distinct
// values and for telling which fields differ between two models.
#pragma once

#include "model/MData.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <type_traits>

namespace fixture {

// Calls f(path, fieldOfA, fieldOfB) for every field of the two models.
template <typename F>
void walkLayer(const QString &p, M_LayerCfg &la, M_LayerCfg &lb, M_LayerZoomCfg &za,
               M_LayerZoomCfg &zb, M_ChromaKeyCfg &ca, M_ChromaKeyCfg &cb, M_PictureCfg &pa,
               M_PictureCfg &pb, F &f)
{
// The L macro stringizes the member name into a path such as "Mosaic[0].M_LayerCfg.LAYERHS" and
// passes that member of both structs to f by reference, so f may read or assign either side. The
// order of these calls is the walk order, which is the order carriedFieldsMatching and differences
// report paths in. It is independent of the order of keys in the project file.
#define L(field) f(p + ".M_LayerCfg." #field, la.field, lb.field)
    L(LAYERONOFF); L(LAYERHS); L(LAYERVS); L(LAYERHACT); L(LAYERVACT); L(LAYERLOGOW);
    L(LAYERLOGOH); L(LAYERGID); L(LAYERAID); L(LAYERROTATION); L(LAYERALPHA);
    L(LAYERTILEENABLE); L(LAYERTID); L(LAYERLOGOONOFF); L(LAYERBMAIN);
#undef L
// Zoom, chroma-key and picture fields get the same caller prefix with their own struct name in the
// middle. For example, the test pattern "^Switch\[0\]\[1\]\.M_LayerZoomCfg\.ZOOMHS$" names exactly
// one path built here.
#define Z(field) f(p + ".M_LayerZoomCfg." #field, za.field, zb.field)
    Z(ZOOMHS); Z(ZOOMHACT); Z(ZOOMVS); Z(ZOOMVACT); Z(ZOOMHRANG); Z(ZOOMVRANG); Z(ZOOMONOFF);
#undef Z
#define C(field) f(p + ".M_ChromaKeyCfg." #field, ca.field, cb.field)
    C(CHROMAMINR); C(CHROMAMAXR); C(CHROMAMING); C(CHROMAMAXG); C(CHROMAMINB); C(CHROMAMAXB);
    C(CHROMAONOFF); C(CHROMAMODE);
#undef C
#define P(field) f(p + ".M_PictureCfg." #field, pa.field, pb.field)
    P(BRIGHTNESS); P(CONTRAST); P(SATURATION); P(COLORTEMPMODE); P(COLORTEMPR); P(COLORTEMPG);
    P(COLORTEMPB);
#undef P
}

// Wraps an index in brackets, so ix(3) gives "[3]". Every indexed path is built from it, and the
// tests' regular expressions escape these brackets.
inline QString ix(int i) { return QStringLiteral("[%1]").arg(i); }

// Visits every field as f(path, a.field, b.field). Callers may pass the same model as a and b, as
// filled and carriedFieldsMatching do, so f must work when both references name one object. f is a
// generic lambda so that each field's own type reaches it.
template <typename F>
void walk(MData &a, MData &b, F &&f)
{
// Top-level scalars get their bare name as path, for example "GENLOCK". The regex "^GENLOCK$" and
// the substring names in carried() depend on this exact form.
#define S(field) f(QStringLiteral(#field), a.field, b.field)
    S(SYSTEMWORK); S(BRIGHTLEVEL); S(GAMMAMODE); S(GAMMAVALUE); S(GENLOCK); S(FREEZE);
    S(AUTOBACKUP);
#undef S

    for (int n = 0; n < kOutputCount; ++n) {
        // p already ends in ".", so O(OnOff) yields "M_OPDisplayCfg[0].OnOff".
        const QString p = "M_OPDisplayCfg" + ix(n) + ".";
        M_OPDisplayCfg &oa = a.M_OutputData.M_OPDisplayCfg[n];
        M_OPDisplayCfg &ob = b.M_OutputData.M_OPDisplayCfg[n];
#define O(field) f(p + #field, oa.field, ob.field)
        O(OnOff); O(portID); O(OUTPUTHS); O(OUTPUTHACT); O(OUTPUTVS); O(OUTPUTVACT);
        O(OUTPUTMOSAICHS); O(OUTPUTMOSAICHACT); O(OUTPUTMOSAICVS); O(OUTPUTMOSAICVACT);
#undef O
    }
    {
        M_OPResoCfg &ra = a.M_OutputData.M_OPResoCfg;
        M_OPResoCfg &rb = b.M_OutputData.M_OPResoCfg;
#define R(field) f(QStringLiteral("M_OPResoCfg." #field), ra.field, rb.field)
        R(RESOID); R(HACT); R(VACT); R(FPS); R(HTOTL); R(HSYNC); R(HBP); R(VTOTL); R(VSYNC);
        R(VBP);
#undef R
        // OUTPUTMODE belongs to M_OutputData but gets a bare path without a struct prefix. A
        // pattern covering the resolution block must therefore also name "OUTPUTMODE$" separately.
        f(QStringLiteral("OUTPUTMODE"), a.M_OutputData.OUTPUTMODE, b.M_OutputData.OUTPUTMODE);
        M_HdmiSettingCfg &ha = a.M_OutputData.M_HdmiSettingCfg;
        M_HdmiSettingCfg &hb = b.M_OutputData.M_HdmiSettingCfg;
#define H(field) f(QStringLiteral("M_HdmiSettingCfg." #field), ha.field, hb.field)
        H(COLORSPACE); H(RGBRANGE); H(COLORDEPTH); H(HDRONOFF); H(HDMIEXT1); H(HDMIEXT2);
#undef H
    }

    {
        M_MosaicLayerCfg &sa = a.M_MosaicLayerCfg;
        M_MosaicLayerCfg &sb = b.M_MosaicLayerCfg;
        for (int l = 0; l < kMosaicLayers; ++l) {
            // Gives paths such as "Mosaic[2].M_PictureCfg.CONTRAST" for each mosaic layer l.
            walkLayer("Mosaic" + ix(l), sa.M_LayerCfg[l], sb.M_LayerCfg[l], sa.M_LayerZoomCfg[l],
                      sb.M_LayerZoomCfg[l], sa.M_ChromaKeyCfg[l], sb.M_ChromaKeyCfg[l],
                      sa.M_PictureCfg[l], sb.M_PictureCfg[l], f);
        }
        // The group's DURATIONTIME is visited once, after all of its layers.
        f(QStringLiteral("Mosaic.DURATIONTIME"), sa.DURATIONTIME, sb.DURATIONTIME);
    }
    {
        M_SwitchLayerCfg &sa = a.M_SwitchLayerCfg;
        M_SwitchLayerCfg &sb = b.M_SwitchLayerCfg;
        for (int g = 0; g < kSwitchGroups; ++g) {
            for (int j = 0; j < kSwitchLayers; ++j) {
                // Switcher layers have two indices, group then layer, so the paths look like
                // "Switch[1][2].M_LayerCfg.LAYERHS".
                walkLayer("Switch" + ix(g) + ix(j), sa.M_LayerCfg[g][j], sb.M_LayerCfg[g][j],
                          sa.M_LayerZoomCfg[g][j], sb.M_LayerZoomCfg[g][j],
                          sa.M_ChromaKeyCfg[g][j], sb.M_ChromaKeyCfg[g][j],
                          sa.M_PictureCfg[g][j], sb.M_PictureCfg[g][j], f);
            }
        }
        f(QStringLiteral("Switch.DURATIONTIME"), sa.DURATIONTIME, sb.DURATIONTIME);
    }
    {
        M_BackupLayerCfg &sa = a.M_BackupLayerCfg;
        M_BackupLayerCfg &sb = b.M_BackupLayerCfg;
        for (int l = 0; l < kBackupLayers; ++l) {
            walkLayer("Backup" + ix(l), sa.M_LayerCfg[l], sb.M_LayerCfg[l], sa.M_LayerZoomCfg[l],
                      sb.M_LayerZoomCfg[l], sa.M_ChromaKeyCfg[l], sb.M_ChromaKeyCfg[l],
                      sa.M_PictureCfg[l], sb.M_PictureCfg[l], f);
        }
        f(QStringLiteral("Backup.DURATIONTIME"), sa.DURATIONTIME, sb.DURATIONTIME);
    }

    // The preset validity grid, one path per mode and slot, for example "PRESETVALID[4][19]".
    for (int m = 0; m < kPresetModes; ++m) {
        for (int k = 0; k < kPresetSlots; ++k)
            f("PRESETVALID" + ix(m) + ix(k), a.PRESETVALID[m][k], b.PRESETVALID[m][k]);
    }

    // Port configuration, signal, crop and EDID of input n are all walked inside this loop, so all
    // of port n's fields come before any of port n+1's.
    for (int n = 0; n < kInputCount; ++n) {
        M_InputPortCfg &pa = a.M_InputPortCfg[n];
        M_InputPortCfg &pb = b.M_InputPortCfg[n];
        const QString p = "M_InputPortCfg" + ix(n) + ".";
        f(p + "PORTNUM", pa.PORTNUM, pb.PORTNUM);
        f(p + "ACTID", pa.ACTID, pb.ACTID);
        for (int i = 0; i < kSubSourceCount; ++i) {
            f(p + "CHNLID" + ix(i), pa.CHNLID[i], pb.CHNLID[i]);
            f(p + "INPUTTYPE" + ix(i), pa.INPUTTYPE[i], pb.INPUTTYPE[i]);
        }
        f(p + "INPUTRENAME", pa.INPUTRENAME, pb.INPUTRENAME);

        M_InputSignal &sa = a.M_InputSignal[n];
        M_InputSignal &sb = b.M_InputSignal[n];
        M_InputCropCfg &ca = a.M_InputCropCfg[n];
        M_InputCropCfg &cb = b.M_InputCropCfg[n];
        for (int h = 0; h < kHalfCount; ++h) {
            for (int i = 0; i < kSubSourceCount; ++i) {
                // q puts the port index before the field name and r puts half and sub-source after
                // it. The result is, for example, "M_InputSignal[4].SIGHACT[1][2]". carried()
                // drops every such path through the "M_InputSignal" substring.
                const QString q = ix(n) + "." ;
                const QString r = ix(h) + ix(i);
#define SG(field) f("M_InputSignal" + q + #field + r, sa.field[h][i], sb.field[h][i])
                SG(SIGHACT); SG(SIGVACT); SG(SIGEXT1); SG(SIGEXT2); SG(SIGINTERLACE);
#undef SG
// Crop paths follow the same form, for example "M_InputCropCfg[4].CROPHS[1][2]".
#define CR(field) f("M_InputCropCfg" + q + #field + r, ca.field[h][i], cb.field[h][i])
                CR(CROPHS); CR(CROPHACT); CR(CROPVS); CR(CROPVACT); CR(CROPEXT1); CR(CROPEXT2);
                CR(INPTUCROPONOFF);
#undef CR
            }
        }
        M_InputEdid &ea = a.M_InputEdid[n];
        M_InputEdid &eb = b.M_InputEdid[n];
        for (int i = 0; i < kSubSourceCount; ++i) {
// "." #field joins by literal concatenation, which gives paths such as
// "M_InputEdid[0].EDIDFPS[2]".
#define ED(field) f("M_InputEdid" + ix(n) + "." #field + ix(i), ea.field[i], eb.field[i])
            ED(EDIDHACT); ED(EDIDVACT); ED(EDIDFPS); ED(EDIDEXT1); ED(EDIDEXT2);
#undef ED
        }
    }
    // Tile paths look like "M_InputTileCfg[1].TILEINPUT[0]". Only the tile's INPUTRENAME is absent
    // from carried()'s list.
    for (int t = 0; t < kTileCount; ++t) {
        M_InputTileCfg &ta = a.M_InputTileCfg[t];
        M_InputTileCfg &tb = b.M_InputTileCfg[t];
        const QString p = "M_InputTileCfg" + ix(t) + ".";
        f(p + "TILENUM", ta.TILENUM, tb.TILENUM);
        for (int k = 0; k < kTileMembers; ++k) {
            f(p + "TILEINPUT" + ix(k), ta.TILEINPUT[k], tb.TILEINPUT[k]);
            f(p + "TILEHALF" + ix(k), ta.TILEHALF[k], tb.TILEHALF[k]);
        }
        f(p + "INPUTRENAME", ta.INPUTRENAME, tb.INPUTRENAME);
    }

    for (int v = 0; v < kVoltageCount; ++v) {
        // Nominal and measured values alternate per index, for example "M_ElectricInfo.nominal[0]"
        // and then "M_ElectricInfo.measured[0]".
        f("M_ElectricInfo.nominal" + ix(v), a.M_ElectricInfo.nominal[v], b.M_ElectricInfo.nominal[v]);
        f("M_ElectricInfo.measured" + ix(v), a.M_ElectricInfo.measured[v],
          b.M_ElectricInfo.measured[v]);
    }
    {
        M_VersionInfo &va = a.M_VersionInfo;
        M_VersionInfo &vb = b.M_VersionInfo;
#define V(field) f(QStringLiteral("M_VersionInfo." #field), va.field, vb.field)
        // Stringizing a nested member keeps the dot, so the path is
        // "M_VersionInfo.mainBoard.version1".
        V(mainBoard.version1); V(mainBoard.version2); V(mainBoard.text);
        V(uiBoard.version1); V(uiBoard.version2); V(uiBoard.text); V(ethBoard);
#undef V
    }
    {
        M_LogoCfg &la = a.M_LogoCfg;
        M_LogoCfg &lb = b.M_LogoCfg;
#define LG(field) f(QStringLiteral("M_LogoCfg." #field), la.field, lb.field)
        LG(logoSlot); LG(logoMode); LG(logoPhase); LG(logoProgress); LG(logoExt1); LG(logoExt2);
        LG(logoWidth); LG(logoHeight);
#undef LG
    }
    // Each task's fields pass through local copies because f takes references. After f returns,
    // both copies are written back into the records.
    for (int t = 0; t < kTaskCount; ++t) {
        M_TaskCfg &ta = a.M_TaskCfg[t];
        M_TaskCfg &tb = b.M_TaskCfg[t];
        const QString p = "M_TaskCfg" + ix(t) + ".";
        // Packed record: copy the members out and back.
#define T(field)                                  \
    {                                             \
        auto va = ta.field, vb = tb.field;        \
        f(p + #field, va, vb);                    \
        tb.field = vb;                            \
        ta.field = va; /* last: a and b may be one record */ \
    }
        // In filled, a and b are one record. There f assigns va, and vb still holds the old value.
        // Because ta is written after tb, the assigned value survives.
        T(TASKID); T(YEAR); T(MONTH); T(DAY); T(HOUR); T(MIN); T(SEC); T(TASKOPTION);
        T(TASKPRIED); T(TASKFLAG); T(TASKPRESETID);
#undef T
    }
    f(QStringLiteral("TASKENABLE"), a.TASKENABLE, b.TASKENABLE);
    f(QStringLiteral("VERFLAG"), a.VERFLAG, b.VERFLAG);
    for (int m = 0; m < kPresetModes; ++m) {
        for (int k = 0; k < kPresetSlots; ++k)
            f("PRESET_NAME" + ix(m) + ix(k), a.PRESET_NAME[m][k], b.PRESET_NAME[m][k]);
    }
}

// Fills every field with a value of its own: unsigned fields count up from
// seed, every signed field is negative, texts carry "&", "<" and CJK.
inline MData filled(int seed)
{
    // walk(m, m) lets the lambda assign through the first reference only. The second reference
    // aliases the same field and is ignored.
    MData m;
    int counter = seed;
    walk(m, m, [&counter](const QString &, auto &field, auto &) {
        using T = std::decay_t<decltype(field)>;
        // counter is incremented before use, so the first field visited gets seed + 1. Fields at
        // the same position in filled(1) and filled(7) always differ by 6 in counter. For uint8_t
        // that gives different values of 1 + counter % 250, because 6 is no multiple of 250. These
        // values are never 0.
        ++counter;
        if constexpr (std::is_same_v<T, QString>)
            field = QStringLiteral("名前 %1 & <x> ü").arg(counter);
        else if constexpr (std::is_same_v<T, int32_t>)
            field = -100000 - counter;
        else if constexpr (std::is_same_v<T, uint8_t>)
            field = uint8_t(1 + counter % 250);
        else
            field = T(1000 + counter);
    });
    return m;
}

// The paths of the fields in which a and b differ.
inline QStringList differences(const MData &a, const MData &b)
{
    // walk needs non-const references, so it runs over copies. The caller's models are not
    // touched.
    MData ca = a, cb = b;
    QStringList out;
    walk(ca, cb, [&out](const QString &path, auto &x, auto &y) {
        // Only operator== is needed per field type. Paths are collected in walk order.
        if (!(x == y))
            out << path;
    });
    return out;
}

// Fields the project file does not carry or does not read back.
inline bool carried(const QString &path)
{
    // Matching is by substring anywhere in the path. A name added here therefore drops every path
    // that contains it, for example "CROPEXT1" under any port, half and sub-source.
    static const QStringList notCarried = {
            "AUTOBACKUP", "LAYERLOGOW", "LAYERLOGOH", "PRESETVALID", "M_InputSignal",
            "CROPEXT1", "CROPEXT2", "TILENUM", "TILEINPUT", "TILEHALF", "M_InputEdid",
            "HDRONOFF", "HDMIEXT1", "HDMIEXT2", "M_ElectricInfo", "M_VersionInfo", "M_LogoCfg",
            "TASKID", "TASKFLAG", "TASKENABLE", "VERFLAG",
            // written but not read back
            "ACTID", "CHNLID", "INPUTTYPE"};
    for (const QString &name : notCarried) {
        if (path.contains(name))
            return false;
    }
    return true;
}

// carriedFrom with the fields the file does not restore taken from keptFrom.
inline MData expectedAfterOpen(const MData &carriedFrom, const MData &keptFrom)
{
    // e starts as carriedFrom. Every field carried() rejects is then overwritten from k, which
    // models open() leaving those fields as the model already had them.
    MData e = carriedFrom;
    MData k = keptFrom;
    walk(e, k, [](const QString &path, auto &x, auto &y) {
        if (!carried(path))
            x = y;
    });
    return e;
}

}  // namespace fixture
