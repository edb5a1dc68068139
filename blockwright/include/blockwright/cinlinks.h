// CInLinks: the one link that arrives at an input parameter or a port (and
// at their canvas controls): the link's id, the id of the object it comes
// from and that object's type. All three empty: no link arrives.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>

namespace blockwright {

class BLOCKWRIGHT_EXPORT CInLinks {
public:
    CInLinks() = default;
    CInLinks(const CInLinks&) = default;
    CInLinks& operator=(const CInLinks& other);
    virtual ~CInLinks();

    void SetLink(const CString& strLinkId, const CString& strFromId, const CString& strFromType);
    bool HasLink() const { return !m_strLinkId.IsEmpty(); }
    bool IsLink(const CString& strId) const { return m_strLinkId == strId; }
    bool IsFromObject(const CString& strId) const { return m_strFromId == strId; }
    // Empty the record when its link (its source) is the given id; true when emptied.
    bool ClearIfLink(const CString& strId);
    bool ClearIfFrom(const CString& strId);
    void Clear();
    CString GetLinkId() const { return m_strLinkId; }
    CString GetFromId() const { return m_strFromId; }
    CString GetFromType() const { return m_strFromType; }

private:
    CString m_strLinkId;
    CString m_strFromId;
    CString m_strFromType;
};

} // namespace blockwright
