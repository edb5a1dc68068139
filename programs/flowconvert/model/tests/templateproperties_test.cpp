// The template's properties saved as a difference: the repeated-name check,
// what a save tells the server, and a failure midway leaving the server's
// properties as they were.
#include <flowconvertmodel/templateproperties.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace flowconvert;

using Rows = std::vector<TemplateProperty>;

// The server's properties by name; each call recorded; the call numbered
// nFailAt (from 0) refused, and with bUndoFails every call after it too.
class RecordingStore : public ITemplatePropertyStore {
public:
    // Fills the map directly instead of through UpdateProperty, so the starting rows do not appear
    // in m_calls and do not shift the numbering used by m_nFailAt.
    explicit RecordingStore(const Rows& rows)
    {
        for (const TemplateProperty& row : rows)
            m_held[std::string(row.strName)] = {std::string(row.strValue), std::string(row.strDescription)};
    }
    // Writes by name, so the same call adds a new property or overwrites an existing one. A
    // refused call returns before the map is touched, which lets a test compare m_held exactly.
    bool UpdateProperty(const TemplateProperty& property) override
    {
        if (Refuses("update " + std::string(property.strName)))
            return false;
        m_held[std::string(property.strName)] = {std::string(property.strValue), std::string(property.strDescription)};
        return true;
    }
    bool DeleteProperty(const CString& strName) override
    {
        if (Refuses("delete " + std::string(strName)))
            return false;
        // Deleting a name that is not held returns false, so a save that removes the wrong
        // property, or the same one twice, is treated as failed.
        return m_held.erase(std::string(strName)) == 1;
    }

    std::map<std::string, std::pair<std::string, std::string>> m_held;
    std::vector<std::string> m_calls;
    int m_nFailAt = -1;
    bool m_bUndoFails = false;

private:
    // The call is recorded even when it is refused, so numbering goes on through the undo calls.
    // With m_nFailAt = 2 the third call is refused and later ones succeed, unless m_bUndoFails is
    // set.
    bool Refuses(const std::string& call)
    {
        const int n = static_cast<int>(m_calls.size());
        m_calls.push_back(call);
        // The test for m_nFailAt >= 0 is needed because n > -1 holds for every call: without it,
        // m_bUndoFails alone would refuse everything.
        return n == m_nFailAt || (m_bUndoFails && m_nFailAt >= 0 && n > m_nFailAt);
    }
};

const TemplateProperty g_newClassName{"ClassName", "UserCollaborations.OrderFlow", "made"};

// Ends each name with ";" so that a list can be compared as one string, order included. The second
// overload serves the removed list, which holds bare names instead of whole properties.
std::string Names(const std::vector<TemplateProperty>& list)
{
    std::string out;
    for (const TemplateProperty& p : list)
        out += std::string(p.strName) + ";";
    return out;
}

std::string Names(const std::vector<CString>& list)
{
    std::string out;
    for (const CString& s : list)
        out += std::string(s) + ";";
    return out;
}

// The first row that repeats an earlier one is reported, not the first name that has a twin. In A,
// B, B, A that is row 2 with its twin in row 1, although A is also repeated in row 3.
TEST(TemplatePropertiesTest, ARepeatedNameIsFoundWithItsEarlierTwin)
{
    struct Case {
        Rows rows;
        bool bFound;
        int nRow;
        int nEarlier;
    };
    const Case cases[] = {
        {{{"A", "1", ""}, {"B", "2", ""}, {"A", "3", ""}}, true, 2, 0},
        {{{"A", "1", ""}, {"B", "2", ""}, {"B", "3", ""}, {"A", "4", ""}}, true, 2, 1},
        // The comparison is exact: names differing in case are two properties.
        {{{"Key", "1", ""}, {"key", "2", ""}}, false, -1, -1},
        // Rows without a name are skipped, however many.
        {{{"", "1", ""}, {"A", "2", ""}, {"", "3", ""}}, false, -1, -1},
        {{}, false, -1, -1},
    };
    for (const Case& c : cases) {
        // When nothing is found both numbers must still be -1 after the call.
        int nRow = -1;
        int nEarlier = -1;
        EXPECT_EQ(FindDuplicateProperty(c.rows, nRow, nEarlier), c.bFound) << Names(c.rows);
        EXPECT_EQ(nRow, c.nRow) << Names(c.rows);
        EXPECT_EQ(nEarlier, c.nEarlier) << Names(c.rows);
    }
}

// Rows are matched by name, and a different value or description makes a row changed. The class
// name is special: if the rows lack it, it is not listed as removed, and if the stored properties
// lack it too, the given one is added. When B's row has lost its name, that row is dropped and B
// counts as removed.
TEST(TemplatePropertiesTest, TheDifferenceNamesOnlyWhatTheRowsChanged)
{
    const Rows stored{{"ClassName", "UserCollaborations.Kept", "k"}, {"A", "1", "a"}, {"B", "2", "b"}, {"C", "3", "c"}};
    struct Case {
        const char* pszWhat;
        Rows stored;
        Rows rows;
        const char* pszAdded;
        const char* pszChanged;
        const char* pszRemoved;
    };
    const Case cases[] = {
        {"unchanged", stored, {{"A", "1", "a"}, {"B", "2", "b"}, {"C", "3", "c"}}, "", "", ""},
        {"a value and a description", stored, {{"A", "9", "a"}, {"B", "2", "new"}, {"C", "3", "c"}}, "", "A;B;", ""},
        {"one row removed, one added", stored, {{"A", "1", "a"}, {"C", "3", "c"}, {"D", "4", "d"}}, "D;", "", "B;"},
        {"rows without a name are dropped", stored, {{"A", "1", "a"}, {"", "x", "y"}, {"C", "3", "c"}}, "", "", "B;"},
        {"a row naming the class replaces it",
         stored,
         {{"ClassName", "Other", "k"}, {"A", "1", "a"}, {"B", "2", "b"}, {"C", "3", "c"}},
         "",
         "ClassName;",
         ""},
        {"no class name: made", {{"A", "1", "a"}}, {{"A", "1", "a"}}, "ClassName;", "", ""},
        {"an empty grid keeps only the class", stored, {}, "", "", "A;B;C;"},
    };
    for (const Case& c : cases) {
        const PropertyDifference d = DiffProperties(c.stored, c.rows, g_newClassName);
        EXPECT_EQ(Names(d.added), c.pszAdded) << c.pszWhat;
        EXPECT_EQ(Names(d.changed), c.pszChanged) << c.pszWhat;
        EXPECT_EQ(Names(d.removed), c.pszRemoved) << c.pszWhat;
    }
    // The class name made for a template without one is the one given.
    const PropertyDifference made = DiffProperties({}, {}, g_newClassName);
    // Guards the access to added[0] below, which would be undefined on an empty list.
    ASSERT_EQ(made.added.size(), 1U);
    EXPECT_EQ(std::string(made.added[0].strValue), "UserCollaborations.OrderFlow");
}

// The rows change A, drop B, keep C and add D, so each kind of difference occurs once and the save
// takes three calls.
TEST(TemplatePropertiesTest, ASaveTouchesOnlyTheDifferenceAndAFailureMidwayRestoresTheServer)
{
    const Rows stored{{"ClassName", "UserCollaborations.Kept", "k"}, {"A", "1", "a"}, {"B", "2", "b"}, {"C", "3", "c"}};
    const Rows rows{{"A", "9", "a"}, {"C", "3", "c"}, {"D", "4", "d"}};
    const PropertyDifference d = DiffProperties(stored, rows, g_newClassName);

    RecordingStore whole(stored);
    EXPECT_EQ(ApplyPropertyDifference(d, stored, whole), PropertySave::saved);
    // Never everything deleted and written again: one call per changed row.
    EXPECT_EQ(whole.m_calls, (std::vector<std::string>{"update A", "update D", "delete B"}));
    const RecordingStore after(
        {{"ClassName", "UserCollaborations.Kept", "k"}, {"A", "9", "a"}, {"C", "3", "c"}, {"D", "4", "d"}});
    EXPECT_EQ(whole.m_held, after.m_held);

    // Each call in turn refused: the server ends as it was.
    for (int nFail = 0; nFail < static_cast<int>(whole.m_calls.size()); ++nFail) {
        // A fresh store for each round, because the one before has been written to. With nFail =
        // 2, A already holds 9 and D exists when the deletion of B is refused, so the undo has to
        // put back A's old value and delete D.
        RecordingStore store(stored);
        store.m_nFailAt = nFail;
        EXPECT_EQ(ApplyPropertyDifference(d, stored, store), PropertySave::failedRestored) << nFail;
        EXPECT_EQ(store.m_held, RecordingStore(stored).m_held) << "refused call " << nFail;
    }
    // A server that refuses the undoing too is told apart.
    RecordingStore broken(stored);
    // Call 2 is the deletion, so two updates have gone through by then and there is something to
    // undo; refusing call 0 would leave nothing to restore.
    broken.m_nFailAt = 2;
    broken.m_bUndoFails = true;
    EXPECT_EQ(ApplyPropertyDifference(d, stored, broken), PropertySave::failedNotRestored);
}

} // namespace
