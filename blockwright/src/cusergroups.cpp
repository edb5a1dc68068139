/*
 * Keeps an ordered list of named groups and merges two diverged copies of it against their common
 * base. Names are unique because additions go through AddGroup, which refuses a name already
 * present. Lookups walk the list and share FindGroup, and the getters leave their output alone
 * when the name is missing.
 */
#include <blockwright/cusergroups.h>

namespace blockwright {

bool CUserGroups::AddGroup(const CString& strName, const CString& strDesc, int nPicture, const CString& strData)
{
    if (HasGroup(strName))
        return false;
    // A picture that is not valid is stored as 0, so the group is still added.
    m_groups.push_back({strName, strDesc, IsValidImage(nPicture) ? nPicture : 0, strData});
    return true;
}

bool CUserGroups::RemoveGroup(const CString& strName)
{
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        if (it->name == strName) {
            m_groups.erase(it);
            return true;
        }
    }
    return false;
}

// The pointer refers to the stored element itself, so do not keep it across a change to the list.
const CUserGroups::CGroup* CUserGroups::FindGroup(const CString& strName) const
{
    for (const CGroup& group : m_groups) {
        if (group.name == strName)
            return &group;
    }
    return nullptr;
}

bool CUserGroups::GetGroupData(const CString& strName, CString& strData) const
{
    const CGroup* pGroup = FindGroup(strName);
    if (pGroup == nullptr)
        return false;
    strData = pGroup->data;
    return true;
}

bool CUserGroups::GetGroupDesc(const CString& strName, CString& strDesc) const
{
    const CGroup* pGroup = FindGroup(strName);
    if (pGroup == nullptr)
        return false;
    strDesc = pGroup->description;
    return true;
}

int CUserGroups::GetGroupImage(const CString& strName) const
{
    const CGroup* pGroup = FindGroup(strName);
    return pGroup != nullptr ? pGroup->picture : -1;
}

// With base {A, B}, this store {A', C} and theirs {A, B, D}, the result is A', D, C: B was removed
// here, and C was added here. A group of the base that theirs lacks is dropped.
void CUserGroups::MergeWith(const CUserGroups& base, const CUserGroups& theirs)
{
    CUserGroups merged;
    // Theirs in their order, less what this store removed.
    for (const CGroup& group : theirs.m_groups) {
        if (base.HasGroup(group.name) && !HasGroup(group.name))
            continue;
        // For a name in the base this store's fields win. If both sides added the name, theirs is
        // kept, since the later AddGroup is refused.
        const CGroup* pMine = base.HasGroup(group.name) ? FindGroup(group.name) : nullptr;
        const CGroup& kept = pMine != nullptr ? *pMine : group;
        merged.AddGroup(kept.name, kept.description, kept.picture, kept.data);
    }
    // Then what this store added.
    for (const CGroup& group : m_groups) {
        if (!base.HasGroup(group.name))
            merged.AddGroup(group.name, group.description, group.picture, group.data);
    }
    *this = std::move(merged);
}

} // namespace blockwright
