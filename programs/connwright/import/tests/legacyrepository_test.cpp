// Repository files: the fixture with three connectors (business objects,
// delta support, a property block with a password, a block of another kind
// passed over to its own end, maps and the resource), broken headers,
// single connector files and message set files.
#include "importtest_p.h"

#include <srvlink2/connbo.h>

#include <afx/carray.h>
#include <afx/clist.h>

#include <memory>
#include <vector>

using namespace importtest;
using srvlink2::CRZConnectorXML;
using testsupport::StandInCipher;

namespace {

class LegacyRepositoryTest : public ImportTest {
protected:
    void TearDown() override
    {
        for (INT_PTR i = 0; i < m_docs.GetSize(); ++i)
            delete m_docs[i];
        ImportTest::TearDown();
    }

    CArray<CRZConnectorXML*> m_docs;
};

TEST_F(LegacyRepositoryTest, ThreeConnectorsBecomeThreeDocuments)
{
    CMessageBoxScript boxes;
    ASSERT_TRUE(m_importer.ReadReposFile(Fixture("legacy/three.in").c_str(), m_docs));
    EXPECT_STREQ(m_importer.GetVersionText(), "4.2.1");
    EXPECT_STREQ(m_importer.GetRepositoryID(), "REPO-1");
    // The block without a name is left out.
    ASSERT_EQ(m_docs.GetSize(), 3);
    EXPECT_STREQ(m_docs[0]->GetConnectorName(), "Orders");
    EXPECT_STREQ(m_docs[1]->GetConnectorName(), "Billing");
    EXPECT_STREQ(m_docs[2]->GetConnectorName(), "Shipping");

    CRZConnectorXML& orders = *m_docs[0];
    EXPECT_TRUE(orders.GetState() & srvlink2::RZ_STATE_NEW);
    EXPECT_TRUE(orders.GetState() & srvlink2::RZ_STATE_MODIFIED);
    EXPECT_STREQ(orders.version(), "1.2.0");
    EXPECT_STREQ(orders.GetConfiguredStatus(), "Configured");
    EXPECT_STREQ(orders.GetListenQueue(), "ORDERS.IN");
    EXPECT_STREQ(orders.GetSendQueue(), "ORDERS.OUT");
    const std::string described = Describe(orders);
    // "true" turns the mapping flag off; an object without a flag is not added.
    EXPECT_NE(described.find("hbx: Order/1 Customer/0\n"), std::string::npos) << described;
    ASSERT_EQ(orders.GetDeltaSupportList()->GetCount(), 1);
    EXPECT_TRUE(orders.GetDeltaSupportList()->GetHead()->flag);
    EXPECT_EQ(StdValue(orders, "jms.NumConcurrentRequests"), "8");
    ASSERT_NE(orders.FindAppProperty("OrderSystemHost"), nullptr);
    EXPECT_STREQ(orders.FindAppProperty("OrderSystemHost")->GetDescription(), "Host of the order system");
    EXPECT_EQ(orders.FindAppProperty("OrderSystemHost")->GetType(), srvlink2::QV_TYPE_STRING);
    EXPECT_STREQ(orders.FindAppProperty("PollFrequency")->GetValue(), "1500");
    // The block of another kind is passed over to its own end: its entry
    // is nowhere, and the blocks after it are read.
    EXPECT_EQ(orders.FindAppProperty("Interval"), nullptr);
    EXPECT_NE(described.find("maps: Order->OrderToGeneric|ZtMap|1\n"), std::string::npos) << described;
    // Allocation values carry over from one allocation to the next.
    EXPECT_NE(described.find("resource=ParallelProcessDegree:3 [Call Triggered Requests 1-4] "
                             "[Event Triggered Requests 2-4]"),
              std::string::npos)
        << described;
    EXPECT_STREQ(orders.GetResource()->allocation[1].tag, "ETR");

    CRZConnectorXML& billing = *m_docs[1];
    EXPECT_EQ(billing.GetBrokerType(), srvlink2::TORNIX_BROKER);
    EXPECT_EQ(StdValue(billing, "DeliveryTransport"), "JMS");
    EXPECT_EQ(StdValue(billing, "BrokerType"), "Tornix");
    EXPECT_STREQ(m_docs[2]->GetSendQueue(), "SHIP.OUT");
}

// A password entry is decrypted with the key of its own file, which a
// repository file does not have: the key of a configuration file read
// before is not used, the value stays as written and is never encrypted a
// second time.
TEST_F(LegacyRepositoryTest, PasswordEntriesUseNoOtherFilesKey)
{
    CMessageBoxScript boxes;
    auto config = NewDoc();
    ASSERT_TRUE(m_importer.ReadConfigFile(Fixture("legacy/orders.cfg").c_str(), config.get()));
    ASSERT_TRUE(m_importer.ReadReposFile(Fixture("legacy/three.in").c_str(), m_docs));
    ASSERT_GE(m_docs.GetSize(), 1);
    CRZConnectorXML& orders = *m_docs[0];
    const std::string sealed = StandInCipher::Seal("password", "IID-7").str();
    EXPECT_EQ(StdValue(orders, "jms.Password"), sealed);
    EXPECT_TRUE(orders.FindStdProperty("jms.Password")->IsEncrypted());
    EXPECT_EQ(m_importer.GetWarnings().GetSize(), 1);

    CString xml((m_dir + "/orders.xml").c_str());
    ASSERT_TRUE(orders.SaveConnectorXML(xml, true));
    const std::string text = ReadText(xml.str());
    EXPECT_NE(text.find(">" + sealed + "<"), std::string::npos);
    EXPECT_EQ(text.find("sealed(sealed("), std::string::npos);
}

TEST_F(LegacyRepositoryTest, PasswordEntryWithoutTheServiceIsLeftOut)
{
    CMessageBoxScript boxes;
    m_cipher.m_decrypt = StandInCipher::Throws;
    ASSERT_TRUE(m_importer.ReadReposFile(Fixture("legacy/three.in").c_str(), m_docs));
    ASSERT_GE(m_docs.GetSize(), 1);
    EXPECT_EQ(StdValue(*m_docs[0], "jms.Password"), "");
    // Only that entry: the one after it is read.
    EXPECT_NE(m_docs[0]->FindAppProperty("OrderSystemHost"), nullptr);
    ASSERT_GE(boxes.GetCount(), 1);
    EXPECT_NE(boxes.GetBoxes()[0].type & MB_ICONERROR, 0u);
}

TEST_F(LegacyRepositoryTest, Headers)
{
    struct Case {
        const char* name;
        const char* text;
        bool result;
        int documents;
    };
    const Case cases[] = {
        {"no ReposCopy before End", "[Header]\nVersion=1\n[End]\n[Connector]\nName=A\n[End]\n", false, 0},
        {"header never ends", "[ReposCopy]\nVersion=1\n", false, 0},
        {"no connector", "[ReposCopy]\n[End]\n", true, 0},
        {"two connectors", "[ReposCopy]\n[End]\n[Connector]\nName=A\n[End]\n[Connector]\nName=B\n[End]\n", true, 2},
        {"last block cut off", "[ReposCopy]\n[End]\n[Connector]\nName=A\n[End]\n[Connector]\nName=B\n", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArray<CRZConnectorXML*> docs;
        EXPECT_EQ(m_importer.ReadReposFile(Write("case.in", c.text), docs), c.result);
        EXPECT_EQ(docs.GetSize(), c.documents);
        for (INT_PTR i = 0; i < docs.GetSize(); ++i)
            delete docs[i];
    }
    CMessageBoxScript boxes;
    EXPECT_FALSE(m_importer.ReadReposFile(CString((m_dir + "/missing.in").c_str()), m_docs));
    EXPECT_EQ(boxes.GetCount(), 1);
}

TEST_F(LegacyRepositoryTest, SingleConnectorFile)
{
    CMessageBoxScript boxes;
    // Into a new document.
    CRZConnectorXML* pDoc = nullptr;
    ASSERT_TRUE(m_importer.ReadConnectorFile(Write("one.con", "[Connector]\nName=One\nListenQueue=Q1\n[End]\n"), pDoc));
    std::unique_ptr<CRZConnectorXML> made(pDoc);
    ASSERT_NE(pDoc, nullptr);
    EXPECT_STREQ(pDoc->GetListenQueue(), "Q1");

    // Into the caller's document; a failing block leaves the pointer null
    // and the document with its owner.
    auto own = NewDoc();
    CRZConnectorXML* pOwn = own.get();
    EXPECT_TRUE(m_importer.ReadConnectorFile(Write("cut.con", "[Connector]\nName=Cut\n"), pOwn));
    EXPECT_EQ(pOwn, nullptr);
    // No connector at all: true, the pointer as it was.
    pOwn = own.get();
    EXPECT_TRUE(m_importer.ReadConnectorFile(Write("none.con", "[Something]\n"), pOwn));
    EXPECT_EQ(pOwn, own.get());
    // A file that cannot be opened.
    EXPECT_FALSE(m_importer.ReadConnectorFile(CString((m_dir + "/missing.con").c_str()), pOwn));
}

TEST_F(LegacyRepositoryTest, MessageSetFiles)
{
    CMessageBoxScript boxes;
    CList<srvlink2::_S_ConnBO_Brakko*> list;
    auto release = [&list] {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    };
    EXPECT_TRUE(m_importer.ReadMessageSetFile(Write("good.set", "Order_1=4711\n\nCustomer = 12\n"), list));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_STREQ(list.GetHead()->name, "Order_1");
    EXPECT_STREQ(list.GetHead()->msgId, "4711");
    EXPECT_EQ(list.GetHead()->state, 0u);
    EXPECT_STREQ(list.GetTail()->msgId, "12");
    release();

    // A name with another character fails the read; what came before stays.
    EXPECT_FALSE(m_importer.ReadMessageSetFile(Write("bad.set", "Order=1\nOrder-1=4711\nLate=2\n"), list));
    EXPECT_EQ(list.GetCount(), 1);
    release();
    EXPECT_FALSE(m_importer.ReadMessageSetFile(CString((m_dir + "/missing.set").c_str()), list));
}

} // namespace
