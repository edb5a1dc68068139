// Native maps over the simulated server: a whole map through save, compile,
// a test run and a reload; compile messages per compile; names and
// parameters; the model's nodes, links, code fragments and client data; the
// run-time settings; and failed calls.
#include "nativemaptestutil.h"

#include <afx/cmemfile.h>
#include <afx/cstringlist.h>
#include <utils/textconv.h>

#include <IdlStubs.hh>

#include <cstring>
#include <vector>

namespace {

using namespace nmaptest;
using simharness::anyOf;
using simharness::callCount;
using simharness::faultOf;
using simharness::lastArgument;

using Bytes = std::vector<unsigned char>;

// The bytes a memory file was given, freed.
Bytes Take(CMemFile& file)
{
    const auto length = static_cast<size_t>(file.GetLength());
    BYTE* buffer = file.Detach();
    Bytes bytes(buffer, buffer + length);
    delete[] buffer;
    return bytes;
}

struct Param {
    const char* name;
    const char* bo;
    const char* version;
    long number;
};

void ExpectParams(const CObArray& list, const std::vector<Param>& want)
{
    ASSERT_EQ(list.GetSize(), static_cast<INT_PTR>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        const auto* p = static_cast<const CRZOrrisantMap::CRZParameter*>(list.GetAt(static_cast<INT_PTR>(i)));
        EXPECT_STREQ(p->m_strName, want[i].name);
        EXPECT_STREQ(p->m_strBOName, want[i].bo);
        EXPECT_STREQ(p->m_strBOVersion, want[i].version);
        EXPECT_EQ(p->m_lNumber, want[i].number);
    }
}

using NativeMap = NativeMapTest;

TEST_F(NativeMap, AMapWithParametersNodesLinksAndClientDataSurvivesSaveCompileAndATestRun)
{
    std::unique_ptr<CRZOrrisantMap> map = ReadyMap();
    EXPECT_EQ(map->IsMapReady(), 1);
    EXPECT_EQ(map->AddNode(1, 1, "Start"), 1);
    EXPECT_EQ(map->AddNode(2, 5, "Transform"), 1);
    EXPECT_EQ(map->AddNode(3, 2, "End"), 1);
    EXPECT_EQ(map->SetCodeFragment(2, "dest.Total = src.Amount;"), 1);
    EXPECT_EQ(map->AddLink(10, -1, 1, 2), 1);
    EXPECT_EQ(map->AddLink(11, -1, 2, 3), 1);
    EXPECT_EQ(map->SetOutgoingLink(10, 1), 1);
    EXPECT_EQ(map->SetIncomingLink(10, 2), 1);
    Bytes drawing = {'d', 'r', 'a', 'w', 'i', 'n', 'g', 0, 1, 2};
    const Bytes nodeData = {0xfe, 0x00, 0x7f};
    EXPECT_EQ(map->SetClientData(-1, 10, drawing.data()), 1);
    EXPECT_EQ(map->SetClientData(2, 3, const_cast<unsigned char*>(nodeData.data())), 1);
    EXPECT_EQ(map->SetDeclarationBlock("int total = 0;"), 1);
    CMemFile before;
    ASSERT_EQ(map->SerializeToByteArray(before), 1);
    const Bytes model = Take(before);
    ASSERT_FALSE(model.empty());

    EXPECT_EQ(map->Save(), 1);
    EXPECT_EQ(map->IsPersistent(), 1);
    CStringArray* messages = map->Compile();
    ASSERT_NE(messages, nullptr);
    ASSERT_EQ(messages->GetSize(), 3);
    EXPECT_STREQ(messages->GetAt(1), "Order_map: 2 input(s), 1 output(s), 3 node(s), 2 link(s)");
    EXPECT_EQ(map->IsMapCompiled(), 1);

    IdlStubs::WStringArray results(2);
    results.length(2);
    results[0] = idlorb::dupWideUtf8("<Invoice Total=\"12\"/>");
    results[1] = idlorb::dupWideUtf8("done");
    control()->setResult("", "IrunSpecificMap", anyOf(results), SimControl::AnySeq());
    CStringArray inputs;
    inputs.Add("<Order Amount=\"12\"/>");
    inputs.Add("<Customer/>");
    CStringArray* ran = map->RunTestMap(&inputs, "first", "second");
    ASSERT_NE(ran, nullptr);
    ASSERT_EQ(ran->GetSize(), 2);
    EXPECT_STREQ(ran->GetAt(0), "<Invoice Total=\"12\"/>");
    EXPECT_EQ(Text(lastArgument("IrunSpecificMap", 0)), "Order");
    EXPECT_EQ(Text(lastArgument("IrunSpecificMap", 1)), "ZTMap");
    const IdlStubs::WStringArray* sent = nullptr;
    CORBA::Any sentInputs = lastArgument("IrunSpecificMap", 2);
    ASSERT_TRUE(sentInputs >>= sent);
    ASSERT_EQ(sent->length(), 2u);
    EXPECT_EQ(idlorb::toUtf8((*sent)[1].in()), "<Customer/>");

    // Every parameter went with the flag set, in order.
    IdlStubs::NativeMapInstanceAttributes_var record = StoredDefinition()->IgetInstanceAttributes();
    ASSERT_EQ(record->dlmInfo.inputParms.length(), 2u);
    EXPECT_TRUE(record->dlmInfo.inputParms[0].flag);
    EXPECT_TRUE(record->dlmInfo.outputParms[0].flag);
    EXPECT_STREQ(record->dlmInfo.methodName.in(), "Order_map");

    // Reloaded by a new object: parameters, model and compile state as they
    // were.
    std::unique_ptr<CRZOrrisantMap> again = StoredMap();
    ASSERT_EQ(again->LoadMap(), 1);
    EXPECT_EQ(again->IsMapReady(), 1);
    EXPECT_EQ(again->IsPersistent(), 1);
    ExpectParams(again->GetInputs(), {{"SrcOrder", "Order", "1.0.0", 1}, {"SrcCustomer", "Customer", "2.0.0", 2}});
    ExpectParams(again->GetOutputs(), {{"DestInvoice", "Invoice", "3.1.0", 3}});
    EXPECT_STREQ(again->GetZTMethodName(), "Order_map");
    CMemFile after;
    ASSERT_EQ(again->SerializeToByteArray(after), 1);
    EXPECT_EQ(Take(after).size(), model.size());
    for (int id : {1, 2, 3, 10, 11})
        EXPECT_EQ(again->IsUniqueId(id), 0) << id;
    IdlStubs::IModelDLMMethod_var stored = StoredDefinition()->IgetModelDLMMethod("Order_map");
    IdlStubs::IModelNode_var transform = stored->IgetNode(2);
    CORBA::String_var fragment = transform->IgetCodeFragment();
    EXPECT_STREQ(fragment.in(), "dest.Total = src.Amount;");
    CMemFile data;
    ASSERT_EQ(again->GetClientData(-1, data), 1);
    EXPECT_EQ(Take(data), Bytes(drawing.begin(), drawing.end()));
    CMemFile perNode;
    ASSERT_EQ(again->GetClientData(2, perNode), 1);
    EXPECT_EQ(Take(perNode), nodeData);
    EXPECT_EQ(again->ClientDataExists(3), 0);
    EXPECT_STREQ(again->GetDeclarationBlock(), "int total = 0;");
    EXPECT_EQ(again->IsUniqueId(2), 0);
    EXPECT_EQ(again->IsUniqueId(99), 1);
    EXPECT_EQ(again->IsMapCompiled(), 1);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// Each compile's array holds that compile's messages only; a failed compile
// leaves none of the earlier ones behind.
TEST_F(NativeMap, CompileMessagesAreClearedBeforeEachCompile)
{
    std::unique_ptr<CRZOrrisantMap> map = ReadyMap();
    CStringArray* first = map->Compile();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetSize(), 3);
    EXPECT_STREQ(first->GetAt(1), "Order_map: 2 input(s), 1 output(s), 0 node(s), 0 link(s)");

    ASSERT_EQ(map->AddNode(4, 7, "Lookup"), 1);
    CStringArray* second = map->Compile();
    ASSERT_EQ(second, first);
    ASSERT_EQ(second->GetSize(), 3);
    EXPECT_STREQ(second->GetAt(0), "Compiling Order version 1.0.0");
    EXPECT_STREQ(second->GetAt(1), "Order_map: 2 input(s), 1 output(s), 1 node(s), 0 link(s)");
    CString file;
    ASSERT_TRUE(map->GetMessageFileContent(file));
    EXPECT_NE(file.Find("1 node(s)"), -1);

    control()->setFault("Icompile", 0, faultOf("IQvServerError"));
    EXPECT_EQ(map->Compile(), nullptr);
    EXPECT_EQ(first->GetSize(), 0);
    EXPECT_EQ(m_boxes.GetCount(), 1);
}

// The model's own operation for each end of a link; a link this object did
// not create is refused without a call.
TEST_F(NativeMap, TheIncomingLinkSetsTheIncomingLinkAndTheOutgoingTheOutgoing)
{
    std::unique_ptr<CRZOrrisantMap> map = ReadyMap();
    ASSERT_EQ(map->AddNode(1, 1, ""), 1);
    ASSERT_EQ(map->AddNode(2, 2, ""), 1);
    ASSERT_EQ(map->AddLink(10, -1, 1, 2), 1);
    struct Case {
        const char* what;
        int (CRZOrrisantMap::*set)(int, int);
        const char* operation;
        int node;
    } cases[] = {
        {"incoming", &CRZOrrisantMap::SetIncomingLink, "IsetIncomingLink", 2},
        {"outgoing", &CRZOrrisantMap::SetOutgoingLink, "IsetOutgoingLink", 1},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ((map.get()->*c.set)(10, c.node), 1);
        expected.push_back(c.operation);
        EXPECT_EQ(callsOf({"IsetIncomingLink", "IsetOutgoingLink"}), expected);
        EXPECT_EQ(Long(lastArgument(c.operation, 0)), 10);
        EXPECT_EQ(Long(lastArgument(c.operation, 1)), c.node);
        EXPECT_EQ((map.get()->*c.set)(77, c.node), 0);
        EXPECT_EQ(callCount(c.operation), 1);
    }
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(NativeMap, NamesAndParameters)
{
    std::unique_ptr<CRZOrrisantMap> map = NewMap();
    EXPECT_STREQ(map->GetZTMethodName(), "Order_map");
    EXPECT_EQ(map->SetZTMapName("Invoice"), 1);
    EXPECT_STREQ(map->GetZTMapName(), "Invoice");
    EXPECT_STREQ(map->GetZTMethodName(), "Invoice_map");
    EXPECT_EQ(Text(lastArgument("IsetName", 0)), "Invoice");

    // One name space for inputs and outputs; letter case makes names differ.
    EXPECT_EQ(map->AddInputObject("A", "Order", "1.0.0", 1), 1);
    EXPECT_EQ(map->AddOutputObject("A", "Invoice", "1.0.0", 2), 0);
    EXPECT_EQ(map->AddOutputObject("a", "Invoice", "1.0.0", 2), 1);
    EXPECT_EQ(map->AddInputObject("B", "Customer", "1.0.0", 3), 1);
    CStringList sources, destinations;
    map->GetSourceBOs(&sources);
    map->GetSourceBOs(&sources);
    map->GetDestinationBOs(&destinations);
    EXPECT_EQ(sources.GetCount(), 4);
    EXPECT_EQ(destinations.GetCount(), 1);
    EXPECT_STREQ(destinations.GetHead(), "a");

    // Inputs alone are not ready, and nothing goes to the server.
    std::unique_ptr<CRZOrrisantMap> inputsOnly = NewMap("Half");
    inputsOnly->AddInputObject("X", "Order", "1.0.0", 1);
    inputsOnly->AddInputObject("Y", "Order", "1.0.0", 2);
    EXPECT_FALSE(inputsOnly->CheckNativeMapBeforeSaveToServer());
    EXPECT_EQ(inputsOnly->IsMapReady(), 0);
    EXPECT_EQ(inputsOnly->AddNativeMapToServer(), 0);
    EXPECT_EQ(callCount("IsetInstanceAttributes"), 0);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(NativeMap, RemovingAllParametersClearsThemOnTheServerAndUnreadiesTheMap)
{
    std::unique_ptr<CRZOrrisantMap> map = ReadyMap();
    ASSERT_NE(map->Compile(), nullptr);
    EXPECT_EQ(map->RemoveAllParams(), 1);
    EXPECT_EQ(map->IsMapReady(), 0);
    EXPECT_EQ(map->IsMapCompiled(), 0);
    EXPECT_EQ(map->GetInputs().GetSize(), 0);
    IdlStubs::NativeMapInstanceAttributes_var record = StoredDefinition()->IgetInstanceAttributes();
    EXPECT_EQ(record->dlmInfo.inputParms.length(), 0u);
    EXPECT_EQ(record->dlmInfo.outputParms.length(), 0u);
}

TEST_F(NativeMap, NodesAndLinksByTheirRecords)
{
    // Without a model method nothing is created and no record kept.
    std::unique_ptr<CRZOrrisantMap> bare = NewMap("Bare");
    EXPECT_EQ(bare->AddNode(1, 5, "x"), 0);
    EXPECT_EQ(bare->SetCodeFragment(1, "y"), 0);
    EXPECT_EQ(callCount("IaddNodeWLabel"), 0);

    std::unique_ptr<CRZOrrisantMap> map = ReadyMap();
    ASSERT_EQ(map->AddNode(1, 1, "ignored"), 1);
    ASSERT_EQ(map->AddNode(2, 5, "Transform"), 1);
    ASSERT_EQ(map->AddNode(3, 2, "ignored"), 1);
    EXPECT_EQ(callsOf({"IaddNode", "IaddNodeWLabel"}),
              (std::vector<std::string>{"IaddNode", "IaddNodeWLabel", "IaddNode"}));
    EXPECT_EQ(Text(lastArgument("IaddNodeWLabel", 2)), "Transform");
    const int added = callCount("IaddNodeWLabel") + callCount("IaddNode");
    EXPECT_EQ(map->AddNode(2, 5, "again"), 0);
    EXPECT_EQ(callCount("IaddNodeWLabel") + callCount("IaddNode"), added);

    // A fragment set is read back from the record, even when the server
    // refused it.
    control()->setFault("IsetCodeFragment", 0, faultOf("IQvServerError"));
    EXPECT_EQ(map->SetCodeFragment(3, "x = 1;"), 0);
    EXPECT_STREQ(map->GetCodeFragment(3), "x = 1;");
    EXPECT_EQ(callCount("IgetCodeFragment"), 0);

    // Removing the second of three keeps the others in order.
    EXPECT_EQ(map->RemoveNode(2), 1);
    EXPECT_EQ(map->IsUniqueId(2), 1);
    EXPECT_STREQ(map->GetCodeFragment(3), "x = 1;");
    EXPECT_EQ(map->GetLastFoundIndex(), 1);
    EXPECT_EQ(map->RemoveNode(2), 0);

    // Records are this object's: after a reload nothing is found.
    std::unique_ptr<CRZOrrisantMap> again = StoredMap();
    ASSERT_EQ(again->LoadMap(), 1);
    EXPECT_EQ(again->RemoveNode(1), 0);
    EXPECT_EQ(again->IsUniqueId(1), 0);
    EXPECT_EQ(m_boxes.GetCount(), 1); // the refused fragment
}

TEST_F(NativeMap, ClientDataAsSentAndNoneLeavesTheFileAlone)
{
    std::unique_ptr<CRZOrrisantMap> map = ReadyMap();
    Bytes buffer = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Bytes copy = buffer;
    ASSERT_EQ(map->SetClientData(5, 10, buffer.data()), 1);
    EXPECT_EQ(buffer, copy);
    const IdlStubs::IByteArray* sent = nullptr;
    CORBA::Any arg = lastArgument("IsetClientData", 1);
    ASSERT_TRUE(arg >>= sent);
    EXPECT_EQ(Bytes(sent->get_buffer(), sent->get_buffer() + sent->length()), copy);

    BYTE mine[4] = {9, 9, 9, 9};
    CMemFile file;
    file.Attach(mine, 4, 0);
    EXPECT_EQ(map->GetClientData(6, file), 1);
    EXPECT_EQ(file.GetLength(), 4u);
    EXPECT_EQ(file.Detach(), mine);
}

TEST_F(NativeMap, WithoutAMapServiceNothingRunsAndAFailedRunKeepsTheResults)
{
    std::unique_ptr<CRZOrrisantMap> map = ReadyMap();
    IdlStubs::WStringArray results(1);
    results.length(1);
    results[0] = idlorb::dupWideUtf8("first run");
    control()->setResult("", "IrunSpecificMap", anyOf(results), SimControl::AnySeq());
    CStringArray inputs;
    CStringArray* ran = map->RunTestMap(&inputs, "", "");
    ASSERT_NE(ran, nullptr);
    control()->setFault("IrunSpecificMap", 0, faultOf("IQvServerError"));
    EXPECT_EQ(map->RunTestMap(&inputs, "", ""), nullptr);
    ASSERT_EQ(ran->GetSize(), 1);
    EXPECT_STREQ(ran->GetAt(0), "first run");

    CRZServer offline("offline");
    IdlStubs::IReposNativeMapDefinition_var def = StoredDefinition();
    CRZOrrisantMap unserved(&offline, def._retn(), "Order", "1.0.0");
    EXPECT_EQ(unserved.RunTestMap(&inputs, "", ""), nullptr);
}

TEST_F(NativeMap, StructureVersionConnectorsAndXmlText)
{
    std::unique_ptr<CRZOrrisantMap> map = ReadyMap();
    EXPECT_FALSE(map->IsPreXMLMap());
    StoredDefinition()->IsetStructureVersion("1.0.0");
    EXPECT_TRUE(map->IsPreXMLMap());
    EXPECT_FALSE(CRZOrrisantMap::IsPreXMLMap("1.0.0.0"));

    CStringArray names;
    names.Add("SAP");
    names.Add("Web");
    EXPECT_EQ(map->SetConnectors(names), 1);
    CStringArray read;
    read.Add("kept");
    EXPECT_EQ(map->GetConnectors(read), 1);
    ASSERT_EQ(read.GetSize(), 3);
    EXPECT_STREQ(read.GetAt(2), "Web");

    CString xml = "<map name=\"Order\">\xc3\xa9</map>"; // UTF-8
    EXPECT_TRUE(map->Save(xml, true));
    CString back;
    EXPECT_TRUE(StoredMap()->LoadMap(back, true));
    EXPECT_EQ(NativeToUTF8(back), xml);

    control()->setFault("IgetStructureVersion", 0, faultOf("TRANSIENT"));
    CString version = "stale";
    EXPECT_FALSE(map->GetMapStructureVersion(version));
    EXPECT_STREQ(version, "");
    EXPECT_FALSE(map->IsPreXMLMap());
}

// --- Run-time settings. ---

TEST_F(NativeMap, FailIfInvalidIsReadWithoutRegardToCase)
{
    std::unique_ptr<CRZOrrisantMap> map = ReadyMap();
    map->SetFailIfInvalid(5);
    CString stored;
    ASSERT_EQ(map->GetPropertyAttribute("PropertyValues", "FAIL_ON_INVALID_DATA", stored), 1);
    EXPECT_STREQ(stored, "True");
    EXPECT_EQ(map->GetFailIfInvalid(), 1);

    const struct {
        const char* text;
        int flag;
    } cases[] = {{"True", 1}, {"true", 1}, {"TRUE", 1}, {"False", 0}, {"false", 0}, {"yes", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(map->SetPropertyAttribute("PropertyValues", "FAIL_ON_INVALID_DATA", c.text), 1);
        map->SetFailIfInvalidWithNoServerUpdate(7);
        EXPECT_EQ(map->GetFailIfInvalid(), c.flag);
    }
    // The property was made once and its attribute replaced each time.
    EXPECT_EQ(callCount("IaddProperty"), 1);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(NativeMap, ConversionAndTraceLevelsReachTheServer)
{
    std::unique_ptr<CRZOrrisantMap> map = ReadyMap();
    map->SetConversionLevel(3);
    map->SetTraceLevel(4);
    std::unique_ptr<CRZOrrisantMap> again = StoredMap();
    ASSERT_EQ(again->LoadMap(), 1);
    EXPECT_EQ(again->GetConversionLevel(), 3);
    EXPECT_EQ(again->GetTraceLevel(), 4);

    // Without a method record only the cache changes.
    std::unique_ptr<CRZOrrisantMap> bare = NewMap("Bare");
    control()->reset();
    bare->SetConversionLevel(9);
    EXPECT_EQ(bare->GetConversionLevel(), 9);
    EXPECT_EQ(callCount("IgetProperty"), 0);

    // A refused trace level is reported and leaves the cache as it was.
    control()->setFault("IsetTraceLevel", 0, faultOf("TRANSIENT"));
    map->SetTraceLevel(8);
    control()->setFault("IgetTraceLevel", 0, faultOf("TRANSIENT"));
    EXPECT_EQ(map->GetTraceLevel(), 4);
    EXPECT_EQ(m_boxes.GetCount(), 2);
}

} // namespace
