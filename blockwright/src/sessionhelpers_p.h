// Helpers of the editing session used by the block library side.
#pragma once

#include <afx/cstring.h>

namespace blockwright {

// Splits at the first full stop: false (whole text, empty second) without one.
bool SplitAtFirstDot(const CString& strText, CString& strFirst, CString& strSecond);
// Appends a dated line to the editor's log "ActEditor.log" in the per-user
// log folder; only in debug mode (the log records diagnostic fragments).
void LogLine(const CString& strText);
// The per-user folder of the editor's diagnostic files (mode 0700), created
// when missing; empty when it cannot be made.
CString GetDiagnosticFolder();

} // namespace blockwright
