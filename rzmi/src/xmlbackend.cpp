// Parser platform and safe parsing over xerces-c, through the suite's one
// parser policy (ZTXmlParser).
#include "xmlbackend.h"

#include <utils/ztxmlparser.h>
#include <win/utf.h>

#include <mutex>
#include <vector>

namespace rzmi_xml {

void EnsureStarted()
{
    ZTXmlPlatform::HoldForProcess();
}

std::u16string ToX(std::string_view utf8)
{
    std::u16string out;
    utf::Utf8ToUtf16(utf8, out);
    return out;
}

std::string FromX(const XMLCh* text)
{
    std::string out;
    if (text)
        utf::Utf16ToUtf8(text, out);
    return out;
}

DocHandle NewDocument(std::string_view rootTag)
{
    EnsureStarted();
    static const XMLCh core[] = {u'C', u'o', u'r', u'e', 0};
    x::DOMImplementation* impl = x::DOMImplementationRegistry::getDOMImplementation(core);
    std::u16string tag = ToX(rootTag);
    return DocHandle(ZTXmlHoldDocument(impl->createDocument(nullptr, tag.c_str(), nullptr)));
}

namespace {

// Parsers for network input: namespaces, never validated, nothing outside
// the text read. Making one costs more than a small message's parse, so
// parsers are kept in a pool and reused, one user at a time. A message
// without a document type declaration (every message peers send) goes to
// the lighter well-formedness scanner; one with a declaration to the full
// parser, which refuses what it asks for as every reader of the suite does.
std::unique_ptr<ZTXmlParser> MakeParser(bool bWellFormedOnly)
{
    ZTXmlParser::Settings settings;
    settings.bValidate = false;
    settings.bNamespaces = true;
    settings.bWellFormedOnly = bWellFormedOnly;
    return std::make_unique<ZTXmlParser>(settings);
}

class ParserPool {
public:
    explicit ParserPool(bool bWellFormedOnly) : m_bWellFormedOnly(bWellFormedOnly) {}
    std::unique_ptr<ZTXmlParser> Take()
    {
        {
            std::lock_guard guard(m_lock);
            if (!m_free.empty()) {
                auto p = std::move(m_free.back());
                m_free.pop_back();
                return p;
            }
        }
        return MakeParser(m_bWellFormedOnly);
    }
    void Give(std::unique_ptr<ZTXmlParser> p)
    {
        std::lock_guard guard(m_lock);
        if (m_free.size() < kKept)
            m_free.push_back(std::move(p));
    }

private:
    static constexpr size_t kKept = 16;
    const bool m_bWellFormedOnly;
    std::mutex m_lock;
    std::vector<std::unique_ptr<ZTXmlParser>> m_free;
};

ParserPool& Pool(bool bWellFormedOnly)
{
    EnsureStarted(); // the platform outlives the pools
    static ParserPool full(false);
    static ParserPool light(true);
    return bWellFormedOnly ? light : full;
}

// Whether a text holds a document type declaration anywhere (a comment or
// text quoting one only sends it to the full parser).
bool HasDocType(std::string_view text)
{
    return text.find("<!DOCTYPE") != std::string_view::npos;
}

} // namespace

DocHandle ParseDocument(const char* text, size_t length)
{
    const std::string_view view(text, length);
    ParserPool& pool = Pool(!HasDocType(view));
    std::unique_ptr<ZTXmlParser> p = pool.Take();
    ZTXmlDocument doc = p->ParseBuffer(view, "XMIElement");
    // A parser that failed is not reused.
    if (doc)
        pool.Give(std::move(p));
    return DocHandle(std::move(doc));
}

} // namespace rzmi_xml
