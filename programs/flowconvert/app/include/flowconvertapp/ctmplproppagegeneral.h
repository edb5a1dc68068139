// CTmplPropPageGeneral: the template property sheet's first page: the
// template's name (shown only), description, package name and maximum
// transaction level, and its properties in a grid (name, value,
// description; the class name is never shown). Add appends an empty row,
// Remove takes exactly the selected rows away.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <utils/ztgrid.h>

#include <afx/ccombobox.h>
#include <afx/cedit.h>
#include <afx/cpropertysheet.h>
#include <afx/cstring.h>

namespace flowconvert {

struct TemplateSheetData;

class FLOWCONVERTAPP_EXPORT CTmplPropPageGeneral : public CPropertyPage {
public:
    static constexpr UINT kTemplate = 166;
    static constexpr UINT kName = 1053;
    static constexpr UINT kDescription = 1054;
    static constexpr UINT kLevel = 1055;
    static constexpr UINT kPackage = 1056;
    static constexpr UINT kGrid = 1057;
    static constexpr UINT kAdd = 1062;
    static constexpr UINT kRemove = 1063;
    static constexpr UINT kFrame = 1075;
    static constexpr UINT kPackageCaption = 1077;
    static constexpr UINT kLevelCaption = 1078;

    CTmplPropPageGeneral();
    ~CTmplPropPageGeneral() override;

    // Load (bSave false) fills the page from data; save writes the page into
    // data, and refuses a property name given twice: this page in front,
    // both rows selected, message 33505, false.
    bool TransferData(bool bSave, TemplateSheetData& data);
    ZTGrid& GetGrid() { return m_gridProperties; }

protected:
    BOOL OnInitDialog() override;
    // The name and description across; the property frame, its grid and
    // its buttons in the middle; the level and package row at the bottom.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnAddProperty();
    afx_msg void OnRemoveProperty();
    DECLARE_MESSAGE_MAP()

private:
    ZTGrid m_gridProperties;
    CComboBox m_comboTransactionLevel;
    CEdit m_editPackage;
    CEdit m_editName;
    CEdit m_editDescription;
    CString m_strLoadedLevel;
};

} // namespace flowconvert
