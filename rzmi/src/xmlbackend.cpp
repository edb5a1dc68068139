// The element tree, its reading through the suite's parser policy (SAX2
// events of xerces-c, ZTXmlEventReader) and its printing.
#include "xmlbackend.h"

#include <utils/ztxmlparser.h>
#include <win/utf.h>

#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/ContentHandler.hpp>
#include <xercesc/sax2/LexicalHandler.hpp>

#include <algorithm>
#include <mutex>

namespace rzmi_xml {

namespace x = XERCES_CPP_NAMESPACE;

// ---- Tree ----

const std::string* XmlNode::FindAttribute(std::string_view attributeName) const
{
    for (const XmlAttribute& a : attributes)
        if (a.name == attributeName)
            return &a.value;
    return nullptr;
}

void XmlNode::SetAttribute(std::string_view attributeName, std::string_view attributeValue)
{
    for (XmlAttribute& a : attributes) {
        if (a.name == attributeName) {
            a.value = attributeValue;
            return;
        }
    }
    attributes.push_back(XmlAttribute{std::string(attributeName), std::string(attributeValue)});
}

void XmlNode::Append(XmlNode* child)
{
    child->parent = this;
    child->prev = last;
    child->next = nullptr;
    if (last)
        last->next = child;
    else
        first = child;
    last = child;
}

void XmlNode::Remove(XmlNode* child)
{
    if (child->parent != this)
        return;
    (child->prev ? child->prev->next : first) = child->next;
    (child->next ? child->next->prev : last) = child->prev;
    child->parent = child->prev = child->next = nullptr;
}

void XmlNode::RemoveChildren()
{
    for (XmlNode* n = first; n;) {
        XmlNode* following = n->next;
        n->parent = n->prev = n->next = nullptr;
        n = following;
    }
    first = last = nullptr;
}

XmlNode* XmlDocument::NewNode(NodeKind kind)
{
    if (m_nUsedInLast == m_nLastSize) {
        // Blocks double up to a bound: a small message takes one or two
        // allocations, a large document no more than one per 256 nodes.
        m_nLastSize = m_nLastSize == 0 ? 4 : std::min<size_t>(m_nLastSize * 2, 256);
        m_blocks.push_back(std::make_unique<XmlNode[]>(m_nLastSize));
        m_nUsedInLast = 0;
    }
    XmlNode* node = &m_blocks.back()[m_nUsedInLast++];
    node->kind = kind;
    node->owner = this;
    return node;
}

XmlNode* XmlDocument::NewElement(std::string_view tag)
{
    XmlNode* node = NewNode(NodeKind::Element);
    node->name = tag;
    return node;
}

XmlNode* XmlDocument::Import(const XmlNode& from)
{
    auto copyOne = [this](const XmlNode& n) {
        XmlNode* c = NewNode(n.kind);
        c->name = n.name;
        c->value = n.value;
        c->attributes = n.attributes;
        return c;
    };
    // Iterative, so that a deep tree cannot exhaust the stack.
    XmlNode* top = copyOne(from);
    const XmlNode* source = &from;
    XmlNode* target = top;
    for (;;) {
        if (source->first) {
            source = source->first;
            XmlNode* c = copyOne(*source);
            target->Append(c);
            target = c;
            continue;
        }
        while (source != &from && !source->next) {
            source = source->parent;
            target = target->parent;
        }
        if (source == &from)
            return top;
        source = source->next;
        XmlNode* c = copyOne(*source);
        target->parent->Append(c);
        target = c;
    }
}

DocHandle NewDocument(std::string_view rootTag)
{
    auto doc = std::make_shared<XmlDocument>();
    doc->m_pRoot = doc->NewElement(StoredText(rootTag));
    return doc;
}

std::string StoredText(std::string_view utf8)
{
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(utf8);
    // Through UTF-16 and back, as the parser's own text went: well-formed
    // text comes back unchanged, each ill-formed sequence as U+FFFD.
    std::u16string wide;
    utf::Utf8ToUtf16(utf8, wide);
    std::string out;
    out.reserve(utf8.size());
    utf::Utf16ToUtf8(wide, out);
    return out;
}

// ---- Printing ----

namespace {

void PutEscaped(std::string& out, const std::string& text, bool bAttribute)
{
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* escape = nullptr;
        switch (text[i]) {
        case '&': escape = "&amp;"; break;
        case '<': escape = "&lt;"; break;
        case '>': escape = bAttribute ? nullptr : "&gt;"; break;
        case '"': escape = bAttribute ? "&quot;" : nullptr; break;
        // Line ends and tabs in attribute values would be normalised to
        // blanks when read back: they stay character references.
        case '\n': escape = bAttribute ? "&#xA;" : nullptr; break;
        case '\r': escape = bAttribute ? "&#xD;" : nullptr; break;
        case '\t': escape = bAttribute ? "&#x9;" : nullptr; break;
        default: break;
        }
        if (!escape)
            continue;
        out.append(text, run, i - run);
        out.append(escape);
        run = i + 1;
    }
    out.append(text, run, std::string::npos);
}

bool IsAscii(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Names in the order of their UTF-16 code units, as the DOM writer sorts
// them (byte order of UTF-8 differs from it only past U+FFFF).
bool NameBefore(const std::string& a, const std::string& b)
{
    if (IsAscii(a) && IsAscii(b))
        return a < b;
    std::u16string wa, wb;
    utf::Utf8ToUtf16(a, wa);
    utf::Utf8ToUtf16(b, wb);
    return wa < wb;
}

// Writes a node's start; true when its children and end follow.
bool PrintOpen(const XmlNode& node, std::string& out)
{
    switch (node.kind) {
    case NodeKind::Element: {
        out += '<';
        out += node.name;
        if (!node.attributes.empty()) {
            const XmlAttribute* inOrder[16];
            std::vector<const XmlAttribute*> many;
            const XmlAttribute** begin = inOrder;
            const size_t n = node.attributes.size();
            if (n > std::size(inOrder)) {
                many.resize(n);
                begin = many.data();
            }
            for (size_t i = 0; i < n; ++i)
                begin[i] = &node.attributes[i];
            std::sort(begin, begin + n,
                      [](const XmlAttribute* a, const XmlAttribute* b) { return NameBefore(a->name, b->name); });
            for (size_t i = 0; i < n; ++i) {
                out += ' ';
                out += begin[i]->name;
                out += "=\"";
                PutEscaped(out, begin[i]->value, true);
                out += '"';
            }
        }
        if (!node.first) {
            out += "/>";
            return false;
        }
        out += '>';
        return true;
    }
    case NodeKind::Text: PutEscaped(out, node.value, false); break;
    case NodeKind::CData:
        out += "<![CDATA[";
        out += node.value;
        out += "]]>";
        break;
    case NodeKind::Comment:
        out += "<!--";
        out += node.value;
        out += "-->";
        break;
    case NodeKind::Instruction:
        out += "<?";
        out += node.name;
        if (!node.value.empty()) {
            out += ' ';
            out += node.value;
        }
        out += "?>";
        break;
    }
    return false;
}

void PrintClose(const XmlNode& node, std::string& out)
{
    out += "</";
    out += node.name;
    out += '>';
}

} // namespace

void Print(const XmlNode& root, std::string& out)
{
    // Iterative, so that a deeply nested document cannot exhaust the stack.
    const XmlNode* node = &root;
    for (;;) {
        if (PrintOpen(*node, out)) {
            node = node->first;
            continue;
        }
        for (;;) {
            if (node == &root)
                return;
            if (node->next) {
                node = node->next;
                break;
            }
            node = node->parent;
            PrintClose(*node, out);
        }
    }
}

// ---- Reading ----

namespace {

void AppendUtf8(std::string& out, const XMLCh* text, size_t length)
{
    bool ascii = true;
    for (size_t i = 0; i < length && ascii; ++i)
        ascii = text[i] < 0x80;
    if (ascii) {
        const size_t at = out.size();
        out.resize(at + length);
        for (size_t i = 0; i < length; ++i)
            out[at + i] = static_cast<char>(text[i]);
        return;
    }
    utf::Utf16ToUtf8(std::u16string_view(text, length), out);
}

size_t Length(const XMLCh* text)
{
    size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

// Builds a document from the reader's events as the DOM parser builds its
// tree: text beside text joins one node; each CDATA section, comment and
// processing instruction inside the root element is a node of its own;
// what lies outside the root element is dropped.
class CTreeBuilder : public x::ContentHandler, public x::LexicalHandler {
public:
    explicit CTreeBuilder(XmlDocument& doc) : m_doc(doc) {}

    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname,
                      const x::Attributes& attrs) override
    {
        XmlNode* e = m_doc.NewNode(NodeKind::Element);
        AppendUtf8(e->name, qname, Length(qname));
        const XMLSize_t n = attrs.getLength();
        e->attributes.resize(n);
        for (XMLSize_t i = 0; i < n; ++i) {
            const XMLCh* name = attrs.getQName(i);
            const XMLCh* value = attrs.getValue(i);
            AppendUtf8(e->attributes[i].name, name, Length(name));
            AppendUtf8(e->attributes[i].value, value, Length(value));
        }
        if (m_pCurrent)
            m_pCurrent->Append(e);
        else if (!m_doc.m_pRoot)
            m_doc.m_pRoot = e;
        m_pCurrent = e;
    }
    void endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) override
    {
        if (m_pCurrent)
            m_pCurrent = m_pCurrent->parent;
    }
    void characters(const XMLCh* const chars, const XMLSize_t length) override
    {
        if (!m_pCurrent)
            return;
        if (m_bInCData) {
            XmlNode* c = m_doc.NewNode(NodeKind::CData);
            AppendUtf8(c->value, chars, length);
            m_pCurrent->Append(c);
            return;
        }
        XmlNode* text = m_pCurrent->last;
        if (!text || text->kind != NodeKind::Text) {
            text = m_doc.NewNode(NodeKind::Text);
            m_pCurrent->Append(text);
        }
        AppendUtf8(text->value, chars, length);
    }
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override { characters(chars, length); }
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override
    {
        if (!m_pCurrent)
            return;
        XmlNode* pi = m_doc.NewNode(NodeKind::Instruction);
        AppendUtf8(pi->name, target, Length(target));
        AppendUtf8(pi->value, data, Length(data));
        m_pCurrent->Append(pi);
    }
    void comment(const XMLCh* const chars, const XMLSize_t length) override
    {
        if (!m_pCurrent)
            return;
        XmlNode* c = m_doc.NewNode(NodeKind::Comment);
        AppendUtf8(c->value, chars, length);
        m_pCurrent->Append(c);
    }
    void startCDATA() override { m_bInCData = true; }
    void endCDATA() override { m_bInCData = false; }

    void endDocument() override {}
    void setDocumentLocator(const x::Locator* const) override {}
    void startDocument() override {}
    void startPrefixMapping(const XMLCh* const, const XMLCh* const) override {}
    void endPrefixMapping(const XMLCh* const) override {}
    void skippedEntity(const XMLCh* const) override {}
    void startDTD(const XMLCh* const, const XMLCh* const, const XMLCh* const) override {}
    void endDTD() override {}
    void startEntity(const XMLCh* const) override {}
    void endEntity(const XMLCh* const) override {}

private:
    XmlDocument& m_doc;
    XmlNode* m_pCurrent = nullptr;
    bool m_bInCData = false;
};

// Readers for network input: namespaces, never validated, nothing outside
// the text read. Making one costs more than a small message's read, so
// readers are kept in a pool and reused, one user at a time. A message
// without a document type declaration (every message peers send) goes to
// the lighter well-formedness scanner; one with a declaration to the full
// scanner, which refuses what it asks for as every reader of the suite does.
std::unique_ptr<ZTXmlEventReader> MakeReader(bool bWellFormedOnly)
{
    ZTXmlParser::Settings settings;
    settings.bValidate = false;
    settings.bNamespaces = true;
    settings.bWellFormedOnly = bWellFormedOnly;
    return std::make_unique<ZTXmlEventReader>(settings);
}

class ReaderPool {
public:
    explicit ReaderPool(bool bWellFormedOnly) : m_bWellFormedOnly(bWellFormedOnly) {}
    std::unique_ptr<ZTXmlEventReader> Take()
    {
        {
            std::lock_guard guard(m_lock);
            if (!m_free.empty()) {
                auto p = std::move(m_free.back());
                m_free.pop_back();
                return p;
            }
        }
        return MakeReader(m_bWellFormedOnly);
    }
    void Give(std::unique_ptr<ZTXmlEventReader> p)
    {
        std::lock_guard guard(m_lock);
        if (m_free.size() < kKept)
            m_free.push_back(std::move(p));
    }

private:
    static constexpr size_t kKept = 16;
    const bool m_bWellFormedOnly;
    std::mutex m_lock;
    std::vector<std::unique_ptr<ZTXmlEventReader>> m_free;
};

ReaderPool& Pool(bool bWellFormedOnly)
{
    ZTXmlPlatform::HoldForProcess(); // the platform outlives the pools
    static ReaderPool full(false);
    static ReaderPool light(true);
    return bWellFormedOnly ? light : full;
}

// Whether a text holds a document type declaration anywhere (a comment or
// text quoting one only sends it to the full scanner).
bool HasDocType(std::string_view text)
{
    return text.find("<!DOCTYPE") != std::string_view::npos;
}

} // namespace

// ---- Reading plain messages ----

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Printable ASCII: taken as it is in text and attribute values.
bool IsPlainChar(char c)
{
    return c >= 0x20 && c < 0x7f;
}

// Reads a plain text straight into a document: ASCII, at most the
// declaration messages are sent with, unprefixed names, elements, attributes
// and text with the five predefined entities, nothing before or after the
// root element but blanks. That is every message peers send; the parser's
// set-up and its UTF-16 events cost several times the read itself. Whatever
// lies outside that, and whatever is not well-formed, it leaves to the
// parser (Read is false), so that what it reads is what the parser would
// have read and the rest is read or refused by the parser alone.
class CPlainReader {
public:
    CPlainReader(std::string_view text, XmlDocument& doc) : m_text(text), m_doc(doc) {}

    bool Read()
    {
        static constexpr std::string_view kDeclarations[] = {
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
            "<?xml version=\"1.0\"?>",
        };
        for (std::string_view d : kDeclarations) {
            if (m_text.substr(0, d.size()) == d) {
                m_pos = d.size();
                break;
            }
        }
        SkipBlanks();
        XmlNode* current = nullptr;
        for (;;) {
            // At a start tag.
            XmlNode* e = StartTag();
            if (!e)
                return false;
            if (current)
                current->Append(e);
            else
                m_doc.m_pRoot = e;
            if (m_bEmpty) {
                if (!current)
                    break;
            } else {
                current = e;
            }
            // The content up to the next start tag, or past the root's end.
            while (current) {
                if (!Text(*current))
                    return false;
                if (Peek(1) != '/')
                    break;
                m_pos += 2;
                const size_t start = m_pos;
                if (!SkipName() || m_text.substr(start, m_pos - start) != current->name)
                    return false;
                SkipBlanks();
                if (Peek(0) != '>')
                    return false;
                ++m_pos;
                current = current->parent;
            }
            if (!current)
                break;
        }
        SkipBlanks();
        return m_pos == m_text.size();
    }

private:
    char Peek(size_t ahead) const { return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0'; }

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
    }

    // Past a name; false for none, or for a prefixed one or one starting
    // with "xml" (namespace declarations and reserved names).
    bool SkipName()
    {
        const size_t start = m_pos;
        if (!IsNameStart(Peek(0)))
            return false;
        while (IsNameChar(Peek(0)))
            ++m_pos;
        return Peek(0) != ':' && m_text.substr(start, 3) != "xml";
    }

    // At '&': one of the predefined entities, appended as its character.
    bool Reference(std::string& out)
    {
        static constexpr struct {
            std::string_view name;
            char c;
        } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& entity : kEntities) {
            if (m_text.substr(m_pos, entity.name.size()) == entity.name) {
                out += entity.c;
                m_pos += entity.name.size();
                return true;
            }
        }
        return false;
    }

    // At '<': a start tag read into a new element, m_bEmpty saying whether
    // it ended it; null when it is not one.
    XmlNode* StartTag()
    {
        if (Peek(0) != '<')
            return nullptr;
        ++m_pos;
        const size_t start = m_pos;
        if (!SkipName())
            return nullptr;
        XmlNode* e = m_doc.NewNode(NodeKind::Element);
        e->name.assign(m_text.substr(start, m_pos - start));
        for (;;) {
            const size_t before = m_pos;
            SkipBlanks();
            if (Peek(0) == '>' || (Peek(0) == '/' && Peek(1) == '>')) {
                m_bEmpty = Peek(0) == '/';
                m_pos += m_bEmpty ? 2 : 1;
                return e;
            }
            // Attributes stand apart. Many go to the parser, which finds a
            // repeated one without comparing each with every other.
            if (m_pos == before || e->attributes.size() == kMaxAttributes)
                return nullptr;
            const size_t nameStart = m_pos;
            if (!SkipName())
                return nullptr;
            const std::string_view name = m_text.substr(nameStart, m_pos - nameStart);
            if (e->FindAttribute(name))
                return nullptr;
            SkipBlanks();
            if (Peek(0) != '=')
                return nullptr;
            ++m_pos;
            SkipBlanks();
            const char quote = Peek(0);
            if (quote != '"' && quote != '\'')
                return nullptr;
            ++m_pos;
            e->attributes.push_back(XmlAttribute{std::string(name), std::string()});
            std::string& value = e->attributes.back().value;
            for (;;) {
                const char c = Peek(0);
                if (c == quote) {
                    ++m_pos;
                    break;
                }
                if (c == '&') {
                    if (!Reference(value))
                        return nullptr;
                    continue;
                }
                // Tabs and line feeds are normalised to blanks.
                if (c == '\t' || c == '\n')
                    value += ' ';
                else if (IsPlainChar(c) && c != '<')
                    value += c;
                else
                    return nullptr;
                ++m_pos;
            }
        }
    }

    // Text into the element up to the next tag: true at a tag's '<'.
    bool Text(XmlNode& parent)
    {
        for (;;) {
            const size_t start = m_pos;
            while (m_pos < m_text.size()) {
                const char c = m_text[m_pos];
                if (c == '<' || c == '&')
                    break;
                if (!IsPlainChar(c) && c != '\t' && c != '\n')
                    return false;
                // "]]>" may not stand in text.
                if (c == '>' && m_pos - start >= 2 && m_text[m_pos - 1] == ']' && m_text[m_pos - 2] == ']')
                    return false;
                ++m_pos;
            }
            if (m_pos == m_text.size())
                return false;
            if (m_pos > start || m_text[m_pos] == '&') {
                XmlNode* text = parent.last;
                if (!text || text->kind != NodeKind::Text) {
                    text = m_doc.NewNode(NodeKind::Text);
                    parent.Append(text);
                }
                text->value.append(m_text.substr(start, m_pos - start));
                if (m_text[m_pos] == '&') {
                    if (!Reference(text->value))
                        return false;
                    continue;
                }
            }
            // A start or end tag; comments, CDATA and instructions go to the parser.
            return Peek(1) == '/' || IsNameStart(Peek(1));
        }
    }

    static constexpr size_t kMaxAttributes = 32;

    std::string_view m_text;
    XmlDocument& m_doc;
    size_t m_pos = 0;
    bool m_bEmpty = false;
};

} // namespace

DocHandle ParseDocument(const char* text, size_t length)
{
    const std::string_view view(text, length);
    {
        auto doc = std::make_shared<XmlDocument>();
        if (CPlainReader(view, *doc).Read())
            return doc;
    }
    ReaderPool& pool = Pool(!HasDocType(view));
    std::unique_ptr<ZTXmlEventReader> reader = pool.Take();
    auto doc = std::make_shared<XmlDocument>();
    CTreeBuilder builder(*doc);
    // A reader that failed is not reused.
    if (!reader->ReadBuffer(view, "XMIElement", builder, &builder) || !doc->m_pRoot)
        return nullptr;
    pool.Give(std::move(reader));
    return doc;
}

} // namespace rzmi_xml
