// COutputView: the output pane under the map canvas: the document's
// messages, one line each, newest last (what failed, the check's result,
// where the map was written).
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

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
    const std::vector<CString>& GetLines() const { return m_lines; }

private:
    std::vector<CString> m_lines;
};

} // namespace mapwrightclassic
