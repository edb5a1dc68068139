// The payload of a drag from the library tree or the content pane to the
// canvas: one global memory block holding the item's type code, its sub
// code and its text. The text is carried in the block itself, so the block
// is complete wherever it is read.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <cstdint>

namespace blockwright {

// Header of the payload block; the zero-terminated text follows it.
struct DragPayloadHeader {
    std::uint16_t nType;
    std::uint16_t nSubCode;
};

// A new zero-filled block of 4 + the text's length + 1 bytes; null when it
// cannot be allocated. The receiver of the drop frees it.
BLOCKWRIGHT_EXPORT HGLOBAL MakeDragPayload(int nType, int nSubCode, const char* pszText);
// Reads a payload back; false for a null handle or a block too small or
// without the terminating zero.
BLOCKWRIGHT_EXPORT bool ReadDragPayload(HGLOBAL hPayload, int& nType, int& nSubCode, CString& strText);

} // namespace blockwright
