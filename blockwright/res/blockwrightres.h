// Identifiers of Blockwright's resource library. The string numbers are
// fixed: the editor's programs and settings refer to them by number.
#pragma once

#define IDS_DEFAULT_ZOOM 25222
#define IDS_NOTE_LABEL 25227
#define IDS_NOTE_DESCRIPTION 25228
#define IDS_NOTE_COMMENT 25229
#define IDS_NOTE_TO_DO 25230
#define IDS_UNKNOWN_FUNC_BLOCK 25315
#define IDS_DELIMITERS_BALANCED 25316
#define IDS_DELIMITERS_UNBALANCED 25317
#define IDS_VERB_MARKER 25343

// The block library's built-in block images and its translation table.
#define IDB_DEFAULT_BLOCK 25214
#define IDB_ERROR_BLOCK 25239
#define IDR_FUNCBLOCK_TRANSLATION 25259
// Type lists for people.
#define IDS_ANY_TYPE 25252
#define IDS_TYPE_SEPARATOR 25253
// The server access wrapper's messages.
#define IDS_SYSDESK_NOT_CONNECTED 25321
#define IDS_SYSDESK_COMMS_ERROR 25323
// Compile message lines.
#define IDS_COMPILE_LINE 25324
#define IDS_COMPILE_ERROR 25325
#define IDS_COMPILE_WARNING 25326
#define IDS_COMPILE_INFO 25327
#define IDS_COMPILE_MESSAGE_LINE 25328
#define IDS_COMPILE_SUCCESS 25330
#define IDS_COMPILE_FAILED 25331
#define IDS_COMPILE_INTERNAL_ERROR 25366
