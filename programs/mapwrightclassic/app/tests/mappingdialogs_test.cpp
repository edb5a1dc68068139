// The join and submap dialogs of a Ctrl-drop on the canvas, through the
// main frame's windows against the simulated server, offscreen: several
// selected sources make a join written as the join dialog orders it (its
// delimiters leading the next source, the action text naming the sources
// in the dialog's order, a flow from each); with several sources off only
// the dragged row's window counts; a cancelled join leaves the destination
// as it was; the dialog resized keeps its buttons at the right edge. Two
// business objects make a submap chosen among the server's
// maps of that signature (sorted by name, a header click turns the order)
// with its condition; none found is message 339.
#include "mainframefixture.h"

#include <mapwrightclassicapp/cdlgjoin.h>
#include <mapwrightclassicapp/cdlgsubmaps.h>
#include <mapwrightclassicapp/cmappingdrop.h>

#include <mapwrightclassicmodel/classicpreferences.h>
#include <mapwrightclassicmodel/metaop.h>

#include "mapwrightclassicres.h"

#include <afx/cdragscript.h>
#include <afx/clistbox.h>
#include <afx/cmodalscript.h>
#include <afx/wingdi.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace mapwrightclassic;
using simharness::control;

namespace {

// Each test works on the sample order map built straight into the open document's model: window 0
// is ObjOrder, 1 is ObjCustomer, 2 is ObjInvoice. The multi-source preference is stored outside
// the fixture, so it is set both before and after a test.
class MappingDialogsTest : public apptests::MainFrameTest {
protected:
    void SetUp() override
    {
        apptests::MainFrameTest::SetUp();
        m_view = m_frame->GetCanvas();
        ASSERT_NE(m_view, nullptr);
        // Filled in place rather than opened from the server, so the canvas has to be invalidated
        // and the messages pumped before a test clicks rows by their rectangles.
        mapsamples::BuildOrderMap(m_doc->Model());
        m_view->Invalidate();
        AfxPumpMessages();
        SetMultiSource(1);
    }
    void TearDown() override
    {
        // Left at 1 whatever the test set, since the written preference outlives the fixture.
        SetMultiSource(1);
        apptests::MainFrameTest::TearDown();
    }
    // Reads the stored preferences before changing the one value, so that the write puts the
    // others back as they were. The object is a local one: the canvas learns of the change only
    // through the stored preferences.
    static void SetMultiSource(int bOn)
    {
        CClassicPreferences prefs;
        prefs.Read();
        prefs.m_bMultiSource = bOn;
        prefs.Write();
    }
    // Neither index is checked here; the pointer belongs to the document's model and is not to be
    // deleted.
    CObjMapBODefAttr* Attr(size_t window, INT_PTR i) { return m_doc->Model().m_windows[window]->m_pDef->GetAttr(i); }
    static CPoint Middle(const CRect& r) { return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // A plain click starts a new selection, and one with MK_CONTROL adds its row to it. The button
    // flag goes with the press only, as on Windows, where the release reports the button as
    // already up.
    void Click(CObjMapBODefAttr* pAttr, UINT keys = 0)
    {
        const CPoint p = Middle(m_view->RowRect(pAttr));
        m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(p.x, p.y));
        m_view->SendMessage(WM_LBUTTONUP, keys, MAKELPARAM(p.x, p.y));
    }
    // Drags one row onto another with Ctrl held and returns the drop's effect. The drag script
    // must exist before BeginRowDrag, which runs the whole drag, with any dialogs and boxes it
    // opens, before it returns. Other selected rows are not passed: the drop takes them from the
    // selection.
    DROPEFFECT CtrlDrag(CObjMapBODefAttr* pSource, CObjMapBODefAttr* pDest)
    {
        CDragScript script;
        script.NextDrag().Over(m_view, Middle(m_view->RowRect(pDest)), MK_LBUTTON | MK_CONTROL).Drop();
        return m_view->BeginRowDrag(pSource);
    }
    // Reads the join list from top to bottom; a dialog without that list gives an empty vector,
    // which then fails the comparison with the expected entries.
    static std::vector<CString> Entries(CWnd& dialog)
    {
        std::vector<CString> texts;
        auto* pList = static_cast<CListBox*>(dialog.GetDlgItem(IDC_JOIN_LIST));
        for (int i = 0; pList != nullptr && i < pList->GetCount(); ++i) {
            CString text;
            pList->GetText(i, text);
            texts.push_back(text);
        }
        return texts;
    }
    CMapwrightclassicView* m_view = nullptr;
};

// What a destination holds, to see it unchanged.
struct DestState {
    // Takes copies, so later changes to the attribute do not reach the snapshot. Inputs are kept
    // as a number, not one by one.
    explicit DestState(const CObjMapBODefAttr& a)
        : code(a.GetCode()),
          action(a.GetActionText(false)),
          kind(a.m_op.m_nKind),
          inputs(a.m_inputs.GetSize())
    {}
    bool operator==(const DestState& o) const
    {
        return code == o.code && action == o.action && kind == o.kind && inputs == o.inputs;
    }
    CString code, action;
    LONG kind;
    INT_PTR inputs;
};

} // namespace

// The rounds share one model, so their order counts. With N flows at the start, the cancelled
// round leaves N, the one-window round makes N + 2 (first and last name), and the last round N +
// 3, as only the customer's flow is still new.
TEST_F(MappingDialogsTest, SeveralSourcesMakeTheJoinTheDialogShows)
{
    CObjMapBODefAttr* first = Attr(0, 1);    // ObjOrder.FirstName
    CObjMapBODefAttr* last = Attr(0, 2);     // ObjOrder.LastName
    CObjMapBODefAttr* customer = Attr(1, 0); // ObjCustomer.CustomerId
    CObjMapBODefAttr* dest = Attr(2, 0);     // ObjInvoice.InvoiceId, mapped already

    struct Case {
        const char* what;
        int bMultiSource;
        bool bOk;
        std::vector<CString> shown; // the dialog's entries at its start
    };
    // The cancelled round comes first, while the destination still holds the sample's own mapping
    // to compare with.
    const Case cases[] = {
        {"cancelled", 1, false, {"ObjOrder.FirstName", "ObjOrder.LastName", "ObjCustomer.CustomerId"}},
        {"one window only", 0, true, {"ObjOrder.FirstName", "ObjOrder.LastName"}},
        {"joined", 1, true, {"ObjOrder.FirstName", "ObjOrder.LastName", "ObjCustomer.CustomerId"}},
    };
    for (const Case& c : cases) {
        SetMultiSource(c.bMultiSource);
        // Customer first, then the order's rows: the drop collects them
        // window by window.
        Click(customer);
        Click(first, MK_CONTROL);
        Click(last, MK_CONTROL);
        // Three rows are selected even with the preference off: it limits what the drop uses, not
        // what can be selected.
        ASSERT_EQ(m_view->GetSelectedAttrs().size(), 3u) << c.what;
        const DestState before(*dest);
        const size_t links = m_doc->Model().m_links.size();

        CModalScript script;
        script.Answer(IDYES); // the code there is replaced
        // Filled by the callbacks while the dialog is open, because the dialog can no longer be
        // asked once CtrlDrag has returned.
        std::vector<CString> shown;
        COLORREF delimiterColor = 0, attributeColor = 0;
        // Nothing runs yet: the steps are queued here and carried out in order during CtrlDrag.
        // Reading the entries comes first, so it sees the list before any step changes it.
        CModalScript::Step& step = script.NextDialog().Do([&](CWnd& dialog) { shown = Entries(dialog); });
        if (!c.bOk) {
            step.Press(IDCANCEL);
        } else if (c.bMultiSource) {
            // Customer one up, a blank before it, a dash before the last name.
            step.Select(IDC_JOIN_LIST, 2)
                .Press(IDC_JOIN_UP)
                .SetText(IDC_JOIN_DELIMITER, " ")
                .Press(IDC_JOIN_INSERT)
                .Select(IDC_JOIN_LIST, 3)
                .SetText(IDC_JOIN_DELIMITER, "-")
                .Press(IDC_JOIN_INSERT)
                .Do([&](CWnd& dialog) {
                    // The list went from First, Last, Customer to First, Customer, Last by the
                    // move, then a blank went in at 1 and a dash at 3: First, blank, Customer,
                    // dash, Last. So entry 1 is a delimiter and entry 0 an attribute.
                    auto& join = static_cast<CDlgJoin&>(dialog);
                    // A failed assertion leaves only this callback; the colours then stay 0 and
                    // the test itself goes on.
                    ASSERT_EQ(join.List().Count(), 5);
                    auto* pBox = static_cast<CLbJoin*>(dialog.GetDlgItem(IDC_JOIN_LIST));
                    delimiterColor = pBox->EntryColor(1);
                    attributeColor = pBox->EntryColor(0);
                })
                .Press(IDOK);
        } else {
            // Made wider, the list stretches and the buttons keep to the
            // right edge, each by its hidden margin static.
            step.Do([](CWnd& dialog) {
                    CRect window;
                    dialog.GetWindowRect(&window);
                    dialog.MoveWindow(window.left, window.top, window.Width() + 120, window.Height() + 40);
                    // Lets the size change be handled before the controls are measured.
                    AfxPumpMessages();
                    CRect client;
                    dialog.GetClientRect(&client);
                    // GetWindowRect answers in screen coordinates; they are turned into the
                    // dialog's own so they can be compared with the client area.
                    const auto rectOf = [&dialog](int nId) {
                        CRect rect;
                        dialog.GetDlgItem(nId)->GetWindowRect(&rect);
                        dialog.ScreenToClient(&rect);
                        return rect;
                    };
                    // Only the width of the margin static matters: in a client area 500 wide with
                    // a static of 90, the list has to end at 410.
                    EXPECT_EQ(rectOf(IDC_JOIN_LIST).right, client.right - rectOf(IDC_JOIN_LIST_MARGIN).Width());
                    EXPECT_EQ(rectOf(IDC_JOIN_DELIMITER).right, client.right - rectOf(IDC_JOIN_LIST_MARGIN).Width());
                    EXPECT_EQ(rectOf(IDOK).right, client.right - rectOf(IDC_JOIN_BUTTON_MARGIN).Width());
                    EXPECT_EQ(rectOf(IDC_JOIN_UP).right, client.right - rectOf(IDC_JOIN_BUTTON_MARGIN).Width());
                    EXPECT_GT(rectOf(IDC_JOIN_LIST).left, 0) << "the list keeps its left edge";
                })
                .Press(IDOK);
        }
        // The dragged row decides which window counts when several sources are off: it is an
        // ObjOrder row, so the customer drops out.
        const DROPEFFECT effect = CtrlDrag(first, dest);
        EXPECT_EQ(shown, c.shown) << c.what;
        ASSERT_EQ(script.GetDialogs().size(), 1u) << c.what;
        EXPECT_EQ(script.GetDialogs()[0].templateId, static_cast<UINT>(IDD_JOIN));
        if (!c.bOk) {
            EXPECT_EQ(effect, DROPEFFECT_NONE);
            EXPECT_TRUE(DestState(*dest) == before) << "the destination as it was";
            EXPECT_EQ(m_doc->Model().m_links.size(), links) << "no flow";
            continue;
        }
        EXPECT_EQ(effect, DROPEFFECT_COPY) << c.what;
        EXPECT_EQ(dest->m_op.m_nKind, OpJoin) << c.what;
        EXPECT_FALSE(dest->GetCode().IsEmpty()) << "the translator's code";
        EXPECT_TRUE(m_view->GetSelectedAttrs().empty()) << "the selection cleared";
        if (!c.bMultiSource) {
            EXPECT_EQ(dest->GetActionText(false), "=JOIN(ObjOrder.FirstName,ObjOrder.LastName)");
            EXPECT_EQ(m_doc->Model().m_links.size(), links + 2);
            continue;
        }
        EXPECT_EQ(dest->GetActionText(false), "=JOIN(ObjOrder.FirstName,ObjCustomer.CustomerId,ObjOrder.LastName)");
        struct Input {
            CObjMapBODefAttr* pSource;
            const char* leading;
            const char* trailing;
        };
        // The five list entries become three inputs: a delimiter is no input of its own but is
        // kept in the one that follows it, and the trailing delimiters stay empty.
        const Input inputs[] = {{first, "", ""}, {customer, " ", ""}, {last, "-", ""}};
        // Asserted, as the loop below reads exactly three inputs.
        ASSERT_EQ(dest->m_inputs.GetSize(), 3);
        for (INT_PTR i = 0; i < 3; ++i) {
            const auto* pInput = static_cast<const MetaAttr*>(dest->m_inputs.GetAt(i));
            EXPECT_EQ(pInput->m_pSource, inputs[i].pSource) << i;
            EXPECT_EQ(pInput->m_strDelim1, inputs[i].leading) << i;
            EXPECT_EQ(pInput->m_strDelim2, inputs[i].trailing) << i;
        }
        EXPECT_EQ(m_doc->Model().m_links.size(), links + 1) << "one flow more: from the customer";
        EXPECT_EQ(delimiterColor, CLbJoin::kDelimiterColor);
        EXPECT_EQ(attributeColor, ::GetSysColor(COLOR_WINDOWTEXT));
    }
}

// Only the last round changes the destination, so the two before it can compare it with its state
// before the drop.
TEST_F(MappingDialogsTest, TwoBusinessObjectsCallTheSubmapChosenAmongTheServersMaps)
{
    CObjMapBODefAttr* items = Attr(0, 4); // ObjOrder.Items (Order_Item)
    CObjMapBODefAttr* lines = Attr(2, 4); // ObjInvoice.Lines (Invoice_Line), a submap already
    // Both rows must be business objects with a definition of their own, or the drop would not be
    // one for a submap.
    ASSERT_TRUE(items->HasChildDef());
    ASSERT_TRUE(lines->HasChildDef());
    const auto maps = [](std::vector<std::pair<const char*, const char*>> rows) {
        IdlStubs::ZuvMapNameTypeArray found;
        found.length(static_cast<CORBA::ULong>(rows.size()));
        for (CORBA::ULong i = 0; i < found.length(); ++i) {
            found[i].mapName = rows[i].first;
            found[i].mapType = rows[i].second;
            found[i].extraName = "";
        }
        return simharness::anyOf(found);
    };
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> found;
        bool bChoose; // false: the chooser is cancelled
        int nBoxes;   // 384 asked, and 339 when nothing is found
    };
    const Case cases[] = {
        {"none found", {}, false, 2},
        {"cancelled", {{"Items_B", "native"}, {"Items_A", "mercator"}}, false, 1},
        {"chosen", {{"Items_B", "native"}, {"Items_A", "mercator"}, {"Items_C", "native"}}, true, 1},
    };
    for (const Case& c : cases) {
        // Replaces the previous round's answer. The names come unsorted, B before A, so an
        // ascending list shows the chooser's own sorting.
        control()->setResult("mapservice", "IgetMapNames", maps(c.found), SimControl::AnySeq());
        const DestState before(*lines);
        const size_t links = m_doc->Model().m_links.size();
        CModalScript script;
        // Answers are used in the order the boxes appear: Yes for the question, OK for the message
        // that nothing was found. Where a chooser opens, the second stays unused, which the count
        // of boxes confirms.
        script.Answer(IDYES);
        script.Answer(IDOK);
        std::vector<CString> order, turned;
        // With no map found no chooser opens, so no dialog is scripted.
        if (!c.found.empty()) {
            const auto names = [](CDlgSubMaps& d) {
                std::vector<CString> out;
                for (int i = 0; i < d.GetList().GetItemCount(); ++i)
                    out.push_back(d.GetList().GetItemText(i, 0));
                return out;
            };
            CModalScript::Step& step = script.NextDialog().Do([&](CWnd& dialog) {
                auto& chooser = static_cast<CDlgSubMaps&>(dialog);
                order = names(chooser);
                chooser.ClickColumn(0);
                turned = names(chooser);
                // Column 0 is clicked four times in all, an even number, so the names end
                // ascending as they began and row 0 is Items_A, the map the last round expects.
                chooser.ClickColumn(0);
                // The type column shows one word, yet sorts by the types:
                // descending, the one "mercator" comes after the natives.
                chooser.ClickColumn(1);
                EXPECT_EQ(chooser.GetList().GetItemText(0, 1), "Map");
                EXPECT_EQ(names(chooser).back(), "Items_A");
                chooser.ClickColumn(0); // back to the names, descending
                chooser.ClickColumn(0); // ascending
                chooser.GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            });
            if (c.bChoose) {
                step.Press(IDOK);
                // The condition is asked for in a second dialog, which follows only when the
                // chooser is confirmed.
                script.NextDialog().SetText(IDC_SUBMAP_CONDITION, "ObjOrder != null").Press(IDOK);
            } else {
                step.Press(IDCANCEL);
            }
        }
        const DROPEFFECT effect = CtrlDrag(items, lines);
        EXPECT_EQ(static_cast<int>(script.GetBoxes().size()), c.nBoxes) << c.what;
        if (c.found.empty()) {
            ASSERT_EQ(script.GetBoxes().size(), 2u);
            EXPECT_EQ(script.GetBoxes()[1].text, CMappingDrop::MessageText(CMappingDrop::kIdsNoSubmap));
        } else {
            EXPECT_EQ(order, (std::vector<CString>(c.found.size() == 2
                                                       ? std::vector<CString>{"Items_A", "Items_B"}
                                                       : std::vector<CString>{"Items_A", "Items_B", "Items_C"})))
                << "sorted by the name";
            EXPECT_EQ(std::vector<CString>(order.rbegin(), order.rend()), turned) << "a header click turns it";
        }
        if (!c.bChoose) {
            EXPECT_EQ(effect, DROPEFFECT_NONE) << c.what;
            EXPECT_TRUE(DestState(*lines) == before) << c.what;
            EXPECT_EQ(m_doc->Model().m_links.size(), links) << c.what;
            continue;
        }
        EXPECT_EQ(effect, DROPEFFECT_COPY);
        EXPECT_EQ(lines->m_op.m_nKind, OpSubmap);
        EXPECT_EQ(lines->m_op.m_strText1, "Items_A");
        // The type the server gave for the chosen map is kept, not the word "Map" that the list
        // shows.
        EXPECT_EQ(lines->m_op.m_strText2, "mercator");
        EXPECT_EQ(lines->m_op.m_strText3, "ObjOrder != null");
        // The action text names the types of the two business objects; the map's name is found in
        // the code instead.
        EXPECT_EQ(lines->GetActionText(false), "=SUBMAP(Order_Item,Invoice_Line)");
        EXPECT_NE(lines->GetCode().Find("Items_A"), -1) << lines->GetCode().GetString();
        // The destination was mapped before, so a single input shows that the new source replaced
        // the old ones instead of joining them.
        ASSERT_EQ(lines->m_inputs.GetSize(), 1);
        EXPECT_EQ(static_cast<const MetaAttr*>(lines->m_inputs.GetAt(0))->m_pSource, items);
    }
}
