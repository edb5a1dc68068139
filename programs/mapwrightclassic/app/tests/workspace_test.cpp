// The workspace and the text views in process, offscreen, through the main
// frame's real windows against the simulated server: the map pane switched
// between the canvas, the XML view and the messages view (also with the
// workspace hidden), the XML view's document going through a private file
// that is gone afterwards, the messages view's text taken back into the
// map, and the code pane's apply-and-check and line commands.
#include "mainframefixture.h"

#include <mapwrightclassicapp/cmainframe.h>
#include <mapwrightclassicapp/cmapwrightclassicdoc.h>
#include <mapwrightclassicapp/cmapwrightclassicview.h>
#include <mapwrightclassicapp/coutputview.h>
#include <mapwrightclassicapp/cpanews.h>
#include <mapwrightclassicapp/cprivatetempfile.h>
#include <mapwrightclassicapp/cservertreeview.h>
#include <mapwrightclassicapp/ccodeedit.h>
#include <mapwrightclassicapp/ctextviews.h>
#include <mapwrightclassicapp/ctmpvariables.h>

#include <mapwrightclassicmodel/cnativemapdocument.h>
#include <mapwrightclassicmodel/cobjtmp.h>

#include <suiteapp/csuiteapp.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzserver.h>

#include <IdlStubs.hh>

#include "mapwrightclassicres.h"

#include <afx/ccombobox.h>
#include <afx/cdoctemplate.h>
#include <afx/cmodalscript.h>
#include <afx/cpropertysheet.h>
#include <afx/cframewnd.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace mapwrightclassic;
using simharness::control;

namespace {

// Adds nothing to the fixture it derives from; it gives these tests a suite name of their own.
class WorkspaceTest : public mapwrightclassic::apptests::MainFrameTest {};
using mapwrightclassic::apptests::TempDirScope;

} // namespace

TEST_F(WorkspaceTest, TheMapPaneSwitchesBetweenTheCanvasAndTheTextViews)
{
    CView* pMap = m_workspace->GetMapView();
    ASSERT_EQ(m_workspace->GetCurrentView(), pMap);
    EXPECT_EQ(PlaceOf(pMap), Place::MapPane);
    EXPECT_TRUE(m_workspace->GetServerTree()->IsWindowVisible());

    enum class Shown { Map, Xml, Messages };
    // The steps form one chain: each starts from the view and the workspace state the step before
    // left. Moving or removing one changes what the later ones should expect.
    struct Step {
        const char* what;
        UINT nCommand;
        Shown shown;
        Place place;
    };
    // The two view commands act as switches. With the messages shown, ID_VIEW_XML gives the canvas
    // and not the XML view, so reaching the XML view from there would take the command twice.
    // Hiding or showing the workspace moves the current view to another holder but does not change
    // which view is current.
    const Step steps[] = {
        {"the XML view", ID_VIEW_XML, Shown::Xml, Place::MapPane},
        {"hidden workspace: the XML view fills the pane", ID_VIEW_WORKSPACE, Shown::Xml, Place::Workspace},
        {"shown again: back in the map pane", ID_VIEW_WORKSPACE, Shown::Xml, Place::MapPane},
        {"the messages view in place of the XML view", ID_VIEW_MESSAGES, Shown::Messages, Place::MapPane},
        {"the XML switch while the messages show: the canvas", ID_VIEW_XML, Shown::Map, Place::MapPane},
        {"hidden workspace: the canvas fills the pane", ID_VIEW_WORKSPACE, Shown::Map, Place::Workspace},
        {"the messages view, still filling it", ID_VIEW_MESSAGES, Shown::Messages, Place::Workspace},
        {"the messages switch again: the canvas", ID_VIEW_MESSAGES, Shown::Map, Place::Workspace},
        {"shown again", ID_VIEW_WORKSPACE, Shown::Map, Place::MapPane},
    };
    for (const Step& step : steps) {
        Command(step.nCommand);
        CView* pCurrent = m_workspace->GetCurrentView();
        ASSERT_NE(pCurrent, nullptr) << step.what;
        // The text views are asked for after the command, as they may not exist before it. The
        // cast gives the branches of the conditional a common type.
        CView* pExpected = step.shown == Shown::Map   ? pMap
                           : step.shown == Shown::Xml ? static_cast<CView*>(m_workspace->GetXmlView())
                                                      : m_workspace->GetMessagesView();
        EXPECT_EQ(pCurrent, pExpected) << step.what;
        EXPECT_EQ(m_workspace->IsXmlViewShown(), step.shown == Shown::Xml) << step.what;
        EXPECT_EQ(m_workspace->IsMessagesViewShown(), step.shown == Shown::Messages) << step.what;
        EXPECT_EQ(PlaceOf(pCurrent), step.place) << step.what;
        EXPECT_TRUE(pCurrent->IsWindowVisible()) << step.what;
        // The server tree shows exactly when the current view sits in the map pane, so the
        // expected place also tells its visibility.
        EXPECT_EQ(m_workspace->GetServerTree()->IsWindowVisible(), step.place == Place::MapPane) << step.what;
        // The view fills what holds it; the others are hidden.
        CRect holder, shown;
        // Client rectangles start at (0, 0), so the two can be compared by size although they
        // belong to different windows.
        pCurrent->GetParent()->GetClientRect(&holder);
        pCurrent->GetClientRect(&shown);
        EXPECT_EQ(shown.Size(), holder.Size()) << step.what;
        // A view not yet created is null and is passed over; one that exists but is not current
        // must be hidden, or it could cover the current one.
        for (CView* pOther : {pMap, static_cast<CView*>(m_workspace->GetXmlView()),
                              static_cast<CView*>(m_workspace->GetMessagesView())})
            if (pOther != nullptr && pOther != pCurrent) {
                EXPECT_FALSE(pOther->IsWindowVisible()) << step.what;
            }
    }
    EXPECT_EQ(m_frame->GetCanvas(), pMap) << "the canvas is found wherever it sits";
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(WorkspaceTest, ThePrivateFileIsTheUsersAloneAndGoesWithItsObject)
{
    // Declared before the file, because the file's folder is made inside this directory. It also
    // outlives the file and can tell afterwards whether anything was left.
    TempDirScope tmp;
    // Kept outside the block so that the paths can still be tested once the object is gone.
    std::string folder, path;
    {
        CPrivateTempFile file;
        ASSERT_TRUE(file.Create(".xml", "<a/>"));
        folder = file.GetFolder();
        path = file.GetPath().GetString();
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        // The mask drops the file type bits that st_mode also carries. 0700 lets the owner alone
        // enter the folder, and 0600 lets the owner alone read and write the file.
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(std::filesystem::path(folder).parent_path(), std::filesystem::path(tmp.Dir()));
        CString text;
        ASSERT_TRUE(file.Read(text));
        EXPECT_EQ(text, "<a/>");
    }
    // The object's destructor has run at the end of the block; no call asked for the removal.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(tmp.Empty()) << "the folder went too";
}

TEST_F(WorkspaceTest, TheXmlViewShowsTheMapsDocumentAndKeepsNoFile)
{
    // The map is opened before the temporary directory is set up, so the check for emptiness below
    // concerns what the XML view did.
    OpenSampleMap();
    {
        TempDirScope tmp;
        Command(ID_VIEW_XML);
        CXMLView* pXml = m_workspace->GetXmlView();
        ASSERT_NE(pXml, nullptr);
        ASSERT_TRUE(m_workspace->IsXmlViewShown());
        const CString text = pXml->GetText();
        EXPECT_NE(text.Find("<!DOCTYPE"), -1) << "with its document type";
        EXPECT_NE(text.Find("OrderToInvoice"), -1);
        EXPECT_NE(text.Find("GUIBody"), -1);
        EXPECT_TRUE(tmp.Empty()) << "the private file is gone once shown";
        EXPECT_TRUE(pXml->GetEditCtrl().GetStyle() & ES_READONLY);
    }
    {
        // Where no private file can be made the view stays empty.
        ::setenv("TMPDIR", "/nonexistent/mapwrightclassic-test", 1);
        // The same view still held the document from the block above. The failed refresh must
        // clear it, so that an old text is not taken for the current map.
        CXMLView* pXml = m_workspace->GetXmlView();
        EXPECT_FALSE(pXml->Refresh());
        EXPECT_TRUE(pXml->GetText().IsEmpty());
        ::unsetenv("TMPDIR");
    }
    // The failure is reported by the return value alone; no message box comes up.
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(WorkspaceTest, TheMessagesViewTakesItsEditedTextBackIntoTheMap)
{
    m_doc->Model().m_strMessages = "1001 The order has no items.";
    // The messages were put straight into the model, so the flag is cleared here and later tells
    // whether the view wrote something back.
    m_doc->SetModifiedFlag(FALSE);
    Command(ID_VIEW_MESSAGES);
    CViewMessages* pMessages = m_workspace->GetMessagesView();
    ASSERT_NE(pMessages, nullptr);
    EXPECT_EQ(pMessages->GetText(), "1001 The order has no items.");
    EXPECT_FALSE(pMessages->IsModified());

    // Left unchanged, nothing is written back.
    Command(ID_VIEW_MESSAGES);
    // The second command switched the view away, which is the moment its text would be stored.
    // Without an edit the map must not count as changed.
    EXPECT_FALSE(m_doc->IsModified());

    // Shown again it shows the map's text as it is now; an edit goes back.
    m_doc->Model().m_strMessages = "1002 Changed elsewhere.";
    Command(ID_VIEW_MESSAGES);
    // The pointer from the first showing is used again: the view was hidden, not destroyed, and
    // reads the model anew when shown.
    EXPECT_EQ(pMessages->GetText(), "1002 Changed elsewhere.");
    pMessages->GetEditCtrl().SetWindowText("1003 Typed here.");
    // A text set by the program does not count as typed, so the view is marked as modified by
    // hand. The mark decides whether leaving the view writes to the map, and it is cleared once
    // that is done.
    pMessages->SetModified(TRUE);
    Command(ID_VIEW_MESSAGES);
    EXPECT_EQ(m_doc->Model().m_strMessages, "1003 Typed here.");
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_FALSE(pMessages->IsModified());
}

TEST_F(WorkspaceTest, TheCodePaneAppliesItsTextAndSelectsLines)
{
    mapsamples::BuildOrderMap(m_doc->Model());
    // A view takes its document from the creation context. Without this one the panes would be
    // created with no document, and applying code could not mark the map as modified.
    CCreateContext context;
    context.m_pCurrentDoc = m_doc;
    auto* pCode = new CVwCode; // the window deletes it
    ASSERT_TRUE(pCode->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), m_frame, 4001, &context));
    auto* pComment = new CVwComment;
    ASSERT_TRUE(
        pComment->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 300, 400, 360), m_frame, 4002, &context));

    // The destination's first attribute with generated code.
    CObjMapBODefAttr* pAttr = nullptr;
    // The null test stands in the inner loop's condition, so after the first hit the remaining
    // windows are passed through without a further look and the first match is kept.
    for (CBusObjWindowData* pWindow : m_doc->Model().m_windows)
        for (INT_PTR i = 0; pAttr == nullptr && i < pWindow->m_pDef->GetAttrCount(); ++i)
            if (pWindow->m_pDef->GetAttr(i)->m_bGenerated)
                pAttr = pWindow->m_pDef->GetAttr(i);
    ASSERT_NE(pAttr, nullptr);
    const CString generated = pAttr->GetCode();
    pCode->SetAttribute(pAttr);
    pComment->SetAttribute(pAttr);
    EXPECT_EQ(pCode->GetText(), generated);
    EXPECT_EQ(pComment->GetText(), pAttr->GetActionText(false));

    struct Case {
        const char* what;
        CString text;
        int nAnswer; // to the question over generated code; 0: not asked
        bool bApplied;
        bool bFinding; // an unbalanced text gives a line in the output pane
    };
    // The order matters, as all cases work on one attribute. No leaves it generated, so the second
    // case is asked again; Yes makes the code the user's own, so the third is not asked. The open
    // parenthesis in the first case gives no finding, because a text that is not applied is not
    // checked.
    const Case cases[] = {
        {"generated code kept after No", "x = 1;\ny = (2;", IDNO, false, false},
        {"replaced after Yes, the finding told", "x = 1;\ny = (2;", IDYES, true, true},
        {"no longer generated: not asked", "x = 1;\ny = 2;", 0, true, false},
    };
    COutputView* pOutput = m_frame->GetOutput();
    for (const Case& c : cases) {
        // The output pane keeps the lines of earlier cases, so the growth is measured and not the
        // total.
        const size_t lines = pOutput->GetLines().size();
        const CString before = pAttr->GetCode();
        m_doc->SetModifiedFlag(FALSE);
        // This fills the editor alone; the attribute keeps its code until the command below
        // applies the text.
        pCode->GetCodeEdit().SetCode(c.text);
        CMessageBoxScript boxes;
        // An answer is queued just where a question is expected, and the count of boxes confirms
        // it.
        if (c.nAnswer != 0)
            boxes.Answer(c.nAnswer);
        pCode->SendMessage(WM_COMMAND, CVwCode::kIdApplyAndCheck, 0);
        EXPECT_EQ(boxes.GetCount(), c.nAnswer != 0 ? 1 : 0) << c.what;
        CString code = pAttr->GetCode();
        code.Remove('\r'); // the edit's line ends
        EXPECT_EQ(code, c.bApplied ? c.text : before) << c.what;
        EXPECT_EQ(m_doc->IsModified() != FALSE, c.bApplied) << c.what;
        // In the first case nothing is applied and a question was answered, so the attribute stays
        // generated (1). In the other two it is 0.
        EXPECT_EQ(pAttr->m_bGenerated, c.bApplied || c.nAnswer == 0 ? 0 : 1) << c.what;
        // An ASSERT, because the last line is read below and must be the one this case added.
        ASSERT_EQ(pOutput->GetLines().size(), lines + (c.bFinding ? 1 : 0)) << c.what;
        if (c.bFinding) {
            CString prefix;
            // Format takes its arguments unchecked, so the string is passed as a plain pointer and
            // the number is cast to the long that %ld reads. The number in angle brackets is what
            // a double click on an output line looks for.
            prefix.Format("%s <%ld>: ", pAttr->GetPath(false, false).GetString(), static_cast<long>(pAttr->m_nNumber));
            // Find returning 0 means that the line begins with the prefix; what follows it is left
            // open.
            EXPECT_EQ(pOutput->GetLines().back().Find(prefix), 0) << pOutput->GetLines().back().GetString();
        }
    }

    // Going to a line selects it whole; the current line follows.
    pCode->GetCodeEdit().SetCode("first line\nsecond\nthird");
    // Lines count from 1. The first has ten characters, so the selection runs from 0 to 10,
    // without the line end.
    ASSERT_TRUE(pCode->GoToLine(1));
    long nStart = -1, nEnd = -1;
    pCode->GetCodeEdit().GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 0);
    EXPECT_EQ(nEnd, 10);
    // A line end counts as one position here: 10 + 1 + 6 + 1 puts the start of the third line at
    // 18, and its five characters end at 23.
    ASSERT_TRUE(pCode->GoToLine(3));
    pCode->GetCodeEdit().GetSel(nStart, nEnd);
    EXPECT_EQ(nStart, 18);
    EXPECT_EQ(nEnd, 23);
    EXPECT_EQ(pCode->GetCurrentLine(), 3);
    // The text has three lines, so 4 and 0 lie just outside and are refused, not moved to the
    // nearest line.
    EXPECT_FALSE(pCode->GoToLine(4));
    EXPECT_FALSE(pCode->GoToLine(0));
    // Destroying the window also deletes the view object, so neither pointer may be used after
    // these calls.
    pCode->DestroyWindow();
    pComment->DestroyWindow();
}

TEST_F(WorkspaceTest, TheSlotPropertiesCommandRenamesTheClickedWindowsSlot)
{
    mapsamples::BuildOrderMap(m_doc->Model());
    CMapwrightclassicView* pCanvas = m_workspace->GetMapView();
    // The map was built directly in the model, past the canvas. A repaint is forced and its
    // messages run before the window positions are asked for.
    pCanvas->Invalidate();
    AfxPumpMessages();
    // A click on the customer window's caption makes it the one meant.
    const CRect customer = pCanvas->WindowRect(1);
    pCanvas->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(customer.left + 30, customer.top + 5));
    pCanvas->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(customer.left + 30, customer.top + 5));
    CObjMapBODef& def = *m_doc->Model().m_windows[1]->m_pDef;
    m_doc->SetModifiedFlag(FALSE);
    struct Case {
        const char* name;
        const char* number;
        int nResult;
        const char* nameAfter;
        LONG nNumberAfter;
    };
    // The refused case comes first, so that it can be checked against the slot's original name and
    // number. The second then shows that the same name is accepted once the number, 3, is in
    // range.
    const Case cases[] = {
        {"ObjBuyer", "1025", IDCANCEL, "ObjCustomer", 1},
        {"ObjBuyer", "3", IDOK, "ObjBuyer", 3},
    };
    for (const Case& c : cases) {
        CModalScript script;
        script.NextDialog()
            .Do([&c](CWnd& wnd) {
                CPropertyPage* pPage = static_cast<CPropertySheet&>(wnd).GetActivePage();
                ASSERT_NE(pPage, nullptr);
                pPage->SetDlgItemText(IDC_SLOT_VARNAME, c.name);
                pPage->SetDlgItemText(IDC_SLOT_NUMBER, c.number);
            })
            .Press(IDOK);
        script.Answer(IDOK); // the range message
        // The command is sent to the frame, which passes it on through its active view, so the
        // canvas has to be active or the command may not reach it.
        m_frame->SetActiveView(pCanvas);
        m_frame->SendMessage(WM_COMMAND, ID_MAP_SLOT_PROPERTIES, 0);
        // An ASSERT, as the record of the first dialog is read next. The sheet's result has to
        // come from that record because the command message does not hand it back.
        ASSERT_EQ(script.GetDialogs().size(), 1u) << c.number;
        EXPECT_EQ(script.GetDialogs()[0].result, c.nResult) << c.number;
        EXPECT_EQ(script.GetDialogs()[0].caption, "Business Object Properties");
        EXPECT_EQ(def.GetVarName(), c.nameAfter) << c.number;
        EXPECT_EQ(def.m_nNumber, c.nNumberAfter) << c.number;
    }
    // The flag was cleared once, before the loop, so this speaks for both cases together.
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(WorkspaceTest, ADoubleClickOnAnOutputLineShowsTheAttributeItNumbers)
{
    mapsamples::BuildOrderMap(m_doc->Model());
    CMapwrightclassicView* pCanvas = m_workspace->GetMapView();
    COutputView* pOutput = m_frame->GetOutput();
    ASSERT_NE(pOutput, nullptr);
    // Invoice's attributes are numbered from 10 (InvoiceId); the
    // temporary variable is number 1; source rows are never meant.
    CObjMapBODefAttr* name = m_doc->Model().m_windows[2]->m_pDef->GetAttr(1);
    // The lines below name the number 11 in their text, so the test stops here if the sample map
    // is ever numbered differently.
    ASSERT_EQ(name->m_nNumber, 11);
    struct Case {
        const char* line;
        long nNumber;
        CObjMapBODefAttr* pShown; // null: the selection stays empty
    };
    // Reading a number and finding its attribute are separate steps. <99> reads as 99 but matches
    // no attribute, and <1> reads as 1 yet selects nothing. <x12> and an unclosed bracket give no
    // number at all, which is reported as 0.
    const Case cases[] = {
        {"ObjInvoice.Name <11>: unbalanced \"", 11, name},
        {"no number here", 0, nullptr},
        {"the variable <1>", 1, nullptr},
        {"an open < without its end", 0, nullptr},
        {"<x12>", 0, nullptr},
        {"<99> names no attribute", 99, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(COutputView::AttributeNumberOf(c.line), c.nNumber) << c.line;
        // Cleared in each round, or the attribute selected by the first line would still be there
        // when the later ones expect nothing.
        pCanvas->ClearRowSelection();
        pOutput->AddLine(c.line);
        AfxPumpMessages();
        // The newest line is the last one shown.
        CRect client;
        pOutput->GetClientRect(&client);
        int y = client.bottom - 1;
        // The height of a line is not assumed: the point moves up from the bottom edge until
        // LineAt reports the index of the newest line. If that is never found, y ends at 0 and the
        // ASSERT stops the test before a click on the wrong place.
        while (y > 0 && pOutput->LineAt(CPoint(10, y)) != static_cast<int>(pOutput->GetLines().size()) - 1)
            --y;
        ASSERT_GT(y, 0) << c.line;
        pOutput->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, y));
        const std::vector<CObjMapBODefAttr*>& selected = pCanvas->GetSelectedAttrs();
        if (c.pShown == nullptr) {
            EXPECT_TRUE(selected.empty()) << c.line;
        } else {
            EXPECT_EQ(selected, std::vector<CObjMapBODefAttr*>{c.pShown}) << c.line;
        }
    }
}

TEST_F(WorkspaceTest, TheVerbStatementNamesTheAttributesBusinessObjectOrTheOneChosen)
{
    mapsamples::BuildOrderMap(m_doc->Model());
    CCreateContext context;
    context.m_pCurrentDoc = m_doc;
    auto* pCode = new CVwCode; // the window deletes it
    ASSERT_TRUE(pCode->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), m_frame, 4003, &context));
    CObjMapBODefAttr* street = m_doc->Model().m_windows[2]->m_pDef->GetAttr(2); // ObjInvoice.Street
    // A variable added to the temporary slot has no business object of its own, which is what the
    // third case needs.
    CObjMapBODefAttr* variable = CTmpVariables::Add(*m_doc->Model().m_windows[3]->m_pDef);
    ASSERT_NE(variable, nullptr);
    struct Case {
        const char* what;
        CObjMapBODefAttr* pAttr;
        bool bLiteral;
        int nBusObj;          // the entry chosen in the business object list
        const char* inserted; // null: cancelled, nothing inserted
    };
    // For an attribute of the invoice the statement sets the verb of ObjInvoice, and the list
    // chooses whose verb is read: entry 0 gives ObjOrder. For the temporary variable the list
    // chooses whose verb is set: entry 2 gives ObjInvoice. With a literal verb on the invoice's
    // attribute the chosen entry has no effect on the text.
    const Case cases[] = {
        {"the verb of another", street, false, 0, "ObjInvoice.setVerb(ObjOrder.getVerb());"},
        {"a literal verb", street, true, 0, "ObjInvoice.setVerb(\"Update\");"},
        {"a temporary variable: the business object chosen", variable, true, 2, "ObjInvoice.setVerb(\"Update\");"},
        {"cancelled", street, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        pCode->SetAttribute(c.pAttr);
        pCode->GetCodeEdit().SetCode("a = 1;\nREPLACED\nb = 2;");
        // The second line is selected whole, so the inserted statement takes the place of REPLACED
        // and leaves the lines around it alone.
        ASSERT_TRUE(pCode->GoToLine(2));
        CModalScript script;
        bool bStart = false;
        // The step is kept by reference so that more actions can be added for the case at hand,
        // all before the command opens the dialog.
        CModalScript::Step& step = script.NextDialog().Do([&bStart](CWnd& dialog) {
            // The slots' variables, the first chosen, the verb's edit off.
            auto* pList = static_cast<CComboBox*>(dialog.GetDlgItem(IDC_VERB_BUSOBJ));
            CString first;
            pList->GetLBText(0, first);
            bStart = pList->GetCount() == 4 && first == "ObjOrder" && pList->GetCurSel() == 0 &&
                     !dialog.GetDlgItem(IDC_VERB_TEXT)->IsWindowEnabled();
        });
        // The entry is chosen before the literal box is checked, because checking it disables the
        // list. In the third case the choice still counts afterwards.
        step.Select(IDC_VERB_BUSOBJ, c.nBusObj);
        if (c.bLiteral) {
            // The switch swaps the two fields: the verb's edit becomes enabled and the list
            // disabled. The text is entered after that.
            step.Check(IDC_VERB_LITERAL)
                .Do([](CWnd& dialog) {
                    EXPECT_TRUE(dialog.GetDlgItem(IDC_VERB_TEXT)->IsWindowEnabled());
                    EXPECT_FALSE(dialog.GetDlgItem(IDC_VERB_BUSOBJ)->IsWindowEnabled());
                })
                .SetText(IDC_VERB_TEXT, "Update");
        }
        step.Press(c.inserted != nullptr ? IDOK : IDCANCEL);
        // The call returns when the dialog has ended, so the editor already holds the outcome.
        pCode->SendMessage(WM_COMMAND, CVwCode::kIdVerbStatement, 0);
        EXPECT_TRUE(bStart) << c.what;
        CString text = pCode->GetText();
        text.Remove('\r');
        // After a cancel the selected line must still be there: opening the dialog alone must not
        // remove REPLACED. The first piece is made a CString because two plain literals cannot be
        // joined with +.
        EXPECT_EQ(text, CString("a = 1;\n") + (c.inserted != nullptr ? c.inserted : "REPLACED") + "\nb = 2;") << c.what;
    }
    pCode->DestroyWindow();
}
