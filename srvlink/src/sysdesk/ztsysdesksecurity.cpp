#include <srvlink2/srvlink2.h>
#include <srvlink2/ztsysdesksecurity.h>

#include <vindel/securityprovider.h>
#include <win/codepage.h>
#include <win/fileapi.h>
#include <win/process.h>

#include <mutex>
#include <string>

namespace {

// The interface of one call: created for it and released before it returns.
class ProviderRef {
public:
    ProviderRef()
    {
        // The suite's ORB first, so that the COM layer uses it (with the
        // suite's settings) rather than starting one of its own.
        GetOrb();
        m_comStarted = SUCCEEDED(CoInitialize(nullptr));
    }
    ~ProviderRef()
    {
        if (m_provider != nullptr)
            m_provider->Release();
        if (m_comStarted)
            CoUninitialize();
    }
    ProviderRef(const ProviderRef&) = delete;
    ProviderRef& operator=(const ProviderRef&) = delete;

    bool Create()
    {
        void* p = nullptr;
        const HRESULT hr = CoCreateInstance(CLSID_SecurityProvider, nullptr,
                                            CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                            IID_ISecurityProvider, &p);
        m_provider = SUCCEEDED(hr) ? static_cast<ISecurityProvider*>(p) : nullptr;
        return m_provider != nullptr;
    }
    ISecurityProvider* operator->() const { return m_provider; }

private:
    ISecurityProvider* m_provider = nullptr;
    bool m_comStarted = false;
};

// Native text as a new BSTR (null for text the code page cannot read).
BSTR ToBstr(const char* text)
{
    if (text == nullptr || *text == '\0')
        return SysAllocStringLen(nullptr, 0);
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0)
        return nullptr;
    BSTR out = SysAllocStringLen(nullptr, static_cast<UINT>(n - 1));
    MultiByteToWideChar(CP_ACP, 0, text, -1, out, n);
    return out;
}

bool FromBstr(BSTR text, CString& out)
{
    const int units = static_cast<int>(SysStringLen(text));
    if (units == 0) {
        out.Empty();
        return true;
    }
    const int n = WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr);
    if (n <= 0)
        return false;
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, units, bytes.data(), n, nullptr, nullptr);
    out = bytes.c_str();
    return true;
}

struct BstrHolder {
    BSTR m_bstr = nullptr;
    ~BstrHolder() { SysFreeString(m_bstr); }
};

// Runs the suite's vindel, by its absolute path, to register the provider.
// Waits for it (it only writes the registry store), so that the creation
// that follows finds the class.
void RegisterVindel()
{
    const CString program = ZtSysdeskSecurity::VindelPath();
    if (program.IsEmpty() || program[0] != '/')
        return;
    int status = 0;
    AfxSpawnProcess({std::string(program), "--RegServer"}, true, &status);
}

// The provider; a missing class is registered once per process and the
// creation tried once more.
bool Obtain(ProviderRef& provider)
{
    if (provider.Create())
        return true;
    static std::once_flag once;
    bool registeredNow = false;
    std::call_once(once, [&] {
        RegisterVindel();
        registeredNow = true;
    });
    return registeredNow && provider.Create();
}

// encrypt or decrypt through the provider.
bool Transform(bool encrypt, const char* text, const char* key, CString& result)
{
    ProviderRef provider;
    if (!Obtain(provider))
        return false;
    BstrHolder in{ToBstr(text)};
    BstrHolder k{ToBstr(key)};
    if (in.m_bstr == nullptr || k.m_bstr == nullptr)
        return false;
    BstrHolder out;
    const HRESULT hr = encrypt ? provider->EncryptValue(in.m_bstr, k.m_bstr, &out.m_bstr)
                               : provider->DecryptValue(in.m_bstr, k.m_bstr, &out.m_bstr);
    CString converted;
    if (FAILED(hr) || !FromBstr(out.m_bstr, converted))
        return false;
    result = converted;
    return true;
}

} // namespace

CString ZtSysdeskSecurity::VindelPath()
{
    HMODULE self = nullptr;
    char path[MAX_PATH * 4] = {};
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                            reinterpret_cast<LPCSTR>(&ZtSysdeskSecurity::VindelPath), &self) ||
        GetModuleFileNameA(self, path, sizeof path) == 0)
        return CString();
    std::string folder = path;
    const size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos)
        return CString();
    folder.erase(slash);
    return CString((folder + "/vindel").c_str());
}

bool ZtSysdeskSecurity::GenKey(CString& key)
{
    ProviderRef provider;
    if (!Obtain(provider))
        return false;
    BstrHolder out;
    CString converted;
    if (FAILED(provider->GenerateKey(&out.m_bstr)) || !FromBstr(out.m_bstr, converted))
        return false;
    key = converted;
    return true;
}

bool ZtSysdeskSecurity::getEncrypt(const char* text, const char* key, CString& result)
{
    return Transform(true, text, key, result);
}

bool ZtSysdeskSecurity::getDecrypt(const char* text, const char* key, CString& result)
{
    return Transform(false, text, key, result);
}
