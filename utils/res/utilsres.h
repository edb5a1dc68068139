// String identifiers of the utilities library's resource library UtilsRes.
#pragma once

#define IDS_NAME_EMPTY                 32774
#define IDS_NAME_NO_RULE               32775
#define IDS_NAME_TOO_LONG              32776
#define IDS_NAME_BAD_CHARACTER         32777
#define IDS_NO_TEMP_FOLDER             32799
#define IDS_NO_TEMP_FILE               32800
#define IDS_EMPTY_VALUE_REPLACED       32803
#define IDS_EMPTY_VALUE_PLACEHOLDER    32804
#define IDS_NAME_START_LETTER          32808
#define IDS_NAME_ALNUM_UNDERSCORE      32809
#define IDS_NAME_START_LETTER_OR_DIGIT 32811
#define IDS_NAME_START_DIGIT           32812
#define IDS_NAME_RESERVED              32813
#define IDS_NAME_NOT_ASCII             32814

// XML documents, the message catalogue and the map model.
#define IDS_OP_PATH_INVALID1           7101
#define IDS_OP_PATH_INVALID2           7102
#define IDS_OP_EXEC_ORDER              7105
#define IDS_OP_NAME_BASE               7106
#define IDS_OP_NAME_COPY               7107
#define IDS_OP_NAME_JOIN               7108
#define IDS_OP_NAME_SPLIT              7109
#define IDS_OP_NAME_SUBMAP             7110
#define IDS_OP_NAME_CUSTOM             7111
#define IDS_OP_NAME_SETVALUE           7112
#define IDS_OP_NO_SOURCE_ALLOWED       7113
#define IDS_OP_ONE_SOURCE              7114
#define IDS_OP_TWO_SOURCES             7115
#define IDS_OP_SOME_SOURCE             7116
#define IDS_OP_SPLIT_INDEX             7117
#define IDS_OP_SPLIT_SEPARATOR         7118
#define IDS_OP_SUBMAP_NAME             7119
#define IDS_OP_SUBMAP_TYPE             7120
#define IDS_OP_SUBMAP_NOT_BO           7121
#define IDS_OP_NAME_IDENTITY           7122
#define IDS_OP_IDENTITY_DIRECTION      7123
#define IDS_DIRECTION_UNKNOWN          7124
#define IDS_DIRECTION_APP_TO_GEN       7125
#define IDS_DIRECTION_GEN_TO_APP       7126
#define IDS_OP_LABEL_VERB              7133
#define IDS_OP_LABEL                   7134
#define IDS_DIRECTION_OTHER            7136
#define IDS_XML_UNKNOWN_NODE           32781
#define IDS_XML_INIT_FAILED            32782
#define IDS_XML_NO_DOCUMENT            32783
#define IDS_XML_CANNOT_CREATE          32784
#define IDS_XML_NO_CHILD               32785
#define IDS_XML_NO_PATH                32786
#define IDS_XML_ASK_VALIDATION         32788
#define IDS_XML_PARSE_EXCEPTION        32789
#define IDS_XML_PARSE_ERROR            32790
#define IDS_XML_INVALID                32791
#define IDS_XML_FILE_MISSING           32792
#define IDS_XML_WRONG_EXTENSION        32793
#define IDS_XML_CANNOT_OPEN            32794
#define IDS_XML_TOO_SHORT              32795
#define IDS_XML_NOT_XML                32796
#define IDS_MAP_UNKNOWN_ROLE           32801
#define IDS_XML_WARNING                32805
#define IDS_XML_ERROR                  32806
#define IDS_XML_FATAL_ERROR            32807

// Task window, message editor and controls on the window layer.
#define IDS_TASKWND_CANCEL             32815
#define IDD_TASKWND                    32816
#define IDC_TASKWND_TEXT               1001

// The user message editor.
#define IDB_USERMSG_ENDROW             135
#define IDS_USERMSG_COL_NUMBER         7127
#define IDS_USERMSG_COL_TEXT           7128
#define IDS_USERMSG_COL_EXPLANATION    7129
#define IDS_USERMSG_NO_NUMBER          7131
#define IDS_USERMSG_NEGATIVE_NUMBER    7132
#define IDS_USERMSG_COMMENT_LABEL      7135
#define IDS_USERMSG_CELL_FONT_HEIGHT   7137
#define IDS_USERMSG_HEADER_FONT_HEIGHT 7138
