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
        data.second.push_back(srvlink::CRZOrrisantMap::IsPreXMLMap(map.structureVersion) ? 1 : 0);
    }
    return data;
}

CompileAllConfirmation ConfirmCompileAll(int nSecond, int nCompile)
{
    CompileAllConfirmation answer;
    if (nSecond < 1 && nCompile < 1) {
        answer.nMessage = kIdsNothingChosen;
        return answer;
    }
    answer.nPart = nSecond == 0 ? 0u : nSecond == 1 ? UINT(kIdsSecondPartOne) : UINT(kIdsSecondPartMany);
    answer.nQuestion = nCompile < 2 ? UINT(kIdsCompileQuestionOne) : UINT(kIdsCompileQuestionMany);
    return answer;
}

} // namespace mapwrightclassic
