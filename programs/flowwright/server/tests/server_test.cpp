// The template server against the stand-in console (a java process serving
// RMI on 127.0.0.1 with this folder's fixture projects: Shop with three
// templates, one without a file, and the business objects Order and
// Customer; Bare with none): projects, templates listed, located, created,
// announced, removed and compiled, business objects with their verbs and
// attributes, and a console that stops answering: every call ends within
// the bridge's call time-out and a create whose listing failed makes nothing.
#include <flowwrightserver/cztserver.h>

#include <srvlink2/ztsysdesk.h>

#include <testsupport/consoletest.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace {

using flowwright::CZTServer;
using srvlink2::ztSysdesk;
using testsupport::ConsoleTest;
using Clock = std::chrono::steady_clock;

constexpr unsigned kTimeoutMs = 1500;

std::vector<std::string> Items(const CStringArray& array)
{
    std::vector<std::string> items;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        items.emplace_back(static_cast<const char*>(array[i]));
    return items;
}

bool Holds(const CStringArray& array, const char* pszItem)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i) {
        if (array[i] == pszItem)
            return true;
    }
    return false;
}

bool EndsWith(const CString& strText, const char* pszEnd)
{
    const CString strEnd = pszEnd;
    return strText.GetLength() >= strEnd.GetLength() && strText.Right(strEnd.GetLength()) == strEnd;
}

class FlowwrightServerConsole : public ConsoleTest {
protected:
    static void SetUpTestSuite() { SetUpTestSuiteWithCallTimeout(kTimeoutMs); }

    void SetUp() override
    {
        ASSERT_TRUE(AnswersAgain());
        ASSERT_TRUE(m_server.EnsureConnected(false));
        ASSERT_TRUE(m_server.SetCurrentProjectName("Shop"));
    }

    // Waits (bounded) until the console answers again after a pause.
    static bool AnswersAgain()
    {
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        while (Clock::now() < deadline) {
            int nCount = 0;
            if (testsupport::FailureOf([&] { ztSysdesk::free(ztSysdesk::listProjects(&nCount), nCount); }).empty())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    // How many of the console's journalled notices of the kind came from
    // this program (as "Flowwright_<pid>") about the project's object of
    // the template type ("<project> <name> 2").
    static int Notices(const std::string& kind, const std::string& object)
    {
        const std::string entry = kind + " Flowwright_" + testsupport::Pid() + " " + object + " 2";
        std::string journal = s_console->Command("journal") + ";";
        int n = 0;
        for (std::size_t at = journal.find(entry); at != std::string::npos; at = journal.find(entry, at + 1)) {
            const char next = journal[at + entry.size()];
            if (next == ';')
                ++n;
        }
        return n;
    }

    CZTServer m_server;
};

TEST_F(FlowwrightServerConsole, StartsTheBridgeOnceAndListsTheProjects)
{
    CMessageBoxScript boxes;
    EXPECT_TRUE(m_server.IsBridgeInitialised());
    EXPECT_TRUE(m_server.EnsureConnected(true));
    CStringArray projects;
    ASSERT_TRUE(m_server.ListProjects(projects));
    EXPECT_TRUE(Holds(projects, "Shop"));
    EXPECT_TRUE(Holds(projects, "Bare"));
    EXPECT_EQ(m_server.GetCurrentProjectName(), "Shop");
    // A log-on again keeps the project that was current.
    ASSERT_TRUE(m_server.Login(true));
    EXPECT_EQ(m_server.GetCurrentProjectName(), "Shop");
    EXPECT_TRUE(m_server.HasCurrentProject());
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(FlowwrightServerConsole, WithoutAProjectTheTemplateOperationsRefuseSilently)
{
    CMessageBoxScript boxes;
    ASSERT_TRUE(m_server.SetCurrentProjectName(""));
    EXPECT_FALSE(m_server.HasCurrentProject());
    CStringArray names;
    names.Add("old");
    EXPECT_FALSE(m_server.GetAllTemplateNames(names, true));
    EXPECT_EQ(names.GetSize(), 0);
    CString strLocation = "old";
    EXPECT_FALSE(m_server.GetTemplateLocation("Orders", strLocation));
    EXPECT_TRUE(strLocation.IsEmpty());
    EXPECT_FALSE(m_server.AddTemplate("Orders", strLocation));
    EXPECT_FALSE(m_server.NotifyTemplateCreated("Orders"));
    EXPECT_FALSE(m_server.NotifyTemplateModified("Orders"));
    EXPECT_FALSE(m_server.RemoveTemplate("Orders"));
    CStringArray lines;
    EXPECT_FALSE(m_server.CompileTemplate("Orders", lines));
    EXPECT_EQ(lines.GetSize(), 0);
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(FlowwrightServerConsole, TemplatesAreListedExactlyAndLocated)
{
    CMessageBoxScript boxes;
    CStringArray names;
    ASSERT_TRUE(m_server.GetAllTemplateNames(names, true));
    EXPECT_TRUE(Holds(names, "Orders"));
    EXPECT_TRUE(Holds(names, "Billing"));
    EXPECT_TRUE(m_server.IsExistingTemplate("Orders"));
    EXPECT_FALSE(m_server.IsExistingTemplate("orders")) << "names compare with case";
    EXPECT_FALSE(m_server.IsExistingTemplate("Nobody"));

    CString strLocation;
    ASSERT_TRUE(m_server.GetTemplateLocation("Orders", strLocation));
    EXPECT_TRUE(EndsWith(strLocation, "Shop/templates/Orders.xml")) << strLocation;
    EXPECT_EQ(boxes.GetCount(), 0);

    // A template the data manager does not know, and one without a file,
    // are told with their names; a name is never read as a format.
    for (const char* pszName : {"Nobody", "Lost", "No%s%n"}) {
        SCOPED_TRACE(pszName);
        const int nBefore = boxes.GetCount();
        strLocation = "old";
        EXPECT_FALSE(m_server.GetTemplateLocation(pszName, strLocation));
        EXPECT_TRUE(strLocation.IsEmpty());
        ASSERT_EQ(boxes.GetCount(), nBefore + 1);
        EXPECT_NE(boxes.GetBoxes().back().text.Find(pszName), -1) << boxes.GetBoxes().back().text;
    }
}

TEST_F(FlowwrightServerConsole, ATemplateIsCreatedAnnouncedAndRemoved)
{
    CMessageBoxScript boxes;
    s_console->Command("forget");
    CString strLocation = "old";
    // An existing name is refused before the data manager is asked.
    EXPECT_FALSE(m_server.AddTemplate("Orders", strLocation));
    EXPECT_TRUE(strLocation.IsEmpty());
    ASSERT_EQ(boxes.GetCount(), 1);
    EXPECT_NE(boxes.GetBoxes()[0].text.Find("Orders"), -1);

    ASSERT_TRUE(m_server.AddTemplate("Returns", strLocation));
    EXPECT_TRUE(EndsWith(strLocation, "Shop/templates/Returns.xml")) << strLocation;
    EXPECT_TRUE(m_server.IsExistingTemplate("Returns"));
    EXPECT_TRUE(m_server.NotifyTemplateCreated("Returns"));
    EXPECT_TRUE(m_server.NotifyTemplateModified("Returns"));
    EXPECT_EQ(Notices("objectNew", "Shop Returns"), 1);
    EXPECT_EQ(Notices("objectModified", "Shop Returns"), 1);

    EXPECT_TRUE(m_server.RemoveTemplate("Returns"));
    EXPECT_EQ(Notices("objectDeleted", "Shop Returns"), 1);
    EXPECT_FALSE(m_server.IsExistingTemplate("Returns"));
    EXPECT_EQ(boxes.GetCount(), 1);

    // Removing a template the project lacks is told and asks nothing more.
    EXPECT_FALSE(m_server.RemoveTemplate("Returns"));
    ASSERT_EQ(boxes.GetCount(), 2);
    EXPECT_NE(boxes.GetBoxes()[1].text.Find("Returns"), -1);
    EXPECT_EQ(consoleCalls("objectDeleted"), 1);
    EXPECT_EQ(consoleCalls("objectNew"), 1);
}

TEST_F(FlowwrightServerConsole, CompilesThroughTheConsole)
{
    CMessageBoxScript boxes;
    CStringArray lines;
    ASSERT_TRUE(m_server.CompileTemplate("Orders", lines));
    EXPECT_EQ(Items(lines), std::vector<std::string>{"compiled template Orders"});
    // The program's reader of compile messages takes the result text.
    m_server.SetCompileReader([](const CString& strResult, CStringArray& out) { out.Add("read: " + strResult); });
    ASSERT_TRUE(m_server.CompileTemplate("Billing", lines));
    EXPECT_EQ(Items(lines), std::vector<std::string>{"read: compiled template Billing"});
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(FlowwrightServerConsole, BusinessObjectsWithTheirVerbsAndAttributes)
{
    CMessageBoxScript boxes;
    CStringArray names;
    ASSERT_TRUE(m_server.GetBONames(names, true));
    EXPECT_TRUE(Holds(names, "Order"));
    EXPECT_TRUE(Holds(names, "Customer"));

    CStringArray verbs;
    ASSERT_TRUE(m_server.GetBOVerbs("Order", verbs));
    EXPECT_EQ(Items(verbs), (std::vector<std::string>{"Create", "Retrieve"}));
    CStringArray attributes;
    ASSERT_TRUE(m_server.GetBOAttributes("Order", attributes));
    // An attribute holding a business object ends with a further "::";
    // attributes with a blank name or type are left out.
    EXPECT_EQ(Items(attributes), (std::vector<std::string>{"Id::String", "Buyer::Customer::"}));

    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(FlowwrightServerConsole, ASilentConsoleEndsEveryCallInTimeAndStopsACreate)
{
    ASSERT_TRUE(m_server.SetCurrentProjectName("Bare"));
    CMessageBoxScript boxes;
    ASSERT_TRUE(s_console->Pause());

    const auto bounded = [](auto call) {
        const auto start = Clock::now();
        call();
        return Clock::now() - start < std::chrono::milliseconds(3 * kTimeoutMs + 2000);
    };
    CStringArray lines;
    EXPECT_TRUE(bounded([&] { EXPECT_FALSE(m_server.CompileTemplate("Orders", lines)); }));
    ASSERT_EQ(lines.GetSize(), 1);
    EXPECT_TRUE(EndsWith(lines[0], "\r\nThe template was not compiled.")) << lines[0];

    // The listing fails: that is no "no such template", so nothing is made.
    CString strLocation = "old";
    EXPECT_TRUE(bounded([&] { EXPECT_FALSE(m_server.AddTemplate("Fresh", strLocation)); }));
    EXPECT_TRUE(strLocation.IsEmpty());
    ASSERT_GE(boxes.GetCount(), 1);
    EXPECT_EQ(boxes.GetBoxes().back().text, "The project's templates could not be listed.");

    EXPECT_TRUE(bounded([&] { EXPECT_EQ(m_server.TranslateToJava("<activity/>"), "<activity/>"); }));

    ASSERT_TRUE(s_console->Resume());
    ASSERT_TRUE(AnswersAgain());
    CStringArray names;
    ASSERT_TRUE(m_server.GetAllTemplateNames(names, true));
    EXPECT_FALSE(Holds(names, "Fresh"));
    ASSERT_TRUE(m_server.AddTemplate("Fresh", strLocation));
    EXPECT_TRUE(EndsWith(strLocation, "Bare/templates/Fresh.xml")) << strLocation;
}

TEST(FlowwrightServer, PortDeclarations)
{
    struct Case {
        const char* pszPort;
        const char* pszType;
        bool bMade;
        const char* pszDeclaration;
    };
    const Case cases[] = {
        {"Order", "Orders", true, "BusObj OrderBusObj = new BusObj(\"Orders\");"},
        {"  In ", " Customer\t", true, "BusObj InBusObj = new BusObj(\"Customer\");"},
        {"Order", "   ", false, ""},
        {"", "Orders", false, ""},
        {"P%s", "%n", true, "BusObj P%sBusObj = new BusObj(\"%n\");"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszPort);
        CString strDeclaration = "old";
        EXPECT_EQ(CZTServer::MakePortDeclaration(c.pszPort, c.pszType, strDeclaration), c.bMade);
        EXPECT_EQ(strDeclaration, c.pszDeclaration);
    }
    EXPECT_EQ(CZTServer::GetModelVersion(), "3");
}

} // namespace
