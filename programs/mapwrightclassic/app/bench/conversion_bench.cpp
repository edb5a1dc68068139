// The headless conversion of a 2,000-operation native map, from the start
// of the process to its end ("mapwrightclassic -s -u --password-fd -h -q -x
// -m" against the simulated server on 127.0.0.1), beside a bare baseline in
// this process: reading the same client data into the model and writing an
// XML document of as many elements with bare xerces-c.
#include "simharness.h"

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <idlorb/orb.h>
#include <testsupport/programdriver.h>
#include <testsupport/standinconsole.h>

#include <IdlStubs.hh>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

using namespace mapwrightclassic;

namespace {

constexpr const char* kServer = "Sandbox";
constexpr const char* kUser = "admin";
constexpr const char* kPassword = "Bench-Cl4ssic";
constexpr int kOperations = 2000;
constexpr int kPasswordFd = 3;

std::string g_folder;
int g_elements = 0; // of the document the program writes

// One source and one destination slot of 2,000 attributes, each destination
// attribute a generated copy of its source, with the links.
std::vector<BYTE> MapBytes()
{
    CNativeMapModel map;
    map.m_strName = "Large";
    CObjMapBODef* in = map.AddWindow("In", SlotSource, 0, 0, nullptr)->m_pDef;
    CObjMapBODef* out = map.AddWindow("Out", SlotDestination, 300, 0, nullptr)->m_pDef;
    for (int i = 0; i < kOperations; ++i) {
        const std::string name = "Attribute" + std::to_string(i);
        auto* a = new CObjMapBODefAttr(name.c_str(), "String", in);
        a->m_strCardinality = "1";
        in->AddAttr(a);
        auto* b = new CObjMapBODefAttr(name.c_str(), "String", out);
        b->m_strCardinality = "1";
        out->AddAttr(b);
        b->SetActionText(("=ObjIn." + name).c_str());
        b->SetCode(("ObjOut.set(\"" + name + "\", ObjIn.getString(\"" + name + "\"));").c_str());
        b->m_bGenerated = 1;
        b->SetOperation(OpCopy, nullptr, nullptr, nullptr, -1);
        b->AddMetaAttr(a, "", "");
        map.AddLink(a, b);
    }
    return map.ToBytes();
}

const std::vector<BYTE>& Bytes()
{
    static const std::vector<BYTE> bytes = MapBytes();
    return bytes;
}

void StoreMap()
{
    IdlStubs::IEngine_var engine = idlorb::bindEngine(kServer, false);
    IdlStubs::IReposSession_var session = engine->IgetRepositorySession(kUser, kPassword);
    IdlStubs::IReposNativeMapDefinition_var def = session->IcreateEmptyNativeMapDefinition("Large", "2.0.0");
    def->IsetStructureVersion("1.0.0");
    IdlStubs::IModelDLMMethod_var model = def->IcreateEmptyModelDLMMethod("Large_map");
    IdlStubs::IByteArray data;
    data.length(static_cast<CORBA::ULong>(Bytes().size()));
    for (CORBA::ULong i = 0; i < data.length(); ++i)
        data[i] = Bytes()[i];
    model->IsetClientData(-1, data);
}

// The build's program folder: ctest names it; scripts/bench.sh runs the
// benchmarks in it.
std::string BinFolder()
{
    const char* pszBin = std::getenv("SUITE_TEST_BIN");
    return pszBin != nullptr ? pszBin : ".";
}

int RunConversion(const std::string& out)
{
    testsupport::ProgramOptions options;
    options.program = BinFolder() + "/mapwrightclassic";
    options.args = {std::string("-s") + kServer,
                    std::string("-u") + kUser,
                    "--password-fd",
                    std::to_string(kPasswordFd),
                    "-h",
                    "-q",
                    "-x" + out,
                    "-mLarge"};
    options.bFixtureEnv = false;
    options.logPath = g_folder + "/log";
    options.outPath = g_folder + "/run.out";
    options.env = {
        "XDG_RUNTIME_DIR=" + g_folder, "QT_QPA_PLATFORM=offscreen", "HOME=" + std::string(std::getenv("HOME")),
        "XDG_CONFIG_HOME=" + std::string(std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : ""),
        "SUITE_TEST_BIN=" + BinFolder()};
    // The allocator's state scripts/bench.sh sets for every process of a
    // round (the baseline runs in this process under it) reaches the program
    // too: its environment is built here rather than inherited.
    if (const char* pszTunables = std::getenv("GLIBC_TUNABLES"))
        options.env.push_back("GLIBC_TUNABLES=" + std::string(pszTunables));
    options.inputs = {{kPasswordFd, std::string(kPassword) + "\n"}};
    options.commandFd = -1;
    testsupport::ProgramRun run;
    if (!run.Start(options))
        return -2;
    // The end is watched for here to the millisecond, the process left for
    // the driver to collect: the driver's own wait looks every 20 ms, which
    // the timing would count as the program's.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(run.Pid()), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return run.WaitForExitCode(std::chrono::seconds(120));
}

// Elements of the written document (its start tags).
int CountElements(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return 0;
    int n = 0, previous = 0;
    for (int c; (c = std::fgetc(f)) != EOF; previous = c)
        if (previous == '<' && c != '/' && c != '!' && c != '?')
            ++n;
    std::fclose(f);
    return n;
}

void BM_HeadlessConversion(benchmark::State& state)
{
    const std::string out = g_folder + "/large.xml";
    for (auto _ : state) {
        const int code = RunConversion(out);
        if (code != 0) {
            state.SkipWithError(("the conversion ended with " + std::to_string(code)).c_str());
            break;
        }
    }
    g_elements = CountElements(out);
    state.counters["elements"] = g_elements;
}
BENCHMARK(BM_HeadlessConversion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The bare baseline: the client data read into the model, and a document of
// as many elements (the converter's shape: one operation element of eight
// children per attribute) built and written with xerces-c alone.
void BM_BareReadAndWrite(benchmark::State& state)
{
    using namespace xercesc;
    XMLPlatformUtils::Initialize();
    const int elements = g_elements > 0 ? g_elements : 20 * kOperations;
    const std::string out = g_folder + "/bare.xml";
    for (auto _ : state) {
        CNativeMapModel map;
        if (!map.FromBytes(Bytes().data(), Bytes().size(), nullptr).ok) {
            state.SkipWithError("the map was refused");
            break;
        }
        DOMImplementation* impl = DOMImplementationRegistry::getDOMImplementation(u"LS");
        DOMDocument* doc = impl->createDocument(nullptr, u"NativeMap", nullptr);
        DOMElement* ops = doc->createElement(u"GUIOperations");
        doc->getDocumentElement()->appendChild(ops);
        for (int made = 2; made < elements;) {
            DOMElement* op = doc->createElement(u"OpCopy");
            ops->appendChild(op);
            op->setAttribute(u"UniqIDRef", u"_0");
            ++made;
            for (int k = 0; k < 7 && made < elements; ++k, ++made) {
                DOMElement* child = doc->createElement(u"Path");
                child->appendChild(doc->createTextNode(u"ObjOut.Attribute"));
                op->appendChild(child);
            }
        }
        DOMLSSerializer* writer = impl->createLSSerializer();
        DOMLSOutput* output = impl->createLSOutput();
        const std::u16string path(out.begin(), out.end());
        LocalFileFormatTarget target(path.c_str());
        output->setByteStream(&target);
        writer->write(doc, output);
        output->release();
        writer->release();
        doc->release();
    }
    XMLPlatformUtils::Terminate();
}
BENCHMARK(BM_BareReadAndWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    char folder[] = "/tmp/mwcbench-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    g_folder = folder;
    simharness::SimServers& servers = simharness::servers();
    try {
        servers.start(kServer);
        servers.control()->setAccount(kUser, kPassword);
        if (!testsupport::SetOrbText("NameService", servers.nameService()))
            throw std::runtime_error("the ORB settings could not be written");
        StoreMap();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "MapwrightclassicConversionBench: %s\n", e.what());
        servers.stop();
        return 1;
    } catch (const CORBA::Exception& e) {
        std::fprintf(stderr, "MapwrightclassicConversionBench: %s\n", e._name());
        servers.stop();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    servers.stop();
    std::system(("rm -rf '" + g_folder + "'").c_str());
    return 0;
}
