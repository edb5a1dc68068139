// Diagnostic files of the debug mode ("ae_import.xml" and the like). They go
// into a per-user log folder, never into the current folder.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>

namespace blockwright {

// $XDG_STATE_HOME/blockwright, else ~/.local/state/blockwright.
BLOCKWRIGHT_EXPORT CString GetDebugLogFolder();
// Replaces the file of that name in the log folder (created with mode 0700
// when missing) with the text. The folder and the file are opened without
// following links and the file is created exclusively, so a link planted in
// their place makes the write fail instead of redirecting it. False on failure.
BLOCKWRIGHT_EXPORT bool WriteDebugFile(const char* pszFileName, const CString& strText);

} // namespace blockwright
