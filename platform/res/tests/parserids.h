// Header included by the parser tests.
#ifndef PARSERIDS_H
#define PARSERIDS_H
#pragma once

#define IDS_ONE 1
#define IDS_TWO 0x2 // hex
#define IDS_DERIVED (IDS_ONE + 5)
#define IDS_SHIFTED ((IDS_TWO << 4) | 1)
#define APP_TITLE "Title"
#define FUNCTION_LIKE(x) ((x) + 1)
#define VERSION_TEXT 1.2.3

#endif
