// CDlgPrintPageSetup: edits the page-setup record the instance tree prints
// with: what repeats on every page, how the columns are fitted (three-state
// boxes: no, yes, ask), the printer's printable area or margins in inches,
// grid lines, page numbers and the preview's page. OK makes a new record the
// caller takes; Cancel makes none.
#pragma once

#include <relkeeperview/relkeeperview_export.h>

#include <relkeepercore/crkppagesetup.h>

#include <utils/liedit.h>

#include <afx/cdialog.h>

#include <array>
#include <memory>

namespace relkeeper {

class RELKEEPERVIEW_EXPORT CDlgPrintPageSetup : public CDialog {
public:
    // The template and its controls (RelkeeperRes).
    enum : UINT {
        IDD = 148,
        kHeadingsEveryPage = 1000,
        kFitColumns = 1055,
        kReduceFont = 1066,
        kAskFinal = 1067,
        kApplyWidths = 1056,
        kTitleEveryPage = 1062,
        kPageNumbers = 1063,
        kPreviewAtTop = 1064,
        kPrintableArea = 1052,
        kMargins = 1053,
        kGrid = 1065,
        kRowLines = 1005,
        kColumnLines = 1004,
        kLeft = 1058,
        kRight = 1059,
        kTop = 1060,
        kBottom = 1061,
        kOkButton = 1050,
        kCancelButton = 1012,
    };
    // The check boxes and option buttons in the order their states are kept.
    static constexpr std::array<UINT, 13> kStateControls = {
        kHeadingsEveryPage, kFitColumns,    kReduceFont, kAskFinal, kApplyWidths, kTitleEveryPage, kPageNumbers,
        kPreviewAtTop,      kPrintableArea, kMargins,    kGrid,     kRowLines,    kColumnLines};

    explicit CDlgPrintPageSetup(CWnd* pParent = nullptr);
    ~CDlgPrintPageSetup() override;

    // The record shown (not owned; given before DoModal); the previous one back.
    const CRkpPageSetup* SetRecord(const CRkpPageSetup* pRecord);
    // The record OK made, or null (Cancel); the caller takes it.
    CRkpPageSetup* GetNewRecord() const { return m_pNewRecord.get(); }
    std::unique_ptr<CRkpPageSetup> TakeNewRecord() { return std::move(m_pNewRecord); }

protected:
    // The thirteen states from the current record, and the margin texts.
    virtual void RecordToControls(std::array<int, 13>& states);
    // The new record from the controls.
    virtual void ControlsToRecord();

    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnFitClicked();
    afx_msg void OnMarginsClicked();
    afx_msg void OnGridClicked();
    afx_msg void OnOkButton();
    afx_msg void OnCancelButton();
    DECLARE_MESSAGE_MAP()

private:
    void EnableFitting();
    void EnableMargins();
    void EnableGrid();
    int State(UINT nId) const;

    const CRkpPageSetup* m_pRecord = nullptr;
    std::unique_ptr<CRkpPageSetup> m_pNewRecord;
    CLiEdit m_margins[4]; // left, right, top, bottom: digits and one point
};

} // namespace relkeeper
