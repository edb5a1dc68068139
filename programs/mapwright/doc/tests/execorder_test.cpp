// The ordering rules without a document: execution-order gaps and their
// repair, dependency cycles with their chains, variable indexes per role,
// and the variable names in paths and code.
#include <mapwrightdoc/execorder.h>
#include <mapwrightdoc/varpaths.h>

#include <utils/busobj.h>
#include <utils/operation.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using mapwright::OperationByDest;

// Appends a copy operation to the list. The destination path doubles as its unique identifier, so
// pszDest is the name that lookups, notices and chains show later.
COperationBase* MakeOp(COperations& ops, int nOrder, const char* pszDest, std::vector<const char*> sources = {})
{
    auto* pOp = new COperationCopy;
    pOp->m_nExecutionOrder = nOrder;
    pOp->m_destination.m_strPath = pszDest;
    for (const char* pszSource : sources) {
        COperationBase::BOAttrPath path;
        path.m_strPath = pszSource;
        pOp->m_sources.Add(path);
    }
    ops.Add(pOp);
    return pOp;
}

// The returned function holds a reference to the list, so the list must outlive it. Names are
// compared exactly and the first match wins; null means no operation writes the path, as for
// "Src.A", and the cycle search goes no deeper there.
OperationByDest LookupOf(const COperations& ops)
{
    return [&ops](const CString& strId) -> COperationBase* {
        for (INT_PTR i = 0; i < ops.GetSize(); ++i)
            if (ops[i]->GetUniqueIdentifier() == strId)
                return ops[i];
        return nullptr;
    };
}

// Reads the numbers in list order, not sorted, so a comparison also shows whether the list itself
// was rearranged.
std::vector<int> Orders(const COperations& ops)
{
    std::vector<int> orders;
    for (INT_PTR i = 0; i < ops.GetSize(); ++i)
        orders.push_back(ops[i]->m_nExecutionOrder);
    return orders;
}

std::vector<std::string> Texts(const CStringArray& texts)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < texts.GetSize(); ++i)
        out.emplace_back(texts[i].GetString());
    return out;
}

TEST(ExecOrderTest, RenumberingClosesGapsAndNotifiesEachChange)
{
    // Zero and negative orders are left alone; the positive ones must run 1, 2, 3 without gap or
    // duplicate, wherever they stand in the list. {0, 0, 2, 3, 5} keeps its zeros and turns 2, 3,
    // 5 into 1, 2, 3, which makes three notices. In {1, 2, 2, 3} the second 2 becomes 3 and the 3
    // becomes 4, so two.
    struct Case {
        std::vector<int> before;
        bool bConsecutive;
        std::vector<int> after;
        int nNotices;
    } cases[] = {
        {{0, 0, 2, 3, 5}, false, {0, 0, 1, 2, 3}, 3},
        {{1, 2, 2, 3}, false, {1, 2, 3, 4}, 2},
        {{3, 1, 2}, true, {1, 2, 3}, 0},
        {{-1, 0, 1, 2}, true, {-1, 0, 1, 2}, 0},
        {{7}, false, {1}, 1},
        {{}, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.before));
        COperations ops;
        for (size_t i = 0; i < c.before.size(); ++i)
            MakeOp(ops, c.before[i], ("Dst.A" + std::to_string(i)).c_str());
        EXPECT_EQ(mapwright::IsExecOrderConsecutive(ops), c.bConsecutive);
        std::vector<std::string> notices;
        const bool bChanged = mapwright::RenumberExecOrder(
            ops, [&](COperationBase& op) { notices.emplace_back(op.GetUniqueIdentifier().GetString()); });
        // The result speaks of changed numbers, not of moved entries: {3, 1, 2} comes back sorted
        // as {1, 2, 3}, yet the answer is false and nobody is notified.
        EXPECT_EQ(bChanged, c.nNotices > 0);
        EXPECT_EQ(Orders(ops), c.after);
        EXPECT_EQ(static_cast<int>(notices.size()), c.nNotices);
        EXPECT_TRUE(mapwright::IsExecOrderConsecutive(ops));
    }
}

TEST(ExecOrderTest, TheNoticesNameTheOperationsWhoseNumberChanged)
{
    COperations ops;
    // Order 0 takes no part in the numbering, so this operation must be missing from the notices;
    // the others are reported in ascending order.
    MakeOp(ops, 0, "Dst.Zero");
    MakeOp(ops, 2, "Dst.Two");
    MakeOp(ops, 3, "Dst.Three");
    MakeOp(ops, 5, "Dst.Five");
    std::vector<std::string> notices;
    mapwright::RenumberExecOrder(
        ops, [&](COperationBase& op) { notices.emplace_back(op.GetUniqueIdentifier().GetString()); });
    EXPECT_EQ(notices, (std::vector<std::string>{"Dst.Two", "Dst.Three", "Dst.Five"}));
}

TEST(ExecOrderTest, CyclesAreFoundWithTheirChain)
{
    struct Op {
        int nOrder;
        const char* pszDest;
        std::vector<const char*> sources;
    };
    // Operations are tried in execution order, not list order: in the third to last group but one,
    // "Dst.A" stands second but has order 1, so the circle is reported there. Its chain lists the
    // sources as visited: "Src.X" leads nowhere, "Dst.B" reads "Dst.A", and the circle is closed.
    struct Case {
        const char* pszName;
        std::vector<Op> ops;
        const char* pszCycleAt; // null: no cycle
        std::vector<std::string> chain;
    } cases[] = {
        {"no dependencies", {{1, "Dst.A", {"Src.A"}}, {2, "Dst.B", {"Src.B"}}}, nullptr, {}},
        {"a chain without a circle",
         {{1, "Tmp.X", {"Src.A"}}, {2, "Dst.B", {"Tmp.X"}}, {3, "Dst.C", {"Dst.B"}}},
         nullptr,
         {}},
        {"an operation reading its own result", {{1, "Dst.A", {"Src.A", "Dst.A"}}}, "Dst.A", {"Src.A", "Dst.A"}},
        {"two operations reading each other",
         {{2, "Dst.B", {"Dst.A"}}, {1, "Dst.A", {"Src.X", "Dst.B"}}},
         "Dst.A",
         {"Src.X", "Dst.B", "Dst.A"}},
        // A reads B; B and C read each other: the search from A ends, the
        // circle is reported at B, the first of the two in execution order.
        {"a circle behind the first operation",
         {{1, "Dst.A", {"Dst.B"}}, {2, "Dst.B", {"Dst.C"}}, {3, "Dst.C", {"Dst.B"}}},
         "Dst.B",
         {"Dst.C", "Dst.B"}},
        // Failed branches stay in the chain, in visiting order.
        {"a failed branch before the hit",
         {{1, "Dst.A", {"Tmp.T", "Dst.B"}}, {2, "Tmp.T", {"Src.T"}}, {3, "Dst.B", {"Dst.A"}}},
         "Dst.A",
         {"Tmp.T", "Src.T", "Dst.B", "Dst.A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        COperations ops;
        for (const Op& op : c.ops)
            MakeOp(ops, op.nOrder, op.pszDest, op.sources);
        CStringArray chain;
        COperationBase* pAt = mapwright::FindOrderCycle(ops, LookupOf(ops), chain);
        // Without a circle the chain must come back empty too, although the search has visited
        // sources on its way; each start drops what the one before collected.
        if (c.pszCycleAt == nullptr) {
            EXPECT_EQ(pAt, nullptr);
            EXPECT_EQ(chain.GetSize(), 0);
            continue;
        }
        // Ends the test on null, since the next line dereferences the pointer.
        ASSERT_NE(pAt, nullptr);
        EXPECT_EQ(std::string(pAt->GetUniqueIdentifier()), c.pszCycleAt);
        EXPECT_EQ(Texts(chain), c.chain);
    }
}

TEST(ExecOrderTest, VariableIndexesAreNumberedPerRole)
{
    CBusObjs vars;
    // The names carry the starting index, so the result is easy to read: "In2" ending at 1 has
    // moved up by one.
    auto add = [&vars](CBusObjBase* pVar, int nIndex, const char* pszName) {
        pVar->m_nIndex = nIndex;
        pVar->m_strVarName = pszName;
        vars.Add(pVar);
    };
    add(new CBusObjIn, 2, "In2");
    add(new CBusObjOut, 0, "Out0");
    add(new CBusObjIn, 0, "In0");
    add(new CBusObjTmp, 5, "Tmp5");
    add(new CBusObjOut, 1, "Out1");

    EXPECT_TRUE(mapwright::RenumberBusObjIndexes(vars, true)); // source 1 is missing
    // False, as the destinations already run 0, 1. After both calls each role counts from 0 by
    // itself: sources 0, 2 become 0, 1 and the lone temporary goes from 5 to 0.
    EXPECT_FALSE(mapwright::RenumberBusObjIndexes(vars, false));
    // Keyed by name, so the check holds whatever order the list is in.
    std::map<std::string, int> indexes;
    for (INT_PTR i = 0; i < vars.GetSize(); ++i)
        indexes[vars[i]->m_strVarName.GetString()] = vars[i]->m_nIndex;
    EXPECT_EQ(indexes, (std::map<std::string, int>{{"In0", 0}, {"In2", 1}, {"Out0", 0}, {"Out1", 1}, {"Tmp5", 0}}));
    // A repeated call finds the numbers in order and reports no change.
    EXPECT_FALSE(mapwright::RenumberBusObjIndexes(vars, true));
}

TEST(VarPathsTest, OnlyTheExactVariablePartIsRenamed)
{
    // The variable is the first part of the path, up to the dot or the end. A longer name such as
    // "SrcX" is not a match, and neither is "Src" as a later part, as in "Dst.Src".
    struct Case {
        const char* pszPath;
        bool bRenamed;
        const char* pszAfter;
    } cases[] = {
        {"Src.Order.Id", true, "Input.Order.Id"},
        {"Src", true, "Input"},
        {"Src.Items[0].Id", true, "Input.Items[0].Id"},
        {"SrcX.Order.Id", false, "SrcX.Order.Id"},
        {"src.Order.Id", false, "src.Order.Id"}, // another variable: names compare with case
        {"Dst.Src", false, "Dst.Src"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszPath);
        // The path is renamed in place, so each case works on its own copy; when nothing matches
        // it must stay as it was.
        CString path = c.pszPath;
        EXPECT_EQ(mapwright::RenamePathVar(path, "Src", "Input"), c.bRenamed);
        EXPECT_EQ(std::string(path), c.pszAfter);
    }
}

TEST(VarPathsTest, CodeMentionsOnlyWholeWords)
{
    // Unlike paths, code is searched without regard to case. Letters, digits and underscores next
    // to a match make it part of a longer word, and so does a colon after it. In the last row
    // three matches fail this way and the fourth, the bare "Src", counts, so the search must go on
    // after a failed match. Empty text or an empty word gives false.
    struct Case {
        const char* pszText;
        const char* pszWord;
        bool bMentioned;
    } cases[] = {
        {"x = myVar_2 + Src;", "src", true},
        {"x = myVar_2 + Src;", "var", false},
        {"Src:Id", "src", false},
        {"a = Src", "Src", true},
        {"Source.get()", "Src", false},
        {"", "Src", false},
        {"Src", "", false},
        {"_Src Src_ Src1 Src", "src", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pszText) + " / " + c.pszWord);
        EXPECT_EQ(mapwright::CodeMentionsWord(c.pszText, c.pszWord), c.bMentioned);
    }
}

} // namespace
