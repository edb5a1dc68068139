// The collaboration template object over the simulated server: its
// attribute wrappers and guard, copying a whole template (compared store
// to store), its XML text with characters outside Latin-1 through the
// server save, saving and compiling, the ports' save and triggering
// events, and the failures of each guarded call.
#include "templatetestutil.h"

#include <srvlink2/crzboref.h>
#include <srvlink2/crzscenario.h>

#include <utils/zttemplatedomdocbase.h>

#include <IdlStubs.hh>

#include <string>

namespace {

using namespace templatetest;

// Lets a test parse a template's XML straight from a string. The round trip test uses two of these
// objects: one prints the text that is sent to the server, the other parses what comes back, so no
// parsed state passes from one to the other.
class CTemplateDoc : public CZTTemplateDOMDocBase {
public:
    // The text goes in as raw bytes with an explicit length. GetLength() counts bytes here, not
    // characters, so a two-byte letter such as "Ω" counts as two and the end of a non-ASCII
    // document is not cut off.
    bool Load(const CString& text)
    {
        return SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.GetString()), text.GetLength(),
                                        false);
    }
};

TEST_F(TemplateTest, AttributesTransactionLevelsAndTheSequenceNumber)
{
    std::unique_ptr<CRZTemplate> t = NewTemplate("Basics");
    // Reading the sequence number advances it: the first three calls give 1, 2 and 3. An extra
    // call anywhere in between would shift the values that follow.
    EXPECT_EQ(t->get_state_seqid(), 1);
    EXPECT_EQ(t->get_state_seqid(), 2);
    EXPECT_EQ(t->get_state_seqid(), 3);

    // get_ptr() reaches the server object past the wrapper, so the number is set here without
    // touching the member, and the wrapper's translation to a name is tested on its own.
    t->get_ptr()->ImaxTranLevel(2);
    EXPECT_STREQ(t->ImaxTranLevel(), "Best Effort");
    // The read before this one matters: it left "Best Effort" in the member, and that is the value
    // returned when 7 has no name.
    t->get_ptr()->ImaxTranLevel(7);
    EXPECT_STREQ(t->ImaxTranLevel(), "Best Effort"); // not a level: the member stays
    // The other direction is checked on the server object: the names become numbers, "Stringent" 3
    // and "Serializable" 0.
    t->ImaxTranLevel("Stringent");
    EXPECT_EQ(t->get_ptr()->ImaxTranLevel(), 3);
    t->ImaxTranLevel("Serializable");
    EXPECT_EQ(t->get_ptr()->ImaxTranLevel(), 0);

    t->Idescription("Abgleich Ωμέγα");
    EXPECT_STREQ(t->m_strDescription, ""); // setters leave the cache
    EXPECT_STREQ(t->Idescription(), "Abgleich Ωμέγα");
    // GetDescription() takes another route than Idescription(): it asks through IgetTemplateInfo,
    // as the failure table at the end of this file shows.
    EXPECT_STREQ(t->GetDescription(), "Abgleich Ωμέγα");
    t->Iparent("Base");
    EXPECT_STREQ(t->Iparent(), "Base");

    // Unlike the single setters above, this call does fill the members, which is why later tests
    // use it to put known values in the cache.
    EXPECT_EQ(t->update_template("4.2.0", "d", "Minimal Effort", "pkg", "extra"), 1);
    EXPECT_STREQ(t->m_strStructureVersion, "4.2.0");
    EXPECT_STREQ(t->m_strMaxTranLevel, "Minimal Effort");
    EXPECT_STREQ(t->m_strPackageName, "pkg");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(TemplateTest, ADeadOrProjectTemplateNeverCallsTheServer)
{
    // The two templates differ in kind: this one has a server object but loses its connection
    // below, while the other is made from a project path.
    std::unique_ptr<CRZTemplate> t = NewTemplate("Dead");
    // This has to run while the connection still counts as up; it puts "cached" in the member that
    // Idescription() falls back to at the end.
    t->update_template("4.2.0", "cached", "None", "pkg", "");
    CRZTemplate project("Local", "/projects/p/Local.xml");
    // Taken after the setup, so that the comparison at the end covers just the calls made under
    // the dead connection.
    const int calls = journalLength();
    CDataManager::SetConnectionProbe([] { return false; });
    for (CRZTemplate* p : {t.get(), &project}) {
        CString out = "untouched";
        EXPECT_STREQ(p->Iparent(), "");
        EXPECT_FALSE(p->IgetXMLTemplate(out, false));
        EXPECT_STREQ(out, "untouched");
        EXPECT_FALSE(p->GetMessageFileContent(out));
        // The two text readers treat their output differently when they cannot ask:
        // IgetXMLTemplate leaves the caller's text alone, GetMessageFileContent empties it.
        EXPECT_STREQ(out, "");
        EXPECT_EQ(p->Isave(), 0);
        EXPECT_EQ(p->RefreshPorts(1), 0);
        EXPECT_EQ(p->AddBOPort("P", "T", 1), nullptr);
        EXPECT_EQ(p->update_declaration("x"), 0);
        EXPECT_EQ(p->Refresh(1), 0);
        // In the first pass this copies the template onto itself; the guard refuses that just as
        // it refuses the copy into the project template.
        EXPECT_EQ(p->copy(t.get()), 0);
    }
    // A getter with a cached member returns that member when the server is out of reach, whereas
    // Iparent() above gives an empty string.
    EXPECT_STREQ(t->Idescription(), "cached");
    EXPECT_EQ(journalLength(), calls);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// A template with two ports (one subscribed to a scenario), two property
// values, both blocks and a scenario with a model.
void FillSource(CRZTemplate& t)
{
    // An ASSERT in this helper ends the helper but not the test that called it, so callers check
    // HasFatalFailure() right after it.
    t.Idescription("Bestellabgleich Ωμέγα");
    t.ImaxTranLevel("Best Effort");
    t.IpackageName("com.example.orders");
    t.Iparent("BaseSync");
    t.IparentVersion("1.2");
    t.IrecurrenceFactor("5");
    // The ports must exist before the triggering events are set further down, because an event
    // whose key names no port is dropped.
    ASSERT_NE(t.AddBOPort("Source", "Order", 1), nullptr);
    ASSERT_NE(t.AddBOPort("Destination", "Invoice", 0), nullptr);
    CRZScenario* pScenario = t.add_scenario("Create", "1.0", "neu anlegen");
    ASSERT_NE(pScenario, nullptr);
    pScenario->Icontent("content of Create");
    CString name = "Create";
    IdlStubs::IReposScenario_var ref = t.IgetScenario(name);
    IdlStubs::IModelScenario_var model = ref->IgetModelScenario();
    // The node is added on the model's server object itself, so the scenario to be copied has a
    // model with content and not just a name and a text.
    model->IaddNodeUnder(4, 32701, -1);
    CMapStringToString events;
    // The part of the key before the dot names the port and the value names the scenario, so this
    // event belongs to the port "Source" added above.
    events.SetAt("Source.Create", "Create");
    ASSERT_EQ(t.update_triggering_events(events), 1);
    ValueDesc timeout("30", "Sekunden");
    ValueDesc colour("Grün", "Ω");
    // The last argument 0 stores the value without saving the template; left out, the call would
    // also issue an IsaveTemplate.
    ASSERT_EQ(t.update_property("Timeout", timeout, 0), 1);
    ASSERT_EQ(t.update_property("Farbe", colour, 0), 1);
    ASSERT_EQ(t.update_declaration("int count;\r\nString name;"), 1);
    ASSERT_EQ(t.update_import("import java.util.*;"), 1);
}

TEST_F(TemplateTest, ACopyReproducesTheSourceInTheStore)
{
    std::unique_ptr<CRZTemplate> source = NewTemplate("OrderSync");
    FillSource(*source);
    ASSERT_FALSE(HasFatalFailure());
    // The copy is made from this second object and not from the one that was filled, so it cannot
    // profit from anything that exists merely in the filling object's cache.
    std::unique_ptr<CRZTemplate> reader = StoredTemplate("OrderSync"); // what another client finds
    ASSERT_EQ(reader->RefreshPorts(1), 1);

    std::unique_ptr<CRZTemplate> target = NewTemplate("OrderSyncCopy");
    EXPECT_EQ(target->copy(reader.get()), 1);
    const std::string stored = dumpTemplate(source->get_ptr());
    // Two empty dumps would be equal too. Finding a known port line and a known declaration line
    // first proves that the comparison below has content to compare.
    EXPECT_NE(stored.find("port Source: type=Order required=1 configured=0 verbs: Create+Create"), std::string::npos)
        << stored;
    EXPECT_NE(stored.find("Entry2=String name;"), std::string::npos) << stored;
    EXPECT_EQ(dumpTemplate(target->get_ptr()), stored);
    EXPECT_EQ(m_boxes.GetCount(), 0);

    // The copy's triggering events read back as the source's.
    std::unique_ptr<CRZTemplate> copied = StoredTemplate("OrderSyncCopy");
    CMapStringToString events;
    copied->RefreshPorts(1);
    copied->get_triggering_events(&events, 1);
    EXPECT_EQ(events.GetCount(), 1);
    CString scenario;
    EXPECT_TRUE(events.Lookup("Source.Create", scenario));
    EXPECT_STREQ(scenario, "Create");
}

TEST_F(TemplateTest, ACopyStopsAtTheFirstFailingStep)
{
    std::unique_ptr<CRZTemplate> source = NewTemplate("Src");
    FillSource(*source);
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<CRZTemplate> target = NewTemplate("Dst");
    // The fault is set relative to the calls made so far, since filling the source adds a scenario
    // as well. With one call counted already, it would hit the second, which is the one made by
    // the copy.
    control()->setFault("IcreateEmptyScenario", simharness::callCount("IcreateEmptyScenario") + 1,
                        simharness::faultOf("IQvServerError"));
    EXPECT_EQ(target->copy(source.get()), 0);
    EXPECT_EQ(m_boxes.GetCount(), 1);
    // What was stored before the scenario stays; no scenario was added.
    const std::string stored = dumpTemplate(target->get_ptr());
    // The copy has no rollback: ports and declaration are written before the scenarios and remain
    // in the target when the scenario step fails.
    EXPECT_NE(stored.find("port Source: type=Order"), std::string::npos) << stored;
    EXPECT_NE(stored.find("property Declaration:"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("scenario "), std::string::npos) << stored;
}

TEST_F(TemplateTest, XmlTextOutsideLatin1RoundTripsThroughTheServerSave)
{
    CTemplateDoc doc;
    // The sample mixes UTF-8 lengths: Greek letters and umlauts take two bytes, the Japanese
    // characters three and the emoji four, which is a surrogate pair in UTF-16.
    const CString source = "<CollabTemplate Name=\"Bestellung_Ωμέγα\" Version=\"1.0\"><TemplateDefinition>"
                           "<Desc>注文の同期 — Überweisung ✓ 😀</Desc></TemplateDefinition></CollabTemplate>";
    ASSERT_TRUE(doc.Load(source));
    CString text;
    // The printed form is what gets sent, so the text read back is compared with it and not with
    // the literal above.
    ASSERT_TRUE(doc.PrintDocumentToString(text, true));

    std::unique_ptr<CRZTemplate> t = NewTemplate("Bestellung");
    // With this structure version Isave() does not take the template for a pre-XML one and leaves
    // out the conversion that the next test covers.
    t->update_template("4.2.0", "", "None", "", "");
    // This hands the text over; Isave() then stores it, so the order of the two calls matters for
    // the reader below.
    ASSERT_TRUE(t->IsetXMLTemplate(text, false));
    ASSERT_EQ(t->Isave(), 1);

    std::unique_ptr<CRZTemplate> reader = StoredTemplate("Bestellung");
    CString back;
    ASSERT_TRUE(reader->IgetXMLTemplate(back, false));
    // Comparing as std::string checks the text byte by byte, including its length.
    EXPECT_EQ(std::string(back), std::string(text));
    CTemplateDoc parsed;
    ASSERT_TRUE(parsed.Load(back));
    EXPECT_STREQ(parsed.GetTemplateName(), "Bestellung_Ωμέγα");
    EXPECT_NE(std::string(back).find("注文の同期 — Überweisung ✓ 😀"), std::string::npos);
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

TEST_F(TemplateTest, SavingAPreXmlTemplateConvertsItFirst)
{
    // Of the three versions "1.0.0" alone counts as pre-XML. An empty version is treated like a
    // current one and is not converted.
    struct Case {
        const char* version;
        bool converted;
    } cases[] = {{"1.0.0", true}, {"4.2.0", false}, {"", false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::unique_ptr<CRZTemplate> t = NewTemplate(("Pre" + std::to_string(++n)).c_str());
        // The version reaches the member but not the server object: in the "4.2.0" row the server
        // still answers with an empty version after the save.
        t->update_template(c.version, "", "", "", "");
        const int deletes = simharness::callCount("IdeleteCLMFile");
        const int saves = simharness::callCount("IsaveTemplate");
        EXPECT_EQ(t->Isave(), 1);
        // The conversion brings no second save; each row adds exactly one. What it does add is the
        // deletion of the message file and the new version on the server.
        EXPECT_EQ(simharness::callCount("IsaveTemplate"), saves + 1);
        EXPECT_EQ(simharness::callCount("IdeleteCLMFile"), deletes + (c.converted ? 1 : 0));
        CORBA::String_var version = t->get_ptr()->IgetStructureVersion();
        EXPECT_STREQ(version.in(), c.converted ? "4.2.0" : "");
        EXPECT_STREQ(t->m_strStructureVersion, c.version); // the member is not changed
    }
    std::unique_ptr<CRZTemplate> check = NewTemplate("PreCheck");
    // A version passed in is judged by itself. An empty argument means the member is judged
    // instead, so the same call with "" gives true once the member holds "1.0.0".
    EXPECT_FALSE(check->IsPreXMLTemplate("2.0.0"));
    check->update_template("1.0.0", "", "", "", "");
    EXPECT_TRUE(check->IsPreXMLTemplate(""));
}

TEST_F(TemplateTest, CompilingAppendsTheMessagesAndWritesTheMessageFile)
{
    std::unique_ptr<CRZTemplate> t = NewTemplate("Compiled");
    ASSERT_NE(t->add_scenario("Create", "1.0", ""), nullptr);
    // The old text shows that a failed read empties the string instead of leaving it as it was.
    CString file = "stale";
    EXPECT_FALSE(t->GetMessageFileContent(file)); // never compiled: the server has no file
    EXPECT_STREQ(file, "");
    EXPECT_EQ(m_boxes.GetCount(), 1);
    CStringArray messages;
    // The two entries put in beforehand show that compiling appends: two old and two new messages
    // make four, and the new ones start at index 2.
    messages.Add("first");
    messages.Add("second");
    EXPECT_TRUE(t->Icompile(&messages));
    ASSERT_EQ(messages.GetSize(), 4);
    EXPECT_STREQ(messages[0], "first");
    EXPECT_STREQ(messages[2], "Compiling template Compiled");
    EXPECT_STREQ(messages[3], "Scenario Create: 0 errors");
    EXPECT_TRUE(t->GetMessageFileContent(file));
    // The file holds the same two messages, each ended by a line feed, without the entries the
    // caller had in its array.
    EXPECT_STREQ(file, "Compiling template Compiled\nScenario Create: 0 errors\n");
    EXPECT_TRUE(t->DeleteCLMFile());
    // Deleting the file brings back the state before the compile, in which a read fails.
    EXPECT_FALSE(t->GetMessageFileContent(file));
}

TEST_F(TemplateTest, SaveAddsNewPortsSavesModifiedOnesAndDeletesMarkedOnes)
{
    std::unique_ptr<CRZTemplate> t = NewTemplate("Ports");
    CRZBORef* pKept = t->AddBOPort("Kept", "Order", 1);
    CRZBORef* pGone = t->AddBOPort("Gone", "Order", 0);
    ASSERT_NE(pKept, nullptr);
    ASSERT_NE(pGone, nullptr);
    // This port goes into the map by hand and not through AddBOPort, so it is Save() that has to
    // create it on the server.
    auto* pNew = new CRZBORef("Fresh", t.get());
    pNew->SetBOType("Invoice");
    t->GetPorts().SetAt("Fresh", pNew);
    pKept->Refresh(0); // load before changing, as an editor does
    pKept->SetRequired(0);
    // Marking alone removes nothing; the port stays in the map until Save() has deleted it on the
    // server.
    pGone->AddState(RZ_STATE_DELETED);

    const int saves = simharness::callCount("IsaveTemplate");
    EXPECT_EQ(t->Save(), 1);
    // One save covers the added, the changed and the deleted port together.
    EXPECT_EQ(simharness::callCount("IsaveTemplate"), saves + 1);
    EXPECT_EQ(simharness::callCount("IdeleteBusObjRef"), 1);
    // The argument passed is the fixed text "dummy" and not "Gone", yet the dump below shows that
    // Gone is the port that went. The extracted pointer belongs to the Any, so the Any must
    // outlive its use.
    CORBA::Any first = simharness::lastArgument("IdeleteBusObjRef", 0);
    const char* dummy = nullptr;
    ASSERT_TRUE(first >>= dummy);
    EXPECT_STREQ(dummy, "dummy");
    // Kept and Fresh remain: two added ports plus the new one, less the deleted one.
    EXPECT_EQ(t->GetPorts().GetCount(), 2);
    EXPECT_FALSE(pNew->IsNew());
    const std::string stored = dumpTemplate(t->get_ptr());
    EXPECT_NE(stored.find("port Fresh: type=Invoice"), std::string::npos) << stored;
    EXPECT_NE(stored.find("port Kept: type=Order required=0"), std::string::npos) << stored;
    EXPECT_EQ(stored.find("port Gone"), std::string::npos) << stored;

    // A deletion the server refuses keeps the port, still marked.
    CRZBORef* pRefused = t->AddBOPort("Refused", "Order", 0);
    pRefused->AddState(RZ_STATE_DELETED);
    control()->setFault("IdeleteBusObjRef", 0, simharness::faultOf("IQvServerError"));
    // A refused deletion does not make Save() fail. The port keeps its mark, so callers that need
    // to know must look at the map and not at the result.
    EXPECT_EQ(t->Save(), 1);
    CRZBORef* pFound = nullptr;
    EXPECT_TRUE(t->GetPorts().Lookup("Refused", pFound));
    // The state is a set of bits, so the mark is tested with a mask and not by equality.
    EXPECT_TRUE(pFound->GetState() & RZ_STATE_DELETED);
}

TEST_F(TemplateTest, TriggeringEventsAreRebuiltPortByPortAndFollowADeletedScenario)
{
    std::unique_ptr<CRZTemplate> t = NewTemplate("Events");
    ASSERT_NE(t->AddBOPort("In", "Order", 1), nullptr);
    ASSERT_NE(t->AddBOPort("Out", "Order", 0), nullptr);
    CRZScenario* pCreate = t->add_scenario("Create", "1.0", "");
    ASSERT_NE(t->add_scenario("Update", "1.0", ""), nullptr);
    CMapStringToString events;
    events.SetAt("In.Create", "Create");
    events.SetAt("In.Update", "Update");
    events.SetAt("Nowhere.Create", "Create"); // names no port: dropped
    EXPECT_EQ(t->update_triggering_events(events), 1);
    CMapStringToString read;
    t->get_triggering_events(&read, 1);
    // Three events went in and two come back, since the one for "Nowhere" found no port to be
    // stored with.
    EXPECT_EQ(read.GetCount(), 2);
    CString scenario;
    EXPECT_TRUE(read.Lookup("In.Update", scenario));

    // Deleting the scenario also takes away the event that pointed to it, so "In.Create" goes and
    // "In.Update" stays.
    EXPECT_TRUE(t->delete_scenario(pCreate, true));
    t->get_triggering_events(&read, 1);
    // The same map is passed again. A count of 1 shows that it is emptied before it is filled, or
    // the old "In.Create" would still be in it.
    EXPECT_EQ(read.GetCount(), 1);
    EXPECT_TRUE(read.Lookup("In.Update", scenario));
    EXPECT_EQ(t->get_scenarios(false)->GetCount(), 1);
    EXPECT_STREQ(t->get_BusObjs().Left(7), "BusObj ");
    EXPECT_STREQ(NewTemplate("NoPorts")->get_BusObjs(), "");
    EXPECT_EQ(m_boxes.GetCount(), 0);
}

// One row of the failure table: the server operation to fault, how it fails, the wrapper call to
// run and the number of message boxes expected from it.
struct FailureCase {
    const char* label;
    const char* operation; // faulted on every call
    const char* kind;
    // 0 stands for a real failure. The row with 1 is an information: a box still appears, but the
    // call must give its success value.
    CORBA::Long severity;
    std::function<bool(CRZTemplate&)> failed; // runs the call; true when it gave its failure value
    int boxes;
};

TEST_F(TemplateTest, FailuresOfTheGuardedCalls)
{
    // Rows that compare with "cached" or "None" rely on the values the loop puts in the members
    // before it sets the fault.
    const FailureCase cases[] = {
        {"getter", "_get_Iparent", "IQvServerError", 0, [](CRZTemplate& t) { return t.Iparent().IsEmpty(); }, 1},
        {"level getter keeps the member", "_get_ImaxTranLevel", "TRANSIENT", 0,
         [](CRZTemplate& t) { return t.ImaxTranLevel() == "None"; }, 1},
        {"description getter keeps the member", "_get_Idescription", "IZtServerException", 0,
         [](CRZTemplate& t) { return t.Idescription() == "cached"; }, 1},
        {"set XML", "IsetXMLTemplate", "IQvServerError", 0,
         [](CRZTemplate& t) { return !t.IsetXMLTemplate("<x/>", false); }, 1},
        {"get XML leaves the text", "IgetXMLTemplate", "TRANSIENT", 0,
         [](CRZTemplate& t) {
             CString out = "kept";
             return !t.IgetXMLTemplate(out, false) && out == "kept";
         },
         1},
        {"save", "IsaveTemplate", "IQvServerError", 0, [](CRZTemplate& t) { return t.Isave() == 0; }, 1},
        {"save answered with an information", "IsaveTemplate", "IZtServerException", 1,
         [](CRZTemplate& t) { return t.Isave() == 0; }, 1},
        {"compile", "IcompileTemplate", "IZtServerException", 0, [](CRZTemplate& t) { return !t.Icompile(nullptr); },
         1},
        {"delete message file", "IdeleteCLMFile", "IQvServerError", 0,
         [](CRZTemplate& t) { return !t.DeleteCLMFile(); }, 1},
        {"add port", "IaddBusObjRef", "IQvServerError", 0,
         [](CRZTemplate& t) { return t.AddBOPort("P", "Order", 1) == nullptr && t.GetPorts().IsEmpty(); }, 1},
        {"add scenario", "IaddScenario", "IQvServerError", 0,
         [](CRZTemplate& t) { return t.add_scenario("S", "1", "") == nullptr; }, 1},
        {"refresh ports", "IgetAllBusObjRefs", "TRANSIENT", 0, [](CRZTemplate& t) { return t.RefreshPorts(1) == 0; },
         1},
        {"refresh scenarios (loaded anyway)", "IgetAllScenarios", "IQvServerError", 0,
         [](CRZTemplate& t) { return t.refresh_scenarios(1) == 0 && t.m_bScenariosLoaded == 1; }, 1},
        {"template info keeps the description", "IgetTemplateInfo", "IQvServerError", 0,
         [](CRZTemplate& t) { return t.GetDescription() == "cached"; }, 1},
        {"property values unanswered", "IgetProperty", "TRANSIENT", 0,
         [](CRZTemplate& t) { return t.refresh_properties(1) == 0 && t.m_bPropertiesLoaded == 0; }, 1},
    };
    int n = 0;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each row starts from a reset control and a template with a name of its own, so that one
        // row's fault does not carry over into the next.
        control()->reset();
        control()->setAccount("operator", "s3cret");
        const std::string name = "Failing" + std::to_string(++n);
        std::unique_ptr<CRZTemplate> t = NewTemplate(name.c_str());
        t->update_template("4.2.0", "cached", "None", "", "");
        // Set after the template has been made and filled, so the fault cannot hit the
        // preparation. The 0 makes it apply to every call of the operation.
        control()->setFault(c.operation, 0, simharness::faultOf(c.kind, c.severity));
        const int boxes = m_boxes.GetCount();
        const bool failed = c.failed(*t);
        // For severity 0 the row's check must hold. For the information row it must not: Isave()
        // == 0 has to be false there.
        EXPECT_EQ(failed, c.severity == 0) << "an information keeps the success value";
        EXPECT_EQ(m_boxes.GetCount(), boxes + c.boxes);
    }
}

} // namespace
