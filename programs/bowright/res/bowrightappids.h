// Identifiers of the program's frames, bars, browser and dialogs: strings,
// menus, dialog templates, their controls and the commands. The texts are in
// app.rc beside this file.
#pragma once

// ---- frames and documents ----
#define IDR_BR_MAINFRAME 128
#define IDR_BR_SECONDBAR 173
#define IDR_BR_DEFINITION 199

// ---- strings ----
// The choice boxes' caption (its text is in doc.rc).
#define IDS_BR_CAPTION 128
#define IDS_BR_APP_TITLE 57344
#define IDS_BR_IDLE 57345
#define IDS_BR_PREFS_CAPTION 61474
#define IDS_BR_STATUS_OPENING 61688
#define IDS_BR_STATUS_OPENED 61689
#define IDS_BR_NAME_EXISTS 61710
#define IDS_BR_ERROR_CAPTION 61711
#define IDS_BR_NOTHING_CHOSEN 61718
#define IDS_BR_OPEN_LABEL 61719
#define IDS_BR_OPEN_CAPTION 61720
#define IDS_BR_COLUMN_NAME 61721
#define IDS_BR_COLUMN_KIND 61722
#define IDS_BR_KIND_STORED 61724
#define IDS_BR_DEP_HEADING 61772
#define IDS_BR_DELETING 61775
#define IDS_BR_DELETED 61776
#define IDS_BR_DEP_USED_BY 61778
#define IDS_BR_DEP_QUESTION 61779
#define IDS_BR_DEP_QUESTION_END 61780
#define IDS_BR_DELETED_ELSEWHERE 61783
#define IDS_BR_DELETED_ELSEWHERE_CAPTION 61784
#define IDS_BR_TOOLBAR_MAIN 61860
#define IDS_BR_TOOLBAR_SECOND 61861
#define IDS_BR_CONSOLE_FAILED 61858
#define IDS_BR_LOGGING_IN 61862
#define IDS_BR_OPEN_LABEL_LOCAL 61864
#define IDS_BR_KIND_LOCAL 61866
#define IDS_BR_OPEN_LABEL_FILES 61873
#define IDS_BR_FRAME_TITLE 61763
#define IDS_BR_SAVE_CHANGES 61895
#define IDS_BR_UPDATED_ELSEWHERE 61901
#define IDS_BR_DELETE_CONSOLE 61911
#define IDS_BR_DELETE_LOCAL 61912
#define IDS_BR_DETAILS_SHOW 61913
#define IDS_BR_DETAILS_HIDE 61914
#define IDS_BR_DETAILS_TIP 61915
#define IDS_BR_DEPENDANTS_HEADER 61917
// Texts of this program's own choices.
#define IDS_BR_TOOL_MISSING 61940
#define IDS_BR_ANNOUNCE_FAILED 61941
#define IDS_BR_BROWSER_TITLE 61942
// What the console's watch tells: silent, answering again.
#define IDS_BR_CONSOLE_SILENT 61943
#define IDS_BR_CONSOLE_BACK 61944
// A save or another command that a failing console call ended.
#define IDS_BR_NOT_SAVED 61945
#define IDS_BR_NOT_REVERTED 61947
#define IDS_BR_COMMAND_FAILED 61946
// The save into a file and the exports.
#define IDS_BR_FILE_SAVE_RESULT 61817
#define IDS_BR_EXPORT_FILTER 61970
#define IDS_BR_PROJECT_FILTER 61971
#define IDS_BR_PROJECT_EXPORTED 61891
#define IDS_BR_PROJECT_EXPORTED_TO 61892

// ---- dialog templates and their controls ----
#define IDD_BR_OPEN_BO 134
#define IDC_BR_OPEN_LABEL 1036
#define IDC_BR_OPEN_LIST 1033
#define IDC_BR_OPEN_FIND 1094
#define IDC_BR_OPEN_NEXT 1035
#define IDC_BR_OPEN_PREVIOUS 1034
#define IDC_BR_OPEN_PROJECT 1085

#define IDD_BR_BO_NAME 164
#define IDC_BR_NAME 1030
#define IDC_BR_APPINFO 1032
#define IDC_BR_NAME_PROJECT 1054
#define IDC_BR_NAME_PROJECT_LABEL 1095

#define IDD_BR_CONFIRM_DELETE 215
#define IDC_BR_CONFIRM_LINK 1104
#define IDC_BR_CONFIRM_TEXT 1105
#define IDC_BR_CONFIRM_TOGGLE 1106
#define IDC_BR_CONFIRM_GRID 1107

#define IDD_BR_DEPENDENCY 217
#define IDC_BR_DEP_LIST 1249
#define IDC_BR_DEP_MESSAGE 1251
#define IDC_BR_DEP_OBJECT 1252
#define IDC_BR_DEP_LABEL 1253

#define IDD_BR_CONFIRM_PAGE 501
#define IDC_BR_DO_DEL_BODEF 1602

// ---- commands ----
#define ID_BR_HELP 32794
#define ID_BR_DOCUMENTATION 32835
#define ID_BR_PREFERENCES 32847
#define ID_BR_LOGSCOPE 32866
#define ID_BR_CONNWRIGHT 32868
#define ID_BR_CONFSCOPE 32869
#define ID_BR_DISCOVERY_WIZARD 32843
#define ID_BR_ALWAYS_ON 32801
#define ID_BR_ALWAYS_OFF 32802
#define ID_BR_NOTHING 32834
#define ID_BR_CLOSE_ALL 32853
#define ID_BR_DELETE 32803
#define ID_BR_OPEN_SELECTED 32891
#define ID_BR_SHOW_BROWSER 32890
#define ID_BR_SECOND_TOOLBAR 32859
#define ID_BR_DISABLED 32791
#define ID_BR_OPEN_LOCAL 32879
#define ID_BR_SWITCH_TAB 32836
// The editor's Edit menu: the commands its tab views take from the grids.
#define ID_BR_EDIT_CUT 57635
#define ID_BR_EDIT_COPY 57634
#define ID_BR_EDIT_PASTE 57637
#define ID_BR_EDIT_DELETE 32810
#define ID_BR_EDIT_SELECT_ALL 32804
#define ID_BR_EDIT_INSERT_BEFORE 32798
#define ID_BR_EDIT_INSERT_AFTER 32797
#define ID_BR_EDIT_MOVE_UP 32831
#define ID_BR_EDIT_MOVE_DOWN 32813
#define ID_BR_EDIT_MOVE_TO_PARENT 32787
#define ID_BR_EDIT_EXPAND_ALL 32814
#define ID_BR_EDIT_COLLAPSE_ALL 32815
#define IDS_BR_TAB_VERBS 61846
#define IDS_BR_TAB_ATTRIBUTES 61847

// ---- bars and children ----
#define IDW_BR_RESULTS 0xE700
#define IDW_BR_SYSTEM 0x2331
#define IDC_BR_BROWSER 1065

// ---- editor views ----
#define IDD_BR_EMPTY_VIEW 140
#define ID_BR_SAVE_TO_PROJECT 32832
#define ID_BR_SAVE_FILE 32833
#define ID_BR_SAVE_AS_FILE 32870
#define ID_BR_SAVE_AS 32871
#define ID_BR_SAVE_CURRENT 32885
#define ID_BR_SAVE_AS_CURRENT 32886
#define ID_BR_SAVE_ALL_VIEWS 32887
#define ID_BR_EXPORT 32889

// ---- the main frame's commands on files and projects ----
#define ID_BR_IMPORT 32793
#define ID_BR_EXPORT_PROJECT 32875
#define ID_BR_EXPORT_PROJECT_LOCAL 32888
#define ID_BR_SAVE_ALL 32873
// Reading the local project's definitions again (no part of the suite sends it).
#define WM_BR_RELOADLOCAL 1437
// Posted by the console's watch: wParam 1 when it answers again, 0 when silent.
#define WM_BR_CONSOLE 1438

// The splash picture (the common dialogs' splash and about box take it by this number).
#define IDB_SPLASH 30001
