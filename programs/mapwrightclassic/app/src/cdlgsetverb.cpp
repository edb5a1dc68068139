/*
 * Asks where a verb comes from: a text typed in, or a variable picked from a list. The two radio
 * buttons enable one input and disable the other, but the data exchange carries both along with
 * the radio's index, so m_nVerbSource tells which one counts.
 */
#include <mapwrightclassicapp/cdlgsetverb.h>

#include "mapwrightclassicres.h"

#include <afx/ccombobox.h>
#include <afx/cdataexchange.h>

#include <utility>

namespace mapwrightclassic {

BEGIN_MESSAGE_MAP(CDlgSetVerb, CDialog)
    ON_BN_CLICKED(IDC_VERB_LITERAL, OnLiteral)
    ON_BN_CLICKED(IDC_VERB_OF_BUSOBJ, OnOfBusObj)
END_MESSAGE_MAP()

CDlgSetVerb::CDlgSetVerb(std::vector<CString> variables, CWnd* pParent)
    : CDialog(IDD_SET_VERB, pParent),
      m_variables(std::move(variables))
{}

void CDlgSetVerb::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // DDX_Radio stores the position within the button group, counted from 0, so IDC_VERB_LITERAL
    // must be the group's first button.
    DDX_Radio(pDX, IDC_VERB_LITERAL, m_nVerbSource);
    DDX_Text(pDX, IDC_VERB_TEXT, m_strVerb);
    DDX_CBString(pDX, IDC_VERB_BUSOBJ, m_strBusObj);
}

BOOL CDlgSetVerb::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_VERB_BUSOBJ))) {
        for (const CString& variable : m_variables)
            pList->AddString(variable);
        // The base call's data exchange ran before the variables were added, so the first one is
        // selected here.
        if (pList->GetCount() > 0)
            pList->SetCurSel(0);
    }
    // The start is the verb of a business object: the verb's edit is off.
    if (CWnd* pEdit = GetDlgItem(IDC_VERB_TEXT))
        pEdit->EnableWindow(FALSE);
    return TRUE;
}

void CDlgSetVerb::EnableSource(bool bLiteral)
{
    if (CWnd* pList = GetDlgItem(IDC_VERB_BUSOBJ))
        pList->EnableWindow(!bLiteral);
    if (CWnd* pEdit = GetDlgItem(IDC_VERB_TEXT))
        pEdit->EnableWindow(bLiteral);
}

void CDlgSetVerb::OnLiteral()
{
    EnableSource(true);
}

void CDlgSetVerb::OnOfBusObj()
{
    EnableSource(false);
}

} // namespace mapwrightclassic
