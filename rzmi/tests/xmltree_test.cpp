// The element tree: its printed form (also the file form of documents saved
// through ToString) byte for byte, reading a text as the suite's DOM reader
// reads it, and copies that never share nodes with their source.
#include <rzmi/xmlelement.h>

#include <utils/ztdomdocbase.h>
#include <utils/ztxmlparser.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n";

// What the suite's DOM reader and writer make of a text: the root element
// printed, or "null" when the text does not read.
std::string ThroughDom(const std::string& text)
{
    // Namespaces are on, which is what makes an unbound prefix such as <p:r/> unreadable here.
    // Only a text with a DOCTYPE is read with bWellFormedOnly off; in the table below that is the
    // internal entity case.
    ZTXmlParser::Settings settings;
    settings.bNamespaces = true;
    settings.bWellFormedOnly = text.find("<!DOCTYPE") == std::string::npos;
    ZTXmlParser parser(settings);
    ZTXmlDocument doc = parser.ParseBuffer(text, "test");
    if (!doc)
        return "null";
    int n = 0;
    // The printed buffer is released with free, not delete, and its length comes back in n.
    // PrintDOMTree gets the root element alone, so the declaration is put in front to match
    // ToString.
    std::unique_ptr<char, decltype(&std::free)> printed(PrintDOMTree(*doc->getDocumentElement(), n), &std::free);
    return kDeclaration + std::string(printed.get(), static_cast<size_t>(n));
}

// Counterpart of ThroughDom for CXmlElement: the same text gives the same kind of answer, so one
// expected string serves both. A failed parse must also leave the element empty, and an empty
// element prints the declaration alone.
std::string ThroughTree(const std::string& text)
{
    CXmlElement e(nullptr, nullptr);
    if (!e.Parse(text.data(), text.size())) {
        EXPECT_TRUE(e.IsNull()) << text;
        EXPECT_EQ(e.ToString().str(), kDeclaration) << text;
        return "null";
    }
    return e.ToString().str();
}

TEST(XmlTree, PrintsTheSavedFormByteForByte)
{
    CXmlElement root("zt:relationship");
    // Set out of order: printed in the order of their names.
    root.SetAttribute("xmlns:zt", "urn:example:zt");
    // In an attribute, tab, CR and LF are printed as character references. Written raw, a reader
    // would turn them into blanks and the value would change on its way through a file. ">" and
    // "'" stay as they are.
    root.SetAttribute("b", "q\"<&>\t\r\n'");
    root.SetAttribute("a", "first");
    root.SetAttribute("a", "\xc3\xa9"); // replaces, stays one attribute
    CXmlElement header("zt:header");
    CXmlElement name("zt:name");
    // In text "&", "<" and ">" are escaped and quotes are not. The blank, CR and LF at the end are
    // printed too, so nothing is trimmed on the way out.
    name.SetElementValue("Tom & Jerry <\"'> \r\n");
    header.AppendChild(name);
    header.AppendChild(CXmlElement("zt:empty"));
    root.AppendChild(header);
    CXmlElement script("script");
    // The text ends in "]", so three brackets meet before the ">". The section still ends at the
    // last "]]>", and the first bracket remains text.
    script.SetElementValue("a < b && c]", TRUE);
    root.AppendChild(script);
    // Cyrillic attribute, CJK and euro text, a name past U+FFFF beside one
    // below it (UTF-16 order puts the surrogate pair first).
    CXmlElement utf("\xe5\x90\x8d");
    // This name is the single unit U+FF41, the next one U+10400, in UTF-16 the pair D801 DC00.
    // D801 is less than FF41, so "2" prints before "1". Ordering by the UTF-8 bytes would give the
    // reverse, since EF is less than F0. The third name, U+043A, comes before both.
    utf.SetAttribute("\xef\xbd\x81", "1");
    utf.SetAttribute("\xf0\x90\x90\x80", "2");
    utf.SetAttribute("\xd0\xba", "\xd0\xb7\xd0\xbd");
    utf.SetElementValue("\xe6\x97\xa5 \xe2\x82\xac");
    root.AppendChild(utf);
    // An ill-formed byte is kept as U+FFFD, as the parser's UTF-16 text did.
    CXmlElement bad("bad");
    bad.SetElementValue("x\xff y");
    root.AppendChild(bad);

    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
        "<zt:relationship a=\"\xc3\xa9\" b=\"q&quot;&lt;&amp;>&#x9;&#xD;&#xA;'\" "
        "xmlns:zt=\"urn:example:zt\">"
        "<zt:header><zt:name>Tom &amp; Jerry &lt;\"'&gt; \r\n</zt:name><zt:empty/></zt:header>"
        "<script><![CDATA[a < b && c]]]></script>"
        "<\xe5\x90\x8d \xd0\xba=\"\xd0\xb7\xd0\xbd\" \xf0\x90\x90\x80=\"2\" \xef\xbd\x81=\"1\">"
        "\xe6\x97\xa5 \xe2\x82\xac</\xe5\x90\x8d>"
        "<bad>x\xef\xbf\xbd y</bad>"
        "</zt:relationship>";
    EXPECT_EQ(root.ToString().str(), expected);

    // The printed form reads back to itself, but for the CR of the text,
    // which a reader takes as a line end (the writer leaves it unescaped).
    std::string back = expected;
    // Takes the CR out of the three characters blank, CR, LF. The CR in attribute b needs no such
    // change: it was written as &#xD;, and a reference is not treated as a line end.
    back.replace(back.find(" \r\n</zt:name>"), 3, " \n");
    CXmlElement again(nullptr, nullptr);
    ASSERT_TRUE(again.Parse(expected.c_str()));
    EXPECT_EQ(again.ToString().str(), back);
}

// Each text goes through both readers against one expected result, so a failure shows which of
// them departs from the table.
TEST(XmlTree, ReadsAsTheDomReaderReads)
{
    struct Case {
        const char* name;
        std::string text;
        std::string printed; // the root element as printed; "null" when it does not read
    };
    // Raw and referenced characters differ in these rows: in an attribute a raw LF or tab becomes
    // a blank while &#xA; stays a line feed, and in text "a\r\nb\rc&#13;" becomes a, LF, b, LF, c,
    // CR. An empty CDATA section is kept as a node of its own. Beside many accepted texts stands a
    // near neighbour that must be refused, such as "]]&gt;" and "]]>" in text.
    const Case cases[] = {
        {"prolog and epilogue dropped; comments, instructions, CDATA kept",
         "<?xml version=\"1.0\"?>\n<!-- before --><?top x?><r b=\"2\" a=\"1\"><!-- in --><?pi data here?><?bare?>"
         "x&amp;y&#65;&gt;<![CDATA[<c>]]><![CDATA[]]>tail<e></e></r><!-- after -->",
         "<r a=\"1\" b=\"2\"><!-- in --><?pi data here?><?bare?>x&amp;yA&gt;<![CDATA[<c>]]><![CDATA[]]>tail<e/></r>"},
        {"attribute values normalised, references kept as characters",
         "<r a=\"x&#xA;y&#9;z&#xD;\" b=\"l1\nl2\tl3\" c='&quot;&apos;&lt;'/>",
         "<r a=\"x&#xA;y&#x9;z&#xD;\" b=\"l1 l2 l3\" c=\"&quot;'&lt;\"/>"},
        {"line ends in text become LF", "<r>a\r\nb\rc&#13;</r>", "<r>a\nb\nc\r</r>"},
        {"blanks between elements are text", "<r>\n  <a/>\n</r>", "<r>\n  <a/>\n</r>"},
        {"namespace declarations are attributes", "<p:r xmlns:p=\"urn:p\" xmlns=\"urn:d\"><p:c p:a=\"1\"/><d/></p:r>",
         "<p:r xmlns=\"urn:d\" xmlns:p=\"urn:p\"><p:c p:a=\"1\"/><d/></p:r>"},
        {"internal entity and defaulted attribute",
         "<!DOCTYPE r [<!ENTITY who \"world\"><!ATTLIST r v CDATA \"dflt\">]><r>hello &who;!</r>",
         "<r v=\"dflt\">hello world!</r>"},
        {"non-ASCII names and text", "<r \xc3\xbc=\"\xc3\xa9\">\xe6\x97\xa5 &#x20AC; &#x1F600;</r>",
         "<r \xc3\xbc=\"\xc3\xa9\">\xe6\x97\xa5 \xe2\x82\xac \xf0\x9f\x98\x80</r>"},
        {"UTF-16 name order", "<r \xef\xbd\x81=\"1\" \xf0\x90\x90\x80=\"2\"/>",
         "<r \xf0\x90\x90\x80=\"2\" \xef\xbd\x81=\"1\"/>"},
        {"CDATA end in text", "<r>]]&gt;</r>", "<r>]]&gt;</r>"},
        {"unclosed", "<r><a></r>", "null"},
        {"two roots", "<a/><b/>", "null"},
        {"no root", "<!-- only a comment -->", "null"},
        {"empty", "", "null"},
        {"unbound prefix", "<p:r/>", "null"},
        {"repeated attribute", "<r a=\"1\" a=\"2\"/>", "null"},
        {"undeclared entity", "<r>&nope;</r>", "null"},
        {"NUL reference", "<r>&#0;</r>", "null"},
        {"unended CDATA", "<r><![CDATA[x</r>", "null"},
        {"text after the root", "<r/>tail", "null"},
        // Plain texts (every message peers send) and texts just outside them.
        {"a message as sent",
         kDeclaration + "<call callerid=\"12\"><targetobject name=\"C\"><method name=\"add\"><parameter name=\"a\">"
                        "<primitive type=\"int\">2</primitive></parameter></method></targetobject></call>\r\n",
         "<call callerid=\"12\"><targetobject name=\"C\"><method name=\"add\"><parameter name=\"a\">"
         "<primitive type=\"int\">2</primitive></parameter></method></targetobject></call>"},
        {"blanks and quotes inside tags", "<?xml version=\"1.0\"?><r\r\n b = 'x\"y>'\t\ta=\"1\" ></r >",
         "<r a=\"1\" b=\"x&quot;y>\"/>"},
        {"names of letters, digits, dots, dashes and underscores", "<_r.x-1 a.b-2_=\"v\"><Z9/></_r.x-1>",
         "<_r.x-1 a.b-2_=\"v\"><Z9/></_r.x-1>"},
        {"predefined entities in text and attributes",
         "<r a=\"&lt;&gt;&amp;&quot;&apos;\">&lt;&gt;&amp;&quot;&apos;x</r>",
         "<r a=\"&lt;>&amp;&quot;'\">&lt;&gt;&amp;\"'x</r>"},
        {"other declarations", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><r/>", "<r/>"},
        {"a comment before the root", "<!-- c --><r>x</r>", "<r>x</r>"},
        {"attributes not apart", "<r a=\"1\"b=\"2\"/>", "null"},
        {"CDATA end in plain text", "<r>a]]>b</r>", "null"},
        {"end tag of another element", "<r><a></b></r>", "null"},
        {"name starting with a digit", "<1r/>", "null"},
        {"blank before the name", "< r/>", "null"},
        {"less-than in an attribute", "<r a=\"<\"/>", "null"},
        {"control character in text", "<r>a\x01</r>", "null"},
        {"reference without its semicolon", "<r>&amp</r>", "null"},
        {"declaration alone", "<?xml version=\"1.0\"?>", "null"},
        {"declaration after blanks", " <?xml version=\"1.0\"?><r/>", "null"},
        {"text ending inside the root", "<r>text", "null"},
        {"text ending inside a start tag", "<r a=\"1\"", "null"},
        {"an XML version of neither 1.0 nor 1.1", "<?xml version=\"1.8\"?><r/>", "null"},
        {"XML 1.1", "<?xml version=\"1.1\"?><r/>", "<r/>"},
    };
    for (const Case& c : cases) {
        const std::string expected = c.printed == "null" ? c.printed : kDeclaration + c.printed;
        EXPECT_EQ(ThroughTree(c.text), expected) << c.name;
        EXPECT_EQ(ThroughDom(c.text), expected) << c.name;
    }
}

TEST(XmlTree, CopiesAreDeepAndLeaveTheirSource)
{
    CXmlElement source("s");
    CXmlElement child("c");
    child.SetAttribute("k", "1");
    child.SetElementValue("text");
    source.AppendChild(child);

    CXmlElement target("t");
    // The copy is taken at this moment and reaches down to the child's attribute and text. Neither
    // the new value of k nor the cleaning of source below may show in target.
    target.AppendChild(source);
    child.SetAttribute("k", "changed");
    // Clean removes the content but keeps the name, so source prints as <s/>.
    source.Clean();
    EXPECT_EQ(target.ToString().str(), kDeclaration + "<t><s><c k=\"1\">text</c></s></t>");
    EXPECT_EQ(source.ToString().str(), kDeclaration + "<s/>");

    // An element appended to itself takes a copy of what it was.
    target.AppendChild(target);
    // The copy must be complete before it is linked in. The result holds the old t once, with one
    // s inside; copying while linking could run into the new child again and never end.
    EXPECT_EQ(target.ToString().str(),
              kDeclaration + "<t><s><c k=\"1\">text</c></s><t><s><c k=\"1\">text</c></s></t></t>");
}

TEST(XmlTree, DeepDocumentsReadPrintAndCopy)
{
    // A walk that calls itself once per level would need 20,000 nested calls; at 500 bytes a frame
    // that is about 10 MB, more than many default stacks. Reading, printing, copying and the
    // release of both trees at the end of the test all go through this depth.
    constexpr int kDepth = 20000;
    std::string text;
    for (int i = 0; i < kDepth; ++i)
        text += "<a>";
    text += "x";
    for (int i = 0; i < kDepth; ++i)
        text += "</a>";
    CXmlElement deep(nullptr, nullptr);
    ASSERT_TRUE(deep.Parse(text.c_str()));
    EXPECT_EQ(deep.ToString().str(), kDeclaration + text);
    CXmlElement holder("h");
    // Copies the whole chain below h, so the copy is put to the same depth as the reader and the
    // printer.
    holder.AppendChild(deep);
    EXPECT_EQ(holder.ToString().str(), kDeclaration + "<h>" + text + "</h>");
}

} // namespace
