// Loads arbitrary bytes through CArchive from a CMemFile: the first byte
// picks what is read (strings, counts, classes, objects of any serialisable
// class, or the collections' own Serialize), the rest is the archive. The
// exceptions an archive throws on damaged data are expected; crashes, leaks
// and undefined behaviour are not.
#include <afx/carchive.h>
#include <afx/cbytearray.h>
#include <afx/cdwordarray.h>
#include <afx/cexception.h>
#include <afx/cmapstringtoob.h>
#include <afx/cmapstringtostring.h>
#include <afx/cmapwordtoob.h>
#include <afx/cmemfile.h>
#include <afx/cobarray.h>
#include <afx/coblist.h>
#include <afx/cobject.h>
#include <afx/cstringarray.h>
#include <afx/cstringlist.h>
#include <afx/cwordarray.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

// A serialisable class of the fuzzer, versionable so that other schemas are
// accepted: a name, a number, a child object of any class, a typed
// reference to another node and a string array member.
class CFuzzNode : public CObject {
    DECLARE_SERIAL(CFuzzNode)
public:
    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar << m_strName << m_nValue << m_pChild << m_pPeer;
        } else {
            const UINT nSchema = ar.GetObjectSchema();
            ar >> m_strName >> m_nValue >> m_pChild >> m_pPeer;
            if (nSchema >= 2)
                ar >> m_dValue;
        }
        m_strings.Serialize(ar);
    }

    CString m_strName;
    DWORD m_nValue = 0;
    double m_dValue = 0;
    CObject* m_pChild = nullptr; // not owned: the fuzzer frees every object it reaches
    CFuzzNode* m_pPeer = nullptr;
    CStringArray m_strings;
};

IMPLEMENT_SERIAL(CFuzzNode, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// Every object reachable from the roots, each once (graphs may share
// objects and have cycles), then deleted.
class CObjectSweep {
public:
    void Add(CObject* pOb)
    {
        std::vector<CObject*> todo{pOb};
        while (!todo.empty()) {
            CObject* p = todo.back();
            todo.pop_back();
            if (p == nullptr || !m_seen.insert(p).second)
                continue;
            if (auto* pNode = DYNAMIC_DOWNCAST(CFuzzNode, p)) {
                todo.push_back(pNode->m_pChild);
                todo.push_back(pNode->m_pPeer);
            } else if (auto* pArray = DYNAMIC_DOWNCAST(CObArray, p)) {
                for (INT_PTR i = 0; i < pArray->GetSize(); ++i)
                    todo.push_back(pArray->GetAt(i));
            } else if (auto* pList = DYNAMIC_DOWNCAST(CObList, p)) {
                for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
                    todo.push_back(pList->GetNext(pos));
            } else if (auto* pMap = DYNAMIC_DOWNCAST(CMapStringToOb, p)) {
                AddMap(*pMap, todo);
            } else if (auto* pWordMap = DYNAMIC_DOWNCAST(CMapWordToOb, p)) {
                AddMap(*pWordMap, todo);
            }
        }
    }

    ~CObjectSweep()
    {
        for (CObject* p : m_seen)
            delete p;
    }

private:
    template <class MAP> static void AddMap(const MAP& map, std::vector<CObject*>& todo)
    {
        for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
            typename MAP::BASE_KEY key{};
            CObject* pValue = nullptr;
            map.GetNextAssoc(pos, key, pValue);
            todo.push_back(pValue);
        }
    }

    std::set<CObject*> m_seen;
};

// Reads what selector names from ar; every object read goes to sweep.
void ReadArchive(CArchive& ar, BYTE selector, CObjectSweep& sweep)
{
    switch (selector % 8) {
    case 0: { // strings and counts, as a document header would read them
        for (int i = 0; i < 8; ++i) {
            CString str;
            ar >> str;
            ar.ReadCount();
        }
        break;
    }
    case 1: // classes alone, as SerializeClass reads them
        for (int i = 0; i < 8; ++i)
            ar.ReadClass(nullptr);
        break;
    case 2: { // top-level objects of any class, sharing one object map
        for (int i = 0; i < 8; ++i)
            sweep.Add(ar.ReadObject(nullptr));
        break;
    }
    case 3: { // typed reads refuse other classes
        CFuzzNode* pNode = nullptr;
        for (int i = 0; i < 4; ++i) {
            ar >> pNode;
            sweep.Add(pNode);
        }
        break;
    }
    case 4: {
        CObArray array;
        try {
            array.Serialize(ar);
        } catch (...) {
            for (INT_PTR i = 0; i < array.GetSize(); ++i)
                sweep.Add(array[i]);
            throw;
        }
        for (INT_PTR i = 0; i < array.GetSize(); ++i)
            sweep.Add(array[i]);
        break;
    }
    case 5: {
        CStringArray strings;
        strings.Serialize(ar);
        CStringList list;
        list.Serialize(ar);
        CMapStringToString map;
        map.Serialize(ar);
        break;
    }
    case 6: {
        CByteArray bytes;
        bytes.Serialize(ar);
        CWordArray words;
        words.Serialize(ar);
        CDWordArray dwords;
        dwords.Serialize(ar);
        break;
    }
    default: { // text lines, as a text archive reads them
        CString line;
        for (int i = 0; i < 64 && ar.ReadString(line); ++i) {}
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 1 || nSize > (1u << 20))
        return 0;
    std::vector<BYTE> bytes(pData + 1, pData + nSize);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CObjectSweep sweep;
    try {
        CArchive ar(&file, CArchive::load);
        ReadArchive(ar, pData[0], sweep);
    } catch (CException* e) {
        // CArchiveException, CFileException, CMemoryException...: the
        // archive's way of saying the data is damaged.
        e->Delete();
    }
    return 0;
}
