/*
 * Answers lookups of blocks, block parameters and debug mode, and turns port names into code, by
 * asking the session profile it was constructed with. The block queries go through FindBlock,
 * which first gives the profile a chance to load its library. The profile is held by reference and
 * must outlive the host. Port code takes the types of global variables from the store shared by
 * the whole process instead.
 */
#include <blockwright/csessionmodelhost.h>

#include <blockwright/cfuncblocks.h>
#include <blockwright/cmapoputils.h>
#include <blockwright/csessionprofile.h>
#include <blockwright/serveraccess.h>

#include "sessionhelpers_p.h"

#include <unordered_set>
#include <utility>

namespace blockwright {

CSessionModelHost::CSessionModelHost(CSessionProfile& profile, OutputSink outputSink)
    : m_profile(profile),
      m_outputSink(std::move(outputSink))
{}

CSessionModelHost::~CSessionModelHost() = default;

// The load check is called for its effect, not its result: a library that could not be loaded at
// session start is tried again here. A path that is not in the map gives null.
CFuncBlock* CSessionModelHost::FindBlock(const CString& strPath) const
{
    m_profile.IsLibraryLoaded();
    return m_profile.GetFuncBlock(strPath);
}

bool CSessionModelHost::HasFuncBlock(const CString& strPath) const
{
    return FindBlock(strPath) != nullptr;
}

CString CSessionModelHost::GetFuncBlockDisplayName(const CString& strPath) const
{
    CFuncBlock* pBlock = FindBlock(strPath);
    return pBlock != nullptr ? pBlock->GetDisplayName() : CString();
}

bool CSessionModelHost::GetFuncBlockParams(const CString& strPath, std::vector<FuncParamInfo>& params) const
{
    const CFuncBlock* pBlock = FindBlock(strPath);
    if (pBlock == nullptr)
        return false;
    // The block's own top-level lists decide what is shown on the block itself.
    CFuncParams shown;
    CFuncParams shownOutputs;
    pBlock->GetInputParams(shown);
    pBlock->GetOutputParams(shownOutputs);
    shown.Append(shownOutputs);
    // Membership is tested by address, so the flag depends on the input, output and full lists
    // handing out the same parameter objects; two parameters with equal names stay distinct.
    std::unordered_set<const CFuncParam*> topLevel;
    for (INT_PTR i = 0; i < shown.GetSize(); ++i)
        topLevel.insert(shown[i]);

    CFuncParams all;
    pBlock->GetAllParams(all);
    params.clear();
    params.reserve(static_cast<std::size_t>(all.GetSize()));
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        const CFuncParam* pParam = all[i];
        FuncParamInfo info;
        info.strName = pParam->GetName();
        info.strType = pParam->GetTypes();
        info.bInput = pParam->GetRole() == ROLE_INPUT;
        info.bTopLevel = topLevel.count(pParam) != 0;
        info.bSubGraph = pParam->IsSubGraph();
        info.nVisibility = pParam->GetVisibility().GetOrdinal();
        params.push_back(info);
    }
    return true;
}

bool CSessionModelHost::IsDebugMode() const
{
    return m_profile.IsDebugMode();
}

void CSessionModelHost::OutputText(const CString& strLine)
{
    if (m_outputSink)
        m_outputSink(strLine);
}

bool CSessionModelHost::GeneratePortCode(const CString& strPortId, const CString& strName, const CString& strAttrType,
                                         CString& strInitCode, CString& strFinalCode)
{
    CString variable;
    CString rest;
    SplitAtFirstDot(strName, variable, rest);
    CString busObjType;
    if (!CSessionProfile::GetBusObjGlobalVar(variable, busObjType))
        return false;
    // Index zero is dropped before the path is resolved: "po.lines[0].id" becomes "po.lines.id",
    // while an index such as [1] stays in the text.
    CString attrPath = strName;
    attrPath.Replace("[0]", "");
    COperationBase::BOAttrPath path;
    if (!ResolveAttrPath(attrPath, busObjType, strAttrType == "(Verb)", path))
        return false;
    CMapOpUtils::MakePathVariableFragments(strPortId, path, strInitCode, strFinalCode);
    return true;
}

} // namespace blockwright
