// The attribute grid's cell editors: CBOEditControl (plain text),
// CBOComboBoxControl (a drop-down list of choices), CBitmapBtnEdit (the
// name cell of a row that can be expanded: the grid kit's tree button,
// 14 x 14) and the kit's CIndentEdit (the name cell of a row without
// button: the text lines up with the button rows). One editor object
// serves every cell whose style names its control identifier; the grid
// owns it.
#pragma once

#include <bowrightgrids/bowrightgrids_export.h>

#include <gridkit/cbitmapbtnedit.h>
#include <gridkit/cgridcontrol.h>

namespace bowright {

class BOWRIGHTGRIDS_EXPORT CBOEditControl : public CGridEditControl {
public:
    CBOEditControl(CGridCore* pGrid, WORD nID) : CGridEditControl(pGrid, nID) {}
    const char* GetControlClass() const override { return "CBOEditControl"; }
};

class BOWRIGHTGRIDS_EXPORT CBOComboBoxControl : public CGridComboBox {
public:
    CBOComboBoxControl(CGridCore* pGrid, WORD nID) : CGridComboBox(pGrid, nID, CGridComboBox::Store::ListText) {}
    const char* GetControlClass() const override { return "CBOComboBoxControl"; }
};

// The grid kit's tree button with 14 x 14 pictures of the library's own.
class BOWRIGHTGRIDS_EXPORT CBitmapBtnEdit : public ::CBitmapBtnEdit {
public:
    static constexpr int kButtonSize = 14;
    // bCollapsed: the control of collapsed rows (its button expands).
    CBitmapBtnEdit(CGridCore* pGrid, WORD nID, bool bCollapsed, int nIndent);

    // The button: the grid expands or collapses the row when the cell is in
    // the Name column.
    using CGridControl::OnClickedButton;
    void OnClickedButton(CGridChild* pChild) override;
};

using ::CIndentEdit;

} // namespace bowright
