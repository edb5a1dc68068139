// The application's scenario commands: create, rename and delete a
// scenario, its definition dialog and the declarations it stores, and a
// new diagram added to the template.
#include <flowwrightapp/cflowwrightapp.h>

#include "flowwrightres.h"

#include <flowwrightdiagram/cctrlbartemplatetree.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightdialogs/cdlgcreatescenario.h>
#include <flowwrightdialogs/cdlgscenariodefinition.h>
#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/guirecords.h>
#include <flowwrightsheet/cflowwrighttemplview.h>

#include <utils/resourcedll.h>

#include <afx/ccmdui.h>
#include <afx/cdoctemplate.h>
#include <afx/cdocument.h>
#include <afx/cstringarray.h>
#include <afx/cview.h>
#include <afx/msgbox.h>

namespace flowwright {

namespace {

// The resource text with the names inserted; the names are never a format.
CString ScenarioText(UINT nId, const CString& strArg1, const CString& strArg2 = CString())
{
    // Both names are passed whatever the text holds; a text with a single %s leaves the second
    // unread. The casts hand plain character pointers to Format's variable arguments.
    CString strText;
    strText.Format(DllLoadString(nId), static_cast<const char*>(strArg1), static_cast<const char*>(strArg2));
    return strText;
}

} // namespace

// Asks for a name, adds the scenario to the template and opens its main diagram, whose path is
// just the scenario's name. Before AddScenario succeeds nothing in the template is changed, so a
// cancelled dialog or a refused name returns false without a trace.
bool CFlowwrightApp::CreateScenario()
{
    if (GetTemplateKind() == kNone)
        return false;
    CDlgCreateScenario dialog(m_dom, true, m_pMainWnd);
    if (dialog.DoModal() != IDOK)
        return false;
    if (!m_dom.AddScenario(dialog.m_strName))
        return false;
    if (!dialog.m_strDescription.IsEmpty()) {
        CString strDescription;
        CTabularVariableArray variables;
        CString strSection;
        // The definition is written as a whole, so the present one is read first and its variables
        // and section are passed back; only the description comes from the dialog.
        m_dom.ReadScenarioDefinition(dialog.m_strName, strDescription, variables, strSection);
        m_dom.WriteScenarioDefinition(dialog.m_strName, dialog.m_strDescription, variables, strSection);
    }
    m_dom.SetModified(true);
    AddDiagram(dialog.m_strName, true, CString());
    return true;
}

void CFlowwrightApp::AddDiagram(const CString& strPath, bool bOpen, const CString& strLabel)
{
    // The diagram is stored in the template before its window is opened, and before the tree shows
    // it.
    m_dom.StoreDiagram(CDiagramPath(strPath), nullptr);
    if (bOpen) {
        if (CFlowwrightDoc* pDoc = OpenDiagramWindow(strPath)) {
            POSITION pos = pDoc->GetFirstViewPosition();
            // A null document, a missing view or one of another class just skips the sizing; the
            // diagram is added all the same.
            auto* pView = pos != nullptr ? dynamic_cast<CFlowwrightView*>(pDoc->GetNextView(pos)) : nullptr;
            if (pView != nullptr && pView->GetViewport() != nullptr)
                pView->GetViewport()->SetDiagramSize(true);
        }
    }
    // A diagram the tree shows already (opened from there) keeps its item.
    CCtrlBarTemplateTree* pBar = GetTemplateBar();
    if (pBar != nullptr && pBar->FindItemByPath(CDiagramPath(strPath)) == nullptr)
        pBar->AddDiagram(CDiagramPath(strPath), strLabel);
}

void CFlowwrightApp::AddDiagram(const CString& strPath, const CString& strLabel)
{
    // Adds the diagram without opening a window.
    AddDiagram(strPath, false, strLabel);
}

void CFlowwrightApp::CreateDiagram(const CString& strPath, bool bOpen)
{
    AddDiagram(strPath, bOpen, CString());
}

bool CFlowwrightApp::RenameSelectedScenario()
{
    CCtrlBarTemplateTree* pBar = GetTemplateBar();
    if (pBar == nullptr || !pBar->IsScenarioItem())
        return false;
    const CString strOldName = pBar->GetSelectedPath().GetFirstName();
    CDlgCreateScenario dialog(m_dom, false, m_pMainWnd);
    // The dialog starts with the present name. It is built with false where CreateScenario passes
    // true.
    dialog.m_strName = strOldName;
    if (dialog.DoModal() != IDOK)
        return false;
    return RenameScenario(strOldName, dialog.m_strName);
}

// Renames the scenario in the template first. If that is refused, the windows and the tree keep
// the old name; otherwise the open diagrams, the definition views and the tree follow, so that all
// of them name the scenario alike.
bool CFlowwrightApp::RenameScenario(const CString& strOldName, const CString& strNewName)
{
    if (!m_dom.RenameScenario(strOldName, strNewName))
        return false;
    m_dom.SetModified(true);
    // The first part of the path decides, so sub-diagrams are included: renaming Amend also
    // reaches the document of Amend.SubDiagram_3.
    for (CFlowwrightDoc* pDoc : GetDiagramDocuments())
        if (pDoc->GetDiagramPath().GetFirstName() == strOldName)
            pDoc->RenameScenario(strOldName, strNewName);
    if (m_pDefinitionTemplate != nullptr) {
        // GetNextDoc and GetNextView each return the current item and move the position on, so the
        // loops need no step of their own. Views of another class are passed over.
        for (POSITION pos = m_pDefinitionTemplate->GetFirstDocPosition(); pos != nullptr;) {
            CDocument* pDoc = m_pDefinitionTemplate->GetNextDoc(pos);
            for (POSITION view = pDoc->GetFirstViewPosition(); view != nullptr;)
                if (auto* pView = dynamic_cast<CFlowwrightTemplView*>(pDoc->GetNextView(view)))
                    pView->RenameScenario(strOldName, strNewName);
        }
    }
    if (CCtrlBarTemplateTree* pBar = GetTemplateBar())
        pBar->RenameScenario(strOldName, strNewName);
    return true;
}

bool CFlowwrightApp::DeleteSelectedScenario()
{
    CCtrlBarTemplateTree* pBar = GetTemplateBar();
    if (pBar == nullptr || !pBar->IsScenarioItem())
        return false;
    const CDiagramPath scenario = pBar->GetSelectedPath();
    const CString strName = scenario.GetFirstName();
    CStringArray below;
    // The diagrams below the scenario are gathered only for the question; DeleteDiagram is later
    // given the scenario's name alone.
    pBar->CollectDiagramPaths(scenario, below, false);
    CString strQuestion;
    if (below.GetSize() == 0) {
        strQuestion = ScenarioText(IDS_DELETE_SCENARIO, strName);
    } else {
        CString strParts;
        for (INT_PTR i = 0; i < below.GetSize(); ++i) {
            if (i > 0)
                strParts += ", ";
            // Only the last part of each path is shown, so Amend.SubDiagram_3 is listed as
            // SubDiagram_3.
            strParts += CDiagramPath(below[i]).GetLastName();
        }
        strQuestion = ScenarioText(IDS_DELETE_SCENARIO_WITH, strName, strParts);
    }
    // Any answer other than Yes leaves the scenario in place.
    if (AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    DeleteDiagram(strName);
    return true;
}

void CFlowwrightApp::ShowScenarioDefinition(const CString& strScenario)
{
    // A definition needs an open template and a scenario's name; otherwise no dialog appears.
    if (GetTemplateKind() == kNone || strScenario.IsEmpty())
        return;
    CDlgScenarioDefinition dialog(strScenario, m_pMainWnd);
    dialog.DoModal();
}

void CFlowwrightApp::OnScenarioDefinition()
{
    CCtrlBarTemplateTree* pBar = GetTemplateBar();
    // Works from any diagram item: with Amend.SubDiagram_3 selected, the definition of Amend is
    // shown.
    if (pBar != nullptr && pBar->IsDiagramItem())
        ShowScenarioDefinition(pBar->GetSelectedPath().GetFirstName());
}

void CFlowwrightApp::OnUpdateScenarioItem(CCmdUI* pCmdUI)
{
    CCtrlBarTemplateTree* pBar = GetTemplateBar();
    // The same test as in RenameSelectedScenario and DeleteSelectedScenario, so the command is
    // enabled just where they would go on.
    pCmdUI->Enable(pBar != nullptr && pBar->IsScenarioItem() ? TRUE : FALSE);
}

void CFlowwrightApp::OnUpdateDiagramItem(CCmdUI* pCmdUI)
{
    CCtrlBarTemplateTree* pBar = GetTemplateBar();
    // The same test as in OnScenarioDefinition, with the bar missing counted as no selection.
    pCmdUI->Enable(pBar != nullptr && pBar->IsDiagramItem() ? TRUE : FALSE);
}

CString CFlowwrightApp::GetDiagramDeclaration(const CString& strPathName)
{
    // Stays empty when the template puts nothing into it.
    CString strText;
    m_dom.GetDiagramDeclaration(CDiagramPath(strPathName), strText);
    return strText;
}

// The text comes first and the path second, the reverse of the template's own method. The template
// is marked as modified even when the text is the one already stored.
void CFlowwrightApp::SetDiagramDeclaration(const CString& strText, const CString& strPathName)
{
    m_dom.SetDiagramDeclaration(CDiagramPath(strPathName), strText);
    m_dom.SetModified(true);
}

} // namespace flowwright
