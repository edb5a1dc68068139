/*
 * Ties a named fragment to a document template of its own, and through it to a document, frame and
 * view. The Create functions first build the template, which opens an empty document, and then
 * load content into it; later loads go into the same document. The template is owned here, while
 * document and frame are looked up through it on each call, since a load or a close can take the
 * frame away.
 */
#include <blockwright/cfragment.h>

#include <blockwright/cactivitydoc.h>
#include <blockwright/cactivitydoctemplate.h>
#include <blockwright/cactivityframe.h>
#include <blockwright/cactivityview.h>

#include <afx/winmsg.h>

namespace blockwright {

CFragment::CFragment(const CString& strName) : m_strName(strName) {}

CFragment::~CFragment()
{
    if (m_pTemplate == nullptr)
        return;
    // The frame is destroyed before its template is deleted, with destroy-on-close switched on
    // whatever the opener had asked for.
    if (CActivityFrame* pFrame = m_pTemplate->GetFrame(); pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr) {
        pFrame->SetDestroyOnClose(true);
        pFrame->DestroyWindow();
    }
    delete m_pTemplate;
}

CFragment* CFragment::CreateFromOpenRecord(tagCAEFRAGOPENSTRUCT& record)
{
    // The caller takes ownership of the fragment and gets it whatever the load returned; the other
    // Create functions do the same.
    auto* pFragment = new CFragment(record.strName);
    pFragment->CreateTemplate();
    pFragment->Open(record);
    return pFragment;
}

CFragment* CFragment::CreateNew(const CString& strName, const CString& strLabel, const CString& strDescription)
{
    auto* pFragment = new CFragment(strName);
    pFragment->CreateTemplate();
    pFragment->NewDocument(strLabel, strDescription);
    return pFragment;
}

CFragment* CFragment::CreateFromXml(const CString& strXml, const CString& strName, const CString& strLabel,
                                    const CString& strDescription)
{
    auto* pFragment = new CFragment(strName);
    pFragment->CreateTemplate();
    pFragment->LoadXml(strXml, strLabel, strDescription);
    return pFragment;
}

CFragment* CFragment::CreateFromJava(const CString& strJava, const CString& strName, const CString& strLabel,
                                     const CString& strDescription)
{
    auto* pFragment = new CFragment(strName);
    pFragment->CreateTemplate();
    pFragment->LoadJava(strJava, strLabel, strDescription);
    return pFragment;
}

void CFragment::CreateTemplate()
{
    if (m_pTemplate != nullptr)
        return;
    m_pTemplate = new CActivityDocTemplate(CActivityDocTemplate::IDR_ACTIVITY, RUNTIME_CLASS(CActivityDoc),
                                           RUNTIME_CLASS(CActivityFrame), RUNTIME_CLASS(CActivityView));
    // Opening without a path makes an empty document, which GetDocument and the load methods rely
    // on.
    m_pTemplate->OpenDocumentFile(nullptr, TRUE);
}

CActivityDoc* CFragment::GetDocument() const
{
    if (m_pTemplate == nullptr)
        return nullptr;
    POSITION pos = m_pTemplate->GetFirstDocPosition();
    return pos != nullptr ? dynamic_cast<CActivityDoc*>(m_pTemplate->GetNextDoc(pos)) : nullptr;
}

CActivityFrame* CFragment::GetFrame() const
{
    return m_pTemplate != nullptr ? m_pTemplate->GetFrame() : nullptr;
}

bool CFragment::IsOpen() const
{
    // A document alone does not make the fragment open: it must also name this fragment as its
    // own, which is why the loads pass "this" to it.
    const CActivityDoc* pDoc = GetDocument();
    return pDoc != nullptr && pDoc->GetFragment() == this;
}

void CFragment::SetFrameFlag(bool bDestroyOnClose)
{
    if (CActivityFrame* pFrame = GetFrame())
        pFrame->SetDestroyOnClose(bDestroyOnClose);
}

void CFragment::SetJavaReadOnly(bool bGenerated)
{
    if (CActivityDoc* pDoc = GetDocument())
        pDoc->SetGenerated(bGenerated);
}

bool CFragment::NewDocument(const CString& strLabel, const CString& strDescription)
{
    CActivityDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return false;
    // Cleared for new content; a caller with a host window sets it again afterwards.
    m_pParent = nullptr;
    if (!pDoc->NewActivity(this, strLabel, strDescription))
        return false;
    pDoc->SetModifiedFlag(FALSE);
    return true;
}

bool CFragment::LoadXml(const CString& strXml, const CString& strLabel, const CString& strDescription)
{
    CActivityDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !pDoc->OpenXml(this, strXml, strLabel, strDescription))
        return false;
    // Freshly loaded content is not an unsaved change.
    pDoc->SetModifiedFlag(FALSE);
    return true;
}

bool CFragment::LoadJava(const CString& strJava, const CString& strLabel, const CString& strDescription)
{
    CActivityDoc* pDoc = GetDocument();
    if (pDoc == nullptr || !pDoc->OpenJava(this, strJava, strLabel, strDescription))
        return false;
    pDoc->SetModifiedFlag(FALSE);
    return true;
}

bool CFragment::Open(tagCAEFRAGOPENSTRUCT& record)
{
    CActivityDoc* pDoc = GetDocument();
    CActivityFrame* pFrame = GetFrame();
    if (pDoc == nullptr || pFrame == nullptr)
        return false;
    m_pParent = record.pHostWnd;
    // Any content kind other than 0 is Java; new Java content is opened as an empty string.
    const bool bJava = record.nContentKind != 0;
    if (record.bNew) {
        if (bJava)
            pDoc->OpenJava(this, CString(), record.strLabel, record.strDescription);
        else
            pDoc->NewActivity(this, record.strLabel, record.strDescription);
    } else if (bJava) {
        pDoc->OpenJava(this, record.strContent, record.strLabel, record.strDescription);
    } else {
        pDoc->OpenXml(this, record.strContent, record.strLabel, record.strDescription);
    }
    // The load may have closed the frame (content that does not parse).
    pFrame = GetFrame();
    pDoc->SetGenerated(record.bGenerated);
    // Without a frame there is no tab to choose and nothing to show, but the call still counts as
    // handled.
    if (pFrame == nullptr)
        return true;
    pFrame->SetDestroyOnClose(record.bDestroyOnClose);
    // Tab 0 picks the tab that suits the content, 1 the graphical tab for non-Java content only, 2
    // the Java tab. Java content with tab 1 leaves the current tab as it is.
    if (record.nInitialTab == 0)
        pFrame->ActivateTab(bJava ? CActivityFrame::TAB_JAVA : CActivityFrame::TAB_GRAPHICAL);
    else if (record.nInitialTab == 1 && !bJava)
        pFrame->ActivateTab(CActivityFrame::TAB_GRAPHICAL);
    else if (record.nInitialTab == 2)
        pFrame->ActivateTab(CActivityFrame::TAB_JAVA);
    ShowFrame(record.eDisplayMode);
    return true;
}

bool CFragment::ShowFrame(int nDisplayMode)
{
    CActivityFrame* pFrame = GetFrame();
    if (pFrame == nullptr)
        return false;
    pFrame->SetDisplayMode(nDisplayMode);
    pFrame->ShowFrame();
    // A minimised frame would otherwise stay an icon.
    if (pFrame->IsIconic())
        pFrame->ShowWindow(SW_RESTORE);
    return true;
}

bool CFragment::Close(bool bQuick, bool bQuiet)
{
    CActivityFrame* pFrame = GetFrame();
    // A fragment that is not open counts as closed.
    if (!IsOpen() || pFrame == nullptr)
        return true;
    // Either flag alone skips QueryClose. Without them QueryClose may refuse, and the false tells
    // the profile that this window is not free.
    if (bQuick || bQuiet)
        return pFrame->CloseFrame(true);
    if (!pFrame->QueryClose())
        return false;
    return pFrame->CloseFrame(false);
}

bool CFragment::Save(bool bQuiet)
{
    CActivityDoc* pDoc = GetDocument();
    // Nothing is open, so nothing needs saving; returning true keeps closed entries from making
    // SaveAll fail.
    if (!IsOpen() || pDoc == nullptr)
        return true;
    return pDoc->SaveToHost(!bQuiet);
}

bool CFragment::FindAndReplace(tagCAEFRAGFINDREPLACE& record)
{
    CActivityDoc* pDoc = GetDocument();
    if (pDoc == nullptr || GetFrame() == nullptr)
        return false;
    return pDoc->FindReplace(record);
}

} // namespace blockwright
