// The diagram document: opened from and stored into the template document.
#include <flowwrightdiagram/cflowwrightdoc.h>

#include "diagram_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include "flowwrightdiagramres.h"
#include <flowwrightmodel/cztlink.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/czttemplatedom.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/carchive.h>
#include <afx/ccmdtarget.h>
#include <afx/cview.h>
#include <afx/winmsg.h>
#include <diagramkit/odcontroller.h>
#include <utils/afxmessageboxf.h>

namespace flowwright {
namespace {

// Null is a possible result, and each caller in this file tests for it before using the host.
CFlowwrightDiagramHost* Host()
{
    return GetFlowwrightDiagramHost();
}

void SetStatus(const CString& strText)
{
    if (CFlowwrightDiagramHost* pHost = Host())
        pHost->SetStatusText(strText);
}

// The resource text serves as the format, with strInsert as its one string argument. GetString()
// is needed because a CString object can't go through a variable argument list.
CString Formatted(UINT nId, const CString& strInsert)
{
    CString strText;
    strText.Format(FlowwrightDiagramString(nId).GetString(), strInsert.GetString());
    return strText;
}

// Every connected, probed link that has a probe property, in walk order
// (into groups); the callback stops the walk by returning false.
void ForEachProbe(CFlowwrightModel& model, const std::function<bool(CGUIProperty&)>& fn)
{
    // In this walk true means go on. Links that are unconnected, unprobed or without a probe
    // property answer true without fn being called, so only fn can end the walk early.
    model.ForEachZT([&](CODComponent* pComp, IZTComponent*) {
        auto* pLink = dynamic_cast<CZTLink*>(pComp);
        if (pLink == nullptr || !pLink->IsConnected() || !pLink->HasBOProbe())
            return true;
        CGUIProperty* pProperty = pLink->GetBOProbeProperty();
        return pProperty == nullptr || fn(*pProperty);
    });
}

// Resizing first makes the target exactly as long as the source: surplus old entries are dropped,
// and an empty source empties the target.
void CopyValues(CGUIPropertyValueArray& to, const CGUIPropertyValueArray& from)
{
    to.SetSize(from.GetSize());
    for (INT_PTR i = 0; i < from.GetSize(); ++i)
        to[i] = from[i];
}

} // namespace

IMPLEMENT_DYNCREATE(CFlowwrightDoc, CDocument)

BEGIN_MESSAGE_MAP(CFlowwrightDoc, CDocument)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
END_MESSAGE_MAP()

CFlowwrightDoc::CFlowwrightDoc()
{
    m_model.SetDocument(this);
}

CFlowwrightDoc::~CFlowwrightDoc()
{
    // A destructor's body runs before the members are destroyed, so the model has let go of the
    // document by the time its own destructor runs.
    m_model.SetDocument(nullptr);
}

// Starts from OnNewDocument instead of the base OnOpenDocument, so no file is read and Serialize
// plays no part: the content comes from the template document. OnNewDocument also runs
// DeleteContents, which empties the model before the load.
BOOL CFlowwrightDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    // The framework hands over a full name: the diagram path follows the
    // last backslash.
    CString strName(lpszPathName != nullptr ? lpszPathName : "");
    const int nSlash = strName.ReverseFind('\\');
    // "C:\work\Main" gives "Main". Without a backslash ReverseFind returns -1 and the whole name
    // is the path.
    m_path = nSlash >= 0 ? strName.Mid(nSlash + 1) : strName;

    CFlowwrightDiagramHost* pHost = Host();
    if (pHost == nullptr)
        return FALSE;
    CZTTemplateDOM& dom = pHost->GetTemplateDOM();
    // Answering anything but Yes ends the opening. After Yes the new diagram is created in the
    // template document first, so that the load below treats it like an existing one.
    if (!dom.DiagramExists(m_path)) {
        if (AfxMessageBoxF(MB_YESNO | MB_ICONQUESTION, FlowwrightDiagramString(IDS_DIAGRAM_MISSING).GetString(),
                           m_path.GetLastName().GetString()) != IDYES)
            return FALSE;
        pHost->CreateDiagram(m_path, false);
    }
    SetStatus(Formatted(IDS_DIAGRAM_OPENING, m_path));
    dom.LoadDiagram(m_path, &m_model);
    // The diagram's extent: whole pages holding every component.
    const CSize page = m_model.GetPageSize();
    // Starting from one full page keeps an empty diagram one page large.
    CRect extent(0, 0, page.cx, page.cy);
    for (int i = 0; i < m_model.GetComponentCount(); ++i) {
        const CRect bounds = m_model.GetComponent(i)->GetBounds();
        extent.UnionRect(&extent, &bounds);
    }
    // Rounds up to whole pages, which needs a page size above zero. With a page 800 wide, a right
    // edge of 801 gives (801 + 799) / 800 = 2 pages, so 1600, while exactly 800 gives 1599 / 800 =
    // 1 page.
    m_model.SetSize(
        CSize((extent.right + page.cx - 1) / page.cx * page.cx, (extent.bottom + page.cy - 1) / page.cy * page.cy));
    // Loading and resizing don't count as edits, so the flag is cleared after them. It comes
    // before EnsureStartNode so that a change made there isn't wiped out.
    SetModifiedFlag(FALSE);
    m_model.EnsureStartNode(m_path);
    SetStatus(CString());
    SetTitle(nullptr);
    return TRUE;
}

// Stores without asking; the question belongs to SaveIfModified. FALSE after a failed store tells
// the framework not to go on closing.
BOOL CFlowwrightDoc::SaveModified()
{
    if (!IsModified())
        return TRUE;
    return SaveDiagram() ? TRUE : FALSE;
}

BOOL CFlowwrightDoc::CanCloseFrame(CFrameWnd* pFrame)
{
    // Comes before the base call, which can lead to SaveModified when the last frame closes, so
    // the property window is released before the diagram is stored.
    if (CFlowwrightDiagramHost* pHost = Host())
        pHost->ReleaseNodeProperty(false, false);
    return CDocument::CanCloseFrame(pFrame);
}

// Builds prefix, display name, then " - " and the full path for diagrams below the top level, then
// the read-only suffix. It depends on its arguments alone, so a title can be made for any path and
// model.
CString CFlowwrightDoc::MakeTitle(const CDiagramPath& path, const CFlowwrightModel& model)
{
    CString strTitle = path.GetDisplayName();
    if (!path.IsEmpty() && !path.IsTopLevel())
        strTitle += " - " + path;
    if (model.IsReadOnly())
        strTitle += FlowwrightDiagramString(IDS_DIAGRAM_READ_ONLY);
    return FlowwrightDiagramString(IDS_DIAGRAM_TITLE) + strTitle;
}

// The given title is ignored, which is why callers pass nullptr: the call means "rebuild the title
// from the path and the model".
void CFlowwrightDoc::SetTitle(LPCTSTR /*lpszTitle*/)
{
    CDocument::SetTitle(MakeTitle(m_path, m_model));
}

// Edits may mark the model alone, so either flag makes the document modified.
BOOL CFlowwrightDoc::IsModified()
{
    return CDocument::IsModified() || m_model.IsModified();
}

// Keeps both flags in step and ends the state set by KeepChangedMark.
void CFlowwrightDoc::SetModifiedFlag(BOOL bModified)
{
    CDocument::SetModifiedFlag(bModified);
    m_model.SetModified(bModified);
    m_bStoredMark = false;
}

// Calls the base version on purpose: the override would also mark the model and reset
// m_bStoredMark. The document then shows as changed while the model's own flag stays as it was.
void CFlowwrightDoc::KeepChangedMark()
{
    CDocument::SetModifiedFlag(TRUE);
    m_bStoredMark = true;
}

// After KeepChangedMark on an unmodified model, IsModified is TRUE but this returns false. The
// next edit sets the model's flag and turns it to true.
bool CFlowwrightDoc::NeedsStore()
{
    // An edit marks the model modified again.
    return m_bStoredMark ? m_model.IsModified() != FALSE : IsModified() != FALSE;
}

void CFlowwrightDoc::DeleteContents()
{
    m_model.Clear();
}

void CFlowwrightDoc::Serialize(CArchive& ar)
{
    m_model.Serialize(ar);
}

// Empty but mapped to ID_FILE_SAVE, so the command ends here and the framework's own saving to a
// file doesn't run.
void CFlowwrightDoc::OnFileSave() {}

// Looks at the first view only. The result is null when there is no view, when it is of another
// class, or when its viewport is gone.
CFlowwrightViewport* CFlowwrightDoc::GetViewport() const
{
    POSITION pos = GetFirstViewPosition();
    CView* pView = pos != nullptr ? GetNextView(pos) : nullptr;
    auto* pDiagramView = dynamic_cast<CFlowwrightView*>(pView);
    return pDiagramView != nullptr ? pDiagramView->GetViewport() : nullptr;
}

bool CFlowwrightDoc::SaveDiagram()
{
    CFlowwrightDiagramHost* pHost = Host();
    if (pHost == nullptr)
        return false;
    CWaitCursor wait;
    SetStatus(Formatted(IDS_DIAGRAM_STORING, m_path.GetLastName()));
    // Grid and page settings live in the viewport while the window is open, so they must be copied
    // into the model before it is stored.
    if (CFlowwrightViewport* pViewport = GetViewport())
        pViewport->StoreSettingsInModel();
    const bool bStored = pHost->GetTemplateDOM().StoreDiagram(m_path, &m_model);
    // Cleared only on success: after a failed store the document still counts as modified and can
    // be stored again.
    if (bStored)
        SetModifiedFlag(FALSE);
    SetStatus(CString());
    return bStored;
}

// With bAsk false a modified diagram is stored without a question. Declining leaves the modified
// flags as they are.
void CFlowwrightDoc::SaveIfModified(bool bAsk)
{
    if (bAsk && IsModified() &&
        AfxMessageBoxF(MB_YESNO | MB_ICONQUESTION, FlowwrightDiagramString(IDS_DIAGRAM_STORE_ASK).GetString(),
                       m_path.GetLastName().GetString()) != IDYES)
        return;
    SaveModified();
}

void CFlowwrightDoc::SelectComponent(long nUID, CView* pView)
{
    CODComponent* pComp = m_model.FindByUID(nUID);
    auto* pDiagramView = dynamic_cast<CFlowwrightView*>(pView);
    CFlowwrightViewport* pViewport = pDiagramView != nullptr ? pDiagramView->GetViewport() : nullptr;
    if (pComp == nullptr || pViewport == nullptr)
        return;
    CODController* pController = pViewport->GetController();
    pController->ClearSelection();
    pController->Select(pComp);
    pViewport->EnsureVisible(pComp->GetBounds());
    // The handler reads the controller's selection, so this must follow Select. SendMessage
    // returns only after the refresh has been handled.
    pDiagramView->SendMessage(CFlowwrightView::kRefreshNodePropertyMessage);
}

void CFlowwrightDoc::RenameScenario(const CString& /*strOldName*/, const CString& strNewName)
{
    m_path.ReplaceRoot(strNewName);
    SetTitle(nullptr);
    if (m_path.IsMainDiagram() && GetViewport() != nullptr) {
        // The start symbol carries the scenario's name.
        m_model.ForEachZT([&](CODComponent* pComp, IZTComponent* pZT) {
            if (dynamic_cast<CZTSymStart*>(pComp) == nullptr)
                return true;
            pZT->SetLabel(m_path.GetLastName());
            m_model.RefreshLabel(pComp);
            // Returning false ends the walk at the first start symbol.
            return false;
        });
    }
}

void CFlowwrightDoc::RedrawViews()
{
    m_model.Redraw();
    UpdateAllViews(nullptr);
}

void CFlowwrightDoc::ShowSymbolPorts(bool bShow)
{
    m_model.ShowSymbolPorts(bShow);
    RedrawViews();
}

void CFlowwrightDoc::ShowUnusedBranchPorts(bool bShow)
{
    m_model.UpdateShowUnusedBranchPorts(bShow);
    RedrawViews();
}

// Recolouring must not count as an edit, so a model that was unmodified is set back to that. Going
// to the model directly leaves the document's flag and m_bStoredMark untouched.
void CFlowwrightDoc::ApplyColors()
{
    const BOOL bWasModified = m_model.IsModified();
    m_model.ApplyColors();
    RedrawViews();
    if (!bWasModified)
        m_model.SetModified(FALSE);
}

// Fills the array with copies that belong to the caller, so editing them leaves the links alone
// until SetBOProbeProperties. Entries already in the array are deleted first.
void CFlowwrightDoc::GetBOProbeProperties(CGUIPropertyArray& properties)
{
    DeleteGUIProperties(properties);
    properties.SetSize(0, 10);
    ForEachProbe(m_model, [&](CGUIProperty& probe) {
        auto* pCopy = new CGUIProperty;
        pCopy->m_strName = probe.m_strName;
        pCopy->m_strType = probe.m_strType;
        pCopy->m_strDescription = probe.m_strDescription;
        pCopy->m_nMaxStringLength = probe.m_nMaxStringLength;
        pCopy->m_nMaxMultipleValues = probe.m_nMaxMultipleValues;
        CopyValues(pCopy->m_defaultValues, probe.m_defaultValues);
        CopyValues(pCopy->m_possibleValues, probe.m_possibleValues);
        properties.Add(pCopy);
        return true;
    });
}

void CFlowwrightDoc::SetBOProbeProperties(const CGUIPropertyArray& properties)
{
    for (INT_PTR i = 0; i < properties.GetSize(); ++i) {
        const CGUIProperty* pGiven = properties[i];
        if (pGiven == nullptr)
            continue;
        // Probes are matched by name, and the walk ends at the first match. Only the description
        // and the two value lists are taken over; type and limits stay those of the link.
        ForEachProbe(m_model, [&](CGUIProperty& probe) {
            if (probe.m_strName != pGiven->m_strName)
                return true;
            probe.m_strDescription = pGiven->m_strDescription;
            CopyValues(probe.m_defaultValues, pGiven->m_defaultValues);
            CopyValues(probe.m_possibleValues, pGiven->m_possibleValues);
            return false;
        });
    }
    SetModifiedFlag(TRUE);
}

} // namespace flowwright
