// Identifiers of Relkeeper's resource library (RelkeeperRes): the main
// frame's menu and icon, the texts of the program and its view, and the
// dialogs.
#pragma once

#define IDR_MAINFRAME 128

#define IDS_APP_TITLE 61200
#define IDS_CONNECTING 61201
#define IDS_LOGON_FAILED 61202
#define IDS_NO_RELATIONSHIP 61203
// The view's column headings and texts (CRKPView's ids).
#define IDS_COL_NAME 61207
#define IDS_COL_TYPE 61208
#define IDS_COL_VALUE 61209
#define IDS_COL_DATE 61210
#define IDS_DATA 61224
#define IDS_ERROR_CAPTION 61228
#define IDS_ID_NAME 61233
#define IDS_ID_TYPE 61234

// The retrieve dialog: its template, controls and texts.
#define IDD_RETRIEVE_REL 138
#define IDC_RETR_LOW 1015
#define IDC_RETR_HIGH 1016
#define IDC_RETR_ROLE 1024
#define IDC_RETR_ATTRS 1027
#define IDC_RETR_RANGE 1029
#define IDC_RETR_BY_VALUE 1031
#define IDC_RETR_ALL 1032
#define IDC_RETR_COUNT 1045
#define IDS_RETR_COL_ATTRIBUTE 61222
#define IDS_RETR_NO_ROLE 61225
#define IDS_RETR_COUNT_TEXT 61226
#define IDS_RETR_COUNT_CAPTION 61227
#define IDS_RETR_SWAP_CAPTION 61229
#define IDS_RETR_SWAP 61230
#define IDS_RETR_COUNTING 61235

// The roll-back dialog.
#define IDD_ROLLBACK 20009
#define IDC_ROLLBACK_DATE 1005
#define IDS_SAVE_FIRST 61236
#define ID_ROLLBACK 40003

// The find dialogs.
#define IDD_FIND_VALUE 20005
#define IDD_INSTS_FOUND 20003
#define IDC_FIND_VALUE 2000
#define IDC_FOUND_LIST 2006
#define IDS_NO_INSTANCE 61242
#define IDS_UNREACHABLE 61243
#define IDS_RETRIEVING 61244
#define ID_FIND_BY_VALUE 32772
#define IDD_FIND_ID 136
#define IDC_FIND_ID 1007
#define IDC_FIND_ID_SPIN 1008
#define ID_FIND_BY_ID 32781
#define ID_FIND_BY_BO 40022
#define IDS_FOUND_NOT_SHOWN 61264

// The open-relationship dialog.
#define IDD_OPEN_REL 150
#define IDC_OPEN_LIST 1058
#define IDC_OPEN_TYPED 1059
#define ID_OPEN_REL 32793

// The log-on dialog's relationship field.
#define IDC_LOGIN_RELATIONSHIP 1009
#define IDS_LOGIN_RELATIONSHIP 61280
#define ID_LOGIN 32771
#define ID_CONNECT 32794

#define ID_SAVE_ALL 32774
#define ID_RETRIEVE 32782
#define ID_SAVE_PARTICIPANTS 32775
#define ID_SAVE_ROLE 40009
#define ID_SAVE_INSTANCES 40011
#define ID_DELETE_INSTANCES 40020
#define ID_CLEAR_VALUES 40018
#define ID_REFRESH 40000
#define ID_DISCONNECT 32795
#define ID_NEW_INSTANCE 40012

// New participant, and the server watch's boxes.
#define ID_NEW_PARTICIPANT 40033
#define IDS_SERVER_SILENT 61212
#define IDS_SERVER_BACK 61249

// The participant business object dialog.
#define IDD_LOAD_BO 20010
#define IDC_BO_NAME 1010
#define IDC_BO_CLOSE 1012
#define IDC_BO_ATTRS 1014
#define ID_BO_LOAD 32784
#define ID_BO_SAVE 32785
#define ID_EDIT_PARTICIPANT_BO 40023
#define IDS_BO_FILTER 61216
#define IDS_BO_LOAD_TITLE 61217
#define IDS_BO_CAPTION 61218
#define IDS_BO_OTHER_TYPE 61219
#define IDS_BO_SAVE_TITLE 61220
#define IDS_BO_NO_SAVE 61221
#define IDS_BO_NO_FILE 61223

// Copy and paste of a participant.
#define ID_COPY_PARTICIPANT 40029
#define ID_PASTE_PARTICIPANT 40028

// The status bar's progress texts (CRKPView's ids).
#define IDS_PROGRESS_RETRIEVE 61232
#define IDS_PROGRESS_SAVE 61250
// Printing the tree: the page-setup dialog (CDlgPrintPageSetup's ids) and
// the texts of the printout and of the fitting's questions (CRKPView's ids).
#define IDD_PAGE_SETUP 148
#define IDC_PS_HEADINGS 1000
#define IDC_PS_FIT 1055
#define IDC_PS_FONT 1066
#define IDC_PS_ASK_FINAL 1067
#define IDC_PS_APPLY 1056
#define IDC_PS_TITLE 1062
#define IDC_PS_PAGE_NUMBERS 1063
#define IDC_PS_PREVIEW_AT_TOP 1064
#define IDC_PS_PRINTABLE_AREA 1052
#define IDC_PS_MARGINS 1053
#define IDC_PS_GRID 1065
#define IDC_PS_ROW_LINES 1005
#define IDC_PS_COLUMN_LINES 1004
#define IDC_PS_LEFT 1058
#define IDC_PS_RIGHT 1059
#define IDC_PS_TOP 1060
#define IDC_PS_BOTTOM 1061
#define IDC_PS_OK 1050
#define IDC_PS_CANCEL 1012
#define IDS_TIME_FORMAT 61204
#define IDS_SETTINGS_KEY 61205
#define IDS_PRINT_TITLE 61251
#define IDS_PRINT_PAGE 61252
#define IDS_PRINT_HEADER 61253
#define IDS_ASK_FIT 61254
#define IDS_DONT_ASK 61255
#define IDS_ASK_FIT_CAPTION 61256
#define IDS_ASK_FONT 61257
#define IDS_ASK_FONT_CAPTION 61258
#define IDS_ASK_REDUCED 61259
#define IDS_DONT_ASK_REDUCED 61260
#define IDS_ASK_REDUCED_CAPTION 61261
#define IDS_ASK_APPLY 61262
#define IDS_ASK_APPLY_CAPTION 61263
#define ID_PAGE_SETUP 57605
#define ID_PRINT 57607
#define ID_PRINT_PREVIEW 57609

// The deactivated participants window: its list template, context menu and
// texts.
#define IDD_REL_LIST 135
#define IDC_REL_LIST 1003
#define IDR_DEACTIVATED_MENU 133
#define ID_REACTIVATE 32777
#define ID_DEACTIVATED 32776
#define IDS_DEACTIVATED_TITLE 61206
#define IDS_COL_ACTION 61214
#define IDS_REACTIVATING 61245
#define IDS_RETRIEVING_DEACTIVATED 61246
#define IDS_NO_WINDOW 61247

// The participant activity: the range dialog and the list's texts.
#define IDD_ACTIVITY_FILTER 20006
#define IDC_ACTIVITY_DEACTIVATIONS 1000
#define IDC_ACTIVITY_FROM 1006
#define IDC_ACTIVITY_TO 1007
#define ID_ACTIVITY 40002
#define IDS_ACTIVITY_TITLE 61213
#define IDS_RETRIEVING_ACTIVITY 61248

// The tree's context menus (CRKPView's ids): instance, role and participant
// items, and the commands they offer besides the main menu's.
#define IDR_MENU_INSTANCE 20004
#define IDR_MENU_ROLE 130
#define IDR_MENU_PARTICIPANT 20001
#define ID_DELETE_PARTICIPANTS 40017
#define ID_DEACTIVATE_PARTICIPANTS 40008
#define ID_EXPAND 32790
#define ID_COLLAPSE 32791
#define IDS_EXPAND 61240
#define IDS_COLLAPSE 61241

// The tree's images (six 16 x 15, white transparent; scripts/draw-icons.py).
#define IDB_TREE_IMAGES 2000

// The main frame's tool bar (scripts/draw-icons.py) and the commands on it besides
// the menus'.
#define IDR_TOOLBAR 130
