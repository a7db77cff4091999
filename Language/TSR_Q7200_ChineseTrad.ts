<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>ChromaKeyDlg</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>設置</translation>
    </message>
    <message>
        <source>Color Keyer</source>
        <translation>色鍵</translation>
    </message>
    <message>
        <source>Pure Red</source>
        <translation>純紅</translation>
    </message>
    <message>
        <source>Pure Green</source>
        <translation>純綠</translation>
    </message>
    <message>
        <source>Pure Blue</source>
        <translation>純藍</translation>
    </message>
    <message>
        <source>Red Screen Matting</source>
        <translation>紅幕摳像</translation>
    </message>
    <message>
        <source>Green Screen Matting</source>
        <translation>綠幕摳像</translation>
    </message>
    <message>
        <source>Blue Screen Matting</source>
        <translation>藍幕摳像</translation>
    </message>
    <message>
        <source>Red On Black</source>
        <translation>黑底紅色</translation>
    </message>
    <message>
        <source>Green On Black</source>
        <translation>黑底綠色</translation>
    </message>
    <message>
        <source>Blue On Black</source>
        <translation>黑底藍色</translation>
    </message>
    <message>
        <source>Red On White</source>
        <translation>白底紅色</translation>
    </message>
    <message>
        <source>Green On White</source>
        <translation>白底綠色</translation>
    </message>
    <message>
        <source>Blue On White</source>
        <translation>白底藍色</translation>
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
        <translation>視窗</translation>
    </message>
    <message>
        <source>Color Management</source>
        <translation>色彩管理</translation>
    </message>
    <message>
        <source>Disable</source>
        <translation>停用</translation>
    </message>
    <message>
        <source>Low Gray</source>
        <translation>低灰</translation>
    </message>
    <message>
        <source>Suppress Red</source>
        <translation>抑制紅色</translation>
    </message>
    <message>
        <source>Enhance Blue</source>
        <translation>增強藍色</translation>
    </message>
    <message>
        <source>Vivid</source>
        <translation>鮮豔</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>伽瑪</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>關閉</translation>
    </message>
</context>
<context>
    <name>CustomMsgBox</name>
    <message>
        <source>Ok</source>
        <translation>確定</translation>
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
        <translation>視窗</translation>
    </message>
    <message>
        <source>Search Destinations</source>
        <translation>搜尋設備</translation>
    </message>
    <message>
        <source>All Destinations</source>
        <translation>所有設備</translation>
    </message>
    <message>
        <source>MACHINEPAGE-%1</source>
        <translation>設備組-%1</translation>
    </message>
    <message>
        <source>Search Machine...</source>
        <translation>正在搜尋設備...</translation>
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
        <translation>窗體</translation>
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
        <translation>幀率</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>復位</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>進階</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>進階設定</translation>
    </message>
    <message>
        <source>Hblank</source>
        <translation>水平消隱</translation>
    </message>
    <message>
        <source>Vblank</source>
        <translation>垂直消隱</translation>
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
        <translation>HDMI 切換模式</translation>
    </message>
    <message>
        <source>DP Switcher Mode</source>
        <translation>DP 切換模式</translation>
    </message>
    <message>
        <source>Switcher Mode</source>
        <translation>切換模式</translation>
    </message>
</context>
<context>
    <name>HDMIRGBColorDlg</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>Limited</source>
        <translation>有限範圍</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>全範圍</translation>
    </message>
    <message>
        <source>HDMI RGB Color Range</source>
        <translation>HDMI RGB 色彩範圍</translation>
    </message>
</context>
<context>
    <name>ImageCrop</name>
    <message>
        <source>Form</source>
        <translation>窗體</translation>
    </message>
    <message>
        <source>Crop Setting</source>
        <translation>裁剪設定</translation>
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
        <translation>寬度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>HRange</source>
        <translation>水平範圍</translation>
    </message>
    <message>
        <source>VRange</source>
        <translation>垂直範圍</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>復位</translation>
    </message>
    <message>
        <source>Match To Input</source>
        <translation>匹配輸入</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Image Crop</source>
        <translation>圖像裁剪</translation>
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
        <translation>應用</translation>
    </message>
</context>
<context>
    <name>InputSrcSetDlg</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>DVI Image Crop</source>
        <translation>DVI 圖像裁剪</translation>
    </message>
    <message>
        <source>DP Image Crop</source>
        <translation>DP 圖像裁剪</translation>
    </message>
    <message>
        <source>SDI Image Crop</source>
        <translation>SDI 圖像裁剪</translation>
    </message>
    <message>
        <source>HDMI RGB Color Range</source>
        <translation>HDMI RGB 色彩範圍</translation>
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
        <translation>SDI 不支援 EDID</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>拼接源 %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>無</translation>
    </message>
    <message>
        <source>Image Crop</source>
        <translation>圖像裁剪</translation>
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
        <translation>輸入 %1 已無法使用，圖像裁剪視窗已關閉。</translation>
    </message>
    <message>
        <source>Input %1 is no longer available. The EDID window was closed.</source>
        <translation>輸入 %1 已無法使用，EDID 視窗已關閉。</translation>
    </message>
</context>
<context>
    <name>LayerPicSetTabDlg</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>Color Temperature Setting</source>
        <translation>色溫設定</translation>
    </message>
    <message>
        <source>Color Temperature</source>
        <translation>色溫</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自訂</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>重設</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>Contranst</source>
        <translation>對比度</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>飽和度</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>紅</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>綠</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>藍</translation>
    </message>
</context>
<context>
    <name>LayerSettingDlg</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>Layer Setting</source>
        <translation>圖層設置</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>輸入:</translation>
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
        <translation>寬度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>復位</translation>
    </message>
    <message>
        <source>LOGO:</source>
        <translation>LOGO:</translation>
    </message>
    <message>
        <source>Layer Properties</source>
        <translation>圖層屬性</translation>
    </message>
    <message>
        <source>Color Keyer</source>
        <translation>色鍵</translation>
    </message>
    <message>
        <source>Zoom Setting</source>
        <translation>縮放設置</translation>
    </message>
    <message>
        <source>Layer Group</source>
        <translation>圖層組</translation>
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
        <translation>旋轉</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>切換</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>凍結</translation>
    </message>
    <message>
        <source>Auto Backup</source>
        <translation>自動備份</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>過渡時間</translation>
    </message>
    <message>
        <source>CUT</source>
        <translation>硬切</translation>
    </message>
    <message>
        <source>Take Action...</source>
        <translation>正在切換...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Resource Constraints</source>
        <translation>資源限制</translation>
    </message>
    <message>
        <source>Layer Can&apos;t Be Applied To Output Windows</source>
        <translation>圖層無法應用到輸出視窗</translation>
    </message>
    <message>
        <source>Layer Input Srouce Settings Cannot Be Applied.</source>
        <translation>圖層輸入源設置無法應用。</translation>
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
        <translation>當前工作模式的 LOGO 不存在</translation>
    </message>
    <message>
        <source>Cannot Open Logo</source>
        <translation>無法打開 LOGO</translation>
    </message>
    <message>
        <source>Logo Size Exceed Output Resolution.</source>
        <translation>LOGO 尺寸超出輸出解析度。</translation>
    </message>
    <message>
        <source>Logo Size Exceed Layer Restrict Size.</source>
        <translation>LOGO 尺寸超出圖層限制尺寸。</translation>
    </message>
    <message>
        <source>Auto Backup Is On,Can&apos;t Do Multi-Take Action.</source>
        <translation>自動備份已開啟，無法執行多機切換。</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>無</translation>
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
        <translation>視窗</translation>
    </message>
    <message>
        <source>Zoom Setting</source>
        <translation>縮放設置</translation>
    </message>
    <message>
        <source>Hpos</source>
        <translation>水平位置</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>寬度</translation>
    </message>
    <message>
        <source>HRange</source>
        <translation>水平範圍</translation>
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
        <translation>垂直範圍</translation>
    </message>
    <message>
        <source>Match To Input</source>
        <translation>匹配輸入</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>復位</translation>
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
        <translation>視窗</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>調用</translation>
    </message>
    <message>
        <source>LOGO Setting</source>
        <translation>LOGO 設置</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>節目</translation>
    </message>
    <message>
        <source>Layer 1</source>
        <translation>圖層1</translation>
    </message>
    <message>
        <source>Layer 2</source>
        <translation>圖層2</translation>
    </message>
    <message>
        <source>Layer 3</source>
        <translation>圖層3</translation>
    </message>
    <message>
        <source>Layer 4</source>
        <translation>圖層4</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>刪除</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Layer Roation Is On,Can&apos;t Save Logo.</source>
        <translation>圖層已旋轉，不能保存LOGO。</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>拼接模式</translation>
    </message>
    <message>
        <source>HDMI Switcher</source>
        <translation>HDMI 切換模式</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>備份模式</translation>
    </message>
    <message>
        <source>LOGO  None  </source>
        <translation>LOGO  無  </translation>
    </message>
    <message>
        <source>LOGO  Saved  </source>
        <translation>LOGO  已保存  </translation>
    </message>
    <message>
        <source>LOGO  Loaded  </source>
        <translation>LOGO  已調用  </translation>
    </message>
    <message>
        <source>Logo Saving</source>
        <translation>LOGO 保存中</translation>
    </message>
    <message>
        <source>Logo Loading</source>
        <translation>LOGO 調用中</translation>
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
        <translation>名稱:</translation>
    </message>
    <message>
        <source>IpAddr:</source>
        <translation>IP位址:</translation>
    </message>
    <message>
        <source>MacAddr:</source>
        <translation>MAC位址:</translation>
    </message>
    <message>
        <source>EthIpAddr:</source>
        <translation>網口IP位址:</translation>
    </message>
    <message>
        <source>Name:%1</source>
        <translation>名稱:%1</translation>
    </message>
    <message>
        <source>IpAddr:%1</source>
        <translation>IP位址:%1</translation>
    </message>
    <message>
        <source>MacAddr:%1</source>
        <translation>MAC位址:%1</translation>
    </message>
    <message>
        <source>EthIpAddr:%1</source>
        <translation>網口IP位址:%1</translation>
    </message>
</context>
<context>
    <name>MachinePageDlg</name>
    <message>
        <source>Confirm</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Inquire Machine Data Timeout.</source>
        <translation>讀取設備資料逾時。</translation>
    </message>
    <message>
        <source>Inquire Machine Data.</source>
        <translation>正在讀取設備資料。</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Inquire The Machine Data?</source>
        <translation>讀取該設備的資料？</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>图像设置</source>
        <translation>圖像設置</translation>
    </message>
    <message>
        <source>输出设置</source>
        <translation>輸出設置</translation>
    </message>
    <message>
        <source>输入设置</source>
        <translation>輸入設置</translation>
    </message>
    <message>
        <source>模式</source>
        <translation>圖層設置</translation>
    </message>
    <message>
        <source>预设</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>通讯设置</source>
        <translation>通訊設置</translation>
    </message>
    <message>
        <source>Misc</source>
        <translation>系統設置</translation>
    </message>
    <message>
        <source>PICTURE</source>
        <translation>圖像設置</translation>
    </message>
    <message>
        <source>OUTPUT</source>
        <translation>輸出設置</translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation>輸入設置</translation>
    </message>
    <message>
        <source>LAYERS</source>
        <translation>圖層設置</translation>
    </message>
    <message>
        <source>SAVE/LOAD</source>
        <translation>預設</translation>
    </message>
    <message>
        <source>COMM.</source>
        <translation>通訊設置</translation>
    </message>
    <message>
        <source>MISC.</source>
        <translation>系統設置</translation>
    </message>
    <message>
        <source>Mosaic Mode</source>
        <translation>拼接模式</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>備份模式</translation>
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
        <translation>退出系統？</translation>
    </message>
    <message>
        <source>An upgrade of the video board is running (%1 %). Close anyway?</source>
        <translation>視訊板正在升級（%1 %）。仍要關閉嗎？</translation>
    </message>
    <message>
        <source>Off line: %1</source>
        <translation>離線：%1</translation>
    </message>
    <message>
        <source>The project %1 is left as it was saved.</source>
        <translation>工程 %1 保持儲存時的內容。</translation>
    </message>
    <message>
        <source>Undo: %1</source>
        <translation>復原：%1</translation>
    </message>
    <message>
        <source>Redo: %1</source>
        <translation>重做：%1</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>沒有可復原的操作</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>沒有可重做的操作</translation>
    </message>
    <message>
        <source>Waiting for the processor...</source>
        <translation>正在等待處理器...</translation>
    </message>
</context>
<context>
    <name>MiddleHandler</name>
    <message>
        <source>The send queue is full: a command was not sent to the processor.</source>
        <translation>發送佇列已滿：有一條命令未發送到處理器。</translation>
    </message>
    <message>
        <source>The processor did not acknowledge: %1 queued command(s) were discarded.</source>
        <translation>處理器無應答：已丟棄 %1 條排隊的命令。</translation>
    </message>
</context>
<context>
    <name>MiscDlg</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>语言/language</source>
        <translation>語言/language</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>簡體中文</translation>
    </message>
    <message>
        <source>繁体中文</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>Eth Output</source>
        <translation>網口輸出</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升級</translation>
    </message>
    <message>
        <source>Status Info</source>
        <translation>狀態信息</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>LOGO</translation>
    </message>
    <message>
        <source>Schedule &amp; Task</source>
        <translation>定時任務</translation>
    </message>
    <message>
        <source>Factory Reset</source>
        <translation>恢復出廠</translation>
    </message>
    <message>
        <source>文件设置</source>
        <translation>檔案設置</translation>
    </message>
    <message>
        <source>打开工程</source>
        <translation>打開工程</translation>
    </message>
    <message>
        <source>保存工程</source>
        <translation>保存工程</translation>
    </message>
    <message>
        <source>Get Destination Data</source>
        <translation>讀取設備數據</translation>
    </message>
    <message>
        <source> Send Data To Destination</source>
        <translation> 發送數據到設備</translation>
    </message>
    <message>
        <source>Test Pattern</source>
        <translation>測試圖</translation>
    </message>
    <message>
        <source>Rebuild Test Pattern</source>
        <translation>重建測試圖</translation>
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
        <translation>HDMI 切換模式</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>備份模式</translation>
    </message>
    <message>
        <source>Sync Lock Setting</source>
        <translation>同步鎖定設置</translation>
    </message>
    <message>
        <source>FreeRun</source>
        <translation>自由運行</translation>
    </message>
    <message>
        <source>Lock To Layer1</source>
        <translation>鎖定到圖層1</translation>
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
        <translation>正在切換工作模式...</translation>
    </message>
    <message>
        <source>Switch Work Mode Timeout</source>
        <translation>切換工作模式超時</translation>
    </message>
    <message>
        <source>The file cannot be read.</source>
        <translation>無法讀取該檔案。</translation>
    </message>
    <message>
        <source>The file holds no XML document.</source>
        <translation>該檔案不是XML文件。</translation>
    </message>
    <message>
        <source>The file is not a project file.</source>
        <translation>該檔案不是工程檔案。</translation>
    </message>
    <message>
        <source>The project file is damaged: %1</source>
        <translation>工程檔案已損壞：%1</translation>
    </message>
    <message>
        <source>Can&apos;t open %1
%2</source>
        <translation>無法打開 %1
%2</translation>
    </message>
    <message>
        <source>Can&apos;t save the project to %1</source>
        <translation>無法將工程保存到 %1</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打開檔案</translation>
    </message>
    <message>
        <source>Config Files (*.MPrj)</source>
        <translation>工程檔案 (*.MPrj)</translation>
    </message>
    <message>
        <source>save as</source>
        <translation>另存為</translation>
    </message>
    <message>
        <source>Send To Destination Data?</source>
        <translation>發送數據到設備？</translation>
    </message>
    <message>
        <source>Get Destination Data?</source>
        <translation>讀取設備數據？</translation>
    </message>
    <message>
        <source>Inquire Machine Data.</source>
        <translation>正在讀取設備數據。</translation>
    </message>
    <message>
        <source>Inquire Machine Data Timeout.</source>
        <translation>讀取設備數據超時。</translation>
    </message>
    <message>
        <source>Factory Reset?</source>
        <translation>恢復出廠設置？</translation>
    </message>
    <message>
        <source>ReBuild Test Pattern Data.</source>
        <translation>正在重建測試圖數據。</translation>
    </message>
    <message>
        <source>Reset Factory...</source>
        <translation>正在恢復出廠設置...</translation>
    </message>
    <message>
        <source>Factory Reset Completed, Please Restart The Machine</source>
        <translation>恢復出廠設置完成，請重啟設備</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>An upgrade is already running. Wait for its result.</source>
        <translation>升級正在進行，請等待結果。</translation>
    </message>
    <message>
        <source>Config Files (*.gz)</source>
        <translation>設定檔 (*.gz)</translation>
    </message>
    <message>
        <source>Upgrade Eth Output Video</source>
        <translation>升級網口輸出視訊板</translation>
    </message>
    <message>
        <source>Update successed. Restart machine</source>
        <translation>升級成功，請重新啟動設備</translation>
    </message>
    <message>
        <source>Please Select the correct File</source>
        <translation>請選擇正確的檔案</translation>
    </message>
    <message>
        <source>Can not connect the video board</source>
        <translation>無法連接視訊板</translation>
    </message>
    <message>
        <source>The video board did not accept the upgrade</source>
        <translation>視訊板未接受升級</translation>
    </message>
    <message>
        <source>Upgrade File is not exist</source>
        <translation>升級檔案不存在</translation>
    </message>
    <message>
        <source>The connection to the video board broke after %1 of %2 bytes</source>
        <translation>已傳送 %1/%2 位元組後與視訊板的連線中斷</translation>
    </message>
    <message>
        <source>Upgrade timed out: the video board took nothing more after %1 of %2 bytes</source>
        <translation>升級逾時：視訊板在接收 %1/%2 位元組後不再接收資料</translation>
    </message>
    <message>
        <source>Upgrade failed: %1</source>
        <translation>升級失敗：%1</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>新建工程</translation>
    </message>
    <message>
        <source>Start an off-line project from the configuration shown: nothing is sent until you send it to a processor</source>
        <translation>以目前顯示的配置新建離線工程：發送到設備之前不會發送任何內容</translation>
    </message>
    <message>
        <source>No processor is listed. Search for processors on the COMM. page first.</source>
        <translation>沒有可選的設備。請先在「通訊設置」頁搜尋設備。</translation>
    </message>
    <message>
        <source>%1 is no longer listed. Search again on the COMM. page.</source>
        <translation>%1 已不在列表中。請在「通訊設置」頁重新搜尋。</translation>
    </message>
    <message>
        <source>Off line: choose a processor on the COMM. page, or send the project to one.</source>
        <translation>離線：請在「通訊設置」頁選擇設備，或將工程發送到設備。</translation>
    </message>
</context>
<context>
    <name>ModelDiff</name>
    <message>
        <source>System</source>
        <translation>系統</translation>
    </message>
    <message>
        <source>Output %1</source>
        <translation>輸出 %1</translation>
    </message>
    <message>
        <source>Output resolution</source>
        <translation>輸出解析度</translation>
    </message>
    <message>
        <source>HDMI output settings</source>
        <translation>HDMI 輸出設置</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>輸出</translation>
    </message>
    <message>
        <source>Mosaic layers</source>
        <translation>拼接模式圖層</translation>
    </message>
    <message>
        <source>Mosaic layer %1</source>
        <translation>拼接模式圖層 %1</translation>
    </message>
    <message>
        <source>Switcher layers</source>
        <translation>切換模式圖層</translation>
    </message>
    <message>
        <source>Switcher group %1, layer %2</source>
        <translation>切換模式第 %1 組圖層 %2</translation>
    </message>
    <message>
        <source>Backup layers</source>
        <translation>備份模式圖層</translation>
    </message>
    <message>
        <source>Backup layer %1</source>
        <translation>備份模式圖層 %1</translation>
    </message>
    <message>
        <source>Input %1</source>
        <translation>輸入 %1</translation>
    </message>
    <message>
        <source>Input %1, sub-source %2</source>
        <translation>輸入 %1，子源 %2</translation>
    </message>
    <message>
        <source>Input %1, sub-source %2, right half</source>
        <translation>輸入 %1，子源 %2，右半部分</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>拼接源 %1</translation>
    </message>
    <message>
        <source>Task %1</source>
        <translation>任務 %1</translation>
    </message>
    <message>
        <source>Mosaic preset %1</source>
        <translation>拼接模式預設 %1</translation>
    </message>
    <message>
        <source>Switcher preset %1</source>
        <translation>切換模式預設 %1</translation>
    </message>
    <message>
        <source>Backup preset %1</source>
        <translation>備份模式預設 %1</translation>
    </message>
    <message>
        <source>Preset %1, row %2</source>
        <translation>預設 %1，第 %2 行</translation>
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
        <translation>電壓</translation>
    </message>
</context>
<context>
    <name>NeoSliderComb</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>BrightLevel</source>
        <translation>亮度等級</translation>
    </message>
</context>
<context>
    <name>OpParamSet</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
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
        <translation>HDMI 切換模式</translation>
    </message>
    <message>
        <source>Backup Mode</source>
        <translation>備份模式</translation>
    </message>
    <message>
        <source>输出模式</source>
        <translation>輸出模式</translation>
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
        <translation>輸出解析度</translation>
    </message>
    <message>
        <source>HDMI 设置</source>
        <translation>HDMI 設定</translation>
    </message>
    <message>
        <source>Edge Blending</source>
        <translation>邊緣融合</translation>
    </message>
    <message>
        <source>Mosaic Parameters</source>
        <translation>拼接參數</translation>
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
        <translation>寬度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>復位</translation>
    </message>
    <message>
        <source>Output Window</source>
        <translation>輸出視窗</translation>
    </message>
    <message>
        <source>水平排布</source>
        <translation>水平排佈</translation>
    </message>
    <message>
        <source>垂直排布</source>
        <translation>垂直排佈</translation>
    </message>
    <message>
        <source>田字排布</source>
        <translation>田字排佈</translation>
    </message>
    <message>
        <source>色彩空间</source>
        <translation>色彩空間</translation>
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
        <translation>顏色位深</translation>
    </message>
    <message>
        <source>8 BIT</source>
        <translation>8 位元</translation>
    </message>
    <message>
        <source>10 BIT</source>
        <translation>10 位元</translation>
    </message>
    <message>
        <source>RGB色彩范围</source>
        <translation>RGB色彩範圍</translation>
    </message>
    <message>
        <source>Limited</source>
        <translation>有限</translation>
    </message>
    <message>
        <source>Full</source>
        <translation>全範圍</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>關</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>開</translation>
    </message>
    <message>
        <source>DVI/HDMI</source>
        <translation>DVI/HDMI</translation>
    </message>
    <message>
        <source>输出端口</source>
        <translation>輸出埠</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Output Window Exceed Output Resolution.</source>
        <translation>輸出視窗超出輸出解析度。</translation>
    </message>
    <message>
        <source>The Outputs Would Leave The Canvas; Nothing Was Arranged.</source>
        <translation>輸出將超出畫布範圍，未進行排布。</translation>
    </message>
    <message>
        <source>DP</source>
        <translation>DP</translation>
    </message>
    <message>
        <source>Switch Output Mode</source>
        <translation>正在切換輸出模式</translation>
    </message>
    <message>
        <source>Switch Output Mode Timeout</source>
        <translation>切換輸出模式逾時</translation>
    </message>
    <message>
        <source>Switch Work Mode...</source>
        <translation>正在切換工作模式...</translation>
    </message>
    <message>
        <source>Switch Work Mode Timeout</source>
        <translation>切換工作模式逾時</translation>
    </message>
</context>
<context>
    <name>OutputResoDlg</name>
    <message>
        <source>Output Resolution</source>
        <translation>輸出解析度</translation>
    </message>
    <message>
        <source>自定义分辨率</source>
        <translation>自訂解析度</translation>
    </message>
    <message>
        <source>Hact</source>
        <translation>寬度</translation>
    </message>
    <message>
        <source>Vact</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>FPS</source>
        <translation>幀率</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>進階</translation>
    </message>
    <message>
        <source>H tot</source>
        <translation>水平總數</translation>
    </message>
    <message>
        <source>V tot</source>
        <translation>垂直總數</translation>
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
        <translation>水平後肩</translation>
    </message>
    <message>
        <source>Vbp</source>
        <translation>垂直後肩</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Custom Reso.</source>
        <translation>自訂解析度</translation>
    </message>
</context>
<context>
    <name>PaintCellCtrl</name>
    <message>
        <source>Output</source>
        <translation>輸出</translation>
    </message>
    <message>
        <source>%1 at [%2,%3], off the canvas</source>
        <translation>%1 位於 [%2,%3]，在畫布之外</translation>
    </message>
</context>
<context>
    <name>PresetDlg</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>Preset Srouce</source>
        <translation>預設源</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>預覽</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>節目</translation>
    </message>
    <message>
        <source>Load Preset</source>
        <translation>調用預設</translation>
    </message>
    <message>
        <source>Save Preset</source>
        <translation>儲存預設</translation>
    </message>
    <message>
        <source>Clear All Presets</source>
        <translation>清除所有預設</translation>
    </message>
    <message>
        <source>Clear Preset</source>
        <translation>清除預設</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Save Preset?</source>
        <translation>保存預設？</translation>
    </message>
    <message>
        <source>Clear All Presets?</source>
        <translation>清除所有預設？</translation>
    </message>
    <message>
        <source>Clear The Preset?</source>
        <translation>清除該預設？</translation>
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
        <translation>遠端控制</translation>
    </message>
    <message>
        <source>Remote Control On</source>
        <translation>遠端控制 開</translation>
    </message>
    <message>
        <source>Remote Control Off</source>
        <translation>遠端控制 關</translation>
    </message>
    <message>
        <source>HTTP/JSON with a WebSocket events stream, and OSC over UDP</source>
        <translation>HTTP/JSON（含 WebSocket 事件串流）與 UDP 上的 OSC</translation>
    </message>
    <message>
        <source>HTTP Port:</source>
        <translation>HTTP 連接埠：</translation>
    </message>
    <message>
        <source>OSC Port:</source>
        <translation>OSC 連接埠：</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>關</translation>
    </message>
    <message>
        <source>Listen On:</source>
        <translation>監聽位址：</translation>
    </message>
    <message>
        <source>Addresses of this computer to listen on, separated by commas (0.0.0.0: all)</source>
        <translation>本機要監聽的位址，以逗號分隔（0.0.0.0：全部）</translation>
    </message>
    <message>
        <source>OSC Senders:</source>
        <translation>OSC 傳送端：</translation>
    </message>
    <message>
        <source>Addresses or subnets (10.0.0.0/24) whose OSC packets are taken, separated by commas</source>
        <translation>接受其 OSC 封包的位址或子網路（如 10.0.0.0/24），以逗號分隔</translation>
    </message>
    <message>
        <source>Token:</source>
        <translation>權杖：</translation>
    </message>
    <message>
        <source>New Token</source>
        <translation>新權杖</translation>
    </message>
    <message>
        <source>Made when an address beyond this computer is set</source>
        <translation>設定本機以外的位址時產生</translation>
    </message>
    <message>
        <source>Listening on %1</source>
        <translation>正在監聽 %1</translation>
    </message>
    <message>
        <source>HTTP wants the token; OSC takes the listed senders only.</source>
        <translation>HTTP 需要權杖；OSC 只接受列出的傳送端。</translation>
    </message>
    <message>
        <source>Not started: %1</source>
        <translation>未啟動：%1</translation>
    </message>
    <message>
        <source>Off: no show controller can reach the processors through this console.</source>
        <translation>關：演出控制器無法透過本控制台存取處理器。</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Make A New Token? Controllers With The Old One Are Refused.</source>
        <translation>產生新權杖？使用舊權杖的控制器將被拒絕。</translation>
    </message>
</context>
<context>
    <name>RemoteService</name>
    <message>
        <source>No address to listen on.</source>
        <translation>沒有要監聽的位址。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IP address.</source>
        <translation>「%1」不是 IP 位址。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an IP address or subnet.</source>
        <translation>「%1」不是 IP 位址或子網路。</translation>
    </message>
    <message>
        <source>Listening beyond this computer needs a token.</source>
        <translation>在本機以外監聽需要權杖。</translation>
    </message>
</context>
<context>
    <name>ScheduleTaskDlg</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>Task Select</source>
        <translation>任務選擇</translation>
    </message>
    <message>
        <source>Schedule Status</source>
        <translation>定時狀態</translation>
    </message>
    <message>
        <source>Clear Tasks</source>
        <translation>清除任務</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>運行</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Task Config</source>
        <translation>任務設置</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>頻率</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>跳過</translation>
    </message>
    <message>
        <source>Only Once</source>
        <translation>僅一次</translation>
    </message>
    <message>
        <source>Every Day</source>
        <translation>每天</translation>
    </message>
    <message>
        <source>Period</source>
        <translation>週期</translation>
    </message>
    <message>
        <source> min</source>
        <translation> 分鐘</translation>
    </message>
    <message>
        <source>Preset Select</source>
        <translation>預設選擇</translation>
    </message>
    <message>
        <source>Set</source>
        <translation>設置</translation>
    </message>
</context>
<context>
    <name>SendProjectDlg</name>
    <message>
        <source>Send Project To Destination</source>
        <translation>發送工程到設備</translation>
    </message>
    <message>
        <source>Send the project to which processor?</source>
        <translation>將工程發送到哪台設備？</translation>
    </message>
    <message>
        <source>These are the processors on the COMM. page; search there if yours is missing. Its configuration is read first, and you see what will change before anything is sent.</source>
        <translation>列出的是「通訊設置」頁上的設備；如果沒有您的設備，請在該頁搜尋。發送前會先讀取設備的配置，並顯示將要改變的內容。</translation>
    </message>
    <message>
        <source>Where</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>欄位</translation>
    </message>
    <message>
        <source>Processor → Project</source>
        <translation>設備 → 工程</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>發送</translation>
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
        <translation>%1 已不在列表中。請在「通訊設置」頁重新搜尋。</translation>
    </message>
    <message>
        <source>Reading the configuration of %1...</source>
        <translation>正在讀取 %1 的配置...</translation>
    </message>
    <message>
        <source>%1 did not send its configuration. Nothing was sent to it.</source>
        <translation>%1 沒有返回配置，未向其發送任何內容。</translation>
    </message>
    <message>
        <source>Not sent: the processor keeps its own value</source>
        <translation>不發送：設備保留自己的值</translation>
    </message>
    <message>
        <source>Nothing this project sends differs from what %1 holds.</source>
        <translation>本工程要發送的內容與 %1 目前的配置相同。</translation>
    </message>
    <message>
        <source>%1 field(s) will change on %2:</source>
        <translation>%2 上將有 %1 項改變：</translation>
    </message>
    <message>
        <source>%1 more field(s) differ but are not sent: the processor keeps its own value (grey rows).</source>
        <translation>另有 %1 項不同但不會發送：設備保留自己的值（灰色行）。</translation>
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
        <translation>設定無法儲存：現在選擇的專案和語言在下次啟動時不會被記住。</translation>
    </message>
</context>
<context>
    <name>StatusInfoDlg</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>Electrical state</source>
        <translation>電壓狀態</translation>
    </message>
</context>
<context>
    <name>TSR_LayerGroupDlg</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
    <message>
        <source>Layer Group</source>
        <translation>圖層組</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>組</translation>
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
        <translation>對話框</translation>
    </message>
</context>
<context>
    <name>TSR_PicSetDlg</name>
    <message>
        <source>Dialog</source>
        <translation>對話框</translation>
    </message>
    <message>
        <source>Reset Layer Param</source>
        <translation>重置圖層參數</translation>
    </message>
    <message>
        <source>BrightLevel</source>
        <translation>亮度等級</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Reset All Layers Parameters?</source>
        <translation>重置所有圖層參數？</translation>
    </message>
</context>
<context>
    <name>TSR_ShowVideoDlg</name>
    <message>
        <source>Connect</source>
        <translation>連接</translation>
    </message>
    <message>
        <source>Show Output</source>
        <translation>輸出預覽</translation>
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
        <translation>1080P 藍光</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>逾時</translation>
    </message>
    <message>
        <source>切换画质</source>
        <translation>切換畫質</translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation>失敗：%1</translation>
    </message>
    <message>
        <source>Stream lost</source>
        <translation>視訊串流中斷</translation>
    </message>
    <message>
        <source>Board not answering</source>
        <translation>視訊板無回應</translation>
    </message>
    <message>
        <source>Stream lost; retrying in %1 s</source>
        <translation>視訊串流中斷；%1 秒後重試</translation>
    </message>
    <message>
        <source>Board not answering; retrying in %1 s</source>
        <translation>視訊板無回應；%1 秒後重試</translation>
    </message>
    <message>
        <source>Connecting to the video board...</source>
        <translation>正在連接視訊板...</translation>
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
        <translation>圖層%1開關</translation>
    </message>
    <message>
        <source>source of Layer %1</source>
        <translation>圖層%1的輸入源</translation>
    </message>
    <message>
        <source>logo of Layer %1</source>
        <translation>圖層%1的LOGO</translation>
    </message>
    <message>
        <source>move Layer %1</source>
        <translation>移動圖層%1</translation>
    </message>
    <message>
        <source>resize Layer %1</source>
        <translation>調整圖層%1大小</translation>
    </message>
    <message>
        <source>alpha of Layer %1</source>
        <translation>圖層%1的透明度</translation>
    </message>
    <message>
        <source>rotation of Layer %1</source>
        <translation>圖層%1的旋轉</translation>
    </message>
    <message>
        <source>fade of Layer %1</source>
        <translation>圖層%1的淡入淡出</translation>
    </message>
    <message>
        <source>zoom of Layer %1</source>
        <translation>圖層%1的縮放</translation>
    </message>
    <message>
        <source>chroma key of Layer %1</source>
        <translation>圖層%1的色鍵</translation>
    </message>
    <message>
        <source>picture of Layer %1</source>
        <translation>圖層%1的圖像參數</translation>
    </message>
    <message>
        <source>Output %1 on/off</source>
        <translation>輸出%1開關</translation>
    </message>
    <message>
        <source>move Output %1</source>
        <translation>移動輸出%1</translation>
    </message>
    <message>
        <source>window of Output %1</source>
        <translation>輸出%1的視窗</translation>
    </message>
    <message>
        <source>output resolution</source>
        <translation>輸出解析度</translation>
    </message>
    <message>
        <source>custom timing</source>
        <translation>自訂時序</translation>
    </message>
    <message>
        <source>HDMI settings</source>
        <translation>HDMI設置</translation>
    </message>
    <message>
        <source>brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>sync lock</source>
        <translation>同步鎖定</translation>
    </message>
    <message>
        <source>colour management</source>
        <translation>色彩管理</translation>
    </message>
    <message>
        <source>test pattern</source>
        <translation>測試圖</translation>
    </message>
    <message>
        <source>crop of Input %1</source>
        <translation>輸入%1的圖像裁剪</translation>
    </message>
    <message>
        <source>EDID of Input %1</source>
        <translation>輸入%1的EDID</translation>
    </message>
    <message>
        <source>Tile %1</source>
        <translation>拼接源 %1</translation>
    </message>
    <message>
        <source>sub-source of Input %1</source>
        <translation>輸入%1的子源</translation>
    </message>
    <message>
        <source>transition time</source>
        <translation>切換時間</translation>
    </message>
    <message>
        <source>auto backup</source>
        <translation>自動備份</translation>
    </message>
    <message>
        <source>layer group fade</source>
        <translation>圖層組淡入淡出</translation>
    </message>
    <message>
        <source>Not undoable: working or output mode switch, factory reset, preset load, save and clear, schedule tasks, logo capture, take, freeze, upgrade, Send all.</source>
        <translation>不可復原：工作模式或輸出模式切換、恢復出廠、預設的調用、儲存和清除、定時任務、LOGO擷取、Take、凍結、升級、全部傳送。</translation>
    </message>
    <message>
        <source>Cannot undo &quot;%1&quot;: %2</source>
        <translation>無法復原「%1」：%2</translation>
    </message>
    <message>
        <source>Cannot redo &quot;%1&quot;: %2</source>
        <translation>無法重做「%1」：%2</translation>
    </message>
    <message>
        <source>Undo of &quot;%1&quot; was not acknowledged by the processor: nothing was undone.</source>
        <translation>處理器未確認「%1」的復原：未復原任何內容。</translation>
    </message>
    <message>
        <source>Redo of &quot;%1&quot; was not acknowledged by the processor: nothing was redone.</source>
        <translation>處理器未確認「%1」的重做：未重做任何內容。</translation>
    </message>
    <message>
        <source>the processor is no longer in the list</source>
        <translation>該處理器已不在清單中</translation>
    </message>
    <message>
        <source>Layer %1 would lie outside the layer space</source>
        <translation>圖層%1將超出圖層空間</translation>
    </message>
    <message>
        <source>Layer %1 would lie outside its limit</source>
        <translation>圖層%1將超出其限制範圍</translation>
    </message>
    <message>
        <source>the processor has no scaler left for Layer %1</source>
        <translation>處理器已沒有可供圖層%1使用的縮放器</translation>
    </message>
    <message>
        <source>the source of Layer %1 cannot be shown beside the other layers</source>
        <translation>圖層%1的輸入源無法與其他圖層同時顯示</translation>
    </message>
    <message>
        <source>Layer %1 cannot be rotated with that source or place</source>
        <translation>圖層%1在該輸入源或位置下無法旋轉</translation>
    </message>
</context>
</TS>
