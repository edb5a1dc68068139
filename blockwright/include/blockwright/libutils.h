// Small window-free helpers the editor shares: finding data files beside the
// host program, writing a text file, the editor's log, string helpers.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace blockwright {

// The folder of the running program, ending in "/"; empty when it cannot be
// read. SetModuleFolder replaces it for the process (a test's own folder);
// an empty text goes back to the program's folder.
BLOCKWRIGHT_EXPORT CString GetModuleFolder();
BLOCKWRIGHT_EXPORT void SetModuleFolder(const CString& strFolder);
// Whether the file's status can be read.
BLOCKWRIGHT_EXPORT bool FileExists(const CString& strPath);
// Looks for the file in the program folder's "Data/", "../Data/",
// "../bin/Data/" and "./", then in the program folder itself; the first
// path that exists, true. False, the outputs untouched, when none does.
BLOCKWRIGHT_EXPORT bool FindDataFile(const CString& strFileName, CString& strPath);
// The same, also giving the folder the file was found in (with its "/").
BLOCKWRIGHT_EXPORT bool FindDataFileAndFolder(const CString& strFileName, CString& strPath, CString& strFolder);
BLOCKWRIGHT_EXPORT bool FindInModuleFolder(const CString& strFileName, CString& strPath, CString& strFolder);
// Writes the text to the file, appended or replacing it; false on a file error.
BLOCKWRIGHT_EXPORT bool WriteTextFile(const CString& strPath, const CString& strText, bool bAppend);
// Appends a new line "<local time>\t\t<text>" to "ActEditor.log" in the
// per-user state folder ($XDG_STATE_HOME/blockwright), only while the
// session's debug mode is on; failures are ignored.
BLOCKWRIGHT_EXPORT void WriteLog(const CString& strText);
// The time stamp of a log line: "%A, %B %d, %Y, %H::%M::%S".
BLOCKWRIGHT_EXPORT CString FormatLogTime();
// The system's text for the calling thread's last error (errno); empty when none.
BLOCKWRIGHT_EXPORT CString GetLastErrorText();
// Reduces the array to its distinct strings (exact comparison), in sorted order.
BLOCKWRIGHT_EXPORT void RemoveDuplicateStrings(CStringArray& strings);
// Index of the first entry equal to the text (case-sensitive), or -1.
BLOCKWRIGHT_EXPORT int FindStringIndex(const CStringArray& strings, const CString& strText);
// Splits at the first ".": false (whole text, empty tail) without one.
BLOCKWRIGHT_EXPORT bool SplitAtDot(const CString& strText, CString& strHead, CString& strTail);

} // namespace blockwright
