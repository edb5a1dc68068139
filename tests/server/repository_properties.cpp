// Properties of the simulated repository: the property operations every
// owner answers (IcreateEmptyProperty, IaddProperty, IgetProperty,
// IdeleteProperty, IgetAllProperties) and a property's attributes
// (IReposProperty).

#include "repository_p.h"

namespace simrepo::detail {
namespace {

// --- Any owner's properties. ---

CORBA::Any createEmptyProperty(Request& r)
{
    return refAny(r.poa, r.resultType, newChild(kProperty, "Iname", strArg(r.args, 0)));
}

CORBA::Any addProperty(Request& r)
{
    std::string p = objArg(r.poa, r.args, 0);
    if (allObjects().at(p).repoId != kProperty)
        throw ServerError{"not a property", 8};
    attach(r.obj, "properties", p, "property");
    return CORBA::Any();
}

CORBA::Any getProperty(Request& r)
{
    return refAny(r.poa, r.resultType, childOf(r.obj, "properties", strArg(r.args, 0), "property"));
}

CORBA::Any deleteProperty(Request& r)
{
    detach(r.obj, "properties", strArg(r.args, 0), "property");
    return CORBA::Any();
}

CORBA::Any getAllProperties(Request& r)
{
    return enumOfChildren(r.poa, r.resultType, r.obj.lists["properties"]);
}

// --- A property's attributes. ---

// IaddAttribute (name, type, value) and IaddAttrWithDescription (the same
// and a description); without one the description is empty.
CORBA::Any addAttribute(Request& r)
{
    Obj& o = r.obj;
    std::string name = strArg(r.args, 0);
    if (findChild(o, "attributes", name) != o.lists["attributes"].end())
        throw ServerError{"attribute \"" + name + "\" exists already", 4};
    std::string a = newChild(kAttribute, "Iname", name);
    Obj& attr = allObjects().at(a);
    attr.values["IattrType"] = arg(r.args, 1);
    attr.values["Ivalue"] = arg(r.args, 2);
    if (r.args->count() > 3) {
        attr.values["Idescription"] = arg(r.args, 3);
    } else {
        CORBA::Any empty;
        empty <<= static_cast<const CORBA::WChar*>(L"");
        attr.values["Idescription"] = empty;
    }
    o.lists["attributes"].push_back(a);
    return CORBA::Any();
}

CORBA::Any deleteAttribute(Request& r)
{
    detach(r.obj, "attributes", strArg(r.args, 0), "attribute");
    return CORBA::Any();
}

CORBA::Any findAttribute(Request& r)
{
    return refAny(r.poa, r.resultType, childOf(r.obj, "attributes", strArg(r.args, 0), "attribute"));
}

CORBA::Any getAllAttributes(Request& r)
{
    return enumOfChildren(r.poa, r.resultType, r.obj.lists["attributes"]);
}

} // namespace

void addPropertyRules(Rules& rules)
{
    rules.addShared({
        {"IcreateEmptyProperty", createEmptyProperty},
        {"IaddProperty", addProperty},
        {"IgetProperty", getProperty},
        {"IdeleteProperty", deleteProperty},
        {"IgetAllProperties", getAllProperties},
    });
    rules.add(kProperty, {
                             {"IaddAttribute", addAttribute},
                             {"IaddAttrWithDescription", addAttribute},
                             {"IdeleteAttribute", deleteAttribute},
                             {"IfindAttribute", findAttribute},
                             {"IgetAllAttributes", getAllAttributes},
                         });
}

} // namespace simrepo::detail
