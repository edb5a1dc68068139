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
#define ID_FIND_BY_VALUE 32772

// The open-relationship dialog.
#define IDD_OPEN_REL 150
#define IDC_OPEN_LIST 1058
#define IDC_OPEN_TYPED 1059
#define ID_OPEN_REL 32793

// The log-on dialog's relationship field.
#define IDC_LOGIN_RELATIONSHIP 1009
#define IDS_LOGIN_RELATIONSHIP 61280
#define ID_LOGIN 32771

#define ID_SAVE_ALL 32774
#define ID_RETRIEVE 32775
#define ID_NEW_INSTANCE 40012

// New participant, and the server watch's boxes.
#define ID_NEW_PARTICIPANT 40033
#define IDS_SERVER_SILENT 61212
#define IDS_SERVER_BACK 61213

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
#define IDS_PROGRESS_SAVE 61214
