// CZTMapDOMDocBase: base of the map document (root NativeMap): its DTD, the
// skeleton of a new map, the header, and the building blocks of CZTMapDOM.
#pragma once

#include <utilscore/utilscore_export.h>
#include <utils/ztdomdocbase.h>

class UTILSCORE_EXPORT CZTMapDOMDocBase : public ZTDOMDocBase {
public:
    // Starts a new map (creating the document when none is held).
    void CreateNewDocument(const CString& strMapName);
    // Sets Version on every ModelElement of the server diagram that differs.
    void SetModelVersion(const CString& strVersion);
    using ZTDOMDocBase::SetModelVersion;
#if !SUITE_EARLIER_GENERATION
    CString GetMapName();
    CString GetMapVersion();
    CString GetMapFormatVersion();
    // The root's ConfigurationState; empty when it has none.
    CString GetMapConfigurationState();
#endif

protected:
    CZTMapDOMDocBase();
    CZTMapDOMDocBase(const CZTMapDOMDocBase& other);
    CZTMapDOMDocBase& operator=(const CZTMapDOMDocBase& other);
    ~CZTMapDOMDocBase() override;

    CString GetDTD() override;
    // Writes a new header, or refreshes ModifyTime of the existing one.
    void SaveHeader();
#if SUITE_EARLIER_GENERATION
    // The earlier paths have three kind flags and no cardinality.
    void AddAttrPath(DOM_Element parent, const CString& strPath, const CString& strAttrType, bool bBusObj,
                     bool bMultiple, bool bTempVar);
    void GetAttrPath(DOM_Element boPath, CString& strPath, CString& strAttrType, bool& bBusObj, bool& bMultiple,
                     bool& bTempVar);
#else
    void AddAttrPath(DOM_Element parent, const CString& strPath, const CString& strAttrType, bool bBusObj,
                     bool bMultiple, bool bTempVar, bool bVerb);
    void GetAttrPath(DOM_Element boPath, CString& strPath, CString& strAttrType, bool& bBusObj, bool& bMultiple,
                     bool& bTempVar, bool& bVerb);
#endif
    // The code of the server diagram node that a BaseAttr's (or VerbAttr's) UniqIDRef names.
    CString GetReferencedCode(DOM_Element baseAttr);
    static CString GetTempVarDeclaration(const CString& strType, const CString& strName);
    void AddIOParams(DOM_Element parmRefs, bool bInput, const CString& strMethodName, const CString& strVersion,
                     const CString& strParmName, int nSeqNo, const CString& strObjType, const CString& strVersionReq);
    static CString GenerateDLMMethodName(const CString& strMapName);

    // Element of each UniqID of the document, built on demand while reading
    // operations so that each lookup is constant time; cleared after.
    void BeginIdIndex();
    void EndIdIndex();
    struct IdIndex;
    std::unique_ptr<IdIndex> m_pIdIndex;
};
