// Opening a 2,000-operation native map of the simulated server (on
// 127.0.0.1) in the program's own frame, document and canvas, to the first
// paint of the canvas, beside reading the same map's archive (its client
// data, already in memory) into a map model alone.
#include "simharness.h"

#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>

#include <mapwrightclassicmodel/cnativemapmodel.h>

#include <suiteapp/csuiteapp.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>

#include <IdlStubs.hh>

#include <afx/cdoctemplate.h>
#include <afx/msgboxscript.h>

#include <QApplication>
#include <QWidget>

#include <testsupport/benchmain.h>
#include <testsupport/standinconsole.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace mapwrightclassic;

namespace {

constexpr const char* kServer = "Sandbox";
// main sets this account in the simulated server and then logs on with it, so both uses must keep
// the same values.
constexpr const char* kUser = "admin";
constexpr const char* kPassword = "Bench-Canv4s";
// This sets the size of the map and is also the link count both benchmarks check after reading it.
constexpr int kOperations = 2000;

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
        // For i = 7 the action text is "=ObjIn.Attribute7" and the code is
        // ObjOut.set("Attribute7", ObjIn.getString("Attribute7"));.
        b->SetActionText(("=ObjIn." + name).c_str());
        b->SetCode(("ObjOut.set(\"" + name + "\", ObjIn.getString(\"" + name + "\"));").c_str());
        b->m_bGenerated = 1;
        b->SetOperation(OpCopy, nullptr, nullptr, nullptr, -1);
        b->AddMetaAttr(a, "", "");
        // One link per attribute pair makes m_links.size() equal kOperations, which the benchmarks
        // use to tell a full read from a partial one.
        map.AddLink(a, b);
    }
    return map.ToBytes();
}

const std::vector<BYTE>& Bytes()
{
    // Built on the first call and then kept. StoreMap makes that call before the benchmarks run,
    // so building the map is not part of any timing.
    static const std::vector<BYTE> bytes = MapBytes();
    return bytes;
}

void StoreMap(srvlink::CDataManager& dm)
{
    // A _ptr does not release its reference, so the session is only borrowed from the server
    // object. The _var objects below release theirs at the end of the function.
    IdlStubs::IReposSession_ptr session = dm.GetServer()->GetISession();
    IdlStubs::IReposNativeMapDefinition_var def = session->IcreateEmptyNativeMapDefinition("Large", "2.0.0");
    def->IsetStructureVersion("1.0.0");
    IdlStubs::IModelDLMMethod_var model = def->IcreateEmptyModelDLMMethod("Large_map");
    IdlStubs::IByteArray data;
    // The length must be set before elements are assigned, since a CORBA sequence does not grow by
    // indexing.
    data.length(static_cast<CORBA::ULong>(Bytes().size()));
    for (CORBA::ULong i = 0; i < data.length(); ++i)
        data[i] = Bytes()[i];
    model->IsetClientData(-1, data);
}

// The baseline: the map's client data read into a map model.
void BM_ReadArchiveAlone(benchmark::State& state)
{
    for (auto _ : state) {
        // The model is local to the loop, so its construction and destruction are timed with the
        // read.
        CNativeMapModel map;
        if (!map.FromBytes(Bytes().data(), Bytes().size(), nullptr).ok || map.m_links.size() != kOperations) {
            state.SkipWithError("the archive was refused");
            break;
        }
    }
}
BENCHMARK(BM_ReadArchiveAlone)->Unit(benchmark::kMillisecond);

// The map opened from the server into the program's document, as the open
// command reads it, and the canvas painted once whole.
void BM_OpenMapToFirstPaint(benchmark::State& state)
{
    CSingleDocTemplate docTemplate(128, RUNTIME_CLASS(CMapwrightclassicDoc), RUNTIME_CLASS(CMainFrame),
                                   RUNTIME_CLASS(CMapwrightclassicView));
    // A null path makes the template create an empty document with its frame and views; the map is
    // opened into it later.
    auto* pDoc = dynamic_cast<CMapwrightclassicDoc*>(docTemplate.OpenDocumentFile(nullptr));
    if (pDoc == nullptr) {
        state.SkipWithError("no document");
        return;
    }
    POSITION pos = pDoc->GetFirstViewPosition();
    CView* pFirst = pDoc->GetNextView(pos);
    // The canvas is asked of the frame, not taken from the document's view list, so the order of
    // the views does not matter.
    auto* pFrame = pFirst != nullptr ? dynamic_cast<CMainFrame*>(pFirst->GetParentFrame()) : nullptr;
    CMapwrightclassicView* pCanvas = pFrame != nullptr ? pFrame->GetCanvas() : nullptr;
    if (pCanvas == nullptr) {
        state.SkipWithError("no canvas");
        return;
    }
    // Showing, sizing and the pending messages are dealt with before the loop, which keeps the
    // window's first layout out of the timing.
    pFrame->ShowWindow(SW_SHOWNORMAL);
    pFrame->GetWidget()->resize(1200, 800);
    AfxPumpMessages();
    CMessageBoxScript boxes; // a failure is counted, never waited on
    for (auto _ : state) {
        // The same document is reused, so from the second iteration on the time includes replacing
        // the map opened before.
        const int nOpened = pDoc->OpenMap("Large", false);
        // repaint() paints before it returns, where update() would only queue the paint and leave
        // it outside the iteration.
        pCanvas->GetWidget()->repaint();
        if (nOpened == 0 || pDoc->Model().m_links.size() != kOperations || boxes.GetCount() != 0) {
            state.SkipWithError("the map did not reach the canvas");
            break;
        }
    }
    // Closing destroys the frame and its views and may delete the document, so pDoc and pCanvas
    // must not be used after this.
    pDoc->OnCloseDocument();
}
BENCHMARK(BM_OpenMapToFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return testsupport::BenchMain(argc, argv, [](auto run) {
        // The frame, document and view take their resources from this library, so it is loaded
        // first. A failure returns before the server is started and leaves nothing to stop.
        if (!suite::CSuiteApp::LoadResourceLibrary("MapwrightclassicRes.dll")) {
            std::fprintf(stderr, "MapwrightclassicCanvasBench: the program's resources were not found\n");
            return 1;
        }
        simharness::SimServers& servers = simharness::servers();
        int nResult = 0;
        try {
            servers.start(kServer);
            servers.control()->setAccount(kUser, kPassword);
            // The name service's address is known only once the server has started, and the log-on
            // below needs it, so it is written between the two.
            if (!testsupport::SetOrbText("NameService", servers.nameService()))
                throw std::runtime_error("the ORB settings could not be written");
            srvlink::CDataManager* pDm = srvlink::CDataManager::InitInstance();
            if (pDm->LogToServer(kServer, kUser, kPassword) != 1)
                throw std::runtime_error("the log-on was refused");
            // The map must be stored before run(), because BM_OpenMapToFirstPaint opens it by its
            // name "Large".
            StoreMap(*pDm);
            run();
            pDm->Disconnect(false);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "MapwrightclassicCanvasBench: %s\n", e.what());
            nResult = 1;
        } catch (const CORBA::Exception& e) {
            std::fprintf(stderr, "MapwrightclassicCanvasBench: %s\n", e._name());
            nResult = 1;
        }
        // Reached after success and after either handler, so a started server is stopped in each
        // case.
        servers.stop();
        return nResult;
    });
}
