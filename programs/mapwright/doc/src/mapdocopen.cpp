// Opening, importing, saving and closing maps: project maps, map files (with
// the outside converter for files of the first format), the common second
// half of every open, File Save and Save As, renaming, closing.
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>
#include <mapwrightdoc/mapconversion.h>

#include "maplogic_p.h"
#include "maplogicres.h"
#include "mapwrightdoc_p.h"

#include <blockwright/cacteditorsession.h>

#include <afx/cfiledialog.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <stdlib.h>
#include <unistd.h>

using blockwright::CActEditorSession;

namespace mapwright {

namespace {

// Dialogs get the host's main window as owner; with no host the result is null and they open
// without one.
CWnd* LogicMainWnd()
{
    CMapwrightHost* pHost = GetMapwrightHost();
    return pHost != nullptr ? pHost->GetMainWnd() : nullptr;
}

// The filter text of the resource with "|" separators as the file dialog takes it.
CString MapFileFilter()
{
    return LogicString(IDS_FILE_FILTER);
}

} // namespace

// Runs the outside converter on strPath and returns the path of the converted file. An empty
// result means failure that the user has already been told about, so ImportMapFile adds just an
// output line. The conversion object belongs to the caller because the returned file is part of
// its output: it has to be loaded before Cleanup() is called.
CString CMapwrightDoc::ConvertOlderMapFile(const CString& strPath, CMapConversion& conversion)
{
    const CString strFolder = CMiscUtils::GetProgramFolder();
    if (strFolder.IsEmpty()) {
        LogicMessageBox(IDS_CONVERT_NO_FOLDER, MB_OK | MB_ICONERROR);
        return CString();
    }
    DocTraceLine("Calling converter at: " + strFolder + CMapConversion::g_szProgram);
    // The callback pumps window messages while the converter runs, so the application keeps
    // repainting during a long conversion.
    const bool bDone = conversion.Run(strFolder, strPath, [] { AfxPumpMessages(); });
    // Traced before the result is tested, so a failed run leaves its command line in the trace
    // too.
    if (!conversion.GetCommandText().IsEmpty())
        DocTraceLine("Converter Parameter: " + conversion.GetCommandText());
    if (!bDone) {
        LogicMessageBoxText(LogicString(IDS_CONVERT_FAILED) + "\n" + conversion.GetError(), MB_OK | MB_ICONERROR);
        OutputLine(conversion.GetError());
        return CString();
    }
    return conversion.GetOutputPath();
}

// Loads a map file, converting it first when it has the old format, and fills in where the map
// came from before PostOpenMap builds the model. False covers a refused question, a failed
// conversion or load, and an open that PostOpenMap gave up.
bool CMapwrightDoc::ImportMapFile(const CString& strPath, const CString& strProject)
{
    CString strName;
    CString strVersion;
    CMapConversion conversion;
    CString strLoad = strPath;
    // Both the peek and the version have to match. A file that can't be peeked at counts as not
    // older and goes straight to LoadFromFile, which then decides whether it is a map.
    const bool bOlder =
        CZTMapDocument::PeekFile(strPath, strName, strVersion) && strVersion.CompareNoCase("1.0.0") == 0;
    if (bOlder) {
        if (LogicMessageBox(IDS_IMPORT_OLD_FORMAT, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return false;
        LogicOutputF(IDS_IMPORT_CONVERTING, {strName});
        strLoad = ConvertOlderMapFile(strPath, conversion);
        if (strLoad.IsEmpty()) {
            LogicOutputF(IDS_IMPORT_NOT_CONVERTED, {strName});
            return false;
        }
    }
    if (!m_mapDocument.LoadFromFile(strLoad))
        return false;
    // The converted file lives in the converter's private folder, which goes
    // now: a converted map has no file until it is saved under a name.
    conversion.Cleanup();
    GetServer().SetNativeMode(false);
    GetServer().SetSysdeskProject(strProject);
    // An empty path sends the first FileSave to FileSaveAs.
    m_strFilePath = bOlder ? CString() : strPath;
    // SaveMap must ask for a project and name first, even when strProject is set, because the map
    // came from a file and not from that project.
    m_bNeedsSaveAs = true;
    m_nMapOrigin = ORIGIN_FILE;
    m_strProjectName = strProject;
    if (!PostOpenMap(true))
        return false;
    // Has to follow PostOpenMap, which clears the flag. Set earlier it would be lost, and closing
    // the converted map would not ask about saving it.
    if (bOlder)
        SetModifiedFlag();
    return true;
}

void CMapwrightDoc::OnImportMapFile()
{
    // The open map is closed before the file is chosen, so cancelling the dialog leaves no map
    // open.
    if (!CloseMap(true))
        return;
    CFileDialog dialog(TRUE, nullptr, m_strFilePath, OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                       MapFileFilter(), LogicMainWnd());
    const CString strTitle = LogicString(IDS_IMPORT_TITLE);
    // The dialog structure holds just a pointer to the text, so strTitle must stay alive until
    // DoModal returns.
    dialog.m_ofn.lpstrTitle = strTitle;
    if (dialog.DoModal() != IDOK)
        return;
    ImportMapFile(dialog.GetPathName(), GetServer().GetSysdeskProject());
}

// Asks Sysdesk where the map is stored and loads it from there. The origin fields change only
// after the load has succeeded, but the server's project is switched before that, as the location
// is looked up in it.
bool CMapwrightDoc::OpenProjectMap(const CString& strMap, const CString& strProject)
{
    CZTHBXServer& server = GetServer();
    if (!server.LogOnSysdesk(true))
        return false;
    server.SetNativeMode(false);
    server.SetSysdeskProject(strProject);
    DocTraceLine("Getting map location from Sysdesk.");
    CString strLocation;
    if (!server.GetMapLocation(strMap, strLocation, strProject))
        return false;
    DocTraceLine("Map is located at: " + strLocation);
    if (!m_mapDocument.LoadFromFile(strLocation))
        return false;
    // The map already has a name and a project, so SaveMap can write it back without a dialog.
    m_bNeedsSaveAs = false;
    m_nMapOrigin = ORIGIN_PROJECT;
    m_strProjectName = strProject;
    return PostOpenMap(true);
}

// Turns the freshly loaded m_mapDocument into the open map. Callers load the document and set the
// origin, project name and m_bNeedsSaveAs first. Numbering, type check and path correction come
// before the lookups are rebuilt and the views are told, so the views see the final model.
bool CMapwrightDoc::PostOpenMap(bool bShowWorkspace)
{
    if (!ReadModel()) {
        DocTraceLine("PostOpenMap: unable to open map.  Map XML is corrupted.");
        ResetDocument();
        return false;
    }
    // Operations without an execution order are numbered first, in
    // destination-path order; the ordered ones move up behind them.
    if (m_operations.GetSize() > 0) {
        m_operations.SortByExecOrder();
        // The sort is relied on to put the unset value -1 in front, so looking at the first
        // operation is enough to know whether there are any.
        if (m_operations[0]->m_nExecutionOrder == -1) {
            // Counted while the unset operations still stand together; the sort by destination
            // below mixes them with the ordered ones. With orders -1, -1, 1, 2 the count is 2: the
            // unset ones become 1 and 2, and the old 1 and 2 become 3 and 4.
            int nUnset = 0;
            while (nUnset < m_operations.GetSize() && m_operations[nUnset]->m_nExecutionOrder == -1)
                ++nUnset;
            m_operations.SortByDestinationPath();
            int nCounter = 0;
            for (INT_PTR i = 0; i < m_operations.GetSize(); ++i) {
                COperationBase* pOperation = m_operations[i];
                if (pOperation->m_nExecutionOrder == -1) {
                    ++nCounter;
                    pOperation->m_nExecutionOrder = pOperation->m_nDisplayOrder = nCounter;
                } else {
                    pOperation->m_nExecutionOrder += nUnset;
                    pOperation->m_nDisplayOrder += nUnset;
                }
            }
        }
    }
    // The numbering above does not count as a change by the user. Removing variables further down
    // sets the flag again.
    SetModifiedFlag(FALSE);
    RebuildBusObjMap();

    CMapwrightHost* pHost = GetMapwrightHost();
    CZTHBXServer& server = GetServer();
    // Stays false without a connection, since types can't be checked then, and is handed to
    // ShowTestTabs at the end.
    bool bTypesChecked = false;
    if (server.IsConnected()) {
        CString strMissing;
        bTypesChecked = CheckBusObjTypes(strMissing);
        bool bCorrect = LogicPreference("OpenMapValidation");
        if (!bTypesChecked) {
            CString strQuestion = LogicFormat(IDS_OPEN_TYPES_MISSING, {m_mapProperties.m_strName, strMissing});
            const int nAnswer = LogicMessageBoxText(strQuestion, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
            // Cancel gives up the open. No keeps the variables with missing types and goes on with
            // bTypesChecked false. Yes removes those variables and forces the path correction,
            // whatever the preference says.
            if (nAnswer == IDCANCEL)
                return false;
            if (nAnswer == IDYES) {
                // Runs from the end because RemoveAt shifts the later entries down. Temporary
                // variables are skipped, as they have no server type to miss. Each variable leaves
                // the name lookup and the array before it is deleted, so neither keeps a dangling
                // pointer.
                for (INT_PTR i = m_busObjs.GetSize() - 1; i >= 0; --i) {
                    CBusObjBase* pVar = m_busObjs[i];
                    if (dynamic_cast<CBusObjTmp*>(pVar) != nullptr || pVar->m_bValid)
                        continue;
                    RemoveBusObj(pVar->m_strVarName);
                    m_busObjs.RemoveAt(i);
                    delete pVar;
                }
                bTypesChecked = true;
                bCorrect = true;
                SetModifiedFlag();
            }
        }
        if (bCorrect)
            CorrectOperationPaths(false);
    }
    // Makes the execution context and the business object variables known to the Blockwright
    // editors; temporary variables are left out. This comes after the removal above, so no dropped
    // variable is registered.
    CActEditorSession::AddGlobalVariableSimple("ztExecCtx", "QvExecutionContext");
    for (INT_PTR i = 0; i < m_busObjs.GetSize(); ++i)
        if (dynamic_cast<CBusObjTmp*>(m_busObjs[i]) == nullptr)
            CActEditorSession::AddGlobalBusObjVariable(m_busObjs[i]->m_strVarName, m_busObjs[i]->m_strBOType);
    // Operation identifiers follow the destination path, so the lookup is rebuilt only after the
    // paths have been corrected.
    RebuildOpMap();
    RecomputeNextOpOrder();
    // From here on CloseMap and QuerySaveMap do their work; while the flag is false they return
    // true at once.
    m_bMapOpen = true;
    OutputLine("");
    if (pHost != nullptr)
        pHost->ResetMapWorkspace();
    UpdateViews(nullptr, HINT_MAP_LOADED);
    LoadMessageViews();
    UpdateTitle();
    LogicOutputF(IDS_OPEN_DONE, {m_mapProperties.m_strName});
    OutputLine("");
    if (pHost != nullptr) {
        if (bShowWorkspace)
            pHost->ShowMapWorkspace(true);
        pHost->ShowTestTabs(bTypesChecked);
    }
    return true;
}

// Saves to the map's project. A map that still needs a name, or that has no project, such as one
// opened from the server, goes through SaveMapAs instead.
bool CMapwrightDoc::SaveMap(bool bAskCompile)
{
    if (m_bNeedsSaveAs || m_strProjectName.IsEmpty())
        return SaveMapAs(bAskCompile);
    CMapwrightHost* pHost = GetMapwrightHost();
    // Validation runs in eager save mode too, but its failure then no longer stops the save.
    if (!ValidateMap(false) && !(pHost != nullptr && pHost->IsEagerSaveMode())) {
        LogicOutput(IDS_SAVE_FAILED);
        return false;
    }
    LogicOutput(IDS_SAVE_START);
    // Copies the model into m_mapDocument, which is what the server call below sends; without it
    // the last loaded or written state would be saved.
    WriteModel(true);
    CZTHBXServer& server = GetServer();
    const bool bSaved = server.SaveMapToProject(&m_mapDocument, m_mapProperties.m_strName, m_strProjectName);
    if (bSaved) {
        m_bNeedsSaveAs = false;
        m_nMapOrigin = ORIGIN_PROJECT;
        m_strProjectName = server.GetSysdeskProject();
        SetModifiedFlag(FALSE);
        LogicOutput(IDS_SAVE_DONE);
    } else {
        LogicOutput(IDS_SAVE_FAILED);
    }
    OutputLine("");
    if (bSaved && bAskCompile && LogicMessageBox(IDS_SAVE_ASK_COMPILE, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        SetModifiedFlag(FALSE);
        CompileMap(true);
    }
    return bSaved;
}

// Gives the map a new name by starting a new document and writing the current model into it.
// Pending edits in the views and message views are collected first, and a fragment that won't
// close ends the call before the name or document has changed.
bool CMapwrightDoc::RenameMap(const CString& strNewName)
{
    UpdateViews(nullptr, HINT_COMMIT_EDITS);
    SaveMessageViews();
    if (!CActEditorSession::CloseAll(false, false))
        return false;
    m_mapDocument.CreateNew(strNewName);
    m_mapProperties.m_strName = strNewName;
    WriteModel(true);
    UpdateTitle();
    UpdateViews(nullptr, HINT_MAP_LOADED);
    LoadMessageViews();
    return true;
}

bool CMapwrightDoc::WriteMapFile(const CString& strPath)
{
    // Written beside the file first and moved over it only once complete,
    // so a failed write leaves the old file as it was.
    const std::string target = strPath.GetString();
    // The scratch file goes into the target's own folder because rename can't move a file across
    // file systems. For "maps/a.ztm" it starts with "maps/.mapwright-save-", for a bare "a.ztm"
    // with "./.mapwright-save-".
    const std::size_t slash = target.rfind('/');
    std::string scratch =
        (slash == std::string::npos ? std::string(".") : target.substr(0, slash)) + "/.mapwright-save-XXXXXX";
    // mkstemp creates the file and overwrites the X characters in place, so it needs a writable
    // buffer. The descriptor is not used further, since SaveToFile opens the file by name.
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0)
        return false;
    ::close(fd);
    if (!m_mapDocument.SaveToFile(scratch.c_str()) || std::rename(scratch.c_str(), target.c_str()) != 0) {
        ::unlink(scratch.c_str());
        return false;
    }
    return true;
}

// Saves to m_strFilePath. Without a path FileSaveAs asks for one and calls back here, this time
// with the path set.
bool CMapwrightDoc::FileSave()
{
    if (m_strFilePath.IsEmpty())
        return FileSaveAs();
    CMapwrightHost* pHost = GetMapwrightHost();
    if (!ValidateMap(true) && !(pHost != nullptr && pHost->IsEagerSaveMode())) {
        LogicOutput(IDS_FILE_SAVE_FAILED);
        return false;
    }
    OutputLine("");
    LogicOutput(IDS_FILE_SAVE_START);
    WriteModel(true);
    if (!WriteMapFile(m_strFilePath)) {
        // The modified flag and the old file stay.
        LogicOutput(IDS_FILE_SAVE_FAILED);
        return false;
    }
    LogicOutputF(IDS_FILE_SAVE_DONE, {m_strFilePath});
    SetModifiedFlag(FALSE);
    return true;
}

// FileSave reads its target from m_strFilePath, so the chosen path is put there before the call
// and the old one is restored if the save fails. A later save then still goes to the previous
// file.
bool CMapwrightDoc::FileSaveAs()
{
    CFileDialog dialog(FALSE, "ztm", m_mapProperties.m_strName + ".ztm", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                       MapFileFilter(), LogicMainWnd());
    const CString strTitle = LogicString(IDS_FILE_SAVE_AS_TITLE);
    dialog.m_ofn.lpstrTitle = strTitle;
    if (dialog.DoModal() != IDOK)
        return false;
    const CString strOld = m_strFilePath;
    m_strFilePath = dialog.GetPathName();
    if (!FileSave()) {
        m_strFilePath = strOld;
        return false;
    }
    return true;
}

void CMapwrightDoc::OnFileSave()
{
    FileSave();
}

void CMapwrightDoc::OnFileSaveAs()
{
    FileSaveAs();
}

// True means the caller may go on and discard the map: nothing was open or changed, the save
// succeeded, or the user answered No. Cancel, a failed save or a fragment that won't close gives
// false. With bAsk false, changes are dropped without a question.
bool CMapwrightDoc::QuerySaveMap(bool bAsk)
{
    if (m_bMapOpen && !CActEditorSession::CloseAll(false, false))
        return false;
    if (m_bMapOpen && IsModified() && bAsk) {
        const int nAnswer = LogicMessageBox(IDS_OPEN_ASK_SAVE, MB_YESNOCANCEL | MB_ICONQUESTION);
        // Maps opened from a file go back to a file, all others to their project. The false
        // suppresses the compile question while closing.
        if (nAnswer == IDYES)
            return m_nMapOrigin == ORIGIN_FILE ? FileSave() : SaveMap(false);
        return nAnswer == IDNO;
    }
    return true;
}

bool CMapwrightDoc::CloseMap(bool bAsk)
{
    if (!m_bMapOpen)
        return true;
    if (!QuerySaveMap(bAsk))
        return false;
    // The views hear of the closing while the document still holds its model; ResetDocument
    // empties it afterwards.
    UpdateViews(nullptr, HINT_MAP_CLOSING);
    GetServer().SetNativeMode(false);
    ResetDocument();
    if (CMapwrightHost* pHost = GetMapwrightHost()) {
        pHost->ShowMapWorkspace(false);
        pHost->ClearOutput();
    }
    // Cleared after the reset, so the emptied document is not taken for a changed one.
    SetModifiedFlag(FALSE);
    m_bMapOpen = false;
    UpdateTitle();
    return true;
}

} // namespace mapwright
