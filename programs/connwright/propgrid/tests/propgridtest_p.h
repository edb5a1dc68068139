// Shared by the property grid tests: a host in place of the program (its
// results bar as a list of lines, the file save runs at once), a window
// that hosts the pages as the connector window does (CConnwrightPageHost),
// connector documents that encrypt with the stand-in cipher, and the
// picture of a window.
#pragma once

#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrighthost.h>
#include <connwrightdoc/cconnwrightpagehost.h>
#include <connwrightdoc/cconnwrightview.h>

#include <connwrighttest/recordinghost.h>

#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/srvlink2.h>
#include <testsupport/standincipher.h>

#include <afx/cframewnd.h>
#include <afx/cmodalscript.h>
#include <afx/winmsg.h>
#include <afx/winstyles.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace propgridtest {

using TestConnector = testsupport::WithStandInCipher<srvlink2::CRZConnectorXML>;

using RecordingHost = connwrighttest::RecordingHost<>;

// The connector window as the pages and their document see it.
class CTestPagesWnd : public CFrameWnd, public connwright::CConnwrightPageHost {
public:
    CTestPagesWnd() { Create(nullptr, "Connector"); }
    int GetPageCount() const override { return static_cast<int>(m_pages.size()); }
    connwright::CConnwrightView* GetPage(int nIndex) const override
    {
        return nIndex >= 0 && nIndex < GetPageCount() ? m_pages[static_cast<size_t>(nIndex)] : nullptr;
    }
    void RebuildServerBrokerPages() override { ++m_nServerRebuilds; }
    void RebuildOtherBrokerPages() override { ++m_nOtherRebuilds; }
    bool QueryClose() override { return false; }

    // A page of the class as a view of the document, shown and initialised.
    connwright::CConnwrightView* AddPage(CRuntimeClass* pClass, connwright::CConnwrightDoc* pDoc)
    {
        CCreateContext context;
        context.m_pCurrentDoc = pDoc;
        context.m_pNewViewClass = pClass;
        auto* pPage = dynamic_cast<connwright::CConnwrightView*>(pClass->CreateObject());
        if (pPage == nullptr || !pPage->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 760, 420), this,
                                               0xE901 + static_cast<UINT>(m_pages.size()), &context))
            return nullptr;
        m_pages.push_back(pPage);
        pPage->SendMessage(WM_INITIALUPDATE, 0, 0);
        pPage->m_bInitialised = true;
        return pPage;
    }

    std::vector<connwright::CConnwrightView*> m_pages;
    int m_nServerRebuilds = 0;
    int m_nOtherRebuilds = 0;
};

inline void Pump()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

class PropGridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { HomeDirectory() = (std::string(CONNWRIGHT_PROPGRID_FIXTURES) + "/home").c_str(); }
    void SetUp() override
    {
        connwright::SetConnwrightHost(&m_host);
        m_folder = std::filesystem::temp_directory_path() / ("connwright-propgrid-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        if (m_pWnd != nullptr)
            m_pWnd->DestroyWindow();
        m_pWnd = nullptr;
        m_doc.reset();
        Pump();
        connwright::SetConnwrightHost(nullptr);
        std::filesystem::remove_all(m_folder);
    }

    // A document of a new connector (the standard properties of the test
    // installation) or of a fixture file, with its window.
    connwright::CConnwrightDoc* OpenNew(const char* pszName, int nBroker = 0)
    {
        auto* pConnector =
            new TestConnector(pszName, "", static_cast<srvlink2::CRZConnectorXML::_E_BROKER_TYPE>(nBroker), 0);
        return Attach(pConnector);
    }
    connwright::CConnwrightDoc* OpenFile(const std::string& path)
    {
        auto* pConnector = new TestConnector("", "", srvlink2::CRZConnectorXML::HBX_BROKER, 0);
        CString strPath = path.c_str();
        if (!pConnector->LoadConnectorXML(strPath)) {
            delete pConnector;
            return nullptr;
        }
        return Attach(pConnector);
    }
    connwright::CConnwrightDoc* Attach(srvlink2::CRZConnectorXML* pConnector)
    {
        m_doc = std::make_unique<connwright::CConnwrightDoc>();
        m_doc->m_bAutoDelete = FALSE;
        m_doc->Attach(pConnector);
        m_pWnd = new CTestPagesWnd;
        return m_doc.get();
    }
    static std::string Fixture(const char* pszName)
    {
        return std::string(CONNWRIGHT_PROPGRID_FIXTURES) + "/" + pszName;
    }
    CString TempPath(const char* pszName) const { return CString((m_folder / pszName).c_str()); }

    // Writes the window's picture to /tmp/<name>.png.
    static bool SavePicture(CWnd& wnd, const char* pszName)
    {
        QWidget* pWidget = wnd.GetWidget();
        if (pWidget == nullptr)
            return false;
        Pump();
        const bool bSaved =
            pWidget->window()->grab().save((QString::fromStdString(testing::TempDir()) + "%1.png").arg(pszName));
        std::printf("rendered /tmp/%s.png\n", pszName);
        return bSaved;
    }

    RecordingHost m_host;
    std::unique_ptr<connwright::CConnwrightDoc> m_doc;
    CTestPagesWnd* m_pWnd = nullptr;
    std::filesystem::path m_folder;
};

} // namespace propgridtest
