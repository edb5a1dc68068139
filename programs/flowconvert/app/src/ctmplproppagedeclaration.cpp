/*
 * Shows a template's import code, declaration code and port list in three editors stacked on a
 * property page. OnInitDialog puts the editors in place of the dialog's placeholders, and OnSize
 * shares the height among them. TransferData fills them from the sheet's data and remembers the
 * loaded code, so that a later save can tell which of the two texts was changed. The port list is
 * for display only and is not written back.
 */
#include <flowconvertapp/ctmplproppagedeclaration.h>
#include <flowconvertapp/templatesheetdata.h>

#include "flowconvertapp_p.h"
#include "flowconvertres.h"

#include <utils/childplace.h>

namespace flowconvert {

BEGIN_MESSAGE_MAP(CTmplPropPageDeclaration, CPropertyPage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CTmplPropPageDeclaration::CTmplPropPageDeclaration() : CPropertyPage(kTemplate) {}

CTmplPropPageDeclaration::~CTmplPropPageDeclaration() = default;

void CTmplPropPageDeclaration::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    CWnd* pImportCaption = GetDlgItem(kImportCaption);
    CWnd* pDeclarationCaption = GetDlgItem(kDeclarationCaption);
    CWnd* pPortListCaption = GetDlgItem(kPortListCaption);
    // A size message can come before OnInitDialog. The port list's editor is made last there, so
    // once its window exists the other two do as well.
    if (pImportCaption == nullptr || pDeclarationCaption == nullptr || pPortListCaption == nullptr ||
        m_editPortList.GetSafeHwnd() == nullptr || cx <= 0 || cy <= 0)
        return;
    const CRect caption = ChildRectOf(*this, pImportCaption);
    const CRect import = ChildRectOf(*this, &m_editImport);
    const int m = caption.left;
    const int g = import.top - caption.bottom;
    const int hL = caption.Height();
    // The height above the bottom margin is cut into thirds. With cy 310 and m 10, t is 100: the
    // import editor ends at 100, the declaration editor at 200 and the port list at 300. Each
    // later caption starts m below the editor above it.
    const int t = (cy - m) / 3;
    PlaceChild(&m_editImport, import.left, import.top, cx - m, t);
    const CRect declarationCaption = ChildRectOf(*this, pDeclarationCaption);
    PlaceChild(pDeclarationCaption, declarationCaption.left, t + m, declarationCaption.right, t + m + hL);
    PlaceChild(&m_editDeclaration, m, t + m + hL + g, cx - m, 2 * t);
    const CRect portListCaption = ChildRectOf(*this, pPortListCaption);
    PlaceChild(pPortListCaption, portListCaption.left, 2 * t + m, portListCaption.right, 2 * t + m + hL);
    PlaceChild(&m_editPortList, m, 2 * t + m + hL + g, cx - m, cy - m);
}

BOOL CTmplPropPageDeclaration::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The code editors take the placeholders' places; the port list stays read only.
    m_editImport.ReplacePlaceholder(this, kImport);
    m_editDeclaration.ReplacePlaceholder(this, kDeclaration);
    m_editPortList.ReplacePlaceholder(this, kPortList);
    m_editImport.SetReadOnly(FALSE);
    m_editDeclaration.SetReadOnly(FALSE);
    return TRUE;
}

bool CTmplPropPageDeclaration::TransferData(bool bSave, TemplateSheetData& data)
{
    if (bSave) {
        data.strImport = m_editImport.GetText();
        data.strDeclaration = m_editDeclaration.GetText();
        // The comparison is with the text as loaded, so an edit that was typed and then undone
        // does not count as a change.
        data.bImportChanged = data.strImport != m_strLoadedImport;
        data.bDeclarationChanged = data.strDeclaration != m_strLoadedDeclaration;
        return true;
    }
    CString strPorts;
    for (const auto& [strName, strType] : data.portTypes) {
        CString strLine;
        // The resource text takes the name first and the type second, and has to bring its own
        // line end, as the lines are joined without one.
        strLine.Format(AppString(IDS_PORT_LINE).GetString(), strName.GetString(), strType.GetString());
        strPorts += strLine;
    }
    m_editPortList.SetWindowText(strPorts);
    m_editDeclaration.SetWindowText(data.strDeclaration);
    m_editImport.SetWindowText(data.strImport);
    // As the edits hold them (their line ends may differ from the server's).
    m_strLoadedImport = m_editImport.GetText();
    // This must follow SetWindowText above, or the remembered text would be that of the load
    // before.
    m_strLoadedDeclaration = m_editDeclaration.GetText();
    return true;
}

} // namespace flowconvert
