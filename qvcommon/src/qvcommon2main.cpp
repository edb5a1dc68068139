// Load-time frame of QvCommon2: its resource library and the switch to it.
#include <qvcommon2/qvcommon2.h>

#include <afx/afxres.h>
#include <utils/resmodule.h>

namespace {

// The earlier generation has a resource library of its own.
#if SUITE_EARLIER_GENERATION
constexpr CResModule kQvCommonResources("QvCommonRes.dll");
#else
constexpr CResModule kQvCommonResources("QvCommon2Res.dll");
#endif

struct CQvCommonModule {
    CQvCommonModule()
    {
        // A failure has been reported already and the handle in force stays.
        if (HINSTANCE hLoaded = kQvCommonResources.GetHandle())
            AfxSetResourceHandle(hLoaded);
        // The library's resources stay current until the host program
        // makes its own current in its initialisation.
        m_hLibResource = AfxGetResourceHandle();
    }

    HINSTANCE m_hLibResource = nullptr;
    HINSTANCE m_hAppResource = nullptr;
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

CQvResourceSpan::CQvResourceSpan() : CResSwap(g_module.m_hLibResource)
{
    // m_hPrevious is the handle in force when the span began, not the one
    // seen at the first switch: a host that changed its resources since gets
    // its own back, and an outer span keeps the library's.
    if (g_module.m_hAppResource == nullptr)
        g_module.m_hAppResource = m_hPrevious;
}
