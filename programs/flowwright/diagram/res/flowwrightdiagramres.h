// Resource ids of the diagram editor's windows (FlowwrightDiagramRes).
#pragma once

// Dialog templates.
#define IDD_DIAGRAM_SIZE 154
#define IDD_TEXT_OUTPUT 165
#define IDD_PROPERTY_VALUE 213

// The output edit's context menu.
#define IDR_OUTPUT_MENU 161
// The property values grid's context menu.
#define IDR_PROPERTY_VALUES_MENU 215

// Controls.
#define IDC_TEXT_OUTPUT 1042
#define IDC_PAGES_ACROSS 1045
#define IDC_PAGES_ACROSS_SPIN 1046
#define IDC_PAGES_DOWN 1047
#define IDC_PAGES_DOWN_SPIN 1048
#define IDC_TEXT_OUTPUT_TITLE 1073
#define IDC_VALUE_SINGLE 1126
#define IDC_VALUE_RANGE 1191
#define IDC_VALUE_LOWER 1192
#define IDC_VALUE_UPPER 1193
#define IDC_VALUE_TEXT 1194
// The GUI properties page's controls the values grid reads: the type box
// and the maximum string length.
#define IDC_OWNER_TYPE 1039
#define IDC_OWNER_MAX_LENGTH 1047

// Help pages.
#define IDH_DIAGRAM_WINDOW 60011

// Commands.
#define ID_HELP_CONTEXT_MODE 44535
#define ID_OUTPUT_SELECT_ALL 32790
#define ID_VALUE_APPEND 32909
#define ID_VALUE_INSERT 32910
#define ID_VALUE_DELETE 32911
#define ID_VALUE_EDIT 32922

// Strings.
#define IDS_DIAGRAM_STORING 33619
#define IDS_DIAGRAM_MISSING 33620
#define IDS_DIAGRAM_OPENING 33621
#define IDS_DIAGRAM_READ_ONLY 33622
#define IDS_DIAGRAM_TITLE 33623
#define IDS_DIAGRAM_STORE_ASK 33624
#define IDS_READING_MESSAGES 33628
#define IDS_MESSAGES_TITLE 33649
#define IDS_OUTPUT_BAR_TITLE 33680
#define IDS_VALUE_REFUSED 33690
#define IDS_VALUE_TOO_LONG 33691
#define IDS_VALUE_COLUMN 33703
#define IDS_DEFAULT_COLUMN 33713
