// The simulated server's relationship instance store: see
// session_relationships.h.
#include "session_relationships.h"

#include "simrequest.h"

#include <idlorb/wire.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace simrel {
// Named apart from the translator's helpers (the release build compiles
// both files as one).
namespace store {
namespace {

using simargs::arg;
using simargs::longArg;
using simargs::ServerError;
using simargs::strArg;

// Keeps relationship instances in memory and answers the operations on them. relationships takes
// g_mutex and passes the request to answer, which finds the relationship by argument 0 and then
// branches on the operation's name. A change appends a dated record to a participant's history
// instead of overwriting anything, and whether a participant is active is read from its last
// record and its gone flag. The queries copy records out of those histories. seed builds a whole
// relationship from text and puts it in place of the stored one.
constexpr const char* kSimpleType = "ZtSimpleDataType";
// seed checks an action against kCreate and kUpdate as the lowest and highest values, so a new
// action must keep that range in step.
constexpr CORBA::Long kCreate = 0, kDeactivate = 1, kActivate = 2, kUpdate = 3;

// The reference points into the argument's Any, so it is good only as long as args is.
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

using Date = std::tuple<CORBA::Long, CORBA::Long, CORBA::Long, CORBA::Long, CORBA::Long, CORBA::Long>;

// Tuples compare from left to right, so dates order by year first and second last. The time zone
// is left out: dates are compared as they are written.
Date dateOf(const IdlStubs::DateDef& d)
{
    return {d.year, d.month, d.day, d.hour, d.minute, d.second};
}

// --- Business object string forms: fields of "<length>\x03<text>", the
// length in UTF-16 units. ---

// The byte length of the first units UTF-16 units of the UTF-8 text at p.
size_t bytesOfUnits(const std::string& text, size_t p, long units)
{
    // The lead byte tells how many bytes a character has, and a four-byte character counts as two
    // UTF-16 units. With units 3, a two-byte character followed by a four-byte one uses up all
    // three and gives 6 bytes.
    size_t q = p;
    while (units > 0 && q < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[q]);
        const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        units -= n == 4 ? 2 : 1;
        q += n;
    }
    // A length that exceeds the text, or a character cut off at its end, is limited to what is
    // there.
    return std::min(q, text.size()) - p;
}

// The first count fields of a string form (fewer when it ends or is none).
std::vector<std::string> fieldsOf(const std::string& text, size_t count)
{
    std::vector<std::string> out;
    size_t p = 0;
    while (out.size() < count && p < text.size()) {
        const size_t mark = text.find('\x03', p);
        // At most nine digits are accepted, so that std::stol below cannot overflow even a 32-bit
        // long. A plain value that happens to contain the mark usually fails here or at the digit
        // check, and the fields end there.
        if (mark == std::string::npos || mark == p || mark - p > 9)
            break;
        const std::string digits = text.substr(p, mark - p);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            break;
        const size_t n = bytesOfUnits(text, mark + 1, std::stol(digits));
        out.push_back(text.substr(mark + 1, n));
        // For "4\x03Name2\x03ab" the first mark is at 1, the text takes 4 bytes, and p moves to 6,
        // where the next length begins.
        p = mark + 1 + n;
    }
    return out;
}

// The type name of a business object's string form, empty for a plain value.
std::string busObjType(const std::string& value)
{
    // All three leading fields must be readable; a text that merely begins with "BusinessObject"
    // counts as a plain value.
    const std::vector<std::string> f = fieldsOf(value, 3);
    return f.size() == 3 && f[0] == "BusinessObject" ? f[2] : std::string();
}

// What a participant is known by (see the header).
std::string keyOf(const std::string& value)
{
    const std::string type = busObjType(value);
    if (type.empty())
        return value;
    // BusinessObject, format, name, version, [delta flag,] verb, locale,
    // count, first value.
    const std::vector<std::string> f = fieldsOf(value, 10);
    // Without the flag, verb, locale and count are fields 4 to 6 and the first value is field 7;
    // with it, everything moves on by one and the value is field 8. So 5 + 2 = 7, or 6 + 2 = 8.
    size_t at = 5;
    if (f.size() > 4 && (f[4] == "true" || f[4] == "false"))
        at = 6;
    at += 2;
    // Verb, version and the other attributes are not part of the key, so a changed object still
    // names the same participant. A form that ends too early gives the type with an empty value.
    return type + "\n" + (at < f.size() ? f[at] : std::string());
}

// --- The store. ---

struct Participant {
    std::string role;
    // The order is what counts: the last record gives the current value and state. New records are
    // therefore appended, whatever their date.
    std::vector<IdlStubs::ParticipantInstance> history; // oldest first
    bool gone = false;                                  // deleted without deactivation

    // Needs a non-empty history, since back() on an empty vector is undefined. Callers test the
    // history first or add a record right after creating a participant.
    const IdlStubs::ParticipantInstance& last() const { return history.back(); }
    std::string value() const { return idlorb::toUtf8(last().value.in()); }
    // A participant that is gone is neither active nor deactivated, although its last record also
    // says kDeactivate.
    bool active() const { return !gone && !history.empty() && last().action != kDeactivate; }
    bool deactivated() const { return !gone && !history.empty() && last().action == kDeactivate; }
};

struct Instance {
    CORBA::Long id = 0;
    std::vector<Participant> participants;
};

struct Relationship {
    // The number of the next instance to be created; seed moves it beyond the highest number it
    // reads.
    CORBA::Long nextId = 1;
    bool identity = false;
    std::map<std::string, std::string> roleTypes;
    // Kept in ascending order of id: creation appends with a higher number, and seed sorts. The
    // queries rely on this for the order of their answers.
    std::vector<Instance> instances;
};

// Guards the relationships and the clock below. The functions that take it are reset,
// relationships and seed; the helpers that touch either expect it to be held, and it is not
// recursive.
std::mutex g_mutex;
std::map<std::string, Relationship> g_relationships;
long g_clockMinutes = 0; // minutes after 2024-01-01 10:00:00

IdlStubs::DateDef tick()
{
    // The counter moves on after use, so the first change is dated 10:00 and the second 10:01. At
    // a counter of 900, minutes is 1500, which gives day 2, 01:00.
    const long minutes = 10 * 60 + g_clockMinutes++;
    IdlStubs::DateDef d{};
    d.year = 2024;
    // Months count from 0, so this is January.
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
    // A name not seen before gets an empty relationship, even from a query, so the answer is an
    // empty list and not an error. The reference stays good when others are added, because a
    // std::map does not move its elements.
    return g_relationships[name];
}

Instance& instanceOf(Relationship& rel, const std::string& name, CORBA::Long id)
{
    // The reference returned points into a vector, so it must not be used after an instance has
    // been added to the relationship.
    auto it = std::find_if(rel.instances.begin(), rel.instances.end(), [&](const Instance& i) { return i.id == id; });
    if (it == rel.instances.end())
        throw ServerError{"relationship \"" + name + "\" has no instance " + std::to_string(id), 3101};
    return *it;
}

std::string dataTypeOf(const Relationship& rel, const std::string& role, const std::string& value)
{
    // A seeded role type wins even when the value is a business object. Without one, an object's
    // form gives its type name and a plain value gives kSimpleType.
    auto it = rel.roleTypes.find(role);
    if (it != rel.roleTypes.end())
        return it->second;
    const std::string type = busObjType(value);
    return type.empty() ? kSimpleType : type;
}

IdlStubs::ParticipantInstance newRecord(const std::string& name, const Relationship& rel, CORBA::Long id,
                                        const std::string& role, const std::string& value, CORBA::Long action,
                                        const IdlStubs::DateDef& date)
{
    // The string members take over the newly allocated copies and free them later. The one date
    // fills the modification date and the three further dates alike.
    IdlStubs::ParticipantInstance p{};
    p.relationshipName = CORBA::string_dup(name.c_str());
    p.instanceId = id;
    p.participantName = CORBA::string_dup(role.c_str());
    p.value = idlorb::dupWideUtf8(value);
    p.dataType = CORBA::string_dup(dataTypeOf(rel, role, value).c_str());
    p.auxNumber = 0;
    p.modifiedDate = date;
    p.action = action;
    p.auxDate1 = date;
    p.auxDate2 = date;
    p.auxDate3 = date;
    return p;
}

void append(IdlStubs::ParticipantInstanceArray& out, const IdlStubs::ParticipantInstance& record)
{
    const CORBA::ULong n = out.length();
    out.length(n + 1);
    out[n] = record;
}

IdlStubs::RelationshipInstance header(const std::string& name, const Relationship& rel, const Instance& instance)
{
    // The participants stay empty here; current and withHistory differ in what they put there.
    IdlStubs::RelationshipInstance out{};
    out.relationshipName = CORBA::string_dup(name.c_str());
    out.instanceId = instance.id;
    out.isIdentity = rel.identity;
    return out;
}

// The instance with the latest record of each of its participants.
IdlStubs::RelationshipInstance current(const std::string& name, const Relationship& rel, const Instance& instance)
{
    // Participants that are gone are left out, deactivated ones stay in with their last record.
    IdlStubs::RelationshipInstance out = header(name, rel, instance);
    for (const Participant& p : instance.participants)
        if (!p.gone && !p.history.empty())
            append(out.participants, p.last());
    return out;
}

CORBA::Any withHistory(const std::string& name, const Relationship& rel, const Instance& instance,
                       const Participant& participant)
{
    IdlStubs::RelationshipInstance out = header(name, rel, instance);
    for (const IdlStubs::ParticipantInstance& record : participant.history)
        append(out.participants, record);
    return anyOf(out);
}

bool holds(const Instance& instance, const std::string& role, const std::string& value)
{
    // Compares the whole value and not the key as find does: an object with the same first
    // attribute but another second one is not a match here.
    return std::any_of(instance.participants.begin(), instance.participants.end(),
                       [&](const Participant& p) { return p.role == role && p.active() && p.value() == value; });
}

// The participant of role known by value's key (of those that pass the
// filter), else the role's only one; null when there is none or several.
template <class Filter>
Participant* find(Instance& instance, const std::string& role, const std::string& value, Filter filter)
{
    // If the role's one participant is "A", a search for "B" still returns it; with "A" and "C" in
    // the role, "B" returns null, since the choice would be a guess.
    const std::string key = keyOf(value);
    Participant* only = nullptr;
    int inRole = 0;
    for (Participant& p : instance.participants) {
        // Filtered participants do not count towards inRole either, so one that remains beside
        // several deactivated ones can still be the only one.
        if (p.role != role || p.history.empty() || !filter(p))
            continue;
        if (keyOf(p.value()) == key)
            return &p;
        only = &p;
        ++inRole;
    }
    return inRole == 1 ? only : nullptr;
}

Participant& mustFind(Instance& instance, const std::string& role, const std::string& value, bool activeOnly)
{
    Participant* p =
        find(instance, role, value, [&](const Participant& q) { return !q.gone && (!activeOnly || q.active()); });
    if (!p)
        throw ServerError{"instance " + std::to_string(instance.id) + " has no such participant " + role, 3103};
    return *p;
}

std::vector<const Instance*> matching(const Relationship& rel, const IdlStubs::RelReqPkg& request)
{
    // The pointers refer to the relationship's own instances and are good only while that vector
    // is unchanged, that is, within the locked request.
    std::vector<const Instance*> out;
    for (const Instance& i : rel.instances) {
        bool take = false;
        switch (request.selector) {
        // Both ends of the range belong to it: 2 to 4 takes the instances 2, 3 and 4.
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

CORBA::Any arrayOf(const std::string& name, const Relationship& rel, const std::vector<const Instance*>& instances)
{
    auto* out = new IdlStubs::RelationshipInstanceArray;
    out->length(static_cast<CORBA::ULong>(instances.size()));
    for (CORBA::ULong i = 0; i < out->length(); ++i)
        (*out)[i] = current(name, rel, *instances[i]);
    CORBA::Any a;
    // Inserting the pointer, not the object, hands the array over to the Any, which deletes it; it
    // must not be used or freed after this.
    a <<= out;
    return a;
}

template <class Take> std::vector<const Instance*> instancesWhere(const Relationship& rel, Take take)
{
    // As in matching, the result points into rel.instances and keeps its order.
    std::vector<const Instance*> out;
    for (const Instance& i : rel.instances)
        if (take(i))
            out.push_back(&i);
    return out;
}

// IaddParticipantInstance, IupdateParticipantInstance,
// IactivateParticipantInstance (relationship, role, id, value).
CORBA::Any changeParticipant(const std::string& name, Relationship& rel, CORBA::NVList_ptr args, CORBA::Long action)
{
    const std::string role = strArg(args, 1), value = wideArg(args, 3);
    Instance& instance = instanceOf(rel, name, longArg(args, 2));
    Participant* target = nullptr;
    if (action == kCreate) {
        // Only an active participant with the same role and key blocks the addition; a deactivated
        // or dropped one does not, and the addition then becomes a separate participant with its
        // own history.
        const std::string key = keyOf(value);
        for (const Participant& p : instance.participants)
            if (p.role == role && p.active() && keyOf(p.value()) == key)
                throw ServerError{"instance " + std::to_string(instance.id) + " already has that participant " + role,
                                  3104};
        instance.participants.push_back(Participant{role, {}, false});
        // Taken after the insertion, because push_back may move the participants in memory.
        target = &instance.participants.back();
    } else if (action == kActivate) {
        // The filter lets only deactivated participants through, so one dropped without
        // deactivation cannot be brought back this way.
        target = find(instance, role, value, [](const Participant& p) { return p.deactivated(); });
        if (!target)
            throw ServerError{"instance " + std::to_string(instance.id) + " has no deactivated participant " + role,
                              3105};
    } else {
        // A deactivated participant is not found here and has to be activated before it can be
        // updated.
        target = &mustFind(instance, role, value, true);
    }
    // The record holds the value passed in, so an update can change the key: a sole participant
    // "A" updated with "B" is known as "B" from then on, since the key is taken from the last
    // record.
    target->history.push_back(newRecord(name, rel, instance.id, role, value, action, tick()));
    target->gone = false;
    return withHistory(name, rel, instance, *target);
}

// Undoes every change of role's participants for which undo(date) holds;
// participants left without a record leave their instance.
template <class Undo> void reverse(Relationship& rel, const std::string& role, Undo undo)
{
    for (Instance& instance : rel.instances) {
        for (Participant& p : instance.participants) {
            if (p.role != role)
                continue;
            // The remaining records keep their order, so the last one again gives the state: when
            // a deactivation is undone, a participant that is not gone becomes active again with
            // its earlier value.
            p.history.erase(std::remove_if(p.history.begin(), p.history.end(),
                                           [&](const auto& r) { return undo(dateOf(r.modifiedDate)); }),
                            p.history.end());
        }
        // Needed because last() must not meet an empty history. The instance itself stays, even
        // without participants.
        instance.participants.erase(std::remove_if(instance.participants.begin(), instance.participants.end(),
                                                   [](const Participant& p) { return p.history.empty(); }),
                                    instance.participants.end());
    }
}

// Runs under the lock that relationships holds. Every operation has the relationship's name as
// argument 0, so an empty name is refused before the operation is looked at.
CORBA::Any answer(const std::string& op, CORBA::NVList_ptr args)
{
    const std::string name = strArg(args, 0);
    Relationship& rel = relationshipOf(name);
    if (op == "IcreateRelationshipInstance") {
        const std::string role = strArg(args, 1), value = wideArg(args, 2);
        Instance instance;
        instance.id = rel.nextId++;
        instance.participants.push_back(Participant{role, {}, false});
        instance.participants.back().history.push_back(newRecord(name, rel, instance.id, role, value, kCreate, tick()));
        rel.instances.push_back(std::move(instance));
        // Reads the instance from the list again, because the local one has been moved from.
        return withHistory(name, rel, rel.instances.back(), rel.instances.back().participants.back());
    }
    if (op == "IretrieveRelationshipInstances")
        return arrayOf(name, rel, matching(rel, structArg<IdlStubs::RelReqPkg>(args, 1)));
    if (op == "ICountRelationshipInstances")
        return anyOf(static_cast<CORBA::Long>(matching(rel, structArg<IdlStubs::RelReqPkg>(args, 1)).size()));
    if (op == "IretrieveRelationshipInstancesByName")
        return arrayOf(name, rel, instancesWhere(rel, [](const Instance&) { return true; }));
    if (op == "IretrieveRelationshipInstanceByID")
        return anyOf(current(name, rel, instanceOf(rel, name, longArg(args, 1))));
    if (op == "IretrieveRelationshipInstanceByIDRange") {
        const CORBA::Long from = longArg(args, 1), to = longArg(args, 2);
        return arrayOf(name, rel, instancesWhere(rel, [&](const Instance& i) { return i.id >= from && i.id <= to; }));
    }
    if (op == "IaddParticipantInstance")
        return changeParticipant(name, rel, args, kCreate);
    if (op == "IupdateParticipantInstance")
        return changeParticipant(name, rel, args, kUpdate);
    if (op == "IactivateParticipantInstance")
        return changeParticipant(name, rel, args, kActivate);
    if (op == "IdeleteASpecificParticipantInstance") {
        const std::string role = strArg(args, 1), value = wideArg(args, 3);
        // With the flag set the participant stays as deactivated, without it the participant is
        // dropped; either way a kDeactivate record is added to the history.
        const bool deactivate = boolArg(args, 4);
        Instance& instance = instanceOf(rel, name, longArg(args, 2));
        Participant& p = *[&] {
            // Deactivating a participant deleted without deactivation keeps it again.
            Participant* found =
                find(instance, role, value, [&](const Participant& q) { return deactivate || !q.gone; });
            if (!found)
                throw ServerError{"instance " + std::to_string(instance.id) + " has no such participant " + role, 3103};
            return found;
        }();
        // Records the participant's own current value, not the one passed in, which may have
        // matched by key alone or not at all when the participant is the only one of its role.
        p.history.push_back(newRecord(name, rel, instance.id, role, p.value(), kDeactivate, tick()));
        p.gone = !deactivate;
        // An empty Any stands for an operation without a result.
        return CORBA::Any();
    }
    if (op == "IretrieveParticipantActivity") {
        const std::string role = strArg(args, 1);
        const Date from = dateOf(structArg<IdlStubs::DateDef>(args, 2));
        const Date to = dateOf(structArg<IdlStubs::DateDef>(args, 3));
        auto* out = new IdlStubs::ParticipantInstanceArray;
        // Looks at every participant of the role, dropped ones included, and takes both ends of
        // the period as part of it.
        for (const Instance& instance : rel.instances)
            for (const Participant& p : instance.participants)
                if (p.role == role)
                    for (const IdlStubs::ParticipantInstance& record : p.history)
                        if (dateOf(record.modifiedDate) >= from && dateOf(record.modifiedDate) <= to)
                            append(*out, record);
        CORBA::Any a;
        a <<= out;
        return a;
    }
    if (op == "IreverseParticipantActivityToDate") {
        const Date to = dateOf(structArg<IdlStubs::DateDef>(args, 2));
        // A change dated exactly at the limit stays: of changes at 10:00, 10:01 and 10:02, a limit
        // of 10:01 undoes just the last.
        reverse(rel, strArg(args, 1), [&](const Date& d) { return d > to; });
        return CORBA::Any();
    }
    if (op == "IreverseParticipantActivity") {
        const Date from = dateOf(structArg<IdlStubs::DateDef>(args, 2));
        const Date to = dateOf(structArg<IdlStubs::DateDef>(args, 3));
        // Here both limits are included, so 10:01 to 10:01 undoes the change made at 10:01.
        reverse(rel, strArg(args, 1), [&](const Date& d) { return d >= from && d <= to; });
        return CORBA::Any();
    }
    if (op == "IretrieveDeactivatedParticipantInstance") {
        const std::string role = strArg(args, 1);
        // One deactivated participant in the role is enough, and the answer then carries the whole
        // instance with its other participants.
        return arrayOf(name, rel, instancesWhere(rel, [&](const Instance& i) {
                           return std::any_of(i.participants.begin(), i.participants.end(),
                                              [&](const Participant& p) { return p.role == role && p.deactivated(); });
                       }));
    }
    if (op == "IretrieveParticipantInstanceByValue" || op == "IretrieveRelationshipInstanceByValue") {
        const std::string role = strArg(args, 1), value = wideArg(args, 2);
        // Both operations give whole instances, and only active participants with exactly this
        // value count.
        return arrayOf(name, rel, instancesWhere(rel, [&](const Instance& i) { return holds(i, role, value); }));
    }
    if (op == "IdeleteDeActivatedParticipants") {
        const std::string role = strArg(args, 1);
        const Date until = dateOf(structArg<IdlStubs::DateDef>(args, 2));
        for (Instance& instance : rel.instances)
            instance.participants.erase(std::remove_if(instance.participants.begin(), instance.participants.end(),
                                                       [&](const Participant& p) {
                                                           // The last record of a deactivated participant is
                                                           // its deactivation, so that is the date compared.
                                                           // Participants that are gone fail deactivated() and
                                                           // keep their history.
                                                           return p.role == role && p.deactivated() &&
                                                                  dateOf(p.last().modifiedDate) <= until;
                                                       }),
                                        instance.participants.end());
        return CORBA::Any();
    }
    // The store has no cache apart from its data, so there is nothing to reload or unload.
    if (op == "IreloadRelationshipCache" || op == "IunloadRelationshipCache")
        return CORBA::Any();
    throw CORBA::NO_IMPLEMENT(0, CORBA::COMPLETED_NO);
}

std::string unescape(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char c = text[++i];
            // "\t" and "\n" become a tab and a line feed, and any other escaped character stands
            // for itself, so "\\" gives one backslash. A backslash at the very end is kept.
            out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

IdlStubs::DateDef parseDate(const std::string& text)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // tail catches text behind the seconds: a clean date converts six items, one with something
    // after it seven, and is refused.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6 || mo < 1 || mo > 12)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    IdlStubs::DateDef date{};
    date.year = y;
    date.month = mo - 1; // the protocol counts months from 0
    date.day = d;
    date.hour = h;
    date.minute = mi;
    date.second = s;
    date.reserved = 0;
    date.timeZone = CORBA::string_dup("GMT");
    return date;
}

} // namespace
} // namespace store

using namespace store;

void reset()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_relationships.clear();
    // Back to the start, so the first change after a reset is again dated 10:00.
    g_clockMinutes = 0;
}

const char* const* relationshipOperations()
{
    // Must list the operations that answer has a branch for. The null at the end marks the end of
    // the list for the caller, and being static the array outlives the call.
    static const char* const names[] = {"IcreateRelationshipInstance",
                                        "IretrieveRelationshipInstances",
                                        "ICountRelationshipInstances",
                                        "IretrieveRelationshipInstancesByName",
                                        "IretrieveRelationshipInstanceByID",
                                        "IretrieveRelationshipInstanceByIDRange",
                                        "IaddParticipantInstance",
                                        "IupdateParticipantInstance",
                                        "IactivateParticipantInstance",
                                        "IdeleteASpecificParticipantInstance",
                                        "IretrieveParticipantActivity",
                                        "IreverseParticipantActivity",
                                        "IreverseParticipantActivityToDate",
                                        "IretrieveDeactivatedParticipantInstance",
                                        "IretrieveParticipantInstanceByValue",
                                        "IretrieveRelationshipInstanceByValue",
                                        "IdeleteDeActivatedParticipants",
                                        "IreloadRelationshipCache",
                                        "IunloadRelationshipCache",
                                        nullptr};
    return names;
}

CORBA::Any relationships(const char* operation, CORBA::NVList_ptr args)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return answer(operation, args);
}

long seed(const std::string& name, const std::string& lines)
{
    // Built apart from the store and without the lock, so a malformed line throws while the stored
    // relationship is still as it was.
    Relationship rel;
    long records = 0;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line == "identity") {
            rel.identity = true;
            continue;
        }
        if (line.rfind("role ", 0) == 0) {
            std::istringstream words(line.substr(5));
            std::string role, type;
            if (!(words >> role >> type))
                throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
            // newRecord looks the type up when a record is read, so a role line affects only the
            // records that come after it.
            rel.roleTypes[role] = type;
            continue;
        }
        std::vector<std::string> f;
        for (size_t p = 0, n = 0; n < 5; ++n) {
            // The first four fields end at a tab; the fifth takes the rest of the line, further
            // tabs included.
            const size_t tab = n < 4 ? line.find('\t', p) : std::string::npos;
            if (n < 4 && tab == std::string::npos)
                throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
            f.push_back(line.substr(p, tab == std::string::npos ? std::string::npos : tab - p));
            p = tab + 1;
        }
        CORBA::Long id = 0, action = -1;
        try {
            id = static_cast<CORBA::Long>(std::stol(f[0]));
            action = static_cast<CORBA::Long>(std::stol(f[2]));
        } catch (const std::exception&) {
            // std::stol throws for text that does not begin with a number and for one out of
            // range; both count as a malformed line.
            throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
        }
        if (id < 1 || action < kCreate || action > kUpdate)
            throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
        const std::string value = unescape(f[4]);
        auto it =
            std::find_if(rel.instances.begin(), rel.instances.end(), [&](const Instance& i) { return i.id == id; });
        if (it == rel.instances.end()) {
            rel.instances.push_back(Instance{id, {}});
            // push_back may move the elements and invalidate the iterator, so it is set anew; the
            // same goes for the participants below.
            it = rel.instances.end() - 1;
        }
        const std::string key = keyOf(value);
        // The key is compared with the participant's latest record, and a record with another key
        // starts a new participant. Each participant gets its first record in the same pass, so
        // value() finds one.
        auto p = std::find_if(it->participants.begin(), it->participants.end(),
                              [&](const Participant& q) { return q.role == f[1] && keyOf(q.value()) == key; });
        if (p == it->participants.end()) {
            it->participants.push_back(Participant{f[1], {}, false});
            p = it->participants.end() - 1;
        }
        // The history follows the order of the lines, not the dates, so the last line of a
        // participant decides its state.
        p->history.push_back(newRecord(name, rel, id, f[1], value, action, parseDate(f[3])));
        rel.nextId = std::max(rel.nextId, id + 1);
        ++records;
    }
    // The lines may name the instances in any order; sorting restores the ascending order that the
    // list is kept in.
    std::sort(rel.instances.begin(), rel.instances.end(),
              [](const Instance& a, const Instance& b) { return a.id < b.id; });
    // The lock covers just the replacement. Everything the relationship held before is lost, and
    // the clock is not moved, as no tick was needed.
    std::lock_guard<std::mutex> lock(g_mutex);
    g_relationships[name] = std::move(rel);
    return records;
}

} // namespace simrel
