// SECWellButton: a push button showing a colour; a click opens the colour
// well, a small popup of the standard colours below the button. Choosing a
// colour there makes it the button's, closes the well and tells the parent
// (WM_COMMAND with the button's id and SWBN_COLORCHOSEN). Opening the well
// is the virtual OpenColorWell, which a derived button may refuse.
// Create the button with BS_OWNERDRAW (or Attach a dialog's button).
#pragma once

#include <afx/cbutton.h>

class QWidget;

// The notice a well button sends its parent when a colour was chosen.
inline constexpr UINT SWBN_COLORCHOSEN = 0x0500;

class PLATFORMUI_EXPORT SECWellButton : public CButton {
    DECLARE_DYNAMIC(SECWellButton)
public:
    // The colours the well offers, in rows of eight.
    static constexpr int kWellColorCount = 40;
    static constexpr int kWellColumns = 8;

    SECWellButton();
    ~SECWellButton() override;

    // Makes the parent's button nID a well button with the colour.
    BOOL Attach(UINT nID, CWnd* pParent, COLORREF clr = RGB(0, 0, 0));

    COLORREF GetColor() const { return m_clr; }
    void SetColor(COLORREF clr);

    // The well's colour at an index (0 to kWellColorCount - 1).
    static COLORREF GetWellColor(int nIndex);

    // Opens the well below the button; TRUE when it opened. A derived
    // button refuses by answering without calling this.
    virtual BOOL OpenColorWell();
    BOOL IsWellOpen() const;
    void CloseWell();
    // What choosing the well's colour nIndex does (the well must be open).
    void ChooseWellColor(int nIndex);
    // The open well's window (null when closed).
    QWidget* GetWellWidget() const;

    // The face: a raised (pressed: sunken) button with the colour inside.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_clr = RGB(0, 0, 0);
};
