// The find/replace dialog on an open diagram: replace all (counts, the
// messages, the modified diagram), find next with the hit shown in the
// node-property dialog, replace of the hit, the read-only binding; the
// find-UID command.
#include "propstest_p.h"

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightmodel/cflowwrightmodel.h>
#include <flowwrightmodel/iztcomponent.h>
#include <flowwrightprops/cdlgnodeproperty.h>
#include <flowwrightprops/cdlgreplacetext.h>
#include <flowwrightprops/diagramcontrol.h>

#include "flowwrightpropsres.h"

#include <afx/cmodalscript.h>
#include <afx/winmsg.h>
#include <diagramkit/odcontroller.h>

#include <gtest/gtest.h>

#include <string>

using flowwright::CDlgFindUID;
using flowwright::CFlowwrightDoc;
using flowwright::IZTComponent;
using namespace flowwrighttest;

namespace {

std::string LabelOf(CODComponent* pComp)
{
    auto* pZT = dynamic_cast<IZTComponent*>(pComp);
    return pZT != nullptr ? std::string(pZT->GetLabel().GetString()) : std::string("<none>");
}

// The diagram open, the dialog bound to it for replacing.
struct BoundDiagram {
    DiagramWindows w;
    CFlowwrightDoc* pDoc = nullptr;
    CODController* pController = nullptr;

    // A gtest ASSERT cannot be used in a constructor, so a diagram that does not open shows only
    // as a null pController. Every test using this struct therefore asserts pController before
    // anything else.
    BoundDiagram()
    {
        pDoc = w.Open("templates\\Order");
        pController = pDoc != nullptr ? DiagramWindows::ControllerOf(pDoc) : nullptr;
        // The flag goes in by address because null has a meaning of its own: Setup then keeps the
        // read-only state it already has, as the read-only test shows.
        const bool bReadOnly = false;
        if (pController != nullptr)
            w.pReplace->Setup(pController, flowwright::diagramcontrol::GetSearchParams(pController), &bReadOnly);
    }
    // Sets all three inputs each time, so a second call in the same test does not inherit the
    // match-case box from the first. It starts no search; that takes a click on one of the
    // dialog's buttons.
    void Type(const char* pszFind, const char* pszReplace, bool bMatchCase = false)
    {
        w.pReplace->SetDlgItemText(IDC_REPLACE_FIND, pszFind);
        w.pReplace->SetDlgItemText(IDC_REPLACE_WITH, pszReplace);
        w.pReplace->CheckDlgButton(IDC_REPLACE_MATCH_CASE, bMatchCase ? 1 : 0);
    }
};

TEST(FindReplace, ReplaceAllTellsTheCountsAndMarksTheDiagramModified)
{
    // A null pszReplaced marks the cases without a hit. Their message takes the find text alone,
    // while the others take replaced count, hit count, find text and replacement, in that order.
    struct Case {
        const char* pszFind;
        const char* pszReplace;
        bool bMatchCase;
        UINT nMessage;
        const char* pszReplaced;
        const char* pszHits;
        bool bModified;
    };
    // The fixture has the label "Ship" at UID 7 and "ship" at UID 13. Ignoring case, "ship"
    // therefore gives 2 of 2 and the plural message; matching case, "Ship" gives 1 of 1 and the
    // singular one.
    const Case cases[] = {
        // "Ship" and "ship": two hits, two replaced.
        {"ship", "Send", false, IDS_REPLACED_MANY, "2", "2", true},
        {"Check", "Test", true, IDS_REPLACED_ONE, "1", "1", true},
        {"Ship", "Send", true, IDS_REPLACED_ONE, "1", "1", true},
        {"nowhere", "x", false, IDS_FIND_NOT_FOUND, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFind);
        // Replacing changes the document, so each case opens its own. With a shared one the
        // modified flag and the changed labels would carry over into the next case.
        BoundDiagram d;
        ASSERT_NE(d.pController, nullptr);
        EXPECT_FALSE(d.pDoc->IsModified());
        d.Type(c.pszFind, c.pszReplace, c.bMatchCase);
        CModalScript script;
        // The answer has to be queued before the click, because the message box is modal and comes
        // up while the click is still being handled.
        script.Answer(IDOK);
        Click(*d.w.pReplace, IDC_REPLACE_ALL);
        ASSERT_EQ(script.GetBoxes().size(), 1u);
        const CString strExpected = c.pszReplaced != nullptr
                                        ? PropsText(c.nMessage, {c.pszReplaced, c.pszHits, c.pszFind, c.pszReplace})
                                        : PropsText(c.nMessage, {c.pszFind});
        EXPECT_EQ(std::string(script.GetBoxes()[0].text.GetString()), std::string(strExpected.GetString()));
        EXPECT_EQ(d.pDoc->IsModified() != FALSE, c.bModified);
        // The search ended: the counts are cleared, the find text editable.
        const flowwright::FindReplaceParams* pParams = flowwright::diagramcontrol::GetSearchParams(d.pController);
        EXPECT_EQ(pParams->nHits, 0);
        EXPECT_TRUE(d.w.pReplace->GetDlgItem(IDC_REPLACE_FIND)->IsWindowEnabled());
    }
}

// Checks the labels themselves, which the counts in the message do not prove. The replacement goes
// in exactly as typed: "ship" becomes "Send", not "send".
TEST(FindReplace, ReplaceAllWithTwoHitsChangesBothLabels)
{
    BoundDiagram d;
    ASSERT_NE(d.pController, nullptr);
    EXPECT_EQ(LabelOf(WithUID(d.pDoc, 7)), "Ship");
    EXPECT_EQ(LabelOf(WithUID(d.pDoc, 13)), "ship");
    d.Type("ship", "Send");
    CModalScript script;
    script.Answer(IDOK);
    Click(*d.w.pReplace, IDC_REPLACE_ALL);
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(std::string(script.GetBoxes()[0].text.GetString()),
              std::string(PropsText(IDS_REPLACED_MANY, {"2", "2", "ship", "Send"}).GetString()));
    EXPECT_EQ(LabelOf(WithUID(d.pDoc, 7)), "Send");
    EXPECT_EQ(LabelOf(WithUID(d.pDoc, 13)), "Send");
    EXPECT_TRUE(d.pDoc->IsModified());
    EXPECT_TRUE(SavePicture(*d.w.pReplace, "flowwright-find-replace"));
}

TEST(FindReplace, FindNextShowsEachHitThenSaysThereAreNoMore)
{
    BoundDiagram d;
    ASSERT_NE(d.pController, nullptr);
    // The node-property dialog starts without a component, so whatever it shows later was put
    // there by the search.
    d.w.pNodeProperty->ShowComponent(nullptr, true, false, d.pController);
    d.Type("ship", "");
    CModalScript script;
    // Two hits in turn, each selected and shown with its text selected.
    for (long nUID : {7L, 13L}) {
        SCOPED_TRACE(nUID);
        Click(*d.w.pReplace, IDOK);
        DiagramWindows::Pump();
        ASSERT_EQ(d.pController->GetSelection().size(), 1u);
        EXPECT_EQ(d.pController->GetSelection().front(), WithUID(d.pDoc, nUID));
        EXPECT_EQ(d.w.pNodeProperty->GetComponent(), WithUID(d.pDoc, nUID));
        // While a search is under way the find text is locked, and the single replace is offered
        // because there is a current hit. The end of the search unlocks the text again.
        EXPECT_FALSE(d.w.pReplace->GetDlgItem(IDC_REPLACE_FIND)->IsWindowEnabled());
        EXPECT_TRUE(d.w.pReplace->GetDlgItem(IDC_REPLACE_ONE)->IsWindowEnabled());
        CEdit* pLabel = static_cast<CEdit*>(d.w.pNodeProperty->GetDlgItem(IDC_NODE_LABEL));
        // Starting at -1 keeps an untouched value from passing as a selection start of 0.
        int nStart = -1;
        int nEnd = -1;
        pLabel->GetSel(nStart, nEnd);
        EXPECT_EQ(nStart, 0);
        // The end is exclusive: all four characters of "Ship" are selected, from 0 up to 4.
        EXPECT_EQ(nEnd, 4);
    }
    EXPECT_TRUE(script.GetBoxes().empty());
    // Queued only now, after checking that the two hits raised no box. The third search finds
    // nothing further and ends with the message.
    script.Answer(IDOK);
    Click(*d.w.pReplace, IDOK);
    ASSERT_EQ(script.GetBoxes().size(), 1u);
    EXPECT_EQ(std::string(script.GetBoxes()[0].text.GetString()),
              std::string(PropsText(IDS_FIND_NO_MORE, {"ship"}).GetString()));
    EXPECT_TRUE(d.w.pReplace->GetDlgItem(IDC_REPLACE_FIND)->IsWindowEnabled());
    // Finding nothing at all says so.
    d.Type("nowhere", "");
    script.Answer(IDOK);
    Click(*d.w.pReplace, IDOK);
    // The script keeps collecting boxes over its lifetime, so the earlier message is still at
    // index 0 and the new one is at index 1.
    ASSERT_EQ(script.GetBoxes().size(), 2u);
    EXPECT_EQ(std::string(script.GetBoxes()[1].text.GetString()),
              std::string(PropsText(IDS_FIND_NOT_FOUND, {"nowhere"}).GetString()));
    // Finding alone, even with an empty replacement text, must leave the document unmodified.
    EXPECT_FALSE(d.pDoc->IsModified());
}

TEST(FindReplace, ASecondHitInTheShownComponentIsSelectedToo)
{
    BoundDiagram d;
    ASSERT_NE(d.pController, nullptr);
    // Gives component 7 a second hit beside its label "Ship". The text is set before the dialog
    // shows the component, so the dialog loads it along with the rest.
    dynamic_cast<IZTComponent*>(WithUID(d.pDoc, 7))->SetDescription("the ship date");
    d.w.pNodeProperty->ShowComponent(nullptr, true, false, d.pController);
    d.Type("ship", "");
    CModalScript script;
    Click(*d.w.pReplace, IDOK);
    DiagramWindows::Pump();
    ASSERT_EQ(d.w.pNodeProperty->GetComponent(), WithUID(d.pDoc, 7));
    // The label's hit came first. This search stays on the same component and moves on to its
    // description instead of going to UID 13.
    Click(*d.w.pReplace, IDOK);
    DiagramWindows::Pump();
    ASSERT_EQ(d.w.pNodeProperty->GetComponent(), WithUID(d.pDoc, 7));
    auto* pDescription = static_cast<CEdit*>(d.w.pNodeProperty->GetDlgItem(IDC_NODE_DESCRIPTION));
    int nStart = -1;
    int nEnd = -1;
    pDescription->GetSel(nStart, nEnd);
    // In "the ship date" the word starts after "the ", at index 4, and ends before index 8.
    EXPECT_EQ(nStart, 4);
    EXPECT_EQ(nEnd, 8);
    EXPECT_TRUE(script.GetBoxes().empty());
}

TEST(FindReplace, ReplaceChangesTheShownHitIgnoringCaseAndGoesOn)
{
    BoundDiagram d;
    ASSERT_NE(d.pController, nullptr);
    d.w.pNodeProperty->ShowComponent(nullptr, true, false, d.pController);
    d.Type("SHIP", "Send");
    CModalScript script;
    Click(*d.w.pReplace, IDOK);
    DiagramWindows::Pump();
    ASSERT_EQ(d.w.pNodeProperty->GetComponent(), WithUID(d.pDoc, 7));
    // The selection "Ship" matches "SHIP" when case is ignored.
    Click(*d.w.pReplace, IDC_REPLACE_ONE);
    DiagramWindows::Pump();
    EXPECT_EQ(LabelOf(WithUID(d.pDoc, 7)), "Send");
    EXPECT_TRUE(d.pDoc->IsModified());
    // The next hit is shown at once.
    EXPECT_EQ(d.w.pNodeProperty->GetComponent(), WithUID(d.pDoc, 13));
    EXPECT_TRUE(script.GetBoxes().empty());
}

TEST(FindReplace, ReadOnlyBindingOffersNoReplacingAndNamesTheDiagram)
{
    // BoundDiagram is not used here, since it would bind the dialog as writable before the unbound
    // caption could be read.
    DiagramWindows w;
    CFlowwrightDoc* pDoc = w.Open("templates\\Order");
    ASSERT_NE(pDoc, nullptr);
    CODController* pController = DiagramWindows::ControllerOf(pDoc);
    const CString strCaption = [&] {
        CString strText;
        w.pReplace->GetWindowText(strText);
        return strText;
    }();
    const bool bReadOnly = true;
    w.pReplace->Setup(pController, flowwright::diagramcontrol::GetSearchParams(pController), &bReadOnly);
    EXPECT_TRUE(w.pReplace->IsWindowVisible());
    EXPECT_FALSE(w.pReplace->GetDlgItem(IDC_REPLACE_ONE)->IsWindowEnabled());
    EXPECT_FALSE(w.pReplace->GetDlgItem(IDC_REPLACE_ALL)->IsWindowEnabled());
    CString strBound;
    w.pReplace->GetWindowText(strBound);
    // Binding appends the diagram's name to the caption, and unbinding below must bring back
    // exactly the text saved before.
    EXPECT_EQ(std::string(strBound.GetString()), std::string(strCaption.GetString()) + " - Order");
    // Help follows the shown window.
    ASSERT_FALSE(w.host.m_helpIds.empty());
    EXPECT_EQ(w.host.m_helpIds.back(), static_cast<DWORD>(IDH_REPLACE_TEXT));
    // Without a flag the state stays; unbound, the caption is its own again.
    w.pReplace->Setup(nullptr, nullptr, nullptr);
    EXPECT_TRUE(w.pReplace->IsReadOnly());
    w.pReplace->GetWindowText(strBound);
    EXPECT_EQ(strBound, strCaption);
    EXPECT_FALSE(w.pReplace->GetDlgItem(IDC_REPLACE_ALL)->IsWindowEnabled());
    // "ship" would have two hits in the open diagram, so the lack of any box or change shows that
    // an unbound dialog does not search at all.
    w.pReplace->SetDlgItemText(IDC_REPLACE_FIND, "ship");
    CModalScript script;
    Click(*w.pReplace, IDOK);
    EXPECT_TRUE(script.GetBoxes().empty());
    EXPECT_FALSE(pDoc->IsModified());
}

TEST(FindUID, SelectsTheComponentOfTheTypedUID)
{
    struct Case {
        const char* pszTyped;
        long nSelected; // 0: none
        // The text as the message quotes it, null where no box is expected; pszNumber is the
        // number read from that text.
        const char* pszShown;
        const char* pszNumber;
    };
    // Blanks around the number are ignored and reading stops at the first non-digit, so "4x" finds
    // UID 4. "abc" reads as 0 and is reported as not found, whereas blank input ends without a
    // message.
    const Case cases[] = {
        {" 12 ", 12, nullptr, nullptr}, {"7", 7, nullptr, nullptr}, {"4x", 4, nullptr, nullptr},
        {"abc", 0, "abc", "0"},         {"999", 0, "999", "999"},   {"   ", 0, nullptr, nullptr},
    };
    DiagramWindows w;
    CFlowwrightDoc* pDoc = w.Open("templates\\Order");
    ASSERT_NE(pDoc, nullptr);
    CODController* pController = DiagramWindows::ControllerOf(pDoc);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.pszTyped + "'");
        // The cases share one diagram, so a selection left by the case before would make the
        // empty-selection check fail.
        pController->ClearSelection();
        CModalScript script;
        // Set by a step that runs inside the dialog, so it also proves that the dialog opened and
        // the script reached it.
        bool bPicture = false;
        script.NextDialog()
            .SetText(IDC_FIND_UID, c.pszTyped)
            .Do([&](CWnd& wnd) { bPicture = SavePicture(wnd, "flowwright-find-uid"); })
            .Press(IDOK);
        // An answer is queued only where a message is due.
        if (c.pszShown != nullptr)
            script.Answer(IDOK);
        EXPECT_EQ(CDlgFindUID::FindInDiagram(pController), c.nSelected != 0);
        EXPECT_TRUE(bPicture);
        if (c.nSelected != 0) {
            ASSERT_EQ(pController->GetSelection().size(), 1u);
            EXPECT_EQ(pController->GetSelection().front(), WithUID(pDoc, c.nSelected));
            // If the fixture lacked this UID, the comparison above could hold between two null
            // pointers; this rules that out.
            EXPECT_NE(WithUID(pDoc, c.nSelected), nullptr);
        } else {
            EXPECT_TRUE(pController->GetSelection().empty());
        }
        if (c.pszShown != nullptr) {
            ASSERT_EQ(script.GetBoxes().size(), 1u);
            EXPECT_EQ(std::string(script.GetBoxes()[0].text.GetString()),
                      std::string(PropsText(IDS_UID_NOT_FOUND, {c.pszShown, c.pszNumber}).GetString()));
        } else {
            EXPECT_TRUE(script.GetBoxes().empty());
        }
    }
    // Cancelled, nothing happens.
    CModalScript cancel;
    // UID 7 exists and was found above, so the false result can only come from cancelling.
    cancel.NextDialog().SetText(IDC_FIND_UID, "7").Press(IDCANCEL);
    EXPECT_FALSE(CDlgFindUID::FindInDiagram(pController));
    EXPECT_TRUE(cancel.GetBoxes().empty());
}

} // namespace
