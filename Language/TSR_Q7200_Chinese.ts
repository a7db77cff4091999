<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ChromaKeyDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Color Keyer</source>
        <translation>色键</translation>
    </message>
    <message>
        <source>Pure Red</source>
        <translation>纯红</translation>
    </message>
    <message>
        <source>Pure Green</source>
        <translation>纯绿</translation>
    </message>
    <message>
        <source>Pure Blue</source>
        <translation>纯蓝</translation>
    </message>
    <message>
        <source>Red Screen Matting</source>
        <translation>红幕抠像</translation>
    </message>
    <message>
        <source>Green Screen Matting</source>
        <translation>绿幕抠像</translation>
    </message>
    <message>
        <source>Blue Screen Matting</source>
        <translation>蓝幕抠像</translation>
    </message>
    <message>
        <source>Red On Black</source>
        <translation>黑底红色</translation>
    </message>
    <message>
        <source>Green On Black</source>
        <translation>黑底绿色</translation>
    </message>
    <message>
        <source>Blue On Black</source>
        <translation>黑底蓝色</translation>
    </message>
    <message>
        <source>Red On White</source>
        <translation>白底红色</translation>
    </message>
    <message>
        <source>Green On White</source>
        <translation>白底绿色</translation>
    </message>
    <message>
        <source>Blue On White</source>
        <translation>白底蓝色</translation>
    </message>
    <message>
        <source>Black On White</source>
        <translation>白底黑色</translation>
    </message>
    <message>
        <source>White On Black</source>
        <translation>黑底白色</translation>
    </message>
</context>
<context>
    <name>ColorManagementDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Color Management</source>
        <translation>色彩管理</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>禁用</translation>
    </message>
    <message>
        <source>Low Gray</source>
        <translation>低灰</translation>
    </message>
    <message>
        <source>Suppress Red</source>
        <translation>抑制红色</translation>
    </message>
    <message>
        <source>Enhance Blue</source>
        <translation>增强蓝色</translation>
    </message>
    <message>
        <source>Vivid</source>
        <translation>鲜艳</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>伽马</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关闭</translation>
    </message>
</context>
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
    <name>EdidDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Edid Config</source>
        <translation>EDID 配置</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>水平有效</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>垂直有效</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>高级设置</translation>
    </message>
    <message>
        <source>Hblank</source>
        <translation>水平消隐</translation>
    </message>
    <message>
        <source>Vblank</source>
        <translation>垂直消隐</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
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
        <translation>未知 (%1)</translation>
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
</context>
<context>
    <name>HDMIRGBColorDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>Limited</source>
        <translation>有限范围</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>全范围</translation>
    </message>
    <message>
        <source>HDMI RGB Color Range</source>
        <translation>HDMI RGB 色彩范围</translation>
    </message>
</context>
<context>
    <name>ImageCrop</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Crop Setting</source>
        <translation>裁剪设置</translation>
    </message>
    <message>
        <source>Hpos</source>
        <translation>水平位置</translation>
    </message>
    <message>
        <source>Vpos</source>
        <translation>垂直位置</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>HRange</source>
        <translation>水平范围</translation>
    </message>
    <message>
        <source>VRange</source>
        <translation>垂直范围</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Match To Input</source>
        <translation>匹配输入</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Image Crop</source>
        <translation>图像裁剪</translation>
    </message>
</context>
<context>
    <name>InputSrcCell</name>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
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
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Image Crop</source>
        <translation>图像裁剪</translation>
    </message>
    <message>
        <source>EDID</source>
        <translation>EDID</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Input %1 is no longer available. The Image Crop window was closed.</source>
        <translation>输入 %1 已不可用，图像裁剪窗口已关闭。</translation>
    </message>
    <message>
        <source>Input %1 is no longer available. The EDID window was closed.</source>
        <translation>输入 %1 已不可用，EDID 窗口已关闭。</translation>
    </message>
</context>
<context>
    <name>LayerPicSetTabDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Color Temperature Setting</source>
        <translation>色温设置</translation>
    </message>
    <message>
        <source>Color Temperature</source>
        <translation>色温</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contranst</source>
        <translation>对比度</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>饱和度</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝</translation>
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
    <message>
        <source>Hpos</source>
        <translation>水平位置</translation>
    </message>
    <message>
        <source>Vpos</source>
        <translation>垂直位置</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>LOGO:</source>
        <translation>LOGO:</translation>
    </message>
    <message>
        <source>Layer Properties</source>
        <translation>图层属性</translation>
    </message>
    <message>
        <source>Color Keyer</source>
        <translation>色键</translation>
    </message>
    <message>
        <source>Zoom Setting</source>
        <translation>缩放设置</translation>
    </message>
    <message>
        <source>Layer Group</source>
        <translation>图层组</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>淡入</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>淡出</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>切换</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>冻结</translation>
    </message>
    <message>
        <source>Auto Backup</source>
        <translation>自动备份</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>过渡时间</translation>
    </message>
    <message>
        <source>CUT</source>
        <translation>硬切</translation>
    </message>
    <message>
        <source>Take Action...</source>
        <translation>正在切换...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Resource Constraints</source>
        <translation>资源限制</translation>
    </message>
    <message>
        <source>Layer Can&apos;t Be Applied To Output Windows</source>
        <translation>图层无法应用到输出窗口</translation>
    </message>
    <message>
        <source>Layer Input Srouce Settings Cannot Be Applied.</source>
        <translation>图层输入源设置无法应用。</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>LOGO Is Not Exist</source>
        <translation>LOGO 不存在</translation>
    </message>
    <message>
        <source>Current Work Mode LOGO Is Not Exist</source>
        <translation>当前工作模式的 LOGO 不存在</translation>
    </message>
    <message>
        <source>Cannot Open Logo</source>
        <translation>无法打开 LOGO</translation>
    </message>
    <message>
        <source>Logo Size Exceed Output Resolution.</source>
        <translation>LOGO 尺寸超出输出分辨率。</translation>
    </message>
    <message>
        <source>Logo Size Exceed Layer Restrict Size.</source>
        <translation>LOGO 尺寸超出图层限制尺寸。</translation>
    </message>
    <message>
        <source>Auto Backup Is On,Can&apos;t Do Multi-Take Action.</source>
        <translation>自动备份已开启，无法执行多机切换。</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>拼接源 %1</translation>
    </message>
</context>
<context>
    <name>LayerZoomDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Zoom Setting</source>
        <translation>缩放设置</translation>
    </message>
    <message>
        <source>Hpos</source>
        <translation>水平位置</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>HRange</source>
        <translation>水平范围</translation>
    </message>
    <message>
        <source>Vpos</source>
        <translation>垂直位置</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>VRange</source>
        <translation>垂直范围</translation>
    </message>
    <message>
        <source>Match To Input</source>
        <translation>匹配输入</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>LogoSettingDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>调用</translation>
    </message>
    <message>
        <source>LOGO Setting</source>
        <translation>LOGO 设置</translation>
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
        <source>Layer 1</source>
        <translation>图层1</translation>
    </message>
    <message>
        <source>Layer 2</source>
        <translation>图层2</translation>
    </message>
    <message>
        <source>Layer 3</source>
        <translation>图层3</translation>
    </message>
    <message>
        <source>Layer 4</source>
        <translation>图层4</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Layer Roation Is On,Can&apos;t Save Logo.</source>
        <translation>图层已旋转，不能保存LOGO。</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>拼接模式</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI 切换模式</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>备份模式</translation>
    </message>
    <message>
        <source>LOGO  None  </source>
        <translation>LOGO  无  </translation>
    </message>
    <message>
        <source>LOGO  Saved  </source>
        <translation>LOGO  已保存  </translation>
    </message>
    <message>
        <source>LOGO  Loaded  </source>
        <translation>LOGO  已调用  </translation>
    </message>
    <message>
        <source>Logo Saving</source>
        <translation>LOGO 保存中</translation>
    </message>
    <message>
        <source>Logo Loading</source>
        <translation>LOGO 调用中</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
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
    <message>
        <source>An upgrade of the video board is running (%1 %). Close anyway?</source>
        <translation>视频板正在升级（%1 %）。仍然关闭吗？</translation>
    </message>
    <message>
        <source>Off line: %1</source>
        <translation>离线：%1</translation>
    </message>
    <message>
        <source>The project %1 is left as it was saved.</source>
        <translation>工程 %1 保持保存时的内容。</translation>
    </message>
    <message>
        <source>Undo: %1</source>
        <translation>撤销：%1</translation>
    </message>
    <message>
        <source>Redo: %1</source>
        <translation>重做：%1</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>没有可撤销的操作</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>没有可重做的操作</translation>
    </message>
    <message>
        <source>Waiting for the processor...</source>
        <translation>正在等待处理器...</translation>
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
        <source>Status Info</source>
        <translation>状态信息</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>LOGO</translation>
    </message>
    <message>
        <source>Schedule &amp; Task</source>
        <translation>定时任务</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>恢复出厂</translation>
    </message>
    <message>
        <source>文件设置</source>
        <translation>文件设置</translation>
    </message>
    <message>
        <source>打开工程</source>
        <translation>打开工程</translation>
    </message>
    <message>
        <source>保存工程</source>
        <translation>保存工程</translation>
    </message>
    <message>
        <source>Get Destination Data</source>
        <translation>读取设备数据</translation>
    </message>
    <message>
        <source> Send Data To Destination</source>
        <translation> 发送数据到设备</translation>
    </message>
    <message>
        <source>Test Pattern</source>
        <translation>测试图</translation>
    </message>
    <message>
        <source>Rebuild Test Pattern</source>
        <translation>重建测试图</translation>
    </message>
    <message>
        <source>Working Mode</source>
        <translation>工作模式</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>拼接模式</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI 切换模式</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>备份模式</translation>
    </message>
    <message>
        <source>Sync Lock Setting</source>
        <translation>同步锁定设置</translation>
    </message>
    <message>
        <source>FreeRun</source>
        <translation>自由运行</translation>
    </message>
    <message>
        <source>Lock To Layer1</source>
        <translation>锁定到图层1</translation>
    </message>
    <message>
        <source>Genlock</source>
        <translation>外同步</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Switch Work Mode...</source>
        <translation>正在切换工作模式...</translation>
    </message>
    <message>
        <source>Switch Work Mode Timeout</source>
        <translation>切换工作模式超时</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>无法读取该文件。</translation>
    </message>
    <message>
        <source>The file holds no XML document.</source>
        <translation>该文件不是XML文档。</translation>
    </message>
    <message>
        <source>The file is not a project file.</source>
        <translation>该文件不是工程文件。</translation>
    </message>
    <message>
        <source>The project file is damaged: %1</source>
        <translation>工程文件已损坏：%1</translation>
    </message>
    <message>
        <source>Can&apos;t open %1
%2</source>
        <translation>无法打开 %1
%2</translation>
    </message>
    <message>
        <source>Can&apos;t save the project to %1</source>
        <translation>无法将工程保存到 %1</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Config Files (*.MPrj)</source>
        <translation>工程文件 (*.MPrj)</translation>
    </message>
    <message>
        <source>save as</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Send To Destination Data?</source>
        <translation>发送数据到设备？</translation>
    </message>
    <message>
        <source>Get Destination Data?</source>
        <translation>读取设备数据？</translation>
    </message>
    <message>
        <source>Inquire Machine Data.</source>
        <translation>正在读取设备数据。</translation>
    </message>
    <message>
        <source>Inquire Machine Data Timeout.</source>
        <translation>读取设备数据超时。</translation>
    </message>
    <message>
        <source>Factory Reset?</source>
        <translation>恢复出厂设置？</translation>
    </message>
    <message>
        <source>ReBuild Test Pattern Data.</source>
        <translation>正在重建测试图数据。</translation>
    </message>
    <message>
        <source>Reset Factory...</source>
        <translation>正在恢复出厂设置...</translation>
    </message>
    <message>
        <source>Factory Reset Completed, Please Restart The Machine</source>
        <translation>恢复出厂设置完成，请重启设备</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>An upgrade is already running. Wait for its result.</source>
        <translation>升级正在进行，请等待结果。</translation>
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
    <message>
        <source>New Project</source>
        <translation>新建工程</translation>
    </message>
    <message>
        <source>Start an off-line project from the configuration shown: nothing is sent until you send it to a processor</source>
        <translation>以当前显示的配置新建离线工程：发送到设备之前不会发送任何内容</translation>
    </message>
    <message>
        <source>No processor is listed. Search for processors on the COMM. page first.</source>
        <translation>没有可选的设备。请先在“通讯设置”页搜索设备。</translation>
    </message>
    <message>
        <source>%1 is no longer listed. Search again on the COMM. page.</source>
        <translation>%1 已不在列表中。请在“通讯设置”页重新搜索。</translation>
    </message>
    <message>
        <source>Off line: choose a processor on the COMM. page, or send the project to one.</source>
        <translation>离线：请在“通讯设置”页选择设备，或将工程发送到设备。</translation>
    </message>
</context>
<context>
    <name>ModelDiff</name>
    <message>
        <source>System</source>
        <translation>系统</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>输出 %1</translation>
    </message>
    <message>
        <source>Output resolution</source>
        <translation>输出分辨率</translation>
    </message>
    <message>
        <source>HDMI output settings</source>
        <translation>HDMI 输出设置</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Mosaic layers</source>
        <translation>拼接模式图层</translation>
    </message>
    <message>
        <source>Mosaic layer %1</source>
        <translation>拼接模式图层 %1</translation>
    </message>
    <message>
        <source>Switcher layers</source>
        <translation>切换模式图层</translation>
    </message>
    <message>
        <source>Switcher group %1, layer %2</source>
        <translation>切换模式第 %1 组图层 %2</translation>
    </message>
    <message>
        <source>Backup layers</source>
        <translation>备份模式图层</translation>
    </message>
    <message>
        <source>Backup layer %1</source>
        <translation>备份模式图层 %1</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>输入 %1</translation>
    </message>
    <message>
        <source>Input %1, sub-source %2</source>
        <translation>输入 %1，子源 %2</translation>
    </message>
    <message>
        <source>Input %1, sub-source %2, right half</source>
        <translation>输入 %1，子源 %2，右半部分</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>拼接源 %1</translation>
    </message>
    <message>
        <source>Task %1</source>
        <translation>任务 %1</translation>
    </message>
    <message>
        <source>Mosaic preset %1</source>
        <translation>拼接模式预设 %1</translation>
    </message>
    <message>
        <source>Switcher preset %1</source>
        <translation>切换模式预设 %1</translation>
    </message>
    <message>
        <source>Backup preset %1</source>
        <translation>备份模式预设 %1</translation>
    </message>
    <message>
        <source>Preset %1, row %2</source>
        <translation>预设 %1，第 %2 行</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>LOGO</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Voltages</source>
        <translation>电压</translation>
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
        <source>Work Mode</source>
        <translation>工作模式</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>拼接模式</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI 切换模式</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>备份模式</translation>
    </message>
    <message>
        <source>输出模式</source>
        <translation>输出模式</translation>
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
        <translation>输出分辨率</translation>
    </message>
    <message>
        <source>HDMI 设置</source>
        <translation>HDMI 设置</translation>
    </message>
    <message>
        <source>Edge Blending</source>
        <translation>边缘融合</translation>
    </message>
    <message>
        <source>Mosaic Parameters</source>
        <translation>拼接参数</translation>
    </message>
    <message>
        <source>Hpos</source>
        <translation>水平位置</translation>
    </message>
    <message>
        <source>Vpos</source>
        <translation>垂直位置</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>Output Window</source>
        <translation>输出窗口</translation>
    </message>
    <message>
        <source>水平排布</source>
        <translation>水平排布</translation>
    </message>
    <message>
        <source>垂直排布</source>
        <translation>垂直排布</translation>
    </message>
    <message>
        <source>田字排布</source>
        <translation>田字排布</translation>
    </message>
    <message>
        <source>色彩空间</source>
        <translation>色彩空间</translation>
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
        <translation>颜色位深</translation>
    </message>
    <message>
        <source>8 BIT</source>
        <translation>8 位</translation>
    </message>
    <message>
        <source>10 BIT</source>
        <translation>10 位</translation>
    </message>
    <message>
        <source>RGB色彩范围</source>
        <translation>RGB色彩范围</translation>
    </message>
    <message>
        <source>Limited</source>
        <translation>有限</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>全范围</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>开</translation>
    </message>
    <message>
        <source>DVI/HDMI</source>
        <translation>DVI/HDMI</translation>
    </message>
    <message>
        <source>输出端口</source>
        <translation>输出端口</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Output Window Exceed Output Resolution.</source>
        <translation>输出窗口超出输出分辨率。</translation>
    </message>
    <message>
        <source>The Outputs Would Leave The Canvas; Nothing Was Arranged.</source>
        <translation>输出将超出画布范围，未进行排布。</translation>
    </message>
    <message>
        <source>DP</source>
        <translation>DP</translation>
    </message>
    <message>
        <source>Switch Output Mode</source>
        <translation>正在切换输出模式</translation>
    </message>
    <message>
        <source>Switch Output Mode Timeout</source>
        <translation>切换输出模式超时</translation>
    </message>
    <message>
        <source>Switch Work Mode...</source>
        <translation>正在切换工作模式...</translation>
    </message>
    <message>
        <source>Switch Work Mode Timeout</source>
        <translation>切换工作模式超时</translation>
    </message>
</context>
<context>
    <name>OutputResoDlg</name>
    <message>
        <source>Output Resolution</source>
        <translation>输出分辨率</translation>
    </message>
    <message>
        <source>自定义分辨率</source>
        <translation>自定义分辨率</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>宽度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>帧率</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>高级</translation>
    </message>
    <message>
        <source>H tot</source>
        <translation>水平总数</translation>
    </message>
    <message>
        <source>V tot</source>
        <translation>垂直总数</translation>
    </message>
    <message>
        <source>H Sync</source>
        <translation>水平同步</translation>
    </message>
    <message>
        <source>V Sync</source>
        <translation>垂直同步</translation>
    </message>
    <message>
        <source>Hbp</source>
        <translation>水平后肩</translation>
    </message>
    <message>
        <source>Vbp</source>
        <translation>垂直后肩</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Custom Reso.</source>
        <translation>自定义分辨率</translation>
    </message>
</context>
<context>
    <name>PaintCellCtrl</name>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>%1 at [%2,%3], off the canvas</source>
        <translation>%1 位于 [%2,%3]，在画布之外</translation>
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
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Save Preset?</source>
        <translation>保存预设？</translation>
    </message>
    <message>
        <source>Clear All Presets?</source>
        <translation>清除所有预设？</translation>
    </message>
    <message>
        <source>Clear The Preset?</source>
        <translation>清除该预设？</translation>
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
    <name>RemoteControlGroup</name>
    <message>
        <source>Remote Control</source>
        <translation>远程控制</translation>
    </message>
    <message>
        <source>Remote Control On</source>
        <translation>远程控制 开</translation>
    </message>
    <message>
        <source>Remote Control Off</source>
        <translation>远程控制 关</translation>
    </message>
    <message>
        <source>HTTP/JSON with a WebSocket events stream, and OSC over UDP</source>
        <translation>HTTP/JSON（含 WebSocket 事件流）与 UDP 上的 OSC</translation>
    </message>
    <message>
        <source>HTTP Port:</source>
        <translation>HTTP 端口：</translation>
    </message>
    <message>
        <source>OSC Port:</source>
        <translation>OSC 端口：</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Listen On:</source>
        <translation>监听地址：</translation>
    </message>
    <message>
        <source>Addresses of this computer to listen on, separated by commas (0.0.0.0: all)</source>
        <translation>本机要监听的地址，用逗号分隔（0.0.0.0：全部）</translation>
    </message>
    <message>
        <source>OSC Senders:</source>
        <translation>OSC 发送方：</translation>
    </message>
    <message>
        <source>Addresses or subnets (10.0.0.0/24) whose OSC packets are taken, separated by commas</source>
        <translation>接受其 OSC 数据包的地址或子网（如 10.0.0.0/24），用逗号分隔</translation>
    </message>
    <message>
        <source>Token:</source>
        <translation>令牌：</translation>
    </message>
    <message>
        <source>New Token</source>
        <translation>新令牌</translation>
    </message>
    <message>
        <source>Made when an address beyond this computer is set</source>
        <translation>设置本机以外的地址时生成</translation>
    </message>
    <message>
        <source>Listening on %1</source>
        <translation>正在监听 %1</translation>
    </message>
    <message>
        <source>HTTP wants the token; OSC takes the listed senders only.</source>
        <translation>HTTP 需要令牌；OSC 只接受列出的发送方。</translation>
    </message>
    <message>
        <source>Not started: %1</source>
        <translation>未启动：%1</translation>
    </message>
    <message>
        <source>Off: no show controller can reach the processors through this console.</source>
        <translation>关：演出控制器无法通过本控制台访问处理器。</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Make A New Token? Controllers With The Old One Are Refused.</source>
        <translation>生成新令牌？使用旧令牌的控制器将被拒绝。</translation>
    </message>
</context>
<context>
    <name>RemoteService</name>
    <message>
        <source>No address to listen on.</source>
        <translation>没有要监听的地址。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IP address.</source>
        <translation>“%1”不是 IP 地址。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IP address or subnet.</source>
        <translation>“%1”不是 IP 地址或子网。</translation>
    </message>
    <message>
        <source>Listening beyond this computer needs a token.</source>
        <translation>在本机以外监听需要令牌。</translation>
    </message>
</context>
<context>
    <name>ScheduleTaskDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Task Select</source>
        <translation>任务选择</translation>
    </message>
    <message>
        <source>Schedule Status</source>
        <translation>定时状态</translation>
    </message>
    <message>
        <source>Clear Tasks</source>
        <translation>清除任务</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Task Config</source>
        <translation>任务设置</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳过</translation>
    </message>
    <message>
        <source>Only Once</source>
        <translation>仅一次</translation>
    </message>
    <message>
        <source>Every Day</source>
        <translation>每天</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>周期</translation>
    </message>
    <message>
        <source> min</source>
        <translation> 分钟</translation>
    </message>
    <message>
        <source>Preset Select</source>
        <translation>预设选择</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>SendProjectDlg</name>
    <message>
        <source>Send Project To Destination</source>
        <translation>发送工程到设备</translation>
    </message>
    <message>
        <source>Send the project to which processor?</source>
        <translation>将工程发送到哪台设备？</translation>
    </message>
    <message>
        <source>These are the processors on the COMM. page; search there if yours is missing. Its configuration is read first, and you see what will change before anything is sent.</source>
        <translation>列出的是“通讯设置”页上的设备；如果没有您的设备，请在该页搜索。发送前会先读取设备的配置，并显示将要改变的内容。</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>字段</translation>
    </message>
    <message>
        <source>Processor → Project</source>
        <translation>设备 → 工程</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>%1 is no longer listed. Search again on the COMM. page.</source>
        <translation>%1 已不在列表中。请在“通讯设置”页重新搜索。</translation>
    </message>
    <message>
        <source>Reading the configuration of %1...</source>
        <translation>正在读取 %1 的配置...</translation>
    </message>
    <message>
        <source>%1 did not send its configuration. Nothing was sent to it.</source>
        <translation>%1 没有返回配置，未向其发送任何内容。</translation>
    </message>
    <message>
        <source>Not sent: the processor keeps its own value</source>
        <translation>不发送：设备保留自己的值</translation>
    </message>
    <message>
        <source>Nothing this project sends differs from what %1 holds.</source>
        <translation>本工程要发送的内容与 %1 当前的配置相同。</translation>
    </message>
    <message>
        <source>%1 field(s) will change on %2:</source>
        <translation>%2 上将有 %1 项改变：</translation>
    </message>
    <message>
        <source>%1 more field(s) differ but are not sent: the processor keeps its own value (grey rows).</source>
        <translation>另有 %1 项不同但不会发送：设备保留自己的值（灰色行）。</translation>
    </message>
</context>
<context>
    <name>SettingsNotice</name>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The settings cannot be saved: the project and language chosen now will not be remembered at the next start.</source>
        <translation>设置无法保存：现在选择的工程和语言在下次启动时不会被记住。</translation>
    </message>
</context>
<context>
    <name>StatusInfoDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Electrical state</source>
        <translation>电压状态</translation>
    </message>
</context>
<context>
    <name>TSR_LayerGroupDlg</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Layer Group</source>
        <translation>图层组</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>组</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>淡入</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>淡出</translation>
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
    <message>
        <source>BrightLevel</source>
        <translation>亮度等级</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Reset All Layers Parameters?</source>
        <translation>重置所有图层参数？</translation>
    </message>
</context>
<context>
    <name>TSR_ShowVideoDlg</name>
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
    <message>
        <source>Failed: %1</source>
        <translation>失败：%1</translation>
    </message>
    <message>
        <source>Stream lost</source>
        <translation>视频流中断</translation>
    </message>
    <message>
        <source>Board not answering</source>
        <translation>视频板无应答</translation>
    </message>
    <message>
        <source>Stream lost; retrying in %1 s</source>
        <translation>视频流中断；%1 秒后重试</translation>
    </message>
    <message>
        <source>Board not answering; retrying in %1 s</source>
        <translation>视频板无应答；%1 秒后重试</translation>
    </message>
    <message>
        <source>Connecting to the video board...</source>
        <translation>正在连接视频板...</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>UndoHistory</name>
    <message>
        <source>Layer %1 on/off</source>
        <translation>图层%1开关</translation>
    </message>
    <message>
        <source>source of Layer %1</source>
        <translation>图层%1的输入源</translation>
    </message>
    <message>
        <source>logo of Layer %1</source>
        <translation>图层%1的LOGO</translation>
    </message>
    <message>
        <source>move Layer %1</source>
        <translation>移动图层%1</translation>
    </message>
    <message>
        <source>resize Layer %1</source>
        <translation>调整图层%1大小</translation>
    </message>
    <message>
        <source>alpha of Layer %1</source>
        <translation>图层%1的透明度</translation>
    </message>
    <message>
        <source>rotation of Layer %1</source>
        <translation>图层%1的旋转</translation>
    </message>
    <message>
        <source>fade of Layer %1</source>
        <translation>图层%1的淡入淡出</translation>
    </message>
    <message>
        <source>zoom of Layer %1</source>
        <translation>图层%1的缩放</translation>
    </message>
    <message>
        <source>chroma key of Layer %1</source>
        <translation>图层%1的色键</translation>
    </message>
    <message>
        <source>picture of Layer %1</source>
        <translation>图层%1的图像参数</translation>
    </message>
    <message>
        <source>Output %1 on/off</source>
        <translation>输出%1开关</translation>
    </message>
    <message>
        <source>move Output %1</source>
        <translation>移动输出%1</translation>
    </message>
    <message>
        <source>window of Output %1</source>
        <translation>输出%1的窗口</translation>
    </message>
    <message>
        <source>output resolution</source>
        <translation>输出分辨率</translation>
    </message>
    <message>
        <source>custom timing</source>
        <translation>自定义时序</translation>
    </message>
    <message>
        <source>HDMI settings</source>
        <translation>HDMI设置</translation>
    </message>
    <message>
        <source>brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>sync lock</source>
        <translation>同步锁定</translation>
    </message>
    <message>
        <source>colour management</source>
        <translation>色彩管理</translation>
    </message>
    <message>
        <source>test pattern</source>
        <translation>测试图</translation>
    </message>
    <message>
        <source>crop of Input %1</source>
        <translation>输入%1的图像裁剪</translation>
    </message>
    <message>
        <source>EDID of Input %1</source>
        <translation>输入%1的EDID</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>拼接源 %1</translation>
    </message>
    <message>
        <source>sub-source of Input %1</source>
        <translation>输入%1的子源</translation>
    </message>
    <message>
        <source>transition time</source>
        <translation>切换时间</translation>
    </message>
    <message>
        <source>auto backup</source>
        <translation>自动备份</translation>
    </message>
    <message>
        <source>layer group fade</source>
        <translation>图层组淡入淡出</translation>
    </message>
    <message>
        <source>Not undoable: working or output mode switch, factory reset, preset load, save and clear, schedule tasks, logo capture, take, freeze, upgrade, Send all.</source>
        <translation>不可撤销：工作模式或输出模式切换、恢复出厂、预设的调用、保存和清除、定时任务、LOGO截取、Take、冻结、升级、全部发送。</translation>
    </message>
    <message>
        <source>Cannot undo &quot;%1&quot;: %2</source>
        <translation>无法撤销“%1”：%2</translation>
    </message>
    <message>
        <source>Cannot redo &quot;%1&quot;: %2</source>
        <translation>无法重做“%1”：%2</translation>
    </message>
    <message>
        <source>Undo of &quot;%1&quot; was not acknowledged by the processor: nothing was undone.</source>
        <translation>处理器未确认“%1”的撤销：未撤销任何内容。</translation>
    </message>
    <message>
        <source>Redo of &quot;%1&quot; was not acknowledged by the processor: nothing was redone.</source>
        <translation>处理器未确认“%1”的重做：未重做任何内容。</translation>
    </message>
    <message>
        <source>the processor is no longer in the list</source>
        <translation>该处理器已不在列表中</translation>
    </message>
    <message>
        <source>Layer %1 would lie outside the layer space</source>
        <translation>图层%1将超出图层空间</translation>
    </message>
    <message>
        <source>Layer %1 would lie outside its limit</source>
        <translation>图层%1将超出其限制范围</translation>
    </message>
    <message>
        <source>the processor has no scaler left for Layer %1</source>
        <translation>处理器已没有可供图层%1使用的缩放器</translation>
    </message>
    <message>
        <source>the source of Layer %1 cannot be shown beside the other layers</source>
        <translation>图层%1的输入源无法与其他图层同时显示</translation>
    </message>
    <message>
        <source>Layer %1 cannot be rotated with that source or place</source>
        <translation>图层%1在该输入源或位置下无法旋转</translation>
    </message>
</context>
</TS>
