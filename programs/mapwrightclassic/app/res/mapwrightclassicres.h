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
