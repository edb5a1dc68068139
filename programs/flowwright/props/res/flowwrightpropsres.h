// Resource ids of the component property windows (FlowwrightPropsRes).
#pragma once

// Dialog templates: the pages of the component property sheet.
#define IDD_COMP_PAGE_BLANK 107
#define IDD_COMP_PAGE_SPLIT 207
#define IDD_COMP_PAGE_JOIN 208
// The node-property, find-UID and find/replace dialogs.
#define IDD_NODE_PROPERTY 146
#define IDD_FIND_UID 152
#define IDD_REPLACE_TEXT 155

// Controls of the node-property dialog.
#define IDC_NODE_LABEL 1002
#define IDC_NODE_DESCRIPTION 1003
#define IDC_NODE_SHEET_PLACE 1005
#define IDC_NODE_LABEL_CAPTION 1015
#define IDC_NODE_APPLY 1069
#define IDC_NODE_RELOAD 1070
#define IDC_NODE_CLOSE 1071
#define IDC_NODE_EMPTY_TEXT 1096
#define IDC_NODE_DESCRIPTION_CAPTION 1097

// Controls of the find-UID and find/replace dialogs.
#define IDC_FIND_UID 1041
#define IDC_REPLACE_MATCH_CASE 1043
#define IDC_REPLACE_WITH 1044
#define IDC_REPLACE_FIND 1049
#define IDC_REPLACE_ONE 3
#define IDC_REPLACE_ALL 4

// Controls of the split page.
#define IDC_SPLIT_FRAME 1158
#define IDC_SPLIT_MODE_0 1159
#define IDC_SPLIT_MODE_1 1160
// Controls of the join page.
#define IDC_JOIN_FRAME 1161
#define IDC_JOIN_MODE_1 1162
#define IDC_JOIN_MODE_0 1163
#define IDC_JOIN_STATIC_1 1164
#define IDC_JOIN_STATIC_2 1165
#define IDC_JOIN_TEXT_2 1166
#define IDC_JOIN_TEXT_1 1167
#define IDC_JOIN_TEXT_3 1168

// Help pages.
#define IDH_FIND_UID 60007
#define IDH_REPLACE_TEXT 60008
#define IDH_NODE_START 60023
#define IDH_NODE_END_SUCCESS 60024
#define IDH_NODE_END_FAILURE 60025
#define IDH_NODE_ACTION 60026
#define IDH_NODE_LINK_TRANSITION 60027
#define IDH_NODE_ITERATOR 60028
#define IDH_NODE_SERVICE_CALL 60029
#define IDH_NODE_LINK_SERVICE 60030
#define IDH_NODE_SUBDIAGRAM 60031

// Strings.
#define IDS_COMP_SHEET_CAPTION 33497
#define IDS_NODE_SAVE_ASK 33498
#define IDS_NODE_EMPTY_CAPTION 33499
#define IDS_NODE_CAPTION 33500
#define IDS_NODE_READ_ONLY 33501
#define IDS_FIND_NOT_FOUND 33503
#define IDS_FIND_NO_MORE 33504
#define IDS_REPLACED_MANY 33506
#define IDS_REPLACED_ONE 33507
#define IDS_UID_NOT_FOUND 33616
