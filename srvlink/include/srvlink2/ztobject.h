// A name and the location of an object's file, as the console lists them.
// Arrays of it are made with new[] and belong to the caller (delete[]).
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>

namespace srvlink2 {

class SRVLINK2_EXPORT ZTObject {
public:
    ZTObject() = default;
    ZTObject(const CString& strName, const CString& strLocation) : m_strName(strName), m_strLocation(strLocation) {}
    ZTObject(const ZTObject&) = default;
    ZTObject& operator=(const ZTObject&) = default;
    virtual ~ZTObject();

    CString getName() const { return m_strName; }
    CString getLocation() const { return m_strLocation; }
    void setName(const CString& strName) { m_strName = strName; }
    void setLocation(const CString& strLocation) { m_strLocation = strLocation; }

private:
    CString m_strName;
    CString m_strLocation;
};

} // namespace srvlink2
