// What Relkeeper's window tests share: the program's resource library as
// the current resource handle, and the fixture that logs on to the
// simulated server and opens the real instance view in a window of its own
// on a relationship definition.
#pragma once

#include "rkfixture.h"

#include <relkeeperview/crkpview.h>

#include <srvlink/crzserver.h>

#include <afx/cwnd.h>
#include <toolkit/sectreectrl.h>

#include <testsupport/resourcelibrary.h>

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace rktest {

constexpr const char* kUser = "ops";
constexpr const char* kPassword = "pw";

// The program's resource library as the current resource handle while it
// lives.
class CurrentResources : public testsupport::CurrentResourceLibrary {
public:
    CurrentResources() : CurrentResourceLibrary("RelkeeperRes.dll") {}
};

// A test of the view: the server's account reset (its instances are the
// test's to seed), then ShowView logs on (once a test) and shows the view on
// a definition in a window of its own; CloseView lets the view and its
// window go, the end of the test the session too.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        simharness::control()->reset();
        simharness::control()->setAccount(kUser, kPassword);
    }
    void TearDown() override
    {
        CloseView();
        if (m_server)
            m_server->disconnect();
        m_server.reset();
    }

    // Fatal failures are the caller's (ASSERT_NO_FATAL_FAILURE).
    void LogOn()
    {
        if (m_server != nullptr)
            return;
        m_server = std::make_unique<srvlink::CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
    }
    void ShowView(srvlink::CRZRelationDef& def)
    {
        ASSERT_NO_FATAL_FAILURE(LogOn());
        ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "relkeeper", WS_OVERLAPPEDWINDOW, 0, 0, 700, 500, nullptr, nullptr));
        m_view = new relkeeper::CRKPView;
        ASSERT_TRUE(m_view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 680, 480), &m_frame, 1));
        m_frame.ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_view->OpenRelationship(m_server.get(), &def, FALSE));
    }
    SECTreeCtrl& Tree() { return m_view->GetTreeCtrl(); }
    // The child of hParent (null: the top level) whose column 0 reads pszText.
    HTREEITEM Child(HTREEITEM hParent, const char* pszText)
    {
        for (HTREEITEM h = hParent ? Tree().GetChildItem(hParent) : Tree().GetRootItem(); h;
             h = Tree().GetNextSiblingItem(h))
            if (Tree().GetItemText(h) == pszText)
                return h;
        return nullptr;
    }
    void CloseView()
    {
        if (m_view != nullptr)
            m_view->ClearInstances();
        m_view = nullptr;
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow(); // the view goes with its window
    }

    CWnd m_frame;
    relkeeper::CRKPView* m_view = nullptr;
    std::unique_ptr<srvlink::CRZServer> m_server;
};

// How the window thread fared while a call waited: the 100 ms ticks of a
// timer it served, and how long the call took.
struct Served {
    int ticks = 0;
    qint64 elapsedMs = 0;
};
template <class Call> Served ServedWhile(Call call)
{
    Served served;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&served] { ++served.ticks; });
    timer.start(100);
    QElapsedTimer clock;
    clock.start();
    call();
    served.elapsedMs = clock.elapsed();
    return served;
}

} // namespace rktest
