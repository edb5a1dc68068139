// CDlgDiagramSize: the diagram's size in printer pages, across and down,
// each a whole number from 1 to 9 (the framework's range check refuses
// others and keeps the dialog open). Read only: the edits do not change,
// the spin controls and OK are disabled.
#pragma once

#include <flowwrightdiagram/flowwrightdiagram_export.h>

#include <afx/cdialog.h>
#include <afx/cspinbuttonctrl.h>

namespace flowwright {

class FLOWWRIGHTDIAGRAM_EXPORT CDlgDiagramSize : public CDialog {
public:
    // The most pages a diagram takes each way.
    static constexpr int kMaxPages = 9;
    // The dialog's help page.
    static constexpr DWORD kHelpContextId = 60010;

    explicit CDlgDiagramSize(bool bReadOnly, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;

    // In: the current counts; after OK: the edited ones.
    int m_nPagesAcross = 1;
    int m_nPagesDown = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool m_bReadOnly;
    CSpinButtonCtrl m_spinAcross;
    CSpinButtonCtrl m_spinDown;
};

} // namespace flowwright
