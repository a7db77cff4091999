<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CustomMsgBox</name>
    <message>
        <source>Ok</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>DestinationDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Search Destinations</source>
        <translation>搜索设备</translation>
    </message>
    <message>
        <source>All Destinations</source>
        <translation>所有设备</translation>
    </message>
    <message>
        <source>MACHINEPAGE-%1</source>
        <translation>设备组-%1</translation>
    </message>
    <message>
        <source>Search Machine...</source>
        <translation>正在搜索设备...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>InputSrcSetDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>DVI Image Crop</source>
        <translation>DVI 图像裁剪</translation>
    </message>
    <message>
        <source>DP Image Crop</source>
        <translation>DP 图像裁剪</translation>
    </message>
    <message>
        <source>SDI Image Crop</source>
        <translation>SDI 图像裁剪</translation>
    </message>
    <message>
        <source>HDMI RGB Color Range</source>
        <translation>HDMI RGB 色彩范围</translation>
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
        <translation>SDI 不支持 EDID</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>拼接源 %1</translation>
    </message>
</context>
<context>
    <name>LayerSettingDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Layer Setting</source>
        <translation>图层设置</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>输入:</translation>
    </message>
</context>
<context>
    <name>MachineCell</name>
    <message>
        <source>Name:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>IpAddr:</source>
        <translation>IP地址:</translation>
    </message>
    <message>
        <source>MacAddr:</source>
        <translation>MAC地址:</translation>
    </message>
    <message>
        <source>EthIpAddr:</source>
        <translation>网口IP地址:</translation>
    </message>
    <message>
        <source>Name:%1</source>
        <translation>名称:%1</translation>
    </message>
    <message>
        <source>IpAddr:%1</source>
        <translation>IP地址:%1</translation>
    </message>
    <message>
        <source>MacAddr:%1</source>
        <translation>MAC地址:%1</translation>
    </message>
    <message>
        <source>EthIpAddr:%1</source>
        <translation>网口IP地址:%1</translation>
    </message>
</context>
<context>
    <name>MachinePageDlg</name>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Inquire Machine Data Timeout.</source>
        <translation>读取设备数据超时。</translation>
    </message>
    <message>
        <source>Inquire Machine Data.</source>
        <translation>正在读取设备数据。</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Inquire The Machine Data?</source>
        <translation>读取该设备的数据？</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>图像设置</source>
        <translation>图像设置</translation>
    </message>
    <message>
        <source>输出设置</source>
        <translation>输出设置</translation>
    </message>
    <message>
        <source>输入设置</source>
        <translation>输入设置</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>图层设置</translation>
    </message>
    <message>
        <source>预设</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>通讯设置</source>
        <translation>通讯设置</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>PICTURE</source>
        <translation>图像设置</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>输出设置</translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation>输入设置</translation>
    </message>
    <message>
        <source>LAYERS</source>
        <translation>图层设置</translation>
    </message>
    <message>
        <source>SAVE/LOAD</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>COMM.</source>
        <translation>通讯设置</translation>
    </message>
    <message>
        <source>MISC.</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>拼接模式</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>备份模式</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI 切换模式</translation>
    </message>
    <message>
        <source>DP Switcher Mode</source>
        <translation>DP 切换模式</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>切换模式</translation>
    </message>
    <message>
        <source>: HDMI</source>
        <translation>：HDMI</translation>
    </message>
    <message>
        <source>: DP</source>
        <translation>：DP</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Exit System?</source>
        <translation>退出系统？</translation>
    </message>
</context>
<context>
    <name>MiddleHandler</name>
    <message>
        <source>The send queue is full: a command was not sent to the processor.</source>
        <translation>发送队列已满：有一条命令未发送到处理器。</translation>
    </message>
    <message>
        <source>The processor did not acknowledge: %1 queued command(s) were discarded.</source>
        <translation>处理器无应答：已丢弃 %1 条排队的命令。</translation>
    </message>
</context>
<context>
    <name>MiscDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>语言/language</source>
        <translation>语言/language</translation>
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
        <translation>繁体中文</translation>
    </message>
    <message>
        <source>Eth Output</source>
        <translation>网口输出</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>An upgrade is already running. Wait for its result.</source>
        <translation>升级正在进行，请等待结果。</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Config Files (*.gz)</source>
        <translation>配置文件 (*.gz)</translation>
    </message>
    <message>
        <source>Upgrade Eth Output Video</source>
        <translation>升级网口输出视频板</translation>
    </message>
    <message>
        <source>Update successed. Restart machine</source>
        <translation>升级成功，请重启设备</translation>
    </message>
    <message>
        <source>Please Select the correct File</source>
        <translation>请选择正确的文件</translation>
    </message>
    <message>
        <source>Can not connect the video board</source>
        <translation>无法连接视频板</translation>
    </message>
    <message>
        <source>The video board did not accept the upgrade</source>
        <translation>视频板未接受升级</translation>
    </message>
    <message>
        <source>Upgrade File is not exist</source>
        <translation>升级文件不存在</translation>
    </message>
    <message>
        <source>The connection to the video board broke after %1 of %2 bytes</source>
        <translation>已发送 %1/%2 字节后与视频板的连接中断</translation>
    </message>
    <message>
        <source>Upgrade timed out: the video board took nothing more after %1 of %2 bytes</source>
        <translation>升级超时：视频板在接收 %1/%2 字节后不再接收数据</translation>
    </message>
    <message>
        <source>Upgrade failed: %1</source>
        <translation>升级失败：%1</translation>
    </message>
</context>
<context>
    <name>NeoSliderComb</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>BrightLevel</source>
        <translation>亮度等级</translation>
    </message>
</context>
<context>
    <name>OpParamSet</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Mosaic Parameters</source>
        <translation>拼接参数</translation>
    </message>
    <message>
        <source>Output Window</source>
        <translation>输出窗口</translation>
    </message>
</context>
<context>
    <name>PaintCellCtrl</name>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
</context>
<context>
    <name>PresetDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Preset Srouce</source>
        <translation>预设源</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>节目</translation>
    </message>
    <message>
        <source>Load Preset</source>
        <translation>调用预设</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>保存预设</translation>
    </message>
    <message>
        <source>Clear All Presets</source>
        <translation>清除所有预设</translation>
    </message>
    <message>
        <source>Clear Preset</source>
        <translation>清除预设</translation>
    </message>
</context>
<context>
    <name>ProgressWait</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>TSR_OpSetDlg</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
</context>
<context>
    <name>TSR_PicSetDlg</name>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
    <message>
        <source>Reset Layer Param</source>
        <translation>重置图层参数</translation>
    </message>
</context>
<context>
    <name>TSR_ShowVideoDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>连接</translation>
    </message>
    <message>
        <source>Show Output</source>
        <translation>输出预览</translation>
    </message>
    <message>
        <source>480P 高清</source>
        <translation>480P 高清</translation>
    </message>
    <message>
        <source>720P 超清</source>
        <translation>720P 超清</translation>
    </message>
    <message>
        <source>1080P 蓝光</source>
        <translation>1080P 蓝光</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>超时</translation>
    </message>
    <message>
        <source>切换画质</source>
        <translation>切换画质</translation>
    </message>
</context>
</TS>
