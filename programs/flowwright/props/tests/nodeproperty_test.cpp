// The node-property dialog on an open diagram: showing a component (and
// not while hidden), applying the label and description, the save question
// when the selection moves or the window closes, release, read-only edits
// and replacing in one, a component taken out of its diagram.
#include "propstest_p.h"

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/iztcomponent.h>
#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/cdlgnodeproperty.h>

#include "flowwrightpropsres.h"

#include <afx/cedit.h>
#include <afx/cmodalscript.h>
#include <afx/winmsg.h>
#include <diagramkit/odcontroller.h>

#include <gtest/gtest.h>

#include <string>

using flowwright::CDlgNodeProperty;
using flowwright::CFlowwrightDoc;
using flowwright::IZTComponent;
using namespace flowwrighttest;

namespace {

// Drives the node-property dialog against a template diagram opened in a main frame and checks it
// through its controls, its component and controller, the document's modified flag and the message
// boxes it raises. Each test builds its own OpenDiagram, so no edit carries over into the next
// one. Components are found by UID: 1 is a start, 2 an action labelled "Check", 7 a component
// labelled "Ship". Stored values are read back from the component through ZT, which gives null for
// a null or unrelated component, while unsaved ones are read from the dialog's controls.
IZTComponent* ZT(CODComponent* pComp)
{
    return dynamic_cast<IZTComponent*>(pComp);
}

// The window set is declared first, so it exists before the pointers are filled in. The three
// pointers own nothing and are good only while w lives.
struct OpenDiagram {
    DiagramWindows w;
    CFlowwrightDoc* pDoc = nullptr;
    CODController* pController = nullptr;
    CDlgNodeProperty* pDlg = nullptr;

    // A failed Open leaves both pDoc and pController null. The constructor cannot end a test, so
    // each test asserts on pController first, which covers the document as well.
    OpenDiagram()
    {
        pDoc = w.Open("templates\\Order");
        pController = pDoc != nullptr ? DiagramWindows::ControllerOf(pDoc) : nullptr;
        pDlg = w.pNodeProperty.get();
    }
    // Needs an opened document, since WithUID dereferences pDoc. With bShow false the component is
    // taken up only if the dialog is already visible; bAsk lets the dialog raise its save question
    // about pending changes.
    void Show(long nUID, bool bShow = true, bool bAsk = true)
    {
        pDlg->ShowComponent(WithUID(pDoc, nUID), bShow, bAsk, pController);
    }
};

TEST(NodeProperty, ShowsNothingWhileHiddenUnlessAskedToShow)
{
    OpenDiagram d;
    ASSERT_NE(d.pController, nullptr);
    EXPECT_FALSE(d.pDlg->IsWindowVisible());
    // A hidden dialog asked without bShow must stay hidden and take up no component, so its label
    // stays empty.
    d.Show(2, false);
    EXPECT_FALSE(d.pDlg->IsWindowVisible());
    EXPECT_EQ(d.pDlg->GetComponent(), nullptr);
    EXPECT_EQ(ItemText(*d.pDlg, IDC_NODE_LABEL), "");
    // The controller given is kept even so.
    EXPECT_EQ(d.pDlg->GetController(), d.pController);

    d.Show(2, true);
    EXPECT_TRUE(d.pDlg->IsWindowVisible());
    EXPECT_EQ(d.pDlg->GetComponent(), WithUID(d.pDoc, 2));
    CString strCaption;
    d.pDlg->GetWindowText(strCaption);
    IZTComponent* pAction = ZT(WithUID(d.pDoc, 2));
    EXPECT_EQ(strCaption, PropsText(IDS_NODE_CAPTION, {pAction->GetTypeName(), pAction->GetName()}));
    EXPECT_EQ(ItemText(*d.pDlg, IDC_NODE_LABEL), "Check");
    EXPECT_TRUE(d.pDlg->GetDlgItem(IDC_NODE_LABEL)->IsWindowVisible());
    EXPECT_FALSE(d.pDlg->GetDlgItem(IDC_NODE_EMPTY_TEXT)->IsWindowVisible());
    EXPECT_TRUE(d.pDlg->GetDlgItem(IDC_NODE_APPLY)->IsWindowEnabled());
    // The help page of the kind.
    ASSERT_FALSE(d.w.host.m_helpIds.empty());
    // Only the latest request counts here, because the host keeps every help id it was given.
    EXPECT_EQ(d.w.host.m_helpIds.back(), static_cast<DWORD>(IDH_NODE_ACTION));
    EXPECT_TRUE(SavePicture(*d.pDlg, "flowwright-node-property"));
}

TEST(NodeProperty, ApplyStoresLabelAndDescriptionAndMarksTheDiagram)
{
    OpenDiagram d;
    ASSERT_NE(d.pController, nullptr);
    d.Show(2);
    // Apply(false) only reports whether the controls differ from the component: false here, as
    // nothing has been typed yet.
    EXPECT_FALSE(d.pDlg->Apply(false));
    d.pDlg->SetDlgItemText(IDC_NODE_LABEL, "Verify");
    d.pDlg->SetDlgItemText(IDC_NODE_DESCRIPTION, "checks the order");
    EXPECT_TRUE(d.pDlg->Apply(false));
    // The true result above stored nothing: the component still has "Check" and the document is
    // unmodified until the Apply button is clicked.
    EXPECT_EQ(std::string(ZT(WithUID(d.pDoc, 2))->GetLabel().GetString()), "Check");
    EXPECT_FALSE(d.pDoc->IsModified());
    Click(*d.pDlg, IDC_NODE_APPLY);
    EXPECT_EQ(std::string(ZT(WithUID(d.pDoc, 2))->GetLabel().GetString()), "Verify");
    EXPECT_EQ(std::string(ZT(WithUID(d.pDoc, 2))->GetDescription().GetString()), "checks the order");
    EXPECT_TRUE(d.pDoc->IsModified());
    // After storing, controls and component agree again, so there is nothing left to apply.
    EXPECT_FALSE(d.pDlg->Apply(false));
}

TEST(NodeProperty, MovingAwayFromChangesAsks)
{
    struct Case {
        int nAnswer;
        const char* pszStored;
    };
    // Both answers move on to component 7; they differ only in what component 2 keeps. IDYES
    // stores the typed "Verify", IDNO leaves "Check".
    for (const Case& c : {Case{IDYES, "Verify"}, Case{IDNO, "Check"}}) {
        SCOPED_TRACE(c.nAnswer);
        OpenDiagram d;
        ASSERT_NE(d.pController, nullptr);
        d.Show(2);
        d.pDlg->SetDlgItemText(IDC_NODE_LABEL, "Verify");
        // The script answers the message box, so the modal question cannot hold up the test, and
        // it records the box for the checks below.
        CModalScript script;
        script.Answer(c.nAnswer);
        // bShow is false, yet the component changes, because the first Show has already made the
        // dialog visible.
        d.Show(7, false);
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        // The question names component 2, the one being left. The expected text is built after the
        // answer took effect, so for IDYES it matches only if the new label does not alter
        // GetName.
        EXPECT_EQ(script.GetBoxes()[0].text, PropsText(IDS_NODE_SAVE_ASK, {ZT(WithUID(d.pDoc, 2))->GetName()}));
        // The mask drops icon and default-button bits, leaving just the set of buttons to compare.
        EXPECT_EQ(script.GetBoxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(std::string(ZT(WithUID(d.pDoc, 2))->GetLabel().GetString()), c.pszStored);
        EXPECT_EQ(d.pDlg->GetComponent(), WithUID(d.pDoc, 7));
        EXPECT_EQ(ItemText(*d.pDlg, IDC_NODE_LABEL), "Ship");
        // The component already shown is not shown again without bShow.
        d.pDlg->SetDlgItemText(IDC_NODE_LABEL, "typed");
        // Asking for the same component again must neither reload the controls over the typed text
        // nor raise a second question.
        d.Show(7, false);
        EXPECT_EQ(ItemText(*d.pDlg, IDC_NODE_LABEL), "typed");
        EXPECT_EQ(script.GetBoxes().size(), 1u);
    }
}

TEST(NodeProperty, ClosingAsksWithCancelAndEmptiesTheWindow)
{
    OpenDiagram d;
    ASSERT_NE(d.pController, nullptr);
    d.Show(7);
    d.pDlg->SetDlgItemText(IDC_NODE_DESCRIPTION, "sends it");
    CModalScript script;
    script.Answer(IDCANCEL);
    d.pDlg->SendMessage(WM_CLOSE);
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(script.GetBoxes()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNOCANCEL));
    // Cancel stops the close altogether: the window stays open on the same component and the typed
    // description is still pending, which is why the next close asks again.
    EXPECT_TRUE(d.pDlg->IsWindowVisible());
    EXPECT_EQ(d.pDlg->GetComponent(), WithUID(d.pDoc, 7));

    script.Answer(IDNO);
    Click(*d.pDlg, IDC_NODE_CLOSE);
    DiagramWindows::Pump();
    // The script counts boxes over its whole life: one from the cancelled close and one from this
    // close.
    EXPECT_EQ(script.GetBoxes().size(), 2u);
    EXPECT_FALSE(d.pDlg->IsWindowVisible());
    EXPECT_EQ(d.pDlg->GetComponent(), nullptr);
    EXPECT_EQ(ItemText(*d.pDlg, IDC_NODE_DESCRIPTION), "");
    // Answering no discards the typed text: it reaches neither the component nor the modified
    // flag.
    EXPECT_EQ(std::string(ZT(WithUID(d.pDoc, 7))->GetDescription().GetString()), "");
    EXPECT_FALSE(d.pDoc->IsModified());
    CString strCaption;
    d.pDlg->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, PropsText(IDS_NODE_EMPTY_CAPTION));
}

TEST(NodeProperty, ReleaseKeepsOrEmptiesAndForgetsTheControllerOnlyWithAComponent)
{
    OpenDiagram d;
    ASSERT_NE(d.pController, nullptr);
    // Hands over a controller with no component, the one state in which Release must leave the
    // controller alone.
    d.pDlg->ShowComponent(nullptr, true, false, d.pController);
    // Without a component nothing happens, the controller stays.
    d.pDlg->Release(false, true);
    EXPECT_EQ(d.pDlg->GetController(), d.pController);

    d.Show(2);
    // With bKeep true the component stays in the dialog; the call after it, with bKeep false and
    // bForgetView true, drops both component and controller.
    d.pDlg->Release(true, false);
    EXPECT_EQ(d.pDlg->GetComponent(), WithUID(d.pDoc, 2));
    d.pDlg->Release(false, true);
    EXPECT_EQ(d.pDlg->GetComponent(), nullptr);
    EXPECT_EQ(d.pDlg->GetController(), nullptr);
    EXPECT_TRUE(d.pDlg->GetDlgItem(IDC_NODE_EMPTY_TEXT)->IsWindowVisible());
    EXPECT_FALSE(d.pDlg->GetDlgItem(IDC_NODE_APPLY)->IsWindowEnabled());
    EXPECT_TRUE(SavePicture(*d.pDlg, "flowwright-node-property-empty"));
}

TEST(NodeProperty, ReadOnlyEditsAndReplacingInThem)
{
    OpenDiagram d;
    ASSERT_NE(d.pController, nullptr);
    // A start's label is made from the scenario: read only.
    d.Show(1);
    // The two edits are fetched once and used across several Show and Refresh calls, so the dialog
    // has to keep the same control windows; their style is read afresh for each check.
    auto* pLabel = static_cast<CEdit*>(d.pDlg->GetDlgItem(IDC_NODE_LABEL));
    auto* pDescription = static_cast<CEdit*>(d.pDlg->GetDlgItem(IDC_NODE_DESCRIPTION));
    EXPECT_NE(pLabel->GetStyle() & ES_READONLY, 0u);
    EXPECT_EQ(pDescription->GetStyle() & ES_READONLY, 0u);
    // A read-only diagram: both. (The start's correlation set, in a
    // template that is not long-lived, stands to be emptied: moving on
    // without asking keeps it.)
    d.pDoc->GetModel().SetDiagramPermission(true);
    d.Show(2, true, false);
    EXPECT_NE(pLabel->GetStyle() & ES_READONLY, 0u);
    EXPECT_NE(pDescription->GetStyle() & ES_READONLY, 0u);
    // A hit in a read-only edit is not replaced.
    IZTComponent* pAction = ZT(WithUID(d.pDoc, 2));
    flowwright::FindReplaceParams params;
    params.strFind = "Check";
    // Starts the search afresh, so that FindNext lands on the "Check" in the label. The dialog is
    // refreshed only afterwards, with the hit already in place.
    pAction->ResetSearch();
    ASSERT_TRUE(pAction->FindNext(params, flowwright::kSearchNone));
    d.pDlg->Refresh();
    CModalScript script;
    script.Answer(IDOK);
    // The refusal comes with a message box and leaves the label as it was; the script supplies the
    // OK.
    EXPECT_FALSE(d.pDlg->ReplaceSelection("check", "x"));
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(script.GetBoxes()[0].text, PropsText(IDS_NODE_READ_ONLY));
    EXPECT_EQ(std::string(pAction->GetLabel().GetString()), "Check");
    // Editable again, the hit is replaced when its text matches.
    d.pDoc->GetModel().SetDiagramPermission(false);
    d.pDlg->Refresh();
    // Selects characters 0 to 5, the whole of "Check".
    pLabel->SetSel(0, 5);
    // "Chess" has the same length as the selected "Check" but differs in its last two letters, so
    // it is refused. "CHECK" differs only in case and is accepted.
    EXPECT_FALSE(d.pDlg->ReplaceSelection("Chess", "x"));
    EXPECT_TRUE(d.pDlg->ReplaceSelection("CHECK", "Test"));
    // The replacement goes straight into the component, with no click on Apply.
    EXPECT_EQ(std::string(pAction->GetLabel().GetString()), "Test");
    // The count is still one: neither the mismatch nor the successful replacement raises a box.
    EXPECT_EQ(script.GetBoxes().size(), 1u);
}

TEST(NodeProperty, AComponentTakenOutOfItsDiagramIsLetGo)
{
    OpenDiagram d;
    ASSERT_NE(d.pController, nullptr);
    d.Show(7);
    // Clears the selection first, so that DeleteSelection is aimed at component 7 alone.
    d.pController->ClearSelection();
    d.pController->Select(WithUID(d.pDoc, 7));
    ASSERT_TRUE(d.pController->DeleteSelection());
    EXPECT_EQ(WithUID(d.pDoc, 7), nullptr);
    // The test never calls Release: the deletion itself must make the dialog drop its pointer, or
    // it would be left with a component no longer in the diagram.
    EXPECT_EQ(d.pDlg->GetComponent(), nullptr);
    // Apply and Refresh must both cope with having no component: nothing to apply, and the empty
    // text shown.
    EXPECT_FALSE(d.pDlg->Apply(false));
    d.pDlg->Refresh();
    EXPECT_TRUE(d.pDlg->GetDlgItem(IDC_NODE_EMPTY_TEXT)->IsWindowVisible());
}

} // namespace
