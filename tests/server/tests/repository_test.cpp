// The repository object model against the simulated server in its own
// process: the stateful repository objects keep what the tools rely on
// (properties read back as set, attributes and verbs in order, client data
// per diagram, a model copied through its byte-array form, a missing name
// raising IQvServerError), the object tree narrows as declared, and the
// Parts' records travel unchanged both ways.

#include "simharness.h"

#include <idlorb/clientdata.h>
#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using simharness::anyOf;
using simharness::control;
using simharness::lastArgument;
using simharness::servers;

namespace {

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new simharness::SimEnvironment("RepoServer"));

// Builds the id by which the simulated server is told what kind of object to make;
// "IReposConnector" becomes "IDL:IdlStubs/IReposConnector:1.0".
std::string idOf(const char* iface)
{
    return std::string("IDL:IdlStubs/") + iface + ":1.0";
}

// A stateful repository object of the simulated server.
template <class T> typename T::_ptr_type repo(const char* iface, const char* name)
{
    // The server creates the object and hands back an untyped reference, which this variable
    // releases on return. The narrowed reference is a separate one that belongs to the caller, so
    // the tests put it straight into a _var. If the object is not of type T, the result is nil.
    CORBA::Object_var obj = control()->makeRepositoryObject(idOf(iface).c_str(), name);
    return T::_narrow(obj.in());
}

// A scripted object of the simulated server (answers what the test sets).
template <class T> typename T::_ptr_type scripted(const char* iface, const char* name)
{
    // Same path as for the stateful objects, but such an object has no behaviour of its own. A
    // test first sets a result for an operation, then calls it, and can read the arguments that
    // arrived through lastArgument.
    CORBA::Object_var obj = control()->makeObject(idOf(iface).c_str(), name);
    return T::_narrow(obj.in());
}

// Brings ORB wide strings to UTF-16, so that they compare by content with u"" literals whatever
// the width of the platform's wide character.
std::u16string wide(const CORBA::WChar* w)
{
    return idlorb::toU16(w);
}

// Mixes Latin letters with an umlaut and sharp s, Chinese, Arabic and U+1D11E. The last lies
// outside the Basic Multilingual Plane and takes two UTF-16 units, so a path that handles only
// single units would change the text.
const std::u16string kWide = u"Gr\u00fc\u00dfe \u4e16\u754c \u0645\u0631\u062d\u0628\u0627 \U0001D11E";

// Shared fixture of the tests below. They all talk to one server process, so whatever a test needs
// it must create itself after the reset.
class Repository : public ::testing::Test {
protected:
    // Several tests use the same object names, "m" for a model for example, and some expect a
    // fresh object to be empty. The reset before each test keeps the outcome independent of the
    // order in which they run.
    void SetUp() override { control()->reset(); }
};

// ---------------------------------------------------------------------
// Properties

TEST_F(Repository, PropertiesReadBackAsSet)
{
    // The _var takes over the reference returned by the helper and releases it at the end of the
    // test.
    IdlStubs::IReposCollaborationTemplate_var tpl =
        repo<IdlStubs::IReposCollaborationTemplate>("IReposCollaborationTemplate", "Orders");
    ASSERT_FALSE(CORBA::is_nil(tpl.in()));
    // Attributes added before and after the property joins its owner both
    // reach the owner.
    IdlStubs::IReposProperty_var p = tpl->IcreateEmptyProperty("PropertyValues");
    // dupWide allocates, and the WString_var frees the copy. The calls get it through in(), which
    // lends the string without giving up ownership.
    CORBA::WString_var v1 = idlorb::dupWide(kWide);
    CORBA::WString_var d1 = idlorb::dupWide(u"first");
    p->IaddAttrWithDescription("Limit", 0, v1.in(), d1.in());
    tpl->IaddProperty(p.in());
    CORBA::WString_var v2 = idlorb::dupWide(u"42");
    p->IaddAttribute("Retries", 7, v2.in());

    // Fetches the property again by name, so that the checks go through the owner and not through
    // the reference used for filling it.
    IdlStubs::IReposProperty_var again = tpl->IgetProperty("PropertyValues");
    CORBA::String_var pname = again->Iname();
    EXPECT_STREQ(pname.in(), "PropertyValues");
    // Two is the proof that the owner keeps the property itself and not a snapshot: "Retries" was
    // added through p only after IaddProperty.
    EXPECT_EQ(again->InumAttributes(), 2);
    IdlStubs::IReposAttribute_var limit = again->IfindAttribute("Limit");
    CORBA::WString_var value = limit->Ivalue();
    CORBA::WString_var description = limit->Idescription();
    EXPECT_EQ(wide(value.in()), kWide);
    EXPECT_EQ(wide(description.in()), u"first");
    EXPECT_EQ(limit->IattrType(), 0);
    IdlStubs::IReposAttribute_var retries = again->IfindAttribute("Retries");
    EXPECT_EQ(retries->IattrType(), 7);

    // Updated in place: one attribute with the latest value and type.
    CORBA::WString_var v3 = idlorb::dupWide(u"43");
    // With an argument, the accessor is the setter of the IDL attribute; without one, it is the
    // getter. Each is a remote call of its own.
    retries->Ivalue(v3.in());
    retries->IattrType(5);
    IdlStubs::IReposAttrEnum_var all = again->IgetAllAttributes(true);
    std::vector<std::string> names;
    // The enumerator is advanced by remote calls, so the guard stops after 100 elements should it
    // never report its end. The comparison of the names then fails, and the test does not hang.
    for (int guard = 0; guard < 100 && all->IhasMoreElements(); ++guard) {
        IdlStubs::IReposAttribute_var a = all->InextElement();
        // The returned string is owned by n and released at the end of each pass, so the name is
        // copied into the vector.
        CORBA::String_var n = a->Iname();
        names.emplace_back(n.in());
        if (names.back() == "Retries") {
            CORBA::WString_var v = a->Ivalue();
            EXPECT_EQ(wide(v.in()), u"43");
            EXPECT_EQ(a->IattrType(), 5);
        }
    }
    // The exact list shows that setting a new value neither added a second "Retries" nor moved it
    // ahead of "Limit".
    EXPECT_EQ(names, (std::vector<std::string>{"Limit", "Retries"}));
}

// Walks one property through its life: missing, added, filled, emptied and deleted. Each lookup
// that finds nothing must raise the exception and not return nil.
TEST_F(Repository, AMissingNameRaisesTheServerError)
{
    IdlStubs::IReposConnector_var conn = repo<IdlStubs::IReposConnector>("IReposConnector", "SAP");
    // Wrapping the call in a _var matters only if it unexpectedly returns: the reference is then
    // released and not leaked.
    EXPECT_THROW(IdlStubs::IReposProperty_var(conn->IgetProperty("AppEndConfInfo")), IdlStubs::IQvServerError);
    IdlStubs::IReposProperty_var p = conn->IcreateEmptyProperty("AppEndConfInfo");
    conn->IaddProperty(p.in());
    // The property now exists, so this failure concerns the attribute inside it.
    EXPECT_THROW(IdlStubs::IReposAttribute_var(p->IfindAttribute("Host")), IdlStubs::IQvServerError);
    CORBA::WString_var v = idlorb::dupWide(u"h1");
    p->IaddAttribute("Host", 5, v.in());
    // A second attribute of the same name is refused; the connector then
    // updates the existing one.
    try {
        // A try block is used in place of EXPECT_THROW because the content of the exception is
        // checked too. An exception of another type leaves the test body and fails it as well.
        p->IaddAttribute("Host", 5, v.in());
        ADD_FAILURE() << "a duplicate attribute was accepted";
    } catch (const IdlStubs::IQvServerError& e) {
        // The caller gets something to show or log: a code other than zero and a message that is
        // not empty.
        EXPECT_NE(e.errorCode, 0);
        EXPECT_FALSE(wide(e.message.in()).empty());
    }
    p->IdeleteAttribute("Host");
    EXPECT_THROW(IdlStubs::IReposAttribute_var(p->IfindAttribute("Host")), IdlStubs::IQvServerError);
    conn->IdeleteProperty("AppEndConfInfo");
    EXPECT_THROW(IdlStubs::IReposProperty_var(conn->IgetProperty("AppEndConfInfo")), IdlStubs::IQvServerError);
}

// An empty property still gives a usable enumerator, which reports its end at once. Callers can
// run their loop without a special case.
TEST_F(Repository, APropertyWithoutAttributesEnumeratesNothing)
{
    IdlStubs::IReposScenario_var sc = repo<IdlStubs::IReposScenario>("IReposScenario", "Main");
    IdlStubs::IReposProperty_var p = sc->IcreateEmptyProperty("Empty");
    sc->IaddProperty(p.in());
    IdlStubs::IReposAttrEnum_var e = p->IgetAllAttributes(true);
    EXPECT_FALSE(e->IhasMoreElements());
    EXPECT_EQ(p->InumAttributes(), 0);
}

// ---------------------------------------------------------------------
// Business object definitions: attributes and verbs in order

TEST_F(Repository, BusinessObjectAttributesAndVerbsKeepTheirOrder)
{
    // Builds four attributes, changes their order and number, and then reads the result in two
    // ways, by enumerator and as an array. Both must agree on the order.
    IdlStubs::IReposBusObjSpec_var bo = repo<IdlStubs::IReposBusObjSpec>("IReposBusObjSpec", "Customer");
    bo->Iversion("3.0.0");
    const char* names[] = {"Id", "Name", "Address", "ObjectEventId"};
    for (CORBA::Long i = 0; i < 4; ++i) {
        // The position is given at creation and counts from 0, so the attributes start out as Id
        // 0, Name 1, Address 2 and ObjectEventId 3.
        IdlStubs::IReposBusObjSpecAttr_var a = bo->IcreateEmptyAttribute(names[i], i);
        // Only "Address" gets the name of a business object as its type. It is deleted before the
        // attributes are read, which is why every remaining one must be simple.
        a->IattrType(i == 2 ? "Customer" : "String");
        // Gives each attribute a length of its own, 255 to 258, so that a mix-up of entries is
        // visible later. "Name", with i = 1, gets 256.
        a->ImaxLength(255 + i);
        a->IisKey(i == 0);
        CORBA::WString_var info = idlorb::dupWide(i == 1 ? kWide : u"");
        a->IappSpecificInfo(info.in());
        bo->IaddAttribute(a.in());
    }
    for (const char* verb : {"Create", "Retrieve", "Update", "Delete"}) {
        IdlStubs::IReposBusObjSpecVerb_var v = bo->IcreateEmptyVerb(verb);
        v->IsubscribesEvents(false);
        v->IscenarioName("");
        bo->IaddVerb(v.in());
    }
    // Moving "ObjectEventId" to the front, as the save does with positions.
    bo->IupdateOrdinalPosition("ObjectEventId", -1);
    // Deletes from the middle of the list, after the move, so the remaining attributes have to
    // close up without changing their order.
    bo->IdeleteAttribute("Address");

    std::vector<std::string> attrs;
    IdlStubs::IReposBusObjSpecAttrEnum_var ae = bo->IgetAllAttributes();
    for (int guard = 0; guard < 100 && ae->IhasMoreElements(); ++guard) {
        IdlStubs::IReposBusObjSpecAttr_var a = ae->InextElement();
        CORBA::String_var n = a->Iname();
        attrs.emplace_back(n.in());
        EXPECT_TRUE(a->IisSimpleType());
    }
    // Position -1 sorts before 0 and puts ObjectEventId first; with Address gone, Id and Name
    // follow in their old order.
    EXPECT_EQ(attrs, (std::vector<std::string>{"ObjectEventId", "Id", "Name"}));

    std::vector<std::string> verbs;
    IdlStubs::IReposVerbEnum_var ve = bo->IgetAllSpecVerbs();
    for (int guard = 0; guard < 100 && ve->IhasMoreElements(); ++guard) {
        IdlStubs::IReposBusObjSpecVerb_var v = ve->InextElement();
        CORBA::String_var n = v->Iname();
        verbs.emplace_back(n.in());
    }
    // Verbs have no position of their own and come back in the order in which they were added.
    EXPECT_EQ(verbs, (std::vector<std::string>{"Create", "Retrieve", "Update", "Delete"}));

    // Delivers all definitions in one call as plain records, where the enumerator needs calls for
    // each attribute.
    IdlStubs::BusObjSpecAttrDefArray_var defs = bo->IgetAllAttributesArray();
    // Must stop the test on a mismatch, since the lines below index the sequence up to 2 and an
    // index beyond its length is not allowed.
    ASSERT_EQ(defs->length(), 3u);
    EXPECT_STREQ(defs[2].name.in(), "Name");
    // Index 2 is now "Name", which was created with i = 1: hence 255 + 1 and the wide text. Index
    // 1 is "Id", created with i = 0 and so the only key.
    EXPECT_EQ(defs[2].maxLength, 256);
    EXPECT_EQ(wide(defs[2].appSpecificInfo.in()), kWide);
    EXPECT_TRUE(defs[1].isKey);
    CORBA::String_var version = bo->Iversion();
    EXPECT_STREQ(version.in(), "3.0.0");
}

TEST_F(Repository, AnAttributeTypedByAnotherDefinitionIsNotSimple)
{
    // Gives the type name "Address" a definition to refer to. The reference itself is not used any
    // further.
    IdlStubs::IReposBusObjSpec_var child = repo<IdlStubs::IReposBusObjSpec>("IReposBusObjSpec", "Address");
    IdlStubs::IReposBusObjSpec_var bo = repo<IdlStubs::IReposBusObjSpec>("IReposBusObjSpec", "Customer");
    IdlStubs::IReposBusObjSpecAttr_var a = bo->IcreateEmptyAttribute("Home", 0);
    a->IattrType("Address");
    // The answer follows the current type: the same attribute is not simple as "Address" and
    // becomes simple once its type is set to "String".
    EXPECT_FALSE(a->IisSimpleType());
    a->IattrType("String");
    EXPECT_TRUE(a->IisSimpleType());
}

// ---------------------------------------------------------------------
// Ports: maps and verbs

TEST_F(Repository, APortKeepsItsMapsAndVerbs)
{
    // Sets the port's own fields before it joins the template, and its verb and maps afterwards.
    // Everything is then read back through the template's enumerator, so both ways of filling a
    // port are covered.
    IdlStubs::IReposCollaborationTemplate_var tpl =
        repo<IdlStubs::IReposCollaborationTemplate>("IReposCollaborationTemplate", "Sync");
    IdlStubs::IReposBusObjReference_var port = tpl->IcreateEmptyBusObjRef("From");
    port->IbusObjType("Customer");
    port->IbindingRule("Access::Inbound");
    port->IisRequired(true);
    port->IisConfigured(false);
    tpl->IaddBusObjRef(port.in());
    IdlStubs::IReposBusObjSpecVerb_var verb = port->IcreateEmptyVerb("Create");
    verb->IsubscribesEvents(true);
    verb->IscenarioName("OnCreate");
    port->IaddVerb(verb.in());

    IdlStubs::MapsAssociatedArray maps;
    maps.length(2);
    // The two records differ in each field that is compared. Record 0 has the largest code,
    // direction 1 and "SAPToCust"; record 1 has the smallest code, direction 2, "CustToSAP" and a
    // name with a two-byte UTF-8 character. Swapped or merged records would therefore show.
    for (CORBA::ULong i = 0; i < 2; ++i) {
        // The string member takes ownership of the copy made by string_dup and frees it together
        // with the sequence.
        maps[i].auxName = CORBA::string_dup(i ? "aux-\xc3\xa9" : "");
        maps[i].auxCode = i ? std::numeric_limits<CORBA::Long>::min() : std::numeric_limits<CORBA::Long>::max();
        maps[i].portName = CORBA::string_dup("From");
        maps[i].direction = static_cast<CORBA::Long>(i + 1);
        maps[i].mapName = CORBA::string_dup(i ? "CustToSAP" : "SAPToCust");
        maps[i].mapType = 2;
    }
    port->IaddMaps(maps);

    IdlStubs::IReposBusObjRefEnum_var ports = tpl->IgetAllBusObjRefs();
    ASSERT_TRUE(ports->IhasMoreElements());
    IdlStubs::IReposBusObjReference_var back = ports->InextElement();
    // Exactly one port is expected, so adding the verb and the maps must not have made a second
    // one.
    EXPECT_FALSE(ports->IhasMoreElements());
    CORBA::String_var name = back->IbusObjName();
    CORBA::String_var rule = back->IbindingRule();
    EXPECT_STREQ(name.in(), "From");
    EXPECT_STREQ(rule.in(), "Access::Inbound");
    EXPECT_TRUE(back->IisRequired());
    EXPECT_FALSE(back->IisConfigured());
    IdlStubs::MapsAssociatedArray_var got = back->IgetMaps();
    // Guards the indexing in the loop below.
    ASSERT_EQ(got->length(), 2u);
    for (CORBA::ULong i = 0; i < 2; ++i) {
        EXPECT_STREQ(got[i].auxName.in(), maps[i].auxName.in());
        EXPECT_EQ(got[i].auxCode, maps[i].auxCode);
        EXPECT_STREQ(got[i].mapName.in(), maps[i].mapName.in());
        EXPECT_EQ(got[i].direction, maps[i].direction);
    }
    IdlStubs::IReposVerbEnum_var verbs = back->IgetAllVerbs();
    ASSERT_TRUE(verbs->IhasMoreElements());
    IdlStubs::IReposBusObjSpecVerb_var v = verbs->InextElement();
    CORBA::String_var scenario = v->IscenarioName();
    EXPECT_STREQ(scenario.in(), "OnCreate");
    EXPECT_TRUE(v->IsubscribesEvents());

    back->IdeleteAllMaps();
    // Once the maps are deleted, the getter returns a sequence of length 0 and raises nothing,
    // unlike a lookup by name.
    IdlStubs::MapsAssociatedArray_var none = back->IgetMaps();
    EXPECT_EQ(none->length(), 0u);
    // The second argument names the port to be removed; the first matches nothing that this test
    // has set up.
    tpl->IdeleteBusObjRef("dummy", "From");
    EXPECT_THROW(IdlStubs::IReposBusObjReference_var(tpl->IgetBusObjRef("From")), IdlStubs::IQvServerError);
}

// ---------------------------------------------------------------------
// Scenarios and their models

IdlStubs::IByteArray bytes(const std::vector<std::uint8_t>& v)
{
    // A CORBA sequence does not grow on assignment, so its length is set before the elements are
    // written. An empty vector gives a sequence of length 0.
    IdlStubs::IByteArray b;
    b.length(static_cast<CORBA::ULong>(v.size()));
    for (CORBA::ULong i = 0; i < b.length(); ++i)
        b[i] = v[i];
    return b;
}

TEST_F(Repository, ClientDataAreKeptPerDiagram)
{
    // Client data are stored under a diagram id. The id -1 stands for the top-level diagram, other
    // numbers for the diagrams below it.
    IdlStubs::IModelScenario_var model = repo<IdlStubs::IModelScenario>("IModelScenario", "m");
    EXPECT_FALSE(model->IClientDataExists(-1));
    // Reading data that were never stored gives an empty sequence and no exception, so telling
    // "none" from "empty" takes IClientDataExists.
    IdlStubs::IByteArray_var none = model->IgetClientData(-1);
    EXPECT_EQ(none->length(), 0u);

    // Fills two fields of the header with values that differ from zero, so that a header lost or
    // reset on the way would be noticed.
    idlorb::ClientHeader header;
    header.idCounter = 32700;
    header.rest[123] = 0xEE;
    const std::uint8_t drawing[] = {1, 2, 3};
    // The header and the three drawing bytes go into one byte array, which the server stores under
    // the top-level diagram.
    model->IsetClientData(-1, bytes(idlorb::buildClientData(header, drawing)));
    model->IsetClientData(32701, bytes({9, 9}));
    model->IsetClientData(32701, bytes({8})); // replaces the earlier bytes

    IdlStubs::IByteArray_var top = model->IgetClientData(-1);
    // Parses directly from the buffer of the received sequence, which stays alive in top until the
    // end of the test.
    auto parsed = idlorb::parseClientData({top->get_buffer(), top->length()});
    // Both levels are tested before use: whether the bytes could be parsed at all, and whether
    // they carried a header.
    ASSERT_TRUE(parsed && parsed->header);
    EXPECT_EQ(parsed->header->idCounter, 32700);
    EXPECT_EQ(parsed->header->rest[123], 0xEE);
    EXPECT_EQ(parsed->drawing.size(), 3u);
    IdlStubs::IByteArray_var sub = model->IgetClientData(32701);
    // Length 1 and the value 8 show that the second write took the place of the first. Appending
    // would give three bytes, and keeping the old ones two.
    ASSERT_EQ(sub->length(), 1u);
    EXPECT_EQ(sub[0], 8);
    EXPECT_TRUE(model->IClientDataExists(32701));
    // Nothing was ever stored under 5, so the answer depends on the id and not on whether the
    // model has any client data.
    EXPECT_FALSE(model->IClientDataExists(5));
}

// Sizes on both sides of the ORB's receive buffers.
TEST_F(Repository, ClientDataOfEverySizeTravelBothWays)
{
    IdlStubs::IModelScenario_var model = repo<IdlStubs::IModelScenario>("IModelScenario", "sizes");
    for (CORBA::ULong n : {0u, 1u, 163u, 164u, 8191u, 8192u, 8193u, 20000u, 65536u, 600000u}) {
        SCOPED_TRACE(n);
        IdlStubs::IByteArray data;
        data.length(n);
        // The low byte of i ^ n makes the content depend on the size too: the first byte is 0xFF
        // for 8191 and 0x00 for 8192. Data left over from the previous pass would mostly not
        // match.
        for (CORBA::ULong i = 0; i < n; ++i)
            data[i] = static_cast<CORBA::Octet>(i ^ n);
        // The same diagram id is used in each pass, so every write also has to replace data of
        // another size.
        model->IsetClientData(7, data);
        IdlStubs::IByteArray_var back = model->IgetClientData(7);
        // An ASSERT, because the memcmp below reads n bytes from the returned buffer.
        ASSERT_EQ(back->length(), n);
        // With no bytes there may be no buffer either, so memcmp is not called for size 0.
        EXPECT_TRUE(n == 0 || std::memcmp(back->get_buffer(), data.get_buffer(), n) == 0);
    }
}

TEST_F(Repository, AMegabyteOfClientDataTravelsBothWays)
{
    IdlStubs::IModelScenario_var model = repo<IdlStubs::IModelScenario>("IModelScenario", "big");
    IdlStubs::IByteArray big;
    big.length(1u << 20);
    // Stepping by 131 and dropping three bits gives 0, 16, 32, 49 and so on, and the byte pattern
    // repeats only after 2048 bytes. A block put in the wrong place by some other distance would
    // therefore be noticed. The largest product, about 137 million, fits into 32 bits.
    for (CORBA::ULong i = 0; i < big.length(); ++i)
        big[i] = static_cast<CORBA::Octet>((i * 131u) >> 3);
    model->IsetClientData(-1, big);
    IdlStubs::IByteArray_var back = model->IgetClientData(-1);
    // The length is compared first, so that memcmp never reads past the end of a shorter answer.
    ASSERT_EQ(back->length(), big.length());
    EXPECT_EQ(std::memcmp(back->get_buffer(), big.get_buffer(), big.length()), 0);
}

TEST_F(Repository, AModelIsCopiedThroughItsByteArrayForm)
{
    // Fills a model in template "A", turns it into bytes, loads these into an empty model in
    // template "B" and compares piece by piece. The client never looks into the bytes; it only
    // carries them from one object to the other.
    IdlStubs::IReposCollaborationTemplate_var a =
        repo<IdlStubs::IReposCollaborationTemplate>("IReposCollaborationTemplate", "A");
    IdlStubs::IReposScenario_var sa = a->IcreateEmptyScenario("Main");
    sa->Iversion("1.0.0");
    a->IaddScenario(sa.in());
    // The temporary _var releases the returned reference at once. The model itself stays with its
    // scenario, from which the next line fetches it.
    IdlStubs::IModelScenario_var(sa->IcreateEmptyModelScenario());
    IdlStubs::IModelScenario_var source = sa->IgetModelScenario();
    // The arguments are the type, the id and the diagram that holds the node. 32701 and 32702 lie
    // in the top-level diagram, while 32703 lies inside 32702, so the copy has to carry a nested
    // level as well.
    source->IaddNodeUnder(1, 32701, -1);
    source->IaddNodeUnder(9, 32702, -1);
    source->IaddNodeUnder(4, 32703, 32702);
    // The link gets the id 32704 and joins the two top-level nodes, which must exist before it is
    // added.
    source->IaddLink(11, 32704, -1, 32701, 32702);
    IdlStubs::IModelNode_var node = source->IgetNode(32703);
    node->IsetLabel("Compute");
    CORBA::WString_var desc = idlorb::dupWide(kWide);
    node->IsetDescription(desc.in());
    node->IsetCodeFragment("x = 1;");
    IdlStubs::IModelLink_var link = source->IgetLink(32704);
    link->IsetGuardCondition("ok");
    CORBA::WString_var decl = idlorb::dupWide(u"int n; // \u00e9t\u00e9");
    source->IsetDeclarationBlock(decl.in());
    source->IsetClientData(-1, bytes({1, 2, 3, 4}));
    // Data of a nested diagram are stored under the id of the node that holds it.
    source->IsetClientData(32702, bytes({5}));

    IdlStubs::IReposCollaborationTemplate_var b =
        repo<IdlStubs::IReposCollaborationTemplate>("IReposCollaborationTemplate", "B");
    IdlStubs::IReposScenario_var sb = b->IcreateEmptyScenario("Main");
    b->IaddScenario(sb.in());
    // The target model has to exist before the bytes can be loaded, because loading is an
    // operation on a model and does not create one.
    IdlStubs::IModelScenario_var target = sb->IcreateEmptyModelScenario();
    // Taken after all changes to the source, since the bytes hold the state at the time of this
    // call.
    IdlStubs::IByteArray_var form = source->IserializeToByteArray();
    ASSERT_GT(form->length(), 0u);
    target->IdeserializeFromByteArray(form.in());

    // The copy is asked for the ids of the source. Keeping them is what lets links, nested nodes
    // and client data still find what they refer to.
    IdlStubs::IModelNode_var copied = target->IgetNode(32703);
    CORBA::String_var label = copied->IgetLabel();
    CORBA::WString_var copiedDesc = copied->IgetDescription();
    CORBA::String_var code = copied->IgetCodeFragment();
    EXPECT_STREQ(label.in(), "Compute");
    EXPECT_EQ(wide(copiedDesc.in()), kWide);
    EXPECT_STREQ(code.in(), "x = 1;");
    // The type 4 was given as the first argument when the node was added.
    EXPECT_EQ(copied->IgetType(), 4);
    IdlStubs::IModelLink_var copiedLink = target->IgetLink(32704);
    CORBA::String_var guard = copiedLink->IgetGuardCondition();
    EXPECT_STREQ(guard.in(), "ok");
    CORBA::WString_var copiedDecl = target->IgetDeclarationBlock();
    EXPECT_EQ(wide(copiedDecl.in()), u"int n; // \u00e9t\u00e9");
    IdlStubs::IByteArray_var top = target->IgetClientData(-1);
    EXPECT_EQ(top->length(), 4u);
    IdlStubs::IByteArray_var sub = target->IgetClientData(32702);
    ASSERT_EQ(sub->length(), 1u);
    // The composite of the top-level diagram, by its unique id.
    IdlStubs::IStringEnumeration_var composites = target->IgetComposites(-1);
    ASSERT_TRUE(composites->IhasMoreElements());
    // Of the two top-level nodes, only 32702 is reported, the one with a node inside it.
    CORBA::WString_var uid = composites->InextElement();
    EXPECT_FALSE(composites->IhasMoreElements());
    // The enumeration delivers wide strings, but the lookup takes a narrow one, so the id is
    // converted to UTF-8 in between.
    std::string uid8 = idlorb::toUtf8(uid.in());
    EXPECT_EQ(target->IgetGraphicsIdFromUid(uid8.c_str()), 32702);
    // The source is unchanged by the copy, and a change of the copy stays there.
    copied->IsetLabel("Changed");
    // Reads through the reference to the source's node, which must still show the old label after
    // the copy's node was renamed.
    CORBA::String_var original = node->IgetLabel();
    EXPECT_STREQ(original.in(), "Compute");
}

TEST_F(Repository, BytesOfNoModelAreRefused)
{
    IdlStubs::IModelScenario_var model = repo<IdlStubs::IModelScenario>("IModelScenario", "m");
    // Gives the model some content first, so that the end of the test can tell whether a refused
    // load has cleared it.
    model->IsetClientData(-1, bytes({7}));
    for (const std::vector<std::uint8_t>& junk :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{1, 2, 3}, std::vector<std::uint8_t>(4096, 0xFF)}) {
        // Covers no bytes at all, too few bytes, and a long run of 0xFF. Each must raise the
        // server's own exception, and the size in the message tells which input failed.
        EXPECT_THROW(model->IdeserializeFromByteArray(bytes(junk)), IdlStubs::IQvServerError) << junk.size();
    }
    IdlStubs::IByteArray_var kept = model->IgetClientData(-1);
    // The one byte stored before is still there, so a failed load leaves the old client data in
    // place.
    EXPECT_EQ(kept->length(), 1u);
}

// ---------------------------------------------------------------------
// Inheritance

TEST_F(Repository, ACollaborationNarrowsToItsTemplateInterface)
{
    IdlStubs::IReposCollaboration_var col = repo<IdlStubs::IReposCollaboration>("IReposCollaboration", "OrdersCol");
    ASSERT_FALSE(CORBA::is_nil(col.in()));
    // Narrowing to a base interface gives a second reference to the same object, not a copy.
    // Values set through one are therefore read through the other below.
    IdlStubs::IReposCollaborationTemplate_var asTemplate = IdlStubs::IReposCollaborationTemplate::_narrow(col.in());
    ASSERT_FALSE(CORBA::is_nil(asTemplate.in()));
    // The template's operations reach the collaboration's state.
    asTemplate->Iversion("1.0.0");
    asTemplate->ImessageRecipient("ops@example.org");
    CORBA::String_var version = col->Iversion();
    EXPECT_STREQ(version.in(), "1.0.0");
    CORBA::String_var recipient = col->ImessageRecipient();
    EXPECT_STREQ(recipient.in(), "ops@example.org");
    IdlStubs::IReposProperty_var sys = asTemplate->IcreateEmptyProperty("SystemProperty");
    asTemplate->IaddProperty(sys.in());
    // The property was added through the template reference and is found by name through the
    // collaboration.
    IdlStubs::IReposProperty_var same = col->IgetProperty("SystemProperty");
    EXPECT_FALSE(CORBA::is_nil(same.in()));
    // The collaboration's own operations.
    col->IsetTranLevel(2);
    EXPECT_EQ(col->IgetTranLevel(), 2);
    col->IsetInTransitPersistence(true);
    EXPECT_TRUE(col->IgetInTransitPersistence());
    // Through a remote type check too.
    EXPECT_TRUE(col->_is_a("IDL:IdlStubs/IReposCollaborationTemplate:1.0"));

    IdlStubs::IReposCollaborationTemplate_var plain =
        repo<IdlStubs::IReposCollaborationTemplate>("IReposCollaborationTemplate", "T");
    // The opposite direction: a plain template is no collaboration, and narrowing reports this
    // with nil and not with an exception.
    IdlStubs::IReposCollaboration_var notCol = IdlStubs::IReposCollaboration::_narrow(plain.in());
    EXPECT_TRUE(CORBA::is_nil(notCol.in()));
}

TEST_F(Repository, AModelNodeAnswersItsParentsOperations)
{
    IdlStubs::IModelScenario_var model = repo<IdlStubs::IModelScenario>("IModelScenario", "m");
    model->IaddNodeUnder(10, 40000, -1);
    // Both ends of the link are the node itself, so one node is enough to have a link in the
    // model.
    model->IaddLink(12, 40001, -1, 40000, 40000);
    IdlStubs::IModelNode_var node = model->IgetNode(40000);
    // The interface of the parent is enough to set the label, which is then read through the
    // node's interface.
    IdlStubs::IModelActivityElement_var element = IdlStubs::IModelActivityElement::_narrow(node.in());
    ASSERT_FALSE(CORBA::is_nil(element.in()));
    element->IsetLabel("Loop");
    EXPECT_EQ(element->IgetId(), 40000);
    // IgetType is declared by the parent, yet can be called on the node; 10 is the type given to
    // IaddNodeUnder.
    EXPECT_EQ(node->IgetType(), 10);
    CORBA::String_var label = node->IgetLabel();
    EXPECT_STREQ(label.in(), "Loop");
    node->IsetIteratorType(1);
    EXPECT_EQ(node->IgetIteratorType(), 1);
    EXPECT_TRUE(node->_is_a("IDL:IdlStubs/IModelActivityElement:1.0"));
    // A link is an element but no node; asking for it as a node fails.
    IdlStubs::IModelLink_var link = model->IgetLink(40001);
    // Node and link share the parent interface but not each other's, so this narrowing must give
    // nil.
    IdlStubs::IModelNode_var notNode = IdlStubs::IModelNode::_narrow(link.in());
    EXPECT_TRUE(CORBA::is_nil(notNode.in()));
    // The id exists, but it belongs to a link. The lookup goes by kind as well as id and raises
    // the error.
    EXPECT_THROW(IdlStubs::IModelNode_var(model->IgetNode(40001)), IdlStubs::IQvServerError);
}

// ---------------------------------------------------------------------
// Records through the scripted server: sent as arguments (read back from
// the journal) and received as results.

IdlStubs::TranslatorBOAttr translatorAttr(const char* bo, const char* attr, int delimiters)
{
    // Builds a record with a nested structure and a nested sequence of the wanted length, so that
    // the marshalling of inner levels is covered too.
    IdlStubs::TranslatorBOAttr a;
    a.busObjName = CORBA::string_dup(bo);
    a.busObjId.name = CORBA::string_dup("Customer");
    a.busObjId.version = CORBA::string_dup("3.0.0");
    a.attrName = CORBA::string_dup(attr);
    a.attrType = CORBA::string_dup("STRING");
    a.delimiters.length(static_cast<CORBA::ULong>(delimiters));
    // With four delimiters the texts alternate between ";" and an empty string, and the positions
    // are the smallest Long, 1, 2 and 3. With 0 the loop does nothing and the inner sequence stays
    // empty.
    for (int i = 0; i < delimiters; ++i) {
        a.delimiters[static_cast<CORBA::ULong>(i)].text = CORBA::string_dup(i % 2 ? "" : ";");
        a.delimiters[static_cast<CORBA::ULong>(i)].position = i == 0 ? std::numeric_limits<CORBA::Long>::min() : i;
    }
    return a;
}

// Field by field comparison down to the delimiters, used to compare what was sent with what the
// server received.
bool sameAttrs(const IdlStubs::TranslatorBOAttrArray& x, const IdlStubs::TranslatorBOAttrArray& y)
{
    // The lengths are compared before any element, since y is indexed with the range of x. The
    // inner sequences are treated the same way.
    if (x.length() != y.length())
        return false;
    for (CORBA::ULong i = 0; i < x.length(); ++i) {
        const auto &a = x[i], &b = y[i];
        // Turning one side into a std::string makes this a comparison of text; two plain pointers
        // would be compared by address.
        if (std::string(a.busObjName.in()) != b.busObjName.in() ||
            std::string(a.busObjId.name.in()) != b.busObjId.name.in() ||
            std::string(a.busObjId.version.in()) != b.busObjId.version.in() ||
            std::string(a.attrName.in()) != b.attrName.in() || std::string(a.attrType.in()) != b.attrType.in() ||
            a.delimiters.length() != b.delimiters.length())
            return false;
        for (CORBA::ULong k = 0; k < a.delimiters.length(); ++k)
            if (std::string(a.delimiters[k].text.in()) != b.delimiters[k].text.in() ||
                a.delimiters[k].position != b.delimiters[k].position)
                return false;
    }
    return true;
}

TEST_F(Repository, NestedTranslatorRecordsArriveUnchanged)
{
    // Sends the records as arguments to a scripted object, which answers with fixed text, and then
    // compares what it received.
    IdlStubs::ITranslator_var tr = scripted<IdlStubs::ITranslator>("ITranslator", "tr");
    control()->setResult("", "Icopy", anyOf("dst.Name = src.Name;"), SimControl::AnySeq());
    control()->setResult("", "IcallSubMap", anyOf("call(SubMap);"), SimControl::AnySeq());
    // Three sizes: an empty sequence, one record without delimiters, and three records with four
    // delimiters each.
    const std::vector<IdlStubs::TranslatorBOAttrArray> cases = [] {
        std::vector<IdlStubs::TranslatorBOAttrArray> c(3);
        c[1].length(1);
        c[1][0] = translatorAttr("src", "Name", 0);
        c[2].length(3);
        // The split literal keeps the letter "e" out of the escape before it. A hexadecimal escape
        // takes in every hex digit that follows, so "\x9fe" would be read as one character.
        for (CORBA::ULong i = 0; i < 3; ++i)
            c[2][i] = translatorAttr("Kunde\xc3\xa4",
                                     "Stra\xc3\x9f"
                                     "e",
                                     4);
        return c;
    }();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& src = cases[i];
        // Runs through the cases backwards: empty with three records, one with one, and three with
        // empty. Arguments of different length would reveal a swap of source and destination.
        const auto& dst = cases[cases.size() - 1 - i];
        CORBA::String_var code = tr->Icopy(src, dst);
        EXPECT_STREQ(code.in(), "dst.Name = src.Name;");
        const IdlStubs::TranslatorBOAttrArray* sent = nullptr;
        // Named variables are needed here, because the extracted pointer refers to data that the
        // Any still owns. With a temporary it would dangle after the statement.
        CORBA::Any a0 = lastArgument("Icopy", 0), a1 = lastArgument("Icopy", 1);
        // Extraction fails if the Any holds another type, so its result is checked as well as the
        // pointer.
        ASSERT_TRUE((a0 >>= sent) && sent);
        EXPECT_TRUE(sameAttrs(*sent, src));
        ASSERT_TRUE((a1 >>= sent) && sent);
        EXPECT_TRUE(sameAttrs(*sent, dst));
    }
    CORBA::String_var sub = tr->IcallSubMap(cases[2], cases[1], "SubMap", "Native", "");
    EXPECT_STREQ(sub.in(), "call(SubMap);");
    const char* cond = nullptr;
    // Arguments are counted from 0, so 4 is the fifth and last one.
    CORBA::Any a4 = lastArgument("IcallSubMap", 4);
    ASSERT_TRUE(a4 >>= cond);
    EXPECT_STREQ(cond, "");
}

TEST_F(Repository, ABenchmarkResultWithNonLatinTextArrivesUnchanged)
{
    // Covers a structure as a result, and then a sequence of structures, each set on the server
    // just before the call that fetches it.
    IdlStubs::IReposBenchmark_var bench = scripted<IdlStubs::IReposBenchmark>("IReposBenchmark", "b");
    IdlStubs::BenchmarkResultProperty result;
    result.first = CORBA::string_dup("");
    result.second = CORBA::string_dup("x");
    // Adds a line break, Cyrillic and Hebrew to the mixed text, so that right-to-left scripts and
    // control characters are covered as well.
    result.output = idlorb::dupWide(kWide + u"\n\u0416\u0436 \u05e9\u05dc\u05d5\u05dd");
    control()->setResult("", "IgetBenchOutputFile", anyOf(result), SimControl::AnySeq());
    // The name contains a dash that takes three bytes in UTF-8. The literal is split before "1"
    // because that digit would otherwise be read as part of the last escape.
    IdlStubs::BenchmarkResultProperty_var got = bench->IgetBenchOutputFile("Load\xe2\x80\x94"
                                                                           "1");
    EXPECT_EQ(wide(got->output.in()), kWide + u"\n\u0416\u0436 \u05e9\u05dc\u05d5\u05dd");
    EXPECT_STREQ(got->second.in(), "x");
    // The pointer obtained from the Any belongs to a0 and must not be freed here.
    const char* name = nullptr;
    CORBA::Any a0 = lastArgument("IgetBenchOutputFile", 0);
    ASSERT_TRUE(a0 >>= name);
    EXPECT_STREQ(name, "Load\xe2\x80\x94"
                       "1");

    // Rows and components both ways, empty and full.
    IdlStubs::BenchBusObjArray rows;
    rows.length(2);
    for (CORBA::ULong i = 0; i < 2; ++i) {
        rows[i].collaboration = CORBA::string_dup(i ? "" : "Orders");
        rows[i].port = CORBA::string_dup(i ? "" : "From");
        rows[i].busObjType = CORBA::string_dup("Customer");
        rows[i].verb = CORBA::string_dup("Create");
        // 255 fills exactly one byte, and the maximum of Long uses all the bits of a positive
        // number, so a field that is cut short would not come back equal.
        rows[i].number = i ? std::numeric_limits<CORBA::Long>::max() : 255;
        rows[i].componentName = CORBA::string_dup(i ? "BenchAccessClient" : "Orders");
    }
    const IdlStubs::BenchBusObjArray empty;
    // The cast gives both pointers the same const type, without which the braced list would not
    // compile. The scripted result is set anew in each pass, first with two rows, then with none.
    for (const IdlStubs::BenchBusObjArray* v : {static_cast<const IdlStubs::BenchBusObjArray*>(&rows), &empty}) {
        control()->setResult("", "IgetAllBO", anyOf(*v), SimControl::AnySeq());
        IdlStubs::BenchBusObjArray_var back = bench->IgetAllBO("b1");
        // Also covers the empty case, in which the loop below has nothing to compare.
        ASSERT_EQ(back->length(), v->length());
        for (CORBA::ULong i = 0; i < v->length(); ++i) {
            EXPECT_EQ(back[i].number, (*v)[i].number);
            EXPECT_STREQ(back[i].componentName.in(), (*v)[i].componentName.in());
            EXPECT_STREQ(back[i].collaboration.in(), (*v)[i].collaboration.in());
        }
    }
}

TEST_F(Repository, LongLongExtremesArriveUnchanged)
{
    IdlStubs::IBenchCoordinator_var coord = scripted<IdlStubs::IBenchCoordinator>("IBenchCoordinator", "c");
    // An empty Any is enough as the scripted answer, since the call below uses no return value.
    control()->setResult("", "IunsyncWithSampleProviders", CORBA::Any(), SimControl::AnySeq());
    IdlStubs::LongLongArray samples;
    // The outer values need all 64 bits. Cut down to 32, the minimum would arrive as 0 and the
    // maximum as -1, both of which differ from what was sent.
    const CORBA::LongLong values[] = {std::numeric_limits<CORBA::LongLong>::min(), -1, 0, 1,
                                      std::numeric_limits<CORBA::LongLong>::max()};
    samples.length(5);
    for (CORBA::ULong i = 0; i < 5; ++i)
        samples[i] = values[i];
    coord->IunsyncWithSampleProviders(samples, "run");
    // Points into a0 after the extraction, so a0 has to live as long as the comparison runs.
    const IdlStubs::LongLongArray* sent = nullptr;
    CORBA::Any a0 = lastArgument("IunsyncWithSampleProviders", 0);
    ASSERT_TRUE((a0 >>= sent) && sent);
    // Checked with an ASSERT before the loop indexes five elements.
    ASSERT_EQ(sent->length(), 5u);
    for (CORBA::ULong i = 0; i < 5; ++i)
        EXPECT_EQ((*sent)[i], values[i]);
}

TEST_F(Repository, NilReferencesTravelAsNil)
{
    // A nil result of the scripted server arrives as nil.
    IdlStubs::IReposConnector_var conn = scripted<IdlStubs::IReposConnector>("IReposConnector", "c");
    // The nil reference is put into the Any with its interface type, so it can serve as the result
    // of an operation that returns a property.
    control()->setResult("", "IgetProperty", anyOf(IdlStubs::IReposProperty::_nil()), SimControl::AnySeq());
    IdlStubs::IReposProperty_var p = conn->IgetProperty("AppEndConfInfo");
    EXPECT_TRUE(CORBA::is_nil(p.in()));
    // A nil argument arrives as nil.
    control()->setResult("", "IaddMapping", CORBA::Any(), SimControl::AnySeq());
    conn->IaddMapping(IdlStubs::IReposConnMapping::_nil());
    // Starts out as nil and stays with the Any after the extraction, which is why it is a plain
    // pointer and is not released.
    IdlStubs::IReposConnMapping_ptr sent = IdlStubs::IReposConnMapping::_nil();
    CORBA::Any a0 = lastArgument("IaddMapping", 0);
    // The result of the extraction has to be checked by itself: the pointer is nil beforehand, so
    // the next line would pass even if nothing had been extracted.
    EXPECT_TRUE(a0 >>= sent);
    EXPECT_TRUE(CORBA::is_nil(sent));
    // The stateful repository refuses a nil property with its own error.
    IdlStubs::IReposCollaborationTemplate_var tpl =
        repo<IdlStubs::IReposCollaborationTemplate>("IReposCollaborationTemplate", "T");
    // Whether nil is acceptable is the receiving object's decision. The transport passes it on,
    // and the refusal comes back as the declared exception.
    EXPECT_THROW(tpl->IaddProperty(IdlStubs::IReposProperty::_nil()), IdlStubs::IQvServerError);
}

TEST_F(Repository, AConnectorKeepsItsSupportedBusinessObjects)
{
    // Sets the attributes of the connector first and changes its list of business objects
    // afterwards, so that the last checks can show that the two do not disturb each other.
    IdlStubs::IReposConnector_var conn = repo<IdlStubs::IReposConnector>("IReposConnector", "SAP");
    conn->IlistenQueue("HB/srv/SAP");
    conn->ImaxTranLevelSupported(3);
    // The flag given with the name is what IisMapped returns later: true for "Customer", false for
    // "Order".
    conn->IaddSupportedSpec("Customer", true);
    conn->IaddSupportedSpec("Order", false);
    std::vector<std::string> names;
    IdlStubs::IReposStringEnum_var e = conn->IgetAllSupportedBusObjSpecs();
    for (int guard = 0; guard < 100 && e->IhasMoreElements(); ++guard) {
        CORBA::String_var n = e->InextElement();
        names.emplace_back(n.in());
    }
    // The list holds mapped and unmapped objects alike, in the order in which they were added.
    EXPECT_EQ(names, (std::vector<std::string>{"Customer", "Order"}));
    EXPECT_TRUE(conn->IisMapped("Customer"));
    EXPECT_FALSE(conn->IisMapped("Order"));
    conn->IdeleteSupportedSpec("Customer");
    // A name that is no longer supported raises an error. The answer false is kept for objects
    // that are supported but not mapped, such as "Order" above.
    EXPECT_THROW(conn->IisMapped("Customer"), IdlStubs::IQvServerError);
    // The attributes set at the start are read only now, after the deletion, and must still have
    // their values.
    CORBA::String_var queue = conn->IlistenQueue();
    EXPECT_STREQ(queue.in(), "HB/srv/SAP");
    EXPECT_EQ(conn->ImaxTranLevelSupported(), 3);
    CORBA::String_var name = conn->Iname();
    EXPECT_STREQ(name.in(), "SAP");
}

} // namespace
