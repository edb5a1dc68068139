// The texts the map writes for a mapping: the action text a destination
// row shows, and the setVerb statements of the code pane.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <afx/cstring.h>

#include <vector>

namespace mapwrightclassic {

class CObjMapBODefAttr;

// "=" then: a copy's source path; "JOIN(" the paths separated by "," ")";
// "SPLIT(" the path ")"; "SUBMAP(" source type "," destination type ")";
// for a constant (kind 0 with a constant text) the constant. Paths as
// GetPath gives them without index and type; no blanks are inserted.
MAPWRIGHTCLASSICMODEL_EXPORT CString MakeActionText(long nKind, const std::vector<const CObjMapBODefAttr*>& sources,
                                                    const CString& submapSourceType = CString(),
                                                    const CString& submapDestType = CString(),
                                                    const CString& constant = CString());

// "Var.setVerb(\"Verb\");" for a literal verb, "Var.setVerb(Other.getVerb());"
// for the verb of another business object variable.
MAPWRIGHTCLASSICMODEL_EXPORT CString SetVerbStatement(const CString& var, const CString& verbOrObject, bool bLiteral);

} // namespace mapwrightclassic
