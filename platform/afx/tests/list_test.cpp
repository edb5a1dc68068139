// Lists: order of additions, walking with positions both ways, insertion and
// removal around a position, searching.
#include <afx/afx.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// GetNext returns the element at pos and then moves pos on, to null after the tail, so the loop
// has no step of its own.
std::vector<int> Forward(const CList<int, int>& list)
{
    std::vector<int> out;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        out.push_back(list.GetNext(pos));
    return out;
}

// Walks the list from the tail. Comparing it with Forward checks that the links in both directions
// agree after an edit.
std::vector<int> Backward(const CList<int, int>& list)
{
    std::vector<int> out;
    for (POSITION pos = list.GetTailPosition(); pos != nullptr;)
        out.push_back(list.GetPrev(pos));
    return out;
}

} // namespace

TEST(List, HeadAndTailAdditionsWalkBothWays)
{
    CList<int, int> list;
    list.AddTail(2);
    list.AddHead(1);
    list.AddTail(3);
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Backward(list), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.GetHead(), 1);
    EXPECT_EQ(list.GetTail(), 3);
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(List, InsertAroundPositionsAndNullPositions)
{
    CList<int, int> list;
    // A position stays valid while elements are added around it, so pos2 serves for both
    // insertions.
    const POSITION pos2 = list.AddTail(2);
    list.InsertBefore(pos2, 1);
    list.InsertAfter(pos2, 3);
    list.InsertBefore(nullptr, 0); // null: at the head
    list.InsertAfter(nullptr, 4);  // null: at the tail
    EXPECT_EQ(Forward(list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Backward(list), (std::vector<int>{4, 3, 2, 1, 0}));
}

TEST(List, RemoveWhileWalkingKeepsTheWalkGoing)
{
    CList<int, int> list;
    for (int i = 1; i <= 6; ++i)
        list.AddTail(i);
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before the element is removed. At 2, pos already stands on 3 when 2
        // goes, so the walk never follows a removed node.
        const POSITION current = pos;
        if (list.GetNext(pos) % 2 == 0)
            list.RemoveAt(current);
    }
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Backward(list), (std::vector<int>{5, 3, 1}));
    EXPECT_EQ(list.RemoveHead(), 1);
    EXPECT_EQ(list.RemoveTail(), 5);
    EXPECT_EQ(Forward(list), (std::vector<int>{3}));
    // Removing the sole element must clear both ends, or a later walk would start from a freed
    // node.
    list.RemoveAt(list.GetHeadPosition());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST(List, FindStartsAfterTheGivenPosition)
{
    CStringList list;
    list.AddTail("a");
    const POSITION firstB = list.AddTail("b");
    list.AddTail("a");
    const POSITION secondB = list.AddTail("b");
    EXPECT_EQ(list.Find("b"), firstB);
    // The start position itself is not searched: passing firstB finds the next "b", and passing
    // the last one finds nothing.
    EXPECT_EQ(list.Find("b", firstB), secondB);
    EXPECT_EQ(list.Find("b", secondB), nullptr);
    EXPECT_EQ(list.Find("B"), nullptr); // exact comparison
    // Indexes count from 0, so 3 is the last of four elements; 4 and -1 give null.
    EXPECT_EQ(list.FindIndex(3), secondB);
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST(List, AddingAListKeepsItsOrderAtEitherEnd)
{
    CList<int, int> list;
    list.AddTail(5);
    CList<int, int> other;
    other.AddTail(1);
    other.AddTail(2);
    // The block goes in front as a whole, giving 1, 2, 5. Adding its elements singly at the head
    // in list order would give 2, 1, 5.
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 5, 1, 2}));
    // The walk must stop at the old tail, because the list grows as it is read. Five elements
    // become ten.
    list.AddTail(&list); // a list added to itself doubles once
    EXPECT_EQ(list.GetCount(), 10);
}

TEST(List, EmptyListAccessThrowsInvalidArgument)
{
    CList<int, int> list;
    int caught = 0;
    // The unary plus turns each lambda into a plain function pointer, so the braced list has one
    // element type.
    for (auto f : {+[](CList<int, int>& l) { (void)l.RemoveHead(); }, +[](CList<int, int>& l) { (void)l.GetTail(); },
                   +[](CList<int, int>& l) {
                       // A null position is refused even before the list is looked at for
                       // elements, just as the empty ends are.
                       POSITION p = nullptr;
                       (void)l.GetNext(p);
                   }}) {
        try {
            f(list);
        } catch (CInvalidArgException* e) {
            // The exception is caught by pointer, so the handler has to delete it.
            e->Delete();
            ++caught;
        }
    }
    EXPECT_EQ(caught, 3);
}

TEST(List, TypedPointerListCastsElements)
{
    CObArray a;
    CObArray b;
    // The base list stores CObject pointers and the template casts them back. The arrays are on
    // the stack, so the list must not delete what it removes.
    CTypedPtrList<CObList, CObArray*> list;
    list.AddTail(&a);
    list.AddTail(&b);
    POSITION pos = list.GetHeadPosition();
    CObArray* pFirst = list.GetNext(pos);
    EXPECT_EQ(pFirst, &a);
    // GetNext has already moved pos to the second element.
    EXPECT_EQ(list.GetAt(pos), &b);
    EXPECT_EQ(list.RemoveTail(), &b);
    EXPECT_EQ(list.GetCount(), 1);
}
