/*
 * Handles the editing commands of a diagram view: placing nodes and drawing links, properties,
 * search and replace, page size, text output, menus and undo. A command comes in through the
 * message map, its handler fetches the model or document anew and gives up quietly if there is
 * none, then changes the model and has the viewport redrawn where needed. The selection is the
 * state most handlers share, and the frame's property and replace dialogs work on what the
 * controller hands them. A node that holds a sub-diagram needs extra care: the sub-diagram is
 * removed before its node is deleted, and put back only after the deletion is undone.
 */
#include <flowconvertapp/cdlgdiagramsize.h>
#include <flowconvertapp/cdlgfinduid.h>
#include <flowconvertapp/cdlgnodeproperty.h>
#include <flowconvertapp/cdlgreplacetext.h>
#include <flowconvertapp/cdlgtextoutput.h>
#include <flowconvertapp/cmainframe.h>
#include <flowconvertapp/cscneditapp.h>
#include <flowconvertapp/cscneditcontroller.h>
#include <flowconvertapp/cscneditdoc.h>

#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertmodel/cztlink.h>
#include <flowconvertmodel/cztlinks.h>
#include <flowconvertmodel/cztsymbol.h>
#include <flowconvertmodel/cztsymbols.h>
#include <flowconvertmodel/iztcomponent.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <diagramkit/odcommand.h>
#include <diagramkit/odmodel.h>
#include <diagramkit/odviewport.h>
#include <utils/afxmessageboxf.h>

#include <afx/ccmdui.h>
#include <afx/cfiledialog.h>
#include <afx/cmenu.h>
#include <afx/winmsg.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>

namespace flowconvert {
namespace {

CMainFrame* ControllerMainFrame()
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    return pApp != nullptr ? pApp->GetMainFrame() : nullptr;
}

} // namespace
} // namespace flowconvert

namespace flowconvert {

// Several ranges run from an identifier to itself. A plain ON_COMMAND handler gets no argument,
// while OnDrawOrtho and OnLabelOption need the identifier to tell their commands apart. The wider
// ranges rely on the resource identifiers between their two ends.
BEGIN_MESSAGE_MAP(CScnEditController, CODController)
    ON_COMMAND_RANGE(ID_PLACE_SUBDIAGRAM, ID_DRAW_TRANSITION, OnPlaceCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLACE_SUBDIAGRAM, ID_DRAW_TRANSITION, OnUpdatePlaceCommand)
    ON_COMMAND_RANGE(ID_PLACE_START, ID_PLACE_ACTION, OnPlaceCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLACE_START, ID_PLACE_ACTION, OnUpdatePlaceCommand)
    ON_COMMAND_RANGE(ID_DRAW_TRANSITION_ORTHO, ID_DRAW_TRANSITION_ORTHO, OnDrawOrtho)
    ON_COMMAND_RANGE(ID_DRAW_SERVICE_LINK_ORTHO, ID_DRAW_SERVICE_LINK_ORTHO, OnDrawOrtho)
    ON_UPDATE_COMMAND_UI(ID_DRAW_TRANSITION_ORTHO, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_DRAW_SERVICE_LINK_ORTHO, OnUpdateAlways)
    ON_COMMAND(ID_FIND_UID, OnFindUID)
    ON_COMMAND_RANGE(ID_FIND_TEXT, ID_REPLACE_TEXT, OnFindText)
    ON_UPDATE_COMMAND_UI(ID_REPLACE_TEXT, OnUpdateReplaceText)
    ON_COMMAND(ID_DIAGRAM_SIZE, OnDiagramSize)
    ON_COMMAND(ID_EDIT_SCENARIO_DEFINITION, OnScenarioDefinition)
    ON_COMMAND(ID_OPEN_PARENT_DIAGRAM, OnOpenParentDiagram)
    ON_COMMAND(ID_OPEN_SUBDIAGRAM, OnOpenSubdiagram)
    ON_COMMAND(ID_LABEL_FONT, OnLabelFont)
    ON_UPDATE_COMMAND_UI(ID_LABEL_FONT, OnUpdateLabelFont)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SCENARIO_DEFINITION, OnUpdateScenarioDefinition)
    ON_COMMAND(ID_TEXT_DUMP, OnTextDump)
    ON_COMMAND(ID_PROPERTIES, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_PROPERTIES, OnUpdateProperties)
    ON_COMMAND(ID_READ_ONLY, OnReadOnly)
    ON_UPDATE_COMMAND_UI(ID_READ_ONLY, OnUpdateReadOnly)
    ON_COMMAND_RANGE(ID_SHOW_UIDS, ID_SHOW_UIDS, OnLabelOption)
    ON_COMMAND_RANGE(ID_SHOW_TYPE, ID_SHOW_LABELS, OnLabelOption)
    ON_UPDATE_COMMAND_UI(ID_SHOW_UIDS, OnUpdateLabelOption)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SHOW_TYPE, ID_SHOW_LABELS, OnUpdateLabelOption)
    ON_COMMAND(ID_LINK_LINE_FLAG, OnLinkLineFlag)
    ON_UPDATE_COMMAND_UI(ID_LINK_LINE_FLAG, OnUpdateLinkLineFlag)
    ON_COMMAND_RANGE(ID_LIST_ALL_COMPONENTS, ID_LIST_COMPONENTS, OnComponentList)
    ON_COMMAND(ID_EDIT_UNDO, OnUndo)
    ON_COMMAND(ID_EDIT_REDO, OnRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateRedo)
END_MESSAGE_MAP()

CScnEditController::CScnEditController(CODViewport* pViewport) : CODController(pViewport) {}

// OnFindText gives the frame's replace dialog both this controller and its search parameters; the
// dialog has to drop them before they are destroyed.
CScnEditController::~CScnEditController()
{
    if (CMainFrame* pFrame = ControllerMainFrame())
        pFrame->GetReplaceText().ForgetController(this);
}

// Null both when there is no model and when the model is of another type, so callers need a single
// test.
CScnEditModel* CScnEditController::GetScnModel() const
{
    return dynamic_cast<CScnEditModel*>(GetModel());
}

CScnEditDoc* CScnEditController::GetDocument() const
{
    return m_pViewport != nullptr ? dynamic_cast<CScnEditDoc*>(m_pViewport->GetDocument()) : nullptr;
}

namespace {

// An identifier that is no node gives null. OnPlaceCommand depends on this: ID_DRAW_TRANSITION
// fails here and is then tried as a link.
std::unique_ptr<CZTSymbol> NewSymbolFor(UINT nCommand)
{
    switch (nCommand) {
    case ID_PLACE_ACTION: return std::make_unique<CZTSymAction>();
    case ID_PLACE_START: return std::make_unique<CZTSymStart>();
    case ID_PLACE_END_FAILURE: return std::make_unique<CZTSymEndFailure>();
    case ID_PLACE_END_SUCCESS: return std::make_unique<CZTSymEndSuccess>();
    case ID_PLACE_ITERATOR: return std::make_unique<CZTSymIterator>();
    case ID_PLACE_SERVICE_CALL: return std::make_unique<CZTSymServiceCall>();
    case ID_PLACE_SUBDIAGRAM: return std::make_unique<CZTSymSubdiagram>();
    default: return nullptr;
    }
}

bool IsLinkCommand(UINT nCommand)
{
    return nCommand == ID_DRAW_TRANSITION || nCommand == ID_DRAW_TRANSITION_ORTHO || nCommand == ID_DRAW_SERVICE_LINK ||
           nCommand == ID_DRAW_SERVICE_LINK_ORTHO;
}

} // namespace

// The shape is created before the symbol is initialised, and a start node gets its diagram label
// last. Until the release the unique_ptr owns the symbol, so each early return frees it; from then
// on it belongs to BeginPlaceSymbol.
bool CScnEditController::BeginPlaceKind(UINT nCommand)
{
    CScnEditModel* pModel = GetScnModel();
    if (pModel == nullptr || pModel->IsReadOnly())
        return false;
    std::unique_ptr<CZTSymbol> pSymbol = NewSymbolFor(nCommand);
    if (pSymbol == nullptr || !pSymbol->CreateShape())
        return false;
    if (!pSymbol->InitSymbol())
        return false;
    if (auto* pStart = dynamic_cast<CZTSymStart*>(pSymbol.get()))
        pStart->ApplyDiagramLabel();
    BeginPlaceSymbol(pSymbol.release());
    return true;
}

bool CScnEditController::BeginDrawKind(UINT nCommand)
{
    CScnEditModel* pModel = GetScnModel();
    // The orthogonal variants stay open to a read-only model as their
    // commands are always enabled; the kit refuses the press there.
    const bool bOrtho = nCommand == ID_DRAW_TRANSITION_ORTHO || nCommand == ID_DRAW_SERVICE_LINK_ORTHO;
    if (pModel == nullptr || (pModel->IsReadOnly() && !bOrtho) || !IsLinkCommand(nCommand))
        return false;
    std::unique_ptr<CZTLink> pLink;
    // IsLinkCommand has let through only four identifiers, two of them transitions, so the else
    // branch can only mean a service link. A link command added there needs its own case here.
    if (nCommand == ID_DRAW_TRANSITION || nCommand == ID_DRAW_TRANSITION_ORTHO)
        pLink = std::make_unique<CZTLinkTransition>();
    else
        pLink = std::make_unique<CZTLinkService>();
    // The line has to exist before InitLink, and a failure of either frees the link. It starts
    // with both ends at the origin, without any length.
    if (!pLink->CreateLine(bOrtho, CPoint(0, 0), CPoint(0, 0)) || !pLink->InitLink())
        return false;
    BeginDrawLink(pLink.release());
    return true;
}

// One handler serves the nodes and the straight links whose identifiers share a range.
// BeginPlaceKind refuses a link identifier and BeginDrawKind a node identifier, so at most one
// tool starts; on a read-only model neither does.
void CScnEditController::OnPlaceCommand(UINT nID)
{
    if (!BeginPlaceKind(nID))
        BeginDrawKind(nID);
}

void CScnEditController::OnDrawOrtho(UINT nID)
{
    BeginDrawKind(nID);
}

void CScnEditController::OnUpdateAlways(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CScnEditController::OnUpdatePlaceCommand(CCmdUI* pCmdUI)
{
    CScnEditModel* pModel = GetScnModel();
    pCmdUI->Enable(pModel != nullptr && !pModel->IsReadOnly());
}

namespace {

// A non-null result only means that the frame exists. The dialog's window may not have been
// created, which is why some callers test GetSafeHwnd as well.
CDlgNodeProperty* NodeProperty()
{
    CScnEditApp* pApp = CScnEditApp::GetApp();
    CMainFrame* pFrame = pApp != nullptr ? pApp->GetMainFrame() : nullptr;
    return pFrame != nullptr ? &pFrame->GetNodeProperty() : nullptr;
}

// Anything but exactly one component gives null, and so does a single component that is neither
// node nor link, such as a free text.
CODComponent* OneSymbolOrLink(const CODComponentSet& selection)
{
    if (selection.size() != 1)
        return nullptr;
    CODComponent* pComponent = selection.front();
    return dynamic_cast<CZTSymbol*>(pComponent) != nullptr || dynamic_cast<CZTLink*>(pComponent) != nullptr ? pComponent
                                                                                                            : nullptr;
}

} // namespace

// With no single node or link selected, a component still shown is cleared, so that the dialog
// does not go on showing one that is no longer the selection. True means that a component was
// handed to the dialog.
bool CScnEditController::ShowSelectedProperties(bool bForce)
{
    CDlgNodeProperty* pDialog = NodeProperty();
    CODComponent* pComponent = OneSymbolOrLink(GetSelection());
    if (pDialog == nullptr)
        return false;
    if (pComponent == nullptr) {
        if (pDialog->GetComponent() != nullptr)
            pDialog->ClearComponent(false);
        return false;
    }
    pDialog->ShowComponent(pComponent, bForce, this);
    return true;
}

// The base class runs first. The dialog then follows the selection only while it is visible: a
// mere click does not bring it up, unlike a double click or the properties command, which pass
// true.
void CScnEditController::OnSelectionChange()
{
    CODController::OnSelectionChange();
    CDlgNodeProperty* pDialog = NodeProperty();
    if (pDialog != nullptr && pDialog->GetSafeHwnd() != nullptr && pDialog->IsWindowVisible())
        ShowSelectedProperties(false);
}

void CScnEditController::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CODComponent* pHit = HitTest(ToLogical(point));
    if (pHit != nullptr && (dynamic_cast<CZTSymbol*>(pHit) != nullptr || dynamic_cast<CZTLink*>(pHit) != nullptr)) {
        // The hit component becomes the whole selection, because ShowSelectedProperties works from
        // the selection and accepts just one component.
        ClearSelection();
        Select(pHit);
        ShowSelectedProperties(true);
        return;
    }
    // A free text is edited in place by the kit; empty space does nothing.
    if (pHit != nullptr)
        CODController::OnLButtonDblClk(nFlags, point);
}

void CScnEditController::OnProperties()
{
    ShowSelectedProperties(true);
}

void CScnEditController::OnUpdateProperties(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(OneSymbolOrLink(GetSelection()) != nullptr);
}

// The display settings are applied before the component is updated, so that the update works with
// the new label.
void CScnEditController::RefreshComponentLabel(CODComponent* pComponent)
{
    CScnEditModel* pModel = GetScnModel();
    if (pModel == nullptr || pComponent == nullptr)
        return;
    pModel->ApplyDisplaySettings(nullptr, pComponent);
    pModel->UpdateComponent(pComponent);
}

void CScnEditController::SetModelModified(bool bModified)
{
    if (CScnEditModel* pModel = GetScnModel())
        pModel->SetModified(bModified ? TRUE : FALSE);
}

void CScnEditController::ToggleReadOnly()
{
    CScnEditModel* pModel = GetScnModel();
    if (pModel == nullptr)
        return;
    pModel->SetReadOnly(!pModel->IsReadOnly());
    // A placing or drawing tool may have been started while the model could still be changed; it
    // must not stay active once the model is read only.
    if (pModel->IsReadOnly())
        CancelTool();
    if (CScnEditDoc* pDoc = GetDocument())
        pDoc->SetTitle(pDoc->GetBaseTitle());
    // The dialog's controls follow the model's state.
    if (CDlgNodeProperty* pDialog = NodeProperty(); pDialog != nullptr && pDialog->GetSafeHwnd() != nullptr)
        pDialog->Reload();
}

void CScnEditController::OnReadOnly()
{
    ToggleReadOnly();
}

void CScnEditController::OnUpdateReadOnly(CCmdUI* pCmdUI)
{
    CScnEditModel* pModel = GetScnModel();
    pCmdUI->SetCheck(pModel != nullptr && pModel->IsReadOnly() ? 1 : 0);
}

// An identifier that matches none of the three returns before ApplyLabelOptions, so nothing is
// redrawn for it.
void CScnEditController::OnLabelOption(UINT nID)
{
    CScnEditModel* pModel = GetScnModel();
    if (pModel == nullptr)
        return;
    // A display option, not an edit: the model stays unmodified.
    if (nID == ID_SHOW_TYPE)
        pModel->m_bShowTypeName = !pModel->m_bShowTypeName;
    else if (nID == ID_SHOW_UIDS)
        pModel->m_bShowID = !pModel->m_bShowID;
    else if (nID == ID_SHOW_LABELS)
        pModel->m_bShowLabel = !pModel->m_bShowLabel;
    else
        return;
    ApplyLabelOptions();
}

void CScnEditController::OnUpdateLabelOption(CCmdUI* pCmdUI)
{
    CScnEditModel* pModel = GetScnModel();
    bool bSet = false;
    if (pModel != nullptr)
        bSet = pCmdUI->m_nID == ID_SHOW_TYPE   ? pModel->m_bShowTypeName
               : pCmdUI->m_nID == ID_SHOW_UIDS ? pModel->m_bShowID
                                               : pModel->m_bShowLabel;
    pCmdUI->SetCheck(bSet ? 1 : 0);
}

// Passes no component, where RefreshComponentLabel names the one to treat, and then redraws the
// whole view, since a display option concerns all labels.
void CScnEditController::ApplyLabelOptions()
{
    if (CScnEditModel* pModel = GetScnModel())
        pModel->ApplyDisplaySettings(nullptr, nullptr);
    if (m_pViewport != nullptr)
        m_pViewport->UpdateAll();
}

// Reads the leading digits and stops at the first other character: "12ab" gives 12, while "ab" and
// an empty text give 0. The result is never negative.
long CScnEditController::ParseUID(const CString& strEntry)
{
    CString strText = strEntry;
    strText.Trim();
    long nUID = 0;
    for (int i = 0; i < strText.GetLength() && std::isdigit(static_cast<unsigned char>(strText[i])) != 0; ++i) {
        // Tested before the multiplication, so the value cannot pass 1000000009, which fits a
        // 32-bit long. "12345678901" stops after nine digits with 123456789.
        if (nUID > 100000000L)
            break;
        nUID = nUID * 10 + (strText[i] - '0');
    }
    return nUID;
}

// A blank entry does nothing. Other text is searched by its leading digits, so an entry without
// any looks for 0; the box of a failed search gives both the text typed and the number read from
// it.
void CScnEditController::FindByEntry(const CString& strEntry)
{
    CString strTrimmed = strEntry;
    strTrimmed.Trim();
    if (strTrimmed.IsEmpty())
        return;
    const long nUID = ParseUID(strTrimmed);
    if (!FindByUniqueId(nUID))
        AfxMessageBoxF(MB_OK | MB_ICONINFORMATION, AppString(IDS_UID_NOT_FOUND).GetString(), strTrimmed.GetString(),
                       nUID);
}

void CScnEditController::OnFindUID()
{
    CDlgFindUID dialog(m_pViewport);
    if (dialog.DoModal() != IDOK)
        return;
    FindByEntry(dialog.GetText());
}

// On a miss the selection and the view stay as they were. On a hit the component becomes the only
// one selected and is scrolled into view.
bool CScnEditController::FindByUniqueId(long nUID)
{
    CScnEditModel* pModel = GetScnModel();
    CODComponent* pComponent = pModel != nullptr ? pModel->FindByID(static_cast<DWORD>(nUID)) : nullptr;
    if (pComponent == nullptr)
        return false;
    ClearSelection();
    Select(pComponent);
    if (m_pViewport != nullptr)
        m_pViewport->EnsureVisible(pComponent->GetBounds());
    return true;
}

} // namespace flowconvert

namespace flowconvert {

// Clears the counts and the search state each component keeps. Without this a component already
// marked as done would be passed over by the next search.
void CScnEditController::ResetSearch(FindReplaceParams& params)
{
    params.bFound = false;
    params.nHits = 0;
    params.nReplaced = 0;
    CScnEditModel* pModel = GetScnModel();
    for (int i = 0; pModel != nullptr && i < pModel->GetComponentCount(); ++i)
        if (IZTComponent* pZT = GetZTComponent(pModel->GetComponent(i)))
            pZT->ResetSearch();
}

// Goes on from the last hit without remembering a position: every call starts at the first
// component, and those whose search is done are skipped. True means a hit was selected and shown.
// In replace-all mode one call goes through the whole model and returns false, so the outcome is
// read from params.nReplaced.
bool CScnEditController::FindReplaceStep(FindReplaceParams& params)
{
    CScnEditModel* pModel = GetScnModel();
    if (pModel == nullptr)
        return false;
    // A component has at most a handful of texts; each step leaves one.
    constexpr int kMostSteps = 16;
    const bool bReplaceAll = params.nMode == FindReplaceParams::kReplaceAll;
    for (int i = 0; i < pModel->GetComponentCount(); ++i) {
        CODComponent* pComponent = pModel->GetComponent(i);
        IZTComponent* pZT = GetZTComponent(pComponent);
        if (pZT == nullptr)
            continue;
        // Taken per component so that its label is refreshed once, however many of its texts
        // changed: a count going from 3 to 5 here means one refresh.
        const int nReplacedBefore = params.nReplaced;
        // The limit ends the loop even if a component never reports its search as done.
        for (int nStep = 0; nStep < kMostSteps && !pZT->IsSearchDone(); ++nStep) {
            if (pZT->FindNext(params, kSearchNone) && !bReplaceAll) {
                ClearSelection();
                Select(pComponent);
                if (m_pViewport != nullptr)
                    m_pViewport->EnsureVisible(pComponent->GetBounds());
                return true;
            }
        }
        if (bReplaceAll && params.nReplaced > nReplacedBefore)
            RefreshComponentLabel(pComponent);
    }
    // The model is marked once after the whole pass, and stays unmodified if nothing was replaced.
    if (bReplaceAll && params.nReplaced > 0)
        SetModelModified(true);
    return false;
}

void CScnEditController::OnFindText(UINT nID)
{
    CMainFrame* pFrame = ControllerMainFrame();
    if (pFrame == nullptr)
        return;
    // Made at the first search and kept as long as the controller, so a later opening gets the
    // same parameters back. The dialog receives a plain pointer; ownership stays here.
    if (m_pFindParams == nullptr)
        m_pFindParams = std::make_unique<FindReplaceParams>();
    CScnEditModel* pModel = GetScnModel();
    // The find command opens the dialog without replacing even when the model could be changed.
    const bool bReadOnly = nID == ID_FIND_TEXT || pModel == nullptr || pModel->IsReadOnly();
    pFrame->GetReplaceText().Open(this, m_pFindParams.get(), bReadOnly);
}

void CScnEditController::OnUpdateReplaceText(CCmdUI* pCmdUI)
{
    CScnEditModel* pModel = GetScnModel();
    pCmdUI->Enable(pModel != nullptr && !pModel->IsReadOnly());
}

} // namespace flowconvert

namespace flowconvert {
namespace {

// Whole pages of that length in a length: taken upward, at least one.
int PagesFor(float fLength, float fPage)
{
    // Guards the division below; a page without length counts as one page.
    if (fPage <= 0)
        return 1;
    const float fPages = fLength / fPage;
    int nPages = static_cast<int>(fPages);
    // The tolerance absorbs rounding in the float division: 2.0005 pages stay 2, while 2.01 become
    // 3. A remainder just under a whole, such as 1.9999, goes up to 2 as well.
    if (fPages - static_cast<float>(nPages) > 0.001f)
        ++nPages;
    return nPages < 1 ? 1 : nPages;
}

} // namespace

// Both counts are 1 before anything can return, so the caller gets usable numbers even without a
// model. The size is turned into inches first: 1600 units at 100 to the inch are 16 inches, which
// on a printable width of 7.5 make 2.13 and so 3 pages.
void CScnEditController::GetDiagramPages(int& nAcross, int& nDown) const
{
    nAcross = 1;
    nDown = 1;
    CScnEditModel* pModel = GetScnModel();
    if (pModel == nullptr || pModel->GetUnitsPerInch() <= 0)
        return;
    float fWidth = 0;
    float fHeight = 0;
    pModel->GetPrintableArea(fWidth, fHeight);
    const float fUnits = static_cast<float>(pModel->GetUnitsPerInch());
    nAcross = PagesFor(static_cast<float>(pModel->GetSize().cx) / fUnits, fWidth);
    nDown = PagesFor(static_cast<float>(pModel->GetSize().cy) / fUnits, fHeight);
}

// The inverse of GetDiagramPages: 3 pages of 7.5 inches at 100 units give 2250, which reads back
// as 3. The size set is a whole number of pages, cut to whole units, whatever it was before.
void CScnEditController::SetDiagramPages(int nAcross, int nDown)
{
    CScnEditModel* pModel = GetScnModel();
    if (pModel == nullptr)
        return;
    float fWidth = 0;
    float fHeight = 0;
    pModel->GetPrintableArea(fWidth, fHeight);
    const float fUnits = static_cast<float>(pModel->GetUnitsPerInch());
    pModel->SetSize(CSize(static_cast<int>(static_cast<float>(nAcross) * fWidth * fUnits),
                          static_cast<int>(static_cast<float>(nDown) * fHeight * fUnits)));
}

void CScnEditController::OnTextDump()
{
    CScnEditModel* pModel = GetScnModel();
    CScnEditDoc* pDoc = GetDocument();
    if (pModel == nullptr || pDoc == nullptr)
        return;
    // The diagram's own name: the document's is "scenario:diagram".
    CString strDiagram = pDoc->GetBaseTitle();
    // Cuts at the last colon, so "Orders:Main" suggests Main.txt; a title without a colon is used
    // whole. The header written into the file keeps the full title.
    if (const int nColon = strDiagram.ReverseFind(':'); nColon >= 0)
        strDiagram = strDiagram.Mid(nColon + 1);
    CString strName;
    strName.Format("%s.%s", strDiagram.GetString(), "txt");
    const CString strFilter = AppString(IDS_TEXT_DUMP_FILTER) + " (*.txt)|*.txt||";
    CFileDialog dialog(FALSE, "txt", strName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, strFilter);
    // Held in a named variable because lpstrTitle stores only the pointer; the text must live
    // until DoModal has returned.
    const CString strTitle = AppString(IDS_TEXT_DUMP_TITLE);
    dialog.m_ofn.lpstrTitle = strTitle.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    const CString strPath = dialog.GetPathName();
    if (strPath.IsEmpty())
        return;
    CString strText;
    strText.Format(AppString(IDS_TEXT_DUMP_HEADER).GetString(), pDoc->GetBaseTitle().GetString());
    strText += pModel->DumpText();
    // Opened only after the text is complete, since "w" empties an existing file at once. The save
    // dialog has asked before an existing file is chosen.
    std::FILE* pFile = std::fopen(strPath.GetString(), "w");
    if (pFile == nullptr) {
        AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, AppString(IDS_TEXT_DUMP_NOT_OPENED).GetString(),
                       strPath.GetString());
        return;
    }
    std::fwrite(strText.GetString(), 1, static_cast<std::size_t>(strText.GetLength()), pFile);
    std::fclose(pFile);
}

// The present page counts go into the dialog before it is shown. OK always applies them and marks
// the model as changed, even with the numbers untouched; a size of 2.13 pages thus becomes exactly
// 3.
void CScnEditController::OnDiagramSize()
{
    CScnEditModel* pModel = GetScnModel();
    if (pModel == nullptr)
        return;
    CDlgDiagramSize dialog(pModel->IsReadOnly(), m_pViewport);
    GetDiagramPages(dialog.m_nPagesAcross, dialog.m_nPagesDown);
    if (dialog.DoModal() != IDOK)
        return;
    SetDiagramPages(dialog.m_nPagesAcross, dialog.m_nPagesDown);
    SetModelModified(true);
    if (m_pViewport != nullptr)
        m_pViewport->UpdateAll();
}

void CScnEditController::OnScenarioDefinition()
{
    CScnEditDoc* pDoc = GetDocument();
    if (CScnEditApp* pApp = CScnEditApp::GetApp(); pApp != nullptr && pDoc != nullptr)
        pApp->EditScenarioDefinition(pDoc->GetScenario());
}

void CScnEditController::OnUpdateScenarioDefinition(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

namespace {

// The one selected node that holds a sub-diagram, or null.
CZTSymbol* OneCompositeNode(const CODComponentSet& selection)
{
    // May be null, which needs no test of its own: dynamic_cast of a null pointer gives null.
    CODComponent* pComponent = OneSymbolOrLink(selection);
    if (dynamic_cast<CZTSymSubdiagram*>(pComponent) == nullptr && dynamic_cast<CZTSymIterator*>(pComponent) == nullptr)
        return nullptr;
    return dynamic_cast<CZTSymbol*>(pComponent);
}

// Menu resources looked up in kAppResources by MakeContextMenu: the first for a click on empty
// space, the second for a click on a component.
constexpr UINT kDiagramMenu = 152;
constexpr UINT kComponentMenu = 157;

} // namespace

void CScnEditController::OnOpenParentDiagram()
{
    CScnEditDoc* pDoc = GetDocument();
    CScnEditApp* pApp = CScnEditApp::GetApp();
    if (pDoc == nullptr || pApp == nullptr)
        return;
    // A sub-diagram's place is its parent's, "." and its node's name.
    const CString strPath = pDoc->GetDiagramPath();
    const int nDot = strPath.ReverseFind('.');
    // "Main.Check.Retry" opens "Main.Check", while "Main" has no dot and is told to be the top
    // diagram.
    if (nDot < 0) {
        AfxMessageBox(AppString(IDS_TOP_DIAGRAM), MB_OK | MB_ICONINFORMATION);
        return;
    }
    pApp->OpenDiagramByPath(strPath.Left(nDot), CString());
}

// Builds the path that OnOpenParentDiagram takes apart: the node Retry in "Main.Check" opens
// "Main.Check.Retry". A node name holding a dot would be split in the wrong place there.
void CScnEditController::OnOpenSubdiagram()
{
    CScnEditDoc* pDoc = GetDocument();
    CScnEditApp* pApp = CScnEditApp::GetApp();
    CZTSymbol* pNode = OneCompositeNode(GetSelection());
    if (pDoc == nullptr || pApp == nullptr || pNode == nullptr)
        return;
    pApp->OpenDiagramByPath(pDoc->GetDiagramPath() + "." + pNode->GetName(), CString());
}

// Makes the same three tests as OnUpdateLabelFont, so a command that arrives without the menu's
// check still leaves a read-only model alone.
void CScnEditController::OnLabelFont()
{
    CScnEditModel* pModel = GetScnModel();
    if (pModel == nullptr || pModel->IsReadOnly() || GetSelection().empty())
        return;
    OnFont();
    if (m_pViewport != nullptr)
        m_pViewport->UpdateAll();
}

CString CScnEditController::FontDialogCaption()
{
    m_strFontCaption = AppString(IDS_FONT_CAPTION);
    return m_strFontCaption;
}

void CScnEditController::OnUpdateLabelFont(CCmdUI* pCmdUI)
{
    CScnEditModel* pModel = GetScnModel();
    pCmdUI->Enable(pModel != nullptr && !pModel->IsReadOnly() && !GetSelection().empty());
}

// The returned popup is a part of the menu passed in and is not freed separately, so the caller
// has to keep that menu until tracking is over. Null means that the resource or its first submenu
// was not there. The resource scope covers the loading only.
CMenu* CScnEditController::MakeContextMenu(CMenu& menu, CODComponent* pHit)
{
    {
        CResScope resources(kAppResources);
        if (!menu.LoadMenu(pHit == nullptr ? kDiagramMenu : kComponentMenu))
            return nullptr;
    }
    CMenu* pPopup = menu.GetSubMenu(0);
    if (pPopup == nullptr)
        return nullptr;
    if (pHit == nullptr) {
        if (CScnEditApp* pApp = CScnEditApp::GetApp(); pApp != nullptr && pApp->GetExtraMenuItems()) {
            pPopup->AppendMenu(MF_SEPARATOR);
            pPopup->AppendMenu(MF_STRING, ID_LIST_COMPONENTS, AppString(IDS_LIST_COMPONENTS));
            pPopup->AppendMenu(MF_STRING, ID_LIST_ALL_COMPONENTS, AppString(IDS_LIST_ALL_COMPONENTS));
        }
        return pPopup;
    }
    // Goes by the selection, not by the component hit, as the properties command does: with
    // several components selected the entry is grey even over a node.
    if (OneSymbolOrLink(GetSelection()) == nullptr)
        pPopup->EnableMenuItem(ID_PROPERTIES, MF_BYCOMMAND | MF_GRAYED);
    if (dynamic_cast<CZTSymSubdiagram*>(pHit) != nullptr || dynamic_cast<CZTSymIterator*>(pHit) != nullptr) {
        pPopup->AppendMenu(MF_SEPARATOR);
        pPopup->AppendMenu(MF_STRING, ID_OPEN_SUBDIAGRAM, AppString(IDS_OPEN_SUBDIAGRAM));
    }
    if (auto* pLink = dynamic_cast<CZTLink*>(pHit)) {
        pPopup->AppendMenu(MF_SEPARATOR);
        pPopup->AppendMenu(MF_STRING | (pLink->IsOrthogonal() ? MF_CHECKED : MF_UNCHECKED), ID_LINK_LINE_FLAG,
                           AppString(IDS_LINK_LINE_FLAG));
    }
    return pPopup;
}

// The base class handles the click first, so the menu is built from the selection as that call
// leaves it. The same point is needed in two systems: logical for the hit test, screen for the
// menu.
void CScnEditController::OnRButtonUp(UINT nFlags, CPoint point)
{
    CODController::OnRButtonUp(nFlags, point);
    if (m_pViewport == nullptr)
        return;
    CMenu menu;
    CMenu* pPopup = MakeContextMenu(menu, HitTest(m_pViewport->DPtoLP(point)));
    if (pPopup == nullptr)
        return;
    // A copy, because ClientToScreen writes its result into the point it is given.
    CPoint ptScreen = point;
    m_pViewport->ClientToScreen(&ptScreen);
    pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, m_pViewport);
}

namespace {

// The one selected link, or null.
CZTLink* OneLink(const CODComponentSet& selection)
{
    return selection.size() == 1 ? dynamic_cast<CZTLink*>(selection.front()) : nullptr;
}

// Every component of a set, groups entered where they stand.
void WalkSet(const CODComponentSet& set, const std::function<void(CODComponent*)>& fn)
{
    // A component is visited before its children, and a group is passed to fn as well. A group G
    // holding A and a group H with B gives G, A, H, B.
    for (CODComponent* pComponent : set) {
        if (pComponent == nullptr)
            continue;
        fn(pComponent);
        if (pComponent->IsGroup()) {
            CODComponentSet children;
            for (int i = 0; i < pComponent->GetChildCount(); ++i)
                children.push_back(pComponent->GetChild(i));
            WalkSet(children, fn);
        }
    }
}

CZTSymbol* CompositeNode(CODComponent* pComponent)
{
    if (dynamic_cast<CZTSymSubdiagram*>(pComponent) == nullptr && dynamic_cast<CZTSymIterator*>(pComponent) == nullptr)
        return nullptr;
    return dynamic_cast<CZTSymbol*>(pComponent);
}

} // namespace

// The command gets the link's present vertices and the opposite flag, so only the line style
// changes. False means no model, no single link selected, or a command that the model refused.
bool CScnEditController::ToggleLinkLineFlag()
{
    CODModel* pModel = GetModel();
    CZTLink* pLink = OneLink(GetSelection());
    if (pModel == nullptr || pLink == nullptr)
        return false;
    // A step of the history like any other edit: undone by Undo, refused
    // while the model is read only, and the diagram then counts as changed.
    if (!pModel->Do(new CODLinkShapeCommand(pModel, pLink, pLink->GetVertices(), !pLink->IsOrthogonal())))
        return false;
    pModel->UpdateComponent(pLink);
    if (m_pViewport != nullptr)
        m_pViewport->UpdateAll();
    return true;
}

void CScnEditController::OnLinkLineFlag()
{
    ToggleLinkLineFlag();
}

void CScnEditController::OnUpdateLinkLineFlag(CCmdUI* pCmdUI)
{
    CZTLink* pLink = OneLink(GetSelection());
    pCmdUI->SetCheck(pLink != nullptr && pLink->IsOrthogonal() ? 1 : 0);
}

void CScnEditController::OnComponentList(UINT nID)
{
    CScnEditModel* pModel = GetScnModel();
    if (pModel == nullptr)
        return;
    CDlgTextOutput dialog(m_pViewport);
    dialog.m_strCaption = AppString(IDS_COMPONENT_LIST_TITLE);
    if (CScnEditDoc* pDoc = GetDocument())
        dialog.m_strLine = pDoc->GetBaseTitle();
    dialog.m_strText = pModel->ComponentList(nID == ID_LIST_ALL_COMPONENTS);
    dialog.DoModal();
}

// Removes the sub-diagrams of all nodes in the set that hold one, including nodes inside groups.
// The nodes themselves stay, and nothing is redrawn.
void CScnEditController::RefreshComponents(const CODComponentSet& set)
{
    CScnEditModel* pModel = GetScnModel();
    if (pModel == nullptr)
        return;
    WalkSet(set, [pModel](CODComponent* pComponent) {
        if (CZTSymbol* pNode = CompositeNode(pComponent))
            pModel->RemoveSubdiagram(pNode);
    });
}

// The sub-diagrams go first, while their nodes are still in the model; then the base class deletes
// the components. AfterUndo is the other half and brings the sub-diagrams back.
BOOL CScnEditController::DeleteComponents(CODComponentSet& set)
{
    CScnEditModel* pModel = GetScnModel();
    // A read-only model deletes nothing: its sub-diagrams stay too.
    if (pModel == nullptr || pModel->IsReadOnly() || set.empty())
        return FALSE;
    RefreshComponents(set);
    return CODController::DeleteComponents(set);
}

// An open text edit is ended before the undo command is fetched, so that a step it leaves in the
// history is the one looked at and undone.
void CScnEditController::UndoLastStep()
{
    if (GetTextEdit() != nullptr)
        EndTextEdit(TRUE);
    CODModel* pModel = GetModel();
    CODCommand* pCommand = pModel != nullptr ? pModel->GetUndoCommand() : nullptr;
    if (pCommand == nullptr)
        return;
    // Held while it is looked at: what an undone insertion took out lives in it.
    pCommand->AddRef();
    const int nType = pCommand->GetTypeCode();
    // Type and components are taken before Undo changes the history. The set holds plain pointers,
    // so the reference on the command is released only after AfterUndo has used them.
    const CODComponentSet components = pCommand->GetComponents();
    if (Undo())
        AfterUndo(nType, components);
    pCommand->Release();
}

// Brings sub-diagrams in line with the step undone: an insertion taken back removes the
// sub-diagram of its node, a deletion taken back adds one again and says so. Two such nodes
// restored in one step give two boxes. Other command types change nothing here.
void CScnEditController::AfterUndo(int nCommandType, const CODComponentSet& components)
{
    CScnEditModel* pModel = GetScnModel();
    if (pModel == nullptr)
        return;
    WalkSet(components, [&](CODComponent* pComponent) {
        CZTSymbol* pNode = CompositeNode(pComponent);
        if (pNode == nullptr)
            return;
        if (nCommandType == CODCommand::insert) {
            pModel->RemoveSubdiagram(pNode);
        } else if (nCommandType == CODCommand::remove) {
            pModel->AddSubdiagram(pNode, true);
            AfxMessageBoxF(MB_OK | MB_ICONINFORMATION, AppString(IDS_UNDO_NODE_BACK).GetString(),
                           pNode->GetName().GetString());
        }
    });
}

void CScnEditController::OnUndo()
{
    UndoLastStep();
}

void CScnEditController::OnRedo() {}

// Always grey, as OnRedo does nothing. The entries in this class's map are found before those of
// the base class, so a redo there is not reached through this command.
void CScnEditController::OnUpdateRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}

} // namespace flowconvert
