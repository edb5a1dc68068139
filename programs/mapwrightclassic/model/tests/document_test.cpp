// The native map document against the simulated server: opening a map by
// name (client data and message file), a map that is not there or not of
// this editor, a map file (the server asked for a fresh native map of the
// stored name with version 1.9.9), and deleting a map under its own
// version with the shared "MapName" value written.
#include "modelfixture.h"
#include "simharness.h"

#include <mapwrightclassicmodel/cdataflow.h>
#include <mapwrightclassicmodel/cnativemapdocument.h>
#include <mapwrightclassicmodel/modelstrings.h>

#include <srvlink/chbxdatamanager.h>
#include <srvlink/crzorrisantmap.h>
#include <srvlink/crzserver.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>
#include <win/registry.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

using namespace mapwrightclassic;
using namespace mapwrightclassic::testing;
using simharness::control;

namespace {

// The simulated server is told this account and the login uses it, so both sides have to take the
// pair from here.
constexpr const char* kUser = "classic";
constexpr const char* kPassword = "classic-pw";

// Reads a recorded call argument as text. An Any that holds no string, or a null one, becomes an
// empty string, so a wrong argument shows as a failed comparison and no std::string is built from
// a null pointer. The Any keeps the characters, which is why they are copied into the result.
std::string Text(const CORBA::Any& a)
{
    const char* s = nullptr;
    return (a >>= s) && s ? s : "";
}

// A small map: a source and a destination slot joined by one copy.
std::vector<BYTE> SmallMapBytes(const char* name)
{
    CNativeMapModel map;
    map.m_strName = name;
    CObjMapBODef* in = map.AddWindow("In", SlotSource, 0, 0, nullptr)->m_pDef;
    CObjMapBODef* out = map.AddWindow("Out", SlotDestination, 300, 0, nullptr)->m_pDef;
    CObjMapBODefAttr* a = AddSimple(*in, "Id");
    CObjMapBODefAttr* b = AddSimple(*out, "Id");
    // The destination attribute gets its operation and its input as well as the link below: the
    // input belongs to the attribute, the link to the map's own list, and a map read back is
    // expected to show one entry in m_links.
    b->SetOperation(OpCopy, nullptr, nullptr, nullptr, -1);
    b->AddMetaAttr(a, "", "");
    map.AddLink(a, b);
    return map.ToBytes();
}

// Gives each test a simulated server that has been reset and a data manager logged in to it. The
// manager comes from InitInstance and is not deleted here; the teardown only disconnects it.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the account is entered after the reset and before the login that
        // needs it.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_dm = srvlink::CDataManager::InitInstance();
        // A fatal failure in SetUp keeps the test body from running, so the tests themselves use
        // m_dm without checking it.
        ASSERT_NE(m_dm, nullptr);
        ASSERT_EQ(m_dm->LogToServer(simharness::servers().serverName().c_str(), kUser, kPassword), 1);
    }
    void TearDown() override { m_dm->Disconnect(false); }

    // A native map kept on the server with its model's client data.
    void StoreMap(const char* name, const char* structureVersion, const std::vector<BYTE>& clientData)
    {
        // The definition and its model are held in _var references, which release them when the
        // helper returns; what remains is what the server keeps under the name.
        IdlStubs::IReposSession_ptr session = m_dm->GetServer()->GetISession();
        IdlStubs::IReposNativeMapDefinition_var def =
            session->IcreateEmptyNativeMapDefinition(name, CNativeMapDocument::kMapVersion);
        // Two versions are in play. The map is created under kMapVersion, the same for all tests,
        // while the structure version is the caller's and is what the "Newer" case varies to be
        // refused.
        def->IsetStructureVersion(structureVersion);
        IdlStubs::IModelDLMMethod_var model = def->IcreateEmptyModelDLMMethod((std::string(name) + "_map").c_str());
        IdlStubs::IByteArray bytes;
        // A sequence has to get its length before its elements are assigned, since an index past
        // the length is not valid.
        bytes.length(static_cast<CORBA::ULong>(clientData.size()));
        for (CORBA::ULong i = 0; i < bytes.length(); ++i)
            bytes[i] = clientData[i];
        model->IsetClientData(-1, bytes);
    }

    srvlink::CDataManager* m_dm = nullptr;
    CMessageBoxScript m_boxes;
};

} // namespace

TEST_F(DocumentTest, OpensAMapByName)
{
    StoreMap("Order", "1.0.0", SmallMapBytes("Order"));
    CNativeMapDocument doc;
    DocumentResult result = doc.OpenFromServer(*m_dm, "Order");
    ASSERT_TRUE(result.ok) << result.text.GetString();
    EXPECT_EQ(doc.Title(), "Order");
    ASSERT_NE(doc.NativeMap(), nullptr);
    ASSERT_EQ(doc.Model().m_windows.size(), 2u);
    ASSERT_EQ(doc.Model().m_links.size(), 1u);
    EXPECT_NE(doc.Model().m_links[0]->m_pSource, nullptr);
    // StoreMap only creates and sets, so the single call of each getter comes from the opening
    // itself.
    EXPECT_EQ(simharness::callCount("IgetClientData"), 1);
    EXPECT_EQ(simharness::callCount("IgetMessageFile"), 1);
}

TEST_F(DocumentTest, RefusesWhatItCannotOpen)
{
    std::vector<BYTE> later = SmallMapBytes("Later");
    // Only the first byte changes and the rest stays a complete map, so the refusal can come from
    // the schema alone.
    later[0] = 4; // schema 4
    struct Case {
        const char* name;
        UINT id;
    };
    // Each map differs from one that opens in a single respect: "Absent" is never stored, "Newer"
    // has good client data under structure version 2.0.0, and "Later" has version 1.0.0 with the
    // patched first byte.
    const Case cases[] = {
        {"Absent", kIdsMapNotFound},
        {"Newer", kIdsNotPreXmlMap},
        {"Later", kIdsUnknownSchema},
    };
    for (const Case& c : cases) {
        // Every round starts from an emptied server, so that neither maps nor call counts of the
        // round before reach this one. The account is entered anew after the reset, while the data
        // manager stays the one SetUp logged in.
        control()->reset();
        control()->setAccount(kUser, kPassword);
        if (std::string(c.name) != "Absent")
            StoreMap(c.name, std::string(c.name) == "Newer" ? "2.0.0" : "1.0.0",
                     std::string(c.name) == "Later" ? later : SmallMapBytes(c.name));
        CNativeMapDocument doc;
        DocumentResult result = doc.OpenFromServer(*m_dm, c.name);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.nMessageId, c.id) << c.name;
        // A refusal has to leave the document empty: no native map and no windows, even for
        // "Later", whose definition is on the server and whose bytes hold two windows.
        EXPECT_EQ(doc.NativeMap(), nullptr) << c.name;
        EXPECT_TRUE(doc.Model().m_windows.empty()) << c.name;
        // Counts cannot be negative, so a sum of 0 means that neither of the two calls was made.
        if (c.id == kIdsMapNotFound) {
            EXPECT_EQ(simharness::callCount("IloadMap") + simharness::callCount("IgetInstanceAttributes"), 0)
                << "nothing is asked of a map that is not there";
        }
    }
}

TEST_F(DocumentTest, OpensAMapFileOnAFreshNativeMap)
{
    const std::vector<BYTE> bytes = SmallMapBytes("FromFile");
    const std::string path = ::testing::TempDir() + "classic-open.ztm";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the document opens it. Binary mode keeps bytes that look like line
    // ends as they are.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    CNativeMapDocument doc;
    DocumentResult result = doc.OpenFromFile(m_dm, path.c_str());
    ASSERT_TRUE(result.ok) << result.text.GetString();
    // The title is the name stored in the map's bytes, not one made from the file name
    // "classic-open.ztm".
    EXPECT_EQ(doc.Title(), "FromFile");
    EXPECT_EQ(doc.Model().m_windows.size(), 2u);
    ASSERT_NE(doc.NativeMap(), nullptr);
    EXPECT_EQ(simharness::callCount("IcreateEmptyNativeMapDefinition"), 1);
    EXPECT_EQ(Text(simharness::lastArgument("IcreateEmptyNativeMapDefinition", 0)), "FromFile");
    EXPECT_EQ(Text(simharness::lastArgument("IcreateEmptyNativeMapDefinition", 1)), "1.9.9");
    // A failed assertion above leaves the file behind; the next run overwrites it, as an output
    // stream truncates what it opens.
    std::remove(path.c_str());

    // A document of its own, so that nothing of the map opened above can stand in for the failed
    // one.
    CNativeMapDocument missing;
    result = missing.OpenFromFile(m_dm, (::testing::TempDir() + "no-such.ztm").c_str());
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.text.IsEmpty()) << "the file's own error";
}

TEST_F(DocumentTest, DeleteWritesTheSharedNameOnlyWhenTheServerTookIt)
{
    RegDeleteValueA(HKEY_CURRENT_USER, "Software\\Orrisant\\Common\\Windows\\MapName");
    StoreMap("Gone", "1.0.0", SmallMapBytes("Gone"));
    CNativeMapDocument doc;
    ASSERT_TRUE(doc.OpenFromServer(*m_dm, "Gone").ok);
    // The server refuses once: the map and the document stay.
    control()->setFault("IdeleteNativeMap", 1, simharness::faultOf("IZtServerException"));
    EXPECT_FALSE(doc.DeleteFromServer(*m_dm).ok);
    EXPECT_EQ(doc.Title(), "Gone");
    // The second attempt gets through because the fault was set for one call only, and because the
    // refused attempt left the document with its map still to be deleted.
    ASSERT_TRUE(doc.DeleteFromServer(*m_dm).ok);
    EXPECT_EQ(doc.NativeMap(), nullptr);
    const CORBA::Any id = simharness::lastArgument("IdeleteNativeMap", 0);
    const IdlStubs::NativeMapName* pName = nullptr;
    // Extraction hands out a pointer into the Any, which keeps ownership. The Any is therefore a
    // named local that outlives the use of pName.
    ASSERT_TRUE(id >>= pName);
    // The version sent is the one StoreMap created the map under, not its structure version
    // "1.0.0".
    EXPECT_EQ(std::string(pName->version.in()), CNativeMapDocument::kMapVersion);

    HKEY hKey = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, CNativeMapDocument::kCommonWindowsKey, 0, KEY_READ, &hKey),
              ERROR_SUCCESS);
    // A registry string may be stored without its end mark. The zeroed buffer ends a value shorter
    // than 64 bytes in any case, so it can be compared as a C string.
    char value[64] = {};
    // Goes in as the size of the buffer and comes back as the number of bytes the value took.
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(hKey, "MapName", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
              ERROR_SUCCESS);
    RegCloseKey(hKey);
    EXPECT_STREQ(value, "Gone");
}
