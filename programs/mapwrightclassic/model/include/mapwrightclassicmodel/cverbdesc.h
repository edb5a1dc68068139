// A verb description of the map: the business object type name it belongs
// to, its comment and its code. Reading one applies it at once to the
// attribute the load context has under the type name.
#pragma once

#include <mapwrightclassicmodel/mapwrightclassicmodel_export.h>

#include <afx/cobject.h>
#include <afx/cstring.h>

namespace mapwrightclassic {

class MAPWRIGHTCLASSICMODEL_EXPORT CVerbDesc : public CObject {
    DECLARE_SERIAL(CVerbDesc)
public:
    CVerbDesc() = default;
    CVerbDesc(const CString& type, const CString& comment, const CString& code)
        : m_strType(type),
          m_strComment(comment),
          m_strCode(code)
    {}
    void Serialize(CArchive& ar) override;

    CString m_strType;
    CString m_strComment;
    CString m_strCode;
};

} // namespace mapwrightclassic
