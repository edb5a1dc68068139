// CDlgFlowTraceLevel: the question before a resubmission: the flow trace
// level (0 to 5) and whether the answer holds for the rest of the selection.
// It keeps its values between questions. CUserPref: the console's
// preferences that the resubmit, discard and cancel commands read.
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>

#include <afx/ccombobox.h>
#include <afx/cdialog.h>

namespace eventwatch {

class EVENTWATCHAPP_EXPORT CDlgFlowTraceLevel : public CDialog {
public:
    explicit CDlgFlowTraceLevel(CWnd* pParent = nullptr);
    INT_PTR DoModal() override;

    int m_nLevel = 0;
    bool m_bApplyToRest = false;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CComboBox m_combo;
};

struct EVENTWATCHAPP_EXPORT CUserPref {
    // "DoDelUnresolvedEvents": discard and cancel without asking first.
    bool m_bNoConfirmation = false;
    // "grdDDOn": the query pages' lists drop down at once.
    bool m_bGridDropDown = true;
    // "tmFmt": 0 the twelve-hour clock where the locale has one, 1 always
    // twenty-four hours.
    int m_nTimeFormat = 0;
    // "AskFlowTraceLevel": resubmit without asking for the trace level.
    bool m_bNoTraceLevelQuestion = false;
    // "DefaultFlowTraceLevel".
    int m_nDefaultTraceLevel = 0;

    // From the suite's shared settings (profile "Common", section
    // "Preferences"); absent values are 0, 1, 0, 0, 0.
    void Load();
    void Save() const;
};

// The preferences' page: its controls edit the preferences given; OK
// takes what they show (the caller saves them), Cancel leaves them. On a
// locale that names no morning and afternoon the time format is the
// twenty-four-hour one, and its choice is disabled.
class EVENTWATCHAPP_EXPORT CUserConfirmPP : public CDialog {
public:
    CUserConfirmPP(CUserPref& prefs, CWnd* pParent = nullptr);
    // Whether the desktop's locale names the morning or the afternoon.
    static bool LocaleHasDayHalves();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CUserPref& m_prefs;
};

} // namespace eventwatch
