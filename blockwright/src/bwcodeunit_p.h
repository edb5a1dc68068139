// Shared pieces of the code-unit texts that the block library side writes.
#pragma once

#include <afx/cstring.h>

namespace bwcodeunit {

// The namespace of the code-unit vocabulary, bound to the prefix "snp".
extern const char* const kNamespace;
extern const char* const kPrefix;

// Text escaped for element content and for a double-quoted attribute value.
CString EscapeText(const CString& strText);
CString EscapeAttr(const CString& strText);

} // namespace bwcodeunit
