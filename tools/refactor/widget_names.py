# The rename map: per designer form (its class), Designer's default object
# name -> the name that says what the widget is. Only names that code, a
# style sheet or a test touches are listed; names the forms already give a
# meaning (DVIMODEBTN, ZoomOnoffBtn, stackedWidget, Output_Btn ...) stay.

MAP = {
    'MainWindow': {
        'pushButton_3': 'inputNavButton',
        'pushButton_4': 'layersNavButton',
        'pushButton_5': 'presetNavButton',
        'pushButton_6': 'commNavButton',
        'pushButton_8': 'miscNavButton',
    },
    'DestinationDlg': {
        'tabWidget': 'machineTabs',
        'pushButton': 'searchButton',
    },
    'MachineCell': {
        'frame': 'cellFrame',
        'label': 'nameLabel',
        'label_2': 'ipLabel',
        'label_3': 'macLabel',
        'label_4': 'boardIpLabel',
        'pushButton': 'checkButton',
    },
    'MachinePageDlg': {
        'scrollArea': 'cellScrollArea',
        'scrollAreaWidgetContents': 'cellStrip',
        'horizontalLayout_2': 'cellRow',
    },
    'EdidDlg': {
        'lineEdit': 'edidHactEdit',
        'lineEdit_2': 'edidVactEdit',
        'lineEdit_3': 'edidFpsEdit',
        'lineEdit_4': 'edidHblankEdit',
        'lineEdit_5': 'edidVblankEdit',
        'pushButton': 'edidResetButton',
        'pushButton_2': 'edidAcceptButton',
        'pushButton_3': 'edidAdvanceButton',
        'pushButton_4': 'edidExitButton',
    },
    'HDMIRGBColorDlg': {
        'pushButton': 'rgbAutoButton',
        'pushButton_2': 'rgbLimitedButton',
        'pushButton_3': 'rgbFullButton',
    },
    'ImageCrop': {
        'groupBox': 'cropGroup',
        'lineEdit': 'cropHposEdit',
        'lineEdit_2': 'cropVposEdit',
        'lineEdit_3': 'cropHactEdit',
        'lineEdit_4': 'cropVactEdit',
        'lineEdit_5': 'cropHrangeEdit',
        'lineEdit_6': 'cropVrangeEdit',
        'pushButton': 'cropResetButton',
        'pushButton_2': 'cropMatchButton',
        'pushButton_3': 'cropExitButton',
    },
    'InputSrcSetDlg': {
        'pushButton': 'sub0CropButton',
        'pushButton_2': 'sub1CropButton',
        'pushButton_3': 'sub2CropButton',
        'pushButton_4': 'sub0EdidButton',
        'pushButton_5': 'sub1EdidButton',
        'pushButton_6': 'sub2EdidButton',
        'pushButton_7': 'rgbRangeButton',
    },
    'ChromaKeyDlg': {
        'groupBox': 'thresholdGroup',
        'gridLayout': 'thresholdGrid',
        'groupBox_2': 'quickSetGroup',
        'gridLayout_2': 'quickSetGrid',
        'pushButton': 'chromaOnOffButton',
    },
    'LayerSettingDlg': {
        'horizontalLayout': 'panelRow',
        'groupBox': 'layerSettingGroup',
        'lineEdit': 'layerHposEdit',
        'lineEdit_2': 'layerVposEdit',
        'lineEdit_3': 'layerHactEdit',
        'lineEdit_4': 'layerVactEdit',
        'pushButton_9': 'layerResetButton',
        'comboBox': 'inputCombo',
        'groupBox_2': 'layerPropertiesGroup',
        'groupBox_3': 'rotationGroup',
        'pushButton': 'rotateNoneButton',
        'pushButton_2': 'rotate90Button',
        'pushButton_4': 'rotate270Button',
        'pushButton_5': 'mirrorButton',
        'pushButton_7': 'mirror180Button',
        'pushButton_3': 'rotate180Button',
        'pushButton_8': 'mirror270Button',
        'pushButton_6': 'mirror90Button',
    },
    'LayerZoomDlg': {
        'groupBox': 'zoomGroup',
        'gridLayout': 'zoomGrid',
        'lineEdit': 'zoomHposEdit',
        'lineEdit_2': 'zoomVposEdit',
        'lineEdit_3': 'zoomHactEdit',
        'lineEdit_4': 'zoomVactEdit',
        'lineEdit_5': 'zoomHrangeEdit',
        'lineEdit_6': 'zoomVrangeEdit',
        'pushButton': 'zoomResetButton',
        'pushButton_2': 'zoomMatchButton',
        'pushButton_3': 'zoomExitButton',
    },
    'TSR_LayerGroupDlg': {
        'gridLayout': 'groupGrid',
    },
    'TSR_OpSetDlg': {
        'scrollArea': 'canvasScrollArea',
    },
    'OpParamSet': {
        'label_14': 'workModeLabel',
        'pushButton_14': 'mosaicModeButton',
        'pushButton_15': 'switcherModeButton',
        'pushButton_16': 'backupModeButton',
        'label': 'outputModeLabel',
        'lineEdit': 'mosaicHposEdit',
        'lineEdit_2': 'mosaicVposEdit',
        'lineEdit_3': 'mosaicHactEdit',
        'lineEdit_4': 'mosaicVactEdit',
        'pushButton_10': 'outputOnOffButton',
        'pushButton_11': 'outputResetButton',
        'lineEdit_5': 'windowHposEdit',
        'lineEdit_7': 'windowVposEdit',
        'lineEdit_6': 'windowHactEdit',
        'lineEdit_8': 'windowVactEdit',
        'pushButton_7': 'arrangeHorizontalButton',
        'pushButton_8': 'arrangeVerticalButton',
        'pushButton_9': 'arrangeGridButton',
        'pushButton': 'colorSpaceRgbButton',
        'pushButton_2': 'colorSpaceYuvButton',
        'pushButton_3': 'colorDepth8Button',
        'pushButton_4': 'colorDepth10Button',
        'pushButton_5': 'rgbLimitedButton',
        'pushButton_6': 'rgbFullButton',
        'pushButton_12': 'hdrOffButton',
        'pushButton_13': 'hdrOnButton',
        'pushButton_17': 'signalDviButton',
        'pushButton_18': 'signalHdmiButton',
        'pushButton_19': 'portDviButton',
        'pushButton_20': 'portHdmiButton',
    },
    'OutputResoDlg': {
        'groupBox': 'customTimingGroup',
        'label': 'timingHactLabel',
        'label_2': 'timingVactLabel',
        'label_3': 'timingFpsLabel',
        'label_7': 'timingHtotLabel',
        'label_8': 'timingVtotLabel',
        'label_9': 'timingHsyncLabel',
        'label_10': 'timingVsyncLabel',
        'label_11': 'timingHbpLabel',
        'label_12': 'timingVbpLabel',
        'lineEdit': 'timingHactEdit',
        'lineEdit_2': 'timingVactEdit',
        'lineEdit_13': 'timingFpsEdit',
        'lineEdit_7': 'timingHtotEdit',
        'lineEdit_8': 'timingVtotEdit',
        'lineEdit_9': 'timingHsyncEdit',
        'lineEdit_10': 'timingVsyncEdit',
        'lineEdit_11': 'timingHbpEdit',
        'lineEdit_12': 'timingVbpEdit',
        'pushButton': 'timingSetButton',
        'pushButton_2': 'timingAdvanceButton',
        'pushButton_4': 'resolutionCloseButton',
    },
    'ColorManagementDlg': {
        'groupBox': 'colorManagementGroup',
    },
    'LayerPicSetTabDlg': {
        'verticalLayout': 'tabColumn',
        'groupBox': 'colorTempGroup',
        'gridLayout': 'colorTempGrid',
        'label': 'colorTempLabel',
        'comboBox': 'colorTempCombo',
        'pushButton': 'colorTempResetButton',
    },
    'NeoSliderComb': {
        'label': 'captionLabel',
        'horizontalSlider': 'valueSlider',
        'lineEdit': 'valueEdit',
    },
    'TSR_PicSetDlg': {
        'horizontalLayout': 'pageRow',
        'verticalLayout': 'layerColumn',
        'tabWidget': 'layerTabs',
        'pushButton': 'resetLayerParamButton',
    },
    'TSR_ShowVideoDlg': {
        'comboBox': 'qualityCombo',
    },
    'MiscDlg': {
        'pushButton': 'statusInfoButton',
        'pushButton_2': 'logoButton',
        'pushButton_3': 'scheduleButton',
        'pushButton_4': 'factoryResetButton',
        'groupBox_5': 'fileGroup',
        'pushButton_14': 'openProjectButton',
        'pushButton_15': 'saveProjectButton',
        'pushButton_16': 'getDestinationDataButton',
        'pushButton_17': 'sendToDestinationButton',
        'groupBox_3': 'testPatternGroup',
        'pushButton_18': 'rebuildPatternButton',
        'groupBox_4': 'languageGroup',
        'pushButton_11': 'englishButton',
        'pushButton_12': 'simplifiedChineseButton',
        'pushButton_13': 'traditionalChineseButton',
        'groupBox': 'workingModeGroup',
        'pushButton_5': 'mosaicModeButton',
        'pushButton_6': 'switcherModeButton',
        'pushButton_7': 'backupModeButton',
        'groupBox_6': 'ethOutputGroup',
        'pushButton_19': 'ethOutputButton',
        'pushButton_20': 'ethUpgradeButton',
        'groupBox_2': 'syncLockGroup',
        'pushButton_8': 'freeRunButton',
        'pushButton_9': 'lockToLayer1Button',
        'pushButton_10': 'genlockButton',
    },
    'PresetDlg': {
        'label': 'presetSourceLabel',
        'pushButton': 'previewSourceButton',
        'pushButton_2': 'programSourceButton',
        'groupBox': 'loadPresetGroup',
        'groupBox_2': 'savePresetGroup',
        'pushButton_3': 'clearAllPresetsButton',
        'pushButton_4': 'clearPresetButton',
    },
    'ScheduleTaskDlg': {
        'groupBox': 'taskSelectGroup',
        'groupBox_2': 'scheduleStatusGroup',
        'pushButton': 'clearTasksButton',
        'pushButton_2': 'runButton',
        'pushButton_3': 'stopButton',
        'groupBox_3': 'taskConfigGroup',
        'dateTimeEdit': 'taskTimeEdit',
        'groupBox_5': 'frequencyGroup',
        'pushButton_5': 'skipButton',
        'pushButton_6': 'onlyOnceButton',
        'pushButton_7': 'everyDayButton',
        'pushButton_8': 'periodButton',
        'spinBox': 'periodSpin',
        'pushButton_4': 'setTaskButton',
        'groupBox_4': 'presetSelectGroup',
    },
    'StatusInfoDlg': {
        'label': 'mainBoardLabel',
        'label_2': 'uiBoardLabel',
        'label_3': 'versionLabel',
        'label_4': 'ethBoardLabel',
        'tableView': 'voltageTable',
    },
    'LogoSettingDlg': {
        'lineEdit': 'logoStatusEdit',
        'pushButton': 'logoLoadButton',
        'groupBox': 'logoGroup',
        'pushButton_7': 'logoPreviewButton',
        'pushButton_8': 'logoProgramButton',
        'pushButton_2': 'logoLayer1Button',
        'pushButton_3': 'logoLayer2Button',
        'pushButton_4': 'logoLayer3Button',
        'pushButton_5': 'logoLayer4Button',
        'pushButton_6': 'logoStartButton',
        'pushButton_9': 'logoDeleteButton',
    },
}

# Which forms live inside which at run time (a findChild from the outer one
# may reach the inner ones' widgets).
CONTAINS = {
    'MainWindow': ['TSR_PicSetDlg', 'TSR_OpSetDlg', 'InputSrcSetDlg', 'PresetDlg', 'DestinationDlg', 'MiscDlg'],
    'DestinationDlg': ['MachinePageDlg'],
    'MachinePageDlg': ['MachineCell'],
    'TSR_OpSetDlg': ['OpParamSet', 'LayerSettingDlg', 'InputSrcSetDlg'],
    'OpParamSet': ['OutputResoDlg'],
    'LayerSettingDlg': ['ChromaKeyDlg', 'LayerZoomDlg', 'TSR_LayerGroupDlg', 'NeoSliderComb'],
    'ChromaKeyDlg': ['NeoSliderComb'],
    'InputSrcSetDlg': ['ImageCrop', 'EdidDlg', 'HDMIRGBColorDlg'],
    'TSR_PicSetDlg': ['LayerPicSetTabDlg', 'ColorManagementDlg', 'NeoSliderComb'],
    'LayerPicSetTabDlg': ['NeoSliderComb'],
    'ColorManagementDlg': ['NeoSliderComb'],
    'MiscDlg': ['StatusInfoDlg', 'LogoSettingDlg', 'ScheduleTaskDlg', 'NeoSliderComb'],
}

# Style sheets and the forms whose widgets they address. The application
# style sheet reaches every form, and its rules for the navigation buttons
# (pushButton_3 ... pushButton_8) also gave their look to the layer panel's
# rotation buttons of the same names (the other forms' buttons of those
# names override every property with their own sheets: their pictures do
# not change). Those rotation buttons keep the look: the selector on an old
# name becomes the list of the new names of these forms' widgets.
QSS = {
    'res/qss/style_OpparamSet.qss': ['OpParamSet'],
    'res/qss/style_Main.qss': ('app', ['MainWindow', 'LayerSettingDlg']),
}

# How the tests' look-ups are resolved to a form, where the receiver of a
# look-up does not say it: per test file, 'functions' (test function ->
# form), 'lines' (regex on the line -> form, tried first) and 'default'.
TESTS = {
    'tests/system/tst_system_pages.cpp': {
        'lines': [(r'<< true << "', 'PresetDlg'), (r'<< false << "', 'MiscDlg')],
        'functions': {'workingMode_data': 'MiscDlg'},
    },
    'tests/inputs/tst_inputs_lab.cpp': {
        'functions': {'cropSet': 'ImageCrop', 'edidSet': 'EdidDlg'},
        'items': [(r'\{"pushButton", "lineEdit_3"', 'pushButton', 'InputSrcSetDlg'),
                  (r'\{"pushButton", "lineEdit_3"', 'lineEdit_3', 'ImageCrop'),
                  (r'\{"pushButton_4", "lineEdit"', 'pushButton_4', 'InputSrcSetDlg'),
                  (r'\{"pushButton_4", "lineEdit"', 'lineEdit', 'EdidDlg')],
    },
    'tests/discovery/tst_mainwindow_lab.cpp': {
        'lines': [(r'"PicSet_Btn", "pushButton_3"|"pushButton_8", "Output_Btn"', 'MainWindow')],
    },
    'tests/system/tst_system_lab.cpp': {
        'functions': {'statusPanel': 'StatusInfoDlg'},
    },
    'tests/inputs/tst_inputpage.cpp': {
        'default': 'InputSrcSetDlg',
    },
    'tests/outputs/tst_outputpage.cpp': {
        'default': 'OpParamSet',
    },
    'tests/layers/tst_layerpanel.cpp': {
        'default': 'LayerSettingDlg',
    },
    'tests/pages/tst_hostile_answers.cpp': {
        'default': 'InputSrcSetDlg',
    },
    'tests/app/tst_processor_values.cpp': {
        'lines': [(r'QStringList\{"pushButton"\}', 'OpParamSet'), (r'QStringList\{"pushButton_14"\}', 'OpParamSet'),
                  (r'QStringList\{"pushButton_6"\}', 'ScheduleTaskDlg')],
    },
    'tools/screens/main.cpp': {
        'lines': [(r'w\.inputPage\(\)', 'InputSrcSetDlg'), (r'w\.systemPage\(\)', 'MiscDlg')],
    },
    'tests/system/tst_offline_lab.cpp': {
        'lines': [(r'\bbutton\("', 'MiscDlg')],
    },
    'tests/pages/tst_hostile_lab.cpp': {
        'lines': [(r'\{"lineEdit', 'OutputResoDlg')],
    },
}

# Literal replacements in single files, for what the map cannot say: the
# preset name fields are made in code, and their handler was named after a
# "lineEdit" the form does not have.
EXTRA = {
    'src/layout/LayerZoomDlg.h': [
        ('// 0-5: lineEdit .. lineEdit_6', '// 0-5: Hpos, Vpos, Hact, Vact, HRange, VRange'),
    ],
    'src/system/PresetDlg.h': [
        ('    // Editing of a name field finished (connected to each field; not a slot\n'
         '    // so that the form\'s connect-by-name does not look for a "lineEdit").\n'
         '    void on_lineEdit_editingFinished();',
         '    // Editing of a name field finished (connected to each field).\n'
         '    void onNameFieldEditingFinished();'),
    ],
    'res/qss/style_Main.qss': [
        ('/* Application style sheet: the navigation buttons of the main window. */',
         '/* Application style sheet: the navigation buttons of the main window, and\n'
         '   six rotation buttons of the layer panel that have always shared their look. */'),
    ],
    'src/system/PresetDlg.cpp': [
        ('&PresetDlg::on_lineEdit_editingFinished', '&PresetDlg::onNameFieldEditingFinished'),
        ('void PresetDlg::on_lineEdit_editingFinished()', 'void PresetDlg::onNameFieldEditingFinished()'),
    ],
}
