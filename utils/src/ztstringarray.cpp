// String array with case-insensitive sorting, searching and de-duplication.
#include <utils/ztstringarray.h>

#include <algorithm>

namespace {

// Byte-wise comparison after folding ASCII letters to lower case (as _stricmp).
int CompareNoCase(const char* a, const char* b)
{
    auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
    for (;; ++a, ++b) {
        const int ca = fold(static_cast<unsigned char>(*a));
        const int cb = fold(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

} // namespace

void SortNoCase(CStringArray& strings)
{
    if (CString* first = strings.GetData())
        std::stable_sort(first, first + strings.GetSize(),
                         [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
}

void SortNoCase(std::vector<CString>& strings)
{
    std::stable_sort(strings.begin(), strings.end(),
                     [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
}

CZTStringArray::~CZTStringArray() = default;

void CZTStringArray::Sort()
{
    CString* first = GetData();
    if (first == nullptr)
        return;
    std::sort(first, first + GetSize(), [](const CString& a, const CString& b) { return CompareNoCase(a, b) < 0; });
}

int CZTStringArray::Find(const CString& str) const
{
    for (int i = 0; i < static_cast<int>(GetSize()); ++i)
        if (GetAt(i) == str)
            return i;
    return -1;
}

bool CZTStringArray::Remove(const CString& str)
{
    const int index = Find(str);
    if (index < 0)
        return false;
    RemoveAt(index);
    return true;
}

void CZTStringArray::Unique()
{
    CMapStringToPtr seen;
    for (int i = 0; i < static_cast<int>(GetSize()); ++i)
        seen.SetAt(GetAt(i), nullptr);
    RemoveAll();
    POSITION pos = seen.GetStartPosition();
    while (pos != nullptr) {
        CString key;
        void* value = nullptr;
        seen.GetNextAssoc(pos, key, value);
        Add(key);
    }
}

CString CZTStringArray::MakeComboCtrlChoiceList()
{
    Unique();
    Sort();
    CString list;
    for (int i = 0; i < static_cast<int>(GetSize()); ++i) {
        if (i > 0)
            list += '\n';
        list += GetAt(i);
    }
    return list;
}
