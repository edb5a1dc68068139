// The type codes of activity objects and library items, the named ordinal
// values (parameter visibilities and roles, note kinds) and the constant
// texts for a missing owner or master.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

namespace blockwright {

enum ObjType {
    OBJ_NONE = 0,
    OBJ_CODE_UNIT = 1,
    OBJ_CONSTANT = 2,
    OBJ_FUNC = 3,
    OBJ_LINK = 4,
    OBJ_PARAM = 5,
    OBJ_PORT = 6,
    OBJ_STICKY = 7,
    OBJ_VALUE = 8,
    OBJ_ERR_HANDLER = 9,
    FUNC_BLOCK = 10,
    FUNC_CATEGORY = 11,
    SYSM_BLOCK = 12,
    SYSM_CATEGORY = 13,
    USERGROUP_BLOCK = 14,
    USERGROUP_CATEGORY = 15,
    GLOBALVAR_CATEGORY = 16,
    GLOBALVAR_SIMPLE = 17,
    GLOBALVAR_BUSOBJ_ATTR = 18,
    GLOBALVAR_BUSOBJ = 19,
    VAR_BO_CARD_ONE = 20,
    VAR_BO_CARD_N = 21,
    VAR_VERB = 22,
    VAR_SIMPLE = 23,
};

// The constant name of a type code ("OBJ_FUNC"); "Unknown ObjType" for any
// other code.
BLOCKWRIGHT_EXPORT const char* GetObjTypeName(int nType);

// Owner id of a top-level code unit, and master id of a port that mirrors
// no other object.
inline constexpr const char* NO_PARENT = "__NO_PARENT__";
inline constexpr const char* NO_ID = "__NO_ID__";

// A named ordinal value; equal when the ordinals are equal, so compare only
// values of one family.
class BLOCKWRIGHT_EXPORT CEnumValue {
public:
    CEnumValue(int nOrdinal, const char* pszLabel) : m_nOrdinal(nOrdinal), m_strLabel(pszLabel) {}
    int GetOrdinal() const { return m_nOrdinal; }
    const CString& GetLabel() const { return m_strLabel; }
    bool operator==(const CEnumValue& other) const { return m_nOrdinal == other.m_nOrdinal; }
    bool operator!=(const CEnumValue& other) const { return !(*this == other); }

private:
    int m_nOrdinal;
    CString m_strLabel;
};

// Where a block parameter is shown, and whether it is an input or an output.
BLOCKWRIGHT_EXPORT extern const CEnumValue VISIBILITY_TOP_ONLY;
BLOCKWRIGHT_EXPORT extern const CEnumValue VISIBILITY_TOP_AND_SUB;
BLOCKWRIGHT_EXPORT extern const CEnumValue VISIBILITY_SUB_ONLY;
BLOCKWRIGHT_EXPORT extern const CEnumValue ROLE_INPUT;
BLOCKWRIGHT_EXPORT extern const CEnumValue ROLE_OUTPUT;

// A named ordinal value whose text is a string resource, loaded on first
// use. A copy keeps whatever text was loaded before it was made.
class BLOCKWRIGHT_EXPORT LazyResString {
public:
    LazyResString(int nOrdinal, UINT nResId) : m_nOrdinal(nOrdinal), m_nResId(nResId) {}
    int GetOrdinal() const { return m_nOrdinal; }
    UINT GetResId() const { return m_nResId; }
    const CString& Get();
    bool operator==(const LazyResString& other) const { return m_nOrdinal == other.m_nOrdinal; }
    bool operator!=(const LazyResString& other) const { return !(*this == other); }

private:
    int m_nOrdinal;
    CString m_strText;
    UINT m_nResId;
};

// The four kinds of note. Copy them: the originals are shared.
BLOCKWRIGHT_EXPORT extern const LazyResString NOTE_LABEL;
BLOCKWRIGHT_EXPORT extern const LazyResString NOTE_DESCRIPTION;
BLOCKWRIGHT_EXPORT extern const LazyResString NOTE_COMMENT;
BLOCKWRIGHT_EXPORT extern const LazyResString NOTE_TO_DO;

} // namespace blockwright
