#include <mapwrightclassicdebug/testbusobj.h>

#include <mapwrightclassicmodel/cobjmapbodef.h>

#include <srvlink/crzbusobjdef.h>
#include <srvlink/crzserver.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvversion.h>
#include <adapterkit/stringmessage.h>

#include <win/fileapi.h>

#include <idlorb/wire.h>

#include <IdlStubs.hh>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace mapwrightclassic {

namespace {

char* HeapCopy(const CString& text)
{
    auto* pCopy = new char[static_cast<size_t>(text.GetLength()) + 1];
    std::memcpy(pCopy, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
    return pCopy;
}

} // namespace

int BusObjTypeNumber(const CString& type)
{
    static const char* const kSimple[] = {"Boolean", "Integer", "Float", "Double", "String", "Date", "LongText"};
    for (int i = 0; i < 7; ++i)
        if (type == kSimple[i])
            return i + 1;
    return 0;
}

bool RegisterBusObjSpec(srvlink::CRZBusObjDef& def)
{
    BusObjSpecDirectory* pDirectory = getTheBusObjSpecDirectory();
    const CString name = def.name(srvlink::RZ_NAME_FORM);
    if (pDirectory == nullptr || name.IsEmpty())
        return false;
    // A spec of that name registered earlier stays in force.
    if (pDirectory->find(name.GetString()) != nullptr)
        return true;
    srvlink::CBODefAttrArray* pAttrs = def.GetAttrs(0);
    if (pAttrs == nullptr || pAttrs->GetSize() == 0)
        pAttrs = def.GetAttrs(1);
    const INT_PTR nAttrs = pAttrs ? pAttrs->GetSize() : 0;
    auto pSpec = std::make_unique<BusObjSpec>();
    pSpec->setName(HeapCopy(name));
    pSpec->setMyVer(new QvVersion(QvVersion::getLATEST(), QvVersion::getLATEST(), QvVersion::getLATEST()));
    auto* pList = new BOAttrType[nAttrs > 0 ? static_cast<size_t>(nAttrs) : 1];
    const CString version = def.version();
    for (INT_PTR i = 0; i < nAttrs; ++i) {
        srvlink::CBODefAttr* pAttr = pAttrs->GetAt(i);
        const CString attrName = pAttr->name(srvlink::RZ_NAME_FORM);
        pList[i].setAttrib(attrName.GetString(), BusObjTypeNumber(pAttr->m_strType), pAttr->m_strType.GetString(),
                           false, false, false, nullptr, 255,
                           pAttr->m_strDefault.IsEmpty() ? nullptr : pAttr->m_strDefault.GetString(),
                           version.IsEmpty() ? nullptr : version.GetString(),
                           pAttr->m_strCardinality.IsEmpty() ? nullptr : pAttr->m_strCardinality.GetString(), nullptr);
    }
    pSpec->setAttrList(pList);
    pSpec->setAttrCount(static_cast<int>(nAttrs));
    // The definition's verbs, so that a test object can carry one.
    if (srvlink::CBODefVerbArray* pVerbs = def.GetVerbs(0)) {
        for (INT_PTR i = 0; i < pVerbs->GetSize(); ++i) {
            const CString verb = pVerbs->GetAt(i)->name(srvlink::RZ_NAME_FORM);
            if (!verb.IsEmpty())
                pSpec->addVerbsList(new charStr(verb.GetString(), nullptr));
        }
    }
    pDirectory->insert(pSpec.release());
    return true;
}

bool IsBusinessObjectText(const CString& text, const CString& typeName)
{
    if (text.IsEmpty())
        return false;
    StringMessage message(text.GetString());
    message.initTokenizer();
    const char* pKind = message.nextToken();
    if (pKind == nullptr || std::strcmp(pKind, "BusinessObject") != 0)
        return false;
    if (message.nextToken() == nullptr) // the form's version
        return false;
    const char* pType = message.nextToken();
    return pType != nullptr && typeName == pType;
}

CString StringFormOf(const BusinessObject& object)
{
    std::unique_ptr<StringMessage> message(object.toStringMessage());
    const char* pText = message ? message->toString() : nullptr;
    return pText ? CString(pText) : CString();
}

CTestObjects::CTestObjects() = default;
CTestObjects::~CTestObjects() = default;

BusinessObject* CTestObjects::Get(CObjMapBODef& def, bool bCreate)
{
    auto it = m_objects.find(&def);
    if (it != m_objects.end())
        return it->second.get();
    if (!bCreate || !RegisterBusObjSpec(def))
        return nullptr;
    auto pObject = std::make_unique<BusinessObject>(def.GetName().GetString());
    BusObjSpec* pSpec = pObject->getTheSpec();
    if (pSpec == nullptr)
        return nullptr;
    if (!pSpec->verbsInOrder().empty())
        pObject->setVerb(pSpec->verbsInOrder().front()->getVerb());
    pObject->setDefaultAttrValues();
    return (m_objects[&def] = std::move(pObject)).get();
}

BusinessObject* CTestObjects::Replace(CObjMapBODef& def, const CString& stringForm)
{
    if (!IsBusinessObjectText(stringForm, def.GetName()))
        return nullptr;
    RegisterBusObjSpec(def);
    StringMessage message(stringForm.GetString());
    auto pObject = std::make_unique<BusinessObject>(message);
    if (pObject->getTheSpec() == nullptr)
        return nullptr;
    return (m_objects[&def] = std::move(pObject)).get();
}

void CTestObjects::Forget(const CObjMapBODef& def)
{
    m_objects.erase(&def);
}

void CTestObjects::Clear()
{
    m_objects.clear();
}

int SaveStringFormFile(const CString& path, const CString& stringForm)
{
    return AfxReplaceFile(path, std::string_view(stringForm.GetString(), static_cast<size_t>(stringForm.GetLength())));
}

int SaveTestObjectFile(srvlink::CRZServer& server, const BusinessObject& object, const CString& path)
{
    const CString form = StringFormOf(object);
    if (form.IsEmpty())
        return EINVAL;
    const CString text = server.IsaveBO(form);
    if (text.IsEmpty())
        return EIO;
    return SaveStringFormFile(path, text);
}

BusinessObject* LoadTestObjectFile(srvlink::CRZServer& server, CTestObjects& objects, CObjMapBODef& def,
                                   const CString& path, CString* pServerError)
{
    CString text;
    if (!ReadWholeFile(path, text))
        return nullptr;
    CString form;
    try {
        form = server.IloadBO(text);
    } catch (const IdlStubs::IQvServerError& e) {
        if (pServerError)
            *pServerError = idlorb::toUtf8(e.message.in()).c_str();
        return nullptr;
    } catch (const CORBA::Exception& e) {
        if (pServerError)
            *pServerError = e._name();
        return nullptr;
    }
    return objects.Replace(def, form);
}

bool ReadWholeFile(const CString& path, CString& text)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string all = bytes.str();
    text = CString(all.data(), static_cast<int>(all.size()));
    return !in.bad();
}

} // namespace mapwrightclassic
