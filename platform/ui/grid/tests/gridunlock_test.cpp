// The scope that lets the program write protected cells.
#include <gridkit/cgridunlock.h>

#include <gridkit/cgridrange.h>
#include <gridkit/cgridstyle.h>

#include <gtest/gtest.h>

namespace {

// Opens a read-only cell for the program inside a scope and checks that the end of the scope
// restores the lock it found, locked or not. A nested scope must restore the open state of the
// outer one rather than lock again.
TEST(GridUnlock, WritesAProtectedCellInsideAndPutsTheLockBackAsItWas)
{
    struct Case {
        BOOL bLockedBefore;
        bool bNested;
    };
    for (const Case& c : {Case{TRUE, false}, Case{TRUE, true}, Case{FALSE, false}}) {
        SCOPED_TRACE(::testing::Message() << "locked " << c.bLockedBefore << ", nested " << c.bNested);
        CGridCore grid;
        grid.SetRowCount(2);
        grid.SetColCount(2);
        grid.SetStyleRange(CGridRange(1, 1), CGridStyle().SetReadOnly(TRUE));
        grid.SetLockReadOnly(c.bLockedBefore);
        {
            CGridUnlock unlock(grid);
            if (c.bNested) {
                CGridUnlock inner(grid);
                EXPECT_TRUE(grid.SetValueRange(CGridRange(1, 1), "inner"));
            }
            // Still open after an inner scope ended.
            EXPECT_FALSE(grid.IsLockReadOnly());
            EXPECT_TRUE(grid.SetValueRange(CGridRange(1, 1), "x"));
        }
        EXPECT_EQ(grid.IsLockReadOnly(), c.bLockedBefore);
        EXPECT_EQ(grid.GetValueRowCol(1, 1), "x");
        // With the lock back on, writing "y" is refused; where the grid was unlocked from the
        // start, the same write succeeds although the cell is read-only.
        EXPECT_EQ(grid.SetValueRange(CGridRange(1, 1), "y") != FALSE, c.bLockedBefore == FALSE);
    }
}

} // namespace
