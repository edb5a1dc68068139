/*
 * Draws two kinds of small button: one paints a push button frame with a cross over it, the other
 * loads its bitmaps with one colour exchanged for another. The colours must be set before the
 * bitmaps are loaded, because the exchange happens during loading.
 */
#include <mapwrightui/csmallbuttons.h>

#include <afx/cdc.h>
#include <afx/wingdi.h>

#include <QWidget>

CCloseButton::CCloseButton()
{
    m_crossPen.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
}

CCloseButton::~CCloseButton() = default;

void CCloseButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rect(lpDrawItemStruct->rcItem);
    const UINT nPushed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0 ? DFCS_PUSHED : 0;
    pDC->DrawFrameControl(&rect, DFC_BUTTON, DFCS_BUTTONPUSH | nPushed);
    // The cross goes over the frame, inset by 4: a 16 by 16 button gets lines from (4,4) towards
    // (12,12) and from (12,4) towards (4,12).
    CPen* pOldPen = pDC->SelectObject(&m_crossPen);
    pDC->MoveTo(rect.left + 4, rect.top + 4);
    pDC->LineTo(rect.right - 4, rect.bottom - 4);
    pDC->MoveTo(rect.right - 4, rect.top + 4);
    pDC->LineTo(rect.left + 4, rect.bottom - 4);
    pDC->SelectObject(pOldPen);
}

CColorReplaceBitmapButton::CColorReplaceBitmapButton() : m_crReplaceFrom(0), m_crReplaceTo(0) {}

CColorReplaceBitmapButton::~CColorReplaceBitmapButton() = default;

// Bitmaps already loaded keep their colours until LoadBitmaps is called again.
void CColorReplaceBitmapButton::SetReplaceColors(COLORREF crFrom, COLORREF crTo)
{
    m_crReplaceFrom = crFrom;
    m_crReplaceTo = crTo;
}

BOOL CColorReplaceBitmapButton::LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel,
                                            UINT nIDBitmapResourceFocus, UINT nIDBitmapResourceDisabled)
{
    // Equal colours mean there is nothing to exchange. This is also the state after construction,
    // when both are 0.
    if (m_crReplaceFrom == m_crReplaceTo)
        return CBitmapButton::LoadBitmaps(nIDBitmapResource, nIDBitmapResourceSel, nIDBitmapResourceFocus,
                                          nIDBitmapResourceDisabled);
    // A CBitmap must be empty before it can take a new handle, so a repeated load releases the old
    // ones first.
    m_bitmap.DeleteObject();
    m_bitmapSel.DeleteObject();
    m_bitmapFocus.DeleteObject();
    m_bitmapDisabled.DeleteObject();
    COLORMAP map{m_crReplaceFrom, m_crReplaceTo};
    if (!m_bitmap.LoadMappedBitmap(nIDBitmapResource, 0, &map, 1))
        return FALSE;
    BOOL bAllLoaded = TRUE;
    const struct {
        UINT nID;
        CBitmap* pBitmap;
    } others[] = {{nIDBitmapResourceSel, &m_bitmapSel},
                  {nIDBitmapResourceFocus, &m_bitmapFocus},
                  {nIDBitmapResourceDisabled, &m_bitmapDisabled}};
    // An ID of 0 means that state has no bitmap of its own and isn't a failure. If another one
    // fails to load, the result is FALSE, but the rest are still loaded and the button is still
    // hooked and repainted.
    for (const auto& other : others)
        if (other.nID != 0 && !other.pBitmap->LoadMappedBitmap(other.nID, 0, &map, 1))
            bAllLoaded = FALSE;
    Hook();
    if (QWidget* pWidget = GetWidget())
        pWidget->update();
    return bAllLoaded;
}
