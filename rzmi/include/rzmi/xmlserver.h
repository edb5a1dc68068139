// CXmlServer: one remote invocation server found by discovery.
#pragma once

#include <rzmi/rzmi_export.h>

#include <afx/cstring.h>

class RZMI_EXPORT CXmlServer {
public:
    // Copies the texts (null stays absent) and resolves the host's address.
    CXmlServer(LPCSTR lpszHost, UINT nPort, LPCSTR lpszServerId, LPCSTR lpszCoreObjectType, LPCSTR lpszCoreObjectName);
    CXmlServer(const CXmlServer& other);
    CXmlServer& operator=(const CXmlServer&) = delete;
    virtual ~CXmlServer();

    // "<dotted address>:<port>" (the host name when it does not resolve).
    CString GetIdentification() const;
    bool operator==(const CXmlServer& other) const;

    // A new[] copy of the dotted text of the last address the name resolves
    // to (the caller deletes it with delete[]); null, after printing
    // "Error: %u\n", when it does not resolve.
    static char* GetHostAddress(LPCSTR lpszName);
    static CString GetLocalHost();

    char* m_pszHost;
    UINT m_nPort;
    char* m_pszServerId;
    char* m_pszAddress;
    char* m_pszCoreObjectType;
    char* m_pszCoreObjectName;
};
