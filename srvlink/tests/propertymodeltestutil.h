// Shared by the property model tests: the fixture folder, the suite's home
// folder pointed at the fixture installation (so the standard template is
// the fixture's), temporary folders and file reading.
#pragma once

#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace propertymodeltest {

inline std::string Fixture(const std::string& name)
{
    return std::string(SRVLINK2_TEST_FIXTURES) + "/connector/" + name;
}

// Points the home folder at the fixture installation and reads its standard
// template (once per process, as the library does).
inline void UseFixtureInstallation()
{
    unsetenv("LC_ALL");
    setenv("LANG", "en_US.UTF-8", 1);
    HomeDirectory() = Fixture("home").c_str();
    srvlink2::QvProperty::LoadStandard();
    ASSERT_FALSE(srvlink2::QvProperty::m_stdProperties.IsEmpty());
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline std::string MakeTempDir()
{
    char pattern[] = "/tmp/propmodelXXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir != nullptr ? dir : "/tmp";
}

inline int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size()))
        ++n;
    return n;
}

} // namespace propertymodeltest
