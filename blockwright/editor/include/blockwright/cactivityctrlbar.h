// CActivityCtrlBar: the docking bar under each pane of a fragment frame
// (Library, Content, Properties). Docked, it shows a caption of its own: a
// flat band with a small picture, the pane's title and a close button drawn
// as an X, running along the bar's top (or down its left side when the bar
// is docked at the top or bottom). Floating, it keeps the toolkit's caption.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <afx/cgdiobject.h>
#include <toolkit/seccontrolbar.h>

#include <memory>

namespace blockwright {

class CActivityCaptionWnd;

class BLOCKWRIGHTEDITOR_EXPORT CActivityCtrlBar : public SECControlBar {
    DECLARE_DYNAMIC(CActivityCtrlBar)
public:
    // Bit 0 of the caption flags: the bar draws its own caption with a picture.
    static constexpr DWORD CAPTION_OWN = 0x1;
    static constexpr int CAPTION_GAP = 2;
    static constexpr int CAPTION_INSET = 4;
    static constexpr int CLOSE_BUTTON_SIZE = 16;
    // The pictures' transparent colour (opaque cyan).
    static constexpr COLORREF PICTURE_KEY = RGB(0, 255, 255);

    CActivityCtrlBar();
    ~CActivityCtrlBar() override;

    // The toolkit's creation; the caption height then follows the default GUI font.
    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszWindowName, DWORD dwStyle, DWORD dwExStyle, UINT nID) override;
    using SECControlBar::Create;

    // Flags without CAPTION_OWN: the toolkit's caption, true. Otherwise the
    // bitmap resource becomes the caption's picture (false, and nothing
    // changes, when it cannot be loaded) and the caption is the bar's own,
    // as high as the larger of the font and the picture plus 8.
    bool SetCaptionPicture(DWORD dwFlags, UINT nBitmapId);
    DWORD GetCaptionFlags() const { return m_dwCaptionFlags; }
    int GetCaptionHeight() const { return m_nCaptionHeight; }
    int GetFontHeight() const { return m_nFontHeight; }
    const CBitmap* GetCaptionPicture() const { return m_pPicture.get(); }
    CWnd* GetCaptionWindow() const;

    // Draws the caption band into rect (client coordinates of the caption).
    virtual void DrawCaption(CDC* pDC, const CRect& rect);
    // The close button's rectangle within the band.
    void GetCloseButtonRect(const CRect& rect, CRect& button) const;
    void DrawCloseButton(CDC* pDC, const CRect& button, bool bPressed);
    // The close button was clicked: the frame hides the bar.
    void OnCloseButton();

private:
    void SizeCaption();

    DWORD m_dwCaptionFlags = 0;
    std::unique_ptr<CBitmap> m_pPicture;
    int m_nFontHeight = 0;
    int m_nCaptionHeight = 4;
    std::unique_ptr<CActivityCaptionWnd> m_pCaption;
};

} // namespace blockwright
