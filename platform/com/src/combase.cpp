// Class ids, BSTR texts, the COM start-up count and the proxy registry.
#include "comprivate_p.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

// {00000000-0000-0000-C000-000000000046}
const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

std::string GuidToString(REFGUID g)
{
    // The braced form has 38 characters and a closing zero, so 40 bytes hold it.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                  g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

// Writes to guid after the whole text has been accepted, so a false result leaves the caller's
// value untouched.
bool GuidFromString(const char* text, GUID& guid)
{
    if (text == nullptr || std::strlen(text) != 38 || text[0] != '{' || text[37] != '}')
        return false;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // Positions of the dashes in the braced form; every other position is a digit.
    std::uint8_t bytes[16];
    int n = 0;
    // Steps over one dash or one pair of digits at a time. The length check above keeps text[i +
    // 1] inside the string, and the 32 digits fill exactly 16 bytes.
    for (int i = 1; i < 37;) {
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (text[i] != '-')
                return false;
            ++i;
            continue;
        }
        const int hi = hex(text[i]);
        const int lo = hex(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
        i += 2;
    }
    // The text gives the first three fields with the highest byte first, so they are put together
    // by shifts, whatever the machine's byte order. Data4 is a plain byte array and is copied as
    // it stands.
    guid.Data1 =
        (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) | bytes[3];
    guid.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    guid.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(guid.Data4, bytes + 8, 8);
    return true;
}

// ---- BSTR ---------------------------------------------------------------------------

BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch)
{
    // The byte length stands in the 4 bytes before the text, as callers of
    // SysStringByteLen expect; the text is always ended by a zero unit.
    auto* block = static_cast<std::uint32_t*>(::operator new(sizeof(std::uint32_t) + (cch + 1) * sizeof(OLECHAR)));
    *block = static_cast<std::uint32_t>(cch * sizeof(OLECHAR));
    // Callers get the address behind the length. For 3 units the block has 4 + 8 bytes, the length
    // field holds 6 and the text begins at byte 4.
    BSTR text = reinterpret_cast<BSTR>(block + 1);
    if (pch != nullptr)
        std::memcpy(text, pch, cch * sizeof(OLECHAR));
    else
        std::memset(text, 0, cch * sizeof(OLECHAR));
    text[cch] = 0;
    return text;
}

BSTR SysAllocString(const OLECHAR* psz)
{
    if (psz == nullptr)
        return nullptr;
    UINT n = 0;
    while (psz[n] != 0)
        ++n;
    return SysAllocStringLen(psz, n);
}

// Takes only pointers from the two allocators above, because it steps back to the start of the
// block before freeing.
void SysFreeString(BSTR bstr)
{
    if (bstr != nullptr)
        ::operator delete(reinterpret_cast<std::uint32_t*>(bstr) - 1);
}

UINT SysStringLen(BSTR bstr)
{
    // Reads the stored length and does not search for a zero, so zero units inside the text count
    // too.
    return bstr == nullptr ? 0 : reinterpret_cast<std::uint32_t*>(bstr)[-1] / sizeof(OLECHAR);
}

// ---- start-up count -----------------------------------------------------------------

namespace {
// Kept per thread: CoCreateInstance refuses a thread whose own count is 0, even when another
// thread has started COM.
thread_local int t_initCount = 0;
}

int ComInitCountOfThread()
{
    return t_initCount;
}

HRESULT CoInitializeEx(LPVOID, DWORD)
{
    // The S_FALSE result raises the count as well, so it needs its own CoUninitialize.
    return t_initCount++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(LPVOID pvReserved)
{
    return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

void CoUninitialize()
{
    if (t_initCount > 0)
        --t_initCount;
}

// ---- proxies ------------------------------------------------------------------------

CComProxyBase::CComProxyBase(ComTransport::Unknown_ptr served) : m_served(served) {}

CComProxyBase::~CComProxyBase() = default;

// AddRefProxy and this count stay local; the server hears of the client once, at the last release.
ULONG CComProxyBase::ReleaseProxy()
{
    // The result of the atomic decrement is kept, so one thread alone sees 0 and the return below
    // does not touch the deleted object.
    const ULONG left = --m_refs;
    if (left == 0) {
        // The server counts the reference the creation gave; a server that is
        // gone already needs no word.
        try {
            m_served->Release();
        } catch (const CORBA::Exception&) {}
        delete this;
    }
    return left;
}

namespace {
// Orders by raw bytes, which suffices for a map key because GUID has no padding. The order need
// not match that of the printed ids.
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};
std::mutex g_proxyMutex;
// Built at first use, so a library may register from a static initializer before this file's own
// globals are set up. Callers hold g_proxyMutex.
std::map<GUID, ComProxyFactory, GuidLess>& Proxies()
{
    static std::map<GUID, ComProxyFactory, GuidLess> proxies;
    return proxies;
}
} // namespace

void CoRegisterProxyFactory(REFIID riid, ComProxyFactory factory)
{
    std::lock_guard<std::mutex> lock(g_proxyMutex);
    // A second registration for the same interface replaces the first.
    Proxies()[riid] = factory;
}

ComProxyFactory ComFindProxyFactory(REFIID riid)
{
    std::lock_guard<std::mutex> lock(g_proxyMutex);
    auto it = Proxies().find(riid);
    return it == Proxies().end() ? nullptr : it->second;
}

ComTransport::WideText* ComWideTextFromBstr(BSTR text)
{
    const UINT n = SysStringLen(text);
    // The argument reserves room only; length() makes the elements exist. The caller owns the
    // result.
    auto* out = new ComTransport::WideText(n);
    out->length(n);
    for (UINT i = 0; i < n; ++i)
        (*out)[i] = static_cast<CORBA::UShort>(text[i]);
    return out;
}

BSTR ComBstrFromWideText(const ComTransport::WideText& text)
{
    // A null source gives a zero-filled text of this length, already ended, which the loop then
    // fills.
    BSTR out = SysAllocStringLen(nullptr, text.length());
    for (CORBA::ULong i = 0; i < text.length(); ++i)
        out[i] = static_cast<OLECHAR>(text[i]);
    return out;
}
