// Loading and saving a generated connector configuration of 2,000
// properties through the configuration document, against bare xerces-c
// parsing and serialising the same bytes. Both sides read the file and
// write a file; the ratio of the two times is what docs/measurements.md reports.
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>

#include <afx/msgbox.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

using srvlink2::CRZConnectorXML;

// The document with a stand-in cipher (the text reversed): the encryption
// services live in another process and are not what is measured here.
class BenchDoc : public CRZConnectorXML {
public:
    BenchDoc() : CRZConnectorXML("", "", srvlink2::HBX_BROKER, 0x02) {}

protected:
    // Reverses the bytes of the text, so "abc" becomes "cba". The work is done on a copy, so the
    // result may be the same string as the input. It reports success for whatever it is given.
    bool EncryptValue(const CString& strClear, CString& strResult) override
    {
        std::string text = strClear.str();
        strResult = CString(std::string(text.rbegin(), text.rend()).c_str());
        return true;
    }
    bool DecryptValue(const CString& strCipher, CString& strResult) override
    {
        // Reversing twice restores the text, so one routine serves both directions.
        return EncryptValue(strCipher, strResult);
    }
};

// 100 + 1800 + 100 gives the 2,000 properties. The load check in the document benchmark depends on
// kUser and kHandlers, so the text and the check must keep using the same constants.
constexpr int kStandard = 100;
constexpr int kUser = 1800;
constexpr int kHandlers = 100;

// Both paths are set by main before the benchmarks run, which only read them. The source file lies
// in the folder.
std::string g_folder;
std::string g_source;

// Name and value go into the markup unescaped, so callers must pass text without characters such
// as & or <. The generated names and values are letters, digits and spaces only.
std::string Property(const std::string& name, const std::string& value, bool bUser)
{
    std::string text = "<tns:property><tns:name>" + name +
                       "</tns:name><tns:type>String</tns:type><tns:value xml:space=\"preserve\">" + value +
                       "</tns:value><tns:description>generated</tns:description>"
                       "<tns:updateMethod>agent restart</tns:updateMethod><tns:location>"
                       "<tns:reposController>true</tns:reposController><tns:reposAgent>true</tns:reposAgent>"
                       "<tns:localConfig>true</tns:localConfig></tns:location><tns:isEncrypted>false</tns:isEncrypted>";
    // Only user properties carry these four extra elements; standard properties and data handlers
    // are written without them.
    if (bUser)
        text += "<tns:isRequired>false</tns:isRequired><tns:IsDeprecated>false</tns:IsDeprecated>"
                "<tns:IsOverridden>false</tns:IsOverridden><tns:CustomerFlag>true/false</tns:CustomerFlag>";
    return text + "</tns:property>\n";
}

// The generated configuration: standard properties the template does not
// know, user properties, data handlers, and the smaller sections.
std::string ConfigText()
{
    // The two prefixes declared here are used by everything appended later. ContainerConfig,
    // ConnectorConfig, properties and std_properties stay open at the end of this piece, so the
    // order of the appends below is the nesting of the document.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zt:ContainerConfig "
                       "xmlns:zt=\"http://www.example.org/integration/ComponentSchema\" "
                       "xmlns:tns=\"http://www.example.org/integration/HierarchicalProperties\">\n"
                       "<zt:ConnectorConfig><zt:ConfigurationInfo><zt:name>Bench.cfg</zt:name>"
                       "<zt:installID>bench-key</zt:installID></zt:ConfigurationInfo>"
                       "<zt:header><zt:name>Bench</zt:name><zt:version>4.2.0</zt:version></zt:header>\n"
                       "<zt:properties><zt:std_properties>\n";
    // The running number keeps names distinct within a section: Standard0 to Standard99 here,
    // User0 to User1799 below.
    for (int i = 0; i < kStandard; ++i)
        text += Property("Standard" + std::to_string(i), "value " + std::to_string(i), false);
    text += "</zt:std_properties><zt:user_properties>\n";
    for (int i = 0; i < kUser; ++i)
        text += Property("User" + std::to_string(i), "user value " + std::to_string(i), true);
    text += "</zt:user_properties></zt:properties>\n<zt:supportedBusinessObjects>";
    // These 20 entries come on top of the 2,000 properties and are not part of any count.
    for (int i = 0; i < 20; ++i)
        text += "<zt:boDetails><zt:name>Object" + std::to_string(i) +
                "</zt:name><zt:isMappingRequired>true</zt:isMappingRequired></zt:boDetails>";
    text += "</zt:supportedBusinessObjects>\n"
            "<zt:LOGGING><zt:LOG_FILE>bench.log</zt:LOG_FILE><zt:MIRROR_LOG_TO_STDOUT>FALSE</zt:MIRROR_LOG_TO_STDOUT>"
            "<zt:MAX_LOG_FILE_SIZE>5 MB</zt:MAX_LOG_FILE_SIZE><zt:NUMBER_OF_ARCHIVE_LOGS>3</zt:NUMBER_OF_ARCHIVE_LOGS>"
            "</zt:LOGGING><zt:MESSAGING/><zt:DATAHANDLERS>\n";
    for (int i = 0; i < kHandlers; ++i)
        text += Property("Handler" + std::to_string(i), "handler " + std::to_string(i), false);
    text += "</zt:DATAHANDLERS><zt:ConfigurationState zt:isConfigured=\"true\" state=\"active\"/>\n"
            "</zt:ConnectorConfig></zt:ContainerConfig>\n";
    return text;
}

// Each pass builds a new document, loads, checks and saves, so construction and destruction are
// timed as well. The path strings are made once, outside the loop.
void BM_ConnectorDocumentLoadAndSave(benchmark::State& state)
{
    CString source(g_source.c_str());
    CString target((g_folder + "/saved.cfg").c_str());
    for (auto _ : state) {
        BenchDoc doc;
        // The count is read only after a successful load. It expects 1800 + 100 = 1900, since the
        // 100 standard properties are left out of the sum. Without this check, a load that dropped
        // properties would look like a fast one.
        if (!doc.LoadConnectorXML(source) ||
            doc.GetAppProperties()->GetCount() + doc.GetDataHandlerProperties()->GetCount() != kUser + kHandlers) {
            // SkipWithError does not leave a range-based loop by itself, hence the break after it.
            state.SkipWithError("the generated configuration did not load");
            break;
        }
        if (!doc.SaveConnectorXML(target, true)) {
            state.SkipWithError("the configuration was not saved");
            break;
        }
    }
}

// The baseline makes no XMLPlatformUtils::Initialize call of its own; xerces-c needs one before
// any use, so it must have happened earlier in the process.
void BM_BareXercesParseAndSerialise(benchmark::State& state)
{
    using namespace xercesc;
    DOMImplementation* pImpl = DOMImplementationRegistry::getDOMImplementation(u"LS");
    // Each byte becomes one UTF-16 unit, which is right for ASCII paths.
    const std::u16string source(g_source.begin(), g_source.end());
    const std::string targetPath = g_folder + "/bare.cfg";
    const std::u16string target(targetPath.begin(), targetPath.end());
    for (auto _ : state) {
        XercesDOMParser parser;
        // With validation and namespace handling off, a name such as tns:value stays one plain
        // qualified name, and the parser does the least work it can.
        parser.setValidationScheme(XercesDOMParser::Val_Never);
        parser.setDoNamespaces(false);
        LocalFileInputSource input(source.c_str());
        parser.parse(input);
        // The parser keeps ownership of the document, so it must outlive the write below. Being
        // declared first in the pass, it is destroyed last.
        DOMDocument* pDoc = parser.getDocument();
        // Objects made by the DOM implementation are given back with release(), not delete, which
        // is why the pointers carry their own deleters.
        std::unique_ptr<DOMLSSerializer, void (*)(DOMLSSerializer*)> serializer(
            pImpl->createLSSerializer(), [](DOMLSSerializer* p) { p->release(); });
        std::unique_ptr<DOMLSOutput, void (*)(DOMLSOutput*)> output(pImpl->createLSOutput(),
                                                                    [](DOMLSOutput* p) { p->release(); });
        // Its destructor flushes and closes the file at the end of each pass, so the writing falls
        // within the measured time.
        LocalFileFormatTarget file(target.c_str());
        output->setByteStream(&file);
        output->setEncoding(u"UTF-8");
        serializer->write(pDoc, output.get());
    }
}

BENCHMARK(BM_ConnectorDocumentLoadAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXercesParseAndSerialise)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Boxes would stop the run: every one is written to standard error.
    AfxSetMessageBoxHandler(AfxDefaultMessageBoxHandler);
    // Must come before LoadStandard, which looks for its file below this directory. Reading the
    // standard properties here keeps that one-time load out of the measurements.
    HomeDirectory() = SRVLINK2_BENCH_HOME;
    srvlink2::QvProperty::LoadStandard();
    // An empty TMPDIR counts as unset and falls back to /tmp.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/connbenchXXXXXX";
    // mkdtemp replaces the six X in place, so afterwards the pattern holds the real folder name.
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    g_folder = pattern;
    g_source = g_folder + "/source.cfg";
    const std::string text = ConfigText();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before a benchmark opens it.
    std::ofstream(g_source, std::ios::binary) << text;
    // Initialize takes the flags it knows out of argv; what is left over is reported and ends the
    // run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::fprintf(stderr, "generated configuration: %zu bytes, %d properties\n", text.size(),
                 kStandard + kUser + kHandlers);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // rmdir removes only an empty folder, so the files go first. Removing one that a filtered run
    // never wrote simply fails, and the result is ignored.
    std::remove((g_folder + "/saved.cfg").c_str());
    std::remove((g_folder + "/bare.cfg").c_str());
    std::remove(g_source.c_str());
    rmdir(g_folder.c_str());
    return 0;
}
