/*
 * Gives the pages a common base that creates the window, records the first activation and switches
 * groups of fields.
 */
#include <connwrightpages/cpagesview.h>

#include "pages_p.h"

namespace connwright {

IMPLEMENT_DYNAMIC(CPagesView, CConnwrightView)

CPagesView::CPagesView(UINT nIDTemplate) : CConnwrightView(nIDTemplate) {}

CPagesView::~CPagesView() = default;

BOOL CPagesView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, void* pContext)
{
    // Must stay a named local, so that it lives until the base Create has returned.
    CPagesResources resources;
    return CConnwrightView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

void CPagesView::NoteActivation(BOOL bActivate)
{
    if (bActivate && m_bFirstActivation) {
        m_bFirstActivation = false;
        m_bInitialised = true;
    }
}

void CPagesView::EnableFields(std::initializer_list<int> ids, bool bEnable)
{
    // Looks for all controls before touching one, so a missing control leaves the whole group
    // unchanged.
    for (int nId : ids)
        if (GetDlgItem(nId) == nullptr)
            return;
    for (int nId : ids)
        EnablePageItem(*this, nId, bEnable);
}

} // namespace connwright
