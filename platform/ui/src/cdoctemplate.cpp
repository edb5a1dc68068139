/*
 * Binds a document, frame and view class to one resource id and opens documents from them.
 * OpenDocumentFile makes the document, then its frame, then loads or starts the contents, sets the
 * title and finally runs the frame's initial update. The base class walks documents through
 * GetFirstDocPosition and GetNextDoc, which the single template backs with one pointer and the
 * multi template with a list. AddDocument and RemoveDocument keep that store and the document's
 * back pointer in step; the document's destructor calls RemoveDocument.
 */
#include <afx/cdoctemplate.h>

#include <afx/afxres.h>
#include <afx/cdocument.h>
#include <afx/cframewnd.h>
#include <afx/cmdiframewnd.h>
#include <afx/cview.h>
#include <afx/cwinapp.h>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource),
      m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass)
{
    AfxLoadString(nIDResource, m_strDocStrings);
}

CDocTemplate::~CDocTemplate() = default;

// Picks one field of the newline-separated resource string. For "A\nB\nC" and index 1, the loop
// moves start to 2, the next newline is at 3, and Mid(2, 1) gives "B". Index 3 runs out of
// newlines and returns FALSE with rString empty. An empty field still returns TRUE, which is why
// callers also test IsEmpty.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    int start = 0;
    for (int i = 0; i < index; ++i) {
        const int nl = m_strDocStrings.Find('\n', start);
        if (nl < 0)
            return FALSE;
        start = nl + 1;
    }
    const int end = m_strDocStrings.Find('\n', start);
    rString = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return TRUE;
}

// An open document with exactly the same path wins over the extension test. The extension is
// compared without case, so "A.TXT" fits ".txt". Everything else, an empty path included, is
// yesAttemptForeign.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    const CString path = lpszPathName ? lpszPathName : "";
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* doc = GetNextDoc(pos);
        if (doc && !path.IsEmpty() && doc->GetPathName() == path) {
            rpDocMatch = doc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty() && path.GetLength() >= ext.GetLength() &&
        path.Right(ext.GetLength()).CompareNoCase(ext) == 0)
        return yesAttemptNative;
    return yesAttemptForeign;
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CObject* object = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    auto* doc = dynamic_cast<CDocument*>(object);
    // An object that is not a CDocument is deleted here, as no one else holds it; deleting null
    // does nothing.
    if (!doc) {
        delete object;
        return nullptr;
    }
    // The document is registered before it has a frame, so a caller that gives up later must
    // delete it, and its destructor takes it out again.
    AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    CObject* object = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    // Hands the document, view class and template to LoadFrame, so that the view made with the
    // frame can be tied to this document.
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr; // the frame deleted itself
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document that refuses. Documents saved before that one stay saved.
BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // OnCloseDocument may delete the document and so change the template's store, hence the
    // pointers are collected before the first close.
    std::vector<CDocument*> docs;
    POSITION pos = GetFirstDocPosition();
    while (pos)
        docs.push_back(GetNextDoc(pos));
    for (CDocument* doc : docs)
        doc->OnCloseDocument();
}

// ---------------------------------------------------------------------------

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{}

// Closing belongs in this destructor because the document calls back into RemoveDocument, which
// must still reach this class. The pointer is reset for a document that does not delete itself.
CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc) {
        m_pOnlyDoc->OnCloseDocument();
        m_pOnlyDoc = nullptr;
    }
}

// The document pointer itself serves as the position. GetNextDoc sets it to null, so a walk visits
// at most one document.
POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    return m_pOnlyDoc ? reinterpret_cast<POSITION>(m_pOnlyDoc) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    CDocument* doc = reinterpret_cast<CDocument*>(rPos);
    rPos = nullptr;
    return doc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    // Removing some other document leaves the current one in place.
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty())
        title = "Untitled";
    pDocument->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (doc) {
        // The one document is reused: the user saves or keeps the old contents first.
        if (!doc->SaveModified())
            return nullptr;
        POSITION pos = doc->GetFirstViewPosition();
        if (CView* view = doc->GetNextView(pos))
            frame = view->GetParentFrame();
    } else {
        doc = CreateNewDocument();
        if (!doc)
            return nullptr;
        created = true;
        const BOOL autoDelete = doc->m_bAutoDelete;
        // While the flag is off, losing the last view cannot close and delete the document. A
        // failed frame creation would otherwise delete it once through OnChangedViewList and again
        // below.
        doc->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = autoDelete;
        if (!frame) {
            delete doc;
            return nullptr;
        }
    }
    // A null path means a new document, any other path an existing file.
    const BOOL ok = lpszPathName ? doc->OnOpenDocument(lpszPathName) : doc->OnNewDocument();
    // Only a frame created in this call is destroyed on failure; a reused document keeps its
    // frame.
    if (!ok) {
        if (created)
            frame->DestroyWindow();
        return nullptr;
    }
    // Path and title are set after the contents, because OnNewDocument empties the path.
    if (lpszPathName)
        doc->SetPathName(lpszPathName);
    else
        SetDefaultTitle(doc);
    if (created) {
        // The first frame becomes the main window, before its initial update runs; an existing
        // main window is kept.
        if (CWinApp* app = AfxGetApp(); app && !app->m_pMainWnd)
            app->m_pMainWnd = frame;
        InitialUpdateFrame(frame, doc, bMakeVisible);
    } else {
        // A reused document already has its views, so they are refreshed; the null sender leaves
        // none of them out.
        doc->UpdateAllViews(nullptr);
    }
    return doc;
}

// ---------------------------------------------------------------------------

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass)
{}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // A copy is walked because each closing document may erase itself from m_docList.
    const std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs)
        doc->OnCloseDocument();
}

// A position is the list index plus one, which leaves null free to mean the end. With two
// documents the walk goes 1, 2, null.
POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    // A null position wraps to the largest size_t here, fails the range test and returns null.
    const auto i = static_cast<std::size_t>(reinterpret_cast<INT_PTR>(rPos)) - 1;
    if (i >= m_docList.size()) {
        rPos = nullptr;
        return nullptr;
    }
    rPos = i + 1 < m_docList.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(i + 2)) : nullptr;
    return m_docList[i];
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_docList.push_back(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), pDoc), m_docList.end());
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty())
        name = "Untitled";
    CString title;
    // Counts up before formatting, so the first title is "Untitled1" when the resource names no
    // document. Documents opened from a path do not use up a number.
    title.Format("%s%d", static_cast<LPCTSTR>(name), ++m_nUntitledCount);
    pDocument->SetTitle(title);
}

// Each call makes a new document and frame, where the single template reuses its document.
// Automatic deletion is held off during frame creation for the same reason as there.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        delete doc;
        return nullptr;
    }
    const BOOL ok = lpszPathName ? doc->OnOpenDocument(lpszPathName) : doc->OnNewDocument();
    if (!ok) {
        frame->DestroyWindow();
        return nullptr;
    }
    if (lpszPathName)
        doc->SetPathName(lpszPathName);
    else
        SetDefaultTitle(doc);
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
