// The round trip of a code-unit document, as the importer's fuzz target
// checks it on arbitrary bytes and the tests check it on every seed: what is
// read is saved, read back and saved again, three saves in all.
//
// - Every save gives the bytes the document printer gives for the same
//   objects, also where it prints the objects straight as text.
// - Every save reads back, and describes what the save before it described:
//   the same objects with the same attributes, values, code and links. The
//   ids are compared through the reader's table (each object of a save is
//   known by the id it was read under), the objects of a code unit and the
//   parameters of a call in any order.
// - The order is compared too: two saves on, the text is the same, ids
//   aside (the notes turn with each save: the one added last is written
//   first). Not where links form a cycle: which object of the cycle comes
//   first follows the order in which the objects were read, and that order
//   is the previous save's.
//
// The caller installs the model's host; crashes and leaks are the caller's
// to catch.
#pragma once

#include <blockwright/cactivitygraph.h>
#include <blockwright/cactivityobjimporter.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjectidregistry.h>
#include <blockwright/objecttypes.h>
#include <blockwright/xmlutils.h>

#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace codeunitroundtrip {

using namespace blockwright;

// Calls f with the position and length of each id in the text: "_" and
// digits between double quotes, the quotes included.
inline void ForEachId(const std::string& text, const std::function<void(std::size_t, std::size_t)>& f)
{
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] != '"' || text[i + 1] != '_' || !std::isdigit(static_cast<unsigned char>(text[i + 2])))
            continue;
        std::size_t j = i + 2;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j;
        if (j < text.size() && text[j] == '"') {
            f(i, j - i + 1);
            i = j;
        }
    }
}

// The text with each id replaced by what the map gives for it; ids the map
// does not hold stay.
inline std::string ReplaceIds(const std::string& text, const std::map<std::string, std::string>& ids)
{
    std::string out;
    std::size_t last = 0;
    ForEachId(text, [&](std::size_t pos, std::size_t len) {
        auto it = ids.find(text.substr(pos, len));
        if (it == ids.end())
            return;
        out += text.substr(last, pos - last) + it->second;
        last = pos + len;
    });
    return out + text.substr(last);
}

// The text with each id replaced by its number of first appearance.
inline std::string NormalizeIds(const std::string& text)
{
    std::map<std::string, std::string> ids;
    ForEachId(text, [&](std::size_t pos, std::size_t len) {
        ids.emplace(text.substr(pos, len), "\"#" + std::to_string(ids.size()) + "\"");
    });
    return ReplaceIds(text, ids);
}

// The document with the children of every code unit and every call sorted
// by their text.
inline std::string WithObjectsSorted(const std::string& text)
{
    XmlUtils xml;
    xercesc::DOMDocument* pDoc = xml.GetDocumentFromStr(text.c_str());
    if (pDoc == nullptr)
        return text;
    auto print = [](const xercesc::DOMNode* pNode) {
        CString strText;
        XmlUtils::PrintToString(pNode, strText, false);
        return std::string(strText.GetString());
    };
    // Children before their parents, so that an element is sorted by the
    // sorted text of what it holds.
    std::vector<xercesc::DOMElement*> pending{pDoc->getDocumentElement()}, elements;
    while (!pending.empty()) {
        xercesc::DOMElement* pElement = pending.back();
        pending.pop_back();
        elements.push_back(pElement);
        for (auto* p = pElement->getFirstElementChild(); p != nullptr; p = p->getNextElementSibling())
            pending.push_back(p);
    }
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const std::string name = X2Str((*it)->getLocalName()).localForm();
        if (name != "codeUnit" && name != "call-template")
            continue;
        std::vector<std::pair<std::string, xercesc::DOMNode*>> children;
        while (xercesc::DOMNode* pChild = (*it)->getFirstChild())
            children.emplace_back(print(pChild), (*it)->removeChild(pChild));
        std::stable_sort(children.begin(), children.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& child : children)
            (*it)->appendChild(child.second);
    }
    return print(pDoc->getDocumentElement());
}

// One read and save.
struct Round {
    CActivityGraph graph;
    CActivityObjImporter importer{graph};
    CObjCodeUnit* pRoot = nullptr;
    std::string saved;
};

// Whether the write order of any code unit of the graph meets a cycle of links.
inline bool HasLinkCycle(Round& round)
{
    std::vector<CActivityObject*> objects;
    CActivityGraph::CollectTree(round.pRoot, objects);
    for (CActivityObject* pObject : objects) {
        if (pObject->GetObjType() != OBJ_CODE_UNIT)
            continue;
        CActivityObjects order;
        bool bCycle = false;
        static_cast<CObjCodeUnit*>(pObject)->GetWriteOrder(&round.graph, order, bCycle);
        if (bCycle)
            return true;
    }
    return false;
}

// Reads the text and saves it; false with the reason when it does not read
// or when the save is not the printer's.
inline bool ReadAndSave(const std::string& text, Round& round, std::string& strError)
{
    round.pRoot = round.importer.ImportText(CString(text.data(), static_cast<int>(text.size())));
    if (round.pRoot == nullptr) {
        strError = round.importer.GetLastError().GetString();
        return false;
    }
    CString strSaved;
    if (!round.graph.SaveCodeUnit(round.pRoot, strSaved, false)) {
        strError = "The code unit is not saved.";
        return false;
    }
    round.saved = strSaved.GetString();
    xercesc::DOMDocument* pDoc = nullptr;
    CString strPrinted;
    const bool bPrinted = round.pRoot->WriteXml(&pDoc, nullptr, &round.graph, POINT{0, 0}) &&
                          XmlUtils::PrintToString(pDoc, strPrinted, false);
    if (pDoc != nullptr)
        pDoc->release();
    if (!bPrinted || round.saved != strPrinted.GetString()) {
        strError = "The save differs from the printed document:\n" + round.saved + "\n" + strPrinted.GetString();
        return false;
    }
    return true;
}

// Empty when the round trip of the text holds; otherwise what failed, with
// the texts. A text that is not a code unit holds trivially.
inline std::string Check(const std::string& input)
{
    // Code may keep references by the input's ids (only a port's own id is
    // renumbered in its code): those ids stay reserved during the check, so
    // that no new id takes the same text. The rounds stay alive for the same
    // reason: no id of one is reused by the next.
    std::vector<std::string> reserved;
    for (std::size_t i = 0; (i = input.find('_', i)) != std::string::npos; ++i) {
        std::size_t j = i + 1;
        while (j < input.size() && j - i <= 10 && std::isdigit(static_cast<unsigned char>(input[j])))
            ++j;
        if (j > i + 1 && GetObjectIdRegistry()->Register(input.substr(i, j - i).c_str()))
            reserved.push_back(input.substr(i, j - i));
    }
    struct Release {
        std::vector<std::string>& ids;
        ~Release()
        {
            for (const std::string& id : ids)
                ReleaseObjectId(id.c_str());
        }
    } release{reserved};

    std::string strError;
    Round rounds[3];
    if (!ReadAndSave(input, rounds[0], strError))
        return strError.find("The save differs") == 0 ? strError : std::string();
    for (int i = 1; i < 3; ++i) {
        if (!ReadAndSave(rounds[i - 1].saved, rounds[i], strError)) {
            if (strError.find("The save differs") == 0)
                return strError;
            return "A saved code unit does not read back: " + strError + "\n" + rounds[i - 1].saved;
        }
        // Each object of this save by the id it was read under.
        std::map<std::string, std::string> readAs;
        const std::string& previous = rounds[i - 1].saved;
        ForEachId(previous, [&](std::size_t pos, std::size_t len) {
            const std::string id = previous.substr(pos, len);
            if (CActivityObject* pObject = rounds[i].importer.LookupObject(id.substr(1, len - 2).c_str()))
                readAs["\"" + std::string(pObject->GetId().GetString()) + "\""] = id;
        });
        if (WithObjectsSorted(ReplaceIds(rounds[i].saved, readAs)) != WithObjectsSorted(previous))
            return "A save reads back as other objects:\n" + previous + "\n" + rounds[i].saved;
    }
    if (!HasLinkCycle(rounds[0]) && NormalizeIds(rounds[0].saved) != NormalizeIds(rounds[2].saved))
        return "Saves differ:\n" + rounds[0].saved + "\n" + rounds[2].saved;
    return std::string();
}

} // namespace codeunitroundtrip
