// The program's dialogs through their real windows, offscreen, against the
// simulated server: the code window's go-to-line and tab-size dialogs keep
// their ranges; the documentation settings dialog fills its lists from the
// server once per filter until Refresh, refuses what its check refuses and
// asks before replacing a file; the documentation command opens the chosen
// map from the server, writes the pages and shows the main page through the
// desktop's opener; the compile-all grid shows the server's maps, its
// buttons and its read-back work on the boxes on screen; find lists the
// attributes it finds and goes to one on the canvas; the links dialog lists
// an attribute's links and deletes the chosen one; the cue card stands over
// the empty canvas only.
#include "ordermap.h"
#include "simharness.h"

#include <mapwrightclassicapp/cdlgcompileall.h>
#include <mapwrightclassicapp/cdlgcuecard.h>
#include <mapwrightclassicapp/cdlgfind.h>
#include <mapwrightclassicapp/cdlgmapdocconfig.h>
#include <mapwrightclassicapp/cdlgtabsize.h>
#include <mapwrightclassicapp/cgoto.h>
#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapdocument.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <suiteapp/csuiteapp.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>
#include <utilsprior/resourcedll.h>

#include <IdlStubs.hh>

#include "mapwrightclassicres.h"

#include <afx/ccombobox.h>
#include <afx/cdoctemplate.h>
#include <gridkit/cgridrange.h>
#include <afx/cmodalscript.h>
#include <afx/cwnd.h>
#include <afx/msgboxscript.h>

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

using namespace mapwrightclassic;
using simharness::control;
namespace fs = std::filesystem;

namespace {

// SetUp registers this pair with the simulated server and then logs in with it, so both uses must
// stay the same.
constexpr const char* kUser = "docs";
constexpr const char* kPassword = "docs-pw";

// Binary mode keeps CR LF as it stands in the file, which the documentation test looks for. A file
// that can't be opened gives an empty string, so a missing page fails the caller's comparison and
// nothing is thrown here.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The sample order map as a native map of the server, its client data the
// model's bytes.
void StoreOrderMap()
{
    // Needs a logged-in data manager, since the map goes in through the server's session. Nothing
    // is checked here: a map that did not arrive shows first in the tests that open or list it by
    // name.
    CNativeMapModel sample;
    mapsamples::BuildOrderMap(sample);
    const std::vector<BYTE> bytes = sample.ToBytes();
    IdlStubs::IReposSession_ptr session = srvlink::CDataManager::InitInstance()->GetServer()->GetISession();
    IdlStubs::IReposNativeMapDefinition_var def =
        session->IcreateEmptyNativeMapDefinition("OrderToInvoice", CNativeMapDocument::kMapVersion);
    def->IsetStructureVersion("1.0.0");
    IdlStubs::IModelDLMMethod_var model = def->IcreateEmptyModelDLMMethod("OrderToInvoice_map");
    IdlStubs::IByteArray data;
    // A CORBA sequence starts empty, and its elements may be indexed only after the length is set,
    // so this comes before the copy.
    data.length(static_cast<CORBA::ULong>(bytes.size()));
    for (CORBA::ULong i = 0; i < data.length(); ++i)
        data[i] = bytes[i];
    model->IsetClientData(-1, data);
}

// Each test gets its own server state, document, frame and empty folder. SetUp's order matters:
// account before login, login before the map is stored, document before the frame that is found
// through its view. A fatal failure in SetUp skips the test's body.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(suite::CSuiteApp::LoadResourceLibrary("MapwrightclassicRes.dll"));
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_dm = srvlink::CDataManager::InitInstance();
        ASSERT_EQ(m_dm->LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword), 1);
        // Stored before any document exists; the tests then reach it by name, through the server,
        // as the program does. It is the one map stored here, which the list and grid checks count
        // on.
        StoreOrderMap();
        m_template = std::make_unique<CSingleDocTemplate>(
            128, RUNTIME_CLASS(CMapwrightclassicDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CMapwrightclassicView));
        // With a null path MFC's template makes a new, untitled document with its frame and view.
        // No map is open in it, so a test that needs one opens it itself, and the cue card test
        // begins from an empty canvas.
        m_doc = dynamic_cast<CMapwrightclassicDoc*>(m_template->OpenDocumentFile(nullptr));
        ASSERT_NE(m_doc, nullptr);
        POSITION pos = m_doc->GetFirstViewPosition();
        CView* pFirst = m_doc->GetNextView(pos);
        ASSERT_NE(pFirst, nullptr);
        m_frame = dynamic_cast<CMainFrame*>(pFirst->GetParentFrame());
        ASSERT_NE(m_frame, nullptr);
        m_frame->ShowWindow(SW_SHOWNORMAL);
        // Work queued by showing the frame is done here, before a test measures or drives its
        // windows.
        AfxPumpMessages();
        // The process id keeps runs at the same time out of each other's folder. Tests of one
        // process share the name, so the folder is removed and made anew for each: a file left
        // behind would bring up the overwrite question where no box is expected.
        m_dir = fs::temp_directory_path() / ("mwc-docs-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        // The document is closed while the server is still connected. Closing it takes its frame
        // along, so neither pointer is deleted here. The opener's variable is unset as well, or it
        // would carry over to the next test in this process.
        if (m_doc != nullptr)
            m_doc->OnCloseDocument();
        m_dm->Disconnect(false);
        ::unsetenv("SUITE_OPENER");
        fs::remove_all(m_dir);
    }

    srvlink::CDataManager* m_dm = nullptr;
    std::unique_ptr<CSingleDocTemplate> m_template;
    // The document and the frame are plain pointers that the fixture does not own; only the
    // template is held by a unique_ptr.
    CMapwrightclassicDoc* m_doc = nullptr;
    CMainFrame* m_frame = nullptr;
    fs::path m_dir;
};

} // namespace

TEST_F(DialogsTest, GoToLineAndTabSizeKeepTheirRanges)
{
    struct Case {
        const char* dialog;
        const char* typed;
        bool bTaken; // closes with OK and the value; else one box and still open
    };
    const Case cases[] = {
        {"goto", "1", true}, {"goto", "12", true}, {"goto", "0", false}, {"goto", "13", false},
        {"tab", "1", true},  {"tab", "20", true},  {"tab", "21", false}, {"tab", "0", false},
    };
    for (const Case& c : cases) {
        const bool bGoto = std::string(c.dialog) == "goto";
        // Both scripts are made anew for each case, so the count of boxes starts at zero, and they
        // stand before DoModal, which does not return until the dialog is closed.
        CModalScript dialogs;
        CMessageBoxScript boxes;
        // A refused value leaves the dialog open after OK with no step left in the script; it then
        // ends with IDCANCEL. So "13" for a line gives one box and IDCANCEL, "12" no box and IDOK.
        dialogs.NextDialog().SetText(bGoto ? IDC_GOTO_LINE : IDC_TAB_SIZE, c.typed).Press(IDOK);
        INT_PTR nResult = 0;
        int nValue = 0;
        if (bGoto) {
            CGoto dlg(m_frame, 12); // a view of 12 lines
            nResult = dlg.DoModal();
            nValue = dlg.m_nLine;
        } else {
            CDlgTabSize dlg(m_frame);
            // The starting size differs from each typed one, so a value taken can't be mistaken
            // for the one the dialog began with.
            dlg.m_nTabSize = 4;
            nResult = dlg.DoModal();
            nValue = dlg.m_nTabSize;
        }
        const std::string what = std::string(c.dialog) + " " + c.typed;
        EXPECT_EQ(nResult, c.bTaken ? IDOK : IDCANCEL) << what;
        EXPECT_EQ(boxes.GetCount(), c.bTaken ? 0 : 1) << what << ": the validation's one box";
        if (c.bTaken) {
            EXPECT_EQ(nValue, std::atoi(c.typed)) << what;
        }
    }
}

TEST_F(DialogsTest, TheDocumentationListsAskTheServerOncePerFilterUntilRefresh)
{
    CModalScript dialogs;
    int nAllAfterTwo = -1, nAllAfterRefresh = -1, nRelated = -1;
    CString firstEntry;
    int nEntries = -1;
    // These steps run inside DoModal below, while the dialog's controls exist. The results go out
    // through the captured variables, whose -1 would show that the steps never ran.
    dialogs.NextDialog().Do([&](CWnd& wnd) {
        // The cast to a reference throws if another dialog came up, so the steps can't run on the
        // wrong window.
        auto& dlg = dynamic_cast<CDlgMapDocConfig&>(wnd);
        dlg.FillMapList();
        dlg.FillMapList();
        nAllAfterTwo = simharness::callCount("IgetAllNativeMapNames");
        if (auto* pList = dynamic_cast<CComboBox*>(dlg.GetDlgItem(IDC_DOC_MAP))) {
            nEntries = pList->GetCount();
            if (nEntries > 0)
                pList->GetLBText(0, firstEntry);
        }
        // Refresh drops what the list remembered, so the fill after it is the second request: with
        // a count of n before the dialog, n + 1 is read after the two fills and n + 2 here.
        dlg.OnRefresh();
        dlg.FillMapList();
        nAllAfterRefresh = simharness::callCount("IgetAllNativeMapNames");
        // The second list is the maps related to the first's.
        dlg.CheckDlgButton(IDC_DOC_INCLUDE_SECOND, 1);
        dlg.FillSecondMapList();
        dlg.FillSecondMapList();
        // Read without a count from before, unlike the other call, so it relies on no earlier
        // request for related maps having been counted.
        nRelated = simharness::callCount("IgetRelatedMapNames");
    });
    // Taken before DoModal, though it stands below the script: the steps above only run once the
    // dialog is up. A request made by the dialog's opening would count as well.
    const int nAllBefore = simharness::callCount("IgetAllNativeMapNames");
    CDlgMapDocConfig dlg(m_frame, "OrderToInvoice");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(nAllAfterTwo - nAllBefore, 1) << "two drop-downs of one filter ask once";
    EXPECT_EQ(nAllAfterRefresh - nAllBefore, 2) << "after Refresh the list asks again";
    EXPECT_EQ(nEntries, 1);
    EXPECT_EQ(firstEntry, "OrderToInvoice");
    EXPECT_EQ(nRelated, 1);
}

TEST_F(DialogsTest, TheDocumentationSettingsRefuseWhatTheirCheckRefuses)
{
    const fs::path existing = m_dir / "Old.htm";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a dialog looks for it.
    std::ofstream(existing) << "old";
    struct Case {
        const char* what;
        const char* map;
        const char* output; // "<dir>" stands for the test's folder
        int nAnswer;        // to the question, 0 for none asked
        UINT nMessage;      // the one box's string, 0 for none
        bool bCloses;
        const char* written; // the output as it is to be written
    };
    // A name ending in .htm is kept, any other gets .HTM added to its end: "Doc" becomes
    // "Doc.HTM", and "Doc.html" becomes "Doc.html.HTM", its own extension not replaced. The last
    // two cases name the same existing file and differ only in the answer.
    const Case cases[] = {
        {"no map", "", "<dir>/Doc.htm", 0, IDS_DOC_NAMES_MISSING, false, ""},
        {"no output", "OrderToInvoice", "", 0, IDS_DOC_NAMES_MISSING, false, ""},
        {"a bare name", "OrderToInvoice", "Doc.htm", 0, IDS_DOC_NO_FOLDER, false, ""},
        {"a blank name", "OrderToInvoice", "<dir>/   ", 0, IDS_DOC_NO_FILE_NAME, false, ""},
        {"no extension", "OrderToInvoice", "<dir>/Doc", 0, 0, true, "<dir>/Doc.HTM"},
        {"another extension", "OrderToInvoice", "<dir>/Doc.html", 0, 0, true, "<dir>/Doc.html.HTM"},
        {"kept to No", "OrderToInvoice", "<dir>/Old.htm", IDNO, IDS_DOC_OVERWRITE, false, ""},
        {"replaced on Yes", "OrderToInvoice", "<dir>/Old.htm", IDYES, IDS_DOC_OVERWRITE, true, "<dir>/Old.htm"},
    };
    // Works on its own copy, so the table's text stays as it is. Text without the mark, the empty
    // output among it, passes through unchanged.
    auto expand = [this](CString text) {
        text.Replace("<dir>", m_dir.string().c_str());
        return text;
    };
    for (const Case& c : cases) {
        CModalScript dialogs;
        CMessageBoxScript boxes;
        // An answer is given only where a question is expected; the other boxes only tell the user
        // something.
        if (c.nAnswer != 0)
            boxes.Answer(c.nAnswer);
        dialogs.NextDialog().SetText(IDC_DOC_MAP, c.map).SetText(IDC_DOC_OUTPUT, expand(c.output)).Press(IDC_DOC_ONLY);
        CDlgMapDocConfig dlg(m_frame, "");
        const INT_PTR nResult = dlg.DoModal();
        // The dialog closes with the id of the button pressed, not with IDOK, which lets the
        // caller tell the buttons apart.
        EXPECT_EQ(nResult, c.bCloses ? IDC_DOC_ONLY : IDCANCEL) << c.what;
        // Fatal, because the next check reads the first box and there must be one.
        ASSERT_EQ(boxes.GetCount(), c.nMessage != 0 ? 1 : 0) << c.what;
        if (c.nMessage != 0) {
            EXPECT_EQ(boxes.GetBoxes()[0].text, DllLoadString(c.nMessage)) << c.what;
        }
        if (c.bCloses) {
            EXPECT_EQ(dlg.m_strOutput, expand(c.written)) << c.what;
        }
    }

    // A second map chosen, then the box cleared: only the first is documented.
    CModalScript dialogs;
    dialogs.NextDialog()
        .Check(IDC_DOC_INCLUDE_SECOND, 1)
        .SetText(IDC_DOC_SECOND_MAP, "Other")
        .Check(IDC_DOC_INCLUDE_SECOND, 0)
        .SetText(IDC_DOC_OUTPUT, expand("<dir>/Doc.htm"))
        .Press(IDC_DOC_ONLY);
    // The first map comes from the constructor here, not from the script, so the settings pass
    // with only the output typed.
    CDlgMapDocConfig dlg(m_frame, "OrderToInvoice");
    EXPECT_EQ(dlg.DoModal(), IDC_DOC_ONLY);
    EXPECT_EQ(dlg.m_strSecondMap, "");
    EXPECT_EQ(dlg.m_bIncludeSecond, 0);
}

TEST_F(DialogsTest, TheDocumentationCommandWritesThePagesOfTheServersMapAndShowsThem)
{
    // The desktop's opener stands in for the browser: it writes what it
    // was handed.
    const fs::path opened = m_dir / "opened.txt";
    const fs::path opener = m_dir / "opener.sh";
    // The script writes to a .part file and renames it, so the awaited file is complete as soon as
    // it exists; the wait below checks for nothing else. printf adds no line end, which the exact
    // comparison at the end needs.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << ".part' && mv '"
                          << opened.string() << ".part' '" << opened.string() << "'\n";
    // The script is started as a program, so it needs the right to execute.
    fs::permissions(opener, fs::perms::owner_all);
    ::setenv("SUITE_OPENER", opener.c_str(), 1);

    const fs::path page = m_dir / "OrderDoc.htm";
    CModalScript dialogs;
    CMessageBoxScript boxes;
    dialogs.NextDialog()
        .SetText(IDC_DOC_MAP, "OrderToInvoice")
        .Check(IDC_DOC_OPTION3, 1)
        .SetText(IDC_DOC_OUTPUT, page.c_str())
        .Press(IDC_DOC_SHOW);
    // Runs the scripted dialog and returns with the pages written. The opener is a process of its
    // own and may still be at work then.
    m_frame->OnDocumentation();

    // The output has a folder, a name and its extension, and no such file exists yet, so there is
    // nothing to refuse or to ask.
    EXPECT_EQ(boxes.GetCount(), 0);
    EXPECT_EQ(m_doc->Map().Title(), "OrderToInvoice") << "the map was opened from the server";
    const std::string main = ReadAll(page);
    EXPECT_NE(main.find("OrderToInvoice"), std::string::npos);
    EXPECT_NE(main.find("\r\n"), std::string::npos) << "CR LF";
    EXPECT_NE(main.find("Invoice.InvoiceId"), std::string::npos) << "the destination's rows";
    // The code page takes the main page's name without its extension: "OrderDoc.htm" gives
    // "OrderDoc" + "JavaCode" + ".HTM".
    EXPECT_TRUE(fs::exists(m_dir / "OrderDocJavaCode.HTM")) << "the code page beside it";
    // Waits at most 100 times 50 ms, five seconds. If the opener never wrote, the file reads as
    // empty and the comparison below fails.
    for (int i = 0; i < 100 && !fs::exists(opened); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The canonical path has symbolic links resolved, which matters where the temporary folder is
    // itself a link. It needs the page to exist.
    EXPECT_EQ(ReadAll(opened), "file://" + fs::canonical(page).string());
}

TEST_F(DialogsTest, TheCompileAllGridShowsTheMapsAndReadsTheBoxesBack)
{
    struct Case {
        const char* what;
        std::vector<NativeMapEntry> maps;
        ROWCOL nCols;   // the grid's columns beside the row header
        int nNameExtra; // the window's width less the name column's
    };
    std::vector<NativeMapEntry> many;
    // All in the later version, so the column count stays 2 and only the number of rows is put to
    // the test.
    for (int i = 0; i < 21; ++i)
        many.push_back({CString("Map") + std::to_string(i).c_str(), "2.0.0"});
    // One map of version 1.0.0 is enough to bring in the third column, the second box. It costs
    // the name column 50: 130 less than the window instead of 80. With 21 rows the name column is
    // 21 narrower than with one.
    const Case cases[] = {
        {"an earlier map among them", {{"Old", "1.0.0"}, {"New", "2.0.0"}}, 3, 130},
        {"none earlier", {{"New", "2.0.0"}}, 2, 80},
        {"more than a screen", many, 2, 101},
        {"no maps", {}, 2, 80},
    };
    for (const Case& c : cases) {
        CompileAllData data = MakeCompileAllData(c.maps);
        CModalScript dialogs;
        ROWCOL nCols = 0, nRows = 0;
        int nNameWidth = 0, nClient = 0;
        CString firstName;
        dialogs.NextDialog().Do([&](CWnd& wnd) {
            auto& dlg = dynamic_cast<CDlgCompileAll&>(wnd);
            // Measured while the dialog is up, since the grid's window does not outlast it.
            nCols = dlg.m_grid.GetColCount();
            nRows = dlg.m_grid.GetRowCount();
            nNameWidth = dlg.m_grid.GetColWidth(dlg.m_grid.NameCol());
            CRect client;
            dlg.m_grid.GetClientRect(&client);
            nClient = client.Width();
            // Row 0 is the header, so the maps start at row 1; with no maps there is no such row
            // to read.
            if (nRows > 0)
                firstName = dlg.m_grid.GetValueRowCol(1, dlg.m_grid.NameCol());
        });
        CDlgCompileAll dlg(m_frame);
        dlg.SetData(data);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.what;
        EXPECT_EQ(nCols, c.nCols) << c.what;
        EXPECT_EQ(nRows, c.maps.size()) << c.what;
        EXPECT_EQ(nClient - nNameWidth, c.nNameExtra) << c.what;
        if (!c.maps.empty()) {
            // The rows keep the order of the maps handed in: "Old" stays before "New".
            EXPECT_EQ(firstName, c.maps[0].name) << c.what;
        }
    }

    // Clear All, the second box of the earlier map cleared by hand, then OK:
    // nothing chosen keeps it open; Check All and OK take every map, the
    // earlier one with its second box checked again, after Yes.
    CompileAllData data = MakeCompileAllData({{"Old", "1.0.0"}, {"New", "2.0.0"}});
    CModalScript dialogs;
    dialogs.Answer(IDYES);
    CString secondAfterOk, compileNew;
    int nBoxesAtNothing = -1;
    dialogs.NextDialog().Do([&](CWnd& wnd) {
        auto& dlg = dynamic_cast<CDlgCompileAll&>(wnd);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMPILE_CLEAR_ALL, BN_CLICKED), 0);
        dlg.m_grid.SetValueRange(CGridRange(1, 2), "0");
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
        // SendMessage returns only when the dialog has dealt with OK, so the box is already
        // recorded. The steps that follow rely on the dialog still being open.
        nBoxesAtNothing = static_cast<int>(dialogs.GetBoxes().size());
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_COMPILE_CHECK_ALL, BN_CLICKED), 0);
        // Cleared again after Check All, so that the "1" found after OK can only have come from OK
        // itself.
        dlg.m_grid.SetValueRange(CGridRange(1, 2), "0");
        dlg.SendMessage(WM_COMMAND, IDOK, 0);
        // Read after OK but still within the steps: the grid lives until DoModal returns.
        secondAfterOk = dlg.m_grid.GetValueRowCol(1, 2);
        compileNew = dlg.m_grid.GetValueRowCol(2, 1);
    });
    CDlgCompileAll dlg(m_frame);
    // The dialog's choice is read from this same object after DoModal, so it is declared first and
    // outlives the dialog.
    dlg.SetData(data);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(nBoxesAtNothing, 1) << "nothing chosen: one box, still open";
    ASSERT_EQ(dialogs.GetBoxes().size(), 2u);
    EXPECT_EQ(dialogs.GetBoxes()[0].text, DllLoadString(IDS_COMPILE_NOTHING_CHOSEN));
    CString question;
    // Two maps are chosen and one of them is of the earlier version, so the text names 2 and has
    // the phrase about the 1 put in.
    question.Format(DllLoadString(IDS_COMPILE_QUESTION_MANY), 2, ", 1 of them kept in the earlier format");
    EXPECT_EQ(dialogs.GetBoxes()[1].text, question);
    EXPECT_EQ(secondAfterOk, "1") << "a map chosen is taken with its second box";
    EXPECT_EQ(compileNew, "1");
    EXPECT_EQ(data.compile, (std::vector<WORD>{1, 1}));
    // The later map has no second box to take, so its entry stays 0 although it is compiled.
    EXPECT_EQ(data.second, (std::vector<WORD>{1, 0}));

    // The command lists the server's native maps, asked aside.
    CModalScript command;
    std::vector<CString> names;
    command.NextDialog().Do([&names](CWnd& wnd) {
        auto& dlg = dynamic_cast<CDlgCompileAll&>(wnd);
        for (ROWCOL r = 1; r <= dlg.m_grid.GetRowCount(); ++r)
            names.push_back(dlg.m_grid.GetValueRowCol(r, dlg.m_grid.NameCol()));
    });
    // The script presses no button, so the dialog is cancelled after its names are read; nothing
    // is compiled and no question comes up.
    m_frame->SendMessage(WM_COMMAND, ID_MAP_COMPILE_ALL);
    EXPECT_EQ(names, std::vector<CString>{"OrderToInvoice"});
    EXPECT_TRUE(command.GetBoxes().empty());
}

TEST_F(DialogsTest, FindListsWhatItFindsAndTheLinksDialogDeletesALink)
{
    ASSERT_EQ(m_doc->OpenMap("OrderToInvoice", false), 1);
    CNativeMapModel& model = m_doc->Model();
    CObjMapBODefAttr* invoiceId = model.m_windows[2]->m_pDef->GetAttr(0);
    CObjMapBODefAttr* name = model.m_windows[2]->m_pDef->GetAttr(1);
    // The checks below rest on the sample's order of windows and attributes. A change to the
    // sample stops the test here, before links are compared with the wrong attributes.
    ASSERT_EQ(invoiceId->GetName(), "InvoiceId");
    ASSERT_EQ(name->GetName(), "Name");

    m_frame->SendMessage(WM_COMMAND, ID_MAP_FIND);
    CDlgFind* pFind = m_frame->GetFind();
    ASSERT_NE(pFind, nullptr);
    // The dialog is modeless, so the command returns with it open and can be sent again.
    m_frame->SendMessage(WM_COMMAND, ID_MAP_FIND);
    EXPECT_EQ(m_frame->GetFind(), pFind) << "one find dialog, shown again";
    struct Case {
        const char* what;
        int nModeButton;
        const char* text;
        int nMatchCase;
        std::vector<CString> paths;
    };
    // The attribute is "InvoiceId", so "invoiceid" is found only while case is ignored. The second
    // case also shows that a search replaces the list: the row found by the first must be gone.
    const Case cases[] = {
        {"a name in another case", IDC_FIND_BY_TEXT, "invoiceid", 0, {invoiceId->GetPath(false, false)}},
        {"case matched, none", IDC_FIND_BY_TEXT, "invoiceid", 1, {}},
    };
    for (const Case& c : cases) {
        pFind->CheckRadioButton(IDC_FIND_BY_TEXT, IDC_FIND_WITHOUT_CODE, c.nModeButton);
        pFind->SetDlgItemText(IDC_FIND_TEXT, c.text);
        pFind->CheckDlgButton(IDC_FIND_MATCH_CASE, c.nMatchCase);
        // OK starts the search here and leaves the dialog open, so the same one serves all the
        // cases.
        pFind->SendMessage(WM_COMMAND, IDOK, 0);
        std::vector<CString> paths;
        for (int i = 0; i < pFind->m_results.GetItemCount(); ++i)
            paths.push_back(pFind->m_results.GetItemText(i, 0));
        EXPECT_EQ(paths, c.paths) << c.what;
    }
    // The attributes without code: each listed row says so.
    pFind->CheckRadioButton(IDC_FIND_BY_TEXT, IDC_FIND_WITHOUT_CODE, IDC_FIND_WITHOUT_CODE);
    pFind->SendMessage(WM_COMMAND, IDOK, 0);
    // Fatal, because the loop below would pass on an empty list, and Go To needs a first row to
    // select.
    ASSERT_GT(pFind->m_results.GetItemCount(), 0);
    for (int i = 0; i < pFind->m_results.GetItemCount(); ++i)
        EXPECT_EQ(pFind->m_results.GetItemText(i, 1), DllLoadString(IDS_FIND_NO_CODE));
    // Go To selects the row on the canvas and the dialog stays.
    pFind->m_results.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    pFind->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FIND_GOTO, BN_CLICKED), 0);
    // Each row carries its attribute's pointer as item data, so the canvas is compared with the
    // attribute itself and not with a name.
    EXPECT_EQ(m_frame->GetCanvas()->GetSelectedAttr(),
              reinterpret_cast<CObjMapBODefAttr*>(pFind->m_results.GetItemData(0)));
    EXPECT_EQ(m_frame->GetFind(), pFind);
    pFind->SendMessage(WM_COMMAND, IDCANCEL, 0);
    // The frame lets go of the dialog once the messages are pumped. pFind is not to be used from
    // here on.
    AfxPumpMessages();
    EXPECT_EQ(m_frame->GetFind(), nullptr) << "closed, the frame forgot it";

    // The links of the invoice's Name (a join of the order's first and last
    // names): both arrive; the first deleted leaves the map.
    m_frame->GetCanvas()->SelectAttr(name);
    const size_t nLinks = model.m_links.size();
    std::vector<CString> ends, directions;
    int nLeft = -1;
    CModalScript dialogs;
    dialogs.NextDialog().Do([&](CWnd& wnd) {
        auto& dlg = dynamic_cast<CDlgFromToAttrs&>(wnd);
        for (int i = 0; i < dlg.m_links.GetItemCount(); ++i) {
            ends.push_back(dlg.m_links.GetItemText(i, 0));
            directions.push_back(dlg.m_links.GetItemText(i, 1));
        }
        dlg.m_links.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        // Handled before SendMessage returns, so the count after it is the list without the
        // deleted row: one of two.
        dlg.SendMessage(WM_COMMAND, ID_LINKS_DELETE, 0);
        nLeft = dlg.m_links.GetItemCount();
    });
    m_frame->SendMessage(WM_COMMAND, ID_MAP_LINKS);
    CObjMapBODefAttr* firstName = model.m_windows[0]->m_pDef->GetAttr(1);
    CObjMapBODefAttr* lastName = model.m_windows[0]->m_pDef->GetAttr(2);
    // The links are listed in the order first name, last name, so the row deleted, row 0, is the
    // first name's.
    EXPECT_EQ(ends, (std::vector<CString>{firstName->GetPath(false, false), lastName->GetPath(false, false)}));
    EXPECT_EQ(directions, (std::vector<CString>{DllLoadString(IDS_LINK_ARRIVES), DllLoadString(IDS_LINK_ARRIVES)}));
    EXPECT_EQ(nLeft, 1);
    EXPECT_EQ(model.m_links.size(), nLinks - 1);
    // Both ends are compared, because either attribute may have other links that must stay.
    for (const CDataFlow* pFlow : model.m_links)
        EXPECT_FALSE(pFlow->m_pSource == firstName && pFlow->m_pDest == name) << "the deleted link is gone";
}

TEST_F(DialogsTest, TheCueCardStandsOverTheEmptyCanvasOnly)
{
    CDlgCuecard* pCard = m_frame->GetCueCard();
    ASSERT_NE(pCard, nullptr);
    EXPECT_EQ(pCard->Text(), DllLoadString(IDS_CUECARD));
    CRect place;
    pCard->GetWindowRect(&place);
    CRect canvas;
    m_frame->GetCanvas()->GetWindowRect(&canvas);
    // Both rectangles are in screen coordinates, so their difference is the card's place within
    // the canvas.
    EXPECT_EQ(place.top - canvas.top, CDlgCuecard::kTop) << "over the canvas's top area";
    EXPECT_LE(place.right, canvas.right);
    // The card is as large as its measured text plus the shadow, so its size follows the text.
    EXPECT_EQ(place.Width(), pCard->TextWidth() + CDlgCuecard::kShadow);
    EXPECT_EQ(place.Height(), pCard->TextHeight() + CDlgCuecard::kShadow);
    EXPECT_GT(pCard->TextHeight(), 4) << "the text was measured";

    struct Case {
        const char* what;
        bool bOpen;
        bool bShown;
    };
    // The empty canvas has to come first: the second case opens a map, and nothing here closes it
    // again.
    const Case cases[] = {{"an empty canvas", false, true}, {"a map's windows", true, false}};
    for (const Case& c : cases) {
        if (c.bOpen) {
            ASSERT_EQ(m_doc->OpenMap("OrderToInvoice", false), 1);
        }
        // Qt's repaint paints at once and does not wait for the event loop, so the card's state
        // can be read on the next line.
        m_frame->GetCanvas()->GetWidget()->repaint();
        EXPECT_EQ(pCard->IsWindowVisible() != FALSE, c.bShown) << c.what;
    }
}
