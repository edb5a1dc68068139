// Identifiers of the QvCommon2 resource library. The numbers are fixed:
// the tools refer to them by number. Each dialog family keeps its own block;
// new blocks are appended.
#pragma once

// --- Library start-up and message boxes (CDefMessageBox, DMessageBox) ---
#define IDD_DEFMESSAGEBOX 2002
#define IDC_DEFMSG_TEXT 2025
#define IDC_DEFMSG_CHECK 2026
#define IDC_DEFMSG_ICON 2027
#define IDS_MSGBOX_LABEL_1 42826
#define IDS_MSGBOX_LABEL_2 42827
#define IDS_MSGBOX_LABEL_3 42828
#define IDS_MSGBOX_LABEL_4 42829
#define IDS_MSGBOX_LABEL_5 42830
#define IDS_MSGBOX_LABEL_6 42831
#define IDS_MSGBOX_LABEL_7 42832
#define IDS_MSGBOX_LABEL_8 42833
#define IDS_MSGBOX_LABEL_9 42834
#define IDS_MSGBOX_LABEL_10 42835
#define IDS_MSGBOX_LABEL_11 42836
#define IDS_MSGBOX_LABEL_12 42837
#define IDS_MSGBOX_LABEL_13 42838
#define IDS_MSGBOX_LABEL_14 42839
#define IDS_MSGBOX_LABEL_15 42840
#define IDS_MSGBOX_LABEL_16 42853
#define IDS_MSGBOX_LABEL_17 43855
#define IDS_MSGBOX_LABEL_18 43856
// --- end of message boxes ---

// --- Login dialog (CLogin) and server finder (CSearchServers) ---
#define IDD_LOGIN 216
#define IDC_LOGIN_USER 1001
#define IDC_LOGIN_SERVER 1002
#define IDC_LOGIN_BROWSE 1003
#define IDC_LOGIN_PASSWORD 1007
#define IDC_LOGIN_REMEMBER 1246
#define IDS_LOGIN_NO_SERVER 42803
#define IDS_LOGIN_NO_USER 42804
#define IDD_SEARCHSERVERS 256
#define IDC_FINDER_SERVERS 1002
#define IDC_FINDER_ANIMATION 1003
#define IDC_FINDER_STATUS 1015
#define IDR_FINDER_ANIMATION 174
#define IDS_FINDER_FINISHED 42805
#define IDS_FINDER_SEARCHING 42841
// --- end of login dialog and server finder ---

// --- Help authoring (CAddHTopic, CAllHTopics) and status window (CDlgStatus) ---
#define IDD_ADDHTOPIC 2005
#define IDC_HTOPIC_WINDOW 2004
#define IDC_HTOPIC_TAB 2005
#define IDC_HTOPIC_FILEURL 2006
#define IDC_HTOPIC_CREATEPAGE 2008
#define IDC_HTOPIC_ALL 2009
#define IDC_HTOPIC_BROWSE 1012
#define IDD_ALLHTOPICS 2007
#define IDC_HTOPIC_GRID 2010
#define IDS_HELP_MAP_OPEN_FAILED 42797
#define IDS_HELP_MAP_WRITE_FAILED 42798
#define IDS_HELP_PAGE_OPEN_FAILED 42799
#define IDS_HELP_NOT_INSTALLED 42800
#define IDS_HELP_OUTSIDE_FOLDER 42801
#define IDS_HELP_NO_PAGE_NAME 42802
#define IDS_HELP_PAGE_EXISTS 42811
#define IDD_STATUS 2006
#define IDD_STATUS_PROGRESS 191
#define IDC_STATUS_ANIMATION 106
#define IDC_STATUS_MSG 107
#define IDC_STATUS_CANCEL 1065
#define IDC_STATUS_PROGRESS 1126
#define IDC_STATUS_PERCENT 1127
#define IDR_STATUS_ANIMATION 174
#define IDS_STATUS_CREATE_FAILED 42809
#define IDS_STATUS_TITLE 42810
// --- end of help authoring and status window ---
