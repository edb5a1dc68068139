// CDlgCuecard: a yellow note with a shadow that the canvas shows in its top
// area with a hint text (a string of the resources) while it holds no
// business object window: the card is sized to its word-broken text and
// placed at the canvas's right edge, 22 pixels down, above it. Modeless,
// a child of the canvas's parent laid over the canvas (the canvas itself
// has no child windows); it deletes itself with its window.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <afx/cdialog.h>
#include <afx/cgdiobject.h>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CDlgCuecard : public CDialog {
public:
    static constexpr int kShadow = 6;
    static constexpr int kTop = 22;

    // Loads the text and creates the window at once, over pView.
    CDlgCuecard(CWnd* pView, UINT nTextId);

    const CString& Text() const { return m_strText; }
    int TextWidth() const { return m_nTextWidth; }
    int TextHeight() const { return m_nTextHeight; }

protected:
    BOOL OnInitDialog() override;
    void PostNcDestroy() override { delete this; }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CRect TextRect() const;

    CWnd* m_pView;
    CString m_strText;
    CFont m_font;
    int m_nTextWidth = 0;
    int m_nTextHeight = 0;
};

} // namespace mapwrightclassic
