// Narrow strings between the tools (UTF-8) and a server whose ORB holds
// them as ISO-8859-1: the simulated server runs with that native code set,
// so omniORB converts what the tools send. A name with "ü" arrives as the
// Latin-1 byte 0xFC and reads back as UTF-8; a character Latin-1 lacks is
// refused with DATA_CONVERSION, which the guarded call layer reports as
// such.

#include "simharness.h"

#include <idlorb/fault.h>
#include <idlorb/orb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using simharness::servers;

const char* const kReposId = "IDL:IdlStubs/IReposBusObjSpec:1.0";
const std::string kUtf8Name = "M\xc3\xbcller"; // "Müller" in UTF-8
const std::string kLatin1Name = "M\xfcller";   // the same in ISO-8859-1

// The octets of a stringified IOR ("IOR:" and hex digits).
std::string iorOctets(CORBA::Object_ptr obj)
{
    CORBA::String_var text = idlorb::orb()->object_to_string(obj);
    const std::string hex(text.in() + 4);
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(NarrowStrings, ANonAsciiNameReachesALatin1ServerAsItsCharacters)
{
    SimControl::Control_ptr control = servers().control();
    control->reset();
    // The server builds the object's key from the name as it holds it: the
    // key's octets travel unconverted and show what it received.
    CORBA::Object_var obj = control->makeObject(kReposId, kUtf8Name.c_str());
    const std::string octets = iorOctets(obj.in());
    EXPECT_NE(octets.find("\n" + kLatin1Name), std::string::npos) << "the server holds the name as Latin-1";
    EXPECT_EQ(octets.find(kUtf8Name), std::string::npos) << "the server took the UTF-8 bytes for Latin-1 characters";

    // Read back through the tools: the journal names the object and the
    // argument as the server holds them, converted to the tools' UTF-8.
    control->setResult("", "IcompareVersionTo", simharness::anyOf(CORBA::Long(0)), SimControl::AnySeq());
    IdlStubs::IReposBusObjSpec_var spec = IdlStubs::IReposBusObjSpec::_narrow(obj.in());
    ASSERT_FALSE(CORBA::is_nil(spec.in()));
    spec->IcompareVersionTo(kUtf8Name.c_str());
    SimControl::CallSeq_var journal = control->journal();
    ASSERT_GT(journal->length(), 0u);
    const SimControl::Call& call = journal[journal->length() - 1];
    EXPECT_STREQ(call.operation.in(), "IcompareVersionTo");
    EXPECT_EQ(std::string(call.objectName.in()), kUtf8Name);
    const char* version = nullptr;
    ASSERT_EQ(call.args.length(), 1u);
    ASSERT_TRUE(call.args[0] >>= version);
    EXPECT_EQ(std::string(version), kUtf8Name);
}

TEST(NarrowStrings, ACharacterOutsideLatin1IsAClearConversionError)
{
    SimControl::Control_ptr control = servers().control();
    control->reset();
    for (const char* name : {"Pr\xe2\x82\xac"
                             "is",          // "Pr€is"
                             "\xce\xa9hm"}) // "Ωhm"
    {
        SCOPED_TRACE(name);
        CORBA::Object_var obj;
        idlorb::ServerFault fault = idlorb::callServer([&] { obj = control->makeObject(kReposId, name); });
        EXPECT_EQ(fault.kind, idlorb::FaultKind::System);
        EXPECT_EQ(fault.name, "DATA_CONVERSION");
        const std::string text = fault.describe();
        EXPECT_NE(text.find("DATA_CONVERSION"), std::string::npos) << text;
        EXPECT_NE(text.find("character set cannot represent"), std::string::npos) << text;
        EXPECT_EQ(fault.completed, CORBA::COMPLETED_NO) << "refused before the server did anything with it";
        EXPECT_TRUE(CORBA::is_nil(obj.in()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The tools' own character set, whatever the test machine's locale.
    setenv("LC_ALL", "C.UTF-8", 1);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new simharness::SimEnvironment(
        "CodeSetServer", "127.0.0.1", simharness::OrbOptions{{"nativeCharCodeSet", "ISO-8859-1"}}));
    return RUN_ALL_TESTS();
}
