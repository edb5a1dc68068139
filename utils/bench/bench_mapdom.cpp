// Loading and saving a generated 10,000-operation map through the map
// document, against bare xerces-c parsing and serialising the same bytes.
// Both sides parse with DTD validation and write to memory; the ratio of
// the two times is what docs/measurements.md reports. The earlier generation's save
// of the same map runs beside the current one's.
#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/usermsg.h>
#include <utils/ztmapdom.h>
#include <utilsprior/busobj.h>
#include <utilsprior/mapproperties.h>
#include <utilsprior/operation.h>
#include <utilsprior/ztmapdom.h>

#include <afx/msgbox.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <testsupport/benchsize.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

const int kOperations = testsupport::BenchSize(10000, 200);

COperationBase::BOAttrPath Path(const CString& strPath)
{
    COperationBase::BOAttrPath path;
    path.m_strPath = strPath;
    path.m_strAttrType = "String";
    return path;
}

// The generated map, printed once with its DTD.
const std::string& MapBytes()
{
    static const std::string bytes = [] {
        CMapProperties props;
        props.m_strName = "Bench";
        props.m_strVersion = "1.0.0";
        CBusObjs vars;
        for (int i = 0; i < 3; ++i) {
            CBusObjBase* pVar = i == 0   ? static_cast<CBusObjBase*>(new CBusObjIn)
                                : i == 1 ? static_cast<CBusObjBase*>(new CBusObjOut)
                                         : static_cast<CBusObjBase*>(new CBusObjTmp);
            pVar->m_nIndex = i;
            pVar->m_strVarName.Format("var%d", i);
            pVar->m_strBOType = "Type";
            pVar->m_strVersion = "1.0.0";
            vars.Add(pVar);
        }
        COperations ops;
        for (int i = 0; i < kOperations; ++i) {
            COperationBase* pOp = nullptr;
            switch (i % 3) {
            case 0: pOp = new COperationCopy; break;
            case 1: {
                auto* pJoin = new COperationJoin;
                pJoin->m_delimiters.Add("");
                pJoin->m_delimiters.Add(",");
                pJoin->m_delimiters.Add("");
                pJoin->m_sources.Add(Path("var0.B"));
                pOp = pJoin;
                break;
            }
            default: pOp = new COperationCustom; break;
            }
            CString strAttr;
            strAttr.Format("Attr%d", i);
            pOp->m_destination = Path("var1." + strAttr);
            pOp->m_sources.Add(Path("var0." + strAttr));
            pOp->m_nExecutionOrder = i;
            pOp->m_nDisplayOrder = i;
            pOp->m_strBusObjVersion = "1.0.0";
            pOp->m_strComment = "generated";
            pOp->m_strReferencedCode.Format("var1.set(\"%s\", var0.get(\"%s\"));", strAttr.GetString(),
                                            strAttr.GetString());
            ops.Add(pOp);
        }
        CUserMsgs msgs;
        msgs.SetMsgLocale("en_US");
        CZTMapDOM doc;
        doc.CreateNewDocument(props.m_strName);
        doc.SetMapProperties(&props);
        doc.GenerateServerDiagram(&props, &vars, &ops);
        doc.SetGUIBusObjs(&vars);
        doc.SetGUIOperations(&ops);
        doc.SetMessages(msgs);
        CString strText;
        doc.PrintDocumentToString(strText, true);
        return strText.str();
    }();
    return bytes;
}

// Loads the map into a document and its model, then saves the document.
bool LoadMap(CZTMapDOM& doc, CMapProperties& props, CBusObjs& vars, COperations& ops, CUserMsgs& msgs)
{
    const std::string& bytes = MapBytes();
    if (!doc.SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(bytes.data()),
                                      static_cast<int>(bytes.size()), true))
        return false;
    doc.GetMapProperties(&props);
    doc.GetGUIBusObjs(&vars);
    doc.GetGUIOperations(&ops);
    doc.GetMessages(msgs);
    return ops.GetSize() == kOperations;
}

void BM_MapDocumentLoadAndSave(benchmark::State& state)
{
    for (auto _ : state) {
        CZTMapDOM doc;
        CMapProperties props;
        CBusObjs vars;
        COperations ops;
        CUserMsgs msgs;
        if (!LoadMap(doc, props, vars, ops, msgs)) {
            state.SkipWithError("the generated map did not load");
            break;
        }
        CString strText;
        doc.PrintDocumentToString(strText, true);
        benchmark::DoNotOptimize(strText.GetLength());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(MapBytes().size()));
}

// The full cycle of the design program: load, then rebuild every section of
// the document from the model in the documented order, and save.
void BM_MapDocumentLoadRegenerateAndSave(benchmark::State& state)
{
    for (auto _ : state) {
        CZTMapDOM doc;
        CMapProperties props;
        CBusObjs vars;
        COperations ops;
        CUserMsgs msgs;
        if (!LoadMap(doc, props, vars, ops, msgs)) {
            state.SkipWithError("the generated map did not load");
            break;
        }
        doc.SetMapProperties(&props);
        ops.SortByExecOrder();
        doc.GenerateServerDiagram(&props, &vars, &ops);
        doc.SetGUIBusObjs(&vars);
        doc.SetGUIOperations(&ops);
        doc.SetMessages(msgs);
        CString strText;
        doc.PrintDocumentToString(strText, true);
        benchmark::DoNotOptimize(strText.GetLength());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(MapBytes().size()));
}

void BM_BareXercesParseAndSerialise(benchmark::State& state)
{
    using namespace xercesc;
    const std::string& bytes = MapBytes();
    DOMImplementation* pImpl = DOMImplementationRegistry::getDOMImplementation(u"LS");
    for (auto _ : state) {
        XercesDOMParser parser;
        parser.setValidationScheme(XercesDOMParser::Val_Always);
        parser.setDoNamespaces(false);
        MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "MemBuf", false);
        parser.parse(source);
        DOMDocument* pDoc = parser.getDocument();
        std::unique_ptr<DOMLSSerializer, void (*)(DOMLSSerializer*)> serializer(
            pImpl->createLSSerializer(), [](DOMLSSerializer* p) { p->release(); });
        std::unique_ptr<DOMLSOutput, void (*)(DOMLSOutput*)> output(pImpl->createLSOutput(),
                                                                    [](DOMLSOutput* p) { p->release(); });
        MemBufFormatTarget target;
        output->setByteStream(&target);
        output->setEncoding(u"UTF-8");
        serializer->write(pDoc, output.get());
        benchmark::DoNotOptimize(target.getLen());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// The types of one generation's map model and document.
struct CCurrentGeneration {
    using Props = CMapProperties;
    using Vars = CBusObjs;
    using VarBase = CBusObjBase;
    using In = CBusObjIn;
    using Out = CBusObjOut;
    using Tmp = CBusObjTmp;
    using Ops = COperations;
    using OpBase = COperationBase;
    using Copy = COperationCopy;
    using Join = COperationJoin;
    using Custom = COperationCustom;
    using Doc = CZTMapDOM;
};

struct CEarlierGeneration {
    using Props = utilsprior::CMapProperties;
    using Vars = utilsprior::CBusObjs;
    using VarBase = utilsprior::CBusObjBase;
    using In = utilsprior::CBusObjIn;
    using Out = utilsprior::CBusObjOut;
    using Tmp = utilsprior::CBusObjTmp;
    using Ops = utilsprior::COperations;
    using OpBase = utilsprior::COperationBase;
    using Copy = utilsprior::COperationCopy;
    using Join = utilsprior::COperationJoin;
    using Custom = utilsprior::COperationCustom;
    using Doc = utilsprior::CZTMapDOM;
};

// The generated map's model (as MapBytes builds it) in one generation's types.
template <class G> struct CBenchModel {
    CBenchModel()
    {
        props.m_strName = "Bench";
        props.m_strVersion = "1.0.0";
        for (int i = 0; i < 3; ++i) {
            typename G::VarBase* pVar = i == 0   ? static_cast<typename G::VarBase*>(new typename G::In)
                                        : i == 1 ? static_cast<typename G::VarBase*>(new typename G::Out)
                                                 : static_cast<typename G::VarBase*>(new typename G::Tmp);
            pVar->m_nIndex = i;
            pVar->m_strVarName.Format("var%d", i);
            pVar->m_strBOType = "Type";
            pVar->m_strVersion = "1.0.0";
            vars.Add(pVar);
        }
        auto path = [](const CString& strPath) {
            typename G::OpBase::BOAttrPath p;
            p.m_strPath = strPath;
            p.m_strAttrType = "String";
            return p;
        };
        for (int i = 0; i < kOperations; ++i) {
            typename G::OpBase* pOp = nullptr;
            switch (i % 3) {
            case 0: pOp = new typename G::Copy; break;
            case 1: {
                auto* pJoin = new typename G::Join;
                pJoin->m_delimiters.Add("");
                pJoin->m_delimiters.Add(",");
                pJoin->m_delimiters.Add("");
                pJoin->m_sources.Add(path("var0.B"));
                pOp = pJoin;
                break;
            }
            default: pOp = new typename G::Custom; break;
            }
            CString strAttr;
            strAttr.Format("Attr%d", i);
            pOp->m_destination = path("var1." + strAttr);
            pOp->m_sources.Add(path("var0." + strAttr));
            pOp->m_nExecutionOrder = i;
            pOp->m_nDisplayOrder = i;
            pOp->m_strBusObjVersion = "1.0.0";
            pOp->m_strComment = "generated";
            pOp->m_strReferencedCode.Format("var1.set(\"%s\", var0.get(\"%s\"));", strAttr.GetString(),
                                            strAttr.GetString());
            ops.Add(pOp);
        }
    }
    typename G::Props props;
    typename G::Vars vars;
    typename G::Ops ops;
};

// A new map document from the model, printed with its DTD.
template <class G> void BM_MapDocumentSave(benchmark::State& state)
{
    CBenchModel<G> model;
    std::int64_t nBytes = 0;
    for (auto _ : state) {
        typename G::Doc doc;
        doc.CreateNewDocument(model.props.m_strName);
        doc.SetMapProperties(&model.props);
        doc.GenerateServerDiagram(&model.props, &model.vars, &model.ops);
        doc.SetGUIBusObjs(&model.vars);
        doc.SetGUIOperations(&model.ops);
        CString strText;
        doc.PrintDocumentToString(strText, true);
        nBytes += strText.GetLength();
        benchmark::DoNotOptimize(strText.GetLength());
    }
    state.SetBytesProcessed(nBytes);
}

BENCHMARK(BM_MapDocumentLoadAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapDocumentSave<CCurrentGeneration>)->Name("BM_MapDocumentSave")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapDocumentSave<CEarlierGeneration>)->Name("BM_PriorMapDocumentSave")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapDocumentLoadRegenerateAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXercesParseAndSerialise)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Boxes would stop the run: every one is written to standard error.
    AfxSetMessageBoxHandler(AfxDefaultMessageBoxHandler);
    if (!InitXML())
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::fprintf(stderr, "generated map: %zu bytes, %d operations\n", MapBytes().size(), kOperations);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TermXML();
    return 0;
}
