// The dependency data queries: the server describes as an XML text which
// objects use a business object or a native map and which objects these
// use in turn; the queries read that text through the server documents'
// safe reader and return the objects as lists of object records.
#include "crzserver_p.h"
#include "dependencies_p.h"
#include "srvlinkres.h"

#include <srvlink2/cdatamanager.h>
#include <srvlink2/crzserver.h>
#include <srvlink2/reporter.h>

#include <idlorb/serverxml.h>

#include <afx/msgbox.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/XMLString.hpp>

#include <IdlStubs.hh>

#include <cstdlib>
#include <strings.h>
#include <memory>
#include <string>
#include <vector>

using namespace xercesc;

namespace srvlink2 {

// --- The list records. ---

_S_LElem::_S_LElem(const _S_LElem& other) : m_pRecord(other.m_pRecord)
{
    m_aKids.Copy(other.m_aKids);
}

_S_LElem& _S_LElem::operator=(const _S_LElem& other)
{
    if (this != &other) {
        m_aKids.Copy(other.m_aKids);
        m_pRecord = other.m_pRecord;
    }
    return *this;
}

_S_CFRZObj* NewDependencyRecord(const char* pszName, int objType)
{
    auto* pRecord = new _S_CFRZObj;
    pRecord->SetObjectName(pszName ? pszName : "");
    pRecord->objType = objType;
    return pRecord;
}

void FreeDependencyRecords(DependencyRecordArray* pRecords)
{
    if (pRecords == nullptr)
        return;
    for (INT_PTR i = 0; i < pRecords->GetSize(); ++i)
        delete (*pRecords)[i];
    delete pRecords;
}

namespace {

void DeleteRecordsOf(DependencyElemArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        DeleteRecordsOf(list[i].m_aKids);
        delete list[i].m_pRecord;
        list[i].m_pRecord = nullptr;
    }
}

} // namespace

void FreeDependencyList(DependencyElemArray* pList)
{
    if (pList == nullptr)
        return;
    DeleteRecordsOf(*pList);
    delete pList;
}

// --- Reading the dependency data. ---

namespace {

constexpr const char* kBusinessObjectKind = "BusinessObject";
constexpr const char* kNativeMapKind = "NativeMap";
constexpr CORBA::Long kUsedBy = 0; // the objects that use the given one
constexpr CORBA::Long kUses = 1;   // the objects that the given one uses

struct Request {
    const char* pszContext;
    const char* pszKind;
    CORBA::Long direction;
};

// The number the server takes with each direction.
CORBA::Long DepthOf(CORBA::Long direction)
{
    return direction == kUses ? 100 : 10;
}

// Asks the server for the dependency data and parses it. Null when there is
// no session, after a reported server error, and when the text does not
// parse (the parser's message is shown).
idlorb::ServerXmlDocument FetchDependencyData(CRZServer* pServer, const Request& request, const char* pszName)
{
    if (pServer == nullptr || CORBA::is_nil(pServer->GetISession()))
        return nullptr;
    IdlStubs::IReposSession_ptr session = pServer->GetISession();
    const char* name = pszName ? pszName : "";
    CORBA::String_var text;
    if (!pServer->GuardedCall(request.pszContext, CallVariant::Pattern, [&] {
            // The generator lives for this query only.
            IdlStubs::IDependencyGeneration_var generation = session->IcreateDependencyGeneration();
            text = generation->IgetDependency(request.pszKind, name, request.direction, DepthOf(request.direction));
        }))
        return nullptr;
    if (text.in() == nullptr)
        return nullptr; // an information: nothing was answered
    std::string error;
    idlorb::ServerXmlDocument doc = idlorb::parseServerXml(text.in(), "Dependency Data", &error);
    if (!doc) {
        CString message;
        message.Format(SrvlinkLoadString(IDS_XML_INIT_FAILED), error.c_str());
        ReportMessage(message, MB_OK);
    }
    return doc;
}

bool NameIs(const DOMNode* node, const char* pszName)
{
    XMLCh wanted[32];
    XMLString::transcode(pszName, wanted, 31);
    return XMLString::compareIString(node->getNodeName(), wanted) == 0;
}

bool IsElementNamed(const DOMNode* node, const char* pszName)
{
    return node->getNodeType() == DOMNode::ELEMENT_NODE && NameIs(node, pszName);
}

// The attribute's value as UTF-8; false when the element lacks it.
bool AttributeOf(const DOMNode* node, const char* pszName, std::string& value)
{
    XMLCh attribute[16];
    XMLString::transcode(pszName, attribute, 15);
    const DOMAttr* pAttr = static_cast<const DOMElement*>(node)->getAttributeNode(attribute);
    if (pAttr == nullptr)
        return false;
    value = idlorb::xmlText(pAttr->getValue());
    return true;
}

// The kind of an object of the data: its type code in decimal.
int KindOf(const std::string& typeCode)
{
    return static_cast<int>(UpdateObject::getQvType(std::atoi(typeCode.c_str())));
}

// The records of the objects one level below the document element's
// children: the business object form of the data, nested objects not read.
DependencyRecordArray* RecordsOfTopObjects(CRZServer* pServer, const Request& request, const char* pszName)
{
    auto* pResult = new DependencyRecordArray;
    idlorb::ServerXmlDocument doc = FetchDependencyData(pServer, request, pszName);
    if (!doc)
        return pResult;
    for (const DOMNode* g = doc->getDocumentElement()->getFirstChild(); g != nullptr; g = g->getNextSibling())
        for (const DOMNode* o = g->getFirstChild(); o != nullptr; o = o->getNextSibling()) {
            std::string name;
            std::string type;
            if (IsElementNamed(o, "Object") && AttributeOf(o, "name", name) && AttributeOf(o, "type", type))
                pResult->Add(NewDependencyRecord(name.c_str(), KindOf(type)));
        }
    return pResult;
}

bool HoldsName(const DependencyElemArray& list, const char* pszName)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (strcasecmp(list[i].m_pRecord->objectName, pszName) == 0)
            return true;
    return false;
}

// Appends the objects below parent in pre-order, each name once (the first
// occurrence wins, names compared ignoring case); an object listed already
// or without a type is skipped with everything below it.
void GetChildren(const DOMNode* parent, DependencyElemArray& result)
{
    for (const DOMNode* o = parent->getFirstChild(); o != nullptr; o = o->getNextSibling()) {
        std::string name;
        std::string type;
        if (!IsElementNamed(o, "Object") || !AttributeOf(o, "name", name))
            continue;
        // Compared as the record holds it: a name cut to the record's field
        // matches its own earlier record.
        _S_CFRZObj cut;
        cut.SetObjectName(name.c_str());
        if (HoldsName(result, cut.objectName) || !AttributeOf(o, "type", type))
            continue;
        result.Add(_S_LElem(NewDependencyRecord(name.c_str(), KindOf(type))));
        GetChildren(o, result);
    }
}

} // namespace

namespace dependencies {

DependencyRecordArray* FindSuperDepsForBO(CRZServer* pServer, const char* pszName)
{
    return RecordsOfTopObjects(pServer, {"FindSuperDepsForBO", kBusinessObjectKind, kUsedBy}, pszName);
}

DependencyRecordArray* FindSubDepsForBO(CRZServer* pServer, const char* pszName)
{
    return RecordsOfTopObjects(pServer, {"FindSubDepsForBO", kBusinessObjectKind, kUses}, pszName);
}

DependencyElemArray* FindDependantKidsForBusObj(CRZServer* pServer, _E_QvObjType kind, const char* pszName)
{
    auto* pResult = new DependencyElemArray;
    idlorb::ServerXmlDocument doc =
        FetchDependencyData(pServer, {"FindDependantKidsForBusObj", kBusinessObjectKind, kUses}, pszName);
    if (!doc)
        return pResult;
    const DOMElement* pRoot = doc->getDocumentElement();
    if (pRoot->getFirstChild() == nullptr)
        return pResult;
    pResult->Add(_S_LElem(NewDependencyRecord(pszName, static_cast<int>(kind))));
    for (const DOMNode* node = pRoot->getFirstChild(); node != nullptr; node = node->getNextSibling())
        GetChildren(node, *pResult);
    return pResult;
}

DependencyElemArray* FindDependantKids(CRZServer* pServer, _E_QvObjType kind, const char* pszName, bool bSub)
{
    auto* pResult = new DependencyElemArray;
    idlorb::ServerXmlDocument doc =
        FetchDependencyData(pServer, {"FindDependantKids", kNativeMapKind, bSub ? kUses : kUsedBy}, pszName);
    if (!doc)
        return pResult;
    const DOMNode* pRoot = doc->getDocumentElement()->getFirstChild();
    while (pRoot != nullptr && !NameIs(pRoot, "root"))
        pRoot = pRoot->getNextSibling();
    if (pRoot == nullptr)
        return pResult;
    std::vector<CString> kidNames;
    for (const DOMNode* p = pRoot->getFirstChild(); p != nullptr; p = p->getNextSibling()) {
        std::string name;
        if (!IsElementNamed(p, "parent") || !AttributeOf(p, "name", name))
            continue;
        _S_LElem element(NewDependencyRecord(name.c_str(), static_cast<int>(kind)));
        // Every child node names a related map, text nodes among them.
        for (const DOMNode* c = p->getFirstChild(); c != nullptr; c = c->getNextSibling()) {
            const std::string kidName = idlorb::xmlText(c->getNodeName());
            element.m_aKids.Add(_S_LElem(NewDependencyRecord(kidName.c_str(), static_cast<int>(kind))));
            kidNames.emplace_back(element.m_aKids[element.m_aKids.GetUpperBound()].m_pRecord->objectName);
        }
        pResult->Add(element);
    }
    // A map that is another listed map's kid is no top-level map; names
    // are compared exactly. The removed element's records go with it.
    for (const CString& kidName : kidNames)
        for (INT_PTR i = pResult->GetUpperBound(); i >= 0; --i)
            if (kidName == (*pResult)[i].m_pRecord->objectName) {
                DependencyElemArray removed;
                removed.Add((*pResult)[i]);
                pResult->RemoveAt(i);
                DeleteRecordsOf(removed);
            }
    return pResult;
}

} // namespace dependencies

// --- The data manager's queries: on its server session. ---

DependencyRecordArray* CDataManager::FindSuperDepsForBO(_E_QvObjType, const char* pszName)
{
    return dependencies::FindSuperDepsForBO(m_pServer, pszName);
}

DependencyRecordArray* CDataManager::FindSubDepsForBO(_E_QvObjType, const char* pszName)
{
    return dependencies::FindSubDepsForBO(m_pServer, pszName);
}

DependencyElemArray* CDataManager::FindDependantKidsForBusObj(_E_QvObjType kind, const char* pszName)
{
    return dependencies::FindDependantKidsForBusObj(m_pServer, kind, pszName);
}

DependencyElemArray* CDataManager::FindDependantKids(_E_QvObjType kind, const char* pszName, bool bSub)
{
    return dependencies::FindDependantKids(m_pServer, kind, pszName, bSub);
}

} // namespace srvlink2
