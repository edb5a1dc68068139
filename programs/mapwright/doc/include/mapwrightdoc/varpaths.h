// Variable names inside attribute paths and operation code, without a
// document: what renaming a variable rewrites and what deleting one reports.
#pragma once

#include <mapwrightdoc/mapwrightdoc_export.h>

#include <afx/cstring.h>

namespace mapwright {

// The variable part of an attribute path: the text before the first ".",
// the whole path when there is none.
MAPWRIGHTDOC_EXPORT CString PathVarName(const CString& strPath);
// When the path's variable part is exactly strOld, replaces it by strNew
// (keeping the rest from the first "." on) and answers true.
MAPWRIGHTDOC_EXPORT bool RenamePathVar(CString& strPath, const CString& strOld, const CString& strNew);
// Whether the word occurs in the text as a word of its own (case ignored):
// neither neighbour is a letter, digit, ":" or "_". False when either is empty.
MAPWRIGHTDOC_EXPORT bool CodeMentionsWord(const CString& strText, const CString& strWord);

} // namespace mapwright
