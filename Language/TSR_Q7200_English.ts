<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>ChromaKeyDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Color Keyer</source>
        <translation>Color Keyer</translation>
    </message>
    <message>
        <source>Pure Red</source>
        <translation>Pure Red</translation>
    </message>
    <message>
        <source>Pure Green</source>
        <translation>Pure Green</translation>
    </message>
    <message>
        <source>Pure Blue</source>
        <translation>Pure Blue</translation>
    </message>
    <message>
        <source>Red Screen Matting</source>
        <translation>Red Screen Matting</translation>
    </message>
    <message>
        <source>Green Screen Matting</source>
        <translation>Green Screen Matting</translation>
    </message>
    <message>
        <source>Blue Screen Matting</source>
        <translation>Blue Screen Matting</translation>
    </message>
    <message>
        <source>Red On Black</source>
        <translation>Red On Black</translation>
    </message>
    <message>
        <source>Green On Black</source>
        <translation>Green On Black</translation>
    </message>
    <message>
        <source>Blue On Black</source>
        <translation>Blue On Black</translation>
    </message>
    <message>
        <source>Red On White</source>
        <translation>Red On White</translation>
    </message>
    <message>
        <source>Green On White</source>
        <translation>Green On White</translation>
    </message>
    <message>
        <source>Blue On White</source>
        <translation>Blue On White</translation>
    </message>
    <message>
        <source>Black On White</source>
        <translation>Black On White</translation>
    </message>
    <message>
        <source>White On Black</source>
        <translation>White On Black</translation>
    </message>
</context>
<context>
    <name>ColorManagementDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Color Management</source>
        <translation>Color Management</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>Low Gray</source>
        <translation>Low Gray</translation>
    </message>
    <message>
        <source>Suppress Red</source>
        <translation>Suppress Red</translation>
    </message>
    <message>
        <source>Enhance Blue</source>
        <translation>Enhance Blue</translation>
    </message>
    <message>
        <source>Vivid</source>
        <translation>Vivid</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
</context>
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
    <name>EdidDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Edid Config</source>
        <translation>Edid Config</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>Hact</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>Vact</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>Advance</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>Hblank</source>
        <translation>Hblank</translation>
    </message>
    <message>
        <source>Vblank</source>
        <translation>Vblank</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>EDID</source>
        <translation>EDID</translation>
    </message>
</context>
<context>
    <name>EnumText</name>
    <message>
        <source>Unknown (%1)</source>
        <translation>Unknown (%1)</translation>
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
</context>
<context>
    <name>HDMIRGBColorDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Limited</source>
        <translation>Limited</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>HDMI RGB Color Range</source>
        <translation>HDMI RGB Color Range</translation>
    </message>
</context>
<context>
    <name>ImageCrop</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Crop Setting</source>
        <translation>Crop Setting</translation>
    </message>
    <message>
        <source>Hpos</source>
        <translation>Hpos</translation>
    </message>
    <message>
        <source>Vpos</source>
        <translation>Vpos</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>Hact</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>Vact</translation>
    </message>
    <message>
        <source>HRange</source>
        <translation>HRange</translation>
    </message>
    <message>
        <source>VRange</source>
        <translation>VRange</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Match To Input</source>
        <translation>Match To Input</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Image Crop</source>
        <translation>Image Crop</translation>
    </message>
</context>
<context>
    <name>InputSrcCell</name>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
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
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Image Crop</source>
        <translation>Image Crop</translation>
    </message>
    <message>
        <source>EDID</source>
        <translation>EDID</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Input %1 is no longer available. The Image Crop window was closed.</source>
        <translation>Input %1 is no longer available. The Image Crop window was closed.</translation>
    </message>
    <message>
        <source>Input %1 is no longer available. The EDID window was closed.</source>
        <translation>Input %1 is no longer available. The EDID window was closed.</translation>
    </message>
</context>
<context>
    <name>LayerPicSetTabDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Color Temperature Setting</source>
        <translation>Color Temperature Setting</translation>
    </message>
    <message>
        <source>Color Temperature</source>
        <translation>Color Temperature</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Contranst</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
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
    <message>
        <source>Hpos</source>
        <translation>Hpos</translation>
    </message>
    <message>
        <source>Vpos</source>
        <translation>Vpos</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>Hact</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>Vact</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>LOGO:</source>
        <translation>LOGO:</translation>
    </message>
    <message>
        <source>Layer Properties</source>
        <translation>Layer Properties</translation>
    </message>
    <message>
        <source>Color Keyer</source>
        <translation>Color Keyer</translation>
    </message>
    <message>
        <source>Zoom Setting</source>
        <translation>Zoom Setting</translation>
    </message>
    <message>
        <source>Layer Group</source>
        <translation>Layer Group</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Fade In</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Fade Out</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>Take</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>Auto Backup</source>
        <translation>Auto Backup</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>Alpha</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>CUT</source>
        <translation>CUT</translation>
    </message>
    <message>
        <source>Take Action...</source>
        <translation>Take Action...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Resource Constraints</source>
        <translation>Resource Constraints</translation>
    </message>
    <message>
        <source>Layer Can&apos;t Be Applied To Output Windows</source>
        <translation>Layer Can&apos;t Be Applied To Output Windows</translation>
    </message>
    <message>
        <source>Layer Input Srouce Settings Cannot Be Applied.</source>
        <translation>Layer Input Srouce Settings Cannot Be Applied.</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>LOGO Is Not Exist</source>
        <translation>LOGO Is Not Exist</translation>
    </message>
    <message>
        <source>Current Work Mode LOGO Is Not Exist</source>
        <translation>Current Work Mode LOGO Is Not Exist</translation>
    </message>
    <message>
        <source>Cannot Open Logo</source>
        <translation>Cannot Open Logo</translation>
    </message>
    <message>
        <source>Logo Size Exceed Output Resolution.</source>
        <translation>Logo Size Exceed Output Resolution.</translation>
    </message>
    <message>
        <source>Logo Size Exceed Layer Restrict Size.</source>
        <translation>Logo Size Exceed Layer Restrict Size.</translation>
    </message>
    <message>
        <source>Auto Backup Is On,Can&apos;t Do Multi-Take Action.</source>
        <translation>Auto Backup Is On,Can&apos;t Do Multi-Take Action.</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>NONE</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>Tile %1</translation>
    </message>
</context>
<context>
    <name>LayerZoomDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Zoom Setting</source>
        <translation>Zoom Setting</translation>
    </message>
    <message>
        <source>Hpos</source>
        <translation>Hpos</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>Hact</translation>
    </message>
    <message>
        <source>HRange</source>
        <translation>HRange</translation>
    </message>
    <message>
        <source>Vpos</source>
        <translation>Vpos</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>Vact</translation>
    </message>
    <message>
        <source>VRange</source>
        <translation>VRange</translation>
    </message>
    <message>
        <source>Match To Input</source>
        <translation>Match To Input</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>LogoSettingDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>LOGO Setting</source>
        <translation>LOGO Setting</translation>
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
        <source>Layer 1</source>
        <translation>Layer 1</translation>
    </message>
    <message>
        <source>Layer 2</source>
        <translation>Layer 2</translation>
    </message>
    <message>
        <source>Layer 3</source>
        <translation>Layer 3</translation>
    </message>
    <message>
        <source>Layer 4</source>
        <translation>Layer 4</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Layer Roation Is On,Can&apos;t Save Logo.</source>
        <translation>Layer Roation Is On,Can&apos;t Save Logo.</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>Mosaic Mode</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI Switcher</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>Backup Mode</translation>
    </message>
    <message>
        <source>LOGO  None  </source>
        <translation>LOGO  None  </translation>
    </message>
    <message>
        <source>LOGO  Saved  </source>
        <translation>LOGO  Saved  </translation>
    </message>
    <message>
        <source>LOGO  Loaded  </source>
        <translation>LOGO  Loaded  </translation>
    </message>
    <message>
        <source>Logo Saving</source>
        <translation>Logo Saving</translation>
    </message>
    <message>
        <source>Logo Loading</source>
        <translation>Logo Loading</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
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
    <message>
        <source>An upgrade of the video board is running (%1 %). Close anyway?</source>
        <translation>An upgrade of the video board is running (%1 %). Close anyway?</translation>
    </message>
    <message>
        <source>Off line: %1</source>
        <translation>Off line: %1</translation>
    </message>
    <message>
        <source>The project %1 is left as it was saved.</source>
        <translation>The project %1 is left as it was saved.</translation>
    </message>
    <message>
        <source>Undo: %1</source>
        <translation>Undo: %1</translation>
    </message>
    <message>
        <source>Redo: %1</source>
        <translation>Redo: %1</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Nothing to undo</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>Nothing to redo</translation>
    </message>
    <message>
        <source>Waiting for the processor...</source>
        <translation>Waiting for the processor...</translation>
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
        <source>Status Info</source>
        <translation>Status Info</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Schedule &amp; Task</source>
        <translation>Schedule &amp; Task</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>Factory Reset</translation>
    </message>
    <message>
        <source>文件设置</source>
        <translation>File Settings</translation>
    </message>
    <message>
        <source>打开工程</source>
        <translation>Open Project</translation>
    </message>
    <message>
        <source>保存工程</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>Get Destination Data</source>
        <translation>Get Destination Data</translation>
    </message>
    <message>
        <source> Send Data To Destination</source>
        <translation> Send Data To Destination</translation>
    </message>
    <message>
        <source>Test Pattern</source>
        <translation>Test Pattern</translation>
    </message>
    <message>
        <source>Rebuild Test Pattern</source>
        <translation>Rebuild Test Pattern</translation>
    </message>
    <message>
        <source>Working Mode</source>
        <translation>Working Mode</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>Mosaic Mode</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI Switcher</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>Backup Mode</translation>
    </message>
    <message>
        <source>Sync Lock Setting</source>
        <translation>Sync Lock Setting</translation>
    </message>
    <message>
        <source>FreeRun</source>
        <translation>FreeRun</translation>
    </message>
    <message>
        <source>Lock To Layer1</source>
        <translation>Lock To Layer1</translation>
    </message>
    <message>
        <source>Genlock</source>
        <translation>Genlock</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Switch Work Mode...</source>
        <translation>Switch Work Mode...</translation>
    </message>
    <message>
        <source>Switch Work Mode Timeout</source>
        <translation>Switch Work Mode Timeout</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>The file cannot be read.</translation>
    </message>
    <message>
        <source>The file holds no XML document.</source>
        <translation>The file holds no XML document.</translation>
    </message>
    <message>
        <source>The file is not a project file.</source>
        <translation>The file is not a project file.</translation>
    </message>
    <message>
        <source>The project file is damaged: %1</source>
        <translation>The project file is damaged: %1</translation>
    </message>
    <message>
        <source>Can&apos;t open %1
%2</source>
        <translation>Can&apos;t open %1
%2</translation>
    </message>
    <message>
        <source>Can&apos;t save the project to %1</source>
        <translation>Can&apos;t save the project to %1</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Config Files (*.MPrj)</source>
        <translation>Config Files (*.MPrj)</translation>
    </message>
    <message>
        <source>save as</source>
        <translation>save as</translation>
    </message>
    <message>
        <source>Send To Destination Data?</source>
        <translation>Send To Destination Data?</translation>
    </message>
    <message>
        <source>Get Destination Data?</source>
        <translation>Get Destination Data?</translation>
    </message>
    <message>
        <source>Inquire Machine Data.</source>
        <translation>Inquire Machine Data.</translation>
    </message>
    <message>
        <source>Inquire Machine Data Timeout.</source>
        <translation>Inquire Machine Data Timeout.</translation>
    </message>
    <message>
        <source>Factory Reset?</source>
        <translation>Factory Reset?</translation>
    </message>
    <message>
        <source>ReBuild Test Pattern Data.</source>
        <translation>ReBuild Test Pattern Data.</translation>
    </message>
    <message>
        <source>Reset Factory...</source>
        <translation>Reset Factory...</translation>
    </message>
    <message>
        <source>Factory Reset Completed, Please Restart The Machine</source>
        <translation>Factory Reset Completed, Please Restart The Machine</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>An upgrade is already running. Wait for its result.</source>
        <translation>An upgrade is already running. Wait for its result.</translation>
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
    <message>
        <source>New Project</source>
        <translation>New Project</translation>
    </message>
    <message>
        <source>Start an off-line project from the configuration shown: nothing is sent until you send it to a processor</source>
        <translation>Start an off-line project from the configuration shown: nothing is sent until you send it to a processor</translation>
    </message>
    <message>
        <source>No processor is listed. Search for processors on the COMM. page first.</source>
        <translation>No processor is listed. Search for processors on the COMM. page first.</translation>
    </message>
    <message>
        <source>%1 is no longer listed. Search again on the COMM. page.</source>
        <translation>%1 is no longer listed. Search again on the COMM. page.</translation>
    </message>
    <message>
        <source>Off line: choose a processor on the COMM. page, or send the project to one.</source>
        <translation>Off line: choose a processor on the COMM. page, or send the project to one.</translation>
    </message>
</context>
<context>
    <name>ModelDiff</name>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>Output %1</translation>
    </message>
    <message>
        <source>Output resolution</source>
        <translation>Output resolution</translation>
    </message>
    <message>
        <source>HDMI output settings</source>
        <translation>HDMI output settings</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Mosaic layers</source>
        <translation>Mosaic layers</translation>
    </message>
    <message>
        <source>Mosaic layer %1</source>
        <translation>Mosaic layer %1</translation>
    </message>
    <message>
        <source>Switcher layers</source>
        <translation>Switcher layers</translation>
    </message>
    <message>
        <source>Switcher group %1, layer %2</source>
        <translation>Switcher group %1, layer %2</translation>
    </message>
    <message>
        <source>Backup layers</source>
        <translation>Backup layers</translation>
    </message>
    <message>
        <source>Backup layer %1</source>
        <translation>Backup layer %1</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>Input %1</translation>
    </message>
    <message>
        <source>Input %1, sub-source %2</source>
        <translation>Input %1, sub-source %2</translation>
    </message>
    <message>
        <source>Input %1, sub-source %2, right half</source>
        <translation>Input %1, sub-source %2, right half</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>Tile %1</translation>
    </message>
    <message>
        <source>Task %1</source>
        <translation>Task %1</translation>
    </message>
    <message>
        <source>Mosaic preset %1</source>
        <translation>Mosaic preset %1</translation>
    </message>
    <message>
        <source>Switcher preset %1</source>
        <translation>Switcher preset %1</translation>
    </message>
    <message>
        <source>Backup preset %1</source>
        <translation>Backup preset %1</translation>
    </message>
    <message>
        <source>Preset %1, row %2</source>
        <translation>Preset %1, row %2</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>Versions</translation>
    </message>
    <message>
        <source>Voltages</source>
        <translation>Voltages</translation>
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
        <source>Work Mode</source>
        <translation>Work Mode</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>Mosaic Mode</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI Switcher</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>Backup Mode</translation>
    </message>
    <message>
        <source>输出模式</source>
        <translation>Output Mode</translation>
    </message>
    <message>
        <source>DVI</source>
        <translation>DVI</translation>
    </message>
    <message>
        <source>HDMI</source>
        <translation>HDMI</translation>
    </message>
    <message>
        <source>输出分辨率</source>
        <translation>Output Resolution</translation>
    </message>
    <message>
        <source>HDMI 设置</source>
        <translation>HDMI Settings</translation>
    </message>
    <message>
        <source>Edge Blending</source>
        <translation>Edge Blending</translation>
    </message>
    <message>
        <source>Mosaic Parameters</source>
        <translation>Mosaic Parameters</translation>
    </message>
    <message>
        <source>Hpos</source>
        <translation>Hpos</translation>
    </message>
    <message>
        <source>Vpos</source>
        <translation>Vpos</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>Hact</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>Vact</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Output Window</source>
        <translation>Output Window</translation>
    </message>
    <message>
        <source>水平排布</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>垂直排布</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>田字排布</source>
        <translation>2 x 2</translation>
    </message>
    <message>
        <source>色彩空间</source>
        <translation>Color Space</translation>
    </message>
    <message>
        <source>RGB444</source>
        <translation>RGB444</translation>
    </message>
    <message>
        <source>YUV444</source>
        <translation>YUV444</translation>
    </message>
    <message>
        <source>颜色位深</source>
        <translation>Color Depth</translation>
    </message>
    <message>
        <source>8 BIT</source>
        <translation>8 BIT</translation>
    </message>
    <message>
        <source>10 BIT</source>
        <translation>10 BIT</translation>
    </message>
    <message>
        <source>RGB色彩范围</source>
        <translation>RGB Range</translation>
    </message>
    <message>
        <source>Limited</source>
        <translation>Limited</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>Full</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ON</translation>
    </message>
    <message>
        <source>DVI/HDMI</source>
        <translation>DVI/HDMI</translation>
    </message>
    <message>
        <source>输出端口</source>
        <translation>Output Port</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Output Window Exceed Output Resolution.</source>
        <translation>Output Window Exceed Output Resolution.</translation>
    </message>
    <message>
        <source>The Outputs Would Leave The Canvas; Nothing Was Arranged.</source>
        <translation>The Outputs Would Leave The Canvas; Nothing Was Arranged.</translation>
    </message>
    <message>
        <source>DP</source>
        <translation>DP</translation>
    </message>
    <message>
        <source>Switch Output Mode</source>
        <translation>Switch Output Mode</translation>
    </message>
    <message>
        <source>Switch Output Mode Timeout</source>
        <translation>Switch Output Mode Timeout</translation>
    </message>
    <message>
        <source>Switch Work Mode...</source>
        <translation>Switch Work Mode...</translation>
    </message>
    <message>
        <source>Switch Work Mode Timeout</source>
        <translation>Switch Work Mode Timeout</translation>
    </message>
</context>
<context>
    <name>OutputResoDlg</name>
    <message>
        <source>Output Resolution</source>
        <translation>Output Resolution</translation>
    </message>
    <message>
        <source>自定义分辨率</source>
        <translation>Custom Resolution</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>Hact</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>Vact</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>FPS</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>Advance</translation>
    </message>
    <message>
        <source>H tot</source>
        <translation>H tot</translation>
    </message>
    <message>
        <source>V tot</source>
        <translation>V tot</translation>
    </message>
    <message>
        <source>H Sync</source>
        <translation>H Sync</translation>
    </message>
    <message>
        <source>V Sync</source>
        <translation>V Sync</translation>
    </message>
    <message>
        <source>Hbp</source>
        <translation>Hbp</translation>
    </message>
    <message>
        <source>Vbp</source>
        <translation>Vbp</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Custom Reso.</source>
        <translation>Custom Reso.</translation>
    </message>
</context>
<context>
    <name>PaintCellCtrl</name>
    <message>
        <source>Output</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>%1 at [%2,%3], off the canvas</source>
        <translation>%1 at [%2,%3], off the canvas</translation>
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
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Save Preset?</source>
        <translation>Save Preset?</translation>
    </message>
    <message>
        <source>Clear All Presets?</source>
        <translation>Clear All Presets?</translation>
    </message>
    <message>
        <source>Clear The Preset?</source>
        <translation>Clear The Preset?</translation>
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
    <name>RemoteControlGroup</name>
    <message>
        <source>Remote Control</source>
        <translation>Remote Control</translation>
    </message>
    <message>
        <source>Remote Control On</source>
        <translation>Remote Control On</translation>
    </message>
    <message>
        <source>Remote Control Off</source>
        <translation>Remote Control Off</translation>
    </message>
    <message>
        <source>HTTP/JSON with a WebSocket events stream, and OSC over UDP</source>
        <translation>HTTP/JSON with a WebSocket events stream, and OSC over UDP</translation>
    </message>
    <message>
        <source>HTTP Port:</source>
        <translation>HTTP Port:</translation>
    </message>
    <message>
        <source>OSC Port:</source>
        <translation>OSC Port:</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Listen On:</source>
        <translation>Listen On:</translation>
    </message>
    <message>
        <source>Addresses of this computer to listen on, separated by commas (0.0.0.0: all)</source>
        <translation>Addresses of this computer to listen on, separated by commas (0.0.0.0: all)</translation>
    </message>
    <message>
        <source>OSC Senders:</source>
        <translation>OSC Senders:</translation>
    </message>
    <message>
        <source>Addresses or subnets (10.0.0.0/24) whose OSC packets are taken, separated by commas</source>
        <translation>Addresses or subnets (10.0.0.0/24) whose OSC packets are taken, separated by commas</translation>
    </message>
    <message>
        <source>Token:</source>
        <translation>Token:</translation>
    </message>
    <message>
        <source>New Token</source>
        <translation>New Token</translation>
    </message>
    <message>
        <source>Made when an address beyond this computer is set</source>
        <translation>Made when an address beyond this computer is set</translation>
    </message>
    <message>
        <source>Listening on %1</source>
        <translation>Listening on %1</translation>
    </message>
    <message>
        <source>HTTP wants the token; OSC takes the listed senders only.</source>
        <translation>HTTP wants the token; OSC takes the listed senders only.</translation>
    </message>
    <message>
        <source>Not started: %1</source>
        <translation>Not started: %1</translation>
    </message>
    <message>
        <source>Off: no show controller can reach the processors through this console.</source>
        <translation>Off: no show controller can reach the processors through this console.</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Make A New Token? Controllers With The Old One Are Refused.</source>
        <translation>Make A New Token? Controllers With The Old One Are Refused.</translation>
    </message>
</context>
<context>
    <name>RemoteService</name>
    <message>
        <source>No address to listen on.</source>
        <translation>No address to listen on.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IP address.</source>
        <translation>&quot;%1&quot; is not an IP address.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IP address or subnet.</source>
        <translation>&quot;%1&quot; is not an IP address or subnet.</translation>
    </message>
    <message>
        <source>Listening beyond this computer needs a token.</source>
        <translation>Listening beyond this computer needs a token.</translation>
    </message>
</context>
<context>
    <name>ScheduleTaskDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Task Select</source>
        <translation>Task Select</translation>
    </message>
    <message>
        <source>Schedule Status</source>
        <translation>Schedule Status</translation>
    </message>
    <message>
        <source>Clear Tasks</source>
        <translation>Clear Tasks</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Task Config</source>
        <translation>Task Config</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Only Once</source>
        <translation>Only Once</translation>
    </message>
    <message>
        <source>Every Day</source>
        <translation>Every Day</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>Period</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Preset Select</source>
        <translation>Preset Select</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>Set</translation>
    </message>
</context>
<context>
    <name>SendProjectDlg</name>
    <message>
        <source>Send Project To Destination</source>
        <translation>Send Project To Destination</translation>
    </message>
    <message>
        <source>Send the project to which processor?</source>
        <translation>Send the project to which processor?</translation>
    </message>
    <message>
        <source>These are the processors on the COMM. page; search there if yours is missing. Its configuration is read first, and you see what will change before anything is sent.</source>
        <translation>These are the processors on the COMM. page; search there if yours is missing. Its configuration is read first, and you see what will change before anything is sent.</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>Where</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Processor → Project</source>
        <translation>Processor → Project</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>%1 is no longer listed. Search again on the COMM. page.</source>
        <translation>%1 is no longer listed. Search again on the COMM. page.</translation>
    </message>
    <message>
        <source>Reading the configuration of %1...</source>
        <translation>Reading the configuration of %1...</translation>
    </message>
    <message>
        <source>%1 did not send its configuration. Nothing was sent to it.</source>
        <translation>%1 did not send its configuration. Nothing was sent to it.</translation>
    </message>
    <message>
        <source>Not sent: the processor keeps its own value</source>
        <translation>Not sent: the processor keeps its own value</translation>
    </message>
    <message>
        <source>Nothing this project sends differs from what %1 holds.</source>
        <translation>Nothing this project sends differs from what %1 holds.</translation>
    </message>
    <message>
        <source>%1 field(s) will change on %2:</source>
        <translation>%1 field(s) will change on %2:</translation>
    </message>
    <message>
        <source>%1 more field(s) differ but are not sent: the processor keeps its own value (grey rows).</source>
        <translation>%1 more field(s) differ but are not sent: the processor keeps its own value (grey rows).</translation>
    </message>
</context>
<context>
    <name>SettingsNotice</name>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>The settings cannot be saved: the project and language chosen now will not be remembered at the next start.</source>
        <translation>The settings cannot be saved: the project and language chosen now will not be remembered at the next start.</translation>
    </message>
</context>
<context>
    <name>StatusInfoDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Electrical state</source>
        <translation>Electrical state</translation>
    </message>
</context>
<context>
    <name>TSR_LayerGroupDlg</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Layer Group</source>
        <translation>Layer Group</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Fade In</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Fade Out</translation>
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
    <message>
        <source>BrightLevel</source>
        <translation>BrightLevel</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
    <message>
        <source>Reset All Layers Parameters?</source>
        <translation>Reset All Layers Parameters?</translation>
    </message>
</context>
<context>
    <name>TSR_ShowVideoDlg</name>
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
    <message>
        <source>Failed: %1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>Stream lost</source>
        <translation>Stream lost</translation>
    </message>
    <message>
        <source>Board not answering</source>
        <translation>Board not answering</translation>
    </message>
    <message>
        <source>Stream lost; retrying in %1 s</source>
        <translation>Stream lost; retrying in %1 s</translation>
    </message>
    <message>
        <source>Board not answering; retrying in %1 s</source>
        <translation>Board not answering; retrying in %1 s</translation>
    </message>
    <message>
        <source>Connecting to the video board...</source>
        <translation>Connecting to the video board...</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>Tips</translation>
    </message>
</context>
<context>
    <name>UndoHistory</name>
    <message>
        <source>Layer %1 on/off</source>
        <translation>Layer %1 on/off</translation>
    </message>
    <message>
        <source>source of Layer %1</source>
        <translation>source of Layer %1</translation>
    </message>
    <message>
        <source>logo of Layer %1</source>
        <translation>logo of Layer %1</translation>
    </message>
    <message>
        <source>move Layer %1</source>
        <translation>move Layer %1</translation>
    </message>
    <message>
        <source>resize Layer %1</source>
        <translation>resize Layer %1</translation>
    </message>
    <message>
        <source>alpha of Layer %1</source>
        <translation>alpha of Layer %1</translation>
    </message>
    <message>
        <source>rotation of Layer %1</source>
        <translation>rotation of Layer %1</translation>
    </message>
    <message>
        <source>fade of Layer %1</source>
        <translation>fade of Layer %1</translation>
    </message>
    <message>
        <source>zoom of Layer %1</source>
        <translation>zoom of Layer %1</translation>
    </message>
    <message>
        <source>chroma key of Layer %1</source>
        <translation>chroma key of Layer %1</translation>
    </message>
    <message>
        <source>picture of Layer %1</source>
        <translation>picture of Layer %1</translation>
    </message>
    <message>
        <source>Output %1 on/off</source>
        <translation>Output %1 on/off</translation>
    </message>
    <message>
        <source>move Output %1</source>
        <translation>move Output %1</translation>
    </message>
    <message>
        <source>window of Output %1</source>
        <translation>window of Output %1</translation>
    </message>
    <message>
        <source>output resolution</source>
        <translation>output resolution</translation>
    </message>
    <message>
        <source>custom timing</source>
        <translation>custom timing</translation>
    </message>
    <message>
        <source>HDMI settings</source>
        <translation>HDMI settings</translation>
    </message>
    <message>
        <source>brightness</source>
        <translation>brightness</translation>
    </message>
    <message>
        <source>sync lock</source>
        <translation>sync lock</translation>
    </message>
    <message>
        <source>colour management</source>
        <translation>colour management</translation>
    </message>
    <message>
        <source>test pattern</source>
        <translation>test pattern</translation>
    </message>
    <message>
        <source>crop of Input %1</source>
        <translation>crop of Input %1</translation>
    </message>
    <message>
        <source>EDID of Input %1</source>
        <translation>EDID of Input %1</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>Tile %1</translation>
    </message>
    <message>
        <source>sub-source of Input %1</source>
        <translation>sub-source of Input %1</translation>
    </message>
    <message>
        <source>transition time</source>
        <translation>transition time</translation>
    </message>
    <message>
        <source>auto backup</source>
        <translation>auto backup</translation>
    </message>
    <message>
        <source>layer group fade</source>
        <translation>layer group fade</translation>
    </message>
    <message>
        <source>Not undoable: working or output mode switch, factory reset, preset load, save and clear, schedule tasks, logo capture, take, freeze, upgrade, Send all.</source>
        <translation>Not undoable: working or output mode switch, factory reset, preset load, save and clear, schedule tasks, logo capture, take, freeze, upgrade, Send all.</translation>
    </message>
    <message>
        <source>Cannot undo &quot;%1&quot;: %2</source>
        <translation>Cannot undo &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Cannot redo &quot;%1&quot;: %2</source>
        <translation>Cannot redo &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Undo of &quot;%1&quot; was not acknowledged by the processor: nothing was undone.</source>
        <translation>Undo of &quot;%1&quot; was not acknowledged by the processor: nothing was undone.</translation>
    </message>
    <message>
        <source>Redo of &quot;%1&quot; was not acknowledged by the processor: nothing was redone.</source>
        <translation>Redo of &quot;%1&quot; was not acknowledged by the processor: nothing was redone.</translation>
    </message>
    <message>
        <source>the processor is no longer in the list</source>
        <translation>the processor is no longer in the list</translation>
    </message>
    <message>
        <source>Layer %1 would lie outside the layer space</source>
        <translation>Layer %1 would lie outside the layer space</translation>
    </message>
    <message>
        <source>Layer %1 would lie outside its limit</source>
        <translation>Layer %1 would lie outside its limit</translation>
    </message>
    <message>
        <source>the processor has no scaler left for Layer %1</source>
        <translation>the processor has no scaler left for Layer %1</translation>
    </message>
    <message>
        <source>the source of Layer %1 cannot be shown beside the other layers</source>
        <translation>the source of Layer %1 cannot be shown beside the other layers</translation>
    </message>
    <message>
        <source>Layer %1 cannot be rotated with that source or place</source>
        <translation>Layer %1 cannot be rotated with that source or place</translation>
    </message>
</context>
</TS>
