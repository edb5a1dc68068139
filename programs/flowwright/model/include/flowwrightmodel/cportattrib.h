// CPortAttrib: the attributes of one connection point (port) of a diagram
// symbol: whether links end there, whether it is the point of service links,
// and which kinds of symbol may be the source of a link ending there. Each
// port owns its attribute: the symbol makes one for every port it has, and
// it goes with the port.
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>

#include <suitecomponentdata/cportattribdata.h>

#include <afx/cobject.h>

namespace flowwright {

class FLOWWRIGHTMODEL_EXPORT CPortAttrib : public CObject, public suite::CPortAttribData {
    DECLARE_SERIAL(CPortAttrib)
public:
    CPortAttrib() = default;
    ~CPortAttrib() override;

    // The shared archive form.
    void Serialize(CArchive& ar) override;
};

} // namespace flowwright
