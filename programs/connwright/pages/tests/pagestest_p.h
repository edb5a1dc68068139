// Shared by the page tests: a connector document read from the fixture
// file, a window that stands in for the connector window (the pages are
// its children, in tab order), a host that records the results lines and
// answers the save questions, and the picture of a page.
#pragma once

#include <connwrightdoc/cconnwrightdoc.h>
#include <connwrightdoc/cconnwrighthost.h>
#include <connwrightdoc/cconnwrightpagehost.h>
#include <connwrightdoc/cconnwrightview.h>
#include <connwrightpages/pagefactory.h>

#include "pages_p.h"

#include <connwrighttest/recordinghost.h>

#include <srvlink2/consolelink.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>
#include <testsupport/standincipher.h>

#include <gridkit/cgridstyle.h>

#include <afx/cframewnd.h>
#include <afx/cstringarray.h>
#include <afx/msgboxscript.h>
#include <afx/winmsg.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace connwrightpagestest {

using srvlink2::CRZConnectorXML;
using TestConnector = testsupport::WithStandInCipher<CRZConnectorXML>;

// The server link, connected only when a test puts a console in place;
// the host records the results lines and answers the save questions.
using OfflineServer = connwrighttest::ScriptedServer;
using RecordingHost = connwrighttest::RecordingHost<OfflineServer>;

// The console of a project "Q" with business objects, or none.
class NamesConsole : public srvlink2::ConsoleLink {
public:
    bool isConnected() override { return true; }
    bool isConsoleConnected() override { return true; }
    CStringArray* listBONames(const CString& project) override
    {
        auto* pNames = new CStringArray;
        if (project == "Q")
            for (const char* psz : m_names)
                pNames->Add(psz);
        return pNames;
    }
    std::vector<const char*> m_names;
};

// Puts the console in place and connects the server link while it lives.
class ProjectConsole {
public:
    ProjectConsole(srvlink2::ConsoleLink& console, RecordingHost& host)
        : m_pPrevious(srvlink2::SetConsole(&console)),
          m_host(host)
    {
        m_host.m_server.m_bUp = true;
    }
    ~ProjectConsole()
    {
        m_host.m_server.m_bUp = false;
        srvlink2::SetConsole(m_pPrevious);
    }
    ProjectConsole(const ProjectConsole&) = delete;
    ProjectConsole& operator=(const ProjectConsole&) = delete;

private:
    srvlink2::ConsoleLink* m_pPrevious;
    RecordingHost& m_host;
};

// The connector window as the document sees it: the pages in tab order.
class PagesFrame : public CFrameWnd, public connwright::CConnwrightPageHost {
public:
    int GetPageCount() const override { return static_cast<int>(m_pages.size()); }
    connwright::CConnwrightView* GetPage(int nIndex) const override { return m_pages[static_cast<size_t>(nIndex)]; }
    void RebuildServerBrokerPages() override {}
    void RebuildOtherBrokerPages() override {}
    bool QueryClose() override { return false; }

    std::vector<connwright::CConnwrightView*> m_pages;
};

class PagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        unsetenv("LC_ALL");
        setenv("LANG", "en_US.UTF-8", 1);
        HomeDirectory() = CONNWRIGHT_STD_HOME;
    }

    void SetUp() override
    {
        connwright::SetConnwrightHost(&m_host);
        m_folder = std::filesystem::temp_directory_path() / ("connwright-pages-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        auto* pConnector = new TestConnector("Pages", "", CRZConnectorXML::HBX_BROKER, 0);
        CString strPath = CONNWRIGHT_PAGES_FIXTURES "/pages.cfg";
        ASSERT_TRUE(pConnector->LoadConnectorXML(strPath));
        m_pConnector = pConnector;
        m_pDoc = new connwright::CConnwrightDoc;
        m_pDoc->m_bAutoDelete = FALSE;
        m_pDoc->Attach(pConnector);
        m_pFrame = new PagesFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Pages", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500)));
        connwright::PageBeepCount() = 0;
    }

    void TearDown() override
    {
        if (m_pFrame != nullptr)
            m_pFrame->DestroyWindow();
        delete m_pDoc;
        connwright::SetConnwrightHost(nullptr);
        std::filesystem::remove_all(m_folder);
    }

    // A page of the kind as a view of the document in the window, updated
    // and activated as the window's tab does.
    template <class Page> Page* AddPage(connwright::EConnectorPage kind, bool bActivate = true)
    {
        CCreateContext context;
        context.m_pCurrentDoc = m_pDoc;
        context.m_pCurrentFrame = m_pFrame;
        auto* pPage = dynamic_cast<Page*>(connwright::CreateConnectorPage(kind));
        if (pPage == nullptr)
            return nullptr;
        if (!pPage->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 460), m_pFrame,
                           0xE901 + static_cast<UINT>(m_pFrame->m_pages.size()), &context))
            return nullptr;
        m_pFrame->m_pages.push_back(pPage);
        pPage->SendMessage(WM_INITIALUPDATE, 0, 0);
        if (bActivate)
            m_pFrame->SetActiveView(pPage);
        return pPage;
    }

    void SetStd(const char* pszName, const char* pszValue)
    {
        srvlink2::QvProperty* pProperty = m_pConnector->FindStdProperty(pszName);
        ASSERT_NE(pProperty, nullptr) << pszName;
        pProperty->SetValue(pszValue);
    }

    // The texts of a grid's column, first row to last (a grid with GetCellText).
    template <class Grid> static std::vector<std::string> Column(Grid& grid, ROWCOL nCol)
    {
        std::vector<std::string> texts;
        for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow)
            texts.emplace_back(grid.GetCellText(nRow, nCol).GetString());
        return texts;
    }
    // The first row whose first column reads pszName; 0 when none.
    template <class Grid> static ROWCOL RowOf(Grid& grid, const char* pszName)
    {
        for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow)
            if (grid.GetCellText(nRow, 1) == pszName)
                return nRow;
        return 0;
    }

    // The lines of the results bar that are texts of the pages' resources.
    static std::string Text(UINT nId) { return connwright::PageString(nId).GetString(); }

    // Writes the page's picture to /tmp/<name>.png; true when written.
    static bool SavePicture(CWnd& wnd, const char* pszName)
    {
        QWidget* pWidget = wnd.GetWidget();
        if (pWidget == nullptr)
            return false;
        QApplication::processEvents();
        return pWidget->grab().save((QString::fromStdString(testing::TempDir()) + "%1.png").arg(pszName));
    }

    CString TempPath(const char* pszName) const { return CString((m_folder / pszName).c_str()); }

    RecordingHost m_host;
    CMessageBoxScript m_boxes;
    std::filesystem::path m_folder;
    CRZConnectorXML* m_pConnector = nullptr;
    connwright::CConnwrightDoc* m_pDoc = nullptr;
    PagesFrame* m_pFrame = nullptr;
};

} // namespace connwrightpagestest
