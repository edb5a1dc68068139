/*
 * Builds the short texts shown for a map attribute's operation and the script statement that sets
 * a verb. Sources are written by path without index or type. Copy and split use the first source
 * and ignore further ones.
 */
#include <mapwrightclassicmodel/actiontext.h>
#include <mapwrightclassicmodel/cobjmapbodef.h>

namespace mapwrightclassic {

CString MakeActionText(long nKind, const std::vector<const CObjMapBODefAttr*>& sources, const CString& submapSourceType,
                       const CString& submapDestType, const CString& constant)
{
    const auto path = [&](size_t i) { return sources[i]->GetPath(false, false); };
    switch (nKind) {
    case OpCopy: return sources.empty() ? CString("=") : "=" + path(0);
    case OpJoin: {
        CString text = "=JOIN(";
        // Later paths get a comma in front, so sources A.B and C.D give "=JOIN(A.B,C.D)" and an
        // empty list gives "=JOIN()".
        for (size_t i = 0; i < sources.size(); ++i)
            text += (i ? "," : "") + path(i);
        return text + ")";
    }
    case OpSplit: return "=SPLIT(" + (sources.empty() ? CString() : path(0)) + ")";
    case OpSubmap: return "=SUBMAP(" + submapSourceType + "," + submapDestType + ")";
    default: return "=" + constant;
    }
}

CString SetVerbStatement(const CString& var, const CString& verbOrObject, bool bLiteral)
{
    // The literal form quotes the verb itself, while the other form names an object whose
    // getVerb() is called when the statement runs.
    CString text;
    if (bLiteral)
        text.Format("%s.setVerb(\"%s\");", var.GetString(), verbOrObject.GetString());
    else
        text.Format("%s.setVerb(%s.getVerb());", var.GetString(), verbOrObject.GetString());
    return text;
}

} // namespace mapwrightclassic
