// Converting a template of 20 diagrams with 500 components in all (each a
// chain of a start, eleven actions and an end with its twelve transitions,
// kept in the current form) into the earlier XML template document with its
// side files, saved and read back validating, vs reading the same client
// data and writing an XML document of the same number of elements with bare
// xerces-c. Both in process; the conversion on a source that hands out the
// stored bytes as the server would.
#include <flowconvertdata/clientdata.h>
#include <flowconvertmodel/cscneditmodel.h>
#include <flowconvertrun/cconversionrun.h>
#include <flowconvertrun/itemplatesource.h>
#include <utilsprior/ztdomdocbase.h>

#include <afx/msgbox.h>

#include <QApplication>

#include <benchmark/benchmark.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace flowconvert;

// Measures a whole conversion run in process against a plain read and write of the same amount of
// data. DiagramText makes the text of one diagram, and CBenchSource turns twenty of these into
// stored bytes once, then hands them to the run in the server's place. Both benchmarks build such
// a source before their timed loop. The second one also does a single untimed conversion, counts
// the elements of the document it left, and writes that many with xerces-c. The main function has
// to set up Qt, the message box handler and the XML library before either of them runs.
constexpr int kDiagrams = 20;
constexpr int kActions = 11;

// The diagram's IDs start at a hundred times its number, so no two diagrams share one. Diagram 3
// has its start at 301, its actions at 302 to 312, its end at 313 and its links at 350 to 361.
std::string DiagramText(int nDiagram)
{
    std::ostringstream text;
    const int nBase = nDiagram * 100;
    text << "#CStartSymbol\n*InstID:" << nBase + 1 << "\n*Label:Start " << nDiagram << "\n*Rect:(100,20),(0,0)\n";
    for (int i = 0; i < kActions; ++i)
        text << "#CActivitySymbol\n*InstID:" << nBase + 2 + i << "\n*Label:Step " << i << "\n*Desc:does step " << i
             << "\n*Rect:(70," << 100 + 80 * i << "),(0,0)\n*CodeFragment:step" << i << "();\n";
    text << "#CEndSuccessSymbol\n*InstID:" << nBase + 2 + kActions << "\n*Label:Done\n*Rect:(100,"
         << 100 + 80 * kActions << "),(0,0)\n";
    // Runs to kActions inclusive, one link more than there are actions. Link i joins node i + 1 to
    // node i + 2 above the base: link 0 goes from the start to the first action, link 11 from the
    // last action to the end.
    for (int i = 0; i <= kActions; ++i)
        text << "#CCtrlFloLink\n*InstID:" << nBase + 50 + i << "\n*Label:\n*Desc:\n*Connection:(" << nBase + 1 + i
             << "," << (i == 0 ? 0 : 1) << ")->(" << nBase + 2 + i
             << ",0)\n*Vertices:2:(0,0)-(0,0)\n*Type:Transition:x > " << i << "\n";
    return text.str();
}

class CBenchSource : public ITemplateSource {
public:
    // Encoding the diagrams happens here, so its cost stays outside the timed loops.
    CBenchSource()
    {
        for (int d = 0; d < kDiagrams; ++d) {
            CScnEditModel model;
            std::istringstream in(DiagramText(d));
            model.ReadText(in);
            model.SetDiagramPages(true);
            m_stored.push_back(WriteCurrentForm(model));
            SourceScenario scenario;
            scenario.strName.Format("Scenario%02d", d);
            scenario.main.data.strScenario = scenario.main.data.strPath = scenario.main.data.strName = scenario.strName;
            scenario.main.data.nUID = -1;
            // Not a real address but the index plus one, so that the first diagram's handle is 1
            // and not null. ReadClientData takes the one off again.
            scenario.main.pHandle = reinterpret_cast<void*>(static_cast<intptr_t>(d + 1));
            m_scenarios.push_back(scenario);
        }
    }
    bool Connect(const CString&, const CString&, const CString&) override { return true; }
    bool LoadTemplate(const CString&) override { return true; }
    bool ReadTemplate(TemplateData& data) override
    {
        data.strName = "Bench";
        data.strTransactionLevel = "None";
        return true;
    }
    bool ReadScenarios(std::vector<SourceScenario>& scenarios) override
    {
        scenarios = m_scenarios;
        return true;
    }
    // The handle must be one the constructor gave out, since it becomes the index into m_stored.
    // The bytes are copied, so a caller may change its block without touching the next iteration's
    // input.
    ClientData ReadClientData(const SourceDiagram& diagram, std::vector<BYTE>& data) override
    {
        data = m_stored[static_cast<size_t>(reinterpret_cast<intptr_t>(diagram.pHandle) - 1)];
        return hasData;
    }
    // Accepts the block and drops it. Neither benchmark sets the switches that make the run store
    // or compile.
    bool StoreClientData(const SourceDiagram&, const std::vector<BYTE>&) override { return true; }
    bool Compile(std::vector<CString>&) override { return true; }
    void Disconnect() override {}

    std::vector<std::vector<BYTE>> m_stored;
    std::vector<SourceScenario> m_scenarios;
};

// Makes a fresh folder at each call. mkdtemp writes the final name over the X's in place, which is
// why the pattern is a modifiable string; when it fails, the files go straight to /tmp.
std::string Folder()
{
    const char* pszTmp = std::getenv("TMPDIR");
    std::string pattern = std::string(pszTmp != nullptr ? pszTmp : "/tmp") + "/flowconvert-bench-XXXXXX";
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string("/tmp");
}

// Counts each "<" that doesn't begin an end tag, from the root element on, so the declaration and
// document type before it don't count. "<CollabTemplate><A/></CollabTemplate>" gives 2; a file
// that can't be read gives 0.
int CountElements(const std::string& path)
{
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t nBody = text.find("<CollabTemplate");
    int n = 0;
    for (size_t at = text.find('<', nBody); at != std::string::npos; at = text.find('<', at + 1))
        n += text[at + 1] != '/' ? 1 : 0;
    return n;
}

void BM_ConvertTemplate(benchmark::State& state)
{
    CBenchSource source;
    CCommandLineInfoCustom info;
    info.m_strServer = "Bench";
    info.m_strFileName = "Bench";
    info.m_bNoPrompt = true;
    const std::string folder = Folder();
    info.m_strXmlPath = (folder + "/Bench.xml").c_str();
    for (auto _ : state) {
        // The converter's path may point nowhere: the source hands out the current form, which
        // OpenDiagram reads without the converter.
        CConversionRun run(info, source, "/nonexistent");
        if (!run.Run())
            state.SkipWithError("the conversion failed");
    }
    // Each iteration writes the same path, so this counts the document of the last one.
    state.counters["elements"] = CountElements(folder + "/Bench.xml");
}
BENCHMARK(BM_ConvertTemplate)->Unit(benchmark::kMillisecond);

// The same client data read (every byte touched) and a document of as many
// elements written with bare xerces-c.
void BM_BareXercesSameSize(benchmark::State& state)
{
    CBenchSource source;
    CCommandLineInfoCustom info;
    info.m_strServer = info.m_strFileName = "Bench";
    const std::string folder = Folder();
    info.m_strXmlPath = (folder + "/Bench.xml").c_str();
    {
        // Run outside the timing, only for the document whose elements are counted next.
        CConversionRun run(info, source, "/nonexistent");
        run.Run();
    }
    const int nElements = CountElements(folder + "/Bench.xml");
    const std::string out = folder + "/bare.xml";
    using namespace xercesc;
    // Transcoded once before the loop; the strings belong to this function and are released after
    // it.
    XMLCh* pszCore = XMLString::transcode("Core");
    XMLCh* pszRoot = XMLString::transcode("Root");
    XMLCh* pszItem = XMLString::transcode("Item");
    XMLCh* pszName = XMLString::transcode("Name");
    XMLCh* pszOut = XMLString::transcode(out.c_str());
    DOMImplementation* pImpl = DOMImplementationRegistry::getDOMImplementation(pszCore);
    for (auto _ : state) {
        unsigned long nSum = 0;
        for (int d = 0; d < kDiagrams; ++d) {
            std::vector<BYTE> data;
            source.ReadClientData(source.m_scenarios[static_cast<size_t>(d)].main, data);
            for (BYTE b : data)
                nSum += b;
        }
        // Keeps the compiler from dropping the sum, and the reading with it.
        benchmark::DoNotOptimize(nSum);
        DOMDocument* pDoc = pImpl->createDocument(nullptr, pszRoot, nullptr);
        DOMElement* pRoot = pDoc->getDocumentElement();
        // Starts at 1 because the root is already one element: for a count of 5 it adds four
        // items.
        for (int i = 1; i < nElements; ++i) {
            DOMElement* pItem = pDoc->createElement(pszItem);
            pItem->setAttribute(pszName, pszItem);
            pRoot->appendChild(pItem);
        }
        DOMLSSerializer* pWriter = pImpl->createLSSerializer();
        DOMLSOutput* pOutput = pImpl->createLSOutput();
        // Lives for one iteration, so that opening and closing the file are part of the measured
        // time.
        LocalFileFormatTarget target(pszOut);
        pOutput->setByteStream(&target);
        pWriter->write(pDoc, pOutput);
        pOutput->release();
        pWriter->release();
        pDoc->release();
    }
    state.counters["elements"] = nElements;
    for (XMLCh* p : {pszCore, pszRoot, pszItem, pszName, pszOut})
        XMLString::release(&p);
}
BENCHMARK(BM_BareXercesSameSize)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 leaves a platform already chosen in the environment alone. This must
    // come before QApplication, which reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Answers every box with its default, so that none waits for a user in the middle of a
    // measurement.
    AfxSetMessageBoxHandler([](const MessageBoxRequest& r) { return AfxGetDefaultMessageBoxAnswer(r.type); });
    // Must come before the benchmarks, which use xerces-c at once; TermXML follows only when they
    // are done.
    utilsprior::InitXML();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    utilsprior::TermXML();
    return 0;
}
