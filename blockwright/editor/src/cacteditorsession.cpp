/*
 * Keeps one CEditorProfile for the running session and hands the caller's requests on to it.
 * InitSession creates and registers the profile, and ExitSession takes it down again. The fragment
 * calls in between look the profile up afresh and answer false when there is none. The global
 * variable calls work on the store that CSessionProfile gives; those that change it then tell the
 * fragment frames through Broadcast.
 */
#include <blockwright/cacteditorsession.h>

#include <blockwright/ceditorprofile.h>
#include <blockwright/debugdisplay.h>
#include <blockwright/cglobalvariables.h>
#include <blockwright/serveraccess.h>

#include <utils/ztxmlparser.h>

#include <afx/msgbox.h>

#include "../../res/blockwrightres.h"

#include <blockwright/blockwright.h>

namespace blockwright {

namespace {

// The profile of the running session, or null: nothing waits for a session.
CEditorProfile* Session()
{
    return GetEditorProfile();
}

// Tells every fragment frame of a running session about a global variable.
void Broadcast(UINT nMessage, const CString* pName)
{
    // The wParam is the address of the caller's own characters, not a copy, so it is good only
    // while that string lives unchanged. A null name travels as 0. Without a profile the message
    // is dropped.
    if (CEditorProfile* pProfile = Session())
        pProfile->BroadcastToFragments(nMessage, pName != nullptr ? reinterpret_cast<WPARAM>(pName->GetString()) : 0,
                                       0);
}

} // namespace

bool EditorInit()
{
    // The parser is held for the whole process (the model's load holds it
    // too); the editor's own start-up has nothing else that may fail here.
    try {
        ZTXmlPlatform::HoldForProcess();
    } catch (...) {
        // Whatever HoldForProcess throws ends here as a plain false, so no exception reaches the
        // caller.
        return false;
    }
    return true;
}

bool EditorTerminate()
{
    // Has nothing to undo: the parser that EditorInit took stays held until the process ends.
    return true;
}

bool CActEditorSession::InitSession(UINT nHostKind)
{
    // A second call keeps the profile that is there, with the host kind it was made for, and still
    // answers true; its own nHostKind has no effect.
    if (GetSessionProfile() != nullptr)
        return true;
    auto* pProfile = new CEditorProfile(nHostKind);
    // Registered before Initialize runs, so that code called from there can already find the
    // profile through the session getters.
    SetSessionProfile(pProfile);
    pProfile->Initialize();
    return true;
}

void CActEditorSession::ExitSession()
{
    CEditorProfile* pProfile = Session();
    if (pProfile == nullptr)
        return;
    // The order matters. Fragments are closed and settings written while the profile is still
    // registered, so code that looks it up meanwhile finds it. The registration is cleared before
    // the delete, so a lookup made during destruction does not get a half-destroyed object.
    pProfile->CloseForExit();
    CleanDebugDisplays();
    pProfile->WriteSettings();
    SetSessionProfile(nullptr);
    delete pProfile;
}

void CActEditorSession::SetSysdeskProject(const CString& strProject)
{
    // Depends on the server connection, not on a running session: without a connection the user
    // gets a message and the project is left as it was.
    if (!IsServerConnected()) {
        AfxMessageBox(LoadResString(IDS_SYSDESK_NOT_CONNECTED), MB_OK);
        return;
    }
    ServerSetProject(strProject);
}

bool CActEditorSession::NewFragment(_E_DisplayMode eDisplayMode, bool bNewWindow, int nCmdShow, bool bDestroyOnClose,
                                    CWnd* pHostWnd, const CString& strLabel, const CString& strDescription,
                                    const CString& strName)
{
    CEditorProfile* pProfile = Session();
    // The null test comes first in the && chain, so without a session the profile is not touched
    // and the answer is false. The other forwarding calls below follow the same pattern.
    return pProfile != nullptr && pProfile->NewFragment(eDisplayMode, bNewWindow, nCmdShow, bDestroyOnClose, pHostWnd,
                                                        strLabel, strDescription, strName);
}

bool CActEditorSession::OpenXmlFragment(const CString& strXml, _E_DisplayMode eDisplayMode, bool bNewWindow,
                                        int nCmdShow, bool bDestroyOnClose, CWnd* pHostWnd, const CString& strLabel,
                                        const CString& strDescription, const CString& strName, bool bGenerated)
{
    CEditorProfile* pProfile = Session();
    return pProfile != nullptr && pProfile->OpenXmlFragment(strXml, eDisplayMode, bNewWindow, nCmdShow, bDestroyOnClose,
                                                            pHostWnd, strLabel, strDescription, strName, bGenerated);
}

bool CActEditorSession::OpenJavaFragment(const CString& strJava, bool bGenerated, _E_DisplayMode eDisplayMode,
                                         bool bNewWindow, int nCmdShow, bool bDestroyOnClose, CWnd* pHostWnd,
                                         const CString& strLabel, const CString& strDescription, const CString& strName)
{
    CEditorProfile* pProfile = Session();
    return pProfile != nullptr &&
           pProfile->OpenJavaFragment(strJava, bGenerated, eDisplayMode, bNewWindow, nCmdShow, bDestroyOnClose,
                                      pHostWnd, strLabel, strDescription, strName);
}

bool CActEditorSession::OpenXmlMappingRule(COperationBase* pOperation, _E_DisplayMode eDisplayMode, bool bNewWindow,
                                           int nCmdShow, bool bDestroyOnClose, CWnd* pHostWnd)
{
    CEditorProfile* pProfile = Session();
    return pProfile != nullptr &&
           pProfile->OpenXmlMappingRule(pOperation, eDisplayMode, bNewWindow, nCmdShow, bDestroyOnClose, pHostWnd);
}

bool CActEditorSession::Open(tagCAEFRAGOPENSTRUCT& record)
{
    CEditorProfile* pProfile = Session();
    // The record goes on by non-const reference, so what the profile writes into it reaches the
    // caller.
    return pProfile != nullptr && pProfile->Open(record);
}

bool CActEditorSession::Close(const CString& strName, bool bDiscard, bool bNoQuery)
{
    CEditorProfile* pProfile = Session();
    return pProfile != nullptr && pProfile->Close(strName, bDiscard, bNoQuery);
}

bool CActEditorSession::CloseAll(bool bDiscard, bool bNoQuery)
{
    CEditorProfile* pProfile = Session();
    return pProfile != nullptr && pProfile->CloseAll(bDiscard, bNoQuery);
}

bool CActEditorSession::Save(const CString& strName, bool bSilent)
{
    CEditorProfile* pProfile = Session();
    return pProfile != nullptr && pProfile->Save(strName, bSilent);
}

bool CActEditorSession::SaveAll(bool bSilent)
{
    CEditorProfile* pProfile = Session();
    return pProfile != nullptr && pProfile->SaveAll(bSilent);
}

bool CActEditorSession::IsFragmentOpened(const CString& strName)
{
    CEditorProfile* pProfile = Session();
    return pProfile != nullptr && pProfile->IsFragmentOpened(strName);
}

bool CActEditorSession::FindAndReplace(tagCAEFRAGFINDREPLACE& record, const CString& strName)
{
    CEditorProfile* pProfile = Session();
    return pProfile != nullptr && pProfile->FindAndReplace(record, strName);
}

bool CActEditorSession::AddGlobalVariableSimple(const CString& strVarName, const CString& strVarType)
{
    // The store comes from a static getter, not from Session(). With a store but no editor
    // profile, the variable is still added and the answer is true; just the message to the frames
    // is missing.
    CGlobalVariables* pStore = CSessionProfile::GetGlobalVariables();
    if (pStore == nullptr)
        return false;
    pStore->AddSimpleVar(strVarName, strVarType);
    // Sent after the store has changed, so a frame that looks the variable up on this message sees
    // the new state.
    Broadcast(WM_AE_GLOBALVARADDED, &strVarName);
    return true;
}

bool CActEditorSession::AddGlobalBusObjVariable(const CString& strVarName, const CString& strVarType)
{
    CGlobalVariables* pStore = CSessionProfile::GetGlobalVariables();
    if (pStore == nullptr)
        return false;
    pStore->AddBusObjVar(strVarName, strVarType);
    Broadcast(WM_AE_GLOBALVARADDED, &strVarName);
    return true;
}

bool CActEditorSession::DeleteGlobalVariable(const CString& strVarName)
{
    CGlobalVariables* pStore = CSessionProfile::GetGlobalVariables();
    if (pStore == nullptr)
        return false;
    // The answer is kept across the broadcast, which goes out whatever Delete returned; the caller
    // alone learns the result.
    const bool bDeleted = pStore->Delete(strVarName);
    Broadcast(WM_AE_GLOBALVARDELETED, &strVarName);
    return bDeleted;
}

bool CActEditorSession::GlobalVariableExists(const CString& strVarName)
{
    const CGlobalVariables* pStore = CSessionProfile::GetGlobalVariables();
    // Find's answer of 0 is a hit too, so the test is >= 0; a negative value means the name is
    // absent.
    return pStore != nullptr && pStore->Find(strVarName) >= 0;
}

bool CActEditorSession::ResetGlobalVariables()
{
    CGlobalVariables* pStore = CSessionProfile::GetGlobalVariables();
    if (pStore == nullptr)
        return false;
    pStore->RemoveAll();
    // Carries no name: wParam is 0 because the message concerns the whole store, which is already
    // empty by now.
    Broadcast(WM_AE_GLOBALVARSRESET, nullptr);
    return true;
}

} // namespace blockwright
