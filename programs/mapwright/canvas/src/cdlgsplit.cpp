/*
 * Two dialogs that each edit one operation and show the effect while the user types. CDlgSplit
 * moves its separator and index through UpdateData and highlights the chosen part in a sample
 * text, while CDlgSetValue reads its controls directly and shows the assignment as a line of text.
 * Both write to the operation only in Accept, which runs before the dialog ends with IDOK or
 * IDC_OPEN_CODE.
 */
#include <mapwrightcanvas/operationdialogs.h>

#include <mapwrightdoc/cmiscutils.h>

#include <utils/operation.h>

#include <afx/cbutton.h>
#include <afx/cdataexchange.h>

#include <cstring>

#include "canvasres.h"

namespace mapwright {

// ---- CDlgSplit ----

BEGIN_MESSAGE_MAP(CDlgSplit, CDialog)
    ON_EN_CHANGE(IDC_SPLIT_SEPARATOR, OnFieldChanged)
    ON_EN_CHANGE(IDC_SPLIT_INDEX, OnFieldChanged)
    ON_BN_CLICKED(IDC_OPEN_CODE, OnOpenCode)
END_MESSAGE_MAP()

CDlgSplit::CDlgSplit(COperationSplit* pOperation, CWnd* pParent)
    : CDialog(IDD_DLG_SPLIT, pParent),
      m_pOperation(pOperation)
{
    m_nIDHelp = HID_DLG_SPLIT;
    m_defaultFormat.cbSize = sizeof(CHARFORMAT);
    m_defaultFormat.dwMask = CFM_SIZE | CFM_FACE;
    // The height is in twips, twenty to the point, so 200 is 10 points. Only fields named in
    // dwMask take effect.
    m_defaultFormat.yHeight = 200;
    m_highlightFormat.cbSize = sizeof(CHARFORMAT);
    m_highlightFormat.dwMask = CFM_BOLD | CFM_UNDERLINE | CFM_COLOR;
    m_highlightFormat.dwEffects = CFE_BOLD | CFE_UNDERLINE;
    m_highlightFormat.crTextColor = RGB(255, 0, 0);
}

void CDlgSplit::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SPLIT_SEPARATOR, m_strSeparator);
    DDX_Text(pDX, IDC_SPLIT_INDEX, m_nIndex);
    // The range check has to follow the DDX call of the same control directly, so that a failure
    // puts the focus there. An index outside 0 to 9999 makes UpdateData(TRUE) return false.
    DDV_MinMaxInt(pDX, m_nIndex, 0, 9999);
}

BOOL CDlgSplit::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_preview.SubclassDlgItem(IDC_SPLIT_PREVIEW, this);
    m_spin.SubclassDlgItem(IDC_SPLIT_SPIN, this);
    m_preview.SetDefaultCharFormat(m_defaultFormat);
    m_preview.SetSelectionCharFormat(m_highlightFormat);
    m_preview.SetBackgroundColor(FALSE, ::GetSysColor(COLOR_BTNFACE));
    m_spin.SetBuddy(GetDlgItem(IDC_SPLIT_INDEX));
    m_spin.SetRange32(0, 9999);
    m_spin.SetBase(10);
    if (m_pOperation != nullptr) {
        m_nIndex = m_pOperation->m_nSplitIndex;
        m_strSeparator = m_pOperation->m_strSeparator;
    }
    UpdateData(FALSE);
    // Until this is set, change notifications leave the preview alone, so that UpdateData(TRUE)
    // does not read half-filled controls back into the members.
    m_bInitialised = true;
    UpdatePreview();
    return TRUE;
}

void CDlgSplit::UpdatePreview()
{
    if (!m_bInitialised || !UpdateData(TRUE))
        return;
    if (m_strSeparator.IsEmpty()) {
        m_preview.SetWindowText("");
        return;
    }
    const CString strSample = CMiscUtils::LoadResString(IDS_SPLIT_SAMPLE);
    CString strText;
    // The index counts from 0, so index + 3 repeats leave two parts after the chosen one.
    for (int i = 0; i < m_nIndex + 3; ++i)
        strText += m_strSeparator + strSample;
    m_preview.SetWindowText(strText);
    // The whole text plain first: the highlight of an earlier preview does
    // not carry over to the new text.
    CHARFORMAT plain = m_defaultFormat;
    // The mask has to name these attributes, or dwEffects = 0 would not turn them off.
    plain.dwMask |= CFM_BOLD | CFM_UNDERLINE | CFM_COLOR;
    plain.dwEffects = 0;
    plain.crTextColor = ::GetSysColor(COLOR_WINDOWTEXT);
    m_preview.SetSel(0, -1);
    m_preview.SetSelectionCharFormat(plain);
    if (m_nIndex >= 0) {
        const long nLength = m_strSeparator.GetLength();
        // Each repeat counts as the separator plus three characters of sample. With the separator
        // "," and index 1, nEnd is 2 * (1 + 3) = 8, and characters 5 to 7 are highlighted, which
        // is the second sample.
        const long nEnd = (m_nIndex + 1) * (nLength + 3);
        m_preview.SetSel(nEnd - 3, nEnd);
        m_preview.SetSelectionCharFormat(m_highlightFormat);
    }
    m_preview.SetSel(0, 0);
}

void CDlgSplit::OnFieldChanged()
{
    UpdatePreview();
}

// Input that fails the exchange leaves the operation unchanged and the dialog open. Without an
// operation there is nothing to store, and the result is still true.
bool CDlgSplit::Accept()
{
    if (!UpdateData(TRUE))
        return false;
    if (m_pOperation != nullptr) {
        m_pOperation->m_nSplitIndex = m_nIndex;
        m_pOperation->m_strSeparator = m_strSeparator;
    }
    return true;
}

void CDlgSplit::OnOK()
{
    if (Accept())
        EndDialog(IDOK);
}

void CDlgSplit::OnOpenCode()
{
    if (Accept())
        EndDialog(IDC_OPEN_CODE);
}

// ---- CDlgSetValue ----

BEGIN_MESSAGE_MAP(CDlgSetValue, CDialog)
    ON_EN_CHANGE(IDC_SETVALUE_VALUE, OnChanged)
    ON_BN_CLICKED(IDC_SETVALUE_ISSTRING, OnChanged)
    ON_BN_CLICKED(IDC_OPEN_CODE, OnOpenCode)
END_MESSAGE_MAP()

CDlgSetValue::CDlgSetValue(COperationSetValue* pOperation, CWnd* pParent)
    : CDialog(IDD_DLG_SETVALUE, pParent),
      m_pOperation(pOperation)
{
    m_nIDHelp = HID_DLG_SETVALUE;
}

BOOL CDlgSetValue::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pOperation != nullptr) {
        SetDlgItemText(IDC_SETVALUE_VALUE, m_pOperation->m_strValue);
        CheckDlgButton(IDC_SETVALUE_ISSTRING, m_pOperation->m_bValueIsString ? BST_CHECKED : BST_UNCHECKED);
    }
    OnChanged();
    return TRUE;
}

void CDlgSetValue::OnChanged()
{
    if (m_pOperation == nullptr)
        return;
    CString strValue;
    GetDlgItemText(IDC_SETVALUE_VALUE, strValue);
    // The quotes belong to the preview alone: Accept stores the bare text and keeps the string
    // choice as a flag.
    if (IsDlgButtonChecked(IDC_SETVALUE_ISSTRING) == BST_CHECKED)
        strValue = "\"" + strValue + "\"";
    SetDlgItemText(IDC_PREVIEW, m_pOperation->m_destination.GetLabel() + " = " + strValue);
}

void CDlgSetValue::Accept()
{
    if (m_pOperation == nullptr)
        return;
    GetDlgItemText(IDC_SETVALUE_VALUE, m_pOperation->m_strValue);
    m_pOperation->m_bValueIsString = IsDlgButtonChecked(IDC_SETVALUE_ISSTRING) == BST_CHECKED;
}

void CDlgSetValue::OnOK()
{
    Accept();
    EndDialog(IDOK);
}

void CDlgSetValue::OnOpenCode()
{
    Accept();
    EndDialog(IDC_OPEN_CODE);
}

} // namespace mapwright
