// Style strings the pages set on their own widgets, and the console's colours.
//
// The application-wide sheet (res/qss/style_Main.qss) only styles the
// navigation buttons; every page styles its own group boxes, labels, buttons,
// edits and progress dialogs with the strings below so that all pages share
// one look: orange accent on dark grey.
#pragma once

#include <QColor>
#include <QFont>

namespace Style {

// Colours.
inline const QColor kAccent(239, 156, 0);        // orange: checked texts, frames, titles
inline const QColor kText(235, 235, 235);        // normal text
inline const QColor kDisabledText(128, 128, 128);
inline const QColor kPageBackground(64, 64, 64); // window and page background
inline const QColor kTitleBackground(46, 46, 46);
inline const QColor kEditBackground(0x24, 0x24, 0x24);
inline const QColor kWindowFrame(16, 16, 16);

inline constexpr const char *kFontFamily = "Microsoft YaHei";

// The console's font at a point size and weight (Qt 5 scale, 0-99).
inline QFont font(int pointSize, int weight = QFont::Normal, bool italic = false)
{
    return QFont(QString::fromLatin1(kFontFamily), pointSize, weight, italic);
}

// Group box: orange rounded frame, title centred in the top margin.
inline constexpr const char *kGroupBox =
    "QGroupBox{border:2px solid #ef9c00;border-radius:5px;margin-top:4ex;}"
    "QGroupBox::title{subcontrol-origin:margin;subcontrol-position:top center;padding:3px;"
    "color:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #FFFFFE,stop:1 #ef9c00);}";

// Caption labels.
inline constexpr const char *kLabel =
    "QLabel{padding:2px;font-family:\"Microsoft YaHei\";color:white;font-weight:bold;"
    "font-size:14px;}";

// Checkable page button and its variants.
#define Q7_PAGE_BUTTON_BASE                                                              \
    "QPushButton{background-image:url(:/res/Image/HPageOff.png);border:none;"            \
    "color:rgb(235,235,235);border-radius:5px;}"
#define Q7_PAGE_BUTTON_ON                                                                \
    "QPushButton:checked,QPushButton:hover{background-image:url(:/res/Image/HPageOn.png);" \
    "color:rgb(239,156,0);}"
#define Q7_PAGE_BUTTON_HOVER                                                             \
    "QPushButton:hover{background-image:url(:/res/Image/HPageOn.png);color:rgb(239,156,0);}"
#define Q7_PAGE_BUTTON_PRESSED "QPushButton:pressed{padding-left:2px;padding-top:2px;}"

inline constexpr const char *kPageButton =
    Q7_PAGE_BUTTON_BASE Q7_PAGE_BUTTON_ON
    "QPushButton:disabled{background-image:url(:/res/Image/HPageOn.png);"
    "color:rgb(128,128,128);}" Q7_PAGE_BUTTON_PRESSED;

// Variant: a disabled button keeps the "off" picture, with grey text.
inline constexpr const char *kPageButtonGreyOffDisabled =
    Q7_PAGE_BUTTON_BASE Q7_PAGE_BUTTON_ON
    "QPushButton:disabled{background-image:url(:/res/Image/HPageOff.png);"
    "color:rgb(128,128,128);}" Q7_PAGE_BUTTON_PRESSED;

// Variant: a disabled button shows the dimmed picture.
inline constexpr const char *kPageButtonDimmedDisabled =
    Q7_PAGE_BUTTON_BASE Q7_PAGE_BUTTON_ON
    "QPushButton:disabled{background-image:url(:/res/Image/HPageOff_Disable.png);"
    "color:rgb(235,235,235);}" Q7_PAGE_BUTTON_PRESSED;

// Variant: a disabled button keeps its normal look.
inline constexpr const char *kPageButtonNoDisabled =
    Q7_PAGE_BUTTON_BASE Q7_PAGE_BUTTON_ON Q7_PAGE_BUTTON_PRESSED;

// Variant: not meant to stay checked; no disabled look either.
inline constexpr const char *kPageButtonPlain =
    Q7_PAGE_BUTTON_BASE Q7_PAGE_BUTTON_HOVER Q7_PAGE_BUTTON_PRESSED;

// Variant: the pictures are stretched over the button as a frame.
inline constexpr const char *kPageButtonFramed =
    "QPushButton{border-image:url(:/res/Image/HPageOff.png);border:none;"
    "color:rgb(235,235,235);border-radius:5px;}"
    "QPushButton:checked,QPushButton:hover{border-image:url(:/res/Image/HPageOn.png);"
    "color:rgb(239,156,0);}" Q7_PAGE_BUTTON_PRESSED;

// Buttons of message boxes: orange text in every state.
#define Q7_MSGBOX_BUTTON                                                                 \
    "QPushButton{background-image:url(:/res/Image/HPageOff.png);border:none;"            \
    "color:rgb(239,156,0);border-radius:5px;}"                                            \
    "QPushButton:hover{background-image:url(:/res/Image/HPageOn.png);color:rgb(239,156,0);}" \
    Q7_PAGE_BUTTON_PRESSED
inline constexpr const char *kMsgBoxButton = Q7_MSGBOX_BUTTON;

// Line edits: dark field, orange text.
inline constexpr const char *kLineEdit =
    "QLineEdit{background-color:#242424;color:rgb(239,156,0);"
    "border-image:url(:/res/Image/HPageOn.png);}"
    "QLineEdit:disabled,QLineEdit:read-only{color:rgb(128,128,128);}";

// Progress dialogs of the waits (see ProgressWait).
inline constexpr const char *kProgress =
    "QProgressBar{border:2px solid white;height:32px;text-align:center;color:rgb(255,255,0);"
    "font-weight:bold;font-size:14px;font-family:\"Microsoft YaHei\";border-radius:10px;}"
    "QProgressBar::chunk{border-radius:5px;border:0.5px solid green;"
    "border-image:url(:/res/Image/Chnl_BK.png);}"
    "QPushButton{background-image:url(:/res/Image/HPageOff.png);border:none;"
    "color:rgb(239,156,0);border-radius:5px;width:76px;height:32px;}"
    "QPushButton:hover{background-image:url(:/res/Image/HPageOn.png);color:rgb(239,156,0);}"
    "QPushButton:pressed{padding-left:2px;padding-top:2px;}"
    "QWidget{background-color:rgb(46,46,46);}"
    "QLabel{color:rgb(235,235,235);font-weight:bold;font-size:14px;"
    "font-family:\"Microsoft YaHei\";}";

// Dark page background used by the pages' own forms.
inline constexpr const char *kPageBackgroundSheet = "background-color:rgb(64,64,64);";

#undef Q7_PAGE_BUTTON_BASE
#undef Q7_PAGE_BUTTON_ON
#undef Q7_PAGE_BUTTON_HOVER
#undef Q7_PAGE_BUTTON_PRESSED
#undef Q7_MSGBOX_BUTTON

} // namespace Style
