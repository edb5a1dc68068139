/*
 * Adds rules for pasting, cutting and clearing to the grid. Pasted text is trimmed to what the
 * clipboard flags allow, and a cut is refused as a whole if it meets a protected cell. Clearing
 * values passes over protected cells instead, and runs as one transaction that is rolled back on
 * failure.
 */
#include <utils/ztgridcommon.h>

#include <cstring>
#include <string>
#include <string_view>

IMPLEMENT_DYNCREATE(CZTGridCommon, ZTGrid)

CZTGridCommon::CZTGridCommon() = default;

CZTGridCommon::~CZTGridCommon() = default;

BOOL CZTGridCommon::PasteTextFromBuffer(const char* psz, DWORD size, const CGridRange& target)
{
    if (!psz)
        return ZTGrid::PasteTextFromBuffer(psz, size, target);
    // size is only an upper limit; the text ends at the first zero byte if that comes earlier.
    std::string_view text(psz, strnlen(psz, size));
    const DWORD flags = GetClipboardFlags();
    // Given "a\tb\r\nc", a single-cell paste keeps "a", one without GRID_PASTE_MULTILINE keeps
    // "a\tb", and otherwise everything stays. If no separator is found, substr keeps the whole
    // text.
    if (flags & GRID_PASTE_SINGLECELL)
        text = text.substr(0, text.find_first_of("\t\r\n"));
    else if (!(flags & GRID_PASTE_MULTILINE))
        text = text.substr(0, text.find_first_of("\r\n"));
    // A string_view has no terminator of its own, so the shortened text is copied before c_str()
    // is passed on.
    const std::string copy(text);
    return ZTGrid::PasteTextFromBuffer(copy.c_str(), static_cast<DWORD>(copy.size()), target);
}

BOOL CZTGridCommon::CutRange(CGridRangeList& selection, BOOL bStyleOrValue)
{
    // The whole selection is checked before the base class cuts anything, so a refusal leaves
    // every cell untouched.
    for (const CGridRange& range : selection) {
        const CGridRange r = range.Expanded(0, 0, GetRowCount(), GetColCount());
        if (!r.IsValid())
            continue;
        for (ROWCOL row = r.top; row <= r.bottom; ++row) {
            for (ROWCOL col = r.left; col <= r.right; ++col) {
                CGridStyle own;
                if (!GetStyleRowCol(row, col, own, FALSE))
                    continue;
                if (own.IsProtected())
                    return FALSE;
            }
        }
    }
    return ZTGrid::CutRange(selection, bStyleOrValue);
}

BOOL CZTGridCommon::ClearCells(CGridRangeList& selection, BOOL bStyleOrValue)
{
    BeginTrans("Clear cells");
    const BOOL wasLocked = IsLockReadOnly();
    bool failed = false;
    for (const CGridRange& range : selection) {
        // Starts at row and column 1, so row 0 and column 0 are not cleared, while CutRange above
        // checks from 0.
        const CGridRange r = range.Expanded(1, 1, GetRowCount(), GetColCount());
        if (!r.IsValid())
            continue;
        if (bStyleOrValue) {
            // Styles go whole, protected cells included.
            SetLockReadOnly(FALSE);
            failed = !SetStyleRange(r, CGridStyle(), gridRemove, GRID_UPDATENOW);
            // Puts back the lock found on entry, also when the style change failed.
            SetLockReadOnly(wasLocked);
        } else {
            for (ROWCOL row = r.top; row <= r.bottom && !failed; ++row) {
                for (ROWCOL col = r.left; col <= r.right && !failed; ++col) {
                    if (ComposeStyleRowCol(row, col).IsProtected())
                        continue;
                    // Cells that show nothing are skipped, so they add no change to the
                    // transaction.
                    if (GetDisplayTextRowCol(row, col).IsEmpty())
                        continue;
                    failed = !SetValueRange(CGridRange(row, col), "");
                }
            }
        }
        if (failed)
            break;
    }
    if (failed) {
        Rollback();
        return FALSE;
    }
    CommitTrans();
    Redraw();
    return TRUE;
}
