// Business object definitions of the simulated repository: a definition's
// attributes in the order of their positions (created, replaced by name,
// renumbered and deleted) and its verbs
// (IReposBusObjSpec), an attribute's simple type (IReposBusObjSpecAttr),
// and a port's verbs and maps (IReposBusObjReference).

#include "repository_p.h"

#include <algorithm>

namespace simrepo::detail {
namespace {

// --- Verbs of definitions and ports. ---

CORBA::Any createEmptyVerb(Request& r)
{
    // The new verb is only handed out here; it joins a definition or port when a later IaddVerb
    // passes its reference back.
    return refAny(r.poa, r.resultType, newChild(kVerb, "Iname", strArg(r.args, 0)));
}

CORBA::Any createVerb(Request& r)
{
    // Creates and links the verb in one step, so the caller gets no reference and can fetch it
    // with IgetVerb.
    attach(r.obj, "verbs", newChild(kVerb, "Iname", strArg(r.args, 0)), "verb");
    return CORBA::Any();
}

CORBA::Any addVerb(Request& r)
{
    std::string v = objArg(r.poa, r.args, 0);
    // The list is to hold verbs only, as its readers hand out its entries as verbs; a reference to
    // another kind of object is refused before attach.
    if (allObjects().at(v).repoId != kVerb)
        throw ServerError{"not a verb", 8};
    attach(r.obj, "verbs", v, "verb");
    return CORBA::Any();
}

CORBA::Any deleteVerb(Request& r)
{
    detach(r.obj, "verbs", strArg(r.args, 0), "verb");
    return CORBA::Any();
}

CORBA::Any getVerb(Request& r)
{
    return refAny(r.poa, r.resultType, childOf(r.obj, "verbs", strArg(r.args, 0), "verb"));
}

// IgetAllSpecVerbs and IgetAllVerbs.
CORBA::Any getAllVerbs(Request& r)
{
    // Both operations read the same list, in the order the list holds, since verbs have no
    // position to sort by.
    return enumOfChildren(r.poa, r.resultType, r.obj.lists["verbs"]);
}

// --- A definition's attributes, in the order of their positions. ---

std::vector<std::string> attributesInOrder(Obj& bo)
{
    // Sorting a copy leaves the stored list in the order in which attributes were added.
    std::vector<std::string> attrs = bo.lists["attributes"];
    // Positions need not be unique, and the stable sort keeps list order among equal ones: A at 2,
    // B at 1 and C at 2 come out as B, A, C.
    std::stable_sort(attrs.begin(), attrs.end(), [](const std::string& a, const std::string& b) {
        return longValue(allObjects().at(a), "IordinalPosition") < longValue(allObjects().at(b), "IordinalPosition");
    });
    return attrs;
}

CORBA::Any createEmptyAttribute(Request& r)
{
    std::string a = newChild(kBusObjAttr, "Iname", strArg(r.args, 0));
    // The position is kept as the Any that was passed in. The attribute belongs to no definition
    // until IaddAttribute links it.
    allObjects().at(a).values["IordinalPosition"] = arg(r.args, 1);
    return refAny(r.poa, r.resultType, a);
}

// An attribute of a name the definition holds already replaces it: the
// tools write every attribute of a definition back this way.
CORBA::Any specAddAttribute(Request& r)
{
    std::string a = objArg(r.poa, r.args, 0);
    if (allObjects().at(a).repoId != kBusObjAttr)
        throw ServerError{"not a business object attribute", 8};
    auto held = findChild(r.obj, "attributes", stringValue(allObjects().at(a), "Iname"));
    // A different object with the same name takes over the old one's slot in the list, so the name
    // stays unique. Where it appears in answers depends on its own IordinalPosition, not on the
    // slot. An object that is already in the list does not take this branch.
    if (held != r.obj.lists["attributes"].end() && *held != a) {
        *held = a;
        return CORBA::Any();
    }
    attach(r.obj, "attributes", a, "attribute");
    return CORBA::Any();
}

CORBA::Any getAttribute(Request& r)
{
    return refAny(r.poa, r.resultType, childOf(r.obj, "attributes", strArg(r.args, 0), "attribute"));
}

CORBA::Any updateOrdinalPosition(Request& r)
{
    // Changes this one attribute and shifts no others, so a caller that moves an attribute
    // renumbers its neighbours itself; until then two may share a position.
    allObjects().at(childOf(r.obj, "attributes", strArg(r.args, 0), "attribute")).values["IordinalPosition"] =
        arg(r.args, 1);
    return CORBA::Any();
}

// Sorts on each call, so a changed position shows in the next enumeration.
CORBA::Any specAllAttributes(Request& r)
{
    return enumOfChildren(r.poa, r.resultType, attributesInOrder(r.obj));
}

CORBA::Any getAllAttributesArray(Request& r)
{
    IdlStubs::BusObjSpecAttrDefArray defs;
    // Array order follows the positions, but an index is not a position: attributes at 3 and 7
    // land at indexes 0 and 1.
    for (const std::string& name : attributesInOrder(r.obj)) {
        const Obj& a = allObjects().at(name);
        CORBA::ULong n = defs.length();
        defs.length(n + 1);
        // The reference is taken after the sequence has grown, because changing the length can
        // move the elements and would leave an earlier reference dangling.
        IdlStubs::BusObjSpecAttrDef& d = defs[n];
        // Assigning a const char* to a string member copies the text, so the temporary std::string
        // may end with the statement.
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

// Simple unless the type names a business object definition of the repository.
CORBA::Any isSimpleType(Request& r)
{
    std::string type = stringValue(r.obj, "IattrType");
    bool simple = true;
    // Looks through the whole store for a definition whose Iname equals the type. With a
    // definition named "Order" in the store, type "Order" is not simple, while a type no
    // definition bears is. The answer can change as definitions come and go.
    for (const auto& [n, other] : allObjects())
        if (other.repoId == kBusObj && !type.empty() && stringValue(other, "Iname") == type)
            simple = false;
    // An attribute without a type matches no definition and so counts as simple.
    return boolAny(simple);
}

// --- A port's maps. ---

IdlStubs::MapsAssociatedArray mapsOf(const Obj& port)
{
    const IdlStubs::MapsAssociatedArray* held = nullptr;
    auto v = port.values.find("#maps");
    // Answers a copy of the stored array, or an empty one when nothing of that type is stored, so
    // callers need not tell a new port from one without maps.
    if (v != port.values.end() && (v->second >>= held) && held)
        return *held;
    return {};
}

void storeMaps(Obj& port, const IdlStubs::MapsAssociatedArray& maps)
{
    CORBA::Any a;
    a <<= maps;
    // Replaces the whole array; changeMaps therefore builds the complete new contents first.
    port.values["#maps"] = a;
}

// IaddMaps appends the given maps; IdeleteMaps removes those of the given
// names.
CORBA::Any changeMaps(Request& r)
{
    const IdlStubs::MapsAssociatedArray* given = nullptr;
    // Checked before the port is touched, so a bad argument leaves its maps as they were.
    if (!(arg(r.args, 0) >>= given) || !given)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    IdlStubs::MapsAssociatedArray held = mapsOf(r.obj);
    IdlStubs::MapsAssociatedArray out;
    auto push = [&](const IdlStubs::MapsAssociated& m) {
        CORBA::ULong n = out.length();
        out.length(n + 1);
        out[n] = m;
    };
    // One handler serves both operations and tells them apart by the operation's name; whatever is
    // not IaddMaps is treated as a deletion.
    if (r.op == "IaddMaps") {
        for (CORBA::ULong i = 0; i < held.length(); ++i)
            push(held[i]);
        // Appends without comparing names, so a map added twice is held twice.
        for (CORBA::ULong i = 0; i < given->length(); ++i)
            push((*given)[i]);
    } else {
        // Compares by map name alone and drops each match: held m1, m2, m1 with m1 given leaves
        // m2. Names that are not held are ignored.
        for (CORBA::ULong i = 0; i < held.length(); ++i) {
            bool removed = false;
            for (CORBA::ULong j = 0; j < given->length(); ++j)
                if (std::string(held[i].mapName.in()) == (*given)[j].mapName.in())
                    removed = true;
            if (!removed)
                push(held[i]);
        }
    }
    storeMaps(r.obj, out);
    return CORBA::Any();
}

CORBA::Any getMaps(Request& r)
{
    CORBA::Any a;
    a <<= mapsOf(r.obj);
    return a;
}

CORBA::Any deleteAllMaps(Request& r)
{
    // Stores an empty array instead of erasing the value; mapsOf reads both the same way.
    storeMaps(r.obj, {});
    return CORBA::Any();
}

} // namespace

void addBusObjRules(Rules& rules)
{
    // Definitions and ports keep their verbs in a list of the same name, so one set of handlers
    // serves both interfaces.
    for (const char* owner : {kBusObj, kPort})
        rules.add(owner, {
                             {"IcreateEmptyVerb", createEmptyVerb},
                             {"IcreateVerb", createVerb},
                             {"IaddVerb", addVerb},
                             {"IdeleteVerb", deleteVerb},
                             {"IgetVerb", getVerb},
                             {"IgetAllSpecVerbs", getAllVerbs},
                             {"IgetAllVerbs", getAllVerbs},
                         });
    rules.add(kBusObj, {
                           {"IcreateEmptyAttribute", createEmptyAttribute},
                           {"IaddAttribute", specAddAttribute},
                           {"IdeleteAttribute", deleteAttribute},
                           {"IgetAttribute", getAttribute},
                           {"IupdateOrdinalPosition", updateOrdinalPosition},
                           {"IgetAllAttributes", specAllAttributes},
                           {"IgetAllAttributesArray", getAllAttributesArray},
                       });
    rules.add(kBusObjAttr, {{"IisSimpleType", isSimpleType}});
    rules.add(kPort, {
                         {"IaddMaps", changeMaps},
                         {"IdeleteMaps", changeMaps},
                         {"IgetMaps", getMaps},
                         {"IdeleteAllMaps", deleteAllMaps},
                     });
}

} // namespace simrepo::detail
