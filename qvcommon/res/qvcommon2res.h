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
