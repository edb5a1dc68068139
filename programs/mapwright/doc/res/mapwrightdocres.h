// Identifiers of the resource library MapwrightDocRes: the strings of the
// map document and the server facade, and the document's pictures.
#pragma once

#define IDS_APP_TITLE 57344
#define IDS_DEFAULT_VAR_NAME 203
#define IDS_ADD_BUSOBJ_CAPTION 607
#define IDS_ADD_TEMPVAR_CAPTION 608
#define IDS_MAP_PROPERTIES_CAPTION 609
#define IDS_TYPE_ALREADY_USED 756
#define IDS_CONFIRM_DELETE_VAR 758
#define IDS_DEBUG_SESSION_CHANGED 800
#define IDS_LOSE_CUSTOM_CODE 871
#define IDS_COMMS_ERROR 901
#define IDS_SYSDESK_LOGON_FAILED 915
#define IDS_TITLE_PROJECT 934
#define IDS_TITLE_PROJECT_MODIFIED 935
#define IDS_TITLE_FILE_MODIFIED 936
#define IDS_TITLE_FILE 937
#define IDS_CANCELLED_BY_USER 932
#define IDS_SERVER_NOT_CONNECTED 61457
#define IDS_MAP_FILE_NOT_OPENED 61458
#define IDS_CONVERSION_DATALOSS 61459
#define IDS_CONVERSION_IMPOSSIBLE 61460
#define IDS_MAP_FILE_DAMAGED 61461
#define IDS_VARIABLE_DELETED 61536
#define IDS_CONFIRM_CANCEL 61547
#define IDS_OPTIONS_CAPTION 61549

// The document's 16x16 pictures (green is transparent): 0 business-object
// variable, 1 operation, 2 map or attribute, 3 relationship, 4 check,
// 5 deletion, 6 source, 7 destination, 8 temporary variable, 9 verb,
// 10 project.
#define IDB_OPERATION_IMAGES 268
