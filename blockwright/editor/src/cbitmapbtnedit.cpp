/*
 * A grid button that loads the editor's open or close picture while the editor's resource scope is
 * in force.
 */
#include <blockwright/cbitmapbtnedit.h>

#include <blockwright/editorresources.h>

#include "../../res/blockwrightres.h"

namespace blockwright {

CBitmapBtnEdit::CBitmapBtnEdit(CGridCore* pGrid, WORD nID, bool bOpen, int nIndent)
    : ::CBitmapBtnEdit(pGrid, nID, bOpen, nIndent)
{
    const CEditorResourceScope resources;
    LoadPicture(bOpen ? IDB_AE_OPENBUTTON : IDB_AE_CLOSEBUTTON);
}

} // namespace blockwright
