// Reading and writing a 5,000-block activity (XML to objects and back to
// XML) beside bare xerces-c parsing and serialising the same bytes. The
// ratio of the two is the cost of the model.
#include <blockwright/activitymodelhost.h>
#include <blockwright/cactivitygraph.h>
#include <blockwright/cactivityobjimporter.h>
#include <blockwright/cobjcodeunit.h>

#include <utils/ztxmlparser.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace blockwright;

// Knows every block path and gives each the same three parameters, so the Math/Add calls in the
// generated text need no real function library.
class BenchHost : public CActivityModelHost {
public:
    bool HasFuncBlock(const CString&) const override { return true; }
    CString GetFuncBlockDisplayName(const CString& strPath) const override { return strPath; }
    bool GetFuncBlockParams(const CString&, std::vector<FuncParamInfo>& params) const override
    {
        // The names must match the with-param names MakeActivity writes (a, b, result), and its
        // Integer type is among the types listed here.
        params = {{"a", "Integer|Float", true, true, false, 0},
                  {"b", "Integer|Float", true, true, false, 0},
                  {"result", "Integer", false, true, false, 0}};
        return true;
    }
};

// A chain of adders, each fed by the previous one's result and a constant,
// with a note every hundred blocks.
std::string MakeActivity(int nBlocks)
{
    // The root takes id _1, which is why the counter below starts at 2.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<snp:codeUnit "
                       "xmlns:snp=\"urn:blockwright:codeunit\" snp:id=\"_1\" snp:label=\"Bench\" snp:desc=\"\">\n";
    // One counter feeds every element, so ids stay unique. Block 0 uses _2 for its constant, _3
    // for the call, _4 and _5 for its inputs, _6 for its result and _7 for the note; block 1 then
    // starts at _8 and its "a" refers to _6.
    int nId = 2;
    std::string previous;
    for (int i = 0; i < nBlocks; ++i) {
        const std::string y = std::to_string(10 + i * 50);
        const std::string constant = "_" + std::to_string(nId++);
        text += "<snp:constant snp:id=\"" + constant + "\" snp:type=\"Integer\" snp:x=\"10\" snp:y=\"" + y +
                "\" snp:width=\"40\" snp:height=\"20\"><snp:value>" + std::to_string(i) +
                "</snp:value></snp:constant>\n";
        const std::string block = "_" + std::to_string(nId++);
        text += "<snp:call-template snp:id=\"" + block +
                "\" snp:type=\"Math/Add\" snp:isError=\"false\" snp:x=\"100\" snp:y=\"" + y +
                "\" snp:width=\"60\" snp:height=\"40\">";
        // The first block has no predecessor, so its "a" is written without a ref-var.
        text += "<snp:with-param snp:id=\"_" + std::to_string(nId++) + "\" snp:name=\"a\" snp:type=\"Integer\"" +
                (previous.empty() ? std::string() : " snp:ref-var=\"" + previous + "\"") + "/>";
        text += "<snp:with-param snp:id=\"_" + std::to_string(nId++) +
                "\" snp:name=\"b\" snp:type=\"Integer\" snp:ref-var=\"" + constant + "\"/>";
        // Overwritten only after "a" has used the old value; moving this up would link a block to
        // its own result.
        previous = "_" + std::to_string(nId++);
        text += "<snp:with-param snp:id=\"" + previous + "\" snp:name=\"result\" snp:type=\"Integer\"/>";
        text += "</snp:call-template>\n";
        // Block 0 counts too: 5,000 blocks give 50 notes, Step 0 to Step 4900.
        if (i % 100 == 0)
            text += "<snp:sticky snp:id=\"_" + std::to_string(nId++) + "\" snp:name=\"comment\" snp:content=\"Step " +
                    std::to_string(i) + "\" snp:x=\"300\" snp:y=\"" + y + "\" snp:width=\"80\" snp:height=\"20\"/>\n";
    }
    return text + "</snp:codeUnit>\n";
}

const std::string& Activity()
{
    // Built once, on the first call, so both benchmarks work on identical bytes and the reference
    // stays valid between runs.
    static const std::string text = MakeActivity(5000);
    return text;
}

void BM_ImportAndWrite(benchmark::State& state)
{
    // Static because its address is handed over below, and the benchmark library may call this
    // function several times.
    static BenchHost host;
    SetActivityModelHost(&host);
    // Converted before the loop, so the copy into a CString is not timed.
    const CString strText(Activity().c_str());
    for (auto _ : state) {
        // A fresh graph each round keeps objects from piling up; building and destroying it are
        // part of the measured time.
        CActivityGraph graph;
        CActivityObjImporter importer(graph);
        CObjCodeUnit* pRoot = importer.ImportText(strText);
        CString strSaved;
        // The null test comes first, so a failed import is never passed on to the save.
        if (pRoot == nullptr || !graph.SaveCodeUnit(pRoot, strSaved, false))
            state.SkipWithError("import or save failed");
        benchmark::DoNotOptimize(strSaved.GetLength());
    }
    // Counts the input bytes only, as the Xerces benchmark does, which makes the two throughputs
    // directly comparable.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Activity().size()));
}
BENCHMARK(BM_ImportAndWrite)->Unit(benchmark::kMillisecond);

void BM_BareXercesParseAndSerialise(benchmark::State& state)
{
    using namespace xercesc;
    // Stays ahead of the registry and parser calls, since Xerces must be initialised before use.
    ZTXmlPlatform::HoldForProcess();
    static const XMLCh core[] = {chLatin_C, chLatin_o, chLatin_r, chLatin_e, chNull};
    DOMImplementation* pImpl = DOMImplementationRegistry::getDOMImplementation(core);
    for (auto _ : state) {
        XercesDOMParser parser;
        // Off by default in Xerces; the snp: prefixes are resolved only with it on.
        parser.setDoNamespaces(true);
        // The source reads the static text in place without copying or owning it.
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(Activity().data()), Activity().size(), "bench");
        parser.parse(source);
        DOMLSSerializer* pWriter = static_cast<DOMImplementationLS*>(pImpl)->createLSSerializer();
        // The document belongs to the parser and lives until the end of the round, while the
        // returned string and the serializer are the caller's to release.
        XMLCh* pText = pWriter->writeToString(parser.getDocument());
        benchmark::DoNotOptimize(pText);
        XMLString::release(&pText);
        pWriter->release();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Activity().size()));
}
BENCHMARK(BM_BareXercesParseAndSerialise)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
