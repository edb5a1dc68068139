// A light check of the brackets, braces, parentheses and quotes of Java
// text, line by line. It knows comments, string and character literals and
// backslash escapes, and nothing else of the language.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>
#include <afx/cstringarray.h>

namespace blockwright {

// Appends "line : <n> - Unbalanced token <c>" to messages for every
// delimiter left open or closed without an opening, ordered by line. The
// contents of string and character literals and of comments are passed
// over; a literal left open at the end of its line is reported with its
// quote. True when messages is empty afterwards.
BLOCKWRIGHT_EXPORT bool CheckJavaDelimiters(const CString& strText, CStringArray& messages);

// Reads the line at the cursor into strLine (carriage returns left out) and
// moves the cursor past its line feed; false at the terminating zero.
BLOCKWRIGHT_EXPORT bool ReadTextLine(const char*& pszCursor, CString& strLine);

} // namespace blockwright
