#include <suitecomponentdata/ccomponentsheet.h>

#include <QFrame>
#include <QStackedWidget>
#include <QTabBar>
#include <QWidget>

namespace suite {

CComponentSheet::CComponentSheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{}

CComponentSheet::~CComponentSheet() = default;

BOOL CComponentSheet::OnInitDialog()
{
    if (!CPropertySheet::OnInitDialog())
        return FALSE;
    // The holder chooses the page: the tabs stay hidden and the page takes
    // their room.
    if (QWidget* pSheet = GetWidget()) {
        if (auto* pTabs = pSheet->findChild<QTabBar*>())
            pTabs->hide();
        if (auto* pStack = pSheet->findChild<QStackedWidget*>())
            pStack->setFrameShape(QFrame::NoFrame);
    }
    // Every page's window made at once, so that each can be loaded as soon
    // as it is chosen.
    for (int nPage = GetPageCount() - 1; nPage >= 0; --nPage)
        SetActivePage(nPage);
    return TRUE;
}

bool CComponentSheet::ActivatePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return false;
    if (GetActiveIndex() != nPage && !SetActivePage(nPage))
        return false;
    if (QWidget* pSheet = GetWidget())
        if (auto* pStack = pSheet->findChild<QStackedWidget*>())
            if (QWidget* pSlot = pStack->currentWidget())
                pSlot->setGeometry(pStack->contentsRect());
    return true;
}

} // namespace suite
