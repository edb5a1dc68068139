// CRZProject: a project, a named group of repository objects that the server
// keeps as one XML text (the project document). It reads the document from
// the server's project object, keeps it parsed, lets a caller rebuild it node
// by node (a header, folders and objects), prints it back with its DTD and
// stores it on the server, in a file or from a file; and it keeps a list of
// object records (_S_CFRZObj) for the tools.
#pragma once

#include <srvlink2/crzobj.h>
#include <srvlink2/crzprojectdoc.h>
#include <srvlink2/objclipboard.h>
#include <srvlink2/objref.h>
#include <srvlink2/srvlink2_export.h>

#include <afx/coledatetime.h>
#include <afx/cptrlist.h>
#include <afx/cstring.h>
#include <afx/cstringlist.h>
#include <afx/ctypedptrlist.h>

#include <IdlStubsFwd.hh>

namespace srvlink2 {

// State bits of a project beside those of CRZObj: the document is being
// read, and the last read or save failed.
inline constexpr unsigned long RZ_PROJECT_READING = 0x20;
inline constexpr unsigned long RZ_PROJECT_FAILED = 0x40;

class SRVLINK2_EXPORT CRZProject : public CRZObj {
    DECLARE_DYNAMIC(CRZProject)
public:
    // A project of that name on the server; no document yet, dated now.
    CRZProject(const char* pszName, CRZServer* pServer, int nState);
    ~CRZProject() override;

    // Reads the document from the server: always when bound (0x02);
    // otherwise not when new, nor when loaded and force is 0. 1 when the
    // project is loaded.
    int Refresh(int force) override;
    // Stores the printed document on the server (a new project is created
    // first). 1 on success; 0 when the project is not modified or a call
    // failed.
    int Save() override;
    // Writes the printed document, then closes the file. 0 when there is no
    // printed document.
    int Export(CFile& file) override;
    // Reads the whole file as a project document; 0 when it does not parse
    // (the project keeps what it had).
    int Import(CFile& file) override;
    int isXML() override;

    // Parses a UTF-8 project document into the project: the document, its
    // description, date and owner. Outside DTDs and entities are never
    // loaded. 0 (after a message) when the text does not parse or has no
    // root element; the project then keeps its document.
    int ParseData(const char* pszText);
    // Prints the document with its DTD into the document text; marks the
    // project modified.
    void CreateXML();
    // Empties the document (a new one with a Project root when there is
    // none); marks the project modified.
    void ClearDOMTree();
    // Adds the header (kind 15, on the root), a folder (14) or an object
    // (17 to 23) under parent and returns the element (the Node for a
    // folder or object); null for any other kind. Marks the project modified.
    DOM_Element AddToDom(_E_QvObjType eKind, CRZObj* pObject, const char* pszName, DOM_Element parent);

    // The object list. AddToList(record) takes ownership of the record
    // (true) unless a record of that name and kind is listed already
    // (false: the caller keeps it).
    bool AddToList(_S_CFRZObj* pRecord);
    void AddToList(const char* pszName, _E_QvObjType eKind);
    // The first record of that kind whose name equals pszName ignoring case.
    _S_CFRZObj* IsInList(const char* pszName, _E_QvObjType eKind);
    // Takes the first such record out of the list and deletes it.
    void RemoveFromList(const char* pszName, _E_QvObjType eKind);
    void ClearList();

    // The document as last printed by CreateXML (UTF-8, DTD included).
    const CString& GetDocumentText() const { return m_strText; }
    CProjectDOM& GetDocument() { return m_dom; }
    DOM_Element GetRoot() const { return m_pRoot; }
    IdlStubs::IReposProject_ptr GetIProject() const { return m_pProject.in(); }
    const CTypedPtrList<CPtrList, _S_CFRZObj*>& GetObjectList() const { return m_objList; }

    ObjRef<IdlStubs::IReposProject_ptr> m_pProject;
    CString m_strText;
    CTypedPtrList<CPtrList, _S_CFRZObj*> m_objList;
    CProjectDOM m_dom;
    DOM_Element m_pRoot = nullptr;
    CString m_strOwner;
    CString m_strDescription;
    COleDateTime m_date;
    // Names of the components added by AddToDom, one list per kind.
    CStringList m_templates;
    CStringList m_collaborations;
    CStringList m_connectors;
    CStringList m_busObjs;
    CStringList m_maps;
    CStringList m_relationships;
    CStringList m_connectionPools;
};

} // namespace srvlink2
