// The window side's reporter, and its installation when the library loads.
#include <srvlink2/windowreporter.h>

#include <srvlink2/cnwindow.h>
#include <srvlink2/cwaitdialog.h>

#include <afx/cwinapp.h>
#include <afx/cwnd.h>
#include <afx/msgbox.h>

#include <QCoreApplication>
#include <QThread>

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
