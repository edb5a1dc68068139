// Identifiers of Relkeeper's resource library (RelkeeperRes): the main
// frame's menu and icon, and the texts of the program and its view.
#pragma once

#define IDR_MAINFRAME 128

#define IDS_APP_TITLE 61200
#define IDS_CONNECTING 61201
#define IDS_LOGON_FAILED 61202
#define IDS_NO_RELATIONSHIP 61203
#define IDS_SAVE_FAILED 61211
// The view's column headings and texts (CRKPView's ids).
#define IDS_COL_NAME 61207
#define IDS_COL_TYPE 61208
#define IDS_COL_VALUE 61209
#define IDS_COL_DATE 61210
#define IDS_DATA 61224
#define IDS_ERROR_CAPTION 61228
#define IDS_ID_NAME 61233
#define IDS_ID_TYPE 61234

#define ID_SAVE_ALL 32774
#define ID_NEW_INSTANCE 40012
