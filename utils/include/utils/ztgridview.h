// ZTGridView: the suite's grid view. Besides the code-page font of ZTGrid it
// answers a small message protocol, so code holding only its window handle
// can read and write cells, read rectangles, move the current cell and
// select ranges. Messages carry pointers: send (never post) them from the
// view's own thread.
#pragma once

#include <utils/utils_export.h>
#include <gridkit/cgridwnd.h>

#include <cstdint>

// The protocol (WM_USER + 600 ...): wParam / lParam / result.
enum : UINT {
    ZTGM_GETROWCOUNT = WM_USER + 600,  // uint32_t* count / - / 0
    ZTGM_GETCOLCOUNT = WM_USER + 601,  // uint32_t* count / - / 0
    ZTGM_SETCELLVALUE = WM_USER + 602, // ZTGridCell* / const char* value / 0 stored, 1 refused
    ZTGM_GETCELLVALUE = WM_USER + 603, // ZTGridCell* / ZTGridValueBuffer* / 0 whole value, 1 cut short
    ZTGM_GETCURRCELL = WM_USER + 604,  // uint32_t* row / uint32_t* col / TRUE when a current cell exists
    ZTGM_SETCURRCELL = WM_USER + 605,  // row / col / TRUE when moved
    ZTGM_GETCELLRECT = WM_USER + 606,  // ZTGridCell* / RECT* / 0
    ZTGM_GETGRIDRECT = WM_USER + 607,  // RECT* / - / 0
    ZTGM_SELECTRANGE = WM_USER + 608,  // RECT* (left/right: columns, top/bottom: rows) / - / 0
};

struct ZTGridCell {
    uint32_t nRow;
    uint32_t nCol;
};

// The receiving buffer of ZTGM_GETCELLVALUE: at most nSize bytes including
// the terminating zero are written; nNeeded receives the size the whole
// value needs.
struct ZTGridValueBuffer {
    char* pszText;
    uint32_t nSize;
    uint32_t nNeeded;
};

class UTILS_EXPORT ZTGridView : public CGridView {
    DECLARE_DYNCREATE(ZTGridView)
public:
    ZTGridView();
    ~ZTGridView() override;
#if !SUITE_EARLIER_GENERATION
    void OnGridInitialUpdate() override;
#endif

    virtual LRESULT OnGetRowCount(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnGetColCount(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnGetCellValue(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSetCellValue(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnGetGridRect(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnGetCellRect(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnGetCurrCell(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSetCurrCell(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnSelectRange(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()
};
