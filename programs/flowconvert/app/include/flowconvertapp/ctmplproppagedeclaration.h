// CTmplPropPageDeclaration: the template property sheet's second page: the
// template's import block, its declaration block and, read only, a line per
// port with its business object type, each in the code editor.
#pragma once

#include <flowconvertapp/ccodeeditor.h>
#include <flowconvertapp/flowconvertapp_export.h>

#include <afx/cpropertysheet.h>

namespace flowconvert {

struct TemplateSheetData;

class FLOWCONVERTAPP_EXPORT CTmplPropPageDeclaration : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 167;
    static constexpr UINT kImport = 1083;
    static constexpr UINT kDeclaration = 1084;
    static constexpr UINT kPortList = 1085;
    static constexpr UINT kImportCaption = 1082;
    static constexpr UINT kDeclarationCaption = 1080;
    static constexpr UINT kPortListCaption = 1081;

    CTmplPropPageDeclaration();
    ~CTmplPropPageDeclaration() override;

    // Load fills the three editors; save takes the import and declaration
    // blocks (the port list is never written back).
    bool TransferData(bool bSave, TemplateSheetData& data);

protected:
    BOOL OnInitDialog() override;
    // The three editors a third of the height each, under their captions.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CCodeEditor m_editImport;
    CCodeEditor m_editDeclaration;
    CCodeEditor m_editPortList;
    CString m_strLoadedImport;
    CString m_strLoadedDeclaration;
};

} // namespace flowconvert
