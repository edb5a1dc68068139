// Properties of the simulated repository: the property operations every
// owner answers (IcreateEmptyProperty, IaddProperty, IgetProperty,
// IdeleteProperty, IgetAllProperties) and a property's attributes
// (IReposProperty); and the entries of the blob and text store
// (IReposBlob), which the session creates and finds (session.cpp).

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
CORBA::Any propertyAddAttribute(Request& r)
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

CORBA::Any findAttribute(Request& r)
{
    return refAny(r.poa, r.resultType, childOf(r.obj, "attributes", strArg(r.args, 0), "attribute"));
}

CORBA::Any propertyAllAttributes(Request& r)
{
    return enumOfChildren(r.poa, r.resultType, r.obj.lists["attributes"]);
}

// --- An entry of the blob and text store. ---
//
// What IsetBlob, IsetText, IsetFlags and IsetDataType set is the entry's
// working copy (read back by the Iget operations); Isave and Iupdate store
// it, Iretrieve replaces the working copy with what is stored, Idelete
// removes the entry from the store (the session no longer finds it).

const char* const kBlobParts[] = {"Blob", "Text", "Flags", "DataType"};

void refuseDeleted(const Obj& blob)
{
    if (boolValue(blob, "#Deleted"))
        throw ServerError{"the entry was deleted from the store", 2100};
}

CORBA::Any storeBlob(Request& r)
{
    refuseDeleted(r.obj);
    for (const char* part : kBlobParts)
        if (auto v = r.obj.values.find(std::string("#") + part); v != r.obj.values.end())
            r.obj.values[std::string("#Stored") + part] = v->second;
    r.obj.values["#Stored"] = boolAny(true);
    return CORBA::Any();
}

CORBA::Any retrieveBlobContent(Request& r)
{
    refuseDeleted(r.obj);
    if (!boolValue(r.obj, "#Stored"))
        throw ServerError{"nothing is stored for the entry", 2100};
    for (const char* part : kBlobParts)
        if (auto v = r.obj.values.find(std::string("#Stored") + part); v != r.obj.values.end())
            r.obj.values[std::string("#") + part] = v->second;
    return CORBA::Any();
}

CORBA::Any deleteBlob(Request& r)
{
    refuseDeleted(r.obj);
    r.obj.values["#Deleted"] = boolAny(true);
    return CORBA::Any();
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
                             {"IaddAttribute", propertyAddAttribute},
                             {"IaddAttrWithDescription", propertyAddAttribute},
                             {"IdeleteAttribute", deleteAttribute},
                             {"IfindAttribute", findAttribute},
                             {"IgetAllAttributes", propertyAllAttributes},
                         });
    rules.add(kBlob, {
                         {"Isave", storeBlob},
                         {"Iupdate", storeBlob},
                         {"Iretrieve", retrieveBlobContent},
                         {"Idelete", deleteBlob},
                     });
}

} // namespace simrepo::detail
