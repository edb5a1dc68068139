// Client-side proxies of the interfaces of local servers. A library that
// offers an interface of a local server registers a factory for its IID;
// CoCreateInstance hands the served object to it and returns what it makes.
#pragma once

#include <com/objbase.h>

#include <ComTransport.hh>

#include <atomic>
#include <string>

// Base of a proxy: counts the client's references locally and releases the
// served object's reference when the last one goes.
class PLATFORMCOM_EXPORT CComProxyBase {
public:
    explicit CComProxyBase(ComTransport::Unknown_ptr served);
    virtual ~CComProxyBase();
    CComProxyBase(const CComProxyBase&) = delete;
    CComProxyBase& operator=(const CComProxyBase&) = delete;

    ULONG AddRefProxy() { return ++m_refs; }
    // Deletes the proxy at the last reference; the served object is told first.
    ULONG ReleaseProxy();

protected:
    ComTransport::Unknown_ptr served() const { return m_served.in(); }

private:
    ComTransport::Unknown_var m_served;
    std::atomic<ULONG> m_refs{1};
};

// Makes the proxy of one interface around a served object (which it takes
// over); null when the object does not offer it.
using ComProxyFactory = IUnknown* (*)(ComTransport::Unknown_ptr served);
PLATFORMCOM_EXPORT void CoRegisterProxyFactory(REFIID riid, ComProxyFactory factory);

// A BSTR as it crosses, and back (null gives the empty text).
PLATFORMCOM_EXPORT ComTransport::WideText* ComWideTextFromBstr(BSTR text);
PLATFORMCOM_EXPORT BSTR ComBstrFromWideText(const ComTransport::WideText& text);
