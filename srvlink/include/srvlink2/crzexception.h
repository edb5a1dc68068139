// The exceptions the repository object model throws (by value; catch by
// reference).
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>

namespace srvlink2 {

class SRVLINK2_EXPORT CRZException {
public:
    explicit CRZException(CString message);
    virtual ~CRZException();

    CString getExceptionStr() const;

private:
    CString m_strMessage;
};

// An object of that name already exists.
class SRVLINK2_EXPORT CRZDuplicateEntityException : public CRZException {
public:
    explicit CRZDuplicateEntityException(CString message);
};

} // namespace srvlink2
