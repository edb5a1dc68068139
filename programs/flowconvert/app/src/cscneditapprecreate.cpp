// The editor's re-creation of a scenario on the server (32838): the
// scenario deleted and added again, keeping its texts and its next unique
// identifier, and every diagram of it written back from its open window.
#include <flowconvertapp/ccollabtree.h>
#include <flowconvertapp/cmainframe.h>
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/cscneditdoc.h>
#include <flowconvertapp/cwaitingsource.h>

#include "flowconvertapp_p.h"
#include "mirrordocument_p.h"
#include "flowconvertres.h"

#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/iscndocument.h>
#include <flowconvertserver/cyqserver.h>

#include <suiteappfixture/appfixture.h>

#include <afx/cdoctemplate.h>
#include <afx/commctrl.h>
#include <afx/ctreectrl.h>
#include <afx/msgbox.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace flowconvert {
namespace {

// Walks the template's open documents, GetNextDoc moving the position on at each turn, and returns
// the first whose diagram path equals strPath. A null template starts with a null position, so the
// result is null just as when no window holds the diagram.
CScnEditDoc* OpenRecreatedDocument(CMultiDocTemplate* pTemplate, const CString& strPath)
{
    for (POSITION pos = pTemplate != nullptr ? pTemplate->GetFirstDocPosition() : nullptr; pos != nullptr;)
        if (auto* pDoc = dynamic_cast<CScnEditDoc*>(pTemplate->GetNextDoc(pos));
            pDoc != nullptr && pDoc->GetDiagramPath() == strPath)
            return pDoc;
    return nullptr;
}

} // namespace

// Reads all scenarios from the server and puts the one named into both held lists. The assignment
// replaces the whole held entry, so a SourceDiagram pointer taken from the lists before this call
// must be looked up again after it. False means the read failed or the server has no scenario of
// that name.
bool CScnEditApp::RereadScenario(const CString& strScenario)
{
    std::vector<SourceScenario> scenarios;
    if (!m_pWaiting->ReadScenarios(scenarios))
        return false;
    for (SourceScenario& read : scenarios) {
        if (read.strName != strScenario)
            continue;
        for (std::vector<SourceScenario>* pHeld : {&m_serverScenarios, &m_scenarios}) {
            bool bReplaced = false;
            for (SourceScenario& held : *pHeld)
                if (held.strName == strScenario) {
                    held = read;
                    bReplaced = true;
                }
            // Appending is the usual way in right after the deletion, when RecreateScenario has
            // erased the name from both lists; later calls find the entry and overwrite it.
            if (!bReplaced)
                pHeld->push_back(read);
        }
        return true;
    }
    return false;
}

// The order is fixed: the question, the windows opened, the kept data read, the scenario deleted,
// added and given that data back, then the diagrams saved. Nothing is deleted until the kept data
// has been read, since it could not be fetched afterwards. True means every diagram was saved; a
// declined question gives false without a box.
bool CScnEditApp::RecreateScenario()
{
    CMainFrame* pFrame = GetMainFrame();
    const CCollabTree::Item* pSelected = pFrame != nullptr ? pFrame->GetTree().GetSelectedItem() : nullptr;
    if (pSelected == nullptr || pSelected->nKind != CCollabTree::kindScenario)
        return false;
    const CString strName = pSelected->strScenario;
    CString strQuestion;
    strQuestion.Format(AppString(IDS_RECREATE_SCENARIO_ASK).GetString(), strName.GetString());
    if (AfxMessageBox(strQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Every diagram of the scenario in a window: what the windows hold is
    // what the new scenario is given.
    CTreeCtrl& tree = pFrame->GetTree().GetTree();
    if (HTREEITEM hItem = tree.GetSelectedItem())
        tree.Expand(hItem, TVE_EXPAND);
    // This one list drives both the opening of the windows and the saving loop at the end, which
    // counts on a parent coming before its sub-diagrams.
    const std::vector<CString> paths = pFrame->GetTree().CollectPaths();
    for (const CString& strPath : paths)
        OpenDiagramByPath(strPath, CString());
    CString strNotDeleted;
    strNotDeleted.Format(AppString(IDS_RECREATE_NOT_DELETED).GetString(), strName.GetString());
    CString strNotAdded;
    strNotAdded.Format(AppString(IDS_RECREATE_NOT_ADDED).GetString(), strName.GetString());
    if (!IsServerFree()) {
        AfxMessageBox(strNotDeleted, MB_OK | MB_ICONERROR);
        return false;
    }
    {
        // The assignment in the initialiser yields m_bSaving itself, so the reference binds to the
        // member and the destructor clears it on every return from this block. The block ends
        // before the diagrams are saved, so the flag is already false when SaveDiagram is called.
        struct Saving {
            bool& bSaving;
            ~Saving() { bSaving = false; }
        } saving{m_bSaving = true};
        CYQServer* pServer = m_pServer.get();
        // Shared with the callable, which holds its own copy of the pointer: the result stays
        // allocated as long as the callable exists, even when this function returns early because
        // the wait was given up.
        auto pKept = std::make_shared<std::pair<bool, ScenarioKept>>(false, ScenarioKept());
        CString strServerWords;
        if (!m_pWaiting->RunKeepingWords(
                [pKept, pServer, strName] { pKept->first = pServer->ReadScenarioKept(strName, pKept->second); },
                strServerWords))
            return false; // the box of the wait given up
        // Two kinds of failure are told apart: a false from RunKeepingWords has had its box
        // already, while a false stored by the callable is the server's refusal and is shown here
        // with its words.
        if (!pKept->first) {
            ShowFailure(strNotDeleted, strServerWords);
            return false;
        }
        auto pDone = std::make_shared<bool>(false);
        if (!m_pWaiting->RunKeepingWords(
                [pDone, pServer, strName] { *pDone = pServer->DeleteScenario(strName, false); }, strServerWords))
            return false;
        if (!*pDone) {
            ShowFailure(strNotDeleted, strServerWords);
            return false;
        }
        // The session's objects of the scenario went with it.
        const auto ofScenario = [&strName](const SourceScenario& held) { return held.strName == strName; };
        // Both lists drop the scenario at once, so that no lookup below can reach a diagram of the
        // deleted one. RereadScenario fills them again after the addition.
        m_serverScenarios.erase(std::remove_if(m_serverScenarios.begin(), m_serverScenarios.end(), ofScenario),
                                m_serverScenarios.end());
        m_scenarios.erase(std::remove_if(m_scenarios.begin(), m_scenarios.end(), ofScenario), m_scenarios.end());
        const ScenarioKept kept = pKept->second;
        *pDone = false;
        // The kept data is written only if the addition succeeded, as && stops at the first false;
        // either failure leaves *pDone false and ends in the same box.
        if (!m_pWaiting->RunKeepingWords(
                [pDone, pServer, strName, kept] {
                    *pDone =
                        pServer->AddScenario(strName, kept.strDescription) && pServer->WriteScenarioKept(strName, kept);
                },
                strServerWords))
            return false;
        if (!*pDone || !RereadScenario(strName)) {
            ShowFailure(strNotAdded, strServerWords);
            return false;
        }
    }
    // Each diagram, parents first: its sub-diagrams made in the new
    // scenario, then saved there; the scenario read again so that the next
    // one finds the sub-diagrams its parent made. The diagrams not saved are
    // told together in one box at the end.
    bool bSaved = true;
    std::vector<CString> failures;
    for (const CString& strPath : paths) {
        CScnEditDoc* pDoc = OpenRecreatedDocument(m_pDiagramTemplate, strPath);
        CScnEditModel* pModel = pDoc != nullptr ? pDoc->GetModel() : nullptr;
        SourceDiagram* pDiagram = nullptr;
        // Looked up afresh for each path, because the RereadScenario at the end of the previous
        // turn has replaced the tree that an earlier pointer led into.
        for (SourceScenario& scenario : m_serverScenarios)
            if (pDiagram == nullptr && scenario.strName == strName)
                pDiagram = FindSourceDiagram(scenario.main, strPath);
        if (pModel == nullptr || pDiagram == nullptr || pDiagram->pMirror == nullptr) {
            CString strFailure;
            strFailure.Format(AppString(IDS_SAVE_NOT_CONNECTED).GetString(), strPath.GetString());
            failures.push_back(strFailure);
            bSaved = false;
            continue;
        }
        CMirrorDocument document(pDiagram->pMirror);
        // The mirror document is a local of this turn, so the model must let go of it before the
        // turn ends; otherwise it would keep a pointer to a destroyed object.
        pModel->SetDocument(&document);
        pModel->CreateSubdiagrams(nullptr);
        pModel->SetDocument(nullptr);
        // SaveDiagram stands left of && so that it runs even after an earlier failure. With the
        // first diagram failed and the second saved, bSaved stays false but the second is still
        // written.
        bSaved = SaveDiagram(*pDoc, &failures) && bSaved;
        if (m_pWaiting->WasGivenUp())
            return false; // its box told it
        // strPath refers to an element of paths, so the search finds it and the + 1 is valid. With
        // Main, Main.A and Main.B, a failed reading after Main lists Main.A and Main.B.
        if (!RereadScenario(strName)) {
            // The diagrams after this one are not saved either.
            for (auto it = std::find(paths.begin(), paths.end(), strPath) + 1; it != paths.end(); ++it) {
                CString strFailure;
                strFailure.Format(AppString(IDS_SAVE_NOT_CONNECTED).GetString(), it->GetString());
                failures.push_back(strFailure);
            }
            bSaved = false;
            break;
        }
    }
    ShowSaveFailures(failures);
    appfixture::Note("scenariorecreated", strName);
    return bSaved;
}

void CMainFrame::OnRecreateScenario()
{
    if (CScnEditApp* pApp = CScnEditApp::GetApp())
        pApp->RecreateScenario();
}

} // namespace flowconvert
