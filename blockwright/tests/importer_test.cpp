// Reading code-unit XML into the model and writing it back.
#include "codeunitroundtrip_p.h"
#include "testhost_p.h"

#include <blockwright/cactivitygraph.h>
#include <blockwright/cactivityobjimporter.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/cobjectidregistry.h>
#include <blockwright/cobjfunc.h>
#include <blockwright/cobjlink.h>
#include <blockwright/cobjport.h>
#include <blockwright/cobjvalue.h>
#include <blockwright/debugfiles.h>
#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include <afx/msgboxscript.h>

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace blockwright;

namespace {

std::string ReadFixture(const char* pszName)
{
    std::ifstream in(std::string(BLOCKWRIGHT_TEST_FIXTURES) + "/codeunits/" + pszName, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Describes a graph by content, every reference by what it refers to, so
// that two graphs with different ids compare equal when they are the same.
class CDescriber {
public:
    explicit CDescriber(CActivityGraph& graph) : m_graph(graph) {}

    std::string Describe(CObjCodeUnit* pCodeUnit)
    {
        Name(pCodeUnit, "root");
        std::vector<std::string> lines;
        DescribeUnit(pCodeUnit, "root", lines);
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& line : lines)
            out += line + "\n";
        return out;
    }

private:
    // A name for each object from its content and place.
    void Name(CObjCodeUnit* pCodeUnit, const std::string& strPath)
    {
        m_names[pCodeUnit->GetId().GetString()] = strPath;
        const CActivityObjects& objects = pCodeUnit->GetObjects();
        for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
            CActivityObject* p = objects[i];
            std::string name = strPath + "/";
            if (auto* pPort = dynamic_cast<CObjPort*>(p))
                name += "port:" + std::string(pPort->GetName().GetString());
            else if (auto* pFunc = dynamic_cast<CObjFunc*>(p))
                name +=
                    "call:" + std::string(pFunc->GetPath().GetString()) + "@" + std::to_string(pFunc->GetRect().left);
            else if (auto* pConstant = dynamic_cast<CObjConstant*>(p))
                name += "const@" + std::to_string(pConstant->GetRect().top);
            else
                continue;
            m_names[p->GetId().GetString()] = name;
            if (auto* pFunc = dynamic_cast<CObjFunc*>(p)) {
                CObjParams params;
                pFunc->GetParams(params);
                for (INT_PTR j = 0; j < params.GetSize(); ++j) {
                    const std::string paramName = name + "." + params[j]->GetName().GetString();
                    m_names[params[j]->GetId().GetString()] = paramName;
                    if (params[j]->GetSubGraph() != nullptr)
                        Name(params[j]->GetSubGraph(), paramName);
                }
            }
        }
    }

    std::string Ref(const CString& strId)
    {
        auto it = m_names.find(strId.GetString());
        return it != m_names.end() ? it->second : "?" + std::string(strId.GetString());
    }

    std::string Values(CObjValue* pValue, const CString& strHolderId)
    {
        if (pValue == nullptr)
            return " values:none";
        std::string out = " values:";
        EXPECT_EQ(pValue->GetOwnerId(), strHolderId);
        for (INT_PTR i = 0; i < pValue->GetEntries().GetSize(); ++i)
            out += std::string("[") + (pValue->GetEntries()[i].nKind == CObjValue::VALUE_XML ? "xml:" : "text:") +
                   pValue->GetEntries()[i].strText.GetString() + "]";
        // Code refers to its holder by id: name it by content.
        auto code = [&](const CString& strCode) {
            std::string text = strCode.GetString();
            const std::string own = std::string("snp:ref-var=\"") + strHolderId.GetString() + "\"";
            for (std::size_t pos; (pos = text.find(own)) != std::string::npos;)
                text.replace(pos, own.size(), "snp:ref-var=SELF");
            return text;
        };
        return out + " init:" + code(pValue->GetInitCode()) + " final:" + code(pValue->GetFinalCode());
    }

    std::string InLink(const CInLinks& link, const CString& strTargetId)
    {
        if (!link.HasLink())
            return " in:none";
        auto* pLink = dynamic_cast<CObjLink*>(m_graph.Find(link.GetLinkId()));
        EXPECT_NE(pLink, nullptr);
        if (pLink != nullptr) {
            EXPECT_EQ(pLink->GetTargetId(), strTargetId);
            EXPECT_EQ(pLink->GetSourceId(), link.GetFromId());
        }
        return " in:" + Ref(link.GetFromId()) + "/" + link.GetFromType().GetString();
    }

    static std::string Rect(CActivityObject* p)
    {
        const RECT r = p->GetRect();
        return " rect:" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    }

    void DescribeUnit(CObjCodeUnit* pCodeUnit, const std::string& strPath, std::vector<std::string>& lines)
    {
        EXPECT_EQ(m_graph.Find(pCodeUnit->GetId()), pCodeUnit);
        lines.push_back(strPath + " unit label:" + pCodeUnit->GetLabel().GetString());
        const CActivityObjects& objects = pCodeUnit->GetObjects();
        for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
            CActivityObject* p = objects[i];
            EXPECT_EQ(m_graph.Find(p->GetId()), p);
            EXPECT_EQ(p->GetOwnerId(), pCodeUnit->GetId());
            const std::string name = Ref(p->GetId());
            if (auto* pSticky = dynamic_cast<CObjSticky*>(p)) {
                lines.push_back(strPath + " note:" + std::to_string(pSticky->GetKind().GetOrdinal()) + ":" +
                                pSticky->GetContent().GetString() + Rect(p));
            } else if (auto* pPort = dynamic_cast<CObjPort*>(p)) {
                lines.push_back(
                    name + " type:" + pPort->GetType().GetString() + " role:" + std::to_string(pPort->GetRole()) +
                    " perm:" + std::to_string(pPort->IsPerm()) + " attr:" + pPort->GetAttrType().GetString() +
                    " master:" + (pPort->GetMasterId() == NO_ID ? std::string("none") : Ref(pPort->GetMasterId())) +
                    InLink(pPort->GetInLink(), pPort->GetId()) + Rect(p) + Values(pPort->GetValue(), pPort->GetId()));
            } else if (auto* pConstant = dynamic_cast<CObjConstant*>(p)) {
                lines.push_back(name + " type:" + pConstant->GetType().GetString() + Rect(p) +
                                Values(pConstant->GetValue(), pConstant->GetId()));
            } else if (auto* pFunc = dynamic_cast<CObjFunc*>(p)) {
                lines.push_back(name + " error:" + std::to_string(pFunc->IsError()) + Rect(p));
                CObjParams params;
                pFunc->GetParams(params);
                for (INT_PTR j = 0; j < params.GetSize(); ++j) {
                    CObjParam* pParam = params[j];
                    EXPECT_EQ(pParam->GetOwnerId(), pFunc->GetId());
                    EXPECT_EQ(m_graph.Find(pParam->GetId()), pParam);
                    const std::string paramName = Ref(pParam->GetId());
                    lines.push_back(paramName + " type:" + pParam->GetType().GetString() +
                                    " sub:" + std::to_string(pParam->IsSubGraph()) +
                                    InLink(pParam->GetInLink(), pParam->GetId()) +
                                    Values(pParam->GetValue(), pParam->GetId()));
                    if (CObjCodeUnit* pSub = pParam->GetSubGraph()) {
                        EXPECT_EQ(pSub->GetOwnerId(), pParam->GetId());
                        DescribeUnit(pSub, paramName, lines);
                    }
                }
            } else if (dynamic_cast<CObjLink*>(p) != nullptr) {
                ++m_nLinks;
            }
        }
        lines.push_back(strPath + " links:" + std::to_string(m_nLinks));
        m_nLinks = 0;
    }

    CActivityGraph& m_graph;
    std::map<std::string, std::string> m_names;
    int m_nLinks = 0;
};

// The text with every id replaced by its number of first appearance.
std::string NormalizeIds(const std::string& text)
{
    std::regex id("\"_[0-9]+\"");
    std::map<std::string, int> seen;
    std::string out;
    auto begin = std::sregex_iterator(text.begin(), text.end(), id);
    std::size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        out += text.substr(last, it->position() - last);
        auto [entry, inserted] = seen.emplace(it->str(), static_cast<int>(seen.size()));
        out += "\"#" + std::to_string(entry->second) + "\"";
        last = it->position() + it->length();
    }
    return out + text.substr(last);
}

void UseUpIds(int n)
{
    for (int i = 0; i < n; ++i)
        ReleaseObjectId(GenerateObjectId());
}

} // namespace

class ImporterTest : public ::testing::Test {
protected:
    CTestHost m_host;
    CMessageBoxScript m_boxes;
};

TEST_F(ImporterTest, FixtureImportsWithFreshIdsAndConsistentReferences)
{
    UseUpIds(60); // ids of this process pass the file's
    CActivityGraph graph;
    CActivityObjImporter importer(graph);
    CObjCodeUnit* pRoot = importer.ImportText(ReadFixture("order_total.xml").c_str());
    ASSERT_NE(pRoot, nullptr) << importer.GetLastError().GetString();
    EXPECT_EQ(pRoot->GetOwnerId(), NO_PARENT);
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // No object keeps its file id; every new id is registered.
    for (const char* pszFileId :
         {"_1", "_2", "_3", "_10", "_11", "_20", "_21", "_23", "_30", "_33", "_40", "_41", "_50"}) {
        CActivityObject* p = importer.LookupObject(pszFileId);
        ASSERT_NE(p, nullptr) << pszFileId;
        EXPECT_NE(p->GetId(), pszFileId);
        EXPECT_TRUE(GetObjectIdRegistry()->Contains(p->GetId()));
    }
    // The sub-activity's port stands for the loop's index parameter.
    auto* pIndexPort = dynamic_cast<CObjPort*>(importer.LookupObject("_41"));
    ASSERT_NE(pIndexPort, nullptr);
    EXPECT_EQ(pIndexPort->GetMasterId(), importer.LookupObject("_32")->GetId());
    // The initialize code refers to its port by the new id, to others by file id.
    auto* pQty = dynamic_cast<CObjPort*>(importer.LookupObject("_10"));
    ASSERT_NE(pQty, nullptr);
    const CString strInit = pQty->GetValue()->GetInitCode();
    EXPECT_NE(strInit.Find("snp:ref-var=\"" + pQty->GetId() + "\""), -1) << strInit.GetString();
    EXPECT_NE(strInit.Find("snp:ref-var=\"_11\""), -1);
    // Links: a parameter fed by a constant, a port fed by an output parameter.
    auto* pB = dynamic_cast<CObjParam*>(importer.LookupObject("_22"));
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(pB->GetInLink().GetFromId(), importer.LookupObject("_11")->GetId());
    EXPECT_EQ(pB->GetInLink().GetFromType(), "Integer");
    auto* pTotal = dynamic_cast<CObjPort*>(importer.LookupObject("_50"));
    ASSERT_NE(pTotal, nullptr);
    EXPECT_EQ(pTotal->GetInLink().GetFromId(), importer.LookupObject("_23")->GetId());
    EXPECT_EQ(pTotal->GetAttrType(), "(Verb)");
    EXPECT_TRUE(pTotal->IsPerm());
    EXPECT_FALSE(pQty->IsPerm());
    // Values: an XML entry, escaped text, an empty entry in its place.
    auto* pOptions = dynamic_cast<CObjParam*>(importer.LookupObject("_44"));
    ASSERT_NE(pOptions, nullptr);
    ASSERT_EQ(pOptions->GetValue()->GetEntries().GetSize(), 4);
    EXPECT_EQ(pOptions->GetValue()->GetEntries()[0].nKind, CObjValue::VALUE_XML);
    EXPECT_EQ(pOptions->GetValue()->GetEntries()[0].strText, "<options level=\"info\"><flag on=\"yes\"/></options>");
    EXPECT_EQ(pOptions->GetValue()->GetTextAt(1), "plain <text> & \"q\"");
    EXPECT_EQ(pOptions->GetValue()->GetTextAt(2), "");
    EXPECT_EQ(pOptions->GetValue()->GetTextAt(3), "last");
    // The loop's body is fed by a link and keeps its sub-activity.
    auto* pBody = dynamic_cast<CObjParam*>(importer.LookupObject("_33"));
    ASSERT_NE(pBody, nullptr);
    EXPECT_TRUE(pBody->GetInLink().HasLink());
    EXPECT_EQ(pBody->GetSubGraph(), importer.LookupObject("_40"));
    // Root: 2 notes, 2 ports, 1 constant, 2 calls, 5 links.
    EXPECT_EQ(pRoot->GetObjects().GetSize(), 2 + 2 + 1 + 2 + 5);
}

TEST_F(ImporterTest, FixtureWritesBackAsTheSameGraph)
{
    for (bool bPretty : {false, true}) {
        CActivityGraph first;
        CActivityObjImporter importer1(first);
        CObjCodeUnit* pRoot1 = importer1.ImportText(ReadFixture("order_total.xml").c_str());
        ASSERT_NE(pRoot1, nullptr);
        CString strSaved;
        ASSERT_TRUE(first.SaveCodeUnit(pRoot1, strSaved, bPretty));

        CActivityGraph second;
        CActivityObjImporter importer2(second);
        CObjCodeUnit* pRoot2 = importer2.ImportText(strSaved);
        ASSERT_NE(pRoot2, nullptr) << strSaved.GetString();
        EXPECT_EQ(CDescriber(first).Describe(pRoot1), CDescriber(second).Describe(pRoot2)) << strSaved.GetString();
        EXPECT_EQ(first.GetCount(), second.GetCount());

        // Each save writes the notes the other way round (the last added
        // first); two saves on, the text is the same but for the ids.
        CString strSecond, strThird;
        ASSERT_TRUE(second.SaveCodeUnit(pRoot2, strSecond, bPretty));
        CActivityGraph third;
        CActivityObjImporter importer3(third);
        CObjCodeUnit* pRoot3 = importer3.ImportText(strSecond);
        ASSERT_NE(pRoot3, nullptr);
        ASSERT_TRUE(third.SaveCodeUnit(pRoot3, strThird, bPretty));
        EXPECT_EQ(NormalizeIds(strSaved.GetString()), NormalizeIds(strThird.GetString()));

        const std::string text = strSaved.GetString();
        // The root's declaration is written once on it.
        const std::string rootTag = text.substr(text.find("<snp:codeUnit"), text.find('>', text.find("<snp:codeUnit")));
        EXPECT_EQ(rootTag.find("xmlns:snp"), rootTag.rfind("xmlns:snp")) << rootTag;
        EXPECT_NE(rootTag.find("xmlns:snp"), std::string::npos);
        // The note's line break survives as a character reference.
        EXPECT_NE(text.find("Sums the order&#xA;line by line"), std::string::npos) << text;
    }
}

// Where the writer or the reader goes beyond the format's wording so that a
// save reads back as the graph it was made from (the list in the README):
// each case is read, saved plainly and pretty-printed, and read back as the
// same graph, which still holds what the case is about.
TEST_F(ImporterTest, MendedRoundTripsKeepTheirData)
{
    const char* const loop = "<snp:call-template snp:id=\"_3\" snp:type=\"Flow/Loop\">"
                             "<snp:with-param snp:id=\"_4\" snp:name=\"body\" snp:subGraph=\"true\"";
    const char* const inside = "<snp:codeUnit snp:id=\"_5\"><snp:sticky snp:id=\"_6\" snp:content=\"inside\"/>"
                               "</snp:codeUnit>";
    const std::string constant = "<snp:constant snp:id=\"_2\" snp:type=\"Integer\" snp:y=\"7\">";
    const struct {
        const char* pszCase;
        std::string body;
        std::vector<std::string> kept; // parts of the description of the graph read back
    } cases[] = {
        {"port code of an unlinked port",
         "<snp:port snp:id=\"_2\" snp:name=\"p\" snp:role=\"in\"><snp:initialize><snp:call-template "
         "snp:type=\"Get\"/></snp:initialize><snp:finalize><snp:call-template snp:type=\"Put\"/></snp:finalize>"
         "</snp:port>",
         {"snp:type=\"Get\"/></snp:initialize> final:", "snp:type=\"Put\"/></snp:finalize>"}},
        {"linked sub-graph parameter",
         constant + "</snp:constant>" + loop + " snp:ref-var=\"_2\"><snp:value>" + inside +
             "</snp:value></snp:with-param></snp:call-template>",
         {"body type: sub:1 in:root/const@7/ ", "root/call:Flow/Loop@0.body note:0:inside"}},
        {"values of a parameter",
         "<snp:call-template snp:id=\"_2\" snp:type=\"Math/Add\"><snp:with-param snp:id=\"_3\" snp:name=\"b\" "
         "snp:type=\"Integer\"><snp:value>7</snp:value><snp:value><x a=\"1\"/></snp:value></snp:with-param>"
         "</snp:call-template>",
         {"values:[text:7][xml:<x a=\"1\"/>]"}},
        {"empty value",
         constant + "<snp:value>a</snp:value><snp:value/><snp:value>c</snp:value></snp:constant>",
         {"values:[text:a][text:][text:c]"}},
        {"white space before an element child",
         constant + "<snp:value>\n  <x a=\"1\"/></snp:value></snp:constant>" + loop + "><snp:value>\n  " + inside +
             "\n</snp:value></snp:with-param></snp:call-template>",
         {"values:[xml:<x a=\"1\"/>]", "root/call:Flow/Loop@0.body note:0:inside"}},
        {"line breaks between elements of XML values and code",
         constant + "<snp:value><x>\n  <y/>\n</x></snp:value></snp:constant><snp:port snp:id=\"_9\" snp:name=\"p\">"
                    "<snp:initialize>\n  <snp:call-template snp:type=\"Get\"/>\n</snp:initialize></snp:port>",
         {"values:[xml:<x><y/></x>]", "\"><snp:call-template snp:type=\"Get\"/></snp:initialize> final:"}},
        {"code unit under a plain parameter",
         "<snp:call-template snp:id=\"_2\" snp:type=\"Math/Add\"><snp:with-param snp:id=\"_3\" snp:name=\"a\" "
         "snp:type=\"Integer\"><snp:value>" +
             std::string(inside) + "</snp:value></snp:with-param></snp:call-template>",
         {"a type:Integer sub:0 in:none values:[xml:<snp:codeUnit ",
          "snp:content=\"inside\" snp:id=\"_6\"/></snp:codeUnit>]"}},
        {"second code unit under a sub-graph parameter",
         std::string(loop) + "><snp:value>" + inside +
             "</snp:value><snp:value><snp:codeUnit snp:id=\"_7\">"
             "<snp:sticky snp:content=\"second\"/></snp:codeUnit></snp:value></snp:with-param>"
             "</snp:call-template>",
         {"root/call:Flow/Loop@0.body note:0:inside", "snp:content=\"second\"/></snp:codeUnit>]"}},
    };
    for (const auto& c : cases) {
        const std::string text =
            "<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\">" + c.body + "</snp:codeUnit>";
        for (bool bPretty : {false, true}) {
            CActivityGraph first;
            CActivityObjImporter importer1(first);
            CObjCodeUnit* pRoot1 = importer1.ImportText(text.c_str());
            ASSERT_NE(pRoot1, nullptr) << c.pszCase;
            CString strSaved;
            ASSERT_TRUE(first.SaveCodeUnit(pRoot1, strSaved, bPretty)) << c.pszCase;
            CActivityGraph second;
            CActivityObjImporter importer2(second);
            CObjCodeUnit* pRoot2 = importer2.ImportText(strSaved);
            ASSERT_NE(pRoot2, nullptr) << c.pszCase << ": " << strSaved.GetString();
            const std::string described = CDescriber(second).Describe(pRoot2);
            EXPECT_EQ(CDescriber(first).Describe(pRoot1), described) << c.pszCase << ": " << strSaved.GetString();
            for (const std::string& part : c.kept)
                EXPECT_NE(described.find(part), std::string::npos)
                    << c.pszCase << (bPretty ? " (pretty)" : "") << ": " << part << "\n"
                    << described;
        }
    }
}

// A plain save prints the objects straight as text where it can; its bytes
// are those of the document printer's, also for the characters it escapes,
// for tabs, carriage returns and line breaks, for those it leaves to the
// printer (other control characters) and for bytes that are not UTF-8.
TEST_F(ImporterTest, PlainSaveGivesThePrintersBytes)
{
    const char* const head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><snp:codeUnit "
                             "xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\" ";
    const std::string blocks =
        std::string(head) +
        "snp:label=\"L &amp; &lt;1&gt; &quot;q&quot; 'a'\" snp:desc=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\">"
        "<snp:constant snp:id=\"_2\" snp:type=\"Integer\" snp:x=\"-5\" snp:y=\"10\" snp:width=\"40\" "
        "snp:height=\"20\"><snp:value>1 &amp; 2 &lt; 3 &gt; \"4\" '5' \xc3\xa9</snp:value><snp:value/>"
        "<snp:value>x</snp:value></snp:constant>"
        "<snp:constant snp:id=\"_9\" snp:type=\"String\" snp:x=\"0\" snp:y=\"10\" snp:width=\"1\" snp:height=\"1\"/>"
        "<snp:call-template snp:id=\"_3\" snp:type=\"Math/Add\" snp:isError=\"true\" snp:x=\"100\" snp:y=\"10\" "
        "snp:width=\"60\" snp:height=\"40\"><snp:with-param snp:id=\"_4\" snp:name=\"a\" snp:type=\"Integer|Float\" "
        "snp:ref-var=\"_2\"/><snp:with-param snp:id=\"_5\" snp:name=\"b\" snp:type=\"Integer\">"
        "<snp:value>7</snp:value></snp:with-param><snp:with-param snp:id=\"_6\" snp:name=\"result\" "
        "snp:type=\"Integer\"/></snp:call-template>"
        "<snp:call-template snp:id=\"_10\" snp:type=\"Flow/Loop\" snp:x=\"0\" snp:y=\"300\" snp:width=\"9\" "
        "snp:height=\"9\"><snp:with-param snp:id=\"_11\" snp:name=\"count\" snp:type=\"Integer\" "
        "snp:ref-var=\"_6\"/><snp:with-param snp:id=\"_12\" snp:name=\"body\" snp:type=\"\" snp:subGraph=\"true\">"
        "<snp:value><snp:codeUnit snp:id=\"_13\" snp:label=\"inner\" snp:desc=\"d\">"
        "<snp:sticky snp:id=\"_14\" snp:name=\"todo\" snp:content=\"in\" snp:x=\"1\" snp:y=\"2\" snp:width=\"3\" "
        "snp:height=\"4\"/></snp:codeUnit></snp:value></snp:with-param></snp:call-template>"
        "<snp:sticky snp:id=\"_7\" snp:name=\"comment\" snp:content=\"two&#10;lines &amp; &lt;more&gt; &quot;q&quot; "
        "'a' \xc3\xa9&#9;&#13;\" snp:x=\"300\" "
        "snp:y=\"10\" snp:width=\"80\" snp:height=\"20\"/>"
        "<snp:sticky snp:id=\"_8\" snp:name=\"label\" snp:content=\"\" snp:x=\"0\" snp:y=\"0\" snp:width=\"0\" "
        "snp:height=\"0\"/></snp:codeUnit>";
    auto withNote = [&](const char* pszContent) {
        return std::string(head) +
               "snp:label=\"\" snp:desc=\"\"><snp:sticky snp:id=\"_2\" snp:name=\"comment\" "
               "snp:content=\"" +
               pszContent + "\" snp:x=\"0\" snp:y=\"0\" snp:width=\"1\" snp:height=\"1\"/></snp:codeUnit>";
    };
    auto withValue = [&](const char* pszText) {
        return std::string(head) +
               "snp:label=\"\" snp:desc=\"\"><snp:constant snp:id=\"_2\" snp:type=\"String\" "
               "snp:x=\"0\" snp:y=\"0\" snp:width=\"1\" snp:height=\"1\"><snp:value>" +
               pszText + "</snp:value></snp:constant></snp:codeUnit>";
    };
    const struct {
        std::string text;
        const char* pszContent; // set on the first note after reading; null: left as read
    } cases[] = {
        {ReadFixture("order_total.xml"), nullptr},
        {ReadFixture("shipped_blocks.xml"), nullptr},
        {blocks, nullptr},
        {blocks, "bad \xff\xfe bytes \xc3"},
        {std::string(head) + "snp:label=\"\" snp:desc=\"\"/>", nullptr},
        {withNote("tab&#9;here"), nullptr},
        {withNote("return&#13;here"), nullptr},
        {withNote("]]&gt; \xc2\xa0 \xef\xbf\xbd \xf4\x8f\xbf\xbd"), nullptr},
        {withNote("next line \xc2\x85"), nullptr},
        {withValue("two\nlines"), nullptr},
        {withValue("tab\there"), nullptr},
        {withValue("]]&gt; \xc2\xa0"), nullptr},
        {withValue("]]&gt;&#13;"), nullptr},
    };
    for (const auto& c : cases) {
        CActivityGraph graph;
        CActivityObjImporter importer(graph);
        CObjCodeUnit* pRoot = importer.ImportText(c.text.c_str());
        ASSERT_NE(pRoot, nullptr) << c.text;
        if (c.pszContent != nullptr) {
            CObjSticky* pNote = nullptr;
            for (INT_PTR i = 0; i < pRoot->GetObjects().GetSize() && pNote == nullptr; ++i)
                pNote = dynamic_cast<CObjSticky*>(pRoot->GetObjects()[i]);
            ASSERT_NE(pNote, nullptr);
            pNote->SetContent(c.pszContent);
        }
        CString strSaved;
        ASSERT_TRUE(graph.SaveCodeUnit(pRoot, strSaved, false)) << c.text;
        xercesc::DOMDocument* pDoc = nullptr;
        ASSERT_TRUE(pRoot->WriteXml(&pDoc, nullptr, &graph, POINT{0, 0}));
        CString strPrinted;
        EXPECT_TRUE(XmlUtils::PrintToString(pDoc, strPrinted, false));
        pDoc->release();
        EXPECT_EQ(std::string(strSaved.GetString()), std::string(strPrinted.GetString())) << c.text;
    }
}

TEST_F(ImporterTest, NotesComeFirstLastAddedFirstAndSourcesBeforeTargets)
{
    CActivityGraph graph;
    CActivityObjImporter importer(graph);
    CObjCodeUnit* pRoot = importer.ImportText(ReadFixture("order_total.xml").c_str());
    ASSERT_NE(pRoot, nullptr);
    CString strSaved;
    ASSERT_TRUE(graph.SaveCodeUnit(pRoot, strSaved, false));
    XmlUtils xml;
    xercesc::DOMDocument* pDoc = xml.GetDocumentFromStr(strSaved);
    ASSERT_NE(pDoc, nullptr);
    std::vector<std::string> order;
    for (auto* p = pDoc->getDocumentElement()->getFirstElementChild(); p != nullptr; p = p->getNextElementSibling())
        order.push_back(std::string(X2Str(p->getLocalName()).localForm()) + ":" +
                        GetXmlAttrNS(p, CODE_UNIT_NS, "name").GetString() +
                        GetXmlAttrNS(p, CODE_UNIT_NS, "type").GetString());
    // Notes (the todo was added last), then in link order: the input port and
    // the constant before the adder, the adder before Total and the loop (the
    // order of the links it feeds).
    const std::vector<std::string> expected = {"sticky:todo",
                                               "sticky:description",
                                               "port:Order.Lines[0].QtyInteger",
                                               "constant:Integer",
                                               "call-template:Math/Add",
                                               "port:TotalInteger",
                                               "call-template:Flow/Loop"};
    EXPECT_EQ(order, expected);
}

// Every code unit beside these tests, the importer's fuzz seeds, passes the
// round trip that the fuzz target checks.
TEST_F(ImporterTest, EveryFuzzSeedPassesTheRoundTrip)
{
    int nSeeds = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(BLOCKWRIGHT_TEST_FIXTURES) + "/codeunits")) {
        ++nSeeds;
        EXPECT_EQ(codeunitroundtrip::Check(ReadFixture(entry.path().filename().c_str())), "")
            << entry.path().filename();
    }
    EXPECT_GE(nSeeds, 3);
}

// Objects on a cycle of links have no source to follow, so their order
// follows the order in which they were read, which is the last save's: the
// third save does not repeat the first here, while each save holds the same
// graph.
TEST_F(ImporterTest, ACycleOfLinksIsWrittenInTheOrderItWasRead)
{
    const std::vector<std::vector<std::string>> expected = {
        {"sticky:todo", "sticky:description", "call-template:Math/Add", "port:TotalInteger", "call-template:Flow/Loop",
         "port:Order.Lines[0].QtyInteger", "constant:Integer"},
        {"sticky:description", "sticky:todo", "port:Order.Lines[0].QtyInteger", "port:TotalInteger",
         "call-template:Math/Add", "call-template:Flow/Loop", "constant:Integer"},
        {"sticky:todo", "sticky:description", "port:Order.Lines[0].QtyInteger", "port:TotalInteger",
         "call-template:Math/Add", "call-template:Flow/Loop", "constant:Integer"},
    };
    CString strText = ReadFixture("link_cycle.xml").c_str();
    std::string first;
    std::vector<std::unique_ptr<CActivityGraph>> graphs;
    for (const std::vector<std::string>& order : expected) {
        graphs.push_back(std::make_unique<CActivityGraph>());
        CActivityObjImporter importer(*graphs.back());
        CObjCodeUnit* pRoot = importer.ImportText(strText);
        ASSERT_NE(pRoot, nullptr) << strText.GetString();
        const std::string described = CDescriber(*graphs.back()).Describe(pRoot);
        if (first.empty())
            first = described;
        EXPECT_EQ(described, first);
        ASSERT_TRUE(graphs.back()->SaveCodeUnit(pRoot, strText, false));
        XmlUtils xml;
        xercesc::DOMDocument* pDoc = xml.GetDocumentFromStr(strText);
        ASSERT_NE(pDoc, nullptr);
        std::vector<std::string> written;
        for (auto* p = pDoc->getDocumentElement()->getFirstElementChild(); p != nullptr; p = p->getNextElementSibling())
            written.push_back(std::string(X2Str(p->getLocalName()).localForm()) + ":" +
                              GetXmlAttrNS(p, CODE_UNIT_NS, "name").GetString() +
                              GetXmlAttrNS(p, CODE_UNIT_NS, "type").GetString());
        EXPECT_EQ(written, order);
    }
}

TEST_F(ImporterTest, MalformedCodeUnitsFailWithAMessage)
{
    const std::string ns = "xmlns:snp=\"urn:blockwright:codeunit\"";
    std::string deep;
    for (int i = 0; i < 70; ++i)
        deep += "<snp:call-template snp:type=\"Flow/Loop\"><snp:with-param snp:name=\"body\" "
                "snp:subGraph=\"true\"><snp:value><snp:codeUnit>";
    for (int i = 0; i < 70; ++i)
        deep += "</snp:codeUnit></snp:value></snp:with-param></snp:call-template>";
    const struct {
        std::string text;
        bool bImports;
        const char* pszMessage;
    } cases[] = {
        {"", false, "not well-formed"},
        {"<snp:codeUnit " + ns + ">", false, "not well-formed"},
        {"<snp:codeUnit xmlns:snp=\"urn:x\"><snp:port snp:id=\"_1\" snp:id=\"_2\"/></snp:codeUnit>", false,
         "not well-formed"},
        {"<snp:codeUnit " + ns + "><x:port xmlns:x=\"urn:undeclared\" x:y=\"&undefined;\"/></snp:codeUnit>", false,
         "not well-formed"},
        {"<!DOCTYPE r SYSTEM \"/etc/passwd\"><snp:codeUnit " + ns + "/>", false, "not well-formed"},
        {"<snp:exportUnit " + ns + "/>", false, "not a code Unit"},
        {"<snp:codeUnit " + ns + ">" + deep + "</snp:codeUnit>", false, "nested too deep"},
        // An unknown block is reported and left out; the rest is read.
        {"<snp:codeUnit " + ns + "><snp:call-template snp:type=\"No/Such\"/><snp:port snp:name=\"p\"/></snp:codeUnit>",
         true, "Unable to find referencing function block: No/Such."},
    };
    for (const auto& c : cases) {
        CActivityGraph graph;
        CActivityObjImporter importer(graph);
        const int nBoxes = m_boxes.GetCount();
        CObjCodeUnit* pRoot = importer.ImportText(c.text.c_str());
        EXPECT_EQ(pRoot != nullptr, c.bImports) << c.text;
        EXPECT_NE(importer.GetLastError().Find(c.pszMessage), -1)
            << c.text << ": " << importer.GetLastError().GetString();
        if (pRoot == nullptr) {
            EXPECT_EQ(graph.GetCount(), 0u) << c.text;
        } else {
            EXPECT_EQ(pRoot->GetObjects().GetSize(), 1);
            ASSERT_EQ(m_boxes.GetCount(), nBoxes + 1);
            EXPECT_EQ(m_boxes.GetBoxes().back().text, c.pszMessage);
            EXPECT_EQ(m_host.m_output.back(), c.pszMessage);
        }
    }
}

TEST_F(ImporterTest, DuplicateParameterLeavesNothingBehind)
{
    const char* pszText = "<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\">"
                          "<snp:port snp:id=\"_5\" snp:name=\"in\" snp:role=\"in\"/>"
                          "<snp:call-template snp:id=\"_2\" snp:type=\"Flow/Loop\">"
                          "<snp:with-param snp:id=\"_3\" snp:name=\"body\" snp:subGraph=\"true\" snp:ref-var=\"_5\">"
                          "<snp:value><snp:codeUnit snp:id=\"_7\"><snp:port snp:id=\"_8\" snp:name=\"gone\" "
                          "snp:masterId=\"_3\" snp:ref-var=\"_5\"/></snp:codeUnit></snp:value></snp:with-param>"
                          "<snp:with-param snp:id=\"_4\" snp:name=\"body\" snp:type=\"T\"/>"
                          "</snp:call-template>"
                          "<snp:port snp:id=\"_6\" snp:name=\"out\" snp:ref-var=\"_3\"/>"
                          "</snp:codeUnit>";
    CActivityGraph graph;
    CActivityObjImporter importer(graph);
    CObjCodeUnit* pRoot = importer.ImportText(pszText);
    ASSERT_NE(pRoot, nullptr);
    // The first "body", its sub-activity and its port are gone from both tables.
    for (const char* pszGone : {"_3", "_7", "_8"})
        EXPECT_EQ(importer.LookupObject(pszGone), nullptr) << pszGone;
    auto* pFunc = dynamic_cast<CObjFunc*>(importer.LookupObject("_2"));
    ASSERT_NE(pFunc, nullptr);
    CObjParam* pBody = pFunc->FindParam("body");
    ASSERT_NE(pBody, nullptr);
    EXPECT_EQ(pBody, importer.LookupObject("_4"));
    EXPECT_FALSE(pFunc->HasSubGraphs());
    // root, 2 ports, the call and its one parameter; no link (its source and
    // target went with the replaced parameter).
    EXPECT_EQ(graph.GetCount(), 5u);
    auto* pOut = dynamic_cast<CObjPort*>(importer.LookupObject("_6"));
    ASSERT_NE(pOut, nullptr);
    EXPECT_FALSE(pOut->GetInLink().HasLink());
    CString strSaved;
    EXPECT_TRUE(graph.SaveCodeUnit(pRoot, strSaved, false));
    EXPECT_EQ(strSaved.Find("gone"), -1);
}

TEST_F(ImporterTest, DebugModeWritesTheDiagnosticIntoTheLogFolderOnly)
{
    const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string state = tmp + "/importer_state";
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
    const std::string dumped = state + "/blockwright/ae_import.xml";
    ::unlink(dumped.c_str());
    const char* pszText = "<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\" snp:label=\"dbg\"/>";
    {
        CActivityGraph graph;
        CActivityObjImporter importer(graph);
        ASSERT_NE(importer.ImportText(pszText), nullptr);
    }
    struct stat st {};
    EXPECT_NE(::stat(dumped.c_str(), &st), 0); // not in debug mode: nothing
    m_host.m_bDebug = true;
    {
        CActivityGraph graph;
        CActivityObjImporter importer(graph);
        ASSERT_NE(importer.ImportText(pszText), nullptr);
    }
    ASSERT_EQ(::stat(dumped.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    struct stat folder {};
    ASSERT_EQ(::stat((state + "/blockwright").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_NE(::access("ae_import.xml", F_OK), 0);
    // A link planted in the file's place is not followed.
    const std::string victim = tmp + "/importer_victim";
    std::ofstream(victim) << "keep";
    ::unlink(dumped.c_str());
    ASSERT_EQ(::symlink(victim.c_str(), dumped.c_str()), 0);
    EXPECT_TRUE(WriteDebugFile("ae_import.xml", "new"));
    std::ifstream in(victim);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "keep");
    EXPECT_FALSE(WriteDebugFile("../escape.xml", "x"));
    ::unsetenv("XDG_STATE_HOME");
}

TEST_F(ImporterTest, FragmentReadsNoPortsAndDropsTheirLinks)
{
    const char* pszText = "<snp:exportUnit xmlns:snp=\"urn:blockwright:codeunit\">"
                          "<snp:port snp:id=\"_1\" snp:name=\"p\"/>"
                          "<snp:constant snp:id=\"_2\" snp:type=\"Integer\"><snp:value>7</snp:value></snp:constant>"
                          "<snp:call-template snp:id=\"_3\" snp:type=\"Math/Add\">"
                          "<snp:with-param snp:id=\"_4\" snp:name=\"a\" snp:type=\"Integer\" snp:ref-var=\"_1\"/>"
                          "<snp:with-param snp:id=\"_5\" snp:name=\"b\" snp:type=\"Integer\" snp:ref-var=\"_2\"/>"
                          "</snp:call-template><snp:sticky snp:id=\"_6\" snp:content=\"n\"/></snp:exportUnit>";
    XmlUtils xml;
    xercesc::DOMDocument* pDoc = xml.GetDocumentFromStr(pszText);
    ASSERT_NE(pDoc, nullptr);
    CActivityGraph graph;
    CActivityObjImporter importer(graph);
    const CString strTarget = GenerateObjectId();
    std::unique_ptr<CObjCodeUnit> pFragment(importer.ImportFragment(pDoc->getDocumentElement(), strTarget));
    ASSERT_NE(pFragment, nullptr);
    EXPECT_EQ(pFragment->GetId(), strTarget);
    EXPECT_EQ(importer.LookupObject("_1"), nullptr);
    // constant, call, note and the one link from the constant.
    EXPECT_EQ(pFragment->GetObjects().GetSize(), 4);
    auto* pA = dynamic_cast<CObjParam*>(importer.LookupObject("_4"));
    auto* pB = dynamic_cast<CObjParam*>(importer.LookupObject("_5"));
    ASSERT_TRUE(pA != nullptr && pB != nullptr);
    EXPECT_FALSE(pA->GetInLink().HasLink());
    EXPECT_TRUE(pB->GetInLink().HasLink());
    pFragment.reset();
    // The container borrowed the id: it stays registered.
    EXPECT_TRUE(GetObjectIdRegistry()->Contains(strTarget));
    EXPECT_EQ(importer.ImportFragment(nullptr, "x"), nullptr);
}

// A holder's variable name is an attribute of the code-unit namespace, under
// whichever prefix: one without a namespace or in another is not taken.
TEST_F(ImporterTest, VariableNameIsReadInTheCodeUnitNamespaceOnly)
{
    const struct {
        const char* pszAttributes;
        const char* pszVarName;
    } cases[] = {
        {"snp:varname=\"total\"", "total"},
        {"xmlns:cu=\"urn:blockwright:codeunit\" cu:varname=\"total\"", "total"},
        {"varname=\"total\"", ""},
        {"xmlns:x=\"urn:other\" x:varname=\"total\"", ""},
        {"varname=\"plain\" snp:varname=\"total\"", "total"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\">"
                                             "<snp:constant snp:id=\"_2\" snp:type=\"Integer\" ") +
                                 c.pszAttributes + "><snp:value>7</snp:value></snp:constant></snp:codeUnit>";
        CActivityGraph graph;
        CActivityObjImporter importer(graph);
        ASSERT_NE(importer.ImportText(text.c_str()), nullptr) << text;
        auto* pConstant = dynamic_cast<CObjConstant*>(importer.LookupObject("_2"));
        ASSERT_NE(pConstant, nullptr) << text;
        EXPECT_EQ(pConstant->GetValue()->GetVarName(), c.pszVarName) << c.pszAttributes;
    }
}

// Positions are read as the C library reads a number from text (blanks, a
// sign, the digits up to the first other character, saturated at the range
// of long, then narrowed), so hostile values land where they always did.
TEST_F(ImporterTest, PositionsReadAsTheCLibraryReadsNumbers)
{
    const char* const values[] = {"120",
                                  " \t-35",
                                  "+7",
                                  "12px",
                                  "x12",
                                  "",
                                  "-",
                                  "2147483647",
                                  "2147483648",
                                  "-2147483649",
                                  "99999999999999999999",
                                  "-99999999999999999999",
                                  "9223372036854775807",
                                  "-9223372036854775808",
                                  "0042"};
    for (const char* pszValue : values) {
        const std::string text = std::string("<snp:codeUnit xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\">"
                                             "<snp:port snp:id=\"_2\" snp:name=\"p\" snp:role=\"in\" snp:x=\"") +
                                 pszValue + "\" snp:y=\"1\" snp:width=\"0\" snp:height=\"0\"/></snp:codeUnit>";
        CActivityGraph graph;
        CActivityObjImporter importer(graph);
        CObjCodeUnit* pRoot = importer.ImportText(text.c_str());
        ASSERT_NE(pRoot, nullptr) << pszValue;
        ASSERT_EQ(pRoot->GetObjects().GetSize(), 1) << pszValue;
        EXPECT_EQ(pRoot->GetObjects()[0]->GetRect().left, static_cast<int>(std::strtol(pszValue, nullptr, 10)))
            << "x=\"" << pszValue << "\"";
    }
}
