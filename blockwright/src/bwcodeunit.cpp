/*
 * Escapes text for XML in one pass over the characters; a flag adds the escapes that only a
 * double-quoted attribute value needs.
 */
#include "bwcodeunit_p.h"

namespace bwcodeunit {

const char* const kNamespace = "urn:blockwright:codeunit";
const char* const kPrefix = "snp";

namespace {

CString Escape(const CString& strText, bool bAttr)
{
    CString out;
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char ch = strText[i];
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += bAttr ? "&quot;" : "\""; break;
        // A parser turns a literal CR into LF, and a literal LF or tab inside an attribute into a
        // space; character references come through unchanged.
        case '\r': out += "&#13;"; break;
        case '\n': out += bAttr ? "&#10;" : "\n"; break;
        case '\t': out += bAttr ? "&#9;" : "\t"; break;
        default: out += ch;
        }
    }
    return out;
}

} // namespace

CString EscapeText(const CString& strText)
{
    return Escape(strText, false);
}

CString EscapeAttr(const CString& strText)
{
    return Escape(strText, true);
}

} // namespace bwcodeunit
