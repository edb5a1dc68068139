// The library's resources are current only around its own work, and every
// switch back gives the host the handle it had when the work began.
#include <qvcommon2/defmessagebox.h>
#include <qvcommon2/qvcommon2.h>

#include "qvcommon2res.h"

#include <afx/afxres.h>
#include <afx/cmodalscript.h>
#include <utils/resourcedll.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A resource library of another module stands in for the host program's.
HINSTANCE LoadHostResources()
{
    return AfxLoadResourceLibrary(GetResourceDllPath("srvlinkRes.dll"));
}

TEST(QvResources, LibraryTextsComeFromItsOwnResourceLibraryWhateverIsCurrent)
{
    ASSERT_NE(QvGetLibResourceHandle(), nullptr);
    HINSTANCE host = LoadHostResources();
    ASSERT_NE(host, nullptr);
    AfxSetResourceHandle(host);
    EXPECT_EQ(QvLoadString(IDS_MSGBOX_LABEL_12), CString("Yes to &All"));
    EXPECT_TRUE(QvLoadString(59999).IsEmpty()); // an id the library does not have
    EXPECT_EQ(AfxGetResourceHandle(), host);
}

TEST(QvResources, NestedSpansAndExceptionsLeaveTheHostsHandle)
{
    HINSTANCE host = LoadHostResources();
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host, QvGetLibResourceHandle());
    AfxSetResourceHandle(host);
    {
        CQvResourceSpan outer;
        EXPECT_EQ(AfxGetResourceHandle(), QvGetLibResourceHandle());
        {
            CQvResourceSpan inner; // the login dialog opening the server finder
            EXPECT_EQ(AfxGetResourceHandle(), QvGetLibResourceHandle());
        }
        // The outer dialog still runs on the library's resources.
        EXPECT_EQ(AfxGetResourceHandle(), QvGetLibResourceHandle());
    }
    EXPECT_EQ(AfxGetResourceHandle(), host);

    EXPECT_THROW(
        {
            CQvResourceSpan span;
            throw std::runtime_error("work failed");
        },
        std::runtime_error);
    EXPECT_EQ(AfxGetResourceHandle(), host);

    // A host that changed its resources since the first switch gets its new ones back.
    AfxSetResourceHandle(nullptr);
    {
        CQvResourceSpan span;
    }
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);
    AfxSetResourceHandle(host);
}

TEST(QvResources, AMessageBoxRunsOnTheLibrarysResourcesAndGivesTheHostsBack)
{
    HINSTANCE host = LoadHostResources();
    AfxSetResourceHandle(host);
    HINSTANCE during = nullptr;
    CModalScript script;
    script.NextDialog().Do([&](CWnd&) { during = AfxGetResourceHandle(); }).Press(1025);
    EXPECT_EQ(DMessageBox("Done.", nullptr, "Test", nullptr, 0), IDOK);
    EXPECT_EQ(during, QvGetLibResourceHandle());
    EXPECT_EQ(AfxGetResourceHandle(), host);
    ASSERT_EQ(script.GetDialogs().size(), 1u);
    EXPECT_EQ(script.GetDialogs()[0].templateId, static_cast<UINT>(IDD_DEFMESSAGEBOX));
}

} // namespace
