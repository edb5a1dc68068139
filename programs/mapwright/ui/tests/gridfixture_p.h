// The business object grids' fixture: one stand-in console for the suite
// (project "Grids": Order with a list of OrderLine and one Customer,
// Invoice with an ObjectEventId), a recording host, an open map with the
// source "Order", the destination "Invoice" and the temporary "Tmp", and a
// canvas window that records what its grids ask of it.
#pragma once

#include "../../doc/tests/testhost_p.h"

#include <mapwrightui/cbusobjwnd.h>

#include <mapwrightdoc/cmapwrightdoc.h>

#include <testsupport/consoletest.h>

#include <afx/afxwin.h>
#include <afx/msgboxscript.h>
#include <utils/busobj.h>
#include <utils/resourcedll.h>
#include <utils/operation.h>

#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace gridtest {

// The canvas view as the grids see it: a plain window that keeps its grids
// and records the calls.
class CTestCanvas : public CWnd, public mapwright::CBusObjCanvas {
public:
    void UpdateAnchors(mapwright::CBusObjWnd*) override { ++m_nAnchorUpdates; }
    void RefreshWindowLinks(mapwright::CBusObjWnd*) override { ++m_nLinkRefreshes; }
    // Counts each call whatever the flag. Switching off also clears the row selection of the
    // grids, while switching on just makes them active.
    void SetWindowsSelected(BOOL bSelected) override
    {
        ++m_nDeselects;
        for (mapwright::CBusObjWnd* pGrid : m_grids) {
            pGrid->SetActive(bSelected != FALSE);
            if (!bSelected)
                pGrid->ClearSelection();
        }
    }
    void SelectAllLinks(BOOL) override {}
    void RepaintCanvas() override {}
    void InvalidateWindowArea(mapwright::CBusObjWnd*) override {}
    int CollectSelectedAttrs() override
    {
        // The list is emptied once before the loop, because the same array is then handed to each
        // grid in the order in which the grids were made.
        m_selected.RemoveAll();
        for (mapwright::CBusObjWnd* pGrid : m_grids)
            pGrid->GetSelectedIdentifiers(m_selected);
        return static_cast<int>(m_selected.GetSize());
    }
    // This is the live list and not a copy: the next collecting or clearing changes what the
    // caller's reference shows.
    const CStringArray& GetSelectedAttrs() const override { return m_selected; }
    void ClearSelectedAttrs() override
    {
        m_selected.RemoveAll();
        // Counts the calls even when the list was already empty. The emptying inside
        // CollectSelectedAttrs is not counted.
        ++m_nSelectionCleared;
    }
    BOOL IsSelectedAttr(const CString& strId) const override
    {
        for (INT_PTR i = 0; i < m_selected.GetSize(); ++i)
            if (m_selected[i] == strId)
                return TRUE;
        return FALSE;
    }
    void AddLinksForOperation(COperationBase* pOperation) override
    {
        // The identifier's text is kept rather than the pointer, so the record can still be read
        // after the operation has been deleted.
        m_links.push_back(pOperation->GetUniqueIdentifier().GetString());
    }
    void RemoveLinksOfOperation(COperationBase* pOperation) override
    {
        m_removedLinks.push_back(pOperation->GetUniqueIdentifier().GetString());
    }
    BOOL DeleteOperationOfDest(const CString& strDest) override
    {
        mapwright::CMapwrightDoc* pDoc = mapwright::CMapwrightDoc::GetDoc();
        // A false m_bConfirmDelete plays the user who declines the deletion. The document is then
        // not touched, and the caller gets the same FALSE as for a destination without an
        // operation.
        if (!m_bConfirmDelete || pDoc == nullptr || pDoc->GetOperationByDest(strDest) == nullptr)
            return FALSE;
        return pDoc->DeleteOperation(strDest) ? TRUE : FALSE;
    }
    void NotifyOtherViews(int nKind, int nNumber, const CString& strText) override
    {
        m_notices.emplace_back(nKind, nNumber, strText.GetString());
    }

    // Not owned: MakeGrid enters each grid here and in the fixture's m_ownedGrids, which holds it
    // until TearDown.
    std::vector<mapwright::CBusObjWnd*> m_grids;
    CStringArray m_selected;
    std::vector<std::string> m_links;
    std::vector<std::string> m_removedLinks;
    std::vector<std::tuple<int, int, std::string>> m_notices;
    bool m_bConfirmDelete = true;
    int m_nAnchorUpdates = 0;
    int m_nLinkRefreshes = 0;
    int m_nDeselects = 0;
    int m_nSelectionCleared = 0;
};

// The host lives for the whole suite, while document, canvas and grids are made anew for each
// test. State on the host that a test changes must therefore be reset in SetUp.
class GridTest : public testsupport::ConsoleTest {
protected:
    static void SetUpTestSuite()
    {
        // The console comes up before the host is created and goes down after it is deleted; the
        // two suite functions mirror each other.
        ConsoleTest::SetUpTestSuite();
        // The tree cells' pictures are the program's.
        ASSERT_NE(GetResourceDll("MapwrightRes.dll"), 0);
        s_host = new mapwrighttest::CTestHost;
    }
    static void TearDownTestSuite()
    {
        delete s_host;
        s_host = nullptr;
        ConsoleTest::TearDownTestSuite();
    }
    void SetUp() override
    {
        s_host->m_nDialogs = 0;
        s_host->m_nDialogResult = 1;
        s_host->m_editDialog = nullptr;
        s_host->m_dropKeys.clear();
        s_host->m_preferences.clear();
        s_host->m_server.SetSysdeskProject("Grids");
        m_doc = std::make_unique<mapwright::CMapwrightDoc>();
        // The document belongs to the unique_ptr. With automatic deletion on, removing its last
        // view in TearDown would delete it, and the reset after that would delete it again.
        m_doc->m_bAutoDelete = FALSE;
        m_doc->AddView(&m_view);
        m_doc->m_mapDocument.CreateNew("M1");
        // A fatal failure in SetUp makes the test framework skip the test's body, so no test runs
        // on a document without its model.
        ASSERT_TRUE(m_doc->ReadModel());
        m_doc->m_bMapOpen = true;
        m_doc->m_nMapOrigin = mapwright::ORIGIN_PROJECT;
        m_doc->m_strProjectName = "Grids";
        m_doc->m_bNeedsSaveAs = false;
        AddVariable(new CBusObjIn, "Order", "Order", {10, 10, 310, 290});
        AddVariable(new CBusObjOut, "Invoice", "Invoice", {400, 10, 900, 290});
        auto* pTmp = new CBusObjTmp;
        // The numbers 3, 1 and 5 are out of order and have gaps, so an attribute's number cannot
        // be mistaken for its position. The last one has an empty type.
        for (const auto& [number, type, name] :
             {std::tuple{3, "String", "Label"}, std::tuple{1, "int", "Counter"}, std::tuple{5, "", "Untyped"}}) {
            CBusObjTmp::TmpVarAttr attr;
            attr.m_nIndex = number;
            attr.m_strAttrType = type;
            attr.m_strName = name;
            pTmp->m_attrs.Add(attr);
        }
        AddVariable(pTmp, "Tmp", "Tmp", {10, 300, 510, 450});
        // Adding the variables is part of the setup, so the flag is cleared afterwards and
        // IsModified tells of the test's own changes.
        m_doc->SetModifiedFlag(FALSE);
        ASSERT_TRUE(m_canvas.CreateEx(0, nullptr, "canvas", WS_OVERLAPPEDWINDOW, 0, 0, 920, 470, nullptr, nullptr));
        m_canvas.ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // Grids go first, because the canvas is their parent window and the document holds the
        // variables they show. A grid that no longer has a window is skipped.
        for (auto& pGrid : m_ownedGrids)
            if (pGrid->GetSafeHwnd() != nullptr)
                pGrid->DestroyWindow();
        m_ownedGrids.clear();
        m_canvas.DestroyWindow();
        m_doc->RemoveView(&m_view);
        m_doc.reset();
    }

    // The rectangle is left, top, right, bottom: {10, 10, 310, 290} is 300 wide and 280 high.
    void AddVariable(CBusObjBase* pVariable, const char* pszName, const char* pszType, RECT rect)
    {
        pVariable->m_strVarName = pszName;
        pVariable->m_strBOType = pszType;
        pVariable->m_rect = rect;
        m_doc->m_busObjs.Add(pVariable);
        m_doc->SetBusObj(pVariable);
    }

    // A grid of the kind for the variable, created on the canvas and filled.
    template <class Grid> Grid& MakeGrid(const char* pszVariable, int nFilterMode = mapwright::BOGRID_FILTER_ALL)
    {
        auto pGrid = std::make_unique<Grid>(m_doc->GetBusObj(pszVariable), &m_canvas);
        Grid& grid = *pGrid;
        // An expectation and not an assertion, since the fatal form returns without a value and
        // cannot be used in a function that returns a reference.
        EXPECT_TRUE(grid.CreateGridWnd());
        grid.SetFilterMode(nFilterMode);
        m_canvas.m_grids.push_back(&grid);
        // Moving the pointer does not move the grid, so the reference returned stays valid until
        // TearDown, even when the vector grows.
        m_ownedGrids.push_back(std::move(pGrid));
        return grid;
    }

    // Adds an operation of the class from the sources to the destination.
    template <class Operation> Operation* AddOperation(std::initializer_list<const char*> sources, const char* pszDest)
    {
        auto* pOperation = new Operation;
        // The operation is initialised by the document before its paths are filled in, and is
        // added when both sources and destination are complete.
        m_doc->InitNewOperation(pOperation);
        for (const char* pszSource : sources) {
            COperationBase::BOAttrPath path;
            EXPECT_TRUE(m_doc->MakeAttrPath(pszSource, path)) << pszSource;
            pOperation->m_sources.Add(path);
        }
        EXPECT_TRUE(m_doc->MakeAttrPath(pszDest, pOperation->m_destination)) << pszDest;
        EXPECT_TRUE(m_doc->AddOperation(pOperation));
        return pOperation;
    }

    static std::vector<std::string> RowIds(mapwright::CBusObjWnd& grid)
    {
        std::vector<std::string> ids;
        // Rows count from 1, as row 0 is the header; an empty grid gives an empty list.
        for (ROWCOL nRow = 1; nRow <= grid.GetRowCount(); ++nRow)
            ids.emplace_back(grid.GetRowValue(nRow).GetString());
        return ids;
    }
    static ROWCOL Row(mapwright::CBusObjWnd& grid, const char* pszId)
    {
        const long nRow = grid.FindRowByValue(pszId);
        // A missing identifier is reported as a failure here, and the caller then gets 0, the
        // header row.
        EXPECT_GT(nRow, 0) << pszId;
        return nRow > 0 ? static_cast<ROWCOL>(nRow) : 0;
    }
    // A point in the middle of a cell, in the window's client coordinates.
    static CPoint CellPoint(mapwright::CBusObjWnd& grid, ROWCOL nRow, ROWCOL nCol)
    {
        // The cell's rectangle is relative to the table widget, so the table's own position in the
        // window is added.
        const CRect rect = grid.CalcRectFromRowCol(nRow, nCol);
        QWidget* pTable = grid.GetGridWidget();
        return CPoint(rect.CenterPoint().x + pTable->x(), rect.CenterPoint().y + pTable->y());
    }
    void SavePicture(const char* pszFile)
    {
        // TempDir ends with a path separator, so the file name can follow directly.
        m_canvas.GetWidget()->grab().save(QString::fromStdString(testing::TempDir()) + pszFile);
    }

    static inline mapwrighttest::CTestHost* s_host = nullptr;
    std::unique_ptr<mapwright::CMapwrightDoc> m_doc;
    mapwrighttest::CRecordingView m_view;
    CMessageBoxScript m_boxes;
    CTestCanvas m_canvas;
    std::vector<std::unique_ptr<mapwright::CBusObjWnd>> m_ownedGrids;
};

} // namespace gridtest
