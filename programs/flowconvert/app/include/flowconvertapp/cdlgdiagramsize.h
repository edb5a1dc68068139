// CDlgDiagramSize: the diagram's size in printed pages, across and down.
// Each count is a whole number from 1 to 3, which the spin buttons and the
// check on OK both hold to (a count outside is refused and the dialog stays
// open). Read only, the edits do not change and the spins and OK are off.
#pragma once

#include <flowconvertapp/flowconvertapp_export.h>

#include <afx/cdialog.h>
#include <afx/cspinbuttonctrl.h>

namespace flowconvert {

class FLOWCONVERTAPP_EXPORT CDlgDiagramSize : public CDialog {
public:
    static constexpr UINT kTemplate = 154;
    static constexpr UINT kAcross = 1045;
    static constexpr UINT kAcrossSpin = 1046;
    static constexpr UINT kDown = 1047;
    static constexpr UINT kDownSpin = 1048;
    static constexpr int kMostPages = 3;

    CDlgDiagramSize(bool bReadOnly, CWnd* pParentWnd);
    ~CDlgDiagramSize() override;

    // In: the present counts; after OK: the chosen ones.
    int m_nPagesAcross = 1;
    int m_nPagesDown = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    bool m_bReadOnly;
    CSpinButtonCtrl m_spinAcross;
    CSpinButtonCtrl m_spinDown;
};

} // namespace flowconvert
