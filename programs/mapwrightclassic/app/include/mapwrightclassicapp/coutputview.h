// COutputView: the output pane under the map canvas: the document's
// messages, one line each, newest last (what failed, the check's result,
// where the map was written). A double click on a line that names an
// attribute's number between "<" and ">" (a number above 1) selects that
// attribute's row on the canvas.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/crect.h>
#include <afx/cview.h>

#include <vector>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT COutputView : public CView {
    DECLARE_DYNCREATE(COutputView)
public:
    static constexpr size_t kMaxLines = 1000;
    void OnDraw(CDC* pDC) override;
    // A line (a text of several lines gives each); the oldest go past the
    // most kept.
    void AddLine(const CString& text);
    // No line left (a check or compile starts from an empty pane).
    void Clear();
    const std::vector<CString>& GetLines() const { return m_lines; }
    static constexpr int kLineHeight = 16;
    // The index of the line shown at the point, -1 for none.
    int LineAt(CPoint point) const;
    // The number between the line's first "<" and the next ">" (of its
    // first 260 characters); 0 when there is none.
    static long AttributeNumberOf(const CString& line);

protected:
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    size_t FirstShown() const;
    std::vector<CString> m_lines;
};

} // namespace mapwrightclassic
