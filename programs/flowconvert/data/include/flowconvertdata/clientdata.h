// The client data the server keeps for a diagram: the current form (a
// 36-byte header and the model's archive) and everything else, the older
// form. The current form is read through an allow-list of the model's
// classes, every length bounded.
#pragma once

#include <flowconvertdata/flowconvertdata_export.h>

#include <win/wintypes.h>

#include <cstddef>
#include <vector>

struct CRuntimeClass;

namespace flowconvert {

class CScnEditModel;

// 35 characters and their terminating zero.
inline constexpr char kClientDataHeader[] = "Orrisant Diagram File (AAA.000.001)";
inline constexpr size_t kClientDataHeaderSize = sizeof(kClientDataHeader);
// No diagram's data is larger; a larger block is refused unread.
inline constexpr size_t kMaxClientData = 16u * 1024u * 1024u;

// Longer than the header's text and beginning with it.
FLOWCONVERTDATA_EXPORT bool IsCurrentForm(const BYTE* pData, size_t nSize);
// The classes a stored diagram may hold: the kit's drawing elements, ports,
// symbols and links, and the converter's kinds.
FLOWCONVERTDATA_EXPORT std::vector<CRuntimeClass*> ModelClasses();
// Reads the current form into the model (emptied first); false, with the
// model empty, for a block it cannot read.
FLOWCONVERTDATA_EXPORT bool ReadCurrentForm(CScnEditModel& model, const BYTE* pData, size_t nSize);
// The header and the model's archive.
FLOWCONVERTDATA_EXPORT std::vector<BYTE> WriteCurrentForm(CScnEditModel& model);

} // namespace flowconvert
