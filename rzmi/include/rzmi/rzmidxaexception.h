// CRZmiDXAException: an error reply of the remote side, thrown by
// CClientFrameWork::Call.
#pragma once

#include <rzmi/rzmi_export.h>

#include <afx/cstring.h>

class RZMI_EXPORT CRZmiDXAException {
public:
    CRZmiDXAException(LPCSTR lpszDescription, LPCSTR lpszException, int nCode, int nType);
    CRZmiDXAException(const CRZmiDXAException&) = default;
    CRZmiDXAException& operator=(const CRZmiDXAException&) = default;
    virtual ~CRZmiDXAException();

    CString m_strDescription;
    CString m_strException;
    int m_nCode;
    int m_nType;
};

// Transport failures are thrown as these unsigned codes.
constexpr unsigned long RZMI_ERR_CONNECT = 26;       // Connect: no connection or no accepted reply
constexpr unsigned long RZMI_ERR_NO_REPLY = 27;      // Call: the reply cannot be received
constexpr unsigned long RZMI_ERR_NOT_CONNECTED = 28; // Call: the framework is not connected
constexpr unsigned long RZMI_ERR_SILENT = 29; // Connect, Call: the server was found silent and has not answered since
constexpr unsigned long RZMI_ERR_CANCELLED = 30; // Connect, Call: CancelCalls ended the wait for the reply
