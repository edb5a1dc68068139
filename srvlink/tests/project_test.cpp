// Projects against the simulated server's project store: a rebuilt project
// document printed byte for byte with its DTD, saved and read back; the
// parser policy on documents from the server and from files (outside DTDs
// and entities refused, the project keeps its document); the failed calls
// of Refresh and Save; the document's edge cases and the object list.
#include "simharness.h"

#include <srvlink2/crzproject.h>
#include <srvlink2/crzserver.h>

#include <idlorb/wire.h>
#include <utils/ztxmlparser.h>

#include <afx/cfile.h>
#include <afx/clock.h>
#include <afx/msgboxscript.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace srvlink2;

// SetUp registers this account with the simulated server and Connected logs in with it, so both
// must use the same pair.
constexpr const char* kUser = "operator";
constexpr const char* kPassword = "s3cret";
// Rebuild also gives this name to the root node, so it is tied to the text of rebuilt.xml.
constexpr const char* kProject = "Orders";

using simharness::control;

// SRVLINK2_TEST_FIXTURES must come from the build as a string without a trailing slash, since the
// slash is added here.
std::string FixturePath(const char* pszName)
{
    return std::string(SRVLINK2_TEST_FIXTURES) + "/projects/" + pszName;
}

std::string ReadFixture(const char* pszName)
{
    // Binary mode keeps line ends as they are, which the byte-for-byte comparisons depend on.
    std::ifstream in(FixturePath(pszName), std::ios::binary);
    // A missing fixture is a non-fatal failure: the test goes on with an empty string, so later
    // mismatches may only follow from this one.
    EXPECT_TRUE(in) << pszName;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Taken as a mark before an action, so that ProjectCalls(mark) lists only what the action itself
// sent.
CORBA::ULong JournalLength()
{
    SimControl::CallSeq_var j = control()->journal();
    return j->length();
}

// The project operations of the server's journal from entry first on, in order.
std::vector<std::string> ProjectCalls(CORBA::ULong first = 0)
{
    std::vector<std::string> out;
    SimControl::CallSeq_var j = control()->journal();
    for (CORBA::ULong i = first; i < j->length(); ++i) {
        const std::string op = j[i].operation.in();
        // The substring catches names such as IcreateProject and IgetProject; the other three do
        // not contain it and must be listed by name. A new project operation without "Project" in
        // its name has to be added here or the tests will not see it.
        if (op.find("Project") != std::string::npos || op == "IsavePrj" || op == "IsetContent" || op == "IgetContent")
            out.push_back(op);
    }
    return out;
}

// The project of rebuilt.xml: a header, a folder holding a template, a
// business object and a folder with a map, then four objects at the top.
void Rebuild(CRZProject& project)
{
    // The ampersand has to be escaped in XML, and the dash and the umlaut lie outside ASCII, so
    // this one text exercises both escaping and encoding on every round trip.
    project.m_strDescription = "Orders & returns \u2013 K\u00f6ln";
    project.m_strOwner = "operator";
    // A new project starts with the current time, which would make the printed bytes differ from
    // run to run. The six parts are all different, so two swapped fields would show up.
    project.m_date.SetDateTime(2024, 3, 5, 14, 7, 9);
    // Some tests rebuild a project that already holds a document; without clearing, the nodes
    // below would be added to the old ones.
    project.ClearDOMTree();
    // The root is the one node added without a parent. Each element returned serves as the parent
    // of later calls, and the order of the calls is the order of nodes that the fixture expects.
    DOM_Element root = project.AddToDom(QVOBJ_PROJECT, nullptr, kProject, nullptr);
    DOM_Element design = project.AddToDom(QVOBJ_FOLDER, nullptr, "Design", root);
    project.AddToDom(QVOBJ_COLLAB_TEMPLATE, nullptr, "OrderTemplate", design);
    project.AddToDom(QVOBJ_BUSINESS_OBJECT, nullptr, "Order", design);
    DOM_Element maps = project.AddToDom(QVOBJ_FOLDER, nullptr, "Maps", design);
    project.AddToDom(QVOBJ_MAP, nullptr, "OrderToSAP", maps);
    project.AddToDom(QVOBJ_COLLABORATION, nullptr, "OrderCollab", root);
    project.AddToDom(QVOBJ_CONNECTOR, nullptr, "SAPConnector", root);
    project.AddToDom(QVOBJ_RELATIONSHIP, nullptr, "CustomerId", root);
    project.AddToDom(QVOBJ_CONNECTION_POOL, nullptr, "OrderPool", root);
    // Comes last, when members and nodes are complete: GetDocumentText and Export work on the text
    // made here, not on the tree as it changes.
    project.CreateXML();
}

// What the project's document prints as now (the document text is left as it was).
std::string Printed(CRZProject& project)
{
    CString text;
    EXPECT_TRUE(project.GetDocument().PrintDocumentToString(text, true));
    return text.str();
}

std::vector<std::string> Names(const CStringList& list)
{
    std::vector<std::string> out;
    // GetNext returns the current string and moves pos on, so pos is null after the last entry and
    // an empty list skips the loop.
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        out.emplace_back(list.GetNext(pos).GetString());
    return out;
}

// Gives each test a freshly reset simulator with one known account, and catches message boxes so
// that a test can count them and read their text.
class ProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests that compare the whole journal with an exact list of calls rely on this reset. The
        // account is set after it, so that the reset cannot undo it.
        control()->reset();
        control()->setAccount(kUser, kPassword);
    }

    // The caller owns the server, while projects are given only a raw pointer to it. Declare the
    // server before the projects in a test, so that it is destroyed after them.
    std::unique_ptr<CRZServer> Connected()
    {
        auto server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        EXPECT_EQ(server->connect(kUser, kPassword), 1);
        return server;
    }

    // A project stored on the server with the given document, made with
    // the protocol's own calls.
    static void StoreOnServer(CRZServer& server, const char* pszName, const std::string& utf8)
    {
        // The _var releases the project reference at the end of the function; in() below only
        // lends it to the call. These calls enter the journal too, so tests using this helper
        // compare against a mark or a count taken later.
        IdlStubs::IReposProject_var project = server.GetISession()->IcreateProject(pszName);
        project->IsetContent(idlorb::InWide::fromUtf8(utf8));
        server.GetISession()->IsavePrj(project.in());
    }

    // Lives as long as the test, so a count of 0 at the end means no box appeared at any point.
    // Tests that expect boxes for each case use a local script instead.
    CMessageBoxScript m_boxes;
};

// TheInternalSubsetIsHonoured splices the same fixture into a document, so a change to its first
// line affects both tests.
TEST_F(ProjectTest, TheDtdIsTheProjectDtdByteForByte)
{
    CProjectDOM doc;
    EXPECT_EQ(std::string(doc.GetDTD().GetString()), ReadFixture("project.dtd"));
}

TEST_F(ProjectTest, ARebuiltProjectPrintsAsTheFixtureAndListsItsComponents)
{
    // No server is needed: building, printing and parsing work on the project alone.
    CRZProject project(kProject, nullptr, RZ_STATE_NEW);
    Rebuild(project);
    EXPECT_EQ(std::string(project.GetDocumentText().GetString()), ReadFixture("rebuilt.xml"));
    // Building adds the modified bit and leaves the new bit in place. Save depends on the modified
    // bit, as AnUnmodifiedProjectIsNotSavedAndReportsFailure shows.
    EXPECT_EQ(project.GetState(), RZ_STATE_NEW | RZ_STATE_MODIFIED);
    EXPECT_EQ(Names(project.m_templates), std::vector<std::string>{"OrderTemplate"});
    EXPECT_EQ(Names(project.m_busObjs), std::vector<std::string>{"Order"});
    // The lists are flat: this map sits two folders deep, under Design and Maps, yet is listed
    // like the objects at the top.
    EXPECT_EQ(Names(project.m_maps), std::vector<std::string>{"OrderToSAP"});
    EXPECT_EQ(Names(project.m_collaborations), std::vector<std::string>{"OrderCollab"});
    EXPECT_EQ(Names(project.m_connectors), std::vector<std::string>{"SAPConnector"});
    EXPECT_EQ(Names(project.m_relationships), std::vector<std::string>{"CustomerId"});
    EXPECT_EQ(Names(project.m_connectionPools), std::vector<std::string>{"OrderPool"});
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(ProjectTest, ANewProjectIsSavedWithItsDocumentAndReadsBackTheSame)
{
    auto server = Connected();
    const std::string fixture = ReadFixture("rebuilt.xml");
    {
        // The inner block destroys this project before the next one is made, so what is read back
        // can only come from the server.
        CRZProject project(kProject, server.get(), RZ_STATE_NEW);
        Rebuild(project);
        ASSERT_EQ(project.Save(), 1);
        // A successful save replaces the whole state word: both the new and the modified bit are
        // gone.
        EXPECT_EQ(project.GetState(), RZ_STATE_LOADED);
        EXPECT_EQ(ProjectCalls(), (std::vector<std::string>{"IcreateProject", "IsetContent", "IsavePrj"}));
        const CORBA::WChar* pSent = nullptr;
        // The Any owns the string that pSent is made to point to, so it must stay alive until the
        // comparison is done.
        CORBA::Any sent = simharness::lastArgument("IsetContent", 0);
        ASSERT_TRUE(sent >>= pSent);
        EXPECT_EQ(idlorb::toUtf8(pSent), fixture);
    }

    // Listed by the server: read on the first Refresh, whatever force says.
    CRZProject listed(kProject, server.get(), RZ_STATE_BOUND);
    ASSERT_EQ(listed.Refresh(0), 1);
    EXPECT_EQ(listed.GetState(), RZ_STATE_LOADED);
    EXPECT_STREQ(listed.m_strOwner, "operator");
    EXPECT_STREQ(listed.m_strDescription, "Orders & returns \u2013 K\u00f6ln");
    EXPECT_EQ(listed.m_date.GetYear(), 2024);
    EXPECT_EQ(listed.m_date.GetMonth(), 3);
    EXPECT_EQ(listed.m_date.GetDay(), 5);
    EXPECT_EQ(listed.m_date.GetHour(), 14);
    EXPECT_EQ(listed.m_date.GetMinute(), 7);
    EXPECT_EQ(listed.m_date.GetSecond(), 9);
    // Prints the text anew from what was read, so equality with the fixture shows that reading
    // lost nothing.
    listed.CreateXML();
    EXPECT_EQ(std::string(listed.GetDocumentText().GetString()), fixture);

    // Stored again through the reference the refresh obtained.
    const CORBA::ULong first = JournalLength();
    // Marks the loaded project as modified, without which Save would send nothing. IcreateProject
    // is absent from the calls below because this project was never new.
    Rebuild(listed);
    ASSERT_EQ(listed.Save(), 1);
    EXPECT_EQ(ProjectCalls(first), (std::vector<std::string>{"IsetContent", "IsavePrj"}));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(ProjectTest, RefreshReadsAgainOnlyWhenForcedOnceLoadedAndNeverForANewProject)
{
    auto server = Connected();
    StoreOnServer(*server, kProject, ReadFixture("rebuilt.xml"));
    CRZProject project(kProject, server.get(), RZ_STATE_BOUND);
    ASSERT_EQ(project.Refresh(0), 1);
    // The count already includes the calls of StoreOnServer and of the first Refresh, so only
    // differences from it are checked below.
    const size_t nCalls = ProjectCalls().size();

    EXPECT_EQ(project.Refresh(0), 1);
    EXPECT_EQ(ProjectCalls().size(), nCalls);
    EXPECT_EQ(project.Refresh(1), 1);
    EXPECT_EQ(ProjectCalls().size(), nCalls + 2); // IgetProject, IgetContent

    // A new project has nothing on the server to read: even a forced Refresh reports success
    // without a call and keeps the state.
    CRZProject created("Fresh", server.get(), RZ_STATE_NEW);
    EXPECT_EQ(created.Refresh(1), 1);
    EXPECT_EQ(ProjectCalls().size(), nCalls + 2);
    EXPECT_EQ(created.GetState(), RZ_STATE_NEW);
}

// Documents the parser refuses: each leaves the project with the document,
// description and owner it had, and tells the user why.
struct RefusedCase {
    const char* name;
    std::string text;
    bool outside;        // refers to something outside the text
    const char* message; // what the last box says
};

// A function rather than a constant table, because the outside cases build their text from fixture
// paths at run time.
std::vector<RefusedCase> RefusedCases()
{
    const std::string outsideDtd = FixturePath("outside.dtd");
    const std::string outsideText = FixturePath("outside.txt");
    return {
        {"not well-formed", "<Project name=\"P\"><Desc>lost</Project>", false, "expected end of tag 'Desc'"},
        {"no root element", "<?xml version=\"1.0\"?>", false, "invalid document structure"},
        {"empty", "", false, "invalid document structure"},
        {"outside DTD",
         "<?xml version=\"1.0\"?><!DOCTYPE Project SYSTEM \"" + outsideDtd +
             "\"><Project name=\"P\"><Desc>&who;</Desc></Project>",
         true, "unable to open DTD document"},
        {"outside entity",
         "<!DOCTYPE Project [<!ENTITY secret SYSTEM \"" + outsideText +
             "\">]><Project name=\"P\"><Desc>&secret;</Desc></Project>",
         true, "unable to open external entity"},
        {"outside parameter entity",
         "<!DOCTYPE Project [<!ENTITY % ext SYSTEM \"" + outsideDtd +
             "\"> %ext;]><Project name=\"P\"><Desc>&who;</Desc></Project>",
         true, "unable to open external entity"},
    };
}

TEST_F(ProjectTest, MalformedDocumentsAreRefusedWithAMessageAndLoseNothing)
{
    const std::string fixture = ReadFixture("rebuilt.xml");
    for (const RefusedCase& c : RefusedCases()) {
        SCOPED_TRACE(c.name);
        // A script for each case, so that the count and the last box below belong to this document
        // alone.
        CMessageBoxScript boxes;
        CRZProject project(kProject, nullptr, RZ_STATE_NEW);
        // Loads a good document first, so that there is a tree, an owner and a description to
        // lose.
        ASSERT_EQ(project.ParseData(fixture.c_str()), 1);
        DOM_Element root = project.GetRoot();
        // The parser's statistics are shared by all parses, so the count is compared with its
        // value just before the refused document.
        const size_t nRefused = ZTXmlParser::GetStats().nRefused;

        EXPECT_EQ(project.ParseData(c.text.c_str()), 0);
        // Compares the element itself, not its content: a refused text must not even replace the
        // tree with an equal one, since callers may hold elements of it.
        EXPECT_EQ(project.GetRoot(), root);
        EXPECT_EQ(Printed(project), fixture);
        EXPECT_STREQ(project.m_strOwner, "operator");
        EXPECT_STREQ(project.m_strDescription, "Orders & returns \u2013 K\u00f6ln");
        if (c.outside) {
            // Only growth is required, as one document may lead to more than one refusal.
            EXPECT_GT(ZTXmlParser::GetStats().nRefused, nRefused);
        }
        ASSERT_GE(boxes.GetCount(), 1);
        // More than one box may appear for a document; the reason is looked for in the last.
        const std::string text = boxes.GetBoxes().back().text.GetString();
        // A result of 0 from rfind with start position 0 means that the text begins with this
        // prefix.
        EXPECT_EQ(text.rfind("Fatal error in MemBuf", 0), 0u) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        // Guards against text pulled in from outside the document being quoted to the user.
        EXPECT_EQ(text.find("text of a file"), std::string::npos) << text;
    }
}

TEST_F(ProjectTest, TheInternalSubsetIsHonoured)
{
    std::string dtd = ReadFixture("project.dtd");
    // The entity goes in right after the first line of the DTD, so that line must open the
    // internal subset. If the first newline is at index 19, the insertion is at 20. Without any
    // newline, npos + 1 wraps to 0 and the entity would land in front of the DTD.
    dtd.insert(dtd.find('\n') + 1, "<!ENTITY who \"Alice Example\">\n");
    const std::string text = "<?xml version=\"1.0\"?>\n" + dtd +
                             "<Project name=\"P\"><Desc>d</Desc><Date><Day>1</Day><Month>2</Month><Year>2023</Year>"
                             "<Time><Hour>3</Hour><Min>4</Min><Sec>5</Sec><Millisec>6</Millisec></Time></Date>"
                             "<Owner><Name>&who;</Name></Owner></Project>";
    CRZProject project("P", nullptr, RZ_STATE_NEW);
    ASSERT_EQ(project.ParseData(text.c_str()), 1);
    // Shows that an entity declared inside the document is expanded, while RefusedCases covers
    // those that point outside.
    EXPECT_STREQ(project.m_strOwner, "Alice Example");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// What the server answers, and what Refresh and Save then report.
struct FailureCase {
    const char* name;
    // The action decides how the project is prepared: SaveNew has nothing on the server, while
    // SaveStored and RefreshBound store and load it first. RefreshBound is then put back to bound.
    enum Action { RefreshBound, SaveNew, SaveStored } action;
    const char* operation; // the call that fails
    const char* kind;      // fault kind
    // Changes how a fault is reported: for IZtServerException from IgetContent, 0 gives an error
    // box and the failed state, 1 an information box and the reading state. Refresh returns 0 in
    // both cases.
    CORBA::Long severity;
    int result;
    unsigned long state; // the state word afterwards (for saves: 0 = unchanged)
    const char* caption; // the box shown
};

TEST_F(ProjectTest, FailedCallsAreReportedAndLeaveTheDocument)
{
    const FailureCase cases[] = {
        {"project unknown", FailureCase::RefreshBound, "IgetProject", "IQvServerError", 0, 0, RZ_PROJECT_FAILED,
         "HBX Error"},
        {"server unreachable", FailureCase::RefreshBound, "IgetProject", "TRANSIENT", 0, 0, RZ_PROJECT_FAILED,
         "CORBA Error"},
        {"content refused", FailureCase::RefreshBound, "IgetContent", "IZtServerException", 0, 0, RZ_PROJECT_FAILED,
         "HBX Error"},
        {"information instead of content", FailureCase::RefreshBound, "IgetContent", "IZtServerException", 1, 0,
         RZ_PROJECT_READING, "HBX Info"},
        {"create refused", FailureCase::SaveNew, "IcreateProject", "IQvServerError", 0, 0, 0, "HBX Error"},
        {"content lost on the way", FailureCase::SaveStored, "IsetContent", "TRANSIENT", 0, 0, 0, "CORBA Error"},
        {"save refused", FailureCase::SaveStored, "IsavePrj", "IQvServerError", 0, 0, 0, "HBX Error"},
    };
    const std::string fixture = ReadFixture("rebuilt.xml");
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case must clear the fault and the journal of
        // the one before and set the account again.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        auto server = Connected();
        CMessageBoxScript boxes;

        CRZProject project(kProject, server.get(), RZ_STATE_BOUND);
        if (c.action == FailureCase::SaveNew) {
            project.SetState(RZ_STATE_NEW);
        } else {
            StoreOnServer(*server, kProject, fixture);
            // Gives the project its reference to the stored one, so that the later Save goes
            // straight to IsetContent and IsavePrj.
            ASSERT_EQ(project.Refresh(1), 1);
            if (c.action == FailureCase::RefreshBound)
                project.SetState(RZ_STATE_BOUND);
        }
        // Done after the state has been set, because it adds the modified bit that Save requires.
        // It also puts a known document in place for the comparison after the failure.
        Rebuild(project);
        const unsigned long before = project.GetState();
        // Set only after the preparation, which uses some of the same operations and would
        // otherwise fail itself.
        control()->setFault(c.operation, 0, simharness::faultOf(c.kind, c.severity));

        const int result = c.action == FailureCase::RefreshBound ? project.Refresh(1) : project.Save();
        EXPECT_EQ(result, c.result);
        // For a row with state 0, such as "create refused", the expected value is the state word
        // taken before the call; so a failed save stays modified and can be tried again.
        EXPECT_EQ(project.GetState(), c.state != 0 ? c.state : before);
        EXPECT_EQ(Printed(project), fixture);
        // A failed call, even an unreachable server, does not mark the project dead.
        EXPECT_EQ(project.m_bDead, 0);
        ASSERT_EQ(boxes.GetCount(), 1);
        EXPECT_STREQ(boxes.GetBoxes()[0].caption, c.caption);
    }
}

TEST_F(ProjectTest, AReplyThatDoesNotParseLeavesTheProjectReading)
{
    auto server = Connected();
    StoreOnServer(*server, kProject, ReadFixture("rebuilt.xml"));
    CRZProject project(kProject, server.get(), RZ_STATE_BOUND);
    ASSERT_EQ(project.Refresh(1), 1);
    const std::string before = Printed(project);

    // Replaces the stored content behind the project's back. The text breaks off inside Desc, so
    // the calls succeed and only the parsing fails.
    IdlStubs::IReposProject_var stored = server->GetISession()->IgetProject(kProject);
    stored->IsetContent(idlorb::InWide::fromUtf8("<Project name=\"Orders\"><Desc>cut"));
    project.SetState(RZ_STATE_BOUND);
    EXPECT_EQ(project.Refresh(1), 0);
    // Differs from a refused call, which ends in RZ_PROJECT_FAILED: here the content did arrive,
    // and the state stays where reading had got to.
    EXPECT_EQ(project.GetState(), RZ_PROJECT_READING);
    EXPECT_EQ(Printed(project), before);
}

TEST_F(ProjectTest, ASaveThatFailedAfterCreatingGoesOnWithTheCreatedProject)
{
    auto server = Connected();
    CRZProject project(kProject, server.get(), RZ_STATE_NEW);
    Rebuild(project);
    // With a count of 1 the fault hits the first IsavePrj and lets the second through.
    control()->setFault("IsavePrj", 1, simharness::faultOf("IQvServerError"));
    EXPECT_EQ(project.Save(), 0);
    // Needs no new Rebuild, as the failure left the project modified. IcreateProject appears once
    // in the journal: the second attempt uses the reference obtained by the first.
    EXPECT_EQ(project.Save(), 1);
    EXPECT_EQ(ProjectCalls(),
              (std::vector<std::string>{"IcreateProject", "IsetContent", "IsavePrj", "IsetContent", "IsavePrj"}));
}

// Save turns IQvServerError into a box and a result of 0, but lets IZtServerException through
// without a box, so callers of Save must be ready to catch it. Refresh, by contrast, reports the
// same exception itself.
TEST_F(ProjectTest, AServerExceptionOfASaveReachesTheCaller)
{
    auto server = Connected();
    CRZProject project(kProject, server.get(), RZ_STATE_NEW);
    Rebuild(project);
    control()->setFault("IsavePrj", 0, simharness::faultOf("IZtServerException"));
    EXPECT_THROW(project.Save(), IdlStubs::IZtServerException);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Without a Rebuild the modified bit is missing. Save then returns 0 and sets the failed state
// before any project call is made, even though the project is new.
TEST_F(ProjectTest, AnUnmodifiedProjectIsNotSavedAndReportsFailure)
{
    auto server = Connected();
    CRZProject project(kProject, server.get(), RZ_STATE_NEW);
    EXPECT_EQ(project.Save(), 0);
    EXPECT_EQ(project.GetState(), RZ_PROJECT_FAILED);
    EXPECT_TRUE(ProjectCalls().empty());
}

TEST_F(ProjectTest, FilesExportTheDocumentAndImportOnlyWhatParses)
{
    // mkdtemp writes the unique name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/projecttestXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string good = std::string(folder) + "/good.xml";
    const std::string bad = std::string(folder) + "/bad.xml";
    const std::string empty = std::string(folder) + "/empty.xml";

    CRZProject project(kProject, nullptr, RZ_STATE_NEW);
    {
        // Each CFile has its own block, so that it is closed before the file is opened again or
        // removed.
        CFile file(empty.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(project.Export(file), 0); // nothing printed yet
    }
    Rebuild(project);
    {
        CFile file(good.c_str(), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(project.Export(file), 1);
    }
    {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete when it is read below.
        std::ofstream(bad, std::ios::binary) << "<Project name=\"Orders\"><Node>";
    }

    CRZProject imported("Imported", nullptr, RZ_STATE_NEW);
    {
        CFile file(good.c_str(), CFile::modeRead);
        EXPECT_EQ(imported.Import(file), 1);
    }
    // The name given to the constructor does not show in the output: the imported document
    // replaces the project's own entirely.
    EXPECT_EQ(Printed(imported), ReadFixture("rebuilt.xml"));
    {
        CFile file(bad.c_str(), CFile::modeRead);
        EXPECT_EQ(imported.Import(file), 0);
    }
    // The failed import leaves the document of the earlier, successful one.
    EXPECT_EQ(Printed(imported), ReadFixture("rebuilt.xml"));

    std::remove(good.c_str());
    std::remove(bad.c_str());
    std::remove(empty.c_str());
    // rmdir removes only an empty directory, so the files must go first.
    rmdir(folder);
}

TEST_F(ProjectTest, ParsingKeepsWhatADocumentLeavesOut)
{
    // Fixes the clock while the project and the reference time are made, so that both see the same
    // second. The source is global and is reset straight away to keep it out of other tests.
    AfxSetCurrentTimeSource([] { return static_cast<time_t>(1700000000); });
    CRZProject project("P", nullptr, RZ_STATE_NEW);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    AfxResetCurrentTimeSource();
    EXPECT_EQ(project.m_date.GetYear(), now.GetYear());
    EXPECT_EQ(project.m_date.GetHour(), now.GetHour());
    EXPECT_EQ(project.m_date.GetSecond(), now.GetSecond());

    project.m_strOwner = "previous";
    // The lower-case day is still read as the day, and the unknown Week is passed over without a
    // box. Time and Owner are missing, so hour, minute and owner keep the values they had before.
    ASSERT_EQ(project.ParseData("<Project name=\"P\"><Date><day>7</day><Month>8</Month><Year>2021</Year>"
                                "<Week>40</Week></Date></Project>"),
              1);
    EXPECT_EQ(project.m_date.GetDay(), 7);
    EXPECT_EQ(project.m_date.GetMonth(), 8);
    EXPECT_EQ(project.m_date.GetYear(), 2021);
    EXPECT_EQ(project.m_date.GetHour(), now.GetHour());
    EXPECT_EQ(project.m_date.GetMinute(), now.GetMinute());
    EXPECT_STREQ(project.m_strOwner, "previous");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(ProjectTest, AddToDomListsANameOnceAndAddsNothingForOtherKinds)
{
    CRZProject project("P", nullptr, RZ_STATE_NEW);
    project.ClearDOMTree();
    DOM_Element root = project.AddToDom(QVOBJ_PROJECT, nullptr, "P", nullptr);
    EXPECT_NE(project.AddToDom(QVOBJ_BUSINESS_OBJECT, nullptr, "Order", root), nullptr);
    EXPECT_NE(project.AddToDom(QVOBJ_BUSINESS_OBJECT, nullptr, "Order", root), nullptr);
    // Only the name list drops duplicates; the tree gets a node for each call, hence one name here
    // but two Node elements below.
    EXPECT_EQ(Names(project.m_busObjs), std::vector<std::string>{"Order"});
    EXPECT_EQ(root->getElementsByTagName(u"Node")->getLength(), 2u);

    // Drops the modified bit left by the earlier calls, so that the check below shows the AddToDom
    // that returns null setting it as well.
    project.SetState(RZ_STATE_NEW);
    EXPECT_EQ(project.AddToDom(QVOBJ_DB_CONNECTION, nullptr, "Db", root), nullptr);
    EXPECT_EQ(project.GetState(), RZ_STATE_NEW | RZ_STATE_MODIFIED);
    EXPECT_EQ(root->getElementsByTagName(u"Node")->getLength(), 2u);

    // Clearing keeps the root and empties it.
    project.ClearDOMTree();
    // Elements held by a caller stay usable only as far as the root goes: its children are gone
    // after clearing.
    EXPECT_EQ(project.GetRoot(), root);
    EXPECT_EQ(root->getFirstChild(), nullptr);
}

TEST_F(ProjectTest, TheObjectListHoldsOneRecordPerNameAndKindWithoutAddresses)
{
    CRZProject project("P", nullptr, RZ_STATE_NEW);
    project.AddToList("Order", QVOBJ_BUSINESS_OBJECT);
    // Names are compared without regard to case, so this is a repeat and is not added; the same
    // name with another kind, below, is a separate record. That makes two records.
    project.AddToList("ORDER", QVOBJ_BUSINESS_OBJECT);
    project.AddToList("Order", QVOBJ_MAP);
    ASSERT_EQ(project.GetObjectList().GetCount(), 2);

    // The record still belongs to the project's list and must not be deleted here.
    _S_CFRZObj* pRecord = project.IsInList("order", QVOBJ_BUSINESS_OBJECT);
    ASSERT_NE(pRecord, nullptr);
    // Write fills a fixed layout, so the buffer must be kSize bytes long.
    unsigned char bytes[_S_CFRZObj::kSize];
    pRecord->Write(bytes);
    for (size_t i = 0; i < 72; ++i)
        EXPECT_EQ(bytes[i], 0) << "byte " << i; // kind, token and server name
    // The name starts at byte 72 and the kind at 328, which leaves 256 bytes for the name. It
    // reads "Order" because the first spelling added is the one kept.
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 72), "Order");
    EXPECT_EQ(bytes[328], QVOBJ_BUSINESS_OBJECT);
    EXPECT_EQ(bytes[332] | bytes[333], 0);

    // Held by a unique_ptr because a rejected record stays with the caller, who has to free it.
    auto duplicate = std::make_unique<_S_CFRZObj>();
    duplicate->SetObjectName("order");
    duplicate->objType = QVOBJ_MAP;
    EXPECT_FALSE(project.AddToList(duplicate.get())); // still ours
    // A plain new, since the list takes over the record when AddToList returns true; deleting it
    // here as well would free it twice.
    auto* pOther = new _S_CFRZObj;
    pOther->SetObjectName("Customer");
    pOther->objType = QVOBJ_BUSINESS_OBJECT;
    EXPECT_TRUE(project.AddToList(pOther)); // now the project's
    EXPECT_EQ(project.IsInList("customer", QVOBJ_BUSINESS_OBJECT), pOther);

    project.RemoveFromList("ORDER", QVOBJ_MAP);
    EXPECT_EQ(project.IsInList("Order", QVOBJ_MAP), nullptr);
    // Two records plus Customer make three, less the removed map leaves two.
    EXPECT_EQ(project.GetObjectList().GetCount(), 2);
    // The list's records go with it, so pRecord and pOther must not be used from here on.
    project.ClearList();
    EXPECT_EQ(project.GetObjectList().GetCount(), 0);
}

} // namespace
