/*
 * Turns dialog templates into Qt widgets and runs them modeless or modal. Create, CreateIndirect
 * and DoModal parse a template, then hand it to BuildDialog, which makes the window, attaches it
 * and sends WM_INITDIALOG before anything is shown. Escape, Enter and the close message come back
 * as WM_COMMAND, so OnOK and OnCancel decide what happens and finish through EndDialog. The
 * modalEnded and modalResult fields in CWndPrivate carry an early end from the init handler back
 * to DoModal.
 */
#include <afx/cdialog.h>

#include <afx/afxres.h>
#include <afx/cmenu.h>
#include <afx/cwinapp.h>
#include <afx/wingdi.h>

#include "cwnd_p.h"
#include "dialogtemplate_p.h"
#include "wndhandle_p.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

// The dialog window: Escape and Enter become IDCANCEL and the default button (or IDOK).
class DialogWidget : public QDialog {
public:
    explicit DialogWidget(QWidget* parent) : QDialog(parent) {}

    // Does not call QDialog::reject(), which would hide the window at once. The IDCANCEL handler
    // decides, so an OnCancel override can keep the dialog open.
    void reject() override
    {
        if (CWnd* w = CWnd::FromHandlePermanent(afxui::HandleOf(this)))
            w->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && event->modifiers() == Qt::NoModifier) {
            for (QPushButton* b : findChildren<QPushButton*>()) {
                if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                    b->click();
                    return;
                }
            }
            // A dialog inside another window (a property page) leaves
            // Enter to the window around it, whose default button goes on.
            if (!isWindow()) {
                event->ignore();
                return;
            }
            if (CWnd* w = CWnd::FromHandlePermanent(afxui::HandleOf(this)))
                w->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return;
        }
        if (!isWindow() && event->key() == Qt::Key_Escape) {
            event->ignore(); // Escape cancels the window around the page
            return;
        }
        // For a top-level dialog, Qt's own handling turns Escape into reject() above.
        QDialog::keyPressEvent(event);
    }
};

// The dialog's resource library current for a scope (when it gives one), the
// handle in force before put back at its end.
class ResourceModuleScope {
public:
    // The old handle is saved in the initializer list, before the body can replace it. A null
    // function, or one that returns null, leaves the current handle in force.
    explicit ResourceModuleScope(HINSTANCE (*pfnModule)()) : m_hPrevious(AfxGetResourceHandle())
    {
        if (HINSTANCE hModule = pfnModule != nullptr ? pfnModule() : nullptr) {
            AfxSetResourceHandle(hModule);
            m_bSwapped = true;
        }
    }
    // A copy would put the old handle back a second time, possibly after other code had set a new
    // one.
    ResourceModuleScope(const ResourceModuleScope&) = delete;
    ResourceModuleScope& operator=(const ResourceModuleScope&) = delete;
    ~ResourceModuleScope()
    {
        if (m_bSwapped)
            AfxSetResourceHandle(m_hPrevious);
    }

private:
    HINSTANCE m_hPrevious;
    bool m_bSwapped = false;
};

} // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

// Only the function pointer is kept here; it is called afresh by each Create or DoModal.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd, HINSTANCE (*pfnModule)())
    : m_nIDTemplate(nIDTemplate),
      m_pParentWnd(pParentWnd),
      m_pfnResourceModule(pfnModule)
{}

CDialog::~CDialog()
{
    // The derived part of the object is already gone here, so virtual calls made during
    // DestroyWindow no longer reach its overrides.
    if (GetWidget())
        DestroyWindow();
}

BOOL CDialog::CreateFromTemplate(UINT nIDTemplate, CWnd* pParentWnd, BOOL bModal)
{
    // One object holds one window at a time: a second create fails and leaves the existing window
    // alone.
    if (GetWidget())
        return FALSE;
    const auto t = afxui::LoadDialogTemplate(nIDTemplate);
    return t ? BuildDialog(*t, nIDTemplate, pParentWnd, bModal) : FALSE;
}

BOOL CDialog::CreateFromMemory(LPCDLGTEMPLATE lpTemplate, CWnd* pParentWnd, BOOL bModal)
{
    if (GetWidget())
        return FALSE;
    const auto t = afxui::ParseMemoryTemplate(lpTemplate);
    // A template in memory has no resource ID, so 0 is passed and BuildDialog stores it in
    // m_nIDTemplate.
    return t ? BuildDialog(*t, 0, pParentWnd, bModal) : FALSE;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_pParentWnd = pParentWnd;
    if (!CreateFromMemory(lpDialogTemplate, pParentWnd, FALSE))
        return FALSE;
    if (QWidget* w = GetWidget(); w && (afxui::StyleOf(w) & WS_VISIBLE))
        w->show();
    return TRUE;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    // Only the pointer is kept, so the template must stay valid until DoModal has parsed it. With
    // null, DoModal goes back to m_nIDTemplate.
    m_lpDialogTemplate = lpDialogTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::BuildDialog(const afxui::DialogTemplate& tmpl, UINT nIDTemplate, CWnd* pParentWnd, BOOL bModal)
{
    const afxui::DialogTemplate* t = &tmpl;
    m_nIDTemplate = nIDTemplate;
    CWnd* parent = pParentWnd ? pParentWnd : AfxGetMainWnd();
    // The main window may be this very dialog, which must not become its own parent.
    QWidget* parentWidget = parent && parent != this ? parent->GetWidget() : nullptr;
    if (parentWidget)
        parentWidget = parentWidget->window();
    const bool child = (t->style & WS_CHILD) != 0;
    QWidget* widget = nullptr;
    // A modeless WS_CHILD template is embedded in the given parent itself, not in that parent's
    // top-level window. Run modally or without a parent, it still gets a dialog window.
    if (child && parentWidget && !bModal) {
        widget = new QWidget(pParentWnd ? pParentWnd->GetWidget() : parentWidget);
    } else {
        auto* dialog = new DialogWidget(parentWidget);
        dialog->setModal(false);
        dialog->setSizeGripEnabled((t->style & WS_THICKFRAME) != 0);
        widget = dialog;
    }
    widget->setWindowTitle(afxui::StripMnemonic(QString::fromUtf8(static_cast<LPCTSTR>(t->caption))));
    afxui::SetStyleOf(widget, t->style);
    afxui::SetExStyleOf(widget, t->exStyle);
    afxui::SetIdOf(widget, static_cast<int>(nIDTemplate));
    int baseX = 0;
    int baseY = 0;
    if (!afxui::BuildDialogControls(*t, widget, baseX, baseY)) {
        // Nothing else has taken charge of the widget before AttachWidget succeeds, so failures up
        // to there delete it by hand.
        delete widget;
        return FALSE;
    }
    // Packed as low word X, high word Y, for MapDialogRect: 8 and 16 give 0x00100008.
    m_baseUnits = MAKELONG(baseX, baseY);
    if (!child)
        widget->setFixedSize(widget->size());
    if (child)
        widget->move(afxui::DluToPixelsX(t->x, baseX), afxui::DluToPixelsY(t->y, baseY));
    if (!AttachWidget(widget, TRUE)) {
        delete widget;
        return FALSE;
    }
    if ((t->style & WS_THICKFRAME) && !child) {
        // setFixedSize above set both the minimum and the maximum, so both are opened again for a
        // resizable frame.
        widget->setMinimumSize(0, 0);
        widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (t->menuId) {
        auto* menu = new CMenu;
        if (menu->LoadMenu(t->menuId))
            SetMenu(menu);
        else
            delete menu;
    }
    if (!child && ((t->style & DS_CENTER) || (t->x == 0 && t->y == 0)))
        CenterWindow(parent && parent != this ? parent : nullptr);
    else if (!child && parentWidget)
        widget->move(
            parentWidget->mapToGlobal(QPoint(afxui::DluToPixelsX(t->x, baseX), afxui::DluToPixelsY(t->y, baseY))));
    CWndPrivate* p = GetPrivate();
    // Reset before WM_INITDIALOG, so that an EndDialog in the handler is not overwritten and a
    // reused object does not see its last result.
    p->modalEnded = false;
    p->modalResult = -1;
    // The init handler may destroy the window. The copied handle lets that be checked before
    // widget is touched again.
    const HWND self = m_hWnd;
    const BOOL focusDefault = static_cast<BOOL>(SendMessage(WM_INITDIALOG, 0, 0));
    if (!afxui::IsLive(self))
        return FALSE;
    if (focusDefault) {
        // The first control that takes the keyboard.
        for (QWidget* c : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Tests isHidden(), not isVisible(): the dialog is not shown yet, so isVisible() would
            // be false for every control.
            if (c->isEnabled() && !c->isHidden() && (c->focusPolicy() & Qt::TabFocus)) {
                c->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    const ResourceModuleScope resources(m_pfnResourceModule);
    m_pParentWnd = pParentWnd;
    if (!CreateFromTemplate(nIDTemplate, pParentWnd, FALSE))
        return FALSE;
    if (QWidget* w = GetWidget(); w && (afxui::StyleOf(w) & WS_VISIBLE))
        w->show();
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    // Lasts until DoModal returns, so handlers run by the modal loop also load from the dialog's
    // library.
    const ResourceModuleScope resources(m_pfnResourceModule);
    const BOOL created = m_lpDialogTemplate ? CreateFromMemory(m_lpDialogTemplate, m_pParentWnd, TRUE)
                                            : CreateFromTemplate(m_nIDTemplate, m_pParentWnd, TRUE);
    if (!created)
        return -1;
    QWidget* w = GetWidget();
    // If OnInitDialog already ended the dialog, the loop is skipped and this value is returned.
    // For example, a failed UpdateData(FALSE) calls EndDialog(-1), and DoModal returns -1 without
    // showing the window.
    int result = GetPrivate()->modalResult;
    if (w && !GetPrivate()->modalEnded) {
        w->setWindowModality(Qt::ApplicationModal);
        w->show();
        result = RunModalLoop(0);
    }
    if (GetWidget())
        DestroyWindow();
    // Whatever menu is attached at this point is deleted, so one set by a handler must come from
    // new and have no other owner.
    if (CMenu* menu = GetMenu()) {
        SetMenu(nullptr);
        delete menu;
    }
    return result;
}

void CDialog::EndDialog(int nResult)
{
    CWndPrivate* p = GetPrivate();
    if (p->modalLoop || !p->modalEnded) {
        if (p->modalLoop) {
            // The result travels through RunModalLoop to DoModal, which then destroys the window,
            // so no hiding is needed here.
            EndModalLoop(nResult);
            return;
        }
    }
    p->modalResult = nResult;
    p->modalEnded = true;
    // A modeless dialog (or one ended during OnInitDialog) is hidden.
    if (QWidget* w = GetWidget())
        w->hide();
}

BOOL CDialog::OnInitDialog()
{
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    // TRUE lets BuildDialog choose the first focus; an override that sets focus itself returns
    // FALSE.
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

void CDialog::OnOK()
{
    // When the data exchange fails, the dialog stays open for the user to correct the input.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnClose()
{
    // Takes the same route as Escape, so an IDCANCEL handler covers both.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

void CDialog::NextDlgCtrl() const
{
    if (QWidget* w = GetWidget())
        if (QWidget* f = w->focusWidget())
            if (QWidget* next = f->nextInFocusChain())
                next->setFocus(Qt::TabFocusReason);
}

void CDialog::PrevDlgCtrl() const
{
    if (QWidget* w = GetWidget())
        if (QWidget* f = w->focusWidget())
            if (QWidget* prev = f->previousInFocusChain())
                prev->setFocus(Qt::BacktabFocusReason);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl)
        pWndCtrl->SetFocus();
}

void CDialog::SetDefID(UINT nID)
{
    QWidget* w = GetWidget();
    if (!w)
        return;
    // Visits every push button, so the old default is cleared as well. An ID that matches none
    // leaves them all cleared.
    for (QPushButton* b : w->findChildren<QPushButton*>())
        b->setDefault(afxui::IdOf(b) == static_cast<int>(nID));
}

DWORD CDialog::GetDefID() const
{
    QWidget* w = GetWidget();
    if (!w)
        return 0;
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        // Button ID 1 gives 0x534B0001; a plain 0 means there is no default button.
        if (b->isDefault())
            return MAKELONG(afxui::IdOf(b), 0x534B); // DC_HASDEFID in the high word
    }
    return 0;
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    int baseX = LOWORD(m_baseUnits);
    int baseY = HIWORD(m_baseUnits);
    // If either unit is zero, the general base units replace both. The rectangle is then converted
    // in place, so lpRect must not be null.
    if (!baseX || !baseY) {
        const LONG units = GetDialogBaseUnits();
        baseX = LOWORD(units);
        baseY = HIWORD(units);
    }
    lpRect->left = afxui::DluToPixelsX(lpRect->left, baseX);
    lpRect->right = afxui::DluToPixelsX(lpRect->right, baseX);
    lpRect->top = afxui::DluToPixelsY(lpRect->top, baseY);
    lpRect->bottom = afxui::DluToPixelsY(lpRect->bottom, baseY);
}
