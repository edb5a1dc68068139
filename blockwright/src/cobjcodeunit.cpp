// Code units: their object list, write order and codeUnit element.
#include <blockwright/cactivitygraph.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjlink.h>
#include <blockwright/objecttypes.h>

#include "codeunitxml_p.h"

#include <utils/ztxmlmemorymanager.h>
#include <utils/ztxmlparser.h>

#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

namespace blockwright {

IMPLEMENT_DYNAMIC(CObjCodeUnit, CActivityObject)

CObjCodeUnit::CObjCodeUnit(const CString& strId, const CString& strOwnerId) : CActivityObject(strId, strOwnerId)
{
    m_nObjType = OBJ_CODE_UNIT;
}

bool CObjCodeUnit::AddObject(CActivityObject* pObject)
{
    if (m_members.insert(pObject).second)
        m_objects.Add(pObject);
    return true;
}

bool CObjCodeUnit::RemoveObject(CActivityObject* pObject)
{
    for (INT_PTR i = 0; i < m_objects.GetSize(); ++i) {
        if (m_objects[i] == pObject) {
            m_objects.RemoveAt(i);
            m_members.erase(pObject);
            return true;
        }
    }
    return false;
}

bool CObjCodeUnit::AddObjects(const CObjCodeUnit* pOther)
{
    if (pOther == nullptr)
        return false;
    for (INT_PTR i = 0; i < pOther->m_objects.GetSize(); ++i) {
        if (pOther->m_objects[i] != nullptr)
            AddObject(pOther->m_objects[i]);
    }
    return true;
}

void CObjCodeUnit::ResetWriteOrder()
{
    for (INT_PTR i = 0; i < m_objects.GetSize(); ++i) {
        CActivityObject* pObject = m_objects[i];
        pObject->m_successors.RemoveAll();
        pObject->m_nVisitState = 0;
        pObject->m_nDiscover = -1;
        pObject->m_nFinish = -1;
    }
}

namespace {

// Depth-first visit; an explicit stack, so long chains of links cannot
// exhaust the call stack.
void Visit(CActivityObject* pStart, int& nCounter, bool& bCycle, std::vector<CActivityObject*>& finished)
{
    struct Frame {
        CActivityObject* pObject;
        INT_PTR nNext;
    };
    std::vector<Frame> stack;
    pStart->m_nVisitState = 1;
    pStart->m_nDiscover = ++nCounter;
    stack.push_back({pStart, 0});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        CActivityObject* pObject = frame.pObject;
        if (frame.nNext < pObject->m_successors.GetSize()) {
            CActivityObject* pNext = pObject->m_successors[frame.nNext++];
            if (pNext->m_nVisitState == 0) {
                pNext->m_nVisitState = 1;
                pNext->m_nDiscover = ++nCounter;
                stack.push_back({pNext, 0});
            } else if (pNext->m_nVisitState == 1) {
                bCycle = true;
            }
            continue;
        }
        pObject->m_nVisitState = 2;
        pObject->m_nFinish = ++nCounter;
        finished.push_back(pObject);
        stack.pop_back();
    }
}

// Sorts the objects by their tops, largest first, in the order an exchange
// sort gives: pass i exchanges position i with every later position whose
// top is larger than the one position i holds by then. That order of objects
// with equal tops is the one documents have always been written in, so it
// stays; it is computed without the quadratic number of exchanges where
// that can be done exactly.
void SortByTop(std::vector<LONG>& tops, std::vector<CActivityObject*>& objects)
{
    const std::size_t nCount = objects.size();
    if (std::is_sorted(tops.begin(), tops.end())) {
        // Tops that never decrease (objects added from the top of the page
        // down) form runs of equal tops, and each pass keeps them so: it
        // takes the first object of the last run and turns every other run
        // left by one. A run is therefore taken, in order, from the place to
        // which the passes that took the objects after it have turned it.
        std::vector<CActivityObject*> result;
        result.reserve(nCount);
        std::size_t nEnd = nCount;
        std::size_t nTaken = 0;
        while (nEnd > 0) {
            std::size_t nBegin = nEnd - 1;
            while (nBegin > 0 && tops[nBegin - 1] == tops[nEnd - 1])
                --nBegin;
            const std::size_t nRun = nEnd - nBegin;
            for (std::size_t k = 0; k < nRun; ++k)
                result.push_back(objects[nBegin + (nTaken + k) % nRun]);
            nTaken += nRun;
            nEnd = nBegin;
        }
        objects = std::move(result);
        std::sort(tops.begin(), tops.end(), std::greater<LONG>());
        return;
    }
    // Each pass leaves the largest top of the rest at position i, so the
    // top it ends with is known beforehand: the i-th of all tops in
    // descending order. A pass whose first object already has it exchanges
    // nothing, and a pass stops once it holds it, as no later top is larger.
    std::vector<LONG> descending(tops);
    std::sort(descending.begin(), descending.end(), std::greater<LONG>());
    for (std::size_t i = 0; i + 1 < nCount; ++i) {
        LONG nTop = tops[i];
        const LONG nLargest = descending[i];
        for (std::size_t j = i + 1; j < nCount && nTop != nLargest; ++j) {
            if (nTop < tops[j]) {
                tops[i] = tops[j];
                tops[j] = nTop;
                nTop = tops[i];
                std::swap(objects[i], objects[j]);
            }
        }
    }
}

// Reorders the finishing order of a visit that met no cycle so that the
// order it lays out (reversed) depends on the page and on the order of
// objects with equal tops alone, not on the order of the links. The visit
// lets a source pull what it feeds to its own place, and where that depends
// on which source of equal top was read first, a save read back is written
// in yet another order. Here each object gets the largest top among itself
// and everything that feeds it (the top at which the visit writes it), and
// the number of links on the longest path that feeds it; objects are laid
// out by those two, and objects with the same two, which no link joins,
// keep the order unlinked objects have (the sort's, reversed). Sources stay
// before what they feed, unlinked objects keep their order, and the order
// of objects with equal keys turns with each save as unlinked ones do.
void OrderAcyclic(const std::vector<CActivityObject*>& sorted, std::vector<CActivityObject*>& finished)
{
    struct Key {
        LONG nTop = 0;
        std::size_t nDepth = 0;
        std::size_t nRank = 0;
    };
    std::unordered_map<CActivityObject*, Key> keys;
    keys.reserve(finished.size());
    // The unlinked order first; objects the visit reached from elsewhere
    // after all of them, in the visit's order.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        keys[sorted[i]] = Key{sorted[i]->GetRect().top, 0, sorted.size() - 1 - i};
    for (std::size_t i = finished.size(); i-- > 0;) {
        if (keys.find(finished[i]) == keys.end())
            keys[finished[i]] = Key{finished[i]->GetRect().top, 0, keys.size()};
    }
    // The visit's order reversed is one in which every source comes before
    // what it feeds.
    for (std::size_t i = finished.size(); i-- > 0;) {
        const Key& from = keys[finished[i]];
        const CActivityObjects& successors = finished[i]->m_successors;
        for (INT_PTR j = 0; j < successors.GetSize(); ++j) {
            auto it = keys.find(successors[j]);
            if (it == keys.end())
                continue;
            it->second.nTop = std::max(it->second.nTop, from.nTop);
            it->second.nDepth = std::max(it->second.nDepth, from.nDepth + 1);
        }
    }
    // Laid out reversed, so the last object comes first here.
    std::sort(finished.begin(), finished.end(), [&keys](CActivityObject* a, CActivityObject* b) {
        const Key& ka = keys[a];
        const Key& kb = keys[b];
        if (ka.nTop != kb.nTop)
            return ka.nTop > kb.nTop;
        if (ka.nDepth != kb.nDepth)
            return ka.nDepth > kb.nDepth;
        return ka.nRank > kb.nRank;
    });
}

} // namespace

bool CObjCodeUnit::GetWriteOrder(CActivityGraph* pGraph, CActivityObjects& order, bool& bCycle)
{
    order.RemoveAll();
    bCycle = false;
    if (pGraph == nullptr)
        return false;
    ResetWriteOrder();
    CActivityObjects candidates;
    CActivityObjects notes;
    for (INT_PTR i = 0; i < m_objects.GetSize(); ++i) {
        CActivityObject* pObject = m_objects[i];
        switch (pObject->GetObjType()) {
        case OBJ_LINK: {
            CActivityObject* pSource = nullptr;
            CActivityObject* pTarget = nullptr;
            // Only links between objects of this page order it: the visit
            // state of objects elsewhere was not reset here.
            if (pGraph->GetLinkEnds(pObject->GetId(), pSource, pTarget) && pSource->GetOwnerId() == m_strId &&
                pTarget->GetOwnerId() == m_strId)
                pSource->m_successors.Add(pTarget);
            break;
        }
        case OBJ_FUNC:
        case OBJ_PORT:
        case OBJ_CONSTANT: candidates.Add(pObject); break;
        case OBJ_STICKY: notes.Add(pObject); break;
        default: break;
        }
    }
    // Largest top first; the visit puts each finished object at the head,
    // so the object higher on the page ends up first.
    const INT_PTR nCount = candidates.GetSize();
    std::vector<LONG> tops(static_cast<std::size_t>(nCount));
    std::vector<CActivityObject*> sorted(static_cast<std::size_t>(nCount));
    for (INT_PTR i = 0; i < nCount; ++i) {
        sorted[i] = candidates[i];
        tops[i] = sorted[i]->GetRect().top;
    }
    SortByTop(tops, sorted);
    for (INT_PTR i = 0; i < nCount; ++i)
        candidates[i] = sorted[i];
    // Each object goes to the head of the order when it is finished, each
    // note after them: collected in finishing order, then laid out reversed.
    int nCounter = 0;
    std::vector<CActivityObject*> finished;
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (candidates[i]->m_nVisitState == 0)
            Visit(candidates[i], nCounter, bCycle, finished);
    }
    if (!bCycle)
        OrderAcyclic(sorted, finished);
    for (INT_PTR i = 0; i < notes.GetSize(); ++i)
        finished.push_back(notes[i]);
    order.SetSize(static_cast<INT_PTR>(finished.size()));
    for (std::size_t i = 0; i < finished.size(); ++i)
        order[static_cast<INT_PTR>(finished.size() - 1 - i)] = finished[i];
    return true;
}

bool CObjCodeUnit::WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                            POINT origin)
{
    using namespace xercesc;
    if (ppDoc == nullptr)
        return false;
    DOMElement* pElement = nullptr;
    if (*ppDoc != nullptr && pParent != nullptr) {
        pElement = CreateSnpElement(*ppDoc, "codeUnit");
    } else {
        static const XMLCh core[] = {chLatin_C, chLatin_o, chLatin_r, chLatin_e, chNull};
        ZTXmlPlatform::HoldForProcess();
        DOMImplementation* pImpl = DOMImplementationRegistry::getDOMImplementation(core);
        if (pImpl == nullptr)
            return false;
        *ppDoc = pImpl->createDocument(Str2X(CODE_UNIT_NS).unicodeForm(), Str2X(SnpName("codeUnit")).unicodeForm(),
                                       nullptr, &ZTXmlMemoryManager::Instance());
        pElement = *ppDoc != nullptr ? (*ppDoc)->getDocumentElement() : nullptr;
        // The declaration goes in as a namespace attribute, so the printer
        // knows it for the one the element's name needs and writes it once.
        if (pElement != nullptr)
            pElement->setAttributeNS(XMLUni::fgXMLNSURIName, Str2X("xmlns:snp").unicodeForm(),
                                     Str2X(CODE_UNIT_NS).unicodeForm());
        pParent = nullptr;
    }
    if (pElement == nullptr || *ppDoc == nullptr)
        return false;
    SetSnpAttr(pElement, "id", m_strId);
    SetSnpAttr(pElement, "label", m_strLabel);
    SetSnpAttr(pElement, "desc", m_strDescription);
    if (pParent != nullptr)
        pParent->appendChild(pElement);
    CActivityObjects order;
    bool bCycle = false;
    GetWriteOrder(pGraph, order, bCycle);
    for (INT_PTR i = 0; i < order.GetSize(); ++i)
        order[i]->WriteXml(ppDoc, pElement, pGraph, origin);
    return true;
}

} // namespace blockwright
