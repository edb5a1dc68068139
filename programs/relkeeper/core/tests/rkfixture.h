// What Relkeeper's tests share, window-free: the customer business object
// definition they register, a customer's string form, the relationship
// definition they open (Customer holding customers, Account plain data; or,
// as an identity relationship, a server-managed Customer and a plain
// Siebel) and the relationship service's calls in the simulated server's
// journal.
#pragma once

#include "simharness.h"

#include <relkeepercore/cretrievequery.h>

#include <srvlink/crzrelationdef.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvversion.h>

#include <IdlStubs.hh>

#include <cstring>
#include <string>
#include <vector>

namespace rktest {

// The definition pszName (key Id; Name and City, strings of at most
// nMaxLength characters), once a process.
inline void EnterCustomerSpec(const char* pszName = "RkCust", int nMaxLength = 40)
{
    if (getTheBusObjSpecDirectory()->find(pszName))
        return;
    auto* spec = new BusObjSpec();
    char* name = new char[std::strlen(pszName) + 1];
    std::strcpy(name, pszName);
    spec->setName(name);
    spec->setMyVer(new QvVersion(1, 0, 0));
    auto* list = new BOAttrType[3];
    const char* names[] = {"Id", "Name", "City"};
    for (int i = 0; i < 3; ++i)
        list[i].setAttrib(names[i], 5, "String", i == 0, false, false, nullptr, nMaxLength, nullptr, "1.0.0", "1",
                          nullptr);
    spec->setAttrList(list);
    spec->setAttrCount(3);
    spec->addVerbsList(new charStr("Create", nullptr));
    getTheBusObjSpecDirectory()->insert(spec);
}

// A customer's string form, as the server keeps a participant's data.
inline std::string Cust(const char* id, const char* name, const char* city)
{
    return relkeeper::BusinessObjectValue("RkCust", {{"Id", id}, {"Name", name}, {"City", city}}).GetString();
}

// A definition as the server describes it: Customer holds RkCust objects
// (key Id; Name and City), Account plain data; or, as an identity
// relationship, a server-managed Customer and a plain Siebel.
class RelDef : public srvlink::CRZRelationDef {
public:
    explicit RelDef(const char* pszName = "CustXref", bool bIdentity = false)
        : CRZRelationDef(pszName, IdlStubs::IReposRelationshipDefinition::_nil(), nullptr)
    {
        IdlStubs::RelationshipRoleInstanceAttributes customer{};
        customer.name = "Customer";
        if (bIdentity) {
            customer.type.isStringData = true;
            customer.type.serverManagedIds = true;
        } else {
            customer.type.businessObject.name = "RkCust";
            customer.type.businessObject.version = "1.0.0";
            customer.type.attributes.length(3);
            const char* names[] = {"Id", "Name", "City"};
            for (CORBA::ULong i = 0; i < 3; ++i) {
                customer.type.attributes[i].name = names[i];
                customer.type.attributes[i].isKey = i == 0;
            }
        }
        createRole(customer);
        IdlStubs::RelationshipRoleInstanceAttributes other{};
        other.name = bIdentity ? "Siebel" : "Account";
        other.type.isStringData = true;
        createRole(other);
        isIdentity() = bIdentity ? 1 : 0;
    }
    // The roles in the definition's map order.
    std::vector<CString> RoleOrder() const
    {
        std::vector<CString> order;
        POSITION pos = getRoles(0).GetStartPosition();
        while (pos != nullptr) {
            CString name;
            void* role = nullptr;
            getRoles(0).GetNextAssoc(pos, name, role);
            order.push_back(name);
        }
        return order;
    }
};

// The relationship service's calls since mark, retrievals left out:
// "<operation> <role>", a participant's delete with its deactivate flag
// ("<operation> <role> 1").
inline std::vector<std::string> CallsSince(size_t mark)
{
    SimControl::CallSeq_var journal = simharness::control()->journal();
    std::vector<std::string> out;
    for (CORBA::ULong i = static_cast<CORBA::ULong>(mark); i < journal->length(); ++i) {
        const SimControl::Call& call = journal[i];
        const std::string op = call.operation.in();
        if (std::string(call.repositoryId.in()) != "IDL:IdlStubs/IRelationshipServices:1.0" ||
            op.rfind("Iretrieve", 0) == 0)
            continue;
        std::string line = op;
        const char* role = nullptr;
        if (call.args.length() > 1 && (call.args[1] >>= role))
            line += std::string(" ") + role;
        CORBA::Boolean flag = false;
        if (op == "IdeleteASpecificParticipantInstance" && (call.args[4] >>= CORBA::Any::to_boolean(flag)))
            line += flag ? " 1" : " 0";
        out.push_back(line);
    }
    return out;
}

inline size_t JournalLength()
{
    SimControl::CallSeq_var journal = simharness::control()->journal();
    return journal->length();
}

} // namespace rktest
