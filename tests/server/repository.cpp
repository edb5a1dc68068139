// The simulated server's repository. Every repository object is a record of
// values (its IDL attributes and the values its set operations store) and
// ordered lists of child objects (properties, attributes, verbs, ports,
// scenarios, model elements), kept under one lock. Operations are answered
// by name, so that one set of rules serves every interface that shares
// them: a property owner's property operations, an enumeration's two
// operations, the attribute accessors of any interface. A name the owner
// does not have raises IQvServerError, as the server does.

#include "repository.h"
#include "simrequest.h"

#include <IdlStubs.hh>
#include <SimControl.hh>
#include <idlorb/orb.h>
#include <initializer_list>
#include <idlorb/wire.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace simrepo {
namespace {

constexpr const char* kProperty = "IDL:IdlStubs/IReposProperty:1.0";
constexpr const char* kAttribute = "IDL:IdlStubs/IReposAttribute:1.0";
constexpr const char* kBusObj = "IDL:IdlStubs/IReposBusObjSpec:1.0";
constexpr const char* kBusObjAttr = "IDL:IdlStubs/IReposBusObjSpecAttr:1.0";
constexpr const char* kVerb = "IDL:IdlStubs/IReposBusObjSpecVerb:1.0";
constexpr const char* kPort = "IDL:IdlStubs/IReposBusObjReference:1.0";
constexpr const char* kScenario = "IDL:IdlStubs/IReposScenario:1.0";
constexpr const char* kModel = "IDL:IdlStubs/IModelScenario:1.0";
constexpr const char* kNode = "IDL:IdlStubs/IModelNode:1.0";
constexpr const char* kLink = "IDL:IdlStubs/IModelLink:1.0";
constexpr const char* kMapping = "IDL:IdlStubs/IReposConnMapping:1.0";
constexpr const char* kNativeMap = "IDL:IdlStubs/IReposNativeMapDefinition:1.0";
constexpr const char* kDlmInfo = "IDL:IdlStubs/IReposNativeMapDLMInfo:1.0";
constexpr const char* kModelMagic = "SIMREPO-MODEL-1";

struct Obj {
    std::string repoId;
    std::map<std::string, CORBA::Any> values;
    std::map<std::string, std::vector<std::string>> lists; // child object names (or plain names)
    std::vector<CORBA::Any> items;                         // an enumeration's elements
    bool itemsAreObjects = false;
    size_t cursor = 0;
    std::map<CORBA::Long, IdlStubs::IByteArray> clientData;
};

// A name or argument the server does not accept: answered IQvServerError.
using simargs::ServerError;

std::recursive_mutex g_mutex;
std::map<std::string, Obj> g_objs;
unsigned long g_next = 0;
// Model scenarios are served by a static servant of their own (below).
PortableServer::POA_var g_modelPoa;

std::string newObject(const std::string& repoId)
{
    std::string name = kPrefix + std::to_string(++g_next);
    g_objs[name].repoId = repoId;
    return name;
}

CORBA::Object_ptr reference(PortableServer::POA_ptr poa, const std::string& name)
{
    const std::string& repoId = g_objs.at(name).repoId;
    PortableServer::ObjectId_var id = PortableServer::string_to_ObjectId((repoId + "\n" + name).c_str());
    PortableServer::POA_ptr owner = repoId == kModel && !CORBA::is_nil(g_modelPoa.in()) ? g_modelPoa.in() : poa;
    return owner->create_reference_with_id(id.in(), repoId.c_str());
}

// Resolved per use: a local lookup, and nothing outlives the ORB.
DynamicAny::DynAnyFactory_var factory()
{
    CORBA::Object_var obj = idlorb::orb()->resolve_initial_references("DynAnyFactory");
    return DynamicAny::DynAnyFactory::_narrow(obj.in());
}

// The default value of a type (0, FALSE, "", nil, empty).
CORBA::Any defaultOf(CORBA::TypeCode_ptr tc)
{
    DynamicAny::DynAnyFactory_var f = factory();
    DynamicAny::DynAny_var d = f->create_dyn_any_from_type_code(tc);
    CORBA::Any_var a = d->to_any();
    d->destroy();
    return a.in();
}

CORBA::Any objectAny(CORBA::TypeCode_ptr tc, CORBA::Object_ptr obj)
{
    DynamicAny::DynAnyFactory_var f = factory();
    DynamicAny::DynAny_var d = f->create_dyn_any_from_type_code(tc);
    d->insert_reference(obj);
    CORBA::Any_var a = d->to_any();
    d->destroy();
    return a.in();
}

using simargs::arg;
using simargs::longArg;
using simargs::strArg;

// The repository object an object argument names; a nil reference or one
// that is not the repository's is refused.
std::string objArg(PortableServer::POA_ptr poa, CORBA::NVList_ptr args, CORBA::ULong i)
{
    CORBA::Object_ptr raw = CORBA::Object::_nil();
    if (!(arg(args, i) >>= CORBA::Any::to_object(raw)))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    CORBA::Object_var obj = raw;
    if (CORBA::is_nil(obj.in()))
        throw ServerError{"a nil reference is not a repository object", 1};
    try {
        PortableServer::ObjectId_var oid = poa->reference_to_id(obj.in());
        CORBA::String_var text = PortableServer::ObjectId_to_string(oid.in());
        std::string s(text.in());
        auto nl = s.find('\n');
        std::string name = nl == std::string::npos ? std::string() : s.substr(nl + 1);
        if (g_objs.count(name))
            return name;
    } catch (const CORBA::Exception&) {}
    throw ServerError{"the reference is not an object of this repository", 2};
}

std::string stringValue(const Obj& o, const char* key)
{
    auto v = o.values.find(key);
    const char* s = nullptr;
    if (v != o.values.end() && (v->second >>= s) && s)
        return s;
    return {};
}

CORBA::Long longValue(const Obj& o, const char* key)
{
    auto v = o.values.find(key);
    CORBA::Long l = 0;
    if (v != o.values.end())
        v->second >>= l;
    return l;
}

// The name by which an owner finds a child.
std::string keyOf(const std::string& child)
{
    const Obj& c = g_objs.at(child);
    return stringValue(c, c.repoId == kPort ? "IbusObjName" : "Iname");
}

std::vector<std::string>::iterator findChild(Obj& owner, const char* list, const std::string& key)
{
    auto& l = owner.lists[list];
    return std::find_if(l.begin(), l.end(), [&](const std::string& c) { return keyOf(c) == key; });
}

std::string childOf(Obj& owner, const char* list, const std::string& key, const char* what)
{
    auto it = findChild(owner, list, key);
    if (it == owner.lists[list].end())
        throw ServerError{std::string("no ") + what + " \"" + key + "\"", 3};
    return *it;
}

void attach(Obj& owner, const char* list, const std::string& child, const char* what)
{
    std::string key = keyOf(child);
    auto& l = owner.lists[list];
    if (std::find(l.begin(), l.end(), child) != l.end())
        return; // already attached
    if (findChild(owner, list, key) != l.end())
        throw ServerError{std::string(what) + " \"" + key + "\" exists already", 4};
    l.push_back(child);
}

void detach(Obj& owner, const char* list, const std::string& key, const char* what)
{
    auto it = findChild(owner, list, key);
    if (it == owner.lists[list].end())
        throw ServerError{std::string("no ") + what + " \"" + key + "\"", 3};
    owner.lists[list].erase(it);
}

std::string newChild(const char* repoId, const char* keyName, const std::string& key)
{
    std::string name = newObject(repoId);
    CORBA::Any a;
    a <<= key.c_str();
    g_objs[name].values[keyName] = a;
    return name;
}

CORBA::Any makeEnum(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr resultType, std::vector<CORBA::Any> items,
                    bool objects)
{
    CORBA::String_var enumId = resultType->id();
    std::string name = newObject(enumId.in());
    g_objs[name].items = std::move(items);
    g_objs[name].itemsAreObjects = objects;
    CORBA::Object_var ref = reference(poa, name);
    return objectAny(resultType, ref.in());
}

CORBA::Any enumOfChildren(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr resultType,
                          const std::vector<std::string>& children)
{
    std::vector<CORBA::Any> items;
    for (const std::string& c : children) {
        CORBA::Any a;
        a <<= c.c_str();
        items.push_back(a);
    }
    return makeEnum(poa, resultType, std::move(items), true);
}

CORBA::Any refAny(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr resultType, const std::string& name)
{
    CORBA::Object_var ref = reference(poa, name);
    return objectAny(resultType, ref.in());
}

CORBA::Any boolAny(bool b)
{
    CORBA::Any a;
    a <<= CORBA::Any::from_boolean(b);
    return a;
}

// --- A model's byte-array form: the object tree as a CDR-encoded Any. ---

void append(SimControl::AnySeq& seq, const CORBA::Any& a)
{
    CORBA::ULong n = seq.length();
    seq.length(n + 1);
    seq[n] = a;
}

template <class T> void appendValue(SimControl::AnySeq& seq, const T& v)
{
    CORBA::Any a;
    a <<= v;
    append(seq, a);
}

CORBA::Any encodeObj(const std::string& name, int depth)
{
    if (depth > 8)
        throw ServerError{"the model is nested too deeply", 5};
    const Obj& o = g_objs.at(name);
    SimControl::AnySeq seq, values, lists, data;
    appendValue(seq, o.repoId.c_str());
    for (const auto& [k, v] : o.values) {
        appendValue(values, k.c_str());
        append(values, v);
    }
    for (const auto& [k, children] : o.lists) {
        SimControl::AnySeq list;
        for (const std::string& c : children) {
            if (g_objs.count(c))
                append(list, encodeObj(c, depth + 1));
            else
                appendValue(list, c.c_str());
        }
        appendValue(lists, k.c_str());
        appendValue(lists, list);
    }
    for (const auto& [diagram, bytes] : o.clientData) {
        appendValue(data, diagram);
        appendValue(data, bytes);
    }
    appendValue(seq, values);
    appendValue(seq, lists);
    appendValue(seq, data);
    CORBA::Any a;
    a <<= seq;
    return a;
}

const SimControl::AnySeq& seqOf(const CORBA::Any& a)
{
    const SimControl::AnySeq* seq = nullptr;
    if (!(a >>= seq) || !seq)
        throw ServerError{"the bytes are not a model of this server", 6};
    return *seq;
}

// Fills o from an encoding; new child objects are made for its children.
void decodeInto(Obj& o, const CORBA::Any& encoded, int depth)
{
    if (depth > 8)
        throw ServerError{"the model is nested too deeply", 5};
    const SimControl::AnySeq& seq = seqOf(encoded);
    if (seq.length() != 4)
        throw ServerError{"the bytes are not a model of this server", 6};
    const SimControl::AnySeq& values = seqOf(seq[1]);
    const SimControl::AnySeq& lists = seqOf(seq[2]);
    const SimControl::AnySeq& data = seqOf(seq[3]);
    o.values.clear();
    o.lists.clear();
    o.clientData.clear();
    for (CORBA::ULong i = 0; i + 1 < values.length(); i += 2) {
        const char* k = nullptr;
        if (!(values[i] >>= k) || !k)
            throw ServerError{"the bytes are not a model of this server", 6};
        o.values[k] = values[i + 1];
    }
    for (CORBA::ULong i = 0; i + 1 < lists.length(); i += 2) {
        const char* k = nullptr;
        if (!(lists[i] >>= k) || !k)
            throw ServerError{"the bytes are not a model of this server", 6};
        std::string key(k);
        const SimControl::AnySeq& list = seqOf(lists[i + 1]);
        for (CORBA::ULong j = 0; j < list.length(); ++j) {
            const char* plain = nullptr;
            if (list[j] >>= plain) {
                o.lists[key].push_back(idlorb::toStr(plain));
                continue;
            }
            const SimControl::AnySeq& child = seqOf(list[j]);
            const char* repoId = nullptr;
            if (child.length() != 4 || !(child[0] >>= repoId) || !repoId)
                throw ServerError{"the bytes are not a model of this server", 6};
            std::string name = newObject(repoId);
            decodeInto(g_objs[name], list[j], depth + 1);
            o.lists[key].push_back(name);
        }
    }
    for (CORBA::ULong i = 0; i + 1 < data.length(); i += 2) {
        CORBA::Long diagram = 0;
        const IdlStubs::IByteArray* bytes = nullptr;
        if (!(data[i] >>= diagram) || !(data[i + 1] >>= bytes) || !bytes)
            throw ServerError{"the bytes are not a model of this server", 6};
        o.clientData[diagram] = *bytes;
    }
}

IdlStubs::IByteArray* serialize(const std::string& name)
{
    SimControl::AnySeq outer;
    appendValue(outer, kModelMagic);
    append(outer, encodeObj(name, 0));
    CORBA::Any a;
    a <<= outer;
    cdrMemoryStream stream;
    a >>= stream;
    auto* bytes = new IdlStubs::IByteArray(stream.bufSize());
    bytes->length(stream.bufSize());
    if (stream.bufSize() > 0)
        std::memcpy(bytes->get_buffer(), stream.bufPtr(), stream.bufSize());
    return bytes;
}

void deserialize(Obj& o, const IdlStubs::IByteArray& bytes)
{
    // An aligned copy: the CDR reader expects 8-byte alignment.
    std::unique_ptr<CORBA::Octet[]> buffer(new CORBA::Octet[bytes.length() + 8]);
    if (bytes.length() > 0)
        std::memcpy(buffer.get(), bytes.get_buffer(), bytes.length());
    CORBA::Any a;
    try {
        cdrMemoryStream stream(buffer.get(), bytes.length());
        a <<= stream;
    } catch (const CORBA::SystemException&) {
        throw ServerError{"the bytes are not a model of this server", 6};
    }
    const SimControl::AnySeq& outer = seqOf(a);
    const char* magic = nullptr;
    if (outer.length() != 2 || !(outer[0] >>= magic) || !magic || std::string(magic) != kModelMagic)
        throw ServerError{"the bytes are not a model of this server", 6};
    std::string repoId = o.repoId;
    decodeInto(o, outer[1], 0);
    o.repoId = repoId;
}

// --- Answers by operation name. ---

bool isElement(const std::string& repoId)
{
    return repoId == kNode || repoId == kLink;
}

std::vector<std::string> busObjAttributesInOrder(Obj& bo)
{
    std::vector<std::string> attrs = bo.lists["attributes"];
    std::stable_sort(attrs.begin(), attrs.end(), [](const std::string& a, const std::string& b) {
        return longValue(g_objs.at(a), "IordinalPosition") < longValue(g_objs.at(b), "IordinalPosition");
    });
    return attrs;
}

template <class T> T valueOr(const Obj& o, const char* key, T fallback)
{
    auto v = o.values.find(key);
    T out = fallback;
    if (v != o.values.end())
        v->second >>= out;
    return out;
}

bool boolValue(const Obj& o, const char* key)
{
    CORBA::Boolean b = 0;
    auto v = o.values.find(key);
    if (v != o.values.end())
        v->second >>= CORBA::Any::to_boolean(b);
    return b;
}

CORBA::WChar* wideValue(const Obj& o, const char* key)
{
    auto v = o.values.find(key);
    const CORBA::WChar* w = nullptr;
    if (v != o.values.end() && (v->second >>= w) && w)
        return CORBA::wstring_dup(w);
    return CORBA::wstring_dup(L"");
}

std::optional<CORBA::Any> dispatch(PortableServer::POA_ptr poa, const std::string& self, const std::string& op,
                                   CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType)
{
    Obj& o = g_objs.at(self);
    const std::string& id = o.repoId;
    CORBA::ULong argc = args->count();
    CORBA::Any none;

    // Attribute accessors of every interface: read back as set.
    if (op.rfind("_get_", 0) == 0) {
        std::string name = op.substr(5);
        if (id == kProperty && name == "InumAttributes") {
            CORBA::Any a;
            a <<= static_cast<CORBA::Long>(o.lists["attributes"].size());
            return a;
        }
        auto v = o.values.find(name);
        return v != o.values.end() ? v->second : defaultOf(resultType);
    }
    if (op.rfind("_set_", 0) == 0) {
        o.values[op.substr(5)] = arg(args, 0);
        return none;
    }

    // Enumerations.
    if (op == "IhasMoreElements")
        return boolAny(o.cursor < o.items.size());
    if (op == "InextElement") {
        if (o.cursor >= o.items.size())
            throw ServerError{"the enumeration has no more elements", 7};
        const CORBA::Any& item = o.items[o.cursor++];
        if (!o.itemsAreObjects)
            return item;
        const char* name = nullptr;
        item >>= name;
        return refAny(poa, resultType, idlorb::toStr(name));
    }

    // Properties of every owner.
    if (op == "IcreateEmptyProperty")
        return refAny(poa, resultType, newChild(kProperty, "Iname", strArg(args, 0)));
    if (op == "IaddProperty") {
        std::string p = objArg(poa, args, 0);
        if (g_objs.at(p).repoId != kProperty)
            throw ServerError{"not a property", 8};
        attach(o, "properties", p, "property");
        return none;
    }
    if (op == "IgetProperty")
        return refAny(poa, resultType, childOf(o, "properties", strArg(args, 0), "property"));
    if (op == "IdeleteProperty") {
        detach(o, "properties", strArg(args, 0), "property");
        return none;
    }
    if (op == "IgetAllProperties")
        return enumOfChildren(poa, resultType, o.lists["properties"]);

    // A property's attributes.
    if (id == kProperty) {
        if (op == "IaddAttribute" || op == "IaddAttrWithDescription") {
            std::string name = strArg(args, 0);
            if (findChild(o, "attributes", name) != o.lists["attributes"].end())
                throw ServerError{"attribute \"" + name + "\" exists already", 4};
            std::string a = newChild(kAttribute, "Iname", name);
            Obj& attr = g_objs.at(a);
            attr.values["IattrType"] = arg(args, 1);
            attr.values["Ivalue"] = arg(args, 2);
            if (argc > 3) {
                attr.values["Idescription"] = arg(args, 3);
            } else {
                CORBA::Any empty;
                empty <<= static_cast<const CORBA::WChar*>(L"");
                attr.values["Idescription"] = empty;
            }
            o.lists["attributes"].push_back(a);
            return none;
        }
        if (op == "IdeleteAttribute") {
            detach(o, "attributes", strArg(args, 0), "attribute");
            return none;
        }
        if (op == "IfindAttribute")
            return refAny(poa, resultType, childOf(o, "attributes", strArg(args, 0), "attribute"));
        if (op == "IgetAllAttributes")
            return enumOfChildren(poa, resultType, o.lists["attributes"]);
    }

    // Verbs of definitions and ports.
    if (id == kBusObj || id == kPort) {
        if (op == "IcreateEmptyVerb")
            return refAny(poa, resultType, newChild(kVerb, "Iname", strArg(args, 0)));
        if (op == "IcreateVerb") {
            attach(o, "verbs", newChild(kVerb, "Iname", strArg(args, 0)), "verb");
            return none;
        }
        if (op == "IaddVerb") {
            std::string v = objArg(poa, args, 0);
            if (g_objs.at(v).repoId != kVerb)
                throw ServerError{"not a verb", 8};
            attach(o, "verbs", v, "verb");
            return none;
        }
        if (op == "IdeleteVerb") {
            detach(o, "verbs", strArg(args, 0), "verb");
            return none;
        }
        if (op == "IgetVerb")
            return refAny(poa, resultType, childOf(o, "verbs", strArg(args, 0), "verb"));
        if (op == "IgetAllSpecVerbs" || op == "IgetAllVerbs")
            return enumOfChildren(poa, resultType, o.lists["verbs"]);
    }

    // A definition's attributes, in the order of their positions.
    if (id == kBusObj) {
        if (op == "IcreateEmptyAttribute") {
            std::string a = newChild(kBusObjAttr, "Iname", strArg(args, 0));
            g_objs.at(a).values["IordinalPosition"] = arg(args, 1);
            return refAny(poa, resultType, a);
        }
        if (op == "IaddAttribute") {
            std::string a = objArg(poa, args, 0);
            if (g_objs.at(a).repoId != kBusObjAttr)
                throw ServerError{"not a business object attribute", 8};
            attach(o, "attributes", a, "attribute");
            return none;
        }
        if (op == "IdeleteAttribute") {
            detach(o, "attributes", strArg(args, 0), "attribute");
            return none;
        }
        if (op == "IgetAttribute")
            return refAny(poa, resultType, childOf(o, "attributes", strArg(args, 0), "attribute"));
        if (op == "IupdateOrdinalPosition") {
            g_objs.at(childOf(o, "attributes", strArg(args, 0), "attribute")).values["IordinalPosition"] = arg(args, 1);
            return none;
        }
        if (op == "IgetAllAttributes")
            return enumOfChildren(poa, resultType, busObjAttributesInOrder(o));
        if (op == "IgetAllAttributesArray") {
            IdlStubs::BusObjSpecAttrDefArray defs;
            for (const std::string& name : busObjAttributesInOrder(o)) {
                const Obj& a = g_objs.at(name);
                CORBA::ULong n = defs.length();
                defs.length(n + 1);
                IdlStubs::BusObjSpecAttrDef& d = defs[n];
                d.name = stringValue(a, "Iname").c_str();
                d.ordinalPosition = longValue(a, "IordinalPosition");
                d.attrType = stringValue(a, "IattrType").c_str();
                d.busObjRefVersion = stringValue(a, "IbusObjRefVersion").c_str();
                d.cardinality = stringValue(a, "Icardinality").c_str();
                d.relationshipType = stringValue(a, "IrelationshipType").c_str();
                d.maxLength = longValue(a, "ImaxLength");
                d.isKey = boolValue(a, "IisKey");
                d.isForeignKey = boolValue(a, "IisForeignKey");
                d.isRequired = boolValue(a, "IisRequired");
                d.appSpecificInfo = wideValue(a, "IappSpecificInfo");
                d.defaultValue = wideValue(a, "IdefaultValue");
                d.isRequiredServerBound = boolValue(a, "IisRequiredServerBound");
                d.isSimpleType = true;
                d.comments = wideValue(a, "Icomments");
            }
            CORBA::Any a;
            a <<= defs;
            return a;
        }
    }
    if (id == kBusObjAttr && op == "IisSimpleType") {
        // Simple unless the type names a business object definition of the repository.
        std::string type = stringValue(o, "IattrType");
        bool simple = true;
        for (const auto& [n, other] : g_objs)
            if (other.repoId == kBusObj && !type.empty() && stringValue(other, "Iname") == type)
                simple = false;
        return boolAny(simple);
    }

    // A port's maps.
    if (id == kPort) {
        auto maps = [&]() -> IdlStubs::MapsAssociatedArray {
            const IdlStubs::MapsAssociatedArray* held = nullptr;
            auto v = o.values.find("#maps");
            if (v != o.values.end() && (v->second >>= held) && held)
                return *held;
            return {};
        };
        auto store = [&](const IdlStubs::MapsAssociatedArray& m) {
            CORBA::Any a;
            a <<= m;
            o.values["#maps"] = a;
        };
        const IdlStubs::MapsAssociatedArray* given = nullptr;
        if (op == "IaddMaps" || op == "IdeleteMaps") {
            if (!(arg(args, 0) >>= given) || !given)
                throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
            IdlStubs::MapsAssociatedArray held = maps();
            IdlStubs::MapsAssociatedArray out;
            auto push = [&](const IdlStubs::MapsAssociated& m) {
                CORBA::ULong n = out.length();
                out.length(n + 1);
                out[n] = m;
            };
            if (op == "IaddMaps") {
                for (CORBA::ULong i = 0; i < held.length(); ++i)
                    push(held[i]);
                for (CORBA::ULong i = 0; i < given->length(); ++i)
                    push((*given)[i]);
            } else {
                for (CORBA::ULong i = 0; i < held.length(); ++i) {
                    bool removed = false;
                    for (CORBA::ULong j = 0; j < given->length(); ++j)
                        if (std::string(held[i].mapName.in()) == (*given)[j].mapName.in())
                            removed = true;
                    if (!removed)
                        push(held[i]);
                }
            }
            store(out);
            return none;
        }
        if (op == "IgetMaps") {
            CORBA::Any a;
            a <<= maps();
            return a;
        }
        if (op == "IdeleteAllMaps") {
            store({});
            return none;
        }
    }

    // Templates and collaborations: ports and scenarios.
    if (op == "IcreateEmptyBusObjRef")
        return refAny(poa, resultType, newChild(kPort, "IbusObjName", strArg(args, 0)));
    if (op == "IaddBusObjRef") {
        std::string p = objArg(poa, args, 0);
        if (g_objs.at(p).repoId != kPort)
            throw ServerError{"not a business object reference", 8};
        attach(o, "ports", p, "port");
        return none;
    }
    if (op == "IgetBusObjRef")
        return refAny(poa, resultType, childOf(o, "ports", strArg(args, 0), "port"));
    if (op == "IdeleteBusObjRef") {
        detach(o, "ports", strArg(args, 1), "port");
        return none;
    }
    if (op == "IgetAllBusObjRefs")
        return enumOfChildren(poa, resultType, o.lists["ports"]);
    if (op == "IcreateEmptyScenario")
        return refAny(poa, resultType, newChild(kScenario, "Iname", strArg(args, 0)));
    if (op == "IaddScenario") {
        std::string s = objArg(poa, args, 0);
        if (g_objs.at(s).repoId != kScenario)
            throw ServerError{"not a scenario", 8};
        attach(o, "scenarios", s, "scenario");
        return none;
    }
    if (op == "IgetScenario")
        return refAny(poa, resultType, childOf(o, "scenarios", strArg(args, 0), "scenario"));
    if (op == "IdeleteScenario") {
        detach(o, "scenarios", strArg(args, 0), "scenario");
        return none;
    }
    if (op == "IgetAllScenarios")
        return enumOfChildren(poa, resultType, o.lists["scenarios"]);

    // A scenario's model.
    if (id == kScenario && (op == "IcreateEmptyModelScenario" || op == "IgetModelScenario")) {
        auto& model = o.lists["model"];
        if (op == "IcreateEmptyModelScenario" || model.empty())
            model.assign(1, newObject(kModel));
        return refAny(poa, resultType, model.front());
    }

    // A connector's mappings and supported definitions.
    if (op == "IcreateEmptyMap")
        return refAny(poa, resultType, newChild(kMapping, "Iname", strArg(args, 0)));
    if (op == "IaddMapping") {
        std::string m = objArg(poa, args, 0);
        if (g_objs.at(m).repoId != kMapping)
            throw ServerError{"not a connector mapping", 8};
        attach(o, "mappings", m, "mapping");
        return none;
    }
    if (op == "IdeleteMapping") {
        detach(o, "mappings", strArg(args, 0), "mapping");
        return none;
    }
    if (op == "IgetAllMappings")
        return enumOfChildren(poa, resultType, o.lists["mappings"]);
    if (op == "IaddSupportedSpec" || op == "IaddDeltaSupport") {
        std::string list = op == "IaddSupportedSpec" ? "supported" : "delta";
        std::string bo = strArg(args, 0);
        auto& l = o.lists[list];
        if (std::find(l.begin(), l.end(), bo) == l.end())
            l.push_back(bo);
        o.values["#" + list + ":" + bo] = arg(args, 1);
        return none;
    }
    if (op == "IdeleteSupportedSpec") {
        auto& l = o.lists["supported"];
        auto it = std::find(l.begin(), l.end(), strArg(args, 0));
        if (it == l.end())
            throw ServerError{"the connector does not support \"" + strArg(args, 0) + "\"", 3};
        l.erase(it);
        o.values.erase("#supported:" + strArg(args, 0));
        return none;
    }
    if (op == "IisMapped" || op == "IisDeltaSupported") {
        std::string key = std::string(op == "IisMapped" ? "#supported:" : "#delta:") + strArg(args, 0);
        auto v = o.values.find(key);
        if (v == o.values.end())
            throw ServerError{"the connector does not support \"" + strArg(args, 0) + "\"", 3};
        return v->second;
    }
    if (op == "IgetAllSupportedBusObjSpecs" || op == "IgetAllBusObjDeltaSupports") {
        std::vector<CORBA::Any> items;
        for (const std::string& s : o.lists[op == "IgetAllSupportedBusObjSpecs" ? "supported" : "delta"]) {
            CORBA::Any a;
            a <<= s.c_str();
            items.push_back(a);
        }
        return makeEnum(poa, resultType, std::move(items), false);
    }

    // A model scenario: elements, client data per diagram, byte-array form.
    if (id == kModel) {
        auto element = [&](CORBA::Long gid) {
            for (const std::string& e : o.lists["elements"])
                if (longValue(g_objs.at(e), "Id") == gid)
                    return e;
            return std::string();
        };
        auto addElement = [&](const char* repoId, CORBA::Long type, CORBA::Long gid, CORBA::Long diagram) {
            if (!element(gid).empty())
                throw ServerError{"graphics id " + std::to_string(gid) + " is in use", 4};
            std::string e = newObject(repoId);
            Obj& el = g_objs.at(e);
            CORBA::Any a;
            a <<= type;
            el.values["Type"] = a;
            a <<= gid;
            el.values["Id"] = a;
            a <<= diagram;
            el.values["Diagram"] = a;
            o.lists["elements"].push_back(e);
            return e;
        };
        if (op == "IaddNode") {
            addElement(kNode, longArg(args, 0), longArg(args, 1), -1);
            return none;
        }
        if (op == "IaddNodeUnder") {
            addElement(kNode, longArg(args, 0), longArg(args, 1), longArg(args, 2));
            return none;
        }
        if (op == "IaddLink") {
            std::string e = addElement(kLink, longArg(args, 0), longArg(args, 1), longArg(args, 2));
            g_objs.at(e).values["From"] = arg(args, 3);
            g_objs.at(e).values["To"] = arg(args, 4);
            return none;
        }
        if (op == "IgetNode" || op == "IgetLink" || op == "IremoveNode" || op == "IremoveLink") {
            CORBA::Long gid = longArg(args, 0);
            std::string e = element(gid);
            const char* want = op == "IgetNode" || op == "IremoveNode" ? kNode : kLink;
            if (e.empty() || g_objs.at(e).repoId != want)
                throw ServerError{std::string("no ") + (want == kNode ? "node" : "link") + " " + std::to_string(gid),
                                  3};
            if (op == "IgetNode" || op == "IgetLink")
                return refAny(poa, resultType, e);
            auto& l = o.lists["elements"];
            l.erase(std::find(l.begin(), l.end(), e));
            return none;
        }
        if (op == "IisUniqueId")
            return boolAny(element(longArg(args, 0)).empty());
        if (op == "IgetUidFromGraphicsId") {
            CORBA::Long gid = longArg(args, 0);
            if (element(gid).empty())
                throw ServerError{"no element " + std::to_string(gid), 3};
            CORBA::Any a;
            a <<= ("uid-" + std::to_string(gid)).c_str();
            return a;
        }
        if (op == "IgetGraphicsIdFromUid") {
            std::string uid = strArg(args, 0);
            CORBA::Long gid = 0;
            for (const std::string& e : o.lists["elements"])
                if ("uid-" + std::to_string(longValue(g_objs.at(e), "Id")) == uid)
                    gid = longValue(g_objs.at(e), "Id");
            CORBA::Any a;
            a <<= gid;
            return a;
        }
        if (op == "IgetComposites") {
            CORBA::Long diagram = longArg(args, 0);
            std::vector<CORBA::Any> items;
            for (const std::string& e : o.lists["elements"]) {
                const Obj& el = g_objs.at(e);
                CORBA::Long type = longValue(el, "Type");
                if (el.repoId == kNode && (type == 9 || type == 10) && longValue(el, "Diagram") == diagram) {
                    CORBA::WString_var uid = idlorb::dupWideUtf8("uid-" + std::to_string(longValue(el, "Id")));
                    CORBA::Any a;
                    a <<= uid.in();
                    items.push_back(a);
                }
            }
            return makeEnum(poa, resultType, std::move(items), false);
        }
        if (op == "IclearDiagram") {
            CORBA::Long diagram = longArg(args, 0);
            auto& l = o.lists["elements"];
            l.erase(std::remove_if(l.begin(), l.end(),
                                   [&](const std::string& e) { return longValue(g_objs.at(e), "Diagram") == diagram; }),
                    l.end());
            return none;
        }
        if (op == "IsetClientData") {
            const IdlStubs::IByteArray* bytes = nullptr;
            if (!(arg(args, 1) >>= bytes) || !bytes)
                throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
            o.clientData[longArg(args, 0)] = *bytes;
            return none;
        }
        if (op == "IgetClientData") {
            auto d = o.clientData.find(longArg(args, 0));
            CORBA::Any a;
            a <<= d != o.clientData.end() ? d->second : IdlStubs::IByteArray();
            return a;
        }
        if (op == "IClientDataExists")
            return boolAny(o.clientData.count(longArg(args, 0)) > 0);
        if (op == "IserializeToByteArray") {
            CORBA::Any a;
            a <<= serialize(self); // the Any adopts the sequence
            return a;
        }
        if (op == "IdeserializeFromByteArray") {
            const IdlStubs::IByteArray* bytes = nullptr;
            if (!(arg(args, 0) >>= bytes) || !bytes)
                throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
            deserialize(o, *bytes);
            return none;
        }
    }

    // A native map definition keeps its whole record; the operations on its
    // parts (name, version information, method) read and change that record,
    // so that every way of reading the map gives the same values. Its method
    // interface works on the same record.
    if (id == kNativeMap || id == kDlmInfo) {
        auto owner = id == kNativeMap ? g_objs.find(self) : g_objs.find(stringValue(o, "#map"));
        if (owner == g_objs.end())
            throw ServerError{"the native map was deleted", 3};
        Obj& map = owner->second;
        IdlStubs::NativeMapInstanceAttributes record;
        {
            const IdlStubs::NativeMapInstanceAttributes* held = nullptr;
            auto v = map.values.find("#InstanceAttributes");
            if (v != map.values.end() && (v->second >>= held) && held)
                record = *held;
        }
        auto store = [&] {
            CORBA::Any a;
            a <<= record;
            map.values["#InstanceAttributes"] = a;
        };
        auto result = [](const auto& value) {
            CORBA::Any a;
            a <<= value;
            return a;
        };
        IdlStubs::DLMInfoInstanceAttributes& dlm = record.dlmInfo;
        auto parmOf = [&](const IdlStubs::DLMParmInstanceAttributeArray& parms, const std::string& parm) {
            for (CORBA::ULong i = 0; i < parms.length(); ++i)
                if (parm == parms[i].name.in())
                    return parms[i];
            throw ServerError{"no parameter \"" + parm + "\"", 3};
        };
        auto checkMethod = [&](const std::string& method) {
            if (method != dlm.methodName.in())
                throw ServerError{"no method \"" + method + "\"", 3};
        };
        if (id == kNativeMap) {
            const IdlStubs::NativeMapInstanceAttributes* givenMap = nullptr;
            const IdlStubs::DLMInfoInstanceAttributes* givenDlm = nullptr;
            const IdlStubs::NameAndFlag* givenVersion = nullptr;
            if (op == "IsetInstanceAttributes") {
                if (!(arg(args, 0) >>= givenMap) || !givenMap)
                    throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
                record = *givenMap;
                store();
                return none;
            }
            if (op == "IgetInstanceAttributes")
                return result(record);
            if (op == "IsetDLMInfo") {
                if (!(arg(args, 0) >>= givenDlm) || !givenDlm)
                    throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
                dlm = *givenDlm;
                store();
                return none;
            }
            if (op == "IgetDLMInfo")
                return result(dlm);
            if (op == "IsetVersionInfo") {
                if (!(arg(args, 0) >>= givenVersion) || !givenVersion)
                    throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
                record.versionInfo = *givenVersion;
                store();
                return none;
            }
            if (op == "IgetVersionInfo")
                return result(record.versionInfo);
            if (op == "IsetName") {
                record.name = strArg(args, 0).c_str();
                store();
                return none;
            }
            if (op == "IgetName")
                return result(record.name.in());
            if (op == "IgetVersion")
                return result(record.versionInfo.version.in());
            if (op == "IgetDLMInterface") {
                std::string info = newObject(kDlmInfo);
                CORBA::Any a;
                a <<= self.c_str();
                g_objs.at(info).values["#map"] = a;
                return refAny(poa, resultType, info);
            }
            if (op == "IsetXMLDoc") {
                map.values["#XMLDoc"] = arg(args, 0);
                return none;
            }
            if (op == "IgetXMLDoc") {
                auto v = map.values.find("#XMLDoc");
                return v != map.values.end() ? v->second : defaultOf(resultType);
            }
        } else {
            const IdlStubs::DLMInfoInstanceAttributes* givenDlm = nullptr;
            if (op == "IsetInstanceAttributes") {
                if (!(arg(args, 0) >>= givenDlm) || !givenDlm)
                    throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
                dlm = *givenDlm;
                store();
                return none;
            }
            if (op == "IgetInstanceAttributes") {
                checkMethod(strArg(args, 0));
                return result(dlm);
            }
            if (op == "IgetInputParmInfo" || op == "IgetOutputParmInfo") {
                checkMethod(strArg(args, 0));
                return result(parmOf(op == "IgetInputParmInfo" ? dlm.inputParms : dlm.outputParms, strArg(args, 1)));
            }
            if (op == "IgetName")
                return result(dlm.identity.name.in());
            if (op == "IgetVersion")
                return result(dlm.identity.version.in());
            if (op == "IgetDescription")
                return result(dlm.description.in());
            if (op == "IsetDescription") {
                const CORBA::WChar* w = nullptr;
                if (!(arg(args, 0) >>= w))
                    throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
                dlm.description = CORBA::wstring_dup(w ? w : L"");
                store();
                return none;
            }
            if (op == "IgetTraceLevel")
                return result(dlm.traceLevel);
            if (op == "IsetTraceLevel") {
                dlm.traceLevel = longArg(args, 0);
                store();
                return none;
            }
        }
    }

    // Model elements: type and id as added.
    if (isElement(id) && op == "IgetType")
        return o.values["Type"];
    if (isElement(id) && op == "IgetId")
        return o.values["Id"];

    // Paired set and get operations (IsetLabel / IgetLabel, IsetTranLevel /
    // IgetTranLevel, IsetDeclarationBlock / IgetDeclarationBlock, ...): the
    // get operation reads back what the set operation stored.
    if (op.rfind("Iset", 0) == 0 && op.size() > 4 && argc == 1 && resultType->kind() == CORBA::tk_void) {
        o.values["#" + op.substr(4)] = arg(args, 0);
        return none;
    }
    if (op.rfind("Iget", 0) == 0 && op.size() > 4 && argc == 0) {
        auto v = o.values.find("#" + op.substr(4));
        if (v != o.values.end())
            return v->second;
        CORBA::TCKind k = resultType->kind();
        if (k == CORBA::tk_long || k == CORBA::tk_boolean || k == CORBA::tk_string || k == CORBA::tk_wstring)
            return defaultOf(resultType);
        return std::nullopt;
    }

    if (op == "Iclone") {
        std::string copy = newObject(id);
        g_objs.at(copy).values = o.values;
        g_objs.at(copy).lists = o.lists;
        CORBA::Any a;
        a <<= strArg(args, 0).c_str();
        g_objs.at(copy).values["Iname"] = a;
        return refAny(poa, resultType, copy);
    }

    // Saves and other operations without an answer: accepted.
    if (resultType->kind() == CORBA::tk_void)
        return none;
    return std::nullopt;
}

PortableServer::POA_var g_objectsPoa; // the generic servant's, for the objects a model hands out

// The model scenario's servant: a static skeleton, because omniORB 4.2's
// dynamic skeleton refuses octet sequences that span more than one
// receive buffer (MARSHAL_PassEndOfMessage), and client data are large.
// Each operation is answered by the same rules as every other repository
// object.
class ModelScenarioServant : public POA_IdlStubs::IModelScenario {
public:
    CORBA::Boolean IisUniqueId(CORBA::Long graphicsId) override
    {
        return boolOf(run("IisUniqueId", {anyOf(graphicsId)}, CORBA::_tc_boolean));
    }
    CORBA::Long IgetGraphicsIdFromUid(const char* uid) override
    {
        return longOf(run("IgetGraphicsIdFromUid", {anyOf(uid)}, CORBA::_tc_long));
    }
    char* IgetUidFromGraphicsId(CORBA::Long graphicsId) override
    {
        return stringOf(run("IgetUidFromGraphicsId", {anyOf(graphicsId)}, CORBA::_tc_string));
    }
    IdlStubs::IModelNode_ptr IgetNode(CORBA::Long graphicsId) override
    {
        CORBA::Any r = run("IgetNode", {anyOf(graphicsId)}, IdlStubs::_tc_IModelNode);
        IdlStubs::IModelNode_ptr node = IdlStubs::IModelNode::_nil();
        r >>= node;
        return IdlStubs::IModelNode::_duplicate(node);
    }
    IdlStubs::IModelLink_ptr IgetLink(CORBA::Long graphicsId) override
    {
        CORBA::Any r = run("IgetLink", {anyOf(graphicsId)}, IdlStubs::_tc_IModelLink);
        IdlStubs::IModelLink_ptr link = IdlStubs::IModelLink::_nil();
        r >>= link;
        return IdlStubs::IModelLink::_duplicate(link);
    }
    void IaddNode(CORBA::Long type, CORBA::Long graphicsId) override
    {
        run("IaddNode", {anyOf(type), anyOf(graphicsId)}, CORBA::_tc_void);
    }
    void IaddNodeUnder(CORBA::Long type, CORBA::Long graphicsId, CORBA::Long diagramId) override
    {
        run("IaddNodeUnder", {anyOf(type), anyOf(graphicsId), anyOf(diagramId)}, CORBA::_tc_void);
    }
    void IremoveNode(CORBA::Long graphicsId) override { run("IremoveNode", {anyOf(graphicsId)}, CORBA::_tc_void); }
    void IaddLink(CORBA::Long type, CORBA::Long graphicsId, CORBA::Long diagramId, CORBA::Long fromNode,
                  CORBA::Long toNode) override
    {
        run("IaddLink", {anyOf(type), anyOf(graphicsId), anyOf(diagramId), anyOf(fromNode), anyOf(toNode)},
            CORBA::_tc_void);
    }
    void IremoveLink(CORBA::Long graphicsId) override { run("IremoveLink", {anyOf(graphicsId)}, CORBA::_tc_void); }
    void IsetOutgoingLink(CORBA::Long nodeId, CORBA::Long linkId) override
    {
        run("IsetOutgoingLink", {anyOf(nodeId), anyOf(linkId)}, CORBA::_tc_void);
    }
    void IsetIncomingLink(CORBA::Long nodeId, CORBA::Long linkId) override
    {
        run("IsetIncomingLink", {anyOf(nodeId), anyOf(linkId)}, CORBA::_tc_void);
    }
    void IsetClientData(CORBA::Long diagramId, const IdlStubs::IByteArray& data) override
    {
        run("IsetClientData", {anyOf(diagramId), anyOf(data)}, CORBA::_tc_void);
    }
    IdlStubs::IByteArray* IgetClientData(CORBA::Long diagramId) override
    {
        return bytesOf(run("IgetClientData", {anyOf(diagramId)}, IdlStubs::_tc_IByteArray));
    }
    CORBA::Boolean IClientDataExists(CORBA::Long diagramId) override
    {
        return boolOf(run("IClientDataExists", {anyOf(diagramId)}, CORBA::_tc_boolean));
    }
    IdlStubs::IStringEnumeration_ptr IgetComposites(CORBA::Long diagramId) override
    {
        CORBA::Any r = run("IgetComposites", {anyOf(diagramId)}, IdlStubs::_tc_IStringEnumeration);
        IdlStubs::IStringEnumeration_ptr e = IdlStubs::IStringEnumeration::_nil();
        r >>= e;
        return IdlStubs::IStringEnumeration::_duplicate(e);
    }
    void IsetDeclarationBlock(const CORBA::WChar* text) override
    {
        run("IsetDeclarationBlock", {anyOf(text)}, CORBA::_tc_void);
    }
    CORBA::WChar* IgetDeclarationBlock() override
    {
        CORBA::Any r = run("IgetDeclarationBlock", {}, CORBA::_tc_wstring);
        const CORBA::WChar* w = nullptr;
        r >>= w;
        return CORBA::wstring_dup(w ? w : L"");
    }
    IdlStubs::IByteArray* IserializeToByteArray() override
    {
        return bytesOf(run("IserializeToByteArray", {}, IdlStubs::_tc_IByteArray));
    }
    void IdeserializeFromByteArray(const IdlStubs::IByteArray& data) override
    {
        run("IdeserializeFromByteArray", {anyOf(data)}, CORBA::_tc_void);
    }
    void IclearDiagram(CORBA::Long diagramId) override { run("IclearDiagram", {anyOf(diagramId)}, CORBA::_tc_void); }

private:
    template <class T> static CORBA::Any anyOf(const T& v)
    {
        CORBA::Any a;
        a <<= v;
        return a;
    }
    static CORBA::Any anyOf(const char* s)
    {
        CORBA::Any a;
        a <<= idlorb::inStr(s);
        return a;
    }
    static CORBA::Any anyOf(const CORBA::WChar* w)
    {
        CORBA::Any a;
        a <<= w ? w : L"";
        return a;
    }
    static CORBA::Boolean boolOf(const CORBA::Any& a)
    {
        CORBA::Boolean b = 0;
        a >>= CORBA::Any::to_boolean(b);
        return b;
    }
    static CORBA::Long longOf(const CORBA::Any& a)
    {
        CORBA::Long l = 0;
        a >>= l;
        return l;
    }
    static char* stringOf(const CORBA::Any& a)
    {
        const char* s = nullptr;
        a >>= s;
        return CORBA::string_dup(idlorb::inStr(s));
    }
    static IdlStubs::IByteArray* bytesOf(const CORBA::Any& a)
    {
        const IdlStubs::IByteArray* b = nullptr;
        if (a >>= b)
            return new IdlStubs::IByteArray(*b);
        return new IdlStubs::IByteArray;
    }

    CORBA::Any run(const char* op, std::initializer_list<CORBA::Any> in, CORBA::TypeCode_ptr resultType)
    {
        CORBA::Object_var obj = idlorb::orb()->resolve_initial_references("POACurrent");
        PortableServer::Current_var current = PortableServer::Current::_narrow(obj.in());
        PortableServer::ObjectId_var oid = current->get_object_id();
        CORBA::String_var text = PortableServer::ObjectId_to_string(oid.in());
        std::string id(text.in());
        std::string name = id.substr(id.find('\n') + 1);
        CORBA::NVList_var args;
        idlorb::orb()->create_list(0, args.out());
        for (const CORBA::Any& a : in)
            args->add_value("", a, CORBA::ARG_IN);
        std::lock_guard<std::recursive_mutex> lock(g_mutex);
        auto it = g_objs.find(name);
        if (it == g_objs.end() || it->second.repoId != kModel)
            throw CORBA::OBJECT_NOT_EXIST(0, CORBA::COMPLETED_NO);
        try {
            std::optional<CORBA::Any> r = dispatch(g_objectsPoa.in(), name, op, args.in(), resultType);
            if (!r)
                throw CORBA::NO_IMPLEMENT(0, CORBA::COMPLETED_NO);
            return *r;
        } catch (const ServerError& e) {
            CORBA::WString_var message = idlorb::dupWideUtf8(e.message);
            throw IdlStubs::IQvServerError(message.in(), e.code);
        }
    }
};

} // namespace

CORBA::Object_ptr create(PortableServer::POA_ptr poa, const std::string& repositoryId, const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    std::string object = newObject(repositoryId);
    CORBA::Any a;
    a <<= name.c_str();
    g_objs.at(object).values[repositoryId == kPort ? "IbusObjName" : "Iname"] = a;
    return reference(poa, object);
}

std::string createWith(const std::string& repositoryId, const std::map<std::string, CORBA::Any>& values)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    std::string object = newObject(repositoryId);
    for (const auto& [key, value] : values)
        g_objs.at(object).values[key] = value;
    return object;
}

CORBA::Object_ptr referenceTo(PortableServer::POA_ptr poa, const std::string& objectName)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!g_objs.count(objectName))
        return CORBA::Object::_nil();
    return reference(poa, objectName);
}

CORBA::Any referenceAny(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr type, const std::string& objectName)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!g_objs.count(objectName))
        return objectAny(type, CORBA::Object::_nil());
    return refAny(poa, type, objectName);
}

CORBA::Any stringEnumeration(PortableServer::POA_ptr poa, CORBA::TypeCode_ptr type,
                             const std::vector<std::string>& items)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    std::vector<CORBA::Any> values;
    for (const std::string& item : items) {
        CORBA::Any a;
        a <<= item.c_str();
        values.push_back(a);
    }
    return makeEnum(poa, type, std::move(values), false);
}

std::string nameOf(PortableServer::POA_ptr poa, CORBA::Object_ptr obj)
{
    if (CORBA::is_nil(obj))
        return {};
    try {
        PortableServer::ObjectId_var oid = poa->reference_to_id(obj);
        CORBA::String_var text = PortableServer::ObjectId_to_string(oid.in());
        std::string s(text.in());
        auto nl = s.find('\n');
        std::string name = nl == std::string::npos ? std::string() : s.substr(nl + 1);
        std::lock_guard<std::recursive_mutex> lock(g_mutex);
        if (g_objs.count(name))
            return name;
    } catch (const CORBA::Exception&) {}
    return {};
}

std::optional<CORBA::Any> valueOf(const std::string& objectName, const std::string& key)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    auto it = g_objs.find(objectName);
    if (it == g_objs.end())
        return std::nullopt;
    auto v = it->second.values.find(key);
    if (v == it->second.values.end())
        return std::nullopt;
    return v->second;
}

void setValue(const std::string& objectName, const std::string& key, const CORBA::Any& value)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    auto it = g_objs.find(objectName);
    if (it != g_objs.end())
        it->second.values[key] = value;
}

void remove(const std::string& objectName)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_objs.erase(objectName);
}

bool answer(PortableServer::POA_ptr poa, const std::string& repositoryId, const std::string& objectName,
            CORBA::ServerRequest_ptr request, CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    auto it = g_objs.find(objectName);
    if (it == g_objs.end() || it->second.repoId != repositoryId)
        throw CORBA::OBJECT_NOT_EXIST(0, CORBA::COMPLETED_NO);
    return simargs::replyWith(request, resultType,
                              [&] { return dispatch(poa, objectName, request->operation(), args, resultType); });
}

void reset()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_objs.clear();
}

void init(PortableServer::POA_ptr root, PortableServer::POA_ptr objects)
{
    g_objectsPoa = PortableServer::POA::_duplicate(objects);
    g_modelPoa = simargs::createDefaultServantPoa(root, "SimModels", new ModelScenarioServant);
}

void shutdown() noexcept
{
    {
        std::lock_guard<std::recursive_mutex> lock(g_mutex);
        g_objs.clear(); // before the ORB goes: values may hold its objects
    }
    g_modelPoa = PortableServer::POA::_nil();
    g_objectsPoa = PortableServer::POA::_nil();
}

} // namespace simrepo
