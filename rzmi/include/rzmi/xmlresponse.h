// Replies: CXmlResponse (a result or an error), CXmlConnected (the connect
// reply) and CXmlIdentification (the discovery reply).
#pragma once

#include <rzmi/xmlerror.h>
#include <rzmi/xmlparameter.h>

#include <memory>

class RZMI_EXPORT CXmlResponse : public CXmlElement {
    DECLARE_DYNAMIC(CXmlResponse)
public:
    // Element "response" without a value.
    CXmlResponse();
    // A received response; its first "parameter" child becomes the value.
    CXmlResponse(RZmiDOMElement* pElement, DocumentHandle hDocument);
    // A "value" parameter holding the variable (no "type" attribute).
    explicit CXmlResponse(const CXmlVariable& variable);
    CXmlResponse(const CXmlResponse& other);
    CXmlResponse& operator=(const CXmlResponse& other);
    ~CXmlResponse() override;

    // "type" becomes "error" for a CXmlError, "result" for an object or a
    // primitive (another kind of variable changes nothing); the children are
    // replaced by a parameter "value" holding a copy of the variable.
    void SetValue(const CXmlVariable& variable);
    // The children are replaced by the parameter; "type" becomes "result".
    void SetValue(const CXmlParameter& parameter);
    using CXmlElement::Parse;
    // Parses a response; its first "parameter" child becomes the value.
    BOOL Parse(const char* pText, size_t nLength) override;
    BOOL IsError() const;
    BOOL IsResult() const;
    // The value parameter, or null.
    const CXmlParameter* GetValue() const { return m_pValue.get(); }

private:
    void TakeValueFromChildren();
    void AppendValueParameter(const CXmlVariable& variable);
    std::unique_ptr<CXmlParameter> m_pValue;
};

class RZMI_EXPORT CXmlConnected : public CXmlElement {
    DECLARE_DYNAMIC(CXmlConnected)
public:
    // response type "result" holding <connected callerid="..."/>.
    explicit CXmlConnected(LPCSTR lpszCallerId);
    ~CXmlConnected() override;
};

class RZMI_EXPORT CXmlIdentification : public CXmlElement {
    DECLARE_DYNAMIC(CXmlIdentification)
public:
    // response type "result" holding <xmi version=... coreobjecttype=... availableconnections=.../>.
    // The core object's name goes with the answer when it is given, so that
    // a search can list the server by its name.
    CXmlIdentification(LPCSTR lpszVersion, LPCSTR lpszCoreObjectType, UINT nAvailableConnections,
                       LPCSTR lpszCoreObjectName = nullptr);
    ~CXmlIdentification() override;
};
