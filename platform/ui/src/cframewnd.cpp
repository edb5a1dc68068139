/*
 * Puts the MFC frame window on top of a Qt main window, with its title, menu, accelerators, bars,
 * command routing and closing. LoadFrame calls Create, which builds the Qt widget and sends
 * WM_CREATE; OnCreate then leads through OnCreateClient to CreateView, which makes the view the
 * central widget. The active view, picked by InitialUpdateFrame if none is set, decides which
 * document is named in the title and who sees a command first. Destruction ends in PostNcDestroy,
 * which deletes the object, so a frame must come from new and not be touched afterwards.
 */
#include <afx/cframewnd.h>

#include <afx/afxres.h>
#include <afx/ccmdui.h>
#include <afx/ccontrolbar.h>
#include <afx/cdocument.h>
#include <afx/cmdiframewnd.h>
#include <afx/cmenu.h>
#include <afx/cview.h>
#include <afx/cwinapp.h>

#include "cwnd_p.h"
#include "wndhandle_p.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QShortcutEvent>
#include <QStatusBar>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopupMessage)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(0, 0, 0, 0);

namespace {

// The frame's Qt window; the client area is the central widget.
class FrameWidget : public QMainWindow {
public:
    explicit FrameWidget(QWidget* parent) : QMainWindow(parent) {}
};

// A menu bar's access keys come first in its window: Alt and the key of a
// menu's title opens that menu even where a label, button or box of a page
// in the window has the same key (Qt would hand the key to each in turn).
class MenuKeysFirst : public QObject {
public:
    using QObject::QObject;
    // Installed on the application, this sees the events of all its objects, so the cheap tests
    // come first. A menu bar is left out because it handles its own shortcut events. Returning
    // true eats the event, and the control it was meant for never gets it.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::Shortcut || !pObject->isWidgetType() || qobject_cast<QMenuBar*>(pObject))
            return false;
        auto* frame = dynamic_cast<FrameWidget*>(static_cast<QWidget*>(pObject)->window());
        auto* bar = frame ? qobject_cast<QMenuBar*>(frame->menuWidget()) : nullptr;
        if (!bar || !bar->isVisible())
            return false;
        const QKeySequence key = static_cast<QShortcutEvent*>(pEvent)->key();
        // With a title "&File" the mnemonic is Alt+F, so an Alt+F sent to a button "&Find" opens
        // the File menu instead. Hidden or disabled titles and titles without a menu are passed
        // over, and the control then keeps its key.
        for (QAction* action : bar->actions()) {
            if (action->isVisible() && action->isEnabled() && action->menu() &&
                QKeySequence::mnemonic(action->text()) == key) {
                bar->setActiveAction(action);
                return true;
            }
        }
        return false;
    }
};

// Installed once for the application (again for a later one).
void PutMenuKeysFirst()
{
    // The application owns the filter and deletes it at its own end. QPointer turns null by itself
    // at that moment, which is what lets a later application get a new filter.
    static QPointer<MenuKeysFirst> s_filter;
    if (!s_filter && qApp) {
        s_filter = new MenuKeysFirst(qApp);
        qApp->installEventFilter(s_filter);
    }
}

CString ResourceString(UINT nID)
{
    CString s;
    AfxLoadString(nID, s);
    return s;
}

} // namespace

CFrameWnd::CFrameWnd() = default;

// The frame owns the menu that is set on it, so such a menu must come from new. It is taken off
// the window first, so that the window does not refer to it while it is deleted.
CFrameWnd::~CFrameWnd()
{
    if (CMenu* menu = GetMenu()) {
        SetMenu(nullptr);
        delete menu;
    }
}

QMainWindow* CFrameWnd::GetMainWindow() const
{
    return qobject_cast<QMainWindow*>(GetWidget());
}

QWidget* CFrameWnd::CreateFrameWidget(CWnd* pParentWnd)
{
    QWidget* parent = pParentWnd ? pParentWnd->GetWidget() : nullptr;
    auto* frame = new FrameWidget(parent);
    if (parent)
        frame->setWindowFlags(Qt::Window);
    return frame;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&)
{
    return TRUE;
}

// PreCreateWindow runs before there is a widget; style, position and size are read back from cs
// after it, so an override can change them. The widget is attached before WM_CREATE is sent, since
// its handlers need the window to make children in. A frame that already has a widget is refused.
BOOL CFrameWnd::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, LPCTSTR,
                       DWORD dwExStyle, CCreateContext* pContext)
{
    if (GetWidget())
        return FALSE;
    CREATESTRUCT cs{};
    cs.lpCreateParams = pContext;
    cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = static_cast<LONG>(dwStyle);
    cs.dwExStyle = dwExStyle;
    cs.lpszName = lpszWindowName;
    if (!PreCreateWindow(cs))
        return FALSE;
    QWidget* widget = CreateFrameWidget(pParentWnd);
    if (!widget)
        return FALSE;
    PutMenuKeysFirst();
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    widget->setWindowTitle(QString::fromUtf8(static_cast<LPCTSTR>(m_strTitle)));
    afxui::SetStyleOf(widget, static_cast<DWORD>(cs.style));
    if (auto* sub = qobject_cast<QMdiSubWindow*>(widget->parentWidget())) {
        // An MDI child's size is its sub-window's; the area places it. One
        // made without a size takes three quarters of the area's width and
        // height, as the desktop gives a new MDI child.
        const QSize room = sub->mdiArea() ? sub->mdiArea()->viewport()->size() : QSize();
        if (cs.cx > 0 && cs.cy > 0)
            sub->resize(cs.cx, cs.cy);
        else if (room.width() > 0 && room.height() > 0)
            sub->resize(room.width() * 3 / 4, room.height() * 3 / 4);
    } else if (cs.cx > 0 && cs.cy > 0) {
        widget->setGeometry(cs.x, cs.y, cs.cx, cs.cy);
    } else {
        // rectDefault has width and height 0, so a top-level frame made by LoadFrame gets this
        // size unless PreCreateWindow sets another.
        widget->resize(800, 600);
    }
    AttachWidget(widget, TRUE);
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        // Destroying can reach PostNcDestroy, which deletes this object, so no member may be used
        // after this call.
        DestroyWindow();
        return FALSE;
    }
    return GetWidget() != nullptr;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    m_nIDHelp = nIDResource;
    CString title = ResourceString(nIDResource);
    // The string of the frame's id can hold several parts split by newlines, and only the first is
    // the title: "Editor", newline, "Text" gives "Editor".
    if (const int nl = title.Find('\n'); nl >= 0)
        title = title.Left(nl);
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext))
        return FALSE;
    // The ICON of the frame's id is its window's icon; the first frame's is
    // also the program's, which its other windows and dialogs show.
    const QIcon icon = afxui::IconOf(reinterpret_cast<HICON>(static_cast<UINT_PTR>(nIDResource)));
    if (!icon.isNull()) {
        if (QWidget* widget = GetWidget())
            widget->window()->setWindowIcon(icon);
        if (QApplication::windowIcon().isNull())
            QApplication::setWindowIcon(icon);
    }
    auto* menu = new CMenu;
    if (menu->LoadMenu(nIDResource))
        SetMenu(menu);
    else
        delete menu;
    m_hAccelTable = LoadAccelerators(nullptr, nIDResource);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    auto* context = static_cast<CCreateContext*>(lpcs ? lpcs->lpCreateParams : nullptr);
    return OnCreateClient(lpcs, context) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    QMainWindow* main = GetMainWindow();
    QWidget* central = main ? main->centralWidget() : nullptr;
    // An empty central widget holds the place while the view is being made. The later
    // setCentralWidget call puts the view there, and QMainWindow deletes the widget it replaces.
    if (main && !central) {
        central = new QWidget(main);
        main->setCentralWidget(central);
    }
    // The view fills the client area (CRect(0,0,0,0) is resized by RecalcLayout).
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, nID, pContext)) {
        return nullptr; // the view deleted itself in PostNcDestroy
    }
    if (main && view->GetWidget()) {
        main->setCentralWidget(view->GetWidget());
    }
    return view;
}

CView* CFrameWnd::GetActiveView() const
{
    return m_pViewActive;
}

// Setting the view that is already active notifies nobody. The member changes before the calls, so
// handlers of both views find the new one through GetActiveView; the old view is told first. Null
// leaves the frame without an active view.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    if (old == pViewNew)
        return;
    m_pViewActive = pViewNew;
    if (bNotify) {
        if (old)
            old->OnActivateView(FALSE, pViewNew, old);
        if (pViewNew)
            pViewNew->OnActivateView(TRUE, pViewNew, old);
    }
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

// The order matters: the active view is chosen without notice, WM_INITIALUPDATE goes out, and only
// then is the frame shown and the view told that it is active. An earlier notice would reach a
// view that has not had its initial update. With bMakeVisible false no OnActivateView is sent from
// here.
void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* view = GetActiveView();
    if (!view && GetWidget()) {
        // The first view of the frame becomes active.
        for (QWidget* w : GetWidget()->findChildren<QWidget*>()) {
            if (CWnd* wnd = CWnd::FromHandlePermanent(afxui::HandleOf(w)); wnd && wnd->IsKindOf(RUNTIME_CLASS(CView))) {
                view = static_cast<CView*>(wnd);
                break;
            }
        }
        if (view)
            SetActiveView(view, FALSE);
    }
    SendInitialUpdate();
    if (bMakeVisible) {
        ActivateFrame();
        if (view)
            view->OnActivateView(TRUE, view, view);
    }
    if (pDoc)
        OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::SendInitialUpdate()
{
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
}

// Frame title "Editor" and document "a.txt" give "Editor - a.txt", or "a.txt - Editor" with
// FWS_PREFIXTITLE; an empty frame title gives "a.txt" alone. m_strTitle itself is not changed, so
// repeated calls do not pile up names.
void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CString title = m_strTitle;
    CDocument* doc = GetActiveDocument();
    if (bAddToTitle && doc && (GetStyle() & FWS_ADDTOTITLE)) {
        title = doc->GetTitle();
        if (!m_strTitle.IsEmpty()) {
            title = m_strTitle + " - " + doc->GetTitle();
            if (GetStyle() & FWS_PREFIXTITLE)
                title = doc->GetTitle() + " - " + m_strTitle;
        }
    }
    if (QWidget* w = GetWidget())
        w->setWindowTitle(QString::fromUtf8(static_cast<LPCTSTR>(title)));
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (QWidget* w = GetWidget()) {
        if (nCmdShow == -1 || nCmdShow == SW_SHOW || nCmdShow == SW_SHOWNORMAL)
            w->show();
        else
            ShowWindow(nCmdShow);
        w->raise();
        w->activateWindow();
    }
}

// Only stores the text; the window shows it at the next OnUpdateFrameTitle.
void CFrameWnd::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : "";
}

CString CFrameWnd::GetTitle() const
{
    return m_strTitle;
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (QWidget* w = GetWidget())
        w->updateGeometry();
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    QMainWindow* main = GetMainWindow();
    if (!main)
        return;
    main->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    (void)dwDockStyle;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    if (pBar)
        pBar->DockInFrame(this, nDockBarID);
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD)
{
    if (pBar)
        pBar->Float(point);
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (pBar)
        pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    CWnd* item = GetDlgItem(static_cast<int>(nID));
    return item && item->IsKindOf(RUNTIME_CLASS(CControlBar)) ? static_cast<CControlBar*>(item) : nullptr;
}

// Qt's statusBar() makes a status bar if the window has none. The message has no timeout, so it
// stays until it is replaced or cleared.
void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    if (QMainWindow* main = GetMainWindow())
        main->statusBar()->showMessage(QString::fromUtf8(lpszText ? lpszText : ""));
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SetMessageText(ResourceString(nID));
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view (and through it its document) first, then the frame, then the application.
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return FALSE;
}

// Only key presses are looked up, and WM_SYSKEYDOWN covers keys pressed together with Alt. TRUE
// means that the key has become a command and must not be dispatched as well.
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_hAccelTable && pMsg && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN))
        return TranslateAccelerator(m_hWnd, reinterpret_cast<HACCEL>(m_hAccelTable), pMsg);
    return FALSE;
}

void CFrameWnd::UpdateMenuItems(CMenu* pMenu)
{
    if (!pMenu)
        return;
    struct MenuCmdUI : CCmdUI {
        QAction* action = nullptr;
        void Enable(BOOL bOn) override
        {
            action->setEnabled(bOn != FALSE);
            m_bEnableChanged = TRUE;
        }
        void SetCheck(int nCheck) override
        {
            // QAction ignores setChecked while it is not checkable, so this has to come first.
            action->setCheckable(true);
            action->setChecked(nCheck != 0);
        }
        void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
        void SetText(LPCTSTR lpszText) override { action->setText(QString::fromUtf8(lpszText ? lpszText : "")); }
    };
    const int count = pMenu->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const UINT id = pMenu->GetMenuItemID(i);
        // A separator has the id 0 and a submenu -1, and neither is a command to update. The items
        // of a submenu get their turn when it opens itself.
        if (id == 0 || id == static_cast<UINT>(-1))
            continue;
        MenuCmdUI state;
        state.action = pMenu->FindAction(static_cast<UINT>(i), MF_BYPOSITION);
        state.m_nID = id;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nIndexMax = static_cast<UINT>(count);
        state.m_pMenu = pMenu;
        // In MFC the second argument disables an item that has no handler. It is off for ids from
        // 0xF000 up: 0xEFFF can be greyed that way, 0xF000 cannot.
        state.DoUpdate(this, m_bAutoMenuEnable && id < 0xF000);
    }
}

LRESULT CFrameWnd::OnInitMenuPopupMessage(WPARAM wParam, LPARAM)
{
    UpdateMenuItems(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)));
    return 0;
}

void CFrameWnd::OnClose()
{
    // The documents shown only here are asked to save first.
    if (CDocument* doc = GetActiveDocument(); doc && !doc->CanCloseFrame(this))
        return;
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        // Closing the documents can destroy this frame and delete it: what
        // is looked at afterwards is the handle, never the object.
        const HWND hWnd = m_hWnd;
        app->CloseAllDocuments(FALSE);
        // A valid handle alone proves too little, since it could belong to another window by now;
        // the map must still lead to this object. The pointer is only compared here, which works
        // even if the object is gone.
        if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this)
            return;
    }
    DestroyWindow();
}

// m_pMainWnd still points to this frame here, and PostNcDestroy clears it later. If it were
// cleared sooner, the test would fail and the message loop would not be told to quit.
void CFrameWnd::OnDestroy()
{
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        PostQuitMessage(0);
    Default();
}

// The application's pointer is cleared before the delete, so that it does not point to a freed
// frame.
void CFrameWnd::PostNcDestroy()
{
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this)
        app->m_pMainWnd = nullptr;
    delete this;
}
