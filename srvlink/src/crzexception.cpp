#include <srvlink2/crzexception.h>

#include <utility>

namespace srvlink2 {

CRZException::CRZException(CString message) : m_strMessage(std::move(message)) {}

CRZException::~CRZException() = default;

CString CRZException::getExceptionStr() const
{
    return m_strMessage;
}

CRZDuplicateEntityException::CRZDuplicateEntityException(CString message) : CRZException(std::move(message)) {}

} // namespace srvlink2
