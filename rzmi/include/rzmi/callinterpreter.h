// ICallInterpreter: what a program implements to answer remote calls on its
// core object. Calls arrive on the connection threads of a CFrameWork, several
// at once, so Call must be safe to run concurrently.
#pragma once

#include <rzmi/xmlcall.h>
#include <rzmi/xmlresponse.h>

class RZMI_EXPORT ICallInterpreter {
public:
    ICallInterpreter(LPCSTR lpszCoreObjectName, LPCSTR lpszCoreObjectType);
    ICallInterpreter(const ICallInterpreter&) = delete;
    ICallInterpreter& operator=(const ICallInterpreter&) = delete;
    virtual ~ICallInterpreter();

    CString GetCoreObjectType() const { return m_strCoreObjectType; }
    CString GetCoreObjectName() const { return m_strCoreObjectName; }

    // Answers one call with a response (a result, or an error built from a
    // CXmlError). A CRZmiDXAException thrown here is sent back as an error reply.
    virtual CXmlResponse Call(const CXmlCall& call) = 0;

protected:
    CString m_strCoreObjectName;
    CString m_strCoreObjectType;
};
