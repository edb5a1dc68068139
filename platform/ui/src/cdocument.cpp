/*
 * Keeps a document's path, title, modified flag and view list, and moves its contents through an
 * archive to and from files. AddView and RemoveView maintain the links in both directions, and
 * losing the last view closes the document if m_bAutoDelete is set. The save commands end in
 * DoSave, which settles the path, calls OnSaveDocument and then adopts the new path. SaveModified
 * asks about unsaved changes and must come before OnCloseDocument, which does not ask and may
 * delete the object.
 */
#include <afx/cdocument.h>

#include <afx/carchive.h>
#include <afx/cdoctemplate.h>
#include <afx/cfile.h>
#include <afx/cframewnd.h>
#include <afx/cmemfile.h>
#include <afx/cmodalscript.h>
#include <afx/cview.h>
#include <afx/msgbox.h>
#include <win/fileapi.h>

#include <QFileDialog>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views still around forget their document.
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    // Lets the template drop its pointer to this document before the object is gone.
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
    for (CView* view : m_viewList) {
        if (CFrameWnd* frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL)
{
    m_strPathName = lpszPathName ? lpszPathName : "";
    CString title = m_strPathName;
    // The title is the part after the last '/': "/a/b.txt" gives "b.txt". A path without a slash
    // becomes the title whole.
    const int slash = title.ReverseFind('/');
    if (slash >= 0)
        title = title.Mid(slash + 1);
    SetTitle(title);
}

void CDocument::AddView(CView* pView)
{
    // A null view or one already listed is ignored, so the list holds no duplicates.
    if (!pView || std::find(m_viewList.begin(), m_viewList.end(), pView) != m_viewList.end())
        return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    const auto it = std::find(m_viewList.begin(), m_viewList.end(), pView);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    pView->m_pDocument = nullptr;
    // Must stay the last step: it can close and delete this document when the list has become
    // empty.
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.empty() && m_bAutoDelete)
        OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    // Positions are index plus one, and null wraps round to fail the range test.
    // GetFirstViewPosition of an empty list can therefore be passed straight in and yields null.
    const auto i = static_cast<std::size_t>(reinterpret_cast<INT_PTR>(rPosition)) - 1;
    if (i >= m_viewList.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    rPosition = i + 1 < m_viewList.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(i + 2)) : nullptr;
    return m_viewList[i];
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // Walks a copy, so that a view added or removed during OnUpdate does not invalidate the loop.
    const std::vector<CView*> views = m_viewList;
    for (CView* view : views) {
        if (view != pSender)
            view->OnUpdate(pSender, lHint, pHint);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    // Cleared after DeleteContents, in case an override marks the document modified.
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException error;
    // Opened before DeleteContents, so a file that cannot be opened leaves the present contents
    // alone.
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        error.ReportError();
        return FALSE;
    }
    DeleteContents();
    try {
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = this;
        Serialize(ar);
        // Closed inside the try block, so that an error raised on closing is handled like one from
        // Serialize.
        ar.Close();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        // Drops whatever was read before the exception, so no half-loaded document remains.
        DeleteContents();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    // The document is written to memory first and then replaces the file in
    // one step, so a save that fails leaves the previous file as it was.
    CMemFile memory;
    try {
        CArchive ar(&memory, CArchive::store);
        ar.m_pDocument = this;
        Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return FALSE;
    }
    // The length is read before Detach takes the buffer away from the memory file. The unique_ptr
    // then owns the buffer and releases it with free on every path out.
    const size_t length = static_cast<size_t>(memory.GetLength());
    std::unique_ptr<BYTE, void (*)(void*)> bytes(memory.Detach(), &std::free);
    const int err = AfxReplaceFile(lpszPathName, std::string_view(reinterpret_cast<const char*>(bytes.get()), length));
    if (err != 0) {
        CFileException(CFileException::ErrnoToException(err), err, lpszPathName).ReportError();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Closing the frames destroys the views; the last view gone must not close us twice.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        CFrameWnd* frame = view->GetParentFrame();
        // The view leaves the list before its window is destroyed, so the list shrinks on each
        // pass and the loop ends. The frame has to be looked up before that.
        RemoveView(view);
        if (frame && frame->GetWidget())
            frame->DestroyWindow();
        else if (view->GetWidget())
            view->DestroyWindow();
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    // Callers must not touch the document after this call unless they know the flag was off.
    if (m_bAutoDelete)
        delete this;
}

void CDocument::DeleteContents() {}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString prompt;
    prompt.Format("Save changes to %s?", m_strTitle.IsEmpty() ? "Untitled" : static_cast<LPCTSTR>(m_strTitle));
    // Yes returns the outcome of the save, so a failed or cancelled save also stops the close. No
    // returns TRUE and leaves the modified flag set.
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL: return FALSE;
    case IDYES: return DoFileSave();
    default: return TRUE;
    }
}

// With views in two frames, closing the first asks nothing; closing the last one does.
BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    // Another frame still shows the document: no question yet.
    for (CView* view : m_viewList) {
        if (view->GetParentFrame() != pFrame)
            return TRUE;
    }
    return SaveModified();
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString path = lpszPathName ? lpszPathName : "";
    // An empty path has to be asked for: from the active script if there is one, otherwise from
    // the file dialog. No answer ends the save with FALSE.
    if (path.IsEmpty() && CModalScript::IsActive()) {
        if (!CModalScript::OnFileQuestion(path))
            return FALSE;
    } else if (path.IsEmpty()) {
        const QString chosen =
            QFileDialog::getSaveFileName(nullptr, QString(), QString::fromUtf8(static_cast<LPCTSTR>(m_strTitle)));
        if (chosen.isEmpty())
            return FALSE;
        path = chosen.toUtf8().constData();
    }
    if (!OnSaveDocument(path))
        return FALSE;
    // Taken over only after a successful save. With bReplace FALSE the document keeps its old path
    // and title.
    if (bReplace)
        SetPathName(path);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    return DoSave(m_strPathName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strPathName));
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    // The null path makes DoSave ask even when the document already has a file.
    DoSave(nullptr);
}

void CDocument::OnFileClose()
{
    if (SaveModified())
        OnCloseDocument();
}
