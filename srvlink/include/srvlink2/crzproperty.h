// CRZProperty: a named property of another repository object, a record of
// six texts its users fill, plus the attributes (name and value pairs) read
// from the server's IReposProperty.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/cmapstringtostring.h>
#include <afx/cstring.h>

#include <IdlStubsFwd.hh>

namespace srvlink2 {

class SRVLINK2_EXPORT CRZProperty : public CRZObj {
    DECLARE_DYNAMIC(CRZProperty)
public:
    // The most attributes one refresh reads; a server that offers more is
    // refused.
    static constexpr int kMaxAttributes = 100000;

    // A property of the server (bound): reads its attributes at once. The
    // error reports name and ping the owner's server.
    CRZProperty(const CString& strName, CRZObj* pOwner, IdlStubs::IReposProperty_ptr pProperty);
    // A new property that lives only in memory.
    CRZProperty(const CString& strName, CRZObj* pOwner);
    ~CRZProperty() override;

    // Copies the six texts only.
    CRZProperty& operator=(const CRZProperty& other);

    // Reads the attributes into m_attributes (a later attribute of a name
    // replaces an earlier one; entries the server does not send stay). 0
    // when the process is not connected or the read failed, and then the
    // map is as it was.
    int refresh();

    // Users put the attribute's name in the first, its value in the second
    // and empty the third; the other three are only carried.
    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    CString m_strText4;
    CString m_strText5;
    CString m_strText6;
    CMapStringToString m_attributes{10};
    ObjRef<IdlStubs::IReposProperty_ptr> m_pProperty; // nil for a new property
};

} // namespace srvlink2
