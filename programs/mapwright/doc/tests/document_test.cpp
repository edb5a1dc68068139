// The map document: saving a project map (the file and the console's
// notices), variables and their names, deleting operations, view notices,
// kind changes and Blockwright's saves.
#include "docfixture_p.h"

#include <mapwrightdoc/cztmapdocument.h>
#include <mapwrightdoc/czthbxserver.h>

#include <blockwright/cacteditorsession.h>

#include <filesystem>

namespace {

using namespace mapwrighttest;
using mapwright::CMapwrightDoc;

// Open a new project map, add a source and a destination and a set-value
// operation, save: the console hears objectNew; the file holds the
// operation; opened again, changed and saved: objectModified.
TEST_F(DocTest, SavingAProjectMapWritesTheOperationAndTellsTheConsole)
{
    // NewMap ends by clearing the modified flag, so the IsModified check further down can only be
    // met by the edits this test makes.
    NewMap("OrderFlow");
    CString strSource, strDest;
    ASSERT_TRUE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, strSource, true));
    ASSERT_TRUE(m_doc->AddBusObj("Invoice", mapwright::ROLE_DESTINATION, strDest, true));
    EXPECT_EQ(strSource, "Order");
    EXPECT_EQ(strDest, "Invoice");
    EXPECT_TRUE(blockwright::CActEditorSession::GlobalVariableExists("Order"));
    EXPECT_TRUE(blockwright::CActEditorSession::GlobalVariableExists("Invoice"));

    // The hook stands in for the user in the edit dialog and fills in the value. Its static_cast
    // relies on the call below asking for COperationSetValue; a hook like this must match the kind
    // of operation being created.
    s_host->m_editDialog = [](COperationBase* pOperation) {
        static_cast<COperationSetValue*>(pOperation)->m_strValue = "paid";
    };
    // Starts as true so that the false expected afterwards proves the call wrote it, and not that
    // it was left alone.
    bool bOpenCode = true;
    ASSERT_TRUE(m_doc->CreateSourcelessOperation("Invoice.Note", &typeid(COperationSetValue), bOpenCode));
    EXPECT_FALSE(bOpenCode);
    EXPECT_EQ(s_host->m_nDialogs, 1);
    EXPECT_TRUE(m_doc->IsModified());

    // SaveMapToProject gets the XML document and not the model, so the model is written into it
    // first. Without this step the new operation would exist in m_operations but be missing from
    // the saved file.
    m_doc->WriteModel(true);
    mapwright::CZTHBXServer& server = s_host->m_server;
    // Drops the console calls recorded so far, so the counts of 1 and 0 below belong to this one
    // save.
    s_console->Command("forget");
    ASSERT_TRUE(server.SaveMapToProject(&m_doc->m_mapDocument, "OrderFlow"));
    EXPECT_EQ(consoleCalls("objectNew"), 1);
    EXPECT_EQ(consoleCalls("objectModified"), 0);

    CString strLocation;
    ASSERT_TRUE(server.GetMapLocation("OrderFlow", strLocation));
    ASSERT_TRUE(std::filesystem::exists(strLocation.GetString()));
    // A second document is loaded from the file, so what is checked from here on comes from disk
    // and not from the memory of m_doc.
    CMapwrightDoc reopened;
    ASSERT_TRUE(reopened.m_mapDocument.LoadFromFile(strLocation));
    OpenAsProjectMap(reopened);
    EXPECT_EQ(reopened.GetMapName(), "OrderFlow");
    ASSERT_EQ(reopened.m_operations.GetSize(), 1);
    // The dynamic_cast gives null if the operation came back as another kind, so the next
    // assertion checks the kind before the value is read.
    const auto* pSetValue = dynamic_cast<COperationSetValue*>(reopened.GetOperationByDest("Invoice.Note"));
    ASSERT_NE(pSetValue, nullptr);
    EXPECT_EQ(pSetValue->m_strValue, "paid");
    EXPECT_EQ(pSetValue->m_destination.m_strAttrType, "String");
    EXPECT_NE(reopened.GetBusObj("Order"), nullptr);
    EXPECT_NE(reopened.GetBusObj("Invoice"), nullptr);

    bool bOpen = false;
    ASSERT_TRUE(reopened.CreateSourcelessOperation("Invoice.Number", &typeid(COperationCustom), bOpen));
    reopened.WriteModel(true);
    s_console->Command("forget");
    // The same call as the first save, but the project now holds a map of this name, so the notice
    // changes from objectNew to objectModified.
    ASSERT_TRUE(server.SaveMapToProject(&reopened.m_mapDocument, "OrderFlow"));
    EXPECT_EQ(consoleCalls("objectModified"), 1);
    EXPECT_EQ(consoleCalls("objectNew"), 0);
    // The console serves the whole suite and this test has saved a map into the project, so the
    // project is put back before the next test runs.
    RestoreProject("Shop");
}

// Deleting an operation nothing writes answers false and changes nothing;
// the facade's DeleteObject passes the data manager's answer on.
TEST_F(DocTest, DeletingWhatIsNotThereAnswersFalseAndChangesNothing)
{
    NewMap("Deletions");
    auto* pOperation = new COperationCustom;
    m_doc->InitNewOperation(pOperation);
    pOperation->m_destination.m_strPath = "Out.Id";
    ASSERT_TRUE(m_doc->AddOperation(pOperation));
    ASSERT_TRUE(m_doc->SetBreakpoint("Out.Id"));
    // Cleared after the setup, so that a refused deletion which still marked the document as
    // modified would be caught below.
    m_doc->SetModifiedFlag(FALSE);
    const int nNext = m_doc->GetNextOpOrder();

    EXPECT_FALSE(m_doc->DeleteOperation("Out.Name"));
    EXPECT_FALSE(m_doc->DeleteOperation("out.id")); // names compare with case
    // With one operation the sole valid index is 0; -1 and 5 try both sides of the range.
    EXPECT_FALSE(m_doc->DeleteOperationAt(-1));
    EXPECT_FALSE(m_doc->DeleteOperationAt(5));
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(m_doc->m_operations.GetSize(), 1);
    EXPECT_EQ(m_doc->GetNextOpOrder(), nNext);
    EXPECT_TRUE(m_doc->IsBreakpointSet("Out.Id"));

    // A deletion that succeeds does more than shorten the list: the breakpoint on the destination
    // goes too, and the next order falls back to 1, the value of an empty map.
    EXPECT_TRUE(m_doc->DeleteOperation("Out.Id"));
    EXPECT_TRUE(m_doc->m_operations.IsEmpty());
    EXPECT_FALSE(m_doc->IsBreakpointSet("Out.Id"));
    EXPECT_EQ(m_doc->GetNextOpOrder(), 1);
    EXPECT_TRUE(m_doc->IsModified());

    mapwright::CZTHBXServer& server = s_host->m_server;
    EXPECT_FALSE(server.DeleteObject(static_cast<_E_QvObjType>(1), "Anything")); // the data manager refuses
    // No map "Gone" is saved in this test, yet the answer is true: it tells what the data manager
    // said, not that a map was there.
    EXPECT_TRUE(server.DeleteObject(QVOBJ_MAP, "Gone"));                         // and here agrees
}

// "Src" and "src" are two variables: lookups, deletion and the operations
// deleted with a variable compare names exactly.
TEST_F(DocTest, VariableNamesCompareWithCase)
{
    NewMap("Cases");
    // The variables are put in by hand because AddBusObj picks the name itself, from the type, and
    // could not give two names that differ just in case.
    for (const char* name : {"Src", "src"}) {
        auto* pVar = new CBusObjIn;
        pVar->m_strVarName = name;
        pVar->m_strBOType = "Order";
        m_doc->m_busObjs.Add(pVar);
        m_doc->SetBusObj(pVar);
    }
    // Adds a copy operation with one source. The two calls below read variables that differ in
    // case alone, so deleting "Src" must take "Out.Id" and leave "Out.Name".
    auto addOperation = [&](const char* pszDest, const char* pszSource) {
        auto* pOperation = new COperationCopy;
        m_doc->InitNewOperation(pOperation);
        pOperation->m_destination.m_strPath = pszDest;
        COperationBase::BOAttrPath source;
        source.m_strPath = pszSource;
        pOperation->m_sources.Add(source);
        m_doc->AddOperation(pOperation);
    };
    addOperation("Out.Id", "Src.Id");
    addOperation("Out.Name", "src.Id");

    EXPECT_NE(m_doc->GetBusObj("Src"), m_doc->GetBusObj("src"));
    CString strName = "Src";
    // False means the wanted name was taken and the argument now holds a free one: "Src" becomes
    // "Src1". "SRC" below matches neither variable exactly, so it is free and the answer is true.
    EXPECT_FALSE(m_doc->MakeUniqueVarName(strName));
    EXPECT_EQ(strName, "Src1");
    strName = "SRC";
    EXPECT_TRUE(m_doc->MakeUniqueVarName(strName));
    EXPECT_FALSE(m_doc->DeleteBusObjByName("SRC", false));

    // Emptied so that the comparison at the end sees the deletion's hints alone: exactly one, for
    // the operation that went with the variable.
    m_view.m_hints.clear();
    ASSERT_TRUE(m_doc->DeleteBusObjByName("Src", false));
    EXPECT_EQ(m_doc->GetBusObj("Src"), nullptr);
    EXPECT_NE(m_doc->GetBusObj("src"), nullptr);
    EXPECT_EQ(m_doc->GetOperationByDest("Out.Id"), nullptr);
    EXPECT_NE(m_doc->GetOperationByDest("Out.Name"), nullptr);
    EXPECT_EQ(m_view.m_hints, (std::vector<RecordedHint>{{mapwright::HINT_OPERATION, 1, "Out.Id"}}));
}

TEST_F(DocTest, NewVariablesAreNamedAndNumbered)
{
    NewMap("Names");
    CString a, b, c, t1, t2;
    ASSERT_TRUE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, a, true));
    // The answer has to be in place before the call that shows the box. With true as last argument
    // a taken name is put to the user, and cancelling adds nothing and leaves the name empty; with
    // false the next number is used without asking.
    m_boxes.Answer(IDCANCEL);
    EXPECT_FALSE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, b, true));
    EXPECT_TRUE(b.IsEmpty());
    ASSERT_TRUE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, b, false));
    ASSERT_TRUE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, c, false));
    EXPECT_EQ(a, "Order");
    EXPECT_EQ(b, "Order1");
    EXPECT_EQ(c, "Order2");
    // Leaves a gap in the indexes: 0, 1, 2 becomes 0, 2. The others keep their index, and the new
    // variable gets 3, one above the highest, not the free 1 or the count of 2.
    ASSERT_TRUE(m_doc->DeleteBusObjByName("Order1", false));
    CString d;
    ASSERT_TRUE(m_doc->AddBusObj("Order", mapwright::ROLE_SOURCE, d, false));
    EXPECT_EQ(m_doc->GetBusObj("Order")->m_nIndex, 0);
    EXPECT_EQ(m_doc->GetBusObj("Order2")->m_nIndex, 2);
    EXPECT_EQ(m_doc->GetBusObj(d)->m_nIndex, 3);
    // Without a type the name comes from the role, and the second one is numbered from 1 like any
    // taken name.
    ASSERT_TRUE(m_doc->AddBusObj("", mapwright::ROLE_TEMPORARY, t1, false));
    ASSERT_TRUE(m_doc->AddBusObj("", mapwright::ROLE_TEMPORARY, t2, false));
    EXPECT_EQ(t1, "ObjTemporary");
    EXPECT_EQ(t2, "ObjTemporary1");
    EXPECT_FALSE(blockwright::CActEditorSession::GlobalVariableExists("ObjTemporary"));
}

// The numbering of new operations follows the highest execution order.
TEST_F(DocTest, NextOperationOrderFollowsTheHighest)
{
    NewMap("Orders");
    EXPECT_EQ(m_doc->GetNextOpOrder(), 1);
    // The orders are set by hand and leave out 3 and 4. Recomputing must give 5 + 1 = 6, not the
    // first gap, 3, nor the count plus one, 4.
    for (int order : {1, 2, 5}) {
        auto* pOperation = new COperationCopy;
        pOperation->m_nExecutionOrder = order;
        pOperation->m_destination.m_strPath.Format("Out.A%d", order);
        m_doc->AddOperation(pOperation);
    }
    m_doc->RecomputeNextOpOrder();
    EXPECT_EQ(m_doc->GetNextOpOrder(), 6);
}

// Kind changes, dialogs and what Blockwright saves.
TEST_F(DocTest, OperationKindsDialogsAndSavedCode)
{
    NewMap("Kinds");
    auto* pJoin = new COperationJoin;
    m_doc->InitNewOperation(pJoin);
    pJoin->m_destination.m_strPath = "Out.Id";
    pJoin->m_delimiters.Add("");
    pJoin->m_delimiters.Add("-");
    m_doc->AddOperation(pJoin);

    bool bOpenCode = false;
    // The dialog result steers what follows: 2 cancels the change, while 3, used below, accepts it
    // and also asks for the code to be opened.
    s_host->m_nDialogResult = 2;
    EXPECT_FALSE(m_doc->ChangeOperationType("Out.Id", &typeid(COperationSplit), bOpenCode));
    EXPECT_EQ(m_doc->GetOperationByDest("Out.Id"), pJoin); // cancelled: the join stays

    s_host->m_nDialogResult = 3;
    // Starts at -1, which differs from the expected 0, so a dialog that did not run would be
    // noticed.
    int nSplitIndexSeen = -1;
    s_host->m_editDialog = [&](COperationBase* p) {
        nSplitIndexSeen = static_cast<COperationSplit*>(p)->m_nSplitIndex;
    };
    ASSERT_TRUE(m_doc->ChangeOperationType("Out.Id", &typeid(COperationSplit), bOpenCode));
    EXPECT_TRUE(bOpenCode);
    EXPECT_EQ(nSplitIndexSeen, 0);
    EXPECT_NE(dynamic_cast<COperationSplit*>(m_doc->GetOperationByDest("Out.Id")), nullptr);

    // The changes above have opened dialogs, so the count starts again; turning an operation into
    // a custom one must open none.
    s_host->m_nDialogs = 0;
    ASSERT_TRUE(m_doc->ChangeOperationType("Out.Id", &typeid(COperationCustom), bOpenCode));
    EXPECT_EQ(s_host->m_nDialogs, 0);
    EXPECT_TRUE(m_doc->GetOperationByDest("Out.Id")->m_bAutoUpgrade);

    // The save handlers answer 0 when the code was taken and 1 when it was refused, as for an
    // unknown destination further down. After both saves the operation counts as user code and is
    // no longer upgraded automatically.
    EXPECT_EQ(m_doc->OnFragmentXmlSaved("Out.Id", "<codeUnit/>"), 0);
    EXPECT_EQ(m_doc->OnFragmentJavaSaved("Out.Id", "return 1;"), 0);
    EXPECT_FALSE(m_doc->GetOperationByDest("Out.Id")->m_bAutoUpgrade);
    bool bOpen = false;
    EXPECT_TRUE(m_doc->EditOperationDialog("Out.Id", bOpen)); // user code: no dialog, open the code
    EXPECT_TRUE(bOpen);
    EXPECT_EQ(m_doc->OnFragmentJavaSaved("Out.None", "x"), 1);

    auto* pCopy = new COperationCopy;
    pCopy->m_destination.m_strPath = "Out.Name";
    m_doc->AddOperation(pCopy);
    EXPECT_EQ(m_doc->OnFragmentXmlSaved("Out.Name", "<codeUnit/>"), 1); // only custom operations take XML

    EXPECT_EQ(CMapwrightDoc::GetOperationType(505), nullptr);
    EXPECT_EQ(CMapwrightDoc::GetOperationType(507), nullptr);
    // Dereferenced to compare the types themselves: the language does not promise one address for
    // each type_info. The two numbers above have no type and give null, so they must not be
    // dereferenced.
    EXPECT_EQ(*CMapwrightDoc::GetOperationType(508), typeid(COperationSetValue));

    m_view.m_hints.clear();
    // A change kind without a hint of its own reaches no view. The breakpoint change after it is
    // translated to its hint and keeps its number and name, so exactly one entry is recorded.
    m_doc->NotifyViews(5, 0, "x");
    m_doc->NotifyViews(mapwright::CHANGE_BREAKPOINT, 1, "Out.Id");
    EXPECT_EQ(m_view.m_hints, (std::vector<RecordedHint>{{mapwright::HINT_BREAKPOINT, 1, "Out.Id"}}));
}

} // namespace
