// Thrown (by pointer; the catcher deletes it) when the console that keeps
// the projects cannot be reached.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>

namespace srvlink2 {

class SRVLINK2_EXPORT ZtCommsException {
public:
    explicit ZtCommsException(CString message) : m_strMessage(std::move(message)) {}
    virtual ~ZtCommsException();
    const CString& GetMessage() const { return m_strMessage; }

private:
    CString m_strMessage;
};

} // namespace srvlink2
