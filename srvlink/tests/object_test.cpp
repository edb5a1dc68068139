// The repository object base without a server: state bits, kind names, the
// error reports of an object that has no server, the clipboard record
// against a fixture, version comparison and the home folder.
#include <srvlink2/crzobj.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/objclipboard.h>
#include <srvlink2/srvlink2.h>
#include <srvlink2/ztcommsexception.h>

#include <idlorb/wire.h>

#include <afx/msgboxscript.h>
#include <win/globalmem.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef SRVLINK2_TEST_FIXTURES
#error SRVLINK2_TEST_FIXTURES must name the fixture folder
#endif

namespace {

using namespace srvlink2;

// The form that takes a server pointer and a state adds 0x80 when bit 0x02 is given: 0x02 becomes
// 0x82 and 0x06 becomes 0x86, while 0x04 and 0 stay as they are. The form that takes a path ends
// with plain 0x02 and an empty version instead of "1.0.0".
TEST(RepositoryObject, ConstructorsSetTheStateBits)
{
    struct Case {
        unsigned long given;
        unsigned long expected;
    };
    for (const Case& c : {Case{0x02, 0x82}, Case{0x06, 0x86}, Case{0x04, 0x04}, Case{0, 0}}) {
        CRZObj obj("Order", nullptr, c.given);
        EXPECT_EQ(obj.GetState(), c.expected) << c.given;
        EXPECT_STREQ(obj.version(), "1.0.0");
        EXPECT_EQ(static_cast<int>(obj.GetObjectState()), 0);
    }
    CRZObj project("Order", "/projects/p1/Order.xml");
    EXPECT_EQ(project.GetState(), 0x02u);
    EXPECT_STREQ(project.version(), "");
    EXPECT_EQ(project.GetServer(), nullptr);

    // The state must come back to exactly 0x21, so MakeLocal and MakeSaved together may take off
    // what MakeNew and MakeModified added but nothing the constructor was given.
    CRZObj obj("Order", nullptr, 0x21);
    obj.MakeNew();
    obj.MakeModified();
    EXPECT_TRUE(obj.IsNew());
    EXPECT_TRUE(obj.IsModified());
    obj.MakeLocal();
    obj.MakeSaved();
    EXPECT_EQ(obj.GetState(), 0x21u);
    EXPECT_FALSE(obj.IsModified());
}

TEST(RepositoryObject, KindNames)
{
    // The named kinds are 15 and 17 to 22. 16 is a gap inside that range, and 23 and 2 lie outside
    // it; these three must give "Unknown".
    const std::pair<int, const char*> cases[] = {
        {15, "Project"}, {17, "BusObj"},       {18, "CollabTemplate"}, {19, "Collaboration"}, {20, "Connector"},
        {21, "Map"},     {22, "Relationship"}, {16, "Unknown"},        {23, "Unknown"},       {2, "Unknown"},
    };
    for (const auto& [kind, text] : cases)
        EXPECT_STREQ(CRZObj::GetTypeName(static_cast<_E_QvObjType>(kind)), text) << kind;
}

TEST(RepositoryObject, ReportsOfAnObjectWithoutServer)
{
    // Must exist before the first report, since the boxes are read back from it. Five reports
    // follow and four boxes are expected: the CORBA error of kind 1 is the silent one.
    CMessageBoxScript boxes;
    CRZObj obj("Order", "/p/Order.xml");
    CORBA::TRANSIENT transient(0, CORBA::COMPLETED_NO);
    obj.onCorbaError(0, "Isave", transient);
    obj.onCorbaError(1, "Isave", transient); // kind 1: nothing shown
    CORBA::WString_var infoText = idlorb::dupWideUtf8("saved with warnings");
    // This exception and the one below differ, apart from their text, in the third argument: 1 is
    // shown as "HBX Info" with the information icon, 3 as "HBX Error".
    IdlStubs::IZtServerException info(infoText.in(), 1, 1, 0);
    obj.onHBXError(1, "Isave", info); // shown whatever the kind
    CORBA::WString_var errorText = idlorb::dupWideUtf8("Grüße failed");
    IdlStubs::IZtServerException error(errorText.in(), 1, 3, 0);
    obj.onHBXError(0, "Isave", error);
    obj.onCommsError(1, "getObjectLocation", ZtCommsException("console gone"));

    const std::vector<MessageBoxRequest> shown = boxes.GetBoxes();
    // Fatal on purpose: the checks below index the list up to 3.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_STREQ(shown[0].caption, "CORBA Error");
    EXPECT_EQ(shown[0].text.Find("The command Isave failed."), 0) << shown[0].text.GetString();
    EXPECT_EQ(shown[0].type & MB_ICONMASK, 0u);
    EXPECT_TRUE(shown[0].type & MB_TOPMOST);
    EXPECT_STREQ(shown[1].caption, "HBX Info");
    EXPECT_EQ(shown[1].type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_NE(shown[1].text.Find("saved with warnings"), -1);
    EXPECT_STREQ(shown[2].caption, "HBX Error");
    EXPECT_NE(shown[2].text.Find("Grüße failed"), -1);
    EXPECT_STREQ(shown[3].caption, "COMMS Error");
    EXPECT_EQ(shown[3].text.Find("Command 'getObjectLocation' failed bc of comms error :"), 0);
}

// The fixture's bytes: -1 for a byte the fixture leaves open.
std::vector<int> readRecordFixture()
{
    std::ifstream in(std::string(SRVLINK2_TEST_FIXTURES) + "/clipboard_record.txt");
    // A missing fixture is noted but does not stop the function. It then returns an empty list,
    // and the caller's size check ends the test.
    EXPECT_TRUE(in) << "fixture missing";
    std::vector<int> bytes;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "size") {
            size_t size = 0;
            words >> size;
            bytes.assign(size, 0);
            continue;
        }
        // The offset is decimal and the bytes after it are hex, each taking the next offset: a
        // line "8 50 52" would put 0x50 at 8 and 0x52 at 9.
        size_t offset = std::stoul(first);
        for (std::string hex; words >> hex; ++offset)
            bytes.at(offset) = hex == "??" ? -1 : std::stoi(hex, nullptr, 16);
    }
    return bytes;
}

TEST(ObjectClipboardRecord, MatchesTheFixtureAndResolvesOnlyInThisProcess)
{
    CRZServer server("PROD_ICS");
    CRZObj obj("OrderToInvoice", &server, 0x02);
    HGLOBAL h = obj.PrepareClipboardData(5);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(GlobalSize(h), _S_CFRZObj::kSize);
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(h));
    const std::vector<int> expected = readRecordFixture();
    ASSERT_EQ(expected.size(), _S_CFRZObj::kSize);
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] >= 0) {
            EXPECT_EQ(bytes[i], expected[i]) << "offset " << i;
        }
    }

    _S_CFRZObj record;
    // The record is still used after its block is unlocked and freed, so the checks below need it
    // to hold its own values and not point into the block.
    ASSERT_TRUE(record.Read(bytes, GlobalSize(h)));
    GlobalUnlock(h);
    GlobalFree(h);
    EXPECT_NE(record.token, 0u);
    EXPECT_EQ(ClipboardTokens::Resolve(record), &obj);
    // Preparing the same object again with another kind must give the same token: it belongs to
    // the object, not to one copy operation.
    HGLOBAL again = obj.PrepareClipboardData(6);
    _S_CFRZObj second;
    second.Read(static_cast<const unsigned char*>(GlobalLock(again)), GlobalSize(again));
    GlobalUnlock(again);
    GlobalFree(again);
    EXPECT_EQ(second.token, record.token);

    // Another object's name under the same token, a token of no object here,
    // and the token of an object that is gone resolve to nothing.
    _S_CFRZObj forged = record;
    forged.SetObjectName("Other");
    EXPECT_EQ(ClipboardTokens::Resolve(forged), nullptr);
    forged = record;
    // XOR with a nonzero value always changes the token, whatever it was.
    forged.token ^= 0x5A5A5A5A;
    EXPECT_EQ(ClipboardTokens::Resolve(forged), nullptr);
    // On the heap so that the test chooses when it dies. It is resolved once while alive, which
    // shows that the null after the delete comes from its end and not from a badly filled record.
    auto* gone = new CRZObj("Gone", nullptr, 0);
    _S_CFRZObj goneRecord;
    goneRecord.token = ClipboardTokens::TokenOf(gone);
    goneRecord.SetObjectName("Gone");
    EXPECT_EQ(ClipboardTokens::Resolve(goneRecord), gone);
    delete gone;
    EXPECT_EQ(ClipboardTokens::Resolve(goneRecord), nullptr);
}

TEST(ObjectClipboardRecord, LongNamesAreCutAtAWholeCharacter)
{
    // 300 characters are cut to 255, and strlen finds the end only because a zero byte follows
    // them in the field that starts at offset 72.
    CRZObj project(CString(std::string(300, 'a').c_str()), "/p");
    HGLOBAL h = project.PrepareClipboardData(1);
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(h));
    for (int i = 8; i < 72; ++i)
        EXPECT_EQ(bytes[i], 0) << "no server: the server field stays zero";
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(bytes + 72)), 255u);
    GlobalUnlock(h);
    GlobalFree(h);

    _S_CFRZObj record;
    // 62 bytes plus the two of the last character make 64, one more than fits. Cutting at 63 would
    // leave half a character, so the whole character goes and 62 remain.
    std::string name(62, 'x');
    name += "é"; // two bytes that would end past the field's 63
    record.SetServerName(name.c_str());
    EXPECT_EQ(std::string(record.serverName), std::string(62, 'x'));
}

TEST(Versions, ComparePartByPartNumerically)
{
    struct Case {
        const char* left;
        const char* right;
        int sign;
    };
    const Case cases[] = {
        {"10.0", "4.1.0", 1}, {"4.0.5", "4.1.0", -1}, {"4.2.1", "4.1.0", 1}, {"5.0.0", "4.1.0", 1},
        {"4.1", "4.1.0", 0},  {"", "4.1.0", -1},      {"4.1.0", "4.1.0", 0}, {"4.10", "4.9", 1},
    };
    // Parts compare as numbers, so 4.10 is above 4.9 and 10.0 above 4.1.0, where text order would
    // say the reverse. A missing part counts as 0, which makes 4.1 equal to 4.1.0.
    for (const Case& c : cases) {
        int r = CRZServer::CompareVersions(c.left, c.right);
        // Reduces the result to -1, 0 or 1, as the table fixes its sign and not its size.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.left << " vs " << c.right;
    }
    EXPECT_EQ(CRZServer::LeadingNumber(" 4.2.1.0"), 4);
    EXPECT_EQ(CRZServer::LeadingNumber("beta"), 0);
}

TEST(Startup, HomeFolderAndOrbAccess)
{
    // Two levels are taken off the path, the program's name and the folder it is in. With fewer
    // than two to take, the result is empty.
    EXPECT_STREQ(HomeDirectoryOf("/opt/suite/bin/tool"), "/opt/suite");
    EXPECT_STREQ(HomeDirectoryOf("/a/b/c/tool"), "/a/b");
    EXPECT_STREQ(HomeDirectoryOf("/tool"), "");
    EXPECT_STREQ(HomeDirectoryOf("tool"), "");
    SetOrbBusy(1);
    EXPECT_EQ(IsOrbBusy(), 1);
    SetOrbBusy(0);
    // Held as a plain pointer, so the test releases nothing; the second call must return the same
    // one.
    CORBA::ORB_ptr orb = GetOrb();
    EXPECT_FALSE(CORBA::is_nil(orb));
    EXPECT_EQ(GetOrb(), orb);
}

} // namespace
