// The repository text: the reader over fixtures of its edge cases (headers,
// default values, letter case, line ends and the line numbers of its error
// texts, properties of several pairs), and the writer, which writes back the
// bytes the reader read.
#include "doctesthost.h"
#include "testdefs.h"

#include <bowrightdoc/cboimpexp.h>

#include <srvlink2/crzproperty.h>

#include <utils/textconv.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using bowright::CBOImpExp;
using bowrighttest::CTestHost;
using bowrighttest::FileBytes;
using bowrighttest::Fixture;
using srvlink2::CBODefAttr;
using srvlink2::CRZBusObjDef;

// Reads a fixture: the code raised (0 for none) and its text.
unsigned Read(CBOImpExp& engine, const char* file, std::string& errorText)
{
    engine.SetDataManager(&srvlink2::CDataManager::LocalManager);
    try {
        engine.ParseText(UTF8ToNative(FileBytes(Fixture(file)).c_str()), 0);
    } catch (unsigned code) {
        errorText = static_cast<const char*>(engine.GetErrorText(code));
        return code;
    }
    return 0;
}

CBODefAttr* Attr(CRZBusObjDef* def, int i)
{
    return def->GetAttrs(0)->GetAt(i);
}

TEST(RepositoryText, TheReaderOverItsEdgeCases)
{
    struct Case {
        const char* file;
        unsigned code;
        std::vector<std::string> inError; // parts of the error's text
        int warnings;
        std::vector<std::string> read; // names of the definitions read
        std::function<void(CBOImpExp&)> check;
    };
    const Case cases[] = {
        {"noheader.in", 0, {}, 1, {"Plain"}, nullptr},
        {"headeronly.in", 1, {"nothing follows the header"}, 0, {}, nullptr},
        {"defaultblanks.in",
         0,
         {},
         0,
         {"Blanks"},
         [](CBOImpExp& e) {
             EXPECT_EQ(Attr(e.GetDefinitionsRead()[0], 0)->m_strDefault, CString("  a  ")) << "blanks kept";
             EXPECT_EQ(Attr(e.GetDefinitionsRead()[0], 0)->m_strComments, CString("a")) << "blanks trimmed";
         }},
        {"lowerend.in", 6, {"Line 22", "[end]"}, 0, {}, nullptr},
        // The same text with CR LF line ends and with LF: an empty line
        // between two LF characters is not counted.
        {"unknownkey_crlf.in", 8, {"Line 11", "Length"}, 0, {}, nullptr},
        {"unknownkey_lf.in", 8, {"Line 10", "Length"}, 0, {}, nullptr},
        {"emptyproperty.in", 11, {"Line 12"}, 0, {}, nullptr},
        {"cases.in",
         0,
         {},
         0,
         {"Cases"},
         [](CBOImpExp& e) {
             CRZBusObjDef* def = e.GetDefinitionsRead()[0];
             ASSERT_EQ(def->GetAttrs(0)->GetSize(), 3);
             EXPECT_EQ(Attr(def, 0)->m_strName, CString("Upper")) << "keys in any letter case";
             EXPECT_EQ(Attr(def, 0)->m_strType, CString("String"));
             EXPECT_EQ(Attr(def, 0)->m_bKey, 1) << "TRUE";
             EXPECT_EQ(Attr(def, 0)->m_strDefault, CString("x")) << "a lower-case key trims its value";
             EXPECT_EQ(Attr(def, 1)->m_bKey, 0) << "yes";
             EXPECT_EQ(Attr(def, 2)->m_strName, CString(CBODefAttr::ATTR_OBJECT_EVENT_ID)) << "added last";
             EXPECT_EQ(Attr(def, 2)->m_strType, CString("String"));
             EXPECT_EQ(Attr(def, 2)->m_nPosition, 3);
             ASSERT_EQ(def->GetProperties()->GetSize(), 2);
             EXPECT_EQ(def->GetProperties()->GetAt(0)->m_strText1, CString("First"));
             EXPECT_EQ(def->GetProperties()->GetAt(0)->m_strText2, CString("1"));
             EXPECT_EQ(def->GetProperties()->GetAt(1)->m_strText1, CString("Second"));
             EXPECT_EQ(def->GetProperties()->GetAt(1)->m_strText2, CString("2"));
             EXPECT_EQ(def->GetProperties()->GetAt(1)->m_strName, CString("Second"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CTestHost host;
        CBOImpExp engine;
        std::string error;
        EXPECT_EQ(Read(engine, c.file, error), c.code) << error;
        for (const std::string& part : c.inError)
            EXPECT_NE(error.find(part), std::string::npos) << error;
        EXPECT_EQ(host.Count("Warning: "), c.warnings);
        std::vector<std::string> read;
        for (INT_PTR i = 0; i < engine.GetDefinitionsRead().GetSize(); ++i)
            read.emplace_back(engine.GetDefinitionsRead()[i]->m_strName);
        EXPECT_EQ(read, c.read);
        if (c.check && !read.empty())
            c.check(engine);
        for (INT_PTR i = 0; i < engine.GetDefinitionsRead().GetSize(); ++i)
            delete engine.GetDefinitionsRead()[i];
    }
}

TEST(RepositoryText, WhatWasReadIsWrittenBackByteForByte)
{
    CTestHost host;
    CBOImpExp reader;
    std::string error;
    ASSERT_EQ(Read(reader, "canonical.in", error), 0u) << error;
    ASSERT_EQ(reader.GetDefinitionsRead().GetSize(), 2);
    CRZBusObjDef* order = reader.GetDefinitionsRead()[0];
    // The contained one is known to the data manager: its version is written.
    bowrighttest::Register(order);
    bowrighttest::Register(reader.GetDefinitionsRead()[1]);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("Order.in")).toStdString();
    srvlink2::CPointerArray defs;
    defs.Add(order);
    CBOImpExp writer;
    EXPECT_EQ(writer.Export(defs, path.c_str(), 0), 0);
    EXPECT_EQ(FileBytes(path), FileBytes(Fixture("canonical.in")));
}

TEST(RepositoryText, TheWriterKeepsADefaultOnOneLineAndNamesOnlyKnownContainedVersions)
{
    CTestHost host;
    CRZBusObjDef* def = bowrighttest::MakeDefinition(
        "Writer", {{"Id", "String", true, "10", "a\nb\tc"}, {"Part", "NoSuchDefinition"}}, {"Create"});
    CBOImpExp engine;
    engine.SetDataManager(&srvlink2::CDataManager::LocalManager);
    engine.WriteDefinition(def);
    const std::string text = static_cast<const char*>(engine.GetOutputText());
    EXPECT_NE(text.find("\tDefaultValue = a b c\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tName = Part\r\n\tType = NoSuchDefinition\r\n\tCardinality = 1\r\n"), std::string::npos)
        << "no version or relationship for a type the data manager does not know:\n"
        << text;
    EXPECT_EQ(text.find("ContainedObjectVersion"), std::string::npos);
    delete def;
}

TEST(RepositoryText, ErrorTextsAndTheMessageTable)
{
    CBOImpExp engine;
    for (unsigned code : {0u, 12u, 17u, 18u, 24u})
        EXPECT_EQ(engine.GetErrorText(code), CString()) << code;
    EXPECT_EQ(bowright::DesignerMessages().Lookup(12), CString("Unknown error."));
    EXPECT_EQ(bowright::DesignerMessages().Lookup(99), CString("Unknown error."));
    engine.m_errorArgument.m_nLine = 7;
    engine.m_errorArgument.m_strText = "Key%s";
    const CString text = engine.GetErrorText(8);
    EXPECT_NE(text.Find("7"), -1);
    EXPECT_NE(text.Find("Key%s"), -1) << "a value is put in as it stands";
}

} // namespace
