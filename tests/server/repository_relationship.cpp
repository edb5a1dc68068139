// Relationship definitions and their roles in the simulated repository
// (IReposRelationshipDefinition, IReposRelationshipRole). A test makes a
// definition with makeRepositoryObject and fills it through its own calls;
// the definition keeps:
//   - its description (IsetInstanceAttributes), whose three flags also
//     become those of IgetIsIdentity / IgetIsStatic / IgetIsCached (set
//     one by one with IsetIs...); IgetInstanceAttributes answers the
//     description with the current flags and the records of the added roles;
//   - its run state: Istart makes it 4 (running), Istop 8 (stopped),
//     read by IgetState (IsetState scripts any code); each is pushed to
//     the domain-state listeners (active 4, inactive 6);
//   - its roles: IcreateEmptyRelationshipRole makes a role that is not yet
//     part of it, IaddRole adds one, IremoveRole and IgetRole find one by
//     name (no such role: a server error).
// A role keeps its name (IsetName / IgetName), its description
// (IsetInstanceAttributes) and its type (IsetType), storage (IsetStorage)
// and stored procedure (IsetSproc); IgetInstanceAttributes answers the
// description with the current name, type, storage and stored procedure.
// The edits beyond these (names refused as duplicates, business object
// attributes, definitions kept by the session): repository_relationship_edits.cpp.
// Global defaults need no rules of their own: the paired IsetDbms... /
// IgetDbms... operations keep the values and Isave is accepted.

#include "repository_p.h"
#include "session_monitor.h"

namespace simrepo::detail {
namespace {

inline constexpr const char* kDefinition = "IDL:IdlStubs/IReposRelationshipDefinition:1.0";
inline constexpr const char* kRole = "IDL:IdlStubs/IReposRelationshipRole:1.0";

CORBA::Any boolValueAny(bool b)
{
    return boolAny(b);
}

IdlStubs::RelationshipRoleInstanceAttributes roleRecord(const Obj& role)
{
    auto record = recordOf<IdlStubs::RelationshipRoleInstanceAttributes>(role, "#InstanceAttributes");
    record.name = CORBA::string_dup(stringValue(role, "Iname").c_str());
    if (role.values.count("#Type"))
        record.type = recordOf<IdlStubs::RoleType>(role, "#Type");
    if (role.values.count("#Storage"))
        record.storage = recordOf<IdlStubs::RoleExtraAttributes>(role, "#Storage");
    if (role.values.count("#Sproc"))
        record.storedProcedure = recordOf<IdlStubs::DbObjectName>(role, "#Sproc");
    return record;
}

// --- Definitions ---

CORBA::Any setDefinitionAttributes(Request& r)
{
    const IdlStubs::RelationshipDefinitionInstanceAttributes* record = nullptr;
    CORBA::Any given = arg(r.args, 0);
    if (!(given >>= record) || record == nullptr)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    r.obj.values["#IsIdentity"] = boolValueAny(record->isIdentity);
    r.obj.values["#IsStatic"] = boolValueAny(record->isStatic);
    r.obj.values["#IsCached"] = boolValueAny(record->isCached);
    r.obj.values["#InstanceAttributes"] = given;
    return CORBA::Any();
}

CORBA::Any getDefinitionAttributes(Request& r)
{
    CORBA::Any a;
    a <<= definitionRecord(r.obj);
    return a;
}

// The domain-state listeners hear of a definition started (active) or stopped (inactive).
void pushRelationshipState(Request& r, bool started)
{
    const IdlStubs::RelationshipDefinitionInstanceAttributes record = definitionRecord(r.obj);
    simmonitor::componentStateChanged(record.name.in(), record.versionInfo.version.in(),
                                      IdlStubs::RELATIONSHIP_DEFINITION_TYPE,
                                      started ? IdlStubs::STATUS_ACTIVE : IdlStubs::STATUS_INACTIVE,
                                      started ? "relationship started" : "relationship stopped");
}

CORBA::Any start(Request& r)
{
    r.obj.values["#State"] <<= static_cast<CORBA::Long>(4);
    pushRelationshipState(r, true);
    return CORBA::Any();
}

CORBA::Any stop(Request& r)
{
    r.obj.values["#State"] <<= static_cast<CORBA::Long>(8);
    pushRelationshipState(r, false);
    return CORBA::Any();
}

// The definitions the simulated server keeps all suit its run-time schema.
CORBA::Any hasCompatibleRuntimeSchema(Request&)
{
    return boolAny(true);
}

CORBA::Any createEmptyRole(Request& r)
{
    return refAny(r.poa, r.resultType, newChild(kRole, "Iname", strArg(r.args, 0)));
}

CORBA::Any addRole(Request& r)
{
    const std::string role = objArg(r.poa, r.args, 0);
    refuseRoleName(r.obj, stringValue(allObjects().at(role), "Iname"), role);
    attach(r.obj, "roles", role, "role");
    return CORBA::Any();
}

CORBA::Any removeRole(Request& r)
{
    detach(r.obj, "roles", strArg(r.args, 0), "role");
    return CORBA::Any();
}

CORBA::Any getRole(Request& r)
{
    return refAny(r.poa, r.resultType, childOf(r.obj, "roles", strArg(r.args, 0), "role"));
}

// --- Roles ---

CORBA::Any setRoleName(Request& r)
{
    if (Obj* owner = definitionOf(r.self))
        refuseRoleName(*owner, strArg(r.args, 0), r.self);
    r.obj.values["Iname"] = arg(r.args, 0);
    return CORBA::Any();
}

CORBA::Any getRoleName(Request& r)
{
    CORBA::Any a;
    a <<= stringValue(r.obj, "Iname").c_str();
    return a;
}

CORBA::Any getRoleAttributes(Request& r)
{
    CORBA::Any a;
    a <<= roleRecord(r.obj);
    return a;
}

} // namespace

IdlStubs::RelationshipDefinitionInstanceAttributes definitionRecord(Obj& definition)
{
    auto record = recordOf<IdlStubs::RelationshipDefinitionInstanceAttributes>(definition, "#InstanceAttributes");
    record.name = CORBA::string_dup(stringValue(definition, "Iname").c_str());
    record.isIdentity = boolValue(definition, "#IsIdentity");
    record.isStatic = boolValue(definition, "#IsStatic");
    record.isCached = boolValue(definition, "#IsCached");
    const std::vector<std::string>& roles = definition.lists["roles"];
    record.roles.length(static_cast<CORBA::ULong>(roles.size()));
    for (CORBA::ULong i = 0; i < roles.size(); ++i)
        record.roles[i] = roleRecord(allObjects().at(roles[i]));
    return record;
}

void addRelationshipRules(Rules& rules)
{
    rules.add(kDefinition, {
                               {"IsetInstanceAttributes", setDefinitionAttributes},
                               {"IgetInstanceAttributes", getDefinitionAttributes},
                               {"Istart", start},
                               {"Istop", stop},
                               {"IhasCompatibleRuntimeSchema", hasCompatibleRuntimeSchema},
                               {"IcreateEmptyRelationshipRole", createEmptyRole},
                               {"IaddRole", addRole},
                               {"IremoveRole", removeRole},
                               {"IgetRole", getRole},
                           });
    rules.add(kRole, {
                         {"IsetName", setRoleName},
                         {"IgetName", getRoleName},
                         {"IgetInstanceAttributes", getRoleAttributes},
                     });
}

} // namespace simrepo::detail
