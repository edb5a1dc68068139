// Arrays: growth, insertion and removal, range checks, and the typed
// pointer array's writable elements.
#include <afx/afx.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Copies the elements out through the const index operator, cast to int, so a test can compare
// size, order and values in a single EXPECT_EQ.
template <class ARRAY> std::vector<int> Contents(const ARRAY& arr)
{
    std::vector<int> out;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        out.push_back(static_cast<int>(arr[i]));
    return out;
}

// Empties the array before adding, so earlier contents can't leak into the expected values.
void Fill(CArray<int, int>& arr, std::initializer_list<int> values)
{
    arr.RemoveAll();
    for (int v : values)
        arr.Add(v);
}

// Expects a CInvalidArgException* from f and frees it.
template <class F> bool ThrowsInvalidArg(F f)
{
    // Only CInvalidArgException is caught here: another exception type leaves the helper and fails
    // the calling test, while a normal return of f gives false.
    try {
        f();
    } catch (CInvalidArgException* e) {
        e->Delete();
        return true;
    }
    return false;
}

class CItem : public CObject {
public:
    explicit CItem(int n) : m_n(n) {}
    int m_n;
};

} // namespace

TEST(Array, SetSizeGrowsWithZerosAndShrinks)
{
    CArray<int, int> arr;
    arr.Add(5);
    // The 16 is the growth step, not a size: the array ends with 4 elements, the 5 kept at index 0
    // and three zeros after it.
    arr.SetSize(4, 16);
    EXPECT_EQ(Contents(arr), (std::vector<int>{5, 0, 0, 0}));
    EXPECT_EQ(arr.GetUpperBound(), 3);
    arr.SetSize(1);
    EXPECT_EQ(Contents(arr), (std::vector<int>{5}));
    arr.SetSize(0);
    EXPECT_TRUE(arr.IsEmpty());
    EXPECT_EQ(arr.GetUpperBound(), -1);
}

TEST(Array, InsertAndRemoveEdits)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can't capture and must work on the
        // array passed to them.
        void (*edit)(CArray<int, int>&);
        std::vector<int> expected;
    };
    // Each edit starts from {1, 2, 3}. Inserting two 8s at index 5 first fills indexes 3 and 4
    // with zeros, then writes 5 and 6, giving size 7. Append returns the index of the first
    // element it added, hence 3 when the array is appended to itself.
    const Case cases[] = {
        {"insert in the middle", [](CArray<int, int>& a) { a.InsertAt(1, 9); }, {1, 9, 2, 3}},
        {"insert several", [](CArray<int, int>& a) { a.InsertAt(0, 7, 3); }, {7, 7, 7, 1, 2, 3}},
        {"insert at the end", [](CArray<int, int>& a) { a.InsertAt(3, 4); }, {1, 2, 3, 4}},
        {"insert past the end pads with zeros",
         [](CArray<int, int>& a) { a.InsertAt(5, 8, 2); },
         {1, 2, 3, 0, 0, 8, 8}},
        {"remove one", [](CArray<int, int>& a) { a.RemoveAt(1); }, {1, 3}},
        {"remove a run", [](CArray<int, int>& a) { a.RemoveAt(0, 2); }, {3}},
        {"remove nothing", [](CArray<int, int>& a) { a.RemoveAt(3, 0); }, {1, 2, 3}},
        {"set past the end grows", [](CArray<int, int>& a) { a.SetAtGrow(4, 5); }, {1, 2, 3, 0, 5}},
        {"append self", [](CArray<int, int>& a) { EXPECT_EQ(a.Append(a), 3); }, {1, 2, 3, 1, 2, 3}},
        {"insert self", [](CArray<int, int>& a) { a.InsertAt(1, &a); }, {1, 1, 2, 3, 2, 3}},
    };
    for (const Case& c : cases) {
        CArray<int, int> arr;
        Fill(arr, {1, 2, 3});
        c.edit(arr);
        EXPECT_EQ(Contents(arr), c.expected) << c.name;
    }
}

TEST(Array, OutOfRangeAccessThrowsInvalidArgument)
{
    CArray<int, int> arr;
    Fill(arr, {1, 2});
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)arr.GetAt(2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { (void)arr[-1]; }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { arr.SetAt(5, 1); }));
    // The start index is valid, but 1 + 2 = 3 runs past the size of 2.
    EXPECT_TRUE(ThrowsInvalidArg([&] { arr.RemoveAt(1, 2); }));
    EXPECT_TRUE(ThrowsInvalidArg([&] { arr.InsertAt(-1, 0); }));
    EXPECT_EQ(Contents(arr), (std::vector<int>{1, 2})); // failed calls change nothing
}

TEST(Array, AddingAnElementOfTheSameArraySurvivesReallocation)
{
    CStringArray arr;
    arr.Add("first element, long enough to live on the heap");
    for (int i = 0; i < 40; ++i)
        arr.Add(arr[0]); // the argument refers into the array being grown
    // The source sits at index 5, behind the insertion point, so the insertion shifts it even
    // without a reallocation. The size goes from 1 + 40 = 41 to 44.
    arr.InsertAt(0, arr[5], 3);
    ASSERT_EQ(arr.GetSize(), 44);
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        EXPECT_EQ(arr[i], "first element, long enough to live on the heap");
}

TEST(Array, CopyReplacesAndAppendKeepsBoth)
{
    CStringArray a;
    CStringArray b;
    a.Add("x");
    b.Add("y");
    b.Add("z");
    a.Copy(b);
    ASSERT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[0], "y");
    EXPECT_EQ(a.Append(b), 2);
    EXPECT_EQ(a.GetSize(), 4);
    EXPECT_EQ(a[3], "z");
}

TEST(Array, TypedPointerArrayWritesThroughIndex)
{
    CItem one(1);
    CItem two(2);
    CTypedPtrArray<CObArray, CItem*> arr;
    arr.Add(&one);
    arr.Add(&one);
    arr[1] = &two; // writes the base array's slot
    EXPECT_EQ(arr.GetAt(1), &two);
    EXPECT_EQ(arr[1]->m_n, 2);
    CItem* p = arr[0];
    EXPECT_EQ(p, &one);
    // Copies the pointer held in slot 1 into slot 0; the cast to the base below checks that both
    // views share one storage.
    arr.ElementAt(0) = arr[1];
    EXPECT_EQ(static_cast<CObArray&>(arr).GetAt(0), &two);
}
