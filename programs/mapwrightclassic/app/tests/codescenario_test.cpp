// The real mapwrightclassic on a private X server (pointer and keys through
// xdotool) against the simulated server holding the sandbox's sample map
// OrderToInvoice, compiled: a destination row clicked and its code window
// opened, a line typed into the code and saved (Ctrl+S), the expression builder
// opened from the window's menu, the source's test object editor;
// the debugger attached and a breakpoint set on the row (journaled), then
// detached; a test run through its dialog with the run's message in the
// output pane; the XML map document (with the code typed) exported through
// the save dialog; the map's documentation written through its dialog (it
// reads the map from the server again), as a person does each.
#include "ordermap.h"
#include "simharness.h"

#include <mapwrightclassicmodel/cnativemapdocument.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <idlorb/orb.h>
#include <testsupport/programdriver.h>
#include <testsupport/serverprogram.h>
#include <testsupport/standinconsole.h>

#include <IdlStubs.hh>

#include "mapwrightclassicres.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

constexpr const char* kServer = "Sandbox";
constexpr const char* kUser = "mapper";
constexpr const char* kPassword = "Cl4ssicMap";
constexpr int kPasswordFd = 3;
constexpr auto kStartLimit = seconds(60);
constexpr auto kStepLimit = seconds(20);
// The destination window of the sample map and its first row.
constexpr int kInvoiceWindow = 2;
constexpr const char* kInvoiceId = "ObjInvoice.InvoiceId";

void StoreSampleMap()
{
    mapwrightclassic::CNativeMapModel sample;
    mapsamples::BuildOrderMap(sample);
    const std::vector<BYTE> bytes = sample.ToBytes();
    IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer, false);
    IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
    IdlStubs::IReposNativeMapDefinition_var def =
        session->IcreateEmptyNativeMapDefinition("OrderToInvoice", mapwrightclassic::CNativeMapDocument::kMapVersion);
    def->IsetStructureVersion("1.0.0");
    IdlStubs::IModelDLMMethod_var model = def->IcreateEmptyModelDLMMethod("OrderToInvoice_map");
    IdlStubs::IByteArray data;
    data.length(static_cast<CORBA::ULong>(bytes.size()));
    for (CORBA::ULong i = 0; i < data.length(); ++i)
        data[i] = bytes[i];
    model->IsetClientData(-1, data);
    IdlStubs::NativeMapName id;
    id.name = CORBA::string_dup("OrderToInvoice");
    id.version = CORBA::string_dup(mapwrightclassic::CNativeMapDocument::kMapVersion);
    id.structureVersion = CORBA::string_dup("1.0.0");
    def->IloadMap(id);
    IdlStubs::IReposNativeMapDLMInfo_var method = def->IgetDLMInterface();
    method->IsetIsCompiled(true);
    session->Iclose();
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WaitForFile(const fs::path& path, milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(path) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(milliseconds(100));
    return fs::exists(path);
}

class MapwrightclassicCodeScenario : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ServeProgram(kUser, kPassword));
        StoreSampleMap();
        m_logPath = m_folder.Path() + "/mapwrightclassic.log";
        ASSERT_TRUE(m_display.Start("1280x960x24"));
        m_pPerson = std::make_unique<Person>(m_display.Name());
    }
    void TearDown() override
    {
        m_run.Kill();
        m_display.Stop();
    }
    bool StartOnDisplay()
    {
        ProgramOptions options = FixtureOptions(SuiteProgramPath("mapwrightclassic"),
                                                {std::string("-s") + kServer, std::string("-u") + kUser,
                                                 "--password-fd", std::to_string(kPasswordFd), "-mOrderToInvoice"},
                                                "MAPWRIGHTCLASSIC", m_logPath);
        options.display = m_display.Name();
        options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
        return m_run.Start(options) && m_run.WaitForLine("ready", kStartLimit);
    }
    // A person's click on window i's row.
    bool ClickRow(int nWindow, const char* pszPath)
    {
        const std::string at = m_run.Answer("rowat " + std::to_string(nWindow) + " " + pszPath, "rowat", kStepLimit);
        std::istringstream in(at);
        int x = 0, y = 0;
        return (in >> x >> y) && m_pPerson->Click(x, y);
    }
    // The screen as the person sees it, kept when the environment names a
    // folder for the pictures.
    void Picture(const char* pszName)
    {
        if (const char* pszFolder = std::getenv("MWC_SCENARIO_PICTURES"))
            m_run.Ask(std::string("shot ") + pszFolder + "/" + pszName + ".png", nullptr, kStepLimit);
    }
    // Waits for the modal dialog of that title in front.
    bool WaitForModal(const std::string& title) { return m_run.WaitForAnswer("modal", "modal", title, kStepLimit); }

    PrivateFolder m_folder{"/tmp/mwccs-"};
    std::string m_logPath;
    ProgramRun m_run;
    PrivateDisplay m_display;
    std::unique_ptr<Person> m_pPerson;
};

TEST_F(MapwrightclassicCodeScenario, CodeTypedABreakpointATestRunTheDocumentationAndTheXml)
{
    ASSERT_TRUE(StartOnDisplay()) << m_run.Text() << m_run.Stdout();
    ASSERT_TRUE(m_run.WaitForAnswer("map", "map", "OrderToInvoice", kStepLimit)) << m_run.Text();
    const unsigned long window = m_pPerson->FindWindow("^Mapwrightclassic");
    ASSERT_NE(window, 0u) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Focus(window));
    const std::string menus = m_run.Answer("menubar", "menubar", kStepLimit);
    EXPECT_NE(menus.find("&Code\t&Help"), std::string::npos) << menus;

    // The row's code window: a line typed at its top, saved through its
    // menu (Yes over the code the translator generated).
    ASSERT_TRUE(ClickRow(kInvoiceWindow, kInvoiceId)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("alt+c"));
    ASSERT_TRUE(m_pPerson->Key("c"));
    const unsigned long code = m_pPerson->FindWindow("^InvoiceId$", seconds(10));
    ASSERT_NE(code, 0u) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Focus(code));
    ASSERT_TRUE(m_run.WaitForAnswer("active", "active", "InvoiceId\t", kStepLimit)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("ctrl+Home"));
    ASSERT_TRUE(m_pPerson->Type("// typed by a person"));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    Picture("code-window");
    ASSERT_TRUE(m_run.Ask("answers 6", nullptr, kStepLimit));
    size_t before = m_run.LineCount();
    ASSERT_TRUE(m_pPerson->Key("ctrl+s"));
    ASSERT_TRUE(m_run.WaitForLineWith("box\t", "generated", kStepLimit, before)) << m_run.Text();
    ASSERT_TRUE(m_run.WaitForAnswer("row " + std::to_string(kInvoiceWindow) + " " + kInvoiceId, "row",
                                    "\t// typed by a person", kStepLimit))
        << m_run.Text();
    // The expression builder from the window's menu, cancelled.
    ASSERT_TRUE(m_pPerson->Key("alt+c"));
    ASSERT_TRUE(m_pPerson->Key("e"));
    ASSERT_TRUE(WaitForModal("Expression Builder")) << m_run.Text();
    Picture("expression-builder");
    ASSERT_TRUE(m_run.Ask("dlgpress 2", nullptr, kStepLimit));

    // The source's test business object in its editor, closed again.
    ASSERT_TRUE(m_pPerson->Focus(window));
    ASSERT_TRUE(ClickRow(0, "ObjOrder.OrderId"));
    ASSERT_TRUE(m_run.Ask("command " + std::to_string(ID_MAP_EDIT_TEST_OBJECT), nullptr, kStepLimit));
    const unsigned long editor = m_pPerson->FindWindow("^Test Business Object - Order$", seconds(10));
    ASSERT_NE(editor, 0u) << m_run.Text();
    Picture("test-object");
    ASSERT_TRUE(m_pPerson->Focus(editor));
    ASSERT_TRUE(m_pPerson->Key("Escape"));

    // A breakpoint on the row while the debugger is attached, then detached.
    ASSERT_TRUE(m_pPerson->Focus(window));
    ASSERT_TRUE(ClickRow(kInvoiceWindow, kInvoiceId));
    ASSERT_TRUE(m_run.Ask("command " + std::to_string(ID_DEBUG_ATTACH), nullptr, kStepLimit));
    ASSERT_TRUE(m_run.Ask("command " + std::to_string(ID_DEBUG_TOGGLE_BREAKPOINT), nullptr, kStepLimit));
    EXPECT_EQ(simharness::callCount("IdebugSetBreakpoint"), 1) << m_run.Text();
    Picture("breakpoint");
    ASSERT_TRUE(m_run.Ask("command " + std::to_string(ID_DEBUG_DETACH), nullptr, kStepLimit));

    // The test run through its dialog; its message in the output pane.
    ASSERT_TRUE(m_run.Send("command " + std::to_string(ID_DEBUG_TEST_RUN)));
    ASSERT_TRUE(WaitForModal("Test Run")) << m_run.Text();
    Picture("test-run");
    ASSERT_TRUE(m_run.Ask("dlgpress 1", nullptr, kStepLimit));
    EXPECT_EQ(m_run.WaitForExit(milliseconds(0)), -1);
    ASSERT_TRUE(m_run.WaitForAnswer("output", "output", "test run returned", kStepLimit)) << m_run.Text();
    EXPECT_EQ(simharness::callCount("IrunSpecificMap"), 1);

    // The XML map document through the save dialog, its name typed.
    const fs::path xml = fs::path(m_folder.Path()) / "exported.xml";
    ASSERT_TRUE(m_run.Send("command " + std::to_string(ID_MAP_EXPORT_XML)));
    const std::string modal = m_run.Answer("modal", "modal", kStepLimit);
    ASSERT_TRUE(m_run.WaitForAnswer("active", "active", "QLineEdit", kStepLimit)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("ctrl+a"));
    ASSERT_TRUE(m_pPerson->Type(xml.string()));
    ASSERT_TRUE(m_pPerson->Key("Return"));
    ASSERT_TRUE(WaitForFile(xml, kStepLimit)) << m_run.Text();
    EXPECT_NE(ReadAll(xml).find("OrderToInvoice"), std::string::npos);
    const std::string written = ReadAll(xml);
    const size_t nAt = written.find("InvoiceId");
    EXPECT_NE(written.find("// typed by a person"), std::string::npos)
        << "the code saved in the window: " << written.substr(nAt == std::string::npos ? 0 : nAt, 3000);

    // The documentation through its dialog.
    const fs::path page = fs::path(m_folder.Path()) / "OrderDoc.htm";
    ASSERT_TRUE(m_run.Send("command " + std::to_string(ID_MAP_DOCUMENTATION)));
    ASSERT_TRUE(WaitForModal("Documentation")) << m_run.Text() << m_run.Answer("modal", "modal", kStepLimit);
    ASSERT_TRUE(m_run.Ask("dlgsettext " + std::to_string(IDC_DOC_MAP) + " OrderToInvoice", nullptr, kStepLimit));
    ASSERT_TRUE(m_run.Ask("dlgsettext " + std::to_string(IDC_DOC_OUTPUT) + " " + page.string(), nullptr, kStepLimit));
    ASSERT_TRUE(m_run.Ask("dlgpress " + std::to_string(IDC_DOC_ONLY), nullptr, kStepLimit));
    ASSERT_TRUE(WaitForFile(page, kStepLimit)) << m_run.Text();
    EXPECT_NE(ReadAll(page).find("OrderToInvoice"), std::string::npos);

    // A code window still open when the program is closed goes with it.
    ASSERT_TRUE(m_pPerson->Focus(window));
    ASSERT_TRUE(ClickRow(kInvoiceWindow, kInvoiceId)) << m_run.Text();
    ASSERT_TRUE(m_pPerson->Key("alt+c"));
    ASSERT_TRUE(m_pPerson->Key("c"));
    ASSERT_NE(m_pPerson->FindWindow("^InvoiceId$", seconds(10)), 0u) << m_run.Text();
    m_run.Send("close");
    EXPECT_EQ(m_run.WaitForExitCode(kStepLimit), 0) << m_run.Text() << m_run.Stdout();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new simharness::SimEnvironment(kServer));
    return RUN_ALL_TESTS();
}
