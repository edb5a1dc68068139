// Captioned child frames drawn as items of one view (no window per frame):
// CFrameItem paints its border, its own caption band (the frame's override
// may paint it otherwise), its caption buttons and its client area, and
// answers hit tests as WM_NCHITTEST would; CFrameItemSet keeps a view's
// frames bottom to top and turns the view's mouse messages into moving and
// sizing (each proposed rectangle shown to the frame first, as WM_MOVING
// and WM_SIZING let a window change it) and caption-button clicks (pressed
// on a button and released on the same one).
#pragma once

#include <afx/crect.h>
#include <afx/cstring.h>
#include <platformui/platformui_export.h>

#include <memory>
#include <vector>

class CDC;
class CWnd;

// Hit codes, as WM_NCHITTEST answers them.
#ifndef HTCAPTION
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTOBJECT 19
#endif

// The sides being sized, as WM_SIZING tells them.
#ifndef WMSZ_LEFT
#define WMSZ_LEFT 1
#define WMSZ_RIGHT 2
#define WMSZ_TOP 3
#define WMSZ_TOPLEFT 4
#define WMSZ_TOPRIGHT 5
#define WMSZ_BOTTOM 6
#define WMSZ_BOTTOMLEFT 7
#define WMSZ_BOTTOMRIGHT 8
#endif

// A button of a frame's caption: the command it gives its frame and the
// glyph it shows (a short text, "x" or "?").
struct CCaptionButton {
    UINT nCommand = 0;
    CString strGlyph;
};

class PLATFORMUI_EXPORT CFrameItem {
public:
    CFrameItem() = default;
    virtual ~CFrameItem();
    CFrameItem(const CFrameItem&) = delete;
    CFrameItem& operator=(const CFrameItem&) = delete;

    // The frame's rectangle in the view's client coordinates.
    CRect m_rect;
    CString m_strCaption;
    // Shown with the active caption colours.
    bool m_bActive = false;
    std::vector<CCaptionButton> m_buttons;
    int m_nCaptionHeight = 20;
    int m_nBorder = 1;
    // The square at the bottom-right corner that sizes the frame.
    int m_nGrip = 10;
    // The least size moving and sizing leave the frame.
    CSize m_minTrack{60, 40};

    // The caption band, inside the border.
    CRect GetCaptionRect() const;
    // Below the caption, inside the border.
    CRect GetClientRect() const;
    // Button i's square at the caption's right end (the first rightmost).
    CRect GetButtonRect(int i) const;
    // What lies under a point: HTCAPTION, HTCLIENT, HTBOTTOMRIGHT (the grip),
    // HTLEFT, HTRIGHT, HTTOP, HTBOTTOM (the border), HTOBJECT with the
    // button's index in *pButton, or HTNOWHERE outside the frame.
    UINT HitTest(CPoint point, int* pButton = nullptr) const;

    // Border, caption band (DrawCaption), buttons, client (DrawClient), grip.
    void Draw(CDC* pDC, int nPressedButton = -1) const;
    // The caption band: the active or inactive caption colour, the caption
    // text in its caption text colour from 4 pixels in, vertically centred.
    virtual void DrawCaption(CDC* pDC, const CRect& band) const;
    virtual void DrawButton(CDC* pDC, const CRect& rect, const CCaptionButton& button, bool bPressed) const;
    virtual void DrawClient(CDC* pDC, const CRect& client) const;

    // A rectangle proposed while the frame is moved (WM_MOVING) or sized on
    // nSide (WM_SIZING); the frame may change it. The defaults keep it.
    virtual void OnMoving(CRect& rect);
    virtual void OnSizing(UINT nSide, CRect& rect);
    // After the rectangle changed (the frame's own m_rect already set).
    virtual void OnMoved();
    // A caption button clicked.
    virtual void OnCaptionButton(UINT nCommand);
    // The left button pressed in the client area (not a move, a size or a
    // button); true when the frame takes the press (the set then tracks
    // nothing).
    virtual bool OnClientButtonDown(UINT nFlags, CPoint point);
};

class PLATFORMUI_EXPORT CFrameItemSet {
public:
    CFrameItemSet();
    ~CFrameItemSet();
    CFrameItemSet(const CFrameItemSet&) = delete;
    CFrameItemSet& operator=(const CFrameItemSet&) = delete;

    // Takes the frame; it lies on top of those before.
    CFrameItem* Add(std::unique_ptr<CFrameItem> pFrame);
    void Remove(CFrameItem* pFrame);
    void RemoveAll();
    int GetCount() const { return static_cast<int>(m_frames.size()); }
    CFrameItem* GetAt(int i) const { return m_frames[static_cast<size_t>(i)].get(); }
    // The topmost frame under the point, or null.
    CFrameItem* FrameAt(CPoint point) const;
    void BringToTop(CFrameItem* pFrame);

    // Every frame, bottom first.
    void Draw(CDC* pDC) const;

    // The view's mouse messages. OnLButtonDown is true when a frame took the
    // press (a move, a size, a button, or the frame's own client press); the
    // view's window captures the mouse until the button is released.
    bool OnLButtonDown(CWnd* pView, UINT nFlags, CPoint point);
    bool OnMouseMove(CWnd* pView, UINT nFlags, CPoint point);
    bool OnLButtonUp(CWnd* pView, UINT nFlags, CPoint point);
    // Whether a move, a size or a button press is under way.
    bool IsTracking() const { return m_mode != Mode::None; }

private:
    enum class Mode { None, Moving, Sizing, Button };
    void Propose(CWnd* pView, CPoint point);

    std::vector<std::unique_ptr<CFrameItem>> m_frames;
    Mode m_mode = Mode::None;
    CFrameItem* m_pTracked = nullptr;
    UINT m_nHit = HTNOWHERE;
    int m_nButton = -1;
    bool m_bButtonDown = false;
    CPoint m_start;
    CRect m_startRect;
};
