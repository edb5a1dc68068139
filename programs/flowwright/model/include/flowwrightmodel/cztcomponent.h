// CZTComponent: the data every symbol and link carries that does not depend
// on the drawing (the shared component data: label, description, kind, type
// name, find and replace state) and Flowwright's UID. The symbol and link
// bases embed one and implement IZTComponent by forwarding to it.
#pragma once

#include <flowwrightmodel/flowwrightmodel_export.h>
#include <flowwrightmodel/iztcomponent.h>

#include <suitecomponentdata/ccomponentdata.h>

#include <afx/cobject.h>
#include <afx/cstring.h>

namespace flowwright {

class FLOWWRIGHTMODEL_EXPORT CZTComponent : public CObject, public suite::CComponentData {
    DECLARE_SERIAL(CZTComponent)
public:
    CZTComponent() : CComponentData(kKindStart) {}
    explicit CZTComponent(IZTComponent* pOwner) : CComponentData(kKindStart, pOwner) {}
    ~CZTComponent() override;

    void SetUID(long nUID) { m_nUID = nUID; }
    // Makes sure the component has a UID, taking the host generator's next
    // one when it has none; false (after message 33463) when no UID is left
    // or there is no host: the caller then refuses the component.
    bool AssignUID();
    // The UID; a component without one takes the next first (0 when none is left).
    long GetUID() override;

    // Replaces the owner's labels by one new label (below the owner's centre
    // by the label offset, a link's at its middle) showing what the flags
    // ask for; the new label keeps the font the old one had of its own.
    void CreateLabel(bool bShowType, bool bShowUID, bool bShowLabel);
    // Loads the defaults and switches off the owner's rotation; true.
    bool InitDefaults();
    // The document of the model that holds the owner, or null.
    CFlowwrightDoc* GetDocument() const;

    // Version word 3, label and description; reading skips the version
    // word and drops an archive error quietly.
    void Serialize(CArchive& ar) override;

protected:
    bool IsLinkKind(int nKind) const override;
    // The labels of starts and service calls are made from other settings.
    bool IsLabelMadeElsewhere(int nKind) const override;

private:
    long m_nUID = 0;
};

} // namespace flowwright
