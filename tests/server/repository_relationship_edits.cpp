// Edits of relationship definitions and roles in the simulated repository,
// the definitions the repository session keeps, structure versions of saved
// maps and the business object references a template generates.
//
// Names the server refuses, with the codes a client tells apart:
//   2205  a definition of that name is kept by the session already
//         (IsetName on a definition, IcreateEmptyRelationshipDefinition,
//         IcreateRelationshipDefinition, IsaveRel of another object);
//   2206  the definition has a role of that name already (IaddRole, IsetName
//         on a role of it), or the role an attribute of that name (IaddBOAttr).
// A definition's data source (IsetDataSource) takes each value whose
// "unchanged" flag is false and keeps the stored one for the others.
// A role's business object attributes live in its type (IaddBOAttr,
// IupdateBOAttr, IremoveBOAttr, IgetRoleBOAttr, IgetRoleBOAttrs); a role is
// new (isNewObject) until a definition holding it is saved.
// The session keeps a definition from its first IsaveRel on (a change
// notice "created", then "modified"; IdeleteRelationshipDefinition
// "deleted"); one it created is found by IgetRelationshipDefinition only once
// saved. IgenBusObjReference numbers the references of each template:
// "<first>_<second>_<n>", n from 1.

#include "repository_p.h"

#include <idlorb/wire.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace simrepo::detail {
namespace {

// These repository ids are used in two ways: rules are registered under them, and scans over
// allObjects() compare them with repoId to tell definitions from the other objects in the same
// table.
inline constexpr const char* kRelationshipDefinition = "IDL:IdlStubs/IReposRelationshipDefinition:1.0";
inline constexpr const char* kRelationshipRole = "IDL:IdlStubs/IReposRelationshipRole:1.0";
inline constexpr const char* kCollabTemplate = "IDL:IdlStubs/IReposCollaborationTemplate:1.0";
inline constexpr CORBA::Long kDuplicateDefinition = 2205;
inline constexpr CORBA::Long kDuplicatePart = 2206;

// Works for a value of a record type T passed as argument i. An argument of another type, or a
// null one, ends the request with BAD_PARAM before the handler has changed anything. The
// argument's Any still owns the record, so a handler that wants to keep it must store a copy.
template <class T> const T& recordArg(CORBA::NVList_ptr args, CORBA::ULong i)
{
    const T* value = nullptr;
    if (!(arg(args, i) >>= value) || value == nullptr)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    return *value;
}

// Inserting by const reference copies the value into the Any, so callers may pass locals and
// members of temporaries.
template <class T> CORBA::Any valueAny(const T& value)
{
    CORBA::Any a;
    a <<= value;
    return a;
}

// The definition the session keeps under name; null when none.
std::pair<const std::string, Obj>* keptDefinition(const std::string& name)
{
    // A definition that was created but not yet saved lacks "#Kept" and is passed over, even when
    // its name matches. The pointer leads into the table itself and is valid only until that entry
    // is erased.
    for (auto& entry : allObjects())
        if (entry.second.repoId == kRelationshipDefinition && boolValue(entry.second, "#Kept") &&
            stringValue(entry.second, "Iname") == name)
            return &entry;
    return nullptr;
}

// self is the table key of the object that wants the name, so a kept definition may take its own
// name again. A definition still to be made has no key and passes an empty self, so whichever kept
// definition has the name refuses it.
void refuseDefinitionName(const std::string& name, const std::string& self)
{
    auto* kept = keptDefinition(name);
    if (kept != nullptr && kept->first != self)
        throw ServerError{"a relationship definition named \"" + name + "\" exists already", kDuplicateDefinition};
}

// --- Definitions. ---

CORBA::Any setDefinitionName(Request& r)
{
    // Only kept definitions count here. Two unsaved ones may both be named "A"; the first IsaveRel
    // succeeds and the second is refused with 2205. The check comes before the store, so a refused
    // name leaves the old one in place.
    refuseDefinitionName(strArg(r.args, 0), r.self);
    r.obj.values["Iname"] = arg(r.args, 0);
    return CORBA::Any();
}

CORBA::Any getDefinitionName(Request& r)
{
    return textAny(stringValue(r.obj, "Iname"));
}

// The stored record is copied out, edited and put back whole, so its other parts survive. With
// dbmsUrlUnchanged true and dbmsTypeUnchanged false, the URL stays and only the type is replaced.
CORBA::Any setDataSource(Request& r)
{
    const auto& given = recordArg<IdlStubs::RelationshipDefExtra>(r.args, 0);
    auto record = recordOf<IdlStubs::RelationshipDefinitionInstanceAttributes>(r.obj, "#InstanceAttributes");
    // A reference into the local record, so the assignments below end up in what is stored at the
    // end. The "unchanged" flags themselves are not carried over from the argument.
    IdlStubs::RelationshipDefExtra& kept = record.dataSource;
    if (!given.dbmsUrlUnchanged)
        kept.dbmsUrl = given.dbmsUrl;
    if (!given.dbmsTypeUnchanged)
        kept.dbmsType = given.dbmsType;
    if (!given.login.loginNameUnchanged)
        kept.login.loginName = given.login.loginName;
    if (!given.login.passwordUnchanged)
        kept.login.password = given.login.password;
    r.obj.values["#InstanceAttributes"] = valueAny(record);
    return CORBA::Any();
}

CORBA::Any getDataSource(Request& r)
{
    return valueAny(
        recordOf<IdlStubs::RelationshipDefinitionInstanceAttributes>(r.obj, "#InstanceAttributes").dataSource);
}

// A role made from a description, not yet part of the definition.
std::string newRole(const IdlStubs::RelationshipRoleInstanceAttributes& record)
{
    // The role gets its own entry in the table but is in no definition's "roles" list; the caller
    // has to add it, as newDefinition does.
    std::string role = newChild(kRelationshipRole, "Iname", idlorb::toStr(record.name.in()));
    Obj& o = allObjects().at(role);
    o.values["#InstanceAttributes"] = valueAny(record);
    // Type, storage and stored procedure are also stored apart from the whole record. The
    // attribute operations read and write "#Type" alone, so the type inside "#InstanceAttributes"
    // does not follow their edits.
    o.values["#Type"] = valueAny(record.type);
    o.values["#Storage"] = valueAny(record.storage);
    o.values["#Sproc"] = valueAny(record.storedProcedure);
    return role;
}

// The definition the request is made on is not touched: the role is returned unattached, and its
// name is not compared with the roles already there.
CORBA::Any createRole(Request& r)
{
    return refAny(r.poa, r.resultType, newRole(recordArg<IdlStubs::RelationshipRoleInstanceAttributes>(r.args, 0)));
}

// --- Roles. ---

CORBA::Any setRoleAttributes(Request& r)
{
    // Extracting the record first makes an argument of the wrong type fail before any of the four
    // values is replaced.
    const auto& record = recordArg<IdlStubs::RelationshipRoleInstanceAttributes>(r.args, 0);
    r.obj.values["#InstanceAttributes"] = arg(r.args, 0);
    // This replaces the whole type, so attributes added earlier with IaddBOAttr are lost unless
    // the new record lists them. The role's "Iname" stays as it was, whatever name the record has.
    r.obj.values["#Type"] = valueAny(record.type);
    r.obj.values["#Storage"] = valueAny(record.storage);
    r.obj.values["#Sproc"] = valueAny(record.storedProcedure);
    return CORBA::Any();
}

// Returns the number of attributes when the name is not found, so callers must compare with
// length() before they index. For an empty list that is 0. Names are compared exactly, including
// case.
CORBA::ULong attributeIndex(const IdlStubs::RoleType& type, const std::string& name)
{
    for (CORBA::ULong i = 0; i < type.attributes.length(); ++i)
        if (name == type.attributes[i].name.in())
            return i;
    return type.attributes.length();
}

// The index returned is always below the length, so callers can use it directly; an unknown name
// is refused with 2100.
CORBA::ULong requireAttribute(Request& r, const IdlStubs::RoleType& type, const std::string& name)
{
    CORBA::ULong i = attributeIndex(type, name);
    if (i == type.attributes.length())
        throw ServerError{"the role \"" + stringValue(r.obj, "Iname") + "\" has no attribute \"" + name + "\"", 2100};
    return i;
}

CORBA::Any addAttribute(Request& r)
{
    const auto& given = recordArg<IdlStubs::RoleBOAttr>(r.args, 0);
    // A working copy: the change counts only once "#Type" is stored again below, so a refusal in
    // between leaves the role as it was.
    auto type = recordOf<IdlStubs::RoleType>(r.obj, "#Type");
    const std::string name = idlorb::toStr(given.name.in());
    if (attributeIndex(type, name) != type.attributes.length())
        throw ServerError{"the role \"" + stringValue(r.obj, "Iname") + "\" has an attribute \"" + name + "\" already",
                          kDuplicatePart};
    append(type.attributes, given);
    r.obj.values["#Type"] = valueAny(type);
    return CORBA::Any();
}

CORBA::Any updateAttribute(Request& r)
{
    const auto& given = recordArg<IdlStubs::RoleBOAttr>(r.args, 0);
    auto type = recordOf<IdlStubs::RoleType>(r.obj, "#Type");
    // The name finds the attribute and the whole record is then replaced at the same position, so
    // this operation cannot rename an attribute.
    type.attributes[requireAttribute(r, type, idlorb::toStr(given.name.in()))] = given;
    r.obj.values["#Type"] = valueAny(type);
    return CORBA::Any();
}

CORBA::Any removeAttribute(Request& r)
{
    auto type = recordOf<IdlStubs::RoleType>(r.obj, "#Type");
    CORBA::ULong i = requireAttribute(r, type, strArg(r.args, 0));
    // Moves the later attributes down one place to keep their order, then drops the last. Removing
    // b from a, b, c gives i = 1: c is copied to 1, the loop stops at j = 2, and the length
    // becomes 2.
    for (CORBA::ULong j = i; j + 1 < type.attributes.length(); ++j)
        type.attributes[j] = type.attributes[j + 1];
    // The length is at least 1 here because requireAttribute has found an element; on an empty
    // list the unsigned subtraction would wrap around.
    type.attributes.length(type.attributes.length() - 1);
    r.obj.values["#Type"] = valueAny(type);
    return CORBA::Any();
}

CORBA::Any getAttribute(Request& r)
{
    auto type = recordOf<IdlStubs::RoleType>(r.obj, "#Type");
    return valueAny(type.attributes[requireAttribute(r, type, strArg(r.args, 0))]);
}

CORBA::Any getAttributes(Request& r)
{
    // The record is a temporary, but it lives until the end of the full expression, by which time
    // valueAny has copied the attributes.
    return valueAny(recordOf<IdlStubs::RoleType>(r.obj, "#Type").attributes);
}

CORBA::Any roleIsNew(Request& r)
{
    // "#Saved" is set on the roles in the list when IsaveRel runs, so a role added to a saved
    // definition stays new until the next save.
    return boolAny(!boolValue(r.obj, "#Saved"));
}

// --- Templates. ---

CORBA::Any genBusObjReference(Request& r)
{
    // The count belongs to the template, not to the pair of names: a first call with A and B gives
    // "A_B_1", and a following one with C and D gives "C_D_2".
    CORBA::Long n = longValue(r.obj, "#GeneratedReferences") + 1;
    r.obj.values["#GeneratedReferences"] = longAny(n);
    return textAny(strArg(r.args, 0) + "_" + strArg(r.args, 1) + "_" + std::to_string(n));
}

// --- The session's definitions. ---

std::string nameOfId(CORBA::NVList_ptr args)
{
    // Only the name of the id is used; its version plays no part in finding a definition.
    return idlorb::toStr(recordArg<IdlStubs::BOId>(args, 0).name.in());
}

// Returns a copy of the table key, which stays usable after the entry is erased. Unsaved
// definitions are refused as if they did not exist.
std::string requireKept(const std::string& name)
{
    auto* kept = keptDefinition(name);
    if (kept == nullptr)
        throw ServerError{"no relationship definition \"" + name + "\" in the repository", 2100};
    return kept->first;
}

// Both name checks run before newChild, so a refused definition leaves no entry behind. "#Kept" is
// not set here, so lookups by name miss the new definition until IsaveRel.
std::string newDefinition(const IdlStubs::RelationshipDefinitionInstanceAttributes& record)
{
    const std::string name = idlorb::toStr(record.name.in());
    if (name.empty())
        throw ServerError{"a relationship definition needs a name", 2204};
    refuseDefinitionName(name, std::string());
    std::string definition = newChild(kRelationshipDefinition, "Iname", name);
    // This reference is held while newRole adds further entries, so it relies on a table that does
    // not move its elements as it grows.
    Obj& o = allObjects().at(definition);
    o.values["#InstanceAttributes"] = valueAny(record);
    o.values["#IsIdentity"] = boolAny(record.isIdentity);
    o.values["#IsStatic"] = boolAny(record.isStatic);
    o.values["#IsCached"] = boolAny(record.isCached);
    for (CORBA::ULong i = 0; i < record.roles.length(); ++i)
        o.lists["roles"].push_back(newRole(record.roles[i]));
    return definition;
}

} // namespace

// Searches the "roles" list of each definition, saved or not. Null is the normal answer for a role
// that was created but not yet added to one, so callers must check for it.
Obj* definitionOf(const std::string& role)
{
    for (auto& [name, o] : allObjects()) {
        if (o.repoId != kRelationshipDefinition)
            continue;
        // find is used rather than operator[] so that a mere search does not create empty lists.
        auto it = o.lists.find("roles");
        if (it != o.lists.end() && std::find(it->second.begin(), it->second.end(), role) != it->second.end())
            return &o;
    }
    return nullptr;
}

// role is the key of the role being named and is skipped, so it may keep its own name. The
// definition is not const because operator[] creates the list when there is none.
void refuseRoleName(Obj& definition, const std::string& name, const std::string& role)
{
    for (const std::string& other : definition.lists["roles"])
        if (other != role && stringValue(allObjects().at(other), "Iname") == name)
            throw ServerError{"the relationship \"" + stringValue(definition, "Iname") + "\" has a role \"" + name +
                                  "\" already",
                              kDuplicatePart};
}

void addRelationshipEditRules(Rules& rules)
{
    rules.add(kRelationshipDefinition, {
                                           {"IsetName", setDefinitionName},
                                           {"IgetName", getDefinitionName},
                                           {"IsetDataSource", setDataSource},
                                           {"IgetDataSource", getDataSource},
                                           {"IcreateRelationshipRole", createRole},
                                       });
    // The five attribute operations work on "#Type" alone, while IsetInstanceAttributes replaces
    // it.
    rules.add(kRelationshipRole, {
                                     {"IsetInstanceAttributes", setRoleAttributes},
                                     {"IaddBOAttr", addAttribute},
                                     {"IupdateBOAttr", updateAttribute},
                                     {"IremoveBOAttr", removeAttribute},
                                     {"IgetRoleBOAttr", getAttribute},
                                     {"IgetRoleBOAttrs", getAttributes},
                                     {"isNewObject", roleIsNew},
                                 });
    rules.add(kCollabTemplate, {{"IgenBusObjReference", genBusObjReference}});
}

} // namespace simrepo::detail

namespace simrepo {

using namespace detail;

// Each name here needs its branch in relationshipSession, where an operation without one ends in
// BAD_OPERATION. The list is built once and lives as long as the program, so the reference may be
// kept.
const std::vector<const char*>& relationshipSessionOperations()
{
    static const std::vector<const char*> names{
        "IcreateEmptyRelationshipDefinition",
        "IcreateRelationshipDefinition",
        "IgetRelationshipDefinition",
        "IgetRelationshipDefinitionDescription",
        "IgetRelationshipDefinitionState",
        "IdeleteRelationshipDefinition",
        "IgetRelationshipDefinitionDescriptions",
        "IsaveRel",
    };
    return names;
}

// The lock is held for the whole operation, so a name check and the change that follows it cannot
// be separated by another thread that takes the same lock. Only delete and save fill in name and
// changeKind; the other operations set result.
RelationshipAnswer relationshipSession(PortableServer::POA_ptr poa, const std::string& op, CORBA::NVList_ptr args,
                                       CORBA::TypeCode_ptr resultType)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    RelationshipAnswer answer;
    if (op == "IcreateEmptyRelationshipDefinition") {
        // The description has an id and no roles, so the definition starts with an empty role list
        // and passes through the same checks in newDefinition as a full one.
        IdlStubs::RelationshipDefinitionInstanceAttributes record{};
        const auto& id = recordArg<IdlStubs::BOId>(args, 0);
        record.name = id.name;
        record.versionInfo.version = id.version;
        record.versionInfo.versionFlag = false;
        record.isIdentity = record.isStatic = record.isCached = false;
        record.dataSource.dbmsUrlUnchanged = record.dataSource.dbmsTypeUnchanged = false;
        record.dataSource.login.loginNameUnchanged = record.dataSource.login.passwordUnchanged = false;
        record.dataSource.dbmsType = 0;
        answer.result = refAny(poa, resultType, newDefinition(record));
    } else if (op == "IcreateRelationshipDefinition") {
        answer.result = refAny(poa, resultType,
                               newDefinition(recordArg<IdlStubs::RelationshipDefinitionInstanceAttributes>(args, 0)));
    } else if (op == "IgetRelationshipDefinition") {
        answer.result = refAny(poa, resultType, requireKept(nameOfId(args)));
    } else if (op == "IgetRelationshipDefinitionDescription") {
        answer.result = valueAny(definitionRecord(allObjects().at(requireKept(nameOfId(args)))));
    } else if (op == "IgetRelationshipDefinitionState") {
        answer.result = longAny(longValue(allObjects().at(requireKept(nameOfId(args))), "#State"));
    } else if (op == "IgetRelationshipDefinitionDescriptions") {
        IdlStubs::RelationshipDefinitionInstanceAttributeArray all;
        // Unsaved definitions are left out, so the list agrees with what can be found by name.
        for (auto& [name, o] : allObjects())
            if (o.repoId == kRelationshipDefinition && boolValue(o, "#Kept"))
                append(all, definitionRecord(o));
        answer.result = valueAny(all);
    } else if (op == "IdeleteRelationshipDefinition") {
        answer.name = nameOfId(args);
        allObjects().erase(requireKept(answer.name));
        // The change kinds are 0 for created, 1 for modified and 2 for deleted.
        answer.changeKind = 2;
    } else if (op == "IsaveRel") {
        const std::string definition = objArg(poa, args, 0);
        Obj& o = allObjects().at(definition);
        if (o.repoId != kRelationshipDefinition)
            throw ServerError{"the reference is not a relationship definition of this repository", 2101};
        answer.name = stringValue(o, "Iname");
        // Checked before anything is written, so a refused save changes neither the definition nor
        // its roles. Passing its own key lets a kept definition be saved again.
        refuseDefinitionName(answer.name, definition);
        // Must be read before "#Kept" is set on the next line; otherwise a first save would be
        // reported as a modification.
        answer.changeKind = boolValue(o, "#Kept") ? 1 : 0;
        o.values["#Kept"] = boolAny(true);
        o.values["#CompatibleRuntimeSchema"] = arg(args, 1);
        for (const std::string& role : o.lists["roles"])
            allObjects().at(role).values["#Saved"] = boolAny(true);
    } else {
        throw CORBA::BAD_OPERATION(0, CORBA::COMPLETED_NO);
    }
    return answer;
}

// A name that is not in the table is ignored without an error.
void mapSaved(const std::string& mapObject)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    auto it = allObjects().find(mapObject);
    if (it == allObjects().end())
        return;
    CORBA::WString_var document = wideValue(it->second, "#XMLDoc");
    // A map without a document, or with an empty one, keeps the structure version it had. The null
    // test must come first, as the second test reads the first character.
    if (document.in() != nullptr && document.in()[0] != 0)
        it->second.values["#StructureVersion"] = textAny(kXmlMapStructureVersion);
}

} // namespace simrepo
