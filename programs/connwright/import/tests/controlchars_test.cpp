// A line with a control character in an older file: skipped with a warning
// in each kind of file, the lines around it read, and a document read from
// the file saves and loads again.
#include "importtest_p.h"

#include <srvlink2/connbo.h>

#include <afx/carray.h>
#include <afx/clist.h>

#include <string>

using namespace importtest;
using srvlink2::CRZConnectorXML;

namespace {

class ControlCharacterTest : public ImportTest {
protected:
    // The document saves, and what it saved loads again.
    void ExpectSavesAndLoads(CRZConnectorXML& doc) const
    {
        CString path((m_dir + "/saved.cfg").c_str());
        ASSERT_TRUE(doc.SaveConnectorXML(path, true));
        auto again = NewDoc();
        EXPECT_TRUE(again->LoadConnectorXML(path));
    }

    void ExpectOneWarningForLine(int nLine) const
    {
        ASSERT_EQ(m_importer.GetWarnings().GetSize(), 1);
        EXPECT_NE(m_importer.GetWarnings()[0].Find(std::to_string(nLine).c_str()), -1)
            << m_importer.GetWarnings()[0].GetString();
    }
};

TEST_F(ControlCharacterTest, AConfigurationLineWithOneIsSkipped)
{
    const struct {
        const char* pszName;
        std::string text;
    } cases[] = {
        {"in a key", std::string("[ConnectorAgent C]\nHost=a\nA\x10") + "B=1\nPort=7\n"},
        {"in a value", std::string("[ConnectorAgent C]\nHost=a\nA=x\x10") + "y\nPort=7\n"},
        {"a zero byte", std::string("[ConnectorAgent C]\nHost=a\nA=x") + std::string(1, '\0') + "y\nPort=7\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CMessageBoxScript boxes;
        auto doc = NewDoc();
        ASSERT_TRUE(m_importer.ReadConfigFile(Write("control.cfg", c.text), doc.get()));
        EXPECT_EQ(doc->FindAppProperty("A"), nullptr);
        EXPECT_EQ(doc->FindAppProperty("A\x10"
                                       "B"),
                  nullptr);
        ASSERT_NE(doc->FindAppProperty("Host"), nullptr);
        ASSERT_NE(doc->FindAppProperty("Port"), nullptr);
        ExpectOneWarningForLine(3);
        ExpectSavesAndLoads(*doc);
    }
}

TEST_F(ControlCharacterTest, ARepositoryLineWithOneIsSkipped)
{
    CMessageBoxScript boxes;
    CArray<CRZConnectorXML*> docs;
    ASSERT_TRUE(m_importer.ReadReposFile(
        Write("control.in", "[ReposCopy]\n[End]\n[Connector]\nName=Orders\nListenQueue=\x0fQ\n[End]\n"), docs));
    ASSERT_EQ(docs.GetSize(), 1);
    EXPECT_STREQ(docs[0]->GetConnectorName(), "Orders");
    EXPECT_STREQ(docs[0]->GetListenQueue(), "");
    ExpectOneWarningForLine(5);
    ExpectSavesAndLoads(*docs[0]);
    delete docs[0];
}

TEST_F(ControlCharacterTest, AMessageSetLineWithOneIsSkipped)
{
    CMessageBoxScript boxes;
    CList<srvlink2::_S_ConnBO_Brakko*> list;
    EXPECT_TRUE(m_importer.ReadMessageSetFile(
        Write("control.set", std::string("Order=1\nLate=O0") + std::string(1, '\0') + "\x01\nCustomer=2\n"), list));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_STREQ(list.GetHead()->name, "Order");
    EXPECT_STREQ(list.GetTail()->name, "Customer");
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

} // namespace
