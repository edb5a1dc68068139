// The diagram document in the host's main frame: the fixture template's
// diagram opened (ports by the decision's branches, the titles, a missing
// diagram created or refused), a moved symbol stored on close as the golden
// file holds it and read back the same, a loose link told and left out,
// recolouring, the probe properties and File Save.
#include "diagramwindow_p.h"

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightmodel/cztlink.h>
#include <flowwrightmodel/cztlinks.h>
#include <flowwrightmodel/cztsymbol.h>
#include <flowwrightmodel/iztcomponent.h>

#include <afx/cmdiframewnd.h>
#include <afx/msgbox.h>
#include <afx/msgboxscript.h>
#include <afx/winmsg.h>
#include <diagramkit/odcomponent.h>
#include <toolkit/secmdiframewnd.h>

#include <QMdiArea>

#include <gtest/gtest.h>

#include <map>

using namespace flowwright;
using namespace flowwrighttest;

namespace {

// What a window shows of each symbol and link, by UID.
struct Shape {
    // A symbol fills the type and the rectangle, a link the type and the fields below the
    // rectangle. What a kind does not fill keeps its default, so one comparison serves both.
    CString strType;
    CRect rect;
    long nFrom = 0;
    long nTo = 0;
    // -1 means that no symbol stands at that end. 0 cannot serve for that, since it is a real port
    // index: link 10 enters the decision at port 0.
    int nFromPort = -1;
    int nToPort = -1;
    long nProbeLink = 0;
    long nProbeNode = 0;
    bool operator==(const Shape& o) const
    {
        return strType == o.strType && rect == o.rect && nFrom == o.nFrom && nTo == o.nTo && nFromPort == o.nFromPort &&
               nToPort == o.nToPort && nProbeLink == o.nProbeLink && nProbeNode == o.nProbeNode;
    }
};

// The cast goes sideways from the diagram component to the IZTComponent interface. A null pointer
// or a component without that interface gives 0, so a loose link end reads as UID 0.
long UIDOf(CODComponent* p)
{
    auto* pZT = dynamic_cast<IZTComponent*>(p);
    return pZT != nullptr ? pZT->GetUID() : 0;
}

// Takes a snapshot by value that holds no pointers into the model, so it can outlive the document
// and be compared with one taken after reopening.
std::map<long, Shape> Shapes(CFlowwrightModel& model)
{
    std::map<long, Shape> shapes;
    model.ForEachZT([&](CODComponent* pComp, IZTComponent* pZT) {
        // The entry is created on first access. Two components with the same UID would share one
        // entry, and the map would come out smaller than the diagram.
        Shape& s = shapes[pZT->GetUID()];
        s.strType = pZT->GetTypeName();
        if (auto* pLink = dynamic_cast<CZTLink*>(pComp)) {
            CODSymbolComponent* pFrom = pLink->GetSourceSymbol();
            CODSymbolComponent* pTo = pLink->GetTargetSymbol();
            s.nFrom = UIDOf(pFrom);
            s.nTo = UIDOf(pTo);
            // Ports are noted by their index in the symbol, not by address, because a reopened
            // diagram has new port objects.
            s.nFromPort = pFrom != nullptr ? pFrom->IndexOfPort(pLink->GetSourcePort()) : -1;
            s.nToPort = pTo != nullptr ? pTo->IndexOfPort(pLink->GetTargetPort()) : -1;
            s.nProbeLink = pLink->m_nBOProbeLinkUID;
            s.nProbeNode = pLink->m_nBOProbeNodeUID;
        } else {
            // The unchecked cast relies on everything visited here that is not a CZTLink being a
            // symbol. A further kind of component would need its own branch before this one.
            s.rect = CFlowwrightModel::GetSymbolRect(*static_cast<CODSymbolComponent*>(pComp));
        }
        return true;
    });
    return shapes;
}

// Joins the box texts with a bar and gives an empty string when no box came up. Tests also use it
// as the failure message, to show which box was unexpected.
std::string Texts(const CMessageBoxScript& script)
{
    std::string text;
    for (const MessageBoxRequest& box : script.GetBoxes())
        text += std::string(text.empty() ? "" : "|") + box.text.GetString();
    return text;
}

int OpenWindows(DiagramWindows& w)
{
    return static_cast<int>(w.pMain->GetMdiArea()->subWindowList().size());
}

} // namespace

TEST(FlowwrightDocument, TheFixtureDiagramOpensInTheMainFrameWithItsBranchPorts)
{
    // Declared before the windows and therefore destroyed after them, so the script is still there
    // while the windows are torn down.
    CMessageBoxScript script;
    DiagramWindows w;
    // The framework hands over a full name: the path follows the last backslash.
    CFlowwrightDoc* pDoc = w.Open("templates\\Order");
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(script.GetCount(), 0) << Texts(script);
    EXPECT_EQ(std::string(pDoc->GetDiagramPath()), "Order");
    EXPECT_EQ(std::string(pDoc->GetTitle()), "Diagram: Order");
    EXPECT_FALSE(pDoc->IsModified());
    ASSERT_EQ(OpenWindows(w), 1);
    CMDIChildWnd* pFrame = DiagramWindows::FrameOf(pDoc);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetMDIFrame(), w.pMain);
    EXPECT_EQ(pFrame->GetActiveView(), DiagramWindows::ViewOf(pDoc));
    ASSERT_NE(DiagramWindows::ViewOf(pDoc)->GetViewport(), nullptr);
    EXPECT_EQ(pDoc->GetViewport(), DiagramWindows::ViewOf(pDoc)->GetViewport());
    EXPECT_EQ(pDoc->GetViewport()->GetModel(), &pDoc->GetModel());
    // The status bar told of the opening, then went back to its idle text.
    ASSERT_EQ(w.host.m_statusTexts.size(), 2u);
    EXPECT_EQ(w.host.m_statusTexts[0], "Opening the diagram Order...");
    EXPECT_EQ(w.host.m_statusTexts[1], "");

    const std::map<long, Shape> shapes = Shapes(pDoc->GetModel());
    // Branch links start at their branch ports; the link into the decision
    // ends at its input.
    EXPECT_EQ(shapes.at(5).nFrom, 3);
    // Port 0 is the decision's input, so the branches count from 1: link 5 leaves by the first
    // branch port and link 6 by the second. A UID missing from the map makes at() throw, which
    // fails the test.
    EXPECT_EQ(shapes.at(5).nFromPort, 1);
    EXPECT_EQ(shapes.at(6).nFromPort, 2);
    EXPECT_EQ(shapes.at(10).nTo, 3);
    EXPECT_EQ(shapes.at(10).nToPort, 0);
    EXPECT_EQ(shapes.at(13).nProbeLink, 14);
    EXPECT_EQ(shapes.at(13).nProbeNode, 15);
    // The diagram is whole pages holding every symbol.
    const CSize page = pDoc->GetModel().GetPageSize();
    EXPECT_EQ(pDoc->GetModel().GetSize().cx % page.cx, 0);
    EXPECT_EQ(pDoc->GetModel().GetSize().cy % page.cy, 0);
    EXPECT_TRUE(SavePicture(*w.pMain, "flowwright-diagram-window"));
}

TEST(FlowwrightDocument, AMissingDiagramIsCreatedOnYesAndNoOpensNoWindow)
{
    CMessageBoxScript script;
    DiagramWindows w;
    // The scenario exists but its subdiagram does not, so the question is about the diagram alone.
    ASSERT_TRUE(w.host.m_dom.AddScenario("S"));
    // The answer must be queued before the call, as the box comes up inside Open.
    script.Answer(IDNO);
    EXPECT_EQ(w.Open("S.SubDiagram_12"), nullptr);
    ASSERT_EQ(script.GetCount(), 1);
    EXPECT_NE(Texts(script).find("SubDiagram_12"), std::string::npos) << Texts(script);
    EXPECT_EQ(OpenWindows(w), 0);
    // After No, neither the host's record nor the template may show a trace of the diagram.
    EXPECT_TRUE(w.host.m_created.empty());
    EXPECT_FALSE(w.host.m_dom.DiagramExists(CDiagramPath("S.SubDiagram_12")));

    script.Answer(IDYES);
    CFlowwrightDoc* pDoc = w.Open("S.SubDiagram_12");
    ASSERT_NE(pDoc, nullptr);
    // The script counts over the whole test: one box answered No and one answered Yes make 2.
    EXPECT_EQ(script.GetCount(), 2);
    // Created in the template without a window of its own.
    ASSERT_EQ(w.host.m_created.size(), 1u);
    EXPECT_EQ(w.host.m_created[0], "S.SubDiagram_12|closed");
    EXPECT_TRUE(w.host.m_dom.DiagramExists(CDiagramPath("S.SubDiagram_12")));
    EXPECT_EQ(OpenWindows(w), 1);
    EXPECT_EQ(std::string(pDoc->GetTitle()), "Diagram: Sub12 - S.SubDiagram_12");
}

TEST(FlowwrightDocument, TheTitleFollowsThePathAndTheReadOnlyState)
{
    struct Case {
        const char* pszPath;
        bool bReadOnly;
        const char* pszTitle;
    };
    // The last part of a nested path gives the short name in front of the full path: SubDiagram_12
    // becomes Sub12 and Iterator_4 becomes Itr4. A path of one part stands alone, and an empty one
    // shows a question mark.
    const Case cases[] = {
        {"Order", false, "Diagram: Order"},
        {"S.SubDiagram_12", false, "Diagram: Sub12 - S.SubDiagram_12"},
        {"Order.SubDiagram_16.Iterator_4", false, "Diagram: Itr4 - Order.SubDiagram_16.Iterator_4"},
        {"Order", true, "Diagram: Order (read only)"},
        {"", false, "Diagram: ?"},
    };
    CRecordingHost host;
    for (const Case& c : cases) {
        // A fresh model for each row keeps the read-only state of one case out of the next.
        CFlowwrightModel model;
        model.SetDiagramPermission(c.bReadOnly);
        EXPECT_EQ(std::string(CFlowwrightDoc::MakeTitle(CDiagramPath(c.pszPath), model)), c.pszTitle) << c.pszPath;
    }
    // The document's title is its own, whatever it is given.
    CFlowwrightDoc doc;
    doc.SetTitle("anything");
    EXPECT_EQ(std::string(doc.GetTitle()), "Diagram: ?");
}

TEST(FlowwrightDocument, AMovedSymbolIsStoredOnCloseAsTheGoldenFileAndReopensTheSame)
{
    CMessageBoxScript script;
    DiagramWindows w;
    CFlowwrightDoc* pDoc = w.Open("Order");
    ASSERT_NE(pDoc, nullptr);
    auto* pShip = dynamic_cast<CZTSymbol*>(pDoc->GetModel().FindByUID(7));
    ASSERT_NE(pShip, nullptr);
    pShip->Translate(30, 10);
    // The symbol was moved directly in the model, so the test sets the flag itself; an unmodified
    // document is not stored.
    pDoc->SetModifiedFlag(TRUE);
    // Must be taken before the close, since the document is not to be used after it.
    const std::map<long, Shape> before = Shapes(pDoc->GetModel());

    // Closing asks nothing: the diagram goes into the template document.
    ASSERT_TRUE(w.Close(pDoc));
    EXPECT_EQ(script.GetCount(), 0) << Texts(script);
    EXPECT_EQ(OpenWindows(w), 0);
    ASSERT_FALSE(w.host.m_released.empty());
    EXPECT_EQ(w.host.m_released.back(), "empty|view");
    // The golden file holds symbol 7 moved by exactly (30, 10). The confirmation test compares
    // with the same file, so a change to the move here must be made there and in the file too.
    EXPECT_EQ(PrintedBody(w.host.m_dom), ReadFixture("diagram_stored.ztt"));
    // Searched for rather than indexed, because the list also holds the texts from opening the
    // diagram.
    EXPECT_NE(std::find(w.host.m_statusTexts.begin(), w.host.m_statusTexts.end(),
                        "Storing the diagram Order in the template..."),
              w.host.m_statusTexts.end());

    CFlowwrightDoc* pAgain = w.Open("Order");
    ASSERT_NE(pAgain, nullptr);
    const std::map<long, Shape> after = Shapes(pAgain->GetModel());
    // Equal sizes, together with finding every earlier UID below, prove that nothing was lost and
    // nothing added.
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [nUID, shape] : before) {
        ASSERT_EQ(after.count(nUID), 1u) << nUID;
        EXPECT_TRUE(after.at(nUID) == shape) << nUID;
    }
    // The corner includes the move: (130, 330) less (30, 10) puts the symbol at (100, 320) in the
    // fixture.
    EXPECT_EQ(after.at(7).rect.TopLeft(), CPoint(130, 330));
    EXPECT_FALSE(pAgain->IsModified());
}

TEST(FlowwrightDocument, ClosingWithALooseLinkTellsItOnceAndStoresTheRest)
{
    CMessageBoxScript script;
    DiagramWindows w;
    CFlowwrightDoc* pDoc = w.Open("Order");
    ASSERT_NE(pDoc, nullptr);
    auto* pGo = dynamic_cast<CZTLinkTransition*>(pDoc->GetModel().FindByUID(4));
    ASSERT_NE(pGo, nullptr);
    CODPortComponent* pHead = pGo->GetEnd(CODLinkComponent::head);
    // Frees the head end alone. The link stays in the model, so it is the storing that has to
    // leave it out.
    CODPortComponent::Disconnect(pHead, pHead->GetAttached());
    pDoc->SetModifiedFlag(TRUE);

    EXPECT_TRUE(w.Close(pDoc));
    ASSERT_EQ(script.GetCount(), 1) << Texts(script);
    EXPECT_EQ(Texts(script), "The link 4 is not connected at both ends (or leaves a decision that nothing leads to): "
                             "it is left out of the stored diagram.");
    // The type word can also carry icon and default-button bits. The mask keeps the button set, so
    // an icon does not disturb the comparison with MB_OK.
    EXPECT_EQ(script.GetBoxes().front().type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_EQ(OpenWindows(w), 0);
    const std::string stored = PrintedBody(w.host.m_dom);
    // Link 4 is gone from the stored text, while a reference to element 2 remains, which shows
    // that the rest was still written.
    EXPECT_EQ(stored.find("UniqID=\"_4\""), std::string::npos);
    EXPECT_NE(stored.find("UniqIDRef=\"_2\""), std::string::npos);
}

TEST(FlowwrightDocument, RecolouringIsNoEdit)
{
    DiagramWindows w;
    CFlowwrightDoc* pDoc = w.Open("Order");
    ASSERT_NE(pDoc, nullptr);
    // Changed after opening, so the model gets the new colour through ApplyColors and not from the
    // opening.
    w.host.m_colors.SetBackgroundColor(RGB(250, 240, 230));
    // Both starting states are needed: false would reveal a flag wrongly set, true a flag wrongly
    // cleared.
    for (bool bModified : {false, true}) {
        pDoc->SetModifiedFlag(bModified ? TRUE : FALSE);
        pDoc->ApplyColors();
        EXPECT_EQ(pDoc->IsModified() != FALSE, bModified);
        // The background follows the colours.
        EXPECT_EQ(pDoc->GetModel().GetBackgroundColor(), RGB(250, 240, 230));
    }
}

TEST(FlowwrightDocument, ProbePropertiesAreCopiedOutAndBackAndAnEmptyListStillMarksModified)
{
    DiagramWindows w;
    CFlowwrightDoc* pDoc = w.Open("Order");
    ASSERT_NE(pDoc, nullptr);
    // The array receives copies that belong to the caller, who frees them with DeleteGUIProperties
    // at the end.
    CGUIPropertyArray properties;
    pDoc->GetBOProbeProperties(properties);
    ASSERT_EQ(properties.GetSize(), 1);
    const CString strName = properties[0]->m_strName;
    EXPECT_FALSE(strName.IsEmpty());

    // An empty list changes nothing but marks the document modified.
    EXPECT_FALSE(pDoc->IsModified());
    pDoc->SetBOProbeProperties(CGUIPropertyArray());
    EXPECT_TRUE(pDoc->IsModified());

    // A copy's description and values go back; its type does not.
    properties[0]->m_strDescription = "The order's total";
    properties[0]->m_strType = "Integer";
    properties[0]->m_possibleValues.RemoveAll();
    CGUIPropertyValue one = CGUIPropertyValue::Value("1");
    properties[0]->m_possibleValues.Add(one);
    // Read from the link in the model, since the copy's own type was overwritten just above. Link
    // 13 carries the probe, and this must happen before the properties are written back.
    const CString strType =
        pDoc->GetModel().FindByUID(13) != nullptr
            ? dynamic_cast<CZTLink*>(pDoc->GetModel().FindByUID(13))->GetBOProbeProperty()->m_strType
            : CString();
    pDoc->SetBOProbeProperties(properties);
    CGUIPropertyArray again;
    // A second array is filled from the document, so the checks see what it kept and not the
    // edited copies.
    pDoc->GetBOProbeProperties(again);
    ASSERT_EQ(again.GetSize(), 1);
    EXPECT_EQ(std::string(again[0]->m_strName), std::string(strName));
    EXPECT_EQ(std::string(again[0]->m_strDescription), "The order's total");
    EXPECT_EQ(std::string(again[0]->m_strType), std::string(strType));
    ASSERT_EQ(again[0]->m_possibleValues.GetSize(), 1);
    EXPECT_EQ(std::string(again[0]->m_possibleValues[0].GetValue()), "1");
    DeleteGUIProperties(properties);
    DeleteGUIProperties(again);
}

TEST(FlowwrightDocument, FileSaveDoesNothingWhileADiagramIsActive)
{
    CMessageBoxScript script;
    DiagramWindows w;
    CFlowwrightDoc* pDoc = w.Open("Order");
    ASSERT_NE(pDoc, nullptr);
    pDoc->GetModel().FindByUID(7)->Translate(10, 0);
    pDoc->SetModifiedFlag(TRUE);
    const std::string unchanged = PrintedBody(w.host.m_dom);
    // The menu command sent to the main frame is meant to reach the active child, so the diagram
    // has to be that child for the next step to test anything.
    EXPECT_EQ(w.pMain->MDIGetActive(), DiagramWindows::FrameOf(pDoc));
    w.pMain->SendMessage(WM_COMMAND, ID_FILE_SAVE);
    // Handed to the document directly as well: TRUE means that it takes the command as handled,
    // although nothing is stored.
    EXPECT_TRUE(pDoc->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(script.GetCount(), 0) << Texts(script);
    EXPECT_TRUE(pDoc->IsModified());
    EXPECT_EQ(PrintedBody(w.host.m_dom), unchanged);
}

TEST(FlowwrightDocument, SavingWithConfirmationAsksAndNoLeavesTheTemplate)
{
    CMessageBoxScript script;
    DiagramWindows w;
    CFlowwrightDoc* pDoc = w.Open("Order");
    ASSERT_NE(pDoc, nullptr);
    // Not modified: no question, nothing stored.
    const std::string unchanged = PrintedBody(w.host.m_dom);
    pDoc->SaveIfModified(true);
    EXPECT_EQ(script.GetCount(), 0);

    // The same move as in the closing test, so that the same golden file fits after Yes.
    pDoc->GetModel().FindByUID(7)->Translate(30, 10);
    pDoc->SetModifiedFlag(TRUE);
    script.Answer(IDNO);
    pDoc->SaveIfModified(true);
    ASSERT_EQ(script.GetCount(), 1);
    EXPECT_NE(Texts(script).find("Order"), std::string::npos);
    EXPECT_EQ(PrintedBody(w.host.m_dom), unchanged);
    // No keeps the flag set, which is why the next call asks again instead of returning silently.
    EXPECT_TRUE(pDoc->IsModified());

    script.Answer(IDYES);
    pDoc->SaveIfModified(true);
    EXPECT_EQ(script.GetCount(), 2);
    EXPECT_EQ(PrintedBody(w.host.m_dom), ReadFixture("diagram_stored.ztt"));
    EXPECT_FALSE(pDoc->IsModified());
}

TEST(FlowwrightDocument, ARenamedScenarioRenamesThePathTitleAndStartSymbol)
{
    DiagramWindows w;
    CFlowwrightDoc* pDoc = w.Open("Order");
    ASSERT_NE(pDoc, nullptr);
    pDoc->RenameScenario("Order", "Purchase");
    EXPECT_EQ(std::string(pDoc->GetDiagramPath()), "Purchase");
    EXPECT_EQ(std::string(pDoc->GetTitle()), "Diagram: Purchase");
    // The start symbol, UID 1, carries the scenario's name as its label, so the rename has to
    // reach into the model as well as the path and title.
    auto* pStart = dynamic_cast<IZTComponent*>(pDoc->GetModel().FindByUID(1));
    ASSERT_NE(pStart, nullptr);
    EXPECT_EQ(std::string(pStart->GetLabel()), "Purchase");
}
