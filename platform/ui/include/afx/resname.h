// Resources named by number where a name is asked for (a dialog template's
// name, a tool tip's text): the number rides in the pointer's low word.
#pragma once

#include <win/wintypes.h>

#define MAKEINTRESOURCE(i) (reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<UINT_PTR>(p) >> 16) == 0)
