// CObjLink: a link from a port, constant or output parameter to an input
// parameter or a port. It has no element of its own: its target writes the
// source's id as ref-var.
#pragma once

#include <blockwright/cactivityobject.h>

namespace blockwright {

class BLOCKWRIGHT_EXPORT CObjLink : public CActivityObject {
    DECLARE_DYNAMIC(CObjLink)

public:
    CObjLink(const CString& strId, const CString& strOwnerId, const CString& strSourceId, const CString& strTargetId);

    const CString& GetSourceId() const { return m_strSourceId; }
    const CString& GetTargetId() const { return m_strTargetId; }
    // The other end seen from strId; "" when strId is neither end.
    CString GetOtherEnd(const CString& strId) const;

    // Writes nothing; true when the document and the parent are given.
    bool WriteXml(xercesc::DOMDocument** ppDoc, xercesc::DOMElement* pParent, CActivityGraph* pGraph,
                  POINT origin) override;

private:
    CString m_strSourceId;
    CString m_strTargetId;
};

} // namespace blockwright
