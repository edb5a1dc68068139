// CList<TYPE, ARG_TYPE>: a doubly linked list walked with POSITION values.
// A null or empty-list access throws CInvalidArgException*.
#pragma once

#include <afx/carchive.h>
#include <afx/cexception.h>
#include <afx/cobject.h>

#include <utility>

// Keeps elements in singly allocated nodes linked both ways, and hands out node addresses as
// opaque POSITION values. Additions of an element end in InsertNode and single removals in
// FreeNode, which keep the links, the two end pointers and the count in step. Lookups turn a
// POSITION back into its node through FromPos, so a position holds good until its own node is
// removed, whatever happens to the others. Serialization goes through SerializeElements one node
// at a time.
template <class TYPE, class ARG_TYPE = const TYPE&> class CList : public CObject {
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // The block size is accepted for compatibility; nodes are allocated singly.
    explicit CList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }
    TYPE RemoveHead()
    {
        CNode* pNode = NonEmpty(m_pNodeHead);
        // The value is moved out first because FreeNode destroys the node that holds it.
        TYPE value(std::move(pNode->data));
        FreeNode(pNode);
        return value;
    }
    TYPE RemoveTail()
    {
        CNode* pNode = NonEmpty(m_pNodeTail);
        TYPE value(std::move(pNode->data));
        FreeNode(pNode);
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement) { return InsertNode(nullptr, m_pNodeHead, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertNode(m_pNodeTail, nullptr, newElement); }
    // Adds the other list's elements, keeping their order.
    void AddHead(CList* pNewList)
    {
        if (pNewList == nullptr)
            AfxThrowInvalidArgException();
        CList copy;
        copy.AddTail(pNewList);
        // Walking the copy backwards keeps the order: adding A, B to a list holding X gives B X,
        // then A B X. The copy also lets a list be added to itself.
        for (CNode* p = copy.m_pNodeTail; p != nullptr; p = p->pPrev)
            AddHead(p->data);
    }
    void AddTail(CList* pNewList)
    {
        if (pNewList == nullptr)
            AfxThrowInvalidArgException();
        // The count is taken before anything is added, so appending a list to itself stops after
        // the original elements: A B becomes A B A B. Looping until null would chase the growing
        // tail.
        const INT_PTR nCount = pNewList->m_nCount;
        CNode* p = pNewList->m_pNodeHead;
        for (INT_PTR i = 0; i < nCount; ++i, p = p->pNext)
            AddTail(p->data);
    }
    // Frees the nodes and destroys their elements; when TYPE is a raw pointer, the objects pointed
    // to are not deleted.
    void RemoveAll()
    {
        for (CNode* p = m_pNodeHead; p != nullptr;) {
            CNode* pNext = p->pNext;
            delete p;
            p = pNext;
        }
        m_pNodeHead = m_pNodeTail = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return ToPos(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPos(m_pNodeTail); }
    // The element at rPosition; rPosition moves on (null after the last).
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* pNode = FromPos(rPosition);
        // Moving on before returning lets the caller remove the element just returned, by a saved
        // copy of its position, and continue the walk.
        rPosition = ToPos(pNode->pNext);
        return pNode->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* pNode = FromPos(rPosition);
        rPosition = ToPos(pNode->pNext);
        return pNode->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* pNode = FromPos(rPosition);
        rPosition = ToPos(pNode->pPrev);
        return pNode->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* pNode = FromPos(rPosition);
        rPosition = ToPos(pNode->pPrev);
        return pNode->data;
    }
    TYPE& GetAt(POSITION position) { return FromPos(position)->data; }
    const TYPE& GetAt(POSITION position) const { return FromPos(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { FromPos(pos)->data = newElement; }
    void RemoveAt(POSITION position) { FreeNode(FromPos(position)); }

    // A null position inserts at the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        if (position == nullptr)
            return AddHead(newElement);
        CNode* pOld = FromPos(position);
        return InsertNode(pOld->pPrev, pOld, newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        if (position == nullptr)
            return AddTail(newElement);
        CNode* pOld = FromPos(position);
        return InsertNode(pOld, pOld->pNext, newElement);
    }

    // The first element equal to searchValue after startAfter (from the head when null).
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        // The search excludes startAfter itself, so passing the last result back in finds the next
        // match.
        CNode* p = startAfter == nullptr ? m_pNodeHead : FromPos(startAfter)->pNext;
        for (; p != nullptr; p = p->pNext) {
            if (p->data == searchValue)
                return ToPos(p);
        }
        return nullptr;
    }
    // The position of the nIndex-th element, or null when out of range.
    POSITION FindIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        // Walks from the head, so the cost grows with nIndex: index 2 takes two steps to reach the
        // third node.
        CNode* p = m_pNodeHead;
        while (nIndex-- > 0)
            p = p->pNext;
        return ToPos(p);
    }

    // The count, then the elements (see SerializeElements).
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
            for (CNode* p = m_pNodeHead; p != nullptr; p = p->pNext)
                SerializeElements(ar, &p->data, 1);
            return;
        }
        const DWORD_PTR nCount = ar.ReadCount();
        // Loaded elements go after those already in the list. Nodes are made only as elements
        // arrive, so if reading throws, those added so far remain.
        for (DWORD_PTR i = 0; i < nCount; ++i) {
            TYPE value{};
            SerializeElements(ar, &value, 1);
            AddTail(value);
        }
    }

private:
    static POSITION ToPos(CNode* pNode) { return reinterpret_cast<POSITION>(pNode); }
    // Only null is detected; the position must belong to a node still in this list.
    static CNode* FromPos(POSITION pos)
    {
        if (pos == nullptr)
            AfxThrowInvalidArgException();
        return reinterpret_cast<CNode*>(pos);
    }
    static CNode* NonEmpty(CNode* pNode)
    {
        if (pNode == nullptr)
            AfxThrowInvalidArgException();
        return pNode;
    }
    POSITION InsertNode(CNode* pPrev, CNode* pNext, ARG_TYPE newElement)
    {
        // The node, with its copy of the element, is complete before any link changes, so an
        // exception here leaves the list as it was. A null neighbour means the new node becomes
        // that end of the list.
        CNode* pNode = new CNode{pNext, pPrev, TYPE(newElement)};
        (pPrev ? pPrev->pNext : m_pNodeHead) = pNode;
        (pNext ? pNext->pPrev : m_pNodeTail) = pNode;
        ++m_nCount;
        return ToPos(pNode);
    }
    // A missing neighbour means the head or tail pointer is updated instead; removing the sole
    // node sets both to null.
    void FreeNode(CNode* pNode)
    {
        (pNode->pPrev ? pNode->pPrev->pNext : m_pNodeHead) = pNode->pNext;
        (pNode->pNext ? pNode->pNext->pPrev : m_pNodeTail) = pNode->pPrev;
        delete pNode;
        --m_nCount;
    }

    // Head and tail are both null exactly when the count is 0.
    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
};
