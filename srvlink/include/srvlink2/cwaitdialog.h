// CWaitDialog: the small modeless dialog (a turning animation and a Stop
// button) whose own message loop keeps the user interface alive while a
// worker thread makes a long server call for its owner, the relationship
// instance service. The owner creates it once (CreateFor) and runs each
// retrieval through Wait.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <afx/canimatectrl.h>
#include <afx/cdialog.h>

#include <atomic>
#include <functional>
#include <memory>

namespace srvlink2 {

class CRZRelService;

// Sent or posted to the wait dialog: closes it as OK does.
inline constexpr UINT WM_WAITDIALOG_CLOSE = WM_USER + 6000;

// The worker's end of one wait. A worker that Stop gave up, or whose wait a
// newer one replaced, must not put its late result into the owner: Finish
// tells it so.
class SRVLINK2_EXPORT CWaitTicket {
public:
    CWaitTicket() = default;

    // When this wait is still the dialog's current one: runs deliver (which
    // puts the result into the owner; it must not wait for the user-interface
    // thread), clears the running flag and wakes the dialog's loop with
    // WM_KICKIDLE. Otherwise runs nothing and leaves the flag alone: the
    // result is dropped. Only the first call acts. TRUE when deliver ran.
    bool Finish(const std::function<void()>& deliver = {});

private:
    friend class CWaitDialog;
    struct State;
    CWaitTicket(std::shared_ptr<State> state, unsigned long generation);

    std::shared_ptr<State> m_state;
    unsigned long m_generation = 0;
    bool m_finished = false;
};

class SRVLINK2_EXPORT CWaitDialog : public CDialog {
public:
    // The dialog has no parent window.
    explicit CWaitDialog(CRZRelService* pOwner);
    ~CWaitDialog() override;

    // A new dialog with its modeless window made from template 130 of
    // srvlink2's resource library; null when the window cannot be made. The
    // dialog deletes itself when its window is destroyed.
    static CWaitDialog* CreateFor(CRZRelService* pOwner);

    CRZRelService* GetOwner() const { return m_pOwner; }
    void SetOwner(CRZRelService* pOwner) { m_pOwner = pOwner; }
    bool IsRunning() const { return m_bRunning.load(); }
    void SetRunning(bool bRunning) { m_bRunning.store(bRunning); }

    // Starts a wait: sets the running flag and makes every earlier wait's
    // ticket stale.
    CWaitTicket BeginWait();

    // One retrieval of pOwner: runs work on a new worker thread kept as the
    // owner's worker and, when it has not finished after 50 ms, shows the
    // dialog and runs its loop. work ends the wait through its ticket; when it
    // returns or throws without doing so, the wait ends without a result.
    // Returns 1 when the work finished or the user stopped it, -1 when the
    // quit message arrived (posted again for the loop outside; the worker is
    // given up as by Stop).
    int Wait(CRZRelService* pOwner, std::function<void(CWaitTicket&)> work);

    // Shows the dialog with its animation and handles messages one at a
    // time until the running flag is cleared (1, the dialog hidden) or the
    // quit message arrives (-1, posted again). dwFlags is not used.
    int RunModalLoop(DWORD dwFlags = 0) override;
    // TRUE while the running flag is set; otherwise hides the dialog.
    BOOL ContinueModal() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void PostNcDestroy() override;

    // Stop: gives up the owner's worker (its thread is neither stopped nor
    // waited for) and its relationship-services reference, has the server
    // session get a new one, ends the wait and closes as with OK.
    afx_msg void OnStop();
    afx_msg LRESULT OnOk(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Makes the running wait's ticket stale (Stop, or a quit while waiting).
    void GiveUpWait();

    CRZRelService* m_pOwner;
    std::atomic<bool> m_bRunning{true};
    CAnimateCtrl m_animation;
    std::shared_ptr<CWaitTicket::State> m_state;
};

} // namespace srvlink2
