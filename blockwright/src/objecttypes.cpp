// Type names, the named ordinal values and the note kinds.
#include <blockwright/blockwright.h>
#include <blockwright/objecttypes.h>

#include "blockwrightres.h"

namespace blockwright {

// The type number is the position in this list, so 3 gives "OBJ_FUNC" and 10 "FUNC_BLOCK".
// Inserting a name in the middle would shift all that follow.
const char* GetObjTypeName(int nType)
{
    static const char* const names[] = {
        "OBJ_NONE",
        "OBJ_CODE_UNIT",
        "OBJ_CONSTANT",
        "OBJ_FUNC",
        "OBJ_LINK",
        "OBJ_PARAM",
        "OBJ_PORT",
        "OBJ_STICKY",
        "OBJ_VALUE",
        "OBJ_ERR_HANDLER",
        "FUNC_BLOCK",
        "FUNC_CATEGORY",
        "SYSM_BLOCK",
        "SYSM_CATEGORY",
        "USERGROUP_BLOCK",
        "USERGROUP_CATEGORY",
        "GLOBALVAR_CATEGORY",
        "GLOBALVAR_SIMPLE",
        "GLOBALVAR_BUSOBJ_ATTR",
        "GLOBALVAR_BUSOBJ",
        "VAR_BO_CARD_ONE",
        "VAR_BO_CARD_N",
        "VAR_VERB",
        "VAR_SIMPLE",
    };
    // The bound comes from the array, so it follows when a name is appended.
    if (nType < 0 || nType >= static_cast<int>(sizeof names / sizeof names[0]))
        return "Unknown ObjType";
    return names[nType];
}

// The visibility and role values both start at 0, so an ordinal means something only within its
// own group.
const CEnumValue VISIBILITY_TOP_ONLY(0, "<Top Only>");
const CEnumValue VISIBILITY_TOP_AND_SUB(1, "<Top and Sub>");
const CEnumValue VISIBILITY_SUB_ONLY(2, "<Sub Only>");
const CEnumValue ROLE_INPUT(0, "<INPUT>");
const CEnumValue ROLE_OUTPUT(1, "<OUTPUT>");

const LazyResString NOTE_LABEL(0, IDS_NOTE_LABEL);
const LazyResString NOTE_DESCRIPTION(1, IDS_NOTE_DESCRIPTION);
const LazyResString NOTE_COMMENT(2, IDS_NOTE_COMMENT);
const LazyResString NOTE_TO_DO(3, IDS_NOTE_TO_DO);

// The text is loaded on the first call and kept for later ones. An empty text counts as not
// loaded, so it is fetched again each time. The reference is to the object's own member.
const CString& LazyResString::Get()
{
    if (m_strText.IsEmpty())
        m_strText = LoadResString(m_nResId);
    return m_strText;
}

} // namespace blockwright
