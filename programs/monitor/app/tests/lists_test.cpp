// A component list finds the item of a pushed state by its object's name,
// whatever happened to the list since the last push.
#include <monitorapp/dlgmonitor.h>

#include <monitor/crzobj.h>

#include <afx/cwnd.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

QApplication& App()
{
    static int argc = 1;
    static char name[] = "MonitorAppTests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

class ComponentList : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        m_frame.CreateEx(0, nullptr, "lists", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr);
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 380, 280), &m_frame, 1343));
        m_list.InsertColumn(0, "Collaboration");
    }
    monitor::CRZObj* Object(const char* pszName)
    {
        m_objects.push_back(std::make_unique<monitor::CRZObj>(pszName, 1));
        return m_objects.back().get();
    }
    std::string NameAt(int nItem) { return m_list.ObjectAt(nItem)->GetName().str(); }

    CWnd m_frame;
    monitor::TreeMonitor m_list;
    std::vector<std::unique_ptr<monitor::CRZObj>> m_objects;
};

TEST_F(ComponentList, APushFindsItsItemAfterItemsMovedWentOrCameAndAnUnknownOneIsAppended)
{
    for (const char* pszName : {"Alpha", "Beta", "Gamma", "Delta"})
        m_list.AddObject(Object(pszName));
    struct Step {
        const char* pszChange; // what happens to the list before the push
        const char* pszPushed;
        int nItem;  // the item the push must light
        int nCount; // items after the push
    };
    const Step steps[] = {
        {"", "Gamma", 2, 4},
        {"", "Alpha", 0, 4},
        {"delete 1", "Gamma", 1, 3},      // Beta went: Gamma moved up
        {"", "Epsilon", 3, 4},            // not listed: appended
        {"", "Epsilon", 3, 4},            // and found next time
        {"insert 0 Zeta", "Delta", 3, 5}, // an item came before it
        {"refill", "Alpha", 2, 3},        // a new list of other objects: Delta, Gamma, Alpha
        {"", "Delta", 0, 3},
        {"insert 1 Delta", "Delta", 0, 4}, // two items of one name: the first
    };
    for (const Step& step : steps) {
        const std::string change = step.pszChange;
        if (change.rfind("delete ", 0) == 0) {
            m_list.DeleteItem(std::stoi(change.substr(7)));
        } else if (change.rfind("insert ", 0) == 0) {
            const int nAt = std::stoi(change.substr(7, 1));
            const int nItem = m_list.InsertItem(nAt, change.substr(9).c_str(), 0);
            m_list.SetItemData(nItem, reinterpret_cast<DWORD_PTR>(Object(change.substr(9).c_str())));
        } else if (change == "refill") {
            m_list.DeleteAllItems();
            for (const char* pszName : {"Delta", "Gamma", "Alpha"})
                m_list.AddObject(Object(pszName));
        }
        const int nItem = m_list.ShowObjectState(Object(step.pszPushed));
        EXPECT_EQ(nItem, step.nItem) << change << " / " << step.pszPushed;
        EXPECT_EQ(m_list.GetItemCount(), step.nCount) << change << " / " << step.pszPushed;
        ASSERT_GE(nItem, 0);
        EXPECT_EQ(NameAt(nItem), step.pszPushed) << change;
    }
}

} // namespace
