// Window classes: dialog templates and CreateEx resolve class names through
// the registry; library controls come up as the real control; an unknown
// class makes no window; DDX_Control with a derived control builds its own.
#include "uitestutil.h"

#include <afx/afxwin.h>
#include <gridkit/cgridwnd.h>
#include <toolkit/sectreectrl.h>

#include <QLayout>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Exercises the window class registry from its three users: dialog templates, direct creation by
// name, and DDX_Control. Registered names are shared by the tests in one process, so the
// registering helper has to succeed when it is called again. Object lifetime is followed through a
// global count of live swatches, compared before and after a dialog. The last test replaces a grid
// made from a template by a derived member object and checks that only one table remains.
constexpr UINT WM_SWATCH_COLOUR = WM_USER + 320;

// Raised by the constructor and lowered by the destructor; tests compare it with a value taken
// beforehand, not with zero.
int g_liveSwatches = 0;

// A control class of the tests' own, registered by name.
class CSwatch : public CWnd {
public:
    CSwatch() { ++g_liveSwatches; }
    ~CSwatch() override { --g_liveSwatches; }
    bool created = false;

protected:
    // The comma expression records the call and then returns 0, which lets creation go on; -1
    // would abort it.
    afx_msg int OnCreate(LPCREATESTRUCT) { return created = true, 0; }
    afx_msg LRESULT OnColour(WPARAM, LPARAM) { return RGB(1, 2, 3); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSwatch, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_SWATCH_COLOUR, OnColour)
END_MESSAGE_MAP()

CWnd* NewSwatch()
{
    // Nothing here keeps the pointer: the object is expected to be deleted along with its window,
    // which the live count confirms.
    return new CSwatch;
}

// Two tests call this, so both registrations must also succeed for names already present with the
// same factory. A failed ASSERT leaves only this helper, not the calling test.
void RegisterTestClasses()
{
    ASSERT_TRUE(AfxRegisterControlClass("UiTestSwatch", NewSwatch));
    WNDCLASS wc;
    wc.lpszClassName = "UiTestPlain";
    ASSERT_TRUE(AfxRegisterClass(&wc));
}

int TablesIn(CWnd* wnd)
{
    // findChildren searches all levels below the widget but does not count the widget itself.
    return static_cast<int>(wnd->GetWidget()->findChildren<QTableView*>().size());
}

} // namespace

TEST(WindowClasses, TemplateControlsOfRegisteredClassesAreTheRealControls)
{
    RegisterTestClasses();
    const int swatchesBefore = g_liveSwatches;
    {
        CDialog dlg;
        ASSERT_TRUE(dlg.Create(IDD_CLASSES));
        // GetDlgItem may hand back a temporary wrapper, so the handle is looked up in the
        // permanent map, which holds only real, attached C++ objects.
        CWnd* grid = CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_GRID)->m_hWnd);
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(grid->IsKindOf(RUNTIME_CLASS(CGridWnd)));
        EXPECT_EQ(TablesIn(grid), 1) << "the grid built its table";

        CWnd* tree = CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_TREELIST)->m_hWnd);
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->IsKindOf(RUNTIME_CLASS(SECTreeCtrl)));
        EXPECT_NE(qobject_cast<QTreeView*>(tree->GetWidget()), nullptr);
        auto* treeList = static_cast<SECTreeCtrl*>(tree);
        const HTREEITEM item = treeList->InsertItem("root");
        ASSERT_TRUE(treeList->SetItemText(item, 1, "second column"));
        // Reads by row number where the write used the item handle: "root" is the first item, so
        // it is row 0.
        EXPECT_EQ(treeList->GetItemText(0, 1), CString("second column"));
        // Items start enabled; the flag is the item's own.
        const HTREEITEM other = treeList->InsertItem("other");
        EXPECT_TRUE(treeList->IsItemEnabled(other));
        ASSERT_TRUE(treeList->EnableItem(other, FALSE));
        EXPECT_FALSE(treeList->IsItemEnabled(other));
        EXPECT_TRUE(treeList->IsItemEnabled(item));
        ASSERT_TRUE(treeList->EnableItem(other, TRUE));
        EXPECT_TRUE(treeList->IsItemEnabled(other));
        EXPECT_FALSE(treeList->EnableItem(nullptr, TRUE));

        CWnd* swatch = CWnd::FromHandlePermanent(dlg.GetDlgItem(IDC_SWATCH)->m_hWnd);
        ASSERT_NE(swatch, nullptr);
        ASSERT_NE(dynamic_cast<CSwatch*>(swatch), nullptr);
        EXPECT_TRUE(static_cast<CSwatch*>(swatch)->created) << "the control's object saw WM_CREATE";
        // RGB puts red in the lowest byte, so the reply is 1 + 2 * 256 + 3 * 65536 = 197121;
        // getting it shows that the dialog's message reached the swatch's own message map.
        EXPECT_EQ(dlg.SendDlgItemMessage(IDC_SWATCH, WM_SWATCH_COLOUR), static_cast<LRESULT>(RGB(1, 2, 3)));
        EXPECT_EQ(g_liveSwatches, swatchesBefore + 1);

        CWnd* plain = dlg.GetDlgItem(IDC_PLAIN);
        ASSERT_NE(plain, nullptr) << "a class registered with AfxRegisterClass makes a plain window";
        // A window exists but no C++ object is attached for good; the pointer from GetDlgItem is
        // only a wrapper.
        EXPECT_EQ(CWnd::FromHandlePermanent(plain->m_hWnd), nullptr);
        dlg.DestroyWindow();
    }
    EXPECT_EQ(g_liveSwatches, swatchesBefore) << "the object made by the class goes with its window";
}

TEST(WindowClasses, AnUnknownClassFailsTheDialogUnlessItMayGoOnWithout)
{
    // Pairs a template with whether its dialog should come up; both contain a control of an
    // unknown class.
    struct Case {
        UINT idd;
        bool created;
    };
    for (const Case& c : {Case{IDD_UNKNOWNCLASS, false}, Case{IDD_UNKNOWNCLASS_NOFAIL, true}}) {
        SCOPED_TRACE(c.idd);
        CDialog modeless;
        // Comparing with FALSE turns the BOOL into a bool that can be matched with the expected
        // value.
        EXPECT_EQ(modeless.Create(c.idd) != FALSE, c.created);
        if (c.created) {
            // The other controls must survive when the unknown one is left out.
            EXPECT_NE(modeless.GetDlgItem(IDC_NAME), nullptr);
            EXPECT_EQ(modeless.GetDlgItem(IDC_UNKNOWN), nullptr) << "never a silent plain window";
            modeless.DestroyWindow();
        } else {
            EXPECT_EQ(modeless.GetSafeHwnd(), nullptr);
        }
    }
    CDialog modal(IDD_UNKNOWNCLASS);
    // DoModal gives -1 when the dialog could not be created, so no modal loop runs here.
    EXPECT_EQ(modal.DoModal(), -1);
}

TEST(WindowClasses, RegisteringAndCreatingByName)
{
    RegisterTestClasses();
    WNDCLASS wc;
    wc.lpszClassName = "UiTestPlain";
    // RegisterClass returns the class atom, and 0 means failure; the helper above has already
    // taken this name.
    EXPECT_EQ(RegisterClass(&wc), 0) << "a name is registered once";
    EXPECT_TRUE(AfxRegisterClass(&wc)) << "AfxRegisterClass accepts a class already there";
    WNDCLASS info;
    EXPECT_TRUE(GetClassInfo(nullptr, "button", &info)) << "the layer's own classes, in any case";
    EXPECT_TRUE(GetClassInfo(nullptr, "GridWnd", &info));
    EXPECT_FALSE(GetClassInfo(nullptr, "NoSuchClass", &info));
    EXPECT_FALSE(AfxRegisterControlClass("GridWnd", NewSwatch)) << "a control class keeps its name";

    CBrush brush(RGB(10, 20, 30));
    const LPCTSTR generated = AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(brush.m_hObject));
    ASSERT_NE(generated, nullptr);
    // The name is derived from the arguments, so the same style, cursor and brush must give the
    // same text. The strings are compared, not the pointers.
    EXPECT_STREQ(generated, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(brush.m_hObject)));
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CWnd painted;
    // Shows that the generated name is usable for creating a window, not merely returned.
    EXPECT_TRUE(painted.Create(generated, "", WS_VISIBLE, CRect(0, 0, 20, 20), &host, 1));
    CWnd unknown;
    EXPECT_FALSE(unknown.Create("NoSuchClass", "", WS_VISIBLE, CRect(0, 0, 20, 20), &host, 2));
    EXPECT_EQ(unknown.GetSafeHwnd(), nullptr);
}

namespace {

// Counts its initial updates and gives itself 7 rows and 2 columns after the base class has done
// its part, so the row count later proves that this override ran.
class CRowsGrid : public CGridWnd {
public:
    int initialUpdates = 0;
    void OnGridInitialUpdate() override
    {
        ++initialUpdates;
        CGridWnd::OnGridInitialUpdate();
        SetRowCount(7);
        SetColCount(2);
    }
};

class CGridHostDlg : public CDialog {
public:
    CGridHostDlg() : CDialog(IDD_GRIDHOST) {}
    CRowsGrid m_grid;

protected:
    // The first exchange, while the dialog is being initialised, attaches m_grid to the control
    // the template made; later exchanges find it attached and leave it alone.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_GRID, m_grid); }
};

} // namespace

TEST(WindowClasses, DdxControlWithADerivedGridBuildsThatGrid)
{
    CGridHostDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_GRIDHOST));
    CWnd* item = dlg.GetDlgItem(IDC_GRID);
    // GetDlgItem returns the permanent object for a handle, so getting the member's address proves
    // the attachment.
    EXPECT_EQ(item, &dlg.m_grid) << "the program's object took the window over";
    EXPECT_EQ(dlg.m_grid.initialUpdates, 1);
    EXPECT_EQ(static_cast<int>(dlg.m_grid.GetRowCount()), 7);
    ASSERT_NE(dlg.m_grid.GetGridWidget(), nullptr);
    // The template's class first made a grid with a table of its own; a count of 2 would mean that
    // table was left behind.
    EXPECT_EQ(TablesIn(&dlg.m_grid), 1) << "the class's own grid made way for the derived one";
    QWidget* table = dlg.m_grid.GetGridWidget();
    // indexOf gives -1 for a widget outside the layout, so 0 means the new table is in it, and in
    // first place.
    EXPECT_EQ(dlg.m_grid.GetWidget()->layout()->indexOf(table), 0) << "the new table fills the window";
    // Ends the window while m_grid still exists; as a member of the derived dialog it is destroyed
    // before the CDialog base.
    dlg.DestroyWindow();
}
