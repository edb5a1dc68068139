// Identifiers of Blockwright's resource library. The string numbers are
// fixed: the editor's programs and settings refer to them by number.
#pragma once

#define IDS_DEFAULT_ZOOM 25222
#define IDS_NOTE_LABEL 25227
#define IDS_NOTE_DESCRIPTION 25228
#define IDS_NOTE_COMMENT 25229
#define IDS_NOTE_TO_DO 25230
#define IDS_DELIMITERS_BALANCED 25316
#define IDS_DELIMITERS_UNBALANCED 25317
