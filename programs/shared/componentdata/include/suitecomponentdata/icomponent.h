// IComponent: what both generations of the diagram editor ask of every
// symbol and link of a collaboration diagram, whatever its drawing: its
// class record, identifier and texts, its label, its dump block and the
// state of a find or replace pass. A program's interface derives from it and
// adds what differs: the find steps over its own search record, the
// document that holds the component, and its own operations.
#pragma once

#include <suitecomponentdata/componentrecords.h>
#include <suitecomponentdata/suitecomponentdata_export.h>

#include <afx/cstring.h>

class CODTextComponent;

namespace suite {

class SUITECOMPONENTDATA_EXPORT IComponent {
public:
    virtual ~IComponent();

    virtual int GetKind() = 0;
    virtual CString GetTypeName() = 0;
    // The component's identifier.
    virtual long GetUID() = 0;
    // The type name and the identifier: "Action_7".
    virtual CString GetName() = 0;
    virtual CString GetLabel() = 0;
    virtual CString GetDescription() = 0;
    // Replaces the component's labels by one showing what the switches ask for.
    virtual void CreateLabel(bool bShowType, bool bShowID, bool bShowLabel) = 0;
    // Composes the label's text for the switches; an empty text hides the label.
    virtual void SetLabelText(CODTextComponent* pLabel, bool bShowType, bool bShowID, bool bShowLabel) = 0;
    virtual void SetLabel(const CString& strLabel) = 0;
    virtual void SetDescription(const CString& strDescription) = 0;
    virtual const ComponentInfo& GetComponentInfo() = 0;
    virtual bool HasHit() = 0;
    virtual void ClearHit() = 0;
    // The search field, the hit's start and one past its end.
    virtual void GetSearchState(int& nField, int& nHitStart, int& nHitEnd) = 0;
    virtual void DumpText(CString& strText) = 0;
    virtual void ResetSearch() = 0;
    virtual bool IsSearchDone() = 0;
    virtual void AdvanceSearchPos(int nDelta) = 0;
    virtual void SetSearchDone() = 0;
    virtual int GetSearchField() = 0;
};

} // namespace suite
