// Finding and loading locale-specific resource libraries.
#include <utils/resourcedll.h>

#include <afx/afxres.h>
#include <afx/msgbox.h>
#include <win/locale.h>

namespace {

constexpr char kFallbackFolder[] = "ENU_USA/";

} // namespace

CString GetResourceDllPath(const CString& strDllName)
{
    // "<language>_<country>/", e.g. "ENU_USA/" for US English.
    return CString(AfxGetLocaleFolderName()) + "/" + strDllName;
}

HINSTANCE LoadResourceDll(const CString& strDllName)
{
    HINSTANCE hInstance = AfxLoadResourceLibrary(GetResourceDllPath(strDllName));
    if (hInstance == nullptr)
        hInstance = AfxLoadResourceLibrary(kFallbackFolder + strDllName);
    return hInstance;
}

int GetResourceDll(const CString& strDllName)
{
    HINSTANCE hInstance = LoadResourceDll(strDllName);
    if (hInstance == nullptr) {
        MessageBoxA(nullptr, strDllName, "Warning", MB_OK | MB_ICONERROR);
        return 0;
    }
    // Kept loaded for the life of the program.
    AfxSetResourceHandle(hInstance);
    return 1;
}

CString DllLoadString(UINT nID)
{
    CString text;
    if (!AfxLoadString(nID, text))
        text.Empty();
    return text;
}

HINSTANCE GetResHandle()
{
    return nullptr;
}

CResSwap::CResSwap(HINSTANCE hInstance) : m_hPrevious(AfxGetResourceHandle())
{
    AfxSetResourceHandle(hInstance);
}

CResSwap::~CResSwap()
{
    AfxSetResourceHandle(m_hPrevious);
}
