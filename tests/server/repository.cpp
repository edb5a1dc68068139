// The simulated server's repository. Every repository object is a record of
// values (its IDL attributes and the values its set operations store) and
// ordered lists of child objects (properties, attributes, verbs, ports,
// scenarios, model elements), kept under one lock. Operations are answered
// from tables by name (repository_p.h), so that one set of rules serves
// every interface that shares them: a property owner's property
// operations, an enumeration's two operations, the attribute accessors of
// any interface. A name the owner does not have raises IQvServerError, as
// the server does. This file keeps the store, the shared helpers and the
// rules that hold for every interface; the operations of each interface
// family are in repository_<family>.cpp.

#include "repository_p.h"

#include <idlorb/orb.h>
#include <idlorb/wire.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace simrepo {
namespace detail {
namespace {

// Recursive because answer holds it while a handler runs, and a handler on that thread may call
// createWith, valueOf or another function below that locks it again. The helpers in detail take no
// lock themselves; their caller must hold it.
std::recursive_mutex g_mutex;
// Records by object name. Objects refer to each other by name, not by pointer. Inserting into a
// std::map moves no element, so the Obj& that dispatch passes to a handler stays valid when the
// handler makes new objects.
std::map<std::string, Obj> g_objs;
// Counts up for the life of the process; reset leaves it alone. A reference a client kept from
// before a reset thus can't reach an object made by newObject afterwards.
unsigned long g_next = 0;
// Model scenarios are served by a static servant of their own
// (repository_model.cpp).
PortableServer::POA_var g_modelPoa;
PortableServer::POA_var g_objectsPoa; // the generic servant's, for the objects a model hands out

// Resolved per use: a local lookup, and nothing outlives the ORB.
DynamicAny::DynAnyFactory_var factory()
{
    CORBA::Object_var obj = idlorb::orb()->resolve_initial_references("DynAnyFactory");
    return DynamicAny::DynAnyFactory::_narrow(obj.in());
}

// The name by which an owner finds a child.
std::string keyOf(const std::string& child)
{
    const Obj& c = g_objs.at(child);
    // A port is known by its IbusObjName, everything else by its Iname; create stores the name
    // under the same choice of key.
    return stringValue(c, c.repoId == kPort ? "IbusObjName" : "Iname");
}

} // namespace

// Hands out the mutex itself, not yet locked. Code that goes through allObjects has to hold it for
// as long as it uses a record.
std::recursive_mutex& lock()
{
    return g_mutex;
}

std::map<std::string, Obj>& allObjects()
{
    return g_objs;
}

// The reference stays owned by g_objectsPoa, so the caller must not release it. It is nil before
// init and after shutdown.
PortableServer::POA_ptr objectsPoa()
{
    return g_objectsPoa.in();
}

// The counter goes up before use, so the first object is kPrefix followed by 1. The record starts
// without values; naming it and attaching it to an owner are the caller's steps.
std::string newObject(const std::string& repoId)
{
    std::string name = kPrefix + std::to_string(++g_next);
    g_objs[name].repoId = repoId;
    return name;
}

// Makes a reference without activating a servant: the object id alone says which record is meant.
// It is the interface id, a newline and the record's name, and objArg and nameOf take it apart
// again. The record must exist, and the caller owns the reference returned.
CORBA::Object_ptr reference(PortableServer::POA_ptr poa, const std::string& name)
{
    const std::string& repoId = g_objs.at(name).repoId;
    PortableServer::ObjectId_var id = PortableServer::string_to_ObjectId((repoId + "\n" + name).c_str());
    // Models belong to the POA of their own servant. While that POA is nil, before init or after
    // shutdown, they fall back to the caller's.
    PortableServer::POA_ptr owner = repoId == kModel && !CORBA::is_nil(g_modelPoa.in()) ? g_modelPoa.in() : poa;
    return owner->create_reference_with_id(id.in(), repoId.c_str());
}

// Yields the type's initial value, such as 0, false, an empty string or a nil reference, for
// results nobody has set. A DynAny is not freed with its last reference, hence the explicit
// destroy once to_any has made its copy.
CORBA::Any defaultOf(CORBA::TypeCode_ptr tc)
{
    DynamicAny::DynAnyFactory_var f = factory();
    DynamicAny::DynAny_var d = f->create_dyn_any_from_type_code(tc);
    CORBA::Any_var a = d->to_any();
    d->destroy();
    return a.in();
}

// Building through a DynAny gives the Any the exact interface type tc; inserting a plain
// Object_ptr would label it as CORBA::Object instead. The caller keeps its own reference to obj,
// which may be nil.
CORBA::Any objectAny(CORBA::TypeCode_ptr tc, CORBA::Object_ptr obj)
{
    DynamicAny::DynAnyFactory_var f = factory();
    DynamicAny::DynAny_var d = f->create_dyn_any_from_type_code(tc);
    d->insert_reference(obj);
    CORBA::Any_var a = d->to_any();
    d->destroy();
    return a.in();
}

// Turns a reference argument into the name of its record. An argument that is no object reference
// is a BAD_PARAM; a nil or foreign reference is a ServerError.
std::string objArg(PortableServer::POA_ptr poa, CORBA::NVList_ptr args, CORBA::ULong i)
{
    CORBA::Object_ptr raw = CORBA::Object::_nil();
    if (!(arg(args, i) >>= CORBA::Any::to_object(raw)))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    // Extraction through to_object hands over ownership, so the _var releases the reference on
    // every way out, the throws included.
    CORBA::Object_var obj = raw;
    if (CORBA::is_nil(obj.in()))
        throw ServerError{"a nil reference is not a repository object", 1};
    // A reference made by another POA makes reference_to_id throw. That exception is swallowed
    // here, so it ends in the same ServerError as a name without a record. From an id "R\nP7" the
    // name is "P7"; without a newline the name is empty.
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

// A missing key, a value of another type and a null string all read as empty, so callers can't
// tell them apart from a stored empty string.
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

// Compares the children's current names, since the list holds only record names: a child renamed
// through its attribute is found under the new name at once. lists[list] creates a missing list,
// so the result can be compared with owner.lists[list].end().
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
    // Identity is checked before the name. The other way round, attaching a child a second time
    // would find the child's own name and fail. With P1 named "Color" in the list, P1 again
    // changes nothing, while P2 also named "Color" raises error 4.
    if (std::find(l.begin(), l.end(), child) != l.end())
        return; // already attached
    if (findChild(owner, list, key) != l.end())
        throw ServerError{std::string(what) + " \"" + key + "\" exists already", 4};
    l.push_back(child);
}

// Takes the name out of the owner's list only. The record stays in the store, so references to it
// still work and it can be attached again.
void detach(Obj& owner, const char* list, const std::string& key, const char* what)
{
    auto it = findChild(owner, list, key);
    if (it == owner.lists[list].end())
        throw ServerError{std::string("no ") + what + " \"" + key + "\"", 3};
    owner.lists[list].erase(it);
}

// The child belongs to no list until attach is called. keyName has to be the key keyOf reads for
// this interface, IbusObjName for a port and Iname otherwise, or the child can't be found by its
// name.
std::string newChild(const char* repoId, const char* keyName, const std::string& key)
{
    std::string name = newObject(repoId);
    CORBA::Any a;
    a <<= key.c_str();
    g_objs[name].values[keyName] = a;
    return name;
}

// An enumeration is a repository object too: a record whose interface id comes from the result
// type, so that calls on it pass answer's check and reach the shared enumeration handlers. The
// items are fixed here; later changes to the owner's list don't show in it.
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

// The items are record names; nextElement turns each into a reference when it is asked for. The
// flag true passed to makeEnum is what tells it to.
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
    // The wrapper is needed because the C++ mapping lets Boolean, Char and Octet be one C++ type,
    // which a bare insertion could not tell apart.
    a <<= CORBA::Any::from_boolean(b);
    return a;
}

CORBA::Any longAny(CORBA::Long l)
{
    CORBA::Any a;
    a <<= l;
    return a;
}

CORBA::Any textAny(const std::string& s)
{
    CORBA::Any a;
    a <<= s.c_str();
    return a;
}

bool boolValue(const Obj& o, const char* key)
{
    CORBA::Boolean b = 0;
    auto v = o.values.find(key);
    if (v != o.values.end())
        v->second >>= CORBA::Any::to_boolean(b);
    return b;
}

// Returns a newly allocated string in both cases, never null, which the caller must free with
// CORBA::wstring_free or hand to a String owner such as WString_var.
CORBA::WChar* wideValue(const Obj& o, const char* key)
{
    auto v = o.values.find(key);
    const CORBA::WChar* w = nullptr;
    if (v != o.values.end() && (v->second >>= w) && w)
        return CORBA::wstring_dup(w);
    return CORBA::wstring_dup(L"");
}

// --- The tables. ---

void Rules::addShared(std::initializer_list<std::pair<std::string_view, Handler>> operations)
{
    for (const auto& [name, handler] : operations)
        if (!m_shared.emplace(name, handler).second) {
            // A string_view need not end in a null character, so the name is printed with its
            // length.
            std::fprintf(stderr, "SimServer: the shared operation %.*s is registered twice\n",
                         static_cast<int>(name.size()), name.data());
            std::abort();
        }
}

// May be called several times for one interface; the operations gather in the same entry. emplace
// keeps the first handler of a name, so a second one would be dropped silently if this did not
// abort.
void Rules::add(const char* repoId, std::initializer_list<std::pair<std::string_view, Handler>> operations)
{
    InterfaceRules& rules = m_interfaces[repoId];
    for (const auto& [name, handler] : operations)
        if (!rules.operations.emplace(name, handler).second) {
            std::fprintf(stderr, "SimServer: %s: the operation %.*s is registered twice\n", repoId,
                         static_cast<int>(name.size()), name.data());
            std::abort();
        }
}

// Replaces a guard set earlier for the interface, and creates its entry if no operation has been
// added yet.
void Rules::setGuard(const char* repoId, void (*guard)(Request&))
{
    m_interfaces[repoId].guard = guard;
}

// Null means that the interface has no table of its own; dispatch then goes straight to byName.
const InterfaceRules* Rules::of(const std::string& repoId) const
{
    auto it = m_interfaces.find(repoId);
    return it == m_interfaces.end() ? nullptr : &it->second;
}

// dispatch looks in the shared table first, so an interface's own handler of the same name would
// never run. The check needs the complete tables and therefore comes after the last add.
void Rules::check() const
{
    for (const auto& [repoId, rules] : m_interfaces)
        for (const auto& [name, handler] : rules.operations)
            if (m_shared.count(name)) {
                std::fprintf(stderr, "SimServer: %s: the operation %.*s is also a shared one\n", repoId.c_str(),
                             static_cast<int>(name.size()), name.data());
                std::abort();
            }
}

namespace {

// --- Rules of every interface. ---

// Attribute accessors of every interface: read back as set. Nullopt when
// op is no accessor.
std::optional<CORBA::Any> accessor(Request& r)
{
    if (r.op.rfind("_get_", 0) == 0) {
        std::string name = r.op.substr(5);
        // Counted from the list at each read, so it follows every attach and detach without a
        // stored number to keep in step.
        if (r.obj.repoId == kProperty && name == "InumAttributes") {
            CORBA::Any a;
            a <<= static_cast<CORBA::Long>(r.obj.lists["attributes"].size());
            return a;
        }
        auto v = r.obj.values.find(name);
        return v != r.obj.values.end() ? v->second : defaultOf(r.resultType);
    }
    if (r.op.rfind("_set_", 0) == 0) {
        // "_set_Iname" stores under "Iname", the key keyOf reads, so setting that attribute also
        // renames the object for its owner's lookups.
        r.obj.values[r.op.substr(5)] = arg(r.args, 0);
        return CORBA::Any();
    }
    return std::nullopt;
}

// Enumerations: each hands out its elements once, in order.
CORBA::Any hasMoreElements(Request& r)
{
    return boolAny(r.obj.cursor < r.obj.items.size());
}

CORBA::Any nextElement(Request& r)
{
    Obj& o = r.obj;
    // With two items the cursor goes from 0 to 2 over two calls and the third raises error 7.
    // Nothing here moves it back; a client that wants to start over needs a new enumeration.
    if (o.cursor >= o.items.size())
        throw ServerError{"the enumeration has no more elements", 7};
    const CORBA::Any& item = o.items[o.cursor++];
    if (!o.itemsAreObjects)
        return item;
    const char* name = nullptr;
    item >>= name;
    return refAny(r.poa, r.resultType, idlorb::toStr(name));
}

// What no table answers: paired set and get operations (IsetLabel /
// IgetLabel, IsetTranLevel / IgetTranLevel, IsetDeclarationBlock /
// IgetDeclarationBlock, ...), where the get operation reads back what the
// set operation stored; Iclone; saves and other operations without an
// answer, accepted. Nullopt when none applies.
std::optional<CORBA::Any> byName(Request& r)
{
    Obj& o = r.obj;
    const std::string& op = r.op;
    CORBA::ULong argc = r.args->count();
    if (op.rfind("Iset", 0) == 0 && op.size() > 4 && argc == 1 && r.resultType->kind() == CORBA::tk_void) {
        // IsetLabel stores under "#Label" and IgetLabel reads it there. The "#" keeps such values
        // apart from an IDL attribute called "Label".
        o.values["#" + op.substr(4)] = arg(r.args, 0);
        return CORBA::Any();
    }
    if (op.rfind("Iget", 0) == 0 && op.size() > 4 && argc == 0) {
        auto v = o.values.find("#" + op.substr(4));
        if (v != o.values.end())
            return v->second;
        // Nothing was stored yet. Only these simple kinds get a default; for another type, such as
        // an object reference, the result is nullopt.
        CORBA::TCKind k = r.resultType->kind();
        if (k == CORBA::tk_long || k == CORBA::tk_boolean || k == CORBA::tk_string || k == CORBA::tk_wstring)
            return defaultOf(r.resultType);
        return std::nullopt;
    }

    if (op == "Iclone") {
        // o remains valid although this adds a record. The clone gets the values and the lists,
        // and the lists name the same child records: a change to a child shows in both objects,
        // while attaching to one leaves the other's list alone. The new name is written last
        // because the copied values bring the old Iname with them.
        std::string copy = newObject(o.repoId);
        g_objs.at(copy).values = o.values;
        g_objs.at(copy).lists = o.lists;
        CORBA::Any a;
        a <<= strArg(r.args, 0).c_str();
        g_objs.at(copy).values["Iname"] = a;
        return refAny(r.poa, r.resultType, copy);
    }

    // Any other operation with a void result succeeds without effect; one that should return
    // something stays unanswered.
    if (r.resultType->kind() == CORBA::tk_void)
        return CORBA::Any();
    return std::nullopt;
}

const Rules& rules()
{
    // Built at the first call that needs a table and constant from then on. C++ runs the
    // initialisation of a local static once, even with several threads.
    static const Rules built = [] {
        Rules r;
        r.addShared({{"IhasMoreElements", hasMoreElements}, {"InextElement", nextElement}});
        addPropertyRules(r);
        addBusObjRules(r);
        addCollaborationRules(r);
        addCollaborationRunRules(r);
        addModelRules(r);
        addNativeMapRules(r);
        addMapRules(r);
        addTransactionRules(r);
        addScheduleRules(r);
        addBenchmarkRules(r);
        addTemplateRules(r);
        addRelationshipRules(r);
        addRelationshipEditRules(r);
        addConnectorRules(r);
        r.check();
        return r;
    }();
    return built;
}

} // namespace

// Tries attribute accessors, the shared table, the interface's own table and last byName; the
// first answer wins. The caller holds the lock and self must have a record. The Request refers to
// this call's objects, so a handler must not keep it.
std::optional<CORBA::Any> dispatch(PortableServer::POA_ptr poa, const std::string& self, const std::string& op,
                                   CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType)
{
    Obj& o = g_objs.at(self);
    Request request{poa, self, o, op, args, resultType};
    if (std::optional<CORBA::Any> answered = accessor(request))
        return answered;
    const Rules& all = rules();
    if (auto shared = all.shared().find(op); shared != all.shared().end())
        return shared->second(request);
    if (const InterfaceRules* own = all.of(o.repoId)) {
        // A guard returns nothing and so can refuse a call only by throwing. It also runs ahead of
        // operations that byName answers, but not ahead of accessors and shared operations.
        if (own->guard)
            own->guard(request);
        if (auto handler = own->operations.find(op); handler != own->operations.end())
            return handler->second(request);
    }
    return byName(request);
}

CORBA::Any deleteAttribute(Request& r)
{
    detach(r.obj, "attributes", strArg(r.args, 0), "attribute");
    return CORBA::Any();
}

CORBA::Any debugDetach(Request& r)
{
    r.obj.values["#attached"] = boolAny(false);
    return CORBA::Any();
}

CORBA::Any debugIsAttached(Request& r)
{
    return boolAny(boolValue(r.obj, "#attached"));
}

} // namespace detail

using namespace detail;

// Names are not checked for duplicates here: two calls with one name make two objects, and only
// attach refuses the second in the same list.
CORBA::Object_ptr create(PortableServer::POA_ptr poa, const std::string& repositoryId, const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    std::string object = newObject(repositoryId);
    CORBA::Any a;
    a <<= name.c_str();
    g_objs.at(object).values[repositoryId == kPort ? "IbusObjName" : "Iname"] = a;
    return reference(poa, object);
}

// Keys are stored as given: "Iname" for an attribute, "#Label" for what IgetLabel should return.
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

// An unknown name gives a nil reference that still carries the requested type, not an exception.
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
    // The flag false makes nextElement hand out the strings themselves instead of looking them up
    // as record names.
    return makeEnum(poa, type, std::move(values), false);
}

// The counterpart of objArg that doesn't throw on a bad reference: nil, foreign and unknown ones
// all give an empty name.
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

// Returns a copy made under the lock, so it outlives a later change or removal of the object.
// Nullopt stands for an unknown object as well as a missing key.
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

// Adds or overwrites the value; for an unknown object it does nothing.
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

// The interface id in the reference must match the record's, otherwise the object counts as gone.
// The lock is held until replyWith returns, so no other thread can remove the record while its
// handler runs.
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
    // Comes before the lock: answer keeps the mutex for a whole operation, so one that waited for
    // its release while holding it would block this function for good.
    releaseAllStops();
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_objs.clear();
}

void init(PortableServer::POA_ptr root, PortableServer::POA_ptr objects)
{
    // The parameter is only borrowed, while the _var releases what it holds; _duplicate gives it a
    // reference of its own.
    g_objectsPoa = PortableServer::POA::_duplicate(objects);
    g_modelPoa = simargs::createDefaultServantPoa(root, "SimModels", newModelScenarioServant());
}

void shutdown() noexcept
{
    releaseAllStops();
    {
        std::lock_guard<std::recursive_mutex> lock(g_mutex);
        g_objs.clear(); // before the ORB goes: values may hold its objects
    }
    // Assigning nil releases the POA references now rather than when the globals are destroyed at
    // process exit.
    g_modelPoa = PortableServer::POA::_nil();
    g_objectsPoa = PortableServer::POA::_nil();
}

} // namespace simrepo
