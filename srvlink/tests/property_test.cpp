// Repository properties and blobs over the simulated server: a property's
// attributes and what a failed read leaves of them; a blob entry's bytes
// and text through the store (bytes with NULs, a large blob), its flags,
// deleting it, and the failures every guarded step reports.
#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzproperty.h>
#include <srvlink2/crzreposblob.h>
#include <srvlink2/crzserver.h>

#include <afx/msgboxscript.h>
#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace srvlink2;

// The same pair is given to the simulated server and used to connect, so the two must agree. It
// has to be set again after each reset of the server.
constexpr const char* kPropertyUser = "operator";
constexpr const char* kPropertyPassword = "s3cret";
constexpr const char* kPropertyId = "IDL:IdlStubs/IReposProperty:1.0";

using simharness::control;

// Copies the attribute map into an ordered one, so that whole maps can be compared whatever order
// the hash map walks in.
std::map<std::string, std::string> Attributes(const CRZProperty& p)
{
    std::map<std::string, std::string> out;
    for (POSITION pos = p.m_attributes.GetStartPosition(); pos != nullptr;) {
        CString key, value;
        p.m_attributes.GetNextAssoc(pos, key, value);
        out[key.GetString()] = value.GetString();
    }
    return out;
}

// Gives each test a reset server and a connected client. Tests count calls in the server's journal
// and message boxes in m_boxes, so both must hold nothing left over from an earlier test.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kPropertyUser, kPropertyPassword);
        m_server = std::make_unique<CRZServer>(simharness::servers().serverName().c_str());
        ASSERT_EQ(m_server->connect(kPropertyUser, kPropertyPassword), 1);
        // The listener registers on its own after connect returns. Without this wait its calls
        // could land in the journal during a test and upset the counts.
        ASSERT_TRUE(m_server->WaitListenerRegistered(10000)); // the journal holds no more of the connect
    }
    void TearDown() override
    {
        m_server->disconnect();
        // An empty function removes the probe that a test may have set; left in place, it would
        // make later tests look disconnected.
        CDataManager::SetConnectionProbe({});
    }

    std::unique_ptr<CRZServer> m_server;
    CMessageBoxScript m_boxes;
};

// --- Properties. ---

class PropertyTest : public ServerTest {
protected:
    // Creates the property on the server and fills it there, before any CRZProperty reads it. The
    // caller owns the returned reference and must hold it in a _var.
    IdlStubs::IReposProperty_ptr NewProperty(std::initializer_list<std::pair<const char*, const char*>> attributes)
    {
        CORBA::Object_var obj = control()->makeRepositoryObject(kPropertyId, "PropertyValues");
        IdlStubs::IReposProperty_var p = IdlStubs::IReposProperty::_narrow(obj.in());
        for (const auto& [name, value] : attributes)
            p->IaddAttribute(name, 0, idlorb::InWide::fromUtf8(value));
        // _retn gives up the reference instead of releasing it when the _var goes out of scope.
        return p._retn();
    }
};

TEST_F(PropertyTest, ABoundPropertyReadsItsAttributesAtOnceAndKeepsEntriesTheServerDoesNotSend)
{
    CRZObj owner("OrderTemplate", m_server.get(), RZ_STATE_BOUND);
    IdlStubs::IReposProperty_var ref = NewProperty({{"Farbe", "Grün €"}, {"Size", "L"}});
    CRZProperty property("PropertyValues", &owner, ref.in());
    EXPECT_EQ(property.GetState(), RZ_STATE_BOUND | RZ_STATE_SERVER_BOUND);
    EXPECT_EQ(property.GetServer(), m_server.get());
    EXPECT_STREQ(property.name(RZ_NAME_FORM), "PropertyValues");
    // Reading the attributes does not fill the text members, which are a separate set of values.
    EXPECT_TRUE(property.m_strText1.IsEmpty());
    EXPECT_EQ(Attributes(property), (std::map<std::string, std::string>{{"Farbe", "Grün €"}, {"Size", "L"}}));
    bool all = false;
    CORBA::Any flag = simharness::lastArgument("IgetAllAttributes", 0);
    // CORBA needs the to_boolean wrapper to take a boolean out of an Any. The target starts as
    // false, so the check cannot pass on its initial value.
    ASSERT_TRUE(flag >>= CORBA::Any::to_boolean(all));
    EXPECT_TRUE(all);

    // Prepares one entry of each kind: Local exists only here, Size is removed on the server,
    // Weight is new there and Farbe is unchanged. The refresh merges by name and removes nothing,
    // so the old Size and Local stay and Weight joins them, which makes four.
    property.m_attributes.SetAt("Local", "kept");
    ref->IdeleteAttribute("Size");
    ref->IaddAttribute("Weight", 0, idlorb::InWide::fromUtf8("5"));
    EXPECT_EQ(property.refresh(), 1);
    EXPECT_EQ(Attributes(property), (std::map<std::string, std::string>{
                                        {"Farbe", "Grün €"}, {"Size", "L"}, {"Local", "kept"}, {"Weight", "5"}}));

    // No attributes on the server: the map stays as it was.
    IdlStubs::IReposProperty_var empty = NewProperty({});
    CRZProperty bare("Import", &owner, empty.in());
    EXPECT_TRUE(Attributes(bare).empty());
    bare.m_attributes.SetAt("Local", "kept");
    // Reading no attributes still counts as success, unlike the 0 returned when the read fails.
    EXPECT_EQ(bare.refresh(), 1);
    EXPECT_EQ(Attributes(bare), (std::map<std::string, std::string>{{"Local", "kept"}}));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(PropertyTest, ANewPropertyLivesInMemoryAndAssignmentCopiesOnlyTheTexts)
{
    CRZObj owner("OrderTemplate", m_server.get(), RZ_STATE_BOUND);
    CRZProperty fresh("Declaration", &owner);
    EXPECT_EQ(fresh.GetState(), RZ_STATE_NEW);
    // A property made without a server object has nothing to read, so refresh returns 0.
    EXPECT_EQ(fresh.refresh(), 0);

    IdlStubs::IReposProperty_var ref = NewProperty({{"Size", "L"}});
    CRZProperty bound("PropertyValues", &owner, ref.in());
    bound.m_strText1 = "name";
    bound.m_strText2 = "value";
    bound.m_strText6 = "carried";
    fresh.m_attributes.SetAt("Own", "1");
    // Assignment carries the texts over but leaves the target's name, state, attributes and
    // binding alone. A new property therefore stays new and still cannot be refreshed.
    fresh = bound;
    EXPECT_STREQ(fresh.m_strText1, "name");
    EXPECT_STREQ(fresh.m_strText2, "value");
    EXPECT_STREQ(fresh.m_strText6, "carried");
    EXPECT_STREQ(fresh.name(RZ_NAME_FORM), "Declaration");
    EXPECT_EQ(fresh.GetState(), RZ_STATE_NEW);
    EXPECT_EQ(Attributes(fresh), (std::map<std::string, std::string>{{"Own", "1"}}));
    EXPECT_EQ(fresh.refresh(), 0); // still no server object

    // Without an owner the property has no server to name in its reports.
    CRZProperty orphan("Import", nullptr);
    // A missing owner gives a null server, so code that reports an error must allow for null.
    EXPECT_EQ(orphan.GetServer(), nullptr);
}

// A refresh that fails changes nothing: not even the attributes read
// before the failure are taken. A disconnected process asks nothing.
TEST_F(PropertyTest, AFailedRefreshLeavesTheAttributesAsTheyWere)
{
    CRZObj owner("OrderTemplate", m_server.get(), RZ_STATE_BOUND);
    struct Case {
        const char* operation;
        int callNumber;
        const char* kind;
        const char* caption; // nullptr: passes to the caller
    };
    const Case cases[] = {
        // Calls counted since the reset: the constructor's read made three.
        {"InextElement", 5, "TRANSIENT", "CORBA Error"},
        {"InextElement", 5, "IQvServerError", "HBX Error"},
        {"IgetAllAttributes", 0, "NO_PERMISSION", "CORBA Error"},
        {"IhasMoreElements", 0, "IZtServerException", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " " + c.kind);
        control()->reset();
        control()->setAccount(kPropertyUser, kPropertyPassword);
        IdlStubs::IReposProperty_var ref = NewProperty({{"Size", "XL"}, {"Weight", "5"}, {"Colour", "red"}});
        CRZProperty again("PropertyValues", &owner, ref.in()); // reads all three
        again.m_attributes.RemoveAll();
        again.m_attributes.SetAt("Size", "L");
        // Set only after the constructor has read the property, or the fault could strike there
        // instead of in the refresh.
        control()->setFault(c.operation, c.callNumber, simharness::faultOf(c.kind));
        CMessageBoxScript boxes;
        // This kind of exception is not caught by refresh, so the caller must handle it; the other
        // kinds become a return value of 0 and one message box.
        if (c.caption == nullptr) {
            EXPECT_THROW(again.refresh(), IdlStubs::IZtServerException);
        } else {
            EXPECT_EQ(again.refresh(), 0);
            ASSERT_EQ(boxes.GetCount(), 1);
            EXPECT_STREQ(boxes.GetBoxes()[0].caption, c.caption);
        }
        EXPECT_EQ(Attributes(again), (std::map<std::string, std::string>{{"Size", "L"}}));
    }

    control()->reset();
    control()->setAccount(kPropertyUser, kPropertyPassword);
    IdlStubs::IReposProperty_var ref = NewProperty({{"Size", "L"}});
    CRZProperty property("PropertyValues", &owner, ref.in());
    CDataManager::SetConnectionProbe([] { return false; });
    const int before = simharness::callCount("IgetAllAttributes");
    // The bare reference still reaches the server while the probe says disconnected. Weight
    // therefore exists there, and its absence from the map, with the unchanged call count, shows
    // that refresh stopped before asking.
    ref->IaddAttribute("Weight", 0, idlorb::InWide::fromUtf8("5"));
    EXPECT_EQ(property.refresh(), 0);
    EXPECT_EQ(simharness::callCount("IgetAllAttributes"), before);
    EXPECT_EQ(Attributes(property), (std::map<std::string, std::string>{{"Size", "L"}}));
}

// --- Blobs. ---

class BlobTest : public ServerTest {
protected:
    // A new entry of the store and the object for it.
    std::unique_ptr<CRZReposBlob> NewBlob(const char* componentType = "MapDocument")
    {
        IdlStubs::IReposBlob_var blob = m_server->GetISession()->IcreateReposBlob(componentType);
        CORBA::String_var id = blob->IgetId();
        return std::make_unique<CRZReposBlob>("blob", blob, componentType, id.in());
    }
    // Another object for the same entry, as the server finds it.
    std::unique_ptr<CRZReposBlob> Found(CRZReposBlob& blob)
    {
        // Looks the entry up by type and id and wraps it in a new object. What that object returns
        // has to come from the store, not from something the first object remembers. If the entry
        // is gone, the lookup itself throws.
        IdlStubs::IReposBlob_var again =
            m_server->GetISession()->IretrieveReposBlob(blob.getComponentType(), blob.getID());
        return std::make_unique<CRZReposBlob>("again", again, blob.getComponentType(), blob.getID());
    }
};

// Copies by length, so NULs inside the data survive. A caller with NULs must build the string with
// an explicit size, since a plain literal would end at the first one.
IdlStubs::byteArray Bytes(const std::string& raw)
{
    IdlStubs::byteArray bytes;
    bytes.length(static_cast<CORBA::ULong>(raw.size()));
    for (CORBA::ULong i = 0; i < bytes.length(); ++i)
        bytes[i] = static_cast<CORBA::Octet>(raw[i]);
    return bytes;
}

// The reverse of Bytes, again by length, so an empty array gives an empty string.
std::string Raw(const IdlStubs::byteArray& bytes)
{
    std::string raw(bytes.length(), '\0');
    for (CORBA::ULong i = 0; i < bytes.length(); ++i)
        raw[i] = static_cast<char>(bytes[i]);
    return raw;
}

TEST_F(BlobTest, BytesTextAndFlagsTravelThroughTheStoreUnchanged)
{
    auto blob = NewBlob();
    EXPECT_STREQ(blob->getComponentType(), "MapDocument");
    EXPECT_FALSE(blob->getID().IsEmpty());
    EXPECT_EQ(blob->GetState(), RZ_STATE_BOUND | RZ_STATE_SERVER_BOUND);
    // The blob was built from a reference and an id alone, so it knows no server.
    EXPECT_EQ(blob->GetServer(), nullptr);

    std::string large(1024 * 1024 + 7, '\0');
    // The multiplier alone repeats every 256 bytes; the slow second term shifts the pattern every
    // 977. Byte 209 is 243, while byte 977, which would otherwise equal it, is 244. Chunks that
    // were swapped or repeated in transit would therefore show.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    // The explicit 10 keeps the leading and trailing NULs; without it the string would be empty.
    // The cases also run from short to empty, so the second set must replace stored bytes with
    // none.
    const std::string cases[] = {std::string("\0\xFF\x7F\x80\0\0end\0", 10), std::string(), large};
    for (const std::string& raw : cases) {
        SCOPED_TRACE(raw.size());
        ASSERT_EQ(blob->setBlob(Bytes(raw)), 1);
        // getBlob hands over an array that the caller must delete. For the empty case it is an
        // array of length 0, not null.
        std::unique_ptr<IdlStubs::byteArray> back(Found(*blob)->getBlob());
        ASSERT_NE(back, nullptr);
        // Compared as a plain condition, so a mismatch does not print more than a million bytes.
        EXPECT_TRUE(Raw(*back) == raw) << "the bytes differ";
    }

    // Mixes a two-byte character, one outside the basic plane and markup, so a faulty conversion
    // or escaping would change the text.
    const CString text = "Straße \xF0\x9D\x84\x9E und <xml/>";
    ASSERT_EQ(blob->setText(text), 1);
    EXPECT_STREQ(Found(*blob)->getText(), text);
    blob->setFlag(0x5A);
    EXPECT_EQ(blob->getFlag(), 0x5A);

    // Each set is followed by the update that stores it; each get by the
    // retrieve that loads it.
    EXPECT_EQ(simharness::callCount("IsetBlob"), 3);
    EXPECT_EQ(simharness::callCount("IsetText"), 1);
    // Three setBlob calls and one setText make four updates, and the matching reads make four
    // retrieves. The flag calls add to neither.
    EXPECT_EQ(simharness::callCount("Iupdate"), 4);
    EXPECT_EQ(simharness::callCount("Iretrieve"), 4);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(BlobTest, ADeletedEntryIsGoneFromTheStore)
{
    auto blob = NewBlob();
    ASSERT_EQ(blob->setText("content"), 1);
    EXPECT_EQ(blob->deleteBlobText(), 1);
    // The exception comes from looking the entry up in Found, before any content is read, and it
    // puts up no message box: the single box counted below belongs to the second deletion.
    EXPECT_THROW(Found(*blob), IdlStubs::IQvServerError);
    // Deleting again fails and says so, naming the operation.
    EXPECT_EQ(blob->deleteBlobText(), 0);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_STREQ(m_boxes.GetBoxes()[0].caption, "HBX Error");
    EXPECT_NE(std::string(m_boxes.GetBoxes()[0].text).find("CRZReposBlob::deleteBlobText"), std::string::npos);
}

// Every guarded step against every failure: a system exception, a server
// error and a server exception fail the operation; a server exception that
// is an information does not. A failed retrieve reads nothing.
TEST_F(BlobTest, FailuresOfEveryStepAreReportedWithTheirContext)
{
    struct Step {
        const char* context;
        const char* serverOperation;
        const char* unreadOperation;            // not called after a failure
        std::function<bool(CRZReposBlob&)> run; // true: the operation succeeded
    };
    const Step steps[] = {
        {"CRZReposBlob::setBlob", "Iupdate", nullptr,
         [](CRZReposBlob& b) { return b.setBlob(Bytes(std::string("\0a", 2))) == 1; }},
        {"CRZReposBlob::setText", "Iupdate", nullptr, [](CRZReposBlob& b) { return b.setText("text") == 1; }},
        {"CRZReposBlob::getBlob", "Iretrieve", "IgetBlob",
         [](CRZReposBlob& b) {
             std::unique_ptr<IdlStubs::byteArray> bytes(b.getBlob());
             return bytes != nullptr && Raw(*bytes) == "stored";
         }},
        {"CRZReposBlob::getText", "Iretrieve", "IgetText", [](CRZReposBlob& b) { return b.getText() == "stored"; }},
        {"CRZReposBlob::deleteBlobText", "Idelete", nullptr, [](CRZReposBlob& b) { return b.deleteBlobText() == 1; }},
    };
    struct Fault {
        const char* kind;
        CORBA::Long severity;
        bool succeeds;
        const char* caption;
    };
    // Only the server exception with severity 1 counts as information. It is still shown, under
    // its own caption, but the operation goes on and succeeds; severities 0 and 2 fail it.
    const Fault faults[] = {
        {"TRANSIENT", 0, false, "CORBA Error"},        {"IQvServerError", 0, false, "HBX Error"},
        {"IZtServerException", 0, false, "HBX Error"}, {"IZtServerException", 2, false, "HBX Error"},
        {"IZtServerException", 1, true, "HBX Info"},
    };
    for (const Step& step : steps)
        for (const Fault& f : faults) {
            SCOPED_TRACE(std::string(step.context) + " " + f.kind + " " + std::to_string(f.severity));
            // Starts each pair from a reset server and a new entry, as an earlier fault or
            // deletion must not affect the next pair. The connection made in SetUp stays in use.
            control()->reset();
            control()->setAccount(kPropertyUser, kPropertyPassword);
            auto blob = NewBlob();
            blob->setBlob(Bytes("stored"));
            blob->setText("stored");
            // Comes after the two sets, since they call Iupdate as well and would otherwise meet
            // the fault meant for the step.
            control()->setFault(step.serverOperation, 0, simharness::faultOf(f.kind, f.severity));
            const int unreadBefore = step.unreadOperation ? simharness::callCount(step.unreadOperation) : 0;
            CMessageBoxScript boxes;
            EXPECT_EQ(step.run(*blob), f.succeeds);
            ASSERT_EQ(boxes.GetCount(), 1);
            EXPECT_STREQ(boxes.GetBoxes()[0].caption, f.caption);
            EXPECT_NE(std::string(boxes.GetBoxes()[0].text).find(step.context), std::string::npos)
                << boxes.GetBoxes()[0].text.GetString();
            // Checked only for failures: after an information the content is read, so the count
            // rightly grows.
            if (step.unreadOperation && !f.succeeds) {
                EXPECT_EQ(simharness::callCount(step.unreadOperation), unreadBefore);
            }
        }
}

// The calls that set content or touch the flags are not caught by the blob class. Their exceptions
// reach the caller and no box appears, unlike failures of the update or retrieve around them.
TEST_F(BlobTest, TheUnguardedCallsPassTheirFailuresOn)
{
    auto blob = NewBlob();
    struct Case {
        const char* operation;
        std::function<void(CRZReposBlob&)> run;
    };
    const Case cases[] = {
        {"IsetBlob", [](CRZReposBlob& b) { b.setBlob(Bytes("x")); }},
        {"IsetText", [](CRZReposBlob& b) { b.setText("x"); }},
        {"IsetFlags", [](CRZReposBlob& b) { b.setFlag(1); }},
        {"IgetFlags", [](CRZReposBlob& b) { b.getFlag(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        control()->setFault(c.operation, 0, simharness::faultOf("IQvServerError"));
        // Counted anew for each case, because the cases share one blob and one journal.
        const int updates = simharness::callCount("Iupdate");
        EXPECT_THROW(c.run(*blob), IdlStubs::IQvServerError);
        EXPECT_EQ(simharness::callCount("Iupdate"), updates); // nothing is stored after a failed set
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

} // namespace
