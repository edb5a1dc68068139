/*
 * Keeps the session's list of fragments, each an activity editor with its own frame, and opens,
 * saves, searches and closes them by name. The open calls follow the same steps: find a fragment
 * by name or reuse a free one, otherwise create one, load the content, then move it to the front
 * of m_fragments. That order, most recently used first, decides which window is reused next. The
 * profile owns the fragments and the model host; Initialize connects that host to the model, and
 * the destructor disconnects it.
 */
#include <blockwright/ceditorprofile.h>

#include <blockwright/blockwright.h>
#include <blockwright/cactivitydoc.h>
#include <blockwright/cactivityframe.h>
#include <blockwright/cfragment.h>
#include <blockwright/cmapoputils.h>
#include <blockwright/csessionmodelhost.h>
#include <blockwright/csystemblocks.h>
#include <blockwright/editorresources.h>

#include <utils/operation.h>

#include <afx/cimagelist.h>
#include <afx/clipboard.h>
#include <afx/cwinapp.h>
#include <afx/cwnd.h>
#include <afx/winmsg.h>

#include "../../res/blockwrightres.h"

#include <algorithm>
#include <typeinfo>

namespace blockwright {

namespace {

// OpenContent shows the frame only for this nCmdShow; with another value the fragment is loaded
// and listed but not brought up.
constexpr int SW_SHOW_FRAME = 5;

// Sends the message to every descendant of the window, each child before
// its own children.
void SendToDescendants(CWnd* pWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // The window passed in does not get the message itself, only what lies below it.
    for (CWnd* pChild = pWnd->GetWindow(GW_CHILD); pChild != nullptr; pChild = pChild->GetWindow(GW_HWNDNEXT)) {
        pChild->SendMessage(nMessage, wParam, lParam);
        SendToDescendants(pChild, nMessage, wParam, lParam);
    }
}

} // namespace

CEditorProfile* GetEditorProfile()
{
    // Null when there is no session profile or when it is of another kind, so callers have to
    // check.
    return dynamic_cast<CEditorProfile*>(GetSessionProfile());
}

CEditorProfile::CEditorProfile(UINT nHostKind) : CSessionProfile(nHostKind) {}

CEditorProfile::~CEditorProfile()
{
    // The model lets go of the host first: m_pModelHost is a member and is destroyed only after
    // this body, so the model is not left with a dangling pointer.
    SetActivityModelHost(nullptr);
    for (CFragment* pFragment : m_fragments)
        delete pFragment;
}

bool CEditorProfile::Initialize()
{
    // Windows returns the same format ID for the same name in every process, so both sides of a
    // clipboard exchange must register identical names.
    m_cfFuncBlock = RegisterClipboardFormat(LoadResString(IDS_CF_FUNCBLOCK));
    m_cfFuncLink = RegisterClipboardFormat(LoadResString(IDS_CF_FUNCLINK));
    m_cfSystemBlock = RegisterClipboardFormat(LoadResString(IDS_CF_SYSTEMBLOCK));
    m_cfActivityObjectExport = RegisterClipboardFormat(LoadResString(IDS_CF_ACTIVITYOBJECTEXPORT));
    m_cfGlobalVar = RegisterClipboardFormat(LoadResString(IDS_CF_ACTGLOBALVAR));
    m_cfCanvasDrop = RegisterClipboardFormat("ZT_Blockwright_CanvasDropObject");
    // The model asks the session for its blocks; its output lines go to the
    // host's main window.
    m_pModelHost = std::make_unique<CSessionModelHost>(*this, [](const CString& strLine) {
        // SendMessage returns only when the handler is done, so the pointer into strLine stays
        // valid for it; a handler that keeps the text must copy it. Without a main window the line
        // is dropped.
        if (CWnd* pMain = AfxGetMainWnd())
            pMain->SendMessage(WM_AE_OUTPUTTEXT, reinterpret_cast<WPARAM>(""),
                               reinterpret_cast<LPARAM>(strLine.GetString()));
    });
    // The model gets a plain pointer; the profile stays the owner.
    SetActivityModelHost(m_pModelHost.get());
    return CSessionProfile::Initialize();
}

CSystemBlocks* CEditorProfile::GetSystemBlocks()
{
    // Made on the first request and kept for later ones. The profile owns it, so callers must not
    // delete the result.
    if (!m_pSystemBlocks)
        m_pSystemBlocks = std::make_unique<CSystemBlocks>();
    return m_pSystemBlocks.get();
}

::CImageList* CEditorProfile::GetUserGroupImageList()
{
    if (!m_pUserGroupImages) {
        // Lives until the end of the block, so it covers Create, which loads the bitmap from the
        // resources.
        const CEditorResourceScope resources;
        m_pUserGroupImages = std::make_unique<::CImageList>();
        // Each image is 32 pixels wide, and cyan is the transparent colour.
        m_pUserGroupImages->Create(IDB_AE_COLLECTIONS, 32, 0, RGB(0, 255, 255));
    }
    return m_pUserGroupImages.get();
}

::CImageList* CEditorProfile::GetGlobalVarImageList()
{
    if (!m_pGlobalVarImages) {
        m_pGlobalVarImages = std::make_unique<::CImageList>();
        // Starts without images and grows by four at a time; no bitmap is loaded, so no resource
        // scope is needed.
        m_pGlobalVarImages->Create(32, 32, ILC_COLOR16 | ILC_MASK, 0, 4);
    }
    return m_pGlobalVarImages.get();
}

void CEditorProfile::ShowHostDocumentation()
{
    // The two kinds of host use different command IDs for this request.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, IsFlowwrightHost() ? 32882 : 32813, 0);
}

void CEditorProfile::ShowHostHelpTopics()
{
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, 57666, 0);
}

void CEditorProfile::OnWinHelp(DWORD_PTR, UINT) {}

bool CEditorProfile::AddFragment(CFragment* pFragment)
{
    if (pFragment == nullptr)
        return false;
    // Removing the pointer before inserting it keeps it in the list only once, which matters
    // because the destructor deletes each entry. With [A, B, C], adding C gives [C, A, B].
    m_fragments.erase(std::remove(m_fragments.begin(), m_fragments.end(), pFragment), m_fragments.end());
    m_fragments.insert(m_fragments.begin(), pFragment);
    return true;
}

CFragment* CEditorProfile::FindFragment(const CString& strName) const
{
    // If two fragments share a name, the more recently used one is found.
    for (CFragment* pFragment : m_fragments) {
        if (pFragment != nullptr && pFragment->GetName() == strName)
            return pFragment;
    }
    return nullptr;
}

CFragment* CEditorProfile::FindOrReuseFragment(const CString& strName, bool bReuse)
{
    // The name is looked up first, so a known fragment is returned even when bReuse is false. With
    // the list [A, B, C] and only C open, an unknown name makes the search from the back pass C
    // and return B.
    if (CFragment* pFragment = FindFragment(strName))
        return pFragment;
    // An empty list has to end here, since back() below needs an entry.
    if (!bReuse || m_fragments.empty())
        return nullptr;
    // A closed fragment's window is free: the least recently used of them.
    for (auto it = m_fragments.rbegin(); it != m_fragments.rend(); ++it) {
        if (!(*it)->IsOpen())
            return *it;
    }
    // Every one is open: the least recently used closes first, asking about
    // unsaved changes and its host; a refusal makes a new window.
    CFragment* pTail = m_fragments.back();
    return pTail->Close(false, false) ? pTail : nullptr;
}

void CEditorProfile::BroadcastToFragments(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    // A copy, because a handler may open a fragment and so change m_fragments during the loop.
    const std::vector<CFragment*> fragments = m_fragments;
    for (CFragment* pFragment : fragments) {
        CActivityFrame* pFrame = pFragment->GetFrame();
        if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
            SendToDescendants(pFrame, nMessage, wParam, lParam);
    }
}

bool CEditorProfile::OpenContent(Content eContent, const CString& strText, bool bGenerated, _E_DisplayMode eDisplayMode,
                                 bool bNewWindow, int nCmdShow, bool bDestroyOnClose, CWnd* pHostWnd,
                                 const CString& strLabel, const CString& strDescription, const CString& strName)
{
    // Common path for new, XML and Java content. A fragment created here gives true; a reused one
    // whose load fails gives false and keeps its name and its place in the list.
    CFragment* pFragment = FindOrReuseFragment(strName, !bNewWindow);
    if (pFragment == nullptr) {
        switch (eContent) {
        case Content::New: pFragment = CFragment::CreateNew(strName, strLabel, strDescription); break;
        case Content::Xml: pFragment = CFragment::CreateFromXml(strText, strName, strLabel, strDescription); break;
        case Content::Java: pFragment = CFragment::CreateFromJava(strText, strName, strLabel, strDescription); break;
        }
    } else {
        bool bLoaded = false;
        switch (eContent) {
        case Content::New: bLoaded = pFragment->NewDocument(strLabel, strDescription); break;
        case Content::Xml: bLoaded = pFragment->LoadXml(strText, strLabel, strDescription); break;
        case Content::Java: bLoaded = pFragment->LoadJava(strText, strLabel, strDescription); break;
        }
        if (!bLoaded)
            return false;
        pFragment->SetName(strName);
    }
    pFragment->SetFrameFlag(bDestroyOnClose);
    // Set after the load, because NewDocument clears the parent.
    pFragment->SetParent(pHostWnd);
    if (eContent != Content::New)
        pFragment->SetJavaReadOnly(bGenerated);
    // New or reused, the fragment moves to the front and becomes the last candidate for reuse.
    AddFragment(pFragment);
    if (nCmdShow == SW_SHOW_FRAME)
        pFragment->ShowFrame(eDisplayMode);
    return true;
}

bool CEditorProfile::NewFragment(_E_DisplayMode eDisplayMode, bool bNewWindow, int nCmdShow, bool bDestroyOnClose,
                                 CWnd* pHostWnd, const CString& strLabel, const CString& strDescription,
                                 const CString& strName)
{
    return OpenContent(Content::New, CString(), false, eDisplayMode, bNewWindow, nCmdShow, bDestroyOnClose, pHostWnd,
                       strLabel, strDescription, strName);
}

bool CEditorProfile::OpenXmlFragment(const CString& strXml, _E_DisplayMode eDisplayMode, bool bNewWindow, int nCmdShow,
                                     bool bDestroyOnClose, CWnd* pHostWnd, const CString& strLabel,
                                     const CString& strDescription, const CString& strName, bool bGenerated)
{
    // Empty XML opens a new activity instead, and bGenerated then plays no part.
    if (strXml.IsEmpty())
        return NewFragment(eDisplayMode, bNewWindow, nCmdShow, bDestroyOnClose, pHostWnd, strLabel, strDescription,
                           strName);
    return OpenContent(Content::Xml, strXml, bGenerated, eDisplayMode, bNewWindow, nCmdShow, bDestroyOnClose, pHostWnd,
                       strLabel, strDescription, strName);
}

bool CEditorProfile::OpenJavaFragment(const CString& strJava, bool bGenerated, _E_DisplayMode eDisplayMode,
                                      bool bNewWindow, int nCmdShow, bool bDestroyOnClose, CWnd* pHostWnd,
                                      const CString& strLabel, const CString& strDescription, const CString& strName)
{
    return OpenContent(Content::Java, strJava, bGenerated, eDisplayMode, bNewWindow, nCmdShow, bDestroyOnClose,
                       pHostWnd, strLabel, strDescription, strName);
}

bool CEditorProfile::OpenXmlMappingRule(COperationBase* pOperation, _E_DisplayMode eDisplayMode, bool bNewWindow,
                                        int nCmdShow, bool bDestroyOnClose, CWnd* pHostWnd)
{
    // typeid compares the exact class, so a class derived from COperationCustom is turned away
    // too. The null check must come first, because typeid on a dereferenced null pointer throws.
    if (pOperation == nullptr || typeid(*pOperation) != typeid(COperationCustom))
        return false;
    // The identifier serves as the fragment's name, so opening the same operation again finds the
    // fragment it already has.
    const CString strName = pOperation->GetUniqueIdentifier();
    const CString strLabel = pOperation->GetLabel();
    const CString strComment = pOperation->m_strComment;
    // The code is handled as Java when m_bAutoUpgrade is false and as activity XML when it is
    // true, so the flag picks the loader.
    if (!pOperation->m_bAutoUpgrade)
        return OpenJavaFragment(pOperation->m_strReferencedCode, false, eDisplayMode, bNewWindow, nCmdShow,
                                bDestroyOnClose, pHostWnd, strLabel, strComment, strName);
    // Code is generated only when there is none yet. The call gets the address of the pointer and
    // could change it, which is why the code is read through pOperation afterwards.
    if (pOperation->m_strReferencedCode.IsEmpty())
        CMapOpUtils::GenerateCustomCode(&pOperation);
    return OpenXmlFragment(pOperation->m_strReferencedCode, eDisplayMode, bNewWindow, nCmdShow, bDestroyOnClose,
                           pHostWnd, strLabel, strComment, strName, true);
}

bool CEditorProfile::Open(tagCAEFRAGOPENSTRUCT& record)
{
    CFragment* pFragment = FindOrReuseFragment(record.strName, !record.bNewWindow);
    bool bResult = true;
    if (pFragment == nullptr) {
        pFragment = CFragment::CreateFromOpenRecord(record);
    } else {
        // The result of a reused fragment's load is passed on; the creating branch leaves bResult
        // true.
        bResult = pFragment->Open(record);
        pFragment->SetName(record.strName);
    }
    AddFragment(pFragment);
    return bResult;
}

bool CEditorProfile::Close(const CString& strName, bool bDiscard, bool bNoQuery)
{
    CFragment* pFragment = FindFragment(strName);
    // A name that is not in the list counts as closed, whereas Save answers false for it.
    return pFragment == nullptr || pFragment->Close(bDiscard, bNoQuery);
}

bool CEditorProfile::CloseAll(bool bDiscard, bool bNoQuery)
{
    const std::vector<CFragment*> fragments = m_fragments;
    // The first refusal ends the loop; fragments closed before it stay closed.
    for (CFragment* pFragment : fragments) {
        if (!pFragment->Close(bDiscard, bNoQuery))
            return false;
    }
    return true;
}

bool CEditorProfile::Save(const CString& strName, bool bSilent)
{
    CFragment* pFragment = FindFragment(strName);
    return pFragment != nullptr && pFragment->Save(bSilent);
}

bool CEditorProfile::SaveAll(bool bSilent)
{
    bool bAll = true;
    const std::vector<CFragment*> fragments = m_fragments;
    // Save stands to the left of && so that it still runs after an earlier fragment has failed.
    for (CFragment* pFragment : fragments)
        bAll = pFragment->Save(bSilent) && bAll;
    return bAll;
}

bool CEditorProfile::IsFragmentOpened(const CString& strName) const
{
    return FindFragment(strName) != nullptr;
}

bool CEditorProfile::FindAndReplace(tagCAEFRAGFINDREPLACE& record, const CString& strName)
{
    CFragment* pFragment = FindFragment(strName);
    return pFragment != nullptr && pFragment->FindAndReplace(record);
}

void CEditorProfile::CloseForExit()
{
    const std::vector<CFragment*> fragments = m_fragments;
    for (CFragment* pFragment : fragments) {
        if (!pFragment->IsOpen())
            continue;
        // The prompt comes before the close because Close(true, true) skips QueryClose. Its result
        // is not used, so the fragment is closed either way.
        if (CActivityDoc* pDoc = pFragment->GetDocument())
            pDoc->SaveModifiedPrompt(true);
        pFragment->Close(true, true);
    }
}

} // namespace blockwright
