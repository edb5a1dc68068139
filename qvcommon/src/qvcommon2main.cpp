// Load-time frame of QvCommon2: its resource library and the switch to it.
#include <qvcommon2/qvcommon2.h>

#include <afx/afxres.h>
#include <utils/resourcedll.h>

namespace {

constexpr char kResourceLibrary[] = "QvCommon2Res.dll";

class CQvCommonModule {
public:
    CQvCommonModule()
    {
        // Only a library loaded here is freed at unload; a failure has been
        // reported by GetResourceDll already and the handle in force stays.
        HINSTANCE previous = AfxGetResourceHandle();
        if (GetResourceDll(kResourceLibrary) && AfxGetResourceHandle() != previous)
            m_hLoaded = AfxGetResourceHandle();
        // The library's resources stay current until the host program
        // makes its own current in its initialisation.
        m_hLibResource = AfxGetResourceHandle();
    }

    ~CQvCommonModule()
    {
        if (m_hLoaded != nullptr) {
            if (AfxGetResourceHandle() == m_hLoaded)
                AfxSetResourceHandle(nullptr);
            AfxFreeResourceLibrary(m_hLoaded);
        }
    }

    CQvCommonModule(const CQvCommonModule&) = delete;
    CQvCommonModule& operator=(const CQvCommonModule&) = delete;

    HINSTANCE m_hLibResource = nullptr;
    HINSTANCE m_hAppResource = nullptr;
    HINSTANCE m_hLoaded = nullptr;
};

__attribute__((init_priority(65100))) CQvCommonModule g_module;

} // namespace

HINSTANCE QvGetLibResourceHandle()
{
    return g_module.m_hLibResource;
}

HINSTANCE QvGetAppResourceHandle()
{
    return g_module.m_hAppResource;
}

CString QvLoadString(UINT nID)
{
    CString text;
    HINSTANCE h = g_module.m_hLibResource;
    if (h == nullptr || !text.LoadString(h, nID))
        text.Empty();
    return text;
}

CQvResourceSpan::CQvResourceSpan() : m_hPrevious(AfxGetResourceHandle())
{
    if (g_module.m_hAppResource == nullptr)
        g_module.m_hAppResource = m_hPrevious;
    AfxSetResourceHandle(g_module.m_hLibResource);
}

CQvResourceSpan::~CQvResourceSpan()
{
    // The handle in force when the span began, not the one seen at the first
    // switch: a host that changed its resources since gets its own back, and
    // an outer span keeps the library's.
    AfxSetResourceHandle(m_hPrevious);
}
