// The diagram controller's commands that do not draw: the text dump, find by
// UID, find and replace, the display switches, read-only, text properties,
// the diagram size, navigation, definitions and listings; and the kept
// sections of removed diagrams.
#include <flowwrightdiagram/cflowwrightcontroller.h>

#include "diagram_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include "flowwrightdiagramres.h"
#include <flowwrightmodel/cdiagrampath.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/czttemplatedom.h>

#include <afx/ccmdui.h>
#include <afx/cfiledialog.h>
#include <afx/cstringarray.h>
#include <diagramkit/odcommand.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odmodel.h>
#include <utils/afxmessageboxf.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNode.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace flowwright {
namespace {

// The printed buffer belongs to the caller and is released with free, so its bytes are copied
// first; free accepts null. A null buffer or a length of zero or less gives an empty string, which
// AppendParsed refuses.
std::string Printed(CZTTemplateDOM& dom, DOM_Element element)
{
    int nLength = 0;
    char* pText = dom.PrintNodeToString(*element, nLength);
    std::string text = pText != nullptr && nLength > 0 ? std::string(pText, static_cast<size_t>(nLength)) : "";
    std::free(pText);
    return text;
}

// Appends the element the text holds below the parent; false when it does not parse.
bool AppendParsed(CZTTemplateDOM& dom, DOM_Element parent, const std::string& text)
{
    if (parent == nullptr || text.empty() || !dom.GetDocument())
        return false;
    DOM_Document parsed = ZTDOMDocBase::GetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                                                                 static_cast<int>(text.size()), false);
    if (!parsed || parsed->getDocumentElement() == nullptr)
        return false;
    // A DOM node belongs to the document that made it, and appending one from another document is
    // an error. The parsed root is therefore copied into the template's document first; true takes
    // its whole subtree along.
    xercesc::DOMNode* pImported = dom.GetDocument()->importNode(parsed->getDocumentElement(), true);
    parent->appendChild(pImported);
    return true;
}

} // namespace

// Keeps a diagram and all those nested below it as printed XML, so the result does not depend on
// the DOM elements and can outlive their deletion. RestoreDiagramSections takes the array back in
// the same order.
CKeptDiagramArray KeepDiagramSections(CZTTemplateDOM& dom, const CDiagramPath& path)
{
    CKeptDiagramArray kept;
    CStringArray names;
    dom.GetDiagramNames(path.GetFirstName(), names);
    // The dot ends the prefix at a whole name. For the path Main.Sub the prefix is "Main.Sub.",
    // which takes Main.Sub.Loop but leaves out Main.Sub2; the diagram itself is matched by the
    // separate comparison.
    const CString strNested = path + ".";
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString& strName = names[i];
        if (strName != path && strName.Left(strNested.GetLength()) != strNested)
            continue;
        DOM_Element diagram = nullptr;
        DOM_Element layout = nullptr;
        // A name without a located model and layout pair is left out, so both elements are there
        // to print.
        if (!dom.LocateDiagramPair(CDiagramPath(strName), diagram, layout))
            continue;
        kept.push_back({strName, Printed(dom, diagram), Printed(dom, layout)});
    }
    return kept;
}

// Returns the number of diagrams for which both sections went back in, which can be less than the
// size of the array. An entry whose scenario or either container element is not found is skipped
// before anything is deleted for it.
int RestoreDiagramSections(CZTTemplateDOM& dom, const CKeptDiagramArray& kept)
{
    int nRestored = 0;
    for (const CKeptDiagram& one : kept) {
        const CDiagramPath path(one.m_strPath);
        DOM_Element scenario = dom.LocateScenario(path.GetFirstName(), false);
        if (scenario == nullptr)
            continue;
        DOM_Element models = dom.LocateElement(scenario, "ModelScenario", false);
        DOM_Element layouts = dom.LocateElement(scenario, "GUIDiagrams", false);
        if (models == nullptr || layouts == nullptr)
            continue;
        // What the template holds of the path now gives way to the kept sections.
        dom.DeleteDiagram(path, false);
        // The layout is tried only once the model section has been appended, and the entry counts
        // only when both succeed.
        if (AppendParsed(dom, models, one.m_strModel) && AppendParsed(dom, layouts, one.m_strLayout))
            ++nRestored;
        // Set whatever the appends returned, because the deletion above may already have changed
        // the template.
        dom.SetModified(true);
    }
    return nRestored;
}

// ---- search ----

void CFlowwrightController::ShowFindReplace(std::optional<bool> readOnly)
{
    // The host gets m_findParams by reference, so it can read and change the controller's own
    // search settings. The reset afterwards runs with or without a host.
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->ShowReplaceDialog(this, m_findParams, readOnly);
    ResetSearch(m_findParams);
}

// Clears the results of a search, not its settings: nMode, for one, stays as it is. The counters
// and the model's own search state are reset together so that the two agree on where a search
// begins.
void CFlowwrightController::ResetSearch(FindReplaceParams& params)
{
    params.bFound = false;
    params.nHits = 0;
    params.nReplaced = 0;
    if (CFlowwrightModel* pModel = GetFlowwrightModel())
        pModel->ResetSearch();
}

// Runs one FindStep. In replace-all mode the open views are brought up to date, even when nothing
// was replaced; in the other modes a hit is selected. Returns null without a model, and otherwise
// what FindStep returned.
CODComponent* CFlowwrightController::RunSearch(FindReplaceParams& params)
{
    CFlowwrightModel* pModel = GetFlowwrightModel();
    if (pModel == nullptr)
        return nullptr;
    // Must come before FindStep, since a step can change components while the node-property dialog
    // is up.
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost(); pHost != nullptr && pHost->IsNodePropertyVisible())
        pHost->ReleaseNodeProperty(true, false);
    CODComponent* pHit = pModel->FindStep(params);
    if (params.nMode == FindReplaceParams::kReplaceAll) {
        // A replace-all that changed nothing leaves the modified flag alone.
        if (params.nReplaced > 0)
            pModel->SetModified(TRUE);
        UpdatePropertyDialog();
        RefreshViewSettings();
    } else if (pHit != nullptr) {
        SelectComponent(pHit, true);
    }
    return pHit;
}

// Rebuilds the labels after something that affects many of them at once, such as a display switch
// or a replace-all. Service calls are children of their link, so they are refreshed through it.
// The callback returns true to keep the walk going.
void CFlowwrightController::RefreshViewSettings()
{
    CFlowwrightModel* pModel = GetFlowwrightModel();
    if (pModel == nullptr)
        return;
    pModel->ForEachZT([&](CODComponent* pComp, IZTComponent*) {
        pModel->RefreshLabel(pComp);
        if (auto* pService = dynamic_cast<CZTLinkService*>(pComp))
            for (int i = 0; i < pService->GetChildCount(); ++i)
                if (auto* pCall = dynamic_cast<CZTSymServiceCall*>(pService->GetChild(i)))
                    pModel->RefreshLabel(pCall);
        return true;
    });
    Invalidate();
}

// ---- text dump and find by UID ----

bool CFlowwrightController::WriteTextDump(const CString& strPath)
{
    CFlowwrightModel* pModel = GetFlowwrightModel();
    CFlowwrightDoc* pDoc = GetDiagramDocument();
    if (pModel == nullptr)
        return false;
    // The whole text is built in memory before the file is opened. Opening with "wb" empties an
    // existing file, so a missing model must be caught before that.
    CString strText;
    strText.Format("Text Dump of diagram %s\n", pDoc != nullptr ? pDoc->GetTitle().GetString() : "");
    CString strSections;
    pModel->DumpText(strSections);
    strText += strSections;
    // The texts are UTF-8 already; the file has CR LF line ends.
    std::string out;
    const std::string text = strText.GetString();
    // Room for one added CR per sixteen characters; this is only an estimate, and the string grows
    // if there are more short lines.
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a bare LF gets a CR, so "a\nb\r\nc" becomes "a\r\nb\r\nc". The test for index 0
        // keeps text[i - 1] from reading before the start.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    // Binary mode matters: a text-mode stream on Windows would expand each LF again and give CR CR
    // LF.
    FILE* pFile = std::fopen(strPath.GetString(), "wb");
    if (pFile == nullptr) {
        AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, FlowwrightDiagramString(IDS_TEXT_DUMP_FAILED).GetString(),
                       strPath.GetString());
        return false;
    }
    const bool bWritten = std::fwrite(out.data(), 1, out.size(), pFile) == out.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered data may reach the disk, or fail to, only at this point.
    return std::fclose(pFile) == 0 && bWritten;
}

// Looks among the model's components first and then among the target service calls of the links.
// Blank text or a missing model returns false without a message; a UID that is not found returns
// false after one.
bool CFlowwrightController::FindByUIDText(const CString& strText)
{
    CString strTrimmed = strText;
    strTrimmed.Trim();
    CFlowwrightModel* pModel = GetFlowwrightModel();
    if (strTrimmed.IsEmpty() || pModel == nullptr)
        return false;
    // Reads leading decimal digits and stops at the first other character, so "17x" searches for
    // 17. The message below shows both the typed text and the number read from it.
    const long nUID = std::strtol(strTrimmed.GetString(), nullptr, 10);
    CODComponent* pFound = pModel->FindByUID(nUID);
    if (pFound == nullptr)
        // A service call lives inside its link: the link is selected (and
        // shows the call in the node-property dialog).
        pModel->ForEachZT([&](CODComponent* pComp, IZTComponent*) {
            auto* pService = dynamic_cast<CZTLinkService*>(pComp);
            CZTSymServiceCall* pCall = pService != nullptr ? pService->GetTargetServiceCall() : nullptr;
            if (pCall != nullptr && pCall->GetUID() == nUID)
                pFound = pService;
            // Returning false ends the walk at the first matching link.
            return pFound == nullptr;
        });
    if (CODComponent* pComp = pFound) {
        SelectComponent(pComp, false);
        return true;
    }
    AfxMessageBoxF(MB_OK | MB_ICONINFORMATION, FlowwrightDiagramString(IDS_UID_NOT_FOUND).GetString(),
                   strTrimmed.GetString(), static_cast<int>(nUID));
    return false;
}

void CFlowwrightController::OnTextDump()
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    CString strName;
    strName.Format("%s.%s", GetDiagramName().GetString(), "txt");
    const CString strFilter = FlowwrightDiagramString(IDS_TEXT_DUMP_FILTER) + " (*.txt)|*.txt||";
    CFileDialog dlg(FALSE, "txt", strName, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, strFilter);
    // The dialog structure stores bare pointers to these two strings, so they must be named locals
    // that live until DoModal returns; a temporary would leave the pointer dangling.
    const CString strTitle = FlowwrightDiagramString(IDS_TEXT_DUMP_TITLE);
    const CString strFolder = pHost != nullptr ? pHost->GetLastVisitedDir() : CString();
    dlg.m_ofn.lpstrTitle = strTitle.GetString();
    dlg.m_ofn.lpstrInitialDir = strFolder.GetString();
    if (dlg.DoModal() != IDOK)
        return;
    const CString strPath = dlg.GetPathName();
    if (strPath.IsEmpty())
        return;
    if (pHost != nullptr) {
        const int nSlash = strPath.ReverseFind('/');
        // The folder keeps its final slash: /tmp/dumps/a.txt gives /tmp/dumps/. A path without a
        // slash gives an empty folder. It is stored before the dump is written, so it is
        // remembered even when writing fails.
        pHost->SetLastVisitedDir(nSlash >= 0 ? strPath.Left(nSlash + 1) : CString());
    }
    WriteTextDump(strPath);
}

void CFlowwrightController::OnFindUID()
{
    CString strText;
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost(); pHost != nullptr && pHost->AskFindUID(strText))
        FindByUIDText(strText);
}

void CFlowwrightController::OnFind()
{
    ShowFindReplace(true);
}

void CFlowwrightController::OnReplace()
{
    ShowFindReplace(false);
}

void CFlowwrightController::OnUpdateReplace(CCmdUI* pCmdUI)
{
    CODModel* pModel = GetModel();
    pCmdUI->Enable(pModel != nullptr && !pModel->IsReadOnly());
}

// ---- display switches, read-only, text properties, size ----

void CFlowwrightController::ToggleDisplaySwitch(UINT nID)
{
    // Any ID other than the two tested acts on the labels switch. OnUpdateDisplaySwitch chooses in
    // the same way, so a fourth switch needs a branch in both.
    CFlowwrightModel* pModel = GetFlowwrightModel();
    if (pModel == nullptr)
        return;
    if (nID == ID_SHOW_TYPE)
        pModel->SetShowType(!pModel->GetShowType());
    else if (nID == ID_SHOW_UIDS)
        pModel->SetShowUIDs(!pModel->GetShowUIDs());
    else
        pModel->SetShowLabels(!pModel->GetShowLabels());
    RefreshViewSettings();
    // The switches are settings of the model, so flipping one counts as a change to the diagram.
    pModel->SetModified(TRUE);
}

void CFlowwrightController::OnShowType()
{
    ToggleDisplaySwitch(ID_SHOW_TYPE);
}

void CFlowwrightController::OnShowUIDs()
{
    ToggleDisplaySwitch(ID_SHOW_UIDS);
}

void CFlowwrightController::OnShowLabels()
{
    ToggleDisplaySwitch(ID_SHOW_LABELS);
}

// Serves several menu items, told apart by m_nID; without a model the item is shown unchecked.
void CFlowwrightController::OnUpdateDisplaySwitch(CCmdUI* pCmdUI)
{
    CFlowwrightModel* pModel = GetFlowwrightModel();
    bool bOn = false;
    if (pModel != nullptr)
        bOn = pCmdUI->m_nID == ID_SHOW_TYPE   ? pModel->GetShowType()
              : pCmdUI->m_nID == ID_SHOW_UIDS ? pModel->GetShowUIDs()
                                              : pModel->GetShowLabels();
    pCmdUI->SetCheck(bOn ? 1 : 0);
}

void CFlowwrightController::OnReadOnly()
{
    CFlowwrightModel* pModel = GetFlowwrightModel();
    if (pModel == nullptr)
        return;
    // The flag is flipped first so that the title and property dialog steps below run against the
    // new state. Turning read-only on marks the model as modified just as turning it off does.
    pModel->SetReadOnly(pModel->IsReadOnly() ? FALSE : TRUE);
    pModel->SetModified(TRUE);
    if (CFlowwrightDoc* pDoc = GetDiagramDocument())
        pDoc->SetTitle(nullptr);
    UpdatePropertyDialog();
}

void CFlowwrightController::OnUpdateReadOnly(CCmdUI* pCmdUI)
{
    CODModel* pModel = GetModel();
    pCmdUI->SetCheck(pModel != nullptr && pModel->IsReadOnly() ? 1 : 0);
}

void CFlowwrightController::OnTextProperties()
{
    CODModel* pModel = GetModel();
    if (pModel == nullptr)
        return;
    // Gathers the selected texts themselves and the labels of selected symbols. Groups and symbols
    // without a label add nothing, and an empty result ends the command before the dialog appears.
    CODComponentSet texts;
    ForEachInSet(m_selection, [&](CODComponent* pComp) {
        if (auto* pText = dynamic_cast<CODTextComponent*>(pComp))
            texts.push_back(pText);
        else if (auto* pSymbol = dynamic_cast<CODSymbolComponent*>(pComp); pSymbol != nullptr && !pComp->IsGroup())
            if (CODTextComponent* pLabel = pSymbol->GetLabel())
                texts.push_back(pLabel);
        return true;
    });
    if (texts.empty())
        return;
    // The kit offers its font dialog for the texts' properties.
    CODFont font = texts.front()->GetFont();
    if (RunFontDialog(font))
        pModel->Do(new CODPropertyCommand(pModel, texts, font));
    for (CODComponent* pText : texts)
        pModel->UpdateComponent(pText->GetTopLevel());
    Invalidate();
}

// Tests only that something is selected, not that it has text; OnTextProperties itself returns
// quietly when no text is found.
void CFlowwrightController::OnUpdateTextProperties(CCmdUI* pCmdUI)
{
    CODModel* pModel = GetModel();
    pCmdUI->Enable(pModel != nullptr && !pModel->IsReadOnly() && !m_selection.empty());
}

void CFlowwrightController::OnDiagramSize()
{
    if (CFlowwrightViewport* pViewport = GetFlowwrightViewport())
        pViewport->SetDiagramSize(false);
}

// ---- navigation, definitions, listings ----

void CFlowwrightController::OpenDiagramPath(const CString& strPath)
{
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->OpenDiagram(strPath);
}

// A top-level diagram has no parent to open, so the user gets a message instead.
void CFlowwrightController::OnOpenParent()
{
    const CDiagramPath path = GetDiagramPath();
    if (path.IsTopLevel()) {
        AfxMessageBoxF(MB_OK | MB_ICONINFORMATION, "%s", FlowwrightDiagramString(IDS_TOP_LEVEL_DIAGRAM).GetString());
        return;
    }
    OpenDiagramPath(path.GetParent());
}

void CFlowwrightController::OnOpenSubDiagram()
{
    if (m_selection.size() != 1)
        return;
    CODComponent* pComp = m_selection.front();
    if (dynamic_cast<CZTSymSubdiagram*>(pComp) == nullptr && dynamic_cast<CZTSymIterator*>(pComp) == nullptr)
        return;
    // The child's path is this diagram's path with the symbol's name added: Loop inside Main.Sub
    // opens Main.Sub.Loop. The cast to IZTComponent is used without a test, so a class added to
    // the condition above must implement that interface too.
    CDiagramPath path = GetDiagramPath();
    path.Append(dynamic_cast<IZTComponent*>(pComp)->GetName());
    OpenDiagramPath(path);
}

void CFlowwrightController::OnScenarioDefinition()
{
    // A scenario is known by the first name of the path, so Main.Sub.Loop asks for Main from any
    // depth.
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->ShowScenarioDefinition(GetDiagramPath().GetFirstName());
}

void CFlowwrightController::OnTemplateDefinitions()
{
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->ShowTemplateDefinitions();
}

void CFlowwrightController::OnListAll()
{
    if (CFlowwrightModel* pModel = GetFlowwrightModel())
        pModel->ShowComponentList(true);
}

void CFlowwrightController::OnListParts()
{
    if (CFlowwrightModel* pModel = GetFlowwrightModel())
        pModel->ShowComponentList(false);
}

} // namespace flowwright
