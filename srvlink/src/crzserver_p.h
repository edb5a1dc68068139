// Inside the server session: what its parts in several files share.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/srvlink2.h>

#include <afx/cstring.h>

#include <omniORB4/CORBA.h>

namespace srvlink2 {

// Fills the process-wide time-zone table's display names once per process
// (later calls do nothing); called by every session's constructor.
void FillTimeZoneTable();

// A wide text of the protocol in the native code page (null: empty).
CString WideToNative(const CORBA::WChar* pText);
// A native text as a new wide text for the ORB (CORBA::wstring_free).
CORBA::WChar* NativeToWide(const CString& strText);

// Whether a repository object stands for a stored object: loaded or bound.
inline bool LoadedOrBound(const CRZObj* object)
{
    return (object->GetState() & (RZ_STATE_LOADED | RZ_STATE_BOUND)) != 0;
}

} // namespace srvlink2
