<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CustomMsgBox</name>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>DestinationDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Search Destinations</source>
        <translation>Search Destinations</translation>
    </message>
    <message>
        <source>All Destinations</source>
        <translation>All Destinations</translation>
    </message>
    <message>
        <source>MACHINEPAGE-%1</source>
        <translation>MACHINEPAGE-%1</translation>
    </message>
    <message>
        <source>Search Machine...</source>
        <translation>Search Machine...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>InputSrcSetDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>DVI Image Crop</source>
        <translation>DVI Image Crop</translation>
    </message>
    <message>
        <source>DP Image Crop</source>
        <translation>DP Image Crop</translation>
    </message>
    <message>
        <source>SDI Image Crop</source>
        <translation>SDI Image Crop</translation>
    </message>
    <message>
        <source>HDMI RGB Color Range</source>
        <translation>HDMI RGB Color Range</translation>
    </message>
    <message>
        <source>DP EDID</source>
        <translation>DP EDID</translation>
    </message>
    <message>
        <source>DVI EDID</source>
        <translation>DVI EDID</translation>
    </message>
    <message>
        <source>SDI EDID Not Support</source>
        <translation>SDI EDID Not Support</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>Tile %1</translation>
    </message>
</context>
<context>
    <name>LayerSettingDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Layer Setting</source>
        <translation>Layer Setting</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>Input:</translation>
    </message>
</context>
<context>
    <name>MachineCell</name>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>IpAddr:</source>
        <translation>IpAddr:</translation>
    </message>
    <message>
        <source>MacAddr:</source>
        <translation>MacAddr:</translation>
    </message>
    <message>
        <source>EthIpAddr:</source>
        <translation>EthIpAddr:</translation>
    </message>
    <message>
        <source>Name:%1</source>
        <translation>Name:%1</translation>
    </message>
    <message>
        <source>IpAddr:%1</source>
        <translation>IpAddr:%1</translation>
    </message>
    <message>
        <source>MacAddr:%1</source>
        <translation>MacAddr:%1</translation>
    </message>
    <message>
        <source>EthIpAddr:%1</source>
        <translation>EthIpAddr:%1</translation>
    </message>
</context>
<context>
    <name>MachinePageDlg</name>
    <message>
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Inquire Machine Data Timeout.</source>
        <translation>Inquire Machine Data Timeout.</translation>
    </message>
    <message>
        <source>Inquire Machine Data.</source>
        <translation>Inquire Machine Data.</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Inquire The Machine Data?</source>
        <translation>Inquire The Machine Data?</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>图像设置</source>
        <translation>PICTURE</translation>
    </message>
    <message>
        <source>输出设置</source>
        <translation>OUTPUT</translation>
    </message>
    <message>
        <source>输入设置</source>
        <translation>INPUT</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>LAYERS</translation>
    </message>
    <message>
        <source>预设</source>
        <translation>SAVE/LOAD</translation>
    </message>
    <message>
        <source>通讯设置</source>
        <translation>COMM.</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>MISC.</translation>
    </message>
    <message>
        <source>PICTURE</source>
        <translation>PICTURE</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>OUTPUT</translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation>INPUT</translation>
    </message>
    <message>
        <source>LAYERS</source>
        <translation>LAYERS</translation>
    </message>
    <message>
        <source>SAVE/LOAD</source>
        <translation>SAVE/LOAD</translation>
    </message>
    <message>
        <source>COMM.</source>
        <translation>COMM.</translation>
    </message>
    <message>
        <source>MISC.</source>
        <translation>MISC.</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>Mosaic Mode</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>Backup Mode</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI Switcher</translation>
    </message>
    <message>
        <source>DP Switcher Mode</source>
        <translation>DP Switcher Mode</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>Switcher Mode</translation>
    </message>
    <message>
        <source>: HDMI</source>
        <translation>: HDMI</translation>
    </message>
    <message>
        <source>: DP</source>
        <translation>: DP</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Exit System?</source>
        <translation>Exit System?</translation>
    </message>
</context>
<context>
    <name>MiddleHandler</name>
    <message>
        <source>The send queue is full: a command was not sent to the processor.</source>
        <translation>The send queue is full: a command was not sent to the processor.</translation>
    </message>
    <message>
        <source>The processor did not acknowledge: %1 queued command(s) were discarded.</source>
        <translation>The processor did not acknowledge: %1 queued command(s) were discarded.</translation>
    </message>
</context>
<context>
    <name>MiscDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>语言/language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>繁体中文</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>Eth Output</source>
        <translation>Eth Output</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>An upgrade is already running. Wait for its result.</source>
        <translation>An upgrade is already running. Wait for its result.</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Config Files (*.gz)</source>
        <translation>Config Files (*.gz)</translation>
    </message>
    <message>
        <source>Upgrade Eth Output Video</source>
        <translation>Upgrade Eth Output Video</translation>
    </message>
    <message>
        <source>Update successed. Restart machine</source>
        <translation>Update succeeded. Restart the machine</translation>
    </message>
    <message>
        <source>Please Select the correct File</source>
        <translation>Please Select the correct File</translation>
    </message>
    <message>
        <source>Can not connect the video board</source>
        <translation>Can not connect the video board</translation>
    </message>
    <message>
        <source>The video board did not accept the upgrade</source>
        <translation>The video board did not accept the upgrade</translation>
    </message>
    <message>
        <source>Upgrade File is not exist</source>
        <translation>Upgrade file does not exist</translation>
    </message>
    <message>
        <source>The connection to the video board broke after %1 of %2 bytes</source>
        <translation>The connection to the video board broke after %1 of %2 bytes</translation>
    </message>
    <message>
        <source>Upgrade timed out: the video board took nothing more after %1 of %2 bytes</source>
        <translation>Upgrade timed out: the video board took nothing more after %1 of %2 bytes</translation>
    </message>
    <message>
        <source>Upgrade failed: %1</source>
        <translation>Upgrade failed: %1</translation>
    </message>
</context>
<context>
    <name>NeoSliderComb</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>BrightLevel</source>
        <translation>BrightLevel</translation>
    </message>
</context>
<context>
    <name>OpParamSet</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Mosaic Parameters</source>
        <translation>Mosaic Parameters</translation>
    </message>
    <message>
        <source>Output Window</source>
        <translation>Output Window</translation>
    </message>
</context>
<context>
    <name>PaintCellCtrl</name>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
</context>
<context>
    <name>PresetDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Preset Srouce</source>
        <translation>Preset Source</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Load Preset</source>
        <translation>Load Preset</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>Save Preset</translation>
    </message>
    <message>
        <source>Clear All Presets</source>
        <translation>Clear All Presets</translation>
    </message>
    <message>
        <source>Clear Preset</source>
        <translation>Clear Preset</translation>
    </message>
</context>
<context>
    <name>ProgressWait</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
</context>
<context>
    <name>TSR_OpSetDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
</context>
<context>
    <name>TSR_PicSetDlg</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Reset Layer Param</source>
        <translation>Reset Layer Param</translation>
    </message>
</context>
<context>
    <name>TSR_ShowVideoDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Show Output</source>
        <translation>Show Output</translation>
    </message>
    <message>
        <source>480P 高清</source>
        <translation>480P HD</translation>
    </message>
    <message>
        <source>720P 超清</source>
        <translation>720P Super HD</translation>
    </message>
    <message>
        <source>1080P 蓝光</source>
        <translation>1080P Blu-ray</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>切换画质</source>
        <translation>Switching picture quality</translation>
    </message>
</context>
</TS>
