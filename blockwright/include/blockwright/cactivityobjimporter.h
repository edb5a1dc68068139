// CActivityObjImporter: reads code-unit XML (parsed into a DOM tree) into
// activity objects owned by a graph. Every object gets a new id; the ids of
// the document only connect the objects, through a table resolved at the end.
#pragma once

#include <blockwright/cactivityobject.h>

#include <afx/carray.h>
#include <afx/cmapstringtoob.h>

namespace blockwright {

class CActivityGraph;
class CObjCodeUnit;
class CObjParam;
class CObjPort;
class CObjValue;

struct tagCAEIMPORTERLINK {
    CString strRefVar;
    CActivityObject* pObject = nullptr;
    CObjCodeUnit* pCodeUnit = nullptr;
};

struct tagCAEIMPORTERIDADJUST {
    CString strMasterId;
    CObjPort* pObject = nullptr;
};

class BLOCKWRIGHT_EXPORT CActivityObjImporter {
public:
    // The objects read are handed to graph, which owns them.
    explicit CActivityObjImporter(CActivityGraph& graph);
    CActivityObjImporter(const CActivityObjImporter&) = delete;
    CActivityObjImporter& operator=(const CActivityObjImporter&) = delete;
    virtual ~CActivityObjImporter();

    // The new top-level code unit; null when the element is not a code unit.
    CObjCodeUnit* ParseXmlCodeUnit(const xercesc::DOMElement* pRoot);
    // Whether the element's local name is "codeUnit".
    static bool IsCodeUnitElement(const xercesc::DOMElement* pElement);
    // A new code unit of the given id holding the fragment's block calls,
    // constants and notes; null for a null element. The caller owns the
    // returned container (which keeps the given id registered when it
    // goes); the graph owns the objects in it.
    CObjCodeUnit* ImportFragment(const xercesc::DOMElement* pFragment, const CString& strCodeUnitId);
    // Parses the text (through the suite's parser policy) and reads it with
    // ParseXmlCodeUnit; null, with GetLastError saying why, when it is not
    // well-formed XML or not a code unit.
    CObjCodeUnit* ImportText(const CString& strXml);
    // The object made for a file id, or null.
    CActivityObject* LookupObject(const CString& strFileId) const;
    // Why the last import failed, or what it passed over (unknown blocks).
    const CString& GetLastError() const { return m_strLastError; }

private:
    void Reset();
    CObjCodeUnit* ParseCodeUnit(const xercesc::DOMElement* pElement, CObjParam* pOwner);
    bool ParseFunc(const xercesc::DOMElement* pElement, CObjCodeUnit* pCodeUnit);
    bool ParseConstant(const xercesc::DOMElement* pElement, CObjCodeUnit* pCodeUnit);
    bool ParsePort(const xercesc::DOMElement* pElement, CObjCodeUnit* pCodeUnit);
    bool ParseSticky(const xercesc::DOMElement* pElement, CObjCodeUnit* pCodeUnit);
    CObjValue* ParseValues(const xercesc::DOMElement* pElement, const CString& strOwnerId, CObjParam* pSubGraphOwner,
                           const CString* pOldId, const CString* pNewId);
    static CString RenameRefVar(const CString& strOldId, const CString& strNewId, const CString& strText);
    void ResolveMasterIds();
    void ResolveLinks();
    void Enter(const CString& strFileId, CActivityObject* pObject);
    // Takes the object and everything under it out of the tables and deletes it.
    void Discard(CActivityObject* pObject);

    CMapStringToOb m_idMap;
    CArray<tagCAEIMPORTERLINK, const tagCAEIMPORTERLINK&> m_links;
    CArray<tagCAEIMPORTERIDADJUST, const tagCAEIMPORTERIDADJUST&> m_idAdjust;
    CActivityGraph& m_graph;
    int m_nDepth = 0;
    bool m_bFailed = false;
    CString m_strLastError;
};

} // namespace blockwright
