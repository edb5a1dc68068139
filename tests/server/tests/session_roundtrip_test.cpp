// The repository session through the simulated server in its own process:
// what a client stores (native maps, projects, blobs, run-time entity
// configuration) reads back unchanged, the server's change notices reach a
// client's callback servant from a thread of the server's own, the failed
// events of the fixture come back with their business objects intact, and
// the server's XML documents are parsed safely.

#include "simharness.h"

#include <idlorb/counted.h>
#include <idlorb/orb.h>
#include <idlorb/serverxml.h>
#include <idlorb/wire.h>

#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMNodeList.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using simharness::servers;

namespace {

::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new simharness::SimEnvironment("SessionRoundTripServer"));

// SetUp gives the server this account and then logs on with the same pair, so both ends change
// together.
constexpr char kUser[] = "admin";
constexpr char kPassword[] = "s3cr3t-Pa55";

// Returns the file's raw bytes. Binary mode stops line-end translation, which would break the
// byte-for-byte comparisons made with the result.
std::string fixture(const std::string& file)
{
    std::ifstream in(std::string(SIM_FIXTURE_DIR) + "/" + file, std::ios::binary);
    std::ostringstream text;
    // A file that could not be opened adds nothing here, so the result is an empty string and no
    // error. A caller for whom an empty text could pass as a match has to check for it.
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own log-on to the one server process they share. The tests reuse names: two
// of them create the map Order_to_Invoice, and the server refuses a second map of that name, so
// they depend on the reset in SetUp for a repository without leftovers.
class SessionRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, then the account, then the log-on that needs it. The template
        // test counts on this too: it expects no templates at its start although an earlier test
        // creates one.
        servers().control()->reset();
        servers().control()->setAccount(kUser, kPassword);
        m_engine = idlorb::bindEngine(servers().serverName());
        m_session = m_engine->IgetRepositorySession(kUser, kPassword);
    }
    // Members are destroyed in reverse order, so the session reference is released before the
    // engine reference it came from.
    IdlStubs::IEngine_var m_engine;
    IdlStubs::IReposSession_var m_session;
};

// --- Native maps. ---

IdlStubs::DLMParmInstanceAttributes parm(const char* name, CORBA::Long number, const char* bo, const char* version)
{
    // The flag is true for each parameter, while the map's version flag and isFrozen are false, so
    // a boolean lost on the way to its default shows up in one place or the other.
    IdlStubs::DLMParmInstanceAttributes p;
    p.name = name;
    p.flag = true;
    p.number = number;
    p.businessObject.name = bo;
    p.businessObject.version = version;
    return p;
}

// The last two characters lie outside the BMP and take two UTF-16 units each: U+1F600 is D83D DE00
// and U+10400 is D801 DC00. A conversion that works unit by unit or drops a half changes the text
// and fails the comparison.
const char16_t kDescription[] = u"Zuordnung Stra\u00dfe \u2192 Rechnung \u4e2d \U0001F600 \U00010400";

// Builds the map that the map tests send and compare against. Name and version stand twice, in the
// map itself and in the identity of its DLM record, and both copies have to agree with the lookups
// the tests make.
IdlStubs::NativeMapInstanceAttributes orderMap()
{
    IdlStubs::NativeMapInstanceAttributes m;
    m.name = "Order_to_Invoice";
    m.versionInfo.version = "2.0.0";
    m.versionInfo.versionFlag = false;
    // This has to be a reference: a copy would take the assignments below and leave the DLM record
    // of the returned map empty.
    IdlStubs::DLMInfoInstanceAttributes& d = m.dlmInfo;
    d.identity.name = "Order_to_Invoice";
    d.identity.version = "2.0.0";
    d.isFrozen = false;
    d.description = idlorb::dupWide(kDescription);
    d.ownerType = 3;
    d.creationDate = "2026-12-01 10:00:00";
    d.lastModified = "2026-12-02 11:30:00";
    d.traceLevel = 4;
    d.isCompiled = true;
    d.classPath = "maps/Order_to_Invoice";
    d.methodName = "Order_to_Invoice_map";
    // A CORBA sequence has to be given its length before its elements are assigned, since indexing
    // does not grow it. The same holds for the output parameters.
    d.inputParms.length(2);
    d.inputParms[0] = parm("SrcOrder", 1, "Order", "1.2.0");
    d.inputParms[1] = parm("SrcCustomer", 2, "Customer", "1.0.0");
    d.outputParms.length(1);
    // The numbers 1, 2 and 7 differ, so a parameter that came back in another's place would be
    // noticed.
    d.outputParms[0] = parm("DestInvoice", 7, "Invoice", "3.1.0");
    return m;
}

void expectSameParms(const IdlStubs::DLMParmInstanceAttributeArray& a, const IdlStubs::DLMParmInstanceAttributeArray& b)
{
    // An ASSERT stops here so that the loop does not index past the end of b. It leaves this
    // helper alone; the calling test goes on with its next check.
    ASSERT_EQ(a.length(), b.length());
    for (CORBA::ULong i = 0; i < a.length(); ++i) {
        // The streamed index tells which parameter differed, as the failure text would otherwise
        // look the same for each element.
        EXPECT_STREQ(a[i].name.in(), b[i].name.in()) << i;
        EXPECT_EQ(a[i].flag, b[i].flag) << i;
        EXPECT_EQ(a[i].number, b[i].number) << i;
        EXPECT_STREQ(a[i].businessObject.name.in(), b[i].businessObject.name.in()) << i;
        EXPECT_STREQ(a[i].businessObject.version.in(), b[i].businessObject.version.in()) << i;
    }
}

void expectSameDlm(const IdlStubs::DLMInfoInstanceAttributes& a, const IdlStubs::DLMInfoInstanceAttributes& b)
{
    EXPECT_STREQ(a.identity.name.in(), b.identity.name.in());
    EXPECT_STREQ(a.identity.version.in(), b.identity.version.in());
    EXPECT_EQ(a.isFrozen, b.isFrozen);
    // The conversion yields string values to compare. EXPECT_EQ on the raw wide pointers would
    // compare addresses and fail even for equal texts.
    EXPECT_EQ(idlorb::toU16(a.description.in()), idlorb::toU16(b.description.in()));
    EXPECT_EQ(a.ownerType, b.ownerType);
    EXPECT_STREQ(a.creationDate.in(), b.creationDate.in());
    EXPECT_STREQ(a.lastModified.in(), b.lastModified.in());
    EXPECT_EQ(a.traceLevel, b.traceLevel);
    EXPECT_EQ(a.isCompiled, b.isCompiled);
    EXPECT_STREQ(a.classPath.in(), b.classPath.in());
    EXPECT_STREQ(a.methodName.in(), b.methodName.in());
    expectSameParms(a.inputParms, b.inputParms);
    expectSameParms(a.outputParms, b.outputParms);
}

// Compares field by field, because the structs generated from IDL have no equality operator. A
// field added to the structs has to be added here and in the two helpers above, or a loss of it
// goes unnoticed.
void expectSameMap(const IdlStubs::NativeMapInstanceAttributes& a, const IdlStubs::NativeMapInstanceAttributes& b)
{
    EXPECT_STREQ(a.name.in(), b.name.in());
    EXPECT_STREQ(a.versionInfo.version.in(), b.versionInfo.version.in());
    EXPECT_EQ(a.versionInfo.versionFlag, b.versionInfo.versionFlag);
    expectSameDlm(a.dlmInfo, b.dlmInfo);
}

TEST_F(SessionRoundTrip, NativeMapInstanceAttributesComeBackUnchanged)
{
    // Kept const and reused as the yardstick for each way of reading the map back.
    const IdlStubs::NativeMapInstanceAttributes sent = orderMap();
    IdlStubs::IReposNativeMapDefinition_var created = m_session->IcreateNativeMapDefinition(sent);
    m_session->IsaveMap(created.in());

    // Found again by name and version, as the data managers look maps up.
    IdlStubs::NativeMapName id;
    id.name = "Order_to_Invoice";
    id.version = "2.0.0";
    id.structureVersion = "";
    IdlStubs::IReposNativeMapDefinition_var map = m_session->IgetNativeMapDefinition(id);
    IdlStubs::NativeMapInstanceAttributes_var back = map->IgetInstanceAttributes();
    expectSameMap(back.in(), sent);
    // Checks the text against a literal as well, so that an error in toU16 that struck both sides
    // alike would still show. The narrow literal holds UTF-8 provided that is the compiler's
    // execution character set.
    EXPECT_EQ(idlorb::toUtf8(back->dlmInfo.description.in()),
              "Zuordnung Stra\u00dfe \u2192 Rechnung \u4e2d \U0001F600 \U00010400");

    // The description comes from the session and the DLM record from the map object. Both must
    // agree with what was sent, whichever way a client takes.
    IdlStubs::NativeMapInstanceAttributes_var described = m_session->IgetNativeMapDescription(id);
    expectSameMap(described.in(), sent);
    IdlStubs::DLMInfoInstanceAttributes_var dlm = map->IgetDLMInfo();
    expectSameDlm(dlm.in(), sent.dlmInfo);

    // The method interface reads the same parameters.
    IdlStubs::IReposNativeMapDLMInfo_var method = map->IgetDLMInterface();
    // Parameters are looked up by method name and parameter name. SrcCustomer is the second input,
    // so a lookup that simply took the first would answer Order and 1 in place of Customer and 2.
    IdlStubs::DLMParmInstanceAttributes_var input = method->IgetInputParmInfo("Order_to_Invoice_map", "SrcCustomer");
    EXPECT_STREQ(input->businessObject.name.in(), "Customer");
    EXPECT_EQ(input->number, 2);
    IdlStubs::DLMParmInstanceAttributes_var output = method->IgetOutputParmInfo("Order_to_Invoice_map", "DestInvoice");
    EXPECT_STREQ(output->businessObject.version.in(), "3.1.0");
    // DestInvoice exists, but as an output, so asking for it among the inputs must fail. The
    // variable inside the macro takes ownership of the result should the call return one after
    // all.
    EXPECT_THROW(IdlStubs::DLMParmInstanceAttributes_var none =
                     method->IgetInputParmInfo("Order_to_Invoice_map", "DestInvoice"),
                 IdlStubs::IQvServerError);
    CORBA::WString_var description = method->IgetDescription();
    EXPECT_EQ(idlorb::toU16(description.in()), kDescription);

    IdlStubs::NativeMapNameArray_var names = m_session->IgetAllNativeMapNames();
    // One entry after a create and a save shows that saving updated the created map and did not
    // add another. It is an ASSERT because the next lines index the sequence.
    ASSERT_EQ(names->length(), 1u);
    EXPECT_STREQ(names[0].name.in(), "Order_to_Invoice");
    EXPECT_STREQ(names[0].version.in(), "2.0.0");
    // The name and version are taken by now, so creating the same map again is refused.
    EXPECT_THROW(IdlStubs::IReposNativeMapDefinition_var again = m_session->IcreateNativeMapDefinition(sent),
                 IdlStubs::IQvServerError);
}

TEST_F(SessionRoundTrip, MethodInterfaceWorksOnItsMapsRecordUntilTheMapIsDeleted)
{
    const IdlStubs::NativeMapInstanceAttributes sent = orderMap();
    // The map is not saved in this test; the method interface already works on the record of a
    // created map.
    IdlStubs::IReposNativeMapDefinition_var map = m_session->IcreateNativeMapDefinition(sent);
    IdlStubs::IReposNativeMapDLMInfo_var method = map->IgetDLMInterface();

    // A change through the method interface is a change of the map's record.
    method->IsetTraceLevel(sent.dlmInfo.traceLevel + 3);
    // Read through the map and not through the method interface that made the change: the trace
    // level must be 4 + 3 = 7 by both ways.
    IdlStubs::DLMInfoInstanceAttributes_var dlm = map->IgetDLMInfo();
    EXPECT_EQ(dlm->traceLevel, sent.dlmInfo.traceLevel + 3);
    EXPECT_EQ(method->IgetTraceLevel(), sent.dlmInfo.traceLevel + 3);
    CORBA::String_var name = method->IgetName();
    EXPECT_STREQ(name.in(), sent.dlmInfo.identity.name.in());
    // Operations the record does not hold read back as set.
    method->IsetClassPath("lib/orders.jar");
    CORBA::String_var classPath = method->IgetClassPath();
    EXPECT_STREQ(classPath.in(), "lib/orders.jar");

    IdlStubs::NativeMapName id;
    id.name = sent.name;
    id.version = sent.versionInfo.version;
    id.structureVersion = "";
    // The client still holds its reference to the method interface after this. The calls below
    // show that the reference outlives the map but answers with an error.
    m_session->IdeleteNativeMap(id);

    // Deleted with its map: the record's operations and the others alike.
    EXPECT_THROW(method->IgetTraceLevel(), IdlStubs::IQvServerError);
    EXPECT_THROW(method->IsetTraceLevel(1), IdlStubs::IQvServerError);
    // Getters that return a string put it in a _var, so that it would be freed if the call
    // returned instead of throwing.
    EXPECT_THROW(CORBA::String_var gone = method->IgetName(), IdlStubs::IQvServerError);
    EXPECT_THROW(CORBA::String_var gone = method->IgetClassPath(), IdlStubs::IQvServerError);
    EXPECT_THROW(method->IsetIsFrozen(true), IdlStubs::IQvServerError);
}

// --- Projects and blobs. ---

// Non-ASCII of every width: Latin-1, BMP CJK and arrows, and two characters
// outside the BMP (U+1F600, U+10400) that travel as surrogate pairs.
const char16_t kWideText[] =
    u"<Project name=\"Stra\u00dfe\">\u00e4\u00f6\u00fc \u4e2d\u6587 \u2192 \U0001F600 \U00010400 end</Project>";

TEST_F(SessionRoundTrip, ProjectContentKeepsNonBmpCharacters)
{
    // Created, filled and then saved; the checks below read through a second reference fetched by
    // name, not through this one.
    IdlStubs::IReposProject_var created = m_session->IcreateProject("Orders");
    created->IsetContent(idlorb::InWide(kWideText));
    m_session->IsavePrj(created.in());

    IdlStubs::IReposProject_var project = m_session->IgetProject("Orders");
    CORBA::WString_var content = project->IgetContent();
    EXPECT_EQ(idlorb::toU16(content.in()), kWideText);
    // Looks for the four-byte UTF-8 form. If the two surrogates were encoded separately, they
    // would give three bytes each and this sequence would not be found.
    EXPECT_NE(idlorb::toUtf8(content.in()).find("\xF0\x9F\x98\x80"), std::string::npos); // U+1F600 as UTF-8
    EXPECT_NE(idlorb::toUtf8(content.in()).find("\xF0\x90\x90\x80"), std::string::npos); // U+10400

    IdlStubs::stringSeq_var names = m_session->IgetAllProjectNames();
    ASSERT_EQ(names->length(), 1u);
    EXPECT_STREQ(names[0].in(), "Orders");
    // The name is refused while the project exists. After the deletion below, looking the same
    // name up fails in turn.
    EXPECT_THROW(IdlStubs::IReposProject_var dup = m_session->IcreateProject("Orders"), IdlStubs::IQvServerError);
    m_session->IdeleteProject("Orders");
    EXPECT_THROW(IdlStubs::IReposProject_var gone = m_session->IgetProject("Orders"), IdlStubs::IQvServerError);
}

TEST_F(SessionRoundTrip, BlobTextAndBytesKeepEveryCharacter)
{
    IdlStubs::IReposBlob_var blob = m_session->IcreateReposBlob("MapDocument");
    // The server chooses the id when the blob is created. Together with the name it is the key for
    // the retrieval below, hence the ASSERT that it is not empty.
    CORBA::String_var id = blob->IgetId();
    ASSERT_STRNE(id.in(), "");
    IdlStubs::byteArray bytes;
    // The zero bytes at both ends would cut the data short if any step treated it as a C string,
    // and the values above 0x7F would suffer from a character conversion.
    const unsigned char raw[] = {0x00, 0xFF, 0x7F, 0x80, 0xF0, 0x9F, 0x98, 0x80, 0x00};
    // sizeof gives the 9 bytes of the array, including the final zero, which strlen would not
    // count.
    bytes.length(sizeof raw);
    for (CORBA::ULong i = 0; i < bytes.length(); ++i)
        bytes[i] = raw[i];
    // Bytes and text are set on the same blob before one save. Both are read back below, so
    // neither may displace the other.
    blob->IsetBlob(bytes);
    blob->IsetText(idlorb::InWide(kWideText));
    blob->Isave();

    IdlStubs::IReposBlob_var again = m_session->IretrieveReposBlob("MapDocument", id.in());
    // The second reference loads the saved state before its text and bytes are read.
    again->Iretrieve();
    CORBA::WString_var text = again->IgetText();
    EXPECT_EQ(idlorb::toU16(text.in()), kWideText);
    IdlStubs::byteArray_var back = again->IgetBlob();
    // Has to hold before the loop, which runs to the length of the sent bytes and would otherwise
    // index past a shorter answer.
    ASSERT_EQ(back->length(), bytes.length());
    for (CORBA::ULong i = 0; i < bytes.length(); ++i)
        EXPECT_EQ(back[i], bytes[i]) << i;
    EXPECT_THROW(IdlStubs::IReposBlob_var none = m_session->IretrieveReposBlob("MapDocument", "no-such-id"),
                 IdlStubs::IQvServerError);
}

// --- Objects of the repository object model. ---

std::vector<std::string> drain(IdlStubs::IReposStringEnum_ptr e)
{
    // Collects the names from a server-side enumerator, in the order it gives them.
    std::vector<std::string> out;
    // The limit of 1000 keeps an enumerator that reports more elements without end from hanging
    // the test. A longer list would be cut there.
    for (int i = 0; i < 1000 && e->IhasMoreElements(); ++i) {
        // The _var frees the string the server returned; out keeps its own copy.
        CORBA::String_var s = e->InextElement();
        out.push_back(s.in());
    }
    return out;
}

TEST_F(SessionRoundTrip, TheSessionHandsOutRepositoryObjectsThatKeepTheirState)
{
    IdlStubs::IReposBusObjSpec_var created = m_session->IcreateEmptyBusObjSpec("Order");
    // Iversion with an argument sets the value and without one reads it, which is how the C++
    // mapping renders an IDL attribute. IappSpecificInfo works the same way.
    created->Iversion("1.2.0");
    created->IappSpecificInfo(idlorb::InWide(u"Stra\u00dfe \U0001F600"));
    m_session->IsaveBO(created.in());
    IdlStubs::IReposBusObjSpec_var found = m_session->IgetBusObjSpec("Order");
    CORBA::String_var version = found->Iversion();
    EXPECT_STREQ(version.in(), "1.2.0");
    CORBA::WString_var info = found->IappSpecificInfo();
    EXPECT_EQ(idlorb::toU16(info.in()), u"Stra\u00dfe \U0001F600");
    EXPECT_THROW(IdlStubs::IReposBusObjSpec_var dup = m_session->IcreateEmptyBusObjSpec("Order"),
                 IdlStubs::IQvServerError);

    // Created after Order and not saved. The list below still contains it and puts it first, so
    // the names are expected in alphabetical order and not in the order of creation.
    IdlStubs::IReposBusObjSpec_var second = m_session->IcreateEmptyBusObjSpec("Invoice");
    IdlStubs::IReposStringEnum_var names = m_session->IgetAllBusObjSpecNames();
    EXPECT_EQ(drain(names.in()), (std::vector<std::string>{"Invoice", "Order"}));

    IdlStubs::IReposCollaborationTemplate_var tmpl = m_session->IcreateCollaborationTemplate("OrderSync");
    // The second argument names the template created just before, and IfromTemplate gives that
    // name back from a reference fetched anew.
    IdlStubs::IReposCollaboration_var collab = m_session->IcreateCollaboration("OrderSyncEU", "OrderSync");
    IdlStubs::IReposCollaboration_var again = m_session->IgetCollaboration("OrderSyncEU");
    CORBA::String_var from = again->IfromTemplate();
    EXPECT_STREQ(from.in(), "OrderSync");

    m_session->IdeleteBusObjSpecWithRefs("Order");
    EXPECT_THROW(IdlStubs::IReposBusObjSpec_var gone = m_session->IgetBusObjSpec("Order"), IdlStubs::IQvServerError);
}

// --- Change notices. ---

// A client's callback servant: records the notices it gets; the first
// notice can be made to take a while, as a busy client would.
class RecordingCallback : public POA_IdlStubs::IobjectUpdateCallback {
public:
    explicit RecordingCallback(std::string clientId) : m_clientId(std::move(clientId)) {}

    // Called by the server through the ORB, on a thread other than the test's, so the counter is
    // changed under the mutex. The returned copy passes to the caller, which frees it, so a
    // pointer into m_clientId must not be returned.
    char* IgetClientID() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_idCalls;
        return CORBA::string_dup(m_clientId.c_str());
    }
    // Runs in three steps: take the delay, sleep without the lock, then wait until not held and
    // record the notice. Nothing is recorded before the call is about to return, so a test that
    // sees a notice knows that its delay has passed.
    void InotifyCallback(const IdlStubs::ObjectUpdateInfo& info) override
    {
        std::chrono::milliseconds delay{0};
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The swap takes the delay and leaves zero behind. With 2000 ms set, the first notice
            // sleeps two seconds and the second does not sleep at all.
            std::swap(delay, m_firstDelay);
            // Counted before the sleep, so that release() also waits for a call that is still
            // sleeping.
            ++m_inCall;
        }
        // The mutex is free during the sleep. Otherwise hold(), idCalls() and waitFor() in the
        // test's thread would block for the whole delay.
        std::this_thread::sleep_for(delay);
        std::unique_lock<std::mutex> lock(m_mutex);
        // A held servant answers only once released (at most 20 s).
        m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return !m_held; });
        // Stores a copy, since the ORB keeps the argument alive only for the duration of the call.
        m_notices.push_back(info);
        --m_inCall;
        // Wakes all waiters, because waitFor(), release() and held calls share one condition
        // variable but wait for different conditions. Waking a single one could pick a waiter
        // whose condition does not hold yet.
        m_changed.notify_all();
    }

    // Has to be called before the notice is sent; a call that is already past its wait is not
    // stopped any more.
    void hold()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_held = true;
    }
    // Lets held calls go and waits (bounded) until none is in the servant.
    void release()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
        // The wait gives up the mutex, which is what lets the released calls record their notices
        // and count themselves out. When it returns in time, those notices are in the list.
        m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_inCall == 0; });
    }

    // Applies to the next notice that arrives after this call, whether or not others came before
    // it.
    void delayFirstNotice(std::chrono::milliseconds delay)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_firstDelay = delay;
    }
    // Waits (at most timeout) until count notices arrived; the notices so far.
    std::vector<IdlStubs::ObjectUpdateInfo> waitFor(size_t count, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // When the time runs out, the list may be shorter than count: waitFor(2) with a single
        // notice waits the full timeout and returns one. Callers therefore check the size before
        // they index.
        m_changed.wait_for(lock, timeout, [&] { return m_notices.size() >= count; });
        // Returns a copy made under the lock, so the test can read it while further notices
        // arrive.
        return m_notices;
    }
    int idCalls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_idCalls;
    }

private:
    std::string m_clientId;
    // Guards the members below it, which the test's thread and the ORB's threads both use.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<IdlStubs::ObjectUpdateInfo> m_notices;
    std::chrono::milliseconds m_firstDelay{0};
    int m_idCalls = 0;
    // Calls of InotifyCallback that have begun and not yet recorded their notice; release() waits
    // for zero.
    int m_inCall = 0;
    bool m_held = false;
};

// Used in two places that have to agree: the subscription and the servant's own answer to
// IgetClientID.
constexpr char kClientId[] = "3735928559-48879-57005-1234-5678";

TEST_F(SessionRoundTrip, TheServersNoticeReachesTheSubscribedServant)
{
    // The servant is declared before its activation, so it is destroyed after it. In the other
    // order the activation would be left with a pointer to a destroyed servant.
    RecordingCallback servant(kClientId);
    idlorb::ServantActivation activation(&servant);
    IdlStubs::IobjectUpdateCallback_var callback = IdlStubs::IobjectUpdateCallback::_narrow(activation.reference());
    m_session->IsubscribeUpdate(kClientId, callback.in());

    // The first four arguments come back as originClientId, changeKind, objectType and objectName
    // of the notice.
    servers().control()->notifyUpdate("other-client", 1, 6, "Order_to_Invoice", "");
    // The notice comes on another thread, so the test waits for it: ten seconds at most, and no
    // longer than needed.
    auto notices = servant.waitFor(1, std::chrono::seconds(10));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_STREQ(notices[0].originClientId.in(), "other-client");
    EXPECT_EQ(notices[0].changeKind, 1);
    EXPECT_EQ(notices[0].objectType, 6);
    EXPECT_STREQ(notices[0].objectName.in(), "Order_to_Invoice");
    EXPECT_GE(servant.idCalls(), 1);

    // The server asked for the client id before it sent the notice (the
    // server journals a call back once it returned: wait for both).
    std::vector<std::string> calls;
    // Up to 100 readings with 50 ms between them, about five seconds, ending as soon as both calls
    // are in the journal.
    for (int round = 0; round < 100 && calls.size() < 2; ++round) {
        if (round > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Each round reads the whole journal again. Without the clear, one entry seen in two
        // rounds would count as two calls and end the loop too early.
        calls.clear();
        SimControl::CallSeq_var j = servers().control()->journal();
        for (CORBA::ULong k = 0; k < j->length(); ++k)
            if (std::string(j[k].objectName.in()) == "<callback>")
                calls.push_back(j[k].operation.in());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"IgetClientID", "InotifyCallback"}));
    // The journal keeps the client id the servant answered.
    SimControl::CallSeq_var j = servers().control()->journal();
    for (CORBA::ULong k = 0; k < j->length(); ++k)
        if (std::string(j[k].objectName.in()) == "<callback>" && std::string(j[k].operation.in()) == "IgetClientID") {
            // The extracted string still belongs to the Any in the journal, so it must not be
            // freed here and is valid only as long as j is.
            const char* answered = nullptr;
            ASSERT_TRUE(j[k].result >>= answered);
            EXPECT_STREQ(answered, kClientId);
        }

    servant.delayFirstNotice(std::chrono::milliseconds(0));
    m_session->IunSubscribeUpdate(callback.in());
    // The change kind differs from the first notice, but it is the count below that decides: the
    // subscription is gone, so nothing may arrive.
    servers().control()->notifyUpdate("other-client", 2, 6, "Order_to_Invoice", "");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // This wait is meant to run out. Together with the sleep above, the server has half a second
    // to send a notice it should not send; one entry is the notice from before.
    EXPECT_EQ(servant.waitFor(2, std::chrono::milliseconds(200)).size(), 1u) << "a notice after unsubscribing";
}

TEST_F(SessionRoundTrip, AClientsOwnChangeIsNotifiedFromTheServersOwnThread)
{
    RecordingCallback servant(kClientId);
    idlorb::ServantActivation activation(&servant);
    IdlStubs::IobjectUpdateCallback_var callback = IdlStubs::IobjectUpdateCallback::_narrow(activation.reference());
    m_session->IsubscribeUpdate(kClientId, callback.in());

    // The servant keeps the notice for two seconds: a server that called
    // back on the request's thread would hold the save that long.
    servant.delayFirstNotice(std::chrono::milliseconds(2000));
    // Created before the clock starts, so that the measured time covers the save alone.
    IdlStubs::IReposProject_var project = m_session->IcreateProject("Shipping");
    // The steady clock is not affected when the system time is changed during the measurement.
    auto started = std::chrono::steady_clock::now();
    m_session->IsavePrj(project.in());
    auto took = std::chrono::steady_clock::now() - started;
    // The limit lies between a prompt answer and the servant's 2000 ms, which leaves a slow
    // machine a second before the test fails.
    EXPECT_LT(took, std::chrono::milliseconds(1000)) << "the save waited for the client's callback";

    // The servant records the notice after its two seconds of delay, so the wait has to be clearly
    // longer than that.
    auto notices = servant.waitFor(1, std::chrono::seconds(10));
    ASSERT_EQ(notices.size(), 1u);
    // The notice names this client as the origin: a subscriber is told of its own changes too, and
    // can tell them by the id.
    EXPECT_STREQ(notices[0].originClientId.in(), kClientId);
    EXPECT_EQ(notices[0].changeKind, 0); // first save: created
    EXPECT_EQ(notices[0].objectType, 11);
    EXPECT_STREQ(notices[0].objectName.in(), "Shipping");
    m_session->Iclose();
}

// The callback outcomes the server journalled for operation, once count
// of them are there (waiting at most timeout).
std::vector<std::string> callbackOutcomes(const char* operation, size_t count, std::chrono::milliseconds timeout)
{
    std::vector<std::string> outcomes;
    // The deadline ends the wait in practice. The limit of 1000 rounds, with 50 ms between them,
    // comes to some 50 seconds, beyond the 10 and 15 seconds the callers allow.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (int round = 0; round < 1000; ++round) {
        // The journal is read from its start each round, so the outcomes are gathered anew and not
        // added to.
        outcomes.clear();
        SimControl::CallSeq_var j = servers().control()->journal();
        for (CORBA::ULong k = 0; k < j->length(); ++k)
            if (std::string(j[k].objectName.in()) == "<callback>" && std::string(j[k].operation.in()) == operation)
                outcomes.push_back(j[k].outcome.in());
        // Checked after a reading, so the journal is read at least once however short the timeout.
        // On a timeout the result has fewer than count entries, and callers have to compare the
        // size.
        if (outcomes.size() >= count || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return outcomes;
}

TEST_F(SessionRoundTrip, AClientThatDoesNotAnswerIsGivenUpOnAndLaterNoticesStillGo)
{
    RecordingCallback servant(kClientId);
    idlorb::ServantActivation activation(&servant);
    IdlStubs::IobjectUpdateCallback_var callback = IdlStubs::IobjectUpdateCallback::_narrow(activation.reference());
    m_session->IsubscribeUpdate(kClientId, callback.in());

    // Held before the notice is sent. The servant holds for up to 20 seconds, longer than the
    // server's timeout and the 15 seconds waited below, so the call cannot be answered before the
    // failure is journalled.
    servant.hold();
    servers().control()->notifyUpdate("other-client", 1, 11, "Stuck", "");
    // The server's call times out (after three seconds); the notice is
    // journalled with the failure.
    std::vector<std::string> outcomes = callbackOutcomes("InotifyCallback", 1, std::chrono::seconds(15));
    ASSERT_EQ(outcomes.size(), 1u);
    // An empty outcome stands for a call that succeeded. The test asks for some failure here and
    // does not fix its text.
    EXPECT_NE(outcomes[0], "");
    // Lets the stuck call finish and record its notice late, although the server has given it up.
    // Stuck is therefore the first entry in the servant's list and Next, sent after this, the
    // second.
    servant.release();

    servers().control()->notifyUpdate("other-client", 1, 11, "Next", "");
    auto notices = servant.waitFor(2, std::chrono::seconds(10));
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_STREQ(notices[1].objectName.in(), "Next");
    // The failure of the first call stays in the journal as it was, and the second call is
    // journalled with an empty outcome.
    EXPECT_EQ(callbackOutcomes("InotifyCallback", 2, std::chrono::seconds(10)),
              (std::vector<std::string>{outcomes[0], ""}));
}

// --- Failed events. ---

TEST_F(SessionRoundTrip, AFailedEventQueryReturnsTheFixtureRecordsWithTheirBusinessObjects)
{
    IdlStubs::ISubmission_var submission = m_engine->IgetSubmissionManager();
    // An empty filter with empty strings and status 0 does not narrow the query: all three events
    // of the fixture come back.
    IdlStubs::CollabAndTriggerDefArray all;
    IdlStubs::FailedEventDefArray_var events = submission->IQueryFailedEvents(all, "", "", 0);
    ASSERT_EQ(events->length(), 3u);
    EXPECT_EQ(submission->IQueryNumFailedEvents(all, "", "", 0), 3);

    // One row for each event, in the order the server returns them. The loop below indexes this
    // table by the number of events, which the ASSERT above has fixed at three.
    const struct {
        const char* eventName;
        const char* connector;
        CORBA::Long number;
        CORBA::Long status;
        const char* busObjFile;
        // Written as name=value. The third event has no key values to show, so its list is empty.
        std::vector<std::string> keys;
    } expected[] = {
        {"OrderSync",
         "SAPConnector",
         101,
         2,
         "failed_events/order_busobjandspec.bin",
         {"OrderId=A-17", "Customer=Gr\u00fc\u00dfe"}},
        {"OrderSync", "SAPConnector", 102, 11, "failed_events/order_bo.bin", {"OrderId=A-18"}},
        {"ShipNotice", "WebConnector", 7, 4, "failed_events/order_bo.bin", {}},
    };
    for (CORBA::ULong i = 0; i < events->length(); ++i) {
        const IdlStubs::FailedEventDef& e = events[i];
        // Adds the event number to each failure message of this round, as the checks are the same
        // for all three events.
        SCOPED_TRACE(e.eventNumber);
        EXPECT_STREQ(e.eventName.in(), expected[i].eventName);
        EXPECT_STREQ(e.connectorName.in(), expected[i].connector);
        EXPECT_EQ(e.eventNumber, expected[i].number);
        EXPECT_EQ(e.status, expected[i].status);
        std::vector<std::string> keys;
        for (const IdlStubs::NameValue* kv : idlorb::shownKeyValues(e))
            keys.push_back(idlorb::toStr(kv->name.in()) + "=" + idlorb::toUtf8(kv->value.in()));
        EXPECT_EQ(keys, expected[i].keys);

        // The business object's string form, byte for byte as the fixture.
        IdlStubs::ReturnBusObjOfEventDef_var bo =
            submission->IgetBusObjOfEvent(e.eventName, e.connectorName, e.eventNumber);
        std::u16string text = idlorb::busObjText(bo.in());
        // The length counts UTF-16 units, so a character outside the BMP counts as two. A count of
        // characters or of UTF-8 bytes would not match.
        EXPECT_EQ(static_cast<size_t>(bo->length), text.size());
        CORBA::WString_var wide = idlorb::dupWide(text);
        std::string bytes = idlorb::toUtf8(wide.in());
        std::string file = fixture(expected[i].busObjFile);
        // Without this check, a fixture that cannot be read would equal an empty business object
        // and the comparison below would pass.
        ASSERT_FALSE(file.empty());
        // Compared inside EXPECT_TRUE so that a failure prints the short message and not both
        // texts with their control characters.
        EXPECT_TRUE(bytes == file) << "the business object changed on its way";
    }
    EXPECT_EQ(idlorb::toUtf8(events[0].wideDetail.in()), "Zuordnung fehlgeschlagen: Stra\u00dfe \u20ac \U0001D11E");
    // The second event has status 11 and is the waiting one, so it is the one with wait texts and
    // a wait number.
    EXPECT_STREQ(events[1].waitText1.in(), "InvoiceCollab");
    EXPECT_EQ(events[1].waitNumber, 3);

    // A filter row picked from the triggers narrows the query.
    IdlStubs::CollabAndTriggerDefArray_var triggers = submission->IgetCollaborationsAndTriggers("SAPConnector");
    ASSERT_EQ(triggers->length(), 2u);
    IdlStubs::CollabAndTriggerDefArray one;
    one.length(1);
    // Copies the second trigger into a filter of one row. It belongs to event 102, the only one
    // the query may then return.
    one[0] = triggers[1];
    IdlStubs::FailedEventDefArray_var picked = submission->IQueryFailedEvents(one, "", "", 0);
    ASSERT_EQ(picked->length(), 1u);
    EXPECT_EQ(picked[0].eventNumber, 102);
    // Here the status does the filtering: 11 occurs once in the fixture.
    IdlStubs::FailedEventDefArray_var waiting = submission->IQueryFailedEvents(all, "", "", 11);
    EXPECT_EQ(waiting->length(), 1u);

    // An event is named by its event name, connector and number together. Dropping one of three
    // leaves two, and its business object can no longer be fetched.
    submission->IdropEvent("ShipNotice", "WebConnector", 7);
    EXPECT_EQ(submission->IQueryNumFailedEvents(all, "", "", 0), 2);
    EXPECT_THROW(IdlStubs::ReturnBusObjOfEventDef_var gone =
                     submission->IgetBusObjOfEvent("ShipNotice", "WebConnector", 7),
                 IdlStubs::IQvServerError);
}

// The string form of ASCII fields: each its length, 0x03 and its text.
std::string fieldsOf(std::initializer_list<const char*> fields)
{
    // The fields follow each other without a separator, since each length tells where its text
    // ends: Widget becomes 6, 0x03, Widget, and an empty field would be 0 and 0x03.
    std::string out;
    for (const char* f : fields)
        out += std::to_string(std::strlen(f)) + '\x03' + f;
    return out;
}

std::string formatted(IdlStubs::IEngine_ptr engine, const std::string& busObj)
{
    // Takes the business object as UTF-8, sends it as a wide string and returns the dump as UTF-8,
    // so that the tests can compare plain strings.
    IdlStubs::IBOFormatter_var formatter = engine->IgetBOFormatter();
    CORBA::WString_var in = idlorb::dupWideUtf8(busObj);
    CORBA::WString_var out = formatter->Isave(in.in());
    return idlorb::toUtf8(out.in());
}

// The formatter nests each contained object under the attribute holding
// it, naming attributes by the definitions the failed events' business
// objects carry (by position where none is known); a text that is no
// object gives its '|'-separated fields one a line; a scripted answer comes first.
TEST_F(SessionRoundTrip, TheFormatterDumpsABusinessObjectWithItsContainedObjectsNested)
{
    const struct {
        const char* what;
        // In the string form the field after the locale is the number of attributes. The Widget
        // below announces 3: W-1, then two contained Parts introduced by a 2, then 0. That gives
        // Attribute1, Attribute2 with the children [0] and [1], and Attribute3.
        std::string busObj;
        // The record cut short announces three attributes and ends there, so it cannot be read as
        // an object. It comes back as it was below the heading, on one line because it contains no
        // '|'.
        std::string dump;
    } cases[] = {
        {"an order of the fixture's definitions", fixture("failed_events/order_bo.bin"),
         "Business object dump\nStartBO: Order\nBusinessObject = Order\nVerb = Create\nOrderId = A-1\n"
         "Customer = QvBlank\nNote = Gr\u00fc\u00dfe \u20ac \U0001D11E\nLines = \nStartChild\n"
         "StartBO: Lines[0]\nBusinessObject = OrderLine\nVerb = Create\nLineId = 1\nQty = 2\nItem = Bolt\nEndBO\n"
         "StartBO: Lines[1]\nBusinessObject = OrderLine\nVerb = Create\nLineId = 2\nQty = QvIgnore\n"
         "Item = Nut Washer\nEndBO\nEndChild\nShipTo = \nStartChild\nStartBO: ShipTo\nBusinessObject = Address\n"
         "Verb = \nStreet = Hauptstra\u00dfe 1\nCity = K\u00f6ln\nEndBO\nEndChild\nObjectEventId = QvIgnore\nEndBO\n"},
        {"an object of no known definition", fieldsOf({"BusinessObject", "4.2.0.0",        "Widget",  "1.0.0", "false",
                                                       "Update",         "en_US",          "3",       "W-1",   "2",
                                                       "true",           "BusinessObject", "4.2.0.0", "Part",  "1.0.0",
                                                       "false",          "Update",         "en_US",   "1",     "P-9",
                                                       "BusinessObject", "4.2.0.0",        "Part",    "1.0.0", "false",
                                                       "Update",         "en_US",          "1",       "P-10",  "0"}),
         "Business object dump\nStartBO: Widget\nBusinessObject = Widget\nVerb = Update\nAttribute1 = W-1\n"
         "Attribute2 = \nStartChild\nStartBO: Attribute2[0]\nBusinessObject = Part\nVerb = Update\n"
         "Attribute1 = P-9\nEndBO\nStartBO: Attribute2[1]\nBusinessObject = Part\nVerb = Update\n"
         "Attribute1 = P-10\nEndBO\nEndChild\nAttribute3 = 0\nEndBO\n"},
        {"a record cut short",
         fieldsOf({"BusinessObject", "4.2.0.0", "Widget", "1.0.0", "false", "Update", "en_US", "3"}),
         "Business object dump\n" +
             fieldsOf({"BusinessObject", "4.2.0.0", "Widget", "1.0.0", "false", "Update", "en_US", "3"})},
        {"no object at all", "Order|Create|A-17", "Business object dump\nOrder\nCreate\nA-17"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatted(m_engine.in(), c.busObj), c.dump) << c.what;

    CORBA::Any scripted;
    // Inserting a constant wide string copies it into the Any, so the temporary may be destroyed
    // at the end of this statement.
    scripted <<= CORBA::WString_var(idlorb::dupWideUtf8("scripted dump")).in();
    servers().control()->setResult("formatter", "Isave", scripted, SimControl::AnySeq());
    // The same order that was dumped in full above now gives the scripted text, so the script
    // takes precedence even over an object the formatter can read.
    EXPECT_EQ(formatted(m_engine.in(), fixture("failed_events/order_bo.bin")), "scripted dump");
}

// The formatter's load takes a dump back to a string form: formatted again
// it gives the same dump (contained objects nested, an empty value kept);
// a text that is no dump of an object is refused with a server error.
TEST_F(SessionRoundTrip, TheFormatterLoadsItsDumpBackIntoTheStringForm)
{
    IdlStubs::IBOFormatter_var formatter = m_engine->IgetBOFormatter();
    // Errors of Iload pass through to the caller, which the refusals at the end of this test rely
    // on.
    const auto loaded = [&](const std::string& dump) {
        CORBA::WString_var in = idlorb::dupWideUtf8(dump);
        CORBA::WString_var out = formatter->Iload(in.in());
        return idlorb::toUtf8(out.in());
    };
    for (const std::string& busObj :
         {fixture("failed_events/order_bo.bin"),
          fieldsOf({"BusinessObject", "4.2.0.0", "Widget", "1.0.0", "false", "Update", "en_US", "2", "W-1", "null"})}) {
        const std::string dump = formatted(m_engine.in(), busObj);
        // rfind from position 0 finds a match at the very start or none. The check matters because
        // a text the formatter cannot read is also returned below the heading; the StartBO line
        // proves that it was read as an object.
        ASSERT_EQ(dump.rfind("Business object dump\nStartBO: ", 0), 0u) << dump;
        // Dumps are compared and not string forms, because a dump leaves out fields such as the
        // versions and the locale, and the loaded text need not have them as they were.
        EXPECT_EQ(formatted(m_engine.in(), loaded(dump)), dump);
    }
    // The first text lacks the heading. The second has it and begins an object but has no EndBO.
    for (const char* text : {"Order|Create|A-17", "Business object dump\nStartBO: X\nBusinessObject = X\n"}) {
        try {
            loaded(text);
            // Reached only when the load returned, and names the text that was accepted. An
            // exception of another type is not caught here and fails the test as well.
            ADD_FAILURE() << "loaded: " << text;
        } catch (const IdlStubs::IQvServerError&) {
            // refused, as the server refuses a text it cannot read
        }
    }
}

// A failed event can be moved to another connector and point of failure
// with a business object of its own (the sandbox does so for its running
// system); an event number the server lacks is refused; a reset restores
// the fixture's events.
TEST_F(SessionRoundTrip, AFailedEventCanBeMovedWithABusinessObjectOfItsOwn)
{
    // An object with 0 attributes: the shortest record that is complete.
    const std::string busObj =
        fieldsOf({"BusinessObject", "4.2.0.0", "Widget", "1.0.0", "false", "Update", "en_US", "0"});
    CORBA::WString_var wide = idlorb::dupWideUtf8(busObj);
    // Event 102 moves from SAPConnector to the connector OrderFeed with the failure point
    // OrderFlow. Its number and its event name stay as they are.
    EXPECT_TRUE(servers().control()->setFailedEvent(102, "OrderFeed", "OrderFlow", wide.in()));
    // No event of the fixture has the number 55, so the control answers false instead of adding
    // one.
    EXPECT_FALSE(servers().control()->setFailedEvent(55, "", "", wide.in()));
    IdlStubs::ISubmission_var submission = m_engine->IgetSubmissionManager();
    IdlStubs::CollabAndTriggerDefArray_var triggers = submission->IgetCollaborationsAndTriggers("OrderFeed");
    ASSERT_EQ(triggers->length(), 1u);
    EXPECT_STREQ(triggers[0].failurePoint.in(), "OrderFlow");
    // The connector is part of the key, so the event is found under its new connector, and the
    // lookup under the old one further down must fail.
    IdlStubs::ReturnBusObjOfEventDef_var bo = submission->IgetBusObjOfEvent("OrderSync", "OrderFeed", 102);
    CORBA::WString_var text = idlorb::dupWide(idlorb::busObjText(bo.in()));
    EXPECT_EQ(idlorb::toUtf8(text.in()), busObj);
    EXPECT_THROW(IdlStubs::ReturnBusObjOfEventDef_var gone =
                     submission->IgetBusObjOfEvent("OrderSync", "SAPConnector", 102),
                 IdlStubs::IQvServerError);

    servers().control()->reset();
    // The submission manager is fetched again after the reset, and the assignment releases the
    // former reference.
    submission = m_engine->IgetSubmissionManager();
    bo = submission->IgetBusObjOfEvent("OrderSync", "SAPConnector", 102);
    text = idlorb::dupWide(idlorb::busObjText(bo.in()));
    EXPECT_EQ(idlorb::toUtf8(text.in()), fixture("failed_events/order_bo.bin"));
}

// A test gives the server failed events of its own in the fixture's line
// form (a waiting one with its three texts); the query, the count and the
// triggers answer from them, the submission calls are journalled with
// their arguments and take injected faults; a reset restores the fixture's.
TEST_F(SessionRoundTrip, FailedEventsOfATestsOwnAnswerQueriesAndTakeFaults)
{
    // The fields are separated by tabs. The line of E2 has status 11 and, after its keys, three
    // further fields that come back as waitText1, waitText2 and waitNumber 4. E3 has a number that
    // is no number and a file path that leads out of the fixture folder.
    const std::string lines =
        "# two of a collaboration, one waiting\n"
        "E1\tConnA\tCollabA\tOrder\tCreate\tbad\tschlecht\t1\t2\tfailed_events/order_bo.bin\tId=1\n"
        "E2\tConnA\tCollabA\tOrder\tUpdate\tslow\tlangsam\t2\t11\t\tId=2\tCollabB\twaits\t4\n"
        "E3\tConnB\tCollabC\tItem\tDelete\tgone\tweg\tx\t4\t../outside\t\n";
    // Four lines give three events, because the line starting with # is not counted.
    EXPECT_EQ(servers().control()->setFailedEvents(lines.c_str()), 3);
    IdlStubs::ISubmission_var submission = m_engine->IgetSubmissionManager();
    IdlStubs::CollabAndTriggerDefArray all;
    EXPECT_EQ(submission->IQueryNumFailedEvents(all, "", "", 0), 3);
    IdlStubs::FailedEventDefArray_var waiting = submission->IQueryFailedEvents(all, "", "", 11);
    ASSERT_EQ(waiting->length(), 1u);
    EXPECT_STREQ(waiting[0].waitText1.in(), "CollabB");
    EXPECT_STREQ(waiting[0].waitText2.in(), "waits");
    EXPECT_EQ(waiting[0].waitNumber, 4);
    // An empty connector name asks for the triggers of all connectors, one for each of the three
    // events here.
    IdlStubs::CollabAndTriggerDefArray_var triggers = submission->IgetCollaborationsAndTriggers("");
    ASSERT_EQ(triggers->length(), 3u);
    EXPECT_STREQ(triggers[0].failurePoint.in(), "CollabA");
    // A number that is none reads 0; a business object outside the fixture folder is not read.
    IdlStubs::ReturnBusObjOfEventDef_var bo = submission->IgetBusObjOfEvent("E3", "ConnB", 0);
    EXPECT_EQ(bo->length, 0);

    // The resubmitted event stays in the list, as the drop below still finds it.
    EXPECT_EQ(submission->IresubmitEventWithFlowTrace("E1", "ConnA", 1, 1, 2, 2), 2);
    SimControl::Fault fault{};
    fault.kind = "IQvServerError";
    fault.message = idlorb::dupWideUtf8("refused");
    // Makes the next IdropEvent fail; the call after it goes through. The refused drop leaves the
    // event where it was.
    servers().control()->setFault("IdropEvent", 1, fault);
    EXPECT_THROW(submission->IdropEvent("E1", "ConnA", 1), IdlStubs::IQvServerError);
    submission->IdropEvent("E1", "ConnA", 1);
    IdlStubs::FailedEventDef_var cancelled = submission->IcancelWaitingEvent("E2", "ConnA", 2);
    EXPECT_EQ(cancelled->eventNumber, 2);
    // Of three events one was dropped and one cancelled, which leaves E3.
    EXPECT_EQ(submission->IQueryNumFailedEvents(all, "", "", 0), 1);
    SimControl::CallSeq_var journal = servers().control()->journal();
    std::vector<std::string> submitted;
    for (CORBA::ULong i = 0; i < journal->length(); ++i) {
        const std::string op = journal[i].operation.in();
        if (op == "IresubmitEventWithFlowTrace" || op == "IdropEvent" || op == "IcancelWaitingEvent") {
            // The -1 remains if the argument is missing its expected type, and then appears in the
            // compared text instead of passing unnoticed.
            CORBA::Long number = -1;
            // The event number is the third argument of all three operations picked here.
            journal[i].args[2] >>= number;
            // A successful call has an empty outcome, so its entry ends with a blank, as in
            // "IdropEvent 1 "; the refused one reads "IdropEvent 1 IQvServerError".
            submitted.push_back(op + " " + std::to_string(number) + " " + journal[i].outcome.in());
        }
    }
    EXPECT_EQ(submitted, (std::vector<std::string>{"IresubmitEventWithFlowTrace 1 ", "IdropEvent 1 IQvServerError",
                                                   "IdropEvent 1 ", "IcancelWaitingEvent 2 "}));

    servers().control()->reset();
    submission = m_engine->IgetSubmissionManager();
    EXPECT_EQ(submission->IQueryNumFailedEvents(all, "", "", 0), 3) << "the fixture's three again";
}

// The templates' descriptions a data manager lists at its log-on come from
// the templates the repository holds.
TEST_F(SessionRoundTrip, TheTemplatesInfoListsTheRepositorysTemplates)
{
    IdlStubs::CollabAndDescriptionArray_var none = m_session->IgetCollaborationTemplateInfo();
    EXPECT_EQ(none->length(), 0u);
    // The template is created and then saved before the list is read again.
    IdlStubs::IReposCollaborationTemplate_var made = m_session->IcreateCollaborationTemplate("OrderFlow");
    made->Isave();
    IdlStubs::CollabAndDescriptionArray_var infos = m_session->IgetCollaborationTemplateInfo();
    ASSERT_EQ(infos->length(), 1u);
    EXPECT_STREQ(infos[0].name.in(), "OrderFlow");
}

// --- Documents from the server. ---

std::vector<std::string> objectNames(const idlorb::ServerXmlDocument& doc)
{
    // Xerces takes zero-terminated strings of XMLCh. Spelling them out one character at a time
    // works whichever 16-bit type XMLCh is built as and needs no transcoding.
    const XMLCh tag[] = {u'O', u'b', u'j', u'e', u'c', u't', 0};
    const XMLCh name[] = {u'n', u'a', u'm', u'e', 0};
    std::vector<std::string> out;
    // The list belongs to the document and must not be released. It gives the elements in document
    // order, which the expected name lists depend on.
    xercesc::DOMNodeList* list = doc->getElementsByTagName(tag);
    for (XMLSize_t i = 0; i < list->getLength(); ++i)
        out.push_back(idlorb::xmlText(static_cast<xercesc::DOMElement*>(list->item(i))->getAttribute(name)));
    return out;
}

TEST_F(SessionRoundTrip, DependencyQueriesAnswerWithTheFixtureDocuments)
{
    IdlStubs::IDependencyGeneration_var generation = m_session->IcreateDependencyGeneration();
    CORBA::String_var text = generation->IgetDependency("BusinessObject", "Order", 1, 100);
    // The answer is the fixture file unchanged. The 1 in its name matches the third argument of
    // the query.
    EXPECT_EQ(std::string(text.in()), fixture("dependency/BusinessObject-Order-1.xml"));
    std::string error;
    auto doc = idlorb::parseServerXml(text.in(), "Dependency Data", &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(objectNames(doc), (std::vector<std::string>{"Order", "Order_to_Invoice", "OrderCollab", "OrderLine"}));

    // With 0 as the third argument the same object gives a different document, in which Invoice
    // follows Order.
    CORBA::String_var up = generation->IgetDependency("BusinessObject", "Order", 0, 10);
    auto upDoc = idlorb::parseServerXml(up.in(), "Dependency Data", &error);
    ASSERT_TRUE(upDoc) << error;
    EXPECT_EQ(objectNames(upDoc), (std::vector<std::string>{"Order", "Invoice"}));

    // A hostile document (an entity bomb and a local file entity) fails to
    // parse instead of expanding or reading the file.
    CORBA::String_var hostile = generation->IgetDependency("NativeMap", "Hostile", 1, 100);
    auto bad = idlorb::parseServerXml(hostile.in(), "Dependency Data", &error);
    EXPECT_FALSE(bad);
    EXPECT_FALSE(error.empty());

    // The name would lead out of the fixture folder; the server answers with an error and no
    // document.
    EXPECT_THROW(CORBA::String_var none = generation->IgetDependency("BusinessObject", "../secret", 1, 100),
                 IdlStubs::IQvServerError);
}

TEST_F(SessionRoundTrip, RuntimeEntityConfigurationIsParsedAndStored)
{
    CORBA::String_var config = m_session->IgetRuntimeEntityConfig("<Request/>");
    std::string error;
    auto doc = idlorb::parseServerXml(config.in(), "Runtime Entity Config", &error);
    ASSERT_TRUE(doc) << error;
    const XMLCh tag[] = {u'D', u'B', u'C', u'o', u'n', u'n', u'e', u'c', u't', u'i', u'o', u'n', 0};
    const XMLCh name[] = {u'n', u'a', u'm', u'e', 0};
    xercesc::DOMNodeList* list = doc->getElementsByTagName(tag);
    // An ASSERT, because item(1) is null when the list has fewer than two elements.
    ASSERT_EQ(list->getLength(), 2u);
    // The second connection has a non-ASCII name, so this also checks the way from the document's
    // encoding through XMLCh to UTF-8.
    EXPECT_EQ(idlorb::xmlText(static_cast<xercesc::DOMElement*>(list->item(1))->getAttribute(name)), "Stra\u00dfe");

    const char stored[] = "<RuntimeEntities><DBConnection name=\"Only\"/></RuntimeEntities>";
    m_session->IsetRuntimeEntityConfig(stored, "");
    CORBA::String_var back = m_session->IgetRuntimeEntityConfig("<Request/>");
    // The same request as at the start now gives the stored text exactly as it was sent, in place
    // of the document parsed above.
    EXPECT_STREQ(back.in(), stored);
}

} // namespace
