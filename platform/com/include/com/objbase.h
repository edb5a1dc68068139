// The part of COM that the suite uses: class and interface ids, result
// codes, BSTR texts, IUnknown, and creating an object of a local server.
//
// A local server is a program registered in the registry store under
// HKEY_CLASSES_ROOT\CLSID\{clsid}\LocalServer32 with its absolute path.
// CoCreateInstance reaches its class object through the ORB on a
// Unix-domain socket in the per-user folder (comfolder.h), starting the
// program (by that path, with an argument vector) when no instance answers.
// A program that runs an ORB with settings of its own starts it before
// CoInitialize; the COM layer then uses that ORB.
#pragma once

#include <platformcom/platformcom_export.h>
#include <win/wintypes.h>

#include <algorithm>
#include <cstdint>
#include <string>

using HRESULT = std::int32_t;

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

#define S_OK static_cast<HRESULT>(0)
#define S_FALSE static_cast<HRESULT>(1)
#define E_NOTIMPL static_cast<HRESULT>(0x80004001u)
#define E_NOINTERFACE static_cast<HRESULT>(0x80004002u)
#define E_POINTER static_cast<HRESULT>(0x80004003u)
#define E_FAIL static_cast<HRESULT>(0x80004005u)
#define E_UNEXPECTED static_cast<HRESULT>(0x8000FFFFu)
#define E_ACCESSDENIED static_cast<HRESULT>(0x80070005u)
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000Eu)
#define E_INVALIDARG static_cast<HRESULT>(0x80070057u)
#define CLASS_E_NOAGGREGATION static_cast<HRESULT>(0x80040110u)
#define REGDB_E_CLASSNOTREG static_cast<HRESULT>(0x80040154u)
#define CO_E_NOTINITIALIZED static_cast<HRESULT>(0x800401F0u)
#define CO_E_APPNOTFOUND static_cast<HRESULT>(0x800401F5u)
#define CO_E_SERVER_EXEC_FAILURE static_cast<HRESULT>(0x80080005u)
#define CO_E_SERVER_STOPPING static_cast<HRESULT>(0x80080008u)
#define RPC_E_DISCONNECTED static_cast<HRESULT>(0x80010108u)

#define CLSCTX_INPROC_SERVER 0x1
#define CLSCTX_INPROC_HANDLER 0x2
#define CLSCTX_LOCAL_SERVER 0x4
#define CLSCTX_REMOTE_SERVER 0x10
#define CLSCTX_SERVER (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)
#define CLSCTX_ALL (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER)

#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_MULTITHREADED 0x0

struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
using CLSID = GUID;
using IID = GUID;
using REFGUID = const GUID&;
using REFCLSID = const GUID&;
using REFIID = const GUID&;

inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 && std::equal(a.Data4, a.Data4 + 8, b.Data4);
}
inline bool operator==(REFGUID a, REFGUID b)
{
    return IsEqualGUID(a, b);
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (upper-case hexadecimal).
PLATFORMCOM_EXPORT std::string GuidToString(REFGUID guid);
// Reads the braced form (either case); false for anything else.
PLATFORMCOM_EXPORT bool GuidFromString(const char* text, GUID& guid);

// A BSTR: UTF-16 text whose length is kept before the first unit, ended by a
// zero unit; a null BSTR counts as the empty text.
using OLECHAR = WCHAR;
using BSTR = OLECHAR*;
PLATFORMCOM_EXPORT BSTR SysAllocString(const OLECHAR* psz);
PLATFORMCOM_EXPORT BSTR SysAllocStringLen(const OLECHAR* pch, UINT cch);
PLATFORMCOM_EXPORT void SysFreeString(BSTR bstr);
PLATFORMCOM_EXPORT UINT SysStringLen(BSTR bstr);

extern PLATFORMCOM_EXPORT const IID IID_IUnknown;

class IUnknown {
public:
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};

// Starts COM in the calling thread; S_FALSE when it already runs there.
PLATFORMCOM_EXPORT HRESULT CoInitialize(LPVOID pvReserved);
PLATFORMCOM_EXPORT HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit);
// Ends one CoInitialize of the calling thread.
PLATFORMCOM_EXPORT void CoUninitialize();

// Creates an object of a registered local server and returns the interface
// riid of it (a proxy; see comproxy.h). Only CLSCTX_LOCAL_SERVER is served:
// REGDB_E_CLASSNOTREG for a class without a registered program,
// CO_E_APPNOTFOUND when its path is not an absolute path to a program,
// E_ACCESSDENIED when the per-user socket folder is not private,
// CO_E_SERVER_EXEC_FAILURE when the started program never answers.
PLATFORMCOM_EXPORT HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                                            LPVOID* ppv);

// The registered program of a class (LocalServer32), or empty.
PLATFORMCOM_EXPORT std::string CoLocalServerPath(REFCLSID rclsid);
