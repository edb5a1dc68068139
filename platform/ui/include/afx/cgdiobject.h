// Drawing objects: CPen, CBrush, CFont and CBitmap over QPen, QBrush, QFont
// and QPixmap. A DC uses the selected object's current value; the objects
// themselves keep no link to Qt in this header.
#pragma once

#include <afx/cobject.h>
#include <afx/crect.h>
#include <afx/wingdi.h>
#include <platformui/platformui_export.h>

#include <memory>

class CDC;
class QPen;
class QBrush;
class QFont;
class QPixmap;
struct CGdiObjectData;

class PLATFORMUI_EXPORT CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
public:
    CGdiObject();
    ~CGdiObject() override;

    HGDIOBJ m_hObject = nullptr; // non-null once created
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    BOOL DeleteObject();
    // A stock object (WHITE_BRUSH, NULL_PEN, DEFAULT_GUI_FONT...) of the layer; never deleted.
    static CGdiObject* GetStockObject(int nIndex);
    // The object of a handle made by this layer, or null.
    static CGdiObject* FromHandle(HGDIOBJ hObject);

    // The Qt values (never null after creation; defaults before).
    const QPen& GetQPen() const;
    const QBrush& GetQBrush() const;
    const QFont& GetQFont() const;
    QPixmap* GetQPixmap() const;

protected:
    CGdiObjectData& Data();
    const CGdiObjectData& Data() const;
    void MarkCreated();

private:
    std::unique_ptr<CGdiObjectData> m_data;
};

class PLATFORMUI_EXPORT CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class PLATFORMUI_EXPORT CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreateSysColorBrush(int nIndex);
    // The colour of a solid brush (CLR_NONE for a null brush).
    COLORREF GetColor() const;
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class PLATFORMUI_EXPORT CFont : public CGdiObject {
public:
    CFont() = default;
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    // nPointSize in tenths of a point.
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
    int GetLogFont(LOGFONT* pLogFont) const;
    // The escapement in tenths of a degree (0 for a font without a handle).
    int GetEscapement() const;
    // A font made from a Qt font (the layer's own use).
    BOOL CreateFromQFont(const QFont& font);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class PLATFORMUI_EXPORT CBitmap : public CGdiObject {
public:
    CBitmap() = default;
    // From a BITMAP resource (an image file stored by the resource compiler).
    BOOL LoadBitmap(UINT nIDResource);
    // LoadBitmap, then every pixel of exactly a map entry's from colour gets
    // its to colour (nFlags is not used).
    BOOL LoadMappedBitmap(UINT nIDBitmap, UINT nFlags = 0, LPCOLORMAP lpColorMap = nullptr, int nMapSize = 0);
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    CSize GetBitmapDimension() const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

PLATFORMUI_EXPORT HGDIOBJ GetStockObject(int nIndex);
PLATFORMUI_EXPORT BOOL DeleteObject(HGDIOBJ hObject);
