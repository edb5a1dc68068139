// Tarnlink's interface against the simulated server: the connection, the
// business object names and definitions, the native maps with their texts,
// versions and compiling.
#include "simharness.h"

#include <tarnlink/cserverdm.h>
#include <tarnlink/ctarnmap.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzserver.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>
#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/usermsg.h>
#include <utils/ztmapdom.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using simharness::control;
using tarnlink::CServerDM;
using tarnlink::CTarnMap;

// Runs CServerDM and CTarnMap against a simulated server. The tests log on through LogOn, create
// business objects or maps directly in the server session, and compare them with what the library
// hands out. CServerDM is one instance for the whole process, so TearDown disconnects it to keep a
// session and its caches from reaching the next test. Call counts show when the library asks the
// server again, and the message box count shows whether a failure was reported.
constexpr const char* kUser = "designer";
constexpr const char* kPassword = "pa55word";

std::vector<std::string> NamesOf(const CStringList* pList)
{
    std::vector<std::string> names;
    // A null list gives no names, just as an empty one does, so a comparison through this helper
    // cannot tell the two apart.
    for (POSITION pos = pList != nullptr ? pList->GetHeadPosition() : nullptr; pos != nullptr;)
        names.emplace_back(pList->GetNext(pos).GetString());
    return names;
}

// The XML text of a new map named pszName (UTF-8 with its DTD).
CString MapText(const char* pszName)
{
    CMapProperties properties;
    properties.m_strName = pszName;
    properties.m_strVersion = "1.0.0";
    CBusObjs variables;
    COperations operations;
    CUserMsgs messages;
    CZTMapDOM document;
    document.CreateNewDocument(pszName);
    document.SetMapProperties(&properties);
    document.GenerateServerDiagram(&properties, &variables, &operations);
    document.SetGUIBusObjs(&variables);
    document.SetGUIOperations(&operations);
    document.SetMessages(messages);
    CString text;
    document.PrintDocumentToString(text, true);
    return text;
}

class TarnlinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        // The replaced probe is kept because the setting outlives the fixture; TearDown puts it
        // back.
        m_previousProbe = srvlink2::CDataManager::SetConnectionProbe([] { return false; });
    }
    void TearDown() override
    {
        CServerDM::GetServerDM()->Disconnect();
        srvlink2::CDataManager::SetConnectionProbe(m_previousProbe);
    }

    CServerDM* LogOn()
    {
        CServerDM* pServer = CServerDM::GetServerDM();
        // An EXPECT, since a fatal ASSERT cannot be used in a function that returns a value; a
        // failed log-on therefore lets the test run on.
        EXPECT_TRUE(pServer->LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword));
        return pServer;
    }
    // Needs an open session, as it follows the data manager's pointers unchecked. Objects made
    // through it bypass the library, whose caches learn of them only when they list again.
    IdlStubs::IReposSession_ptr Session() { return srvlink2::CHbxDataManager::dataManager->GetServer()->GetISession(); }

    std::function<bool()> m_previousProbe;
    CMessageBoxScript m_boxes;
};

TEST_F(TarnlinkTest, TheConnectionFollowsLogOnAndDisconnection)
{
    CServerDM* pServer = CServerDM::GetServerDM();
    EXPECT_EQ(pServer, CServerDM::GetServerDM());
    EXPECT_FALSE(pServer->IsConnected());
    // Without a session the list and map calls give null, while IsUnique answers true because
    // there is nothing to collide with.
    EXPECT_EQ(pServer->RefreshBONames(true), nullptr);
    EXPECT_EQ(pServer->GetMap("Any"), nullptr);
    EXPECT_EQ(pServer->GetAllNativeMapNames(), nullptr);
    EXPECT_TRUE(pServer->IsUnique(QVOBJ_MAP, "Any"));

    // A refused log-on must leave the instance usable: the next attempt, with the right password,
    // succeeds on the same object.
    EXPECT_FALSE(pServer->LogToServer(simharness::servers().serverName().c_str(), kUser, "wrong"));
    EXPECT_FALSE(pServer->IsConnected());
    LogOn();
    EXPECT_TRUE(pServer->IsConnected());
    EXPECT_TRUE(pServer->Disconnect());
    EXPECT_FALSE(pServer->IsConnected());
}

TEST_F(TarnlinkTest, BusinessObjectsComeFromTheServer)
{
    CServerDM* pServer = LogOn();
    for (const char* name : {"Order", "Customer"}) {
        IdlStubs::IReposBusObjSpec_var spec = Session()->IcreateEmptyBusObjSpec(name);
        Session()->IsaveBO(spec.in());
    }
    // Passing true forces a new listing. The names are expected in alphabetical order although
    // Order was saved first.
    EXPECT_EQ(NamesOf(pServer->RefreshBONames(true)), (std::vector<std::string>{"Customer", "Order"}));
    EXPECT_FALSE(pServer->IsUnique(QVOBJ_BUSINESS_OBJECT, "Order"));
    EXPECT_TRUE(pServer->IsUnique(QVOBJ_BUSINESS_OBJECT, "Invoice"));
    srvlink2::CRZBusObjDef* pOrder = pServer->GetBO("Order");
    ASSERT_NE(pOrder, nullptr);
    EXPECT_EQ(pOrder->name(srvlink2::RZ_NAME_FORM), "Order");
    // GetBO asks IsUnique before looking the name up, so an unlisted name ends in null.
    EXPECT_EQ(pServer->GetBO("Invoice"), nullptr);
}

// A definition's attributes and verbs come from the server's own
// definition (no console on this connection): read once, read again on a
// refresh; a server failure is reported and leaves the definition to be
// read on the next request.
TEST_F(TarnlinkTest, DefinitionsCarryTheServersAttributesAndVerbs)
{
    CServerDM* pServer = LogOn();
    {
        // Line is the type of Parcel's Lines attribute. Its own definition is not requested until
        // the fault at the end of the test.
        IdlStubs::IReposBusObjSpec_var line = Session()->IcreateEmptyBusObjSpec("Line");
        Session()->IsaveBO(line.in());
        IdlStubs::IReposBusObjSpec_var spec = Session()->IcreateEmptyBusObjSpec("Parcel");
        struct AttrRow {
            const char* pszName;
            const char* pszType;
            const char* pszCardinality;
        };
        CORBA::Long nPosition = 0;
        // Added out of order: the positions decide.
        for (const AttrRow& row : {AttrRow{"Weight", "Float", "1"}, AttrRow{"Lines", "Line", "n"}}) {
            // Weight is created at 1 - 0 = 1 and Lines at 1 - 1 = 0, so Lines must come out first.
            IdlStubs::IReposBusObjSpecAttr_var attr = spec->IcreateEmptyAttribute(row.pszName, 1 - nPosition++);
            attr->IattrType(row.pszType);
            attr->Icardinality(row.pszCardinality);
            // The std::string makes this compare text, not pointers; it is true for Weight alone,
            // which becomes the key.
            attr->IisKey(row.pszType == std::string("Float"));
            spec->IaddAttribute(attr.in());
        }
        spec->IcreateVerb("Create");
        spec->IcreateVerb("Delete");
        Session()->IsaveBO(spec.in());
    }
    // The checks below use the difference from this count, so earlier calls do not matter.
    const int nBefore = simharness::callCount("IgetAllAttributes");
    srvlink2::CRZBusObjDef* pParcel = pServer->GetBO("Parcel");
    ASSERT_NE(pParcel, nullptr);
    EXPECT_TRUE(pParcel->HasAttrs());
    EXPECT_TRUE(pParcel->HasVerbs());
    srvlink2::CBODefAttrArray* pAttrs = pParcel->GetAttrs(0);
    ASSERT_EQ(pAttrs->GetSize(), 2);
    EXPECT_EQ(pAttrs->GetAt(0)->m_strName, "Lines");
    // Created at position 0, yet expected as 1: m_nPosition counts from one here.
    EXPECT_EQ(pAttrs->GetAt(0)->m_nPosition, 1);
    EXPECT_EQ(pAttrs->GetAt(0)->IattrType(), "Line");
    EXPECT_EQ(pAttrs->GetAt(0)->m_strCardinality, "n");
    EXPECT_EQ(pAttrs->GetAt(0)->m_bSimpleType, 0);
    EXPECT_EQ(pAttrs->GetAt(1)->m_strName, "Weight");
    EXPECT_EQ(pAttrs->GetAt(1)->m_bSimpleType, 1);
    EXPECT_EQ(pAttrs->GetAt(1)->m_bKey, 1);
    // The as-loaded copy is what GetAttribute looks in; it is a copy.
    srvlink2::CBODefAttr* pWeight = pParcel->GetAttribute("Weight");
    ASSERT_NE(pWeight, nullptr);
    // Loading creates two objects per attribute, one for the working array and one for the
    // as-loaded array.
    EXPECT_NE(pWeight, pAttrs->GetAt(1));
    EXPECT_EQ(pWeight->IattrType(), "Float");
    srvlink2::CBODefVerbArray* pVerbs = pParcel->GetVerbs(0);
    ASSERT_EQ(pVerbs->GetSize(), 2);
    EXPECT_EQ(pVerbs->GetAt(0)->name(srvlink2::RZ_NAME_FORM), "Create");
    EXPECT_EQ(pVerbs->GetAt(1)->name(srvlink2::RZ_NAME_FORM), "Delete");
    EXPECT_EQ(pParcel->GetLoadedVerbs()->GetSize(), 2);

    // Read once.
    const int nListings = simharness::callCount("IgetAllAttributes");
    EXPECT_EQ(nListings, nBefore + 1);
    // Attributes and verbs are both present now, so GetBO returns the same definition without
    // loading it.
    EXPECT_EQ(pServer->GetBO("Parcel"), pParcel);
    EXPECT_EQ(simharness::callCount("IgetAllAttributes"), nListings);

    // A refresh reads what the server holds now.
    {
        // This changes the server's copy only; the library still holds two attributes until
        // Refresh.
        IdlStubs::IReposBusObjSpec_var spec = Session()->IgetBusObjSpec("Parcel");
        IdlStubs::IReposBusObjSpecAttr_var attr = spec->IcreateEmptyAttribute("Label", 2);
        attr->IattrType("String");
        spec->IaddAttribute(attr.in());
        Session()->IsaveBO(spec.in());
    }
    // Refresh reads again just those definitions that already have attributes or verbs: Parcel
    // grows from 2 to 3 attributes, while Line stays unread.
    ASSERT_TRUE(pServer->Refresh());
    pParcel = pServer->GetBO("Parcel");
    ASSERT_NE(pParcel, nullptr);
    ASSERT_EQ(pParcel->GetAttrs(0)->GetSize(), 3);
    EXPECT_NE(pParcel->GetAttribute("Label"), nullptr);
    // No box so far, so the one counted at the end belongs to the injected fault.
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // The server refuses the definition: reported, not loaded, read on the
    // next request.
    control()->setFault("IgetBusObjSpec", 0, simharness::faultOf("IQvServerError"));
    srvlink2::CRZBusObjDef* pLine = pServer->GetBO("Line");
    // GetBO returns the definition even when loading it failed; a caller has to ask HasAttrs and
    // HasVerbs to know whether it is filled.
    ASSERT_NE(pLine, nullptr);
    EXPECT_FALSE(pLine->HasAttrs());
    EXPECT_EQ(m_boxes.GetCount(), 1);
}

TEST_F(TarnlinkTest, NativeMapsAreListedLoadedAndCompiled)
{
    CServerDM* pServer = LogOn();
    {
        IdlStubs::IReposNativeMapDefinition_var definition =
            Session()->IcreateEmptyNativeMapDefinition("OrderIn", "1.0.0");
        const CString text = MapText("OrderIn");
        definition->IsetXMLDoc(idlorb::InWide::fromUtf8(std::string(text.GetString(), text.GetLength())), false);
        // Refund gets no text, and its reference is released at the end of the statement; it must
        // be listed all the same.
        IdlStubs::IReposNativeMapDefinition_var(Session()->IcreateEmptyNativeMapDefinition("Refund", "1.0.0"));
    }
    srvlink2::MapIdentityArray* pIdentities = pServer->GetAllNativeMapNames();
    ASSERT_NE(pIdentities, nullptr);
    std::vector<std::string> names;
    for (INT_PTR i = 0; i < pIdentities->GetSize(); ++i)
        names.emplace_back(pIdentities->ElementAt(i).m_strName.GetString());
    // Sorted so that the check does not depend on the order of the server's listing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"OrderIn", "Refund"}));
    EXPECT_FALSE(pServer->IsUnique(QVOBJ_MAP, "OrderIn"));
    EXPECT_TRUE(pServer->IsUnique(QVOBJ_MAP, "Missing"));

    CTarnMap* pMap = pServer->GetMap("OrderIn");
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(pServer->GetMap("OrderIn"), pMap); // kept by the library
    // A failed lookup stores nothing in the library's map cache, so asking again goes back to the
    // data manager.
    EXPECT_EQ(pServer->GetMap("Missing"), nullptr);
    EXPECT_EQ(pMap->GetName(), "OrderIn");
    EXPECT_FALSE(pMap->IsOldMap());
    CString strText;
    EXPECT_FALSE(pMap->LoadMap(strText, true)); // compressed texts are not offered
    ASSERT_TRUE(pMap->LoadMap(strText, false));
    EXPECT_NE(strText.Find("OrderIn"), -1);

    // Compiling gives the compiler's messages in place of what the array held.
    EXPECT_FALSE(pMap->IsMapCompiled());
    CStringArray messages;
    // A seed entry: if CompileMap appended without emptying the array, it would still be the first
    // message.
    messages.Add("left over");
    EXPECT_TRUE(pMap->CompileMap(messages));
    // Fatal when empty, because the next lines read messages[0].
    ASSERT_FALSE(messages.IsEmpty());
    EXPECT_NE(messages[0], "left over");
    EXPECT_NE(messages[0].Find("OrderIn"), -1);
    EXPECT_TRUE(pMap->IsMapCompiled());
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // The first two rows share version 1.0.0 and differ only in structure version, which alone
    // decides; an empty structure version counts as current.
    const struct {
        const char* version;
        const char* structure;
        bool current;
    } versions[] = {{"1.0.0", "1.0.0", false}, {"1.0.0", "2.0.0", true}, {"2.0.0", "", true}, {"1.0.0", "3.0.0", true}};
    for (const auto& v : versions)
        EXPECT_EQ(CTarnMap::IsCurrentMapVersion(v.version, v.structure), v.current) << v.structure;

    // A refresh renews the caches: the maps handed out before are gone, the
    // map is handed out again.
    EXPECT_TRUE(pServer->Refresh());
    // Refresh deleted the object behind pMap, which must not be used any more. Comparing addresses
    // would prove nothing, since the new wrapper may be placed where the old one was.
    EXPECT_NE(pServer->GetMap("OrderIn"), nullptr);
}

} // namespace
