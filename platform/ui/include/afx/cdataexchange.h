// Dialog data exchange: DoDataExchange lists DDX_ calls that move values
// between controls and member variables (in both directions) and DDV_ calls
// that validate them on save. A failed conversion or check tells the user in
// a message box, puts the focus on the control and ends UpdateData with FALSE.
#pragma once

#include <afx/cstring.h>
#include <platformui/platformui_export.h>
#include <win/wintypes.h>

class CWnd;

class PLATFORMUI_EXPORT CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate; // TRUE: controls to variables
    CWnd* m_pDlgWnd;

    // The control about to be exchanged (remembered for Fail); null when missing.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Moves the focus to the last prepared control and ends the exchange.
    [[noreturn]] void Fail();

    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};

PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, short& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, float& value);
PLATFORMUI_EXPORT void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// BST_UNCHECKED / BST_CHECKED / BST_INDETERMINATE
PLATFORMUI_EXPORT void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked radio button in the group starting at nIDC (-1: none).
PLATFORMUI_EXPORT void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
PLATFORMUI_EXPORT void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
// Save: the edit text (or selected item); load: selects the first item starting with value, else sets the text.
PLATFORMUI_EXPORT void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
PLATFORMUI_EXPORT void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
PLATFORMUI_EXPORT void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
PLATFORMUI_EXPORT void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
PLATFORMUI_EXPORT void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);
PLATFORMUI_EXPORT void DDX_Scroll(CDataExchange* pDX, int nIDC, int& value);
PLATFORMUI_EXPORT void DDX_Slider(CDataExchange* pDX, int nIDC, int& value);
// Attaches rControl to the dialog item once (the first exchange).
PLATFORMUI_EXPORT void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Validation on save; on load DDV_MaxChars limits the edit control instead.
PLATFORMUI_EXPORT void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
PLATFORMUI_EXPORT void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
PLATFORMUI_EXPORT void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
PLATFORMUI_EXPORT void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
PLATFORMUI_EXPORT void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
PLATFORMUI_EXPORT void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
PLATFORMUI_EXPORT void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
PLATFORMUI_EXPORT void DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
PLATFORMUI_EXPORT void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
