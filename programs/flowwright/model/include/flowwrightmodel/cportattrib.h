// CPortAttrib: the attributes of one connection point (port) of a diagram
// symbol: whether links end there, whether it is the point of service links,
// and which kinds of symbol may be the source of a link ending there. Each
// port owns its attribute: the symbol makes one for every port it has, and
// it goes with the port.
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>

#include <afx/cobject.h>
#include <afx/cstring.h>

namespace flowwright {

class FLOWWRIGHTMODEL_EXPORT CPortAttrib : public CObject {
    DECLARE_SERIAL(CPortAttrib)
public:
    CPortAttrib() = default;
    ~CPortAttrib() override;

    // Two flag bytes, then the accepted sources; no version word.
    void Serialize(CArchive& ar) override;

    bool m_bIsInput = false;
    bool m_bIsServicePort = false;
    // Blank-separated symbol type texts ("Start Action SubDiagram ..."); empty for other than input ports.
    CString m_strAcceptedSources;
};

} // namespace flowwright
