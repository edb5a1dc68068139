// CImageList: images of one size (16 or 32 pixels, or any) kept in a list,
// from bitmap strips (resources or CBitmaps) with a mask colour or a mask
// bitmap, drawn with CDC (normal, transparent, blended when selected or
// focused, with an overlay image), shown by tree and list controls
// (SetImageList), and the one drag image of the program (BeginDrag, DragEnter,
// DragMove, DragLeave, EndDrag) drawn over the locked window.
#pragma once

#include <afx/cobject.h>
#include <afx/crect.h>
#include <afx/wingdi.h>
#include <platformui/platformui_export.h>

#include <memory>

class CBitmap;
class CImageList;
class CDC;
class CWnd;
class QAbstractItemView;
class QImage;
class QString;
struct CImageListData;

namespace afxui {
CImageList* MakeItemDragImage(QAbstractItemView* view, const QImage& icon, const QString& text);
}

struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;

#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLORDDB 0x00FE
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_BLEND25 0x0002
#define ILD_BLEND50 0x0004
#define ILD_MASK 0x0010
#define ILD_IMAGE 0x0020
#define ILD_OVERLAYMASK 0x0F00
#define ILD_FOCUS ILD_BLEND25
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50
#define INDEXTOOVERLAYMASK(i) ((i) << 8)

struct IMAGEINFO {
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1;
    int Unused2;
    RECT rcImage;
};

class PLATFORMUI_EXPORT CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    CImageList();
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }
    // The object of a live list's handle, or null.
    static CImageList* FromHandle(HIMAGELIST hImageList);

    // An empty list of cx by cy images; ILC_MASK lets images have transparent pixels.
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // A list cut from BITMAP resource nBitmapID into cx-wide images; pixels of
    // crMask are transparent (CLR_NONE: no mask).
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();

    int GetImageCount() const;
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
    // Adds the bitmap's cx-wide images; the index of the first, or -1.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask); // mask: white is transparent
    int Add(CBitmap* pbmImage, COLORREF crMask);
    // An ICON resource (the handle CWinApp::LoadIcon gives), scaled to the list's size.
    int Add(HICON hIcon);
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
    // Removes one image, or all with -1.
    BOOL Remove(int nImage);
    // Background of ILD_NORMAL drawing; CLR_NONE draws transparently.
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    // Image nImage becomes overlay nOverlay (1..15), drawn with INDEXTOOVERLAYMASK(nOverlay).
    BOOL SetOverlayImage(int nImage, int nOverlay);
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);

    // The drag image: image nImage with its hot spot. DragEnter shows it over
    // pWndLock (null: the screen) at point, relative to the window's corner.
    BOOL BeginDrag(int nImage, CPoint ptHotSpot);
    static void EndDrag();
    static BOOL DragEnter(CWnd* pWndLock, CPoint point);
    static BOOL DragLeave(CWnd* pWndLock);
    static BOOL DragMove(CPoint pt);
    static BOOL DragShowNolock(BOOL bShow);
    // The list holding the drag image while a drag lasts (its position and hot spot), or null.
    static CImageList* GetDragImage(LPPOINT lpPoint, LPPOINT lpPointHotSpot);

    // Image nImage as nStyle draws it (the layer's use); null when there is none.
    QImage GetQImage(int nImage, UINT nStyle) const;
    // The size of the images.
    CSize GetImageSize() const;
    // The list's data, which views keep weakly (the layer's use).
    std::shared_ptr<CImageListData> GetData() const { return m_data; }

private:
    friend CImageList* afxui::MakeItemDragImage(QAbstractItemView*, const QImage&, const QString&);
    std::shared_ptr<CImageListData> m_data;
};

PLATFORMUI_EXPORT BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
PLATFORMUI_EXPORT int ImageList_GetImageCount(HIMAGELIST himl);
