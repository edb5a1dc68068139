// The status window a long operation on the user-interface thread shows: a
// title, a message line, optionally a progress bar with its percentage and a
// Cancel button, and an animation.
#pragma once

#include <qvcommon2/qvcommon2_export.h>

#include <afx/cwnd.h>

#include <memory>

class CDlgStatus;

class QVCOMMON2_EXPORT CStatusWindow {
public:
    // Creates and shows the window; when it cannot be created a message says
    // so and every later call does nothing.
    explicit CStatusWindow(CWnd* pParent = nullptr, bool bShowCancel = false, bool bShowProgress = false);
    // A copy shares the window; the last handle to go destroys it.
    virtual ~CStatusWindow();
    CStatusWindow(const CStatusWindow&) = default;
    CStatusWindow& operator=(const CStatusWindow&) = default;

    // printf-style; at most 1023 characters, cut beyond.
    void SetTitle(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void SetMsg(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    // Rounds to a whole percent, shown from 1 to 100.
    void SetProgressBar(float fPercent);
    bool GetCanceled() const;
    void SetCanceled(bool bCanceled);
    // Handles the messages waiting; false without a window or when the
    // program's quit message arrived (it is posted again for the program's loop).
    bool ProcessWindowMessages();

    CDlgStatus* GetDialog() const { return m_pDlg; }

protected:
    CDlgStatus* m_pDlg = nullptr;

private:
    std::shared_ptr<CDlgStatus> m_spOwner;
};
