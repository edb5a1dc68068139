// Templates, collaborations and connectors of the simulated repository:
// the ports (business object references) and scenarios that templates and
// collaborations hold, a scenario's model (IReposScenario), and a
// connector's mappings and supported definitions. The port, scenario and
// connector operations are answered on any repository object, as the
// server does for every owner that has them.

#include "repository_p.h"

#include <algorithm>

namespace simrepo::detail {
namespace {

// --- Ports. ---

CORBA::Any createEmptyBusObjRef(Request& r)
{
    return refAny(r.poa, r.resultType, newChild(kPort, "IbusObjName", strArg(r.args, 0)));
}

CORBA::Any addBusObjRef(Request& r)
{
    std::string p = objArg(r.poa, r.args, 0);
    if (allObjects().at(p).repoId != kPort)
        throw ServerError{"not a business object reference", 8};
    attach(r.obj, "ports", p, "port");
    return CORBA::Any();
}

CORBA::Any getBusObjRef(Request& r)
{
    return refAny(r.poa, r.resultType, childOf(r.obj, "ports", strArg(r.args, 0), "port"));
}

// IdeleteBusObjRef (owner name, port name).
CORBA::Any deleteBusObjRef(Request& r)
{
    detach(r.obj, "ports", strArg(r.args, 1), "port");
    return CORBA::Any();
}

CORBA::Any getAllBusObjRefs(Request& r)
{
    return enumOfChildren(r.poa, r.resultType, r.obj.lists["ports"]);
}

// --- Scenarios and their models. ---

CORBA::Any createEmptyScenario(Request& r)
{
    return refAny(r.poa, r.resultType, newChild(kScenario, "Iname", strArg(r.args, 0)));
}

CORBA::Any addScenario(Request& r)
{
    std::string s = objArg(r.poa, r.args, 0);
    if (allObjects().at(s).repoId != kScenario)
        throw ServerError{"not a scenario", 8};
    attach(r.obj, "scenarios", s, "scenario");
    return CORBA::Any();
}

CORBA::Any getScenario(Request& r)
{
    return refAny(r.poa, r.resultType, childOf(r.obj, "scenarios", strArg(r.args, 0), "scenario"));
}

CORBA::Any deleteScenario(Request& r)
{
    detach(r.obj, "scenarios", strArg(r.args, 0), "scenario");
    return CORBA::Any();
}

CORBA::Any getAllScenarios(Request& r)
{
    return enumOfChildren(r.poa, r.resultType, r.obj.lists["scenarios"]);
}

// IcreateEmptyModelScenario makes a new model; IgetModelScenario gives the
// one there is, made on first use.
CORBA::Any modelScenario(Request& r)
{
    auto& model = r.obj.lists["model"];
    if (r.op == "IcreateEmptyModelScenario" || model.empty())
        model.assign(1, newObject(kModel));
    return refAny(r.poa, r.resultType, model.front());
}

// --- A connector's mappings and supported definitions. ---

CORBA::Any createEmptyMap(Request& r)
{
    return refAny(r.poa, r.resultType, newChild(kMapping, "Iname", strArg(r.args, 0)));
}

CORBA::Any addMapping(Request& r)
{
    std::string m = objArg(r.poa, r.args, 0);
    if (allObjects().at(m).repoId != kMapping)
        throw ServerError{"not a connector mapping", 8};
    attach(r.obj, "mappings", m, "mapping");
    return CORBA::Any();
}

CORBA::Any deleteMapping(Request& r)
{
    detach(r.obj, "mappings", strArg(r.args, 0), "mapping");
    return CORBA::Any();
}

CORBA::Any getAllMappings(Request& r)
{
    return enumOfChildren(r.poa, r.resultType, r.obj.lists["mappings"]);
}

// IaddSupportedSpec and IaddDeltaSupport (definition name, flag): the name
// joins its list once, the flag is kept per name.
CORBA::Any addSupport(Request& r)
{
    Obj& o = r.obj;
    std::string list = r.op == "IaddSupportedSpec" ? "supported" : "delta";
    std::string bo = strArg(r.args, 0);
    auto& l = o.lists[list];
    if (std::find(l.begin(), l.end(), bo) == l.end())
        l.push_back(bo);
    o.values["#" + list + ":" + bo] = arg(r.args, 1);
    return CORBA::Any();
}

CORBA::Any deleteSupportedSpec(Request& r)
{
    Obj& o = r.obj;
    auto& l = o.lists["supported"];
    auto it = std::find(l.begin(), l.end(), strArg(r.args, 0));
    if (it == l.end())
        throw ServerError{"the connector does not support \"" + strArg(r.args, 0) + "\"", 3};
    l.erase(it);
    o.values.erase("#supported:" + strArg(r.args, 0));
    return CORBA::Any();
}

// IisMapped and IisDeltaSupported: the flag added with the name.
CORBA::Any supportFlag(Request& r)
{
    std::string key = std::string(r.op == "IisMapped" ? "#supported:" : "#delta:") + strArg(r.args, 0);
    auto v = r.obj.values.find(key);
    if (v == r.obj.values.end())
        throw ServerError{"the connector does not support \"" + strArg(r.args, 0) + "\"", 3};
    return v->second;
}

// IgetAllSupportedBusObjSpecs and IgetAllBusObjDeltaSupports: the names.
CORBA::Any supportedNames(Request& r)
{
    std::vector<CORBA::Any> items;
    for (const std::string& s : r.obj.lists[r.op == "IgetAllSupportedBusObjSpecs" ? "supported" : "delta"]) {
        CORBA::Any a;
        a <<= s.c_str();
        items.push_back(a);
    }
    return makeEnum(r.poa, r.resultType, std::move(items), false);
}

} // namespace

void addCollaborationRules(Rules& rules)
{
    rules.addShared({
        {"IcreateEmptyBusObjRef", createEmptyBusObjRef},
        {"IaddBusObjRef", addBusObjRef},
        {"IgetBusObjRef", getBusObjRef},
        {"IdeleteBusObjRef", deleteBusObjRef},
        {"IgetAllBusObjRefs", getAllBusObjRefs},
        {"IcreateEmptyScenario", createEmptyScenario},
        {"IaddScenario", addScenario},
        {"IgetScenario", getScenario},
        {"IdeleteScenario", deleteScenario},
        {"IgetAllScenarios", getAllScenarios},
        {"IcreateEmptyMap", createEmptyMap},
        {"IaddMapping", addMapping},
        {"IdeleteMapping", deleteMapping},
        {"IgetAllMappings", getAllMappings},
        {"IaddSupportedSpec", addSupport},
        {"IaddDeltaSupport", addSupport},
        {"IdeleteSupportedSpec", deleteSupportedSpec},
        {"IisMapped", supportFlag},
        {"IisDeltaSupported", supportFlag},
        {"IgetAllSupportedBusObjSpecs", supportedNames},
        {"IgetAllBusObjDeltaSupports", supportedNames},
    });
    rules.add(kScenario, {
                             {"IcreateEmptyModelScenario", modelScenario},
                             {"IgetModelScenario", modelScenario},
                         });
}

} // namespace simrepo::detail
