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
