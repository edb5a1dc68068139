// Load-time frame of the utilities (UtilsCore): the resource library UtilsRes
// is loaded when the library loads (before any program code runs) and freed
// when it unloads. Without it no program of the suite can start; the warning
// goes through the platform's message box handler, which writes to standard
// error when no window layer runs, so headless users need no windows here.
#include "utilsmain_p.h"

#include <utils/resourcedll.h>

#include <afx/afxres.h>
#include <afx/msgbox.h>

#include <cstdio>
#include <unistd.h>

namespace {

// The earlier generation loads a resource library of its own (its texts differ
// from the current ones for some ids) and warns with the bare file name.
#if SUITE_EARLIER_GENERATION
constexpr char kResourceLibrary[] = "UtilspriorRes.dll";
constexpr char kLoadWarning[] = "UtilspriorRes.dll";
#else
constexpr char kResourceLibrary[] = "UtilsRes.dll";
constexpr char kLoadWarning[] = "Unable to load UtilsRes.dll";
#endif

class CUtilsModule {
public:
    CUtilsModule()
    {
        m_hResources = LoadResourceDll(kResourceLibrary);
        if (m_hResources == nullptr) {
            MessageBoxA(nullptr, kLoadWarning, "Warning", MB_OK | MB_ICONERROR);
            // The library failed to load, so the program that links it must not start.
            std::fflush(nullptr);
            _exit(1);
        }
        // Until a program loads its own resource library, lookups go to Utils'.
        AfxSetResourceHandle(m_hResources);
    }

    ~CUtilsModule()
    {
        if (AfxGetResourceHandle() == m_hResources)
            AfxSetResourceHandle(nullptr);
        AfxFreeResourceLibrary(m_hResources);
        m_hResources = nullptr;
    }

    CUtilsModule(const CUtilsModule&) = delete;
    CUtilsModule& operator=(const CUtilsModule&) = delete;

    HINSTANCE Handle() const { return m_hResources; }

private:
    HINSTANCE m_hResources = nullptr;
};

// Constructed before any other static object of the library, so their
// initializers may already load Utils' strings.
__attribute__((init_priority(101))) CUtilsModule g_utilsModule;

} // namespace

HINSTANCE UtilsResourceHandle()
{
    return g_utilsModule.Handle();
}

CString UtilsLoadString(UINT nID)
{
    CString text;
    if (!text.LoadString(UtilsResourceHandle(), nID))
        text.Empty();
    return text;
}
