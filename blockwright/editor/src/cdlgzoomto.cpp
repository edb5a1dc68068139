/*
 * Offers common zoom percentages in a combo box and hands the field's text back as a number in
 * m_nZoom.
 */
#include <blockwright/cdlgzoomto.h>

#include <afx/ccombobox.h>
#include <afx/cdataexchange.h>

#include "../../res/editorcanvasres.h"

#include <cstdlib>

namespace blockwright {

namespace {
constexpr UINT kHelpId = 90003;
const char* const kZoomChoices[] = {"25", "50", "75", "100", "125", "150", "200", "400"};
} // namespace

CDlgZoomTo::CDlgZoomTo(CWnd* pParent) : CDialog(IDD_AE_ZOOMTO, pParent)
{
    m_nIDHelp = kHelpId;
}

BOOL CDlgZoomTo::OnInitDialog()
{
    // The list is filled before the base call, which runs the first data exchange and puts m_nZoom
    // into the field.
    if (auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_AE_ZOOMVALUE))) {
        for (const char* pszChoice : kZoomChoices)
            pCombo->AddString(pszChoice);
    }
    return CDialog::OnInitDialog();
}

void CDlgZoomTo::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    CString text;
    if (!pDX->m_bSaveAndValidate)
        text.Format("%d", m_nZoom);
    DDX_Text(pDX, IDC_AE_ZOOMVALUE, text);
    // atoi reads leading digits only: "150 %" gives 150, and text without a number gives 0.
    if (pDX->m_bSaveAndValidate)
        m_nZoom = std::atoi(text.Trim());
}

} // namespace blockwright
