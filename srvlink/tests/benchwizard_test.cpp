// The benchmark wizard's record: the data file byte for byte against a
// fixture written by hand, loading it back, damaged files refused with a
// message and without changing the record, and the editing operations
// (duplicates revived, delete marks, counts, the refusals shown in boxes).
#include <srvlink2/cbmwdata.h>
#include <srvlink2/crzglobal.h>
#include <srvlink2/objclipboard.h>

#include <srvlink/qvobjtype.h>

#include <afx/cexception.h>
#include <afx/cfile.h>
#include <afx/msgboxscript.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace srvlink2;
using Bytes = std::vector<unsigned char>;

// The annotated hex fixture as bytes: hex pairs, "quoted text", '#' comments.
Bytes FixtureBytes(const char* name)
{
    // The fixture directory comes from the build as a macro. A file that cannot be opened fails
    // the expectation and gives no bytes.
    std::ifstream in(std::string(SRVLINK2_TEST_FIXTURES) + "/bench/" + name);
    EXPECT_TRUE(in) << name;
    Bytes out;
    std::string line;
    while (std::getline(in, line)) {
        // The loop has no step of its own, because each branch moves on by what it used up: a
        // quoted text with both quotes, two characters for a hex pair, one for anything else. A
        // line such as 0A \"ab\" gives the bytes 0A 61 62.
        for (size_t i = 0; i < line.size();) {
            const char c = line[i];
            if (c == '#')
                break;
            // Quoted text is taken whole before its characters are looked at, so a '#' or a hex
            // digit inside the quotes is data. The quotes themselves are not copied.
            if (c == '"') {
                const size_t end = line.find('"', i + 1);
                EXPECT_NE(end, std::string::npos) << line;
                out.insert(out.end(), line.begin() + static_cast<long>(i) + 1, line.begin() + static_cast<long>(end));
                i = end + 1;
            } else if (std::isxdigit(static_cast<unsigned char>(c))) {
                out.push_back(static_cast<unsigned char>(std::stoul(line.substr(i, 2), nullptr, 16)));
                i += 2;
            } else {
                ++i;
            }
        }
    }
    return out;
}

std::string TempPath(const char* name)
{
    // Each test uses a file name of its own in this directory, so tests running side by side do
    // not overwrite each other's files.
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    // Truncating matters because the tests on cut and damaged files write to one path again and
    // again; bytes of a longer earlier file must not remain behind a shorter one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterators take every byte, white space included. A file that cannot be
    // opened gives an empty vector.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Writes with the archive: the record's own Serialize, or any writer.
void Store(const std::string& path, const std::function<void(CArchive&)>& write)
{
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    write(ar);
    // The archive buffers its output, so it is closed before the file; closing it writes the rest
    // of the buffer out while the file is still open.
    ar.Close();
    file.Close();
}

// The record the fixture describes.
void FillLikeFixture(CBMWData& data)
{
    // Whatever is not set here goes to the file with its default: steady state \"1\", 50 samples,
    // mapped 1 and the text \"0\". A changed default therefore also breaks the comparison with the
    // fixture.
    data.m_strName = "Orders";
    data.m_nBenchType = 2;
    data.m_strOutputFile = "out.txt";
    data.m_strBenchTime = "5";
    data.m_strThreads = "3";
    data.m_strMapDirection = "Inbound";
    data.m_nNumber = 7;
    data.m_aComponents.Add(new Component("OrderCollab", 1, 0, ""));
    auto* pConnector = new Component("SAPConnector", 4, 1, "sap.in");
    // The only one of the four rate and timing texts set by hand, so that a row with a value other
    // than the default goes through the file too.
    pConnector->m_strSuccessRate = "90";
    data.m_aComponents.Add(pConnector);
    data.m_aBusObjects.Add(new BusObject("Order", "Create", 255, "OrderCollab", "From", "SAPConnector"));
    data.m_aBusObjects.Add(new BusObject("Customer", "Update", 3, "OrderCollab", "To", "SAPConnector"));
}

// Writes what the record writes before its arrays (the fixture's values).
void WriteScalars(CArchive& ar)
{
    // The order is the file format: name, type, output file, time, steady state, samples, threads,
    // mapped, direction, number, text. Short texts take one length byte plus their characters and
    // a LONG takes four bytes, so these values fill 7+4+8+2+2+3+2+4+8+4+2 = 46 bytes, and the
    // components array starts at offset 46.
    ar << CString("Orders") << LONG(2) << CString("out.txt") << CString("5") << CString("1") << CString("50")
       << CString("3") << LONG(1) << CString("Inbound") << LONG(7) << CString("0");
}

Component* ComponentAt(const CBMWData& data, INT_PTR i)
{
    // The array holds plain object pointers and the cast checks nothing, so the caller has to know
    // that the row exists and is of this class.
    return static_cast<Component*>(data.m_aComponents.GetAt(i));
}

BusObject* BusObjectAt(const CBMWData& data, INT_PTR i)
{
    return static_cast<BusObject*>(data.m_aBusObjects.GetAt(i));
}

// A record as a default-made record is, with no rows.
void ExpectUntouched(const CBMWData& data)
{
    // The time \"2\" and the text \"0\" are the defaults of a new record. Checking them along with
    // the empty name shows that not even the first values of a refused file were taken over.
    EXPECT_STREQ(data.m_strName, "");
    EXPECT_EQ(data.m_nBenchType, 0);
    EXPECT_STREQ(data.m_strBenchTime, "2");
    EXPECT_STREQ(data.m_strText, "0");
    EXPECT_EQ(data.m_aComponents.GetSize(), 0);
    EXPECT_EQ(data.m_aBusObjects.GetSize(), 0);
}

TEST(BenchWizardFile, WritesTheFixtureByteForByteAndLoadsItBack)
{
    const std::string path = TempPath("wizard-store.bmw");
    CBMWData data;
    FillLikeFixture(data);
    Store(path, [&](CArchive& ar) { data.Serialize(ar); });
    // The comparison with a fixture written by hand pins the format itself. A round trip alone
    // would still pass if writing and reading changed in the same way.
    EXPECT_EQ(ReadBytes(path), FixtureBytes("wizard.hex"));

    CBMWData loaded;
    CString strPath(path.c_str());
    CString strError;
    ASSERT_TRUE(loaded.LoadFromFile(strPath, &strError)) << strError;
    EXPECT_STREQ(loaded.m_strName, "Orders");
    EXPECT_EQ(loaded.m_nBenchType, 2);
    EXPECT_STREQ(loaded.m_strOutputFile, "out.txt");
    EXPECT_STREQ(loaded.m_strBenchTime, "5");
    EXPECT_STREQ(loaded.m_strSteadyState, "1");
    EXPECT_STREQ(loaded.m_strSamples, "50");
    EXPECT_STREQ(loaded.m_strThreads, "3");
    EXPECT_EQ(loaded.m_nMapped, 1);
    EXPECT_STREQ(loaded.m_strMapDirection, "Inbound");
    EXPECT_EQ(loaded.m_nNumber, 7);
    EXPECT_STREQ(loaded.m_strText, "0");
    // ASSERT, not EXPECT, because the loop below reads both rows by index.
    ASSERT_EQ(loaded.m_aComponents.GetSize(), 2);
    for (INT_PTR i = 0; i < 2; ++i) {
        // The loaded rows are compared with the record that was written, so the defaults set by
        // the constructor are checked without being spelled out here.
        const Component* a = ComponentAt(data, i);
        const Component* b = ComponentAt(loaded, i);
        EXPECT_STREQ(a->m_strName, b->m_strName);
        EXPECT_EQ(a->m_nKind, b->m_nKind);
        EXPECT_EQ(a->m_nSourceFlag, b->m_nSourceFlag);
        EXPECT_STREQ(a->m_strInputFile, b->m_strInputFile);
        EXPECT_STREQ(a->m_strSuccessRate, b->m_strSuccessRate);
        EXPECT_STREQ(a->m_strResponseTime, b->m_strResponseTime);
        EXPECT_STREQ(a->m_strObjectsPerPoll, b->m_strObjectsPerPoll);
        EXPECT_STREQ(a->m_strPollFrequency, b->m_strPollFrequency);
    }
    ASSERT_EQ(loaded.m_aBusObjects.GetSize(), 2);
    for (INT_PTR i = 0; i < 2; ++i) {
        const BusObject* a = BusObjectAt(data, i);
        const BusObject* b = BusObjectAt(loaded, i);
        EXPECT_STREQ(a->m_strBusObj, b->m_strBusObj);
        EXPECT_STREQ(a->m_strVerb, b->m_strVerb);
        EXPECT_EQ(a->m_nNumber, b->m_nNumber);
        EXPECT_STREQ(a->m_strCollaboration, b->m_strCollaboration);
        EXPECT_STREQ(a->m_strPort, b->m_strPort);
        EXPECT_STREQ(a->m_strComponent, b->m_strComponent);
    }
}

// Delete marks, workload generators and benchmarks stay out of the file;
// a text of 255 characters takes the three-byte length form.
TEST(BenchWizardFile, KeepsMarksAndServerListsOutAndWritesLongTextsWithTheLongLength)
{
    const std::string path = TempPath("wizard-long.bmw");
    CBMWData data;
    // One length byte reaches only to 254, since the value 0xFF announces the longer form; 255
    // characters is the shortest text that needs it.
    data.m_strName = CString(std::string(255, 'n').c_str());
    auto* pComp = new Component("C", 1, 0, "");
    pComp->m_nDelete = 1;
    data.m_aComponents.Add(pComp);
    data.m_aWorkloadGens.Add(new WorkloadGen("C", "in"));
    data.m_aBenchmarks.Add(new Benchmark("B", 1, 2, 3));
    Store(path, [&](CArchive& ar) { data.Serialize(ar); });
    const Bytes bytes = ReadBytes(path);
    // Three length bytes and 255 characters must be there, with more behind them, before single
    // bytes are read by index.
    ASSERT_GT(bytes.size(), 3u + 255u);
    // The length is the marker 0xFF followed by 255 as a 16-bit number, low byte first: FF FF 00.
    // The text starts right after it, at index 3.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2], 0x00);
    EXPECT_EQ(bytes[3], 'n');

    CBMWData loaded;
    CString strPath(path.c_str());
    ASSERT_TRUE(loaded.LoadFromFile(strPath));
    EXPECT_EQ(loaded.m_strName.GetLength(), 255);
    // The marked row itself is written like any other; only its mark is lost, so it comes back as
    // an unmarked component.
    ASSERT_EQ(loaded.m_aComponents.GetSize(), 1);
    EXPECT_EQ(ComponentAt(loaded, 0)->m_nDelete, 0);
    EXPECT_EQ(loaded.m_aWorkloadGens.GetSize(), 0);
    EXPECT_EQ(loaded.m_aBenchmarks.GetSize(), 0);
}

TEST(BenchWizardFile, EmptyFileChangesNothingAndMissingFileIsNotCreated)
{
    const std::string empty = TempPath("wizard-empty.bmw");
    WriteBytes(empty, {});
    CBMWData data;
    CString strEmpty(empty.c_str());
    // A file of no bytes counts as loaded and returns success with the record unchanged, whereas a
    // file of a single byte is refused, as the next test shows.
    EXPECT_TRUE(data.LoadFromFile(strEmpty));
    ExpectUntouched(data);

    const std::string missing = TempPath("wizard-missing.bmw");
    // Removes what an earlier run may have left, since the test needs the file to be absent.
    std::remove(missing.c_str());
    CString strMissing(missing.c_str());
    bool thrown = false;
    try {
        data.LoadFromFile(strMissing);
    } catch (CFileException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    // An input stream opens only a file that exists and never creates one, so the check cannot
    // produce the file it looks for.
    EXPECT_FALSE(std::ifstream(missing).good()) << "loading created the file";
}

// A file cut anywhere is refused with a message and changes nothing.
TEST(BenchWizardFile, TruncatedFileIsRefusedAtEveryLength)
{
    const Bytes whole = FixtureBytes("wizard.hex");
    const std::string path = TempPath("wizard-cut.bmw");
    // Starts at 1 because an empty file is accepted, and ends one byte short of the whole, which
    // would load. Every cut between is tried, so the end falls inside lengths, tags, counts and
    // texts alike.
    for (size_t n = 1; n < whole.size(); ++n) {
        SCOPED_TRACE("cut after " + std::to_string(n) + " bytes");
        WriteBytes(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
        CBMWData data;
        CString strPath(path.c_str());
        CString strError;
        EXPECT_FALSE(data.LoadFromFile(strPath, &strError));
        EXPECT_FALSE(strError.IsEmpty());
        ExpectUntouched(data);
    }
}

// Damaged structure: each file is refused with a message, the record keeps
// its rows, and nothing the file named is kept.
TEST(BenchWizardFile, CorruptedFilesAreRefused)
{
    const Bytes fixture = FixtureBytes("wizard.hex");
    // The fixture with bytes at an offset replaced.
    auto patched = [&](size_t offset, Bytes with) {
        // Works on a copy and overwrites in place, so the file keeps its length and all later
        // offsets stay valid. The replaced bytes have to lie within the fixture.
        Bytes b = fixture;
        std::copy(with.begin(), with.end(), b.begin() + static_cast<long>(offset));
        return b;
    };
    // The scalars take 46 bytes. The array's new-class tag follows: FF FF, two bytes of schema,
    // two of name length and the 8 letters of CObArray, 14 in all. With the two bytes of the count
    // the first element starts at 46+14+2 = 62, and its class name 6 bytes later.
    const size_t arrays = 46;     // the components array's class tag
    const size_t firstRow = 62;   // its first element's class tag
    const size_t secondRow = 111; // its second element's tag
    // Ties the offsets to the fixture: if it is edited and the parts move, the test stops here
    // instead of patching bytes that mean something else.
    ASSERT_EQ(fixture[arrays], 0xFF);
    ASSERT_EQ(fixture[firstRow + 6], 'C');
    // The archive numbers classes and objects together as they appear: 1 is the class CObArray, 2
    // the array, 3 the class Component, 4 the first row. The second row names its class with
    // 0x8003, stored as 03 80.
    ASSERT_EQ(fixture[secondRow], 0x03);

    struct Case {
        const char* what;
        std::function<void(const std::string&)> write;
    };
    const Case cases[] = {
        {"a component of another class",
         [](const std::string& p) {
             Store(p, [](CArchive& ar) {
                 WriteScalars(ar);
                 // The rows can live on the stack because a CObArray does not delete what it
                 // holds. The second array is written correctly, so the wrong row is the only
                 // reason to refuse the file.
                 BusObject row;
                 CObArray comps;
                 comps.Add(&row);
                 CObArray none;
                 ar.WriteObject(&comps);
                 ar.WriteObject(&none);
             });
         }},
        {"a null component",
         [](const std::string& p) {
             Store(p, [](CArchive& ar) {
                 WriteScalars(ar);
                 CObArray comps;
                 // The archive writes a null pointer as a tag of its own, so reading it back gives
                 // a null row with no class to check.
                 comps.Add(nullptr);
                 CObArray none;
                 ar.WriteObject(&comps);
                 ar.WriteObject(&none);
             });
         }},
        {"the components array holding itself",
         [](const std::string& p) {
             Store(p, [](CArchive& ar) {
                 WriteScalars(ar);
                 CObArray comps;
                 // The archive numbers an object before writing its contents, so the inner entry
                 // becomes a reference to the array being written and the writer does not recurse.
                 // The reader meets an array that is still being filled.
                 comps.Add(&comps);
                 CObArray none;
                 ar.WriteObject(&comps);
                 ar.WriteObject(&none);
             });
         }},
        {"the business objects array naming the components array",
         [](const std::string& p) {
             Store(p, [](CArchive& ar) {
                 WriteScalars(ar);
                 CObArray comps;
                 ar.WriteObject(&comps);
                 // The same object written a second time is only a reference, so both lists of the
                 // record would be one array and its rows would have two owners.
                 ar.WriteObject(&comps);
             });
         }},
        {"a business object naming a component",
         [](const std::string& p) {
             Store(p, [](CArchive& ar) {
                 WriteScalars(ar);
                 Component comp("C", 1, 0, "");
                 CObArray comps;
                 comps.Add(&comp);
                 CObArray rows;
                 // The component is already in the file, so here it becomes a reference to an
                 // object of the wrong class. No class name is written again that would give it
                 // away.
                 rows.Add(&comp);
                 ar.WriteObject(&comps);
                 ar.WriteObject(&rows);
             });
         }},
        {"a component in the array's place",
         [](const std::string& p) {
             Store(p, [](CArchive& ar) {
                 WriteScalars(ar);
                 Component comp("C", 1, 0, "");
                 CObArray none;
                 // The tag is valid and the object complete, but it is a Component where the
                 // reader needs an array.
                 ar.WriteObject(&comp);
                 ar.WriteObject(&none);
             });
         }},
        {"no components array",
         [&](const std::string& p) {
             // A zero tag stands for a null object, so the file says that there is no array at
             // all.
             WriteBytes(p, patched(arrays, {0x00, 0x00}));
         }},
        {"a count of four thousand million in six bytes",
         [&](const std::string& p) {
             // Keeps the 46 bytes of scalars and the 14 of the array's class tag, then adds a
             // count in the long form: the marker FF FF and 0xFFFFFFFE, which is 4294967294 rows.
             // The file ends there, so the count must not be believed before rows are read.
             Bytes b(fixture.begin(), fixture.begin() + static_cast<long>(arrays) + 14);
             b.insert(b.end(), {0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF});
             WriteBytes(p, b);
         }},
        {"an unknown class", [&](const std::string& p) { WriteBytes(p, patched(firstRow + 6, {'X'})); }},
        {"a schema the class does not have", [&](const std::string& p) { WriteBytes(p, patched(firstRow + 2, {1})); }},
        {"a class tag naming the array's class",
         [&](const std::string& p) {
             // Read low byte first this is 0x8001, a new object of class 1, which is CObArray and
             // not Component.
             WriteBytes(p, patched(secondRow, {0x01, 0x80}));
         }},
        {"an object tag naming a class",
         [&](const std::string& p) {
             // Without the high bit the tag refers to an object already read, but number 3 is the
             // class Component and not an object.
             WriteBytes(p, patched(secondRow, {0x03, 0x00}));
         }},
        {"an object tag naming the array",
         [&](const std::string& p) {
             // Number 2 is an object, though it is the array that is being read, so it would
             // become a row of itself.
             WriteBytes(p, patched(secondRow, {0x02, 0x00}));
         }},
        {"an object tag past the objects read",
         [&](const std::string& p) {
             // 0x40 is 64, far more than the few classes and objects numbered up to this row.
             WriteBytes(p, patched(secondRow, {0x40, 0x00}));
         }},
    };
    const std::string path = TempPath("wizard-bad.bmw");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.write(path);
        CBMWData data;
        // A row present before the load shows that a refused file neither clears the list nor adds
        // to it.
        data.m_aComponents.Add(new Component("Kept", 1, 0, ""));
        CString strPath(path.c_str());
        CString strError;
        EXPECT_FALSE(data.LoadFromFile(strPath, &strError));
        EXPECT_FALSE(strError.IsEmpty());
        // The name at the start of each of these files is intact and can be read. It must still
        // not reach the record, so nothing may be taken over before the whole file has been
        // accepted.
        EXPECT_STREQ(data.m_strName, "");
        ASSERT_EQ(data.m_aComponents.GetSize(), 1);
        EXPECT_STREQ(ComponentAt(data, 0)->m_strName, "Kept");
        EXPECT_EQ(data.m_aBusObjects.GetSize(), 0);
    }
}

// A row the file lists twice is one row of the record (deleted once).
TEST(BenchWizardFile, RowListedTwiceIsOwnedOnce)
{
    const std::string path = TempPath("wizard-twice.bmw");
    Store(path, [](CArchive& ar) {
        WriteScalars(ar);
        Component comp("C", 1, 0, "");
        CObArray comps;
        comps.Add(&comp);
        // The second entry is written as a reference to the first, so loading gives the same
        // pointer twice. Keeping both would delete one object twice when the record frees its
        // rows.
        comps.Add(&comp);
        CObArray none;
        ar.WriteObject(&comps);
        ar.WriteObject(&none);
    });
    CBMWData data;
    CString strPath(path.c_str());
    ASSERT_TRUE(data.LoadFromFile(strPath));
    EXPECT_EQ(data.m_aComponents.GetSize(), 1);
}

// --- Editing ---

_S_CFRZObj ObjectRecord(const char* name, int kind)
{
    // Only the name and the type are filled in; these are what the insertions below are tested
    // with.
    _S_CFRZObj record;
    record.SetObjectName(name);
    record.objType = kind;
    return record;
}

TEST(BenchWizardEditing, ReviveMarkedCollaborationWithTheConnectorsAfterIt)
{
    CBMWData data;
    const struct {
        const char* name;
        int kind;
    } rows[] = {{"Col", 1}, {"ConnA", 4}, {"ConnB", 4}, {"Col2", 1}, {"ConnC", 4}};
    for (const auto& r : rows) {
        auto* p = new Component(r.name, r.kind, 1, "file");
        p->m_nDelete = 1;
        data.m_aComponents.Add(p);
    }
    // This only asks: the row is found and marked, and it stays marked, or the next call could not
    // return 1.
    EXPECT_EQ(data.IsDuplicateAndDeleted("Col", 0, ""), 1);
    // IsDuplicate answers 1 when it found a marked row and revived it, 2 when the row is there
    // unmarked and 0 when there is none. The checks below see all three.
    EXPECT_EQ(data.IsDuplicate("Col", 0, "", nullptr), 1);
    // The values expected in m_nDelete, so 0 means revived. Reviving Col takes the connectors
    // after it along, ConnA and ConnB, and stops at the next collaboration, so Col2 and ConnC keep
    // their marks. A revived row also loses its source flag and its input file.
    const int revived[] = {0, 0, 0, 1, 1};
    for (INT_PTR i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(ComponentAt(data, i)->m_nDelete, revived[i]);
        EXPECT_EQ(ComponentAt(data, i)->m_nSourceFlag, revived[i]);
        EXPECT_STREQ(ComponentAt(data, i)->m_strInputFile, revived[i] ? "file" : "");
    }
    EXPECT_EQ(data.IsDuplicate("Col", 0, "", nullptr), 2);
    EXPECT_EQ(data.IsDuplicate("Other", 0, "", nullptr), 0);
}

TEST(BenchWizardEditing, BusinessObjectIsFoundByItsCollaborationWhateverItsComponent)
{
    CBMWData data;
    auto* p = new BusObject("Order", "Update", 3, "Col", "Port", "ConnA");
    p->m_nDelete = 1;
    data.m_aBusObjects.Add(p);
    // The 1 selects the business objects, and the name given is the collaboration's. The row
    // matches although it belongs to ConnA; it is revived with the verb Create and the number 255
    // and moves to ConnB.
    EXPECT_EQ(data.IsDuplicate("Col", 1, "ConnB", nullptr), 1);
    EXPECT_EQ(p->m_nDelete, 0);
    EXPECT_STREQ(p->m_strVerb, "Create");
    EXPECT_EQ(p->m_nNumber, 255);
    EXPECT_STREQ(p->m_strComponent, "ConnB");
    // Asked for by its own name and its new component, the row is found unmarked, hence 2.
    EXPECT_EQ(data.IsDuplicate("Order", 1, "ConnB", nullptr), 2);
}

TEST(BenchWizardEditing, MarksCountsAndRemoval)
{
    CBMWData data;
    data.m_aComponents.Add(new Component("ConnA", 4, 1, ""));
    data.m_aComponents.Add(new Component("ConnB", 4, 1, ""));
    for (const char* bo : {"A", "B", "C"})
        data.m_aBusObjects.Add(new BusObject(bo, "Create", 255, "Col", "P", "ConnA"));
    data.m_aBenchmarks.Add(new Benchmark("Bench", 1, 0, 0));

    CString strConn("ConnA");
    // Marks the component and the first of its business objects. All three rows belong to ConnA,
    // yet two of them still count afterwards.
    data.SetDelFlagForComponent(BMW_LIST_COMPONENTS, strConn);
    EXPECT_EQ(data.GetRowCnt(BMW_LIST_COMPONENTS), 1);
    EXPECT_EQ(data.GetRowCnt(BMW_LIST_BUSOBJECTS), 2) << "one business object of the component is marked";
    // A list number that does not exist counts as empty.
    EXPECT_EQ(data.GetRowCnt(103), 0);
    // No list answers to 3 here, so the marks stay as they were and the count is still 2.
    data.SetDelFlagToAll(3);
    EXPECT_EQ(data.GetRowCnt(BMW_LIST_BUSOBJECTS), 2);
    CString strBench("Bench");
    // The name matches, but the list number is that of the components, so the benchmark must stay
    // unmarked.
    data.SetDelFlagForBenchMark(BMW_LIST_COMPONENTS, strBench);
    EXPECT_EQ(data.GetRowCnt(BMW_LIST_BENCHMARKS), 1) << "the mark needs list 102";
    data.SetDelFlagForBenchMark(BMW_LIST_BENCHMARKS, strBench);
    EXPECT_EQ(data.GetRowCnt(BMW_LIST_BENCHMARKS), 0);

    // The marks so far changed only the counts; this call takes the marked rows out. ConnB, B and
    // C remain, which also shows that A was the business object marked.
    data.DelElements();
    ASSERT_EQ(data.m_aComponents.GetSize(), 1);
    EXPECT_STREQ(ComponentAt(data, 0)->m_strName, "ConnB");
    ASSERT_EQ(data.m_aBusObjects.GetSize(), 2);
    EXPECT_STREQ(BusObjectAt(data, 0)->m_strBusObj, "B");
    EXPECT_STREQ(BusObjectAt(data, 1)->m_strBusObj, "C");
    // The question is asked with the object type number, not with the component kind 4 that the
    // row was made with. A number of neither type gives false.
    EXPECT_TRUE(data.hasComponent(QVOBJ_CONNECTOR));
    EXPECT_FALSE(data.hasComponent(QVOBJ_COLLABORATION));
    EXPECT_FALSE(data.hasComponent(21));
}

TEST(BenchWizardEditing, InsertingShowsRefusalsAndAddsRowsToTheSendingComponent)
{
    CMessageBoxScript boxes;
    CBMWData data;
    _S_CFRZObj order = ObjectRecord("Order", 17);
    // A business object needs a component that sends to belong to. There is none yet, so the
    // insertion ends in a box and adds nothing.
    data.InsertEle(1, &order, nullptr);
    ASSERT_EQ(boxes.GetCount(), 1) << "no component sends business objects";
    EXPECT_EQ(data.m_aBusObjects.GetSize(), 0);

    _S_CFRZObj conn = ObjectRecord("SAPConnector", QVOBJ_CONNECTOR);
    data.InsertEle(0, &conn, nullptr);
    ASSERT_EQ(data.m_aComponents.GetSize(), 1);
    EXPECT_EQ(ComponentAt(data, 0)->m_nKind, CRZGlobal::CONNECTOR_TYPE);
    // The same connector again: the refusal names it in the box, and the list keeps its one row.
    data.InsertEle(0, &conn, nullptr);
    ASSERT_EQ(boxes.GetCount(), 2);
    EXPECT_NE(std::string(boxes.GetBoxes()[1].text).find("SAPConnector"), std::string::npos);
    EXPECT_EQ(data.m_aComponents.GetSize(), 1);

    data.InsertBenchAccessClient();
    // The second call finds the client already there and adds nothing. It shows no box either,
    // since the count at the end is still 2.
    data.InsertBenchAccessClient();
    ASSERT_EQ(data.m_aComponents.GetSize(), 2);
    EXPECT_EQ(ComponentAt(data, 1)->m_nSourceFlag, 1);
    // The order refused above is accepted now that the client has its source flag set. It goes to
    // the client and not to SAPConnector, although the connector comes first in the list.
    data.InsertEle(1, &order, nullptr);
    ASSERT_EQ(data.m_aBusObjects.GetSize(), 1);
    EXPECT_STREQ(BusObjectAt(data, 0)->m_strComponent, kBenchAccessClient);
    EXPECT_STREQ(BusObjectAt(data, 0)->m_strVerb, "Create");
    EXPECT_EQ(BusObjectAt(data, 0)->m_nNumber, 255);

    // The component is left empty on purpose: the inserted row keeps the verb given here, and the
    // client is filled in as its component.
    BusObject row("Customer", "Update", 4, "Col", "Port", "");
    data.InsertElementForBenchAccessClient(nullptr, &row);
    ASSERT_EQ(data.m_aBusObjects.GetSize(), 2);
    EXPECT_STREQ(BusObjectAt(data, 1)->m_strVerb, "Update");
    EXPECT_STREQ(BusObjectAt(data, 1)->m_strComponent, kBenchAccessClient);
    EXPECT_EQ(boxes.GetCount(), 2);
}

} // namespace
