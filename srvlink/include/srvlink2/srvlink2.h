// Process-wide services of srvlink2: the ORB, the ORB busy flag that the
// tools poll before they exit, the suite's home folder and the library's
// resources.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace CORBA {
class ORB;
typedef ORB* ORB_ptr;
} // namespace CORBA

// The earlier generation declares these four in its own namespace: the
// names of the current generation are the global ones.
#if SUITE_EARLIER_GENERATION
namespace srvlink2 {
#endif

// The ORB of the process, started on first use (borrowed: the same ORB for
// as long as it runs); nil when it cannot be started, which has then been
// reported once.
SRVLINK2_EXPORT CORBA::ORB_ptr GetOrb();
SRVLINK2_EXPORT int IsOrbBusy();
SRVLINK2_EXPORT void SetOrbBusy(int busy);
// The folder above the one that holds the program, without a trailing
// separator; empty for a program in the root folder.
SRVLINK2_EXPORT CString& HomeDirectory();

#if SUITE_EARLIER_GENERATION
} // namespace srvlink2
#endif

namespace srvlink2 {

// The home folder of a program at exePath (what HomeDirectory holds).
SRVLINK2_EXPORT CString HomeDirectoryOf(const CString& strExePath);
// srvlink2's resource library (null when it could not be loaded) and the
// copy that code building its own dialogs puts in place meanwhile.
SRVLINK2_EXPORT HINSTANCE GetSrvlinkResourceHandle();
SRVLINK2_EXPORT HINSTANCE GetSrvlinkDialogResourceHandle();
// A string of srvlink2's resource library; empty when it has none.
SRVLINK2_EXPORT CString SrvlinkLoadString(unsigned nID);

} // namespace srvlink2
