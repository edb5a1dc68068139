// The simulated server's translator and related native maps through a real
// session: the Java text of each transformation from its table (getters by
// type, delimiters before and after, constants, several destinations, a
// submap's condition), and the maps that can follow or precede a map by the
// business objects of their parameters; every call journaled.

#include "simharness.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using simharness::servers;

namespace {

// The server is the one session_test.cpp starts for this program.
constexpr char kTranslatorUser[] = "admin";
constexpr char kTranslatorPassword[] = "tr-Pa55";

// One row for attrs(). Each delimiter pairs a text with a position: in a join, 1 puts the text
// before the attribute's value and 2 puts it after.
struct Attr {
    const char* object;
    const char* name;
    const char* type;
    std::vector<std::pair<const char*, int>> delimiters;
};

// Builds the sequence the translator calls take. An empty object name is passed through as it
// stands; the tests use it to mark a constant.
IdlStubs::TranslatorBOAttrArray attrs(const std::vector<Attr>& list)
{
    IdlStubs::TranslatorBOAttrArray out;
    out.length(static_cast<CORBA::ULong>(list.size()));
    for (CORBA::ULong i = 0; i < out.length(); ++i) {
        out[i].busObjName = list[i].object;
        out[i].busObjId.name = list[i].object;
        out[i].busObjId.version = "1.0.0";
        out[i].attrName = list[i].name;
        out[i].attrType = list[i].type;
        // The nested sequence is sized before it is filled, because indexing a CORBA sequence at
        // or past its length is not allowed.
        out[i].delimiters.length(static_cast<CORBA::ULong>(list[i].delimiters.size()));
        for (CORBA::ULong d = 0; d < out[i].delimiters.length(); ++d) {
            out[i].delimiters[d].text = list[i].delimiters[d].first;
            out[i].delimiters[d].position = list[i].delimiters[d].second;
        }
    }
    return out;
}

class SimTranslator : public ::testing::Test {
protected:
    // The account is set for each test because the ReposSession fixture sets another password on
    // the same server. A nil session ends the test here, before its body runs.
    void SetUp() override
    {
        servers().control()->reset();
        servers().control()->setAccount(kTranslatorUser, kTranslatorPassword);
        IdlStubs::IEngine_var engine = idlorb::bindEngine(servers().serverName());
        m_session = engine->IgetRepositorySession(kTranslatorUser, kTranslatorPassword);
        ASSERT_FALSE(CORBA::is_nil(m_session.in()));
    }
    // Counts the journal entries whose operation is exactly op. The journal is fetched anew on
    // each call, so the count covers everything the test has done so far.
    int calls(const char* op)
    {
        int n = 0;
        SimControl::CallSeq_var j = servers().control()->journal();
        for (CORBA::ULong k = 0; k < j->length(); ++k)
            n += std::string(j[k].operation.in()) == op;
        return n;
    }
    IdlStubs::IReposSession_var m_session;
};

} // namespace

TEST_F(SimTranslator, TransformationsAnswerJavaTextFromTheTable)
{
    // SetUp keeps only the session, so the engine is bound again here; the translator is reached
    // through its utility service.
    IdlStubs::IEngine_var engine = idlorb::bindEngine(servers().serverName());
    IdlStubs::IUtilityService_var utility = engine->IgetUtilityService();
    ASSERT_FALSE(CORBA::is_nil(utility.in()));
    IdlStubs::ITranslator_var tr = utility->IgetTranslator();
    ASSERT_FALSE(CORBA::is_nil(tr.in()));

    const auto first = attrs({{"ObjIn", "First", "STRING", {{"", 1}}}});
    // The texts of one position run together in their order: "," and " " at 1 become ", " before
    // Last, and "!" at 2 follows it. First's empty text adds nothing.
    const auto join =
        attrs({{"ObjIn", "First", "STRING", {{"", 1}}}, {"ObjIn", "Last", "STRING", {{",", 1}, {" ", 1}, {"!", 2}}}});
    const auto number = attrs({{"ObjIn", "Items[0].Qty", "INTEGER", {}}});
    const auto mixedCase = attrs({{"ObjIn", "Count", "Integer", {}}});
    const auto out = attrs({{"ObjOut", "Full", "STRING", {{"", 1}}}});
    // For a split the destination's position is the number of the piece, here 2, while the text to
    // split at comes from the source's delimiter.
    const auto piece = attrs({{"ObjOut", "Part", "STRING", {{"", 2}}}});
    // B is a DATE, yet its statement still reads First with getString: the getter follows the
    // source's type, not the destination's.
    const auto two = attrs({{"ObjOut", "A", "STRING", {}}, {"ObjOut", "B", "DATE", {}}});
    // With no object name the attribute name itself is the value, so 4"2 must come out as a Java
    // literal with its quote escaped.
    const auto constant = attrs({{"", "4\"2", "STRING", {{"", 1}}}});
    const auto separated = attrs({{"ObjIn", "Name", "STRING", {{" ", 1}}}});
    struct Case {
        const char* what;
        // A std::string, not a pointer, since the String_var that owns the returned text is a
        // temporary and frees it once the table is built.
        std::string code;
        const char* expected;
    };
    // The translator calls run while this table is initialized, so all of them are in the journal
    // before the first comparison.
    const Case cases[] = {
        {"copy by type", CORBA::String_var(tr->Icopy(number, out)).in(),
         "ObjOut.set(\"Full\", ObjIn.getInt(\"Items[0].Qty\"));"},
        {"the type in any case", CORBA::String_var(tr->Icopy(mixedCase, out)).in(),
         "ObjOut.set(\"Full\", ObjIn.getInt(\"Count\"));"},
        {"copy of a constant, quoted", CORBA::String_var(tr->Icopy(constant, out)).in(),
         "ObjOut.set(\"Full\", \"4\\\"2\");"},
        {"join with texts before and after", CORBA::String_var(tr->Ijoin(join, out)).in(),
         "ObjOut.set(\"Full\", ObjIn.getString(\"First\") + \", \" + ObjIn.getString(\"Last\") + \"!\");"},
        {"split at the destination's position", CORBA::String_var(tr->Isplit(separated, piece)).in(),
         "ObjOut.set(\"Part\", ZuvString.split(ObjIn.getString(\"Name\"), \" \", 2));"},
        {"one statement per destination", CORBA::String_var(tr->Icopy(first, two)).in(),
         "ObjOut.set(\"A\", ObjIn.getString(\"First\"));\nObjOut.set(\"B\", ObjIn.getString(\"First\"));"},
        {"submap", CORBA::String_var(tr->IcallSubMap(number, out, "Sub", "Native", "")).in(),
         "ZuvMapService.runMap(\"Sub\", \"Native\", ObjIn.get(\"Items[0].Qty\"), ObjOut, \"Full\");"},
        {"submap with a condition", CORBA::String_var(tr->IcallSubMap(first, out, "Sub", "Native", "n > 0")).in(),
         "if (n > 0) ZuvMapService.runMap(\"Sub\", \"Native\", ObjIn.get(\"First\"), ObjOut, \"Full\");"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, c.expected) << c.what;
    // Four copies: by type, mixed case, the constant and the two destinations. Two destinations
    // still make one call, though they give two statements.
    EXPECT_EQ(calls("Icopy"), 4);
    EXPECT_EQ(calls("Ijoin"), 1);
    EXPECT_EQ(calls("Isplit"), 1);
    EXPECT_EQ(calls("IcallSubMap"), 2);
}

// Relation 0 asks for maps that take one of this map's outputs as an input, relation 1 for maps
// that produce one of its inputs. One shared business object is enough.
TEST_F(SimTranslator, RelatedMapsFollowAndPrecedeByTheirBusinessObjects)
{
    struct Map {
        const char* name;
        std::vector<const char*> inputs;
        std::vector<const char*> outputs;
    };
    // InvoiceCopy and Unrelated read what they write, so each would match itself if a map were not
    // left out of its own answer.
    const Map maps[] = {
        {"OrderToInvoice", {"Order", "Customer"}, {"Invoice"}},
        {"InvoiceToLedger", {"Invoice"}, {"Ledger"}},
        {"InvoiceCopy", {"Invoice"}, {"Invoice"}},
        {"CrmToCustomer", {"Crm"}, {"Customer"}},
        {"Unrelated", {"Stock"}, {"Stock"}},
    };
    // Makes one parameter per business object, named after it and numbered from 0 in list order.
    auto parms = [](const std::vector<const char*>& types) {
        IdlStubs::DLMParmInstanceAttributeArray out;
        out.length(static_cast<CORBA::ULong>(types.size()));
        for (CORBA::ULong i = 0; i < out.length(); ++i) {
            out[i].name = types[i];
            out[i].flag = false;
            out[i].number = static_cast<CORBA::Long>(i);
            out[i].businessObject.name = types[i];
            out[i].businessObject.version = "1.0.0";
        }
        return out;
    };
    for (const Map& m : maps) {
        IdlStubs::IReposNativeMapDefinition_var def = m_session->IcreateEmptyNativeMapDefinition(m.name, "2.0.0");
        IdlStubs::NativeMapInstanceAttributes_var stored = def->IgetInstanceAttributes();
        // The record is a local copy, so the new parameters reach the server only through
        // IsetInstanceAttributes below.
        IdlStubs::NativeMapInstanceAttributes record = stored.in();
        record.dlmInfo.inputParms = parms(m.inputs);
        record.dlmInfo.outputParms = parms(m.outputs);
        def->IsetInstanceAttributes(record);
    }
    // Collects the names in a set, so the checks don't depend on the order of the server's answer;
    // a name returned twice would go unnoticed.
    auto related = [&](const char* name, CORBA::Long relation) {
        IdlStubs::NativeMapNameArray_var names = m_session->IgetRelatedMapNames(name, relation);
        std::set<std::string> out;
        for (CORBA::ULong i = 0; i < names->length(); ++i) {
            out.insert(names[i].name.in());
            EXPECT_STREQ(names[i].version.in(), "2.0.0");
        }
        return out;
    };
    using Names = std::set<std::string>;
    // OrderToInvoice puts out Invoice, which both of these maps take in.
    EXPECT_EQ(related("OrderToInvoice", 0), (Names{"InvoiceToLedger", "InvoiceCopy"}));
    // Customer, its second input, is what CrmToCustomer produces; no map produces Order.
    EXPECT_EQ(related("OrderToInvoice", 1), (Names{"CrmToCustomer"}));
    EXPECT_EQ(related("InvoiceCopy", 0), (Names{"InvoiceToLedger"})) << "never the map itself";
    EXPECT_EQ(related("InvoiceCopy", 1), (Names{"OrderToInvoice"}));
    EXPECT_EQ(related("Unrelated", 0), Names{});
    EXPECT_EQ(related("OrderToInvoice", 2), Names{}) << "only relations 0 and 1";
    // An unknown map name gives an empty list; an exception from the server would fail the test.
    EXPECT_EQ(related("Absent", 0), Names{});
    // One entry for each related() call above, including those with the unknown relation and the
    // absent map.
    EXPECT_EQ(calls("IgetRelatedMapNames"), 7);
}
