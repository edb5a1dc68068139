// CZTLink: the base of the converter's links: a diagram-kit link that
// carries the component data, implements IZTComponent over it, decides by
// the ports' attributes where its ends may attach, shows whether it is
// connected by its colour, and mirrors itself into the server diagram.
#pragma once

#include <flowconvertmodel/cztcomponent.h>
#include <flowconvertmodel/flowconvertmodel_export.h>
#include <flowconvertmodel/iztcomponent.h>

#include <diagramkit/odcomponent.h>

namespace flowconvert {

class IScnServerDiagram;

class FLOWCONVERTMODEL_EXPORT CZTLink : public CODLinkComponent, public IZTComponent {
    DECLARE_SERIAL(CZTLink)
public:
    static constexpr COLORREF kConnectedColor = 0;
    static constexpr COLORREF kDisconnectedColor = 255;

    CZTLink();
    ~CZTLink() override;

    // Adds the link to the server diagram with the ids of its two ends (0 for a free end).
    virtual void RegisterInDiagram();
    // A line from first to last with a filled arrow at the head; bOrthogonal its routing.
    virtual bool CreateLine(bool bOrthogonal, CPoint first, CPoint last);
    // Defaults loaded, the line width back to the kit's; true.
    virtual bool InitLink();

    CZTComponent& GetComponentData() { return m_component; }
    static const ComponentInfo s_info;
    const ComponentInfo& GetComponentInfo() override { return s_info; }
    FLOWCONVERT_IZTCOMPONENT_OVERRIDES

    // The port's attribute decides (see the README).
    BOOL AcceptConnection(const CODPortComponent* pOwnPort, const CODPortComponent* pOther) const override;
    void OnConnect(CODPortComponent* pOwnPort, CODPortComponent* pOther) override;
    void OnDisconnect(CODPortComponent* pOwnPort, CODPortComponent* pOther) override;
    void Serialize(CArchive& ar) override;

protected:
    IScnServerDiagram* ServerDiagram();

    CZTComponent m_component;
};

} // namespace flowconvert
