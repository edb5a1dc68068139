// What the grids' sources share: their resource library and its strings,
// and the rows a selection covers whole.
#pragma once

#include <utils/resmodule.h>

#include <gridkit/cgridcore.h>
#include <gridkit/cgridrange.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

#include <algorithm>
#include <vector>

namespace bowright {

// State bits of a repository object: modified, and saved as it stands.
inline constexpr unsigned long kStateModified = 0x8;
inline constexpr unsigned long kStateSaved = 0x100;
// The select-all command.
inline constexpr UINT kSelectAllCommand = 32804;
// The kit's standard edit control under the number the grids' cells name.
inline constexpr WORD kKitEditControl = 52512;

// The first nLimit bytes of a UTF-8 text, without a character cut in the
// middle (its lead bytes go too).
inline CString CutUtf8(const CString& strUtf8, int nLimit)
{
    int n = std::min(nLimit, strUtf8.GetLength());
    if (n < strUtf8.GetLength())
        while (n > 0 && (static_cast<unsigned char>(strUtf8[n]) & 0xC0) == 0x80)
            --n;
    return strUtf8.Left(n);
}

// The rows of a grid's selection that are selected whole (rows, the whole
// table, or cells across every column), ascending, each once; row 0 (the
// headers) left out.
inline std::vector<ROWCOL> WholeSelectedRows(CGridCore& grid)
{
    std::vector<ROWCOL> rows;
    for (const CGridRange& r : grid.GetSelectedRanges()) {
        const bool whole = r.IsRows() || r.IsTable() || (r.IsCells() && r.left <= 1 && r.right >= grid.GetColCount());
        if (!whole)
            continue;
        const ROWCOL top = r.IsTable() ? 1 : std::max<ROWCOL>(r.top, 1);
        const ROWCOL bottom = r.IsTable() ? grid.GetRowCount() : std::min(r.bottom, grid.GetRowCount());
        for (ROWCOL row = top; row <= bottom; ++row)
            rows.push_back(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

inline constexpr CResModule kGridsResources("BowrightGridsRes.dll");
using CGridsResources = CResScopeOf<kGridsResources>;

inline constexpr auto GridString = ResString<kGridsResources>;

} // namespace bowright

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QObject>

#include <functional>
#include <initializer_list>
#include <utility>

namespace bowright {

// Hands the Delete key pressed in a grid's table to the grid first; when
// the grid deleted rows (answers true) the key ends there, else the table
// handles it as usual.
class CDeleteKeyFilter : public QObject {
public:
    explicit CDeleteKeyFilter(std::function<bool()> onDelete, QObject* pParent)
        : QObject(pParent),
          m_onDelete(std::move(onDelete))
    {}
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(pEvent)->key() == Qt::Key_Delete &&
            m_onDelete && m_onDelete())
            return true;
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    std::function<bool()> m_onDelete;
};

// The clipboard's keys on a grid's table (not in a cell's editor, which
// keeps its own): cut, copy and paste are the grid's commands, never the
// kit's text clipboard. The command is told which, and the key is taken.
class CClipboardKeyFilter : public QObject {
public:
    enum class Key { Cut, Copy, Paste };
    explicit CClipboardKeyFilter(std::function<void(Key)> onKey, QObject* pParent)
        : QObject(pParent),
          m_onKey(std::move(onKey))
    {}
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::KeyPress && m_onKey) {
            auto* pKey = static_cast<QKeyEvent*>(pEvent);
            for (const auto& [sequence, key] :
                 {std::pair{QKeySequence::Cut, Key::Cut}, std::pair{QKeySequence::Copy, Key::Copy},
                  std::pair{QKeySequence::Paste, Key::Paste}})
                if (pKey->matches(sequence)) {
                    m_onKey(key);
                    return true;
                }
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    std::function<void(Key)> m_onKey;
};

} // namespace bowright
