// CDlgSubMaps: the choice of a submap among the maps the server finds from
// the source's business object to the destination's: a list of their names
// (and their types, every row showing the same word), sorted by the name at
// the start; a click on a column's header turns that column's order and
// sorts by it. OK takes the selected row; with none it does nothing.
// CDlgCondSubmap: the condition under which the submap runs.
#pragma once

#include <mapwrightclassicapp/mapwrightclassicapp_export.h>

#include <mapwrightclassictools/mappingoperations.h>

#include <afx/cdialog.h>
#include <afx/clistctrl.h>

#include <vector>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICAPP_EXPORT CDlgSubMaps : public CDialog {
public:
    explicit CDlgSubMaps(std::vector<SubmapCandidate> candidates, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // What a click on the column's header does.
    void ClickColumn(int nColumn);
    CListCtrl& GetList() { return m_list; }

    CString m_strChosenName;
    CString m_strChosenType;

protected:
    afx_msg void OnColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void Fill();

    SubmapCandidates m_rows;
    CListCtrl m_list;
};

class MAPWRIGHTCLASSICAPP_EXPORT CDlgCondSubmap : public CDialog {
public:
    explicit CDlgCondSubmap(CWnd* pParent = nullptr);
    CString m_strCondition;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace mapwrightclassic
