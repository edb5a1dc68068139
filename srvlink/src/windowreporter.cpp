// The window side's reporter, and its installation when the library loads.
#include <srvlink2/windowreporter.h>

#include <srvlink2/cnwindow.h>
#include <srvlink2/cwaitdialog.h>
#include <srvlink2/srvlink2.h>

#include "srvlinkres.h"

#include <afx/cwinapp.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <memory>

namespace srvlink2 {

int CWindowReporter::ShowMessage(const char* pszText, const char* pszCaption, UINT nType)
{
    if (pszCaption == nullptr)
        return AfxMessageBox(pszText, nType);
    CWnd* pMain = AfxGetMainWnd();
    return MessageBoxA(pMain ? pMain->GetSafeHwnd() : nullptr, pszText, pszCaption, nType);
}

void CWindowReporter::BeginWaitCursor()
{
    m_cursor.BeginWaitCursor();
}

void CWindowReporter::EndWaitCursor()
{
    m_cursor.EndWaitCursor();
}

CWaitIndication* CWindowReporter::CreateWait(CRZRelService* pOwner)
{
    return CWaitDialog::CreateFor(pOwner);
}

namespace {

// Most calls end at once: the window thread blocks this long before it
// serves events, and the busy window shows only after the longer time.
constexpr unsigned long kQuickCallMs = 100;
constexpr auto kBusyWindowAfter = std::chrono::milliseconds(500);
constexpr int kPollMs = 15;
// What the event loop's exec returns when the busy window is to show.
constexpr int kShowBusyWindow = 2;

// The busy window: what the program waits for, a turning bar and Cancel.
// Application-modal, so that no command of the program's windows starts
// while the call runs; Escape and closing it cancel as Cancel does.
QDialog* MakeBusyWindow(const char* pszPeer, const char* pszCaption, const char* pszText, bool& bCancelled)
{
    auto pWindow = std::make_unique<QDialog>(QApplication::activeWindow());
    pWindow->setObjectName("callWaitWindow");
    const CString strCaption = pszCaption != nullptr ? CString(pszCaption) : SrvlinkLoadString(IDS_CALL_WAIT_CAPTION);
    pWindow->setWindowTitle(QString::fromLocal8Bit(strCaption.GetString()));
    pWindow->setWindowModality(Qt::ApplicationModal);
    CString strText = pszText != nullptr ? CString(pszText) : CString();
    if (pszText == nullptr)
        strText.Format(SrvlinkLoadString(IDS_CALL_WAIT_TEXT), pszPeer != nullptr ? pszPeer : "");
    auto* pLayout = new QVBoxLayout(pWindow.get());
    pLayout->addWidget(new QLabel(QString::fromLocal8Bit(strText.GetString())));
    auto* pBar = new QProgressBar;
    pBar->setRange(0, 0);
    pLayout->addWidget(pBar);
    auto* pButtons = new QDialogButtonBox;
    QPushButton* pCancel = pButtons->addButton(
        QString::fromLocal8Bit(SrvlinkLoadString(IDS_CALL_WAIT_CANCEL).GetString()), QDialogButtonBox::RejectRole);
    pCancel->setDefault(true);
    pLayout->addWidget(pButtons);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, pWindow.get(), &QDialog::reject);
    QObject::connect(pWindow.get(), &QDialog::rejected, [&bCancelled] { bCancelled = true; });
    return pWindow.release();
}

} // namespace

CallWait CWindowReporter::WaitForCall(const std::function<bool(unsigned long)>& ended, unsigned long nLimitMs,
                                      const char* pszPeer, const char* pszCaption, const char* pszText)
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (pApp == nullptr || QThread::currentThread() != pApp->thread())
        return Reporter::WaitForCall(ended, nLimitMs, pszPeer, pszCaption, pszText);
    if (m_bWaitingForCall)
        return CallWait::Refused;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    if (ended(nLimitMs != 0 ? std::min(nLimitMs, kQuickCallMs) : kQuickCallMs))
        return CallWait::Ended;
    const bool bWithWindows = qobject_cast<QApplication*>(pApp) != nullptr;
    const Clock::time_point deadline =
        nLimitMs != 0 ? started + std::chrono::milliseconds(nLimitMs) : Clock::time_point::max();

    m_bWaitingForCall = true;
    bool bCancelled = false;
    // Held weakly: its parent, a window of the program, may go meanwhile
    // and take it along.
    QPointer<QDialog> pBusy;
    CallWait end = CallWait::TimedOut;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ended(0)) {
            end = CallWait::Ended;
            loop.exit(0);
        } else if (bCancelled) {
            end = CallWait::Cancelled;
            loop.exit(0);
        } else if (Clock::now() >= deadline) {
            end = CallWait::TimedOut;
            loop.exit(0);
        } else if (bWithWindows && pBusy == nullptr && Clock::now() - started >= kBusyWindowAfter) {
            loop.exit(kShowBusyWindow);
        }
    });
    poll.start();
    // Until the busy window shows, the person's input waits in the queue
    // (not lost); then it goes to the busy window, which blocks the rest.
    while (loop.exec(pBusy == nullptr ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents) ==
           kShowBusyWindow) {
        pBusy = MakeBusyWindow(pszPeer, pszCaption, pszText, bCancelled);
        pBusy->show();
    }
    poll.stop();
    delete pBusy.data();
    m_bWaitingForCall = false;
    return end;
}

bool CWindowReporter::IsWaitingForCall()
{
    return IsWindowThread() && m_bWaitingForCall;
}

bool CWindowReporter::IsWindowThread()
{
    // Without an application every thread may call the windows directly.
    QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void CWindowReporter::PostToWindowThread(std::function<void()> fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        if (fn)
            fn();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

bool CWindowReporter::IsWindow(HWND hWnd)
{
    return ::IsWindow(hWnd) != FALSE;
}

LRESULT CWindowReporter::SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(hWnd, message, wParam, lParam);
}

bool CWindowReporter::PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(hWnd, message, wParam, lParam) != FALSE;
}

bool CWindowReporter::PostOwnedMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, void (*deleter)(LPARAM))
{
    return ::PostOwnedMessage(hWnd, message, wParam, lParam, deleter) != FALSE;
}

HWND CWindowReporter::GetNoticeWindow()
{
    std::lock_guard<std::mutex> lock(m_noticeMutex);
    // Made on the windows' thread; from another thread before then there is
    // none. The window stays for the process: it must not go after the
    // application that runs it.
    QCoreApplication* app = QCoreApplication::instance();
    if (m_pNotice == nullptr && app != nullptr && QThread::currentThread() == app->thread()) {
        auto* window = new CNWindow;
        if (window->CreateNoticeWindow())
            m_pNotice = window;
        else
            delete window;
    }
    return m_pNotice != nullptr && ::IsWindow(m_pNotice->GetSafeHwnd()) ? m_pNotice->GetSafeHwnd() : nullptr;
}

namespace {

// Installed for as long as the library is loaded. The reporter itself is
// never destroyed: a worker thread may still be inside it when the library's
// statics go at exit.
class Installation {
public:
    Installation() : m_pReporter(new CWindowReporter) { SetReporter(m_pReporter); }
    ~Installation()
    {
        Reporter* current = SetReporter(nullptr);
        if (current != m_pReporter)
            SetReporter(current); // another one was put in place meanwhile
    }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

private:
    CWindowReporter* m_pReporter;
};

Installation g_installation;

} // namespace

} // namespace srvlink2
