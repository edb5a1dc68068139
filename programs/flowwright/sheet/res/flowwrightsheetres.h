// Resource ids of the template definition's windows (FlowwrightSheetRes).
#pragma once

// The sheet's caption and its tabs' titles.
#define IDS_TEMPLATE_SHEET_CAPTION 33497
#define IDS_TAB_GENERAL 33546
#define IDS_TAB_DECLARATIONS 33637
#define IDS_TAB_PORTS 33638
#define IDS_TAB_GUI_PROPERTIES 33676

// ---- The declarations page: the Java code editor and the imports and
// variables grids ----

// The declarations page (dialog template) and its controls.
#define IDD_TMPL_DECLARATIONS 167
#define IDC_DECL_EDITOR 1083
#define IDC_DECL_IMPORTS_GRID 1132
#define IDC_DECL_VARIABLES_GRID 1133
#define IDC_DECL_APPLY_GRIDS 1065
// The declarations page's context-help id.
#define IDH_TMPL_DECLARATIONS 60038

// The code editor's context menu and commands of its own.
#define IDR_CODE_EDITOR_MENU 151
#define ID_CODE_SELECT_ALL 32790
#define ID_CODE_FONT 32798
#define ID_CODE_COLORIZE 32799

// The code grids' context menu and commands.
#define IDR_CODE_GRID_MENU 209
#define ID_GRID_APPEND_ROW 32909
#define ID_GRID_INSERT_ROW 32910
#define ID_GRID_DELETE_ROWS 32911
#define ID_GRID_CUT 32914
#define ID_GRID_COPY 32915
#define ID_GRID_PASTE 32916

// The code grids' column headers.
#define IDS_COL_VAR_TYPE 33698
#define IDS_COL_COMMENT 33701
#define IDS_COL_VAR_NAME 33702
#define IDS_COL_IMPORT 33707
#define IDS_COL_VAR_VALUE 33708
#define IDS_COL_MODIFIER1 33710
#define IDS_COL_MODIFIER2 33711
#define IDS_COL_MODIFIER3 33712
