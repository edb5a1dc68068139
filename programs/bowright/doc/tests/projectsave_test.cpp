// Saving a definition into its project of the stand-in console: the file the
// console names for it holds the repository text expected byte for byte,
// the console hears of the definition and of the one it contains, and the
// definition read back from the console (which lists it from that file now)
// equals the one saved.
#include "doctesthost.h"
#include "testdefs.h"

#include <bowrightdoc/definitionstore.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/ztsysdesk.h>

#include <testsupport/consoletest.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using bowrighttest::CTestHost;
using srvlink2::CBODefAttr;
using srvlink2::CDataManager;
using srvlink2::CRZBusObjDef;

class ProjectSave : public testsupport::ConsoleTest {};

void ExpectSameAttribute(CBODefAttr* a, CBODefAttr* b)
{
    SCOPED_TRACE(static_cast<const char*>(a->m_strName));
    EXPECT_EQ(a->m_strName, b->m_strName);
    EXPECT_EQ(a->m_nPosition, b->m_nPosition);
    EXPECT_EQ(a->m_strType, b->m_strType);
    EXPECT_EQ(a->m_strCardinality, b->m_strCardinality);
    EXPECT_EQ(a->m_strMaxLength, b->m_strMaxLength);
    EXPECT_EQ(a->m_bKey, b->m_bKey);
    EXPECT_EQ(a->m_bRequired, b->m_bRequired);
    EXPECT_EQ(a->m_bForeignKey, b->m_bForeignKey);
    EXPECT_EQ(a->m_strAppInfo, b->m_strAppInfo);
    EXPECT_EQ(a->m_strDefault, b->m_strDefault);
    EXPECT_EQ(a->m_strComments, b->m_strComments);
    EXPECT_EQ(a->m_bSimpleType, b->m_bSimpleType);
}

TEST_F(ProjectSave, ADefinitionSavedToItsProjectReadsBackEqual)
{
    CTestHost host;
    CDataManager* manager = CDataManager::InitInstance("Sample");
    // Listed from the older files and from a repository text.
    CRZBusObjDef* order = manager->GetBO("Order", 1, 1);
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->GetAttrs(0)->GetSize(), 4);
    CRZBusObjDef* address = manager->GetBO("Address", 1, 1);
    ASSERT_NE(address, nullptr);
    ASSERT_EQ(address->GetAttrs(0)->GetSize(), 2);
    EXPECT_EQ(address->GetAttrs(0)->GetAt(0)->m_strDefault, CString("Main  "));
    EXPECT_EQ(address->GetAppInfo(), CString("kind=address"));

    // A new attribute, before ObjectEventId.
    auto* added = new CBODefAttr(5, "Placed", "Date");
    order->GetAttrs(0)->Add(added);
    order->MakeModified();
    s_console->Command("forget");
    ASSERT_TRUE(bowright::SaveToProject(order, "Sample", 1)) << host.m_status;

    const std::string file = (s_root / "Sample" / "bos" / "Order.in").string();
    EXPECT_EQ(bowrighttest::FileBytes(file), bowrighttest::FileBytes(bowrighttest::Fixture("../saved/Order.in")));
    EXPECT_EQ(consoleCalls("objectModified"), 2) << s_console->Command("journal");
    EXPECT_EQ(consoleCalls(" Sample Order 3"), 1);
    EXPECT_EQ(consoleCalls(" Sample Address 3"), 1);
    EXPECT_EQ(order->GetState(), srvlink2::RZ_STATE_LOADED);
    EXPECT_EQ(host.Count("succeeded"), 1);

    // Read back: the console lists it from the file now.
    std::unique_ptr<CRZBusObjDef> again(new CRZBusObjDef("Order", nullptr, srvlink2::RZ_STATE_BOUND));
    again->SetParentProject("Sample");
    ASSERT_EQ(again->GetAttrs(1)->GetSize(), order->GetAttrs(0)->GetSize());
    for (INT_PTR i = 0; i < order->GetAttrs(0)->GetSize(); ++i)
        ExpectSameAttribute(order->GetAttrs(0)->GetAt(i), again->GetAttrs(0)->GetAt(i));
    ASSERT_EQ(again->GetVerbs(1)->GetSize(), order->GetVerbs(0)->GetSize());
    for (INT_PTR i = 0; i < order->GetVerbs(0)->GetSize(); ++i) {
        EXPECT_EQ(again->GetVerbs(0)->GetAt(i)->m_strName, order->GetVerbs(0)->GetAt(i)->m_strName);
        EXPECT_EQ(again->GetVerbs(0)->GetAt(i)->GetAppInfo(), order->GetVerbs(0)->GetAt(i)->GetAppInfo());
    }
    RestoreProject("Sample");
}

} // namespace
