// TemplateProperty: one property of a collaboration template (its name, its
// value and its description), as the server keeps it, the general page
// edits it and the template document writes it.
#pragma once

#include <afx/cstring.h>

namespace flowconvert {

struct TemplateProperty {
    CString strName;
    CString strValue;
    CString strDescription;
};

} // namespace flowconvert
