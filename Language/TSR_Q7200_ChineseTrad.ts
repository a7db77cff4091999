<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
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
        <source>Tips</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>An upgrade is already running. Wait for its result.</source>
        <translation>升級正在進行，請等待結果。</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>開啟檔案</translation>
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
        <source>Mosaic Parameters</source>
        <translation>拼接參數</translation>
    </message>
    <message>
        <source>Output Window</source>
        <translation>輸出視窗</translation>
    </message>
</context>
<context>
    <name>PaintCellCtrl</name>
    <message>
        <source>Output</source>
        <translation>輸出</translation>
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
</context>
<context>
    <name>TSR_ShowVideoDlg</name>
    <message>
        <source>Form</source>
        <translation>視窗</translation>
    </message>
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
</context>
</TS>
