// CRZTemplate: one collaboration template of the repository, as far as its
// scenarios and diagrams reach it (its name and its server object).
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>

#include <IdlStubs.hh>

namespace srvlink2 {

class SRVLINK2_EXPORT CRZTemplate : public CRZObj {
    DECLARE_DYNAMIC(CRZTemplate)
public:
    // A template of the server: ref is taken over (no reference added);
    // pParent is the owning session.
    CRZTemplate(const CString& strName, CRZObj* pParent, IdlStubs::IReposCollaborationTemplate_ptr ref);
    // Project mode: name and file location, no server object.
    CRZTemplate(const CString& strName, const CString& strLocation);
    CRZTemplate();
    ~CRZTemplate() override;

    // The server object; null in project mode.
    IdlStubs::IReposCollaborationTemplate_ptr get_ptr() const { return m_pRef; }

private:
    IdlStubs::IReposCollaborationTemplate_ptr m_pRef = nullptr; // owned
};

} // namespace srvlink2
