// Resource ids of the window layer's tests and example program.
#pragma once

#define IDD_SETTINGS 100
#define IDD_CHILDPAGE 101
#define IDD_PAGE_ONE 102
#define IDD_PAGE_TWO 103
#define IDD_BAR 104

#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_ENABLED 1003
#define IDC_MODE_A 1004
#define IDC_MODE_B 1005
#define IDC_KIND 1006
#define IDC_ITEMS 1007
#define IDC_GROUP 1008
#define IDC_LIST 1009
#define IDC_TREE 1010
#define IDC_TABS 1011
#define IDC_PROGRESS 1012
#define IDC_SPIN 1013
#define IDC_SLIDER 1014
#define IDC_SCROLL 1015
#define IDC_LABEL 1016
#define IDC_NOTE 1017
#define IDC_APPLY 1018

#define IDR_MAINFRAME 200
#define ID_FILE_HELLO 32771
#define ID_EDIT_THING 32772
#define ID_VIEW_OTHER 32773

#define ID_APP_EXIT 0xE141

#define IDD_FORM 110
// Window classes, idle time and command state.
#define IDD_CLASSES 130
#define IDD_UNKNOWNCLASS 131
#define IDD_UNKNOWNCLASS_NOFAIL 132
#define IDD_GRIDHOST 133
#define IDC_GRID 1101
#define IDC_TREELIST 1102
#define IDC_SWATCH 1103
#define IDC_PLAIN 1104
#define IDC_UNKNOWN 1105
#define ID_UNHANDLED 32780
#define ID_INDICATOR_READY 32781
#define ID_INDICATOR_OFF 32782
// Image lists.
#define IDB_IMAGES16 2301
#define IDB_IMAGES32 2302
// The toolkit's frames and bars.
#define ID_TOOL_DRAW 32790
#define ID_INDICATOR_WIDE 32791
#define IDD_BAR_TWO 134
// A dialog bar with a list whose activation reaches the frame.
#define IDD_BAR_LIST 135
#define IDC_BAR_LIST 1140
// Timers, cursors, caret, tips, toolbar images.
#define IDR_TOOLS 2310
#define IDC_SQUARE 2311
#define IDS_TIP_NAME 2312
// A file dialog's own template of extra controls.
#define IDD_FILEEXTRA 140
#define IDC_OPENCOPY 1110
// The toolbar customisation sheet: its caption (the toolkit's number) and
// the commands page's caption.
#define IDS_TOOLBAR_SHEET 20538
#define IDS_CMDPAGE_CAPTION 2320
// Keys typed past a frame's accelerators, the MDI children's own menu.
#define IDR_NAVKEYS 2330
#define IDR_CHILDDOC 2331
#define ID_CHILD_SAVE 32795
// A template with an IP address control.
#define IDD_ADDRESS 149
#define IDC_ADDRESS 1190
// A template with a date-time picker in a display format of its own.
#define IDD_DATETIME 150
#define IDC_DATETIME 1191
// A frame with an icon of its own.
#define IDR_ICONFRAME 2332
