// The name lists' search: the first match on a change of the text, find
// next and previous from the selection without wrapping, the match the only
// selected item, nothing for no match or an empty text.
#include <utils/listsearch.h>

#include <afx/clistctrl.h>
#include <afx/crect.h>
#include <afx/winstyles.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ListSearchTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "p", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 280, 180), &m_parent, 1));
        m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 200);
        for (const char* pszName : {"Address", "CUSTOMER", "Cupboard", "Order", "Zone", "cup"})
            m_list.InsertItem(m_list.GetItemCount(), pszName);
    }
    // The selected items' names, "-" for none.
    std::string Selected()
    {
        std::string names;
        for (int i = m_list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_list.GetNextItem(i, LVNI_SELECTED))
            names += (names.empty() ? "" : ",") + std::string(m_list.GetItemText(i, 0).GetString());
        return names.empty() ? "-" : names;
    }
    CWnd m_parent;
    CListCtrl m_list;
};

TEST_F(ListSearchTest, EachSearchSelectsOnlyItsMatchAndStopsAtTheEnds)
{
    enum Kind { kStart, kNext, kPrevious };
    struct Step {
        Kind kind;
        const char* pszText;
        int nFound;
        const char* pszSelected;
    };
    const Step steps[] = {
        {kStart, "cu", 1, "CUSTOMER"},    {kNext, "cu", 2, "Cupboard"},
        {kNext, "cu", 5, "cup"},          {kNext, "cu", -1, "cup"}, // no wrapping: the last one stays
        {kPrevious, "cu", 2, "Cupboard"}, {kStart, "z", 4, "Zone"},
        {kStart, "", 0, "Address"}, // an empty text matches the first item
        {kStart, "x", -1, "Address"},     {kNext, "", -1, "Address"},
        {kPrevious, "", -1, "Address"},   {kPrevious, "a", -1, "Address"},
    };
    for (const Step& s : steps) {
        const int nFound = s.kind == kStart  ? SearchListFromStart(m_list, s.pszText)
                           : s.kind == kNext ? SearchListNext(m_list, s.pszText)
                                             : SearchListPrevious(m_list, s.pszText);
        EXPECT_EQ(nFound, s.nFound) << "step " << s.kind << " \"" << s.pszText << "\"";
        EXPECT_EQ(Selected(), s.pszSelected) << "step " << s.kind << " \"" << s.pszText << "\"";
    }
    // Another item selected beside the match goes when the next is found.
    m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(Selected(), "Address");
    m_list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(SearchListNext(m_list, "c"), 1);
    EXPECT_EQ(Selected(), "CUSTOMER");
    EXPECT_EQ(SelectedListItem(m_list), 1);
}

TEST_F(ListSearchTest, WithNothingSelectedNextStartsAtTheSecondItemAndPreviousAtTheSecondToLast)
{
    EXPECT_EQ(SelectedListItem(m_list), -1);
    EXPECT_EQ(SearchListNext(m_list, "a"), -1) << "the first item is not looked at";
    EXPECT_EQ(SearchListPrevious(m_list, "cup"), 2) << "the last item is not looked at";
    m_list.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(SearchListNext(m_list, "cup"), 2);
    EXPECT_EQ(FindListPrefixFrom(m_list, "ZO", 0, 1), 4);
    EXPECT_EQ(FindListPrefixFrom(m_list, "ZO", 3, -1), -1);
}

} // namespace
