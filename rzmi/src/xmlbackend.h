// The element tree behind the element classes: a document owning its nodes
// (elements with their tag and attributes, text, CDATA, comments and
// processing instructions, all text in UTF-8), reading a message into one
// through the suite's parser policy, and printing a node as the DOM writer
// of the document base prints it. Internal to the library.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rzmi_xml {

class XmlDocument;

enum class NodeKind : unsigned char { Element, Text, CData, Comment, Instruction };

struct XmlAttribute {
    std::string name;
    std::string value;
};

// One node of a document's tree. Nodes are made and owned by their document;
// a node taken out of the tree stays allocated until the document goes.
struct XmlNode {
    NodeKind kind = NodeKind::Element;
    std::string name;                     // an element's tag as written (prefix included); an instruction's target
    std::string value;                    // the text of text, CDATA and comments; an instruction's data
    std::vector<XmlAttribute> attributes; // in the order they were set or read
    XmlNode* parent = nullptr;
    XmlNode* first = nullptr;
    XmlNode* last = nullptr;
    XmlNode* next = nullptr;
    XmlNode* prev = nullptr;
    XmlDocument* owner = nullptr; // the document that made the node

    bool IsElement() const { return kind == NodeKind::Element; }
    // The value of an attribute; null when absent.
    const std::string* FindAttribute(std::string_view attributeName) const;
    // Replaces the value of an attribute of that name, or adds one at the end.
    void SetAttribute(std::string_view attributeName, std::string_view attributeValue);
    void Append(XmlNode* child);
    void Remove(XmlNode* child);
    void RemoveChildren();
};

// Owns every node made for it, in blocks that grow as the tree does.
class XmlDocument {
public:
    XmlDocument() = default;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // A new node of this document, outside the tree.
    XmlNode* NewNode(NodeKind kind);
    XmlNode* NewElement(std::string_view tag);
    // A deep copy of a node of any document, made in this one, outside the tree.
    XmlNode* Import(const XmlNode& node);

    XmlNode* m_pRoot = nullptr; // the root element; null for none yet

private:
    std::vector<std::unique_ptr<XmlNode[]>> m_blocks;
    size_t m_nUsedInLast = 0;
    size_t m_nLastSize = 0;
};

using DocHandle = std::shared_ptr<XmlDocument>;

// A new document whose root element has the given tag.
DocHandle NewDocument(std::string_view rootTag);

// Reads text as a document: namespaces, no DTD loading, no external
// entities, no validation, a bounded entity expansion. Null when the text is
// not well-formed XML.
DocHandle ParseDocument(const char* text, size_t length);

// Appends a node and what it holds as UTF-8 text: no indentation, attributes
// in the order of their names, an element without children as "<tag/>".
void Print(const XmlNode& node, std::string& out);

// The text as it is stored: well-formed UTF-8 as given, anything else with
// each ill-formed sequence replaced by U+FFFD, as the parser's UTF-16 text
// kept it.
std::string StoredText(std::string_view utf8);

// The XML declaration every message body starts with, ending in CR LF; the
// element tree follows, printed by Print.
inline constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n";

} // namespace rzmi_xml
