// Native map definitions of the simulated repository
// (IReposNativeMapDefinition) and their method interface
// (IReposNativeMapDLMInfo), the model method of its diagram
// (IModelDLMMethod, answered by the model rules) and its compile. A map keeps its whole record; the operations on
// its parts (name, version information, method) read and change that
// record, so that every way of reading the map gives the same values. The
// method interface works on the record of the map it was handed out by;
// once that map is deleted it refuses every operation.

#include "repository_p.h"

#include <idlorb/wire.h>

#include <string>
#include <vector>

namespace simrepo::detail {
namespace {

// The map whose record the request works on: the object itself, or for a
// method interface the map that handed it out.
Obj& mapOf(Request& r)
{
    auto& all = allObjects();
    auto owner = r.obj.repoId == kNativeMap ? all.find(r.self) : all.find(stringValue(r.obj, "#map"));
    if (owner == all.end())
        throw ServerError{"the native map was deleted", 3};
    return owner->second;
}

void requireMap(Request& r)
{
    mapOf(r);
}

void store(Obj& map, const IdlStubs::NativeMapInstanceAttributes& record)
{
    CORBA::Any a;
    a <<= record;
    map.values["#InstanceAttributes"] = a;
}

template <class T> CORBA::Any result(const T& value)
{
    CORBA::Any a;
    a <<= value;
    return a;
}

template <class T> const T& structArg(Request& r, CORBA::ULong i)
{
    const T* given = nullptr;
    if (!(arg(r.args, i) >>= given) || !given)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    return *given;
}

// The method's name, as the record has it; any other is refused.
void checkMethod(const IdlStubs::DLMInfoInstanceAttributes& dlm, const std::string& method)
{
    if (method != dlm.methodName.in())
        throw ServerError{"no method \"" + method + "\"", 3};
}

// --- The map definition. ---

CORBA::Any setInstanceAttributes(Request& r)
{
    store(mapOf(r), structArg<IdlStubs::NativeMapInstanceAttributes>(r, 0));
    return CORBA::Any();
}

CORBA::Any getInstanceAttributes(Request& r)
{
    return result(instanceRecordOf(mapOf(r)));
}

CORBA::Any setDlmInfo(Request& r)
{
    Obj& map = mapOf(r);
    IdlStubs::NativeMapInstanceAttributes record = instanceRecordOf(map);
    record.dlmInfo = structArg<IdlStubs::DLMInfoInstanceAttributes>(r, 0);
    store(map, record);
    return CORBA::Any();
}

CORBA::Any getDlmInfo(Request& r)
{
    return result(instanceRecordOf(mapOf(r)).dlmInfo);
}

CORBA::Any setVersionInfo(Request& r)
{
    Obj& map = mapOf(r);
    IdlStubs::NativeMapInstanceAttributes record = instanceRecordOf(map);
    record.versionInfo = structArg<IdlStubs::NameAndFlag>(r, 0);
    store(map, record);
    return CORBA::Any();
}

CORBA::Any getVersionInfo(Request& r)
{
    return result(instanceRecordOf(mapOf(r)).versionInfo);
}

CORBA::Any setName(Request& r)
{
    Obj& map = mapOf(r);
    IdlStubs::NativeMapInstanceAttributes record = instanceRecordOf(map);
    record.name = strArg(r.args, 0).c_str();
    store(map, record);
    return CORBA::Any();
}

CORBA::Any getName(Request& r)
{
    return result(instanceRecordOf(mapOf(r)).name.in());
}

CORBA::Any getVersion(Request& r)
{
    return result(instanceRecordOf(mapOf(r)).versionInfo.version.in());
}

// The map's method interface on its record: one per map, so that the
// properties kept on it (run-time settings) stay with the map.
CORBA::Any getDlmInterface(Request& r)
{
    Obj& map = mapOf(r);
    std::string info = stringValue(map, "#dlm");
    if (info.empty() || !allObjects().count(info)) {
        info = newObject(kDlmInfo);
        CORBA::Any a;
        a <<= r.self.c_str();
        allObjects().at(info).values["#map"] = a;
        a <<= info.c_str();
        map.values["#dlm"] = a;
    }
    return refAny(r.poa, r.resultType, info);
}

// --- The map's model method (served by the model rules) and its compile. ---

std::string modelKey(const std::string& method)
{
    return "#model\n" + method;
}

// IcreateEmptyModelDLMMethod (method): a new, empty model in place of any
// the method had. Only the method the record names has a model.
CORBA::Any createEmptyModel(Request& r)
{
    Obj& map = mapOf(r);
    std::string method = strArg(r.args, 0);
    checkMethod(instanceRecordOf(map).dlmInfo, method);
    std::string model = newObject(kModelDlm);
    CORBA::Any a;
    a <<= model.c_str();
    map.values[modelKey(method)] = a;
    return refAny(r.poa, r.resultType, model);
}

std::string modelOf(Obj& map, const std::string& method)
{
    std::string model = stringValue(map, modelKey(method).c_str());
    if (model.empty() || !allObjects().count(model))
        throw ServerError{"the method \"" + method + "\" has no model", 3};
    return model;
}

CORBA::Any getModel(Request& r)
{
    return refAny(r.poa, r.resultType, modelOf(mapOf(r), strArg(r.args, 0)));
}

// Icompile: the compiler's messages, which also become the map's message
// file. A map without parameters or without a model does not compile.
CORBA::Any compile(Request& r)
{
    Obj& map = mapOf(r);
    const IdlStubs::NativeMapInstanceAttributes record = instanceRecordOf(map);
    const IdlStubs::DLMInfoInstanceAttributes& dlm = record.dlmInfo;
    const std::string method = idlorb::toStr(dlm.methodName.in());
    if (dlm.inputParms.length() == 0 || dlm.outputParms.length() == 0)
        throw ServerError{"the map \"" + idlorb::toStr(record.name.in()) + "\" has no parameters", 9};
    Obj& model = allObjects().at(modelOf(map, method));
    size_t nodes = 0, links = 0;
    for (const std::string& e : model.lists["elements"])
        (allObjects().at(e).repoId == kNode ? nodes : links) += 1;
    const std::vector<std::string> messages = {
        "Compiling " + idlorb::toStr(record.name.in()) + " version " + idlorb::toStr(record.versionInfo.version.in()),
        method + ": " + std::to_string(dlm.inputParms.length()) + " input(s), " +
            std::to_string(dlm.outputParms.length()) + " output(s), " + std::to_string(nodes) + " node(s), " +
            std::to_string(links) + " link(s)",
        "Compiled without errors",
    };
    std::string file;
    std::vector<CORBA::Any> items;
    for (const std::string& m : messages) {
        file += m + "\n";
        CORBA::WString_var wide = idlorb::dupWideUtf8(m);
        CORBA::Any a;
        a <<= wide.in();
        items.push_back(a);
    }
    CORBA::Any text;
    text <<= file.c_str();
    map.values["#MessageFile"] = text;
    return makeEnum(r.poa, r.resultType, std::move(items), false);
}

CORBA::Any bindConns(Request& r)
{
    mapOf(r).values["#BoundConns"] = arg(r.args, 0);
    return CORBA::Any();
}

CORBA::Any boundConns(Request& r)
{
    Obj& map = mapOf(r);
    auto v = map.values.find("#BoundConns");
    return v != map.values.end() ? v->second : result(IdlStubs::StringArray());
}

CORBA::Any setXmlDoc(Request& r)
{
    mapOf(r).values["#XMLDoc"] = arg(r.args, 0);
    return CORBA::Any();
}

CORBA::Any getXmlDoc(Request& r)
{
    Obj& map = mapOf(r);
    auto v = map.values.find("#XMLDoc");
    return v != map.values.end() ? v->second : defaultOf(r.resultType);
}

// --- The method interface: the record's method information. ---

IdlStubs::DLMParmInstanceAttributes parmOf(const IdlStubs::DLMParmInstanceAttributeArray& parms,
                                           const std::string& parm)
{
    for (CORBA::ULong i = 0; i < parms.length(); ++i)
        if (parm == parms[i].name.in())
            return parms[i];
    throw ServerError{"no parameter \"" + parm + "\"", 3};
}

CORBA::Any dlmSetInstanceAttributes(Request& r)
{
    Obj& map = mapOf(r);
    IdlStubs::NativeMapInstanceAttributes record = instanceRecordOf(map);
    record.dlmInfo = structArg<IdlStubs::DLMInfoInstanceAttributes>(r, 0);
    store(map, record);
    return CORBA::Any();
}

CORBA::Any dlmGetInstanceAttributes(Request& r)
{
    IdlStubs::NativeMapInstanceAttributes record = instanceRecordOf(mapOf(r));
    checkMethod(record.dlmInfo, strArg(r.args, 0));
    return result(record.dlmInfo);
}

// IgetInputParmInfo and IgetOutputParmInfo (method, parameter).
CORBA::Any dlmParmInfo(Request& r)
{
    IdlStubs::NativeMapInstanceAttributes record = instanceRecordOf(mapOf(r));
    const IdlStubs::DLMInfoInstanceAttributes& dlm = record.dlmInfo;
    checkMethod(dlm, strArg(r.args, 0));
    return result(parmOf(r.op == "IgetInputParmInfo" ? dlm.inputParms : dlm.outputParms, strArg(r.args, 1)));
}

CORBA::Any dlmGetName(Request& r)
{
    return result(instanceRecordOf(mapOf(r)).dlmInfo.identity.name.in());
}

CORBA::Any dlmGetVersion(Request& r)
{
    return result(instanceRecordOf(mapOf(r)).dlmInfo.identity.version.in());
}

CORBA::Any dlmGetDescription(Request& r)
{
    return result(instanceRecordOf(mapOf(r)).dlmInfo.description.in());
}

CORBA::Any dlmSetDescription(Request& r)
{
    Obj& map = mapOf(r);
    IdlStubs::NativeMapInstanceAttributes record = instanceRecordOf(map);
    const CORBA::WChar* w = nullptr;
    if (!(arg(r.args, 0) >>= w))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    record.dlmInfo.description = CORBA::wstring_dup(w ? w : L"");
    store(map, record);
    return CORBA::Any();
}

CORBA::Any dlmGetIsCompiled(Request& r)
{
    return boolAny(instanceRecordOf(mapOf(r)).dlmInfo.isCompiled);
}

CORBA::Any dlmSetIsCompiled(Request& r)
{
    Obj& map = mapOf(r);
    IdlStubs::NativeMapInstanceAttributes record = instanceRecordOf(map);
    CORBA::Boolean compiled = 0;
    if (!(arg(r.args, 0) >>= CORBA::Any::to_boolean(compiled)))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    record.dlmInfo.isCompiled = compiled;
    store(map, record);
    return CORBA::Any();
}

// IdeleteAllParms (method): the method's inputs and outputs go.
CORBA::Any dlmDeleteAllParms(Request& r)
{
    Obj& map = mapOf(r);
    IdlStubs::NativeMapInstanceAttributes record = instanceRecordOf(map);
    checkMethod(record.dlmInfo, strArg(r.args, 0));
    record.dlmInfo.inputParms.length(0);
    record.dlmInfo.outputParms.length(0);
    store(map, record);
    return CORBA::Any();
}

CORBA::Any dlmGetTraceLevel(Request& r)
{
    return result(instanceRecordOf(mapOf(r)).dlmInfo.traceLevel);
}

CORBA::Any dlmSetTraceLevel(Request& r)
{
    Obj& map = mapOf(r);
    IdlStubs::NativeMapInstanceAttributes record = instanceRecordOf(map);
    record.dlmInfo.traceLevel = longArg(r.args, 0);
    store(map, record);
    return CORBA::Any();
}

} // namespace

void addNativeMapRules(Rules& rules)
{
    rules.add(kNativeMap, {
                              {"IsetInstanceAttributes", setInstanceAttributes},
                              {"IgetInstanceAttributes", getInstanceAttributes},
                              {"IsetDLMInfo", setDlmInfo},
                              {"IgetDLMInfo", getDlmInfo},
                              {"IsetVersionInfo", setVersionInfo},
                              {"IgetVersionInfo", getVersionInfo},
                              {"IsetName", setName},
                              {"IgetName", getName},
                              {"IgetVersion", getVersion},
                              {"IgetDLMInterface", getDlmInterface},
                              {"IsetXMLDoc", setXmlDoc},
                              {"IgetXMLDoc", getXmlDoc},
                              {"IcreateEmptyModelDLMMethod", createEmptyModel},
                              {"IgetModelDLMMethod", getModel},
                              {"Icompile", compile},
                              {"IbindConns", bindConns},
                              {"IgetBoundConns", boundConns},
                          });
    rules.add(kDlmInfo, {
                            {"IsetInstanceAttributes", dlmSetInstanceAttributes},
                            {"IgetInstanceAttributes", dlmGetInstanceAttributes},
                            {"IgetInputParmInfo", dlmParmInfo},
                            {"IgetOutputParmInfo", dlmParmInfo},
                            {"IgetName", dlmGetName},
                            {"IgetVersion", dlmGetVersion},
                            {"IgetDescription", dlmGetDescription},
                            {"IsetDescription", dlmSetDescription},
                            {"IgetTraceLevel", dlmGetTraceLevel},
                            {"IsetTraceLevel", dlmSetTraceLevel},
                            {"IgetIsCompiled", dlmGetIsCompiled},
                            {"IsetIsCompiled", dlmSetIsCompiled},
                            {"IdeleteAllParms", dlmDeleteAllParms},
                        });
    // Every request on either reaches the map's record first (the method
    // interface of a deleted map refuses even the rules by name).
    rules.setGuard(kNativeMap, requireMap);
    rules.setGuard(kDlmInfo, requireMap);
}

} // namespace simrepo::detail
