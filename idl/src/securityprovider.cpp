// The client proxy of ISecurityProvider, registered with the COM layer
// when the library loads.
#include <vindel/securityprovider.h>

#include <com/comproxy.h>

#include <Vindel.hh>

const GUID LIBID_VINDELLib = {0x7C85C95E, 0xADA4, 0x4D12, {0x83, 0x6C, 0xD6, 0x16, 0x64, 0x62, 0xC2, 0x3E}};
const CLSID CLSID_SecurityProvider = {0x2B868032, 0xB334, 0x473F, {0x93, 0x51, 0x07, 0x9D, 0xD9, 0xF7, 0x1D, 0x8C}};
const IID IID_ISecurityProvider = {0x4C3F7079, 0x485C, 0x4DA0, {0xBA, 0x09, 0xE8, 0x3E, 0xA0, 0x38, 0x92, 0x37}};
const GUID APPID_Vindel = {0x2BBD9420, 0x80F9, 0x445B, {0xB9, 0x27, 0xEC, 0x22, 0x37, 0x31, 0x64, 0x5E}};

namespace {

// Methods forward to m_provider through Call: out pointers are checked first, BSTR arguments
// become wide text, and results are converted back after success. CComProxyBase is a private base,
// so users of the class see the ISecurityProvider methods and not the helpers behind AddRef and
// Release.
class SecurityProviderProxy final : public ISecurityProvider, private CComProxyBase {
public:
    SecurityProviderProxy(ComTransport::Unknown_ptr served, VINDELLib::ISecurityProvider_ptr provider)
        : CComProxyBase(served),
          m_provider(provider)
    {}

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (ppvObject == nullptr)
            return E_POINTER;
        *ppvObject = nullptr;
        // Both accepted ids yield the same pointer. For another id, *ppvObject stays null from the
        // line above and no reference is taken.
        if (riid != IID_IUnknown && riid != IID_ISecurityProvider)
            return E_NOINTERFACE;
        // The pointer handed out carries its own reference, which the caller gives back with
        // Release.
        AddRef();
        *ppvObject = static_cast<ISecurityProvider*>(this);
        return S_OK;
    }
    ULONG AddRef() override { return AddRefProxy(); }
    ULONG Release() override { return ReleaseProxy(); }

    HRESULT Initialize() override
    {
        return Call([&] { return m_provider->Initialize(); });
    }

    HRESULT GenerateKey(BSTR* bstrKey) override
    {
        if (bstrKey == nullptr)
            return E_POINTER;
        ComTransport::WideText_var key;
        const HRESULT hr = Call([&] { return m_provider->GenerateKey(key.out()); });
        if (SUCCEEDED(hr))
            *bstrKey = ComBstrFromWideText(key.in());
        return hr;
    }

    HRESULT EncryptValue(BSTR bstrValue, BSTR bstrKey, BSTR* bstrEncValue) override
    {
        // The three holders live in Transform and reach the lambda by reference, so out.out()
        // fills the very holder that Transform converts afterwards.
        return Transform(bstrValue, bstrKey, bstrEncValue, [&](auto& in, auto& k, auto& out) {
            return m_provider->EncryptValue(in.in(), k.in(), out.out());
        });
    }

    HRESULT DecryptValue(BSTR bstrEncValue, BSTR bstrKey, BSTR* bstrValue) override
    {
        return Transform(bstrEncValue, bstrKey, bstrValue, [&](auto& in, auto& k, auto& out) {
            return m_provider->DecryptValue(in.in(), k.in(), out.out());
        });
    }

    HRESULT GetLastError(long* lLastError) override
    {
        if (lLastError == nullptr)
            return E_POINTER;
        // CORBA::Long is 32 bits while long may be wider, so the code arrives in a variable of the
        // exact type and is assigned across afterwards.
        CORBA::Long code = 0;
        const HRESULT hr = Call([&] { return m_provider->GetLastError(code); });
        if (SUCCEEDED(hr))
            *lLastError = code;
        return hr;
    }

private:
    // A call that does not reach the server fails like a call the server
    // refused.
    template <typename F> HRESULT Call(F&& call)
    {
        // CORBA::Exception is the base of system and user exceptions, so neither kind leaves
        // through the COM interface. An HRESULT the call returns normally passes through
        // unchanged.
        try {
            return call();
        } catch (const CORBA::Exception&) {
            return RPC_E_DISCONNECTED;
        }
    }

    template <typename Op> HRESULT Transform(BSTR text, BSTR key, BSTR* result, Op&& op)
    {
        // Checked before any conversion, so a null result pointer costs no round trip.
        if (result == nullptr)
            return E_POINTER;
        ComTransport::WideText_var in = ComWideTextFromBstr(text);
        ComTransport::WideText_var k = ComWideTextFromBstr(key);
        ComTransport::WideText_var out;
        const HRESULT hr = Call([&] { return op(in, k, out); });
        if (SUCCEEDED(hr))
            *result = ComBstrFromWideText(out.in());
        return hr;
    }

    // Owns the reference MakeProxy got from narrowing and releases it with the proxy.
    VINDELLib::ISecurityProvider_var m_provider;
};

IUnknown* MakeProxy(ComTransport::Unknown_ptr served)
{
    // The unchecked narrow does not ask the server for the object's type; an object of another
    // type is noticed only when a method is called.
    VINDELLib::ISecurityProvider_ptr provider = VINDELLib::ISecurityProvider::_unchecked_narrow(served);
    return new SecurityProviderProxy(served, provider);
}

// The bool gives the lambda a place to run during static initialisation. Its value is not read,
// hence maybe_unused.
[[maybe_unused]] const bool g_registered = [] {
    CoRegisterProxyFactory(IID_ISecurityProvider, &MakeProxy);
    return true;
}();

} // namespace
