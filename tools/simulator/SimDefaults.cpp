// A processor as it leaves the factory with a typical wall connected:
// four DVI outputs in a 2 x 2 mosaic of 1920 x 1080, six inputs with
// signals, layers on, a few presets, a captured logo and two schedule tasks.
#include "SimDevice.h"

namespace {

// One row per input board. simDefaultConfig expands each row into that input's port configuration,
// signal, crop and EDID.
struct InputPlan {
    uint8_t subSources;
    int type;         // InputSignalType of every sub-source
    uint8_t chnl;     // 2 = can be split into halves
    // Sub-source 1 always gets 1280 x 720 instead of these values.
    uint16_t w, h;    // signal of sub-source 0 (each half when split)
    bool interlaced;
    const char *name;
};

// The index is the input number. Row 2 is the only split input (chnl 2), so both halves of its
// sub-source 0 carry 1920 x 2160 and its EDID offers 3840 x 2160. Row 5 has three sub-sources, and
// the third is left without a signal.
const InputPlan kInputs[kInputCount] = {
    {1, INPUT_HDMI, 1, 1920, 1080, false, "HDMI 1"},
    {1, INPUT_DVI, 1, 1920, 1200, false, "DVI 1"},
    {1, INPUT_DP, 2, 1920, 2160, false, "DP 4K"},
    {1, INPUT_SDI, 1, 1920, 1080, true, "SDI 1"},
    {1, INPUT_VGA, 1, 1280, 1024, false, "VGA 1"},
    {3, INPUT_HDMI, 1, 1920, 1080, false, "HDMI Quad"},
};

// Sets one layer's geometry, source and picture defaults. The zoom spans the full 1920 x 1080
// range and is off, and a chroma key range is filled in but off. Callers override single fields
// afterwards.
void initLayer(M_LayerCfg &l, M_LayerZoomCfg &z, M_ChromaKeyCfg &c, M_PictureCfg &p, int input, int x, int y,
               int w, int h, bool on)
{
    l.LAYERONOFF = on ? 1 : 0;
    l.LAYERHS = x;
    l.LAYERVS = y;
    l.LAYERHACT = w;
    l.LAYERVACT = h;
    l.LAYERGID = uint8_t(input);
    l.LAYERAID = 0;
    l.LAYERROTATION = ROTATION_NONE;
    l.LAYERALPHA = 64;
    z.ZOOMHS = 0;
    z.ZOOMVS = 0;
    z.ZOOMHACT = 1920;
    z.ZOOMVACT = 1080;
    z.ZOOMHRANG = 1920;
    z.ZOOMVRANG = 1080;
    z.ZOOMONOFF = 0;
    c.CHROMAMINR = 0;
    c.CHROMAMAXR = 40;
    c.CHROMAMING = 180;
    c.CHROMAMAXG = 255;
    c.CHROMAMINB = 0;
    c.CHROMAMAXB = 60;
    c.CHROMAONOFF = 0;
    c.CHROMAMODE = 1;
    p.BRIGHTNESS = 50;
    p.CONTRAST = 50;
    p.SATURATION = 50;
    p.COLORTEMPMODE = 0;
    p.COLORTEMPR = 128;
    p.COLORTEMPG = 128;
    p.COLORTEMPB = 128;
}

}  // namespace

MData simDefaultConfig()
{
    MData d;
    d.SYSTEMWORK = MOSAIC_MODE;
    d.BRIGHTLEVEL = 64;
    d.GAMMAMODE = 8;
    d.GAMMAVALUE = 22;
    d.GENLOCK = 1;
    d.FREEZE = 0;
    d.AUTOBACKUP = 1;

    M_OutputData &o = d.M_OutputData;
    for (int n = 0; n < kOutputCount; ++n) {
        M_OPDisplayCfg &w = o.M_OPDisplayCfg[n];
        w.portID = uint8_t(n);
        // MOSAICHS takes the column offset (n % 2) * 1920 and MOSAICHACT the row offset (n / 2) *
        // 1080. Output 0 sits at 0,0, output 1 at 1920,0, output 2 at 0,1080 and output 3 at
        // 1920,1080, tiling 3840 x 2160.
        if (n < 4) {  // DVI outputs: a 2 x 2 wall of full-HD panels
            w.OnOff = 1;
            w.OUTPUTHS = 0;
            w.OUTPUTHACT = 0;
            w.OUTPUTVS = 1920;
            w.OUTPUTVACT = 1080;
            w.OUTPUTMOSAICHS = (n % 2) * 1920;
            w.OUTPUTMOSAICHACT = (n / 2) * 1080;
            w.OUTPUTMOSAICVS = 1920;
            w.OUTPUTMOSAICVACT = 1080;
        } else {  // HDMI outputs, each split into halves, unused in DVI mode
            w.OnOff = 0;
            // Output 4 starts at 0 and output 5 at 960, each 960 wide. Their mosaic offsets are 0
            // and 1920.
            w.OUTPUTHS = uint16_t((n - 4) * 960);
            w.OUTPUTHACT = 0;
            w.OUTPUTVS = 960;
            w.OUTPUTVACT = 1080;
            w.OUTPUTMOSAICHS = (n - 4) * 1920;
            w.OUTPUTMOSAICHACT = 0;
            w.OUTPUTMOSAICVS = 1920;
            w.OUTPUTMOSAICVACT = 1080;
        }
    }
    M_OPResoCfg &r = o.M_OPResoCfg;
    r.RESOID = 10;  // 1920 x 1080 60 Hz
    // The totals 2200 x 1125 at 60 Hz (FPS in hundredths, 6000) give the standard 1080p60 pixel
    // clock of 148.5 MHz.
    r.HACT = 1920;
    r.VACT = 1080;
    r.FPS = 6000;
    r.HTOTL = 2200;
    r.HSYNC = 44;
    r.HBP = 148;
    r.VTOTL = 1125;
    r.VSYNC = 5;
    r.VBP = 36;
    // DVI mode matches the output loop above, where only the four DVI outputs are switched on.
    o.OUTPUTMODE = OUTPUT_DVI;
    o.M_HdmiSettingCfg.COLORSPACE = 0;
    o.M_HdmiSettingCfg.RGBRANGE = 0;
    o.M_HdmiSettingCfg.COLORDEPTH = 0;
    o.M_HdmiSettingCfg.HDRONOFF = 0;
    o.M_HdmiSettingCfg.HDMIEXT1 = 1;
    o.M_HdmiSettingCfg.HDMIEXT2 = 1;

    // Mosaic: a background over the whole wall and a window on top.
    auto &m = d.M_MosaicLayerCfg;
    // Layer 0 shows input 0 over the whole 3840 x 2160 wall built by the output loop. Layer 1
    // shows input 1 at 200,150 in 1280 x 720. Layers 2 and 3 are set up but off.
    initLayer(m.M_LayerCfg[0], m.M_LayerZoomCfg[0], m.M_ChromaKeyCfg[0], m.M_PictureCfg[0], 0, 0, 0, 3840, 2160, true);
    initLayer(m.M_LayerCfg[1], m.M_LayerZoomCfg[1], m.M_ChromaKeyCfg[1], m.M_PictureCfg[1], 1, 200, 150, 1280, 720, true);
    initLayer(m.M_LayerCfg[2], m.M_LayerZoomCfg[2], m.M_ChromaKeyCfg[2], m.M_PictureCfg[2], 2, 2400, 1200, 960, 540, false);
    initLayer(m.M_LayerCfg[3], m.M_LayerZoomCfg[3], m.M_ChromaKeyCfg[3], m.M_PictureCfg[3], 3, 100, 1400, 640, 360, false);
    // Layer 1 zooms into the region at 320,180 of 1280 x 720, inside its 1920 x 1080 range.
    m.M_LayerZoomCfg[1].ZOOMONOFF = 1;
    m.M_LayerZoomCfg[1].ZOOMHS = 320;
    m.M_LayerZoomCfg[1].ZOOMVS = 180;
    m.M_LayerZoomCfg[1].ZOOMHACT = 1280;
    m.M_LayerZoomCfg[1].ZOOMVACT = 720;
    m.M_PictureCfg[1].BRIGHTNESS = 55;
    m.M_PictureCfg[1].COLORTEMPMODE = 2;
    m.DURATIONTIME = 10;

    auto &s = d.M_SwitchLayerCfg;
    for (int g = 0; g < kSwitchGroups; ++g)
        for (int l = 0; l < kSwitchLayers; ++l) {
            // The source cycles with (g * 3 + l) % kInputCount: with six inputs, group 1 layer 2
            // shows input 5. Each layer is offset by l * 640, l * 360, and only layer 0 of each
            // group is on.
            initLayer(s.M_LayerCfg[g][l], s.M_LayerZoomCfg[g][l], s.M_ChromaKeyCfg[g][l], s.M_PictureCfg[g][l],
                      (g * 3 + l) % kInputCount, l * 640, l * 360, 1920, 1080, l == 0);
            s.M_LayerCfg[g][l].LAYERBMAIN = uint8_t(g);
        }
    // The only chroma key switched on in the whole configuration.
    s.M_ChromaKeyCfg[1][1].CHROMAONOFF = 1;
    s.DURATIONTIME = 15;

    auto &b = d.M_BackupLayerCfg;
    for (int l = 0; l < kBackupLayers; ++l) {
        // Backup layer l shows input l over the whole wall, and its LAYERBMAIN is set to l.
        initLayer(b.M_LayerCfg[l], b.M_LayerZoomCfg[l], b.M_ChromaKeyCfg[l], b.M_PictureCfg[l], l, 0, 0, 3840, 2160,
                  true);
        b.M_LayerCfg[l].LAYERBMAIN = uint8_t(l);
    }
    b.DURATIONTIME = 20;

    // Valid flags and names are set for the same four slots. The schedule tasks below load presets
    // 0, 1 and 5.
    d.PRESETVALID[MOSAIC_MODE][0] = 1;
    d.PRESETVALID[MOSAIC_MODE][1] = 1;
    d.PRESETVALID[MOSAIC_MODE][5] = 1;
    d.PRESETVALID[SWITCHER_MODE][0] = 1;
    d.PRESET_NAME[MOSAIC_MODE][0] = "Morning";
    d.PRESET_NAME[MOSAIC_MODE][1] = "Evening";
    d.PRESET_NAME[MOSAIC_MODE][5] = "Event";
    d.PRESET_NAME[SWITCHER_MODE][0] = "Live";

    for (int i = 0; i < kInputCount; ++i) {
        const InputPlan &in = kInputs[i];
        M_InputPortCfg &pc = d.M_InputPortCfg[i];
        pc.PORTNUM = in.subSources;
        pc.ACTID = 0;
        pc.INPUTRENAME = in.name;
        for (int sub = 0; sub < kSubSourceCount; ++sub) {
            // Channel ids are set only for the sub-sources the board has. The input type is
            // written to every sub-source slot.
            pc.CHNLID[sub] = sub < in.subSources ? in.chnl : 0;
            pc.INPUTTYPE[sub] = in.type;
        }
        M_InputSignal &sg = d.M_InputSignal[i];
        M_InputCropCfg &cr = d.M_InputCropCfg[i];
        M_InputEdid &e = d.M_InputEdid[i];
        for (int sub = 0; sub < in.subSources; ++sub) {
            // The third sub-source of the quad board has nothing plugged in.
            const bool signal = !(i == 5 && sub == 2);
            // For the quad HDMI board: sub-source 0 is 1920 x 1080, sub-source 1 is 1280 x 720,
            // and sub-source 2 reads 0 x 0 but keeps a 1920 x 1080 crop. SIGEXT2 is the height
            // plus 45, which is 1125 for 1080 lines.
            const uint16_t w = sub == 1 ? 1280 : in.w, h = sub == 1 ? 720 : in.h;
            const int halves = in.chnl == 2 ? 2 : 1;
            for (int half = 0; half < halves; ++half) {
                sg.SIGHACT[half][sub] = signal ? w : 0;
                sg.SIGVACT[half][sub] = signal ? h : 0;
                sg.SIGEXT1[half][sub] = signal ? 6000 : 0;
                sg.SIGEXT2[half][sub] = signal ? uint16_t(h + 45) : 0;
                sg.SIGINTERLACE[half][sub] = in.interlaced ? 1 : 0;
                cr.CROPHS[half][sub] = 0;
                cr.CROPVS[half][sub] = 0;
                cr.CROPHACT[half][sub] = w;
                cr.CROPVACT[half][sub] = h;
                cr.CROPEXT1[half][sub] = w;
                cr.CROPEXT2[half][sub] = h;
            }
            // The EDID does not depend on the signal. The split input offers 3840 x 2160 and
            // doubled EXT values; every other input offers 1920 x 1080.
            e.EDIDHACT[sub] = in.chnl == 2 ? 3840 : 1920;
            e.EDIDVACT[sub] = in.chnl == 2 ? 2160 : 1080;
            e.EDIDFPS[sub] = 6000;
            e.EDIDEXT1[sub] = in.chnl == 2 ? 560 : 280;
            e.EDIDEXT2[sub] = in.chnl == 2 ? 90 : 45;
        }
    }
    // A crop in use on the DVI input.
    d.M_InputCropCfg[1].INPTUCROPONOFF[0][0] = 1;
    // The crop sits inside the 1920 x 1200 DVI signal: 10 + 1900 = 1910 and 12 + 1176 = 1188.
    d.M_InputCropCfg[1].CROPHS[0][0] = 10;
    d.M_InputCropCfg[1].CROPVS[0][0] = 12;
    d.M_InputCropCfg[1].CROPHACT[0][0] = 1900;
    d.M_InputCropCfg[1].CROPVACT[0][0] = 1176;

    // Tile A combines inputs 0 and 1. Tile B only gets a name.
    d.M_InputTileCfg[0].TILENUM = 2;
    d.M_InputTileCfg[0].TILEINPUT[0] = 0;
    d.M_InputTileCfg[0].TILEINPUT[1] = 1;
    d.M_InputTileCfg[0].INPUTRENAME = "Tile A";
    d.M_InputTileCfg[1].INPUTRENAME = "Tile B";

    const uint16_t nominal[kVoltageCount] = {1000, 1200, 1500, 1800, 2500, 3300, 5000};
    const int16_t drift[kVoltageCount] = {3, -4, 6, -2, 11, -17, 24};
    for (int k = 0; k < kVoltageCount; ++k) {
        d.M_ElectricInfo.nominal[k] = nominal[k];
        // Each reading is its nominal value plus a small drift, for example 3300 - 17 = 3283.
        d.M_ElectricInfo.measured[k] = uint16_t(nominal[k] + drift[k]);
    }
    d.M_VersionInfo.mainBoard = {0x0231, 0x1805, "Q7200-MAIN V2.31.05 "};
    d.M_VersionInfo.uiBoard = {0x0112, 0x0903, "Q7200-UI V1.12.03   "};
    d.M_VersionInfo.ethBoard = 0x0104;

    d.M_LogoCfg.logoSlot = 0;
    d.M_LogoCfg.logoMode = MOSAIC_MODE;
    d.M_LogoCfg.logoPhase = 3;
    d.M_LogoCfg.logoProgress = 100;
    d.M_LogoCfg.logoWidth = 320;
    d.M_LogoCfg.logoHeight = 120;

    // Every task gets its own id. The first three are then replaced whole, and their first field
    // repeats that id.
    for (int k = 0; k < kTaskCount; ++k)
        d.M_TaskCfg[k].TASKID = uint8_t(k);
    d.M_TaskCfg[0] = {0, 25, 6, 2, 8, 0, 0, 2, 0, 1, 0};    // every day at 08:00, preset 0
    d.M_TaskCfg[1] = {1, 25, 6, 2, 20, 30, 0, 2, 0, 1, 1};  // every day at 20:30, preset 1
    d.M_TaskCfg[2] = {2, 25, 12, 31, 23, 59, 0, 1, 0, 1, 5};  // once, preset 5
    d.TASKENABLE = 1;
    d.VERFLAG = 0;

    simNormalize(d);
    return d;
}
