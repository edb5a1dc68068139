// CZTStringArray: a string array with sorting, searching and de-duplication.
#pragma once

#include <utilscore/utilscore_export.h>
#include <afx/afx.h>

#include <vector>

// Sorts the strings without regard to case (CString::CompareNoCase); strings
// equal but for case keep their order.
UTILSCORE_EXPORT void SortNoCase(CStringArray& strings);
UTILSCORE_EXPORT void SortNoCase(std::vector<CString>& strings);

class UTILSCORE_EXPORT CZTStringArray : public CStringArray {
public:
    CZTStringArray() = default;
    virtual ~CZTStringArray();

    // Sorts without regard to case; equal strings keep no defined order.
    void Sort();
    // Index of the first string equal to str (case-sensitive), or -1.
    int Find(const CString& str) const;
    // Removes the first string equal to str; false when there is none.
    bool Remove(const CString& str);
    // Keeps each distinct string once, in the iteration order of a CMapStringToPtr.
    void Unique();
    // Makes the array unique and sorted, then joins it with line feeds between strings.
    CString MakeComboCtrlChoiceList();
};
