// CBitmapBtnEdit: the grid kit's tree button cell with the editor's own
// pictures: a boxed plus sign while the open flag is set (the kit's
// collapsed look), a boxed minus sign otherwise. A click on the button
// reaches the grid as a click on the cell's button; the cell does nothing
// with it itself.
#pragma once

#include <blockwrighteditor/blockwrighteditor_export.h>

#include <gridkit/cbitmapbtnedit.h>

namespace blockwright {

class BLOCKWRIGHTEDITOR_EXPORT CBitmapBtnEdit : public ::CBitmapBtnEdit {
public:
    CBitmapBtnEdit(CGridCore* pGrid, WORD nID, bool bOpen, int nIndent);
};

} // namespace blockwright
