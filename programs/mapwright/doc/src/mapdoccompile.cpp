// Compiling maps through the console: the open map, and the open map with
// every map it calls (each once, also over a call graph with cycles).
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmapwrighthost.h>
#include <mapwrightdoc/czthbxserver.h>

#include "maplogic_p.h"
#include "maplogicres.h"
#include "mapwrightdoc_p.h"

#include <blockwright/ccompilemessages.h>

#include <afx/msgbox.h>

#include <memory>
#include <set>
#include <string>

namespace mapwright {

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

bool CMapwrightDoc::CompileMap(bool /*bStatusWindow*/)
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
    if (!server.LogOnSysdesk(true) || !PrepareCompile())
        return false;
    const CString strOpen = m_mapProperties.m_strName;
    CStringArray names;
    server.GetMapSubDependencies(strOpen, names, nullptr);
    // Each map once, whatever the call graph repeats.
    std::set<std::string> compiled{std::string(strOpen.GetString())};
    bool bAllDone = CompileMap(false);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        const CString& strMap = names[i];
        if (!compiled.insert(strMap.GetString()).second)
            continue;
        OutputLine("");
        LogicOutputF(IDS_COMPILE_NEXT_MAP, {strMap});
        if (!server.MapExists(strMap, nullptr)) {
            LogicOutputF(IDS_COMPILE_NO_MAP, {strMap});
            continue;
        }
        LogicOutputF(IDS_COMPILE_SUBMAP, {strMap});
        CStringArray lines;
        if (!server.CompileMapInProject(strMap, lines, nullptr))
            bAllDone = false;
        for (INT_PTR l = 0; l < lines.GetSize(); ++l)
            OutputLine(lines[l]);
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
