// CCompPropPageIterator: the page of the component property sheet that
// edits an iterator: over the attributes of a business object, over the
// business objects of an array, or as a counted loop (start, condition,
// increment). Every field offers the template's and the scenario's
// variables of the fitting types; a loop is stored only with its three
// fields filled.
#pragma once

#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/flowwrightprops_export.h>

#include <afx/cstring.h>

namespace flowwright {

class FLOWWRIGHTPROPS_EXPORT CCompPropPageIterator : public CCompPropPage {
public:
    CCompPropPageIterator();
    int GetPagePosition() const override { return kPageIterator; }
    void LoadComponent(bool bReadOnly, IZTComponent* pComponent) override;
    bool SaveComponent(IZTComponent* pComponent, bool bApply) override;
    // The loop's check before the iterator is stored.
    bool ValidatePage() override { return ValidateLoop(); }
    CWnd* GetSearchControl(int nField) override;

    // False, after its message, when the loop is chosen and its start,
    // condition or increment is blank (checked in that order).
    bool ValidateLoop();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTypeClicked();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void EnableControls();

    bool m_bReadOnly = false;
    int m_nType = -1;
    CString m_strVariable;
};

} // namespace flowwright
