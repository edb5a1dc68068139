// The write order of a code unit read back from its own save: objects of
// equal tops joined by links are written in the order of two saves before.
#include "codeunitroundtrip_p.h"
#include "testhost_p.h"

#include <blockwright/cactivitygraph.h>
#include <blockwright/cactivityobjimporter.h>
#include <blockwright/cobjcodeunit.h>
#include <blockwright/xmlhelpers.h>
#include <blockwright/xmlutils.h>

#include <afx/msgboxscript.h>

#include <xercesc/dom/DOM.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace blockwright;

namespace {

std::string ReadCodeUnit(const std::string& name)
{
    std::ifstream in(std::string(BLOCKWRIGHT_TEST_FIXTURES) + "/codeunits/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The root's children of a save, each as its element and name or type.
std::vector<std::string> Children(const CString& strSaved)
{
    XmlUtils xml;
    xercesc::DOMDocument* pDoc = xml.GetDocumentFromStr(strSaved);
    std::vector<std::string> out;
    if (pDoc == nullptr)
        return out;
    for (auto* p = pDoc->getDocumentElement()->getFirstElementChild(); p != nullptr; p = p->getNextElementSibling())
        out.push_back(std::string(X2Str(p->getLocalName()).localForm()) + ":" +
                      GetXmlAttrNS(p, CODE_UNIT_NS, "name").GetString() +
                      GetXmlAttrNS(p, CODE_UNIT_NS, "type").GetString());
    return out;
}

struct OrderCase {
    const char* pszFixture;
    // The first and the second save; the third repeats the first.
    std::vector<std::string> first;
    std::vector<std::string> second;
};

} // namespace

TEST(WriteOrderRoundTripTest, LinkedObjectsOfEqualTopsTurnBackEveryTwoSaves)
{
    CTestHost host;
    CMessageBoxScript boxes;
    const std::vector<OrderCase> cases = {
        // The port feeds the adder; all three share one top.
        {"equal_tops_link.xml",
         {"port:TotalInteger", "call-template:Flow/Loop", "call-template:Math/Add"},
         {"call-template:Flow/Loop", "port:TotalInteger", "call-template:Math/Add"}},
        // Links between objects of one top and a constant below them.
        {"order_total.xml",
         {"sticky:todo", "sticky:description", "port:Order.Lines[0].QtyInteger", "constant:Integer",
          "call-template:Math/Add", "port:TotalInteger", "call-template:Flow/Loop"},
         {"sticky:description", "sticky:todo", "port:Order.Lines[0].QtyInteger", "constant:Integer",
          "call-template:Math/Add", "call-template:Flow/Loop", "port:TotalInteger"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.pszFixture);
        CString strText = ReadCodeUnit(c.pszFixture).c_str();
        std::vector<std::unique_ptr<CActivityGraph>> graphs;
        std::vector<std::vector<std::string>> saves;
        for (int i = 0; i < 3; ++i) {
            graphs.push_back(std::make_unique<CActivityGraph>());
            CActivityObjImporter importer(*graphs.back());
            CObjCodeUnit* pRoot = importer.ImportText(strText);
            ASSERT_NE(pRoot, nullptr) << strText.GetString();
            ASSERT_TRUE(graphs.back()->SaveCodeUnit(pRoot, strText, false));
            saves.push_back(Children(strText));
        }
        EXPECT_EQ(saves[0], c.first);
        EXPECT_EQ(saves[1], c.second);
        EXPECT_EQ(saves[2], c.first);
        EXPECT_EQ(codeunitroundtrip::Check(ReadCodeUnit(c.pszFixture)), "");
    }
}
