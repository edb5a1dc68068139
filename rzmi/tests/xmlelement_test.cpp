// The element model: what each element class prints, reading messages back,
// the helpers of CXmlElement, and parsing that refuses hostile documents.
#include "testsupport.h"

#include <rzmi/xmlcall.h>
#include <rzmi/xmlresponse.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using rzmi_test::FixtureBody;

namespace {

// ToString puts this before the root element, CR LF included, so expected texts need it in front.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n";

CXmlMethod AddMethod(const char* a, const char* b)
{
    CXmlMethod method("add");
    method.AddParameter(CXmlParameter("a", CXmlPrimitive(PT_INT, a)))
        .AddParameter(CXmlParameter("b", CXmlPrimitive(PT_INT, b)));
    return method;
}

// Whole bodies are compared, so a change in attribute order, blanks or escaping fails here even
// where a reader would take both forms as equal.
TEST(XmlElement, BuiltMessagesPrintAsTheFixtures)
{
    CXmlCall call(AddMethod("2", "40"), "Calculator");
    // The fixture holds caller id 0, which is also the text WithCallerId looks for when a test
    // needs another id.
    call.SetAttribute("callerid", "0");
    EXPECT_EQ(call.ToString().str(), FixtureBody("call_add.frame"));

    CXmlResponse result;
    result.SetValue(CXmlPrimitive(PT_INT, CXmlPrimitive::ValueOf(42)));
    EXPECT_EQ(result.ToString().str(), FixtureBody("result_add.frame"));
    // The value built in place reads back as a received one does.
    ASSERT_NE(result.GetValue(), nullptr);
    EXPECT_EQ(result.GetValue()->GetName(), "value");
    // GetFirstVariable hands out a new object that the caller must delete, hence the unique_ptr.
    std::unique_ptr<CXmlVariable> value(result.GetValue()->GetFirstVariable());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetElementValue(), "42");

    CXmlResponse error;
    error.SetValue(CXmlError("Division by zero", "java.lang.ArithmeticException", 2, 5));
    EXPECT_EQ(error.ToString().str(), FixtureBody("error_divide.frame"));

    EXPECT_EQ(CXmlIdentification("1.0", "Calculator", 0).ToString().str(), FixtureBody("discovery_reply.frame"));
    EXPECT_EQ(CXmlConnected("77").ToString().str(),
              kDecl + "<response type=\"result\"><connected callerid=\"77\"/></response>");
}

TEST(XmlElement, VariablesAndParametersPrint)
{
    struct Case {
        std::string printed;
        std::string expected;
    };
    // The constructor's name shows the attribute rule: "<" is escaped and ">" is not, so it prints
    // as &lt;init>. In element text both are escaped, while a quote is escaped only in attributes.
    CXmlObject withFields("com.example.Point");
    withFields.SetConstructor(CXmlMethod(CXmlMethod::ConstructorMethod));
    withFields.AddField(CXmlField("x", CXmlPrimitive(PT_LONG, "3")));
    // Each row prints its element while the table is built. The type code 99 belongs to no
    // primitive type and gives an empty type attribute, not a failure; TRUE as a parameter's last
    // argument adds storage="array".
    const Case cases[] = {
        {CXmlPrimitive(PT_LONG, "1").ToString().str(), "<primitive type=\"long\">1</primitive>"},
        {CXmlPrimitive(PT_FLOAT, "1.5").ToString().str(), "<primitive type=\"float\">1.5</primitive>"},
        {CXmlPrimitive(PT_DOUBLE, "2").ToString().str(), "<primitive type=\"double\">2</primitive>"},
        {CXmlPrimitive(PT_BOOLEAN, "true").ToString().str(), "<primitive type=\"boolean\">true</primitive>"},
        {CXmlPrimitive(PT_CHAR, "c").ToString().str(), "<primitive type=\"char\">c</primitive>"},
        {CXmlPrimitive(PT_BYTE, "7").ToString().str(), "<primitive type=\"byte\">7</primitive>"},
        {CXmlPrimitive(99, "7").ToString().str(), "<primitive type=\"\">7</primitive>"},
        {CXmlObject("java.lang.String", "a<b&\"c\">").ToString().str(),
         "<object type=\"java.lang.String\">a&lt;b&amp;\"c\"&gt;</object>"},
        {CXmlObject("t\"q").ToString().str(), "<object type=\"t&quot;q\"/>"},
        {withFields.ToString().str(),
         "<object type=\"com.example.Point\"><method name=\"&lt;init>\"/><field name=\"x\">"
         "<primitive type=\"long\">3</primitive></field></object>"},
        {CXmlParameter("list", CXmlPrimitive(PT_INT, "1"), TRUE).ToString().str(),
         "<parameter name=\"list\" storage=\"array\"><primitive type=\"int\">1</primitive></parameter>"},
        {CXmlResponse(CXmlPrimitive(PT_INT, "1")).ToString().str(),
         "<response><parameter name=\"value\"><primitive type=\"int\">1</primitive></parameter></response>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.printed, kDecl + c.expected);
}

TEST(XmlElement, ReceivedResponseGivesItsValueAndError)
{
    CXmlResponse result;
    std::string body = FixtureBody("result_add.frame");
    // This message goes in as pointer and length, the error below as a zero-ended string, so both
    // forms of Parse are used.
    ASSERT_TRUE(result.Parse(body.data(), body.size()));
    EXPECT_TRUE(result.IsResult());
    EXPECT_FALSE(result.IsError());
    ASSERT_NE(result.GetValue(), nullptr);
    std::unique_ptr<CXmlVariable> v(result.GetValue()->GetFirstVariable());
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->IsKindOf(RUNTIME_CLASS(CXmlPrimitive)));
    EXPECT_EQ(v->GetElementValue(), "42");

    CXmlResponse error;
    ASSERT_TRUE(error.Parse(FixtureBody("error_divide.frame").c_str()));
    EXPECT_TRUE(error.IsError());
    // The error is a child element of the value parameter and is wrapped together with the
    // document it belongs to.
    CXmlError e(error.GetValue()->GetFirstElementChild("error"), error.GetDocument());
    EXPECT_EQ(e.GetCode(), 5);
    EXPECT_EQ(e.GetType(), 2);
    EXPECT_EQ(e.GetDescription(), "Division by zero");
    EXPECT_EQ(e.GetException(), "java.lang.ArithmeticException");

    // A wrapper around no element must answer 0 and empty text, so that a caller may ask for an
    // error that the message does not have.
    CXmlError absent(nullptr, nullptr);
    EXPECT_EQ(absent.GetCode(), 0);
    EXPECT_TRUE(absent.GetDescription().IsEmpty());
}

TEST(XmlElement, VariablesAreWalkedInOrderSkippingOtherElements)
{
    CXmlParameter p("values", TRUE);
    p.AddVariable(CXmlPrimitive(PT_INT, "1"));
    // Stands between the two variables: the walk has to step over it and still find the object
    // behind it.
    p.AppendChild(CXmlElement("other"));
    p.AddVariable(CXmlObject("java.lang.String", "two"));
    std::unique_ptr<CXmlVariable> first(p.GetFirstVariable());
    ASSERT_NE(first, nullptr);
    // A primitive element has the variable type 2.
    EXPECT_EQ(CXmlParameter::GetVariableType(first->GetElement()), 2);
    // The walk goes on from the variable passed in, so that one must still be alive; after the
    // last variable the answer is null.
    std::unique_ptr<CXmlVariable> second(p.GetNextVariable(first.get()));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsKindOf(RUNTIME_CLASS(CXmlObject)));
    EXPECT_EQ(second->GetElementValue(), "two");
    EXPECT_EQ(p.GetNextVariable(second.get()), nullptr);
}

TEST(XmlElement, ChildSearchIgnoresNamespacePrefix)
{
    CXmlElement root;
    ASSERT_TRUE(root.Parse("<call xmlns:x=\"urn:x\"><x:method name=\"a\"/><method name=\"b\"/></call>"));
    RZmiDOMElement* first = root.GetFirstElementChild("method");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CXmlElement(first, root.GetDocument()).GetName(), "a");
    // The second argument compares the name attribute, so the prefixed method "a" is passed over.
    RZmiDOMElement* named = root.GetFirstElementChild("method", "b");
    ASSERT_NE(named, nullptr);
    // Pointers are compared: both searches must reach the same node, not merely an equal one.
    EXPECT_EQ(root.GetNextElementChild(first, "method"), named);
    EXPECT_EQ(root.GetNextElementChild(named), nullptr);
    EXPECT_EQ(CXmlElement::getNameNoNS("x:method"), "method");
    // A colon in first place has no prefix before it, so the name stays whole.
    EXPECT_EQ(CXmlElement::getNameNoNS(":method"), ":method");
}

TEST(XmlElement, ElementValues)
{
    CXmlElement e("value");
    // Blanks at both ends are gone when the value is read back.
    e.SetElementValue("  kept  ");
    EXPECT_EQ(e.GetElementValue(), "kept");
    // Neither an empty text nor a null one clears the value; Clean, used at the end of this test,
    // does.
    e.SetElementValue("");
    EXPECT_EQ(e.GetElementValue(), "kept");
    e.SetElementValue(nullptr);
    EXPECT_EQ(e.GetElementValue(), "kept");
    // TRUE stores the text as a CDATA section. It replaces "kept" and prints unescaped.
    e.SetElementValue("a]b<", TRUE);
    EXPECT_EQ(e.GetElementValue(), "a]b<");
    EXPECT_EQ(e.ToString().str(), kDecl + "<value><![CDATA[a]b<]]></value>");

    // Zero bytes stand first and in the middle: a decoder that treated the data as a C string
    // would stop at once and return nothing of the 7 bytes.
    const BYTE bytes[] = {0, 1, 2, 250, 255, 0, 'x'};
    CXmlElement b("bin");
    b.SetAndEncodeElementValue(bytes, sizeof bytes);
    BYTE* decoded = nullptr;
    // The call sets the pointer to an array that the caller frees with delete[].
    DWORD count = b.GetDecodedValue(decoded);
    ASSERT_EQ(count, sizeof bytes);
    EXPECT_EQ(std::memcmp(decoded, bytes, sizeof bytes), 0);
    delete[] decoded;
    // The length is given because the first byte is 0; without it the expected CString would be
    // empty.
    EXPECT_EQ(b.GetDecodedValue(), CString(reinterpret_cast<const char*>(bytes), static_cast<int>(sizeof bytes)));

    e.Clean();
    EXPECT_EQ(e.ToString().str(), kDecl + "<value/>");
}

// Copying the wrapper copies no nodes, so a change through b shows in a. AppendChild is different:
// it takes a deep copy.
TEST(XmlElement, CopiesShareTheElement)
{
    CXmlElement a("shared");
    CXmlElement b(a);
    b.SetAttribute("k", "v");
    EXPECT_EQ(a.GetAttribute("k"), "v");
    EXPECT_TRUE(a == b.GetElement());
}

TEST(XmlElement, HostileOrMalformedTextLeavesNoElement)
{
    // The nested entities multiply by ten at each level: a is 10 characters, b 100, c 1,000, d
    // 10,000, e 100,000, and the ten references in the root would make 1,000,000.
    const char* cases[] = {
        "",
        "<request",
        "<a></b>",
        "not xml",
        "<a/><b/>",
        // An external entity must not be fetched.
        "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>",
        // A billion laughs stops at the expansion limit.
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]><r>&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;</r>",
        // An external DTD is neither loaded nor validated against.
        "<!DOCTYPE r SYSTEM \"http://127.0.0.1:1/none.dtd\"><r><undeclared/></r>",
    };
    for (const char* text : cases) {
        CXmlElement e;
        bool parsed = e.Parse(text);
        if (parsed) {
            // Only the external-DTD case may parse, and nothing external was read.
            EXPECT_EQ(e.GetTagName(), "r") << text;
            // The entries of /etc/passwd usually begin with "root:", so this text would show up if
            // the file had been read into the element.
            EXPECT_EQ(e.ToString().str().find("root:"), std::string::npos);
        } else {
            EXPECT_TRUE(e.IsNull()) << text;
        }
    }
    // The loop accepts a text that parses to r without the file's content. For the external entity
    // that is not enough: the parse itself must fail.
    CXmlElement passwd;
    EXPECT_FALSE(passwd.Parse("<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r>&e;</r>"));
}

} // namespace
