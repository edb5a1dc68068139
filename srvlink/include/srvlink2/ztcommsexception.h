// Thrown (by pointer; the catcher deletes it) by every failing call to the
// console that keeps the projects, carrying the reason as text.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/cstring.h>

namespace srvlink2 {

class SRVLINK2_EXPORT ZtCommsException {
public:
    explicit ZtCommsException(CString message) : m_strMessage(std::move(message)) {}
    ZtCommsException(const ZtCommsException&) = default;
    ZtCommsException& operator=(const ZtCommsException&) = default;
    virtual ~ZtCommsException();
    const CString& GetMessage() const { return m_strMessage; }
    // A copy of the message.
    CString getMessage() const { return m_strMessage; }

private:
    CString m_strMessage;
};

} // namespace srvlink2
