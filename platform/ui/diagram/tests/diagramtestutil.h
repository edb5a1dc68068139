// Shared pieces of the diagram kit's tests: a port user object class, a
// symbol whose ports can refuse links, and model builders.
#pragma once

#include "diagramtestids.h"

#include <diagramkit/odcomponent.h>
#include <diagramkit/odmodel.h>

class CTestPortData : public CObject {
    DECLARE_DYNCREATE(CTestPortData)
};

// A box symbol from the drawing resource; refuse makes every port refuse links.
class CTestSymbol : public CODSymbolComponent {
    DECLARE_SERIAL(CTestSymbol)
public:
    BOOL m_refuse = FALSE;
    int m_connects = 0;
    BOOL AcceptConnection(const CODPortComponent* pOwn, const CODPortComponent* pOther) const override
    {
        return !m_refuse && CODSymbolComponent::AcceptConnection(pOwn, pOther);
    }
    void OnConnect(CODPortComponent*, CODPortComponent*) override { ++m_connects; }
};

inline CTestSymbol* MakeBox(int x, int y)
{
    auto* s = new CTestSymbol;
    if (!s->Create(IDR_SYMBOL_BOX)) {
        delete s;
        return nullptr;
    }
    s->Translate(x, y);
    return s;
}

// The archive form of a model, for comparing two models.
inline std::vector<BYTE> Bytes(CODModel& m)
{
    return m.SaveToBytes();
}
