// CEventTimeDlg: the console's time range page, a child dialog over the
// query tabs. It limits the server's query to a range of time: between two
// date-times, or since (or before) a number of hours, days, weeks, months or
// years ago, relative to the page's clock (CTimeRange::Clock). It gives the
// console the range in the server's form, a description and its part of a
// stored query, and tells the console of every change.
#pragma once

#include <eventwatchapp/eventwatchapp_export.h>

#include <eventwatchcore/ctimerange.h>

#include <afx/cdialog.h>

namespace eventwatch {

class CMemStream;

class EVENTWATCHAPP_EXPORT CEventTimeDlg : public CDialog {
public:
    // The date-time fields' display format (the picker's letters).
    static constexpr const char* kFieldFormat = "yyyy'-'MM'-'dd HH':'mm':'ss";

    explicit CEventTimeDlg(CWnd* pParent = nullptr);
    BOOL CreatePage(CWnd* pParent);

    // The range in the server's form (bServer) or the desktop's; both empty
    // when any time will do.
    void GetTimeRange(CString& strFrom, CString& strTo, bool bServer);
    CString GetDescription();
    void Reset();
    void StoreQuery(CMemStream& stream);
    // False when the stored part was cut short (the page keeps what it shows).
    bool LoadQuery(CMemStream& stream);
    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified);
    // The desktop's form of the description: 24 hours (bTwentyFour) or,
    // where the locale names the morning and the afternoon, 12.
    void SetTwentyFourHours(bool bTwentyFour) { m_bTwentyFour = bTwentyFour; }

    // The controls into the model and back; enables what the choice needs.
    const CTimeRange& ReadControls();
    void WriteControls();
    void UpdateControls();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnAnyTime();
    afx_msg void OnRestricted();
    afx_msg void OnKind();
    afx_msg void OnFieldChanged();
    afx_msg void OnMomentChanged(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CTimeRange m_range;
    bool m_bModified = true;
    bool m_bWriting = false;
    bool m_bTwentyFour = false;
};

} // namespace eventwatch
