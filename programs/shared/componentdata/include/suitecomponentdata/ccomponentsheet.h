// CComponentSheet: the property sheet inside a diagram editor's property
// window that shows the settings of the selected symbol or link, one page
// per kind, its holder choosing the page: the tabs hidden and the page
// frame off, every page's window made when the sheet opens (the last first,
// the first ends in front), and a page brought to the front laid out in the
// sheet at once. A program's sheet adds its pages, and destroys its window
// before its pages go.
#pragma once

#include <suitecomponentdata/suitecomponentdata_export.h>

#include <afx/cpropertysheet.h>

namespace suite {

class SUITECOMPONENTDATA_EXPORT CComponentSheet : public CPropertySheet {
public:
    CComponentSheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage = 0);
    ~CComponentSheet() override;

    BOOL OnInitDialog() override;
    // The page at nPage in front (left in front when it is already) and
    // sized to the sheet's room now, not when the layout comes round; false
    // for a page out of range or one that refuses.
    bool ActivatePage(int nPage);
};

} // namespace suite
