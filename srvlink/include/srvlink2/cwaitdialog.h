// CWaitDialog: the small modeless dialog (a turning animation and a Stop
// button) whose own message loop keeps the user interface alive while a
// worker thread makes a long server call for its owner, the relationship
// instance service: the window side's wait indication. The window side's
// reporter creates it once per service (CreateFor) and the service runs each
// retrieval through Wait.
#pragma once

#include <srvlink2/cwaitindication.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/canimatectrl.h>
#include <afx/cdialog.h>

namespace srvlink2 {

class CRZRelService;

// Sent or posted to the wait dialog: closes it as OK does.
inline constexpr UINT WM_WAITDIALOG_CLOSE = WM_USER + 6000;

class SRVLINK2_EXPORT CWaitDialog : public CDialog, public CWaitIndication {
public:
    // The dialog has no parent window.
    explicit CWaitDialog(CRZRelService* pOwner);
    ~CWaitDialog() override;

    // A new dialog with its modeless window made from template 130 of
    // srvlink2's resource library; null when the window cannot be made. The
    // dialog deletes itself when its window is destroyed.
    static CWaitDialog* CreateFor(CRZRelService* pOwner);

    // The owner is the service, not a window.
    using CWaitIndication::GetOwner;
    using CWaitIndication::SetOwner;

    HWND GetWaitWindow() const override { return m_hWnd; }
    // Destroys the window (and with it the dialog).
    void Close() override;

    // Shows the dialog with its animation and handles messages one at a
    // time until the running flag is cleared (1, the dialog hidden) or the
    // quit message arrives (-1, posted again). dwFlags is not used.
    int RunModalLoop(DWORD dwFlags = 0) override;
    // TRUE while the running flag is set; otherwise hides the dialog.
    BOOL ContinueModal() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;
    // The dialog's own loop, while the worker runs.
    int WaitWhileRunning() override;
    // Wakes the loop with WM_KICKIDLE.
    void Wake() override;

    // Stop: gives up the owner's worker (its thread is neither stopped nor
    // waited for) and its relationship-services reference, has the server
    // session get a new one, ends the wait and closes as with OK.
    afx_msg void OnStop();
    afx_msg LRESULT OnOk(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CAnimateCtrl m_animation;
    HWND m_hWake = nullptr; // the window, kept for the workers' wake-up
};

} // namespace srvlink2
