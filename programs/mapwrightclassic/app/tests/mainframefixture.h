// The main frame over a document of the program, offscreen, logged on to
// the simulated server: what the tests of the frame's panes, views and
// canvas commands start from.
#pragma once

#include "ordermap.h"
#include "simharness.h"

#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/cpanews.h>

#include <mapwrightclassicmodel/cnativemapdocument.h>

#include <suiteapp/csuiteapp.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>

#include <IdlStubs.hh>

#include <afx/cdoctemplate.h>
#include <afx/cframewnd.h>
#include <afx/msgboxscript.h>

#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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

} // namespace mapwrightclassic::apptests
