// Identifiers of Mapwrightclassic's resource library (MapwrightclassicRes):
// the main frame's menu and icon and the program's texts.
#pragma once

#define IDR_MAINFRAME 128

#define IDS_APP_TITLE 33690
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

// The workspace's switches and the code pane's question.
#define ID_VIEW_WORKSPACE 32778
#define ID_VIEW_XML 32917
#define ID_VIEW_MESSAGES 32919
#define IDS_REPLACE_GENERATED_CODE 380

// The property sheets: a slot's, the options'.
#define ID_APP_OPTIONS 32786

// The temporary slots and variables of the canvas.
#define ID_MAP_ADD_VARIABLE 32829
#define ID_MAP_DELETE_VARIABLES 32830
#define ID_MAP_ADD_TEMPORARY 32832
#define IDS_OPTIONS_CAPTION 300
#define IDS_SLOT_PROPERTIES 33745
#define IDS_KEYS_DEFAULTS_QUESTION 33723
#define IDS_KEYS_NOT_DISTINCT 33724
#define IDD_SLOT_GENERAL 155
#define IDD_OPT_KEYS 186
#define IDD_OPT_GENERAL 187
#define IDC_SLOT_VARNAME 1026
#define IDC_SLOT_TYPE 1048
#define IDC_SLOT_NUMBER 1008
#define IDC_OPT_SHARE_CODE_EDITOR 1003
#define IDC_OPT_REPOS_CODE_EDITOR 1004
#define IDC_OPT_OPTIMIZED 1005
#define IDC_OPT_MULTI_SOURCE 1006
#define IDC_OPT_COMPILE_TMP_FIRST 1007
#define IDC_OPT_KEY_MOVE 1115
#define IDC_OPT_KEY_COPY 1116
#define IDC_OPT_KEY_SPLIT 1117
#define IDC_OPT_KEY_DEFAULTS 1122
