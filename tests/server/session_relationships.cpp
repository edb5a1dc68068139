// The simulated server's translator and relationship instance store: see
// session_relationships.h.
#include "session_relationships.h"

#include "session_translator.h"
#include "simrequest.h"

#include <idlorb/wire.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace simrel {
namespace {

using simargs::arg;
using simargs::longArg;
using simargs::ServerError;
using simargs::strArg;

template <class T> const T& structArg(CORBA::NVList_ptr args, CORBA::ULong i)
{
    const T* value = nullptr;
    if (!(arg(args, i) >>= value) || !value)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    return *value;
}

std::string wideArg(CORBA::NVList_ptr args, CORBA::ULong i)
{
    const CORBA::WChar* value = nullptr;
    if (!(arg(args, i) >>= value))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    return idlorb::toUtf8(value);
}

bool boolArg(CORBA::NVList_ptr args, CORBA::ULong i)
{
    CORBA::Boolean value = false;
    if (!(arg(args, i) >>= CORBA::Any::to_boolean(value)))
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    return value;
}

template <class T> CORBA::Any anyOf(const T& value)
{
    CORBA::Any a;
    a <<= value;
    return a;
}

// --- The translator. ---

bool numeric(const std::string& type)
{
    return type == "INTEGER" || type == "FLOAT" || type == "DOUBLE";
}

CORBA::Long conversionLevel(const std::string& from, const std::string& to)
{
    if (from == to)
        return 0;
    if (to == "STRING" || (numeric(from) && numeric(to)))
        return 1;
    return 2;
}

// --- The relationship instances. ---

using Date = std::tuple<CORBA::Long, CORBA::Long, CORBA::Long, CORBA::Long, CORBA::Long, CORBA::Long>;

Date dateOf(const IdlStubs::DateDef& d)
{
    return {d.year, d.month, d.day, d.hour, d.minute, d.second};
}

struct Instance {
    CORBA::Long id = 0;
    // role -> history, oldest first
    std::map<std::string, std::vector<IdlStubs::ParticipantInstance>> participants;
};

struct Relationship {
    CORBA::Long nextId = 1;
    std::vector<Instance> instances;
};

std::map<std::string, Relationship> g_relationships;
long g_clockMinutes = 0; // minutes after 2024-01-01 10:00:00

IdlStubs::DateDef tick()
{
    const long minutes = 10 * 60 + g_clockMinutes++;
    IdlStubs::DateDef d{};
    d.year = 2024;
    d.month = 0;
    d.day = 1 + static_cast<CORBA::Long>(minutes / (24 * 60));
    d.hour = static_cast<CORBA::Long>((minutes / 60) % 24);
    d.minute = static_cast<CORBA::Long>(minutes % 60);
    d.second = 0;
    d.reserved = 0;
    d.timeZone = CORBA::string_dup("GMT");
    return d;
}

Relationship& relationshipOf(const std::string& name)
{
    if (name.empty())
        throw ServerError{"a relationship needs a name", 3100};
    return g_relationships[name];
}

Instance& instanceOf(Relationship& rel, const std::string& name, CORBA::Long id)
{
    auto it = std::find_if(rel.instances.begin(), rel.instances.end(), [&](const Instance& i) { return i.id == id; });
    if (it == rel.instances.end())
        throw ServerError{"relationship \"" + name + "\" has no instance " + std::to_string(id), 3101};
    return *it;
}

IdlStubs::ParticipantInstance newRecord(const std::string& rel, CORBA::Long id, const std::string& role,
                                        const std::string& value, CORBA::Long action)
{
    IdlStubs::ParticipantInstance p{};
    p.relationshipName = CORBA::string_dup(rel.c_str());
    p.instanceId = id;
    p.participantName = CORBA::string_dup(role.c_str());
    p.value = idlorb::dupWideUtf8(value);
    p.dataType = CORBA::string_dup("ZtSimpleDataType");
    p.auxNumber = 0;
    p.modifiedDate = tick();
    p.action = action;
    p.auxDate1 = p.modifiedDate;
    p.auxDate2 = p.modifiedDate;
    p.auxDate3 = p.modifiedDate;
    return p;
}

void append(IdlStubs::ParticipantInstanceArray& out, const IdlStubs::ParticipantInstance& record)
{
    const CORBA::ULong n = out.length();
    out.length(n + 1);
    out[n] = record;
}

// The instance with the latest record of each participant.
IdlStubs::RelationshipInstance current(const std::string& rel, const Instance& instance)
{
    IdlStubs::RelationshipInstance out{};
    out.relationshipName = CORBA::string_dup(rel.c_str());
    out.instanceId = instance.id;
    out.isIdentity = false;
    for (const auto& [role, history] : instance.participants)
        if (!history.empty())
            append(out.participants, history.back());
    return out;
}

// The instance with the history of one participant.
IdlStubs::RelationshipInstance withHistory(const std::string& rel, const Instance& instance, const std::string& role)
{
    IdlStubs::RelationshipInstance out{};
    out.relationshipName = CORBA::string_dup(rel.c_str());
    out.instanceId = instance.id;
    out.isIdentity = false;
    for (const IdlStubs::ParticipantInstance& record : instance.participants.at(role))
        append(out.participants, record);
    return out;
}

bool holds(const Instance& instance, const std::string& role, const std::string& value)
{
    auto it = instance.participants.find(role);
    if (it == instance.participants.end() || it->second.empty())
        return false;
    const IdlStubs::ParticipantInstance& last = it->second.back();
    return last.action != 1 && idlorb::toUtf8(last.value.in()) == value;
}

std::vector<const Instance*> matching(const Relationship& rel, const IdlStubs::RelReqPkg& request)
{
    std::vector<const Instance*> out;
    for (const Instance& i : rel.instances) {
        bool take = false;
        switch (request.selector) {
        case 1: take = i.id >= request.idRange.fromId && i.id <= request.idRange.toId; break;
        case 2:
            take = holds(i, request.participant.participantName.in(), idlorb::toUtf8(request.participant.value.in()));
            break;
        case 4: take = true; break;
        default: throw ServerError{"no request kind " + std::to_string(request.selector), 3102};
        }
        if (take)
            out.push_back(&i);
    }
    return out;
}

IdlStubs::RelationshipInstanceArray* arrayOf(const std::string& rel, const std::vector<const Instance*>& instances)
{
    auto* out = new IdlStubs::RelationshipInstanceArray;
    out->length(static_cast<CORBA::ULong>(instances.size()));
    for (CORBA::ULong i = 0; i < out->length(); ++i)
        (*out)[i] = current(rel, *instances[i]);
    return out;
}

// IaddParticipantInstance, IupdateParticipantInstance,
// IactivateParticipantInstance (relationship, role, id, value).
CORBA::Any changeParticipant(CORBA::NVList_ptr args, CORBA::Long action, bool mustExist)
{
    const std::string name = strArg(args, 0), role = strArg(args, 1), value = wideArg(args, 3);
    Instance& instance = instanceOf(relationshipOf(name), name, longArg(args, 2));
    auto& history = instance.participants[role];
    if (mustExist && history.empty())
        throw ServerError{"instance " + std::to_string(instance.id) + " has no participant " + role, 3103};
    if (!mustExist && !history.empty() && history.back().action != 1)
        throw ServerError{"instance " + std::to_string(instance.id) + " already has a participant " + role, 3104};
    history.push_back(newRecord(name, instance.id, role, value, action));
    CORBA::Any a;
    a <<= withHistory(name, instance, role);
    return a;
}

} // namespace

void reset()
{
    g_relationships.clear();
    g_clockMinutes = 0;
}

CORBA::Any translate(const char* operation, CORBA::NVList_ptr args)
{
    if (std::strcmp(operation, "IconversionLevel") == 0)
        return anyOf(conversionLevel(strArg(args, 0), strArg(args, 1)));
    const auto& sources = structArg<IdlStubs::TranslatorBOAttrArray>(args, 0);
    const auto& destinations = structArg<IdlStubs::TranslatorBOAttrArray>(args, 1);
    if (std::strcmp(operation, "IcallSubMap") == 0)
        return anyOf(
            simtrans::javaText(operation, sources, destinations, strArg(args, 2), strArg(args, 3), strArg(args, 4))
                .c_str());
    return anyOf(simtrans::javaText(operation, sources, destinations).c_str());
}

CORBA::Any relationships(const char* operation, CORBA::NVList_ptr args)
{
    const std::string op(operation);
    const std::string name = strArg(args, 0);
    Relationship& rel = relationshipOf(name);
    if (op == "IcreateRelationshipInstance") {
        Instance instance;
        instance.id = rel.nextId++;
        const std::string role = strArg(args, 1);
        instance.participants[role].push_back(newRecord(name, instance.id, role, wideArg(args, 2), 0));
        rel.instances.push_back(instance);
        CORBA::Any a;
        a <<= withHistory(name, rel.instances.back(), role);
        return a;
    }
    if (op == "IretrieveRelationshipInstances") {
        CORBA::Any a;
        a <<= arrayOf(name, matching(rel, structArg<IdlStubs::RelReqPkg>(args, 1)));
        return a;
    }
    if (op == "ICountRelationshipInstances")
        return anyOf(static_cast<CORBA::Long>(matching(rel, structArg<IdlStubs::RelReqPkg>(args, 1)).size()));
    if (op == "IaddParticipantInstance")
        return changeParticipant(args, 0, false);
    if (op == "IupdateParticipantInstance")
        return changeParticipant(args, 3, true);
    if (op == "IactivateParticipantInstance")
        return changeParticipant(args, 2, true);
    if (op == "IdeleteASpecificParticipantInstance") {
        const std::string role = strArg(args, 1);
        Instance& instance = instanceOf(rel, name, longArg(args, 2));
        auto& history = instance.participants[role];
        if (history.empty())
            throw ServerError{"instance " + std::to_string(instance.id) + " has no participant " + role, 3103};
        history.push_back(newRecord(name, instance.id, role, wideArg(args, 3), 1));
        boolArg(args, 4);
        return CORBA::Any();
    }
    if (op == "IretrieveParticipantActivity" || op == "IreverseParticipantActivityToDate") {
        const std::string role = strArg(args, 1);
        const bool reverse = op == "IreverseParticipantActivityToDate";
        const Date from = reverse ? Date{} : dateOf(structArg<IdlStubs::DateDef>(args, 2));
        const Date to = dateOf(structArg<IdlStubs::DateDef>(args, reverse ? 2 : 3));
        auto* out = new IdlStubs::ParticipantInstanceArray;
        for (Instance& instance : rel.instances) {
            auto it = instance.participants.find(role);
            if (it == instance.participants.end())
                continue;
            auto& history = it->second;
            if (reverse) {
                // Every change after the date is undone.
                history.erase(std::remove_if(history.begin(), history.end(),
                                             [&](const auto& r) { return dateOf(r.modifiedDate) > to; }),
                              history.end());
                continue;
            }
            for (const IdlStubs::ParticipantInstance& record : history)
                if (dateOf(record.modifiedDate) >= from && dateOf(record.modifiedDate) <= to)
                    append(*out, record);
        }
        if (reverse) {
            delete out;
            return CORBA::Any();
        }
        CORBA::Any a;
        a <<= out;
        return a;
    }
    if (op == "IretrieveDeactivatedParticipantInstance" || op == "IretrieveParticipantInstanceByValue") {
        const std::string role = strArg(args, 1);
        const bool byValue = op == "IretrieveParticipantInstanceByValue";
        const std::string value = byValue ? wideArg(args, 2) : std::string();
        std::vector<const Instance*> found;
        for (const Instance& instance : rel.instances) {
            auto it = instance.participants.find(role);
            if (it == instance.participants.end() || it->second.empty())
                continue;
            if (byValue ? holds(instance, role, value) : it->second.back().action == 1)
                found.push_back(&instance);
        }
        CORBA::Any a;
        a <<= arrayOf(name, found);
        return a;
    }
    if (op == "IreloadRelationshipCache")
        return CORBA::Any();
    throw CORBA::NO_IMPLEMENT(0, CORBA::COMPLETED_NO);
}

} // namespace simrel
