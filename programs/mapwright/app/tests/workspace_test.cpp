// The program's map workspace against the stand-in console (the canvas
// tests' project "Canvas": Customer with Id and Name, Order with Id, Name
// and Total): a map opened from its file shows its operation in the table
// tab and its variables as grid windows, linked, on the canvas tab.
#include <mapwrightapp/cmainframe.h>
#include <mapwrightapp/cmapwrightapp.h>

#include "frametestmain.h"

#include <mapwrightcanvas/cdiagview.h>
#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/czthbxserver.h>
#include <mapwrighttables/ctableview.h>

#include <testsupport/consoletest.h>

#include <utils/busobj.h>
#include <utils/operation.h>

#include <afx/csplitterwnd.h>
#include <afx/msgboxscript.h>

#include <QApplication>
#include <QMainWindow>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>

namespace {

using mapwright::CMainFrame;
using mapwright::CMapwrightApp;
using mapwright::CMapwrightDoc;

void SettleWorkspace()
{
    for (int i = 0; i < 30; ++i)
        QApplication::processEvents();
}

class WorkspaceConsoleTest : public testsupport::ConsoleTest {
protected:
    void SetUp() override
    {
        m_pDoc = CMapwrightDoc::GetDoc();
        m_pFrame = FrameTestApp().GetMainFrame();
        ASSERT_NE(m_pDoc, nullptr);
        ASSERT_NE(m_pFrame, nullptr);
        mapwright::CZTHBXServer& server = FrameTestApp().GetServer();
        server.SetSysdeskProject("Canvas");
        ASSERT_TRUE(server.CheckConnection(false));
        ASSERT_TRUE(server.IsConnected());
    }
    void TearDown() override
    {
        m_pDoc->SetModifiedFlag(FALSE);
        m_pDoc->CloseMap(false);
        m_pFrame->ShowMapWorkspace(false);
    }
    void AddVariable(CBusObjBase* pVariable, const char* pszName, RECT rect)
    {
        pVariable->m_strVarName = pszName;
        pVariable->m_strBOType = pszName;
        pVariable->m_rect = rect;
        m_pDoc->m_busObjs.Add(pVariable);
        m_pDoc->SetBusObj(pVariable);
    }
    void SavePicture(const std::string& name)
    {
        SettleWorkspace();
        m_pFrame->GetMainWindow()->grab().save(QString::fromStdString(testing::TempDir() + name));
    }

    CMapwrightDoc* m_pDoc = nullptr;
    CMainFrame* m_pFrame = nullptr;
};

// A map of Customer.Name copied into Order.Name, written to a file and
// opened from it: the table lists the copy, the canvas shows both grids and
// the link between them, and the workspace opens on the canvas tab.
TEST_F(WorkspaceConsoleTest, AnOpenedMapShowsInTheTableAndOnTheCanvas)
{
    m_pDoc->CloseMap(false);
    m_pDoc->m_mapDocument.CreateNew("M1");
    ASSERT_TRUE(m_pDoc->ReadModel());
    m_pDoc->m_bMapOpen = true;
    AddVariable(new CBusObjIn, "Customer", {10, 40, 310, 300});
    AddVariable(new CBusObjOut, "Order", {600, 40, 900, 300});
    auto* pCopy = new COperationCopy;
    m_pDoc->InitNewOperation(pCopy);
    COperationBase::BOAttrPath source;
    ASSERT_TRUE(m_pDoc->MakeAttrPath("Customer.Name", source));
    pCopy->m_sources.Add(source);
    ASSERT_TRUE(m_pDoc->MakeAttrPath("Order.Name", pCopy->m_destination));
    pCopy->m_strComment = "the customer's name";
    ASSERT_TRUE(m_pDoc->AddOperation(pCopy));
    m_pDoc->WriteModel(true);
    const std::string path = testing::TempDir() + "workspace-m1.xml";
    ASSERT_TRUE(m_pDoc->m_mapDocument.SaveToFile(path.c_str()));
    m_pDoc->SetModifiedFlag(FALSE);
    m_pDoc->CloseMap(false);

    CMessageBoxScript boxes;
    ASSERT_TRUE(m_pDoc->ImportMapFile(path.c_str(), "Canvas"));
    EXPECT_EQ(boxes.GetCount(), 0);
    SettleWorkspace();

    mapwright::CTableView* pTable = m_pFrame->GetTableView();
    ASSERT_NE(pTable, nullptr);
    ASSERT_EQ(pTable->GetOperationCount(), 1);
    EXPECT_EQ(pTable->GetRowOperation(1)->GetUniqueIdentifier(), "Order.Name");

    mapwright::CDiagView* pCanvas = m_pFrame->GetDiagView();
    ASSERT_NE(pCanvas, nullptr);
    EXPECT_EQ(m_pFrame->GetActiveTab(), 1);
    ASSERT_EQ(pCanvas->GetBusObjWndCount(), 2);
    EXPECT_TRUE(pCanvas->HasBusObjWnd("Customer"));
    EXPECT_TRUE(pCanvas->HasBusObjWnd("Order"));
    pCanvas->RefreshWindowLinks(pCanvas->GetBusObjWnd("Customer"));
    pCanvas->RefreshWindowLinks(pCanvas->GetBusObjWnd("Order"));
    EXPECT_GE(pCanvas->FindLink("Customer.Name", "Order.Name"), 0);
    SavePicture("mapwright-workspace-canvas.png");

    // The first map opened gets the table tab's proportions too: the mapping
    // table three quarters of the height, the variables' table the rest.
    ASSERT_TRUE(FrameTestApp().ActivateTab(0));
    SavePicture("mapwright-workspace-table-console.png");
    auto* pTableSplitter = dynamic_cast<CSplitterWnd*>(m_pFrame->GetTabWnd().GetPage(0));
    ASSERT_NE(pTableSplitter, nullptr);
    CRect client;
    pTableSplitter->GetClientRect(&client);
    int nHeight = 0;
    int nMin = 0;
    pTableSplitter->GetRowInfo(0, nHeight, nMin);
    EXPECT_NEAR(nHeight, client.Height() * 75 / 100, client.Height() / 20) << client.Height();
}

} // namespace
