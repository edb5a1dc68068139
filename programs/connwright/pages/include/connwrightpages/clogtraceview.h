// CLogTraceView: the Trace/Log Files page: where the connector writes its
// log and its trace (standard output, a file, or both), the file names, the
// maximum size with its unit or unlimited, and the number of archived
// files. The controls exchange their values straight with the connector's
// logging and tracing settings; every read marks the document modified.
#pragma once

#include <connwrightpages/connwrightpages_export.h>

#include <connwrightpages/cpagesview.h>

#include <afx/ccombobox.h>
#include <afx/cspinbuttonctrl.h>

struct NMHDR;

namespace connwright {

class CONNWRIGHTPAGES_EXPORT CLogTraceView : public CPagesView {
    DECLARE_DYNCREATE(CLogTraceView)
public:
    // The largest size in any unit; above it a size rolls over to the next unit.
    static constexpr int kMaxSize = 1023;

    CLogTraceView();
    ~CLogTraceView() override;

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Every error is collected: a missing size or file name for a file
    // destination, the same file for log and trace (asked), characters no
    // file name may hold.
    bool ValidatePage(CConnwrightDoc* pDoc) override;
    bool SaveToConnector(CConnwrightDoc* pDoc) override;

    // One half of the page: its controls and its settings.
    struct Half {
        int nFile, nBrowse, nToStdout, nToFile, nSize, nSizeSpin, nUnit, nUnlimited, nArchives, nArchivesSpin;
    };
    static const Half kLog;
    static const Half kTrace;

    CComboBox m_logUnit;
    CComboBox m_traceUnit;
    CSpinButtonCtrl m_traceSizeSpin;
    CSpinButtonCtrl m_traceArchivesSpin;
    CSpinButtonCtrl m_logSizeSpin;
    CSpinButtonCtrl m_logArchivesSpin;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnBrowseLogFile();
    afx_msg void OnBrowseTraceFile();
    afx_msg void OnUnlimitedClicked();
    afx_msg void OnLogSizeSpin(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTraceSizeSpin(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLogDestinationClicked();
    afx_msg void OnTraceDestinationClicked();
    afx_msg void OnLogSizeChanged();
    afx_msg void OnTraceSizeChanged();
    afx_msg void OnLogUnitChanged();
    afx_msg void OnTraceUnitChanged();
    afx_msg void OnLogArchivesChanged();
    afx_msg void OnTraceArchivesChanged();
    DECLARE_MESSAGE_MAP()

private:
    void ExchangeHalf(CDataExchange* pDX, const Half& half, bool bTrace, CComboBox& unit);
    void EnableHalf(const Half& half, bool bTrace);
    void CorrectSize(int nSizeId, CComboBox& unit);
    void ChangeUnit(int nSizeId, CComboBox& unit, CSpinButtonCtrl& spin);
    void RollSize(NMHDR* pNMHDR, CComboBox& unit, CSpinButtonCtrl& spin);
    void CutArchives(int nArchivesId, CSpinButtonCtrl& spin);
    void DestinationClicked(bool bTrace);
    void Browse(bool bTrace);

    // Set while the page writes the connector's settings into its controls:
    // the controls' change notices then neither correct nor mark anything.
    bool m_bFilling = false;
};

} // namespace connwright
