// The security provider of the Vindel local server, as its clients see it:
// the class and interface ids and the interface ISecurityProvider.
// CoCreateInstance(CLSID_SecurityProvider, ..., IID_ISecurityProvider, ...)
// returns a proxy whose calls reach the server; strings are BSTRs.
#pragma once

#include <com/objbase.h>
#include <vindelinterface/vindelinterface_export.h>

// {7C85C95E-ADA4-4D12-836C-D6166462C23E}
extern VINDELINTERFACE_EXPORT const GUID LIBID_VINDELLib;
// {2B868032-B334-473F-9351-079DD9F71D8C}
extern VINDELINTERFACE_EXPORT const CLSID CLSID_SecurityProvider;
// {4C3F7079-485C-4DA0-BA09-E83EA0389237}
extern VINDELINTERFACE_EXPORT const IID IID_ISecurityProvider;
// {2BBD9420-80F9-445B-B927-EC223731645E}
extern VINDELINTERFACE_EXPORT const GUID APPID_Vindel;

class ISecurityProvider : public IUnknown {
public:
    // Starts the server's Java side; 0 when ready, 8 when the Java class is
    // missing, 9 when one of its methods is, E_FAIL when no VM starts.
    virtual HRESULT Initialize() = 0;
    // A new key; the caller frees it with SysFreeString.
    virtual HRESULT GenerateKey(BSTR* bstrKey) = 0;
    // E_FAIL for a null or empty key and whenever the Java class fails
    // (a wrong key when decrypting among others).
    virtual HRESULT EncryptValue(BSTR bstrValue, BSTR bstrKey, BSTR* bstrEncValue) = 0;
    virtual HRESULT DecryptValue(BSTR bstrEncValue, BSTR bstrKey, BSTR* bstrValue) = 0;
    // The result of the server's latest Initialize.
    virtual HRESULT GetLastError(long* lLastError) = 0;
};
