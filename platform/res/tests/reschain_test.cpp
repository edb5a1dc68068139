// The chain of loaded resource libraries: lookup order, reference counting,
// the Windows names, and LoadStringA's buffer rules.
#include "restestutil.h"

#include <afx/afxres.h>
#include <win/fileapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

class ResChain : public testing::Test {
protected:
    void TearDown() override
    {
        AfxSetResourceHandle(nullptr);
        for (HINSTANCE h : m_loaded)
            while (AfxFreeResourceLibrary(h)) {}
    }

    // Writes a library into the test's folder and loads it by absolute path.
    HINSTANCE Load(const std::string& name, const std::map<UINT, std::string>& strings)
    {
        restest::WriteStringLibrary(m_dir / (name + ".res"), strings);
        return Track(AfxLoadResourceLibrary((m_dir / (name + ".res")).c_str()));
    }

    HINSTANCE Track(HINSTANCE h)
    {
        if (h)
            m_loaded.push_back(h);
        return h;
    }

    static CString Chained(UINT id)
    {
        CString s("stale");
        if (!AfxLoadString(id, s))
            return s.IsEmpty() ? CString("<missing>") : CString("<missing, not emptied>");
        return s;
    }

    restest::TempDir m_dir;
    std::vector<HINSTANCE> m_loaded;
};

TEST_F(ResChain, CurrentHandleFirstThenLibrariesInLoadOrder)
{
    HINSTANCE a = Load("A", {{1, "A1"}, {2, "A2"}});
    HINSTANCE b = Load("B", {{1, "B1"}, {3, "B3"}});
    HINSTANCE c = Load("C", {{3, "C3"}, {4, "C4"}});
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(AfxGetResourceHandle(), nullptr);

    EXPECT_EQ(Chained(1), "A1");
    EXPECT_EQ(Chained(3), "B3");
    EXPECT_EQ(Chained(99), "<missing>");

    AfxSetResourceHandle(c);
    EXPECT_EQ(AfxGetResourceHandle(), c);
    EXPECT_EQ(Chained(3), "C3");
    EXPECT_EQ(Chained(1), "A1");
    EXPECT_EQ(Chained(4), "C4");
    EXPECT_EQ(AfxFindResourceHandle(RT_STRING, 3), c);
    EXPECT_EQ(AfxFindResourceHandle(RT_STRING, 1), a);
    EXPECT_EQ(AfxFindResourceHandle(RT_STRING, 99), nullptr);
    EXPECT_EQ(AfxFindResourceHandle(RT_DIALOG, 1), nullptr);

    // The instance handle (the program's module) and null both mean "search the chain".
    EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandleA(nullptr));
    CString s;
    EXPECT_TRUE(s.LoadString(AfxGetInstanceHandle(), 3));
    EXPECT_EQ(s, "C3");
    char buf[8];
    EXPECT_EQ(LoadStringA(nullptr, 2, buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "A2");

    // A library handle searches that library only.
    EXPECT_TRUE(s.LoadString(b, 1));
    EXPECT_EQ(s, "B1");
    EXPECT_FALSE(s.LoadString(b, 2));
    EXPECT_TRUE(s.IsEmpty());
}

TEST_F(ResChain, FindResourceGivesTheBytesOfOneLibrary)
{
    HINSTANCE a = Load("A", {{1, "A1"}, {7, "with\0nul"s}});
    ASSERT_NE(a, nullptr);
    const ResourceEntry* e = AfxFindResource(a, RT_STRING, 7);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, RT_STRING);
    EXPECT_EQ(e->id, 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e->data), e->size), "with\0nul"s);
    EXPECT_EQ(AfxFindResource(a, RT_MENU, 7), nullptr);
    EXPECT_EQ(AfxFindResource(a, RT_STRING, 8), nullptr);
    EXPECT_EQ(AfxFindResource(nullptr, RT_STRING, 1), AfxFindResource(a, RT_STRING, 1));

    CString s;
    EXPECT_TRUE(AfxLoadString(7, s));
    EXPECT_EQ(s.GetLength(), 8) << "embedded NUL kept";
}

TEST_F(ResChain, SameFileLoadsOnceAndLeavesTheChainWithItsLastReference)
{
    restest::WriteStringLibrary(m_dir / "Shared.res", {{1, "shared"}});
    HINSTANCE first = Track(AfxLoadResourceLibrary((m_dir / "Shared.res").c_str()));
    ASSERT_NE(first, nullptr);
    // The Windows spelling and a detour through ".." name the same file.
    const std::string other = (m_dir / "sub" / ".." / "Shared.dll").string();
    std::filesystem::create_directory(m_dir / "sub");
    EXPECT_EQ(AfxLoadResourceLibrary(other.c_str()), first);
    EXPECT_EQ(LoadLibraryA((m_dir / "Shared").c_str()), first);
    AfxSetResourceHandle(first);

    EXPECT_TRUE(AfxFreeResourceLibrary(first));
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(Chained(1), "shared") << "one reference is left";
    EXPECT_EQ(AfxGetResourceHandle(), first);

    EXPECT_TRUE(AfxFreeResourceLibrary(first));
    EXPECT_EQ(Chained(1), "<missing>");
    EXPECT_EQ(AfxGetResourceHandle(), nullptr) << "the current handle must not dangle";
    EXPECT_EQ(AfxFindResource(first, RT_STRING, 1), nullptr);
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(AfxFreeResourceLibrary(first));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // Loaded again it is a new library with a new handle.
    HINSTANCE again = Track(AfxLoadResourceLibrary((m_dir / "Shared.res").c_str()));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(Chained(1), "shared");
}

TEST_F(ResChain, FreeingOneLibraryUncoversTheNext)
{
    HINSTANCE a = Load("A", {{1, "from A"}});
    HINSTANCE b = Load("B", {{1, "from B"}});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Chained(1), "from A");
    EXPECT_TRUE(AfxFreeResourceLibrary(a));
    EXPECT_EQ(Chained(1), "from B");
}

TEST_F(ResChain, LoadLibraryTakesOnlyResourceLibraryNames)
{
    restest::WriteStringLibrary(m_dir / "Names.res", {{1, "x"}});
    HINSTANCE h = Track(LoadLibrary((m_dir / "NAMES.DLL").c_str()));
    EXPECT_EQ(h, nullptr) << "names are case-sensitive on this platform";
    h = Track(LoadLibrary((m_dir / "Names.DLL").c_str()));
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(FreeLibrary(h));

    restest::WriteStringLibrary(m_dir / "libcode.so", {{1, "x"}});
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(Track(LoadLibraryA((m_dir / "libcode.so").c_str())), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(Track(LoadLibraryA("")), nullptr);
    EXPECT_EQ(Track(AfxLoadResourceLibrary(nullptr)), nullptr);
    EXPECT_FALSE(FreeLibrary(AfxGetInstanceHandle()));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

struct TruncationCase {
    const char* text;
    int cchMax;
    int expectedCount;
    const char* expectedText;
};

void PrintTo(const TruncationCase& c, std::ostream* os)
{
    *os << testing::PrintToString(std::string(c.text)) << " into " << c.cchMax << " bytes";
}

class LoadStringBuffer : public testing::TestWithParam<TruncationCase> {};

TEST_P(LoadStringBuffer, TruncatesWholeCharactersAndTerminates)
{
    const TruncationCase& c = GetParam();
    restest::TempDir dir;
    restest::WriteStringLibrary(dir / "T.res", {{1, c.text}});
    HINSTANCE h = AfxLoadResourceLibrary((dir / "T.res").c_str());
    ASSERT_NE(h, nullptr);

    std::vector<char> buf(static_cast<std::size_t>(c.cchMax) + 8, '#'); // the tail must stay untouched
    EXPECT_EQ(LoadStringA(h, 1, buf.data(), c.cchMax), c.expectedCount);
    EXPECT_STREQ(buf.data(), c.expectedText);
    for (std::size_t i = static_cast<std::size_t>(c.cchMax); i < buf.size(); ++i)
        ASSERT_EQ(buf[i], '#') << "wrote past cchMax at " << i;
    EXPECT_TRUE(AfxFreeResourceLibrary(h));
}

INSTANTIATE_TEST_SUITE_P(Table, LoadStringBuffer,
                         testing::Values(TruncationCase{"Hello", 6, 5, "Hello"}, TruncationCase{"Hello", 5, 4, "Hell"},
                                         TruncationCase{"Hello", 2, 1, "H"}, TruncationCase{"Hello", 1, 0, ""},
                                         TruncationCase{"a\xC3\xA9z", 5, 4, "a\xC3\xA9z"},
                                         TruncationCase{"a\xC3\xA9z", 4, 3, "a\xC3\xA9"},
                                         TruncationCase{"a\xC3\xA9z", 3, 1, "a"},
                                         TruncationCase{"\xE2\x82\xAC", 3, 0, ""}, TruncationCase{"", 4, 0, ""}));

TEST_F(ResChain, LoadStringOfAMissingIdEmptiesTheBuffer)
{
    HINSTANCE h = Load("A", {{1, "one"}});
    ASSERT_NE(h, nullptr);
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(LoadStringA(h, 2, buf, sizeof buf), 0);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(buf[1], '#');

    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(LoadStringA(h, 1, buf, 0), 0);
    EXPECT_EQ(buf[0], '#') << "a zero-sized buffer is not written";

    EXPECT_EQ(AfxLoadString(1, buf, 3), 2);
    EXPECT_STREQ(buf, "on");
}

} // namespace
