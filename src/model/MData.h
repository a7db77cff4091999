// The console's copy of one LED-Q7200 processor's configuration and status.
//
// A plain value record: fixed-size arrays of plain records, texts as QString.
// Pages read what they show from it and write the operator's edits into it
// before sending a command; answers are decoded into it. Field names follow
// the project-file keys where the file has one.
#pragma once

#include <QString>
#include <cstdint>

using BYTE = unsigned char;

// Array bounds of the processor.
constexpr int kOutputCount = 6;
constexpr int kInputCount = 6;
constexpr int kSubSourceCount = 3;
constexpr int kHalfCount = 2;
constexpr int kTileCount = 2;
constexpr int kTileMembers = 4;
constexpr int kMosaicLayers = 4;
constexpr int kSwitchGroups = 2;
constexpr int kSwitchLayers = 3;
constexpr int kBackupLayers = 2;
constexpr int kPresetModes = 5;
constexpr int kPresetSlots = 20;
constexpr int kTaskCount = 20;
constexpr int kVoltageCount = 7;
constexpr int kVersionTextLength = 20;

enum SystemWorkingMode {
    MOSAIC_MODE = 0,
    SWITCHER_MODE = 2,
    BACKUP_MODE = 4,
};

enum OutputMode_Enum {
    OUTPUT_DVI = 0,
    OUTPUT_HDMI = 1,
};

enum VerInfo_Enum {
    VER_MAIN_BOARD = 0,
    VER_UI_BOARD = 1,
    VER_ETH_BOARD = 3,
};

enum RoationType {
    ROTATION_NONE = 0,
    ROTATION_90 = 1,
    ROTATION_270 = 2,
    ROTATION_MIRROR = 3,
    ROTATION_MIRROR_180 = 4,
    ROTATION_180 = 5,
    ROTATION_MIRROR_270 = 6,
    ROTATION_MIRROR_90 = 7,
};

enum LANGUAGE_TYPE {
    LANGUAGE_ENGLISH = 0,
    LANGUAGE_CHINESE = 1,
    LANGUAGE_CHINESE_TRAD = 2,
};

enum InputSignalType {
    INPUT_VGA = 0,
    INPUT_DVI = 1,
    INPUT_HDMI = 2,
    INPUT_SDI = 3,
    INPUT_DP = 4,
};

// ---- Output block -------------------------------------------------------

// One physical output and its window. Note the two middle names of each
// quadruple do not follow their contents: *HACT holds the y position and
// *VS the width. The order is x, y, width, height.
struct M_OPDisplayCfg {
    uint8_t OnOff = 0;   // OUTPUTONOFF
    uint8_t portID = 0;  // OUTPUTID, equal to the array index
    uint16_t OUTPUTHS = 0;    // x
    uint16_t OUTPUTHACT = 0;  // y
    uint16_t OUTPUTVS = 0;    // width
    uint16_t OUTPUTVACT = 0;  // height
    int32_t OUTPUTMOSAICHS = 0;    // x on the mosaic canvas
    int32_t OUTPUTMOSAICHACT = 0;  // y
    int32_t OUTPUTMOSAICVS = 0;    // width
    int32_t OUTPUTMOSAICVACT = 0;  // height
};

struct M_OPResoCfg {
    int32_t RESOID = 0;  // index into the resolution table; 27 = custom timing
    uint16_t HACT = 0;
    uint16_t VACT = 0;
    uint16_t FPS = 0;  // hundredths of a hertz
    uint16_t HTOTL = 0;
    uint16_t HSYNC = 0;
    uint16_t HBP = 0;
    uint16_t VTOTL = 0;
    uint16_t VSYNC = 0;
    uint16_t VBP = 0;
};

struct M_HdmiSettingCfg {
    int32_t COLORSPACE = 0;  // 0 RGB 4:4:4, 1 YUV 4:4:4
    int32_t RGBRANGE = 0;    // 0 full, 1 limited
    int32_t COLORDEPTH = 0;  // 0 8 bit, 1 10 bit
    uint8_t HDRONOFF = 0;
    uint8_t HDMIEXT1 = 0;  // kind of output port 1: 0 DVI, 1 HDMI
    uint8_t HDMIEXT2 = 0;  // kind of output port 2
};

struct M_OutputData {
    ::M_OPDisplayCfg M_OPDisplayCfg[kOutputCount];
    ::M_OPResoCfg M_OPResoCfg;
    int32_t OUTPUTMODE = 0;
    ::M_HdmiSettingCfg M_HdmiSettingCfg;
};

// ---- Layer sets ---------------------------------------------------------

struct M_LayerCfg {
    uint8_t LAYERONOFF = 0;
    int32_t LAYERHS = 0;    // x on the output canvas
    int32_t LAYERVS = 0;    // y
    int32_t LAYERHACT = 0;  // width
    int32_t LAYERVACT = 0;  // height
    uint32_t LAYERLOGOW = 0;
    uint32_t LAYERLOGOH = 0;
    uint8_t LAYERGID = 0;  // source input port 0-5
    uint8_t LAYERAID = 0;  // sub-source of that input
    int32_t LAYERROTATION = 0;  // RoationType
    uint8_t LAYERALPHA = 0;
    uint8_t LAYERTILEENABLE = 0;
    uint8_t LAYERTID = 0;
    uint8_t LAYERLOGOONOFF = 0;
    uint8_t LAYERBMAIN = 0;
};

struct M_LayerZoomCfg {
    uint16_t ZOOMHS = 0;
    uint16_t ZOOMHACT = 0;
    uint16_t ZOOMVS = 0;
    uint16_t ZOOMVACT = 0;
    uint16_t ZOOMHRANG = 0;
    uint16_t ZOOMVRANG = 0;
    uint8_t ZOOMONOFF = 0;
};

struct M_ChromaKeyCfg {
    uint8_t CHROMAMINR = 0;
    uint8_t CHROMAMAXR = 0;
    uint8_t CHROMAMING = 0;
    uint8_t CHROMAMAXG = 0;
    uint8_t CHROMAMINB = 0;
    uint8_t CHROMAMAXB = 0;
    uint8_t CHROMAONOFF = 0;
    uint8_t CHROMAMODE = 0;
};

struct M_PictureCfg {
    uint8_t BRIGHTNESS = 0;
    uint8_t CONTRAST = 0;
    uint8_t SATURATION = 0;
    int32_t COLORTEMPMODE = 0;
    uint8_t COLORTEMPR = 0;
    uint8_t COLORTEMPG = 0;
    uint8_t COLORTEMPB = 0;
};

struct M_MosaicLayerCfg {
    ::M_LayerCfg M_LayerCfg[kMosaicLayers];
    ::M_LayerZoomCfg M_LayerZoomCfg[kMosaicLayers];
    ::M_ChromaKeyCfg M_ChromaKeyCfg[kMosaicLayers];
    ::M_PictureCfg M_PictureCfg[kMosaicLayers];
    uint8_t DURATIONTIME = 0;
};

// First index: switcher group (the two halves), second: layer in the group.
struct M_SwitchLayerCfg {
    ::M_LayerCfg M_LayerCfg[kSwitchGroups][kSwitchLayers];
    ::M_LayerZoomCfg M_LayerZoomCfg[kSwitchGroups][kSwitchLayers];
    ::M_ChromaKeyCfg M_ChromaKeyCfg[kSwitchGroups][kSwitchLayers];
    ::M_PictureCfg M_PictureCfg[kSwitchGroups][kSwitchLayers];
    uint8_t DURATIONTIME = 0;
};

struct M_BackupLayerCfg {
    ::M_LayerCfg M_LayerCfg[kBackupLayers];
    ::M_LayerZoomCfg M_LayerZoomCfg[kBackupLayers];
    ::M_ChromaKeyCfg M_ChromaKeyCfg[kBackupLayers];
    ::M_PictureCfg M_PictureCfg[kBackupLayers];
    uint8_t DURATIONTIME = 0;
};

// ---- Input block --------------------------------------------------------

struct M_InputPortCfg {
    uint8_t PORTNUM = 0;  // number of sub-sources, 0 = input absent
    uint8_t ACTID = 0;    // active sub-source
    uint8_t CHNLID[kSubSourceCount] = {};  // 2 = sub-source can be split in halves
    int32_t INPUTTYPE[kSubSourceCount] = {};  // InputSignalType
    QString INPUTRENAME;
};

// First index: half (0 left or whole, 1 right); second: sub-source.
struct M_InputSignal {
    uint16_t SIGHACT[kHalfCount][kSubSourceCount] = {};
    uint16_t SIGVACT[kHalfCount][kSubSourceCount] = {};
    uint16_t SIGEXT1[kHalfCount][kSubSourceCount] = {};
    uint16_t SIGEXT2[kHalfCount][kSubSourceCount] = {};
    uint8_t SIGINTERLACE[kHalfCount][kSubSourceCount] = {};
};

struct M_InputCropCfg {
    uint16_t CROPHS[kHalfCount][kSubSourceCount] = {};    // crop x
    uint16_t CROPHACT[kHalfCount][kSubSourceCount] = {};  // crop width
    uint16_t CROPVS[kHalfCount][kSubSourceCount] = {};    // crop y
    uint16_t CROPVACT[kHalfCount][kSubSourceCount] = {};  // crop height
    uint16_t CROPEXT1[kHalfCount][kSubSourceCount] = {};  // source width
    uint16_t CROPEXT2[kHalfCount][kSubSourceCount] = {};  // source height
    uint8_t INPTUCROPONOFF[kHalfCount][kSubSourceCount] = {};
};

struct M_InputTileCfg {
    int32_t TILENUM = 0;  // members in use; a valid tile has 2-4
    int32_t TILEINPUT[kTileMembers] = {};
    int32_t TILEHALF[kTileMembers] = {};
    QString INPUTRENAME;
};

struct M_InputEdid {
    uint16_t EDIDHACT[kSubSourceCount] = {};
    uint16_t EDIDVACT[kSubSourceCount] = {};
    uint16_t EDIDFPS[kSubSourceCount] = {};   // hundredths of a hertz
    uint16_t EDIDEXT1[kSubSourceCount] = {};  // horizontal blanking
    uint16_t EDIDEXT2[kSubSourceCount] = {};  // vertical blanking
};

// ---- Status block -------------------------------------------------------

struct M_ElectricInfo {
    uint16_t nominal[kVoltageCount] = {};   // millivolts
    uint16_t measured[kVoltageCount] = {};  // millivolts
};

struct M_VersionRecord {
    uint16_t version1 = 0;
    uint16_t version2 = 0;
    QString text;  // the processor's 20-character version string
};

struct M_VersionInfo {
    M_VersionRecord mainBoard;  // first record
    M_VersionRecord uiBoard;    // second record
    uint16_t ethBoard = 0;      // third version number
};

// ---- Logo block ---------------------------------------------------------

struct M_LogoCfg {
    uint8_t logoSlot = 0;
    int32_t logoMode = 0;      // working mode the logo belongs to
    uint8_t logoPhase = 0;     // 0 none, 2 capturing, 3 kept, 5 loading, 6 loaded
    uint8_t logoProgress = 0;  // percent
    uint16_t logoExt1 = 0;     // stored as the processor reports it
    uint16_t logoExt2 = 0;     // stored as the processor reports it
    uint16_t logoWidth = 0;
    uint16_t logoHeight = 0;
};

// ---- Schedule block -----------------------------------------------------

#pragma pack(push, 1)
struct M_TaskCfg {
    uint8_t TASKID = 0;
    uint8_t YEAR = 0;  // year - 2000
    uint8_t MONTH = 0;
    uint8_t DAY = 0;
    uint8_t HOUR = 0;
    uint8_t MIN = 0;
    uint8_t SEC = 0;
    uint8_t TASKOPTION = 0;  // 0 skip, 1 once, 2 every day, 3 every period
    uint16_t TASKPRIED = 0;
    uint8_t TASKFLAG = 0;
    uint8_t TASKPRESETID = 0;
};
#pragma pack(pop)
static_assert(sizeof(M_TaskCfg) == 12, "a task is twelve bytes on the wire");

// ---- The whole configuration --------------------------------------------

struct MData {
    // System block
    int32_t SYSTEMWORK = MOSAIC_MODE;
    int32_t BRIGHTLEVEL = 17;
    int32_t GAMMAMODE = 8;
    uint8_t GAMMAVALUE = 0;
    int32_t GENLOCK = 0;
    uint8_t FREEZE = 0;
    uint8_t AUTOBACKUP = 0;

    ::M_OutputData M_OutputData;

    ::M_MosaicLayerCfg M_MosaicLayerCfg;
    ::M_SwitchLayerCfg M_SwitchLayerCfg;
    ::M_BackupLayerCfg M_BackupLayerCfg;

    uint8_t PRESETVALID[kPresetModes][kPresetSlots] = {};

    ::M_InputPortCfg M_InputPortCfg[kInputCount];
    ::M_InputSignal M_InputSignal[kInputCount];
    ::M_InputCropCfg M_InputCropCfg[kInputCount];
    ::M_InputTileCfg M_InputTileCfg[kTileCount];
    ::M_InputEdid M_InputEdid[kInputCount];

    ::M_ElectricInfo M_ElectricInfo;
    ::M_VersionInfo M_VersionInfo;

    ::M_LogoCfg M_LogoCfg;

    ::M_TaskCfg M_TaskCfg[kTaskCount];
    uint8_t TASKENABLE = 0;
    uint8_t VERFLAG = 0;  // 0 HDMI switcher, 1 DP switcher, 4 switcher

    QString PRESET_NAME[kPresetModes][kPresetSlots];
};

// One element of the machine list: a discovered processor or
// Ethernet-output board and its configuration.
struct MachineEntry {
    BYTE MAC[6] = {};
    BYTE reserved[6] = {};
    QString IP;
    bool needsIp = false;
    bool isEthBoard = false;
    bool announced = false;
    bool reported = false;
    bool selected = false;
    MData model;
};

// Layer record helpers: the pages edit the layer set that SYSTEMWORK
// selects. They return nullptr when the index is outside the set.
M_LayerCfg *layerOf(MData &data, int workMode, int group, int layer);
M_LayerZoomCfg *layerZoomOf(MData &data, int workMode, int group, int layer);
M_ChromaKeyCfg *chromaKeyOf(MData &data, int workMode, int group, int layer);
M_PictureCfg *pictureOf(MData &data, int workMode, int group, int layer);
uint8_t *durationTimeOf(MData &data, int workMode);
// Number of layers of one group in the set of the working mode (4, 3, 2, or 0).
int layerCountOf(int workMode);
