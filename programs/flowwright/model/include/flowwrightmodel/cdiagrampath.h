// CDiagramPath: the dotted path that names a diagram inside a template: the
// scenario's name for its main diagram, then "." and the name of each
// sub-diagram or iterator symbol down to the diagram (Order.SubDiagram_12).
// The empty path names no diagram.
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>

#include <afx/cstring.h>

namespace flowwright {

class FLOWWRIGHTMODEL_EXPORT CDiagramPath : public CString {
public:
    CDiagramPath() = default;
    CDiagramPath(const CString& strPath) : CString(strPath) {}
    CDiagramPath(const char* pszPath) : CString(pszPath) {}
    CDiagramPath(const CDiagramPath& other) = default;
    CDiagramPath& operator=(const CDiagramPath& other) = default;
    virtual ~CDiagramPath();

    // The text before the first "."; the whole path without one.
    CString GetFirstName() const;
    // The text after the last "."; the whole path without one.
    CString GetLastName() const;
    // The text before the last "."; empty without one.
    CDiagramPath GetParent() const;
    // Appends "." and the name to this path; returns a copy of the result.
    CDiagramPath Append(const CString& strName);
    // Both true when the path has no "." (a scenario's main diagram).
    bool IsTopLevel() const;
    bool IsMainDiagram() const { return IsTopLevel(); }
    // The first name replaced by the new scenario name, the rest kept.
    void ReplaceRoot(const CString& strNewRoot);
    // "?" when empty; the path itself at the top level; else "Sub" (last
    // name beginning with S or s) or "Itr", then the last name's text after
    // its first "_".
    CString GetDisplayName() const;
};

} // namespace flowwright
