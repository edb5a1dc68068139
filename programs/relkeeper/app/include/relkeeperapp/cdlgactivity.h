// A role's participant activity: CDlgFilter asks for the range of moments
// (two date and time pickers, both at the moment it opens) and whether
// deactivations are shown; CDlgFIlterOutput, modeless, lists the activity
// the server returns grouped by instance: "[id]", the role, then one row
// "[0]", "[1]"... per activity with its date and action (deactivations only
// when asked for). The list window owns the participants it shows and
// deletes itself when it goes.
#pragma once

#include <relkeeperapp/cdlgdeactiveinsts.h>
#include <relkeeperapp/relkeeperapp_export.h>

#include <srvlink/datedef.h>

#include <afx/cdialog.h>

#include <memory>
#include <vector>

class CDateTimeCtrl;

namespace relkeeper {

class RELKEEPERAPP_EXPORT CDlgFilter : public CDialog {
public:
    explicit CDlgFilter(CWnd* pParent = nullptr);
    ~CDlgFilter() override;

    CDateTimeCtrl* GetField(UINT nId);

    // After OK: the range (months counted from 0) and the flag (0 or 1).
    srvlink::DateDef m_dateFrom;
    srvlink::DateDef m_dateTo;
    int m_bShowDeactivations = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// The participants of an activity list: deleted when the window and any
// call still running on them have let go.
struct CActivitySet {
    std::vector<srvlink::CRZParticipant*> participants;
    CActivitySet() = default;
    CActivitySet(const CActivitySet&) = delete;
    CActivitySet& operator=(const CActivitySet&) = delete;
    ~CActivitySet();
};

class RELKEEPERAPP_EXPORT CDlgFIlterOutput : public CRelListDlg {
public:
    CDlgFIlterOutput(std::shared_ptr<CActivitySet> pActivity, const CString& strRole, int bShowDeactivations);
    ~CDlgFIlterOutput() override;

    // Asks the server for the role's activity in the range, off the window
    // thread, and opens a list of it; null when the call failed (told in one
    // box), was given up, found nothing, or no window could be made.
    static CDlgFIlterOutput* ShowFor(srvlink::CRZRelService* pService, const CString& strRole,
                                     const srvlink::DateDef& from, const srvlink::DateDef& to, int bShowDeactivations,
                                     CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    void Fill();

    std::shared_ptr<CActivitySet> m_pActivity;
    CString m_strRole;
    int m_bShowDeactivations;
};

} // namespace relkeeper
