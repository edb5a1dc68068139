// CPortAttrib: what a symbol's port allows: whether links end there, whether
// service links use it, and which kinds of symbol may be the source of a
// link ending there. A port gets its attribute as its user object when the
// symbol's drawing is made; the drawings name one of the four kinds below,
// each a class with its values, so nothing sets them in code.
#pragma once

#include <flowconvertmodel/flowconvertmodel_export.h>

#include <suitecomponentdata/cportattribdata.h>

#include <afx/cobject.h>

class CODPortComponent;

namespace flowconvert {

class FLOWCONVERTMODEL_EXPORT CPortAttrib : public CObject, public suite::CPortAttribData {
    DECLARE_SERIAL(CPortAttrib)
public:
    CPortAttrib() = default;
    ~CPortAttrib() override;
    // The shared archive form.
    void Serialize(CArchive& ar) override;
};

// A transition's end: any symbol that has an output may lead here.
class FLOWCONVERTMODEL_EXPORT CPortAttribIn : public CPortAttrib {
    DECLARE_SERIAL(CPortAttribIn)
public:
    CPortAttribIn();
};
// A transition's start.
class FLOWCONVERTMODEL_EXPORT CPortAttribOut : public CPortAttrib {
    DECLARE_SERIAL(CPortAttribOut)
public:
    CPortAttribOut() = default;
};
// A service link's start (an action's side).
class FLOWCONVERTMODEL_EXPORT CPortAttribServiceOut : public CPortAttrib {
    DECLARE_SERIAL(CPortAttribServiceOut)
public:
    CPortAttribServiceOut();
};
// A service link's end (a service call), from an action only.
class FLOWCONVERTMODEL_EXPORT CPortAttribServiceIn : public CPortAttrib {
    DECLARE_SERIAL(CPortAttribServiceIn)
public:
    CPortAttribServiceIn();
};

// The attribute a port carries, or null.
FLOWCONVERTMODEL_EXPORT CPortAttrib* GetPortAttrib(const CODPortComponent* pPort);

} // namespace flowconvert
