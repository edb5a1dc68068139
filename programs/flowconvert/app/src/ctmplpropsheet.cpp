#include <flowconvertapp/ctmplpropsheet.h>

#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/templatesheetdata.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <utils/childplace.h>

#include <afx/crect.h>
#include <afx/msgbox.h>
#include <afx/winstyles.h>

#include <QWidget>

namespace flowconvert {

CTmplPropSheet::CTmplPropSheet(CWnd* pParentWnd) : CPropertySheet(AppString(IDS_TEMPLATE_SHEET).GetString(), pParentWnd)
{
    m_pageGeneral.m_strCaption = AppString(IDS_PAGE_GENERAL);
    m_pageDeclaration.m_strCaption = AppString(IDS_PAGE_DECLARATIONS);
    m_pagePorts.m_strCaption = AppString(IDS_PAGE_PORTS);
    AddPage(&m_pageGeneral);
    AddPage(&m_pageDeclaration);
    AddPage(&m_pagePorts);
}

CTmplPropSheet::~CTmplPropSheet()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CTmplPropSheet::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    // Every page shown once, the last first, so that all three exist and
    // the general page ends in front.
    for (int nPage = GetPageCount() - 1; nPage >= 0; --nPage)
        SetActivePage(nPage);
    LoadPages();
    return bResult;
}

bool CTmplPropSheet::LoadPages()
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    TemplateSheetData data;
    if (pApp == nullptr || !pApp->ReadTemplateSheet(data))
        return false;
    m_pageGeneral.TransferData(false, data);
    m_pageDeclaration.TransferData(false, data);
    m_pagePorts.TransferData(false, data);
    return true;
}

bool CTmplPropSheet::SavePages()
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    TemplateSheetData data;
    // Every page gives its data before any is stored: a page that refuses
    // has said why, and the sheet says that nothing was saved.
    if (!m_pageGeneral.TransferData(true, data)) {
        AfxMessageBox(AppString(IDS_PROPERTIES_NOT_SAVED), MB_OK | MB_ICONERROR);
        return false;
    }
    m_pageDeclaration.TransferData(true, data);
    if (!m_pagePorts.TransferData(true, data)) {
        AfxMessageBox(AppString(IDS_PORTS_NOT_SAVED), MB_OK | MB_ICONERROR);
        return false;
    }
    if (pApp == nullptr || !pApp->StoreTemplateSheet(data))
        return false;
    LoadPages();
    return true;
}

} // namespace flowconvert
