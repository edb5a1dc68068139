// Dependency queries. The data manager's queries of the server's dependency
// data against the simulated server (its fixture documents and scripted
// answers): the records one level down, the pre-order use tree with unique
// names, the native maps' top-level filtering, names cut to the record's
// field, and the failures. Then the uses between business object
// definitions of a project's cache, in both directions.
#include "simharness.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzbusobjdef.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/dependencylist.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace srvlink2;
using simharness::anyOf;
using simharness::faultOf;

constexpr const char* kUser = "designer";
constexpr const char* kPassword = "dep3nds";

using simharness::control;

// What one record says: name and kind; the other fields must be empty.
using Entry = std::pair<std::string, int>;

Entry EntryOf(const _S_CFRZObj* record)
{
    EXPECT_EQ(record->kind, 0);
    EXPECT_EQ(record->token, 0u);
    EXPECT_STREQ(record->serverName, "");
    EXPECT_EQ(record->closing, 0);
    return {record->objectName, record->objType};
}

std::vector<Entry> EntriesOf(const DependencyRecordArray& records)
{
    std::vector<Entry> out;
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        out.push_back(EntryOf(records[i]));
    return out;
}

std::vector<Entry> EntriesOf(const DependencyElemArray& list)
{
    std::vector<Entry> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        out.push_back(EntryOf(list[i].m_pRecord));
    return out;
}

CORBA::Long LongOf(const CORBA::Any& a)
{
    CORBA::Long v = -1;
    EXPECT_TRUE(a >>= v);
    return v;
}

std::string TextOf(const CORBA::Any& a)
{
    const char* s = nullptr;
    return (a >>= s) && s ? s : "";
}

class DependencyData : public ::testing::Test {
protected:
    void SetUp() override
    {
        control()->reset();
        control()->setAccount(kUser, kPassword);
        m_manager = std::make_unique<CMultiDataManager>();
        m_server =
            static_cast<CRZServer*>(m_manager->GetObjectA(QVOBJ_SERVER, simharness::servers().serverName().c_str(), 0));
        ASSERT_NE(m_server, nullptr);
        ASSERT_EQ(m_server->connect(kUser, kPassword), 1);
    }

    void TearDown() override
    {
        if (m_server != nullptr)
            m_server->disconnect();
        m_manager.reset();
    }

    // The next dependency data the server answers with.
    void Answer(const std::string& text)
    {
        control()->setResult("", "IgetDependency", anyOf(text.c_str()), SimControl::AnySeq());
    }

    // What the last IgetDependency call asked: kind, name, direction, number.
    std::tuple<std::string, std::string, int, int> LastRequest()
    {
        return {TextOf(simharness::lastArgument("IgetDependency", 0)),
                TextOf(simharness::lastArgument("IgetDependency", 1)),
                LongOf(simharness::lastArgument("IgetDependency", 2)),
                LongOf(simharness::lastArgument("IgetDependency", 3))};
    }

    std::unique_ptr<CMultiDataManager> m_manager;
    CRZServer* m_server = nullptr; // owned by m_manager
    CMessageBoxScript m_boxes;
};

// Owning wrappers of the query results.
struct RecordsDeleter {
    void operator()(DependencyRecordArray* p) const { FreeDependencyRecords(p); }
};
struct ListDeleter {
    void operator()(DependencyElemArray* p) const { FreeDependencyList(p); }
};
using Records = std::unique_ptr<DependencyRecordArray, RecordsDeleter>;
using List = std::unique_ptr<DependencyElemArray, ListDeleter>;

TEST_F(DependencyData, BusinessObjectQueriesReadTheFixtureDocuments)
{
    // One level below each group of the document; nested objects and
    // objects without a type are not listed.
    Records up(m_manager->FindSuperDepsForBO(QVOBJ_BUSINESS_OBJECT, "Customer"));
    EXPECT_EQ(LastRequest(), std::make_tuple(std::string("BusinessObject"), std::string("Customer"), 0, 10));
    EXPECT_EQ(EntriesOf(*up),
              (std::vector<Entry>{{"Order", QVOBJ_BUSINESS_OBJECT}, {"CustomerSync", QVOBJ_COLLABORATION}}));

    Records down(m_manager->FindSubDepsForBO(QVOBJ_BUSINESS_OBJECT, "Customer"));
    EXPECT_EQ(LastRequest(), std::make_tuple(std::string("BusinessObject"), std::string("Customer"), 1, 100));
    EXPECT_EQ(EntriesOf(*down), (std::vector<Entry>{{"Address", QVOBJ_BUSINESS_OBJECT},
                                                    {"Contact", QVOBJ_BUSINESS_OBJECT},
                                                    {"Customer_to_Account", QVOBJ_MAP}}));
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(DependencyData, TheUseTreeIsListedInPreOrderWithEachNameOnce)
{
    // The given object first; "address" is Address again (names compared
    // ignoring case), Customer comes back through a cycle, Note has no type
    // and hides what lies below it.
    List tree(m_manager->FindDependantKidsForBusObj(QVOBJ_BUSINESS_OBJECT, "Customer"));
    EXPECT_EQ(LastRequest(), std::make_tuple(std::string("BusinessObject"), std::string("Customer"), 1, 100));
    EXPECT_EQ(EntriesOf(*tree), (std::vector<Entry>{{"Customer", QVOBJ_BUSINESS_OBJECT},
                                                    {"Address", QVOBJ_BUSINESS_OBJECT},
                                                    {"Country", QVOBJ_BUSINESS_OBJECT},
                                                    {"Contact", QVOBJ_BUSINESS_OBJECT},
                                                    {"Phone", QVOBJ_BUSINESS_OBJECT},
                                                    {"Customer_to_Account", QVOBJ_MAP}}));
    for (INT_PTR i = 0; i < tree->GetSize(); ++i)
        EXPECT_EQ((*tree)[i].m_aKids.GetSize(), 0);
    // A second result is independent of the first.
    List again(m_manager->FindDependantKidsForBusObj(QVOBJ_BUSINESS_OBJECT, "Customer"));
    ASSERT_EQ(again->GetSize(), tree->GetSize());
    EXPECT_NE((*again)[0].m_pRecord, (*tree)[0].m_pRecord);
}

TEST_F(DependencyData, NativeMapsThatAreAnotherMapsKidLeaveTheTopLevel)
{
    // Rates is Billing's kid, so not at the top; "rates" differs in case
    // and stays. Kids are one level deep.
    List calls(m_manager->FindDependantKids(QVOBJ_MAP, "Billing", true));
    EXPECT_EQ(LastRequest(), std::make_tuple(std::string("NativeMap"), std::string("Billing"), 1, 100));
    ASSERT_EQ(EntriesOf(*calls), (std::vector<Entry>{{"Billing", QVOBJ_MAP}, {"rates", QVOBJ_MAP}}));
    EXPECT_EQ(EntriesOf((*calls)[0].m_aKids), (std::vector<Entry>{{"Rates", QVOBJ_MAP}, {"Taxes", QVOBJ_MAP}}));
    EXPECT_EQ(EntriesOf((*calls)[1].m_aKids), (std::vector<Entry>{{"Currency", QVOBJ_MAP}}));

    List callers(m_manager->FindDependantKids(QVOBJ_MAP, "Billing", false));
    EXPECT_EQ(LastRequest(), std::make_tuple(std::string("NativeMap"), std::string("Billing"), 0, 10));
    ASSERT_EQ(EntriesOf(*callers), (std::vector<Entry>{{"Invoicing", QVOBJ_MAP}}));
    EXPECT_EQ(EntriesOf((*callers)[0].m_aKids), (std::vector<Entry>{{"Billing", QVOBJ_MAP}}));
}

TEST_F(DependencyData, ScriptedDocumentsGiveTheListsOfTheirForm)
{
    struct Case {
        const char* name;
        const char* text;
        std::function<std::vector<Entry>(CDataManager&)> query;
        std::vector<Entry> expected;
    };
    auto super = [](CDataManager& m) { return EntriesOf(*Records(m.FindSuperDepsForBO(QVOBJ_BUSINESS_OBJECT, "X"))); };
    auto tree = [](CDataManager& m) {
        return EntriesOf(*List(m.FindDependantKidsForBusObj(QVOBJ_BUSINESS_OBJECT, "X")));
    };
    auto kidsOfFirst = [](CDataManager& m) {
        List maps(m.FindDependantKids(QVOBJ_MAP, "X", true));
        return maps->IsEmpty() ? std::vector<Entry>{} : EntriesOf((*maps)[0].m_aKids);
    };
    const int bo = QVOBJ_BUSINESS_OBJECT;
    const Case cases[] = {
        {"objects without a type", "<D><g><Object name='A'/><Object name='B'/></g></D>", super, {}},
        {"objects without a type, tree", "<D><g><Object name='A'/></g></D>", tree, {{"X", bo}}},
        {"document element without children", "<D/>", tree, {}},
        {"element names ignore case",
         "<D><g><OBJECT name='A' type='12'/><object name='B' type='12'/></g></D>",
         super,
         {{"A", bo}, {"B", bo}}},
        {"other elements are no objects", "<D><g><Thing name='A' type='12'/></g></D>", super, {}},
        {"the given object once, also named below", "<D><g><Object name='x' type='12'/></g></D>", tree, {{"X", bo}}},
        {"text between kids is a kid",
         "<D><root><parent name='P'>t<K/></parent></root></D>",
         kidsOfFirst,
         {{"#text", QVOBJ_MAP}, {"K", QVOBJ_MAP}}},
        {"no root element", "<D><parent name='P'><K/></parent></D>", kidsOfFirst, {}},
    };
    for (const Case& c : cases) {
        Answer(c.text);
        EXPECT_EQ(c.query(*m_manager), c.expected) << c.name;
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Names longer than the record's field (255 bytes and the terminator) are
// cut at the last whole character that fits; nothing is written past it.
TEST_F(DependencyData, LongNamesAreCutToTheRecordsField)
{
    const std::string e = "\xc3\xa9"; // a two-byte character
    struct Case {
        std::string name;
        std::string kept;
    } cases[] = {
        {std::string(255, 'a'), std::string(255, 'a')},     {std::string(256, 'b'), std::string(255, 'b')},
        {std::string(1000, 'c'), std::string(255, 'c')},    {std::string(253, 'd') + e, std::string(253, 'd') + e},
        {std::string(254, 'f') + e, std::string(254, 'f')},
    };
    for (const Case& c : cases) {
        Answer("<D><g><Object name='" + c.name + "' type='12'/></g></D>");
        Records records(m_manager->FindSubDepsForBO(QVOBJ_BUSINESS_OBJECT, "X"));
        ASSERT_EQ(records->GetSize(), 1) << c.name.size();
        const _S_CFRZObj* record = (*records)[0];
        EXPECT_EQ(std::string(record->objectName), c.kept) << c.name.size();
        EXPECT_EQ(record->objType, QVOBJ_BUSINESS_OBJECT);

        List tree(m_manager->FindDependantKidsForBusObj(QVOBJ_BUSINESS_OBJECT, c.name.c_str()));
        // The given object and its own long name below count as one.
        ASSERT_EQ(tree->GetSize(), 1) << c.name.size();
        EXPECT_EQ(std::string((*tree)[0].m_pRecord->objectName), c.kept);
    }
    // Two names that differ only past the field are one in the use tree.
    const std::string common(300, 'g');
    Answer("<D><g><Object name='" + common + "1' type='12'/><Object name='" + common + "2' type='12'/></g></D>");
    List tree(m_manager->FindDependantKidsForBusObj(QVOBJ_BUSINESS_OBJECT, "X"));
    EXPECT_EQ(tree->GetSize(), 2);
}

TEST_F(DependencyData, FailuresGiveEmptyLists)
{
    // A server error is reported under the query's name.
    control()->setFault("IgetDependency", 0, faultOf("IQvServerError"));
    Records records(m_manager->FindSuperDepsForBO(QVOBJ_BUSINESS_OBJECT, "Customer"));
    EXPECT_EQ(records->GetSize(), 0);
    ASSERT_EQ(m_boxes.GetCount(), 1);
    EXPECT_NE(m_boxes.GetBoxes()[0].text.Find("FindSuperDepsForBO"), -1) << m_boxes.GetBoxes()[0].text.GetString();
    control()->reset();
    control()->setAccount(kUser, kPassword);

    // Data that does not parse: the parser's message is shown.
    Answer("<D><g><Object name='A' type='12'></g>");
    List broken(m_manager->FindDependantKidsForBusObj(QVOBJ_BUSINESS_OBJECT, "X"));
    EXPECT_EQ(broken->GetSize(), 0);
    ASSERT_EQ(m_boxes.GetCount(), 2);
    EXPECT_NE(m_boxes.GetBoxes()[1].text.Find("line 1"), -1) << m_boxes.GetBoxes()[1].text.GetString();

    // A document full of nested entities and an outside entity fails
    // through the safe reader (the fixture NativeMap-Hostile-1.xml).
    List hostile(m_manager->FindDependantKids(QVOBJ_MAP, "Hostile", true));
    EXPECT_EQ(hostile->GetSize(), 0);
    EXPECT_EQ(m_boxes.GetCount(), 3);

    // Without a session nothing is asked.
    CMultiDataManager offline;
    const int calls = simharness::callCount("IgetDependency");
    List none(offline.FindDependantKids(QVOBJ_MAP, "Billing", true));
    Records noRecords(offline.FindSubDepsForBO(QVOBJ_BUSINESS_OBJECT, "Customer"));
    EXPECT_EQ(none->GetSize(), 0);
    EXPECT_EQ(noRecords->GetSize(), 0);
    EXPECT_EQ(simharness::callCount("IgetDependency"), calls);
}

// --- Uses between business object definitions of a project. ---

class DefinitionUses : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousProbe = CDataManager::SetConnectionProbe([] { return false; });
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_project = CString("Deps_") + info->name();
        m_manager = CDataManager::InitInstance(m_project);
    }
    void TearDown() override
    {
        m_manager->ReleaseBODefs();
        CDataManager::SetConnectionProbe(m_previousProbe);
    }

    // A saved definition of the project whose attributes have these types
    // (each a definition's name; open when marked with a leading '+').
    CRZBusObjDef* Define(const char* name, std::vector<std::string> uses = {})
    {
        CRZBusObjDef* def = m_manager->GetBO(name, 1, 0);
        int position = def->GetAttrs(0)->GetSize();
        for (const std::string& use : uses) {
            const bool open = !use.empty() && use[0] == '+';
            auto* attr =
                new CBODefAttr(++position, CString("a") + use.c_str(), open ? use.substr(1).c_str() : use.c_str());
            attr->m_bSimpleType = 0;
            attr->m_bOpen = open ? 1 : 0;
            def->GetAttrs(0)->Add(attr);
        }
        def->MakeSaved();
        return def;
    }

    static std::vector<std::string> NamesOf(CPointerArray& defs)
    {
        std::vector<std::string> out;
        for (INT_PTR i = 0; i < defs.GetSize(); ++i)
            out.emplace_back(static_cast<CRZBusObjDef*>(defs[i])->name(RZ_NAME_FORM).GetString());
        return out;
    }

    std::function<bool()> m_previousProbe;
    CString m_project;
    CDataManager* m_manager = nullptr;
};

TEST_F(DefinitionUses, TheClosureVisitsEachDefinitionOnceAlsoThroughACycle)
{
    CRZBusObjDef* a = Define("A", {"B", "Missing"});
    Define("B", {"C", "C"});
    Define("C", {"A"});
    CRZBusObjDef* lone = Define("Lone");

    CPointerArray out;
    a->GetDependentBos(out, true);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"A", "B", "C"}));
    out.RemoveAll();
    a->GetDependentBos(out, false);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"B", "C"}));
    out.RemoveAll();
    lone->GetDependentBos(out, false);
    EXPECT_TRUE(out.IsEmpty());
    // A type the project lacks was skipped, not made.
    void* found = nullptr;
    EXPECT_FALSE(m_manager->GetBODefs(0)->Lookup("Missing", found));
}

TEST_F(DefinitionUses, ImmediateUsesAreOnePerAttributeAndMakeWhatIsMissing)
{
    CRZBusObjDef* order = Define("Order", {"Address", "Address", "Order", "Missing"});
    Define("Address");

    CPointerArray out;
    order->GetImmediateDependentBOs(out);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"Address", "Address", "Missing"}));
    CRZBusObjDef* missing = m_manager->GetBO("Missing", 0, 0);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(out[2], missing);
    out.RemoveAll();
    order->GetDependentBos(out, false);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"Address", "Missing"}));
}

TEST_F(DefinitionUses, TheDefinitionsThatUseOneAreFound)
{
    Define("A", {"B"});
    Define("B", {"C"});
    CRZBusObjDef* c = Define("C");
    Define("D", {"A"});
    Define("E");

    CPointerArray out;
    c->GetSuperDependentBos(out, false);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"A", "B", "D"}));
    out.RemoveAll();
    c->GetSuperDependentBos(out, true);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"A", "B", "C", "D"}));

    // A definition that uses itself is listed once more.
    CRZBusObjDef* self = Define("Tree", {"tree"});
    out.RemoveAll();
    self->GetSuperDependentBos(out, true);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"Tree", "Tree"}));
}

TEST_F(DefinitionUses, ModifiedDefinitionsOfTheClosureAndThroughOpenAttributes)
{
    // Root uses Open (open) and Closed (closed); Open uses Deep (open).
    CRZBusObjDef* root = Define("Root", {"+Open", "Closed"});
    CRZBusObjDef* open = Define("Open", {"+Deep"});
    CRZBusObjDef* closed = Define("Closed");
    CRZBusObjDef* deep = Define("Deep");

    EXPECT_FALSE(root->HasModifiedOpenDependentBOs());
    closed->MakeModified();
    EXPECT_FALSE(root->HasModifiedOpenDependentBOs()); // reachable through a closed attribute only
    CPointerArray out;
    root->GetModifiedDependentBOs(out);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"Closed"}));

    deep->MakeModified();
    EXPECT_TRUE(root->HasModifiedOpenDependentBOs());
    out.RemoveAll();
    root->GetModifiedOpenDependentBOs(out);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"Deep"}));

    open->MakeModified();
    out.RemoveAll();
    root->GetModifiedOpenDependentBOs(out);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"Open", "Deep"}));
    out.RemoveAll();
    root->GetModifiedDependentBOs(out);
    EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"Open", "Deep", "Closed"}));

    // The definition itself counts for the yes-or-no question only.
    closed->MakeSaved();
    open->MakeSaved();
    deep->MakeSaved();
    root->MakeModified();
    EXPECT_TRUE(root->HasModifiedOpenDependentBOs());
    out.RemoveAll();
    root->GetModifiedOpenDependentBOs(out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(DefinitionUses, TheDefinitionWithTheLargestClosure)
{
    EXPECT_EQ(CRZBusObjDef::GetBoWithMostChildren(m_project), nullptr);
    CRZBusObjDef* first = Define("First");
    EXPECT_EQ(CRZBusObjDef::GetBoWithMostChildren(m_project), first);
    Define("Leaf");
    Define("Middle", {"Leaf"});
    CRZBusObjDef* top = Define("Top", {"Middle"});
    Define("Other", {"Leaf"});
    EXPECT_EQ(CRZBusObjDef::GetBoWithMostChildren(m_project), top);
}

} // namespace
