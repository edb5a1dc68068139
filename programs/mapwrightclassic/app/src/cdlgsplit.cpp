/*
 * Turns the destination attribute into a split of the source attribute, from a delimiter and a
 * position. OK is disabled while either edit is empty; once pressed, it validates, replaces the
 * destination's operation and generates its code.
 */
#include <mapwrightclassicapp/cdlgsplit.h>

#include "mapwrightclassicres.h"

#include <mapwrightclassicmodel/cobjmapbodef.h>
#include <mapwrightclassicmodel/ctranslationrequest.h>

#include <afx/cdataexchange.h>

namespace mapwrightclassic {

BEGIN_MESSAGE_MAP(CDlgSplit, CDialog)
    ON_EN_CHANGE(IDC_SPLIT_DELIMITER, OnEditChange)
    ON_EN_CHANGE(IDC_SPLIT_POSITION, OnEditChange)
END_MESSAGE_MAP()

CDlgSplit::CDlgSplit(CObjMapBODefAttr& source, CObjMapBODefAttr& dest, srvlink::CRZServer* pServer,
                     TranslationPrompt& prompt, CWnd* pParent)
    : CDialog(IDD_SPLIT, pParent),
      m_source(source),
      m_dest(dest),
      m_pServer(pServer),
      m_prompt(prompt)
{}

void CDlgSplit::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SPLIT_DELIMITER, m_strDelimiter);
    DDX_Text(pDX, IDC_SPLIT_POSITION, m_nPosition);
    DDV_MinMaxInt(pDX, m_nPosition, 1, 9999);
}

BOOL CDlgSplit::OnInitDialog()
{
    CDialog::OnInitDialog();
    UpdateOk();
    return TRUE;
}

void CDlgSplit::OnEditChange()
{
    UpdateOk();
}

void CDlgSplit::UpdateOk()
{
    CString delimiter, position;
    GetDlgItemText(IDC_SPLIT_DELIMITER, delimiter);
    GetDlgItemText(IDC_SPLIT_POSITION, position);
    if (CWnd* pOk = GetDlgItem(IDOK))
        pOk->EnableWindow(!delimiter.IsEmpty() && !position.IsEmpty());
}

void CDlgSplit::OnOK()
{
    if (!UpdateData(TRUE))
        return; // the position's validation has said why
    m_dest.ClearOperation(OpNone);
    // The user counts from 1 and the operation from 0: position 3 is stored as 2. The minimum of 1
    // in DoDataExchange keeps the index from going negative.
    m_dest.SetOperation(OpSplit, nullptr, nullptr, nullptr, m_nPosition - 1);
    m_dest.AddMetaAttr(&m_source, m_strDelimiter, CString());
    // The split stays set on the destination even when generation fails; only m_strGeneratedCode
    // is then left as it was.
    if (GenerateCode(m_dest, m_pServer, m_prompt, m_run))
        m_strGeneratedCode = m_dest.GetCode();
    EndDialog(IDOK);
}

} // namespace mapwrightclassic
