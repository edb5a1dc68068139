// The pages of the component property sheet for the kinds with few or no
// settings: the blank page (end, break, sub-diagram, service link, and any
// position whose own page is missing), the split page (its mode) and the
// join page (its mode and three texts).
#pragma once

#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/flowwrightprops_export.h>

#include <afx/crichedit.h>

namespace flowwright {

class FLOWWRIGHTPROPS_EXPORT CCompPropPageBlank : public CCompPropPage {
public:
    explicit CCompPropPageBlank(int nPosition = kPageBlank);
    int GetPagePosition() const override { return m_nPosition; }

private:
    int m_nPosition;
};

class FLOWWRIGHTPROPS_EXPORT CCompPropPageSplit : public CCompPropPage {
public:
    CCompPropPageSplit();
    int GetPagePosition() const override { return kPageSplit; }
    void LoadComponent(bool bReadOnly, IZTComponent* pComponent) override;
    bool SaveComponent(IZTComponent* pComponent, bool bApply) override;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    int m_nMode = 0;
};

class FLOWWRIGHTPROPS_EXPORT CCompPropPageJoin : public CCompPropPage {
public:
    CCompPropPageJoin();
    int GetPagePosition() const override { return kPageJoin; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void LoadComponent(bool bReadOnly, IZTComponent* pComponent) override;
    bool SaveComponent(IZTComponent* pComponent, bool bApply) override;

protected:
    afx_msg void OnModeClicked();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void EnableTexts();
    int ReadMode();

    int m_nMode = 0;
    CRichEditCtrl m_text; // the third text, over placeholder 1168
};

} // namespace flowwright
