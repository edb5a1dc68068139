// Checking and storing business object definitions: the check a definition
// and its contained definitions pass before they are stored, the save into
// the console's project as repository text at the place the console names
// (announced to the console), and the state bits these runs use. The error
// count and the visited definitions are process-wide and valid for one run;
// the user interface thread only. Lines go to the host's results bar.
#pragma once

#include <bowrightdoc/bowrightdoc_export.h>

#include <afx/cstring.h>

namespace srvlink2 {
class CBODefAttr;
class CRZBusObjDef;
class CPointerArray;
} // namespace srvlink2

namespace bowright {

// The transient mark of a check, save or export run.
inline constexpr unsigned long BR_STATE_IN_RUN = 0x20;

// Announcement modes.
inline constexpr int BR_ANNOUNCE_NEW = 0;
inline constexpr int BR_ANNOUNCE_DELETED = 1;
inline constexpr int BR_ANNOUNCE_MODIFIED = 2;

// Operations of SetDependentFlags.
inline constexpr int BR_FLAGS_CLEAR = 0;
inline constexpr int BR_FLAGS_SET = 1;
inline constexpr int BR_FLAGS_ASSIGN = 2;

// Checks the definition and, recursively, what it contains (pAttr: the
// attribute it was reached through, or null; bForXml: for a schema export).
// True when it passes; every error adds a line and counts.
BOWRIGHTDOC_EXPORT bool ValidateDefinition(srvlink2::CRZBusObjDef* pDef, srvlink2::CBODefAttr* pAttr, int bForXml);
// The errors counted since ResetCheckRun.
BOWRIGHTDOC_EXPORT int GetCheckErrorCount();
// Zero errors, no definition visited.
BOWRIGHTDOC_EXPORT void ResetCheckRun();

// The save through the repository's own definition object: Bowright works in
// project mode, where nothing stores it, so this fails without a check.
BOWRIGHTDOC_EXPORT int SaveDefinition(srvlink2::CRZBusObjDef* pDef);

// Writes the definition (with what it contains) to the place the console
// names for it in the project; bAnnounce tells the console. True on success.
BOWRIGHTDOC_EXPORT bool SaveToProject(srvlink2::CRZBusObjDef* pDef, const CString& strProject, int bAnnounce);
// Tells the console of the definition (and, unless deleted, of each
// definition it contains): mode 0 new, 1 deleted, 2 modified.
BOWRIGHTDOC_EXPORT void AnnounceDefinition(srvlink2::CRZBusObjDef* pDef, const CString& strProject, int nMode);
// For each definition of the array (up to a null entry) and what it
// contains: clears (0), sets (1) or assigns (2) the bits. The array's count.
BOWRIGHTDOC_EXPORT int SetDependentFlags(srvlink2::CPointerArray& defs, unsigned long dwBits, int nOperation);
// Marks each definition saved; an editor showing it clears its modified flag.
BOWRIGHTDOC_EXPORT void MarkSavedAndRefresh(srvlink2::CPointerArray& defs);

} // namespace bowright
