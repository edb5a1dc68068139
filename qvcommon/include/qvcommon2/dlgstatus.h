// The dialog behind CStatusWindow (templates 191 and 2006).
#pragma once

#include <qvcommon2/qvcommon2_export.h>

#include <afx/canimatectrl.h>
#include <afx/cbutton.h>
#include <afx/cdataexchange.h>
#include <afx/cdialog.h>
#include <afx/cprogressctrl.h>
#include <afx/cstatic.h>

class QVCOMMON2_EXPORT CDlgStatus : public CDialog {
public:
    CDlgStatus() = default;

    bool m_bCanceled = false;
    CStatic m_staticPercent;
    CProgressCtrl m_progress;
    CButton m_btnCancel;
    CAnimateCtrl m_animate;
    CStatic m_staticMsg;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Cancel, Escape and the close box only note the wish; the program ends
    // the window when it has stopped.
    void OnCancel() override;
    afx_msg void OnButtonCancel();
    DECLARE_MESSAGE_MAP()
};
