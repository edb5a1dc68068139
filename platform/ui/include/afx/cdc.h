// CDC: a device context over a QPainter. CPaintDC paints a window inside its
// OnPaint; CClientDC, CWindowDC and GetDC made inside it paint there too, and
// made elsewhere draw on the window at once (rubber bands, drag feedback,
// focus rectangles) until the window next repaints. A memory DC from
// CreateCompatibleDC draws into the bitmap selected into it.
#pragma once

#include <afx/cgdiobject.h>
#include <afx/cstring.h>
#include <afx/crect.h>
#include <afx/wingdi.h>
#include <platformui/platformui_export.h>

#include <memory>

class QImage;
class QPainter;
class QPaintDevice;
class QRect;
class QRegion;
class CRgn;
class CWnd;
struct CDCPrivate;

class PLATFORMUI_EXPORT CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC();
    ~CDC() override;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    // The DC of a handle from GetSafeHdc (its handle is its address).
    static CDC* FromHandle(HDC hDC) { return reinterpret_cast<CDC*>(hDC); }

    // The painter, or null for an attribute-only context.
    QPainter* GetPainter() const;
    // Begins painting on a device (the layer's use); the DC owns the painter.
    BOOL BeginPaintOn(QPaintDevice* device);
    // Paints with an existing painter (not owned), e.g. inside a delegate.
    void AttachPainter(QPainter* painter);
    void ReleasePainter();

    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    CGdiObject* SelectObject(CGdiObject* pObject);
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    CGdiObject* SelectStockObject(int nIndex);
    CFont* GetCurrentFont() const;

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    int SetBkMode(int nBkMode);
    int GetBkMode() const;
    UINT SetTextAlign(UINT nFlags);

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect) { return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // The part of the ellipse in the rectangle (x1, y1)-(x2, y2) that runs
    // counter-clockwise from the ray through (x3, y3) to the ray through
    // (x4, y4), both from the centre, drawn with the current pen.
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Polygon(const POINT* lpPoints, int nCount);
    BOOL Polyline(const POINT* lpPoints, int nCount);
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // A dotted frame drawn by inverting pixels: drawing it again removes it.
    void DrawFocusRect(LPCRECT lpRect);
    BOOL InvertRect(LPCRECT lpRect);
    // PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS.
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop);
    // How pens and brushes mix with the pixels under them (R2_*); text and
    // FillRect ignore it.
    int SetROP2(int nDrawMode);
    int GetROP2() const;
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags);
    // DFC_BUTTON with DFCS_BUTTONPUSH: a push button's face (raised, or
    // sunken with DFCS_PUSHED) over the rectangle; other kinds draw nothing
    // and answer FALSE.
    BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState);
    COLORREF SetPixel(int x, int y, COLORREF crColor);

    BOOL TextOut(int x, int y, const CString& str);
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
    // ETO_OPAQUE fills lpRect with the background colour first; ETO_CLIPPED
    // keeps the text inside lpRect.
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str);
    // Text in a rectangle with DT_* formats; DT_CALCRECT measures instead.
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);
    int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    CSize GetTextExtent(const CString& str) const;
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
    CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
    BOOL GetTextMetrics(TEXTMETRIC* lpMetrics) const;

    // From a memory DC's bitmap or from a window's DC (its pixels as shown);
    // SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, NOTSRCCOPY, or a pattern operation.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    // Draws an image over what is there, through its alpha, at a logical point (image lists use it).
    BOOL DrawQImage(int x, int y, const QImage& image);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop);

    int SaveDC();
    BOOL RestoreDC(int nSavedDC);
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT lpRect)
    {
        return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    // Clip regions are in device coordinates; null removes the clip.
    int SelectClipRgn(CRgn* pRgn);
    int SelectClipRgn(CRgn* pRgn, int nMode);
    int GetClipBox(LPRECT lpRect) const;
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush);
    BOOL PaintRgn(CRgn* pRgn);
    BOOL InvertRgn(CRgn* pRgn);
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight);
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    // What a device unit is in the device's own terms: pixels, printer dots.
    int GetDeviceCaps(int nIndex) const;

    // Mapping modes: logical coordinates become device coordinates through
    // the window origin and extent and the viewport origin and extent. The
    // fixed modes (MM_LOENGLISH...) count y upwards and take their scale from
    // the device's resolution. Text stays upright in every mode.
    int SetMapMode(int nMapMode);
    int GetMapMode() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint GetWindowOrg() const;
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    CSize GetWindowExt() const;
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    CSize GetViewportExt() const;
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const;
    void LPtoDP(LPRECT lpRect) const;
    void LPtoDP(SIZE* lpSize) const; // lengths: scaled, no origin, no sign
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const;
    void DPtoLP(LPRECT lpRect) const;
    void DPtoLP(SIZE* lpSize) const;

    // TRUE for a context that draws on a printer (or a print preview page).
    BOOL IsPrinting() const { return m_bPrinting; }
    BOOL m_bPrinting = FALSE;

protected:
    std::unique_ptr<CDCPrivate> m_p;

private:
    int SetClip(const QRegion* device);
    QImage SourcePixels(const QRect& rect) const;
};

#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define HORZRES 8
#define VERTRES 10
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define HORZSIZE 4
#define VERTSIZE 6

#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Paints a window; valid only inside its WM_PAINT handler.
class PLATFORMUI_EXPORT CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    struct PAINTSTRUCT {
        HDC hdc;
        BOOL fErase;
        RECT rcPaint;
    } m_ps{};
};

// A context of a window's client area. Inside that window's OnPaint it paints;
// elsewhere each drawing call shows on the window when it returns.
class PLATFORMUI_EXPORT CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;
};

class PLATFORMUI_EXPORT CWindowDC : public CClientDC {
public:
    explicit CWindowDC(CWnd* pWnd) : CClientDC(pWnd) {}
};
