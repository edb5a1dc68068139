/*
 * Owns the template's property pages and runs loading, saving and the ports refresh across them.
 * Opening creates the page windows, loads each page from the DOM and then compares the generated
 * ports text with the declarations page. Saving goes through the pages in tab order and stops at
 * the first one that refuses. Whether changes are pending is not stored here but in the parent
 * view.
 */
#include <flowwrightsheet/ctmplpropsheet.h>

#include <flowwrightsheet/cflowwrighttemplview.h>
#include <flowwrightsheet/cgridporttrigger.h>
#include <flowwrightsheet/ctemplateproppage.h>
#include <flowwrightsheet/ctmplproppagedeclaration.h>
#include <flowwrightsheet/ctmplproppagegeneral.h>
#include <flowwrightsheet/ctmplproppageports.h>

#include "sheetpages_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightserver/cztserver.h>

#include "flowwrightsheetres.h"

namespace flowwright {
namespace {

// The template's own GUI properties, under the template's GUI definition.
constexpr const char* kGuiDefinition = "GUITemplateDefinition";
constexpr const char* kGuiProperties = "GUIProperties";

// A text without its line breaks: the ports section counts as unchanged when
// only its line breaks differ.
CString WithoutLineBreaks(CString strText)
{
    strText.Remove('\r');
    strText.Remove('\n');
    return strText;
}

} // namespace

CTmplPropSheet::CTmplPropSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(SheetPagesString(nIDCaption), pParentWnd, iSelectPage),
      m_pGeneral(std::make_unique<CTmplPropPageGeneral>()),
      m_pDeclaration(std::make_unique<CTmplPropPageDeclaration>()),
      m_pProperties(std::make_unique<CTemplatePropPage>()),
      m_pPorts(std::make_unique<CTmplPropPagePorts>())
{
    m_pGeneral->m_strCaption = SheetPagesString(IDS_TAB_GENERAL);
    m_pDeclaration->m_strCaption = SheetPagesString(IDS_TAB_DECLARATIONS);
    m_pProperties->m_strCaption = SheetPagesString(IDS_TAB_GUI_PROPERTIES);
    m_pPorts->m_strCaption = SheetPagesString(IDS_TAB_PORTS);
    m_pProperties->SetShowProperties(true, false);
    CString strPath;
    // Gives "GUITemplateDefinition/GUIProperties".
    strPath.Format("%s/%s", kGuiDefinition, kGuiProperties);
    m_pProperties->SetElementPath(strPath);
    // The pages report changes through this pointer, so it is set before they can get a window.
    m_pGeneral->SetSheet(this);
    m_pDeclaration->SetSheet(this);
    m_pProperties->SetSheet(this);
    m_pPorts->SetSheet(this);
    // The base class gets plain pointers while the members keep ownership. The order of these
    // calls is the tab order, which makes the general page index 0, the last one activated in
    // OnInitDialog.
    AddPage(m_pGeneral.get());
    AddPage(m_pDeclaration.get());
    AddPage(m_pProperties.get());
    AddPage(m_pPorts.get());
}

CTmplPropSheet::~CTmplPropSheet()
{
    // The pages' windows go before the pages themselves.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

BOOL CTmplPropSheet::OnInitDialog()
{
    if (!CPropertySheet::OnInitDialog())
        return FALSE;
    // Every page is shown once, the last first, so that all page windows
    // exist (the ports refresh reads the ports grid and writes the Java
    // page) and the first page ends up active.
    for (int nPage = GetPageCount() - 1; nPage >= 0; --nPage)
        SetActivePage(nPage);
    LoadPages();
    return TRUE;
}

void CTmplPropSheet::LoadPages()
{
    // Keeps the library's resources current until the method returns.
    const CSheetPagesResources resources;
    m_pGeneral->TransferData(false);
    m_pDeclaration->TransferData(false);
    m_pProperties->TransferData(false);
    m_pPorts->TransferData(false);
    // Clears marks that filling the controls may have set. It must come before the refresh, which
    // can set the mark again for a real difference.
    SetModified(false);
    bool bChanged = false;
    // A refresh that passed its check and changed something is stored at once. The argument false
    // avoids running the same refresh a second time.
    if (RefreshPortsSection(bChanged, false) && bChanged)
        SavePages(false);
}

bool CTmplPropSheet::SavePages(bool bRefreshPortsFirst)
{
    const CSheetPagesResources resources;
    if (bRefreshPortsFirst) {
        bool bChanged = false;
        RefreshPortsSection(bChanged, false);
    }
    struct PageSave {
        CPropertyPage* pPage;
        bool (*save)(CTmplPropSheet&);
        UINT nRefusal;
    };
    // The pages share just CPropertyPage as a type here, so each row carries a small function that
    // calls its own page's TransferData, together with the message for a refusal.
    const PageSave pages[] = {
        {m_pGeneral.get(), [](CTmplPropSheet& s) { return s.m_pGeneral->TransferData(true); },
         IDS_GENERAL_PAGE_REFUSED},
        {m_pDeclaration.get(), [](CTmplPropSheet& s) { return s.m_pDeclaration->TransferData(true); },
         IDS_DECLARATIONS_PAGE_REFUSED},
        {m_pProperties.get(), [](CTmplPropSheet& s) { return s.m_pProperties->TransferData(true); },
         IDS_PROPERTIES_PAGE_REFUSED},
        {m_pPorts.get(), [](CTmplPropSheet& s) { return s.m_pPorts->TransferData(true); }, IDS_PORTS_PAGE_REFUSED},
    };
    for (const PageSave& page : pages) {
        if (!page.save(*this)) {
            // The refusing page is brought to the front before the message. The modified mark
            // stays set, since it is cleared only after all pages have saved.
            SetActivePage(page.pPage);
            SheetPagesBox(SheetPagesString(page.nRefusal));
            return false;
        }
    }
    SetModified(false);
    return true;
}

// Returns whether the port check passed; whether anything changed comes back separately in
// bChanged. Without a connected server the result is false and nothing is touched.
bool CTmplPropSheet::RefreshPortsSection(bool& bChanged, bool bShowErrors)
{
    bChanged = false;
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    CZTServer* pServer = pHost != nullptr ? pHost->GetServer() : nullptr;
    if (pServer == nullptr || !pServer->EnsureConnected(bShowErrors))
        return false;
    CString strPorts;
    // Without errors shown (on opening, before an apply) the check tells nothing.
    const bool bChecked = m_pPorts->GetGrid().CheckAllPorts(bChanged, strPorts, bShowErrors, !bShowErrors);
    // "a;\r\nb;" and "a;\nb;" count as equal here, so a difference in line ends alone neither
    // rewrites the section nor marks the sheet modified.
    if (WithoutLineBreaks(strPorts) != WithoutLineBreaks(m_pDeclaration->GetPortsSectionText())) {
        m_pDeclaration->SetPortsSectionText(strPorts);
        bChanged = true;
    }
    if (bChanged)
        SetModified(true);
    return bChecked;
}

bool CTmplPropSheet::IsModified()
{
    // With a parent of another type there is no pending state to ask for, so the sheet reports
    // itself as modified.
    auto* pView = dynamic_cast<CFlowwrightTemplView*>(GetParent());
    return pView == nullptr || pView->IsApplyPending();
}

void CTmplPropSheet::SetModified(bool bModified)
{
    if (auto* pView = dynamic_cast<CFlowwrightTemplView*>(GetParent()))
        pView->SetApplyPending(bModified);
}

void CTmplPropSheet::RenameScenarioInPorts(const CString& strOldName, const CString& strNewName)
{
    m_pPorts->RenameScenario(strOldName, strNewName);
}

bool CTmplPropSheet::CommitPendingPropertyEdit()
{
    return m_pProperties->CommitPendingEdit();
}

void CTmplPropSheet::RefreshCodeEditor()
{
    m_pDeclaration->RebuildCodeEditor();
}

} // namespace flowwright
