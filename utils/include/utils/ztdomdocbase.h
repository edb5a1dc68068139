// ZTDOMDocBase: base of the suite's XML documents on xerces-c. Holds one DOM
// document shared by every copy of the object, parses, validates, prints
// byte-exactly and saves; typed attribute and element-text helpers, the
// model-diagram builders, properties and the shared DTD texts.
#pragma once

#include <utilscore/utilscore_export.h>

#include <afx/carray.h>
#include <afx/clist.h>
#include <afx/cstring.h>
#include <win/wintypes.h>

#include <xercesc/util/XercesDefs.hpp>

#include <memory>
#include <string>

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMNode;
class InputSource;
XERCES_CPP_NAMESPACE_END

using DOM_Document = std::shared_ptr<xercesc::DOMDocument>; // shared, released with its last holder
using DOM_Element = xercesc::DOMElement*;                   // owned by its document
using DOM_Node = xercesc::DOMNode*;                         // owned by its document
using DOMString = std::u16string;
using ZTDOMNodeList = CList<xercesc::DOMNode*, xercesc::DOMNode*>;

#if !SUITE_EARLIER_GENERATION
class CUserMsgs;
#endif

// Holds the XML parser platform (see ZTXmlPlatform); false (after a message)
// when it cannot start. Calls nest.
UTILSCORE_EXPORT bool InitXML();
// Lets go of InitXML's hold; xerces stops once no document, parser or other
// hold is left.
UTILSCORE_EXPORT void TermXML();
// UTF-8 text of the node and its subtree, NUL-terminated; the caller frees it with free().
UTILSCORE_EXPORT char* PrintDOMTree(const xercesc::DOMNode& node, int& nLength);

class UTILSCORE_EXPORT ZTDOMDocBase {
public:
    ZTDOMDocBase();
    explicit ZTDOMDocBase(const DOM_Document& doc);
    ZTDOMDocBase(const ZTDOMDocBase& other);
    ZTDOMDocBase& operator=(const ZTDOMDocBase& other);
    virtual ~ZTDOMDocBase();
    // The complete DOCTYPE block of the document class.
    virtual CString GetDTD() = 0;

    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified = true) { m_bModified = bModified; }
    // Holds the given document (null pointer: none) and marks the object modified.
    void SetDOMDocument(const DOM_Document* pDoc);
    const DOM_Document& GetDocument() const { return m_doc; }

    // Parses a source; may ask whether to switch validation on. ok tells success.
    static DOM_Document GetDOMDocument(xercesc::InputSource& source, bool bValidate, bool& bOk);
    // Null when the file does not exist.
    static DOM_Document GetDOMDocumentFromFile(const CString& strPath, bool bValidate);
    // Reads the file as GetDOMDocumentFromFile does, with the same boxes for
    // what is wrong, but builds no document: true when it reads (and, with
    // bValidate, is valid).
    static bool CheckFile(const CString& strPath, bool bValidate);
    static DOM_Document GetDOMDocumentFromBuffer(const unsigned char* pText, int nLength, bool bValidate);
    bool SetDOMDocumentFromFile(const CString& strPath, bool bValidate);
    bool SetDOMDocumentFromBuffer(const unsigned char* pText, int nLength, bool bValidate);
    // Parses without any message; validation follows the profile switch alone.
    static DOM_Document GetDOMDocumentWithSilentValidation(xercesc::InputSource& source, bool& bParsed, bool& bValid);
    static DOM_Document GetDOMDocumentFromFileWithSilentValidation(const CString& strPath, bool& bParsed, bool& bValid);
    static DOM_Document GetDOMDocumentFromBufferWithSilentValidation(const unsigned char* pText, int nLength,
                                                                     bool& bParsed, bool& bValid);
    // Reads as the silent parses above do and gives the same bParsed and
    // bValid, without building the document: for a read-back that checks
    // alone. True when both are.
    static bool CheckWithSilentValidation(xercesc::InputSource& source, bool& bParsed, bool& bValid);
    static bool CheckFileWithSilentValidation(const CString& strPath, bool& bParsed, bool& bValid);
    // Checks a file before it is opened: exists, extension (may be empty), XML.
    static bool PreDocumentOpen(const CString& strPath, const CString& strExtension);
    // True when the first 50 bytes hold "<?xml" (blanks and case ignored).
    static bool IsXMLFile(const CString& strPath, bool& bIsXML, bool bShowMessages);

    char* PrintNodeToString(const xercesc::DOMNode& node, int& nLength);
    char* PrintDOMToString(int& nLength);
    // Declaration line, optionally the class DTD, then the document (its own DOCTYPE dropped).
    bool PrintDocumentToString(CString& strText, bool bWithDTD);
    // Writes the printed document with CR LF line ends; the old file survives a failure.
    bool SaveToFile(const CString& strPath, bool bWithDTD);
    CString GetDocumentName();
    void SetDocumentName(const CString& strName);
    int GetElementCount();

    // Text and nodes.
    static CString Win2Unix(const CString& strText);
    static CString Unix2Win(const CString& strText);
    static CString DOMToCString(const XMLCh* pText);
    static CString DOMToCString(const DOMString& str) { return DOMToCString(str.c_str()); }
    static DOMString CStringToDOMString(const CString& strText);
    xercesc::DOMNode* CStringToDOMText(const CString& strText);
    CString GetNodeName(const DOM_Node node);
    CString GetNodeValue(const DOM_Node node);
    CString GetElementTag(const DOM_Element element);
    void RemoveAllChildren(DOM_Node node);
    // Direct children whose name equals strName ignoring case; the caller deletes the list.
    ZTDOMNodeList* FindNodes(const DOM_Node node, const char* pszName);
    DOM_Node FindNode(const DOM_Node node, const char* pszName);
    DOM_Node PickAChildNode(const DOM_Node node, const char* pszTag, const char* pszAttrName, const char* pszAttrValue,
                            bool bComplain);
    // Follows "Tag/Tag:Attr=Value/..." from node; null when a step finds nothing.
    DOM_Element LocateElement(const DOM_Node node, const CString& strPath, bool bComplain);

    // Attributes.
    void SetAttribute(DOM_Element element, const char* pszName, const char* pszText);
    void SetAttribute(DOM_Element element, const char* pszName, bool bValue);
    void SetAttribute(DOM_Element element, const char* pszName, int nValue);
    void SetAttribute(DOM_Element element, const char* pszName, float fValue);
    // The same with the name as UTF-16 (a constant name needs no conversion).
    void SetAttribute(DOM_Element element, const XMLCh* pszName, const char* pszText);
    void SetAttribute(DOM_Element element, const XMLCh* pszName, bool bValue);
    void SetAttribute(DOM_Element element, const XMLCh* pszName, int nValue);
    bool DoesAttribExist(const DOM_Element element, const DOMString& strName);
    CString GetAttribString(const DOM_Element element, const char* pszName);
    int GetAttribInt(const DOM_Element element, const char* pszName);
    float GetAttribFloat(const DOM_Element element, const char* pszName);
    bool GetAttribBool(const DOM_Element element, const char* pszName);

    // Elements and their texts.
    DOM_Element AddElement(DOM_Node parent, const char* pszTag, const char* pszText = nullptr);
    DOM_Element AddElement(DOM_Node parent, const char* pszTag, int nValue);
    DOM_Element AddElement(DOM_Node parent, const XMLCh* pszTag, const char* pszText = nullptr);
    DOM_Element AddElement(DOM_Node parent, const XMLCh* pszTag, int nValue);
    // Appends child last under parent, as DOMNode::appendChild does (a child
    // that has a parent is moved from it), without xerces' casts for a child
    // without one: an element (with or without children) or a text made by
    // this document.
    void AppendChild(DOM_Node parent, DOM_Node child);
    CString GetElementValueString(const DOM_Element element);
    int GetElementValueInt(const DOM_Element element);
    float GetElementValueFloat(const DOM_Element element);
    bool GetElementValueBool(const DOM_Element element);
    void SetElementValueString(DOM_Element element, const CString& strText);
    static CString GetCurrentTimeInISO8601GMT();
    DOM_Element AddElementTime(DOM_Node parent, const char* pszTag, const char* pszTime = nullptr);
    void UpdateElementTime(DOM_Element element, const char* pszTime = nullptr);
    // Colour values are Windows colour values: R the low byte, then G, then B.
    DOM_Element AddElementColor(DOM_Node parent, DWORD color);
    DWORD GetElementColor(const DOM_Element colorElement);
    DOM_Element AddElementCoord(DOM_Node parent, int x, int y);
    void GetElementCoord(const DOM_Element element, int& x, int& y);
    DOM_Element AddElementCoord2(DOM_Node parent, int left, int top, int right, int bottom);
    DOM_Element AddElementCoord2(DOM_Node parent, const RECT& rect);
    void GetElementCoord2(const DOM_Element element, int& left, int& top, int& right, int& bottom);
    RECT GetElementCoord2(const DOM_Element element);
    int GetElementCoords(const DOM_Element element, CArray<POINT, POINT>& points);

    // Identifiers and model-diagram elements.
    static CString UID2XMLID(const CString& strUID, const CString& strPrefix);
    static CString UID2XMLID(int nUID, const CString& strPrefix);
    static int XMLID2UID(const CString& strID);
    DOM_Element AddModelElement(DOM_Node parent, const CString& strDesc);
    void SetModelVersion(DOM_Element element, const CString& strVersion);
    DOM_Element AddModelStructureElement(DOM_Node parent, const CString& strName, const CString& strDesc);
    DOM_Element AddModelActivityElement(DOM_Node parent, const CString& strID, const CString& strLabel,
                                        const CString& strDesc);
    DOM_Element AddNodeElement(DOM_Node parent, const CString& strUID, const CString& strLabel, const CString& strDesc,
                               bool bUserModified);
    DOM_Element AddPseudoStateElement(DOM_Node parent, const CString& strUID, const CString& strLabel,
                                      const CString& strDesc);
    DOM_Element AddProcessStepElement(DOM_Node parent, const CString& strUID, const CString& strLabel,
                                      const CString& strDesc, bool bUserModified);
    DOM_Element AddCompositeElement(DOM_Node parent, const CString& strUID, const CString& strLabel,
                                    const CString& strDesc, const CString& strDiagramRef);
    DOM_Element AddLinkElement(DOM_Node parent, const CString& strUID, const CString& strLabel, const CString& strDesc,
                               const CString& strFromUID, const CString& strToUID);
    DOM_Element AddAttribute(DOM_Node parent, const CString& strName, int nType, const CString& strValue,
                             const CString& strDesc);

    // Properties and declarations.
    void AddStringAsProperty(DOM_Node parent, const CString& strValue, const CString& strPropName,
                             const CString& strSeparator);
    void AddStringAsPropertyEx(DOM_Node parent, const CString& strValue, const CString& strPropName,
                               const CString& strEntryName, const CString& strSeparator, bool bReplace);
    CString GetStringFromProperty(DOM_Node parent, const CString& strPropName, const CString& strSeparator,
                                  const CString& strDefault, const CString& strEntryName);
    DOM_Element AddDeclarations(DOM_Node parent, const CString& strSection1, const CString& strSection2);
    void UpdateDeclarations(DOM_Node parent, const CString& strSection1, const CString& strSection2);
    void GetDeclarations(DOM_Node parent, CString& strSection1, CString& strSection2);

    // Shared DTD texts.
    static CString GetBaseDTD();
    static CString GetServerDiagramDTD();
    static CString GetServerMessagesDTD();

#if SUITE_EARLIER_GENERATION
    // The Messages section below holder, its messages one text: AddMessages
    // appends the section, UpdateMessages sets the text (appending the section
    // when there is none), SetMessages sets it in an existing section only.
    DOM_Element AddMessages(DOM_Element holder, const CString& strMessages);
    DOM_Element UpdateMessages(DOM_Element holder, const CString& strMessages);
    DOM_Element SetMessages(DOM_Element holder, const CString& strMessages);
    void GetMessages(DOM_Element holder, CString& strMessages);
#else
    // The Messages section below holder (a map or template root).
    DOM_Element SetMessages(DOM_Element holder, const CUserMsgs& msgs);
    void GetMessages(DOM_Element holder, CUserMsgs& msgs);
#endif

protected:
    // A text node of the document (which must exist) with CR LF made LF.
    xercesc::DOMNode* NewText(const char* pszText);

    DOM_Document m_doc;
    bool m_bModified = false;
};
