// The XML parser is started once for the whole test program.
#include "testenv_p.h"

#include <utils/ztdomdocbase.h>

#include <gtest/gtest.h>

namespace {

class CXmlEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(InitXML()); }
    void TearDown() override { TermXML(); }
};

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new CXmlEnvironment);

} // namespace

namespace flowwrighttest {

std::string FixturePath(const char* pszName)
{
    return std::string(FLOWWRIGHT_FIXTURES) + "/" + pszName;
}

} // namespace flowwrighttest
