// CZTSymbol: the base of every node of a converter diagram: a diagram-kit
// symbol drawn from the library's drawings that carries the component data
// and implements IZTComponent over it, and mirrors itself into the server
// diagram (RegisterInDiagram).
#pragma once

#include <flowconvertmodel/cztcomponent.h>
#include <flowconvertmodel/flowconvertmodel_export.h>
#include <flowconvertmodel/iztcomponent.h>

#include <diagramkit/odcomponent.h>

namespace flowconvert {

class IScnServerDiagram;

class FLOWCONVERTMODEL_EXPORT CZTSymbol : public CODSymbolComponent, public IZTComponent {
    DECLARE_SERIAL(CZTSymbol)
public:
    CZTSymbol();
    ~CZTSymbol() override;

    // Adds the node to the document's server diagram with its texts.
    virtual void RegisterInDiagram();
    // The drawing of the class's shape resource; false when there is none.
    virtual bool CreateShape();
    // Defaults loaded, not rotatable, not resizable; true.
    virtual bool InitSymbol();

    // Every link at the symbol shown disconnected (red).
    void ShowLinksDisconnected();

    CZTComponent& GetComponentData() { return m_component; }
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    FLOWCONVERT_IZTCOMPONENT_OVERRIDES

    // Any link may end at a port of the symbol: the link decides.
    BOOL AcceptConnection(const CODPortComponent* pOwnPort, const CODPortComponent* pOther) const override;
    // The kit's part, the component data, the schema word.
    void Serialize(CArchive& ar) override;

protected:
    // The server diagram of the document, or null.
    IScnServerDiagram* ServerDiagram();

    CZTComponent m_component;
};

// The converter interface of a kit component, or null.
inline IZTComponent* GetZTComponent(CODComponent* pComp)
{
    return dynamic_cast<IZTComponent*>(pComp);
}
// The kit type text (property 340) of a component.
FLOWCONVERTMODEL_EXPORT CString GetComponentTypeName(const CODComponent* pComp);
// The rectangle of a symbol's drawing: its shapes, without the pen's width,
// the ports' circles or a label.
FLOWCONVERTMODEL_EXPORT CRect GetSymbolRect(const CODComponent* pComp);
// Writes and reads the schema word of a class level (3, versionable); read and not examined.
FLOWCONVERTMODEL_EXPORT void SerializeSchemaWord(CArchive& ar);

} // namespace flowconvert
