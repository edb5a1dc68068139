// CGridUnlock: lifts the kit's read-only protection of a grid while the
// program writes its cells, and puts it back as it was.
#pragma once

#include <gridkit/cgridcore.h>

namespace mapwright {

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

} // namespace mapwright
