// The pages of the component property sheet that tick business-object
// attributes: the start page (the start's correlation set, in a long-lived
// template) and the transition-link page (the link's business-object
// probe). Each holds a business-object grid; the grid's change notices
// mark the page modified.
#pragma once

#include <flowwrightprops/cbosgrid.h>
#include <flowwrightprops/ccomppropsheet.h>
#include <flowwrightprops/flowwrightprops_export.h>

namespace flowwright {

class FLOWWRIGHTPROPS_EXPORT CCompPropPageStart : public CCompPropPage {
public:
    CCompPropPageStart();
    int GetPagePosition() const override { return kPageStart; }
    BOOL OnInitDialog() override;
    void LoadComponent(bool bReadOnly, IZTComponent* pComponent) override;
    bool SaveComponent(IZTComponent* pComponent, bool bApply) override;

    CBOsGrid& GetGrid() { return m_grid; }
    bool IsGridModified() const { return m_bGridModified; }

protected:
    afx_msg void OnUseCorrelation();
    afx_msg void OnGridChanged();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void EnableGrid();

    CBOsGrid m_grid;
    bool m_bGridModified = false;
};

class FLOWWRIGHTPROPS_EXPORT CCompPropPageLinkTransition : public CCompPropPage {
public:
    CCompPropPageLinkTransition();
    int GetPagePosition() const override { return kPageLinkTransition; }
    BOOL OnInitDialog() override;
    void LoadComponent(bool bReadOnly, IZTComponent* pComponent) override;
    bool SaveComponent(IZTComponent* pComponent, bool bApply) override;

    CBOsGrid& GetGrid() { return m_grid; }
    bool IsGridModified() const { return m_bGridModified; }

protected:
    afx_msg void OnProbeClicked();
    afx_msg void OnGridChanged();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void EnableGrid();

    CBOsGrid m_grid;
    bool m_bGridModified = false;
};

} // namespace flowwright
