// The object table of an activity.
#include <blockwright/cactivitygraph.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjlink.h>
#include <blockwright/objecttypes.h>
#include <blockwright/xmlutils.h>

#include "codeunitxml_p.h"

#include <utils/ztxmlparser.h>

#include <xercesc/dom/DOM.hpp>

#include <set>
#include <string_view>

namespace blockwright {

CActivityGraph::CActivityGraph() = default;

CActivityGraph::~CActivityGraph() = default;

// Takes ownership of the object and files it under the id it has now. Another object already filed
// under that id is destroyed and replaced; null is ignored.
void CActivityGraph::Adopt(CActivityObject* pObject)
{
    if (pObject == nullptr)
        return;
    std::unique_ptr<CActivityObject>& slot =
        m_objects.try_emplace(std::string(pObject->GetId().GetString())).first->second;
    // Resetting a unique_ptr to the pointer it already holds would delete the object, so adopting
    // the same one twice has to do nothing.
    if (slot.get() != pObject)
        slot.reset(pObject);
}

// Walks with its own stack instead of recursion: a code unit leads to its objects, a function to
// its parameters, a parameter to its subgraph. Each object is listed before those first reached
// through it. The last one pushed is visited first, so a unit holding plain objects A and B gives
// unit, B, A.
void CActivityGraph::CollectTree(CActivityObject* pObject, std::vector<CActivityObject*>& out)
{
    std::set<CActivityObject*> seen;
    std::vector<CActivityObject*> pending{pObject};
    while (!pending.empty()) {
        CActivityObject* pNext = pending.back();
        pending.pop_back();
        // Nulls are dropped here, so the pushes below need no check. The set ends cycles and keeps
        // an object reached twice from being listed twice.
        if (pNext == nullptr || !seen.insert(pNext).second)
            continue;
        out.push_back(pNext);
        switch (pNext->GetObjType()) {
        case OBJ_CODE_UNIT: {
            const CActivityObjects& objects = static_cast<CObjCodeUnit*>(pNext)->GetObjects();
            for (INT_PTR i = 0; i < objects.GetSize(); ++i)
                pending.push_back(objects[i]);
            break;
        }
        case OBJ_FUNC: {
            CObjParams params;
            static_cast<CObjFunc*>(pNext)->GetParams(params);
            for (INT_PTR i = 0; i < params.GetSize(); ++i)
                pending.push_back(params[i]);
            break;
        }
        case OBJ_PARAM: pending.push_back(static_cast<CObjParam*>(pNext)->GetSubGraph()); break;
        default: break;
        }
    }
}

void CActivityGraph::Delete(CActivityObject* pObject)
{
    std::vector<CActivityObject*> tree;
    // The tree is gathered completely before the first erase, because children are found through
    // their parents, which the erasing destroys.
    CollectTree(pObject, tree);
    for (CActivityObject* pGone : tree) {
        auto it = m_objects.find(std::string_view(pGone->GetId().GetString()));
        // The pointer is compared as well as the id, so a different object filed under the same id
        // stays in the table.
        if (it != m_objects.end() && it->second.get() == pGone)
            m_objects.erase(it);
    }
}

CActivityObject* CActivityGraph::Find(const CString& strId) const
{
    auto it = m_objects.find(std::string_view(strId.GetString()));
    return it != m_objects.end() ? it->second.get() : nullptr;
}

bool CActivityGraph::GetLinkEnds(const CString& strLinkId, CActivityObject*& pSource, CActivityObject*& pTarget) const
{
    pSource = pTarget = nullptr;
    CActivityObject* pLink = Find(strLinkId);
    if (pLink == nullptr || pLink->GetObjType() != OBJ_LINK)
        return false;
    // An end that is a parameter stands for its owner: a link from parameter P of function F to
    // object G gives F and G. An id that is not in the table gives null. When only one end
    // resolves, the result is false although that end's pointer is set.
    auto resolve = [this](const CString& strId) {
        CActivityObject* pEnd = Find(strId);
        if (pEnd != nullptr && pEnd->GetObjType() == OBJ_PARAM)
            pEnd = Find(pEnd->GetOwnerId());
        return pEnd;
    };
    pSource = resolve(static_cast<CObjLink*>(pLink)->GetSourceId());
    pTarget = resolve(static_cast<CObjLink*>(pLink)->GetTargetId());
    return pSource != nullptr && pTarget != nullptr;
}

CString CActivityGraph::GetLinkPeer(const CString& strLinkId, const CString& strId) const
{
    CActivityObject* pLink = Find(strLinkId);
    if (pLink == nullptr || pLink->GetObjType() != OBJ_LINK)
        return CString();
    return static_cast<CObjLink*>(pLink)->GetOtherEnd(strId);
}

// Scans the whole table and compares the source id as stored. A link starting at a parameter thus
// counts for the parameter's id, not for its owner's as in GetLinkEnds.
bool CActivityGraph::HasOutLink(const CString& strId) const
{
    for (const auto& [id, pObject] : m_objects) {
        if (pObject->GetObjType() == OBJ_LINK && static_cast<CObjLink*>(pObject.get())->GetSourceId() == strId)
            return true;
    }
    return false;
}

// Replaces the contents of out. The pointers remain the graph's and are good only until their
// object is deleted or replaced.
void CActivityGraph::GetAll(std::vector<CActivityObject*>& out) const
{
    out.clear();
    out.reserve(m_objects.size());
    for (const auto& entry : m_objects)
        out.push_back(entry.second.get());
}

bool CActivityGraph::SaveCodeUnit(CObjCodeUnit* pCodeUnit, CString& strXml, bool bPrettyPrint)
{
    if (pCodeUnit == nullptr)
        return false;
    const CodePageScope codePage;
    // Compact output is first tried as directly printed text; if that reports false, or for pretty
    // printing, the DOM below is built.
    if (!bPrettyPrint && PrintCodeUnitText(pCodeUnit, this, strXml))
        return true;
    xercesc::DOMDocument* pDoc = nullptr;
    const bool bWritten = pCodeUnit->WriteXml(&pDoc, nullptr, this, POINT{0, 0});
    // The holder takes the document before bWritten is tested, so one created by a failed WriteXml
    // is freed too.
    ZTXmlDocument held = ZTXmlHoldDocument(pDoc);
    return bWritten && held && XmlUtils::PrintToString(held.get(), strXml, bPrettyPrint);
}

} // namespace blockwright
