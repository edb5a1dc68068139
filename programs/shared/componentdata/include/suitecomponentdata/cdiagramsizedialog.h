// CDiagramSizeDialog: the diagram editors' dialog of a diagram's size in
// printed pages, across and down, each a whole number from 1 to the most
// the editor allows, which the spin buttons and the check on OK both hold
// to (a count outside is refused and the dialog stays open). Read only, the
// edits do not change and the spins and OK are off. The program's dialog
// names its template and controls.
#pragma once

#include <suitecomponentdata/suitecomponentdata_export.h>

#include <afx/cdialog.h>
#include <afx/cspinbuttonctrl.h>

namespace suite {

class SUITECOMPONENTDATA_EXPORT CDiagramSizeDialog : public CDialog {
public:
    // The template's controls.
    struct Controls {
        int nAcross;
        int nAcrossSpin;
        int nDown;
        int nDownSpin;
    };

    ~CDiagramSizeDialog() override;

    // In: the present counts; after OK: the chosen ones.
    int m_nPagesAcross = 1;
    int m_nPagesDown = 1;

protected:
    // The template from the resource library pfnModule gives (null: the
    // program's own).
    CDiagramSizeDialog(UINT nTemplate, const Controls& controls, int nMostPages, bool bReadOnly, CWnd* pParentWnd,
                       HINSTANCE (*pfnModule)() = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    Controls m_controls;
    int m_nMostPages;
    bool m_bReadOnly;
    CSpinButtonCtrl m_spinAcross;
    CSpinButtonCtrl m_spinDown;
};

} // namespace suite
