/*
 * Holds one activity, either as a graph of objects or as plain Java text, and moves it between the
 * views and the host window. The opening calls first empty the document through Reset, then attach
 * the fragment, fill the graph or the text, and tell the frame and views. Saving goes the other
 * way: the views commit their edits, the root is turned into XML or the Java text is fetched, and
 * the host is sent the result. IsGraphical decides which of the two forms counts.
 */
#include <blockwright/cactivitydoc.h>
#include <blockwright/cpropertieswnd.h>

#include <blockwright/blockwright.h>
#include <blockwright/cactivityframe.h>
#include <blockwright/cactivitygraph.h>
#include <blockwright/cactivityobjimporter.h>
#include <blockwright/ceditorprofile.h>
#include <blockwright/cfragment.h>
#include <blockwright/cjavaview.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjectidregistry.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjlink.h>
#include <blockwright/cobjport.h>
#include <blockwright/cobjvalue.h>
#include <blockwright/libutils.h>
#include <blockwright/objecttypes.h>
#include <blockwright/serveraccess.h>
#include <blockwright/xmlutils.h>

#include <afx/ccmdui.h>
#include <afx/cwinapp.h>
#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <xercesc/dom/DOM.hpp>

#include "../../res/blockwrightres.h"

#include <algorithm>

namespace blockwright {

IMPLEMENT_DYNCREATE(CActivityDoc, CDocument)

BEGIN_MESSAGE_MAP(CActivityDoc, CDocument)
    ON_COMMAND(ID_FILE_SAVE, OnAeSave)
    ON_COMMAND(ID_FILE_CLOSE, OnAeClose)
    ON_COMMAND(ID_AE_TRANSLATE, OnTranslate)
    ON_COMMAND(ID_AE_EDITCODE, OnEditCode)
    ON_UPDATE_COMMAND_UI(ID_AE_EDITCODE, OnUpdateEditCode)
    ON_COMMAND(ID_AE_ZOOMIN, OnZoomIn)
    ON_UPDATE_COMMAND_UI(ID_AE_ZOOMIN, OnUpdateZoomIn)
    ON_COMMAND(ID_AE_ZOOMOUT, OnZoomOut)
    ON_UPDATE_COMMAND_UI(ID_AE_ZOOMOUT, OnUpdateZoomOut)
    ON_COMMAND(ID_AE_ZOOMTO, OnZoomTo)
    ON_COMMAND(ID_AE_PREFERENCES, OnPreferences)
    ON_COMMAND(ID_AE_CLEANDEBUG, OnCleanDebugDisplays)
    ON_COMMAND(ID_AE_BACK, OnBack)
    ON_UPDATE_COMMAND_UI(ID_AE_BACK, OnUpdateBack)
    ON_COMMAND(ID_AE_FORWARD, OnForward)
    ON_UPDATE_COMMAND_UI(ID_AE_FORWARD, OnUpdateForward)
    ON_COMMAND(ID_AE_UPONELEVEL, OnUpOneLevel)
    ON_UPDATE_COMMAND_UI(ID_AE_UPONELEVEL, OnUpdateUpOneLevel)
    ON_COMMAND(ID_AE_HOME, OnHome)
    ON_UPDATE_COMMAND_UI(ID_AE_HOME, OnUpdateHome)
END_MESSAGE_MAP()

CActivityDoc::CActivityDoc() : m_pGraph(std::make_unique<CActivityGraph>()) {}

// Defined here, where CActivityGraph is a complete type, because destroying the unique_ptr needs
// its destructor.
CActivityDoc::~CActivityDoc() = default;

// ---------------------------------------------------------------------------
// Views and host

CActivityFrame* CActivityDoc::GetFrame() const
{
    // The frame is found through the first view. It is null when there is no view or the parent is
    // another kind of frame, and the getters built on this one pass that null on.
    POSITION pos = GetFirstViewPosition();
    CView* pView = GetNextView(pos);
    return pView != nullptr ? dynamic_cast<CActivityFrame*>(pView->GetParentFrame()) : nullptr;
}

CCanvasView* CActivityDoc::GetCanvasView() const
{
    CActivityFrame* pFrame = GetFrame();
    return pFrame != nullptr ? pFrame->GetCanvasView() : nullptr;
}

CChoiceView* CActivityDoc::GetChoiceView() const
{
    CActivityFrame* pFrame = GetFrame();
    return pFrame != nullptr ? pFrame->GetChoiceView() : nullptr;
}

CJavaView* CActivityDoc::GetJavaView() const
{
    // Goes through all views, because the Java view need not be the first; null when the document
    // has none.
    POSITION pos = GetFirstViewPosition();
    while (pos != nullptr) {
        if (auto* pView = dynamic_cast<CJavaView*>(GetNextView(pos)))
            return pView;
    }
    return nullptr;
}

CWnd* CActivityDoc::GetHostWnd() const
{
    // This window receives the save messages. A fragment with a parent saves to that parent,
    // others to the application's main window.
    if (m_pFragment != nullptr && m_pFragment->GetParent() != nullptr)
        return m_pFragment->GetParent();
    return AfxGetMainWnd();
}

CString CActivityDoc::GetFragmentName() const
{
    return m_pFragment != nullptr ? m_pFragment->GetName() : CString();
}

bool CActivityDoc::IsGraphical()
{
    // Tested afresh on each call: a document with a diagram still counts as Java-only while the
    // library is not loaded, and this decides which form a save sends.
    CSessionProfile* pProfile = GetSessionProfile();
    return m_bGraphical && pProfile != nullptr && pProfile->IsLibraryLoaded();
}

CPropertiesGrid* CActivityDoc::GetPropertiesGrid() const
{
    CActivityFrame* pFrame = GetFrame();
    return pFrame != nullptr ? pFrame->GetPropertiesGrid() : nullptr;
}

void CActivityDoc::ShowActivityProperties()
{
    if (CPropertiesGrid* pGrid = GetPropertiesGrid())
        pGrid->ShowActivity(m_strLabel, m_strDescription);
}

bool CActivityDoc::IsGraphicalTabActive() const
{
    CActivityFrame* pFrame = GetFrame();
    return pFrame != nullptr && pFrame->GetActiveTab() == CActivityFrame::TAB_GRAPHICAL;
}

void CActivityDoc::SendHint(LPARAM lHint, const CString& strId, const CString& strBlockId, const CString& strParamId)
{
    // With no id at all the views get a null hint object, so their update code has to accept null.
    if (strId.IsEmpty() && strBlockId.IsEmpty() && strParamId.IsEmpty()) {
        UpdateAllViews(nullptr, lHint, nullptr);
        return;
    }
    // Lives on the stack just for the update call, which returns after the views have run; a view
    // must copy what it wants to keep.
    AE_Hint hint(strId, strBlockId, strParamId);
    UpdateAllViews(nullptr, lHint, &hint);
}

// ---------------------------------------------------------------------------
// Loading

bool CActivityDoc::Reset()
{
    // The views let go of their contents while the objects still exist; the graph is replaced
    // further down. This goes out even when no fragment is open.
    UpdateAllViews(nullptr, AE_HINT_CLEAR, nullptr);
    // The fragment pointer marks an open document. Without one the remaining members are left as
    // they are.
    if (m_pFragment == nullptr)
        return true;
    m_pFragment = nullptr;
    m_bGenerated = false;
    m_bGraphical = false;
    m_strRootId.Empty();
    // Links go first, so no object outlives a link that names it.
    m_pGraph = std::make_unique<CActivityGraph>();
    m_strJava.Empty();
    m_history.clear();
    m_nHistoryPos = -1;
    // The frame is told directly and its answer is not looked at, so the zoom goes back to 100
    // even when there is no frame.
    if (CActivityFrame* pFrame = GetFrame())
        pFrame->SendMessage(WM_AE_SETZOOM, 100, 0);
    m_nZoom = 100;
    SetModifiedFlag(FALSE);
    return true;
}

bool CActivityDoc::CloseFragment()
{
    // The order gives the views AE_HINT_CLEAR first and AE_HINT_CLOSED once the document is empty.
    Reset();
    UpdateAllViews(nullptr, AE_HINT_CLOSED, nullptr);
    return true;
}

void CActivityDoc::EnterTree(CObjCodeUnit* pCodeUnit)
{
    // The graph owns every object already; the document needs nothing more
    // than the root, whose tree the graph finds by id.
    (void)pCodeUnit;
}

void CActivityDoc::AttachAndTell(bool bGraphical)
{
    m_bGraphical = bGraphical;
    m_bGenerated = true;
    if (CActivityFrame* pFrame = GetFrame()) {
        pFrame->EnableGraphicalTab(bGraphical);
        // The start tab is chosen after the graphical tab has been enabled, and just for a
        // document that has a diagram to show.
        if (bGraphical)
            pFrame->SelectStartTab();
    }
}

bool CActivityDoc::NewActivity(CFragment* pFragment, const CString& strLabel, const CString& strDescription)
{
    // Reset stands first in the condition, so a null fragment also empties the document before the
    // call fails.
    if (!Reset() || pFragment == nullptr)
        return false;
    m_pFragment = pFragment;
    m_strLabel = strLabel;
    m_strDescription = strDescription;
    CSessionProfile* pProfile = GetSessionProfile();
    const bool bLibrary = pProfile != nullptr && pProfile->IsLibraryLoaded();
    if (bLibrary) {
        auto* pRoot = new CObjCodeUnit(GenerateObjectId(), NO_PARENT);
        // The graph takes ownership of the new root here; the document keeps its id and looks the
        // object up when it needs it.
        m_pGraph->Adopt(pRoot);
        m_strRootId = pRoot->GetId();
    }
    AttachAndTell(bLibrary);
    RefreshCaption();
    // Comes after AttachAndTell, so that IsGraphical already answers true when the root is shown.
    // Without the library the fragment stays attached, but the result is false.
    return bLibrary && ShowCodeUnit(m_strRootId, true);
}

bool CActivityDoc::OpenXml(CFragment* pFragment, const CString& strXml, const CString& strLabel,
                           const CString& strDescription)
{
    if (!Reset() || pFragment == nullptr)
        return false;
    m_pFragment = pFragment;
    XmlUtils xml;
    const xercesc::DOMDocument* pDoc = xml.GetDocumentFromStr(strXml);
    if (pDoc == nullptr || pDoc->getDocumentElement() == nullptr) {
        WriteLog("Unable to read the activity diagram of fragment " + GetFragmentName());
        CString first = LoadResString(IDS_OPEN_UNREADABLE);
        CString second = LoadResString(IDS_OPEN_NOT_UNDERSTOOD);
        const CString name = LoadResString(IDS_BLOCKWRIGHT);
        first.Replace("%1", name);
        second.Replace("%1", name);
        AfxMessageBox(first + "\n" + second, MB_ICONSTOP);
        // Posted, not sent, so that the frame closes after this call has returned and not while
        // the document is still working.
        if (CActivityFrame* pFrame = GetFrame())
            pFrame->PostMessage(WM_CLOSE);
        return false;
    }
    // Readable XML with another root element is turned down without a message, before any object
    // is made from it.
    if (!CActivityObjImporter::IsCodeUnitElement(pDoc->getDocumentElement()))
        return false;
    m_bGenerated = true;
    return LoadCodeUnit(pFragment, pDoc->getDocumentElement(), strLabel, strDescription);
}

bool CActivityDoc::LoadCodeUnit(CFragment* pFragment, const xercesc::DOMElement* pRoot, const CString& strLabel,
                                const CString& strDescription)
{
    // Clears what an earlier activity left when this is called directly. After OpenXml it clears
    // again, which does not harm pRoot, as that belongs to the XML document and not to the graph.
    Reset();
    m_pFragment = pFragment;
    m_strLabel = strLabel;
    m_strDescription = strDescription;
    // Must be made after Reset: the importer works on a reference to the graph, and Reset replaces
    // the graph object.
    CActivityObjImporter importer(*m_pGraph);
    if (CObjCodeUnit* pCodeUnit = importer.ParseXmlCodeUnit(pRoot)) {
        EnterTree(pCodeUnit);
        m_strRootId = pCodeUnit->GetId();
        SetModifiedFlag(FALSE);
    }
    CSessionProfile* pProfile = GetSessionProfile();
    const bool bLibrary = pProfile != nullptr && pProfile->IsLibraryLoaded();
    // When the import gives no root, m_strRootId is still empty and the lookup finds nothing. An
    // empty root then takes its place, so the editor opens on an empty diagram.
    if (bLibrary && FindCodeUnit(m_strRootId) == nullptr) {
        auto* pEmpty = new CObjCodeUnit(GenerateObjectId(), NO_PARENT);
        m_pGraph->Adopt(pEmpty);
        m_strRootId = pEmpty->GetId();
    }
    AttachAndTell(bLibrary);
    RefreshCaption();
    return bLibrary && ShowCodeUnit(m_strRootId, true);
}

bool CActivityDoc::OpenJava(CFragment* pFragment, const CString& strJava, const CString& strLabel,
                            const CString& strDescription)
{
    if (!Reset() || pFragment == nullptr)
        return false;
    m_pFragment = pFragment;
    m_strLabel = strLabel;
    m_strDescription = strDescription;
    // Stored before the hint goes out at the end, so views that fetch the code on that hint get
    // the new text. Both flags are false here, which makes later saves send Java.
    m_strJava = strJava;
    m_bGraphical = false;
    m_bGenerated = false;
    if (CActivityFrame* pFrame = GetFrame())
        pFrame->EnableGraphicalTab(false);
    RefreshCaption();
    SendHint(AE_HINT_SHOWCODEUNIT);
    return true;
}

void CActivityDoc::SetGenerated(bool bGenerated)
{
    // Keeps the flag and the view in step: generated code is locked against typing, other code is
    // open.
    m_bGenerated = bGenerated;
    if (CJavaView* pView = GetJavaView())
        pView->SetReadOnly(bGenerated);
}

// ---------------------------------------------------------------------------
// Modified flag and caption

void CActivityDoc::SetModifiedFlag(BOOL bModified)
{
    const bool bNew = bModified != FALSE;
    // Stops when nothing changes, so the title is set just on a real switch. An activity labelled
    // Orders shows as "Orders*" once modified and as "Orders" again after a save.
    if (bNew == m_bModifiedFlag)
        return;
    m_bModifiedFlag = bNew;
    RefreshCaption();
}

void CActivityDoc::RefreshCaption()
{
    SetTitle(m_bModifiedFlag ? m_strLabel + "*" : m_strLabel);
}

BOOL CActivityDoc::SaveModified()
{
    // Leads the framework's own question before closing to the same prompt as the editor's close
    // command.
    return SaveModifiedPrompt(true) ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------
// Saving

void CActivityDoc::ShowSaveFailure(const CString& strDetail)
{
    CString text = LoadResString(IDS_SAVE_FAILED);
    // An empty detail, as after a refusal by the host, leaves the general sentence alone.
    if (!strDetail.IsEmpty())
        text += "\n" + strDetail;
    AfxMessageBox(text, MB_ICONSTOP);
}

bool CActivityDoc::BuildXml(CString& strXml, bool bPrettyPrint)
{
    CObjCodeUnit* pRoot = GetRootCodeUnit();
    if (pRoot == nullptr)
        return false;
    // The document holds the current label and description; they are copied to the root just
    // before it is written, so the XML carries them.
    pRoot->SetLabel(m_strLabel);
    pRoot->SetDescription(m_strDescription);
    return m_pGraph->SaveCodeUnit(pRoot, strXml, bPrettyPrint);
}

CString CActivityDoc::GetJavaCode(bool bFromView)
{
    // Refreshes the stored text from the view first when asked to. Without a Java view the text
    // stored last is returned.
    if (bFromView) {
        if (CJavaView* pView = GetJavaView())
            pView->GetCode(m_strJava);
    }
    return m_strJava;
}

bool CActivityDoc::SaveToHost(bool bAsk)
{
    // Edits still pending in a view have to reach the document before any state is read; otherwise
    // the saved text would lack them.
    UpdateAllViews(nullptr, AE_HINT_COMMIT, nullptr);
    CJavaView* pView = GetJavaView();
    const bool bUnlocked = pView != nullptr && !pView->IsReadOnly();
    const bool bJavaOnly = !IsGraphical();
    CSessionProfile* pProfile = GetSessionProfile();
    // The question comes up when generated code has been unlocked for editing and the user's
    // setting asks for it. Any answer but Yes calls the save off and leaves the document modified.
    if (bAsk && m_bGenerated && bUnlocked && pProfile != nullptr && pProfile->IsConfirmSaveAutoUpgrade()) {
        if (AfxMessageBox(LoadResString(IDS_EDIT_AUTOUPGRADE_CODE), MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return false;
    }
    CWnd* pHost = GetHostWnd();
    if (pHost == nullptr) {
        ShowSaveFailure(LoadResString(IDS_SAVE_NO_MAIN_APP));
        return false;
    }
    const CString name = GetFragmentName();
    LRESULT nAnswer = 0;
    if (bJavaOnly) {
        const CString java = GetJavaCode(true);
        // Both addresses point into local strings. They hold for the length of the sent message,
        // so the host must copy the text if it keeps it.
        nAnswer = pHost->SendMessage(WM_AE_SAVEJAVA, reinterpret_cast<WPARAM>(name.GetString()),
                                     reinterpret_cast<LPARAM>(java.GetString()));
    } else {
        if (GetRootCodeUnit() == nullptr) {
            ShowSaveFailure(LoadResString(IDS_SAVE_NO_XML_DOCUMENT));
            return false;
        }
        CString xml;
        if (!BuildXml(xml, true)) {
            ShowSaveFailure(LoadResString(IDS_SAVE_NOT_SERIALIZED));
            return false;
        }
        nAnswer = pHost->SendMessage(WM_AE_SAVEXML, reinterpret_cast<WPARAM>(name.GetString()),
                                     reinterpret_cast<LPARAM>(xml.GetString()));
    }
    // The host answers 0 for success. Any other value shows the failure message and keeps the
    // modified mark, so the user can try again.
    if (nAnswer != 0) {
        ShowSaveFailure(CString());
        return false;
    }
    // After a Java save the text stands on its own, so the next save does not ask about generated
    // code again.
    if (bJavaOnly)
        m_bGenerated = false;
    SetModifiedFlag(FALSE);
    return true;
}

bool CActivityDoc::SaveModifiedPrompt(bool bAsk)
{
    if (!bAsk || !IsModified())
        return true;
    // True means the caller may go on. No drops the changes and goes on, Yes goes on if the save
    // succeeds, and Cancel or a failed save stops.
    switch (AfxMessageBox(LoadResString(IDS_SAVE_MODIFIED_PROMPT), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDNO: return true;
    case IDYES: return SaveToHost(true);
    default: return false;
    }
}

bool CActivityDoc::SaveToFile(const CString& strPath)
{
    if (m_pFragment == nullptr)
        return false;
    UpdateAllViews(nullptr, AE_HINT_COMMIT, nullptr);
    // Makes the same choice between Java and XML as SaveToHost, but leaves the modified mark
    // alone, since the host has not received anything.
    if (!IsGraphical())
        return WriteTextFile(strPath, GetJavaCode(true), false);
    CString xml;
    if (!BuildXml(xml, true)) {
        AfxMessageBox(LoadResString(IDS_SAVE_NO_XML_DOCUMENT), MB_ICONSTOP);
        return false;
    }
    return WriteTextFile(strPath, xml, false);
}

bool CActivityDoc::TranslateToJava(CString& strJava)
{
    if (!EnsureServerConnected())
        return false;
    CWaitCursor wait;
    UpdateAllViews(nullptr, AE_HINT_COMMIT, nullptr);
    CString xml;
    // The server is called just when the XML could be built; without a root code unit the result
    // is false.
    return BuildXml(xml, true) && ServerTranslateToJava(xml, strJava);
}

bool CActivityDoc::UpdateJavaFromActivity()
{
    // A Java-only document has no diagram to translate, which counts as success and leaves its
    // text alone.
    if (!IsGraphical())
        return true;
    // Translated into a local, so a failure leaves both the stored text and the view as they were.
    CString java;
    if (!TranslateToJava(java))
        return false;
    m_strJava = java;
    if (CJavaView* pView = GetJavaView())
        pView->SetCode(java);
    return true;
}

bool CActivityDoc::FindReplace(tagCAEFRAGFINDREPLACE& record)
{
    CActivityFrame* pFrame = GetFrame();
    CJavaView* pView = GetJavaView();
    // Searching works in the Java text alone: its tab must be in front and its view editable,
    // otherwise the answer is false and the record is untouched.
    if (pFrame == nullptr || pView == nullptr || pFrame->GetActiveTab() != CActivityFrame::TAB_JAVA ||
        pView->IsReadOnly())
        return false;
    return pView->FindReplace(record);
}

// ---------------------------------------------------------------------------
// Zoom

bool CActivityDoc::SetZoom(int nZoom)
{
    CActivityFrame* pFrame = GetFrame();
    // The frame decides whether the zoom is possible and answers 0 to refuse. m_nZoom follows
    // after its consent, so the two stay equal.
    if (pFrame == nullptr || pFrame->SendMessage(WM_AE_SETZOOM, static_cast<WPARAM>(nZoom), 0) == 0)
        return false;
    m_nZoom = nZoom;
    return true;
}

// ---------------------------------------------------------------------------
// Queries

CActivityObject* CActivityDoc::FindObject(const CString& strId) const
{
    // An empty id stands for no object and skips the lookup; this is how a document without a root
    // gets null from GetRootCodeUnit.
    return strId.IsEmpty() ? nullptr : m_pGraph->Find(strId);
}

CObjCodeUnit* CActivityDoc::FindCodeUnit(const CString& strId) const
{
    // The cast also gives null for an id that belongs to another kind of object, so callers need
    // one null test for both cases.
    return dynamic_cast<CObjCodeUnit*>(FindObject(strId));
}

CObjCodeUnit* CActivityDoc::GetRootCodeUnit() const
{
    return FindCodeUnit(m_strRootId);
}

CString CActivityDoc::GetLinkPeer(const CString& strLinkId, const CString& strEndId) const
{
    auto* pLink = dynamic_cast<CObjLink*>(FindObject(strLinkId));
    // Guards against an id that is neither end: for a link from p1 to p2, asking with p3 gives an
    // empty string and does not reach GetOtherEnd.
    if (pLink == nullptr || (pLink->GetSourceId() != strEndId && pLink->GetTargetId() != strEndId))
        return CString();
    return pLink->GetOtherEnd(strEndId);
}

bool CActivityDoc::GetLinkEnds(CActivityObject* pLink, CActivityObject*& pFrom, CActivityObject*& pTo) const
{
    // Both results are cleared first, so a null link leaves the caller with null ends and not with
    // old values.
    pFrom = nullptr;
    pTo = nullptr;
    return pLink != nullptr && m_pGraph->GetLinkEnds(pLink->GetId(), pFrom, pTo);
}

bool CActivityDoc::HasOutLink(const CString& strId) const
{
    return m_pGraph->HasOutLink(strId);
}

} // namespace blockwright
