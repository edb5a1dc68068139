// NameType: a name with a type text and a number, the item of the lists that
// repository objects hand back (for instance the external maps of a port).
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cobject.h>
#include <afx/cstring.h>

namespace srvlink2 {

class SRVLINK2_EXPORT NameType : public CObject {
public:
    NameType() : number(0) {}
    // A value copy (the maps of a server connector keep NameType values).
    NameType(const NameType& other) : CObject(), name(other.name), type(other.type), number(other.number) {}
    NameType& operator=(const NameType& other)
    {
        name = other.name;
        type = other.type;
        number = other.number;
        return *this;
    }
    bool operator==(const NameType& other) const
    {
        return name == other.name && type == other.type && number == other.number;
    }
    bool operator!=(const NameType& other) const { return !(*this == other); }
    NameType(const char* pszName, const char* pszType, int nNumber)
        : name(pszName ? pszName : ""),
          type(pszType ? pszType : ""),
          number(nNumber)
    {}

    CString name;
    CString type;
    int number = 0;
};

} // namespace srvlink2
