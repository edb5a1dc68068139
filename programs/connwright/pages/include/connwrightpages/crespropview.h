// CResPropView: the Resources page of a server-broker connector: the
// parallel process degree and its two allocations (call triggered and event
// triggered requests, each a minimum and a maximum) in a small fixed grid,
// each bound also as a percentage of the degree. Every accepted edit
// changes the connector at once; the page checks the numbers before a save.
#pragma once

#include <connwrightpages/connwrightpages_export.h>

#include <connwrightpages/cpagesview.h>

#include <utils/ztgridcommon.h>

namespace srvlink2 {
class CRZConnectorXML;
}

namespace connwright {

class CResPropView;

// The grid of the Resources page: rows 1 (degree), 2 and 5 (the class names
// of allocations 0 and 1), 3 and 4 (minimum and maximum of allocation 0),
// 6 and 7 (of allocation 1); column 2 holds the numbers, column 3 the
// percentages.
class CONNWRIGHTPAGES_EXPORT CResGrid : public CZTGridCommon {
public:
    static constexpr ROWCOL kRows = 7;
    static constexpr ROWCOL kCols = 3;

    void OnGridInitialUpdate() override;
    // The edit rules of a changed number (digits only; the degree splits
    // itself 70/30 between the allocations; a maximum sets the degree).
    void OnModifyCell(ROWCOL nRow, ROWCOL nCol) override;

    srvlink2::CRZConnectorXML* m_pConnector = nullptr;
    CResPropView* m_pPage = nullptr;
};

class CONNWRIGHTPAGES_EXPORT CResPropView : public CPagesView {
    DECLARE_DYNCREATE(CResPropView)
public:
    CResPropView();
    ~CResPropView() override;

    void OnInitialUpdate() override;
    // Degree 1 needs all bounds 0; a degree below 1 or above 99, a zero
    // maximum, maxima that do not add up to the degree or a minimum above
    // its maximum are refused with a message.
    bool ValidatePage(CConnwrightDoc* pDoc) override;
    // Server broker only: the numbers of column 2 into the connector.
    bool SaveToConnector(CConnwrightDoc* pDoc) override;

    CResGrid m_grid;

protected:
    CGridCore* GetPrintGrid() override { return &m_grid; }
    void DoDataExchange(CDataExchange* pDX) override;
};

} // namespace connwright
