/*
 * Turns a slot's definition into a test business object and carries that object to and from files.
 * A definition is first flattened into a SpecSource, from which a spec is built and put into the
 * shared spec directory; an object can be made only once its type's spec is found there.
 * CTestObjects keeps one object per definition and owns it. ReadSpecSource splits the gathering in
 * two, so that the server can be asked apart from the thread that owns the definition. Saved files
 * hold what the server makes of an object's string form, and loading goes back through the server
 * before the slot's object is replaced.
 */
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

#include <idlorb/orb.h>
#include <idlorb/wire.h>
#include <utils/textconv.h>

#include <IdlStubs.hh>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace mapwrightclassic {

namespace {

// The length plus one takes the terminator along, so an empty text gives an array of one byte. The
// array is the receiver's to own.
char* HeapCopy(const CString& text)
{
    auto* pCopy = new char[static_cast<size_t>(text.GetLength()) + 1];
    std::memcpy(pCopy, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
    return pCopy;
}

} // namespace

// The number is the name's place in the list counted from 1: "Boolean" gives 1 and "String", at
// index 4, gives 5. Any other name, such as a child object's type, gives 0, so callers pass the
// type's name along with the number. The loop's bound has to follow the list's length.
int BusObjTypeNumber(const CString& type)
{
    static const char* const kSimple[] = {"Boolean", "Integer", "Float", "Double", "String", "Date", "LongText"};
    for (int i = 0; i < 7; ++i)
        if (type == kSimple[i])
            return i + 1;
    return 0;
}

bool IsBusObjSpecRegistered(const CString& name)
{
    BusObjSpecDirectory* pDirectory = getTheBusObjSpecDirectory();
    return pDirectory != nullptr && !name.IsEmpty() && pDirectory->find(name.GetString()) != nullptr;
}

// True means that a spec of this name is in the directory, not that it matches source: with one
// already there, source's attributes and verbs are not looked at.
bool RegisterBusObjSpec(const SpecSource& source)
{
    BusObjSpecDirectory* pDirectory = getTheBusObjSpecDirectory();
    if (pDirectory == nullptr || source.name.IsEmpty())
        return false;
    // A spec of that name registered earlier stays in force.
    if (pDirectory->find(source.name.GetString()) != nullptr)
        return true;
    const size_t nAttrs = source.attrs.size();
    auto pSpec = std::make_unique<BusObjSpec>();
    pSpec->setName(HeapCopy(source.name));
    pSpec->setMyVer(new QvVersion(QvVersion::getLATEST(), QvVersion::getLATEST(), QvVersion::getLATEST()));
    // A definition without attributes still gets an array of one element, while the count set
    // below stays 0.
    auto* pList = new BOAttrType[nAttrs > 0 ? nAttrs : 1];
    for (size_t i = 0; i < nAttrs; ++i) {
        const SpecSource::Attr& attr = source.attrs[i];
        // Empty texts for the default, the version and the cardinality are passed as null, so that
        // "not given" is not taken for an empty value.
        pList[i].setAttrib(attr.name.GetString(), BusObjTypeNumber(attr.type), attr.type.GetString(), false, false,
                           false, nullptr, 255, attr.defaultValue.IsEmpty() ? nullptr : attr.defaultValue.GetString(),
                           source.version.IsEmpty() ? nullptr : source.version.GetString(),
                           attr.cardinality.IsEmpty() ? nullptr : attr.cardinality.GetString(), nullptr);
    }
    pSpec->setAttrList(pList);
    pSpec->setAttrCount(static_cast<int>(nAttrs));
    // The definition's verbs, so that a test object can carry one.
    for (const CString& verb : source.verbs)
        if (!verb.IsEmpty())
            pSpec->addVerbsList(new charStr(verb.GetString(), nullptr));
    // The spec is complete before it goes in, as lookups by name find it from here on; release
    // gives up this function's hold on it.
    pDirectory->insert(pSpec.release());
    return true;
}

namespace {

void TakeAttrs(srvlink::CBODefAttrArray* pAttrs, SpecSource& source)
{
    for (INT_PTR i = 0; pAttrs != nullptr && i < pAttrs->GetSize(); ++i) {
        srvlink::CBODefAttr* pAttr = pAttrs->GetAt(i);
        source.attrs.push_back(
            {pAttr->name(srvlink::RZ_NAME_FORM), pAttr->m_strType, pAttr->m_strDefault, pAttr->m_strCardinality});
    }
}

void TakeVerbs(srvlink::CBODefVerbArray* pVerbs, SpecSource& source)
{
    for (INT_PTR i = 0; pVerbs != nullptr && i < pVerbs->GetSize(); ++i)
        source.verbs.push_back(pVerbs->GetAt(i)->name(srvlink::RZ_NAME_FORM));
}

CString Native(const CORBA::WChar* pText)
{
    return pText != nullptr ? UCS2ToNative(idlorb::toU16(pText).c_str()) : CString();
}

// The most elements an enumeration of the server is read for.
constexpr int kMostVerbs = 10000;

} // namespace

// Everything that needs def happens in this call; the function returned holds only copies, the
// session's reference and pRead, so it can run on another thread. When nothing has to be asked,
// bEnded is set already and the function is empty: test it before calling, as calling an empty
// std::function throws.
std::function<void()> ReadSpecSource(srvlink::CRZBusObjDef& def, const std::shared_ptr<SpecRead>& pRead,
                                     unsigned long nTimeoutMs)
{
    SpecSource& source = pRead->source;
    source.name = def.name(srvlink::RZ_NAME_FORM);
    source.version = def.version();
    srvlink::CRZServer* pServer = def.GetServer();
    const bool bBound = (def.GetState() & (srvlink::RZ_STATE_LOADED | srvlink::RZ_STATE_BOUND)) != 0 &&
                        pServer != nullptr && !CORBA::is_nil(pServer->GetISession());
    const bool bAskAttrs = bBound && def.HasAttrs() == 0;
    const bool bAskVerbs = bBound && def.HasVerbs() == 0;
    if (!bAskAttrs) {
        // Read already, or the definition's own (a bound one is never read
        // again here: that would ask the server on this thread).
        srvlink::CBODefAttrArray* pAttrs = def.GetAttrs(0);
        // Only an unbound definition is tried a second time with 1.
        if (!bBound && (pAttrs == nullptr || pAttrs->GetSize() == 0))
            pAttrs = def.GetAttrs(1);
        TakeAttrs(pAttrs, source);
    }
    if (!bAskVerbs)
        TakeVerbs(def.GetVerbs(0), source);
    if (!bAskAttrs && !bAskVerbs) {
        pRead->bEnded = true;
        return {};
    }
    IdlStubs::IReposSession_var session =
        idlorb::withCallTimeout<IdlStubs::IReposSession>(pServer->GetISession(), nTimeoutMs);
    return [session, name = std::string(source.name.GetString()), bAskAttrs, bAskVerbs, nTimeoutMs, pRead] {
        SpecSource& read = pRead->source;
        try {
            // The time limit belongs to a reference, so each object the server hands back is
            // wrapped again before use. It bounds each call and not the whole read: three verbs
            // take several calls each, and each may last up to nTimeoutMs.
            IdlStubs::IReposBusObjSpec_var found = session->IgetBusObjSpec(name.c_str());
            IdlStubs::IReposBusObjSpec_var spec =
                idlorb::withCallTimeout<IdlStubs::IReposBusObjSpec>(found.in(), nTimeoutMs);
            if (!CORBA::is_nil(spec.in()) && bAskAttrs) {
                CORBA::String_var version = spec->Iversion();
                // The server's version replaces the definition's only when the attributes come
                // from the server too; a read of verbs alone keeps the definition's.
                read.version = version.in();
                IdlStubs::BusObjSpecAttrDefArray_var attrs = spec->IgetAllAttributesArray();
                for (CORBA::ULong i = 0; i < attrs->length(); ++i) {
                    const IdlStubs::BusObjSpecAttrDef& attr = attrs[i];
                    read.attrs.push_back(
                        {attr.name.in(), attr.attrType.in(), Native(attr.defaultValue.in()), attr.cardinality.in()});
                }
            }
            if (!CORBA::is_nil(spec.in()) && bAskVerbs) {
                IdlStubs::IReposVerbEnum_var all = spec->IgetAllSpecVerbs();
                IdlStubs::IReposVerbEnum_var verbs =
                    idlorb::withCallTimeout<IdlStubs::IReposVerbEnum>(all.in(), nTimeoutMs);
                // The count and the nil test come before IhasMoreElements, so no call is made past
                // the limit or through a nil enumeration. A nil verb is skipped but still counts.
                for (int i = 0; i < kMostVerbs && !CORBA::is_nil(verbs.in()) && verbs->IhasMoreElements(); ++i) {
                    IdlStubs::IReposBusObjSpecVerb_var next = verbs->InextElement();
                    IdlStubs::IReposBusObjSpecVerb_var verb =
                        idlorb::withCallTimeout<IdlStubs::IReposBusObjSpecVerb>(next.in(), nTimeoutMs);
                    if (CORBA::is_nil(verb.in()))
                        continue;
                    CORBA::String_var verbName = verb->Iname();
                    read.verbs.emplace_back(verbName.in());
                }
            }
        } catch (const IdlStubs::IQvServerError& e) {
            pRead->refusal = idlorb::toUtf8(e.message.in()).c_str();
        } catch (const CORBA::SystemException& e) {
            // A time-out or a lost connection sets bSilent and leaves refusal empty; any other
            // system exception is told by its name in refusal.
            pRead->bSilent = idlorb::isCallTimeout(e) || CORBA::TRANSIENT::_downcast(&e) != nullptr ||
                             CORBA::COMM_FAILURE::_downcast(&e) != nullptr;
            if (!pRead->bSilent)
                pRead->refusal = e._name();
        } catch (const CORBA::Exception& e) {
            pRead->refusal = e._name();
        }
        // Set last, on success and after the failures caught above alike. It says only that the
        // read is over: if the verbs fail after the attributes were read, source keeps those
        // attributes, so look at refusal and bSilent before registering it.
        pRead->bEnded = true;
    };
}

// Reads the definition on the calling thread. Unlike ReadSpecSource it tries GetAttrs(1) for a
// bound definition as well, which can mean waiting for the server; the check for a registered name
// comes first to spare that.
bool RegisterBusObjSpec(srvlink::CRZBusObjDef& def)
{
    const CString name = def.name(srvlink::RZ_NAME_FORM);
    if (name.IsEmpty())
        return false;
    if (IsBusObjSpecRegistered(name))
        return true;
    SpecSource source;
    source.name = name;
    source.version = def.version();
    srvlink::CBODefAttrArray* pAttrs = def.GetAttrs(0);
    if (pAttrs == nullptr || pAttrs->GetSize() == 0)
        pAttrs = def.GetAttrs(1);
    TakeAttrs(pAttrs, source);
    TakeVerbs(def.GetVerbs(0), source);
    return RegisterBusObjSpec(source);
}

// Looks at the first three tokens only: the kind, the version, which may have any value, and the
// type, which must equal typeName. The rest of the text is not checked.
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
    // The text is copied into the result while message still owns it.
    const char* pText = message ? message->toString() : nullptr;
    return pText ? CString(pText) : CString();
}

CTestObjects::CTestObjects() = default;
CTestObjects::~CTestObjects() = default;

// An object already held is returned whatever bCreate says. The key is the definition's address,
// so call Forget before a definition is destroyed.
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
    // A new object starts with the first of its spec's verbs; a spec without verbs leaves the verb
    // unset.
    if (!pSpec->verbsInOrder().empty())
        pObject->setVerb(pSpec->verbsInOrder().front()->getVerb());
    pObject->setDefaultAttrValues();
    return (m_objects[&def] = std::move(pObject)).get();
}

// On any failure the slot keeps the object it had. On success the old one is destroyed, so
// pointers got earlier from Get or Replace for this slot must not be used again.
BusinessObject* CTestObjects::Replace(CObjMapBODef& def, const CString& stringForm)
{
    if (!IsBusinessObjectText(stringForm, def.GetName()))
        return nullptr;
    // The result is not needed: an object whose spec is missing is turned down by the getTheSpec
    // test below.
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

// Gives EINVAL when the object has no string form and EIO when the server returns no text, both
// before path is touched; otherwise the result of writing the file.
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

// Null has three causes: the file could not be read, the server threw, or the text is not an
// object of def's type. Only the second fills pServerError, which may be null; the slot's object
// stays in all three.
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
    // Binary mode keeps the bytes as they are, line ends included. An empty file is no failure: it
    // gives an empty text and true.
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
