// The XML parser is started once for the whole test program.
#include "xmltestenv.h"

#include <afx/clock.h>

#include <xercesc/dom/DOM.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

class CXmlEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(InitXML()); }
    void TearDown() override { TermXML(); }
};

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new CXmlEnvironment);

} // namespace

namespace xmltest {

CString CTestDoc::GetDTD()
{
    return "\n<!DOCTYPE Root [\n<!ELEMENT Root (Item)*>\n<!ELEMENT Item (#PCDATA)>\n<!ATTLIST Item Name CDATA "
           "#REQUIRED>\n]>\n";
}

bool CTestDoc::Load(const std::string& text)
{
    return SetDOMDocumentFromBuffer(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()),
                                    false);
}

xercesc::DOMElement* CTestDoc::Root()
{
    return m_doc ? m_doc->getDocumentElement() : nullptr;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFile(const std::string& path, const std::string& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

std::string MakeTempDir()
{
    const char* pszTmp = std::getenv("TMPDIR");
    std::string pattern = std::string(pszTmp != nullptr ? pszTmp : "/tmp") + "/xmltest-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return std::string();
    return pattern;
}

std::string BoxTexts(const CMessageBoxScript& script)
{
    std::string texts;
    for (const MessageBoxRequest& box : script.GetBoxes()) {
        if (!texts.empty())
            texts += "|";
        texts += box.text.GetString();
    }
    return texts;
}

std::string GoldenPath(const char* pszName)
{
    return std::string(UTILS_XML_GOLDEN_DIR) + "/" + pszName;
}

std::string Utf8(const XMLCh* p)
{
    return ZTDOMDocBase::DOMToCString(p).GetString();
}

} // namespace xmltest
