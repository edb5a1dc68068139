// The main frame over a document of the program, offscreen, logged on to
// the simulated server: what the tests of the frame's panes, views and
// canvas commands start from; and the frame over a two-slot map of the
// server, with the debugger's worker and test objects beside it, for the
// debugger's, the code windows' and the instance editors' tests.
#pragma once

#include "ordermap.h"
#include "simharness.h"

#include <mapwrightclassicapp/cdebugcontroller.h>
#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/cpanews.h>

#include <mapwrightclassicdebug/ctestrunworker.h>
#include <mapwrightclassicdebug/testbusobj.h>

#include <mapwrightclassicmodel/cnativemapdocument.h>
#include <mapwrightclassicmodel/cnativemapmodel.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <suiteapp/csuiteapp.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>

#include <IdlStubs.hh>

#include <afx/cdoctemplate.h>
#include <afx/cframewnd.h>
#include <afx/msgboxscript.h>

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mapwrightclassic::apptests {

using simharness::control;

inline constexpr const char* kUser = "workspace";
inline constexpr const char* kPassword = "workspace-pw";

// TMPDIR set to a folder of the test's own for as long as it lives.
class TempDirScope {
public:
    TempDirScope()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mwc-workspace-XXXXXX").string();
        m_dir = ::mkdtemp(pattern.data());
        const char* pOld = std::getenv("TMPDIR");
        m_bHadOld = pOld != nullptr;
        if (m_bHadOld)
            m_old = pOld;
        ::setenv("TMPDIR", m_dir.c_str(), 1);
    }
    ~TempDirScope()
    {
        if (m_bHadOld)
            ::setenv("TMPDIR", m_old.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    const std::string& Dir() const { return m_dir; }
    bool Empty() const { return std::filesystem::is_empty(m_dir); }

private:
    std::string m_dir;
    std::string m_old;
    bool m_bHadOld = false;
};

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(suite::CSuiteApp::LoadResourceLibrary("MapwrightclassicRes.dll"));
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_dm = srvlink::CDataManager::InitInstance();
        ASSERT_EQ(m_dm->LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword), 1);
        m_template = std::make_unique<CSingleDocTemplate>(
            128, RUNTIME_CLASS(CMapwrightclassicDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CMapwrightclassicView));
        m_doc = dynamic_cast<CMapwrightclassicDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(m_doc, nullptr);
        POSITION pos = m_doc->GetFirstViewPosition();
        CView* pFirst = m_doc->GetNextView(pos);
        ASSERT_NE(pFirst, nullptr);
        m_frame = dynamic_cast<CMainFrame*>(pFirst->GetParentFrame());
        ASSERT_NE(m_frame, nullptr);
        m_workspace = m_frame->GetWorkspace();
        ASSERT_NE(m_workspace, nullptr);
        m_frame->ShowWindow(SW_SHOWNORMAL);
        m_frame->GetWidget()->resize(900, 650);
        AfxPumpMessages();
    }
    void TearDown() override
    {
        if (m_doc != nullptr)
            m_doc->OnCloseDocument();
        m_dm->Disconnect(false);
    }
    // The sample map as a native map of the server, opened.
    void OpenSampleMap()
    {
        CNativeMapModel sample;
        mapsamples::BuildOrderMap(sample);
        const std::vector<BYTE> bytes = sample.ToBytes();
        IdlStubs::IReposSession_ptr session = m_dm->GetServer()->GetISession();
        IdlStubs::IReposNativeMapDefinition_var def =
            session->IcreateEmptyNativeMapDefinition("OrderToInvoice", CNativeMapDocument::kMapVersion);
        def->IsetStructureVersion("1.0.0");
        IdlStubs::IModelDLMMethod_var model = def->IcreateEmptyModelDLMMethod("OrderToInvoice_map");
        IdlStubs::IByteArray data;
        data.length(static_cast<CORBA::ULong>(bytes.size()));
        for (CORBA::ULong i = 0; i < data.length(); ++i)
            data[i] = bytes[i];
        model->IsetClientData(-1, data);
        ASSERT_EQ(m_doc->OpenMap("OrderToInvoice", false), 1);
    }
    void Command(UINT nId)
    {
        m_frame->SendMessage(WM_COMMAND, nId, 0);
        AfxPumpMessages();
    }
    // Where the view sits: in the map pane, or filling the workspace.
    enum class Place { MapPane, Workspace };
    Place PlaceOf(CView* pView)
    {
        return pView->GetParent() == m_workspace->GetMapPane() ? Place::MapPane : Place::Workspace;
    }

    srvlink::CDataManager* m_dm = nullptr;
    std::unique_ptr<CSingleDocTemplate> m_template;
    CMapwrightclassicDoc* m_doc = nullptr;
    CMainFrame* m_frame = nullptr;
    CPaneWS* m_workspace = nullptr;
    CMessageBoxScript m_boxes;
};

// A map of two slots of a test's own types (the process keeps the first
// BusObjSpec of a name): in { Id; Name } linked to out { Id (node 11);
// Name (node 12) }.
struct TwoSlotMap {
    const char* pszName;
    const char* pszInType;
    const char* pszOutType;
    const char* pszIdType = "String";
};

// The main frame over a two-slot map stored on the simulated server,
// compiled and running on the engine, opened as the program opens it: what
// the debugger's, the test business object editor's and the instance
// editor's tests start from. A test's own worker and test objects stand
// beside the frame's.
class TwoSlotMapFrameTest : public ::testing::Test {
protected:
    static constexpr LONG kIdNode = 11;
    static constexpr LONG kNameNode = 12;

    // Logs on with the account, stores the map and opens it; m_in and m_out
    // are its slots.
    void OpenTwoSlotMap(const char* pszUser, const char* pszPassword, const TwoSlotMap& map)
    {
        ASSERT_TRUE(suite::CSuiteApp::LoadResourceLibrary("MapwrightclassicRes.dll"));
        control()->reset();
        control()->setAccount(pszUser, pszPassword);
        m_dm = srvlink::CDataManager::InitInstance();
        ASSERT_EQ(m_dm->LogToServer(simharness::servers().serverName().c_str(), pszUser, pszPassword), 1);
        StoreTwoSlotMap(map);
        m_template = std::make_unique<CSingleDocTemplate>(
            128, RUNTIME_CLASS(CMapwrightclassicDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CMapwrightclassicView));
        m_doc = dynamic_cast<CMapwrightclassicDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(m_doc, nullptr);
        POSITION pos = m_doc->GetFirstViewPosition();
        m_frame = dynamic_cast<CMainFrame*>(m_doc->GetNextView(pos)->GetParentFrame());
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->GetCanvas();
        ASSERT_NE(m_view, nullptr);
        m_frame->ShowWindow(SW_SHOWNORMAL);
        m_frame->GetWidget()->resize(900, 650);
        AfxPumpMessages();
        ASSERT_EQ(m_doc->OpenMap(map.pszName, false), 1);
        ASSERT_EQ(m_doc->Model().m_windows.size(), 2u);
        m_in = m_doc->Model().m_windows[0]->m_pDef;
        m_out = m_doc->Model().m_windows[1]->m_pDef;
        m_view->Invalidate();
        AfxPumpMessages();
    }
    void TearDown() override
    {
        // Detached, and every run ended, before the map and the server go.
        if (m_frame != nullptr) {
            m_frame->GetDebugger()->Detach();
            PumpFrameUntil([&] { return !m_frame->GetDebugger()->Worker().IsRunning(); }, 30000);
        }
        PumpFrameUntil([&] { return !m_worker.IsRunning(); }, 30000);
        m_worker.Finish();
        if (m_doc != nullptr)
            m_doc->OnCloseDocument();
        if (m_dm != nullptr)
            m_dm->Disconnect(false);
    }
    static bool PumpFrameUntil(const std::function<bool()>& done, int nTimeoutMs)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nTimeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            AfxPumpMessages();
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    srvlink::CDataManager* m_dm = nullptr;
    std::unique_ptr<CSingleDocTemplate> m_template;
    CMapwrightclassicDoc* m_doc = nullptr;
    CMainFrame* m_frame = nullptr;
    CMapwrightclassicView* m_view = nullptr;
    CObjMapBODef* m_in = nullptr;
    CObjMapBODef* m_out = nullptr;
    CTestObjects m_objects;
    CTestRunWorker m_worker;

private:
    static CObjMapBODefAttr* AddAttr(CObjMapBODef& def, const char* pszName, const char* pszType)
    {
        auto* pAttr = new CObjMapBODefAttr(pszName, pszType, &def);
        pAttr->m_strCardinality = "1";
        def.AddAttr(pAttr);
        return pAttr;
    }
    void StoreTwoSlotMap(const TwoSlotMap& spec)
    {
        CNativeMapModel map;
        map.m_strName = spec.pszName;
        CObjMapBODef* in = map.AddWindow(spec.pszInType, SlotSource, 10, 10, nullptr)->m_pDef;
        CObjMapBODef* out = map.AddWindow(spec.pszOutType, SlotDestination, 400, 10, nullptr)->m_pDef;
        CObjMapBODefAttr* inId = AddAttr(*in, "Id", spec.pszIdType);
        CObjMapBODefAttr* inName = AddAttr(*in, "Name", "String");
        CObjMapBODefAttr* outId = AddAttr(*out, "Id", spec.pszIdType);
        CObjMapBODefAttr* outName = AddAttr(*out, "Name", "String");
        outId->m_nNumber = kIdNode;
        outName->m_nNumber = kNameNode;
        map.AddLink(inId, outId);
        map.AddLink(inName, outName);
        const std::vector<BYTE> data = map.ToBytes();
        IdlStubs::IReposSession_ptr session = m_dm->GetServer()->GetISession();
        IdlStubs::IReposNativeMapDefinition_var def =
            session->IcreateEmptyNativeMapDefinition(spec.pszName, CNativeMapDocument::kMapVersion);
        def->IsetStructureVersion("1.0.0");
        IdlStubs::IModelDLMMethod_var model =
            def->IcreateEmptyModelDLMMethod((std::string(spec.pszName) + "_map").c_str());
        IdlStubs::IByteArray bytes;
        bytes.length(static_cast<CORBA::ULong>(data.size()));
        for (CORBA::ULong i = 0; i < bytes.length(); ++i)
            bytes[i] = data[i];
        model->IsetClientData(-1, bytes);
        IdlStubs::IReposNativeMapDLMInfo_var dlm = def->IgetDLMInterface();
        dlm->IsetIsCompiled(true);
        IdlStubs::NativeMapName id;
        id.name = CORBA::string_dup(spec.pszName);
        id.version = CORBA::string_dup(CNativeMapDocument::kMapVersion);
        def->IloadMap(id);
    }
};

} // namespace mapwrightclassic::apptests
