// Reads arbitrary bytes as a code unit. What is read must be written, read
// back and written again to the same text (ids aside; the notes' order turns
// with each save, so the third save is compared with the first). A save must
// give the bytes the document printer gives for the same objects, also where
// it prints the objects straight as text. Crashes, leaks and undefined
// behaviour are failures.
#include <blockwright/activitymodelhost.h>
#include <blockwright/cactivitygraph.h>
#include <blockwright/cactivityobjimporter.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjectidregistry.h>
#include <blockwright/xmlutils.h>

#include <afx/msgboxscript.h>

#include <xercesc/dom/DOM.hpp>

#include <cstddef>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace blockwright;

class FuzzHost : public CActivityModelHost {
public:
    bool HasFuncBlock(const CString& strPath) const override
    {
        return strPath == "Math/Add" || strPath == "Flow/Loop" || strPath == "Log/Write";
    }
    CString GetFuncBlockDisplayName(const CString& strPath) const override { return strPath; }
    bool GetFuncBlockParams(const CString& strPath, std::vector<FuncParamInfo>& params) const override
    {
        if (!HasFuncBlock(strPath))
            return false;
        params = {{"a", "Integer|Float", true, true, false, 0},
                  {"result", "Integer", false, true, false, 0},
                  {"body", "", true, false, true, 0},
                  {"message", ".*", true, true, false, 0}};
        return true;
    }
};

// The text with each "_<digits>" id replaced by its order of first appearance.
std::string NormalizeIds(const std::string& text)
{
    std::map<std::string, int> seen;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '"' && i + 2 < text.size() && text[i + 1] == '_' &&
            std::isdigit(static_cast<unsigned char>(text[i + 2]))) {
            std::size_t j = i + 2;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            if (j < text.size() && text[j] == '"') {
                const std::string id = text.substr(i, j - i + 1);
                auto [it, inserted] = seen.emplace(id, static_cast<int>(seen.size()));
                out += "\"#" + std::to_string(it->second) + "\"";
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

bool SaveAndReload(const CString& strText, CString& strSaved, CString& strError)
{
    CActivityGraph graph;
    CActivityObjImporter importer(graph);
    CObjCodeUnit* pRoot = importer.ImportText(strText);
    if (pRoot == nullptr) {
        strError = importer.GetLastError();
        return false;
    }
    if (!graph.SaveCodeUnit(pRoot, strSaved, false))
        return false;
    xercesc::DOMDocument* pDoc = nullptr;
    CString strPrinted;
    const bool bPrinted =
        pRoot->WriteXml(&pDoc, nullptr, &graph, POINT{0, 0}) && XmlUtils::PrintToString(pDoc, strPrinted, false);
    if (pDoc != nullptr)
        pDoc->release();
    if (!bPrinted || strPrinted != strSaved) {
        std::fprintf(stderr, "The save differs from the printed document:\n%s\n%s\n", strSaved.GetString(),
                     strPrinted.GetString());
        std::abort();
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzHost host;
    SetActivityModelHost(&host);
    CMessageBoxScript boxes; // unknown blocks are reported in boxes: recorded, not shown
    const CString strText(reinterpret_cast<const char*>(data), static_cast<int>(size));
    // Code may keep references by the input's ids (only a port's own id is
    // renumbered in its code): those ids stay reserved during the run, so
    // that no new id takes the same text and the comparison stays exact.
    std::vector<CString> reserved;
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (std::size_t i = 0; (i = input.find('_', i)) != std::string::npos; ++i) {
        std::size_t j = i + 1;
        while (j < input.size() && j - i <= 10 && std::isdigit(static_cast<unsigned char>(input[j])))
            ++j;
        if (j > i + 1 && GetObjectIdRegistry()->Register(input.substr(i, j - i).c_str()))
            reserved.emplace_back(input.substr(i, j - i).c_str());
    }
    struct Release {
        std::vector<CString>& ids;
        ~Release()
        {
            for (const CString& id : ids)
                ReleaseObjectId(id);
        }
    } release{reserved};
    CString strFirst, strError;
    if (!SaveAndReload(strText, strFirst, strError))
        return 0;
    CString strSecond, strThird;
    if (!SaveAndReload(strFirst, strSecond, strError) || !SaveAndReload(strSecond, strThird, strError)) {
        std::fprintf(stderr, "A saved code unit does not read back: %s\n%s\n", strError.GetString(),
                     strFirst.GetString());
        std::abort();
    }
    if (NormalizeIds(strFirst.GetString()) != NormalizeIds(strThird.GetString())) {
        std::fprintf(stderr, "Saves differ:\n%s\n%s\n", strFirst.GetString(), strThird.GetString());
        std::abort();
    }
    return 0;
}
