// The XML parser is started once for the whole test program.
#include "testenv_p.h"

#include <utils/ztdomdocbase.h>

#include <gtest/gtest.h>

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

namespace flowwrighttest {

std::string BoxTexts(const CMessageBoxScript& script)
{
    std::string text;
    for (const MessageBoxRequest& box : script.GetBoxes()) {
        if (!text.empty())
            text += "|";
        text += box.text.GetString();
    }
    return text;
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
    std::string pattern = std::string(pszTmp != nullptr ? pszTmp : "/tmp") + "/flowwright-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return std::string(pszTmp != nullptr ? pszTmp : "/tmp");
    return pattern;
}

std::string FixturePath(const char* pszName)
{
    return std::string(FLOWWRIGHT_FIXTURES) + "/" + pszName;
}

} // namespace flowwrighttest
