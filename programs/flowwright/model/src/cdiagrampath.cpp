// Diagram paths.
#include <flowwrightmodel/cdiagrampath.h>

namespace flowwright {

CDiagramPath::~CDiagramPath() = default;

CString CDiagramPath::GetFirstName() const
{
    // The first dot ends the scenario's name: "Order.S_4.I_7" gives "Order". A path without a dot
    // is returned whole.
    const int nDot = Find('.');
    return nDot < 0 ? CString(*this) : Left(nDot);
}

CString CDiagramPath::GetLastName() const
{
    const int nDot = ReverseFind('.');
    return nDot < 0 ? CString(*this) : Mid(nDot + 1);
}

CDiagramPath CDiagramPath::GetParent() const
{
    // Cuts at the last dot, so "Order.S_4.I_7" gives "Order.S_4"; a top-level path has no parent
    // and gives an empty path.
    const int nDot = ReverseFind('.');
    return nDot < 0 ? CDiagramPath() : CDiagramPath(Left(nDot));
}

// Changes this path itself and returns a copy of the result, so call it on a copy when the
// original is still needed.
CDiagramPath CDiagramPath::Append(const CString& strName)
{
    *this += ".";
    *this += strName;
    return *this;
}

bool CDiagramPath::IsTopLevel() const
{
    return Find('.') < 0;
}

void CDiagramPath::ReplaceRoot(const CString& strNewRoot)
{
    // Mid(nDot) keeps the dot: "Old.S_4" with "New" becomes "New.S_4".
    const int nDot = Find('.');
    if (nDot < 0)
        CString::operator=(strNewRoot);
    else
        CString::operator=(strNewRoot + Mid(nDot));
}

CString CDiagramPath::GetDisplayName() const
{
    if (IsEmpty())
        return "?";
    if (IsTopLevel())
        return *this;
    const CString strLast = GetLastName();
    // The first letter picks the prefix and the text after the first underscore follows it:
    // "Order.S_12" shows as "Sub12" and "Order.I_7" as "Itr7". Without an underscore the whole
    // last name is added, so "S12" gives "SubS12".
    CString strResult = !strLast.IsEmpty() && (strLast[0] == 'S' || strLast[0] == 's') ? "Sub" : "Itr";
    const int nUnderscore = strLast.Find('_');
    strResult += nUnderscore < 0 ? strLast : strLast.Mid(nUnderscore + 1);
    return strResult;
}

} // namespace flowwright
