// The message broker's files beside a schema: the parameter file (mode
// 0600, also over an older file of another mode; the password in the clear,
// as the broker's tool reads it) and the import batch, against their
// fixtures; a property array that is not the fourteen writes nothing.
#include "schematestenv.h"

#include <bowrightschema/ctornixexporttransaction.h>
#include <bowrightschema/ctornixprofiledlg.h>

#include <srvlink2/agentproperty.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

using bowright::CTornixExportTransaction;
using schematest::FileBytes;

std::string Fixture(const char* name)
{
    return FileBytes(std::string(SCHEMA_TEST_FIXTURES) + "/" + name);
}

// Replaces the actual values, because WriteParams writes the first one. A failed ASSERT leaves
// this helper only, not the test that called it.
void SetValue(srvlink2::AgentPropArray& props, const char* name, const char* value)
{
    srvlink2::AgentProperty* p = props.FindProperty(name);
    ASSERT_NE(p, nullptr) << name;
    p->m_actualValues.RemoveAll();
    p->m_actualValues.Add(value);
}

TEST(BrokerFiles, TheParameterFileAndTheImportBatchEqualTheirFixtures)
{
    // Fixed settings, so that the namespace in the parameter file does not depend on the user's
    // configuration.
    bowright::SetTranslatorSettings(schematest::StandInSettings());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string params = folder + "/OrderParams.txt";
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before the mode changes. The older file makes the test cover truncation and the change from
    // 0644 to 0600, not just creation.
    std::ofstream(params) << "older";
    ASSERT_EQ(::chmod(params.c_str(), 0644), 0);

    srvlink2::AgentPropArray props;
    bowright::BuildBrokerDefaults(&props);
    SetValue(props, "WVT_DB", "BROKERDB");
    SetValue(props, "DB_User", "broker");
    SetValue(props, "DB_PW", "s3cret");
    ASSERT_TRUE(CTornixExportTransaction::WriteParams(folder.c_str(), "Order", props));
    ASSERT_TRUE(CTornixExportTransaction::WriteImportBatch(folder.c_str(), "Order"));
    // A comparison of the bytes, so the CR LF line ends and the last line without one are checked
    // as well.
    EXPECT_EQ(FileBytes(params), Fixture("OrderParams.txt"));
    EXPECT_EQ(FileBytes(folder + "/ImportOrder.bat"), Fixture("ImportOrder.bat"));
    struct stat st {};
    ASSERT_EQ(::stat(params.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "it holds the password";
    ASSERT_EQ(::stat((folder + "/ImportOrder.bat").c_str(), &st), 0);
    // The mask 0111 covers the execute bits of owner, group and others.
    EXPECT_EQ(st.st_mode & 0111, 0u) << "written, never run";

    // Thirteen properties: no file.
    delete props[13];
    // The array owns its properties and would delete the pointer again if it stayed in the list.
    // What is left is thirteen entries, one short of what WriteParams accepts.
    props.RemoveAt(13);
    EXPECT_FALSE(CTornixExportTransaction::WriteParams(folder.c_str(), "Short", props));
    // The false result alone would not show that no file was created before the refusal.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder + "/ShortParams.txt")));
    // A folder that is not there.
    EXPECT_FALSE(CTornixExportTransaction::WriteImportBatch((folder + "/none").c_str(), "Order"));
}

TEST(BrokerFiles, TheFourteenDefaults)
{
    srvlink2::AgentPropArray props;
    bowright::BuildBrokerDefaults(&props);
    ASSERT_EQ(props.GetSize(), 14);
    const char* const names[] = {"WVT_DB",       "DB_User",        "DB_PW",        "xsiPrefix",  "FilePath",
                                 "DefNameSpace", "NoNameSpaceLoc", "XMLTabName",   "ReportOnly", "Verbose",
                                 "Trace",        "DateStringOnly", "InclTimeFrac", "ShowSchema"};
    // The index ranges carry the table's structure: 0 and 1 are required, 2 is hidden, 7 to 13
    // offer choices.
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(names[i]);
        const srvlink2::AgentProperty& p = *props[i];
        EXPECT_STREQ(p.m_strName, names[i]);
        EXPECT_STREQ(p.m_strValidType, "5");
        EXPECT_STREQ(p.m_strCardinality, "1");
        EXPECT_EQ(p.m_bIsRequired != FALSE, i < 2);
        EXPECT_EQ(p.m_bIsHidden != FALSE, i == 2);
        EXPECT_EQ(p.m_bIsMultiple != FALSE, i >= 7);
        // Exactly one actual value, equal to the default, as BuildBrokerDefaults adds one of each.
        ASSERT_EQ(p.m_actualValues.GetSize(), 1);
        EXPECT_STREQ(p.m_actualValues[0], p.m_defaultValues[0]);
        // Index 7 has a single fixed value, 8 to 13 have the two values Y and N, and 0 to 6 have
        // none.
        EXPECT_EQ(p.m_validValues.GetSize(), i == 7 ? 1 : i > 7 ? 2 : 0);
    }
    EXPECT_STREQ(props[3]->m_actualValues[0], "xsi");
    EXPECT_STREQ(props[7]->m_actualValues[0], "ZtXML");
    EXPECT_STREQ(props[13]->m_actualValues[0], "N");
    // The first entry, one from the middle and the last, so that a shifted table would show.
    EXPECT_EQ(bowright::BrokerValueLimit(0), 127);
    EXPECT_EQ(bowright::BrokerValueLimit(3), 31);
    EXPECT_EQ(bowright::BrokerValueLimit(13), 1);
}

} // namespace
