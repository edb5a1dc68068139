// The diagram controller: tools, insertion and deletion hooks, port moves,
// mouse and keys, menus, undo and redo with the template's fix-ups, and the
// selection's link to the node-property dialog.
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
#include <flowwrightmodel/cztsymdecision.h>

#include <afx/afxole.h>
#include <afx/ccmdui.h>
#include <afx/cedit.h>
#include <afx/clipboard.h>
#include <afx/cmenu.h>
#include <afx/winmsg.h>
#include <diagramkit/odcomponent.h>
#include <diagramkit/odmodel.h>
#include <diagramkit/odviewport.h>
#include <utils/afxmessageboxf.h>
#include <win/globalmem.h>

#include <QWidget>

#include <algorithm>
#include <cstring>
#include <utility>
#include <memory>

namespace flowwright {
namespace {

// Subdiagram and iterator symbols each stand for a further diagram in the template, found by
// appending the symbol's name to the path of the diagram that holds it. Insertion, deletion, undo
// and the context menu all branch on this test, so a new kind of symbol with its own diagram has
// to be added here.
bool IsSubDiagramKind(const CODComponent* pComp)
{
    return dynamic_cast<const CZTSymSubdiagram*>(pComp) != nullptr ||
           dynamic_cast<const CZTSymIterator*>(pComp) != nullptr;
}

// A null pointer gives false, because dynamic_cast of null is null. Callers such as
// ShowComponentProperties rely on that instead of testing first.
bool IsZTSymbolOrLink(const CODComponent* pComp)
{
    return dynamic_cast<const CZTSymbol*>(pComp) != nullptr || dynamic_cast<const CZTLink*>(pComp) != nullptr;
}

// A new symbol of the kind a placing command names; null for other commands.
CZTSymbol* NewSymbolFor(UINT nCommand)
{
    switch (nCommand) {
    case CFlowwrightController::ID_PLACE_START: return new CZTSymStart;
    case CFlowwrightController::ID_PLACE_END_SUCCESS: return new CZTSymEndSuccess;
    case CFlowwrightController::ID_PLACE_END_FAILURE: return new CZTSymEndFailure;
    case CFlowwrightController::ID_PLACE_ACTION: return new CZTSymAction;
    case CFlowwrightController::ID_PLACE_SUBDIAGRAM: return new CZTSymSubdiagram;
    case CFlowwrightController::ID_PLACE_ITERATOR: return new CZTSymIterator;
    case CFlowwrightController::ID_PLACE_DECISION: return new CZTSymDecision;
    case CFlowwrightController::ID_PLACE_BREAK: return new CZTSymBreak;
    case CFlowwrightController::ID_PLACE_SPLIT: return new CZTSymSplit;
    case CFlowwrightController::ID_PLACE_JOIN: return new CZTSymJoin;
    default: return nullptr;
    }
}

// Both ports take each other.
bool Accept(CODPortComponent* pA, CODPortComponent* pB)
{
    // Each port is asked about the other, since one side may accept what the other refuses. A null
    // port on either side counts as a refusal.
    return pA != nullptr && pB != nullptr && pA->AcceptsConnection(pB) && pB->AcceptsConnection(pA);
}

// A new link of a kind with its line made (the kit sets the vertices as they are drawn).
template <class T> T* NewLink(bool bOrthogonal)
{
    auto* pLink = new T;
    if (!pLink->InitLink()) {
        delete pLink;
        return nullptr;
    }
    // The two points only give the line a valid start; real vertices replace them later, through
    // drawing or through SetVertices in AddServiceCallToAction.
    const CPoint points[2] = {CPoint(0, 0), CPoint(1, 0)};
    pLink->BuildLine(bOrthogonal, points, 2);
    pLink->ApplyColors();
    return pLink;
}

// A service call's drawing and set-up; null when refused.
CZTSymServiceCall* NewServiceCall()
{
    // The caller owns the result until it appends it to a link. A call that fails either step is
    // deleted here, so the caller has nothing to free on null.
    auto* pCall = new CZTSymServiceCall;
    if (!pCall->CreateShape() || !pCall->InitSymbol()) {
        delete pCall;
        return nullptr;
    }
    return pCall;
}

// The text of a component that carries the label font: a free text itself,
// else its label.
CODTextComponent* TextOf(CODComponent* pComp)
{
    // Null means there is no text to restyle, and ApplyLabelFace then leaves the component alone.
    if (auto* pText = dynamic_cast<CODTextComponent*>(pComp))
        return pText;
    auto* pSymbol = dynamic_cast<CODSymbolComponent*>(pComp);
    return pSymbol != nullptr ? pSymbol->GetLabel() : nullptr;
}

} // namespace

// Visits every component of the set and, depth first, the members of groups, each group before its
// members. When fn returns false the whole walk ends, not just the current branch, so callbacks
// that must see everything have to return true. Children of components that are not groups, such
// as the service call inside a link, are not visited.
void ForEachInSet(const CODComponentSet& set, const std::function<bool(CODComponent*)>& fn)
{
    std::function<bool(CODComponent*)> walk = [&](CODComponent* pComp) {
        if (!fn(pComp))
            return false;
        if (pComp->IsGroup())
            for (int i = 0; i < pComp->GetChildCount(); ++i)
                if (!walk(pComp->GetChild(i)))
                    return false;
        return true;
    };
    for (CODComponent* pComp : set)
        if (!walk(pComp))
            return;
}

// ---- the swap-and-move-port command ----

CODSwapMovePortCommand::CODSwapMovePortCommand(CODModel* pModel, CODPortComponent* pEnd, CPoint pt,
                                               CODPortComponent* pTarget)
    : CODMovePortCommand(pModel, pEnd, pt, pTarget)
{}

namespace {

// Sets the model's port-swap flag for the scope.
class CPortSwapScope {
public:
    // With a model of another class the cast gives null and the scope does nothing, so the command
    // still runs as a plain port move.
    explicit CPortSwapScope(CODModel* pModel) : m_pModel(dynamic_cast<CFlowwrightModel*>(pModel))
    {
        if (m_pModel != nullptr)
            m_pModel->SetPortSwap(true);
    }
    // The flag is set to false, not to its earlier value, so these scopes must not be nested on
    // one model.
    ~CPortSwapScope()
    {
        if (m_pModel != nullptr)
            m_pModel->SetPortSwap(false);
    }
    // A copy would clear the flag a second time, possibly while another scope still needs it.
    CPortSwapScope(const CPortSwapScope&) = delete;
    CPortSwapScope& operator=(const CPortSwapScope&) = delete;

private:
    CFlowwrightModel* m_pModel;
};

} // namespace

BOOL CODSwapMovePortCommand::Execute()
{
    // The flag has to be up for the whole base call. The scope object clears it on return,
    // whatever the result.
    CPortSwapScope swap(m_pModel);
    return CODMovePortCommand::Execute();
}

BOOL CODSwapMovePortCommand::Unexecute()
{
    // Undo runs under the same flag as Execute, so the model sees both directions as a swap.
    CPortSwapScope swap(m_pModel);
    return CODMovePortCommand::Unexecute();
}

// ---- the deletion that keeps the removed diagrams ----

CFlowwrightDeleteCommand::CFlowwrightDeleteCommand(CFlowwrightModel* pModel, const CODComponentSet& set)
    : CODDeleteCommand(pModel, set)
{}

// Runs for the first deletion and again for each redo. The sub-diagrams are copied into m_kept and
// taken out of the template first, then the links change their look, and last the kit removes the
// components. Without a document or host the template part is skipped and the components are still
// deleted.
BOOL CFlowwrightDeleteCommand::Execute()
{
    auto* pModel = dynamic_cast<CFlowwrightModel*>(m_pModel);
    CFlowwrightDoc* pDoc = pModel != nullptr ? pModel->GetDocument() : nullptr;
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    // Redo fills the list anew; without the clear, sections from the earlier run would be restored
    // twice by Unexecute.
    m_kept.clear();
    if (pDoc != nullptr && pHost != nullptr) {
        const CDiagramPath ownPath = pDoc->GetDiagramPath();
        ForEachInSet(m_set, [&](CODComponent* pComp) {
            if (!IsSubDiagramKind(pComp))
                return true;
            // Each symbol starts from a fresh copy of the diagram's own path. Appending to a
            // shared path would put the second symbol's diagram below the first one's.
            CDiagramPath path(ownPath);
            path.Append(dynamic_cast<IZTComponent*>(pComp)->GetName());
            // The sections must be copied before DeleteDiagram, because afterwards the template no
            // longer has them to copy.
            CKeptDiagramArray kept = KeepDiagramSections(pHost->GetTemplateDOM(), path);
            m_kept.insert(m_kept.end(), kept.begin(), kept.end());
            pHost->DeleteDiagram(path);
            return true;
        });
    }
    ForEachInSet(m_set, [](CODComponent* pComp) {
        if (auto* pSymbol = dynamic_cast<CZTSymbol*>(pComp))
            pSymbol->ShowLinksDisconnected();
        return true;
    });
    return CODDeleteCommand::Execute();
}

// Reverses Execute: the kit puts the components back first, then the links regain their colors,
// then the kept sections return to the template. If the kit fails, nothing else is touched.
BOOL CFlowwrightDeleteCommand::Unexecute()
{
    if (!CODDeleteCommand::Unexecute())
        return FALSE;
    ForEachInSet(m_set, [](CODComponent* pComp) {
        if (auto* pSymbol = dynamic_cast<CZTSymbol*>(pComp))
            pSymbol->RefreshLinkColors();
        return true;
    });
    // The tree is refreshed only when sections came back. A deletion that held no sub-diagram
    // leaves m_kept empty and skips both steps.
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost(); pHost != nullptr && !m_kept.empty()) {
        RestoreDiagramSections(pHost->GetTemplateDOM(), m_kept);
        pHost->RefreshTemplateTree();
    }
    return TRUE;
}

// ---- the controller ----

CFlowwrightController::CFlowwrightController(CFlowwrightViewport* pViewport) : CODController(pViewport) {}

CFlowwrightController::~CFlowwrightController() = default;

CFlowwrightViewport* CFlowwrightController::GetFlowwrightViewport() const
{
    // Null when the viewport is of another class, so callers need the check that OnRButtonUp and
    // OnLButtonDblClk make before using it.
    return dynamic_cast<CFlowwrightViewport*>(m_pViewport);
}

CFlowwrightModel* CFlowwrightController::GetFlowwrightModel() const
{
    return dynamic_cast<CFlowwrightModel*>(GetModel());
}

CFlowwrightDoc* CFlowwrightController::GetDiagramDocument() const
{
    CFlowwrightModel* pModel = GetFlowwrightModel();
    return pModel != nullptr ? pModel->GetDocument() : nullptr;
}

CDiagramPath CFlowwrightController::GetDiagramPath() const
{
    // Without a document the result is an empty path, which IsIteratorDiagram treats as "not an
    // iterator".
    CFlowwrightDoc* pDoc = GetDiagramDocument();
    return pDoc != nullptr ? pDoc->GetDiagramPath() : CDiagramPath();
}

CString CFlowwrightController::GetDiagramName() const
{
    return GetDiagramPath().GetLastName();
}

// True for exactly one selected symbol or link. A single selected free text gives false, and so do
// two symbols.
bool CFlowwrightController::IsOneItemSelected() const
{
    return m_selection.size() == 1 && IsZTSymbolOrLink(m_selection.front());
}

bool CFlowwrightController::IsIteratorDiagram() const
{
    const CDiagramPath path = GetDiagramPath();
    // The kind is read from the display name: a nested diagram whose name starts with "Itr" counts
    // as an iterator's. The comparison is case-sensitive, and a top-level diagram never qualifies,
    // even with such a name. The break command and PasteChecked both depend on this prefix.
    return !path.IsEmpty() && !path.IsTopLevel() && path.GetDisplayName().Left(3) == "Itr";
}

void CFlowwrightController::SetModified(bool bModified)
{
    if (CODModel* pModel = GetModel())
        pModel->SetModified(bModified ? TRUE : FALSE);
}

void CFlowwrightController::ApplyComponentViewSettings(CODComponent* pComp)
{
    if (CFlowwrightModel* pModel = GetFlowwrightModel(); pModel != nullptr && pComp != nullptr)
        pModel->RefreshLabel(pComp);
}

// Gives the start symbol the current diagram name. The walk stops at the first one found, which is
// enough because InsertSymbol and InsertComponents refuse a second start. The view settings are
// refreshed even when the diagram has no start symbol.
void CFlowwrightController::RelabelStartSymbol()
{
    CFlowwrightModel* pModel = GetFlowwrightModel();
    if (pModel == nullptr)
        return;
    pModel->ForEachZT([&](CODComponent* pComp, IZTComponent* pZT) {
        if (dynamic_cast<CZTSymStart*>(pComp) == nullptr)
            return true;
        pZT->SetLabel(GetDiagramName());
        return false;
    });
    RefreshViewSettings();
}

// pExcept lets InsertSymbol ask about other start symbols without the new one counting itself.
// With the default argument any start symbol counts.
bool CFlowwrightController::HasStartSymbol(const CODComponent* pExcept) const
{
    bool bFound = false;
    if (CODModel* pModel = GetModel())
        pModel->ForEach([&](CODComponent* pComp) {
            // The value is overwritten for each component, so the walk has to stop on the first
            // match; a later component would otherwise reset it to false.
            bFound = pComp != pExcept && dynamic_cast<CZTSymStart*>(pComp) != nullptr;
            return !bFound;
        });
    return bFound;
}

void CFlowwrightController::ApplyLabelFace(CODComponent* pComp, bool bOnlyDefaultFace)
{
    CODTextComponent* pText = TextOf(pComp);
    if (pText == nullptr)
        return;
    // In this mode only a text that carries its own font property with the face "Times New Roman"
    // is changed. A pasted label in another face keeps it, while a newly placed symbol passes
    // false and is always changed.
    if (bOnlyDefaultFace && (!pText->HasValue(OD_PROP_FONT) || pText->GetFont().m_face != "Times New Roman"))
        return;
    // Changing a copy of the font and setting it back replaces the face alone; size and style stay
    // as they were.
    CODFont font = pText->GetFont();
    font.m_face = FlowwrightDiagramString(IDS_LABEL_FACE);
    pText->SetFont(font);
    // The update goes to the top-level component, since the text may be a label inside a symbol or
    // a group.
    if (CODModel* pModel = GetModel())
        pModel->UpdateComponent(pText->GetTopLevel());
}

// ---- sub-diagrams ----

void CFlowwrightController::RegisterSubDiagram(CZTSymbol* pSymbol)
{
    // Adds the diagram that belongs to a subdiagram or iterator symbol to the template. The symbol
    // must already be in the model, because saving the document writes the node that the tree then
    // looks up for its label.
    CFlowwrightDoc* pDoc = GetDiagramDocument();
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    if (pSymbol == nullptr || pDoc == nullptr || pHost == nullptr)
        return;
    // The tree labels the new diagram by its node in this diagram.
    pDoc->SaveDiagram();
    CDiagramPath path = pDoc->GetDiagramPath();
    path.Append(pSymbol->GetName());
    pHost->AddDiagram(path, pSymbol->GetLabel());
}

// The counterpart of RegisterSubDiagram for a symbol about to leave. FixUp calls it for undone
// insertions and for redone deletions that keep no sections; CFlowwrightDeleteCommand does the
// same work itself, after making its copies.
void CFlowwrightController::PrepareRemoval(CODComponent* pComp, bool bRemoveDiagrams)
{
    CFlowwrightDoc* pDoc = GetDiagramDocument();
    if (bRemoveDiagrams && IsSubDiagramKind(pComp) && pDoc != nullptr)
        if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost()) {
            CDiagramPath path = pDoc->GetDiagramPath();
            path.Append(dynamic_cast<IZTComponent*>(pComp)->GetName());
            pHost->DeleteDiagram(path);
        }
    if (auto* pSymbol = dynamic_cast<CZTSymbol*>(pComp))
        pSymbol->ShowLinksDisconnected();
}

// ---- insertion and deletion hooks ----

BOOL CFlowwrightController::InsertSymbol(CODComponent* pComp)
{
    // Checked before the kit inserts anything, so a refused start symbol leaves the model
    // unchanged.
    if (dynamic_cast<CZTSymStart*>(pComp) != nullptr && HasStartSymbol(pComp)) {
        AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, "%s", FlowwrightDiagramString(IDS_SECOND_START).GetString());
        return FALSE;
    }
    if (!CODController::InsertSymbol(pComp))
        return FALSE;
    // Registration follows the insertion because it saves the document, and the saved diagram must
    // contain the new symbol.
    if (IsSubDiagramKind(pComp))
        RegisterSubDiagram(dynamic_cast<CZTSymbol*>(pComp));
    ApplyLabelFace(pComp, false);
    return TRUE;
}

// Inserts a whole set, as a drop does. On FALSE the caller still has to dispose of the components,
// as OnDrop shows.
BOOL CFlowwrightController::InsertComponents(CODComponentSet& set)
{
    bool bStart = false;
    ForEachInSet(set, [&](CODComponent* pComp) {
        // The walk ends at the first start symbol, which keeps bStart true. Start symbols inside
        // groups are found too.
        bStart = dynamic_cast<CZTSymStart*>(pComp) != nullptr;
        return !bStart;
    });
    // No exception is passed here, since the set is not in the model yet and any start found is an
    // existing one.
    if (bStart && HasStartSymbol()) {
        AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, "%s", FlowwrightDiagramString(IDS_SECOND_START).GetString());
        return FALSE;
    }
    if (!CODController::InsertComponents(set))
        return FALSE;
    // A start symbol brought from elsewhere carries the name of its old diagram, so it is
    // relabelled with this one's. Returning true throughout makes sure that every sub-diagram in
    // the set is registered.
    ForEachInSet(set, [&](CODComponent* pComp) {
        if (IsSubDiagramKind(pComp))
            RegisterSubDiagram(dynamic_cast<CZTSymbol*>(pComp));
        else if (auto* pStart = dynamic_cast<CZTSymStart*>(pComp))
            pStart->SetLabel(GetDiagramName());
        return true;
    });
    if (CFlowwrightModel* pModel = GetFlowwrightModel())
        pModel->CreateNewLabels(&set);
    // Passing true spares components that already have a chosen face; InsertSymbol passes false
    // because its symbol is new.
    for (CODComponent* pComp : set)
        ApplyLabelFace(pComp, true);
    return TRUE;
}

BOOL CFlowwrightController::InsertLink(CODLinkComponent* pLink, CODPortComponent* pSource, CODPortComponent* pTarget)
{
    if (!CODController::InsertLink(pLink, pSource, pTarget))
        return FALSE;
    ApplyLabelFace(pLink, false);
    // The marker's place depends on the finished line, so it is set after the kit has connected
    // the link.
    if (auto* pZTLink = dynamic_cast<CZTLink*>(pLink))
        pZTLink->PlaceBOProbeMarker();
    return TRUE;
}

BOOL CFlowwrightController::DeleteComponents(CODComponentSet& set)
{
    // Every deletion made here goes through a CFlowwrightDeleteCommand, which is what lets undo
    // bring back the sub-diagrams with their symbols.
    CFlowwrightModel* pModel = GetFlowwrightModel();
    if (pModel == nullptr)
        return FALSE;
    bool bHasDiagrams = false;
    ForEachInSet(set, [&](CODComponent* pComp) {
        bHasDiagrams = IsSubDiagramKind(pComp);
        return !bHasDiagrams;
    });
    // The question is asked only when a subdiagram or iterator is in the set, also within a group.
    // Any answer but yes cancels the whole deletion, including the plain symbols.
    if (bHasDiagrams && AfxMessageBoxF(MB_YESNO | MB_ICONQUESTION, "%s",
                                       FlowwrightDiagramString(IDS_DELETE_DIAGRAMS).GetString()) != IDYES)
        return FALSE;
    const BOOL bDone = pModel->Do(new CFlowwrightDeleteCommand(pModel, set));
    // The command took diagrams out of the template, so the changed parent diagram is saved right
    // away. Deletions without sub-diagrams do not save.
    if (bDone && bHasDiagrams)
        if (CFlowwrightDoc* pDoc = GetDiagramDocument())
            pDoc->SaveDiagram();
    return bDone;
}

CODMovePortCommand* CFlowwrightController::CreateMovePortCommand(CODPortComponent* pEnd, CPoint pt,
                                                                 CODPortComponent* pTarget)
{
    // The high bit of GetKeyState tells whether the key is down. With Alt held when the command is
    // created, the move becomes a swap; later undo and redo repeat the swap whatever keys are down
    // then.
    if ((GetKeyState(VK_MENU) & 0x8000) != 0)
        return new CODSwapMovePortCommand(GetModel(), pEnd, pt, pTarget);
    return CODController::CreateMovePortCommand(pEnd, pt, pTarget);
}

// ---- the protection of a service link's last vertex ----

BOOL CFlowwrightController::OnButtonDownStartsAction(UINT nFlags, CPoint ptLogical)
{
    // Keeps a press near the last vertex of a selected service link from starting an action, since
    // that end belongs to the link's service call. Links that are not selected are ignored, and so
    // is the test in any state other than idle or ready.
    CODModel* pModel = GetModel();
    if (pModel == nullptr || !pModel->IsInteractive())
        return FALSE;
    if (m_state == stateIdle || m_state == stateReady) {
        const int nTolerance = GetTolerance() + 2;
        bool bOnLast = false;
        pModel->ForEach([&](CODComponent* pComp) {
            auto* pService = dynamic_cast<CZTLinkService*>(pComp);
            if (pService == nullptr || !IsSelected(pService))
                return true;
            const CPoint last = pService->GetVertex(pService->GetVertexCount() - 1);
            // The zone is a square around the vertex. With a kit tolerance of 4, nTolerance is 6:
            // for a vertex at (100, 50), a press at (106, 44) is caught and one at (107, 50) is
            // not.
            bOnLast = std::abs(last.x - ptLogical.x) <= nTolerance && std::abs(last.y - ptLogical.y) <= nTolerance;
            return !bOnLast;
        });
        if (bOnLast)
            return FALSE;
    }
    return CODController::OnButtonDownStartsAction(nFlags, ptLogical);
}

int CFlowwrightController::ChooseTrackedVertex(CODLinkComponent* pLink, CPoint ptLogical)
{
    // Backs up OnButtonDownStartsAction at the moment a vertex is picked: the kit's choice stands
    // unless it is a service link's last vertex, for which -1 means no vertex.
    const int nVertex = CODController::ChooseTrackedVertex(pLink, ptLogical);
    // A service link's end at its service call stays where the call is.
    if (dynamic_cast<CZTLinkService*>(pLink) != nullptr && nVertex == pLink->GetVertexCount() - 1)
        return -1;
    return nVertex;
}

// ---- tools ----

bool CFlowwrightController::BeginPlaceKind(UINT nCommand)
{
    CZTSymbol* pSymbol = NewSymbolFor(nCommand);
    if (pSymbol == nullptr)
        return false;
    // Until BeginPlaceSymbol takes it, the symbol belongs to this method, so a failed set-up has
    // to delete it.
    if (!pSymbol->CreateShape() || !pSymbol->InitSymbol()) {
        delete pSymbol;
        return false;
    }
    // The start symbol shows the name of its diagram from the moment it is being placed.
    if (auto* pStart = dynamic_cast<CZTSymStart*>(pSymbol))
        pStart->SetLabel(GetDiagramName());
    if (auto* pDecision = dynamic_cast<CZTSymDecision*>(pSymbol))
        pDecision->ApplyBranchColors();
    // Picking another tool ends the service-call tool. If the flag stayed set, the next link drawn
    // would be finished by FinishServiceCallTool at its first press.
    m_bServiceCallTool = false;
    BeginPlaceSymbol(pSymbol);
    return true;
}

bool CFlowwrightController::BeginDrawKind(UINT nCommand)
{
    // The four commands combine two link kinds with two line styles. ID_DRAW_TRANSITION_ORTHO, for
    // example, gives an orthogonal CZTLinkTransition, and ID_DRAW_SERVICE_LINK a straight
    // CZTLinkService. Any other command leaves pLink null and returns false.
    const bool bOrthogonal = nCommand == ID_DRAW_SERVICE_LINK_ORTHO || nCommand == ID_DRAW_TRANSITION_ORTHO;
    CZTLink* pLink = nullptr;
    if (nCommand == ID_DRAW_TRANSITION || nCommand == ID_DRAW_TRANSITION_ORTHO)
        pLink = NewLink<CZTLinkTransition>(bOrthogonal);
    else if (nCommand == ID_DRAW_SERVICE_LINK || nCommand == ID_DRAW_SERVICE_LINK_ORTHO)
        pLink = NewLink<CZTLinkService>(bOrthogonal);
    if (pLink == nullptr)
        return false;
    m_bServiceCallTool = false;
    BeginDrawLink(pLink);
    return true;
}

// Starts a service link that already carries its call as a child. The first press on a port then
// starts the link, and OnLButtonDown has FinishServiceCallTool place the call and end the link in
// the same click.
void CFlowwrightController::BeginServiceCallTool()
{
    CZTLinkService* pLink = NewLink<CZTLinkService>(false);
    CZTSymServiceCall* pCall = pLink != nullptr ? NewServiceCall() : nullptr;
    if (pCall == nullptr) {
        // pLink may be null here as well, and deleting null does nothing.
        delete pLink;
        return;
    }
    pLink->AppendChild(pCall);
    BeginDrawLink(pLink);
    m_bServiceCallTool = true;
}

void CFlowwrightController::FinishServiceCallTool(CPoint point)
{
    // Finds the call again among the children of the link being drawn. Nothing happens when there
    // is no such call, when it has no port or when the link has no vertex yet, and the tool then
    // stays active.
    auto* pLink = dynamic_cast<CZTLinkService*>(m_pNewLink.get());
    CZTSymServiceCall* pCall = nullptr;
    for (int i = 0; pLink != nullptr && i < pLink->GetChildCount(); ++i)
        if ((pCall = dynamic_cast<CZTSymServiceCall*>(pLink->GetChild(i))) != nullptr)
            break;
    if (pCall == nullptr || pCall->GetPortCount() == 0 || m_linkVertices.empty())
        return;
    // Cleared before the link is finished, so the tool serves for one call only.
    m_bServiceCallTool = false;
    CODPortComponent* pCallPort = pCall->GetPort(0);
    // The call to the right of the click: its left side 100 pixels on, its middle at the click's height.
    const CPoint to = ToLogical(CPoint(point.x + 100, point.y));
    const CRect bounds = pCall->GetBounds();
    // Moves the left edge to the target x and the vertical middle to the target y. A call with
    // left 0, top 0 and bottom 40 and a target of (300, 200) moves by 300 and 200 - 20 = 180.
    pCall->Translate(to.x - bounds.left, to.y - (bounds.top + bounds.bottom) / 2);
    OnComponentPlaced(pCall);
    // Snapping uses the top-left corner after OnComponentPlaced, and must come before the port
    // center is read for the end of the link; otherwise the line would end beside the port.
    if (m_pViewport->IsSnapToGrid()) {
        const CRect placed = pCall->GetBounds();
        const CPoint snapped = Snap(placed.TopLeft());
        pCall->Translate(snapped.x - placed.left, snapped.y - placed.top);
    }
    if (CFlowwrightModel* pModel = GetFlowwrightModel())
        pCall->CreateLabel(pModel->GetShowType(), pModel->GetShowUIDs(), pModel->GetShowLabels());
    // A port that refuses the link is passed as null, so the link ends at the port's position
    // without a connection.
    CODPortComponent* pEnd = Accept(pLink->GetHeadPort(), pCallPort) ? pCallPort : nullptr;
    FinishLink(pCallPort->GetCenter(), pEnd);
}

// Does in one step what the service-call tool does with a click: gives the one selected action a
// service link with a new call at its end. It returns false with the model unchanged when the
// selection is anything else, the diagram is read-only, or no port fits.
bool CFlowwrightController::AddServiceCallToAction()
{
    CFlowwrightModel* pModel = GetFlowwrightModel();
    auto* pAction = m_selection.size() == 1 ? dynamic_cast<CZTSymAction*>(m_selection.front()) : nullptr;
    if (pModel == nullptr || pAction == nullptr || pModel->IsReadOnly())
        return false;
    // The unique_ptr deletes the link on each early return below.
    std::unique_ptr<CZTLinkService> pLink(NewLink<CZTLinkService>(false));
    if (!pLink)
        return false;
    CODPortComponent* pFrom = nullptr;
    // Takes the first port of the action that agrees to be the tail of the link; the loop below
    // does the same for the head at the call.
    for (int i = 0; i < pAction->GetPortCount() && pFrom == nullptr; ++i)
        if (Accept(pLink->GetTailPort(), pAction->GetPort(i)))
            pFrom = pAction->GetPort(i);
    CZTSymServiceCall* pCall = pFrom != nullptr ? NewServiceCall() : nullptr;
    if (pCall == nullptr)
        return false;
    // From here the call hangs on the link as its child, which is why no later return deletes it
    // separately.
    pLink->AppendChild(pCall);
    CODPortComponent* pTo = nullptr;
    for (int i = 0; i < pCall->GetPortCount() && pTo == nullptr; ++i)
        if (Accept(pLink->GetHeadPort(), pCall->GetPort(i)))
            pTo = pCall->GetPort(i);
    if (pTo == nullptr)
        return false;
    // 200 units to the right of the action's port, at its height.
    const CPoint target(pFrom->GetCenter().x + 200, pFrom->GetCenter().y);
    // Moves the call so that its chosen port, not its corner, lands on the target. With the
    // action's port at (100, 80) the target is (300, 80); a call port at (10, 20) then gives a
    // move of 290 and 60.
    pCall->Translate(target.x - pTo->GetCenter().x, target.y - pTo->GetCenter().y);
    OnComponentPlaced(pCall);
    if (m_pViewport->IsSnapToGrid()) {
        const CRect placed = pCall->GetBounds();
        const CPoint snapped = Snap(placed.TopLeft());
        pCall->Translate(snapped.x - placed.left, snapped.y - placed.top);
    }
    pCall->CreateLabel(pModel->GetShowType(), pModel->GetShowUIDs(), pModel->GetShowLabels());
    // Set after snapping, since that may have moved the call's port away from the target point.
    pLink->SetVertices({pFrom->GetCenter(), pTo->GetCenter()});
    CZTLinkService* pRaw = pLink.release();
    // InsertLink gets the raw pointer, so ownership is released first. When it fails the link is
    // still this method's to delete.
    if (!InsertLink(pRaw, pFrom, pTo)) {
        delete pRaw;
        return false;
    }
    Invalidate();
    return true;
}

// ---- mouse and keys ----

void CFlowwrightController::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The kit goes first because it decides whether the press starts a link. One vertex in the
    // drawing state means that this press, or an earlier one without a further vertex, started it.
    CODController::OnLButtonDown(nFlags, point);
    // The service-call tool: the press that started the link at a port ends it at a new call.
    if (m_bServiceCallTool && m_state == stateDrawingLink && m_linkVertices.size() == 1)
        FinishServiceCallTool(point);
}

void CFlowwrightController::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The state and the tracked link are read before the kit handles the release, as that call may
    // end the drag and change both.
    const bool bMovingLink = m_state == stateMovingEnd || m_state == stateMovingVertex;
    CODLinkComponent* pTracked = m_pTracked;
    CODController::OnLButtonUp(nFlags, point);
    if (bMovingLink && pTracked != nullptr)
        if (auto* pLink = dynamic_cast<CZTLink*>(pTracked)) {
            // Moving an end or a vertex changes the line, so the marker is placed anew and the
            // link redrawn.
            pLink->PlaceBOProbeMarker();
            if (CODModel* pModel = GetModel())
                pModel->UpdateComponent(pLink);
        }
}

void CFlowwrightController::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // While a link is being drawn a double-click belongs to the kit's drawing tool and must not
    // open properties.
    if (m_state == stateDrawingLink) {
        CODController::OnLButtonDblClk(nFlags, point);
        return;
    }
    const CPoint lp = ToLogical(point);
    CFlowwrightViewport* pViewport = GetFlowwrightViewport();
    CODComponent* pHit = pViewport != nullptr ? pViewport->ComponentAt(lp) : HitTest(lp);
    // A service link and its call count as one component in the hit test. If the point lies on the
    // call itself, within 4 units, the call's properties are wanted and not the link's.
    if (auto* pService = dynamic_cast<CZTLinkService*>(pHit))
        if (CZTSymServiceCall* pCall = pService->GetTargetServiceCall(); pCall != nullptr && pCall->HitTest(lp, 4))
            pHit = pCall;
    if (pHit == nullptr)
        return;
    // A free text is left to the kit's own double-click handling; everything else goes to the
    // property dialog.
    if (dynamic_cast<CODTextComponent*>(pHit) != nullptr) {
        CODController::OnLButtonDblClk(nFlags, point);
        return;
    }
    ShowComponentProperties(pHit, true);
}

// The component under the pointer selects the menu and its extra entries, while the selection
// decides whether the entries that work on it are enabled. Empty space gets the diagram menu
// instead.
void CFlowwrightController::OnRButtonUp(UINT /*nFlags*/, CPoint point)
{
    const CPoint lp = ToLogical(point);
    CFlowwrightViewport* pViewport = GetFlowwrightViewport();
    CODComponent* pHit = pViewport != nullptr ? pViewport->ComponentAt(lp) : HitTest(lp);
    CFlowwrightDiagramResources resources;
    CMenu menu;
    CMenu* pPopup = nullptr;
    if (pHit != nullptr) {
        if (!menu.LoadMenu(IDR_COMPONENT_MENU) || (pPopup = menu.GetSubMenu(0)) == nullptr)
            return;
        // OnProperties acts on the selection and not on the component hit, so the entry is grayed
        // unless exactly one symbol or link is selected.
        if (!IsOneItemSelected())
            pPopup->EnableMenuItem(ID_PROPERTIES, MF_BYCOMMAND | MF_GRAYED);
        // A hit may land on a part of a group, so the extra entries follow the top-level
        // component.
        CODComponent* pTop = pHit->GetTopLevel();
        if (IsSubDiagramKind(pTop)) {
            pPopup->AppendMenu(MF_SEPARATOR);
            pPopup->AppendMenu(MF_STRING, ID_OPEN_SUBDIAGRAM, FlowwrightDiagramString(IDS_MENU_OPEN_DIAGRAM));
        } else if (dynamic_cast<CZTSymAction*>(pTop) != nullptr) {
            pPopup->AppendMenu(MF_SEPARATOR);
            pPopup->AppendMenu(MF_STRING | (IsOneItemSelected() ? 0 : MF_GRAYED), ID_ADD_SERVICE_CALL,
                               FlowwrightDiagramString(IDS_MENU_ADD_SERVICE_CALL));
        } else if (auto* pLink = dynamic_cast<CZTLink*>(pTop)) {
            pPopup->AppendMenu(MF_SEPARATOR);
            pPopup->AppendMenu(MF_STRING | (pLink->IsOrthogonal() ? MF_CHECKED : 0), ID_TOGGLE_ORTHOGONAL,
                               FlowwrightDiagramString(IDS_MENU_ORTHOGONAL));
        }
    } else {
        if (!menu.LoadMenu(IDR_DIAGRAM_MENU) || (pPopup = menu.GetSubMenu(0)) == nullptr)
            return;
        // The two listing entries appear only when the host reports developer mode.
        if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost(); pHost != nullptr && pHost->IsDeveloperMode()) {
            pPopup->AppendMenu(MF_SEPARATOR);
            pPopup->AppendMenu(MF_STRING, ID_LIST_PARTS, FlowwrightDiagramString(IDS_MENU_LIST_PARTS));
            pPopup->AppendMenu(MF_STRING, ID_LIST_ALL, FlowwrightDiagramString(IDS_MENU_LIST_ALL));
        }
    }
    CPoint screen = m_pViewport->LPtoDP(lp);
    m_pViewport->ClientToScreen(&screen);
    // The viewport is the owner of the menu, so the chosen command is sent there first.
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, m_pViewport);
}

void CFlowwrightController::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Escape while drawing goes back one vertex at a time. With three vertices two presses remove
    // two of them; a third press finds one left and lets the kit handle the key, which also ends
    // the service-call tool.
    if (nChar == VK_ESCAPE && m_state == stateDrawingLink) {
        if (m_linkVertices.size() >= 2) {
            // The last vertex goes; the link being drawn stays.
            m_linkVertices.pop_back();
            Invalidate();
            return;
        }
        m_bServiceCallTool = false;
    }
    CODController::OnKeyDown(nChar, nRepCnt, nFlags);
}

// ---- selection and the node-property dialog ----

void CFlowwrightController::OnSelectionChange()
{
    // The view is told by a posted message, so it reacts after the current mouse or key handling
    // is over and sees the settled selection. A parent without a window is skipped.
    CODController::OnSelectionChange();
    if (m_pViewport != nullptr)
        if (CWnd* pView = m_pViewport->GetParent(); pView != nullptr && pView->m_hWnd != nullptr)
            pView->PostMessage(kSelectionChangedMessage);
}

bool CFlowwrightController::ShowComponentProperties(CODComponent* pComp, bool bActivate)
{
    // Free texts, groups and null have no node properties and return false. A missing host does
    // not change the result: true only means that the component is of the right kind.
    if (!IsZTSymbolOrLink(pComp))
        return false;
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->ShowComponentProperties(pComp, bActivate, this);
    // The focus goes to the canvas after the dialog is shown, so keys keep reaching the diagram.
    if (m_pViewport != nullptr && m_pViewport->GetCanvas() != nullptr)
        m_pViewport->GetCanvas()->setFocus();
    return true;
}

// Makes the dialog follow the selection without activating it. A selected service link is shown as
// its service call when it has one; with no selection, or with several components, the dialog is
// cleared by passing null.
void CFlowwrightController::UpdatePropertyDialog()
{
    CODComponent* pShown = nullptr;
    if (IsOneItemSelected()) {
        pShown = m_selection.front();
        if (auto* pService = dynamic_cast<CZTLinkService*>(pShown))
            if (CZTSymServiceCall* pCall = pService->GetTargetServiceCall())
                pShown = pCall;
    }
    if (pShown != nullptr) {
        ShowComponentProperties(pShown, false);
        return;
    }
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->ShowNodeProperty(nullptr);
}

void CFlowwrightController::SelectComponent(CODComponent* pComp, bool bActivate)
{
    if (pComp == nullptr)
        return;
    // The old selection is emptied first, so that pComp ends up as the only selected component.
    m_selection.clear();
    Select(pComp);
    if (m_pViewport != nullptr)
        m_pViewport->EnsureVisible(pComp->GetBounds());
    if (CODModel* pModel = GetModel())
        pModel->Redraw();
    ShowComponentProperties(pComp, bActivate);
}

// ---- undo, redo and paste ----

void CFlowwrightController::FixUp(CODCommand* pCommand, bool bUndo)
{
    if (pCommand == nullptr)
        return;
    const int nType = pCommand->GetTypeCode();
    const bool bKeeping = dynamic_cast<CFlowwrightDeleteCommand*>(pCommand) != nullptr;
    ForEachInSet(pCommand->GetComponents(), [&](CODComponent* pComp) {
        // A moved port changes one link, whose marker has to follow. The port's owner leads to
        // that link, and nothing else in this method applies to port moves.
        if (nType == CODCommand::movePort) {
            if (auto* pPort = dynamic_cast<CODPortComponent*>(pComp))
                if (auto* pLink = dynamic_cast<CZTLink*>(pPort->GetOwner())) {
                    pLink->PlaceBOProbeMarker();
                    if (CODModel* pModel = GetModel())
                        pModel->UpdateComponent(pLink);
                }
            return true;
        }
        auto* pSymbol = dynamic_cast<CZTSymbol*>(pComp);
        if (pSymbol == nullptr || (nType != CODCommand::insert && nType != CODCommand::remove))
            return true;
        // Leaving the diagram: undone insertion, redone deletion.
        const bool bLeaving = (nType == CODCommand::insert) == bUndo;
        if (IsSubDiagramKind(pSymbol)) {
            // The keeping deletion takes its diagrams out and back itself.
            if (nType == CODCommand::insert)
                bLeaving ? PrepareRemoval(pSymbol, true) : RegisterSubDiagram(pSymbol);
            else if (!bKeeping)
                bLeaving ? PrepareRemoval(pSymbol, true) : RegisterSubDiagram(pSymbol);
            return true;
        }
        // Other symbols own no diagram, so only their links change their look.
        if (bLeaving)
            pSymbol->ShowLinksDisconnected();
        else
            pSymbol->RefreshLinkColors();
        return true;
    });
}

// Undoes the typing when a text edit is active, and otherwise the last model command together with
// its fix-ups. True means that something was handled.
bool CFlowwrightController::UndoWithFixups()
{
    if (CEdit* pEdit = GetTextEdit()) {
        // Returns true even when the edit has nothing to undo, so the key never falls through to
        // the diagram while the user is typing.
        if (GetState() == stateEditingText) {
            // Only the typing in the edit is undone.
            if (pEdit->CanUndo())
                pEdit->Undo();
            return true;
        }
        // The edit is closed before the undo command is fetched, because ending it can add a
        // command of its own that should then be the one undone.
        EndTextEdit(TRUE);
    }
    CODModel* pModel = GetModel();
    CODCommand* pCommand = pModel != nullptr ? pModel->GetUndoCommand() : nullptr;
    if (pCommand == nullptr)
        return false;
    // FixUp reads the command after Undo has returned. The extra reference keeps it alive until
    // then, whatever the model does with its stacks.
    pCommand->AddRef();
    const bool bDone = Undo() != FALSE;
    if (bDone)
        FixUp(pCommand, true);
    pCommand->Release();
    return bDone;
}

// The same steps as UndoWithFixups without the text-edit part. The command must be fetched before
// Redo, since afterwards GetRedoCommand names the next one.
bool CFlowwrightController::RedoWithFixups()
{
    CODModel* pModel = GetModel();
    CODCommand* pCommand = pModel != nullptr ? pModel->GetRedoCommand() : nullptr;
    if (pCommand == nullptr)
        return false;
    pCommand->AddRef();
    const bool bDone = Redo() != FALSE;
    if (bDone)
        FixUp(pCommand, false);
    pCommand->Release();
    return bDone;
}

// Reads a transfer payload and accepts it whole or not at all. On success nRefusal is 0 and the
// caller owns the components; on refusal nRefusal holds a string ID for the message and the
// returned set is empty, so there is nothing to free.
CODComponentSet CFlowwrightController::CheckPayload(const BYTE* pData, size_t nSize, UINT& nRefusal)
{
    nRefusal = 0;
    CODComponentSet set = ReadPayload(pData, nSize);
    if (set.empty()) {
        nRefusal = IDS_PAYLOAD_REFUSED;
        return set;
    }
    // Only what a diagram of the template is made of: its symbols and
    // links, free texts, and groups of them; a service call only inside its link.
    bool bSound = true;
    std::function<bool(CODComponent*, bool)> check = [&](CODComponent* pComp, bool bTop) {
        if (pComp->IsGroup()) {
            // Members of a group are checked as top-level ones, so a service call lying loose in a
            // group is refused like one outside it.
            for (int i = 0; i < pComp->GetChildCount(); ++i)
                if (!check(pComp->GetChild(i), true))
                    return false;
            return true;
        }
        // A label belongs to its symbol, so one that arrives on its own is refused; a free text
        // passes.
        if (auto* pText = dynamic_cast<CODTextComponent*>(pComp))
            return !pText->IsLabel();
        if (dynamic_cast<CZTSymServiceCall*>(pComp) != nullptr)
            return !bTop;
        if (auto* pService = dynamic_cast<CZTLinkService*>(pComp)) {
            int nCalls = 0;
            for (int i = 0; i < pService->GetChildCount(); ++i)
                if (dynamic_cast<CZTSymServiceCall*>(pService->GetChild(i)) != nullptr)
                    ++nCalls;
            // A service link may come with no call or with one. Two calls on one link make the
            // payload refused.
            return nCalls <= 1;
        }
        return IsZTSymbolOrLink(pComp);
    };
    // After the first failure the remaining components are not checked, as the whole set is
    // dropped anyway.
    for (CODComponent* pComp : set)
        bSound = bSound && check(pComp, true);
    if (!bSound) {
        for (CODComponent* pComp : set)
            delete pComp;
        set.clear();
        nRefusal = IDS_PAYLOAD_REFUSED;
    }
    return set;
}

namespace {

// The kit's transfer payload on a data object (empty when there is none).
std::vector<BYTE> PayloadBytes(COleDataObject* pData, UINT nFormat = CODController::GetClipboardFormat())
{
    // Copies the bytes out of the global memory block, so callers need not care about locks or
    // handles. A missing format, a null object and a failed lock all give an empty vector.
    const auto fmt = static_cast<CLIPFORMAT>(nFormat);
    std::vector<BYTE> bytes;
    if (pData == nullptr || !pData->IsDataAvailable(fmt))
        return bytes;
    HGLOBAL h = pData->GetGlobalData(fmt);
    if (h == nullptr)
        return bytes;
    if (const void* p = GlobalLock(h)) {
        const auto* pBytes = static_cast<const BYTE*>(p);
        // GlobalSize may be larger than the size first asked for, so the vector can end with extra
        // bytes.
        bytes.assign(pBytes, pBytes + GlobalSize(h));
        GlobalUnlock(h);
    }
    GlobalFree(h);
    return bytes;
}

} // namespace

// Tests the clipboard content before the kit pastes it. The components read for the test are only
// a sample: they are deleted again, and Paste reads the clipboard a second time to make the ones
// that stay.
bool CFlowwrightController::PasteChecked()
{
    CODModel* pModel = GetModel();
    if (pModel == nullptr || pModel->IsReadOnly())
        return false;
    COleDataObject data;
    if (!data.AttachClipboard())
        return false;
    const std::vector<BYTE> bytes = PayloadBytes(&data);
    if (bytes.empty())
        return false;
    UINT nRefusal = 0;
    CODComponentSet set = CheckPayload(bytes.data(), bytes.size(), nRefusal);
    // A refused set is already empty, so no deletion is needed on this return.
    if (nRefusal != 0) {
        AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, "%s", FlowwrightDiagramString(nRefusal).GetString());
        return false;
    }
    const bool bBreak =
        std::any_of(set.begin(), set.end(), [](CODComponent* p) { return dynamic_cast<CZTSymBreak*>(p) != nullptr; });
    for (CODComponent* pComp : set)
        delete pComp;
    // A break symbol has meaning only in an iterator's diagram, the same rule OnUpdatePlaceBreak
    // applies to the placing command.
    if (bBreak && !IsIteratorDiagram()) {
        AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, "%s", FlowwrightDiagramString(IDS_BREAK_REFUSED).GetString());
        return false;
    }
    return Paste() != FALSE;
}

UINT CFlowwrightController::GetDragFormat()
{
    // Registered once, on first use. Windows returns the same number for the same name everywhere
    // in a session, so two running instances agree on the format.
    static const UINT fmt = RegisterClipboardFormat("Flowwright Diagram Drag");
    return fmt;
}

// Puts a header in front of the kit's payload: magic, version, then the x and y of the point where
// the drag began. CheckDragPayload must read the fields in the same order and byte order, so a
// change in layout needs a new version.
std::vector<BYTE> CFlowwrightController::MakeDragPayload(CPoint origin, const CODComponentSet& set)
{
    const std::vector<BYTE> components = MakePayload(set);
    std::vector<BYTE> bytes(kDragHeaderBytes);
    // Negative coordinates pass through DWORD unchanged in their bits: -1 is stored as four bytes
    // FF and becomes -1 again when read back as LONG.
    const DWORD header[4] = {kDragMagic, kDragVersion, static_cast<DWORD>(origin.x), static_cast<DWORD>(origin.y)};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[static_cast<size_t>(i * 4 + b)] = static_cast<BYTE>((header[i] >> (8 * b)) & 0xFF);
    bytes.insert(bytes.end(), components.begin(), components.end());
    return bytes;
}

CODComponentSet CFlowwrightController::CheckDragPayload(const BYTE* pData, size_t nSize, CPoint& origin, UINT& nRefusal)
{
    // Refusal is assumed from the start, so each early return below already reports it.
    // CheckPayload sets the value anew once the header has passed.
    nRefusal = IDS_PAYLOAD_REFUSED;
    // A header with nothing after it is refused too, as it carries no components.
    if (pData == nullptr || nSize <= kDragHeaderBytes)
        return {};
    DWORD header[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            header[i] |= static_cast<DWORD>(pData[i * 4 + b]) << (8 * b);
    const auto x = static_cast<LONG>(header[2]);
    const auto y = static_cast<LONG>(header[3]);
    // The bound keeps the later subtraction of the origin from the drop point far from overflowing
    // for ordinary drop points.
    constexpr LONG kLimit = 100000000;
    if (header[0] != kDragMagic || header[1] != kDragVersion || x < -kLimit || x > kLimit || y < -kLimit || y > kLimit)
        return {};
    // origin is written only once the header is accepted; on a header refusal the caller's value
    // stays as it was.
    origin = CPoint(x, y);
    return CheckPayload(pData + kDragHeaderBytes, nSize - kDragHeaderBytes, nRefusal);
}

// Offers the selection in two formats and waits for the drop to end. The drag format carries the
// origin and is what OnDrop looks for first; the plain one is the kit's own payload, for targets
// that know only that.
BOOL CFlowwrightController::OnStartDragSelection(CPoint /*ptLogical*/)
{
    CODModel* pModel = GetModel();
    CODComponentSet set = SelectionForEdit();
    if (pModel == nullptr || set.empty())
        return FALSE;
    // The press that began the drag is its origin: the drop keeps the
    // components where they were from it.
    const std::vector<BYTE> drag = MakeDragPayload(m_ptDown, set);
    const std::vector<BYTE> plain = MakePayload(set);
    COleDataSource source;
    for (const auto& [fmt, bytes] :
         {std::make_pair(GetDragFormat(), &drag), std::make_pair(GetClipboardFormat(), &plain)}) {
        // If memory runs out for one format the drag goes on with the other.
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes->size());
        if (h == nullptr)
            continue;
        std::memcpy(GlobalLock(h), bytes->data(), bytes->size());
        GlobalUnlock(h);
        // The data source takes over the handle, so it is not freed here.
        source.CacheGlobalData(static_cast<CLIPFORMAT>(fmt), h);
    }
    const State saved = m_state;
    // DoDragDrop does not return until the drag is over, and OnDragOver and OnDrop of this
    // controller can run meanwhile. This state tells them that the data comes from their own
    // diagram.
    m_state = stateDraggingOut;
    const DROPEFFECT effect = source.DoDragDrop(DROPEFFECT_MOVE | DROPEFFECT_SCROLL);
    // The state is put back before DeleteComponents, so the deletion does not run as if a drag
    // were still going on.
    m_state = saved == stateDraggingOut ? stateIdle : saved;
    if ((effect & DROPEFFECT_MOVE) != 0) {
        // Another diagram took them: the originals go (with the question
        // about sub-diagrams).
        CODComponentSet gone = SelectionForEdit();
        // If the user answers no to the question about sub-diagrams, the originals and the
        // selection stay.
        if (DeleteComponents(gone))
            ClearSelection();
    }
    m_state = stateIdle;
    return TRUE;
}

// Accepts the drag format as a move unless this diagram is the source or is read-only. All other
// data is left to the kit to judge.
DROPEFFECT CFlowwrightController::OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    CODModel* pModel = GetModel();
    if (pModel != nullptr && !pModel->IsReadOnly() && m_state != stateDraggingOut && pDataObject != nullptr &&
        pDataObject->IsDataAvailable(static_cast<CLIPFORMAT>(GetDragFormat())))
        return DROPEFFECT_MOVE;
    return CODController::OnDragOver(pDataObject, dwKeyState, point);
}

BOOL CFlowwrightController::OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point)
{
    CODModel* pModel = GetModel();
    if (pModel == nullptr || pModel->IsReadOnly() || m_state == stateDraggingOut)
        return FALSE;
    // The drag format is tried first, since it alone tells where the drag began; the plain payload
    // is the fallback below.
    const std::vector<BYTE> drag = PayloadBytes(pDataObject, GetDragFormat());
    if (!drag.empty()) {
        CPoint origin;
        UINT nRefusal = 0;
        CODComponentSet set = CheckDragPayload(drag.data(), drag.size(), origin, nRefusal);
        if (nRefusal != 0) {
            AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, "%s", FlowwrightDiagramString(nRefusal).GetString());
            return FALSE;
        }
        // The point the drag began at lands at the drop point.
        const CPoint to = ToLogical(point);
        // Each component moves by the same offset, so their layout is kept. An origin of (100,
        // 100) dropped at (250, 130) shifts everything by 150 and 30.
        CSize offset(to.x - origin.x, to.y - origin.y);
        if (m_pViewport->IsSnapToGrid()) {
            // front() is valid because an accepted payload is never empty.
            CRect bounds = set.front()->GetBounds();
            for (CODComponent* pComp : set) {
                const CRect r = pComp->GetBounds();
                bounds.UnionRect(&bounds, &r);
            }
            const CPoint snapped = Snap(CPoint(bounds.left + offset.cx, bounds.top + offset.cy));
            // The corner of the common bounds is snapped, not each component, so distances inside
            // the set survive. With bounds.left 103 and an offset of 50 the corner would be at
            // 153; if Snap gives 150, the offset becomes 47.
            offset = CSize(snapped.x - bounds.left, snapped.y - bounds.top);
        }
        for (CODComponent* pComp : set)
            pComp->Translate(offset.cx, offset.cy);
        // New IDs are given before insertion, because the payload still carries those of the
        // originals.
        pModel->AssignNewIDs(set);
        if (!InsertComponents(set)) {
            // A failed insertion leaves the components with this method, which has to delete them.
            for (CODComponent* pComp : set)
                delete pComp;
            return FALSE;
        }
        // The dropped components become the selection, so the user can go on moving them.
        m_selection = set;
        for (CODComponent* pComp : set)
            OnComponentPlaced(pComp);
        OnSelectionChange();
        Invalidate();
        return TRUE;
    }
    // The plain payload is read here only to be checked; the kit reads it again in its own OnDrop.
    // The test components are therefore deleted whatever the result.
    const std::vector<BYTE> bytes = PayloadBytes(pDataObject);
    UINT nRefusal = 0;
    CODComponentSet set = CheckPayload(bytes.data(), bytes.size(), nRefusal);
    for (CODComponent* pComp : set)
        delete pComp;
    if (nRefusal != 0) {
        // Data without a plain payload is turned down quietly; the message is for a payload that
        // was there and failed the check.
        if (!bytes.empty())
            AfxMessageBoxF(MB_OK | MB_ICONEXCLAMATION, "%s", FlowwrightDiagramString(nRefusal).GetString());
        return FALSE;
    }
    return CODController::OnDrop(pDataObject, dropEffect, point);
}

// ---- commands ----

BEGIN_MESSAGE_MAP(CFlowwrightController, CODController)
    ON_COMMAND_RANGE(ID_PLACE_SUBDIAGRAM, ID_DRAW_TRANSITION, OnPlaceCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLACE_SUBDIAGRAM, ID_DRAW_TRANSITION, OnUpdatePlaceCommand)
    ON_COMMAND_RANGE(ID_PLACE_START, ID_PLACE_ACTION, OnPlaceCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PLACE_START, ID_PLACE_ACTION, OnUpdatePlaceCommand)
    ON_COMMAND(ID_PLACE_DECISION, OnPlaceDecision)
    ON_COMMAND(ID_PLACE_SPLIT, OnPlaceSplit)
    ON_COMMAND(ID_PLACE_JOIN, OnPlaceJoin)
    ON_UPDATE_COMMAND_UI(ID_PLACE_DECISION, OnUpdatePlaceSimple)
    ON_UPDATE_COMMAND_UI(ID_PLACE_SPLIT, OnUpdatePlaceSimple)
    ON_UPDATE_COMMAND_UI(ID_PLACE_JOIN, OnUpdatePlaceSimple)
    ON_COMMAND(ID_PLACE_BREAK, OnPlaceBreak)
    ON_UPDATE_COMMAND_UI(ID_PLACE_BREAK, OnUpdatePlaceBreak)
    ON_COMMAND(ID_DRAW_SERVICE_LINK_ORTHO, OnDrawServiceOrtho)
    ON_COMMAND(ID_DRAW_TRANSITION_ORTHO, OnDrawTransitionOrtho)
    ON_COMMAND(ID_ADD_SERVICE_CALL, OnAddServiceCall)
    ON_COMMAND(ID_PROPERTIES, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_PROPERTIES, OnUpdateProperties)
    ON_COMMAND(ID_TOGGLE_ORTHOGONAL, OnToggleOrthogonal)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPasteChecked)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndoFixups)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedoFixups)
    ON_COMMAND(ID_TEXT_DUMP, OnTextDump)
    ON_COMMAND(ID_FIND_UID, OnFindUID)
    ON_COMMAND(ID_FIND, OnFind)
    ON_COMMAND(ID_REPLACE, OnReplace)
    ON_UPDATE_COMMAND_UI(ID_REPLACE, OnUpdateReplace)
    ON_COMMAND(ID_SHOW_TYPE, OnShowType)
    ON_COMMAND(ID_SHOW_UIDS, OnShowUIDs)
    ON_COMMAND(ID_SHOW_LABELS, OnShowLabels)
    ON_UPDATE_COMMAND_UI(ID_SHOW_TYPE, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI(ID_SHOW_UIDS, OnUpdateDisplaySwitch)
    ON_UPDATE_COMMAND_UI(ID_SHOW_LABELS, OnUpdateDisplaySwitch)
    ON_COMMAND(ID_READ_ONLY, OnReadOnly)
    ON_UPDATE_COMMAND_UI(ID_READ_ONLY, OnUpdateReadOnly)
    ON_COMMAND(ID_TEXT_PROPERTIES, OnTextProperties)
    ON_UPDATE_COMMAND_UI(ID_TEXT_PROPERTIES, OnUpdateTextProperties)
    ON_COMMAND(ID_DIAGRAM_SIZE, OnDiagramSize)
    ON_COMMAND(ID_OPEN_PARENT, OnOpenParent)
    ON_COMMAND(ID_OPEN_SUBDIAGRAM, OnOpenSubDiagram)
    ON_COMMAND(ID_SCENARIO_DEFINITION, OnScenarioDefinition)
    ON_COMMAND(ID_TEMPLATE_DEFINITIONS, OnTemplateDefinitions)
    ON_COMMAND(ID_LIST_ALL, OnListAll)
    ON_COMMAND(ID_LIST_PARTS, OnListParts)
    ON_COMMAND(ID_OD_GROUP, OnGroupModifying)
    ON_COMMAND(ID_OD_UNGROUP, OnUngroupModifying)
    ON_COMMAND(ID_OD_BRING_TO_FRONT, OnFrontModifying)
END_MESSAGE_MAP()

void CFlowwrightController::OnPlaceCommand(UINT nID)
{
    // Serves two command ranges of the message map, so it has to sort out links and the
    // service-call tool first. An ID that names no symbol reaches BeginPlaceKind, which returns
    // false and starts nothing.
    if (nID == ID_SERVICE_CALL_TOOL)
        BeginServiceCallTool();
    else if (nID == ID_DRAW_SERVICE_LINK || nID == ID_DRAW_TRANSITION)
        BeginDrawKind(nID);
    else
        BeginPlaceKind(nID);
}

void CFlowwrightController::OnUpdatePlaceCommand(CCmdUI* pCmdUI)
{
    // The tools stay disabled without a model and in a read-only diagram.
    CODModel* pModel = GetModel();
    pCmdUI->Enable(pModel != nullptr && !pModel->IsReadOnly());
}

void CFlowwrightController::OnPlaceDecision()
{
    BeginPlaceKind(ID_PLACE_DECISION);
}

void CFlowwrightController::OnPlaceSplit()
{
    BeginPlaceKind(ID_PLACE_SPLIT);
}

void CFlowwrightController::OnPlaceJoin()
{
    BeginPlaceKind(ID_PLACE_JOIN);
}

void CFlowwrightController::OnUpdatePlaceSimple(CCmdUI* pCmdUI)
{
    OnUpdatePlaceCommand(pCmdUI);
}

void CFlowwrightController::OnPlaceBreak()
{
    BeginPlaceKind(ID_PLACE_BREAK);
}

void CFlowwrightController::OnUpdatePlaceBreak(CCmdUI* pCmdUI)
{
    CODModel* pModel = GetModel();
    // Adds the iterator rule to the usual read-only test, so a break cannot be picked in any other
    // diagram.
    pCmdUI->Enable(pModel != nullptr && !pModel->IsReadOnly() && IsIteratorDiagram());
}

void CFlowwrightController::OnDrawServiceOrtho()
{
    BeginDrawKind(ID_DRAW_SERVICE_LINK_ORTHO);
}

void CFlowwrightController::OnDrawTransitionOrtho()
{
    BeginDrawKind(ID_DRAW_TRANSITION_ORTHO);
}

void CFlowwrightController::OnAddServiceCall()
{
    AddServiceCallToAction();
}

void CFlowwrightController::OnProperties()
{
    if (m_selection.size() != 1)
        return;
    CODComponent* pComp = m_selection.front();
    // A service link stands for its call here, as in UpdatePropertyDialog, so the menu and the
    // selection show the same component.
    if (auto* pService = dynamic_cast<CZTLinkService*>(pComp))
        if (CZTSymServiceCall* pCall = pService->GetTargetServiceCall())
            pComp = pCall;
    // A selected free text or group gets this far, but ShowComponentProperties turns it away.
    ShowComponentProperties(pComp, true);
}

void CFlowwrightController::OnUpdateProperties(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsOneItemSelected());
}

void CFlowwrightController::OnToggleOrthogonal()
{
    // Works on the selected link, not on the one under the pointer, and does nothing unless
    // exactly one link is selected.
    auto* pLink = m_selection.size() == 1 ? dynamic_cast<CZTLink*>(m_selection.front()) : nullptr;
    CODModel* pModel = GetModel();
    if (pLink == nullptr || pModel == nullptr)
        return;
    pLink->SetOrthogonal(pLink->IsOrthogonal() ? FALSE : TRUE);
    // The new line runs differently, so the marker is placed again before the link is redrawn.
    pLink->PlaceBOProbeMarker();
    pModel->UpdateComponent(pLink);
    pModel->SetModified(TRUE);
}

void CFlowwrightController::OnEditPasteChecked()
{
    PasteChecked();
}

void CFlowwrightController::OnEditUndoFixups()
{
    UndoWithFixups();
}

void CFlowwrightController::OnEditRedoFixups()
{
    RedoWithFixups();
}

void CFlowwrightController::OnGroupModifying()
{
    // The document is marked as modified only when the kit reports that it grouped something; the
    // two handlers below follow the same rule.
    if (GroupSelection())
        SetModified(true);
}

void CFlowwrightController::OnUngroupModifying()
{
    if (UngroupSelection())
        SetModified(true);
}

void CFlowwrightController::OnFrontModifying()
{
    if (BringToFront())
        SetModified(true);
}

} // namespace flowwright
