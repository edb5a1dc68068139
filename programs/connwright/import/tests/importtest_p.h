// Shared by the import tests: the fixture installation (its standard
// template), the stand-in cipher in place of the console's encryption,
// files written to a temporary folder, and a document described as text
// (a failed comparison shows where).
#pragma once

#include <connwrightimport/clegacyconnectorfile.h>

#include <srvlink2/consolelink.h>
#include <srvlink2/crzconnectorxml.h>
#include <srvlink2/qvproperty.h>
#include <srvlink2/srvlink2.h>

#include <testsupport/standincipher.h>

#include <afx/msgboxscript.h>

#include <gtest/gtest.h>
#include <testsupport/files.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace importtest {

using srvlink2::CRZConnectorXML;
using srvlink2::QvProperty;

inline std::string Fixture(const std::string& name)
{
    return std::string(CONNWRIGHT_IMPORT_FIXTURES) + "/" + name;
}

inline std::string ReadText(const std::string& path)
{
    return testsupport::ReadFile(path);
}

inline void DescribeList(std::ostringstream& out, srvlink2::QvPropertyList& list)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        QvProperty* p = list.GetNext(pos);
        out << "  " << p->GetName().str() << "='" << p->GetValue().str() << "'" << (p->IsEncrypted() ? " enc" : "")
            << "\n";
    }
}

inline void DescribeLog(std::ostringstream& out, const srvlink2::_S_ConnLogTrace& r)
{
    out << (r.toFile ? r.fileName.str() : std::string("-")) << "|" << r.toStdout << r.toFile << "|" << r.maxSize << "|"
        << r.archives << "|" << r.unlimited << "\n";
}

// What the connector configuration file carries, as text.
inline std::string Describe(CRZConnectorXML& doc)
{
    std::ostringstream out;
    out << "connector=" << doc.GetConnectorName().str() << " broker=" << doc.GetBrokerType() << "\nstd:\n";
    DescribeList(out, *doc.GetStandardProperties());
    out << "user:\n";
    DescribeList(out, *doc.GetAppProperties());
    out << "handlers:\n";
    DescribeList(out, *doc.GetDataHandlerProperties());
    out << "hbx:";
    for (POSITION pos = doc.GetSupportedBOs()->GetHeadPosition(); pos != nullptr;) {
        const srvlink2::_S_ConnBO* r = doc.GetSupportedBOs()->GetNext(pos);
        out << " " << r->name.str() << "/" << r->noMapping;
    }
    out << "\nbrakko:";
    for (POSITION pos = doc.GetSupportedBOsBrakko()->GetHeadPosition(); pos != nullptr;) {
        const srvlink2::_S_ConnBO_Brakko* r = doc.GetSupportedBOsBrakko()->GetNext(pos);
        out << " " << r->name.str() << "/" << r->msgId.str();
    }
    out << "\nmaps:";
    std::map<std::string, std::string> maps;
    for (POSITION pos = doc.GetMapps(false)->GetStartPosition(); pos != nullptr;) {
        CString key;
        srvlink2::NameType value;
        doc.GetMapps(false)->GetNextAssoc(pos, key, value);
        maps[key.str()] = value.name.str() + "|" + value.type.str() + "|" + std::to_string(value.number);
    }
    for (const auto& [key, value] : maps)
        out << " " << key << "->" << value;
    out << "\nresource=" << doc.GetResource()->name.str() << ":" << doc.getResValue(0);
    for (int a = 0; a < 2; ++a)
        out << " [" << doc.getResClass(0, a).str() << " " << doc.getMinAllocValue(0, a) << "-"
            << doc.getMaxAllocValue(0, a) << "]";
    out << "\nlogging=";
    DescribeLog(out, *doc.GetLogging());
    out << "tracing=";
    DescribeLog(out, *doc.GetTracing());
    return out.str();
}

class ImportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        unsetenv("LC_ALL");
        setenv("LANG", "en_US.UTF-8", 1);
        HomeDirectory() = Fixture("home").c_str();
        QvProperty::LoadStandard();
        ASSERT_FALSE(QvProperty::m_stdProperties.IsEmpty());
    }

    void SetUp() override
    {
        m_pPrevious = srvlink2::SetConsole(&m_cipher);
        char pattern[] = "/tmp/cwimportXXXXXX";
        const char* dir = mkdtemp(pattern);
        ASSERT_NE(dir, nullptr);
        m_dir = dir;
    }

    void TearDown() override { srvlink2::SetConsole(m_pPrevious); }

    // Writes the text to a file of the temporary folder; its path.
    CString Write(const std::string& name, const std::string& text) const
    {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return CString(path.c_str());
    }

    // An empty document, as the open command hands one over.
    static std::unique_ptr<CRZConnectorXML> NewDoc()
    {
        return std::make_unique<CRZConnectorXML>("", "", srvlink2::HBX_BROKER, 260);
    }

    static std::string StdValue(CRZConnectorXML& doc, const char* pszName)
    {
        QvProperty* p = doc.FindStdProperty(pszName);
        return p != nullptr ? p->GetValue().str() : std::string("<none>");
    }

    static int CountApp(CRZConnectorXML& doc, const char* pszName)
    {
        int n = 0;
        for (POSITION pos = doc.GetAppProperties()->GetHeadPosition(); pos != nullptr;)
            n += doc.GetAppProperties()->GetNext(pos)->GetName() == pszName ? 1 : 0;
        return n;
    }

    testsupport::StandInCipherConsole m_cipher;
    srvlink2::ConsoleLink* m_pPrevious = nullptr;
    std::string m_dir;
    connwright::CLegacyConnectorFile m_importer;
};

} // namespace importtest
