// The connector property model and its template files: change tracking,
// names and codes, list operations, conditions, function patterns, value
// validation by type, reading both template vocabularies, the template
// writer's round trip and templates that do not parse.
#include "propertymodeltestutil.h"

#include <srvlink2/qvproperty.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace srvlink2;
using namespace propertymodeltest;

namespace {

class PropertyModel : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseFixtureInstallation(); }
};

// The templates read here go with the library's owning list, children,
// dependants and their shared conditions included (the sanitizer build
// catches a leak or a second delete).
struct OwnedList {
    QvOwnedPropertyList list;
};

QvProperty* Plain(const char* name, _E_QvPropType type = QV_TYPE_STRING)
{
    return new QvProperty(name, "", type, "agent restart");
}

} // namespace

TEST_F(PropertyModel, ValueNameAndTypeChangesAreTracked)
{
    QvProperty p("Timeout", "5", QV_TYPE_INTEGER, "agent restart");
    EXPECT_EQ(p.SetValue("5"), 0);
    EXPECT_EQ(p.GetState() & QV_STATE_MODIFIED, 0u);
    EXPECT_EQ(p.SetValue("6"), 1);
    EXPECT_NE(p.GetState() & QV_STATE_MODIFIED, 0u);

    p.SetName("Timeout"); // the same name changes nothing
    EXPECT_EQ(p.GetState() & QV_STATE_NAME_CHANGED, 0u);
    p.SetName("RequestTimeout");
    p.SetName("SyncTimeout");
    EXPECT_STREQ(p.GetOldName(), "Timeout");
    EXPECT_STREQ(p.GetName(), "SyncTimeout");
    EXPECT_NE(p.GetState() & QV_STATE_NAME_CHANGED, 0u);

    p.SetMaxStringLength(100);
    EXPECT_EQ(p.GetMaxStringLength(), -1); // only String keeps a length
    p.SetType(QV_TYPE_STRING);
    p.SetMaxStringLength(100);
    EXPECT_EQ(p.GetMaxStringLength(), 100);

    // The plain constructor is metadata with one value and no twin; the
    // template-linked one finds its twin and takes its texts.
    EXPECT_EQ(p.IsMetaData(), 1);
    EXPECT_EQ(p.GetMaxMultipleValues(), 1);
    QvProperty linked("DeliveryTransport", "IDL", QV_TYPE_STRING, "agent restart", QV_STATE_NEW);
    ASSERT_NE(linked.GetStandardRef(), nullptr);
    EXPECT_STREQ(linked.GetDescription(), "How events reach the server");
    EXPECT_STREQ(linked.GetValueLabel(), "Transport");
    EXPECT_EQ(linked.GetState(), QV_STATE_NEW);
    EXPECT_STREQ(QvProperty::GetUpdateMethod("jms.NumConcurrentRequests"), "component restart");
    EXPECT_STREQ(QvProperty::GetUpdateMethod("NoSuchProperty"), "agent restart");
}

TEST_F(PropertyModel, NamesAndCodes)
{
    struct TypeCase {
        const char* name;
        _E_QvPropType type;
    };
    for (const TypeCase& c : std::vector<TypeCase>{{"boolean", QV_TYPE_BOOLEAN},
                                                   {"INTEGER", QV_TYPE_INTEGER},
                                                   {"Memory", QV_TYPE_MEMORY},
                                                   {"comment", QV_TYPE_COMMENT},
                                                   {"Number", QV_TYPE_STRING},
                                                   {"", QV_TYPE_STRING}})
        EXPECT_EQ(QvProperty::GetPropType(c.name), c.type) << c.name;

    QvProperty odd("x", "", QV_TYPE_NONE, nullptr);
    EXPECT_STREQ(odd.GetTypeString(), "String");
    QvProperty url("x", "", QV_TYPE_URL, nullptr);
    EXPECT_STREQ(url.GetTypeString(), "URL");

    EXPECT_EQ(QvProperty::GetQvOp("contains"), QV_OP_CONTAINS);
    EXPECT_EQ(QvProperty::GetQvOp("LIKE"), QV_OP_NONE);
    EXPECT_STREQ(QvProperty::GetQvOpString(QV_OP_GE), "GE");
    EXPECT_STREQ(QvProperty::GetQvOpString(QV_OP_NONE), "");
    EXPECT_STREQ(QvProperty::GetQvOpString(static_cast<_E_QvOperation>(10)), "");

    EXPECT_EQ(odd.GetCustomerFlag(CString("YES/NO")), QvProperty::CF_YES_NO);
    EXPECT_EQ(odd.GetCustomerFlag(CString("on/off")), QvProperty::CF_NONE);
    EXPECT_EQ(odd.GetCustomerFlag(), QvProperty::CF_TRUE_FALSE);
    odd.SetCustomerFlagString("1/0");
    EXPECT_STREQ(odd.GetCustomerFlagString(), "1/0");
    odd.SetCustomerFlag(QvProperty::CF_NONE);
    EXPECT_STREQ(odd.GetCustomerFlagString(), "");
}

TEST_F(PropertyModel, ListOperations)
{
    OwnedList owned;
    QvPropertyList& list = owned.list;
    QvProperty* timeout = Plain("Timeout");
    QvProperty* parent = Plain("Parent");
    list.AddTail(timeout);
    list.AddTail(parent);
    parent->GetChildren().AddTail(Plain("Child"));

    QvProperty probe("TIMEOUT", "", QV_TYPE_STRING, nullptr);
    EXPECT_TRUE(QvProperty::IsUnique(list, &probe)); // the name is taken
    EXPECT_EQ(QvProperty::FindPropertyInList(list, "TIMEOUT"), nullptr);
    EXPECT_EQ(QvProperty::FindPropertyInList(list, "Child"), nullptr); // top level only
    EXPECT_EQ(QvProperty::FindProperty(list, "Timeout"), timeout);

    // An anchor that is nowhere: appended, true.
    QvProperty stranger("Stranger", "", QV_TYPE_STRING, nullptr);
    QvProperty* tail = Plain("Tail");
    EXPECT_TRUE(QvProperty::AddProperty(list, tail, &stranger, false));
    EXPECT_EQ(list.GetTail(), tail);
    // Found anchor, duplicate name: nothing added, false.
    std::unique_ptr<QvProperty> duplicate(Plain("tail"));
    EXPECT_FALSE(QvProperty::AddProperty(list, duplicate.get(), timeout, false));
    EXPECT_EQ(list.GetCount(), 3);
    // Found anchor (a child, found depth first and ignoring case): placed
    // right after it, false.
    QvProperty childAnchor("CHILD", "", QV_TYPE_STRING, nullptr);
    QvProperty* sibling = Plain("Sibling");
    EXPECT_FALSE(QvProperty::AddProperty(list, sibling, &childAnchor, false));
    ASSERT_EQ(parent->GetChildren().GetCount(), 2);
    EXPECT_EQ(parent->GetChildren().GetTail(), sibling);
    QvProperty* below = Plain("Below");
    EXPECT_FALSE(QvProperty::AddProperty(list, below, timeout, true));
    EXPECT_EQ(timeout->GetChildren().GetHead(), below);

    QvProperty gone("PARENT", "", QV_TYPE_STRING, nullptr);
    EXPECT_TRUE(QvProperty::DeleteProperty(list, &gone));
    EXPECT_FALSE(QvProperty::DeleteProperty(list, &gone));

    QvPropertyList copies;
    EXPECT_TRUE(QvProperty::CopyProperties(copies, list));
    ASSERT_EQ(copies.GetCount(), 2);
    EXPECT_STREQ(copies.GetHead()->GetName(), "Timeout");
    EXPECT_STREQ(copies.GetHead()->GetChildren().GetHead()->GetName(), "Below");
    EXPECT_TRUE(QvProperty::DeleteProperties(copies));
    EXPECT_FALSE(QvProperty::DeleteProperties(copies));
}

TEST_F(PropertyModel, ConditionsTestTheControllingValue)
{
    struct Case {
        _E_QvOperation op;
        const char* condition;
        const char* value;
        int expected;
    };
    const Case cases[] = {
        {QV_OP_EQ, "JMS", "jms", 1},
        {QV_OP_EQ, "JMS", "IDL", 0},
        {QV_OP_NE, "IDL||MQ", "idl", 0},
        {QV_OP_NE, "IDL||MQ", "mQ", 0},
        {QV_OP_NE, "IDL||MQ", "JMS", 1},
        {QV_OP_NE, "IDL", "Idl", 0},
        {QV_OP_GT, "9", "10", 1},
        {QV_OP_LT, "9", "10", 0},
        {QV_OP_GE, "10", "10", 1},
        {QV_OP_LE, "abc", "0", 1}, // no digits reads as 0
        {QV_OP_CONTAINS, "Queue", "MY.QUEUE.1", 1},
        {QV_OP_CONTAINS, "", "x", 1},
        {QV_OP_CONTAINS, "", "", 0},
        {QV_OP_STARTS, "MY", "MY.QUEUE", 0},
        {QV_OP_EXISTS, "", "anything", 0},
        {QV_OP_NONE, "", "", 0},
    };
    for (const Case& c : cases) {
        const QvProperty::QvDependency condition(c.op, c.condition, "", 0);
        EXPECT_EQ(condition.IsOpValid(c.value), c.expected) << c.op << " " << c.condition << " " << c.value;
    }
}

TEST_F(PropertyModel, FunctionPatternsBuildValues)
{
    struct Case {
        const char* command;
        const char* expected;
        bool ok;
    };
    const Case cases[] = {
        {"Output=Input+Value", "CONN.in", true},
        {"Output=Prefix+Input+Value", "pre/CONN.in", true},
        {"Output=Input+Value+Postfix", "CONN.in/post", true},
        {"Output=Prefix+Input+Value+Postfix", "pre/CONN.in/post", true},
        {"output=input+value", "unchanged", false},
        {"", "unchanged", false},
    };
    for (const Case& c : cases) {
        QvFunctionPattern pattern;
        pattern.SetDoCommand(c.command);
        pattern.SetPrefix("pre/");
        pattern.SetValue(".in");
        pattern.SetPostfix("/post");
        QvFunctionPattern copy(pattern);
        CString output = "unchanged";
        EXPECT_EQ(copy.DoCommand(output, "CONN"), c.ok) << c.command;
        EXPECT_STREQ(output, c.expected) << c.command;
    }
}

// Each property takes its twin from the fixture's standard template by name.
TEST_F(PropertyModel, ValuesAreValidatedByTheTwinsRules)
{
    struct Case {
        const char* property;
        const char* value;
        int expected;
    };
    const Case cases[] = {
        // Integer, with a range "1-20" kept as a range
        {"jms.NumConcurrentRequests", "20", 1},
        {"jms.NumConcurrentRequests", "21", 0},
        {"jms.NumConcurrentRequests", "0", 0},
        {"jms.NumConcurrentRequests", "-3", 0},
        {"jms.NumConcurrentRequests", "2147483648", 0},
        {"jms.NumConcurrentRequests", "", 1},
        // Integer with a "~" range
        {"PollQuantity", "500", 1},
        {"PollQuantity", "501", 0},
        // Integer without limits; "key" and "no" only for PollFrequency
        {"PollFrequency", "key", 1},
        {"PollFrequency", "No", 1},
        {"PollFrequency", "2147483647", 1},
        {"PollFrequency", "12a", 0},
        {"TraceLevel", "key", 0},
        // Float
        {"ThroughputRatio", "3.5", 1},
        {"ThroughputRatio", "3,5", 0},
        // String: characters refused, valid values ignoring case, required
        {"DeliveryTransport", "jms", 1},
        {"DeliveryTransport", "HTTP", 0},
        {"DeliveryTransport", "", 0},
        {"jms.MessageBrokerName", "broker;main", 0},
        {"jms.MessageBrokerName", "broker.main", 1},
        {"AdminQueueName", "", 0},
        // a String "1-3" is one valid value, not a range
        {"Locale", "1-3", 1},
        {"Locale", "2", 0},
        // Boolean
        {"DuplicateEventElimination", "TRUE", 1},
        {"DuplicateEventElimination", "yes", 0},
        // Time
        {"PollEndTime", "09:30", 1},
        {"PollEndTime", " hh:mm ", 1},
        {"PollEndTime", "24:00", 0},
        {"PollEndTime", "9:75", 0},
        {"PollEndTime", "0930", 0},
        // URL
        {"AgentURL", "HTTPS://127.0.0.1/agent", 1},
        {"AgentURL", "127.0.0.1/agent", 0},
        // no twin: anything goes
        {"NotInTheTemplate", "@~$%", 1},
    };
    for (const Case& c : cases) {
        // Children have their twin among the template's children.
        QvProperty* twin = QvProperty::FindStdProperty(c.property);
        if (twin == nullptr)
            twin =
                QvProperty::FindPropertyInList(QvProperty::FindStdProperty("TraceSettings")->GetChildren(), c.property);
        QvProperty p(c.property, "", QV_TYPE_STRING, "agent restart");
        p.SetStandardRef(twin);
        EXPECT_EQ(p.ValidateValue(c.value), c.expected) << c.property << " = '" << c.value << "'";
    }

    // The maximum length of an application template's String.
    OwnedList app;
    ASSERT_TRUE(QvProperty::LoadAppTemplateFile(Fixture("app_template.xml").c_str(), app.list));
    QvProperty user("ApplicationUserName", "", QV_TYPE_STRING, "agent restart");
    user.SetStandardRef(QvProperty::FindPropertyInList(app.list, "ApplicationUserName"));
    EXPECT_EQ(user.ValidateValue(std::string(20, 'a').c_str()), 1);
    EXPECT_EQ(user.ValidateValue(std::string(21, 'a').c_str()), 0);
    QvProperty interval("PollInterval", "", QV_TYPE_INTEGER, "agent restart");
    interval.SetStandardRef(QvProperty::FindPropertyInList(app.list, "PollInterval"));
    EXPECT_EQ(interval.ValidateValue("3600"), 1);
    EXPECT_EQ(interval.ValidateValue("3601"), 0);
    QvProperty offset("Offset", "", QV_TYPE_INTEGER, "agent restart");
    offset.SetStandardRef(QvProperty::FindPropertyInList(app.list, "Offset"));
    EXPECT_EQ(offset.ValidateValue("-5"), 0); // a sign is refused for an Integer
}

TEST_F(PropertyModel, StandardTemplateIsReadWithItsRules)
{
    QvProperty* transport = QvProperty::FindStdProperty("DeliveryTransport");
    ASSERT_NE(transport, nullptr);
    EXPECT_STREQ(transport->GetValue(), "JMS"); // DefaultValue becomes the value
    EXPECT_EQ(transport->IsValidRequired(), 1);
    EXPECT_EQ(transport->GetValidValues().GetSize(), 3);
    EXPECT_EQ(transport->GetState(), 0u);

    QvProperty* requests = QvProperty::FindStdProperty("jms.NumConcurrentRequests");
    ASSERT_EQ(requests->GetPossibleValues().GetSize(), 1);
    EXPECT_TRUE(requests->GetPossibleValues()[0].IsRangeValue());
    EXPECT_STREQ(requests->GetPossibleValues()[0].GetMinValue(), "1");
    EXPECT_STREQ(requests->GetPossibleValues()[0].GetMaxValue(), "20");
    EXPECT_TRUE(requests->GetValidValues().IsEmpty()); // never spelt out
    QvProperty* quantity = QvProperty::FindStdProperty("PollQuantity");
    ASSERT_EQ(quantity->GetPossibleValues().GetSize(), 1);
    EXPECT_STREQ(quantity->GetPossibleValues()[0].GetMaxValue(), "500");
    ASSERT_EQ(QvProperty::FindStdProperty("Locale")->GetValidValues().GetSize(), 2);
    EXPECT_STREQ(QvProperty::FindStdProperty("Locale")->GetValidValues()[0], "1-3");

    // Attribute "yes" is true; element "yes" is not.
    QvProperty* admin = QvProperty::FindStdProperty("AdminQueueName");
    EXPECT_EQ(admin->IsValidRequired(), 1);
    EXPECT_EQ(admin->IsEncrypted(), 0);
    EXPECT_EQ(QvProperty::FindStdProperty("jms.Password")->IsEncrypted(), 1);

    QvProperty* queue = QvProperty::FindStdProperty("ListenerQueue");
    ASSERT_EQ(queue->GetFunctionPatterns().GetSize(), 1);
    EXPECT_STREQ(queue->GetFunctionPatterns()[0].GetToDoInfo(), "CONNECTOR_NAME");
    EXPECT_STREQ(queue->GetFunctionPatterns()[0].GetValue(), "\\listenerqueue");

    QvProperty* trace = QvProperty::FindStdProperty("TraceSettings");
    EXPECT_EQ(trace->GetImplementedByInfra(), 1);
    EXPECT_EQ(trace->GetImplementedByAgent(), 0);
    ASSERT_EQ(trace->GetChildren().GetCount(), 2);
    EXPECT_EQ(trace->GetChildren().GetHead()->GetParent(), trace);
    EXPECT_STREQ(trace->GetChildren().GetHead()->GetDescription(), "How much is traced");

    // Dependants: conditions and their controller.
    ASSERT_EQ(transport->GetDependants().GetCount(), 5);
    QvProperty* requestsDependant = transport->GetDependants().GetAt(transport->GetDependants().FindIndex(1));
    EXPECT_STREQ(requestsDependant->GetName(), "jms.NumConcurrentRequests");
    EXPECT_EQ(requestsDependant->HasConditions(), 1);
    EXPECT_EQ(requestsDependant->IsChildOf("DeliveryTransport"), transport);
    ASSERT_EQ(requestsDependant->GetConditions().GetCount(), 1);
    const QvProperty::QvDependency* condition = requestsDependant->GetConditions().GetHead();
    EXPECT_EQ(condition->m_operator, QV_OP_EQ);
    EXPECT_STREQ(condition->m_strConditionValue, "jms");
    EXPECT_STREQ(condition->m_strValue, "10");
    EXPECT_EQ(transport->GetDependants().GetTail()->GetConditions().GetHead()->m_nReadOnly, 1);
}

TEST_F(PropertyModel, ApplicationTemplateIsReadAndLinked)
{
    OwnedList app;
    ASSERT_TRUE(QvProperty::LoadAppTemplateFile(Fixture("app_template.xml").c_str(), app.list));
    ASSERT_EQ(app.list.GetCount(), 9);
    QvProperty* hosts = QvProperty::FindPropertyInList(app.list, "Hosts");
    EXPECT_EQ(hosts->GetMaxMultipleValues(), 3);
    ASSERT_EQ(hosts->GetDefaultValues().GetSize(), 2);
    EXPECT_STREQ(hosts->GetValue(), ""); // default values do not set the value
    QvProperty* interval = QvProperty::FindPropertyInList(app.list, "PollInterval");
    EXPECT_EQ(interval->GetMaxStringLength(), -1); // MaxStringLen 80 on an Integer
    ASSERT_EQ(interval->GetPossibleValues().GetSize(), 1);
    EXPECT_STREQ(interval->GetPossibleValues()[0].GetMaxValue(), "3600");
    QvProperty* mode = QvProperty::FindPropertyInList(app.list, "Mode");
    EXPECT_EQ(mode->IsDeprecated(), 1);
    EXPECT_EQ(mode->IsOverridden(), 1);
    EXPECT_EQ(QvProperty::FindPropertyInList(app.list, "UseSSL")->GetCustomerFlag(), QvProperty::CF_YES_NO);

    // The nested dependant is controlled by the dependant it stands in, and
    // its condition reaches the template property's child of that position.
    QvProperty* ssl = QvProperty::FindPropertyInList(app.list, "UseSSL");
    QvProperty* keystoreDependant = ssl->GetDependants().GetHead();
    QvProperty* pathDependant = keystoreDependant->GetChildren().GetHead();
    EXPECT_EQ(pathDependant->IsChildOf("KeystorePath"), nullptr);
    EXPECT_EQ(pathDependant->IsChildOf("SSLKeystore"), keystoreDependant);
    QvProperty* keystorePath = QvProperty::FindPropertyInList(app.list, "SSLKeystore")->GetChildren().GetHead();
    ASSERT_EQ(keystorePath->GetConditions().GetCount(), 1);
    EXPECT_EQ(keystorePath->GetConditions().GetHead(), pathDependant->GetConditions().GetHead());
}

TEST_F(PropertyModel, EachConditionListsItsController)
{
    for (const bool application : {false, true}) {
        SCOPED_TRACE(application ? "application" : "standard");
        OwnedList list;
        const CString path = Fixture("conditions_template.xml").c_str();
        ASSERT_TRUE(application ? QvProperty::LoadAppTemplateFile(path, list.list)
                                : QvProperty::LoadTemplateFile(path, list.list));
        QvProperty* mode = QvProperty::FindPropertyInList(list.list, "Mode");
        ASSERT_NE(mode, nullptr);
        ASSERT_EQ(mode->GetDependants().GetCount(), 2);

        // The controller once for each of the three conditions, wherever
        // the nested dependant stands among them.
        QvProperty* target = mode->GetDependants().GetHead();
        ASSERT_EQ(target->GetConditions().GetCount(), 3);
        ASSERT_EQ(target->GetControllingProperties().GetCount(), 3);
        for (POSITION pos = target->GetControllingProperties().GetHeadPosition(); pos != nullptr;)
            EXPECT_EQ(target->GetControllingProperties().GetNext(pos), mode);
        EXPECT_EQ(target->IsChildOf("Mode"), mode);

        QvProperty* detail = target->GetChildren().GetHead();
        ASSERT_EQ(detail->GetConditions().GetCount(), 2);
        ASSERT_EQ(detail->GetControllingProperties().GetCount(), 2);
        for (POSITION pos = detail->GetControllingProperties().GetHeadPosition(); pos != nullptr;)
            EXPECT_EQ(detail->GetControllingProperties().GetNext(pos), target);

        // Without conditions there is no controller.
        QvProperty* unconditional = mode->GetDependants().GetTail();
        EXPECT_EQ(unconditional->HasConditions(), 0);
        EXPECT_TRUE(unconditional->GetControllingProperties().IsEmpty());
        EXPECT_EQ(unconditional->IsChildOf("Mode"), nullptr);
    }
}

TEST_F(PropertyModel, WrittenTemplatesReadBackToTheSameBytes)
{
    const std::string dir = MakeTempDir();
    const std::string first = dir + "/first.xml";
    const std::string second = dir + "/second.xml";
    {
        OwnedList app;
        ASSERT_TRUE(QvProperty::LoadAppTemplateFile(Fixture("app_template.xml").c_str(), app.list));
        QvProperty writer("writer", "", QV_TYPE_STRING, nullptr);
        ASSERT_TRUE(writer.SaveTemplate(first.c_str(), app.list));
        // A second save through the same object rebuilds the document.
        ASSERT_TRUE(writer.SaveTemplate(first.c_str(), app.list));
    }
    {
        OwnedList again;
        ASSERT_TRUE(QvProperty::LoadAppTemplateFile(first.c_str(), again.list));
        QvProperty writer("writer", "", QV_TYPE_STRING, nullptr);
        ASSERT_TRUE(writer.SaveTemplate(second.c_str(), again.list));
    }
    const std::string text = ReadFile(first);
    EXPECT_EQ(text, ReadFile(second));

    EXPECT_EQ(text.find("<?xml"), 0u);
    EXPECT_EQ(text.find("DOCTYPE"), std::string::npos);
    EXPECT_NE(text.find("<Properties>"), std::string::npos);
    // (The printer puts attributes in name order.)
    EXPECT_NE(text.find("<Property isRequired=\"true\" name=\"ApplicationUserName\" updateMethod=\"agent restart\">"
                        "<Desc>User of the application</Desc><isEncrypted>false</isEncrypted>"
                        "<IsDeprecated>false</IsDeprecated><IsOverridden>false</IsOverridden>"
                        "<CustomerFlag>true/false</CustomerFlag><ValidType>String</ValidType>"
                        "<MaxStringLen>20</MaxStringLen><MaxValueNumbers>1</MaxValueNumbers>"
                        "<DefaultValues><Value>admin</Value></DefaultValues></Property>"),
              std::string::npos);
    // MaxStringLen only for String properties, ValidValues only when there are some.
    EXPECT_EQ(Count(text, "<MaxStringLen>"), 5); // user name, keystore, its path, mode, hosts
    EXPECT_EQ(Count(text, "<ValidValues>"), 3);
    // A condition without a value has neither "value" nor "isReadOnly".
    EXPECT_NE(text.find("<Condition conditionValue=\"true\" operator=\"EQ\"/>"), std::string::npos);
    EXPECT_NE(text.find("<Dependant name=\"KeystorePath\"><Condition conditionValue=\"\" isReadOnly=\"false\" "
                        "operator=\"NE\" value=\"/etc/keys\"/></Dependant>"),
              std::string::npos);
    EXPECT_NE(text.find("<RangeValue MaxValue=\"3600\" MinValue=\"1\" Value=\"\"/>"), std::string::npos);
    // Signed numbers and units are written as read.
    EXPECT_NE(text.find("<Value>-5</Value>"), std::string::npos);
    EXPECT_NE(text.find("<Value>+7</Value>"), std::string::npos);
    EXPECT_NE(text.find("<Value>512M</Value>"), std::string::npos);
}

TEST_F(PropertyModel, EmptyListWritesNoTemplate)
{
    const std::string path = MakeTempDir() + "/none.xml";
    QvPropertyList empty;
    QvProperty writer("writer", "", QV_TYPE_STRING, nullptr);
    EXPECT_FALSE(writer.SaveTemplate(path.c_str(), empty));
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(PropertyModel, BrokenTemplatesFailWithAMessage)
{
    struct Case {
        const char* file;
        bool message; // the parser explains itself
    };
    const Case cases[] = {
        {"malformed/unclosed.xml", true},
        {"malformed/mismatched.xml", true},
        {"malformed/outside_entity.xml", true},
        {"malformed/not_xml.xml", true},
        {"malformed/empty.xml", true},
        {"malformed/two_roots.xml", true},
        {"malformed/duplicate_attribute.xml", true},
        {"malformed/undeclared_entity.xml", true},
        {"no_such_template.xml", false}, // a missing file: nothing to say
    };
    for (const Case& c : cases) {
        for (const bool application : {false, true}) {
            CMessageBoxScript boxes;
            OwnedList list;
            list.list.AddTail(Plain("Existing"));
            const CString path = Fixture(c.file).c_str();
            const bool read = application ? QvProperty::LoadAppTemplateFile(path, list.list)
                                          : QvProperty::LoadTemplateFile(path, list.list);
            EXPECT_FALSE(read) << c.file;
            EXPECT_EQ(list.list.GetCount(), 1) << c.file;
            EXPECT_EQ(boxes.GetCount() > 0, c.message) << c.file;
        }
    }

    // A document type outside the file is never opened: the template reads
    // without it.
    OwnedList list;
    EXPECT_TRUE(QvProperty::LoadTemplateFile(Fixture("outside_dtd.xml").c_str(), list.list));
    EXPECT_EQ(list.list.GetCount(), 1);
}

TEST_F(PropertyModel, StandardTemplateFollowsTheUsersLanguage)
{
    struct Case {
        const char* locale;
        const char* file;
        bool translated;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "/bin/Data/Std/StdConnProps_DEU_DEU.xml", true},
        {"en_US.UTF-8", "/bin/Data/Std/StdConnProps.xml", false},
        {"fr_FR.UTF-8", "/bin/Data/Std/StdConnProps_FRA_FRA.xml", true},
        {"de_CH.UTF-8", "/bin/Data/Std/StdConnProps.xml", false},
    };
    for (const Case& c : cases) {
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(QvProperty::IsI18nSupport(), c.translated) << c.locale;
        EXPECT_STREQ(QvProperty::StandardTemplatePath(), HomeDirectory() + c.file) << c.locale;
    }
    unsetenv("LC_ALL");
}
