// Utility functions: names, numbers, patterns, files, the property value
// encoder, the browser and in-process Java.
#include <utils/encoder5.h>
#include <utils/resourcedll.h>
#include <utils/stdutils.h>
#include <utils/utilfunc.h>
#include <utils/ztfuncs.h>

#include "profiletestutil.h"
#include "selfprocess.h"
#include "utilsres.h"

#include <afx/msgboxscript.h>
#include <win/fileapi.h>
#include <win/registry.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string TempDir()
{
    // An unset and an empty variable both give "/tmp". The pointer is tested before it is read,
    // since getenv returns null for an unset name. Callers append "/name" themselves.
    const char* t = std::getenv("TMPDIR");
    return t && *t ? t : "/tmp";
}

// Takes the names of the direct entries only, folders included. The sorted set makes two snapshots
// comparable whatever order the directory iterator delivers; a folder that cannot be opened
// throws.
std::set<std::string> FilesIn(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

using profiletest::ReadFile;

// getline drops the line feed, and a final line feed adds no empty line: "a\nb\n" gives {"a",
// "b"}. Empty text gives an empty list, so the size equals the number of lines written.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// For buffers that must go back through free. The encoder's results further down are released with
// delete[] instead, so the two owner types must not be swapped.
struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};
using HeapText = std::unique_ptr<char, FreeDeleter>;

} // namespace

// ---- names ------------------------------------------------------------------------------

TEST(UtilNames, IsValidXmlName)
{
    // The low 16 bits hold the reason: 1 for nothing but blanks, 2 for a bad first character, 3
    // for a bad later one. Reason 3 also carries the zero-based position in the high bits: "abc$d"
    // fails at index 3, giving 3 + 3 * 65536 = 196611. Blanks around the name are accepted, but a
    // blank inside is not.
    struct Case {
        const char* text;
        unsigned long result;
    } cases[] = {
        {"Order", 0},
        {"  a.b-c_d:e9  ", 0},
        {"", 1},
        {"   ", 1},
        {"9lives", 2},
        {"_x", 2},
        {"a b", 3 | (1ul << 16)},
        {"abc$d", 3 | (3ul << 16)},
        {"ab\xC3\xA9", 3 | (2ul << 16)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, CUtilFunc::IsValidXmlName(c.text)) << '"' << c.text << '"';
}

TEST(UtilNames, CharacterClassChecks)
{
    // Empty text passes all four checks, so callers that need a name must test for emptiness
    // themselves. The checks differ on the first character: "_a" passes is_name_alphanumeric but
    // neither form of IsAlphaNumericUnderscoreOnly, and "1a" passes only where a leading digit is
    // allowed.
    struct Case {
        const char* text;
        int alnumUnderscore; // is_name_alphanumeric
        int digits;          // is_all_digits
        int noLeadingDigit;  // IsAlphaNumericUnderscoreOnly(text, false)
        int leadingDigit;    // IsAlphaNumericUnderscoreOnly(text, true)
    } cases[] = {
        {"", 1, 1, 1, 1},   {"abc_1", 1, 0, 1, 1}, {"123", 1, 1, 0, 1},  {"1a", 1, 0, 0, 1},
        {"_a", 1, 0, 0, 0}, {"a-b", 0, 0, 0, 0},   {"12 3", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.alnumUnderscore, CUtilFunc::is_name_alphanumeric(c.text));
        EXPECT_EQ(c.digits, CUtilFunc::is_all_digits(c.text));
        EXPECT_EQ(c.noLeadingDigit, IsAlphaNumericUnderscoreOnly(c.text, false));
        EXPECT_EQ(c.leadingDigit, IsAlphaNumericUnderscoreOnly(c.text, true));
    }
}

TEST(UtilNames, IsAlphanumericTellsWhyInABox)
{
    struct Case {
        const char* text;
        int alnum;
        // A box id of 0 stands for no box. The template check is looser only about a leading
        // digit: "1Name" passes it without a box, while "_Name" fails both checks with different
        // texts.
        UINT alnumBox;
        int templ;
        UINT templBox;
    } cases[] = {
        {"", 1, 0, 1, 0},
        {"Name_1", 1, 0, 1, 0},
        {"1Name", 0, IDS_NAME_START_LETTER, 1, 0},
        {"_Name", 0, IDS_NAME_START_LETTER, 0, IDS_NAME_START_LETTER_OR_DIGIT},
        {"Na me", 0, IDS_NAME_ALNUM_UNDERSCORE, 0, IDS_NAME_ALNUM_UNDERSCORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CMessageBoxScript boxes;
        EXPECT_EQ(c.alnum, CUtilFunc::IsAlphanumeric(c.text));
        EXPECT_EQ(c.templ, CUtilFunc::IsValidTemplateProperty(c.text));
        // The expected texts are gathered in the order of the two calls above, because the boxes
        // are compared by position. "_Name" therefore expects two boxes, "1Name" one and "Name_1"
        // none.
        std::vector<CString> expected;
        for (UINT id : {c.alnumBox, c.templBox})
            if (id != 0)
                expected.push_back(DllLoadString(id));
        const auto shown = boxes.GetBoxes();
        // This has to stop the test on a mismatch, since the loop below uses the same index for
        // both lists.
        ASSERT_EQ(expected.size(), shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // If the resource string were missing, an empty expected text could match an empty box
            // and hide the loss.
            EXPECT_FALSE(expected[i].IsEmpty());
            EXPECT_EQ(expected[i], shown[i].text);
        }
    }
}

TEST(UtilNames, TransactionLevelNames)
{
    // Names must match exactly, including case and blanks: "stringent" and "Best Effort " both
    // give 0. An unknown name is thus indistinguishable from "None".
    struct Case {
        const char* name;
        int level;
    } cases[] = {{"None", 0},      {"Minimal Effort", 1}, {"Best Effort", 2},
                 {"Stringent", 3}, {"stringent", 0},      {"Best Effort ", 0},
                 {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.level, CUtilFunc::isolation_str2int(c.name)) << c.name;
}

// ---- numbers and texts -----------------------------------------------------------------

TEST(UtilNumbers, QvAtoi)
{
    // Leading white space and one sign are skipped, then digits are read up to the first other
    // character, so "12 34" gives 12. Text without digits gives 0, also after a lone sign, and is
    // no error.
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"  -42x", -42}, {"+17", 17},   {"\t\n 2147483647", 2147483647}, {"", 0}, {"abc", 0}, {"-", 0},
        {"007", 7},      {"12 34", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, qv_atoi(c.text)) << '"' << c.text << '"';

    // The limit is the same on both sides of zero: -2147483648 would fit an int but is reported as
    // overflow too. The exception is a plain character pointer, so a handler for std::exception
    // would not catch it.
    for (const char* overflow : {"2147483648", "-2147483648", "99999999999999999999"}) {
        try {
            qv_atoi(overflow);
            ADD_FAILURE() << overflow << " did not throw";
        } catch (const char* e) {
            EXPECT_STREQ("Overflow", e);
        }
    }
}

TEST(UtilNumbers, FtoaTrimsZerosAndPoint)
{
    struct Case {
        double value;
        const char* text;
        // Where the pointer lands depends on the fraction. "2.5" gives offset 2, the last digit,
        // while "3" gives offset 1, the terminator that took the place of the point. A caller that
        // appends text must tell the two apart.
        std::ptrdiff_t end; // offset of the returned pointer
    } cases[] = {
        {2.5, "2.5", 2},           {3.0, "3", 1},     {0.0, "0", 1},
        {-1.25, "-1.25", 4},       {100.0, "100", 3}, {0.1, "0.1", 2},
        {1e10, "10000000000", 11}, {-0.5, "-0.5", 3},
    };
    for (const Case& c : cases) {
        char buf[64];
        // The fill contains no zero byte, so the comparison below holds only if ftoa terminates
        // the text itself.
        std::memset(buf, 'X', sizeof(buf));
        char* end = ftoa(c.value, buf);
        EXPECT_STREQ(c.text, buf) << c.value;
        EXPECT_EQ(c.end, end - buf) << c.value;
    }
}

TEST(UtilNumbers, I2aRingKeepsTheLastTenTexts)
{
    // All ten pointers are collected before any is read. If two calls shared a buffer, an earlier
    // text would already be overwritten when the second loop compares it. The values run from -5
    // to 9 * 111 - 5 = 994.
    const char* texts[10];
    for (int i = 0; i < 10; ++i)
        texts[i] = i2a(i * 111 - 5);
    for (int i = 0; i < 10; ++i)
        EXPECT_STREQ(std::to_string(i * 111 - 5).c_str(), texts[i]);
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit an
    // int. The call also takes the ring's first buffer again, so texts[0] now shows this value
    // while texts[9] still reads "994".
    const char* eleventh = i2a(-2147483647 - 1);
    EXPECT_EQ(texts[0], eleventh) << "the ring reuses the oldest buffer";
    EXPECT_STREQ("-2147483648", eleventh);
    EXPECT_STREQ("994", texts[9]);

    // f2a has its own ring; another thread has its own buffers.
    const char* f = f2a(1.5f);
    EXPECT_STREQ("1.500000", f);
    EXPECT_STREQ("994", texts[9]);
    // The pointer from the thread is only compared, never read, because its thread has ended by
    // then. What matters is that the call there left texts[9] alone.
    const char* fromThread = nullptr;
    std::thread([&] { fromThread = i2a(7); }).join();
    EXPECT_STREQ("994", texts[9]);
    EXPECT_NE(fromThread, i2a(7));
}

TEST(UtilNumbers, FormatEfMessageIsBounded)
{
    // The message is a heap buffer that the caller has to free. Longer output is cut rather than
    // refused: 5000 characters come back as 2047, which with the terminator makes 2048 bytes.
    HeapText msg(FormatEfMessage("%s=%d", "count", 12));
    EXPECT_STREQ("count=12", msg.get());
    const std::string big(5000, 'y');
    HeapText cut(FormatEfMessage("%s", big.c_str()));
    EXPECT_EQ(2047u, std::strlen(cut.get()));
}

TEST(UtilPatterns, CheckPattern)
{
    // The pattern must cover the whole text, ignoring case. "?" takes exactly one character and
    // "*" any number, including none. "abcbc" against "a*bc" needs a second try: with an empty
    // star the first "bc" matches but leaves "bc" over, so the star has to grow to take in that
    // first "bc".
    struct Case {
        const char* text;
        const char* pattern;
        int match;
    } cases[] = {
        {"Order.xml", "*.XML", 1},
        {"Order.xml", "order.?ml", 1},
        {"Order.xml", "Order", 0},
        {"", "*", 1},
        {"", "", 1},
        {"a", "", 0},
        {"", "?", 0},
        {"abc", "a*c", 1},
        {"abcbc", "a*bc", 1},
        {"abcbd", "a*bc", 0},
        {"ab", "a**b*", 1},
        {"mississippi", "m*iss*ppi", 1},
        {"mississippi", "m*iss*ppx", 0},
        {"x.y.z", "*.*.*", 1},
        {"xyz", "?y?", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.match, CStdUtils::CheckPattern(c.text, c.pattern)) << c.text << " ~ " << c.pattern;
}

TEST(UtilPatterns, FixHelpFileName)
{
    // Blanks are removed and characters such as "/", ":", "&", "<" and "\" each become an
    // underscore, so "C:\" starts with "C__". A title of three words loses the last one, as "A&B
    // <x> y" shows, while a title of two words keeps both.
    struct Case {
        const char* title;
        const char* file;
    } cases[] = {
        {"Map Editor Overview", "MapEditor"},
        {"In/Out: Ports", "In_Out_Ports"},
        {"Single", "Single"},
        {"A&B <x> y", "A_B_x_"},
        {"C:\\dir two", "C__dirtwo"},
    };
    for (const Case& c : cases) {
        CString s = c.title;
        CUtilFunc::FixHelpFileName(s);
        EXPECT_EQ(CString(c.file), s) << c.title;
    }
}

TEST(UtilCollections, MapAndArrayHelpers)
{
    // The subtraction compares keys only: "k2" is dropped although its values differ. The result
    // map is emptied first, which is why "stale" is gone and just k1 and k3 remain.
    CMapStringToString a, b, result;
    a.SetAt("k1", "a1");
    a.SetAt("k2", "a2");
    a.SetAt("k3", "a3");
    b.SetAt("k2", "b2");
    b.SetAt("k9", "b9");
    result.SetAt("stale", "x");
    CUtilFunc::mapstr_subtract(a, b, result);
    CString v;
    EXPECT_EQ(2, result.GetCount());
    EXPECT_TRUE(result.Lookup("k1", v) && v == "a1");
    EXPECT_TRUE(result.Lookup("k3", v) && v == "a3");

    // The destination comes first. Entries from the source overwrite equal keys and other keys
    // stay, so b ends up with k1, k2, k3 and k9.
    CUtilFunc::mapstr_copy(b, a);
    EXPECT_EQ(4, b.GetCount());
    EXPECT_TRUE(b.Lookup("k2", v) && v == "a2");
    EXPECT_TRUE(b.Lookup("k9", v) && v == "b9");

    int x = 1, y = 2;
    CMapStringToPtr p, q;
    p.SetAt("x", &x);
    q.SetAt("x", &y);
    q.SetAt("y", &y);
    CUtilFunc::mapptr_copy(q, p);
    void* ptr = nullptr;
    EXPECT_TRUE(q.Lookup("x", ptr) && ptr == &x);
    EXPECT_EQ(2, q.GetCount());

    // Unlike the map version, this one appends to the output and keeps what was there. The
    // comparison respects case, so "b" does not remove "B". Order and duplicates survive: {a, B,
    // c, a} less {b, c} adds a, B, a.
    CArray<CString> l, r, out;
    for (const char* s : {"a", "B", "c", "a"})
        l.Add(s);
    r.Add("b");
    r.Add("c");
    out.Add("kept");
    CUtilFunc::arraystr_subtract(l, r, out);
    ASSERT_EQ(4, out.GetSize());
    EXPECT_EQ(CString("kept"), out[0]);
    EXPECT_EQ(CString("a"), out[1]);
    EXPECT_EQ(CString("B"), out[2]);
    EXPECT_EQ(CString("a"), out[3]);
}

// ---- files ----------------------------------------------------------------------------------

TEST(UtilFiles, SplitPathGivesHeapParts)
{
    char *drive = nullptr, *dir = nullptr, *name = nullptr, *ext = nullptr;
    CUtilFunc::splitpath("/opt/suite/bin/tool.cfg", &drive, &dir, &name, &ext);
    // The owners are set up before the first check so that all four buffers are freed however the
    // test goes on. The raw pointers stay valid until the end of the test. A part that is absent
    // comes back as an empty string, not as null.
    HeapText d(drive), di(dir), n(name), e(ext);
    EXPECT_STREQ("", drive);
    EXPECT_STREQ("/opt/suite/bin/", dir);
    EXPECT_STREQ("tool", name);
    EXPECT_STREQ(".cfg", ext);
    char* onlyName = nullptr;
    // A null output pointer means that the part is not wanted.
    CUtilFunc::splitpath("noext", nullptr, nullptr, &onlyName, nullptr);
    HeapText o(onlyName);
    EXPECT_STREQ("noext", onlyName);
}

TEST(UtilFiles, TemporaryFileWithExtensionIsPrivateAndLeavesNoStrayFile)
{
    const std::string tmp = TempDir();
    // The folder is listed before the call so that a helper file left behind under another name
    // shows up in the later comparison, once the returned file itself is taken out.
    const std::set<std::string> before = FilesIn(tmp);
    HeapText path(GetTemporaryFileNameEx(".xml"));
    ASSERT_NE(nullptr, path);
    const std::string p = path.get();
    // Searching backwards from position 0 can match only at the start, so this tests that the path
    // begins with the temporary folder.
    EXPECT_EQ(0u, p.rfind(tmp, 0)) << p;
    EXPECT_EQ(".xml", p.substr(p.size() - 4));
    struct stat st {};
    ASSERT_EQ(0, ::stat(p.c_str(), &st));
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mask keeps the special bits as well as the nine permission bits, so nothing beyond read
    // and write for the owner may be set.
    EXPECT_EQ(0600u, st.st_mode & 07777);

    std::set<std::string> after = FilesIn(tmp);
    after.erase(fs::path(p).filename().string());
    EXPECT_EQ(before, after);

    // The first file still exists here, so the second call has to find another name. Freeing the
    // returned texts does not delete the files, hence the two removals.
    HeapText second(GetTemporaryFileNameEx(".xml"));
    ASSERT_NE(nullptr, second);
    EXPECT_STRNE(path.get(), second.get());
    fs::remove(p);
    fs::remove(second.get());
}

TEST(UtilFiles, SaveAndLoadWholeFiles)
{
    const std::string dir = TempDir() + "/savefiles";
    fs::create_directories(dir);
    const std::string path = dir + "/data.txt";
    // The zero byte inside the data separates the two functions. Saving goes by the given length
    // and writes all 28 bytes (17, the zero, 10 more), leaving out only the literal's own
    // terminator. The text loaded back compares equal to the 17 characters before the zero.
    const char data[] = "line one\nline two\0after zero";
    ASSERT_TRUE(CStdUtils::SaveToFile(data, sizeof(data) - 1, path.c_str()));
    EXPECT_EQ(sizeof(data) - 1, fs::file_size(path));
    CString text;
    ASSERT_TRUE(CStdUtils::LoadFromTextFile(path.c_str(), text));
    EXPECT_EQ(CString("line one\nline two"), text);
    EXPECT_TRUE(CUtilFunc::IsFileAvailable(path.c_str()));

    ASSERT_TRUE(CStdUtils::SaveToFile("x", 1, path.c_str())); // truncates
    ASSERT_TRUE(CStdUtils::LoadFromTextFile(path.c_str(), text));
    EXPECT_EQ(CString("x"), text);

    const CString temp = CStdUtils::SaveToTempFile("temp data", 9);
    ASSERT_FALSE(temp.IsEmpty());
    EXPECT_EQ("temp data", ReadFile(temp.GetString()));
    fs::remove(temp.GetString());

    // The parent folders do not exist either, so the failure to save shows that SaveToFile does
    // not create them.
    const std::string missing = dir + "/no/such/file";
    EXPECT_FALSE(CStdUtils::SaveToFile("x", 1, missing.c_str()));
    EXPECT_FALSE(CStdUtils::LoadFromTextFile(missing.c_str(), text));
    EXPECT_FALSE(CUtilFunc::IsFileAvailable(missing.c_str()));
    EXPECT_FALSE(CUtilFunc::IsFileAvailable(dir.c_str())) << "a folder is no file";
    fs::remove_all(dir);
}

// ---- property value encoder -------------------------------------------------------------------

TEST(Encoder5, RoundTripWithRandomOutput)
{
    const char* texts[] = {"p", "Secret Value 123", "~!@#$%^&*()_+{}|:\"<>?`-=[]\\;',./", "\x7f\x80\xff\x01"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CEncoder5 enc;
        // Each result is a new array owned by the caller. The encoder keeps its own copy of the
        // latest one only, which is why GetLastProcessed is compared with b and not with a.
        std::unique_ptr<char[]> a(enc.Encode(text));
        std::unique_ptr<char[]> b(enc.Encode(text));
        ASSERT_NE(nullptr, a);
        ASSERT_NE(nullptr, b);
        // Every input byte becomes four output characters, so the 16 characters of "Secret Value
        // 123" give 64. The output stays within printable characters without blanks, even for the
        // last text with its control and high bytes.
        EXPECT_EQ(4 * std::strlen(text), std::strlen(a.get()));
        for (const char* c = a.get(); *c; ++c)
            EXPECT_TRUE(*c > ' ' && *c <= '~') << int(*c);
        EXPECT_STREQ(b.get(), enc.GetLastProcessed());
        EXPECT_EQ(0u, enc.GetLastProcess());

        std::unique_ptr<char[]> back(enc.Decode(a.get()));
        ASSERT_NE(nullptr, back);
        EXPECT_STREQ(text, back.get());
        EXPECT_STREQ(text, static_cast<const char*>(enc));
    }
    CEncoder5 enc;
    // With 64 characters, two random encodings coming out equal by chance is practically
    // impossible; a very short text could collide.
    const std::string longText(64, 'a');
    std::unique_ptr<char[]> a(enc.Encode(longText.c_str()));
    std::unique_ptr<char[]> b(enc.Encode(longText.c_str()));
    EXPECT_STRNE(a.get(), b.get()) << "characters are chosen at random";
}

TEST(Encoder5, InvalidInputGivesNullAndResultOne)
{
    CEncoder5 enc;
    EXPECT_EQ(nullptr, enc.Encode(""));
    EXPECT_EQ(nullptr, enc.Encode(nullptr));
    std::unique_ptr<char[]> good(enc.Encode("ab"));
    ASSERT_NE(nullptr, good);

    // The first four characters are a genuine group and the length of eight is right, so only the
    // blanks in the second group can make the decoder refuse it. The other texts fail on length:
    // six, three and none.
    const std::string withBlank = std::string(good.get()).substr(0, 4) + "   x";
    for (const std::string& bad : {std::string("abcdef"), std::string("abc"), std::string(), withBlank}) {
        SCOPED_TRACE(bad);
        // A successful call comes first each time, so that the result really has to change from 0
        // to 1 and the kept text has to be cleared by the failure.
        std::unique_ptr<char[]> ok(enc.Encode("ok"));
        EXPECT_EQ(0u, enc.GetLastProcess());
        EXPECT_EQ(nullptr, enc.Decode(bad.c_str()));
        EXPECT_EQ(1u, enc.GetLastProcess());
        EXPECT_EQ(nullptr, enc.GetLastProcessed());
    }
}

TEST(Encoder5, CopiesKeepTheirOwnText)
{
    CEncoder5 a;
    std::unique_ptr<char[]> enc(a.Encode("copy me"));
    CEncoder5 b(a);
    CEncoder5 c;
    c = a;
    // Encoding again replaces the text held by a. If the copies shared its buffer, b and c would
    // now show the new text or point to freed memory.
    std::unique_ptr<char[]> other(a.Encode("changed"));
    EXPECT_STREQ(enc.get(), b.GetLastProcessed());
    EXPECT_STREQ(enc.get(), c.GetLastProcessed());
    // The reference makes this a self-assignment. An assignment operator that released its text
    // before copying would lose it here.
    const auto& same = c;
    c = same;
    EXPECT_STREQ(enc.get(), c.GetLastProcessed());
}

TEST(Encoder5, MissingTableFailsEveryCall)
{
    const std::string table = AfxGetProgramFolder() + "/ztencoder.cfg";
    const std::string saved = table + ".saved-by-test";
    ASSERT_TRUE(fs::exists(table));
    fs::rename(table, saved);
    CEncoder5 enc;
    // These checks must not end the test early. The table has to be renamed back below, or every
    // later use of the encoder would fail as well.
    EXPECT_EQ(nullptr, enc.Encode("abc"));
    EXPECT_EQ(1u, enc.GetLastProcess());
    EXPECT_EQ(nullptr, enc.Decode("abcdabcd"));
    EXPECT_EQ(1u, enc.GetLastProcess());
    fs::rename(saved, table);
    // The same encoder object works again once the file is back, so a failed load is not
    // remembered.
    std::unique_ptr<char[]> ok(enc.Encode("abc"));
    EXPECT_NE(nullptr, ok);
}

// ---- browser ---------------------------------------------------------------------------------

namespace {

// A recording opener: a script that writes each of its arguments on a line
// of its own to a log file, used as the desktop opener and as a browser.
class BrowseHtmlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = TempDir() + "/browse";
        fs::create_directories(m_dir);
        // The blank in the name is deliberate input: an opener path that is split at blanks would
        // not start.
        m_script = m_dir + "/record opener.sh";
        m_log = m_dir + "/args.log";
        // The script writes to a ".part" file and renames it when done. Recorded waits only for
        // the log to exist, so without the rename it could read a half-written list.
        std::ofstream(m_script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << m_log
                                << ".part'\nmv '" << m_log << ".part' '" << m_log << "'\n";
        fs::permissions(m_script, fs::perms::owner_all);
        const char* old = std::getenv("SUITE_OPENER");
        // Kept apart from the text so that TearDown can tell a variable that was unset from one
        // that was set but empty.
        m_hadOpener = old != nullptr;
        m_oldOpener = old ? old : "";
        ::setenv("SUITE_OPENER", m_script.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadOpener)
            ::setenv("SUITE_OPENER", m_oldOpener.c_str(), 1);
        else
            ::unsetenv("SUITE_OPENER");
        RegDeleteTreeA(HKEY_CLASSES_ROOT, "http");
        RegDeleteTreeA(HKEY_CLASSES_ROOT, "htmlfile");
        fs::remove_all(m_dir);
    }

    // Stores the command as the key's default value, hence the null value name. The size includes
    // the terminator, as REG_SZ data requires. TearDown removes the whole tree under "http" and
    // "htmlfile"; a key elsewhere would remain.
    void RegisterBrowser(const char* key, const std::string& command)
    {
        HKEY h = nullptr;
        ASSERT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExA(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr));
        RegSetValueExA(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                       static_cast<DWORD>(command.size() + 1));
        RegCloseKey(h);
    }

    // The arguments recorded by the opener, waiting up to ten seconds.
    std::vector<std::string> Recorded()
    {
        for (int i = 0; i < 200 && !fs::exists(m_log); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::vector<std::string> args = Lines(ReadFile(m_log));
        // Removing the log lets a further call wait for its own record instead of finding the old
        // one.
        fs::remove(m_log);
        return args;
    }

    std::string m_dir, m_script, m_log, m_oldOpener;
    bool m_hadOpener = false;
};

} // namespace

TEST_F(BrowseHtmlTest, WithoutRegisteredBrowserOpensAFileUrl)
{
    // The page is named relative to the program folder. In the URL the blank becomes %20 and the
    // semicolon %3B, while "/", "-" and "." stay. Getting exactly one argument shows that no shell
    // split the name or ran its tail.
    ASSERT_EQ(1, CUtilFunc::BrowseHtml("/help/My Page;rm -rf.htm"));
    const std::vector<std::string> args = Recorded();
    ASSERT_EQ(1u, args.size());
    EXPECT_EQ("file://" + AfxGetProgramFolder() + "/help/My%20Page%3Brm%20-rf.htm", args[0]);
}

TEST_F(BrowseHtmlTest, RegisteredBrowserGetsThePageAsOneArgument)
{
    // The quoted program path contains a blank and must survive as one word. "%1" is replaced by
    // the plain file path, not a URL, and "-h" is dropped from the command, so two arguments
    // arrive instead of three.
    RegisterBrowser("http\\shell\\open\\command", "\"" + m_script + "\" --new-window -h \"%1\"");
    ASSERT_TRUE(CStdUtils::BrowseHtml("/help/two words.htm"));
    const std::vector<std::string> args = Recorded();
    ASSERT_EQ(2u, args.size());
    EXPECT_EQ("--new-window", args[0]);
    EXPECT_EQ(AfxGetProgramFolder() + "/help/two words.htm", args[1]);
}

TEST_F(BrowseHtmlTest, BrokenRegisteredBrowserFallsBackToTheOpener)
{
    // This is the other key that is consulted. Its program does not exist, yet the call still
    // succeeds, and the opener gets the page as a URL again.
    RegisterBrowser("htmlfile\\shell\\open\\command", "/no/such/browser %1");
    ASSERT_TRUE(CStdUtils::BrowseHtml("/index.htm"));
    const std::vector<std::string> args = Recorded();
    ASSERT_EQ(1u, args.size());
    EXPECT_EQ("file://" + AfxGetProgramFolder() + "/index.htm", args[0]);
}

// ---- Java ------------------------------------------------------------------------------------

// The Java VM stays in its process for good, so the calls run in a child
// process of their own (which also keeps the leak checker away from the VM).
TEST(RunJavaProcess, Calls)
{
    if (std::getenv("UTILS_TEST_RUN_JAVA") == nullptr)
        GTEST_SKIP() << "runs only as a child process";
    const std::string first = std::string(UTILS_TEST_JAVA_DIR) + "/first";
    const std::string second = std::string(UTILS_TEST_JAVA_DIR) + "/second";
    const std::string out = TempDir() + "/java-args.txt";
    fs::remove(out);

    // The first argument counts the strings that follow, here seven, and has to match them exactly
    // because a variadic call carries no length. Options come first, then the class, then its own
    // arguments. The class uses the first of those as its output file and writes the probe.mark
    // property ahead of the rest.
    ASSERT_TRUE(CStdUtils::RunJava(7, "-cp", first.c_str(), "-Dprobe.mark=marked", "probe.ArgsWriter", out.c_str(),
                                   "two words", "caf\xC3\xA9"));
    EXPECT_EQ((std::vector<std::string>{"marked", "two words", "caf\xC3\xA9"}), Lines(ReadFile(out)));

    // The VM stays; a later call may name its class with slashes and find
    // classes in another folder through its own class path.
    fs::remove(out);
    // "marked" appears again although this call sets no property: it was given to the VM when the
    // first call started it.
    EXPECT_TRUE(CStdUtils::RunJava(3, "probe/ArgsWriter", out.c_str(), "again"));
    EXPECT_EQ((std::vector<std::string>{"marked", "again"}), Lines(ReadFile(out)));

    EXPECT_FALSE(CStdUtils::RunJava(3, "-cp", second.c_str(), "Thrower"));
    EXPECT_FALSE(CStdUtils::RunJava(3, "-cp", second.c_str(), "NoMain"));
    EXPECT_FALSE(CStdUtils::RunJava(1, "probe.NoSuchClass"));
    EXPECT_FALSE(CStdUtils::RunJava(2, "-cp", first.c_str())); // no class
    EXPECT_FALSE(CStdUtils::RunJava(0));

    // Failures leave no pending exception behind.
    fs::remove(out);
    // This repeats a kind of call that worked before, now after five failures. The output file was
    // removed first, so its existence proves that the class really ran.
    EXPECT_TRUE(CStdUtils::RunJava(2, "probe.ArgsWriter", out.c_str()));
    EXPECT_TRUE(fs::exists(out));
    // Another thread is attached for its call only.
    bool fromThread = false;
    std::thread([&] { fromThread = CStdUtils::RunJava(2, "probe.ArgsWriter", out.c_str()); }).join();
    EXPECT_TRUE(fromThread);
}

TEST(RunJava, RunsMainClassesInProcess)
{
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Options already set are kept and the new one is added after a colon: "a=1" becomes
    // "a=1:detect_leaks=0". Without earlier options no colon is written.
    const std::string asanOptions =
        std::string(asan && *asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
    // The first variable is essential: without it the child would skip the test, which also counts
    // as success, and nothing would have been checked.
    EXPECT_EQ(0, RunSelfFiltered("RunJavaProcess.Calls", {"UTILS_TEST_RUN_JAVA=1", "ASAN_OPTIONS=" + asanOptions}));
}
