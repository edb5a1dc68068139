// Two small buttons of the tables and test screens: a push button that
// shows a cross (CCloseButton) and a bitmap button that can swap one colour
// of its bitmaps as it loads them (CColorReplaceBitmapButton).
#pragma once

#include <mapwrightui/mapwrightui_export.h>

#include <afx/cbutton.h>
#include <afx/cgdiobject.h>

// Owner-drawn (create it with BS_OWNERDRAW): a push-button face, sunken
// while held down, with the two diagonals inset by 4 pixels in black.
class MAPWRIGHTUI_EXPORT CCloseButton : public CButton {
public:
    CCloseButton();
    ~CCloseButton() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    CPen m_crossPen;
};

class MAPWRIGHTUI_EXPORT CColorReplaceBitmapButton : public CBitmapButton {
public:
    CColorReplaceBitmapButton();
    ~CColorReplaceBitmapButton() override;

    void SetReplaceColors(COLORREF crFrom, COLORREF crTo);
    // With the two colours equal, the bitmap button's own loading. Else the
    // four bitmaps are loaded with the from colour replaced by the to colour:
    // false at once when the up bitmap fails; false when any other bitmap
    // asked for (id not 0) fails, the ones that loaded being kept.
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0, UINT nIDBitmapResourceFocus = 0,
                     UINT nIDBitmapResourceDisabled = 0);

    COLORREF GetReplaceFrom() const { return m_crReplaceFrom; }
    COLORREF GetReplaceTo() const { return m_crReplaceTo; }

protected:
    COLORREF m_crReplaceFrom;
    COLORREF m_crReplaceTo;
};
