// The clipboard's set of whole attributes or verbs: an unnamed temporary
// definition published as a kind-6 record under "CF_RZOBJ". The record
// carries a token of this process, never an address; only the definition
// this process published and still holds is pasted or freed, so a record
// that another process (or another tool) put there is neither read as an
// object nor touched. The copied-column memory of cell text lives here too.
#pragma once

#include <bowrightgrids/bowrightgrids_export.h>

#include <win/wintypes.h>

namespace srvlink2 {
class CRZBusObjDef;
}

namespace bowright {

inline constexpr unsigned short kAttributeSetKind = 6;

// The clipboard format "CF_RZOBJ" (registered on first use).
BOWRIGHTGRIDS_EXPORT UINT ObjectClipboardFormat();
// Frees the temporary definition this process published and, when the
// clipboard still holds its record, empties the clipboard. Another
// process's record stays where it is.
BOWRIGHTGRIDS_EXPORT void ReleaseClipboardObject();
// Publishes pDef (taking it over) as the clipboard's attribute set; false
// when the clipboard could not be had (pDef is still held, and freed by the
// next release).
BOWRIGHTGRIDS_EXPORT bool PublishAttributeSet(srvlink2::CRZBusObjDef* pDef, HWND hOwner);
// Whether the clipboard holds a "CF_RZOBJ" record (of anyone).
BOWRIGHTGRIDS_EXPORT bool ClipboardHasObjectRecord();
// Whether the clipboard holds text.
BOWRIGHTGRIDS_EXPORT bool ClipboardHasText();
// The attribute set on the clipboard when it is a kind-6 record this
// process published and still holds; null otherwise.
BOWRIGHTGRIDS_EXPORT srvlink2::CRZBusObjDef* ClipboardAttributeSet(HWND hOwner);
// The definition this process holds for the clipboard (null when none).
BOWRIGHTGRIDS_EXPORT srvlink2::CRZBusObjDef* HeldClipboardObject();

// The grid column whose cell text was copied or cut last (-1 at first).
BOWRIGHTGRIDS_EXPORT int GetCopiedColumn();
BOWRIGHTGRIDS_EXPORT void SetCopiedColumn(int nColumn);

} // namespace bowright
