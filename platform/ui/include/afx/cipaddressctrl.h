// CIPAddressCtrl: the IP address control ("SysIPAddress32"): four fields of
// 0 to 255 between dots. Typing a dot, or the third digit of a field, moves
// on to the next field. Every change of a field's text sends EN_CHANGE to the
// parent; a field left after a change sends IPN_FIELDCHANGED with the field
// and its value. A blank field counts as 0 in the address.
#pragma once

#include <afx/commctrl.h>
#include <afx/cwnd.h>

class QWidget;

class PLATFORMUI_EXPORT CIPAddressCtrl : public CWnd {
    DECLARE_DYNAMIC(CIPAddressCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Clears every field.
    void ClearAddress();
    // True when every field is blank.
    BOOL IsBlank() const;
    // The address, field 0 in the high byte; returns the count of fields that are not blank.
    int GetAddress(DWORD& dwAddress) const;
    int GetAddress(BYTE& nField0, BYTE& nField1, BYTE& nField2, BYTE& nField3) const;
    void SetAddress(DWORD dwAddress);
    void SetAddress(BYTE nField0, BYTE nField1, BYTE nField2, BYTE nField3);
    // Gives the keyboard focus to a field (0 to 3).
    void SetFieldFocus(WORD nField);
    // Limits a field's values to nLower to nUpper; a value typed outside is
    // brought into the range when the field is left.
    void SetFieldRange(int nField, BYTE nLower, BYTE nUpper);
    // "a.b.c.d" of the fields as shown (a blank field gives an empty part).
    CString GetAddressText() const;

    // The widget for the "SysIPAddress32" class (the layer's use).
    static QWidget* CreateWidget(DWORD dwStyle, QWidget* parent);
};
