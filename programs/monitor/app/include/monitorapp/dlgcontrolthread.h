// The operation-in-progress window: modeless, without buttons, shown while
// a collaboration's stop runs on its worker thread and hidden once the
// server has carried it out.
#pragma once

#include <monitorapp/monitorapp_export.h>

#include <afx/cdialog.h>

namespace monitor {

class CRZColObj;

class MONITORAPP_EXPORT DlgControlThread : public CDialog {
public:
    explicit DlgControlThread(CWnd* pParent);
    // Creates the window hidden.
    BOOL CreateHidden();
    // Shows the window for the collaboration's running operation (mode 1,
    // a stop; a shut down, mode 0, shows nothing) and watches it; hidden
    // again when the operation ended.
    void Attach(CRZColObj* pCollaboration, int nMode);
    int HasThread() const { return m_pCollaboration != nullptr ? 1 : 0; }
    int m_nMode = 1;

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void Detach();
    CRZColObj* m_pCollaboration = nullptr;
    UINT_PTR m_nTimer = 0;
};

} // namespace monitor
