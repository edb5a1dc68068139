// The Messaging and Data Handler pages on the fixture connector: the
// fields follow the transport and the container-managed events, the checks
// before a save, what is stored, and the pictures of the pages.
#include "pagestest_p.h"

#include <connwrightpages/cdatahandlerview.h>
#include <connwrightpages/cmessagingview.h>

#include "connwrightpagesres.h"

namespace {

using namespace connwrightpagestest;
using connwright::CDataHandlerView;
using connwright::CMessagingView;
using connwright::EConnectorPage;

// Both helpers read the live controls of a page, not the connector, so a test can tell what is
// shown from what was stored. They take any CWnd and so serve both page types.
class MessagingTest : public PagesTest {
protected:
    // The control is used without a null check, so nId must exist on the page passed in.
    static bool Enabled(CWnd& page, int nId) { return page.GetDlgItem(nId)->IsWindowEnabled() != FALSE; }
    static CString Field(CWnd& page, int nId)
    {
        CString strText;
        page.GetDlgItemText(nId, strText);
        return strText;
    }
};

TEST_F(MessagingTest, QueueTransportWithAnEmptyPortRefusesTheSave)
{
    CMessagingView* pPage = AddPage<CMessagingView>(EConnectorPage::Messaging);
    ASSERT_NE(pPage, nullptr);
    EXPECT_TRUE(pPage->m_bInitialised);
    EXPECT_STREQ(Field(*pPage, IDC_MSG_QUEUE_MANAGER), "QM.PAGES");
    // The fixture's transport enables all five fields, although its port is empty.
    for (int nId : {IDC_MSG_TYPE, IDC_MSG_HOST, IDC_MSG_QUEUE_MANAGER, IDC_MSG_CHANNEL, IDC_MSG_PORT})
        EXPECT_TRUE(Enabled(*pPage, nId)) << nId;
    // Passes once the image is written; it is not compared with a reference picture.
    EXPECT_TRUE(SavePicture(*pPage, "connwright-page-messaging"));

    EXPECT_FALSE(pPage->ValidatePage(m_pDoc));
    // The list was not cleared before this, so the exact match also shows that opening the page
    // wrote no line.
    EXPECT_EQ(m_host.m_lines, (std::vector<std::string>{Text(IDS_MSG_CHECK), Text(IDS_MSG_PORT_MISSING)}));

    // The window's save asks every page and writes nothing.
    m_pDoc->SetFilePath(TempPath("pages.cfg"));
    EXPECT_FALSE(pPage->OnFileSave());
    EXPECT_NE(std::find(m_host.m_lines.begin(), m_host.m_lines.end(), Text(IDS_MSG_PORT_MISSING)),
              m_host.m_lines.end());
    EXPECT_FALSE(std::filesystem::exists(TempPath("pages.cfg").GetString()));

    // With the port it passes, and the save stores the five fields.
    pPage->SetDlgItemText(IDC_MSG_PORT, "1414");
    // Without the clear, the two lines of the refused check would still be there and the exact
    // match below would fail.
    m_host.m_lines.clear();
    EXPECT_TRUE(pPage->ValidatePage(m_pDoc));
    EXPECT_EQ(m_host.m_lines, std::vector<std::string>{Text(IDS_MSG_CHECK)});
    EXPECT_TRUE(pPage->OnFileSave());
    EXPECT_STREQ(m_pConnector->GetMessaging()->port, "1414");
    EXPECT_TRUE(std::filesystem::exists(TempPath("pages.cfg").GetString()));
}

TEST_F(MessagingTest, FirstEmptyFieldIsTheOneReported)
{
    CMessagingView* pPage = AddPage<CMessagingView>(EConnectorPage::Messaging);
    ASSERT_NE(pPage, nullptr);
    pPage->SetDlgItemText(IDC_MSG_HOST, "");
    EXPECT_FALSE(pPage->ValidatePage(m_pDoc));
    // The fixture's port is empty too, so two fields are missing here. The last line names the
    // host, so the port is not reported after it.
    EXPECT_EQ(m_host.m_lines.back(), Text(IDS_MSG_HOST_MISSING));
    // A field holds at most 80 characters.
    pPage->SetDlgItemText(IDC_MSG_HOST, std::string(81, 'h').c_str());
    // 81 characters go in and 80 remain: the text is cut, not refused.
    EXPECT_EQ(Field(*pPage, IDC_MSG_HOST).GetLength(), CMessagingView::kMaxChars);
    pPage->SetDlgItemText(IDC_MSG_PORT, "1414");
    m_host.m_lines.clear();
    EXPECT_TRUE(pPage->ValidatePage(m_pDoc));
    // Stores into the connector in memory; unlike OnFileSave above, this test needs no file path.
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    EXPECT_EQ(m_pConnector->GetMessaging()->hostName.GetLength(), CMessagingView::kMaxChars);
}

TEST_F(MessagingTest, OtherTransportsLeaveTheFieldsDisabledAndUnchecked)
{
    for (const char* pszTransport : {"qx", "JMS", ""}) {
        SCOPED_TRACE(pszTransport);
        // Set before AddPage, because the new page takes its state from the connector while it is
        // being opened. Each pass adds another page to the same frame.
        SetStd("DeliveryTransport", pszTransport);
        CMessagingView* pPage = AddPage<CMessagingView>(EConnectorPage::Messaging);
        ASSERT_NE(pPage, nullptr);
        EXPECT_FALSE(Enabled(*pPage, IDC_MSG_PORT));
        EXPECT_FALSE(Enabled(*pPage, IDC_MSG_TYPE));
        m_host.m_lines.clear();
        // The port is still empty, yet the check passes; its opening line is written all the same.
        EXPECT_TRUE(pPage->ValidatePage(m_pDoc));
        EXPECT_EQ(m_host.m_lines, std::vector<std::string>{Text(IDS_MSG_CHECK)});
    }
}

TEST_F(MessagingTest, DataHandlerReadsNamesInAnyCaseAndChecksUnderJms)
{
    CDataHandlerView* pPage = AddPage<CDataHandlerView>(EConnectorPage::DataHandler);
    ASSERT_NE(pPage, nullptr);
    EXPECT_TRUE(pPage->m_bInitialised);
    EXPECT_STREQ(Field(*pPage, IDC_DH_MIME_TYPE), "text/xml");
    EXPECT_TRUE(Enabled(*pPage, IDC_DH_CLASS));
    EXPECT_TRUE(SavePicture(*pPage, "connwright-page-datahandler"));
    // The class is missing.
    EXPECT_FALSE(pPage->ValidatePage(m_pDoc));
    EXPECT_EQ(m_host.m_lines, (std::vector<std::string>{Text(IDS_DH_CHECK), Text(IDS_DH_MISSING)}));
    // With the class, an empty meta-object name is fine and all three are stored.
    pPage->SetDlgItemText(IDC_DH_CLASS, "com.example.Handler");
    EXPECT_TRUE(pPage->ValidatePage(m_pDoc));
    EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
    // Joining name and value lets one search tell a property stored with an empty value from one
    // that is absent.
    std::vector<std::string> stored;
    srvlink2::QvPropertyList* pList = m_pConnector->GetDataHandlerProperties();
    // GetNext returns the current entry and moves pos on; pos becomes null after the last one.
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
        const srvlink2::QvProperty* pProperty = pList->GetNext(pos);
        stored.push_back(std::string(pProperty->GetName().GetString()) + "=" + pProperty->GetValue().GetString());
    }
    // The comparison is case-sensitive, so the name must be stored in exactly this spelling.
    EXPECT_NE(std::find(stored.begin(), stored.end(), "DHClass=com.example.Handler"), stored.end());
    EXPECT_NE(std::find(stored.begin(), stored.end(), "DataHandlerConfigMOName="), stored.end());
}

TEST_F(MessagingTest, DataHandlerOutsideJmsStoresNothing)
{
    struct Case {
        const char* pszEvents;
        bool bEnabled;
    };
    // With "jms" the fields are enabled, but the check and the store still do nothing, so enabled
    // fields alone do not mean that the page will be saved.
    for (const Case& c : {Case{"", false}, Case{"jms", true}}) {
        SCOPED_TRACE(c.pszEvents);
        SetStd("ContainerManagedEvents", c.pszEvents);
        CDataHandlerView* pPage = AddPage<CDataHandlerView>(EConnectorPage::DataHandler);
        ASSERT_NE(pPage, nullptr);
        EXPECT_EQ(Enabled(*pPage, IDC_DH_MIME_TYPE), c.bEnabled);
        // Counted after the page is open, so the comparison covers just the check and the store.
        const int nBefore = static_cast<int>(m_pConnector->GetDataHandlerProperties()->GetCount());
        m_host.m_lines.clear();
        EXPECT_TRUE(pPage->ValidatePage(m_pDoc));
        // Not even the opening line is written here, whereas the Messaging page writes its own
        // under every transport tried above.
        EXPECT_TRUE(m_host.m_lines.empty());
        // Having nothing to store counts as success.
        EXPECT_TRUE(pPage->SaveToConnector(m_pDoc));
        EXPECT_EQ(static_cast<int>(m_pConnector->GetDataHandlerProperties()->GetCount()), nBefore);
    }
}

} // namespace
