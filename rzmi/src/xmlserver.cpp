// Records of servers found by discovery.
#include <rzmi/xmlserver.h>

#include <win/afxsock.h>

#include <cstdio>
#include <cstring>

namespace {

// Keeps one record for a server that was found: host, port, id, core object type and name, plus
// the address the host resolves to. The record owns its strings as separate heap copies, made here
// and released in the destructor. A null text stays null throughout, and comparison keeps it
// distinct from an empty one.
char* Copy(LPCSTR text)
{
    if (!text)
        return nullptr;
    size_t n = std::strlen(text);
    auto* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

// Null equals only null; null and "" differ.
bool SameText(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

} // namespace

CXmlServer::CXmlServer(LPCSTR lpszHost, UINT nPort, LPCSTR lpszServerId, LPCSTR lpszCoreObjectType,
                       LPCSTR lpszCoreObjectName)
    : m_pszHost(Copy(lpszHost)),
      m_nPort(nPort),
      m_pszServerId(Copy(lpszServerId)),
      m_pszAddress(GetHostAddress(lpszHost)),
      m_pszCoreObjectType(Copy(lpszCoreObjectType)),
      m_pszCoreObjectName(Copy(lpszCoreObjectName))
{}

// Goes through the main constructor, so the strings are duplicated and the host is resolved again
// rather than the address copied.
CXmlServer::CXmlServer(const CXmlServer& other)
    : CXmlServer(other.m_pszHost, other.m_nPort, other.m_pszServerId, other.m_pszCoreObjectType,
                 other.m_pszCoreObjectName)
{}

CXmlServer::~CXmlServer()
{
    for (char* p : {m_pszHost, m_pszServerId, m_pszAddress, m_pszCoreObjectType, m_pszCoreObjectName})
        delete[] p;
}

CString CXmlServer::GetIdentification() const
{
    CString id;
    id.Format("%s:%u", m_pszAddress ? m_pszAddress : (m_pszHost ? m_pszHost : ""), m_nPort);
    return id;
}

bool CXmlServer::operator==(const CXmlServer& other) const
{
    return m_nPort == other.m_nPort && SameText(m_pszCoreObjectType, other.m_pszCoreObjectType) &&
           SameText(m_pszCoreObjectName, other.m_pszCoreObjectName) && SameText(m_pszAddress, other.m_pszAddress) &&
           SameText(m_pszHost, other.m_pszHost) && SameText(m_pszServerId, other.m_pszServerId);
}

// Returns a heap copy that the caller owns, or null after printing the socket error when the name
// does not resolve.
char* CXmlServer::GetHostAddress(LPCSTR lpszName)
{
    std::string last;
    if (!AfxResolveHostIPv4(lpszName, nullptr, &last)) {
        std::printf("Error: %u\n", static_cast<unsigned>(WSAGetLastError()));
        return nullptr;
    }
    return Copy(last.c_str());
}

CString CXmlServer::GetLocalHost()
{
    return CString(AfxGetLocalHostName());
}
