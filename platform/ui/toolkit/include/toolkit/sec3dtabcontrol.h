// SEC3DTabControl: the tab strip of a tabbed window. Each tab keeps its full
// label, the label it displays (possibly shortened) and a shortened mark;
// SizeTabs fits the labels into the width available.
#pragma once

#include <afx/ctabctrl.h>
#include <platformui/platformui_export.h>

#include <vector>

struct SECTab {
    CString m_csLabel;     // displayed
    CString m_csFullLabel; // as added
    BOOL m_bShortened = FALSE;
    CWnd* m_pClient = nullptr;
};

class PLATFORMUI_EXPORT SEC3DTabControl : public CTabCtrl {
public:
    SEC3DTabControl();
    ~SEC3DTabControl() override;

    int AddTab(LPCTSTR lpszLabel, CWnd* pClient = nullptr);
    // Takes tab nTab out of the strip; FALSE for an index not there.
    BOOL RemoveTab(int nTab);
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    SECTab& GetTab(int nTab) { return m_tabs.at(static_cast<std::size_t>(nTab)); }
    const SECTab& GetTab(int nTab) const { return m_tabs.at(static_cast<std::size_t>(nTab)); }
    // Shows the displayed labels in the strip.
    void UpdateLabels();

    // Fits the labels into nAvailWidth; the stand-in shows them as they are.
    virtual void SizeTabs(int nTabsWidth, int nRefWidth, int nAvailWidth);
    // Width of all tabs with their displayed labels.
    virtual int MeasureTabs() const;
    // The tab to shorten next: the one with the widest displayed label.
    virtual int GetTabToShorten() const;
    // Width of one label in the strip's font.
    virtual int MeasureLabel(const CString& strLabel) const;

protected:
    std::vector<SECTab> m_tabs;
};
