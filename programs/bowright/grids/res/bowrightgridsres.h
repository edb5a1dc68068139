// Resource numbers of Bowright's grids (resource library BowrightGridsRes):
// the attribute grid's column titles and widths, its type-list entry,
// messages and context menu, and the pictures of the expand buttons.
#pragma once

// Column titles (61792 + i - 1 for column i) and widths (61803 + i - 1).
#define IDS_ATTR_COL_TITLE_FIRST 61792
#define IDS_ATTR_COL_WIDTH_FIRST 61803

// The type list's first entry: a new definition.
#define IDS_NEW_DEFINITION_ENTRY 61894

// Messages of the grid's commands (caption IDS_GRID_CAPTION).
#define IDS_DRAG_NOT_IN_POSITION_ORDER 61636
#define IDS_GRID_CAPTION 61637
#define IDS_DRAG_EVENT_ID 61638
#define IDS_DELETE_PLACEHOLDER 61639
#define IDS_DELETE_EVENT_ID 61640
#define IDS_PASTE_NO_SELECTION 61641

// Verb grid: column titles and messages.
#define IDS_VERB_COL_NAME 61721
#define IDS_VERB_COL_INFO 61850
#define IDS_VERB_PASTE_NO_SELECTION 61822
#define IDS_VERB_DELETE_NEW_ROW 61823

// The attribute grid's context menu.
#define IDR_ATTR_GRID_MENU 165

// Pictures of the name cells' buttons: expand (on a collapsed row) and
// collapse (on an expanded row).
#define IDB_ATTR_EXPAND 133
#define IDB_ATTR_COLLAPSE 135

// Commands (the main frame's command numbers).
#define ID_ATTR_MOVE_TO_PARENT 32787
#define ID_ATTR_INSERT_AFTER 32797
#define ID_ATTR_INSERT_BEFORE 32798
#define ID_ATTR_DELETE 32810
#define ID_ATTR_MOVE_DOWN 32813
#define ID_ATTR_EXPAND 32814
#define ID_ATTR_COLLAPSE 32815
#define ID_ATTR_MOVE_UP 32831
#define ID_ATTR_OPEN_CONTAINED 32858
#define ID_ATTR_EDIT_COPY 57634
#define ID_ATTR_EDIT_CUT 57635
#define ID_ATTR_EDIT_PASTE 57637
