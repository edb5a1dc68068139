// CObjCodeUnit: an activity or sub-activity, the container of the objects
// drawn on one canvas page; writes itself as the codeUnit element.
#pragma once

#include <blockwright/cactivityobject.h>

#include <unordered_set>

namespace blockwright {

class BLOCKWRIGHT_EXPORT CObjCodeUnit : public CActivityObject {
    DECLARE_DYNAMIC(CObjCodeUnit)

public:
    CObjCodeUnit(const CString& strId, const CString& strOwnerId);

    // Appends the object unless it is in the list already; true.
    bool AddObject(CActivityObject* pObject);
    // False when the object is not in the list.
    bool RemoveObject(CActivityObject* pObject);
    // AddObject for every object of the other code unit; false for null.
    bool AddObjects(const CObjCodeUnit* pOther);
    const CActivityObjects& GetObjects() const { return m_objects; }

    const CString& GetLabel() const { return m_strLabel; }
    void SetLabel(const CString& strLabel) { m_strLabel = strLabel; }
    const CString& GetDescription() const { return m_strDescription; }
    void SetDescription(const CString& strDescription) { m_strDescription = strDescription; }

    void ResetWriteOrder();
    // Notes first (the last added first), then block calls, ports and
    // constants so that the source of every link comes before its target;
    // unordered objects by their top, the higher on the page first. bCycle
    // tells whether the links form a cycle. False (empty output) without graph.
    bool GetWriteOrder(CActivityGraph* pGraph, CActivityObjects& order, bool& bCycle);

    // With a document and a parent, writes a nested codeUnit element; else
    // creates the document (stored in *ppDoc) with this code unit as root.
    bool WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                  POINT origin) override;

private:
    CActivityObjects m_objects;
    CString m_strLabel;
    CString m_strDescription;
    std::unordered_set<CActivityObject*> m_members; // the list's objects, for AddObject
};

} // namespace blockwright
