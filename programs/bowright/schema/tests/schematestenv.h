// What the schema tests share: settings that run the stand-in translator
// (its jar three times over: any existing file serves as the other two), a
// private temporary folder, and the translator's wishes by the environment.
#pragma once

#include <bowrightschema/ctornixexporttransaction.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace schematest {

inline bowright::TranslatorSettings StandInSettings(int nTimeout = 60)
{
    bowright::TranslatorSettings s = bowright::TranslatorSettings::Load("", SCHEMA_TEST_JARS);
    s.m_strJava = SCHEMA_TEST_JAVA;
    for (CString& jar : s.m_aJars)
        jar = SCHEMA_TEST_JARS "/ztquill.jar";
    s.m_strNamespace = "http://schemas.example.test/bo/";
    s.m_nTimeoutSeconds = nTimeout;
    return s;
}

// Sets an environment variable for its lifetime.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_had = true;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace schematest
