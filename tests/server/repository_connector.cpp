// Connectors of the simulated repository and engine. A repository connector
// (IReposConnector, made by the session's IcreateConnector) keeps what is
// set on it: version, queues, transaction level, properties (its
// configuration in "AppEndConfInfo", its map associations in
// "AssociatedMaps"), supported business objects (repository_collaboration.cpp)
// and the resources IupdateResources stores (read back by IgetAllResources;
// none until then). The session's IgetDefaultConnectorResources answers the
// fixed defaults below.
//
// The running connector (IConnector) is made by the session's
// IloadConnector from what the repository connector holds at that moment:
// the attributes of "AppEndConfInfo" become its properties (name, value,
// type, in order) and it takes the stored resources. From then on it keeps
// its own: IsetProperty (a new name is a String, 5), IsetPropertyValueAndType,
// IgetProperty, IdeleteProperty (an unknown name is refused),
// IgetAllProperties, IgetAllResources, IupdateResources. Its status moves
//   IStart -> 4 (active), IPause -> 8 (paused), IStop -> 6 (inactive),
// starting at 6, each move pushed to the domain-state listeners as the
// controller's state (session_monitor.h); IgetStatus hands out a new
// IConnStatus with it, and
// IgetConnectorAgent its agent (IConnectorAgent: Iterminate and Irestart
// are accepted). Its operations are answered through the session's table
// (session.cpp), ahead of the property operations every repository object
// answers, whose names they share.
//
// The map service's IgetAllToBeDeployedMaps lists the associations stored
// in a connector's "AssociatedMaps": one record per attribute {map name
// (empty for "<None>&<key>"), the attribute's value, stored (true), the key
// (the attribute's description), false}.

#include "repository_p.h"
#include "session_monitor.h"

#include <idlorb/wire.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace simrepo {
namespace detail {
namespace {

constexpr const char* kReposConnector = "IDL:IdlStubs/IReposConnector:1.0";
constexpr const char* kConnectorRun = "IDL:IdlStubs/IConnector:1.0";
constexpr const char* kConnStatus = "IDL:IdlStubs/IConnStatus:1.0";
constexpr const char* kConnectorAgent = "IDL:IdlStubs/IConnectorAgent:1.0";

constexpr CORBA::Long kConnActive = 4;
constexpr CORBA::Long kConnInactive = 6;
constexpr CORBA::Long kConnPaused = 8;
constexpr CORBA::Long kStringType = 5;

CORBA::Any resourcesOf(const Obj& o)
{
    auto v = o.values.find("#resources");
    if (v != o.values.end())
        return v->second;
    CORBA::Any a;
    a <<= IdlStubs::IResourceArray();
    return a;
}

CORBA::Any getAllResources(Request& r)
{
    return resourcesOf(r.obj);
}

CORBA::Any updateResources(Request& r)
{
    const IdlStubs::IResourceArray* resources = nullptr;
    if (!(arg(r.args, 0) >>= resources) || resources == nullptr)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    r.obj.values["#resources"] = arg(r.args, 0);
    return CORBA::Any();
}

// The property of that name among an object's properties; empty when none.
std::string propertyOf(Obj& owner, const std::string& name)
{
    auto it = findChild(owner, "properties", name);
    return it == owner.lists["properties"].end() ? std::string() : *it;
}

// --- The running connector's properties. ---

std::string propKey(const std::string& name)
{
    return "#prop:" + name;
}

std::string typeKey(const std::string& name)
{
    return "#type:" + name;
}

bool hasProperty(Obj& o, const std::string& name)
{
    return o.values.count(propKey(name)) != 0;
}

void storeProperty(Obj& o, const std::string& name, const CORBA::Any& value, CORBA::Long type)
{
    if (!hasProperty(o, name))
        o.lists["#props"].push_back(name);
    o.values[propKey(name)] = value;
    o.values[typeKey(name)] = longAny(type);
}

void refuseUnknown(Obj& o, const std::string& name)
{
    if (!hasProperty(o, name))
        throw ServerError{"the connector has no property \"" + name + "\"", 3};
}

} // namespace
} // namespace detail

using namespace detail;

namespace {

void setAllocation(IdlStubs::ResourcePoolAllocation& a, const char* className, const char* tag, CORBA::Long minimum,
                   CORBA::Long maximum)
{
    a.className = CORBA::string_dup(className);
    a.tag = CORBA::string_dup(tag);
    a.minimum = minimum;
    a.maximum = maximum;
}

} // namespace

CORBA::Any defaultConnectorResources()
{
    IdlStubs::IResourceArray resources;
    resources.length(2);
    resources[0].name = CORBA::string_dup("ConnectorThreads");
    resources[0].value = 4;
    resources[0].allocations.length(1);
    setAllocation(resources[0].allocations[0], "ThreadPool", "threads", 1, 10);
    resources[1].name = CORBA::string_dup("Memory");
    resources[1].value = 64;
    resources[1].allocations.length(2);
    setAllocation(resources[1].allocations[0], "Heap", "mb", 16, 256);
    setAllocation(resources[1].allocations[1], "Stack", "kb", 1, 8);
    CORBA::Any a;
    a <<= resources;
    return a;
}

std::string loadConnector(const std::string& reposObject)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    auto& objects = allObjects();
    Obj& repos = objects.at(reposObject);
    std::string run = newObject(kConnectorRun);
    Obj& o = objects.at(run);
    o.values["Iname"] = repos.values["Iname"];
    o.values["#status"] = longAny(kConnInactive);
    o.values["#resources"] = resourcesOf(repos);
    const std::string config = propertyOf(repos, "AppEndConfInfo");
    if (!config.empty())
        for (const std::string& a : objects.at(config).lists["attributes"]) {
            Obj& attribute = objects.at(a);
            storeProperty(o, stringValue(attribute, "Iname"), attribute.values["Ivalue"],
                          longValue(attribute, "IattrType"));
        }
    std::string agent = newObject(kConnectorAgent);
    CORBA::Any agentName;
    agentName <<= agent.c_str();
    o.values["#agent"] = agentName;
    return run;
}

std::optional<CORBA::Any> connectorRun(PortableServer::POA_ptr poa, const std::string& objectName,
                                       const std::string& op, CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    auto found = allObjects().find(objectName);
    if (found == allObjects().end() || found->second.repoId != kConnectorRun)
        throw CORBA::OBJECT_NOT_EXIST(0, CORBA::COMPLETED_NO);
    Obj& o = found->second;
    if (op == "IgetAllProperties") {
        IdlStubs::ConnectorPropsDefArray all;
        for (const std::string& name : o.lists["#props"]) {
            const CORBA::ULong n = all.length();
            all.length(n + 1);
            all[n].propertyName = CORBA::string_dup(name.c_str());
            all[n].propertyValue = wideValue(o, propKey(name).c_str());
            all[n].propertyType = longValue(o, typeKey(name).c_str());
        }
        CORBA::Any a;
        a <<= all;
        return a;
    }
    if (op == "IsetProperty") {
        const std::string name = strArg(args, 0);
        storeProperty(o, name, arg(args, 1), hasProperty(o, name) ? longValue(o, typeKey(name).c_str()) : kStringType);
        return CORBA::Any();
    }
    if (op == "IsetPropertyValueAndType") {
        storeProperty(o, strArg(args, 0), arg(args, 1), longArg(args, 2));
        return CORBA::Any();
    }
    if (op == "IgetProperty") {
        const std::string name = strArg(args, 0);
        refuseUnknown(o, name);
        return o.values[propKey(name)];
    }
    if (op == "IdeleteProperty") {
        const std::string name = strArg(args, 0);
        refuseUnknown(o, name);
        o.values.erase(propKey(name));
        o.values.erase(typeKey(name));
        auto& names = o.lists["#props"];
        names.erase(std::find(names.begin(), names.end(), name));
        return CORBA::Any();
    }
    if (op == "IgetAllResources")
        return resourcesOf(o);
    if (op == "IupdateResources") {
        Request r{poa, objectName, o, op, args, resultType};
        return updateResources(r);
    }
    if (op == "IStart" || op == "IStop" || op == "IPause") {
        const CORBA::Long status = op == "IStart" ? kConnActive : op == "IStop" ? kConnInactive : kConnPaused;
        o.values["#status"] = longAny(status);
        // The connector's controller moved: told to the domain-state listeners.
        simmonitor::componentStateChanged(stringValue(o, "Iname"), "1.0.0", IdlStubs::CONNECTOR_CONTROLLER_TYPE, status,
                                          status == kConnActive   ? "controller active"
                                          : status == kConnPaused ? "controller paused"
                                                                  : "controller inactive");
        return CORBA::Any();
    }
    if (op == "IgetStatus") {
        std::string status = newObject(kConnStatus);
        allObjects().at(status).values["Status"] = o.values["#status"];
        return refAny(poa, resultType, status);
    }
    if (op == "IgetConnectorAgent")
        return refAny(poa, resultType, stringValue(o, "#agent"));
    return std::nullopt;
}

CORBA::Any toBeDeployedMaps(const std::string& reposObject)
{
    std::lock_guard<std::recursive_mutex> guard(lock());
    IdlStubs::ZuvMapArray records;
    auto found = allObjects().find(reposObject);
    const std::string maps = found == allObjects().end() ? std::string() : propertyOf(found->second, "AssociatedMaps");
    if (!maps.empty())
        for (const std::string& a : allObjects().at(maps).lists["attributes"]) {
            Obj& attribute = allObjects().at(a);
            std::string name = stringValue(attribute, "Iname");
            CORBA::WString_var type = wideValue(attribute, "Ivalue");
            CORBA::WString_var key = wideValue(attribute, "Idescription");
            if (name.rfind("<None>&", 0) == 0)
                name.clear();
            const CORBA::ULong n = records.length();
            records.length(n + 1);
            records[n].mapName = CORBA::string_dup(name.c_str());
            records[n].mapType = CORBA::string_dup(idlorb::toUtf8(type.in()).c_str());
            records[n].mapFlag = true;
            records[n].businessObjectName = CORBA::string_dup(idlorb::toUtf8(key.in()).c_str());
            records[n].businessObjectFlag = false;
        }
    CORBA::Any a;
    a <<= records;
    return a;
}

namespace detail {

void addConnectorRules(Rules& rules)
{
    rules.add(kReposConnector, {
                                   {"IgetAllResources", getAllResources},
                                   {"IupdateResources", updateResources},
                               });
}

} // namespace detail
} // namespace simrepo
