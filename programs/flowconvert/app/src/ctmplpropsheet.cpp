#include <flowconvertapp/ctmplpropsheet.h>

#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/templatesheetdata.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"
#include "pagelayout_p.h"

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

BEGIN_MESSAGE_MAP(CDlgTemplateProperties, CDialog)
    ON_BN_CLICKED(kSave, OnSave)
    ON_BN_CLICKED(kReload, OnReload)
    ON_BN_CLICKED(kClose, OnCloseButton)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgTemplateProperties::CDlgTemplateProperties() = default;

CDlgTemplateProperties::~CDlgTemplateProperties()
{
    m_pSheet.reset();
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CDlgTemplateProperties::Create(CWnd* pParentWnd)
{
    return CDialog::Create(kTemplate, pParentWnd);
}

BOOL CDlgTemplateProperties::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect rect;
    if (CWnd* pFrame = GetDlgItem(kSheetFrame)) {
        pFrame->GetWindowRect(&rect);
        ScreenToClient(&rect);
        pFrame->ShowWindow(SW_HIDE);
    }
    m_pSheet = std::make_unique<CTmplPropSheet>(this);
    if (m_pSheet->Create(this, WS_CHILD | WS_VISIBLE, 0))
        m_pSheet->MoveWindow(&rect);
    if (QWidget* pWidget = GetWidget())
        pWidget->setMinimumSize(kMinWidth, kMinHeight);
    CRect client;
    GetClientRect(&client);
    OnSize(0, client.Width(), client.Height());
    return TRUE;
}

void CDlgTemplateProperties::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    CWnd* pFrame = GetDlgItem(kSheetFrame);
    CWnd* pSave = GetDlgItem(kSave);
    CWnd* pReload = GetDlgItem(kReload);
    CWnd* pClose = GetDlgItem(kClose);
    if (m_pSheet == nullptr || m_pSheet->GetSafeHwnd() == nullptr || pFrame == nullptr || pSave == nullptr ||
        pReload == nullptr || pClose == nullptr || cx <= 0 || cy <= 0)
        return;
    // The sheet's place in the template gives the margin all round.
    const CRect frame = ChildRectOf(*this, pFrame);
    const int m = frame.left;
    const CRect save = ChildRectOf(*this, pSave);
    const CRect reload = ChildRectOf(*this, pReload);
    const int nGap = reload.left - save.right;
    const int nTop = cy - m - save.Height();
    const int nReloadLeft = (cx - save.Width()) / 2;
    PlaceChild(pSave, nReloadLeft - nGap - save.Width(), nTop, nReloadLeft - nGap, nTop + save.Height());
    PlaceChild(pReload, nReloadLeft, nTop, nReloadLeft + save.Width(), nTop + save.Height());
    PlaceChild(pClose, nReloadLeft + save.Width() + nGap, nTop, nReloadLeft + 2 * save.Width() + nGap,
               nTop + save.Height());
    PlaceChild(pFrame, m, frame.top, cx - m, nTop - m);
    PlaceChild(m_pSheet.get(), m, frame.top, cx - m, nTop - m);
}

void CDlgTemplateProperties::OnSave()
{
    if (m_pSheet != nullptr)
        m_pSheet->SavePages();
}

void CDlgTemplateProperties::OnReload()
{
    if (m_pSheet != nullptr)
        m_pSheet->LoadPages();
}

void CDlgTemplateProperties::OnCloseButton()
{
    ShowWindow(SW_HIDE);
}

} // namespace flowconvert
