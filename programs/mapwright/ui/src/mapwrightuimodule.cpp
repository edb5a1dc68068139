// MapwrightUi's boxes and menus from its resource library.
#include "mapwrightui_p.h"

#include <mapwrightdoc/cmiscutils.h>

#include <afx/cmenu.h>

namespace mapwright {

int UiMessageBox(CWnd* pWnd, const CString& strText, UINT nStyle)
{
    return CMiscUtils::MessageBoxText(pWnd, strText, nStyle);
}

bool LoadUiMenu(CMenu& menu, UINT nId)
{
    if (kUiResources.GetHandle() == nullptr)
        return false;
    CResScope scope(kUiResources);
    return menu.LoadMenu(nId) != FALSE;
}

} // namespace mapwright
