// The status window of long operations.
#include <qvcommon2/dlgstatus.h>
#include <qvcommon2/qvcommon2.h>
#include <qvcommon2/statuswindow.h>

#include "qvcommon2res.h"

#include <afx/msgbox.h>
#include <afx/winmsg.h>

#include <cstdarg>
#include <cstdio>

BEGIN_MESSAGE_MAP(CDlgStatus, CDialog)
    ON_BN_CLICKED(IDC_STATUS_CANCEL, OnButtonCancel)
END_MESSAGE_MAP()

void CDlgStatus::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STATUS_PERCENT, m_staticPercent);
    DDX_Control(pDX, IDC_STATUS_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_STATUS_CANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_STATUS_ANIMATION, m_animate);
    DDX_Control(pDX, IDC_STATUS_MSG, m_staticMsg);
}

BOOL CDlgStatus::OnInitDialog()
{
    // The base call runs the data exchange that attaches the member controls to their windows; the
    // animation and progress calls below need that done.
    CDialog::OnInitDialog();
    m_animate.Open(IDR_STATUS_ANIMATION);
    // Plays from the first frame to the last and repeats without end.
    m_animate.Play(0, 0xFFFF, static_cast<UINT>(-1));
    m_progress.SetRange(0, 100);
    return TRUE;
}

// Does not call the base class, which would end the dialog. The flag is recorded, the window stays
// up, and the operation decides when to stop.
void CDlgStatus::OnCancel()
{
    m_bCanceled = true;
}

void CDlgStatus::OnButtonCancel()
{
    m_bCanceled = true;
}

namespace {

constexpr int kTextSize = 1024;

// Text longer than 1023 characters is cut, since the buffer also holds the terminator. The caller
// keeps the va_start and va_end around this call.
CString FormatText(const char* pszFormat, va_list args)
{
    char text[kTextSize];
    std::vsnprintf(text, sizeof text, pszFormat, args);
    return CString(text);
}

} // namespace

CStatusWindow::CStatusWindow(CWnd* pParent, bool bShowCancel, bool bShowProgress)
{
    CQvResourceSpan span;
    // Cancel and progress share one template, so asking for either selects it and the part not
    // wanted is hidden further down.
    const UINT nTemplate = (bShowCancel || bShowProgress) ? IDD_STATUS_PROGRESS : IDD_STATUS;
    auto* pDlg = new CDlgStatus;
    if (!pDlg->Create(nTemplate, pParent)) {
        delete pDlg;
        AfxMessageBox(QvLoadString(IDS_STATUS_CREATE_FAILED), MB_OK);
        // Returning before m_pDlg is assigned leaves the object without a dialog; the other
        // methods test that pointer and then do nothing or return false.
        return;
    }
    m_pDlg = pDlg;
    // The deleter closes the window before freeing the object, as a CDialog does not delete itself
    // when its window goes.
    m_spOwner.reset(pDlg, [](CDlgStatus* p) {
        CQvResourceSpan destroySpan;
        p->DestroyWindow();
        delete p;
    });
    m_pDlg->SetWindowText(QvLoadString(IDS_STATUS_TITLE));
    m_pDlg->CenterWindow(pParent);
    m_pDlg->m_btnCancel.ShowWindow(bShowCancel ? SW_SHOW : SW_HIDE);
    m_pDlg->m_progress.ShowWindow(bShowProgress ? SW_SHOW : SW_HIDE);
    m_pDlg->m_staticPercent.ShowWindow(bShowProgress ? SW_SHOW : SW_HIDE);
    m_pDlg->ShowWindow(SW_SHOWNORMAL);
    m_pDlg->UpdateWindow();
}

CStatusWindow::~CStatusWindow() = default;

void CStatusWindow::SetTitle(const char* pszFormat, ...)
{
    if (m_pDlg == nullptr)
        return;
    CQvResourceSpan span;
    va_list args;
    va_start(args, pszFormat);
    const CString text = FormatText(pszFormat, args);
    va_end(args);
    m_pDlg->SetWindowText(text);
}

void CStatusWindow::SetMsg(const char* pszFormat, ...)
{
    if (m_pDlg == nullptr)
        return;
    CQvResourceSpan span;
    va_list args;
    va_start(args, pszFormat);
    const CString text = FormatText(pszFormat, args);
    va_end(args);
    m_pDlg->m_staticMsg.SetWindowText(text);
}

void CStatusWindow::SetProgressBar(float fPercent)
{
    if (m_pDlg == nullptr)
        return;
    CQvResourceSpan span;
    // Nearest whole percent, kept within 1 to 100 (also for NaN and huge values).
    const float rounded = fPercent + 0.5f;
    // Starting at 1 covers small values and NaN, which fails both comparisons. 42.4 becomes 42.9
    // and shows 42, 42.5 becomes 43.0 and shows 43, and 99.5 shows 100. The cast is reached just
    // for values from 1 up to 100, so it cannot overflow.
    int n = 1;
    if (rounded >= 100.0f)
        n = 100;
    else if (rounded >= 1.0f)
        n = static_cast<int>(rounded);
    m_pDlg->m_progress.SetPos(n);
    CString text;
    text.Format("%d%%", n);
    m_pDlg->m_staticPercent.SetWindowText(text);
}

bool CStatusWindow::GetCanceled() const
{
    return m_pDlg != nullptr && m_pDlg->m_bCanceled;
}

// Passing false lets a caller forget an earlier cancel and carry on with the same window.
void CStatusWindow::SetCanceled(bool bCanceled)
{
    if (m_pDlg != nullptr)
        m_pDlg->m_bCanceled = bCanceled;
}

// Lets the window repaint and take clicks during a long operation, which should call this between
// steps. False means no dialog or a program that is quitting; a cancel still returns true and is
// read through GetCanceled.
bool CStatusWindow::ProcessWindowMessages()
{
    if (m_pDlg == nullptr)
        return false;
    // A message of our own makes the pump return once what is queued is handled.
    ::PostMessage(m_pDlg->GetSafeHwnd(), WM_KICKIDLE, 0, 0);
    MSG msg{};
    if (!AfxPumpMessage(&msg)) {
        // The quit belongs to the program's loop: hand it on.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
    }
    return true;
}
