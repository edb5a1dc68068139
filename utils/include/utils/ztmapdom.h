// CZTMapDOM: the map document the programs use. Saving runs CreateNewDocument
// (new maps only), SetMapProperties, GenerateServerDiagram (operations sorted
// by execution order), SetGUIBusObjs, SetGUIOperations, SetMessages; loading
// runs GetMapProperties, GetGUIBusObjs, GetGUIOperations, GetMessages.
#pragma once

#include <utilscore/utilscore_export.h>
#include <utils/ztmapdomdocbase.h>

class CBusObjs;
class CBusObjOut;
class CMapProperties;
class COperations;
#if !SUITE_EARLIER_GENERATION
class CUserMsgs;
#endif

class UTILSCORE_EXPORT CZTMapDOM : public CZTMapDOMDocBase {
public:
    CZTMapDOM();
    CZTMapDOM(const CZTMapDOM& other);
    CZTMapDOM& operator=(const CZTMapDOM& other);
    ~CZTMapDOM() override;

    // Fills every field from the document (older places accepted).
    void GetMapProperties(CMapProperties* pProperties);
    // Writes the settings and resets the server method to an empty skeleton.
    void SetMapProperties(const CMapProperties* pProperties);
    // Rewrites GUIBusObjs from the list.
    void SetGUIBusObjs(const CBusObjs* pBusObjs);
    // Empties the list and fills it from GUIBusObjs; the list owns the new variables.
    void GetGUIBusObjs(CBusObjs* pBusObjs);
    // Rewrites GUIOperations from the list, in list order.
    void SetGUIOperations(const COperations* pOperations);
    // Empties the list and fills it from GUIOperations; the list owns the new operations.
    void GetGUIOperations(COperations* pOperations);
    // Builds the server method; sets each operation's unique id.
    void GenerateServerDiagram(const CMapProperties* pProperties, const CBusObjs* pBusObjs,
                               const COperations* pOperations);
    using ZTDOMDocBase::GetMessages;
    using ZTDOMDocBase::SetMessages;
#if SUITE_EARLIER_GENERATION
    // The messages of the map, one text.
    void GetMessages(CString& strMessages);
    void SetMessages(const CString& strMessages);
#else
    void GetMessages(CUserMsgs& msgs);
    void SetMessages(const CUserMsgs& msgs);
#endif

private:
    static bool IsStringTrue(const CString& strText);
    static CString GetBooleanString(bool bValue);
    void AddIOParamReferences(DOM_Element parmRefs, const CBusObjs* pBusObjs, const CString& strMapName,
                              const CString& strMapVersion);
    CString GenerateTempVarsDeclarations(const CBusObjs* pBusObjs);
    void AddActionNode(DOM_Element nodes, int nNode, const CString& strCode, const CString& strLabel, bool bJava);
    void AddSubMapNode(DOM_Element nodes, int nNode, const CString& strCode, const CString& strLabel, bool bJava,
                       const CString& strSubMapName, const CString& strSubMapType);
    void AddLinkNode(DOM_Element links, int nLink, int nFrom, int nTo);
#if SUITE_EARLIER_GENERATION
    void ReadVerbAttrs(DOM_Element busObj, CBusObjOut& out);
#endif
};
