// The repository text: the reader over fixtures of its edge cases (headers,
// default values, letter case, line ends and the line numbers of its error
// texts, properties of several pairs), a fixture of every key read field by
// field, and the writer, which writes back the bytes the reader read and
// writes nothing that would not read back.
#include "doctesthost.h"
#include "testdefs.h"

#include <bowrightdoc/cboimpexp.h>

#include <srvlink2/crzproperty.h>

#include <utils/textconv.h>

#include <afx/msgboxscript.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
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
    // The reader gets the process-wide LocalManager as its data manager before any text is parsed.
    engine.SetDataManager(&srvlink2::CDataManager::LocalManager);
    try {
        // The fixture is UTF-8 on disk and is converted to the native encoding first. A format
        // error leaves ParseText as a thrown unsigned code; an exception of another type is not
        // caught here and fails the calling test.
        engine.ParseText(UTF8ToNative(FileBytes(Fixture(file)).c_str()), 0);
    } catch (unsigned code) {
        // The text must come from the engine that threw: it fills in the line number and the
        // offending word from its own error argument, so another engine given the same code would
        // lack them.
        errorText = static_cast<const char*>(engine.GetErrorText(code));
        return code;
    }
    // errorText is left as the caller passed it when nothing was thrown.
    return 0;
}

// The index counts from 0 while m_nPosition counts from 1, so Attr(def, 2) is the attribute at
// position 3. The index is not checked here, and the pointer still belongs to the definition.
CBODefAttr* Attr(CRZBusObjDef* def, int i)
{
    return def->GetAttrs(0)->GetAt(i);
}

// Joins the attribute names in list order with commas and no blanks, as in "Id,ObjectEventId", so
// one comparison covers count, order and spelling. A definition without attributes gives an empty
// string.
std::string Names(CRZBusObjDef* def)
{
    std::string names;
    for (INT_PTR i = 0; i < def->GetAttrs(0)->GetSize(); ++i)
        names += (i > 0 ? "," : "") + std::string(static_cast<const char*>(Attr(def, static_cast<int>(i))->m_strName));
    return names;
}

TEST(RepositoryText, TheReaderOverItsEdgeCases)
{
    // One fixture and what reading it must give. A code of 0 means that it reads without an error;
    // check may be null when the names of the definitions say enough.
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
             // Both fields come from the same attribute, so the two expectations set the rules
             // side by side: the default keeps its outer blanks, the comments lose theirs.
             EXPECT_EQ(Attr(e.GetDefinitionsRead()[0], 0)->m_strDefault, CString("  a  ")) << "blanks kept";
             EXPECT_EQ(Attr(e.GetDefinitionsRead()[0], 0)->m_strComments, CString("a")) << "blanks trimmed";
         }},
        {"lowerend.in", 6, {"Line 22", "[end]"}, 0, {}, nullptr},
        // The same text with CR LF line ends and with LF: an empty line
        // between two LF characters is not counted.
        {"unknownkey_crlf.in", 8, {"Line 11", "Length"}, 0, {}, nullptr},
        {"unknownkey_lf.in", 8, {"Line 10", "Length"}, 0, {}, nullptr},
        {"emptyproperty.in", 11, {"Line 12"}, 0, {}, nullptr},
        // An empty cardinality reads as none does, so that what is written
        // of it (no line) reads the same again.
        {"emptycardinality.in",
         0,
         {},
         0,
         {"Parcel"},
         [](CBOImpExp& e) { EXPECT_EQ(Attr(e.GetDefinitionsRead()[0], 0)->m_strCardinality, CString("1")); }},
        {"cases.in",
         0,
         {},
         0,
         {"Cases"},
         [](CBOImpExp& e) {
             CRZBusObjDef* def = e.GetDefinitionsRead()[0];
             // The fixture's two attributes plus the added ObjectEventId make three. A failed
             // ASSERT in a lambda leaves just the lambda, so the caller still goes on to delete
             // the definitions.
             ASSERT_EQ(def->GetAttrs(0)->GetSize(), 3);
             EXPECT_EQ(Attr(def, 0)->m_strName, CString("Upper")) << "keys in any letter case";
             EXPECT_EQ(Attr(def, 0)->m_strType, CString("String"));
             EXPECT_EQ(Attr(def, 0)->m_bKey, 1) << "TRUE";
             EXPECT_EQ(Attr(def, 0)->m_strDefault, CString("x")) << "a lower-case key trims its value";
             // The word "yes" does not count as true, and it raises no error either: the case
             // expects code 0 and no warning.
             EXPECT_EQ(Attr(def, 1)->m_bKey, 0) << "yes";
             EXPECT_EQ(Attr(def, 2)->m_strName, CString(CBODefAttr::ATTR_OBJECT_EVENT_ID)) << "added last";
             EXPECT_EQ(Attr(def, 2)->m_strType, CString("String"));
             // The added attribute is numbered on from the ones read: two come before it, so it
             // gets 3.
             EXPECT_EQ(Attr(def, 2)->m_nPosition, 3);
             // Two pairs under one Name line become two properties. The first takes the name from
             // that line; the second is named after its own first text, "Second".
             ASSERT_EQ(def->GetProperties()->GetSize(), 2);
             EXPECT_EQ(def->GetProperties()->GetAt(0)->m_strName, CString("BO_SPEC_PROPERTY"))
                 << "the first keeps the name of its Name line";
             EXPECT_EQ(def->GetProperties()->GetAt(0)->m_strText1, CString("First"));
             EXPECT_EQ(def->GetProperties()->GetAt(0)->m_strText2, CString("1"));
             EXPECT_EQ(def->GetProperties()->GetAt(1)->m_strText1, CString("Second"));
             EXPECT_EQ(def->GetProperties()->GetAt(1)->m_strText2, CString("2"));
             EXPECT_EQ(def->GetProperties()->GetAt(1)->m_strName, CString("Second"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A new host and a new engine for each fixture keep the warning count and the list of
        // definitions from running on from the case before.
        CTestHost host;
        CBOImpExp engine;
        std::string error;
        // EXPECT rather than ASSERT, so that a wrong code still lets the loop reach the deletion
        // at its end and the fixtures that follow.
        EXPECT_EQ(Read(engine, c.file, error), c.code) << error;
        for (const std::string& part : c.inError)
            EXPECT_NE(error.find(part), std::string::npos) << error;
        EXPECT_EQ(host.Count("Warning: "), c.warnings);
        std::vector<std::string> read;
        for (INT_PTR i = 0; i < engine.GetDefinitionsRead().GetSize(); ++i)
            read.emplace_back(engine.GetDefinitionsRead()[i]->m_strName);
        EXPECT_EQ(read, c.read);
        // The checks index the first definition without looking, so they are skipped when nothing
        // was read. The comparison of names just above has failed by then.
        if (c.check && !read.empty())
            c.check(engine);
        // The engine's array holds plain pointers and the test frees what they point to. The
        // engine is not used again after this, as its array now points to deleted definitions.
        for (INT_PTR i = 0; i < engine.GetDefinitionsRead().GetSize(); ++i)
            delete engine.GetDefinitionsRead()[i];
    }
}

// Every key of the format in a file written by hand, and what each line
// gives, field by field, as the format says (not as our writer writes it).
TEST(RepositoryText, EveryFieldOfAHandWrittenFile)
{
    CTestHost host;
    CBOImpExp engine;
    std::string error;
    // ASSERT is needed here and on the next line, since the code below indexes both definitions
    // directly.
    ASSERT_EQ(Read(engine, "everyfield.in", error), 0u) << error;
    ASSERT_EQ(engine.GetDefinitionsRead().GetSize(), 2);
    CRZBusObjDef* ship = engine.GetDefinitionsRead()[0];
    CRZBusObjDef* place = engine.GetDefinitionsRead()[1];

    EXPECT_EQ(ship->m_strName, CString("Shipment"));
    EXPECT_EQ(ship->version(), CString("1.3.0")) << "a later Version line replaces the first";
    EXPECT_EQ(ship->GetAppInfo(), CString("table=SHIP"));
    EXPECT_EQ(ship->HasAttrs(), 1);
    EXPECT_EQ(ship->HasVerbs(), 1);

    // The expected state of one attribute, in the order of the table rows below. basic is compared
    // with m_bSimpleType: 1 for types such as Float, 0 for Place, which is itself a definition.
    struct Expected {
        const char* name;
        int position;
        const char* type;
        int basic;
        const char* typeVersion;
        const char* relationship;
        const char* cardinality;
        const char* maxLength;
        int key, foreignKey, required;
        const char* appInfo;
        const char* defaultValue;
        const char* comments;
        // The default value again, keyed by the attribute's type: Weight, a Float with default
        // 1.5, expects {"Float", "1.5"}. An attribute without a default expects an empty map.
        std::map<std::string, std::string> typeDefaults;
    };
    const auto check = [](CRZBusObjDef* def, const std::vector<Expected>& attrs) {
        // The sizes must agree before the loop, which indexes the definition by the rows of the
        // table. A missing or extra attribute therefore stops the check here.
        ASSERT_EQ(def->GetAttrs(0)->GetSize(), static_cast<INT_PTR>(attrs.size())) << def->m_strName;
        for (std::size_t i = 0; i < attrs.size(); ++i) {
            const Expected& x = attrs[i];
            const CBODefAttr* a = Attr(def, static_cast<int>(i));
            SCOPED_TRACE(x.name);
            EXPECT_EQ(a->m_strName, CString(x.name));
            EXPECT_EQ(a->m_nPosition, x.position);
            EXPECT_EQ(a->m_strType, CString(x.type));
            EXPECT_EQ(a->m_bSimpleType, x.basic);
            EXPECT_EQ(a->m_strTypeVersion, CString(x.typeVersion));
            EXPECT_EQ(a->m_strRelationship, CString(x.relationship));
            EXPECT_EQ(a->m_strCardinality, CString(x.cardinality));
            EXPECT_EQ(a->m_strMaxLength, CString(x.maxLength));
            EXPECT_EQ(a->m_bKey, x.key);
            EXPECT_EQ(a->m_bForeignKey, x.foreignKey);
            EXPECT_EQ(a->m_bRequired, x.required);
            EXPECT_EQ(a->m_strAppInfo, CString(x.appInfo));
            EXPECT_EQ(a->m_strDefault, CString(x.defaultValue));
            EXPECT_EQ(a->m_strComments, CString(x.comments));
            std::map<std::string, std::string> typeDefaults;
            // Copied into a std::map so that the comparison does not depend on the order of the
            // entries, and so that an entry too many fails as well as a missing one.
            for (const auto& [type, value] : a->m_typeDefaults)
                typeDefaults[static_cast<const char*>(type)] = static_cast<const char*>(value);
            EXPECT_EQ(typeDefaults, x.typeDefaults) << "the per-type default values";
        }
    };
    // Cardinality and maximum length that no line gives are a new
    // attribute's ("1", "255").
    check(
        ship,
        {
            {"Weight", 1, "Float", 1, "", "", "1", "", 0, 1, 1, "column=WT", "1.5", "in kilograms", {{"Float", "1.5"}}},
            {"Count", 2, "Integer", 1, "", "", "1", "10", 1, 0, 0, "", "7", "", {{"Integer", "7"}}},
            {"Dest", 3, "Place", 0, "2.0.0", "Containment", "N", "", 0, 0, 0, "", "", "", {}},
            {"ObjectEventId", 4, "String", 1, "", "", "1", "255", 0, 0, 0, "", "", "", {}},
        });
    // Place is the type of Dest above. Its own Version line, checked next, gives the same 2.0.0
    // that Dest expects as its type version.
    check(place, {
                     {"City", 1, "String", 1, "", "", "1", "40", 1, 0, 0, "", "Oslo", "", {{"String", "Oslo"}}},
                     {"ObjectEventId", 2, "String", 1, "", "", "1", "255", 0, 0, 0, "", "", "", {}},
                 });
    EXPECT_EQ(place->version(), CString("2.0.0"));
    EXPECT_EQ(place->GetAppInfo(), CString());

    srvlink2::CBODefVerbArray* verbs = ship->GetVerbs(0);
    ASSERT_EQ(verbs->GetSize(), 2);
    EXPECT_EQ(verbs->GetAt(0)->m_strName, CString("Create"));
    EXPECT_EQ(verbs->GetAt(0)->GetAppInfo(), CString("verb=C"));
    // The state is a set of bits, so the modified bit is masked out instead of comparing the whole
    // value. Delete, which has no text, must have the same bit clear.
    EXPECT_NE(verbs->GetAt(0)->GetState() & srvlink2::RZ_STATE_MODIFIED, 0u) << "its text marks it modified";
    EXPECT_EQ(verbs->GetAt(1)->m_strName, CString("Delete"));
    EXPECT_EQ(verbs->GetAt(1)->GetAppInfo(), CString());
    EXPECT_EQ(verbs->GetAt(1)->GetState() & srvlink2::RZ_STATE_MODIFIED, 0u);
    // A definition without verbs still gives an array, and it is empty.
    EXPECT_EQ(place->GetVerbs(0)->GetSize(), 0);

    // Two pairs: the first belongs to the property of the Name line, the
    // second makes a property named after it; types and descriptions are
    // not kept.
    CArray<srvlink2::CRZProperty*, srvlink2::CRZProperty*>* properties = ship->GetProperties();
    ASSERT_EQ(properties->GetSize(), 2);
    // Each row is name, first text, second text. For the second pair the name and the first text
    // are both "Region", because no Name line of its own names it.
    const char* const expected[2][3] = {{"BO_SPEC_PROPERTY", "Owner", "sales"}, {"Region", "Region", "north"}};
    for (int i = 0; i < 2; ++i) {
        const srvlink2::CRZProperty* p = properties->GetAt(i);
        EXPECT_EQ(p->m_strName, CString(expected[i][0])) << i;
        EXPECT_EQ(p->m_strText1, CString(expected[i][1])) << i;
        EXPECT_EQ(p->m_strText2, CString(expected[i][2])) << i;
        EXPECT_EQ(p->m_strText3, CString()) << i;
    }
    // The definitions outlive the reading, and the test has to delete them itself.
    delete ship;
    delete place;
}

// A round trip: the reader turns the fixture into definitions, the data manager learns of them,
// and the writer has to produce the same bytes from them.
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
    // The contained definition is registered too, since the writer has to find it through the data
    // manager and not through the list passed to Export.
    bowrighttest::Register(reader.GetDefinitionsRead()[1]);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("Order.in")).toStdString();
    srvlink2::CPointerArray defs;
    // Just the containing definition is handed over, although the fixture yields two. The output
    // can match it only if the writer adds the contained definition by itself.
    defs.Add(order);
    // A second engine, so nothing the reader kept in its own members can help the writer; what
    // they share is the definitions and the data manager.
    CBOImpExp writer;
    EXPECT_EQ(writer.Export(defs, path.c_str(), 0), 0);
    // Comparing bytes also covers line ends, tabs and the order of the lines, which comparing the
    // definitions would not show.
    EXPECT_EQ(FileBytes(path), FileBytes(Fixture("canonical.in")));
}

TEST(RepositoryText, TheWriterKeepsADefaultOnOneLineAndNamesOnlyKnownContainedVersions)
{
    CTestHost host;
    CRZBusObjDef* def = bowrighttest::MakeDefinition(
        "Writer", {{"Id", "String", true, "10", "a\nb\tc"}, {"Part", "NoSuchDefinition"}}, {"Create"});
    CBOImpExp engine;
    engine.SetDataManager(&srvlink2::CDataManager::LocalManager);
    // Writes into the engine's own buffer and not to a file; GetOutputText then gives the text
    // gathered so far.
    engine.WriteDefinition(def);
    const std::string text = static_cast<const char*>(engine.GetOutputText());
    // The line feed and the tab in "a\nb\tc" each become one blank, giving "a b c" on a single
    // line ended by CR LF.
    EXPECT_NE(text.find("\tDefaultValue = a b c\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\tName = Part\r\n\tType = NoSuchDefinition\r\n\tCardinality = 1\r\n"), std::string::npos)
        << "no version or relationship for a type the data manager does not know:\n"
        << text;
    EXPECT_EQ(text.find("ContainedObjectVersion"), std::string::npos);
    delete def;
}

// Reads a file the writer wrote: the definitions read (the caller deletes
// them), the code raised in the text.
std::vector<CRZBusObjDef*> ReadBack(const std::string& path, std::string& error)
{
    // The definitions do not belong to this reader, so they stay valid after it goes out of scope.
    CBOImpExp reader;
    reader.SetDataManager(&srvlink2::CDataManager::LocalManager);
    try {
        reader.ParseText(UTF8ToNative(bowrighttest::FileBytes(path).c_str()), 0);
    } catch (unsigned code) {
        // After an error the function still returns whatever the reader lists as read, so callers
        // have to look at error as well as at the count. Without an error the string stays as it
        // was passed in.
        error = static_cast<const char*>(reader.GetErrorText(code));
    }
    std::vector<CRZBusObjDef*> read;
    for (INT_PTR i = 0; i < reader.GetDefinitionsRead().GetSize(); ++i)
        read.push_back(reader.GetDefinitionsRead()[i]);
    return read;
}

// A line break in a value would end its line: the rest would be read as a
// line of its own (a forged Version, a key no block takes). Each is written
// as a blank and the file reads back; the other values stay as they were.
TEST(RepositoryText, ALineBreakInAValueIsWrittenSoThatTheFileReadsBack)
{
    CTestHost host;
    // set puts a line break into one value of a new definition; get fetches that same value from
    // the definition read back, to be compared with readBack.
    struct Case {
        const char* what;
        std::function<void(CRZBusObjDef*)> set;
        std::function<CString(CRZBusObjDef*)> get;
        const char* readBack;
    };
    // CR and LF are replaced one by one: "a\r\nVersion" comes back with two blanks, "one\ntwo"
    // with one. A tab after the break stays a tab in these values, as in "x \tLength = 3", unlike
    // in a default value.
    const Case cases[] = {
        {"the definition's information", [](CRZBusObjDef* d) { d->SetAppInfo("a\r\nVersion = 9.9"); },
         [](CRZBusObjDef* d) { return d->GetAppInfo(); }, "a  Version = 9.9"},
        {"an attribute's comments", [](CRZBusObjDef* d) { Attr(d, 0)->m_strComments = "one\ntwo\n[End]"; },
         [](CRZBusObjDef* d) { return Attr(d, 0)->m_strComments; }, "one two [End]"},
        {"an attribute's information", [](CRZBusObjDef* d) { Attr(d, 0)->m_strAppInfo = "x\n\tLength = 3"; },
         [](CRZBusObjDef* d) { return Attr(d, 0)->m_strAppInfo; }, "x \tLength = 3"},
        {"a verb's information", [](CRZBusObjDef* d) { d->GetVerbs(0)->GetAt(0)->SetAppInfo("v\r\n\t[End]\r\n[End]"); },
         [](CRZBusObjDef* d) { return d->GetVerbs(0)->GetAt(0)->GetAppInfo(); }, "v  \t[End]  [End]"},
        {"a property's value",
         [](CRZBusObjDef* d) {
             auto* p = new srvlink2::CRZProperty("BO_SPEC_PROPERTY", d);
             p->m_strText1 = "Owner";
             p->m_strText2 = "p\nAttrName = Forged";
             d->GetProperties()->Add(p);
         },
         [](CRZBusObjDef* d) {
             // Had the break split the value, the forged pair could have become a second property.
             // Any count but one gives "?", which differs from the expected text, and it also
             // avoids indexing an empty array.
             return d->GetProperties()->GetSize() == 1 ? d->GetProperties()->GetAt(0)->m_strText2 : CString("?");
         },
         "p AttrName = Forged"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ObjectEventId is given here explicitly, so the attribute names read back can be compared
        // with a fixed list.
        std::unique_ptr<CRZBusObjDef> def(
            bowrighttest::MakeDefinition("Breaks", {{"Id", "String", true}, {"ObjectEventId", "String"}}, {"Create"}));
        c.set(def.get());
        const std::string path = dir.filePath(QStringLiteral("Breaks.in")).toStdString();
        srvlink2::CPointerArray defs;
        defs.Add(def.get());
        // ASSERT because every case uses the same path: after a failed export, the file of the
        // case before would be read in its place.
        ASSERT_EQ(CBOImpExp().Export(defs, path.c_str(), 0), 0);
        std::string error;
        const std::vector<CRZBusObjDef*> read = ReadBack(path, error);
        EXPECT_EQ(error, "");
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(c.get(read[0]), CString(c.readBack));
        // A later Version line replaces the first, so a forged one would show here as 9.9.
        EXPECT_EQ(read[0]->version(), CString("3.0.0"));
        // The attributes and the single verb must be untouched as well: a stray [End] or Length
        // taken as a line of its own would end a block early or change a neighbouring field.
        EXPECT_EQ(Names(read[0]), "Id,ObjectEventId");
        EXPECT_EQ(read[0]->GetVerbs(0)->GetSize(), 1);
        for (CRZBusObjDef* r : read)
            delete r;
    }
}

// A verb reads back only with a name: a verb with neither name nor text is
// left out (as the check leaves it out); one with a text and no name is
// refused before the file is touched.
TEST(RepositoryText, AVerbWithoutANameIsNeverWrittenIntoTheFile)
{
    CTestHost host;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("Verbs.in")).toStdString();
    // result is what Export returns, 0 for success and 14 for the refusal; boxes is the number of
    // message boxes it shows.
    struct Case {
        const char* what;
        const char* info; // of the verb without a name
        int result;
        int boxes;
        std::vector<std::string> verbsRead; // empty: the file as it was
    };
    const Case cases[] = {
        {"no name, no text: left out", "", 0, 0, {"Create", "Delete"}},
        {"a text without a name: refused", "kept", 14, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block closes the stream, so the old contents are on disk before Export
            // runs and a refusal can be told from a rewrite.
            std::ofstream before(path, std::ios::binary | std::ios::trunc);
            before << "as it was";
        }
        std::unique_ptr<CRZBusObjDef> def(
            bowrighttest::MakeDefinition("Verbs", {{"Id", "String", true}}, {"Create", "", "Delete"}));
        // Index 1 is the verb with the empty name, between Create and Delete. The message box
        // counts from 1 and calls it number 2.
        def->GetVerbs(0)->GetAt(1)->SetAppInfo(c.info);
        srvlink2::CPointerArray defs;
        defs.Add(def.get());
        // Has to exist before Export runs, so that it can record the boxes shown during the call.
        CMessageBoxScript boxes;
        EXPECT_EQ(CBOImpExp().Export(defs, path.c_str(), 0), c.result);
        // ASSERT, as the checks below index the first box.
        ASSERT_EQ(static_cast<int>(boxes.GetBoxes().size()), c.boxes);
        if (c.boxes > 0) {
            EXPECT_NE(boxes.GetBoxes()[0].text.Find("Verbs"), -1) << boxes.GetBoxes()[0].text;
            EXPECT_NE(boxes.GetBoxes()[0].text.Find("(number 2)"), -1) << boxes.GetBoxes()[0].text;
        }
        // The nameless verb is left out of the written text alone; exporting must not change the
        // definition in memory.
        EXPECT_EQ(def->GetVerbs(0)->GetSize(), 3) << "the definition keeps its verbs";
        // An empty list marks the refused case: the file must still hold exactly the bytes put
        // there before, and there is nothing to read back.
        if (c.verbsRead.empty()) {
            EXPECT_EQ(bowrighttest::FileBytes(path), "as it was");
            continue;
        }
        std::string error;
        const std::vector<CRZBusObjDef*> read = ReadBack(path, error);
        EXPECT_EQ(error, "");
        ASSERT_EQ(read.size(), 1u);
        std::vector<std::string> verbs;
        for (INT_PTR i = 0; i < read[0]->GetVerbs(0)->GetSize(); ++i)
            verbs.emplace_back(read[0]->GetVerbs(0)->GetAt(i)->m_strName);
        // Create and Delete must keep their order once the verb between them is left out.
        EXPECT_EQ(verbs, c.verbsRead);
        for (CRZBusObjDef* r : read)
            delete r;
    }
}

TEST(RepositoryText, ErrorTextsAndTheMessageTable)
{
    CBOImpExp engine;
    // These codes have no text of their own and give an empty string; 0 is what Read returns for
    // no error.
    for (unsigned code : {0u, 12u, 17u, 18u, 24u})
        EXPECT_EQ(engine.GetErrorText(code), CString()) << code;
    // The message table itself answers differently: for 12, where GetErrorText is empty, and for
    // 99 it returns its fallback text.
    EXPECT_EQ(bowright::DesignerMessages().Lookup(12), CString("Unknown error."));
    EXPECT_EQ(bowright::DesignerMessages().Lookup(99), CString("Unknown error."));
    // Nothing has been parsed here, so the line and the word that go into the text are set by
    // hand. Code 8 is the one the unknown-key fixtures raise.
    engine.m_errorArgument.m_nLine = 7;
    engine.m_errorArgument.m_strText = "Key%s";
    const CString text = engine.GetErrorText(8);
    EXPECT_NE(text.Find("7"), -1);
    // The "%s" inside the argument must come out unchanged, which shows that the inserted value is
    // not itself read as a format.
    EXPECT_NE(text.Find("Key%s"), -1) << "a value is put in as it stands";
}

} // namespace
