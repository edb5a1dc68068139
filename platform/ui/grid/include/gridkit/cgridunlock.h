// CGridUnlock: lifts the grid's read-only protection while the program
// writes protected cells itself, and puts the lock back as it was when the
// scope ends (so scopes nest, and a grid left unlocked stays unlocked).
#pragma once

#include <gridkit/cgridcore.h>

class CGridUnlock {
public:
    explicit CGridUnlock(CGridCore& grid) : m_grid(grid), m_bLocked(grid.IsLockReadOnly())
    {
        m_grid.SetLockReadOnly(FALSE);
    }
    ~CGridUnlock() { m_grid.SetLockReadOnly(m_bLocked); }
    CGridUnlock(const CGridUnlock&) = delete;
    CGridUnlock& operator=(const CGridUnlock&) = delete;

private:
    CGridCore& m_grid;
    BOOL m_bLocked;
};
