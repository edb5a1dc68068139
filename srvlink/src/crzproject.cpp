// The project object: reading and storing the project document on the
// server, parsing it under the suite's parser policy, rebuilding it node by
// node, and the project's object list.
#include "crzserver_p.h"

#include <srvlink2/crzglobal.h>
#include <srvlink2/crzproject.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include "srvlinkres.h"

#include <idlorb/wire.h>
#include <utils/zterrorhandler.h>
#include <utils/ztxmlparser.h>

#include <afx/cfile.h>
#include <afx/msgbox.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/XMLException.hpp>

#include <IdlStubs.hh>

#include <cstdlib>
#include <string>
#include <string_view>

using namespace xercesc;

namespace srvlink2 {

// Moves a project document between the server, files, a DOM tree and the object's own fields.
// Refresh and Import both end in ParseData, which takes over the parsed tree and then reads
// description, date and owner from it. The way out runs in the other direction: ClearDOMTree
// leaves a root without children, AddToDom hangs nodes on it, CreateXML prints the tree into
// m_strText, and Save or Export passes that text on. A change to the tree therefore reaches
// neither of them before CreateXML has run. The object list is separate from the tree and owns its
// records.
IMPLEMENT_DYNAMIC(CRZProject, CRZObj)

namespace {

constexpr char kMemBufId[] = "MemBuf";
constexpr char kRefreshContext[] = "Project::Refresh";

// The parse's error handler: shows what the parser reports (as the suite's
// handler does) and remembers a fatal error, after which the document is
// not taken.
class CProjectErrorHandler : public ZTErrorHandler {
public:
    // The flag is set before the base handler runs, so the fatal error is remembered even if the
    // base call leaves by an exception.
    void fatalError(const SAXParseException& e) override
    {
        m_bFatal = true;
        ZTErrorHandler::fatalError(e);
    }
    void resetErrors() override
    {
        m_bFatal = false;
        ZTErrorHandler::resetErrors();
    }
    bool SawFatal() const { return m_bFatal; }

private:
    bool m_bFatal = false;
};

// The value of the node's first text child, trimmed at both ends; empty
// when it has none.
CString TrimmedTextOf(const DOMNode* pNode)
{
    // The search ends at the first text node, even a blank one. An element holding " 7 " gives
    // "7"; where a comment node splits the text into "a" and "b", only "a" is returned.
    for (const DOMNode* p = pNode->getFirstChild(); p != nullptr; p = p->getNextSibling()) {
        if (p->getNodeType() == DOMNode::TEXT_NODE) {
            CString strText = ZTDOMDocBase::DOMToCString(p->getNodeValue());
            strText.Trim();
            return strText;
        }
    }
    return CString();
}

bool ElementIs(const DOMNode* pNode, const char* pszName)
{
    // The type test comes first, so white space and comments between elements are passed over.
    // Names match without regard to case: "day" counts as "Day".
    return pNode->getNodeType() == DOMNode::ELEMENT_NODE &&
           ZTDOMDocBase::DOMToCString(pNode->getNodeName()).CompareNoCase(pszName) == 0;
}

const DOMElement* FirstElement(const DOMDocument& doc, const XMLCh* pszTag)
{
    // Unlike ElementIs, this search is case-sensitive. It covers the whole tree in document order,
    // so a Desc deep inside a Component would be found if none came before it.
    const DOMNodeList* pList = doc.getElementsByTagName(pszTag);
    if (pList == nullptr || pList->getLength() == 0)
        return nullptr;
    return static_cast<const DOMElement*>(pList->item(0));
}

void ShowParserFailure(const CString& strMessage)
{
    CString strText;
    // The resource text serves as the format string, so it has to keep one string placeholder for
    // the message.
    strText.Format(SrvlinkLoadString(IDS_XML_INIT_FAILED), strMessage.GetString());
    ReportMessage(strText, MB_OK);
}

} // namespace

// As usual for MFC lists, the 10 is the number of nodes allocated at a time, not a limit on the
// entries. The date starts as the current time and stays so until ParseData reads a valid one.
CRZProject::CRZProject(const char* pszName, CRZServer* pServer, int nState)
    : CRZObj(pszName, pServer, static_cast<unsigned long>(nState)),
      m_objList(10),
      m_date(COleDateTime::GetCurrentTime()),
      m_templates(10),
      m_collaborations(10),
      m_connectors(10),
      m_busObjs(10),
      m_maps(10),
      m_relationships(10),
      m_connectionPools(10)
{}

CRZProject::~CRZProject()
{
    // The list holds plain pointers; its own destructor would free the nodes but not the records.
    ClearList();
}

int CRZProject::isXML()
{
    return 1;
}

// An unbound project answers 1 without a server call when it is loaded and not forced, or when it
// is new; force makes no difference to a new one. A bound project is read on each call. The result
// comes from the loaded flag in the state word, not directly from the server call.
int CRZProject::Refresh(int force)
{
    if (!(m_dwState & RZ_STATE_BOUND)) {
        if ((m_dwState & RZ_STATE_LOADED) && force == 0)
            return 1;
        if (m_dwState & RZ_STATE_NEW)
            return 1;
    }
    if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
        return 0;
    IdlStubs::IReposSession_ptr pSession = m_pServer->GetISession();

    SetState(RZ_PROJECT_READING);
    std::string content;
    bool bHaveContent = false;
    const bool bOk = GuardedCall(kRefreshContext, CallVariant::Pattern, [&] {
        // The reference is kept in the member, so a later Save can store into this project without
        // asking for it again.
        m_pProject = pSession->IgetProject(idlorb::inStr(m_strName));
        // The WString_var frees the server's text when the lambda ends, so the text is converted
        // into content before that. bHaveContent is set last and is true only if all the steps
        // above it returned.
        CORBA::WString_var text = m_pProject->IgetContent();
        content = idlorb::toUtf8(text.in());
        bHaveContent = true;
    });
    // Only a document the server actually sent is parsed: after an
    // information answer the call counts as done, but nothing was read.
    if (bHaveContent) {
        if (ParseData(content.c_str()))
            SetState(RZ_STATE_LOADED);
    } else if (!bOk) {
        SetState(RZ_PROJECT_FAILED);
    }
    return (m_dwState & RZ_STATE_LOADED) ? 1 : 0;
}

// Returns 1 once the document is taken, even if single fields could not be read from it. The ways
// to return 0 all lie before SetDOMDocument, so a failed parse leaves the held tree, the root and
// the fields as they were.
int CRZProject::ParseData(const char* pszText)
{
    // A null pointer is treated as an empty text. The view copies nothing, so pszText has to stay
    // valid until the parse is over.
    const std::string_view text(pszText != nullptr ? pszText : "");
    ZTXmlParser::Settings settings;
    // Validation needs a grammar; without a DOCTYPE the parser would report the elements as
    // undeclared. The test is a plain search for the upper-case text.
    settings.bValidate = text.find("<!DOCTYPE") != std::string_view::npos;
    settings.bNamespaces = false;
    ZTXmlParser parser(settings);
    CProjectErrorHandler handler;
    parser.SetErrorHandler(&handler);
    // The last argument leaves the buffer with the caller: the source reads the bytes in place and
    // does not free them.
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), kMemBufId, false);

    // Starts as true and is cleared only when Parse returns, so an exception with an empty message
    // still counts as a failure.
    bool bThrown = true;
    CString strFailure;
    // Xerces gives these types no common base class that carries the message, so each has its own
    // clause. An exception of another type goes on to the caller.
    try {
        parser.Parse(source);
        bThrown = false;
    } catch (const SAXParseException& e) {
        strFailure = ZTDOMDocBase::DOMToCString(e.getMessage());
    } catch (const XMLException& e) {
        strFailure = ZTDOMDocBase::DOMToCString(e.getMessage());
    } catch (const OutOfMemoryException&) {
        strFailure = "out of memory";
    } catch (const DOMException& e) {
        strFailure = ZTDOMDocBase::DOMToCString(e.getMessage());
    }
    if (bThrown) {
        ShowParserFailure(strFailure);
        return 0;
    }
    // The handler has shown the error; the project keeps its document.
    if (handler.SawFatal())
        return 0;
    // The parser is a local object, so the document has to be taken from it to outlive this call.
    DOM_Document doc(parser.AdoptDocument());
    DOM_Element pRoot = doc ? doc->getDocumentElement() : nullptr;
    if (pRoot == nullptr)
        return 0;
    // m_pRoot points into the tree held by m_dom, so the two have to change together.
    m_dom.SetDOMDocument(&doc);
    m_pRoot = pRoot;

    try {
        if (const DOMElement* pDesc = FirstElement(*doc, u"Desc"))
            m_strDescription = TrimmedTextOf(pDesc);

        if (const DOMElement* pDate = FirstElement(*doc, u"Date")) {
            // The parts start from the held date, so a part the document lacks keeps its value:
            // with 14 May held and only a Day of 20 read, the result is 20 May.
            int nDay = m_date.GetDay();
            int nMonth = m_date.GetMonth();
            int nYear = m_date.GetYear();
            int nHour = m_date.GetHour();
            int nMinute = m_date.GetMinute();
            int nSecond = m_date.GetSecond();
            for (const DOMNode* p = pDate->getFirstChild(); p != nullptr; p = p->getNextSibling()) {
                if (ElementIs(p, "Day")) {
                    nDay = std::atoi(TrimmedTextOf(p));
                } else if (ElementIs(p, "Month")) {
                    nMonth = std::atoi(TrimmedTextOf(p));
                } else if (ElementIs(p, "Year")) {
                    nYear = std::atoi(TrimmedTextOf(p));
                } else if (ElementIs(p, "Time")) {
                    // The clock parts lie one level deeper than the day. The Millisec that
                    // AddToDom writes there is not read back. atoi gives 0 for an empty text, so
                    // an empty Hour means 0 while a missing one keeps the held hour.
                    for (const DOMNode* t = p->getFirstChild(); t != nullptr; t = t->getNextSibling()) {
                        if (ElementIs(t, "Hour"))
                            nHour = std::atoi(TrimmedTextOf(t));
                        else if (ElementIs(t, "Min"))
                            nMinute = std::atoi(TrimmedTextOf(t));
                        else if (ElementIs(t, "Sec"))
                            nSecond = std::atoi(TrimmedTextOf(t));
                    }
                }
            }
            // A date that is no date leaves the held one.
            COleDateTime date;
            // SetDateTime returns 0 on success. Trying the parts on a separate object keeps an
            // impossible set, such as 31 February, out of m_date.
            if (date.SetDateTime(nYear, nMonth, nDay, nHour, nMinute, nSecond) == 0)
                m_date = date;
        }

        if (const DOMElement* pOwner = FirstElement(*doc, u"Owner")) {
            for (const DOMNode* p = pOwner->getFirstChild(); p != nullptr; p = p->getNextSibling()) {
                if (ElementIs(p, "Name")) {
                    m_strOwner = TrimmedTextOf(p);
                    break;
                }
            }
        }
    } catch (...) {
        // The document is taken; what could not be read keeps its value.
    }
    return 1;
}

int CRZProject::Save()
{
    // An unmodified project is refused, not silently accepted: the state becomes RZ_PROJECT_FAILED
    // and the result is 0. CreateXML sets the modified mark that lets a save go ahead.
    if (!IsModified()) {
        SetState(RZ_PROJECT_FAILED);
        return 0;
    }
    if (m_pServer == nullptr || CORBA::is_nil(m_pServer->GetISession()))
        return 0;
    IdlStubs::IReposSession_ptr pSession = m_pServer->GetISession();
    // m_strText is taken as UTF-8, the reverse of the conversion in Refresh.
    const idlorb::InWide content = idlorb::InWide::fromUtf8(m_strText.str());

    int nResult = 0;
    ServerFailure failure;
    // An early return from the lambda also counts as a completed call, so nResult and not bDone
    // tells whether the project was stored.
    const bool bDone = GuardedCall(
        "", CallVariant::Display,
        [&] {
            if (IsNew()) {
                m_pProject = pSession->IcreateProject(idlorb::inStr(m_strName));
                // Created on the server: a retry after a failure below goes
                // on with this project instead of creating it again.
                MakeLocal();
                m_pProject->IsetContent(content);
                pSession->IsavePrj(m_pProject.in());
                nResult = 1;
                return;
            }
            if (CORBA::is_nil(m_pProject.in()))
                m_pProject = pSession->IcreateProject(idlorb::inStr(m_strName));
            // Without a reference there is nothing to send to; nResult stays 0 and the state below
            // becomes RZ_PROJECT_FAILED.
            if (CORBA::is_nil(m_pProject.in()))
                return;
            // The content goes to the server's project object before IsavePrj stores that object;
            // in the opposite order the save would miss the new text.
            m_pProject->IsetContent(content);
            pSession->IsavePrj(m_pProject.in());
            nResult = 1;
        },
        &failure);
    // This path returns before the SetState below, so the project is marked neither loaded nor
    // failed. A server error is still an answer from the server, so m_bDead is cleared for it and
    // left alone for other failures.
    if (!bDone) {
        if (failure.kind == ServerFailure::ServerError)
            m_bDead = 0;
        return 0;
    }
    SetState(nResult ? RZ_STATE_LOADED : RZ_PROJECT_FAILED);
    return nResult;
}

// Writes the text as CreateXML last left it, without a terminating zero. The file is closed for an
// empty text too, so the caller cannot go on using it.
int CRZProject::Export(CFile& file)
{
    const int nResult = m_strText.IsEmpty() ? 0 : 1;
    if (nResult)
        file.Write(m_strText.GetString(), static_cast<UINT>(m_strText.GetLength()));
    file.Close();
    return nResult;
}

int CRZProject::Import(CFile& file)
{
    std::string data;
    char buffer[16384];
    // The pieces are joined before parsing. A file of 40000 bytes arrives as 16384, 16384 and 7232
    // bytes, and a read of 0 ends the loop.
    for (UINT n = file.Read(buffer, sizeof buffer); n > 0; n = file.Read(buffer, sizeof buffer))
        data.append(buffer, n);
    return ParseData(data.c_str());
}

void CRZProject::CreateXML()
{
    CString strText;
    // If printing fails, the former text stays; the project is marked modified either way.
    if (m_dom.PrintDocumentToString(strText, true))
        m_strText = strText;
    MakeModified();
}

// An existing root is kept and only emptied, so m_pRoot stays the same element. Without one, a new
// document with a Project root is made.
void CRZProject::ClearDOMTree()
{
    MakeModified();
    if (m_pRoot != nullptr) {
        m_dom.RemoveAllChildren(m_pRoot);
        return;
    }
    // Xerces has to be initialised before its DOM registry is used, so this call comes first.
    ZTXmlPlatform::HoldForProcess();
    DOMImplementation* pImpl = DOMImplementationRegistry::getDOMImplementation(u"Core");
    DOM_Document doc(ZTXmlHoldDocument(pImpl->createDocument(nullptr, u"Project", nullptr)));
    m_dom.SetDOMDocument(&doc);
    m_pRoot = doc->getDocumentElement();
}

// Returns the element it filled, for use as the parent of nested nodes, or null when nothing was
// added. QVOBJ_PROJECT ignores name and parent and needs a root, so ClearDOMTree or ParseData has
// to run before it. Add the project before its nodes: the DTD wants Desc, Date and Owner ahead of
// the first Node.
DOM_Element CRZProject::AddToDom(_E_QvObjType eKind, CRZObj* /*pObject*/, const char* pszName, DOM_Element parent)
{
    MakeModified();
    const char* pszType = nullptr;
    CStringList* pNames = nullptr;
    switch (eKind) {
    case QVOBJ_PROJECT: {
        if (m_pRoot == nullptr)
            return nullptr;
        m_dom.SetAttribute(m_pRoot, "name", m_strName.GetString());
        m_dom.AddElement(m_pRoot, "Desc", m_strDescription.GetString());
        DOM_Element date = m_dom.AddElement(m_pRoot, "Date");
        m_dom.AddElement(date, "Day", m_date.GetDay());
        m_dom.AddElement(date, "Month", m_date.GetMonth());
        m_dom.AddElement(date, "Year", m_date.GetYear());
        DOM_Element time = m_dom.AddElement(date, "Time");
        m_dom.AddElement(time, "Hour", m_date.GetHour());
        m_dom.AddElement(time, "Min", m_date.GetMinute());
        m_dom.AddElement(time, "Sec", m_date.GetSecond());
        // The DTD requires this element, so a fixed 0 is written.
        m_dom.AddElement(time, "Millisec", 0);
        DOM_Element owner = m_dom.AddElement(m_pRoot, "Owner");
        m_dom.AddElement(owner, "Name", m_strOwner.GetString());
        return m_pRoot;
    }
    // Both pointers stay null for a folder: it gets the kind "folder", no type attribute and no
    // entry in a name list.
    case QVOBJ_FOLDER: break;
    case QVOBJ_BUSINESS_OBJECT:
        pszType = CRZGlobal::REPOS_BUSINESS_OBJ;
        pNames = &m_busObjs;
        break;
    case QVOBJ_COLLAB_TEMPLATE:
        pszType = CRZGlobal::REPOS_COLLAB_TEMPLATE;
        pNames = &m_templates;
        break;
    case QVOBJ_COLLABORATION:
        pszType = CRZGlobal::REPOS_COLLAB_OBJ;
        pNames = &m_collaborations;
        break;
    case QVOBJ_CONNECTOR:
        pszType = CRZGlobal::REPOS_CONNECTOR;
        pNames = &m_connectors;
        break;
    case QVOBJ_MAP:
        pszType = CRZGlobal::REPOS_MAP;
        pNames = &m_maps;
        break;
    case QVOBJ_RELATIONSHIP:
        pszType = CRZGlobal::REPOS_RELATIONSHIP;
        pNames = &m_relationships;
        break;
    case QVOBJ_CONNECTION_POOL:
        pszType = CRZGlobal::REPOS_CONNECTION_POOL;
        pNames = &m_connectionPools;
        break;
    default: return nullptr;
    }

    const char* pszNodeName = pszName != nullptr ? pszName : "";
    DOM_Element node = m_dom.AddElement(parent, "Node");
    if (node == nullptr)
        return nullptr;
    m_dom.SetAttribute(node, "name", pszNodeName);
    m_dom.SetAttribute(node, "image", 0);
    m_dom.SetAttribute(node, "state", 0);
    // Component is added at once, so it precedes nested nodes added later, as the DTD demands.
    DOM_Element component = m_dom.AddElement(node, "Component");
    m_dom.SetAttribute(component, "kind", pszType != nullptr ? "ztentity" : "folder");
    if (pszType != nullptr)
        m_dom.SetAttribute(component, "type", pszType);
    m_dom.SetAttribute(component, "name", pszNodeName);
    // An object placed in two folders gets two nodes, but its name is listed once.
    if (pNames != nullptr && pNames->Find(pszNodeName) == nullptr)
        pNames->AddTail(pszNodeName);
    return node;
}

_S_CFRZObj* CRZProject::IsInList(const char* pszName, _E_QvObjType eKind)
{
    // Names are compared as the record keeps them (cut to its field).
    _S_CFRZObj wanted;
    wanted.SetObjectName(pszName != nullptr ? pszName : "");
    const CString strWanted(wanted.objectName);
    for (POSITION pos = m_objList.GetHeadPosition(); pos != nullptr;) {
        _S_CFRZObj* pRecord = m_objList.GetNext(pos);
        // The kind is part of the key: a map and a connector of the same name are two entries. The
        // record returned still belongs to the list.
        if (pRecord->objType == eKind && strWanted.CompareNoCase(pRecord->objectName) == 0)
            return pRecord;
    }
    return nullptr;
}

// The list takes ownership only when this returns true. For null or a duplicate the record stays
// with the caller.
bool CRZProject::AddToList(_S_CFRZObj* pRecord)
{
    if (pRecord == nullptr || IsInList(pRecord->objectName, static_cast<_E_QvObjType>(pRecord->objType)) != nullptr)
        return false;
    m_objList.AddTail(pRecord);
    return true;
}

// Makes its own record, owned by the list. A duplicate is ignored, and the caller is not told.
void CRZProject::AddToList(const char* pszName, _E_QvObjType eKind)
{
    if (IsInList(pszName, eKind) != nullptr)
        return;
    auto* pRecord = new _S_CFRZObj;
    pRecord->SetObjectName(pszName != nullptr ? pszName : "");
    pRecord->objType = eKind;
    m_objList.AddTail(pRecord);
}

void CRZProject::RemoveFromList(const char* pszName, _E_QvObjType eKind)
{
    _S_CFRZObj* pRecord = IsInList(pszName, eKind);
    if (pRecord == nullptr)
        return;
    // The record leaves the list before it is deleted, so the list holds no pointer to freed
    // memory.
    m_objList.RemoveAt(m_objList.Find(pRecord));
    delete pRecord;
}

void CRZProject::ClearList()
{
    while (!m_objList.IsEmpty())
        delete m_objList.RemoveHead();
}

} // namespace srvlink2
