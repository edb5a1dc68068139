// CMapOpUtils: map operations as activities. The code unit that implements
// a standard operation (one call of the map block of its kind), the
// starting activity of a custom operation, and the initialise and finalise
// fragments of a port bound to an attribute path or to a plain value.
// Every element identifier is "ae_" plus a number from one process-wide
// counter, so identifiers never repeat within a run. Texts built through the
// DOM carry each element's attributes in the XML writer's order (the
// namespace declaration, then by name); the value fragments are fixed texts.
#pragma once

#include <blockwright/blockwright_export.h>

#include <utils/operation.h>

#include <afx/cstring.h>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
XERCES_CPP_NAMESPACE_END

namespace blockwright {

class BLOCKWRIGHT_EXPORT CMapOpUtils {
public:
    // The operation's code: its stored code without automatic upgrade or for
    // a custom operation, else a newly generated code unit. False with empty
    // code for a null operation or a kind it does not know.
    static bool SerializeMapOperationCode(const COperationBase* pOperation, CString& strCode);
    // Stores a starting activity (a port per source and one for the
    // destination) in the operation's code; false for a null operation.
    static bool GenerateCustomCode(COperationBase** ppOperation);
    // Initialise and finalise fragments of a port bound to a business object attribute.
    static void MakePathVariableFragments(const CString& strPortId, const COperationBase::BOAttrPath& path,
                                          CString& strInitialize, CString& strFinalize);
    // Initialise and finalise fragments of a port bound to a plain value; the
    // value, type and port id are escaped for XML.
    static void MakeValueFragments(const CString& strPortId, const CString& strValue, const CString& strType,
                                   CString& strInitialize, CString& strFinalize);

    // The next element identifier ("ae_" plus the counter, which then moves on).
    static CString NextElementId();

protected:
    static xercesc::DOMElement* CreateCodeUnitDocument(xercesc::DOMDocument* pDoc);
    static xercesc::DOMElement* AddCallTemplate(xercesc::DOMDocument* pDoc, xercesc::DOMElement* pParent,
                                                const char* pszBlock);
    static xercesc::DOMElement* AddWithParam(xercesc::DOMDocument* pDoc, xercesc::DOMElement* pParent,
                                             const char* pszName, const CString& strType);
    static xercesc::DOMElement* AddPathValue(xercesc::DOMDocument* pDoc, xercesc::DOMElement* pParent,
                                             const COperationBase::BOAttrPath& path);
    static xercesc::DOMElement* AddStringValue(xercesc::DOMDocument* pDoc, xercesc::DOMElement* pParent,
                                               const CString& strValue);
    static xercesc::DOMElement* AddIntValue(xercesc::DOMDocument* pDoc, xercesc::DOMElement* pParent, int nValue);
    static xercesc::DOMElement* AddBoolValue(xercesc::DOMDocument* pDoc, xercesc::DOMElement* pParent, bool bValue);
    static xercesc::DOMElement* AddPathPort(xercesc::DOMDocument* pDoc, xercesc::DOMElement* pParent,
                                            const COperationBase::BOAttrPath& path, bool bInput);

private:
    static int s_nNextId;
};

} // namespace blockwright
