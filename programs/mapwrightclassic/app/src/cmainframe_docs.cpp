// The main frame's find and attribute links, its compile-all command (the dialog over the server's maps;
// the map is never stored from here, so nothing is compiled after it) and
// its documentation command: the settings dialog, the maps
// opened in turn from the server (each reading aside, as the open command's)
// and the HTML documentation written; "Document and show" shows the main
// page in the browser.
#include <mapwrightclassicapp/cmainframe.h>

#include <mapwrightclassicapp/cdlgcompileall.h>
#include <mapwrightclassicapp/cdlgfind.h>
#include <mapwrightclassicapp/cdlgmapdocconfig.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cserverwait.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicdocs/cmapsdump.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>
#include <utilsprior/resourcedll.h>

#include <afx/msgbox.h>
#include <win/process.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace mapwrightclassic {

void CMainFrame::OnDocumentation()
{
    auto* pDoc = dynamic_cast<CMapwrightclassicDoc*>(GetActiveDocument());
    srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
    srvlink::CRZServer* pServer = pDm->GetServer();
    if (pDoc == nullptr || pServer == nullptr) {
        AfxMessageBox(DllLoadString(IDS_NOT_LOGGED_ON), MB_OK | MB_ICONSTOP);
        return;
    }
    // The lists' calls run aside; after a give-up the lists stay empty.
    auto pWait = std::make_shared<CServerWait>(pServer->name(srvlink::RZ_NAME_FORM));
    auto names = [pWait, pDm](const CString& filter, int nRelation) {
        auto pNames = std::make_shared<std::vector<CString>>();
        const CString asked = filter;
        pWait->Run([pDm, pNames, asked, nRelation] {
            if (asked.IsEmpty()) {
                if (srvlink::MapIdentityArray* pAll = pDm->GetAllNativeMapNames())
                    for (INT_PTR i = 0; i < pAll->GetSize(); ++i)
                        pNames->push_back(pAll->GetAt(i).m_strName);
            } else if (CStringArray* pSome = pDm->GetSomeNativeMapNames(asked, nRelation)) {
                for (INT_PTR i = 0; i < pSome->GetSize(); ++i)
                    pNames->push_back(pSome->GetAt(i));
            }
        });
        return *pNames;
    };
    CDlgMapDocConfig dlg(this, pDoc->HoldsNativeMap() ? pDoc->Map().Title() : CString(), names);
    const INT_PTR nResult = dlg.DoModal();
    if (nResult != IDC_DOC_SHOW && nResult != IDC_DOC_ONLY)
        return;

    MapDocJob job;
    job.map = dlg.m_strMap;
    job.secondMap = dlg.m_bIncludeSecond ? dlg.m_strSecondMap : CString();
    job.bIncludeSecond = dlg.m_bIncludeSecond != 0 && !dlg.m_strSecondMap.IsEmpty();
    job.outputPath = dlg.m_strOutput;
    job.nMode = dlg.Mode();
    // Each map is opened into the document as the open command opens it;
    // one that cannot be opened has told why, and nothing is written.
    CServerWait reading(pServer->name(srvlink::RZ_NAME_FORM));
    const int nError = WriteMapDocumentation(job, [pDoc, &reading](const CString& name) -> const CNativeMapModel* {
        return pDoc->OpenMap(name, false, reading.Runner()) != 0 ? &pDoc->Model() : nullptr;
    });
    if (nError != 0) {
        if (nError != ENOENT) {
            CString text;
            text.Format(DllLoadString(IDS_DOC_WRITE_FAILED), job.outputPath.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONSTOP);
        }
        return;
    }
    if (nResult == IDC_DOC_SHOW &&
        reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", job.outputPath, nullptr, nullptr, SW_SHOW)) <= 32)
        AfxMessageBox(DllLoadString(IDS_NO_BROWSER), MB_OK | MB_ICONEXCLAMATION);
}

void CMainFrame::OnCompileAll()
{
    srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
    srvlink::CRZServer* pServer = pDm->GetServer();
    if (pServer == nullptr) {
        AfxMessageBox(DllLoadString(IDS_COMPILE_NOT_LOGGED_ON), MB_OK);
        return;
    }
    CServerWait wait(pServer->name(srvlink::RZ_NAME_FORM));
    auto pMaps = std::make_shared<std::vector<NativeMapEntry>>();
    auto pListed = std::make_shared<bool>(false);
    if (!wait.Run([pDm, pMaps, pListed] {
            if (srvlink::MapIdentityArray* pNames = pDm->GetAllNativeMapNames()) {
                *pListed = true;
                for (INT_PTR i = 0; i < pNames->GetSize(); ++i)
                    pMaps->push_back({pNames->GetAt(i).m_strName, pNames->GetAt(i).m_strStructureVersion});
            }
        }))
        return;
    if (!*pListed) {
        AfxMessageBox(DllLoadString(IDS_COMPILE_NO_LIST), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (pMaps->empty())
        AfxMessageBox(DllLoadString(IDS_COMPILE_NO_MAPS), MB_OK | MB_ICONINFORMATION);
    CompileAllData data = MakeCompileAllData(*pMaps);
    CDlgCompileAll dlg(this);
    dlg.SetData(data);
    dlg.DoModal();
}

void CMainFrame::OnFind()
{
    CMapwrightclassicView* pCanvas = GetCanvas();
    if (pCanvas == nullptr)
        return;
    if (m_pFind == nullptr) {
        auto* pFind = new CDlgFind(*pCanvas, this);
        if (!pFind->CreateModeless()) {
            delete pFind;
            return;
        }
        m_pFind = pFind;
    }
    m_pFind->ShowWindow(SW_SHOW);
    m_pFind->SetFocus();
}

LRESULT CMainFrame::OnFindClosed(WPARAM, LPARAM)
{
    m_pFind = nullptr;
    return 0;
}

void CMainFrame::OnAttributeLinks()
{
    CMapwrightclassicView* pCanvas = GetCanvas();
    CObjMapBODefAttr* pAttr = pCanvas != nullptr ? pCanvas->GetSelectedAttr() : nullptr;
    if (pAttr == nullptr)
        return;
    CDlgFromToAttrs dlg(*pCanvas, *pAttr, this);
    dlg.DoModal();
}

} // namespace mapwrightclassic
