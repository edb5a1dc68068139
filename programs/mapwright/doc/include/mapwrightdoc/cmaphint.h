// CMapHint: the view hint of the map document's change notices (hints 7 to
// 11): a number (what happened) and a text (which operation or variable).
#pragma once

#include <mapwrightdoc/mapwrightdoc_export.h>

#include <afx/cobject.h>
#include <afx/cstring.h>

namespace mapwright {

class MAPWRIGHTDOC_EXPORT CMapHint : public CObject {
public:
    CMapHint(int nNumber, const CString& strText) : m_nNumber(nNumber), m_strText(strText) {}
    ~CMapHint() override;

    int m_nNumber;
    CString m_strText;
};

} // namespace mapwright
