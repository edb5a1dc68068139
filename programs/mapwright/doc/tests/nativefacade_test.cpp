// The server facade in native mode against the simulated server: the
// server guard, business objects, maps listed (old ones left out), loaded
// into the map file, compiled in the server through Tarnlink, and opened
// by the map document.
#include "simharness.h"
#include "testhost_p.h"

#include "mapwrightdocres.h"

#include <mapwrightdoc/cmapwrightdoc.h>
#include <mapwrightdoc/cmiscutils.h>
#include <mapwrightdoc/cztmapdocument.h>
#include <mapwrightdoc/czthbxserver.h>

#include <tarnlink/cserverdm.h>

#include <srvlink2/cdatamanager.h>
#include <srvlink2/chbxdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzserver.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>
#include <utils/busobj.h>
#include <utils/mapproperties.h>
#include <utils/operation.h>
#include <utils/usermsg.h>
#include <utils/ztmapdom.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using mapwright::CMiscUtils;
using mapwright::CZTHBXServer;
using simharness::control;

constexpr const char* kUser = "designer";
constexpr const char* kPassword = "pa55word";

std::vector<std::string> Names(const CStringArray& names)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        out.emplace_back(names[i].GetString());
    return out;
}

// The XML text of a new map of that name.
CString NativeMapText(const char* pszName)
{
    mapwright::CZTMapDocument document;
    document.CreateNew(pszName);
    CString text;
    document.GetDOM().PrintDocumentToString(text, true);
    return text;
}

// A host that writes trace lines, with the facade in native mode.
class CVerboseHost : public mapwrighttest::CTestHost {
public:
    bool IsVerboseTrace() override { return m_bVerbose; }
    bool m_bVerbose = false;
};

class NativeFacadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_previousProbe = srvlink2::CDataManager::SetConnectionProbe([] { return false; });
        m_host.m_server.SetNativeMode(true);
    }
    void TearDown() override
    {
        tarnlink::CServerDM::GetServerDM()->Disconnect();
        srvlink2::CDataManager::SetConnectionProbe(m_previousProbe);
    }
    void LogOn() { ASSERT_TRUE(Server().LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword)); }
    CZTHBXServer& Server() { return m_host.m_server; }
    IdlStubs::IReposSession_ptr Session() { return srvlink2::CHbxDataManager::dataManager->GetServer()->GetISession(); }
    // A native map in the server, with the text of a new map when asked.
    void AddMap(const char* pszName, bool bWithText)
    {
        IdlStubs::IReposNativeMapDefinition_var definition =
            Session()->IcreateEmptyNativeMapDefinition(pszName, "1.0.0");
        if (bWithText) {
            const CString text = NativeMapText(pszName);
            definition->IsetXMLDoc(idlorb::InWide::fromUtf8(std::string(text.GetString(), text.GetLength())), false);
        }
    }

    CVerboseHost m_host;
    std::function<bool()> m_previousProbe;
    CMessageBoxScript m_boxes;
};

// Without a connection every native operation says so once and fails.
TEST_F(NativeFacadeTest, WithoutTheServerEveryNativeOperationSaysSo)
{
    CZTHBXServer& server = Server();
    EXPECT_FALSE(server.IsConnected());
    EXPECT_FALSE(server.CheckConnection(false));
    EXPECT_EQ(m_boxes.GetCount(), 0);
    CStringArray names;
    CZTHBXServer::CMapInfoArray infos;
    CString strText;
    bool bOld = true;
    srvlink2::CRZBusObjDef* pDef = nullptr;
    const std::vector<std::function<bool()>> calls = {
        [&] { return server.CheckConnection(true); },       [&] { return server.GetMapNames(names); },
        [&] { return server.GetNativeMapInfos(infos); },    [&] { return server.MapExists("Any"); },
        [&] { return server.BusObjExists("Order", true); }, [&] { return server.GetBusObjNames(names, true); },
        [&] { return server.GetBusObjDef("Order", pDef); }, [&] { return server.LoadNativeMapXml("Any", strText); },
        [&] { return server.IsOldNativeMap("Any", bOld); }, [&] { return server.IsMapCompiledInServer("Any"); },
        [&] { return server.CompileMapInServer("Any"); },   [&] { return server.RefreshAll(); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        const int nBefore = m_boxes.GetCount();
        EXPECT_FALSE(calls[i]()) << i;
        ASSERT_EQ(m_boxes.GetCount(), nBefore + 1) << i;
        EXPECT_EQ(m_boxes.GetBoxes().back().text, CMiscUtils::LoadResString(IDS_SERVER_NOT_CONNECTED)) << i;
    }
    EXPECT_FALSE(bOld);
    EXPECT_EQ(pDef, nullptr);
    EXPECT_TRUE(server.GetServerName().IsEmpty()); // kept only after a log-on that worked
    EXPECT_FALSE(server.LogToServer(simharness::servers().serverName().c_str(), kUser, "wrong"));
    EXPECT_TRUE(server.GetServerName().IsEmpty());
}

// Business objects come from the server in native mode.
TEST_F(NativeFacadeTest, BusinessObjectsComeFromTheServer)
{
    LogOn();
    for (const char* name : {"Order", "customer"}) {
        IdlStubs::IReposBusObjSpec_var spec = Session()->IcreateEmptyBusObjSpec(name);
        Session()->IsaveBO(spec.in());
    }
    CZTHBXServer& server = Server();
    EXPECT_TRUE(server.IsConnected());
    EXPECT_TRUE(server.CheckConnection(true));
    EXPECT_EQ(server.GetServerName(), simharness::servers().serverName().c_str());
    EXPECT_EQ(server.GetUserName(), kUser);
    CStringArray names;
    names.Add("stale");
    ASSERT_TRUE(server.GetBusObjNames(names, true));
    EXPECT_EQ(Names(names), (std::vector<std::string>{"customer", "Order"})); // without regard to case
    EXPECT_TRUE(server.BusObjExists("Order", false));
    EXPECT_FALSE(server.BusObjExists("Invoice", false));
    srvlink2::CRZBusObjDef* pDef = nullptr;
    ASSERT_TRUE(server.GetBusObjDef("Order", pDef));
    EXPECT_EQ(pDef->name(srvlink2::RZ_NAME_FORM), "Order");
    EXPECT_FALSE(server.GetBusObjDef("Invoice", pDef));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// A map kept in the server reaches its business objects' attributes
// through the server's own definitions, without a console: attribute
// paths resolve (through a list of child objects too) and test business
// objects are made with their attributes and a verb.
TEST_F(NativeFacadeTest, AServerMapResolvesAttributesAndMakesTestObjectsFromTheServer)
{
    LogOn();
    struct AttrRow {
        const char* pszName;
        const char* pszType;
        const char* pszCardinality;
    };
    const auto addSpec = [&](const char* pszName, std::initializer_list<AttrRow> attributes) {
        IdlStubs::IReposBusObjSpec_var spec = Session()->IcreateEmptyBusObjSpec(pszName);
        CORBA::Long nPosition = 0;
        for (const AttrRow& row : attributes) {
            IdlStubs::IReposBusObjSpecAttr_var attr = spec->IcreateEmptyAttribute(row.pszName, nPosition++);
            attr->IattrType(row.pszType);
            attr->Icardinality(row.pszCardinality);
            spec->IaddAttribute(attr.in());
        }
        spec->IcreateVerb("Update");
        spec->IcreateVerb("Create");
        Session()->IsaveBO(spec.in());
    };
    addSpec("ParcelLine", {{"Qty", "Integer", "1"}});
    addSpec("Parcel", {{"Label", "String", "1"}, {"Weight", "Float", "1"}, {"Lines", "ParcelLine", "n"}});
    ASSERT_TRUE(Server().RefreshAll());

    mapwright::CMapwrightDoc doc;
    doc.m_mapDocument.CreateNew("Shipping");
    ASSERT_TRUE(doc.ReadModel());
    doc.m_bMapOpen = true;
    doc.m_nMapOrigin = mapwright::ORIGIN_SERVER;
    CString strVar;
    ASSERT_TRUE(doc.AddBusObj("Parcel", mapwright::ROLE_SOURCE, strVar, false));
    ASSERT_EQ(strVar, "Parcel");

    srvlink2::CBODefAttr* pAttr = nullptr;
    ASSERT_TRUE(doc.GetBOAttr("Parcel", "Weight", pAttr));
    EXPECT_EQ(pAttr->IattrType(), "Float");
    EXPECT_FALSE(doc.GetBOAttr("Parcel", "Missing", pAttr));

    struct PathRow {
        const char* pszId;
        const char* pszPath;
        const char* pszType;
        bool bMultiple;
        bool bBusObj;
    };
    for (const PathRow& row : {PathRow{"Parcel.Weight", "Parcel.Weight", "Float", false, false},
                               PathRow{"Parcel.Lines", "Parcel.Lines", "ParcelLine", true, true},
                               PathRow{"Parcel.Lines.Qty", "Parcel.Lines[0].Qty", "Integer", true, false}}) {
        SCOPED_TRACE(row.pszId);
        COperationBase::BOAttrPath path;
        ASSERT_TRUE(doc.MakeAttrPath(row.pszId, path));
        EXPECT_EQ(path.m_strPath, row.pszPath);
        EXPECT_EQ(path.m_strAttrType, row.pszType);
        EXPECT_EQ(path.m_bMultiple, row.bMultiple);
        EXPECT_EQ(path.m_bBusObj, row.bBusObj);
        EXPECT_TRUE(path.m_bValid1);
        EXPECT_TRUE(path.m_bValid2);
    }
    COperationBase::BOAttrPath missing;
    EXPECT_FALSE(doc.MakeAttrPath("Parcel.Lines.Nothing", missing));

    std::unique_ptr<BusinessObject> pParcel(doc.CreateBOInstance("Parcel"));
    ASSERT_NE(pParcel, nullptr);
    ASSERT_EQ(pParcel->getAttrCount(), 3);
    EXPECT_STREQ(pParcel->getAttrName(0), "Label");
    EXPECT_STREQ(pParcel->getAttrName(1), "Weight");
    EXPECT_STREQ(pParcel->getAttrName(2), "Lines");
    EXPECT_STREQ(pParcel->getVerb(), "Create"); // the first verb by name
    char label[] = "fragile";
    ASSERT_TRUE(pParcel->setAttrValue("Label", label, BOAttrType::STRING));
    EXPECT_STREQ(static_cast<const char*>(pParcel->getAttrValue("Label")), "fragile");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Maps listed (old ones left out of the names, all in the records, sorted
// without regard to case), loaded into the map file, compiled.
TEST_F(NativeFacadeTest, NativeMapsAreListedLoadedAndCompiled)
{
    LogOn();
    AddMap("refund", true);
    AddMap("OrderIn", true);
    AddMap("Ancient", false);
    // The server reports Ancient with the structure version of the maps
    // before the XML format.
    IdlStubs::NativeMapNameArray listed;
    listed.length(3);
    const char* const rows[][2] = {{"refund", ""}, {"OrderIn", ""}, {"Ancient", "1.0.0"}};
    for (CORBA::ULong i = 0; i < 3; ++i) {
        listed[i].name = rows[i][0];
        listed[i].version = "1.0.0";
        listed[i].structureVersion = rows[i][1];
    }
    CORBA::Any answer;
    answer <<= listed;
    control()->setResult("", "IgetAllNativeMapNames", answer, SimControl::AnySeq());

    CZTHBXServer& server = Server();
    CStringArray names;
    names.Add("stale");
    ASSERT_TRUE(server.GetMapNames(names));
    EXPECT_EQ(Names(names), (std::vector<std::string>{"OrderIn", "refund"}));
    CZTHBXServer::CMapInfoArray infos;
    ASSERT_TRUE(server.GetNativeMapInfos(infos));
    ASSERT_EQ(infos.GetSize(), 3);
    EXPECT_EQ(infos[0].m_strName, "Ancient");
    EXPECT_EQ(infos[0].m_strStructureVersion, "1.0.0");
    EXPECT_EQ(infos[1].m_strName, "OrderIn");
    EXPECT_EQ(infos[1].m_strVersion, "1.0.0");
    EXPECT_EQ(infos[2].m_strName, "refund");
    EXPECT_TRUE(server.MapExists("OrderIn"));
    EXPECT_FALSE(server.MapExists("Missing"));

    // Loading: the text of a current map; an old map is refused before its
    // text is fetched; an unknown map is false without a message.
    bool bOld = true;
    ASSERT_TRUE(server.IsOldNativeMap("OrderIn", bOld));
    EXPECT_FALSE(bOld);
    ASSERT_TRUE(server.IsOldNativeMap("Ancient", bOld));
    EXPECT_TRUE(bOld);
    EXPECT_FALSE(server.IsOldNativeMap("Missing", bOld));
    CString strText;
    ASSERT_TRUE(server.LoadNativeMapXml("OrderIn", strText));
    EXPECT_NE(strText.Find("OrderIn"), -1);
    EXPECT_FALSE(server.LoadNativeMapXml("Missing", strText));

    mapwright::CZTMapDocument document;
    ASSERT_TRUE(document.LoadNativeMap("OrderIn"));
    CMapProperties properties;
    CBusObjs busObjs;
    COperations operations;
    CUserMsgs messages;
    ASSERT_TRUE(document.ReadModel(properties, busObjs, operations, messages));
    EXPECT_EQ(properties.m_strName, "OrderIn");
    EXPECT_FALSE(document.LoadNativeMap("Ancient"));
    EXPECT_FALSE(document.LoadNativeMap("Missing"));

    // Compiling in the server: the answer only; the messages reach the
    // output window as trace lines in verbose mode alone.
    EXPECT_FALSE(server.IsMapCompiledInServer("OrderIn"));
    EXPECT_TRUE(m_host.m_lines.empty());
    m_host.m_bVerbose = true;
    EXPECT_TRUE(server.CompileMapInServer("OrderIn"));
    ASSERT_GE(m_host.m_lines.size(), 3u);
    EXPECT_EQ(m_host.m_lines[0], "\t>>> calling CZTHBXServer::CompileMapInServer()");
    EXPECT_EQ(m_host.m_lines[1], "\t>>> calling CTarnMap::CompileMap() returns true");
    EXPECT_NE(m_host.m_lines[2].find("OrderIn"), std::string::npos) << m_host.m_lines[2];
    m_host.m_bVerbose = false;
    EXPECT_TRUE(server.IsMapCompiledInServer("OrderIn"));
    EXPECT_TRUE(server.EnsureMapCompiledInServer("refund")); // compiled on the way
    EXPECT_TRUE(server.IsMapCompiledInServer("refund"));
    EXPECT_FALSE(server.CompileMapInServer("Missing"));
    EXPECT_FALSE(server.EnsureMapCompiledInServer("Missing"));
    EXPECT_TRUE(server.RefreshAll());
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // Project mode asks nothing of the server about old maps.
    server.SetNativeMode(false);
    bOld = true;
    EXPECT_TRUE(server.IsOldNativeMap("Ancient", bOld));
    EXPECT_FALSE(bOld);
}

// A map of the server opens in the document: origin server, no project and
// no file, the facade in native mode, the map name as title, its variables
// (types the server knows) kept, the test tabs on, unmodified.
TEST_F(NativeFacadeTest, AServerMapOpensInTheDocumentWithItsTitleAndOrigin)
{
    LogOn();
    for (const char* name : {"Order", "Invoice"}) {
        IdlStubs::IReposBusObjSpec_var spec = Session()->IcreateEmptyBusObjSpec(name);
        Session()->IsaveBO(spec.in());
    }
    {
        mapwright::CZTMapDocument document;
        document.CreateNew("OrderIn");
        CMapProperties properties;
        CBusObjs busObjs;
        COperations operations;
        CUserMsgs messages;
        ASSERT_TRUE(document.ReadModel(properties, busObjs, operations, messages));
        auto* pSource = new CBusObjIn;
        pSource->m_strVarName = "Src";
        pSource->m_strBOType = "Order";
        pSource->m_strVersion = "1.0.0";
        busObjs.Add(pSource);
        auto* pDest = new CBusObjOut;
        pDest->m_strVarName = "Dst";
        pDest->m_strBOType = "Invoice";
        pDest->m_strVersion = "1.0.0";
        busObjs.Add(pDest);
        document.WriteModel(properties, busObjs, &operations, messages, true);
        CString text;
        document.GetDOM().PrintDocumentToString(text, true);
        IdlStubs::IReposNativeMapDefinition_var definition =
            Session()->IcreateEmptyNativeMapDefinition("OrderIn", "1.0.0");
        definition->IsetXMLDoc(idlorb::InWide::fromUtf8(std::string(text.GetString(), text.GetLength())), false);
    }
    Server().SetNativeMode(false); // as after a map of a project

    mapwright::CMapwrightDoc doc;
    doc.m_bAutoDelete = FALSE;
    mapwrighttest::CRecordingView view;
    doc.AddView(&view);
    EXPECT_TRUE(doc.OpenServerMap("OrderIn"));
    EXPECT_TRUE(doc.IsMapOpen());
    EXPECT_EQ(doc.GetMapName(), "OrderIn");
    EXPECT_EQ(doc.GetTitle(), "OrderIn");
    EXPECT_EQ(doc.GetMapOrigin(), mapwright::ORIGIN_SERVER);
    EXPECT_TRUE(doc.GetProjectName().IsEmpty());
    EXPECT_TRUE(doc.GetFilePath().IsEmpty());
    EXPECT_FALSE(doc.NeedsSaveAs());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(Server().IsNativeMode());
    EXPECT_NE(doc.GetBusObj("Src"), nullptr);
    EXPECT_NE(doc.GetBusObj("Dst"), nullptr);
    EXPECT_EQ(m_host.m_testTabs, std::vector<bool>{true});
    EXPECT_TRUE(std::any_of(view.m_hints.begin(), view.m_hints.end(),
                            [](const mapwrighttest::RecordedHint& h) { return h.nHint == 3; }));
    EXPECT_NE(std::find(m_host.m_lines.begin(), m_host.m_lines.end(), "Map OrderIn opened."), m_host.m_lines.end());
    EXPECT_EQ(m_boxes.GetCount(), 0);
    doc.RemoveView(&view);
}

// A server map of a server that went silent, then away: what was read of
// its business objects before still builds attribute paths (a drop onto the
// canvas) without a call; the validation before a save to a file leaves
// the types unchecked instead of failing with a box for each.
TEST_F(NativeFacadeTest, AServerMapKeepsWorkingWithoutItsServer)
{
    LogOn();
    for (const char* name : {"Order", "Invoice"}) {
        IdlStubs::IReposBusObjSpec_var spec = Session()->IcreateEmptyBusObjSpec(name);
        IdlStubs::IReposBusObjSpecAttr_var attr = spec->IcreateEmptyAttribute("Id", 0);
        attr->IattrType("String");
        spec->IaddAttribute(attr.in());
        spec->IcreateVerb("Create");
        Session()->IsaveBO(spec.in());
    }
    mapwright::CMapwrightDoc doc;
    doc.m_mapDocument.CreateNew("OrderOut");
    ASSERT_TRUE(doc.ReadModel());
    doc.m_bMapOpen = true;
    doc.m_nMapOrigin = mapwright::ORIGIN_SERVER;
    CString strVar;
    ASSERT_TRUE(doc.AddBusObj("Order", mapwright::ROLE_SOURCE, strVar, false));
    ASSERT_TRUE(doc.AddBusObj("Invoice", mapwright::ROLE_DESTINATION, strVar, false));
    // Both read, as the canvas's grids read them.
    COperationBase::BOAttrPath path;
    ASSERT_TRUE(doc.MakeAttrPath("Order.Id", path));
    ASSERT_TRUE(doc.MakeAttrPath("Invoice.Id", path));

    // Silent: nothing is asked, the definitions read before answer.
    Server().SetServerSilent(true);
    const auto asked = [] {
        return simharness::callCount("IgetBusObjSpec") + simharness::callCount("IgetAllBusObjSpecNames");
    };
    const int nAsked = asked();
    for (const char* pszId : {"Order.Id", "Invoice.Id"}) {
        COperationBase::BOAttrPath silent;
        EXPECT_TRUE(doc.MakeAttrPath(pszId, silent)) << pszId;
        EXPECT_EQ(silent.m_strAttrType, "String") << pszId;
    }
    EXPECT_TRUE(Server().BusObjExists("Order", false));
    EXPECT_FALSE(Server().BusObjExists("Parcel", false));
    EXPECT_EQ(asked(), nAsked);
    Server().SetServerSilent(false);

    // Gone: the types go unchecked (a save to a file goes on) without
    // asking anybody and without a box.
    tarnlink::CServerDM::GetServerDM()->Disconnect();
    ASSERT_FALSE(Server().IsConnected());
    CString strMissing;
    EXPECT_TRUE(doc.CheckBusObjTypes(strMissing));
    EXPECT_TRUE(strMissing.IsEmpty());
    EXPECT_NE(std::find(m_host.m_lines.begin(), m_host.m_lines.end(),
                        "The business object types were not checked: Mapwright is not connected to the integration "
                        "server."),
              m_host.m_lines.end());
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

} // namespace
