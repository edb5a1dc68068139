// The operation dialogs, driven through their controls by a modal script:
// what they show from the operation, their previews and checks, and what
// OK writes back. Each dialog is also rendered once to a picture under /tmp.
#include <mapwrightcanvas/operationdialogs.h>

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>

#include <utils/operation.h>

#include <afx/cmodalscript.h>
#include <afx/commctrl.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvasres.h"

using namespace mapwright;

namespace {

// The type defaults to "String", so tests that don't care about types pass only the path. The
// submap test names both, since its source and destination have types of their own.
COperationBase::BOAttrPath DialogPath(const char* pszPath, const char* pszType = "String")
{
    COperationBase::BOAttrPath path;
    path.m_strPath = pszPath;
    path.m_strAttrType = pszType;
    return path;
}

// Drawing the widget to an image runs the paint code of the dialog and its controls even though no
// test compares the result. It has to be called from a script step, while the dialog still has its
// widget.
void DialogPicture(CWnd& dialog, const char* pszName)
{
    // TempDir() ends with a path separator, so "join" becomes mapwright-join.png in that
    // directory. The result of save() is dropped, so a picture that can't be written doesn't fail
    // the test.
    dialog.GetWidget()->grab().toImage().save(
        (QString::fromStdString(testing::TempDir()) + "mapwright-%1.png").arg(pszName));
}

// Returns a std::string copy, so the text outlives the dialog: script steps store it in a local of
// the test, and the expectations compare it after the modal call has returned.
std::string DialogText(CWnd& dialog, int nId)
{
    CString strText;
    dialog.GetDlgItemText(nId, strText);
    return strText.GetString();
}

// The dialogs get an operation and a null parent but no document, yet they exclude "M1" from the
// submap candidates and read and set the map direction of m_doc. The document must therefore exist
// before any dialog runs, which SetUp sees to.
class DialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_doc = std::make_unique<CMapwrightDoc>();
        // The unique_ptr owns the document. With auto-delete left on, a framework document deletes
        // itself when it is closed, and the unique_ptr would then delete it a second time.
        m_doc->m_bAutoDelete = FALSE;
        // The submap tests rely on this name: a candidate called "M1" is the map itself and must
        // be left out of the list.
        m_doc->GetMapProperties().m_strName = "M1";
    }
    std::unique_ptr<CMapwrightDoc> m_doc;
    // Steps are queued before the modal call and played while it runs, dialog by dialog in the
    // order of the NextDialog() calls. The script also records the message boxes shown, which
    // tests read through GetBoxes().
    CModalScript m_script;
};

class JoinTest : public DialogTest {
protected:
    // Leaves m_delimiters empty on purpose: each test adds as many as its case needs, from none to
    // the full four for three sources.
    void SetUp() override
    {
        DialogTest::SetUp();
        for (const char* pszSource : {"Customer.First", "Customer.Middle", "Customer.Last"})
            m_join.m_sources.Add(DialogPath(pszSource));
        m_join.m_destination = DialogPath("Order.Name");
    }
    // The cast is unchecked, so it may be used only in steps of a dialog opened for a join
    // operation. It gives the tests access to m_grid, which the plain CWnd of a script step
    // doesn't offer.
    static CDlgJoin& Join(CWnd& dialog) { return static_cast<CDlgJoin&>(dialog); }
    COperationJoin m_join;
};

// Three sources take four delimiters, one before the first source and one after each. The grid
// shows this as row 1 with the leading delimiter alone and rows 2 to 4 with a source in column 1
// and the delimiter that follows it in column 2.
TEST_F(JoinTest, ShowsOneRowPerSourceAfterTheLeadingDelimiterAndWritesTheSameBack)
{
    for (const char* pszDelimiter : {"<", "-", "+", ">"})
        m_join.m_delimiters.Add(pszDelimiter);
    std::string strPreview;
    ROWCOL nRows = 0;
    m_script.NextDialog()
        .Do([&](CWnd& dialog) {
            // The grid is reachable only while the dialog is open, so its values are copied to
            // locals here and checked once the dialog has closed.
            nRows = Join(dialog).m_grid.GetRowCount();
            strPreview = DialogText(dialog, IDC_PREVIEW);
            DialogPicture(dialog, "join");
        })
        .Press(IDOK);
    EXPECT_EQ(RunOperationDialog(&m_join, nullptr), IDOK);
    EXPECT_EQ(nRows, 4u);
    EXPECT_EQ(strPreview, "<Customer.First-Customer.Middle+Customer.Last>");
    ASSERT_EQ(m_join.m_delimiters.GetSize(), 4);
    EXPECT_EQ(m_join.m_delimiters[0], "<");
    EXPECT_EQ(m_join.m_delimiters[3], ">");
    EXPECT_EQ(m_join.m_sources[1].m_strPath, "Customer.Middle");
}

// One delimiter is stored for three sources, so three are missing at the start. Row 2 gets ", "
// and row 4 gets "]", while row 3 is left alone and must come back as an empty entry, not be
// dropped, or "]" would slide to index 2.
TEST_F(JoinTest, EditedAndMissingDelimitersComeBackAsOneMoreThanTheSources)
{
    m_join.m_delimiters.Add("[");
    std::string strPreview;
    m_script.NextDialog()
        .Do([&](CWnd& dialog) {
            CDlgGridJoin& grid = Join(dialog).m_grid;
            grid.SetValueRange(CGridRange(2, 2), ", ");
            grid.SetValueRange(CGridRange(4, 2), "]");
            // The cells were set from code, so the test itself sends the message that reports a
            // grid change. It names just row 4, but the preview read next must show the edit of
            // row 2 as well.
            dialog.SendMessage(WM_JOINGRID_MODIFIED, 4, 2);
            strPreview = DialogText(dialog, IDC_PREVIEW);
        })
        .Press(IDOK);
    EXPECT_EQ(RunOperationDialog(&m_join, nullptr), IDOK);
    EXPECT_EQ(strPreview, "[Customer.First, Customer.MiddleCustomer.Last]");
    // Fatal on purpose: the loop below indexes entries 0 to 3, which must not be read from a
    // shorter array.
    ASSERT_EQ(m_join.m_delimiters.GetSize(), 4) << "N + 1 entries";
    const char* expected[] = {"[", ", ", "", "]"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_join.m_delimiters[i], expected[i]) << i;
}

// Starting from First/1, Middle/2, Last/3 in rows 2 to 4, the down button gives Middle/2, First/1,
// Last/3. The drag of row 4 to row 2 then gives Last/3, Middle/2, First/1. The leading "<" stays
// in row 1 throughout.
TEST_F(JoinTest, SourceRowsMoveWithTheirDelimitersAndTheLeadingRowStays)
{
    for (const char* pszDelimiter : {"<", "1", "2", "3"})
        m_join.m_delimiters.Add(pszDelimiter);
    // Each flag starts at the opposite of its expected value, so a script step that never ran
    // would fail the test instead of passing it by default.
    bool bUpAtTop = true;
    bool bDownAtTop = false;
    bool bDownAtBottom = true;
    bool bDragToFirst = true;
    bool bDragFromFirst = true;
    m_script.NextDialog()
        .Do([&](CWnd& dialog) {
            CDlgGridJoin& grid = Join(dialog).m_grid;
            grid.SelectRow(2);
            // Row 2 is the topmost source although row 1 lies above it. The up button must be
            // disabled here, because moving up would swap a source with the leading delimiter.
            bUpAtTop = dialog.GetDlgItem(IDC_MOVE_UP)->IsWindowEnabled() != FALSE;
            bDownAtTop = dialog.GetDlgItem(IDC_MOVE_DOWN)->IsWindowEnabled() != FALSE;
            // SendMessage returns after the command has been handled, so the lines that follow
            // already work on the new row order.
            dialog.SendMessage(WM_COMMAND, IDC_MOVE_DOWN, 0); // First below Middle
            grid.SelectRow(4);
            bDownAtBottom = dialog.GetDlgItem(IDC_MOVE_DOWN)->IsWindowEnabled() != FALSE;
            // Both directions across row 1 are refused: a source may not be dropped on the leading
            // row, and the leading row may not be dragged among the sources. Neither attempt may
            // disturb the order, which the final check of all rows would reveal.
            bDragToFirst = grid.MoveRow(4, 1, true);
            bDragFromFirst = grid.MoveRow(1, 3, true);
            EXPECT_TRUE(grid.MoveRow(4, 2, true)); // Last to the top of the sources
        })
        .Press(IDOK);
    EXPECT_EQ(RunOperationDialog(&m_join, nullptr), IDOK);
    EXPECT_FALSE(bUpAtTop);
    EXPECT_TRUE(bDownAtTop);
    EXPECT_FALSE(bDownAtBottom);
    EXPECT_FALSE(bDragToFirst);
    EXPECT_FALSE(bDragFromFirst);
    ASSERT_EQ(m_join.m_sources.GetSize(), 3);
    EXPECT_EQ(m_join.m_sources[0].m_strPath, "Customer.Last");
    EXPECT_EQ(m_join.m_sources[1].m_strPath, "Customer.Middle");
    EXPECT_EQ(m_join.m_sources[2].m_strPath, "Customer.First");
    const char* expected[] = {"<", "3", "2", "1"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_join.m_delimiters[i], expected[i]) << i;
}

// What the grid and the preview show after each button press is the order
// OK keeps.
TEST_F(JoinTest, UpAndDownMoveTheShownSourcesAndThePreviewFollows)
{
    for (const char* pszDelimiter : {"<", "1", "2", "3"})
        m_join.m_delimiters.Add(pszDelimiter);
    // One snapshot of what the user sees, taken after each button press, so that both states can
    // be compared after the dialog has closed.
    struct Shown {
        std::vector<std::string> sources;
        std::vector<std::string> delimiters;
        std::string preview;
    };
    std::vector<Shown> shown;
    const auto record = [&](CWnd& dialog) {
        CDlgGridJoin& grid = Join(dialog).m_grid;
        Shown s;
        // Grid rows count from 1. Row 1 is included, so each snapshot starts with an empty source
        // and the leading delimiter.
        for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow) {
            s.sources.emplace_back(grid.GetValueRowCol(nRow, 1).GetString());
            s.delimiters.emplace_back(grid.GetValueRowCol(nRow, 2).GetString());
        }
        s.preview = DialogText(dialog, IDC_PREVIEW);
        shown.push_back(s);
    };
    m_script.NextDialog()
        .Do([&](CWnd& dialog) { Join(dialog).m_grid.SelectRow(2); })
        .Press(IDC_MOVE_DOWN) // First below Middle
        .Do(record)
        .Do([&](CWnd& dialog) { Join(dialog).m_grid.SelectRow(4); })
        .Press(IDC_MOVE_UP) // Last above First
        .Do(record)
        .Press(IDOK);
    EXPECT_EQ(RunOperationDialog(&m_join, nullptr), IDOK);
    ASSERT_EQ(shown.size(), 2u);
    const std::vector<std::string> afterDown = {"", "Customer.Middle", "Customer.First", "Customer.Last"};
    const std::vector<std::string> afterUp = {"", "Customer.Middle", "Customer.Last", "Customer.First"};
    EXPECT_EQ(shown[0].sources, afterDown);
    // Delimiters travel with their source: First took its "1" down to row 3, and Middle took its
    // "2" up to row 2. That is why the preview reads "<", Middle, "2", First, "1", Last, "3".
    EXPECT_EQ(shown[0].delimiters, (std::vector<std::string>{"<", "2", "1", "3"}));
    EXPECT_EQ(shown[0].preview, "<Customer.Middle2Customer.First1Customer.Last3");
    EXPECT_EQ(shown[1].sources, afterUp);
    EXPECT_EQ(shown[1].delimiters, (std::vector<std::string>{"<", "2", "3", "1"}));
    EXPECT_EQ(shown[1].preview, "<Customer.Middle2Customer.Last3Customer.First1");
    // OK keeps what the dialog showed last.
    ASSERT_EQ(m_join.m_sources.GetSize(), 3);
    // The index is shifted by one because the shown lists begin with the leading row: m_sources[0]
    // belongs to afterUp[1].
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::string(m_join.m_sources[i].m_strPath.GetString()), afterUp[static_cast<size_t>(i) + 1]) << i;
    const char* expected[] = {"<", "2", "3", "1"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_join.m_delimiters[i], expected[i]) << i;
}

TEST_F(JoinTest, AJoinWithoutSourcesStaysOpenOnOkAndTheCodeButtonEndsWithThree)
{
    // A join of its own, because m_join of the fixture always has three sources.
    COperationJoin empty;
    bool bStillOpen = false;
    // OK must not end the modal loop here, so ContinueModal() is still true in the next step. The
    // script then has to cancel, or the modal call would not return.
    m_script.NextDialog()
        .Press(IDOK)
        .Do([&](CWnd& dialog) { bStillOpen = dialog.ContinueModal() != FALSE; })
        .Press(IDCANCEL);
    EXPECT_EQ(RunOperationDialog(&empty, nullptr), IDCANCEL);
    EXPECT_TRUE(bStillOpen);
    m_script.NextDialog().Press(IDC_OPEN_CODE);
    EXPECT_EQ(RunOperationDialog(&m_join, nullptr), IDC_OPEN_CODE);
    // The fixture's join started without delimiters. Finding four shows that leaving through the
    // code button writes the dialog back just as OK does.
    EXPECT_EQ(m_join.m_delimiters.GetSize(), 4);
}

// Runs two dialogs on the same operation: the first changes separator and index and keeps them,
// the second tries an index that is refused and is then cancelled.
TEST_F(DialogTest, SplitPreviewsTheChosenPartAndRefusesAnIndexOutOfRange)
{
    COperationSplit split;
    split.m_strSeparator = ",";
    split.m_nSplitIndex = 1;
    std::string strPreview;
    std::string strEmpty;
    m_script.NextDialog()
        .Do([&](CWnd& dialog) {
            strPreview = DialogText(dialog, IDC_SPLIT_PREVIEW);
            DialogPicture(dialog, "split");
        })
        .SetText(IDC_SPLIT_SEPARATOR, "")
        .Do([&](CWnd& dialog) { strEmpty = DialogText(dialog, IDC_SPLIT_PREVIEW); })
        .SetText(IDC_SPLIT_SEPARATOR, ";")
        .SetText(IDC_SPLIT_INDEX, "2")
        .Press(IDOK);
    EXPECT_EQ(RunOperationDialog(&split, nullptr), IDOK);
    EXPECT_EQ(strPreview, ",abc,abc,abc,abc");
    EXPECT_EQ(strEmpty, "");
    EXPECT_EQ(split.m_strSeparator, ";");
    EXPECT_EQ(split.m_nSplitIndex, 2);

    // This dialog opens on the values the first one wrote, ";" and 2. The 2 is what must survive
    // the refused entry.
    bool bStillOpen = false;
    m_script.NextDialog()
        .SetText(IDC_SPLIT_INDEX, "10000")
        .Press(IDOK)
        .Do([&](CWnd& dialog) { bStillOpen = dialog.ContinueModal() != FALSE; })
        .Press(IDCANCEL);
    EXPECT_EQ(RunOperationDialog(&split, nullptr), IDCANCEL);
    EXPECT_TRUE(bStillOpen);
    EXPECT_GE(m_script.GetBoxes().size(), 1u) << "the range message";
    EXPECT_EQ(split.m_nSplitIndex, 2);
}

// The same preview is read twice: as a number the value stands bare, as a string it is put in
// quotes. The quotes belong to the preview alone, since the stored value is plain open.
TEST_F(DialogTest, SetValuePreviewsTheAssignmentAndWritesValueAndKind)
{
    COperationSetValue setValue;
    setValue.m_destination = DialogPath("Order.Status");
    setValue.m_strValue = "7";
    std::string strNumber;
    std::string strString;
    m_script.NextDialog()
        .Do([&](CWnd& dialog) {
            strNumber = DialogText(dialog, IDC_PREVIEW);
            DialogPicture(dialog, "setvalue");
        })
        .SetText(IDC_SETVALUE_VALUE, "open")
        .Check(IDC_SETVALUE_ISSTRING)
        .Do([&](CWnd& dialog) { strString = DialogText(dialog, IDC_PREVIEW); })
        .Press(IDOK);
    EXPECT_EQ(RunOperationDialog(&setValue, nullptr), IDOK);
    // The expected text is built from the destination's own GetLabel(), so the test checks the
    // assignment shown and not how a path is labelled.
    EXPECT_EQ(strNumber, std::string((setValue.m_destination.GetLabel() + " = 7").GetString()));
    EXPECT_EQ(strString, std::string((setValue.m_destination.GetLabel() + " = \"open\"").GetString()));
    EXPECT_EQ(setValue.m_strValue, "open");
    EXPECT_TRUE(setValue.m_bValueIsString);
}

// A submap dialog whose server answers with the test's names.
class CTestSubmap : public CDlgSubmap {
public:
    using CDlgSubmap::CDlgSubmap;
    bool m_bAnswers = true;
    // Holds bare pointers, so the names must outlive the dialog. The tests assign string literals,
    // which do.
    std::vector<const char*> m_names;

protected:
    // Names and answer are independent: m_names is added whatever m_bAnswers says, and the return
    // value alone tells the dialog whether the server answered.
    bool QueryCandidateMaps(CStringArray& names) override
    {
        for (const char* pszName : m_names)
            names.Add(pszName);
        return m_bAnswers;
    }
};

// With "M1" left out the list is AddrA, Billing, AddrB at indexes 0, 1, 2. Typing "addr" leaves
// nothing current, the first find stops at 0, and the second skips Billing and stops at 2, so case
// is ignored and OK stores AddrB.
TEST_F(DialogTest, SubmapListsTheOtherCandidatesAndFindsByPrefix)
{
    COperationSubMap subMap;
    subMap.m_sources.Add(DialogPath("Customer.Address", "Address"));
    subMap.m_destination = DialogPath("Order.Address", "ShipTo");
    CTestSubmap dialog(&subMap, nullptr);
    dialog.m_names = {"AddrA", "M1", "Billing", "AddrB"};
    int nItems = 0;
    // -1 is a real answer here, meaning no item, so the indexes start at -2 to show whether the
    // step that sets them ran.
    int nFirstSelected = -2;
    int nAfterTyping = -2;
    int nFirstNext = -2;
    int nSecondNext = -2;
    m_script.NextDialog()
        .Do([&](CWnd&) {
            nItems = dialog.m_list.GetItemCount();
            nFirstSelected = dialog.m_list.GetNextItem(-1, LVNI_SELECTED);
            DialogPicture(dialog, "submap");
        })
        .SetText(IDC_FIND_TEXT, "addr")
        .Do([&](CWnd&) { nAfterTyping = dialog.GetCurrentIndex(); })
        .Press(IDC_FIND_NEXT)
        .Do([&](CWnd&) { nFirstNext = dialog.GetCurrentIndex(); })
        .Press(IDC_FIND_NEXT)
        .Do([&](CWnd&) { nSecondNext = dialog.GetCurrentIndex(); })
        .SetText(IDC_SUBMAP_CONDITION, "x > 1")
        .Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(nItems, 3) << "the map itself is no candidate";
    EXPECT_EQ(nFirstSelected, 0) << "an empty name selects the first";
    EXPECT_EQ(nAfterTyping, -1);
    EXPECT_EQ(nFirstNext, 0) << "the same first match again";
    EXPECT_EQ(nSecondNext, 2);
    EXPECT_EQ(subMap.m_strSubMapName, "AddrB");
    EXPECT_EQ(subMap.m_strSubMapCond, "x > 1");
    EXPECT_EQ(subMap.m_strSubMapType, "ZtMap");
}

TEST_F(DialogTest, ASubmapWhoseOnlyCandidateIsTheMapItselfEndsAtOnce)
{
    COperationSubMap subMap;
    subMap.m_strSubMapName = "Old";
    CTestSubmap dialog(&subMap, nullptr);
    dialog.m_names = {"M1"};
    // No dialog is scripted for this call: it must return by itself after one message box, and the
    // stored name must stay as it was.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(m_script.GetBoxes().size(), 1u);
    EXPECT_EQ(subMap.m_strSubMapName, "Old");

    // No server: the stored name is the only item.
    CTestSubmap offline(&subMap, nullptr);
    offline.m_bAnswers = false;
    int nItems = 0;
    m_script.NextDialog().Do([&](CWnd&) { nItems = offline.m_list.GetItemCount(); }).Press(IDOK);
    EXPECT_EQ(offline.DoModal(), IDOK);
    EXPECT_EQ(nItems, 1);
    EXPECT_EQ(subMap.m_strSubMapName, "Old");
}

// A cross-reference dialog without a server.
class CTestIdentity : public CDlgIdentity {
public:
    using CDlgIdentity::CDlgIdentity;

protected:
    // Claims a server so that the dialog goes on to ask for names, which the two overrides below
    // supply.
    bool IsServerReachable() override { return true; }
    bool QueryRelationshipNames(CStringArray& names) override
    {
        names.Add("CustomerRel");
        names.Add("OrderRel");
        return true;
    }
    // Role names depend on the relationship, so "OrderRel" offers OrderRelApp and OrderRelGen. A
    // participant that belongs to the other relationship would not be found.
    bool QueryRoleNames(const CString& strRelationship, CStringArray& names) override
    {
        names.Add(strRelationship + "App");
        names.Add(strRelationship + "Gen");
        return true;
    }
};

TEST_F(DialogTest, CrossReferenceAsksTheMapDirectionOnceAndChoosingItMarksTheMapModified)
{
    COperationIdentity identity;
    identity.m_sources.Add(DialogPath("Customer.Id"));
    identity.m_destination = DialogPath("Order.CustomerId");
    // The question is asked only while the map has no direction, so the rest of the test depends
    // on this starting value.
    ASSERT_EQ(m_doc->GetMapProperties().m_eMapDirection, EMapDirection::UNKNOWN);
    // Cancelling the question cancels the dialog; the map stays as it was.
    m_script.NextDialog().Press(IDCANCEL);
    CTestIdentity cancelled(&identity, nullptr);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(m_doc->GetMapProperties().m_eMapDirection, EMapDirection::UNKNOWN);
    EXPECT_FALSE(m_doc->IsModified());

    // Two dialogs are queued before the one DoModal() call below: first the direction question,
    // then the cross-reference itself.
    m_script.NextDialog().Check(IDC_DIRECTION_GEN_TO_APP).Press(IDOK);
    identity.m_eDirection = EMapDirection::OTHER;
    // Both names are stored in a different case from the one the server lists. They must still be
    // matched, and OK writes back the listed spelling, OrderRel and OrderRelGen.
    identity.m_strRelationshipName = "orderrel";
    identity.m_strParticipantName = "ORDERRELGEN";
    CTestIdentity dialog(&identity, nullptr);
    std::string strApp;
    std::string strGen;
    std::string strParticipant;
    m_script.NextDialog()
        .Do([&](CWnd& wnd) {
            strApp = DialogText(wnd, IDC_IDENTITY_APP_ATTR);
            strGen = DialogText(wnd, IDC_IDENTITY_GENERIC_ATTR);
            strParticipant = DialogText(wnd, IDC_IDENTITY_PARTICIPANT);
            DialogPicture(wnd, "identity");
        })
        .SelectString(IDC_IDENTITY_GENERIC_ATTR, "Order.CustomerId")
        .Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The map keeps the direction chosen in the question, even though the operation ends with the
    // opposite one after its generic side is switched to the destination.
    EXPECT_EQ(m_doc->GetMapProperties().m_eMapDirection, EMapDirection::GEN_TO_APP);
    EXPECT_TRUE(m_doc->IsModified()) << "choosing a direction changes the map";
    // Shown with the map's direction: generic to application.
    EXPECT_EQ(strGen, "Customer.Id");
    EXPECT_EQ(strApp, "Order.CustomerId");
    EXPECT_EQ(strParticipant, "OrderRelGen");
    EXPECT_EQ(identity.m_strRelationshipName, "OrderRel");
    EXPECT_EQ(identity.m_strParticipantName, "OrderRelGen");
    // The generic side was turned to the destination, the other side followed.
    EXPECT_EQ(identity.m_eDirection, EMapDirection::APP_TO_GEN);
}

TEST_F(DialogTest, CrossReferenceWithNothingChosenShowsTheCheckAndStaysOpen)
{
    // With a direction already set the question is skipped, so the first scripted dialog is the
    // cross-reference itself.
    m_doc->GetMapProperties().m_eMapDirection = EMapDirection::APP_TO_GEN;
    COperationIdentity identity;
    identity.m_sources.Add(DialogPath("Customer.Id"));
    identity.m_destination = DialogPath("Order.CustomerId");
    CTestIdentity dialog(&identity, nullptr);
    bool bStillOpen = false;
    m_script.NextDialog()
        .Press(IDC_OPEN_CODE)
        .Do([&](CWnd& wnd) { bStillOpen = static_cast<CDialog&>(wnd).ContinueModal() != FALSE; })
        .Press(IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(bStillOpen);
    ASSERT_EQ(m_script.GetBoxes().size(), 1u);
    // Compared with the loaded resource, so rewording the message doesn't break the test, while
    // showing a different message does.
    EXPECT_EQ(m_script.GetBoxes()[0].text, CMiscUtils::LoadResString(IDS_IDENTITY_NO_RELATIONSHIP));
    EXPECT_EQ(identity.m_strRelationshipName, "");
}

} // namespace
