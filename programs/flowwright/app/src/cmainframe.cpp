#include <flowwrightapp/cmainframe.h>

#include "flowwrightres.h"

#include <flowwrightapp/cflowwrightapp.h>

#include <flowwrightserver/cflowwrightregistry.h>
#include <flowwrightserver/cztserver.h>

#include <srvlink/qvobjtype.h>
#include <srvlink2/crzobj.h>
#include <utils/resourcedll.h>

#include <afx/ccmdui.h>
#include <afx/msgbox.h>

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <functional>
#include <iterator>
#include <memory>
#include <utility>

namespace flowwright {

namespace {

constexpr UINT kIndicators[] = {0, 59137, 59138, 59139};
constexpr UINT kShowNodePropertyMessage = 1034;
constexpr UINT kReleaseNodePropertyMessage = 1037;
// The framework's notice that the program became (low word non-zero) or
// stopped being the active application.
constexpr UINT kActivateTopLevel = 0x036E;
// The docking kit's extended styles of the output bar.
constexpr DWORD kOutputBarStyle = 0x8214;
constexpr DWORD kOutputBarExStyle = 0xF31;
constexpr DWORD kTemplateBarExStyle = 0xF10;
constexpr DWORD kContextHelpId = 60001;

// Ends a status message: when a menu opens (its prompt takes the line), or
// once its time is up while no wait cursor is shown.
class CStatusMessageEnd : public QObject {
public:
    explicit CStatusMessageEnd(std::function<void()> end) : m_end(std::move(end))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(CMainFrame::kStatusMessageMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QApplication::overrideCursor() != nullptr)
                m_timer.start();
            else
                End();
        });
        qApp->installEventFilter(this);
    }
    ~CStatusMessageEnd() override
    {
        if (qApp != nullptr)
            qApp->removeEventFilter(this);
    }
    // A message is up from Start to Stop.
    void Start()
    {
        m_bUp = true;
        m_timer.start();
    }
    void Stop()
    {
        m_bUp = false;
        m_timer.stop();
    }
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (m_bUp && pEvent->type() == QEvent::Show && qobject_cast<QMenu*>(pObject) != nullptr)
            QTimer::singleShot(0, this, [this] { End(); });
        return false;
    }

private:
    void End()
    {
        if (m_bUp && m_end)
            m_end();
    }

    std::function<void()> m_end;
    QTimer m_timer;
    bool m_bUp = false;
};

} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, SECWorkbook)

BEGIN_MESSAGE_MAP(CMainFrame, suite::CSuiteMainFrame<SECWorkbook>)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_COMMAND(ID_OUTPUT_BAR, OnToggleOutputBar)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_BAR, OnUpdateOutputBar)
    ON_COMMAND(ID_TEMPLATE_BAR, OnToggleTemplateBar)
    ON_UPDATE_COMMAND_UI(ID_TEMPLATE_BAR, OnUpdateTemplateBar)
    ON_MESSAGE(kShowNodePropertyMessage, OnShowNodePropertyMessage)
    ON_MESSAGE(kReleaseNodePropertyMessage, OnReleaseNodePropertyMessage)
    ON_MESSAGE(kActivateTopLevel, OnActivateTopLevel)
    ON_WM_SHOWWINDOW()
    ON_WM_SIZE()
    ON_COMMAND(CCtrlBarTemplateTree::kCmdDiagramProperties, OnDiagramProperties)
    ON_COMMAND_EX(kToolBarCommands[0].nCommand, OnToggleToolBar)
    ON_COMMAND_EX(kToolBarCommands[1].nCommand, OnToggleToolBar)
    ON_COMMAND_EX(kToolBarCommands[2].nCommand, OnToggleToolBar)
    ON_COMMAND_EX(kToolBarCommands[3].nCommand, OnToggleToolBar)
    ON_COMMAND_EX(kToolBarCommands[4].nCommand, OnToggleToolBar)
    ON_UPDATE_COMMAND_UI(kToolBarCommands[0].nCommand, OnUpdateToolBar)
    ON_UPDATE_COMMAND_UI(kToolBarCommands[1].nCommand, OnUpdateToolBar)
    ON_UPDATE_COMMAND_UI(kToolBarCommands[2].nCommand, OnUpdateToolBar)
    ON_UPDATE_COMMAND_UI(kToolBarCommands[3].nCommand, OnUpdateToolBar)
    ON_UPDATE_COMMAND_UI(kToolBarCommands[4].nCommand, OnUpdateToolBar)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame()
{
    DestroyDialogs();
    DestroyToolBars();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The caption is only ever SetFrameCaption's.
    cs.style &= ~FWS_ADDTOTITLE;
    return SECWorkbook::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (SECWorkbook::OnCreate(lpCreateStruct) == -1 || !CreateToolBars())
        return -1;
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId) ||
        !m_statusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    SetStatusText(CString());
    if (!CreateDialogs())
        return -1;
    EnableDocking(CBRS_ALIGN_ANY);
    if (!m_templateBar.Create(this, DllLoadString(IDS_TREE_BAR_TITLE),
                              WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC,
                              kTemplateBarExStyle, kTemplateBarId))
        return -1;
    m_templateBar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    DockControlBarEx(&m_templateBar, AFX_IDW_DOCKBAR_LEFT, 0, 0, 1.0f, 220);
    if (!m_output.Create(this, DllLoadString(IDS_OUTPUT_BAR_TITLE),
                         WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | kOutputBarStyle, kOutputBarExStyle, kOutputBarId))
        return -1;
    m_output.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBarEx(&m_output, AFX_IDW_DOCKBAR_BOTTOM, 0, 0, 0.75f, 130);
    SetWorkbookMode(CFlowwrightRegistry().GetWorkBookMDI() ? TRUE : FALSE);
    m_nIDHelp = kContextHelpId;
    return 0;
}

void CMainFrame::OnDestroy()
{
    if (QMainWindow* pWindow = GetMainWindow()) {
        const QRect normal = pWindow->normalGeometry();
        CFlowwrightRegistry().SetMainFrameGeometry(IsZoomed() != FALSE, normal.left(), normal.top(),
                                                   normal.left() + normal.width(), normal.top() + normal.height());
    }
    SaveBarState(CFlowwrightRegistry::kProfile);
    // The dialogs go while the frame they belong to still stands.
    DestroyDialogs();
    SECWorkbook::OnDestroy();
}

void CMainFrame::OnClose()
{
    CFlowwrightApp* pApp = CFlowwrightApp::GetApp();
    if (pApp != nullptr && !pApp->CloseTemplate(true))
        return;
    BOOL bMaximized = FALSE;
    if (MDIGetActive(&bMaximized) != nullptr)
        CFlowwrightRegistry().SetChildFrameMaximized(bMaximized != FALSE);
    SECWorkbook::OnClose();
}

void CMainFrame::ShowOutputBar(bool bShow)
{
    if (m_output.GetSafeHwnd() == nullptr || (m_output.IsWindowVisible() != FALSE) == bShow)
        return;
    ShowControlBar(&m_output, bShow ? TRUE : FALSE, FALSE);
}

bool CMainFrame::IsChildFrameActive()
{
    return MDIGetActive() != nullptr;
}

void CMainFrame::SetStatusText(const CString& strText)
{
    if (m_statusBar.GetSafeHwnd() == nullptr)
        return;
    m_statusBar.SetPaneText(0, strText.IsEmpty() ? DllLoadString(IDS_IDLE) : strText);
    if (m_pStatusMessageEnd == nullptr)
        m_pStatusMessageEnd = std::make_unique<CStatusMessageEnd>([this] { SetStatusText(CString()); });
    auto* pEnd = static_cast<CStatusMessageEnd*>(m_pStatusMessageEnd.get());
    if (strText.IsEmpty())
        pEnd->Stop();
    else
        pEnd->Start();
}

CString CMainFrame::GetStatusText()
{
    return m_statusBar.GetSafeHwnd() != nullptr ? m_statusBar.GetPaneText(0) : CString();
}

void CMainFrame::SetFrameCaption(const CString& strTemplate, const CString& strProject, const CString& strLocation)
{
    CString strCaption = DllLoadString(IDS_APP_TITLE);
    if (!strTemplate.IsEmpty()) {
        // The names are inserted, never used as a format.
        if (!strLocation.IsEmpty())
            strCaption += " - " + strTemplate + "(" + strLocation + ") : " + strProject;
        else
            strCaption += " - " + strTemplate + " : " + strProject;
    }
    SetWindowText(strCaption);
}

void CMainFrame::OnToggleOutputBar()
{
    ShowControlBar(&m_output, m_output.IsWindowVisible() ? FALSE : TRUE, TRUE);
}

void CMainFrame::OnUpdateOutputBar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_output.GetSafeHwnd() != nullptr && m_output.IsWindowVisible() ? 1 : 0);
}

void CMainFrame::OnToggleTemplateBar()
{
    ShowControlBar(&m_templateBar, m_templateBar.IsWindowVisible() ? FALSE : TRUE, TRUE);
}

void CMainFrame::OnUpdateTemplateBar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_templateBar.GetSafeHwnd() != nullptr && m_templateBar.IsWindowVisible() ? 1 : 0);
}

LRESULT CMainFrame::OnDataObjectNotice(suite::DataNotice eNotice, int nKind, srvlink2::CRZObj* pObject)
{
    CFlowwrightApp* pApp = CFlowwrightApp::GetApp();
    if (eNotice != suite::DataNotice::Deleted || pApp == nullptr || pObject == nullptr)
        return 0;
    if (nKind == QVOBJ_BUSINESS_OBJECT) {
        pApp->GetServer()->DeleteBO(pObject);
    } else if (nKind == QVOBJ_COLLAB_TEMPLATE) {
        CString strName;
        if (pApp->GetServer()->DeleteTemplateObject(pObject, strName))
            pApp->OnTemplateDeleted(strName);
    }
    return 0;
}

LRESULT CMainFrame::OnDataConnectionLost()
{
    CFlowwrightApp* pApp = CFlowwrightApp::GetApp();
    const CString strProject = pApp != nullptr ? pApp->GetServer()->GetCurrentProjectName() : CString();
    CString strText;
    strText.Format(DllLoadString(IDS_CONNECTION_LOST), static_cast<const char*>(strProject));
    AfxMessageBox(strText, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}

} // namespace flowwright
