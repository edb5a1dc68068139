// The tables' test fixture: a recording host, an open map built in memory
// (variables and operations set directly, no server), and a mapping table
// view on it in an offscreen window beside a view that records the hints.
#pragma once

#include "../../doc/tests/testhost_p.h"

#include <mapwrighttables/ctableview.h>

#include <mapwrightdoc/cmapwrightdoc.h>

#include <utils/busobj.h>
#include <utils/operation.h>

#include <afx/msgboxscript.h>

#include <QPixmap>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace tablestest {

// A path of the variable's attribute, typed String.
inline COperationBase::BOAttrPath TablePath(const char* pszPath, const char* pszType = "String")
{
    COperationBase::BOAttrPath path;
    path.m_strPath = pszPath;
    path.m_strAttrType = pszType;
    return path;
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.m_preferences.insert("AutoAdjustExecOrder");
        m_host.m_preferences.insert("ShowFullAttrPath");
        m_doc = std::make_unique<mapwright::CMapwrightDoc>();
        m_doc->m_bAutoDelete = FALSE;
        m_doc->m_mapDocument.CreateNew("OrderToInvoice");
        ASSERT_TRUE(m_doc->ReadModel());
        m_doc->m_bMapOpen = true;
        m_doc->m_nMapOrigin = mapwright::ORIGIN_PROJECT;
        m_doc->m_mapProperties.m_strName = "OrderToInvoice";
        AddVariable(new CBusObjIn, "Order", "Order");
        AddVariable(new CBusObjOut, "Invoice", "Invoice");
        m_doc->AddView(&m_recorder);
    }
    void TearDown() override
    {
        if (m_parent.GetSafeHwnd() != nullptr)
            m_parent.DestroyWindow(); // the view goes with it
        m_doc->RemoveView(&m_recorder);
        m_doc.reset();
    }
    void AddVariable(CBusObjBase* pVar, const char* pszType, const char* pszName)
    {
        pVar->m_strBOType = pszType;
        pVar->m_strVarName = pszName;
        m_doc->m_busObjs.Add(pVar);
        m_doc->RebuildBusObjMap();
    }
    // An operation of the document: Invoice.<dest> from Order.<sources>.
    template <class Op>
    Op* AddOperation(const char* pszDest, std::initializer_list<const char*> sources, int nExec,
                     const char* pszComment = "")
    {
        auto* pOperation = new Op;
        pOperation->m_bAutoUpgrade = true;
        pOperation->m_nExecutionOrder = nExec;
        pOperation->m_nDisplayOrder = static_cast<int>(m_doc->m_operations.GetSize()) + 1;
        pOperation->m_destination = TablePath(pszDest);
        for (const char* pszSource : sources)
            pOperation->m_sources.Add(TablePath(pszSource));
        pOperation->m_strComment = pszComment;
        EXPECT_TRUE(m_doc->AddOperation(pOperation));
        return pOperation;
    }
    void OpenView(int nWidth = 900, int nHeight = 300)
    {
        ASSERT_TRUE(
            m_parent.CreateEx(0, nullptr, "table", WS_OVERLAPPEDWINDOW, 0, 0, nWidth, nHeight, nullptr, nullptr));
        m_pView = new mapwright::CTableView; // deletes itself with its window
        ASSERT_TRUE(m_pView->Create(nullptr, "mapping table", WS_CHILD | WS_VISIBLE, CRect(0, 0, nWidth, nHeight),
                                    &m_parent, 1001, nullptr));
        m_doc->AddView(m_pView);
        m_pView->OnInitialUpdate();
        m_parent.ShowWindow(SW_SHOW);
        m_recorder.m_hints.clear();
    }
    CString Cell(ROWCOL nRow, ROWCOL nCol) { return m_pView->GetValueRowCol(nRow, nCol); }
    std::string Text(ROWCOL nRow, ROWCOL nCol) { return Cell(nRow, nCol).GetString(); }
    // Types into the cell as the user does and leaves the editor.
    BOOL Type(ROWCOL nRow, ROWCOL nCol, const char* pszText)
    {
        EXPECT_TRUE(m_pView->SetCurrentCell(nRow, nCol));
        EXPECT_TRUE(m_pView->StartEditing());
        m_pView->SetEditText(pszText);
        return m_pView->EndEditing();
    }
    void SavePicture(const char* pszName)
    {
        QWidget* pWidget = m_parent.GetWidget();
        ASSERT_NE(pWidget, nullptr);
        pWidget->grab().save(QString::fromStdString(testing::TempDir()) + pszName);
    }

    mapwrighttest::CTestHost m_host;
    std::unique_ptr<mapwright::CMapwrightDoc> m_doc;
    mapwrighttest::CRecordingView m_recorder;
    CMessageBoxScript m_boxes;
    CWnd m_parent;
    mapwright::CTableView* m_pView = nullptr;
};

} // namespace tablestest
