// CUserGroups: the user's collections ("My Collection"): named, reusable
// pieces of activity, each the XML the document writes for a selection of
// canvas objects, with a description and the index of a picture. One store
// per session, in the session profile, read from the settings file when the
// session starts and written back when it ends. The pictures themselves are
// the editor's (an image list of PICTURE_COUNT pictures); the store only
// keeps the index valid.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>

#include <vector>

namespace blockwright {

class BLOCKWRIGHT_EXPORT CUserGroups {
public:
    // One collection.
    struct CGroup {
        CString name; // the key, compared case-sensitively
        CString description;
        int picture = 0; // always a valid picture index
        CString data;
        bool operator==(const CGroup&) const = default;
    };

    // The pictures of the editor's collection picture list.
    static constexpr int PICTURE_COUNT = 10;

    // False (nothing stored) when a collection of that name exists; a
    // picture index that is not valid is stored as 0.
    bool AddGroup(const CString& strName, const CString& strDesc, int nPicture, const CString& strData);
    bool RemoveGroup(const CString& strName);
    bool HasGroup(const CString& strName) const { return FindGroup(strName) != nullptr; }
    const CGroup* FindGroup(const CString& strName) const;
    bool GetGroupData(const CString& strName, CString& strData) const;
    bool GetGroupDesc(const CString& strName, CString& strDesc) const;
    // The picture index, -1 for an unknown name.
    int GetGroupImage(const CString& strName) const;
    static bool IsValidImage(int nPicture) { return nPicture >= 0 && nPicture < PICTURE_COUNT; }
    // Every collection, in the order they were added.
    const std::vector<CGroup>& GetGroups() const { return m_groups; }
    int GetCount() const { return static_cast<int>(m_groups.size()); }
    void RemoveAll() { m_groups.clear(); }

    // Three-way merge of the collections of a settings file that another
    // process wrote meanwhile (theirs) with this store, whose collections
    // were base when it was read: collections the other process added stay,
    // those it removed stay removed, and this store's own additions and
    // removals apply. A name both added keeps the one saved first (theirs).
    // The store becomes the result.
    void MergeWith(const CUserGroups& base, const CUserGroups& theirs);

    bool operator==(const CUserGroups&) const = default;

private:
    std::vector<CGroup> m_groups;
};

} // namespace blockwright
