// Identifiers of Mapwrightclassic's resource library (MapwrightclassicRes):
// the main frame's menu and icon and the program's texts.
#pragma once

#define IDR_MAINFRAME 128

// 33690 is the documentation's overwrite question.
#define IDS_APP_TITLE 33760
#define IDS_XML_START_FAILED 33698
#define IDS_NO_SERVER 33699
#define IDS_LOGON_FAILED 33700

#define IDS_LOGGED_ON 33703
#define IDS_NOT_LOGGED_ON 33704
#define IDS_SERVER_SILENT 33705

#define IDD_OPEN_MAP 141
#define IDD_SPLIT 154
#define IDC_SPLIT_POSITION 1008
#define IDC_SPLIT_DELIMITER 1024
#define IDC_MAP_LIST 1401

#define ID_FILE_LOGON 32773
#define ID_FILE_OPEN_MAP 32775
#define ID_MAP_CHECK 32801
#define ID_EDIT_DELETE_SELECTION 32802
#define ID_MAP_EXPORT_XML 32803

// The code window's go-to-line and tab-size dialogs.
#define IDD_TAB_SIZE 139
#define IDD_GOTO_LINE 176
#define IDC_TAB_SIZE 1002
#define IDC_GOTO_LINE 1079

// The documentation settings dialog and its command; its messages 33687 to
// 33690 are the settings' check's (mapwrightclassicdocs/mapdocsettings.h).
#define IDD_MAP_DOC_CONFIG 185
#define IDC_DOC_INCLUDE_SECOND 1098
#define IDC_DOC_MAP 1100
#define IDC_DOC_SECOND_MAP 1101
#define IDC_DOC_OPTION1 1102
#define IDC_DOC_OPTION2 1103
#define IDC_DOC_OPTION3 1104
#define IDC_DOC_OUTPUT 1106
#define IDC_DOC_BROWSE 1107
#define IDC_DOC_SHOW 1109
#define IDC_DOC_REFRESH 1113
#define IDC_DOC_ONLY 1114
#define IDS_DOC_BROWSE_TITLE 33686
#define IDS_DOC_NAMES_MISSING 33687
#define IDS_DOC_NO_FOLDER 33688
#define IDS_DOC_NO_FILE_NAME 33689
#define IDS_DOC_OVERWRITE 33690
#define IDS_DOC_FILTER 33739
#define IDS_DOC_WRITE_FAILED 33761
#define IDS_NO_BROWSER 33762
#define ID_MAP_DOCUMENTATION 32915

// The map debugger: its commands, the breakpoint list and the watch.
#define ID_DEBUG_TEST_RUN 32867
#define ID_DEBUG_STEP_OVER 32868
#define ID_DEBUG_TOGGLE_BREAKPOINT 32869
#define ID_DEBUG_BREAKPOINTS 32870
#define ID_DEBUG_ATTACH 32875
#define ID_DEBUG_DETACH 32876
#define ID_DEBUG_GO 32877
#define ID_WATCH_MAP_OBJECTS 32892
#define ID_WATCH_RETURNED_OBJECTS 32897
#define IDD_BREAKPOINTS 168
#define IDD_WATCH 175
#define IDC_BREAKPOINT_GOTO 1042
#define IDC_BREAKPOINT_REMOVE 1067
#define IDC_BREAKPOINT_REMOVE_ALL 1068
#define IDC_BREAKPOINT_ROWS 1069
#define IDC_WATCH_TREE 1079
#define IDC_WATCH_CONTEXT 1095
#define IDC_WATCH_VERB 1096
#define IDS_BREAKPOINT_COLUMN 307
#define IDS_NO_TEST_OBJECT 341
#define IDS_NOT_COMPILED 346
#define IDS_TEST_RUN_NO_RESULTS 347
#define IDS_TEST_RUN_RESULTS 348
