// The converter's template document: renumbering every node and link of the
// template from one counter, rewriting the references, and the side files.
//
// Each diagram has a table of its own (old identifier to new number): a
// connection, a display reference or a free text is mapped through the
// table of the diagram it lies in, and a part of a diagram path through the
// table of the diagram that part's node lies in. So an identifier that a
// main diagram and one of its sub-diagrams both use keeps apart: it is
// reported, each gets a number of its own, and every link keeps its ends.
#include <flowconvertwriter/czttemplatedom.h>

#include "flowconvertwriter_p.h"
#include "flowconvertwriterres.h"

#include <afx/msgbox.h>
#include <utils/afxmessageboxf.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace flowconvert {

struct CZTTemplateDOM::Renumbering {
    long nCounter = 0;
    // By the diagram's path as stored (before renumbering).
    std::map<std::string, std::map<long, long>> byDiagram;
    // Where an old identifier was met first.
    std::map<long, std::string> firstDiagram;
    // New number and old identifier, in the order given.
    std::vector<std::pair<long, long>> reverse;

    const std::map<long, long>* Table(const CString& strPath) const
    {
        auto it = byDiagram.find(strPath.GetString());
        return it != byDiagram.end() ? &it->second : nullptr;
    }
};

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

FilePtr OpenFile(const CString& strPath, const char* pszMode)
{
    return FilePtr(std::fopen(strPath.GetString(), pszMode), &std::fclose);
}

// The elements of a tag (any depth) below an element, in document order:
// one walk of the subtree (the DOM's live tag lists search again for each item).
std::vector<DOM_Element> ElementsBelow(DOM_Element parent, const XMLCh* pszTag)
{
    std::vector<DOM_Element> found;
    if (parent == nullptr)
        return found;
    std::vector<xercesc::DOMNode*> pending;
    for (xercesc::DOMNode* pNode = parent->getLastChild(); pNode != nullptr; pNode = pNode->getPreviousSibling())
        pending.push_back(pNode);
    while (!pending.empty()) {
        xercesc::DOMNode* pNode = pending.back();
        pending.pop_back();
        if (pNode->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
            continue;
        auto* pElement = static_cast<DOM_Element>(pNode);
        if (xercesc::XMLString::equals(pElement->getTagName(), pszTag))
            found.push_back(pElement);
        for (xercesc::DOMNode* pChild = pNode->getLastChild(); pChild != nullptr; pChild = pChild->getPreviousSibling())
            pending.push_back(pChild);
    }
    return found;
}

// What a pass of the renumbering of a scenario reads, found in one walk of
// its subtree instead of one walk a pass and diagram (each walk visited
// every node of the subtree through the DOM's calls, a sixth of a
// conversion): the elements of one tag (any depth), the containers, and for
// each container the elements of some tags below it, and the elements of
// other tags anywhere in the scenario; every list in document order.
struct ScenarioElements {
    std::vector<DOM_Element> containers;
    // below[tag][container], anywhere[tag]: by the tags' order as asked.
    std::vector<std::vector<std::vector<DOM_Element>>> below;
    std::vector<std::vector<DOM_Element>> anywhere;
};

ScenarioElements CollectScenario(DOM_Element scenario, const XMLCh* pszContainer,
                                 std::initializer_list<const XMLCh*> belowTags,
                                 std::initializer_list<const XMLCh*> anywhereTags)
{
    ScenarioElements found;
    found.below.resize(belowTags.size());
    found.anywhere.resize(anywhereTags.size());
    // A node and its depth below the scenario; the containers enclosing the
    // node being visited, with their depths.
    std::vector<std::pair<xercesc::DOMNode*, size_t>> pending;
    std::vector<std::pair<size_t, size_t>> open;
    for (xercesc::DOMNode* pNode = scenario->getLastChild(); pNode != nullptr; pNode = pNode->getPreviousSibling())
        pending.emplace_back(pNode, 1);
    while (!pending.empty()) {
        const auto [pNode, nDepth] = pending.back();
        pending.pop_back();
        if (pNode->getNodeType() != xercesc::DOMNode::ELEMENT_NODE)
            continue;
        while (!open.empty() && open.back().first >= nDepth)
            open.pop_back();
        auto* pElement = static_cast<DOM_Element>(pNode);
        const XMLCh* pszTag = pElement->getTagName();
        size_t nTag = 0;
        for (const XMLCh* pszBelow : belowTags) {
            if (xercesc::XMLString::equals(pszTag, pszBelow))
                for (const auto& [nAt, nContainer] : open)
                    found.below[nTag][nContainer].push_back(pElement);
            ++nTag;
        }
        nTag = 0;
        for (const XMLCh* pszAnywhere : anywhereTags) {
            if (xercesc::XMLString::equals(pszTag, pszAnywhere))
                found.anywhere[nTag].push_back(pElement);
            ++nTag;
        }
        if (xercesc::XMLString::equals(pszTag, pszContainer)) {
            open.emplace_back(nDepth, found.containers.size());
            found.containers.push_back(pElement);
            for (auto& lists : found.below)
                lists.emplace_back();
        }
        for (xercesc::DOMNode* pChild = pNode->getLastChild(); pChild != nullptr; pChild = pChild->getPreviousSibling())
            pending.emplace_back(pChild, nDepth + 1);
    }
    return found;
}

bool Lookup(const std::map<long, long>* pTable, long nOld, long& nNew)
{
    if (pTable == nullptr)
        return false;
    auto it = pTable->find(nOld);
    if (it == pTable->end())
        return false;
    nNew = it->second;
    return true;
}

CString AfterLastDot(const CString& strPath)
{
    const int nDot = strPath.ReverseFind('.');
    return nDot >= 0 ? strPath.Mid(nDot + 1) : strPath;
}

} // namespace

int CZTTemplateDOM::ReplaceIdsInText(CString& strText, const std::map<long, long>& table)
{
    CString strOut;
    int nCount = 0;
    const int nLength = strText.GetLength();
    for (int i = 0; i < nLength;) {
        if (!std::isdigit(static_cast<unsigned char>(strText[i]))) {
            strOut += strText[i++];
            continue;
        }
        int j = i;
        while (j < nLength && std::isdigit(static_cast<unsigned char>(strText[j])))
            ++j;
        const CString strRun = strText.Mid(i, j - i);
        // A run too long for an identifier stays as it is.
        auto it = strRun.GetLength() <= 9 ? table.find(std::atol(strRun.GetString())) : table.end();
        if (it != table.end()) {
            strOut.AppendFormat("%ld", it->second);
            ++nCount;
        } else {
            strOut += strRun;
        }
        i = j;
    }
    if (nCount > 0)
        strText = strOut;
    return nCount;
}

bool CZTTemplateDOM::MapDiagramPath(const CString& strPath, const Renumbering& numbers, CString& strMapped)
{
    strMapped.Empty();
    CString strOldPrefix;
    int nStart = 0;
    bool bFirst = true;
    for (CString strPart = strPath.Tokenize(".", nStart); nStart >= 0; strPart = strPath.Tokenize(".", nStart)) {
        if (bFirst) {
            strMapped = strPart;
            strOldPrefix = StripGUIName(strPart);
            bFirst = false;
            continue;
        }
        const int nUnderscore = strPart.Find('_');
        const CString strPrefix = nUnderscore >= 0 ? strPart.Left(nUnderscore) : strPart;
        const long nOld = nUnderscore >= 0 ? std::atol(strPart.Mid(nUnderscore + 1).GetString()) : 0;
        long nNew = 0;
        if (!Lookup(numbers.Table(strOldPrefix), nOld, nNew)) {
            AfxMessageBoxF(MB_OK, LoadWriterString(IDS_UNKNOWN_PATH_PART).GetString(), static_cast<int>(nOld));
            return false;
        }
        strMapped.AppendFormat(".%s_%ld", strPrefix.GetString(), nNew);
        strOldPrefix += "." + strPart;
    }
    return true;
}

void CZTTemplateDOM::RenumberIds(const CString& strIdPath, const CString& strCommentPath)
{
    CString strComments = strCommentPath;
    const CString strDocument = GetDocumentName();
    if (!strComments.IsEmpty()) {
        FilePtr pFile = OpenFile(strComments, "w");
        if (!pFile) {
            AfxMessageBoxF(MB_OK, LoadWriterString(IDS_COMMENT_FILE_FAILED).GetString(), strComments.GetString());
            strComments.Empty();
        } else {
            CString strHeader;
            strHeader.Format(LoadWriterString(IDS_COMMENT_FILE_HEADER).GetString(), strDocument.GetString());
            std::fputs(strHeader.GetString(), pFile.get());
        }
    }
    Renumbering numbers;
    DOM_Element scenarios = LocateElement(Root(), "Scenarios", true);
    for (DOM_Node pNode = scenarios != nullptr ? scenarios->getFirstChild() : nullptr; pNode != nullptr;
         pNode = pNode->getNextSibling())
        if (pNode->getNodeType() == xercesc::DOMNode::ELEMENT_NODE)
            RenumberScenario(static_cast<DOM_Element>(pNode), numbers, strComments);
    if (!strIdPath.IsEmpty())
        WriteIdFile(strIdPath, numbers.reverse);
}

void CZTTemplateDOM::RenumberScenario(DOM_Element scenario, Renumbering& numbers, const CString& strCommentPath)
{
    const CString strScenario = GetAttribString(scenario, "Name");
    auto progress = [&](int nPass) {
        if (!m_progress)
            return;
        CString strText;
        strText.Format(LoadWriterString(IDS_RENUMBER_PROGRESS).GetString(), strScenario.GetString(), nPass);
        m_progress(strText);
    };
    // Repeats are looked for within a scenario: each scenario numbers its own.
    numbers.firstDiagram.clear();
    const ScenarioElements model =
        CollectScenario(scenario, u"Diagram", {u"ModelActivityElement", u"Connect"}, {u"CompositeNode"});
    const std::vector<DOM_Element>& diagrams = model.containers;

    // 1. The nodes and links of every diagram, one counter for the template.
    progress(1);
    for (size_t nDiagram = 0; nDiagram < diagrams.size(); ++nDiagram) {
        const CString strPath = GetAttribString(diagrams[nDiagram], "Name");
        std::map<long, long>& table = numbers.byDiagram[strPath.GetString()];
        for (DOM_Element activity : model.below[0][nDiagram]) {
            const CString strID = GetAttribString(activity, "UniqID");
            const long nOld = XMLID2UID(strID);
            if (strID.Left(1) != "_" || nOld <= 0)
                continue;
            auto [it, bNew] = numbers.firstDiagram.emplace(nOld, strPath.GetString());
            if (!bNew && it->second != strPath.GetString())
                AfxMessageBoxF(MB_OK, LoadWriterString(IDS_ID_REPEATED).GetString(), static_cast<int>(nOld),
                               it->second.c_str(), strPath.GetString());
            const long nNew = ++numbers.nCounter;
            SetAttribute(activity, "UniqID", UID2XMLID(static_cast<int>(nNew), "").GetString());
            table[nOld] = nNew;
            numbers.reverse.emplace_back(nNew, nOld);
        }
    }

    // 2. The links' ends, through their own diagram's table.
    progress(2);
    for (size_t nDiagram = 0; nDiagram < diagrams.size(); ++nDiagram) {
        const std::map<long, long>* pTable = numbers.Table(GetAttribString(diagrams[nDiagram], "Name"));
        for (DOM_Element connect : model.below[1][nDiagram]) {
            for (const char* pszEnd : {"From", "To"}) {
                const long nOld = XMLID2UID(GetAttribString(connect, pszEnd));
                long nNew = 0;
                if (Lookup(pTable, nOld, nNew))
                    SetAttribute(connect, pszEnd, UID2XMLID(static_cast<int>(nNew), "").GetString());
                else
                    AfxMessageBoxF(MB_OK, LoadWriterString(IDS_UNKNOWN_CONNECTION).GetString(), static_cast<int>(nOld));
            }
        }
    }

    // 3. The sub-diagram references of composite nodes.
    progress(3);
    for (DOM_Element composite : model.anywhere[0]) {
        CString strMapped;
        if (MapDiagramPath(GetAttribString(composite, "DiagramRef"), numbers, strMapped))
            SetAttribute(composite, "DiagramRef", strMapped.GetString());
    }

    // 4. The diagrams' own names; a diagram whose path names a node that is
    // not there goes.
    progress(4);
    std::vector<CString> removed;
    for (DOM_Element diagram : diagrams) {
        const CString strOld = GetAttribString(diagram, "Name");
        CString strMapped;
        if (!MapDiagramPath(strOld, numbers, strMapped)) {
            AfxMessageBoxF(MB_OK, LoadWriterString(IDS_DIAGRAM_REMOVED).GetString(), strOld.GetString());
            removed.push_back(strOld);
            continue;
        }
        SetAttribute(diagram, "Name", strMapped.GetString());
        if (strMapped.Find('.', 1) < 0)
            continue;
        const CString strNewLast = AfterLastDot(strMapped);
        const CString strOldLast = AfterLastDot(strOld);
        if (DOM_Element structure = LocateElement(diagram, "ModelStructureElement", true))
            SetAttribute(structure, "Name", strNewLast.GetString());
        if (DOM_Element activity = LocateElement(diagram, "DiagramBody/ModelActivityElement", true))
            SetAttribute(activity, "UniqID", strNewLast.GetString());
        const std::vector<DOM_Element> initials =
            ElementsBelow(LocateElement(diagram, "DiagramBody/Nodes", false), u"InitialNode");
        if (!initials.empty()) {
            if (DOM_Element label =
                    LocateElement(initials.front(), "PseudoState/Node/ModelActivityElement/Label", true)) {
                CString strLabel = GetElementValueString(label);
                if (strLabel.Replace(strOldLast, strNewLast) > 0)
                    SetElementValueString(label, strLabel);
            }
        }
    }
    for (const CString& strPath : removed) {
        for (DOM_Element element : {FindModelDiagram(strPath, true), FindGUIDiagram(strPath, true)})
            if (element != nullptr)
                element->getParentNode()->removeChild(element);
    }

    // The displays as they are once the diagrams that went are gone.
    const ScenarioElements display =
        CollectScenario(scenario, u"GUIDiagram", {u"NodeLinkGUI", u"TextValue"}, {u"NodeGUI"});
    const std::vector<DOM_Element>& guiDiagrams = display.containers;
    // 5. The display's references to nodes and links.
    progress(5);
    for (size_t nGui = 0; nGui < guiDiagrams.size(); ++nGui) {
        const std::map<long, long>* pTable = numbers.Table(StripGUIName(GetAttribString(guiDiagrams[nGui], "Name")));
        for (DOM_Element ref : display.below[0][nGui]) {
            const long nOld = XMLID2UID(GetAttribString(ref, "UniqIDRef"));
            long nNew = 0;
            if (Lookup(pTable, nOld, nNew))
                SetAttribute(ref, "UniqIDRef", UID2XMLID(static_cast<int>(nNew), "").GetString());
            else
                AfxMessageBoxF(MB_OK, LoadWriterString(IDS_UNKNOWN_DISPLAY_REF).GetString(), static_cast<int>(nOld));
        }
    }

    // 6. The display's references to sub-diagrams.
    progress(6);
    for (DOM_Element node : display.anywhere[0]) {
        if (!DoesAttribExist(node, u"DiagramRefGUI"))
            continue;
        CString strMapped;
        if (MapDiagramPath(GetAttribString(node, "DiagramRefGUI"), numbers, strMapped))
            SetAttribute(node, "DiagramRefGUI", strMapped.GetString());
    }

    // 7. The displays' names, and the identifiers quoted in their free texts.
    progress(7);
    for (size_t nGui = 0; nGui < guiDiagrams.size(); ++nGui) {
        DOM_Element gui = guiDiagrams[nGui];
        const CString strOld = GetAttribString(gui, "Name");
        const std::map<long, long>* pTable = numbers.Table(StripGUIName(strOld));
        CString strMapped;
        const bool bMapped = MapDiagramPath(strOld, numbers, strMapped);
        if (bMapped)
            SetAttribute(gui, "Name", strMapped.GetString());
        CString strLog;
        int nTotal = 0;
        for (DOM_Element value : display.below[1][nGui]) {
            const CString strText = GetElementValueString(value);
            CString strNew = strText;
            const int nCount = pTable != nullptr ? ReplaceIdsInText(strNew, *pTable) : 0;
            if (nCount == 0)
                continue;
            strLog.AppendFormat("{old}\n%s\n{new}\n%s\n", strText.GetString(), strNew.GetString());
            nTotal += nCount;
            SetElementValueString(value, strNew);
        }
        if (strCommentPath.IsEmpty())
            continue;
        if (FilePtr pFile = OpenFile(strCommentPath, "a")) {
            CString strHeader;
            strHeader.Format("\n[Diagram:%s Replacements:%d]\n", StripGUIName(bMapped ? strMapped : strOld).GetString(),
                             nTotal);
            std::fputs(strHeader.GetString(), pFile.get());
            std::fputs(strLog.GetString(), pFile.get());
        }
    }
}

void CZTTemplateDOM::WriteIdFile(const CString& strPath, const std::vector<std::pair<long, long>>& reverse)
{
    FilePtr pFile = OpenFile(strPath, "w");
    if (!pFile) {
        AfxMessageBoxF(MB_OK, LoadWriterString(IDS_ID_FILE_FAILED).GetString(), strPath.GetString());
        return;
    }
    CString strHeader;
    strHeader.Format(LoadWriterString(IDS_ID_FILE_HEADER).GetString(), GetDocumentName().GetString(),
                     static_cast<int>(reverse.size()));
    std::fputs(strHeader.GetString(), pFile.get());
    for (const auto& [nNew, nOld] : reverse)
        std::fprintf(pFile.get(), "%ld, %ld\n", nNew, nOld);
}

} // namespace flowconvert
