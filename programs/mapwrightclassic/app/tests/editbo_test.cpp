// The test business object editor through the main frame, offscreen,
// against the simulated server: opened for the canvas's selected row (one
// editor a slot), values typed in place and checked against their types,
// the verb chosen, the object saved through the server's formatter and
// loaded back, and a test run whose input is the edited object; a
// destination's object only shown; a slot bound to the server's definition
// reads its verbs aside when its editor opens (a stopped server: one box,
// the window answering).
#include "mainframefixture.h"

#include <mapwrightclassicapp/cdebugcontroller.h>
#include <mapwrightclassicapp/cdlgeditbo.h>
#include <mapwrightclassicapp/cdlgtestrun.h>
#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/cserverwait.h>

#include <mapwrightclassicdebug/ctestrunworker.h>
#include <mapwrightclassicdebug/testbusobj.h>

#include <mapwrightclassicmodel/cnativemapdocument.h>

#include <suiteapp/csuiteapp.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzorrisantmap.h>
#include <srvlink/crzserver.h>
#include <utilsprior/resourcedll.h>

#include <adapterkit/businessobject.h>
#include <adapterkit/stringmessage.h>

#include <IdlStubs.hh>

#include "mapwrightclassicres.h"

#include <afx/ccombobox.h>
#include <afx/clipboard.h>
#include <afx/cdoctemplate.h>
#include <afx/cmodalscript.h>
#include <afx/msgboxscript.h>
#include <idlorb/wire.h>
#include <win/globalmem.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace mapwrightclassic;
using simharness::control;

namespace {

bool PumpUntilDone(const std::function<bool()>& done, int nTimeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > nTimeoutMs)
            return false;
        AfxPumpMessages();
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

CORBA::Any WideAnswer(const CString& text)
{
    CORBA::WString_var wide = idlorb::dupWideUtf8(text.GetString());
    CORBA::Any a;
    a <<= wide.in();
    return a;
}

class EditBOTest : public apptests::TwoSlotMapFrameTest {
protected:
    void SetUp() override
    {
        OpenTwoSlotMap("editor", "editor-pw", {"ClassicEditBO", "ClassicIn", "ClassicOut", "Integer"});
        if (HasFatalFailure())
            return;
        // The verb a test object of the slots takes.
        m_in->AddVerb("Create", "");
        m_in->AddVerb("Update", "");
        m_out->AddVerb("Create", "");
    }

    // The slot bound to a definition of its type on the server, with the
    // verbs given, its attributes read (as a slot dropped from the server's
    // tree stands) but not its verbs.
    void BindToServerDefinition(CObjMapBODef& def, std::initializer_list<const char*> verbs)
    {
        IdlStubs::IReposSession_ptr session = m_dm->GetServer()->GetISession();
        IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec(def.GetName());
        spec->Iversion("1.0.0");
        for (const char* verb : verbs)
            spec->IcreateVerb(verb);
        session->IsaveBO(spec.in());
        def.SetServer(m_dm->GetServer());
        def.SetAttrsLoaded(1);
        def.SetState(srvlink::RZ_STATE_BOUND);
        def.GetAttrs(0); // the definition's reference, found while the server answers
        ASSERT_EQ(def.HasVerbs(), 0);
    }
    static std::vector<CString> VerbsListed(CDlgEditBO& editor)
    {
        std::vector<CString> verbs;
        for (int i = 0; i < editor.VerbList().GetCount(); ++i) {
            CString verb;
            editor.VerbList().GetLBText(i, verb);
            verbs.push_back(verb);
        }
        return verbs;
    }
    void ClickRow(CObjMapBODef* pDef)
    {
        const CPoint at = m_view->RowRect(pDef->GetAttr(0)).CenterPoint();
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    // A click on the slot's first row, then the editor's command.
    CDlgEditBO* OpenEditor(CObjMapBODef* pDef)
    {
        ClickRow(pDef);
        m_frame->SendMessage(WM_COMMAND, ID_MAP_EDIT_TEST_OBJECT);
        AfxPumpMessages();
        return CMainFrame::GetTestObjectEditor(pDef);
    }

    // Types into the value cell of attribute row nRow and presses Return.
    static void TypeValue(CDlgEditBO& editor, int nRow, const char* pszText)
    {
        CTLTestInstance& tree = editor.InstanceTree();
        const HTREEITEM hRow = tree.GetChildItem(TVI_ROOT, nRow);
        ASSERT_NE(hRow, nullptr);
        tree.DoInplaceEditing(hRow, 2);
        CWnd* pEdit = tree.GetDlgItem(CTLTestInstance::kEditId);
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetWindowText(pszText);
        MSG msg{pEdit->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
        pEdit->PreTranslateMessage(&msg);
        PumpUntilDone([&] { return tree.GetDlgItem(CTLTestInstance::kEditId) == nullptr; }, 2000);
    }

    static CString ValueOf(const BusinessObject& object, const char* pszAttr)
    {
        const auto* pValue = static_cast<const char*>(const_cast<BusinessObject&>(object).getAttrValue(pszAttr));
        return pValue != nullptr ? CString(pValue) : CString();
    }
};

TEST_F(EditBOTest, TypedValuesAreCheckedSavedLoadedAndSentByTheTestRun)
{
    CMessageBoxScript boxes;
    CDlgEditBO* pEditor = OpenEditor(m_in);
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(OpenEditor(m_in), pEditor) << "one editor a slot";
    CString title;
    pEditor->GetWindowText(title);
    EXPECT_EQ(title, DllLoadString(IDS_EDITBO_TITLE) + " - ClassicIn");
    EXPECT_TRUE(pEditor->GetDlgItem(IDC_EDITBO_LOAD)->IsWindowEnabled());
    BusinessObject* pObject = pEditor->TestObject();
    ASSERT_NE(pObject, nullptr) << "made for the source slot";
    EXPECT_EQ(pEditor->VerbList().GetCount(), 2);

    // Typed values, each checked against its attribute's type.
    struct Case {
        int nRow;
        const char* pszTyped;
        const char* pszAttr;
        const char* pszStored;
        bool bRefused;
    };
    const Case cases[] = {
        {0, "forty-two", "Id", "", true}, {0, "42", "Id", "42", false}, {0, "4.5", "Id", "42", true},
        {1, "Ada", "Name", "Ada", false}, {1, "", "Name", "", false},   {1, "Ada L.", "Name", "Ada L.", false},
    };
    for (const Case& c : cases) {
        const int nBoxes = boxes.GetCount();
        TypeValue(*pEditor, c.nRow, c.pszTyped);
        EXPECT_EQ(ValueOf(*pObject, c.pszAttr), c.pszStored) << c.pszTyped;
        EXPECT_EQ(boxes.GetCount(), nBoxes + (c.bRefused ? 1 : 0)) << c.pszTyped;
        EXPECT_EQ(pEditor->InstanceTree().GetItemText(pEditor->InstanceTree().GetChildItem(TVI_ROOT, c.nRow), 2),
                  c.pszStored)
            << c.pszTyped;
    }
    pEditor->VerbList().SetCurSel(pEditor->VerbList().FindStringExact(-1, "Update"));
    pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EDITBO_VERB, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(pEditor->VerbList().GetSafeHwnd()));
    EXPECT_STREQ(pObject->getVerb(), "Update");

    // Saved through the formatter, then changed, then loaded back.
    const std::string path = ::testing::TempDir() + "mwc-editbo.bo";
    const CString form = StringFormOf(*pObject);
    CModalScript dialogs;
    dialogs.ChooseFile(path.c_str());
    pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EDITBO_SAVE, BN_CLICKED), 0);
    CString written;
    ASSERT_TRUE(ReadWholeFile(path.c_str(), written));
    EXPECT_EQ(written, m_dm->GetServer()->IsaveBO(form)) << "the formatter's text";
    TypeValue(*pEditor, 0, "1");
    control()->setResult("", "Iload", WideAnswer(form), SimControl::AnySeq());
    dialogs.ChooseFile(path.c_str());
    pEditor->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EDITBO_LOAD, BN_CLICKED), 0);
    pObject = pEditor->TestObject();
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(ValueOf(*pObject, "Id"), "42");
    EXPECT_EQ(pEditor->InstanceTree().GetItemText(pEditor->InstanceTree().GetChildItem(TVI_ROOT, 0), 2), "42");
    EXPECT_EQ(pEditor->VerbList().GetCurSel(), pEditor->VerbList().FindStringExact(-1, "Update"));

    // The test run sends the edited object as its input.
    IdlStubs::WStringArray scripted;
    scripted.length(0);
    control()->setResult("", "IrunSpecificMap", simharness::anyOf(scripted), SimControl::AnySeq());
    dialogs.NextDialog().Press(IDOK);
    m_frame->SendMessage(WM_COMMAND, ID_DEBUG_TEST_RUN);
    ASSERT_TRUE(PumpUntilDone([&] { return !m_frame->GetDebugger()->Worker().IsRunning(); }));
    CString sent;
    SimControl::CallSeq_var journal = control()->journal();
    for (CORBA::ULong i = 0; i < journal->length(); ++i) {
        const IdlStubs::WStringArray* pInputs = nullptr;
        if (std::string(journal[i].operation.in()) == "IrunSpecificMap" && journal[i].args.length() > 2 &&
            (journal[i].args[2] >>= pInputs) && pInputs != nullptr && pInputs->length() > 0)
            sent = idlorb::toUtf8((*pInputs)[0].in()).c_str();
    }
    ASSERT_TRUE(IsBusinessObjectText(sent, "ClassicIn")) << sent.GetString();
    StringMessage message(sent.GetString());
    BusinessObject run(message);
    EXPECT_EQ(ValueOf(run, "Id"), "42");
    EXPECT_EQ(ValueOf(run, "Name"), "Ada L.");
    EXPECT_STREQ(run.getVerb(), "Update");

    pEditor->SendMessage(WM_COMMAND, IDCANCEL);
    AfxPumpMessages();
    EXPECT_EQ(CMainFrame::GetTestObjectEditor(m_in), nullptr) << "gone with its window";
    std::remove(path.c_str());
}

TEST_F(EditBOTest, ADestinationsObjectIsOnlyShown)
{
    CMessageBoxScript boxes;
    CDlgEditBO* pEditor = OpenEditor(m_out);
    ASSERT_NE(pEditor, nullptr);
    CString title;
    pEditor->GetWindowText(title);
    EXPECT_EQ(title, DllLoadString(IDS_EDITBO_VIEW_TITLE) + " - ClassicOut");
    EXPECT_FALSE(pEditor->GetDlgItem(IDC_EDITBO_LOAD)->IsWindowEnabled());
    EXPECT_EQ(pEditor->TestObject(), nullptr) << "not made in the view-only mode";
    EXPECT_FALSE(pEditor->LoadFrom("/nonexistent.bo"));
    // The map read again: the editor of its old slot closes.
    ASSERT_EQ(m_doc->OpenMap("ClassicEditBO", false), 1);
    AfxPumpMessages();
    EXPECT_EQ(CMainFrame::GetTestObjectEditor(m_out), nullptr);
}

// The editor of a slot bound to the server's definition reads the
// definition's verbs aside. The server stopped (SIGSTOP) as the editor
// opens: the window serves its events, one box tells within seconds, no
// editor opens, and the read given up tells nothing more when the server
// goes on; then the editor opens with the server's verbs.
TEST_F(EditBOTest, AStoppedServerAsTheEditorOpensIsOneBoxWhileTheWindowAnswers)
{
    BindToServerDefinition(*m_in, {"Create", "Update", "Delete"});
    ClickRow(m_in);
    CMessageBoxScript boxes;
    struct Served {
        bool bServed = false;
        int nRunning = 0;
    };
    auto pServed = std::make_shared<Served>();
    QTimer::singleShot(1000, qApp, [pServed] {
        QMetaObject::invokeMethod(
            qApp,
            [pServed] {
                pServed->bServed = true;
                pServed->nRunning = CServerWait::Running();
            },
            Qt::QueuedConnection);
    });
    simharness::servers().pauseServer();
    QElapsedTimer timer;
    timer.start();
    m_frame->SendMessage(WM_COMMAND, ID_MAP_EDIT_TEST_OBJECT);
    const qint64 took = timer.elapsed();
    simharness::servers().resumeServer();

    EXPECT_TRUE(pServed->bServed) << "the window served no event while it waited";
    EXPECT_EQ(pServed->nRunning, 1) << "the event came while the read waited";
    EXPECT_LT(took, static_cast<qint64>(CServerWait::kLimitMs) + 3000);
    ASSERT_EQ(boxes.GetCount(), 1) << "one failure, one box";
    EXPECT_NE(boxes.GetBoxes().back().text.Find("has not answered"), -1) << boxes.GetBoxes().back().text.GetString();
    EXPECT_EQ(CMainFrame::GetTestObjectEditor(m_in), nullptr) << "no editor without its definition";
    // The read given up ends when the server goes on, and tells nothing.
    ASSERT_TRUE(PumpUntilDone([] { return CServerWait::Running() == 0; }, 15000));
    PumpUntilDone([] { return false; }, 300);
    EXPECT_EQ(boxes.GetCount(), 1);
    EXPECT_EQ(m_in->HasVerbs(), 0) << "the read writes nothing of the definition";

    // Answering, the editor lists the server's verbs (the slot holds two of
    // its own).
    CDlgEditBO* pEditor = OpenEditor(m_in);
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(VerbsListed(*pEditor), (std::vector<CString>{"Create", "Update", "Delete"}));
    EXPECT_EQ(boxes.GetCount(), 1);
    pEditor->SendMessage(WM_COMMAND, IDCANCEL);
    AfxPumpMessages();
}

// A log-off frees the server object the map was read through. The map's
// definitions let go of it first (a stale one would be seen right there,
// before a new server object can take the freed one's place), take the
// server of the next log-on, and the editor then reads the definition's
// verbs through the new session without a box.
TEST_F(EditBOTest, TheMapOutlivesALogOffAndReadsThroughTheNextLogOn)
{
    BindToServerDefinition(*m_in, {"Create", "Update", "Delete"});
    ASSERT_NE(m_doc->Map().NativeMap(), nullptr);
    ASSERT_NE(m_doc->Map().NativeMap()->GetServer(), nullptr);
    // The destination was read without the server's definition: it has none
    // before, and gets none after.
    const bool bOutHadServer = m_out->GetServer() != nullptr;
    CMessageBoxScript boxes;

    // A copy of a definition on the clipboard names that server's definition.
    ASSERT_TRUE(OpenClipboard(m_frame->GetSafeHwnd()));
    EmptyClipboard();
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(SetClipboardData(CMapwrightclassicView::BusObjFormat(), hMem), nullptr);
    CloseClipboard();

    // File > Log Off: the document lets go, then the server goes, and so
    // does the copy; the map stays open. Asked again, it does nothing.
    m_frame->SendMessage(WM_COMMAND, ID_FILE_LOGOFF);
    AfxPumpMessages();
    m_dm = nullptr;
    EXPECT_EQ(srvlink::CDataManager::InitInstance()->GetServer(), nullptr);
    EXPECT_FALSE(IsClipboardFormatAvailable(CMapwrightclassicView::BusObjFormat()));
    for (CObjMapBODef* pDef : {m_in, m_out})
        EXPECT_EQ(pDef->GetServer(), nullptr) << pDef->GetName().GetString();
    EXPECT_EQ(m_doc->Map().NativeMap()->GetServer(), nullptr);
    EXPECT_EQ(m_doc->Model().m_windows.size(), 2u);
    m_frame->SendMessage(WM_COMMAND, ID_FILE_LOGOFF);
    AfxPumpMessages();

    m_dm = srvlink::CDataManager::InitInstance();
    ASSERT_EQ(m_dm->LogToServer(simharness::servers().serverName().c_str(), "editor", "editor-pw"), 1);
    m_doc->TakeServer(m_dm->GetServer());
    EXPECT_EQ(m_in->GetServer(), m_dm->GetServer());
    EXPECT_EQ(m_out->GetServer(), bOutHadServer ? m_dm->GetServer() : nullptr);
    EXPECT_EQ(m_doc->Map().NativeMap()->GetServer(), m_dm->GetServer());

    CDlgEditBO* pEditor = OpenEditor(m_in);
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(VerbsListed(*pEditor), (std::vector<CString>{"Create", "Update", "Delete"}));
    EXPECT_EQ(boxes.GetCount(), 0) << (boxes.GetCount() > 0 ? boxes.GetBoxes().back().text.GetString() : "");
    pEditor->SendMessage(WM_COMMAND, IDCANCEL);
    AfxPumpMessages();
}

// The test-run dialog reads its type list and the chosen type's
// definition aside. The server stopped (SIGSTOP) as the dialog opens: the
// window serves its events, one box tells within seconds, the dialog comes
// up without what it could not read, and the read given up tells nothing
// more; the server answering again, a new dialog builds the object.
TEST_F(EditBOTest, AStoppedServerAsTheTestRunDialogOpensIsOneBoxWhileTheWindowAnswers)
{
    struct Case {
        const char* pszType;
        bool bTypesGiven; // the caller's list, or the data manager's read
    };
    for (const Case& c : {Case{"ClassicTestRunListed", false}, Case{"ClassicTestRunGiven", true}}) {
        SCOPED_TRACE(c.pszType);
        IdlStubs::IReposSession_ptr session = m_dm->GetServer()->GetISession();
        IdlStubs::IReposBusObjSpec_var spec = session->IcreateEmptyBusObjSpec(c.pszType);
        spec->Iversion("1.0.0");
        spec->IcreateVerb("Create");
        session->IsaveBO(spec.in());
        if (c.bTypesGiven) {
            m_dm->RefreshBONames(1); // listed here: the dialog asks for the definition only
        } else {
            m_dm->ReleaseBODefs(); // nothing listed: the dialog asks for the list
        }
        const auto types = [&] { return c.bTypesGiven ? std::vector<CString>{c.pszType} : std::vector<CString>{}; };

        bool bServed = false;
        int nRunning = 0;
        QTimer::singleShot(1000, qApp, [&] {
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    bServed = true;
                    nRunning = CServerWait::Running();
                },
                Qt::QueuedConnection);
        });
        bool bObject = true;
        std::vector<CString> listed;
        {
            CModalScript dialogs;
            dialogs.NextDialog()
                .Do([&](CWnd& wnd) {
                    auto& dlg = dynamic_cast<CDlgTestRun&>(wnd);
                    bObject = dlg.TestObject() != nullptr;
                    auto* pTypes = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_TESTRUN_TYPE));
                    ASSERT_NE(pTypes, nullptr);
                    for (int i = 0; i < pTypes->GetCount(); ++i) {
                        CString name;
                        pTypes->GetLBText(i, name);
                        listed.push_back(name);
                    }
                })
                .Press(IDCANCEL);
            CDlgTestRun dlg(m_frame, types());
            dlg.m_strType = c.pszType;
            simharness::servers().pauseServer();
            QElapsedTimer timer;
            timer.start();
            dlg.DoModal();
            const qint64 took = timer.elapsed();
            simharness::servers().resumeServer();

            EXPECT_TRUE(bServed) << "the window served no event while it waited";
            EXPECT_EQ(nRunning, 1) << "the event came while the read waited";
            EXPECT_LT(took, static_cast<qint64>(CServerWait::kLimitMs) + 3000);
            ASSERT_EQ(dialogs.GetBoxes().size(), 1u) << "one failure, one box";
            EXPECT_NE(dialogs.GetBoxes().back().text.Find("has not answered"), -1)
                << dialogs.GetBoxes().back().text.GetString();
            EXPECT_FALSE(bObject) << "no object without its definition";
            const std::vector<CString> expected =
                c.bTypesGiven ? std::vector<CString>{DllLoadString(IDS_TESTRUN_NO_TYPE), c.pszType}
                              : std::vector<CString>{DllLoadString(IDS_TESTRUN_NO_TYPE)};
            EXPECT_EQ(listed, expected);
            ASSERT_TRUE(PumpUntilDone([] { return CServerWait::Running() == 0; }, 15000));
            PumpUntilDone([] { return false; }, 300);
            EXPECT_EQ(dialogs.GetBoxes().size(), 1u);
        }

        // Answering, the dialog lists the type and builds its object.
        CModalScript dialogs;
        std::string verb;
        dialogs.NextDialog()
            .Do([&](CWnd& wnd) {
                auto& dlg = dynamic_cast<CDlgTestRun&>(wnd);
                if (dlg.TestObject() != nullptr)
                    verb = dlg.TestObject()->getVerb();
            })
            .Press(IDCANCEL);
        CDlgTestRun dlg(m_frame, types());
        dlg.m_strType = c.pszType;
        dlg.DoModal();
        EXPECT_EQ(verb, "Create");
        EXPECT_TRUE(dialogs.GetBoxes().empty());
    }
}

} // namespace
