// libFuzzer target: the frame reader and the message parser. The input is
// taken as the bytes a peer sends, handed out in pieces of varying size; a
// complete frame's body is then read the way the client and server read
// messages, and printed again. Every body is also read by the suite's DOM
// reader and printed by its writer: the element tree must read the same
// texts and print the same bytes, and a copy of it must print alike.
#include <utils/ztdomdocbase.h>
#include <utils/ztxmlparser.h>
#include <rzmi/framing.h>
#include <rzmi/xmlcall.h>
#include <rzmi/xmlresponse.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

class BytesSource : public IRZmiByteSource {
public:
    BytesSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    int ReceiveBytes(char* buffer, int length) override
    {
        if (m_pos >= m_size)
            return 0;
        // Vary the piece size with the data so partial receives are exercised.
        size_t piece = 1 + m_data[m_pos] % 64;
        size_t n = std::min({static_cast<size_t>(length), m_size - m_pos, piece * 16});
        std::copy(m_data + m_pos, m_data + m_pos + n, buffer);
        m_pos += n;
        return static_cast<int>(n);
    }
    bool LastFailureWasTimeout() const override { return false; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n";

// What the DOM reader and writer make of a body, or "null".
std::string ThroughDom(const std::string& body)
{
    const bool bDocType = body.find("<!DOCTYPE") != std::string::npos;
    static std::unique_ptr<ZTXmlParser> parsers[2];
    std::unique_ptr<ZTXmlParser>& parser = parsers[bDocType ? 1 : 0];
    if (!parser) {
        ZTXmlParser::Settings settings;
        settings.bNamespaces = true;
        settings.bWellFormedOnly = !bDocType;
        parser = std::make_unique<ZTXmlParser>(settings);
    }
    ZTXmlDocument doc = parser->ParseBuffer(body, "fuzz");
    if (!doc) {
        parser.reset();
        return "null";
    }
    int n = 0;
    char* text = PrintDOMTree(*doc->getDocumentElement(), n);
    std::string printed = kDeclaration + std::string(text, static_cast<size_t>(n));
    std::free(text);
    return printed;
}

void CompareWithDom(const std::string& body)
{
    CXmlElement tree(nullptr, nullptr);
    const std::string printed = tree.Parse(body.data(), body.size()) ? tree.ToString().str() : "null";
    if (printed != ThroughDom(body))
        std::abort();
    if (tree.IsNull())
        return;
    CXmlElement holder("h");
    holder.AppendChild(tree);
    if (holder.ToString().str() != "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n<h>" +
                                       printed.substr(kDeclaration.size()) + "</h>")
        std::abort();
}

void ReadMessage(const std::string& body)
{
    CompareWithDom(body);
    CXmlResponse response;
    response.Parse(body.data(), body.size());
    if (response.IsNull())
        return;
    (void)response.GetTagName();
    (void)response.GetAttribute("type");
    (void)response.GetAttribute("callerid");
    if (response.IsError() && response.GetValue()) {
        CXmlError error(response.GetValue()->GetFirstElementChild("error"), response.GetDocument());
        (void)error.GetCode();
    }
    if (const CXmlParameter* value = response.GetValue()) {
        int guard = 0;
        std::unique_ptr<CXmlVariable> v(value->GetFirstVariable());
        while (v && ++guard < 1000) {
            (void)v->GetElementValue();
            BYTE* bytes = nullptr;
            v->GetDecodedValue(bytes);
            delete[] bytes;
            v.reset(value->GetNextVariable(v.get()));
        }
    }
    CXmlCall call(response.GetElement(), response.GetDocument());
    (void)call.GetTargetName();
    (void)call.GetMethod().GetName();
    CXmlElement first(response.GetFirstElementChild(), response.GetDocument());
    (void)first.GetAttribute("callerid");
    (void)response.ToString();
}

} // namespace

// xerces-c is started once for the whole run: starting and stopping it around
// every input would take most of each run's time.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ZTXmlPlatform::HoldForProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RZmiFrameLimits limits;
    limits.nMaxBody = 1 << 20;
    limits.nRetries = 0;
    limits.nSleepStepMs = 0;
    BytesSource source(data, size);
    std::string body;
    // Up to two messages per input, as on a connection.
    for (int i = 0; i < 2; ++i) {
        if (RZmiReadFrame(source, body, limits) <= 0)
            break;
        ReadMessage(body);
    }
    return 0;
}
