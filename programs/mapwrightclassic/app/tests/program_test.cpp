// The program itself. "--help" answers at once without a display and an
// unknown switch is a usage error (exit code 2). Headless against the
// simulated server, as Mapwright starts it ("-s -u --password-fd -h -q -x
// -m"): the sample order map written as the XML map document, with its
// document type, validating, and element by element the document written
// by hand; a map file (-f) on a fresh native map of version 1.9.9 with its
// dangling link told; and each failure (a map not of before the XML map
// document, a wrong password, no -s, a failed check, a schema-4 file) ends
// within seconds with one line on standard error and nothing written. A
// person's run, offscreen through the real windows and the test fixture:
// the log-on dialog, the open-map dialog's names and versions, business
// objects dragged from the server's tree onto the canvas's halves, rows
// dragged with Ctrl and Alt, conversions refused, a flow's delete asked
// twice, the check's message in the output pane; and the key map of the
// profile choosing a person's drop actions.
#include "canonicalxml.h"
#include "ordermap.h"
#include "simharness.h"

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/classicpreferences.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <idlorb/orb.h>
#include <testsupport/programdriver.h>
#include <testsupport/serverprogram.h>
#include <testsupport/standinconsole.h>
#include <win/registry.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono;
using namespace testsupport;
using mapwrightclassic::testing::Canonical;
using mapwrightclassic::testing::ExpectSameLines;

constexpr const char* kServer = "Sandbox";
constexpr const char* kUser = "admin";
constexpr const char* kPassword = "Cl4ssic-Map";
constexpr int kPasswordFd = 3;
constexpr auto kLimit = seconds(30);

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Program()
{
    return SuiteProgramPath("mapwrightclassic");
}

// The lines the program wrote to standard error as its messages.
std::vector<std::string> Messages(const std::string& err)
{
    std::vector<std::string> out;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("mapwrightclassic:", 0) == 0)
            out.push_back(line);
    return out;
}

class ClassicProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ServeProgram(kUser, kPassword));
        IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer, false);
        m_session = engine->IgetRepositorySession(kUser, kPassword);
    }
    // A native map of version 2.0.0 with the model's bytes as its client
    // data, as the sandbox seeds one.
    void StoreMap(const char* name, const std::string& bytes, const char* structure = "1.0.0")
    {
        IdlStubs::IReposNativeMapDefinition_var def = m_session->IcreateEmptyNativeMapDefinition(name, "2.0.0");
        IdlStubs::NativeMapInstanceAttributes_var stored = def->IgetInstanceAttributes();
        IdlStubs::NativeMapInstanceAttributes record = stored.in();
        std::istringstream lines(ReadAll(SANDBOX_MAPS_DIR "OrderToInvoice.params"));
        for (std::string usage, parm, type, version; lines >> usage >> parm >> type >> version;) {
            auto& parms = usage == "input" ? record.dlmInfo.inputParms : record.dlmInfo.outputParms;
            const CORBA::ULong n = parms.length();
            parms.length(n + 1);
            parms[n].name = parm.c_str();
            parms[n].flag = false;
            parms[n].number = static_cast<CORBA::Long>(n);
            parms[n].businessObject.name = type.c_str();
            parms[n].businessObject.version = version.c_str();
        }
        def->IsetInstanceAttributes(record);
        def->IsetStructureVersion(structure);
        IdlStubs::IModelDLMMethod_var model = def->IcreateEmptyModelDLMMethod((std::string(name) + "_map").c_str());
        IdlStubs::IByteArray data;
        data.length(static_cast<CORBA::ULong>(bytes.size()));
        for (CORBA::ULong i = 0; i < data.length(); ++i)
            data[i] = static_cast<CORBA::Octet>(bytes[i]);
        model->IsetClientData(-1, data);
    }
    // Runs the program headless; its exit code, or -1 when it did not end
    // within the limit.
    int Run(std::vector<std::string> args, const std::string& password = kPassword)
    {
        ProgramOptions options;
        options.program = Program();
        options.args = std::move(args);
        options.bFixtureEnv = false;
        options.logPath = m_folder.Path() + "/log";
        options.outPath = m_folder.Path() + "/stdout-" + std::to_string(++m_runs);
        options.errPath = m_folder.Path() + "/stderr-" + std::to_string(m_runs);
        options.env = {"XDG_RUNTIME_DIR=" + m_folder.Path(), "QT_QPA_PLATFORM=offscreen"};
        options.inputs = {{kPasswordFd, password + "\n"}};
        options.commandFd = -1;
        ProgramRun run;
        if (!run.Start(options))
            return -2;
        const auto started = steady_clock::now();
        const int code = run.WaitForExitCode(kLimit);
        m_seconds = duration_cast<seconds>(steady_clock::now() - started).count();
        m_err = ReadAll(options.errPath);
        m_out = ReadAll(options.outPath);
        return code;
    }
    std::vector<std::string> Logon() const
    {
        return {std::string("-s") + kServer,
                std::string("-u") + kUser,
                "--password-fd",
                std::to_string(kPasswordFd),
                "-h",
                "-q"};
    }
    static std::string SampleBytes() { return ReadAll(SANDBOX_MAPS_DIR "OrderToInvoice.ztm"); }
    // The business objects a person's run maps: Customer and Order.
    void SaveBusObjs()
    {
        const std::pair<const char*, std::vector<std::pair<const char*, const char*>>> specs[] = {
            {"Customer", {{"CustomerId", "Integer"}, {"Name", "String"}}},
            {"Order", {{"OrderId", "String"}, {"CustomerName", "String"}, {"Quantity", "Integer"}}}};
        for (const auto& [name, attrs] : specs) {
            IdlStubs::IReposBusObjSpec_var spec = m_session->IcreateEmptyBusObjSpec(name);
            for (size_t i = 0; i < attrs.size(); ++i) {
                IdlStubs::IReposBusObjSpecAttr_var attr =
                    spec->IcreateEmptyAttribute(attrs[i].first, static_cast<CORBA::Long>(i));
                attr->IattrType(attrs[i].second);
                attr->Icardinality("1");
                spec->IaddAttribute(attr.in());
            }
            m_session->IsaveBO(spec.in());
        }
    }
    // A person's run, offscreen with the test fixture, logged on through its
    // log-on dialog (the fields filled, OK pressed; the password from a
    // private file, never in a command line the log keeps).
    void StartLoggedOn(ProgramRun& run, const std::string& tag)
    {
        ProgramOptions options;
        options.program = Program();
        options.prefix = "MAPWRIGHTCLASSIC";
        options.outPath = m_folder.Path() + "/" + tag + "-out";
        options.errPath = m_folder.Path() + "/" + tag + "-err";
        options.env = {"XDG_RUNTIME_DIR=" + m_folder.Path(), "QT_QPA_PLATFORM=offscreen"};
        ASSERT_TRUE(run.Start(options));
        ASSERT_TRUE(run.WaitForLine("ready", kLimit));
        const std::string secret = m_folder.Path() + "/secret";
        {
            std::ofstream out(secret);
            out << kPassword << "\n";
        }
        ASSERT_TRUE(run.Send("command 32773"));
        ASSERT_TRUE(run.WaitForAnswer("modal", "modal", "\t", kLimit)) << "the log-on dialog";
        EXPECT_EQ(run.Answer("dlgsettext 1002 " + std::string(kServer), "dlgsettext"), "1");
        EXPECT_EQ(run.Answer("dlgsettext 1001 " + std::string(kUser), "dlgsettext"), "1");
        EXPECT_EQ(run.Answer("dlgsettextfile 1007 " + secret, "dlgsettextfile"), "1");
        std::remove(secret.c_str());
        EXPECT_EQ(run.Answer("dlgpress 1", "dlgpress"), "1");
        ASSERT_TRUE(run.WaitForWholeLine("done\tcommand 32773", kLimit));
        ASSERT_TRUE(run.WaitForAnswer("output", "output", kServer, kLimit)) << "logged on, the output pane says";
    }

    PrivateFolder m_folder{"/tmp/mwcprog-"};
    IdlStubs::IReposSession_var m_session;
    int m_runs = 0;
    long m_seconds = 0;
    std::string m_err;
    std::string m_out;
};

} // namespace

TEST_F(ClassicProgram, HelpNeedsNoDisplayAndAnUnknownSwitchIsAUsageError)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* said;
    };
    const Case cases[] = {{{"--help"}, 0, "-m<map>"}, {{"-sSandbox", "-z"}, 2, "-z"}};
    for (const Case& c : cases) {
        ProgramOptions options;
        options.program = Program();
        options.args = c.args;
        options.bFixtureEnv = false;
        options.logPath = m_folder.Path() + "/log";
        options.outPath = m_folder.Path() + "/help-" + std::to_string(&c - cases);
        options.bWithoutWindowSystem = true;
        options.commandFd = -1;
        ProgramRun run;
        const auto started = steady_clock::now();
        ASSERT_TRUE(run.Start(options));
        EXPECT_EQ(run.WaitForExitCode(kLimit), c.exitCode) << c.args.back();
        EXPECT_LT(steady_clock::now() - started, seconds(10)) << "answered at once";
        EXPECT_NE(run.Stdout().find(c.said), std::string::npos) << run.Stdout();
    }
}

TEST_F(ClassicProgram, TheHeadlessConversionWritesTheDocumentWrittenByHand)
{
    StoreMap("OrderToInvoice", SampleBytes());
    const std::string out = m_folder.Path() + "/out.xml";
    std::vector<std::string> args = Logon();
    args.push_back("-x" + out);
    args.push_back("-mOrderToInvoice");
    ASSERT_EQ(Run(args), 0) << m_err;
    EXPECT_TRUE(Messages(m_err).empty()) << m_err;
    EXPECT_EQ((m_err + m_out).find(kPassword), std::string::npos) << "no password in any output";

    const std::string text = ReadAll(out);
    EXPECT_NE(text.find("<!DOCTYPE NativeMap ["), std::string::npos) << "with its document type";
    bool bParsed = false, bValid = false;
    utilsprior::DOM_Document written =
        utilsprior::ZTDOMDocBase::GetDOMDocumentFromFileWithSilentValidation(out.c_str(), bParsed, bValid);
    ASSERT_TRUE(bParsed);
    EXPECT_TRUE(bValid);
    const std::string golden = ReadAll(CONVERT_FIXTURE_DIR "OrderToInvoice.xml");
    utilsprior::DOM_Document expected = utilsprior::ZTDOMDocBase::GetDOMDocumentFromBuffer(
        reinterpret_cast<const unsigned char*>(golden.data()), static_cast<int>(golden.size()), false);
    ASSERT_TRUE(expected);
    // The header's times are the run's own; the document type read back
    // gives every node its default UserModified="No". The archive keeps no
    // cardinality (the server's definitions give it, and the simulated
    // server has none of these): read back, a business object attribute is
    // a single one.
    auto comparable = [](std::string form, bool bGolden) {
        std::string out;
        std::istringstream lines(form);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("/Header/CreateTime") != std::string::npos ||
                line.find("/Header/ModifyTime") != std::string::npos)
                continue;
            const std::string defaulted = " UserModified=\"No\"";
            if (size_t at = line.find(defaulted); !bGolden && at != std::string::npos)
                line.erase(at, defaulted.size());
            const std::string multiple = "TypeBOMultiple";
            if (size_t at = line.find(multiple); bGolden && at != std::string::npos)
                line.replace(at, multiple.size(), "TypeBOSingle");
            out += line + "\n";
        }
        return out;
    };
    ExpectSameLines(comparable(Canonical(written.get()), false), comparable(Canonical(expected.get()), true));
}

TEST_F(ClassicProgram, AMapFileOpensOnAFreshNativeMapAndItsDanglingLinkIsTold)
{
    // A map whose one link names an attribute the map does not have.
    mapwrightclassic::CNativeMapModel map;
    map.m_strName = "FileMap";
    auto* in = map.AddWindow("In", mapwrightclassic::SlotSource, 0, 0, nullptr)->m_pDef;
    auto* outDef = map.AddWindow("Out", mapwrightclassic::SlotDestination, 300, 0, nullptr)->m_pDef;
    auto* src = new mapwrightclassic::CObjMapBODefAttr("Src1", "String", in);
    src->m_strCardinality = "1";
    in->AddAttr(src);
    auto* dst = new mapwrightclassic::CObjMapBODefAttr("Dst1", "String", outDef);
    dst->m_strCardinality = "1";
    outDef->AddAttr(dst);
    map.AddLink(src, dst);
    std::vector<BYTE> bytes = map.ToBytes(3);
    std::string text(bytes.begin(), bytes.end());
    for (size_t at = text.find("ObjIn.Src1"); at != std::string::npos; at = text.find("ObjIn.Src1", at))
        text.replace(at, 10, "ObjIn.Src9");
    const std::string file = m_folder.Path() + "/FileMap.ztm";
    std::ofstream(file, std::ios::binary) << text;

    std::vector<std::string> args = Logon();
    args.push_back("-x" + m_folder.Path() + "/file.xml");
    args.push_back("-f" + file);
    ASSERT_EQ(Run(args), 0) << m_err;
    EXPECT_EQ(simharness::callCount("IcreateEmptyNativeMapDefinition"), 1);
    const CORBA::Any nameArg = simharness::lastArgument("IcreateEmptyNativeMapDefinition", 0);
    const CORBA::Any versionArg = simharness::lastArgument("IcreateEmptyNativeMapDefinition", 1);
    const char* name = nullptr;
    const char* version = nullptr;
    ASSERT_TRUE((nameArg >>= name) && (versionArg >>= version));
    EXPECT_STREQ(name, "FileMap");
    EXPECT_STREQ(version, "1.9.9");
    const std::vector<std::string> said = Messages(m_err);
    ASSERT_EQ(said.size(), 1u) << m_err;
    EXPECT_NE(said[0].find("ObjIn.Src9"), std::string::npos) << said[0];
    EXPECT_FALSE(ReadAll(m_folder.Path() + "/file.xml").empty());
}

TEST_F(ClassicProgram, EachFailureEndsAtOnceWithOneLineAndNothingWritten)
{
    StoreMap("Newer", SampleBytes(), "2.0.0");
    // Two destination windows numbered 0 and 2: the check finds the gap.
    mapwrightclassic::CNativeMapModel gap;
    mapsamples::BuildOrderMap(gap);
    gap.AddWindow("Extra", mapwrightclassic::SlotDestination, 700, 10, nullptr)->m_pDef->m_nNumber = 2;
    const std::vector<BYTE> gapBytes = gap.ToBytes(3);
    StoreMap("Gap", std::string(gapBytes.begin(), gapBytes.end()));
    std::string later = SampleBytes();
    later[0] = 4; // schema 4
    const std::string laterFile = m_folder.Path() + "/Later.ztm";
    std::ofstream(laterFile, std::ios::binary) << later;

    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string password;
    };
    const std::string out = m_folder.Path() + "/failed.xml";
    std::vector<std::string> base = Logon();
    auto with = [&](std::vector<std::string> extra, bool bLogon = true) {
        std::vector<std::string> args = bLogon ? base : std::vector<std::string>{};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    const Case cases[] = {
        {"a map of the XML map document's time", with({"-x" + out, "-mNewer"}), kPassword},
        {"a wrong password", with({"-x" + out, "-mGap"}), "wrong"},
        {"no -s", with({"-uadmin", "-q", "-h", "-x" + out, "-mGap"}, false), kPassword},
        {"a failed check", with({"-x" + out, "-mGap"}), kPassword},
        {"a schema-4 file", with({"-x" + out, "-f" + laterFile}), kPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(out.c_str());
        const int code = Run(c.args, c.password);
        EXPECT_GT(code, 0) << m_err;
        EXPECT_LT(m_seconds, 20);
        EXPECT_EQ(Messages(m_err).size(), 1u) << m_err;
        EXPECT_TRUE(ReadAll(out).empty()) << "nothing written";
        EXPECT_EQ((m_err + m_out).find(kPassword), std::string::npos);
    }
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new simharness::SimEnvironment(kServer));
    return RUN_ALL_TESTS();
}

// A person's run, offscreen through the real windows and the suite's test
// fixture: the program starts logged off and logs on through its log-on
// dialog (the fields filled, OK pressed); the open-map dialog lists the
// server's maps with their versions; Customer and Order dragged from the
// server's tree onto the canvas's halves become a source and a destination
// window; a Ctrl-drag of Customer.Name onto Order.CustomerName gives
// "=ObjCustomer.Name", the translator's code and one flow; an Alt-drag
// opens the split dialog; a conversion (String onto Integer) answered No
// leaves the destination without an operation; deleting the flow asks
// twice (the flows, then the mapping, kept by the default No); the check
// of the mapping actions says its message in the output pane.
TEST_F(ClassicProgram, APersonsRunThroughTheRealWindows)
{
    SaveBusObjs();
    StoreMap("OrderToInvoice", SampleBytes());
    ProgramRun run;
    StartLoggedOn(run, "person");
    if (HasFatalFailure())
        return;

    // The open-map dialog: names and versions.
    ASSERT_TRUE(run.Send("command 32775"));
    ASSERT_TRUE(run.WaitForAnswer("modal", "modal", "Open Map", kLimit));
    std::vector<std::string> maps;
    ASSERT_TRUE(run.Ask("dlgitems 1401", "dlgitem", &maps));
    EXPECT_NE(std::find(maps.begin(), maps.end(), "OrderToInvoice  2.0.0"), maps.end()) << maps.size();
    EXPECT_EQ(run.Answer("dlgpress 2", "dlgpress"), "1");
    ASSERT_TRUE(run.WaitForWholeLine("done\tcommand 32775", kLimit));

    // The business objects from the server's tree onto the halves.
    EXPECT_EQ(run.Answer("dropbo Customer left", "dropbo"), "1");
    EXPECT_EQ(run.Answer("dropbo Order right", "dropbo"), "1");
    std::vector<std::string> windows;
    ASSERT_TRUE(run.Ask("windows", "window", &windows));
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].rfind("0\tCustomer (", 0), 0u) << windows[0];
    EXPECT_NE(windows[0].find(":ObjCustomer)\tsource"), std::string::npos) << windows[0];
    EXPECT_EQ(windows[1].rfind("1\tOrder (", 0), 0u) << windows[1];
    EXPECT_NE(windows[1].find(":ObjOrder)\tdestination"), std::string::npos) << windows[1];

    // Ctrl copies through the translator.
    EXPECT_EQ(run.Answer("droprow ctrl 0 ObjCustomer.Name 1 ObjOrder.CustomerName", "droprow"), "1");
    EXPECT_EQ(run.Answer("row 1 ObjOrder.CustomerName", "row"),
              "=ObjCustomer.Name\tObjOrder.set(\"CustomerName\", ObjCustomer.getString(\"Name\"));");
    EXPECT_EQ(run.Answer("flows", "flows"), "1");

    // Alt opens the split dialog; Cancel leaves the attribute.
    ASSERT_TRUE(run.Send("droprow alt 0 ObjCustomer.Name 1 ObjOrder.OrderId"));
    ASSERT_TRUE(run.WaitForAnswer("modal", "modal", "Split", kLimit));
    EXPECT_EQ(run.Answer("dlgpress 2", "dlgpress"), "1");
    ASSERT_TRUE(run.WaitForWholeLine("droprow\t0", kLimit));
    EXPECT_EQ(run.Answer("row 1 ObjOrder.OrderId", "row"), "\t");

    // An Integer onto a String may lose data: the question answered No
    // leaves no operation and no flow; a String onto an Integer cannot be
    // converted at all: its message, nothing either.
    const auto boxesSince = [&run](size_t nFrom) {
        const std::vector<std::string> lines = run.Lines();
        return OfKind(
            std::vector<std::string>(lines.begin() + static_cast<long>(std::min(nFrom, lines.size())), lines.end()),
            "box");
    };
    struct Conversion {
        const char* from;
        const char* to;
        UINT message;
    } conversions[] = {{"ObjCustomer.CustomerId", "ObjOrder.OrderId", mapwrightclassic::kIdsMayLoseData},
                       {"ObjCustomer.Name", "ObjOrder.Quantity", mapwrightclassic::kIdsCannotConvert}};
    for (const Conversion& c : conversions) {
        ASSERT_TRUE(run.Ask("answers 7"));
        const size_t from = run.LineCount();
        EXPECT_EQ(run.Answer(std::string("droprow ctrl 0 ") + c.from + " 1 " + c.to, "droprow"), "0") << c.to;
        EXPECT_EQ(boxesSince(from), std::vector<std::string>{mapwrightclassic::MessageText(c.message)}) << c.to;
        EXPECT_EQ(run.Answer(std::string("row 1 ") + c.to, "row"), "\t") << c.to;
        EXPECT_EQ(run.Answer("flows", "flows"), "1") << c.to;
    }

    // Deleting the flow asks twice; the default No keeps the mapping.
    ASSERT_EQ(run.Answer("clickflow 0", "clickflow"), "1") << "a click selects the flow";
    const size_t from = run.LineCount();
    ASSERT_TRUE(run.Ask("command 32802"));
    const std::vector<std::string> asked = boxesSince(from);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[1].find("ObjOrder.CustomerName"), std::string::npos) << asked[1];
    EXPECT_EQ(run.Answer("flows", "flows"), "0");
    EXPECT_EQ(run.Answer("row 1 ObjOrder.CustomerName", "row").rfind("=ObjCustomer.Name\t", 0), 0u);

    // The check's message in the output pane.
    ASSERT_TRUE(run.Ask("command 32801"));
    std::vector<std::string> output;
    ASSERT_TRUE(run.Ask("output", "output", &output));
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(output.back(), mapwrightclassic::MessageText(mapwrightclassic::kIdsCheckPassed));

    ASSERT_TRUE(run.Send("close"));
    EXPECT_EQ(run.WaitForExitCode(kLimit), 0) << run.Stderr();
    EXPECT_EQ((run.Text() + run.Stderr() + run.Stdout()).find(kPassword), std::string::npos)
        << "no password in the log or any output";
}

// The key map comes from the profile the program reads at its start: with
// the copy key moved to Shift and the split key to Ctrl, a Shift-drag
// copies, a Ctrl-drag opens the split dialog, and Alt, which no entry
// names now, drops nothing.
TEST_F(ClassicProgram, APersonsDragsTakeTheKeyMapOfTheProfile)
{
    SaveBusObjs();
    const std::string prefs = std::string(mapwrightclassic::CClassicPreferences::kProfileKey) + "\\Preferences";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, prefs.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The key states of Shift and Ctrl (MK_SHIFT, MK_CONTROL).
    constexpr DWORD kShift = 0x0004, kControl = 0x0008;
    for (auto [name, value] : {std::pair<const char*, DWORD>{"CopyJoinKey", kShift}, {"SplitKey", kControl}})
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);

    ProgramRun run;
    StartLoggedOn(run, "keys");
    RegDeleteTreeA(HKEY_CURRENT_USER, mapwrightclassic::CClassicPreferences::kProfileKey);
    if (HasFatalFailure())
        return;
    EXPECT_EQ(run.Answer("dropbo Customer left", "dropbo"), "1");
    EXPECT_EQ(run.Answer("dropbo Order right", "dropbo"), "1");

    EXPECT_EQ(run.Answer("droprow shift 0 ObjCustomer.Name 1 ObjOrder.CustomerName", "droprow"), "1");
    EXPECT_EQ(run.Answer("row 1 ObjOrder.CustomerName", "row").rfind("=ObjCustomer.Name\t", 0), 0u);
    ASSERT_TRUE(run.Send("droprow ctrl 0 ObjCustomer.Name 1 ObjOrder.OrderId"));
    ASSERT_TRUE(run.WaitForAnswer("modal", "modal", "Split", kLimit)) << "Ctrl splits now";
    EXPECT_EQ(run.Answer("dlgpress 2", "dlgpress"), "1");
    ASSERT_TRUE(run.WaitForWholeLine("droprow\t0", kLimit));
    EXPECT_EQ(run.Answer("droprow alt 0 ObjCustomer.Name 1 ObjOrder.OrderId", "droprow"), "0");
    EXPECT_EQ(run.Answer("modal", "modal"), "none");
    EXPECT_EQ(run.Answer("flows", "flows"), "1");

    ASSERT_TRUE(run.Send("close"));
    EXPECT_EQ(run.WaitForExitCode(kLimit), 0) << run.Stderr();
    RegDeleteTreeA(HKEY_CURRENT_USER, mapwrightclassic::CClassicPreferences::kProfileKey);
}
