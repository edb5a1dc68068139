// The join dialog's list without its window: attribute entries and
// delimiter entries in join order, with the selection the buttons work on,
// and the join it writes into the destination attribute.
#pragma once

#include <mapwrightclassictools/mapwrightclassictools_export.h>

#include <afx/cstring.h>

#include <vector>

namespace mapwrightclassic {

class CObjMapBODefAttr;

struct JoinEntry {
    CObjMapBODefAttr* pAttr = nullptr; // null for a delimiter entry
    CString text;                      // the delimiter, or the attribute's path
    bool IsDelimiter() const { return pAttr == nullptr; }
};

// One source of the written join with its delimiter texts.
struct JoinSource {
    CObjMapBODefAttr* pAttr = nullptr;
    CString leading;
    CString trailing;
};

class MAPWRIGHTCLASSICTOOLS_EXPORT JoinList {
public:
    // One attribute entry per source (its path without index and type), the
    // first selected.
    explicit JoinList(const std::vector<CObjMapBODefAttr*>& sources);

    // Before the selected entry (at the top when none), then selected; an
    // empty text inserts nothing.
    void InsertDelimiter(const CString& text);
    void ReplaceSelected(const CString& text);
    // The entry at that place is selected next, or the last one.
    void DeleteSelected();
    void MoveUp();
    void MoveDown();
    void Select(int nIndex) { m_nSelected = nIndex >= 0 && nIndex < Count() ? nIndex : -1; }

    int Count() const { return static_cast<int>(m_entries.size()); }
    int Selected() const { return m_nSelected; }
    const std::vector<JoinEntry>& Entries() const { return m_entries; }

    // Delimiters before the last attribute entry lead the next attribute;
    // those after it trail the last one.
    std::vector<JoinSource> Sources() const;
    // Makes the destination's operation a join of Sources(), with the
    // action text listing them in this order. The caller then has its code
    // generated.
    void WriteJoin(CObjMapBODefAttr& dest) const;

private:
    std::vector<JoinEntry> m_entries;
    int m_nSelected = -1;
};

} // namespace mapwrightclassic
