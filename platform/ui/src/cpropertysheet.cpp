#include <afx/cpropertysheet.h>

#include <afx/afxres.h>
#include <afx/cwinapp.h>

#include "cwnd_p.h"
#include "dialogtemplate_p.h"
#include "wndhandle_p.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
    ON_COMMAND(ID_WIZBACK, OnWizardBack)
    ON_COMMAND(ID_WIZNEXT, OnWizardNext)
    ON_COMMAND(ID_WIZFINISH, OnWizardFinish)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// CPropertyPage

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

CString CPropertyPage::GetCaption() const
{
    if (!m_strCaption.IsEmpty())
        return m_strCaption;
    CString caption;
    if (m_nIDCaption && AfxLoadString(m_nIDCaption, caption))
        return caption;
    if (const auto t = afxui::LoadDialogTemplate(m_nIDTemplate))
        return t->caption;
    return caption;
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged;
    if (m_pSheet)
        m_pSheet->UpdateApplyButton();
}

BOOL CPropertyPage::OnSetActive()
{
    // Data goes into the controls each time the page shows (after creation, OnInitDialog did it).
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    m_bModified = FALSE;
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

// ---------------------------------------------------------------------------
// CPropertySheet

namespace {

class SheetWidget : public QDialog {
public:
    explicit SheetWidget(QWidget* parent) : QDialog(parent) {}
    void reject() override
    {
        if (CWnd* w = CWnd::FromHandlePermanent(afxui::HandleOf(this)))
            w->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
};

} // namespace

struct CPropertySheet::Ui {
    QTabBar* tabs = nullptr;
    QStackedWidget* stack = nullptr;
    std::vector<QWidget*> pageSlots; // one per page, holding the page once created
    bool child = false;              // inside another window: no buttons, sized by its holder
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* apply = nullptr;
    QPushButton* back = nullptr;
    QPushButton* next = nullptr;
    QPushButton* finish = nullptr;
};

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : m_pParentWnd(pParentWnd)
{
    AfxLoadString(nIDCaption, m_strCaption);
    m_psh.nStartPage = iSelectPage;
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_pParentWnd(pParentWnd),
      m_strCaption(pszCaption ? pszCaption : "")
{
    m_psh.nStartPage = iSelectPage;
}

CPropertySheet::~CPropertySheet()
{
    if (GetWidget())
        DestroyWindow();
    delete m_ui;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage)
        return;
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    if (m_ui) {
        auto* slot = new QWidget;
        slot->setLayout(new QVBoxLayout);
        slot->layout()->setContentsMargins(0, 0, 0, 0);
        m_ui->pageSlots.push_back(slot);
        m_ui->stack->addWidget(slot);
        if (m_ui->tabs) {
            const QSignalBlocker block(m_ui->tabs);
            m_ui->tabs->addTab(QString::fromUtf8(static_cast<LPCTSTR>(pPage->GetCaption())));
        }
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    RemovePage(GetPageIndex(pPage));
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[static_cast<std::size_t>(nPage)];
    if (page->GetWidget())
        page->DestroyWindow();
    page->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + nPage);
    if (m_ui) {
        QWidget* slot = m_ui->pageSlots[static_cast<std::size_t>(nPage)];
        m_ui->pageSlots.erase(m_ui->pageSlots.begin() + nPage);
        m_ui->stack->removeWidget(slot);
        delete slot;
        if (m_ui->tabs) {
            const QSignalBlocker block(m_ui->tabs);
            m_ui->tabs->removeTab(nPage);
        }
        if (m_nActive == nPage) {
            m_nActive = -1;
            if (!m_pages.empty())
                ShowPage(std::min(nPage, GetPageCount() - 1));
        } else if (m_nActive > nPage) {
            --m_nActive;
        }
    }
}

int CPropertySheet::GetPageCount() const
{
    return static_cast<int>(m_pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<std::size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages[static_cast<std::size_t>(i)] == pPage)
            return i;
    }
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(m_nActive >= 0 ? m_nActive : static_cast<int>(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const
{
    return m_nActive >= 0 ? m_nActive : static_cast<int>(m_psh.nStartPage);
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (!m_ui) {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    if (CPropertyPage* current = GetPage(m_nActive); current && nPage != m_nActive && !current->OnKillActive())
        return FALSE;
    return ShowPage(nPage);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText ? lpszText : "";
    if (nStyle & PSH_PROPTITLE)
        m_strCaption = "Properties for " + m_strCaption;
    if (QWidget* w = GetWidget())
        w->setWindowTitle(QString::fromUtf8(static_cast<LPCTSTR>(m_strCaption)));
}

void CPropertySheet::SetWizardMode()
{
    m_psh.dwFlags |= PSH_WIZARD;
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    if (!m_ui || !m_ui->back)
        return;
    m_ui->back->setEnabled(dwFlags & PSWIZB_BACK);
    const bool finish = (dwFlags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    m_ui->next->setVisible(!finish);
    m_ui->next->setEnabled(dwFlags & PSWIZB_NEXT);
    m_ui->finish->setVisible(finish);
    m_ui->finish->setEnabled((dwFlags & PSWIZB_FINISH) != 0);
    // Enter presses the button that goes on: Next, or Finish on the last page.
    m_ui->next->setDefault(!finish);
    m_ui->finish->setDefault(finish);
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText)
{
    if (m_ui && m_ui->finish) {
        m_ui->finish->setText(QString::fromUtf8(lpszText ? lpszText : ""));
        m_ui->finish->setVisible(true);
        m_ui->finish->setEnabled(true);
        m_ui->next->setVisible(false);
        m_ui->back->setVisible(false);
    }
}

BOOL CPropertySheet::BuildSheet(CWnd* pParentWnd, bool bChild)
{
    if (GetWidget() || m_pages.empty())
        return FALSE;
    CWnd* parent = pParentWnd ? pParentWnd : AfxGetMainWnd();
    QWidget* parentWidget = parent ? parent->GetWidget() : nullptr;
    if (bChild && parentWidget == nullptr)
        return FALSE;
    auto* sheet = new SheetWidget(bChild ? parentWidget : (parentWidget ? parentWidget->window() : nullptr));
    if (bChild)
        sheet->setWindowFlags(Qt::Widget);
    sheet->setWindowTitle(QString::fromUtf8(static_cast<LPCTSTR>(m_strCaption)));
    AttachWidget(sheet, TRUE);

    delete m_ui;
    m_ui = new Ui;
    m_ui->child = bChild;
    auto* layout = new QVBoxLayout(sheet);
    if (bChild)
        layout->setContentsMargins(0, 0, 0, 0);
    else
        layout->setSizeConstraint(QLayout::SetFixedSize);
    if (!IsWizard()) {
        m_ui->tabs = new QTabBar(sheet);
        m_ui->tabs->setExpanding(false);
        layout->addWidget(m_ui->tabs);
        QObject::connect(m_ui->tabs, &QTabBar::currentChanged, sheet, [this](int index) { OnTabChanged(index); });
    }
    m_ui->stack = new QStackedWidget(sheet);
    m_ui->stack->setFrameShape(IsWizard() ? QFrame::NoFrame : QFrame::StyledPanel);
    layout->addWidget(m_ui->stack);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [&](UINT id, const char* text) {
        auto* b = static_cast<QPushButton*>(afxui::CreateControlWidget(
            "BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, text, sheet, id));
        buttons->addWidget(b);
        return b;
    };
    if (bChild) {
        // A sheet inside another window has no buttons of its own: the
        // window that holds it applies and closes.
    } else if (IsWizard()) {
        m_ui->back = button(ID_WIZBACK, "< &Back");
        m_ui->next = button(ID_WIZNEXT, "&Next >");
        m_ui->finish = button(ID_WIZFINISH, "Finish");
        m_ui->cancel = button(IDCANCEL, "Cancel");
        m_ui->next->setDefault(true);
        m_ui->finish->hide();
    } else {
        m_ui->ok = button(IDOK, "OK");
        m_ui->cancel = button(IDCANCEL, "Cancel");
        m_ui->ok->setDefault(true);
        if (!(m_psh.dwFlags & PSH_NOAPPLYNOW)) {
            m_ui->apply = button(ID_APPLY_NOW, "&Apply");
            m_ui->apply->setEnabled(false);
        }
    }
    layout->addLayout(buttons);

    const std::vector<CPropertyPage*> pages = m_pages;
    m_pages.clear();
    for (CPropertyPage* page : pages)
        AddPage(page);
    if (!OnInitDialog())
        return FALSE;
    return GetWidget() != nullptr;
}

BOOL CPropertySheet::OnInitDialog()
{
    const int start = std::min<int>(static_cast<int>(m_psh.nStartPage), GetPageCount() - 1);
    if (!ShowPage(start))
        return FALSE;
    if (IsWizard())
        SetWizardButtons(PSWIZB_NEXT | (GetPageCount() == 1 ? PSWIZB_FINISH : 0) | (start > 0 ? PSWIZB_BACK : 0));
    return TRUE;
}

BOOL CPropertySheet::ShowPage(int nPage)
{
    CPropertyPage* page = GetPage(nPage);
    if (!m_ui || !page)
        return FALSE;
    QWidget* slot = m_ui->pageSlots[static_cast<std::size_t>(nPage)];
    if (!page->GetWidget()) {
        if (!page->Create(page->m_nIDTemplate, this))
            return FALSE;
        QWidget* w = page->GetWidget();
        w->setParent(slot);
        w->move(0, 0);
        if (!m_ui->child)
            w->setMinimumSize(w->size());
        slot->layout()->addWidget(w);
        w->show();
    }
    m_nActive = nPage;
    m_ui->stack->setCurrentWidget(slot);
    if (m_ui->tabs) {
        const QSignalBlocker block(m_ui->tabs);
        m_ui->tabs->setCurrentIndex(nPage);
    }
    if (IsWizard())
        SetWizardButtons((nPage > 0 ? PSWIZB_BACK : 0) | (nPage + 1 < GetPageCount() ? PSWIZB_NEXT : PSWIZB_FINISH));
    page->OnSetActive();
    UpdateApplyButton();
    if (IsWizard())
        FocusFirstControl(page->GetWidget());
    return TRUE;
}

// A wizard page that comes up takes the keyboard in its first control that
// takes Tab (unless its activation put the focus in it already), so a person
// types into it at once, as on the first page.
void CPropertySheet::FocusFirstControl(QWidget* pPage)
{
    if (pPage == nullptr || pPage->isAncestorOf(pPage->window()->focusWidget()))
        return;
    for (QWidget* next = pPage->nextInFocusChain(); next != nullptr && next != pPage; next = next->nextInFocusChain()) {
        if (pPage->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
            next->isVisibleTo(pPage)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void CPropertySheet::OnTabChanged(int index)
{
    if (index == m_nActive)
        return;
    if (CPropertyPage* current = GetPage(m_nActive); current && !current->OnKillActive()) {
        const QSignalBlocker block(m_ui->tabs);
        m_ui->tabs->setCurrentIndex(m_nActive); // the page refused to let go
        return;
    }
    ShowPage(index);
}

void CPropertySheet::UpdateApplyButton()
{
    if (!m_ui || !m_ui->apply)
        return;
    bool modified = false;
    for (CPropertyPage* page : m_pages)
        modified = modified || page->IsPageModified();
    m_ui->apply->setEnabled(modified);
}

INT_PTR CPropertySheet::DoModal()
{
    CWndPrivate* p = GetPrivate();
    p->modalEnded = false;
    p->modalResult = -1;
    if (!BuildSheet(m_pParentWnd)) {
        if (GetWidget())
            DestroyWindow();
        return -1;
    }
    int result = p->modalResult;
    if (!p->modalEnded) {
        GetWidget()->setWindowModality(Qt::ApplicationModal);
        GetWidget()->show();
        result = RunModalLoop(0);
    }
    for (CPropertyPage* page : m_pages) {
        if (page->GetWidget())
            page->DestroyWindow();
    }
    if (GetWidget())
        DestroyWindow();
    delete m_ui;
    m_ui = nullptr;
    m_nActive = -1;
    return result;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD)
{
    GetPrivate()->modalEnded = false;
    const bool child = dwStyle != static_cast<DWORD>(-1) && (dwStyle & WS_CHILD) != 0;
    if (!BuildSheet(pParentWnd, child))
        return FALSE;
    if (!child || (dwStyle & WS_VISIBLE) != 0)
        GetWidget()->show();
    return TRUE;
}

void CPropertySheet::EndDialog(int nEndID)
{
    CWndPrivate* p = GetPrivate();
    if (p->modalLoop) {
        EndModalLoop(nEndID);
        return;
    }
    p->modalResult = nEndID;
    p->modalEnded = true;
    if (QWidget* w = GetWidget())
        w->hide();
}

BOOL CPropertySheet::PressButton(int nButton)
{
    static constexpr UINT ids[] = {ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDOK, ID_APPLY_NOW, IDCANCEL};
    if (nButton < 0 || nButton >= static_cast<int>(std::size(ids)))
        return FALSE;
    PostMessage(WM_COMMAND, MAKEWPARAM(ids[nButton], BN_CLICKED), 0);
    return TRUE;
}

void CPropertySheet::OnOK()
{
    if (CPropertyPage* page = GetPage(m_nActive); page && !page->OnKillActive())
        return;
    for (CPropertyPage* page : m_pages) {
        if (page->GetWidget() && !page->OnApply())
            return;
    }
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    if (CPropertyPage* page = GetPage(m_nActive); page && !page->OnQueryCancel())
        return;
    for (CPropertyPage* page : m_pages) {
        if (page->GetWidget())
            page->OnReset();
    }
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow()
{
    if (CPropertyPage* page = GetPage(m_nActive); page && !page->OnKillActive())
        return;
    for (CPropertyPage* page : m_pages) {
        if (page->GetWidget() && page->IsPageModified() && !page->OnApply())
            return;
    }
    UpdateApplyButton();
}

void CPropertySheet::OnWizardBack()
{
    CPropertyPage* page = GetPage(m_nActive);
    if (!page)
        return;
    const LRESULT to = page->OnWizardBack();
    if (to == -1)
        return;
    const int target = to == 0 ? m_nActive - 1 : [&] {
        for (int i = 0; i < GetPageCount(); ++i)
            if (GetPage(i)->m_nIDTemplate == static_cast<UINT>(to))
                return i;
        return -1;
    }();
    if (target >= 0)
        ShowPage(target); // going back keeps what the page holds unvalidated
}

void CPropertySheet::OnWizardNext()
{
    CPropertyPage* page = GetPage(m_nActive);
    if (!page)
        return;
    const LRESULT to = page->OnWizardNext();
    if (to == -1 || !page->OnKillActive())
        return;
    const int target = to == 0 ? m_nActive + 1 : [&] {
        for (int i = 0; i < GetPageCount(); ++i)
            if (GetPage(i)->m_nIDTemplate == static_cast<UINT>(to))
                return i;
        return -1;
    }();
    if (target >= 0 && target < GetPageCount())
        ShowPage(target);
}

void CPropertySheet::OnWizardFinish()
{
    CPropertyPage* page = GetPage(m_nActive);
    if (page && (!page->OnKillActive() || !page->OnWizardFinish()))
        return;
    for (CPropertyPage* p : m_pages) {
        if (p->GetWidget())
            p->OnApply();
    }
    EndDialog(ID_WIZFINISH);
}

void CPropertySheet::OnClose()
{
    OnCancel();
}
