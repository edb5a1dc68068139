// The window's calls to the server run aside, against the simulated server
// held silent (its servant delays its answer past the wait's limit): while
// the call waits the window serves a posted event, the wait ends within
// seconds with one box that says the server did not answer, and the map is
// as it was. Held during a drop (the conversion level, the translator's
// copy), cancelled in its busy window (no box), and during the open-map
// list and the map's reading.
#include "ordermap.h"
#include "simharness.h"

#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/cserverwait.h>

#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <suiteapp/csuiteapp.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>

#include <IdlStubs.hh>

#include "mapwrightclassicres.h"

#include <afx/cdoctemplate.h>
#include <afx/cdragscript.h>
#include <afx/cmodalscript.h>
#include <afx/cwnd.h>
#include <afx/msgboxscript.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace mapwrightclassic;
using simharness::control;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kUser = "wait";
constexpr const char* kPassword = "wait-pw";
// The servant answers a held call this long after the wait gave it up.
constexpr long kHeldMs = static_cast<long>(CServerWait::kLimitMs) + 1500;
// How long past the limit the box may come, on a loaded machine.
constexpr auto kSlack = std::chrono::seconds(3);

class ServerWaitTest : public ::testing::Test {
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
        m_view = m_frame->GetCanvas();
        ASSERT_NE(m_view, nullptr);
        m_frame->ShowWindow(SW_SHOWNORMAL);
        m_frame->GetWidget()->resize(900, 650);
        AfxPumpMessages();
        mapsamples::BuildOrderMap(m_doc->Model());
        m_view->Invalidate();
        AfxPumpMessages();
    }
    void TearDown() override
    {
        WaitForCallsGivenUp();
        if (m_doc != nullptr)
            m_doc->OnCloseDocument();
        m_dm->Disconnect(false);
    }
    // The calls given up end when the servant answers them; the server
    // goes only after.
    static void WaitForCallsGivenUp()
    {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(kHeldMs) + std::chrono::seconds(10);
        while (CServerWait::Running() > 0 && Clock::now() < until)
            AfxPumpMessages(), QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(CServerWait::Running(), 0) << "a call given up never ended";
    }
    CObjMapBODefAttr* Attr(size_t window, INT_PTR i) { return m_doc->Model().m_windows[window]->m_pDef->GetAttr(i); }

    // A second after now, while the call waits, an event is posted to the
    // window thread; it records whether a call was under way when served.
    struct Served {
        bool bServed = false;
        int nRunning = 0;
    };
    static void PostEventDuringTheWait(std::shared_ptr<Served> pServed)
    {
        QTimer::singleShot(1000, qApp, [pServed] {
            QMetaObject::invokeMethod(
                qApp,
                [pServed] {
                    pServed->bServed = true;
                    pServed->nRunning = CServerWait::Running();
                },
                Qt::QueuedConnection);
        });
    }
    // Presses Cancel in the busy window once it shows and the posted event
    // has been served (bounded).
    static void CancelTheBusyWindow(std::shared_ptr<Served> pServed)
    {
        auto pTries = std::make_shared<int>(0);
        auto* pTimer = new QTimer(qApp);
        QObject::connect(pTimer, &QTimer::timeout, [pTimer, pTries, pServed] {
            for (QWidget* pWidget : pServed->bServed ? QApplication::topLevelWidgets() : QWidgetList())
                if (auto* pBusy = qobject_cast<QDialog*>(pWidget);
                    pBusy != nullptr && pBusy->objectName() == "callWaitWindow" && pBusy->isVisible()) {
                    pBusy->reject();
                    pTimer->deleteLater();
                    return;
                }
            if (++*pTries > 200)
                pTimer->deleteLater();
        });
        pTimer->start(25);
    }

    srvlink::CDataManager* m_dm = nullptr;
    std::unique_ptr<CSingleDocTemplate> m_template;
    CMapwrightclassicDoc* m_doc = nullptr;
    CMapwrightclassicView* m_view = nullptr;
    CMainFrame* m_frame = nullptr;
};

// Whether a box tells the server was given up.
bool TellsSilent(const MessageBoxRequest& box)
{
    return box.text.Find("has not answered") != -1;
}

int SilentBoxes(const CMessageBoxScript& boxes)
{
    int n = 0;
    for (const MessageBoxRequest& box : boxes.GetBoxes())
        n += TellsSilent(box) ? 1 : 0;
    return n;
}

} // namespace

TEST_F(ServerWaitTest, ADropOnASilentServerKeepsTheWindowServingAndLeavesTheMapAsItWas)
{
    struct Case {
        const char* operation; // the translator's call held
        bool bCancel;          // the person cancels the busy window
    };
    const Case cases[] = {
        {"IconversionLevel", false},
        {"Icopy", false},
        {"Icopy", true},
    };
    CObjMapBODefAttr* customerId = Attr(1, 0);
    CObjMapBODefAttr* street = Attr(2, 2); // split from the order's address
    for (const Case& c : cases) {
        const CString code = street->GetCode();
        const CString action = street->GetActionText(true);
        const LONG kind = street->m_op.m_nKind;
        const INT_PTR inputs = street->m_inputs.GetSize();
        const size_t links = m_doc->Model().m_links.size();
        control()->setDelay(c.operation, kHeldMs);
        CMessageBoxScript boxes;
        boxes.Answer(IDYES); // the street has code: replace it
        auto pServed = std::make_shared<Served>();
        PostEventDuringTheWait(pServed);
        if (c.bCancel)
            CancelTheBusyWindow(pServed);
        const Clock::time_point started = Clock::now();
        CDragScript script;
        script.NextDrag().Over(m_view, m_view->RowRect(street).CenterPoint(), MK_LBUTTON | MK_CONTROL).Drop();
        m_view->BeginRowDrag(customerId);
        const auto took = Clock::now() - started;
        control()->setDelay(c.operation, 0);

        EXPECT_TRUE(pServed->bServed) << c.operation << ": the window served no event while it waited";
        EXPECT_EQ(pServed->nRunning, 1) << c.operation << ": the event came while the call waited";
        EXPECT_LT(took, std::chrono::milliseconds(CServerWait::kLimitMs) + kSlack) << c.operation;
        EXPECT_EQ(SilentBoxes(boxes), c.bCancel ? 0 : 1) << c.operation;
        EXPECT_EQ(boxes.GetCount(), c.bCancel ? 1 : 2) << c.operation << ": the question, and one box at most";
        EXPECT_EQ(street->GetCode(), code) << c.operation;
        EXPECT_EQ(street->GetActionText(true), action) << c.operation;
        EXPECT_EQ(street->m_op.m_nKind, kind) << c.operation;
        EXPECT_EQ(street->m_inputs.GetSize(), inputs) << c.operation;
        EXPECT_EQ(m_doc->Model().m_links.size(), links) << c.operation << ": no flow";
        WaitForCallsGivenUp();
    }

    // The server answering again, the same drop maps.
    CMessageBoxScript boxes;
    boxes.Answer(IDYES);
    CDragScript script;
    script.NextDrag().Over(m_view, m_view->RowRect(street).CenterPoint(), MK_LBUTTON | MK_CONTROL).Drop();
    EXPECT_EQ(m_view->BeginRowDrag(customerId), DROPEFFECT_COPY);
    EXPECT_EQ(street->GetActionText(true), "=ObjCustomer.CustomerId");
    EXPECT_EQ(boxes.GetCount(), 1);
}

TEST_F(ServerWaitTest, TheOpenMapListAndTheMapsReadingOnASilentServerAreToldInOneBox)
{
    // A native map on the server with the sample's client data.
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
    m_doc->Model().m_strName = "Shown";

    struct Case {
        const char* what;
        const char* operation; // held
        bool bAtTheList;       // held before the list, else once the dialog shows
    };
    const Case cases[] = {
        {"the list", "IgetAllNativeMapNames", true},
        {"the map", "IgetNativeMapDefinition", false},
    };
    for (const Case& c : cases) {
        const size_t windows = m_doc->Model().m_windows.size();
        CNativeMapModel* pShown = &m_doc->Model();
        CModalScript dialogs;
        bool bDialog = false;
        dialogs.NextDialog()
            .Do([&bDialog, &c](CWnd&) {
                bDialog = true;
                if (!c.bAtTheList)
                    control()->setDelay(c.operation, kHeldMs);
            })
            .SelectString(IDC_MAP_LIST, "OrderToInvoice  2.0.0")
            .Press(IDOK);
        CMessageBoxScript boxes;
        if (c.bAtTheList)
            control()->setDelay(c.operation, kHeldMs);
        auto pServed = std::make_shared<Served>();
        PostEventDuringTheWait(pServed);
        const Clock::time_point started = Clock::now();
        m_frame->OnOpenMap();
        const auto took = Clock::now() - started;
        control()->setDelay(c.operation, 0);

        EXPECT_EQ(bDialog, !c.bAtTheList) << c.what;
        EXPECT_TRUE(pServed->bServed) << c.what << ": the window served no event while it waited";
        EXPECT_EQ(pServed->nRunning, 1) << c.what;
        EXPECT_LT(took, std::chrono::milliseconds(CServerWait::kLimitMs) + kSlack) << c.what;
        EXPECT_EQ(boxes.GetCount(), 1) << c.what;
        EXPECT_EQ(SilentBoxes(boxes), 1) << c.what;
        EXPECT_EQ(&m_doc->Model(), pShown) << c.what << ": the map shown stays";
        EXPECT_EQ(m_doc->Map().Title(), "Shown") << c.what;
        EXPECT_EQ(m_doc->Model().m_windows.size(), windows) << c.what;
        WaitForCallsGivenUp();
    }

    // Answering again, the map opens in the place of the one shown.
    CModalScript dialogs;
    dialogs.NextDialog().SelectString(IDC_MAP_LIST, "OrderToInvoice  2.0.0").Press(IDOK);
    CMessageBoxScript boxes;
    m_frame->OnOpenMap();
    EXPECT_EQ(m_doc->Map().Title(), "OrderToInvoice");
    EXPECT_NE(&m_doc->Model(), &sample);
    EXPECT_EQ(m_doc->Model().m_windows.size(), sample.m_windows.size());
    EXPECT_EQ(boxes.GetCount(), 0);
}

TEST_F(ServerWaitTest, AMapFilesReadingOnASilentServerIsToldInOneBoxAndTheMapStays)
{
    // A map file of the sample: its reading asks the server for the empty
    // native map of its name, which the servant holds.
    CNativeMapModel sample;
    mapsamples::BuildOrderMap(sample);
    const std::string folder = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
    // A file of the map under that name (the held reading makes the server's
    // map of its name in the end: the second reading takes another name).
    const auto writeFile = [&](const char* name) {
        sample.m_strName = name;
        const std::vector<BYTE> bytes = sample.ToBytes();
        const std::string path = folder + "/serverwait-" + std::to_string(::getpid()) + "-" + name + ".ztm";
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    };
    const std::string path = writeFile("FromFile");
    const std::string again = writeFile("FromFileAgain");
    m_doc->Model().m_strName = "Shown";
    CNativeMapModel* pShown = &m_doc->Model();
    {
        CMessageBoxScript boxes;
        control()->setDelay("IcreateEmptyNativeMapDefinition", kHeldMs);
        auto pServed = std::make_shared<Served>();
        PostEventDuringTheWait(pServed);
        CServerWait wait("Sandbox");
        const Clock::time_point started = Clock::now();
        EXPECT_EQ(m_doc->OpenMap(path.c_str(), true, wait.Runner()), 0);
        const auto took = Clock::now() - started;
        control()->setDelay("IcreateEmptyNativeMapDefinition", 0);
        EXPECT_TRUE(pServed->bServed) << "the window served no event while the file's map was read";
        EXPECT_EQ(pServed->nRunning, 1);
        EXPECT_LT(took, std::chrono::milliseconds(CServerWait::kLimitMs) + kSlack);
        EXPECT_EQ(boxes.GetCount(), 1);
        EXPECT_EQ(SilentBoxes(boxes), 1);
        EXPECT_EQ(&m_doc->Model(), pShown) << "the map shown stays";
        EXPECT_EQ(m_doc->Model().m_strName, "Shown");
        WaitForCallsGivenUp();
    }
    // Answering, the file's map takes the place of the one shown.
    CMessageBoxScript boxes;
    CServerWait wait("Sandbox");
    EXPECT_EQ(m_doc->OpenMap(again.c_str(), true, wait.Runner()), 1);
    EXPECT_EQ(m_doc->Model().m_strName, "FromFileAgain");
    EXPECT_EQ(m_doc->Model().m_windows.size(), sample.m_windows.size());
    EXPECT_TRUE(m_doc->HoldsNativeMap());
    EXPECT_EQ(boxes.GetCount(), 0);
    std::remove(path.c_str());
    std::remove(again.c_str());
}
