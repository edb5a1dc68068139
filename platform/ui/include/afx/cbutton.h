// CButton: push buttons, check boxes, radio buttons and group boxes.
#pragma once

#include <afx/cgdiobject.h>
#include <afx/cwnd.h>

class QObject;

class PLATFORMUI_EXPORT CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetState() const;
    void SetState(BOOL bHighlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
    HICON SetIcon(HICON hIcon);
    // Clicks the button as the user would (notifications included).
    void Click();
    // A BS_OWNERDRAW button is painted by this call: the DC paints the
    // button, rcItem is its client rectangle, itemState has ODS_SELECTED
    // while it is held down, ODS_FOCUS, ODS_DISABLED. Draws nothing here.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    void PreSubclassWindow() override;

private:
    QObject* m_pOwnerDraw = nullptr; // calls DrawItem on paint; the widget's child
};

// A button showing one of four bitmaps instead of a text: normal, pressed
// (while held down), focused and disabled; a bitmap not given falls back to
// the normal one.
class PLATFORMUI_EXPORT CBitmapButton : public CButton {
    DECLARE_DYNAMIC(CBitmapButton)
public:
    CBitmapButton();
    ~CBitmapButton() override;
    // BITMAP resources; FALSE when the normal one cannot be loaded. Loading
    // again replaces the pictures (the button repaints).
    BOOL LoadBitmaps(UINT nIDBitmapResource, UINT nIDBitmapResourceSel = 0, UINT nIDBitmapResourceFocus = 0,
                     UINT nIDBitmapResourceDisabled = 0);
    // Makes the button as large as its normal bitmap.
    void SizeToContent();
    // The bitmap the button shows in its present state (null before LoadBitmaps).
    const CBitmap* GetShownBitmap() const;

    CBitmap m_bitmap;
    CBitmap m_bitmapSel;
    CBitmap m_bitmapFocus;
    CBitmap m_bitmapDisabled;

protected:
    // Paints the bitmaps over the button from now on (a derived class that
    // fills the four bitmaps itself calls it).
    void Hook();

private:
    QObject* m_pPainter = nullptr; // paints the bitmaps over the button; the widget's child
};
