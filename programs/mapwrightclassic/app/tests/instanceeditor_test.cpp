// The slots' instance editor as the program opens it, through the main
// frame's windows, offscreen, against the simulated server: the caption
// menus' Edit and View Instance and Code > Test Business Object share one
// editor a slot (closed with its window, forgotten by both when it
// closes); View Instance at a halt shows the instance the debugger read
// and follows each later halt, and shows nothing freed after the detach;
// the map property page's build buttons run the expression builder.
#include "mainframefixture.h"

#include <mapwrightclassicapp/cdebugcontroller.h>
#include <mapwrightclassicapp/cdlgeditbo.h>
#include <mapwrightclassicapp/cdlgexpbuilder.h>
#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapsheets.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>

#include <mapwrightclassicdebug/cmapdebugsession.h>
#include <mapwrightclassicdebug/ctestrunworker.h>
#include <mapwrightclassicdebug/testbusobj.h>

#include <mapwrightclassicmodel/cnativemapdocument.h>

#include <suiteapp/csuiteapp.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzorrisantmap.h>
#include <srvlink/crzserver.h>
#include <utilsprior/resourcedll.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>

#include <IdlStubs.hh>

#include "mapwrightclassicres.h"

#include <afx/cdoctemplate.h>
#include <afx/cedit.h>
#include <afx/cmodalscript.h>
#include <afx/cpropertysheet.h>
#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <testsupport/pump.h>

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace mapwrightclassic;
using simharness::control;

namespace {

bool PumpUntil(const std::function<bool()>& done, int nTimeoutMs = 10000)
{
    return testsupport::PumpUntil(done, nTimeoutMs, AfxPumpMessages);
}

// Types of their own (the process keeps the first BusObjSpec of a name).
class InstanceEditorTest : public apptests::TwoSlotMapFrameTest {
protected:
    void SetUp() override
    {
        OpenTwoSlotMap("instances", "instances-pw", {"ClassicInstances", "InstanceIn", "InstanceOut"});
        if (HasFatalFailure())
            return;
        m_in->AddVerb("Create", "");
        m_out->AddVerb("Create", "");
    }

    // The command chosen from window i's caption menu (a delete's question
    // answered OK).
    void CaptionCommand(size_t window, UINT nCommand)
    {
        const CRect r = m_view->WindowRect(window);
        const CPoint p = m_view->CanvasToClient(CPoint(r.left + 60, r.top + 8));
        CModalScript script;
        script.ChooseMenuItem(nCommand);
        if (nCommand == ID_EDIT_DELETE_SELECTION)
            script.Answer(IDOK);
        m_view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
        m_view->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        AfxPumpMessages(); // the command chosen is posted
    }
    // A click on the slot's first row, then Code > Test Business Object.
    void TestObjectCommand(CObjMapBODef* pDef)
    {
        const CPoint at = m_view->CanvasToClient(m_view->RowRect(pDef->GetAttr(0)).CenterPoint());
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        m_frame->SendMessage(WM_COMMAND, ID_MAP_EDIT_TEST_OBJECT);
        AfxPumpMessages();
    }
    CDlgEditBO* EditorOf(size_t window) const { return dynamic_cast<CDlgEditBO*>(m_view->GetInstanceEditor(window)); }
    // The value cell of the attribute row the editor shows ("" when the row
    // is not there).
    static CString ShownValue(CDlgEditBO& editor, int nRow)
    {
        const HTREEITEM hRow = editor.InstanceTree().GetChildItem(TVI_ROOT, nRow);
        return hRow != nullptr ? editor.InstanceTree().GetItemText(hRow, 2) : CString();
    }
    // The destination's instance on the server at every halt, named so.
    void ServerHolds(BusinessObject& object, const char* pszName)
    {
        object.setAttrValue("Name", const_cast<char*>(pszName), BOAttrType::STRING);
        m_doc->Map().NativeMap()->SetVariable("*", m_out->GetVarName(), &object);
    }
    CMapDebugSession* Session() const { return m_frame->GetDebugger()->Session(); }
};

} // namespace

TEST_F(InstanceEditorTest, EveryCommandOpensTheSlotsOneEditorForgottenByAllWhenItCloses)
{
    CMessageBoxScript boxes;
    // Edit Instance from the source's caption: the test object's editor.
    CaptionCommand(0, ID_MAP_EDIT_INSTANCE);
    CDlgEditBO* pEditor = EditorOf(0);
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->Mode(), 1);
    CString title;
    pEditor->GetWindowText(title);
    EXPECT_EQ(title, DllLoadString(IDS_EDITBO_TITLE) + " - InstanceIn");
    EXPECT_EQ(&pEditor->Definition(), m_in);
    EXPECT_EQ(CMainFrame::GetTestObjectEditor(m_in), pEditor) << "the frame's list holds it";
    EXPECT_NE(pEditor->TestObject(), nullptr) << "made for the source slot";
    EXPECT_TRUE(pEditor->GetDlgItem(IDC_EDITBO_LOAD)->IsWindowEnabled());
    // Again, and from the Code menu: the same editor.
    CaptionCommand(0, ID_MAP_EDIT_INSTANCE);
    TestObjectCommand(m_in);
    EXPECT_EQ(EditorOf(0), pEditor);
    EXPECT_EQ(CMainFrame::GetTestObjectEditor(m_in), pEditor);
    // Closed: both forget it, and the next command opens a new one.
    const HWND hFirst = pEditor->GetSafeHwnd();
    pEditor->SendMessage(WM_COMMAND, IDCANCEL);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hFirst); }));
    EXPECT_EQ(m_view->GetInstanceEditor(0), nullptr);
    EXPECT_EQ(CMainFrame::GetTestObjectEditor(m_in), nullptr);

    // The Code menu first, on the destination: the canvas keeps it as its
    // window's, and View Instance at a halt opens no second one.
    TestObjectCommand(m_out);
    CDlgEditBO* pShown = CMainFrame::GetTestObjectEditor(m_out);
    ASSERT_NE(pShown, nullptr);
    EXPECT_EQ(pShown->Mode(), 0) << "a destination's object is only shown";
    EXPECT_EQ(EditorOf(1), pShown);
    m_view->m_debugState = [] { return CMapwrightclassicView::DebugState{true, true, false}; };
    CaptionCommand(1, ID_MAP_VIEW_INSTANCE);
    EXPECT_EQ(EditorOf(1), pShown);
    EXPECT_EQ(CMainFrame::GetTestObjectEditor(m_out), pShown);

    // Its window deleted: the editor goes with it, and no list holds it.
    m_view->m_debugState = [] { return CMapwrightclassicView::DebugState{}; };
    const HWND hShown = pShown->GetSafeHwnd();
    const CObjMapBODef* pGoneDef = m_out;
    CaptionCommand(1, ID_EDIT_DELETE_SELECTION);
    ASSERT_EQ(m_doc->Model().m_windows.size(), 1u);
    EXPECT_FALSE(::IsWindow(hShown));
    EXPECT_EQ(CMainFrame::GetTestObjectEditor(pGoneDef), nullptr);
    m_out = nullptr;
    m_view->m_debugState = nullptr;
    EXPECT_EQ(boxes.GetCount(), 0);
}

// A slot's test object lives as long as its definition: a deleted window's
// goes with it, and reading another map drops them all (a definition made
// later at a freed one's address must not find the old object).
TEST_F(InstanceEditorTest, TestObjectsGoWithTheirWindowAndWithTheMap)
{
    CMessageBoxScript boxes;
    CTestObjects& objects = m_frame->GetDebugger()->TestObjects();
    CaptionCommand(0, ID_MAP_EDIT_INSTANCE);
    ASSERT_NE(EditorOf(0), nullptr);
    ASSERT_TRUE(objects.Holds(m_in)) << "made for the source slot";
    const CObjMapBODef* pGone = m_in;
    CaptionCommand(0, ID_EDIT_DELETE_SELECTION);
    ASSERT_EQ(m_doc->Model().m_windows.size(), 1u);
    EXPECT_FALSE(objects.Holds(pGone));
    m_in = nullptr;

    // The remaining slot's object, then the map read again.
    m_out = m_doc->Model().m_windows[0]->m_pDef;
    ASSERT_NE(objects.Get(*m_out, true), nullptr);
    ASSERT_TRUE(objects.Holds(m_out));
    const CObjMapBODef* pOld = m_out;
    ASSERT_EQ(m_doc->OpenMap("ClassicInstances", false), 1);
    EXPECT_FALSE(objects.Holds(pOld));
    m_out = nullptr;
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(InstanceEditorTest, ViewInstanceShowsTheInstanceOfEachHaltAndNothingAfterTheDetach)
{
    CMessageBoxScript boxes;
    m_frame->SendMessage(WM_COMMAND, ID_DEBUG_ATTACH);
    ASSERT_TRUE(m_frame->GetDebugger()->IsAttached());
    for (CObjMapBODefAttr* pAttr : {m_out->GetAttr(0), m_out->GetAttr(1)}) {
        const CPoint at = m_view->CanvasToClient(m_view->RowRect(pAttr).CenterPoint());
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        m_frame->SendMessage(WM_COMMAND, ID_DEBUG_TOGGLE_BREAKPOINT);
    }
    // The run on test objects of the test's own; the server holds the
    // destination's instance that each halt reads.
    BusinessObject* pIn = m_objects.Get(*m_in, true);
    BusinessObject* pOut = m_objects.Get(*m_out, true);
    ASSERT_NE(pIn, nullptr);
    ASSERT_NE(pOut, nullptr);
    m_doc->Map().NativeMap()->SetVariable("*", m_in->GetVarName(), pIn);
    ServerHolds(*pOut, "first halt");
    IdlStubs::WStringArray scripted;
    scripted.length(0);
    control()->setResult("", "IrunSpecificMap", simharness::anyOf(scripted), SimControl::AnySeq());
    CStringArray inputs;
    inputs.Add(StringFormOf(*pIn));
    ASSERT_TRUE(m_worker.Start(*m_doc->Map().NativeMap(), inputs, "", "ctx", m_frame->GetSafeHwnd()));
    ASSERT_TRUE(PumpUntil([&] { return Session()->State() == CMapDebugSession::Halted; }));
    ASSERT_TRUE(PumpUntil([&] { return Session()->Variable(*m_out) != nullptr; }));

    // View Instance from the destination's caption: the halted instance.
    CaptionCommand(1, ID_MAP_VIEW_INSTANCE);
    CDlgEditBO* pEditor = EditorOf(1);
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->Mode(), 0);
    CString title;
    pEditor->GetWindowText(title);
    EXPECT_EQ(title, DllLoadString(IDS_EDITBO_VIEW_TITLE) + " - InstanceOut");
    EXPECT_FALSE(pEditor->GetDlgItem(IDC_EDITBO_LOAD)->IsWindowEnabled());
    EXPECT_EQ(pEditor->TestObject(), Session()->Variable(*m_out));
    EXPECT_EQ(ShownValue(*pEditor, 1), "first halt");

    // The next halt: the open editor shows the instance read there.
    ServerHolds(*pOut, "second halt");
    m_frame->SendMessage(WM_COMMAND, ID_DEBUG_GO);
    ASSERT_TRUE(PumpUntil([&] { return ShownValue(*pEditor, 1) == "second halt"; })) << ShownValue(*pEditor, 1);
    EXPECT_EQ(Session()->Highlighted(), m_out->GetAttr(1));
    EXPECT_EQ(pEditor->TestObject(), Session()->Variable(*m_out));
    m_frame->SendMessage(WM_COMMAND, ID_DEBUG_GO);
    ASSERT_TRUE(PumpUntil([&] { return !m_worker.IsRunning(); }, 15000));

    // Detached, the instances read are gone: the editor shows none of them
    // (the slot has no test object of the frame's).
    m_frame->SendMessage(WM_COMMAND, ID_DEBUG_DETACH);
    ASSERT_FALSE(m_frame->GetDebugger()->IsAttached());
    ASSERT_EQ(EditorOf(1), pEditor);
    EXPECT_EQ(pEditor->TestObject(), nullptr);
    EXPECT_EQ(pEditor->InstanceTree().GetChildItem(TVI_ROOT, 0), nullptr);
    pEditor->InstanceTree().Invalidate();
    pEditor->InstanceTree().UpdateWindow();
    AfxPumpMessages();
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(InstanceEditorTest, TheMapPropertiesBuildButtonsTakeTheBuildersExpression)
{
    struct Case {
        int nButton;
        int nEdit;
        int nBuilderAnswer;
        const char* pszTyped;
        const char* pszAfter;
    };
    // The edit starts empty: its text is what the builder put there.
    const Case cases[] = {
        {IDC_MAP_IMPORTS_BUILD, IDC_MAP_IMPORTS, IDOK, "import java.util.*;", "import java.util.*;"},
        {IDC_MAP_DECLARATIONS_BUILD, IDC_MAP_DECLARATIONS, IDOK, "int n = 0;", "int n = 0;"},
        {IDC_MAP_IMPORTS_BUILD, IDC_MAP_IMPORTS, IDCANCEL, "import x;", ""},
    };
    for (const Case& c : cases) {
        CString after;
        bool bBuilder = false;
        CModalScript script;
        script.NextDialog()
            .Do([&](CWnd& wnd) {
                auto& sheet = static_cast<CPropertySheet&>(wnd);
                sheet.SetActivePage(0);
                CPropertyPage& page = *sheet.GetActivePage();
                page.SetDlgItemText(c.nEdit, "");
                page.SendMessage(WM_COMMAND, MAKEWPARAM(c.nButton, BN_CLICKED), 0);
                page.GetDlgItemText(c.nEdit, after);
            })
            .Press(IDCANCEL);
        script.NextDialog()
            .Do([&](CWnd& wnd) { bBuilder = dynamic_cast<CDlgExpBuilder*>(&wnd) != nullptr; })
            .SetText(IDC_EB_EXPRESSION, c.pszTyped)
            .Press(c.nBuilderAnswer);
        EXPECT_FALSE(m_view->ShowMapProperties());
        EXPECT_TRUE(bBuilder) << c.pszTyped;
        EXPECT_EQ(after, c.pszAfter) << c.pszTyped;
    }
}
