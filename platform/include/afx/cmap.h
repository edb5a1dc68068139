// CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>: a hash table of key-value pairs with
// the framework's iteration order: buckets in index order, and within a
// bucket the most recently added key first. Text keys use the classic string
// hash (h = h * 33 + byte, bytes taken as signed char); numbers and pointers
// hash as value >> 4. The default table has 17 buckets.
#pragma once

#include <afx/carchive.h>
#include <afx/cobject.h>
#include <afx/cstring.h>

#include <memory>
#include <type_traits>

inline UINT HashKey(const char* key)
{
    UINT nHash = 0;
    for (; *key != '\0'; ++key)
        nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<signed char>(*key));
    return nHash;
}
inline UINT HashKey(char* key)
{
    return HashKey(static_cast<const char*>(key));
}
inline UINT HashKey(const CString& key)
{
    return HashKey(key.GetString());
}
template <class T>
requires std::is_integral_v<T> || std::is_enum_v<T>
inline UINT HashKey(T key)
{
    return static_cast<UINT>(static_cast<DWORD>(key) >> 4);
}
template <class T> inline UINT HashKey(T* key)
{
    return static_cast<UINT>(reinterpret_cast<UINT_PTR>(key) >> 4);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap : public CObject {
protected:
    struct CAssoc {
        CAssoc* pNext;
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

public:
    using BASE_KEY = KEY;
    using BASE_ARG_KEY = ARG_KEY;
    using BASE_VALUE = VALUE;
    using BASE_ARG_VALUE = ARG_VALUE;

    // The block size is accepted for compatibility; pairs are allocated singly.
    explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CAssoc* pAssoc = Find(key, HashKey(key));
        if (pAssoc == nullptr)
            return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }
    // The value for the key, added (value-initialised) when missing.
    VALUE& operator[](ARG_KEY key)
    {
        const UINT nHash = HashKey(key);
        if (CAssoc* pAssoc = Find(key, nHash))
            return pAssoc->value;
        if (!m_pHashTable)
            InitHashTable(m_nHashTableSize);
        CAssoc*& rBucket = m_pHashTable[nHash % m_nHashTableSize];
        rBucket = new CAssoc{rBucket, nHash, KEY(key), VALUE{}};
        ++m_nCount;
        return rBucket->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (!m_pHashTable)
            return FALSE;
        const UINT nHash = HashKey(key);
        for (CAssoc** ppAssoc = &m_pHashTable[nHash % m_nHashTableSize]; *ppAssoc != nullptr;
             ppAssoc = &(*ppAssoc)->pNext) {
            CAssoc* pAssoc = *ppAssoc;
            if (pAssoc->nHashValue == nHash && pAssoc->key == key) {
                *ppAssoc = pAssoc->pNext;
                delete pAssoc;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    // Frees every pair and the table; the table size stays.
    void RemoveAll()
    {
        if (m_pHashTable) {
            for (UINT i = 0; i < m_nHashTableSize; ++i) {
                for (CAssoc* p = m_pHashTable[i]; p != nullptr;) {
                    CAssoc* pNext = p->pNext;
                    delete p;
                    p = pNext;
                }
            }
        }
        m_pHashTable.reset();
        m_nCount = 0;
    }

    // BEFORE_START_POSITION, or null when the map is empty.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    // The pair at rNextPosition; rNextPosition moves on (null after the last).
    // Removing the key just returned is safe.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        const CAssoc* pAssoc =
            rNextPosition == BEFORE_START_POSITION ? FirstInBucket(0) : reinterpret_cast<const CAssoc*>(rNextPosition);
        if (pAssoc == nullptr)
            AfxThrowInvalidArgException();
        const CAssoc* pNext = pAssoc->pNext;
        if (pNext == nullptr)
            pNext = FirstInBucket(pAssoc->nHashValue % m_nHashTableSize + 1);
        rNextPosition = reinterpret_cast<POSITION>(const_cast<CAssoc*>(pNext));
        rKey = pAssoc->key;
        rValue = pAssoc->value;
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets (a prime such as 17 spreads keys best).
    // Pairs already present are moved to their new buckets.
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE)
    {
        if (nHashSize == 0)
            AfxThrowInvalidArgException();
        std::unique_ptr<CAssoc*[]> pOld = std::move(m_pHashTable);
        const UINT nOldSize = m_nHashTableSize;
        m_nHashTableSize = nHashSize;
        if (bAllocNow || pOld)
            m_pHashTable = std::make_unique<CAssoc*[]>(nHashSize);
        if (!pOld)
            return;
        // Re-link from the last bucket and chain end backwards so that the
        // pairs of one new bucket keep their relative order.
        for (UINT i = nOldSize; i-- > 0;) {
            CAssoc* pChain = nullptr; // reverse the chain, then push each
            for (CAssoc* p = pOld[i]; p != nullptr;) {
                CAssoc* pNext = p->pNext;
                p->pNext = pChain;
                pChain = p;
                p = pNext;
            }
            for (CAssoc* p = pChain; p != nullptr;) {
                CAssoc* pNext = p->pNext;
                CAssoc*& rBucket = m_pHashTable[p->nHashValue % m_nHashTableSize];
                p->pNext = rBucket;
                rBucket = p;
                p = pNext;
            }
        }
    }

    // The count, then key and value of each pair in iteration order.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
            POSITION pos = GetStartPosition();
            while (pos != nullptr) {
                KEY key{};
                VALUE value{};
                GetNextAssoc(pos, key, value);
                SerializeElements(ar, &key, 1);
                SerializeElements(ar, &value, 1);
            }
            return;
        }
        const DWORD_PTR nCount = ar.ReadCount();
        for (DWORD_PTR i = 0; i < nCount; ++i) {
            KEY key{};
            VALUE value{};
            SerializeElements(ar, &key, 1);
            SerializeElements(ar, &value, 1);
            SetAt(key, value);
        }
    }

protected:
    CAssoc* Find(ARG_KEY key, UINT nHash) const
    {
        if (!m_pHashTable)
            return nullptr;
        for (CAssoc* p = m_pHashTable[nHash % m_nHashTableSize]; p != nullptr; p = p->pNext) {
            if (p->nHashValue == nHash && p->key == key)
                return p;
        }
        return nullptr;
    }
    const CAssoc* FirstInBucket(UINT nBucket) const
    {
        for (; m_pHashTable && nBucket < m_nHashTableSize; ++nBucket) {
            if (m_pHashTable[nBucket] != nullptr)
                return m_pHashTable[nBucket];
        }
        return nullptr;
    }

    std::unique_ptr<CAssoc*[]> m_pHashTable;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
};
