// Resource numbers of MapwrightUi's resource library MapwrightUiRes: the
// texts, menus and pictures of the business object grids and the business
// object tree view.
#pragma once

// Operation kinds as the operation tree of a grid row lists them (text and
// item data share the number).
#define IDS_OP_JOIN 500
#define IDS_OP_COPY 501
#define IDS_OP_SPLIT 502
#define IDS_OP_IDENTITY 503
#define IDS_OP_SUBMAP 504
#define IDS_OP_CUSTOM 506
#define IDS_OP_SETVALUE 508
#define IDS_OP_SUBMAP_TEXT 512
#define IDS_OP_SETVALUE_TEXT 513
#define IDS_BOGRID_VERB 515
#define IDS_OP_REMOVE 857

#define IDS_TMP_ADD_ATTRS 416
#define IDS_DROP_REPLACE 786
#define IDS_DROP_ONTO_SELF 787
#define IDS_TMP_RENAME_USED 795
#define IDS_BO_NOT_FOUND 858
#define IDS_TMP_NAME_TAKEN 862
#define IDS_TMP_RETYPE_USED 863
#define IDS_GRID_HEADER_FONT 959
#define IDS_GRID_CELL_FONT 960

#define IDS_COL_ATTRIBUTE 61446
#define IDS_COL_TYPE 61447
#define IDS_COL_OPERATION 61448
#define IDS_COL_COMMENT 61449
#define IDS_BOGRID_TITLE 61455

// Menus: the business object tree view's, the grid caption's and a grid row's.
#define IDR_BOTREE_MENU 147
#define IDR_BOGRID_CAPTION_MENU 155
#define IDR_BOGRID_ROW_MENU 162

// Caption pictures of the grids (35 pixels wide each: source, destination, temporary).
#define IDB_BOGRID_CAPTION 173

// Commands.
#define ID_BOGRID_TMP_ADD 416
#define ID_BOTREE_REFRESH 40032
#define ID_BOGRID_EXPAND 40054
#define ID_BOGRID_COLLAPSE 40055
#define ID_BOGRID_PROPERTIES 40062
#define ID_DEBUG_TOGGLE_BREAKPOINT 32865
