// Identifiers of the resource library FlowconvertModelRes: the messages of
// the converter's diagram model and the drawings of its symbols.
#pragma once

#define IDS_LINK_UNCONNECTED 33560
#define IDS_PAGE_RESET_STORE 33569
#define IDS_PAGE_RESET_LOAD 33570
#define IDS_SECOND_START 33571
#define IDS_TEXT_ERROR_LINE 33572
#define IDS_TEXT_UNKNOWN_LINE 33573
#define IDS_TEXT_UNKNOWN_CLASS 33574
#define IDS_CLEAR_FAILED 33575
#define IDS_DUPLICATE_ID 33580
#define IDS_TEXT_LINK_END_UNKNOWN 33610

// The symbols' drawings (RCDATA in the diagram kit's drawing form).
#define IDR_SHAPE_ACTION 130
#define IDR_SHAPE_START 139
#define IDR_SHAPE_END_SUCCESS 140
#define IDR_SHAPE_END_FAILURE 141
#define IDR_SHAPE_ITERATOR 142
#define IDR_SHAPE_SERVICE_CALL 143
#define IDR_SHAPE_SUBDIAGRAM 144
