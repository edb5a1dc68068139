#include <flowconvertapp/ctmplproppagedeclaration.h>
#include <flowconvertapp/templatesheetdata.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

namespace flowconvert {

CTmplPropPageDeclaration::CTmplPropPageDeclaration() : CPropertyPage(kTemplate) {}

CTmplPropPageDeclaration::~CTmplPropPageDeclaration() = default;

BOOL CTmplPropPageDeclaration::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_editImport.SubclassDlgItem(kImport, this);
    m_editDeclaration.SubclassDlgItem(kDeclaration, this);
    m_editPortList.SubclassDlgItem(kPortList, this);
    m_editPortList.SetReadOnly(TRUE);
    return TRUE;
}

bool CTmplPropPageDeclaration::TransferData(bool bSave, TemplateSheetData& data)
{
    if (bSave) {
        m_editImport.GetWindowText(data.strImport);
        m_editDeclaration.GetWindowText(data.strDeclaration);
        data.bImportChanged = data.strImport != m_strLoadedImport;
        data.bDeclarationChanged = data.strDeclaration != m_strLoadedDeclaration;
        return true;
    }
    CString strPorts;
    for (const auto& [strName, strType] : data.portTypes) {
        CString strLine;
        strLine.Format(AppString(IDS_PORT_LINE).GetString(), strName.GetString(), strType.GetString());
        strPorts += strLine;
    }
    m_editPortList.SetWindowText(strPorts);
    m_editDeclaration.SetWindowText(data.strDeclaration);
    m_editImport.SetWindowText(data.strImport);
    // As the edits hold them (their line ends may differ from the server's).
    m_editImport.GetWindowText(m_strLoadedImport);
    m_editDeclaration.GetWindowText(m_strLoadedDeclaration);
    return true;
}

} // namespace flowconvert
