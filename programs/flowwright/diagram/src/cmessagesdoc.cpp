/*
 * Holds the messages of the template document while they are edited in the document's views.
 * Opening reads them into m_msgs and hands them to the grid and comment views. Saving goes the
 * other way: the views write into m_msgs, which then goes back to the template document.
 */
#include <flowwrightdiagram/cmessagesdoc.h>

#include "diagram_p.h"

#include <flowwrightdiagram/cflowwrightdiagramhost.h>
#include "flowwrightdiagramres.h"
#include <flowwrightmodel/czttemplatedom.h>
#include <utils/usermsgview.h>

#include <afx/carchive.h>
#include <afx/cview.h>

#include <vector>

namespace flowwright {

namespace {

// Collects the views up front, so that callers don't depend on the framework's view position while
// they call into the views.
std::vector<CView*> ViewsOf(const CDocument& doc)
{
    std::vector<CView*> views;
    POSITION pos = doc.GetFirstViewPosition();
    while (pos != nullptr)
        if (CView* pView = doc.GetNextView(pos))
            views.push_back(pView);
    return views;
}

} // namespace

IMPLEMENT_DYNCREATE(CMessagesDoc, CDocument)

CMessagesDoc::CMessagesDoc() = default;

CMessagesDoc::~CMessagesDoc() = default;

// The path is ignored, as the messages come from the host's template document. Without a host the
// opening fails.
BOOL CMessagesDoc::OnOpenDocument(LPCTSTR /*lpszPathName*/)
{
    CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost();
    if (pHost == nullptr)
        return FALSE;
    pHost->SetStatusText(FlowwrightDiagramString(IDS_READING_MESSAGES));
    pHost->GetTemplateDOM().ReadMessages(m_msgs);
    SetModifiedFlag(FALSE);
    UpdateAllViews(nullptr);
    const std::vector<CView*> views = ViewsOf(*this);
    for (CView* pView : views)
        pView->OnInitialUpdate();
    for (CView* pView : views) {
        if (auto* pGrid = dynamic_cast<CUserMsgView*>(pView))
            pGrid->Load(m_msgs);
        else if (auto* pComment = dynamic_cast<CUserMsgCommentView*>(pView))
            pComment->Load(m_msgs);
    }
    pHost->SetStatusText(CString());
    return TRUE;
}

void CMessagesDoc::SaveMessages()
{
    if (!IsModified())
        return;
    // The views write into the same m_msgs in turn, so all must have saved before WriteMessages.
    for (CView* pView : ViewsOf(*this)) {
        if (auto* pGrid = dynamic_cast<CUserMsgView*>(pView))
            pGrid->Save(m_msgs);
        else if (auto* pComment = dynamic_cast<CUserMsgCommentView*>(pView))
            pComment->Save(m_msgs);
    }
    if (CFlowwrightDiagramHost* pHost = GetFlowwrightDiagramHost())
        pHost->GetTemplateDOM().WriteMessages(m_msgs);
    SetModifiedFlag(FALSE);
}

// Saves without asking and always returns TRUE, so it never holds up closing.
BOOL CMessagesDoc::SaveModified()
{
    SaveMessages();
    return TRUE;
}

void CMessagesDoc::SetTitle(LPCTSTR /*lpszTitle*/)
{
    CDocument::SetTitle(FlowwrightDiagramString(IDS_MESSAGES_TITLE));
}

void CMessagesDoc::Serialize(CArchive& /*ar*/) {}

} // namespace flowwright
