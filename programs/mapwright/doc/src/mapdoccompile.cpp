// Compiling maps through the console: the open map, and the open map with
// every map it calls (each once, also over a call graph with cycles) under
// a status window with progress and a Cancel button polled after each map.
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/czthbxserver.h>

#include "maplogic_p.h"
#include "maplogicres.h"
#include "mapwrightdoc_p.h"

#include <blockwright/ccompilemessages.h>

#include <qvcommon2/statuswindow.h>

#include <afx/msgbox.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mapwright {

namespace {

// The compile status windows stand over the main window.
CWnd* CompileStatusParent()
{
    CMapwrightHost* pHost = GetMapwrightHost();
    return pHost != nullptr ? pHost->GetMainWnd() : nullptr;
}

} // namespace

bool CMapwrightDoc::CountBusObjsByRole(int& nSources, int& nDestinations, int& nTemporaries)
{
    nSources = nDestinations = nTemporaries = 0;
    if (m_busObjs.GetSize() == 0)
        return false;
    for (INT_PTR i = 0; i < m_busObjs.GetSize(); ++i) {
        const CBusObjBase* pVar = m_busObjs[i];
        if (dynamic_cast<const CBusObjIn*>(pVar) != nullptr)
            ++nSources;
        else if (dynamic_cast<const CBusObjOut*>(pVar) != nullptr)
            ++nDestinations;
        else if (dynamic_cast<const CBusObjTmp*>(pVar) != nullptr)
            ++nTemporaries;
    }
    return true;
}

bool CMapwrightDoc::PrepareCompile()
{
    if (LogicPreference("SaveMapBeforeCompile"))
        return SaveMap(false);
    if (m_bMapOpen && !GetServer().MapExists(m_mapProperties.m_strName, nullptr)) {
        if (LogicMessageBox(IDS_COMPILE_NOT_IN_PROJECT, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        return SaveMap(false);
    }
    if (m_bMapOpen && IsModified()) {
        if (LogicMessageBox(IDS_OPEN_ASK_SAVE, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
            return false;
        return SaveMap(false);
    }
    return true;
}

bool CMapwrightDoc::CompileMap(bool bStatusWindow)
{
    LogicOutput(IDS_COMPILE_START);
    const CString& strName = m_mapProperties.m_strName;
    int nSources = 0;
    int nDestinations = 0;
    int nTemporaries = 0;
    if (!CountBusObjsByRole(nSources, nDestinations, nTemporaries)) {
        LogicOutputF(IDS_COMPILE_NO_VARIABLES, {strName});
        LogicOutput(IDS_COMPILE_NOT_DONE);
        return false;
    }
    const UINT nMissing = nSources == 0 && nDestinations == 0 ? IDS_COMPILE_NO_SOURCE_NO_DEST
                          : nSources == 0                     ? IDS_COMPILE_NO_SOURCE
                          : nDestinations == 0                ? IDS_COMPILE_NO_DEST
                                                              : 0;
    if (nMissing != 0) {
        LogicOutputF(nMissing, {strName});
        LogicOutput(IDS_COMPILE_NOT_DONE);
        return false;
    }
    // The plain status window (no progress, no Cancel) while the console
    // compiles; it closes when this returns.
    std::optional<CStatusWindow> status;
    if (bStatusWindow) {
        status.emplace(CompileStatusParent(), false, false);
        status->SetMsg("%s", LogicString(IDS_COMPILE_START).GetString());
    }
    CString strText;
    if (!GetServer().CompileMapText(strName, strText, nullptr))
        return false;
    blockwright::CCompileMessages* pRaw = nullptr;
    blockwright::CCompileMessages::GetCompileMessages(strText, &pRaw);
    std::unique_ptr<blockwright::CCompileMessages> pMessages(pRaw);
    if (!pMessages)
        return false;
    if (CMapwrightHost* pHost = GetMapwrightHost())
        pHost->ShowCompileMessages(pMessages.get());
    return pMessages->IsCompileSuccess();
}

bool CMapwrightDoc::IsMapCompiledInProject()
{
    CZTHBXServer& server = GetServer();
    return server.IsConnected() && m_bMapOpen && server.IsMapCompiled(m_mapProperties.m_strName, nullptr);
}

bool CMapwrightDoc::CompileWithSubmaps()
{
    CZTHBXServer& server = GetServer();
    if (!server.LogOnSysdesk(true))
        return false;
    // Progress and Cancel for the whole walk; closed on every way out.
    CStatusWindow status(CompileStatusParent(), true, true);
    status.SetMsg("%s", LogicString(IDS_COMPILE_SUBMAPS_STATUS).GetString());
    status.SetProgressBar(5.0f);
    if (!PrepareCompile())
        return false;
    const CString strOpen = m_mapProperties.m_strName;
    // The open map and every map it calls, each once; when the console
    // cannot give them (it has said why) the open map alone.
    std::vector<CString> maps;
    std::set<std::string> listed;
    CStringArray names;
    if (server.GetMapSubDependencies(strOpen, names, nullptr))
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            if (listed.insert(names[i].GetString()).second)
                maps.push_back(names[i]);
    if (listed.count(strOpen.GetString()) == 0)
        maps.push_back(strOpen);
    const int nMaps = static_cast<int>(maps.size());
    int nDone = 1;
    const auto showStep = [&](const CString& strMap) {
        status.SetMsg("%s", LogicFormat(IDS_COMPILE_STEP_STATUS,
                                        {strMap, CMiscUtils::IntToString(nDone), CMiscUtils::IntToString(nMaps)})
                                .GetString());
    };
    const auto showProgress = [&] {
        status.SetProgressBar(std::max(5.0f, static_cast<float>(nDone) * 100.0f / static_cast<float>(nMaps)));
    };

    showStep(strOpen);
    bool bAllDone = CompileMap(false);
    showProgress();
    // One Cancel poll per map: here for the open map, below for the others.
    if (PollCancel(&status))
        return false;
    for (const CString& strMap : maps) {
        if (strMap == strOpen)
            continue;
        OutputLine("");
        LogicOutputF(IDS_COMPILE_NEXT_MAP, {strMap});
        ++nDone;
        showStep(strMap);
        if (!server.MapExists(strMap, nullptr)) {
            LogicOutputF(IDS_COMPILE_NO_MAP, {strMap});
        } else {
            LogicOutputF(IDS_COMPILE_SUBMAP, {strMap});
            CStringArray lines;
            if (!server.CompileMapInProject(strMap, lines, nullptr))
                bAllDone = false;
            for (INT_PTR l = 0; l < lines.GetSize(); ++l)
                OutputLine(lines[l]);
        }
        showProgress();
        if (PollCancel(&status))
            return false;
    }
    return bAllDone;
}

void CMapwrightDoc::OnCompileMap()
{
    if (PrepareCompile())
        CompileMap(true);
}

void CMapwrightDoc::OnCompileWithSubmaps()
{
    CompileWithSubmaps();
}

} // namespace mapwright
