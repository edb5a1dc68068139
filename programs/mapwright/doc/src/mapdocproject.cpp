// The map commands around projects and the server: a new map through the
// wizard, opening a map of a project or of the server, Save As into a
// project, and compiling maps chosen from any projects. The dialogs are the
// shell's, reached through CMapwrightHost.
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include "maplogic_p.h"
#include "maplogicres.h"
#include "mapwrightdoc_p.h"

#include <afx/msgbox.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <vector>

namespace mapwright {

namespace {

// The window messages of the thread, dispatched for that long.
void DispatchMessagesFor(int nMilliseconds)
{
    // processEvents returns as soon as the queue is empty, so the loop calls it again until the
    // time is up. The remaining time caps each call, which keeps a steady flow of events from
    // running far past the deadline.
    QDeadlineTimer deadline(nMilliseconds);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, static_cast<int>(deadline.remainingTime()));
}

} // namespace

// Closes the open map, runs the shell's wizard and builds the map from its choices. The new
// document takes the same path through PostOpenMap as a loaded one. Cancelling the wizard leaves
// no map open.
void CMapwrightDoc::OnNewMap()
{
    if (m_bMapOpen && !CloseMap(true))
        return;
    CZTHBXServer& server = GetServer();
    if (!server.LogOnSysdesk(false)) {
        LogicMessageBox(IDS_NEW_NO_SYSDESK, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    server.SetNativeMode(false);
    CMapwrightHost* pHost = GetMapwrightHost();
    NewMapChoices choices;
    if (pHost == nullptr || !pHost->RunNewMapWizard(choices))
        return;
    CString strName = choices.m_strName;
    // Read before the default name is filled in. A map the wizard left unnamed gets a placeholder
    // name, and its first save has to ask for a real one.
    m_bNeedsSaveAs = strName.IsEmpty();
    if (strName.IsEmpty())
        strName = LogicString(IDS_OPEN_NEW_MAP_NAME);
    m_mapDocument.CreateNew(strName);
    m_nMapOrigin = ORIGIN_PROJECT;
    m_strProjectName = server.GetSysdeskProject();
    // The workspace stays hidden for now and is shown once the variables below are in place.
    if (!PostOpenMap(false))
        return;
    // Direction and variables are set after PostOpenMap because its ReadModel takes the model from
    // the still empty document.
    SetMapDirection(choices.m_eDirection);
    // Sources are added first, then destinations. The views hear just of variables that AddBusObj
    // accepted, under the name it filled in.
    for (const auto& [types, nRole] :
         {std::pair{&choices.m_sourceTypes, ROLE_SOURCE}, std::pair{&choices.m_destinationTypes, ROLE_DESTINATION}}) {
        for (const CString& strType : *types) {
            CString strVarName;
            if (AddBusObj(strType, nRole, strVarName, true))
                NotifyViews(CHANGE_VARIABLE, NOTICE_ADDED, strVarName);
        }
    }
    pHost->ShowMapWorkspace(true);
}

void CMapwrightDoc::OnOpenMap()
{
    CZTHBXServer& server = GetServer();
    // The logon comes first, so when it fails the open map stays untouched.
    if (!server.LogOnSysdesk(true) || !CloseMap(true))
        return;
    CMapwrightHost* pHost = GetMapwrightHost();
    CString strProject = server.GetSysdeskProject();
    CStringArray maps;
    if (pHost == nullptr || !pHost->ChooseProjectMaps(strProject, maps))
        return;
    if (maps.GetSize() > 0) {
        DocTraceLine("Project Name = " + strProject);
        DocTraceLine("Map Name     = " + maps[0]);
    }
    if (maps.GetSize() == 0 || strProject.IsEmpty())
        return;
    server.SetSysdeskProject(strProject);
    // Of the chosen maps just the first is opened.
    OpenProjectMap(maps[0], strProject);
}

// Opens a map straight from the server in native mode, without a project or file behind it. A
// failed load is reported and returns before the mode and origin fields change.
bool CMapwrightDoc::OpenServerMap(const CString& strMap)
{
    if (!m_mapDocument.LoadNativeMap(strMap)) {
        LogicMessageBoxText(LogicFormat(IDS_OPEN_NATIVE_FAILED, {strMap}), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    GetServer().SetNativeMode(true);
    m_strFilePath.Empty();
    m_bNeedsSaveAs = false;
    m_nMapOrigin = ORIGIN_SERVER;
    // The empty project name is what later sends SaveMap to SaveMapAs, although m_bNeedsSaveAs is
    // false.
    m_strProjectName.Empty();
    return PostOpenMap(true);
}

// Saves the map under a project and name chosen in the shell. The questions and the validation
// come before RenameMap, so a refusal up to there leaves the map's name and document as they were.
bool CMapwrightDoc::SaveMapAs(bool bAskCompile)
{
    CZTHBXServer& server = GetServer();
    if (!server.LogOnSysdesk(true))
        return false;
    CMapwrightHost* pHost = GetMapwrightHost();
    CString strProject = server.GetSysdeskProject();
    CString strName = m_mapProperties.m_strName;
    // Both arguments go in as suggestions, the current project and map name, and come back as the
    // user's choice.
    if (pHost == nullptr || !pHost->ChooseSaveAsMap(strProject, strName)) {
        LogicOutput(IDS_SAVE_FAILED);
        return false;
    }
    DocTraceLine("Project Name = " + strProject);
    DocTraceLine("Map Name     = " + strName);
    // Compared while m_strProjectName still names the old project, as it is overwritten after the
    // save. For a map without a project, every named project counts as another one and needs the
    // confirmation.
    const bool bOtherProject = strProject != m_strProjectName;
    if (bOtherProject && LogicMessageBox(IDS_SAVE_AS_OTHER_PROJECT, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    if (!ValidateMap(false) && !pHost->IsEagerSaveMode()) {
        LogicOutput(IDS_SAVE_FAILED);
        return false;
    }
    LogicOutput(IDS_SAVE_START);
    // A fragment that refuses to close keeps the map as it was, unsaved.
    if (!RenameMap(strName)) {
        LogicOutput(IDS_SAVE_FAILED);
        return false;
    }
    m_bNeedsSaveAs = false;
    const bool bSaved = server.SaveMapToProject(&m_mapDocument, strName, strProject);
    if (bSaved) {
        LogicOutput(IDS_SAVE_DONE);
        // The map now lives in that project, as saved.
        m_nMapOrigin = ORIGIN_PROJECT;
        m_strProjectName = strProject;
        m_strFilePath.Empty();
        SetModifiedFlag(FALSE);
        if (bOtherProject) {
            // Loading the map again from its new project runs PostOpenMap with that project
            // selected, so its types are checked there. The modified flag is already clear at this
            // point.
            OpenProjectMap(strName, strProject);
            UpdateTitle();
        }
    } else {
        LogicOutput(IDS_SAVE_FAILED);
    }
    if (bSaved && bAskCompile && LogicMessageBox(IDS_SAVE_ASK_COMPILE, MB_YESNO | MB_ICONQUESTION) == IDYES)
        CompileMap(true);
    return bSaved;
}

// Compiles the chosen maps project by project as stored on the server side, independent of the
// open map, and copies the lines of each compile to the output. The loop goes on to the next map
// whatever a compile returns.
void CMapwrightDoc::OnCompileAll()
{
    CMapwrightHost* pHost = GetMapwrightHost();
    std::vector<ProjectMaps> chosen;
    if (pHost == nullptr || !pHost->ChooseMapsToCompile(chosen))
        return;
    CZTHBXServer& server = GetServer();
    for (const ProjectMaps& project : chosen) {
        for (const CString& strMap : project.m_maps) {
            CStringArray lines;
            server.CompileMapInProject(strMap, lines, project.m_strProject);
            for (INT_PTR i = 0; i < lines.GetSize(); ++i)
                OutputLine(lines[i]);
        }
        // The window stays responsive between the projects.
        DispatchMessagesFor(1000);
    }
}

void CMapwrightDoc::OnSaveMap()
{
    // Saving by command offers to compile afterwards; saving while closing does not.
    SaveMap(true);
}

void CMapwrightDoc::OnSaveMapAs()
{
    SaveMapAs(true);
}

void CMapwrightDoc::OnCloseMap()
{
    CloseMap(true);
}

void CMapwrightDoc::OnValidateMap()
{
    ValidateMap(false);
}

} // namespace mapwright
