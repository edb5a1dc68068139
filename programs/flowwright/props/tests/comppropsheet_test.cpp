// The component property sheet in the node-property dialog: the page for
// the kind of the component selected in the diagram (pages standing in for
// the kinds' own pages record what they are asked), and the split and join
// pages.
#include "propstest_p.h"

#include <flowwrightdiagram/cflowwrightdoc.h>
#include <flowwrightdiagram/cflowwrightview.h>
#include <flowwrightmodel/cztsymbols.h>
#include <flowwrightmodel/iztcomponent.h>
#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/ccomppropsimple.h>
#include <flowwrightprops/cdlgnodeproperty.h>

#include "flowwrightpropsres.h"

#include <afx/cmodalscript.h>
#include <afx/winmsg.h>
#include <diagramkit/odcontroller.h>

#include <QPoint>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace flowwright;
using namespace flowwrighttest;

namespace {

// A page standing in for a kind's own page: records its loads and saves,
// reports a difference and refuses its check when told to.
class CRecordingPage : public CCompPropPage {
public:
    explicit CRecordingPage(int nPosition) : CCompPropPage(IDD_COMP_PAGE_BLANK), m_nPosition(nPosition) {}
    int GetPagePosition() const override { return m_nPosition; }
    void LoadComponent(bool bReadOnly, IZTComponent* pComponent) override
    {
        m_loads.push_back(pComponent);
        m_bReadOnly = bReadOnly;
    }
    bool SaveComponent(IZTComponent* pComponent, bool bApply) override
    {
        m_saves.push_back(bApply);
        return pComponent != nullptr && m_bDiffers;
    }
    bool ValidatePage() override { return m_bValid; }

    int m_nPosition;
    std::vector<IZTComponent*> m_loads;
    std::vector<bool> m_saves;
    bool m_bReadOnly = false;
    bool m_bDiffers = false;
    bool m_bValid = true;
};

// Recording pages at the positions of the kinds' own pages while it lives.
struct RecordingPages {
    static constexpr std::array<int, 6> kPositions = {kPageStart,    kPageAction,   kPageServiceCall,
                                                      kPageIterator, kPageDecision, kPageLinkTransition};
    std::array<CRecordingPage*, kCompPageCount> pages{};
    std::vector<CCompPropSheet::PageFactory> previous;

    RecordingPages()
    {
        for (int nPosition : kPositions) {
            previous.push_back(CCompPropSheet::SetPageFactory(nPosition, [this, nPosition] {
                auto pPage = std::make_unique<CRecordingPage>(nPosition);
                pages[static_cast<size_t>(nPosition)] = pPage.get();
                return std::unique_ptr<CCompPropPage>(std::move(pPage));
            }));
        }
    }
    ~RecordingPages()
    {
        for (size_t i = 0; i < kPositions.size(); ++i)
            CCompPropSheet::SetPageFactory(kPositions[i], previous[i]);
    }
};

// Selects the component in its diagram as a click does; the view shows it
// in the node-property dialog.
void SelectInDiagram(CFlowwrightDoc* pDoc, CODComponent* pComp)
{
    CODController* pController = DiagramWindows::ControllerOf(pDoc);
    pController->ClearSelection();
    pController->Select(pComp);
    DiagramWindows::ViewOf(pDoc)->SendMessage(CFlowwrightView::kRefreshNodePropertyMessage);
    DiagramWindows::Pump();
}

TEST(CompPropSheet, ThePageFollowsTheKindOfTheSelectedComponent)
{
    struct Case {
        int nKind;
        int nPage;
        bool bLoaded;
        DWORD dwHelpId;
    };
    const Case cases[] = {
        {kKindStart, kPageStart, true, IDH_NODE_START},
        {kKindAction, kPageAction, true, IDH_NODE_ACTION},
        {kKindEndSuccess, kPageBlank, false, IDH_NODE_END_SUCCESS},
        {kKindDecision, kPageDecision, true, IDH_NODE_END_SUCCESS}, // keeps the help page shown
        {kKindLinkTransition, kPageLinkTransition, true, IDH_NODE_LINK_TRANSITION},
        {kKindSubDiagram, kPageBlank, false, IDH_NODE_SUBDIAGRAM},
        {kKindServiceCall, kPageServiceCall, true, IDH_NODE_SERVICE_CALL},
        {kKindEndFailure, kPageBlank, false, IDH_NODE_END_FAILURE},
    };
    RecordingPages recording;
    DiagramWindows w;
    CFlowwrightDoc* pDoc = w.Open("templates\\Order");
    ASSERT_NE(pDoc, nullptr);
    CDlgNodeProperty& dlg = *w.pNodeProperty;
    dlg.ShowComponent(nullptr, true, false, DiagramWindows::ControllerOf(pDoc));
    EXPECT_EQ(dlg.GetActivePagePosition(), kPageBlank);
    // The tabs stay hidden: the dialog chooses the page.
    auto* pTabs = dlg.GetSheet()->GetWidget()->findChild<QTabBar*>();
    ASSERT_NE(pTabs, nullptr);
    EXPECT_FALSE(pTabs->isVisible());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKind);
        CODComponent* pComp = c.nKind == kKindServiceCall ? WithUID(pDoc, 12) : FirstOfKind(pDoc, c.nKind);
        ASSERT_NE(pComp, nullptr);
        const size_t nLoads = c.bLoaded ? recording.pages[static_cast<size_t>(c.nPage)]->m_loads.size() : 0;
        SelectInDiagram(pDoc, pComp);
        EXPECT_EQ(dlg.GetComponent(), pComp);
        EXPECT_EQ(dlg.GetActivePagePosition(), c.nPage);
        if (c.bLoaded) {
            const CRecordingPage& page = *recording.pages[static_cast<size_t>(c.nPage)];
            ASSERT_EQ(page.m_loads.size(), nLoads + 1);
            EXPECT_EQ(page.m_loads.back(), dynamic_cast<IZTComponent*>(pComp));
            EXPECT_FALSE(page.m_bReadOnly);
        }
        EXPECT_EQ(w.host.m_helpIds.back(), c.dwHelpId);
        // A start's and a service call's labels are made from their settings.
        const bool bLabelReadOnly = c.nKind == kKindStart || c.nKind == kKindServiceCall;
        EXPECT_EQ((dlg.GetDlgItem(IDC_NODE_LABEL)->GetStyle() & ES_READONLY) != 0, bLabelReadOnly);
    }
    // A service link itself (the view shows its service call) has no page.
    dlg.ShowComponent(FirstOfKind(pDoc, kKindLinkService), false, false, nullptr);
    EXPECT_EQ(dlg.GetActivePagePosition(), kPageBlank);
    EXPECT_EQ(w.host.m_helpIds.back(), static_cast<DWORD>(IDH_NODE_LINK_SERVICE));
    EXPECT_TRUE(SavePicture(dlg, "flowwright-node-property-service-link"));
}

TEST(CompPropSheet, OnlyTheKindsOwnPageIsAskedAndChecked)
{
    RecordingPages recording;
    DiagramWindows w;
    CFlowwrightDoc* pDoc = w.Open("templates\\Order");
    ASSERT_NE(pDoc, nullptr);
    CDlgNodeProperty& dlg = *w.pNodeProperty;
    CODController* pController = DiagramWindows::ControllerOf(pDoc);
    dlg.ShowComponent(FirstOfKind(pDoc, kKindAction), true, false, pController);
    CRecordingPage& action = *recording.pages[kPageAction];
    EXPECT_FALSE(dlg.Apply(false));
    action.m_bDiffers = true;
    EXPECT_TRUE(dlg.Apply(false));
    EXPECT_FALSE(pDoc->IsModified());
    // A refused check stops Apply and the save question.
    action.m_bValid = false;
    action.m_saves.clear();
    Click(dlg, IDC_NODE_APPLY);
    EXPECT_TRUE(action.m_saves.empty());
    EXPECT_FALSE(pDoc->IsModified());
    {
        CModalScript script;
        script.Answer(IDYES);
        EXPECT_TRUE(dlg.AskSaveChanges(false));
        EXPECT_EQ(script.GetBoxes().size(), 1u);
    }
    action.m_bValid = true;
    Click(dlg, IDC_NODE_APPLY);
    ASSERT_FALSE(action.m_saves.empty());
    EXPECT_TRUE(action.m_saves.back());
    EXPECT_TRUE(pDoc->IsModified());
    // Another kind: the action page is not asked.
    dlg.ShowComponent(FirstOfKind(pDoc, kKindEndSuccess), false, false, pController);
    action.m_saves.clear();
    EXPECT_FALSE(dlg.Apply(false));
    EXPECT_TRUE(action.m_saves.empty());
    // A read-only diagram loads the pages read only.
    pDoc->GetModel().SetDiagramPermission(true);
    dlg.ShowComponent(FirstOfKind(pDoc, kKindAction), false, false, pController);
    EXPECT_TRUE(action.m_bReadOnly);
}

TEST(CompPropSheet, AClickOnASymbolShowsItWithItsPage)
{
    RecordingPages recording;
    DiagramWindows w;
    CFlowwrightDoc* pDoc = w.Open("templates\\Order");
    ASSERT_NE(pDoc, nullptr);
    CDlgNodeProperty& dlg = *w.pNodeProperty;
    dlg.ShowComponent(nullptr, true, false, DiagramWindows::ControllerOf(pDoc));
    CFlowwrightViewport* pViewport = DiagramWindows::ViewOf(pDoc)->GetViewport();
    ASSERT_NE(pViewport, nullptr);
    struct Case {
        int nKind;
        int nPage;
    };
    for (const Case& c : {Case{kKindAction, kPageAction}, Case{kKindEndSuccess, kPageBlank},
                          Case{kKindDecision, kPageDecision}, Case{kKindStart, kPageStart}}) {
        SCOPED_TRACE(c.nKind);
        CODComponent* pComp = FirstOfKind(pDoc, c.nKind);
        ASSERT_NE(pComp, nullptr);
        // A point of the symbol that no label, port or link covers.
        const CRect bounds = pComp->GetBounds();
        CPoint lp(-1, -1);
        for (int y = bounds.top + 2; y < bounds.bottom && lp.x < 0; y += 3)
            for (int x = bounds.left + 2; x < bounds.right && lp.x < 0; x += 3)
                if (pViewport->ComponentAt(CPoint(x, y)) == pComp)
                    lp = CPoint(x, y);
        ASSERT_GE(lp.x, 0);
        const CPoint dp = pViewport->LPtoDP(lp);
        QTest::mouseClick(pViewport->GetCanvas(), Qt::LeftButton, Qt::NoModifier, QPoint(dp.x, dp.y));
        DiagramWindows::Pump();
        CODController* pController = DiagramWindows::ControllerOf(pDoc);
        ASSERT_EQ(pController->GetSelection().size(), 1u);
        EXPECT_EQ(pController->GetSelection().front(), pComp);
        // The selection's notice to the view (the diagram kit's own
        // controller sends none).
        DiagramWindows::ViewOf(pDoc)->SendMessage(CFlowwrightView::kRefreshNodePropertyMessage);
        DiagramWindows::Pump();
        EXPECT_EQ(dlg.GetComponent(), pComp);
        EXPECT_EQ(dlg.GetActivePagePosition(), c.nPage);
    }
}

// A page of the dialog's sheet, activated as for its kind.
template <class Page> Page& ActivePageOf(CDlgNodeProperty& dlg, int nPosition)
{
    dlg.GetSheet()->ActivatePage(nPosition);
    return *dynamic_cast<Page*>(dlg.GetSheet()->GetCompPage(nPosition));
}

TEST(CompPropSheet, SplitPageComparesAndStoresTheMode)
{
    DiagramWindows w;
    CDlgNodeProperty& dlg = *w.pNodeProperty;
    dlg.ShowWindow(SW_SHOW);
    auto& page = ActivePageOf<CCompPropPageSplit>(dlg, kPageSplit);
    CZTSymSplit split;
    split.m_nMode = 1;
    page.LoadComponent(false, &split);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_SPLIT_MODE_1), 1u);
    EXPECT_FALSE(page.SaveComponent(&split, true));
    page.CheckRadioButton(IDC_SPLIT_MODE_0, IDC_SPLIT_MODE_1, IDC_SPLIT_MODE_0);
    EXPECT_TRUE(page.SaveComponent(&split, false));
    EXPECT_EQ(split.m_nMode, 1);
    EXPECT_TRUE(page.SaveComponent(&split, true));
    EXPECT_EQ(split.m_nMode, 0);
    EXPECT_FALSE(page.SaveComponent(nullptr, true));
    // Without a split the page shows mode 0; read only, the choices are off.
    page.LoadComponent(true, nullptr);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_SPLIT_MODE_0), 1u);
    EXPECT_FALSE(page.GetDlgItem(IDC_SPLIT_MODE_1)->IsWindowEnabled());
}

TEST(CompPropSheet, JoinPageComparesTheTextsOnlyAsItsModeAsks)
{
    struct Case {
        int nMode; // the mode chosen on the page
        const char* pszFirst;
        const char* pszThird;
        bool bChanged;
        const char* pszStoredFirst;
    };
    const Case cases[] = {
        // Mode 1 as stored: the texts count.
        {1, "a", "body", false, "a"},
        {1, "b", "body", true, "b"},
        {1, "a", "other", true, "a"},
        // Mode 0: typed texts are never compared, storing empties them.
        {0, "zzz", "body", true, ""},
    };
    DiagramWindows w;
    CDlgNodeProperty& dlg = *w.pNodeProperty;
    dlg.ShowWindow(SW_SHOW);
    auto& page = ActivePageOf<CCompPropPageJoin>(dlg, kPageJoin);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nMode) + c.pszFirst + c.pszThird);
        CZTSymJoin join;
        join.m_nMode = 1;
        join.m_strText1 = "a";
        join.m_strText2 = "b2";
        join.m_strText3 = "body";
        page.LoadComponent(false, &join);
        EXPECT_EQ(ItemText(page, IDC_JOIN_TEXT_1), "a");
        EXPECT_EQ(ItemText(page, IDC_JOIN_TEXT_2), "b2");
        EXPECT_EQ(ItemText(page, IDC_JOIN_TEXT_3), "body");
        EXPECT_TRUE(page.GetDlgItem(IDC_JOIN_TEXT_1)->IsWindowEnabled());
        if (c.nMode == 0) {
            Click(page, IDC_JOIN_MODE_0);
            page.CheckRadioButton(IDC_JOIN_MODE_1, IDC_JOIN_MODE_0, IDC_JOIN_MODE_0);
            page.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_JOIN_MODE_0, BN_CLICKED), 0);
            EXPECT_FALSE(page.GetDlgItem(IDC_JOIN_TEXT_1)->IsWindowEnabled());
        }
        page.SetDlgItemText(IDC_JOIN_TEXT_1, c.pszFirst);
        page.SetDlgItemText(IDC_JOIN_TEXT_3, c.pszThird);
        EXPECT_EQ(page.SaveComponent(&join, false), c.bChanged);
        EXPECT_EQ(std::string(join.m_strText1.GetString()), "a");
        EXPECT_EQ(page.SaveComponent(&join, true), c.bChanged);
        EXPECT_EQ(join.m_nMode, c.nMode);
        EXPECT_EQ(std::string(join.m_strText1.GetString()), c.pszStoredFirst);
        EXPECT_EQ(std::string(join.m_strText3.GetString()), c.pszThird);
        EXPECT_FALSE(page.SaveComponent(&join, false));
    }
    EXPECT_TRUE(SavePicture(dlg, "flowwright-join-page"));
    // Without a join the page is emptied.
    page.LoadComponent(true, nullptr);
    EXPECT_EQ(ItemText(page, IDC_JOIN_TEXT_3), "");
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_JOIN_MODE_0), 1u);
    EXPECT_FALSE(page.SaveComponent(nullptr, true));
}

} // namespace
