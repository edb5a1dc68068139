// CActivityObject: the base of every object of an activity (code units,
// block calls, parameters, ports, constants, value lists, notes, links)
// and the reference array CActivityObjects. The model holds no window: an
// object's rectangle is stored, in canvas coordinates independent of
// scrolling.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/carray.h>
#include <afx/cobject.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace blockwright {

class CActivityGraph;
class CActivityObject;

// References to activity objects; removing one never deletes it.
class BLOCKWRIGHT_EXPORT CActivityObjects : public CArray<CActivityObject*, CActivityObject*> {};

class BLOCKWRIGHT_EXPORT CActivityObject : public CObject {
    DECLARE_DYNAMIC(CActivityObject)

public:
    // An id that came from GenerateObjectId is released when the object goes.
    CActivityObject(const CString& strId, const CString& strOwnerId);
    CActivityObject(const CActivityObject&) = delete;
    CActivityObject& operator=(const CActivityObject&) = delete;
    ~CActivityObject() override;

    const CString& GetId() const { return m_strId; }
    const CString& GetOwnerId() const { return m_strOwnerId; }
    void SetOwnerId(const CString& strOwnerId) { m_strOwnerId = strOwnerId; }
    int GetObjType() const { return m_nObjType; }
    // Whether the destructor returns the id to the registry (true unless the
    // object borrows the id of another, as a pasted fragment's container does).
    void SetReleasesId(bool bReleases) { m_bReleasesId = bReleases; }

    virtual void SetRect(const RECT& rect) { m_rect = rect; }
    // Moves the top-left corner, keeping width and height.
    virtual void SetPosition(const POINT& point);
    virtual RECT GetRect() { return m_rect; }
    // Writes the object under pParent; each kind's rules are in its class.
    // ppDoc is passed by address because a root code unit creates the
    // document; pGraph resolves links; coordinates are written relative to
    // origin. False without writing when the document or the parent is null
    // (a code unit makes its own document).
    virtual bool WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                          POINT origin) = 0;

    // Write-order visit (CObjCodeUnit::GetWriteOrder).
    CActivityObjects m_successors;
    BYTE m_nVisitState = 0;
    int m_nDiscover = -1;
    int m_nFinish = -1;

protected:
    // Sets x, y, width and height from the rectangle minus the origin.
    void WriteRect(xercesc::DOMElement* pElement, POINT origin);

    CString m_strId;
    CString m_strOwnerId;
    int m_nObjType = 0;
    RECT m_rect{0, 0, 0, 0};
    bool m_bReleasesId = true;
};

} // namespace blockwright
