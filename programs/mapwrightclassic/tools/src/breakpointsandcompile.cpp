/*
 * Lists the attributes that carry a breakpoint, and takes the choices of a compile-all run from
 * the map list to its confirmation. MakeCompileAllData turns the entries into parallel arrays with
 * one element per map, and CompileAllChecks copies the flags into check boxes. ReadBack writes the
 * boxes back and counts them. ConfirmCompileAll picks its message ids from those two counts, so
 * ReadBack has to run first.
 */
#include <mapwrightclassictools/breakpointsandcompile.h>

#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <srvlink/crzorrisantmap.h>

namespace mapwrightclassic {

std::vector<CObjMapBODefAttr*> BreakpointAttributes(const CNativeMapModel& model)
{
    std::vector<CObjMapBODefAttr*> found;
    for (const CBusObjWindowData* pWindow : model.m_windows) {
        if (pWindow == nullptr || pWindow->m_pDef == nullptr)
            continue;
        CObArray attrs;
        pWindow->m_pDef->CollectAttrs(attrs);
        for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
            auto* pAttr = static_cast<CObjMapBODefAttr*>(attrs.GetAt(i));
            if (pAttr->m_nBreakpoint != 0)
                found.push_back(pAttr);
        }
    }
    return found;
}

CompileAllData MakeCompileAllData(const std::vector<NativeMapEntry>& maps)
{
    CompileAllData data;
    for (const NativeMapEntry& map : maps) {
        data.names.push_back(map.name);
        data.compile.push_back(1);
        // A pre-XML map starts with its second flag set, another map with 0; the compile flag
        // starts set for both.
        data.second.push_back(srvlink::CRZOrrisantMap::IsPreXMLMap(map.structureVersion) ? 1 : 0);
    }
    return data;
}

CompileAllChecks::CompileAllChecks(const CompileAllData& data)
{
    // The second array fixes the number of rows; where the compile array is shorter, the row
    // starts unchecked.
    const size_t nRows = data.second.size();
    for (size_t i = 0; i < nRows; ++i) {
        m_compile.push_back(i < data.compile.size() && data.compile[i] != 0);
        m_hasSecond.push_back(data.second[i] != 0);
        m_second.push_back(data.second[i] != 0);
        m_bSecondColumn = m_bSecondColumn || data.second[i] != 0;
    }
}

void CompileAllChecks::SetSecond(size_t nRow, bool bOn)
{
    // A row without a second box ignores the request. nRow must be below RowCount().
    if (m_hasSecond[nRow])
        m_second[nRow] = bOn;
}

void CompileAllChecks::CheckAll()
{
    for (size_t i = 0; i < RowCount(); ++i) {
        m_compile[i] = true;
        if (m_hasSecond[i])
            m_second[i] = true;
    }
}

void CompileAllChecks::ClearAll()
{
    for (size_t i = 0; i < RowCount(); ++i)
        m_compile[i] = false;
}

void CompileAllChecks::ReadBack(CompileAllData& data, int& nSecond, int& nCompile)
{
    nSecond = 0;
    nCompile = 0;
    data.compile.resize(RowCount());
    data.second.resize(RowCount());
    for (size_t i = 0; i < RowCount(); ++i) {
        // A checked compile box takes its cleared second box along, in the grid as well as in the
        // data. This comes before the copying and counting, so such a row raises both counts.
        if (m_bSecondColumn && m_hasSecond[i] && !m_second[i] && m_compile[i])
            m_second[i] = true;
        data.compile[i] = m_compile[i] ? 1 : 0;
        if (m_bSecondColumn)
            data.second[i] = m_second[i] ? 1 : 0;
        nSecond += data.second[i] != 0 ? 1 : 0;
        nCompile += data.compile[i] != 0 ? 1 : 0;
    }
}

CompileAllConfirmation ConfirmCompileAll(int nSecond, int nCompile)
{
    CompileAllConfirmation answer;
    if (nSecond < 1 && nCompile < 1) {
        answer.nMessage = kIdsNothingChosen;
        return answer;
    }
    // No second count, no extra part; 1 second and 2 compile give the singular part with the
    // plural question.
    answer.nPart = nSecond == 0 ? 0u : nSecond == 1 ? UINT(kIdsSecondPartOne) : UINT(kIdsSecondPartMany);
    answer.nQuestion = nCompile < 2 ? UINT(kIdsCompileQuestionOne) : UINT(kIdsCompileQuestionMany);
    return answer;
}

} // namespace mapwrightclassic
