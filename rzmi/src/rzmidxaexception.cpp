#include <rzmi/rzmidxaexception.h>

CRZmiDXAException::CRZmiDXAException(LPCSTR lpszDescription, LPCSTR lpszException, int nCode, int nType)
    : m_strDescription(lpszDescription),
      m_strException(lpszException),
      m_nCode(nCode),
      m_nType(nType)
{}

CRZmiDXAException::~CRZmiDXAException() = default;
