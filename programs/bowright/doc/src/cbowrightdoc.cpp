/*
 * Keeps a list of the live editor documents and derives each window's title and modified state
 * from the definition it shows. The constructor and destructor maintain the list; NotifyViews and
 * the lookups by name and index walk it. Views are reached through CBowrightViewHooks, so a view
 * without that interface is passed over. With a definition set, the modified state comes from the
 * pending paths and the open dependents, not from MFC's flag, so the title has to be rebuilt when
 * those change.
 */
#include <bowrightdoc/cbowrightdoc.h>

#include <bowrightdoc/pendingpaths.h>

#include <srvlink2/crzbusobjdef.h>

#include <afx/cview.h>

#include <algorithm>
#include <vector>

namespace bowright {

namespace {

// Every editor document alive (the program has one template of them).
std::vector<CBowrightDoc*>& LiveDocuments()
{
    static std::vector<CBowrightDoc*> documents;
    return documents;
}

// A cast across to the hooks interface; it gives null for a null view or one that does not
// implement the hooks, so callers must test the result.
CBowrightViewHooks* HooksOf(CView* pView)
{
    return dynamic_cast<CBowrightViewHooks*>(pView);
}

} // namespace

CBowrightViewHooks::~CBowrightViewHooks() = default;
void CBowrightViewHooks::OnBONameAdded(const CString& /*strName*/) {}
void CBowrightViewHooks::OnBONameRemoved(const CString& /*strName*/) {}
void CBowrightViewHooks::OnBONamesReset() {}
void CBowrightViewHooks::RefreshFromDefinition() {}
bool CBowrightViewHooks::IsPrintPreview() const
{
    return false;
}

IMPLEMENT_DYNCREATE(CBowrightDoc, CDocument)

CBowrightDoc::CBowrightDoc()
{
    LiveDocuments().push_back(this);
}

CBowrightDoc::~CBowrightDoc()
{
    auto& documents = LiveDocuments();
    // The order of the others is kept, so documents behind this one move down one index in
    // GetDocumentAt.
    documents.erase(std::remove(documents.begin(), documents.end(), this), documents.end());
}

// With a definition the argument is ignored, and callers pass null just to rebuild the title. A
// definition Order in project Sales gives "Order:Sales", or "Order:Sales *" when IsModified is
// true.
void CBowrightDoc::SetTitle(LPCTSTR lpszTitle)
{
    if (m_pDefinition == nullptr) {
        CDocument::SetTitle(lpszTitle);
        return;
    }
    CString title = m_pDefinition->m_strName + ":" + CString(m_pDefinition->GetParentProject());
    if (IsModified())
        title += " *";
    CDocument::SetTitle(title);
}

BOOL CBowrightDoc::IsModified()
{
    if (m_pDefinition == nullptr)
        return CDocument::IsModified();
    // Standing anywhere in a pending path is enough, not only being the owner at its end.
    return IsInPendingPath(m_pDefinition) || m_pDefinition->HasModifiedOpenDependentBOs() ? TRUE : FALSE;
}

void CBowrightDoc::SetModifiedFlag(BOOL bModified)
{
    SetTitle(nullptr);
    CDocument::SetModifiedFlag(bModified);
}

void CBowrightDoc::Serialize(CArchive& /*ar*/) {}

// Reaches the views of all documents, while RefreshViews stays with this document's own. An
// unknown kind calls no hook.
void CBowrightDoc::NotifyViews(int nKind, const CString& strName)
{
    // A copy: a hook may open or close a window.
    const std::vector<CBowrightDoc*> documents = LiveDocuments();
    for (CBowrightDoc* pDoc : documents) {
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos != nullptr) {
            CBowrightViewHooks* pHooks = HooksOf(pDoc->GetNextView(pos));
            if (pHooks == nullptr)
                continue;
            if (nKind == BR_NOTIFY_NAME_ADDED)
                pHooks->OnBONameAdded(strName);
            else if (nKind == BR_NOTIFY_NAME_REMOVED)
                pHooks->OnBONameRemoved(strName);
            else if (nKind == BR_NOTIFY_NAMES_RESET)
                pHooks->OnBONamesReset();
        }
    }
}

void CBowrightDoc::RefreshViews()
{
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr)
        if (CBowrightViewHooks* pHooks = HooksOf(GetNextView(pos)))
            pHooks->RefreshFromDefinition();
}

bool CBowrightDoc::IsNameInAnyDocument(const CString& strName)
{
    for (CBowrightDoc* pDoc : LiveDocuments()) {
        CObject* pFound = nullptr;
        if (pDoc->m_mapOpened.Lookup(strName, pFound))
            return true;
    }
    return false;
}

int CBowrightDoc::GetDocumentCount()
{
    return static_cast<int>(LiveDocuments().size());
}

CBowrightDoc* CBowrightDoc::GetDocumentAt(int nIndex)
{
    const auto& documents = LiveDocuments();
    return nIndex >= 0 && nIndex < static_cast<int>(documents.size()) ? documents[static_cast<std::size_t>(nIndex)]
                                                                      : nullptr;
}

bool CBowrightDoc::IsPrintPreviewActive() const
{
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        CBowrightViewHooks* pHooks = HooksOf(GetNextView(pos));
        if (pHooks != nullptr && pHooks->IsPrintPreview())
            return true;
    }
    return false;
}

CView* CBowrightDoc::GetFirstView() const
{
    POSITION pos = GetFirstViewPosition();
    return pos != nullptr ? GetNextView(pos) : nullptr;
}

CView* CBowrightDoc::GetSecondView() const
{
    POSITION pos = GetFirstViewPosition();
    if (pos == nullptr)
        return nullptr;
    // Steps past the first view; the position becomes null here if there is no second one.
    GetNextView(pos);
    return pos != nullptr ? GetNextView(pos) : nullptr;
}

} // namespace bowright
