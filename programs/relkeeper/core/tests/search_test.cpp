// Finding participants: by a data text, exactly, and by business object
// values with keys compared exactly, other attributes matching an empty
// search value, attributes not chosen left out, none chosen finding the
// whole role; hits in walk order.
#include "rkfixture.h"

#include <relkeepercore/crkpsearch.h>

#include <adapterkit/boattrtype.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspec.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/qvversion.h>

#include <srvlink/crzrelinst.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace relkeeper;
using srvlink::CRZParticipant;
using srvlink::CRZRelInst;

// SetUp runs this before every test; only the first call enters the definition, under a name of
// its own.
void EnterCustomerSpec()
{
    rktest::EnterCustomerSpec("RkSearchCustomer");
}

// The caller owns the result. All three attributes are set even when the text is empty, so a
// search object carries empty values rather than unset ones.
BusinessObject* Customer(const char* id, const char* name, const char* city)
{
    auto* bo = new BusinessObject("RkSearchCustomer");
    for (auto [attr, value] : {std::pair{"Id", id}, std::pair{"Name", name}, std::pair{"City", city}})
        bo->setAttrValue(attr, const_cast<char*>(value), 5);
    return bo;
}

// Builds three instances in memory and passes the searches plain pointers to them, in the order
// they were created.
class RelkeeperSearch : public testing::Test {
protected:
    void SetUp() override
    {
        EnterCustomerSpec();
        // Instance 1: SAP C-1 Acme Köln, Siebel "S-1"; instance 2: SAP C-2
        // Acme Bonn, SAP C-3 Beta Köln; instance 3: Siebel "S-1".
        Add(1, "SAP", Customer("C-1", "Acme", "Köln"));
        Add(1, "Siebel", nullptr, "S-1");
        Add(2, "SAP", Customer("C-2", "Acme", "Bonn"));
        Add(2, "SAP", Customer("C-3", "Beta", "Köln"));
        Add(3, "Siebel", nullptr, "S-1");
    }
    // Participants with the same id share an instance: the two calls with id 2 give one instance
    // with two SAP participants. A null bo makes a participant of plain data.
    void Add(int id, const char* role, BusinessObject* bo, const char* data = "")
    {
        CRZRelInst* instance = nullptr;
        for (const auto& i : m_owned)
            if (i->getInstanceID() == id)
                instance = i.get();
        if (!instance) {
            m_owned.push_back(std::make_unique<CRZRelInst>("CustXref", nullptr, id, 0, nullptr));
            // The plain pointer stays valid as m_owned grows, since only the owning pointers move
            // and not the instances.
            instance = m_owned.back().get();
            m_instances.push_back(instance);
        }
        auto* p = new CRZParticipant(role, nullptr, instance);
        p->Populate("CustXref", id, data, bo, bo ? "RkSearchCustomer" : "ZtSimpleDataType", 0, 0);
        instance->AddParticipant(p);
    }
    // "<instance id>:<Id or data>" of each hit.
    static std::vector<std::string> Ids(const std::vector<CRZParticipant*>& hits)
    {
        std::vector<std::string> out;
        for (CRZParticipant* p : hits) {
            // A participant without a business object, or whose Id has no value, is shown by its
            // data text instead.
            const void* id = p->getPartDataObj() ? p->getPartDataObj()->getAttrValue("Id") : nullptr;
            out.push_back(std::to_string(p->getInstanceId()) + ":" +
                          (id ? static_cast<const char*>(id) : p->getPartData().GetString()));
        }
        return out;
    }

    // Owns the instances; m_instances repeats the same pointers without owning them, so the two
    // have to be filled together.
    std::vector<std::unique_ptr<CRZRelInst>> m_owned;
    std::vector<CRZRelInst*> m_instances;
};

TEST_F(RelkeeperSearch, ByValueFindsEveryParticipantOfExactlyThatText)
{
    // No role is given, and the hits come from two instances, so the search must go on after the
    // first match.
    EXPECT_EQ(Ids(FindByValue(m_instances, "S-1")), (std::vector<std::string>{"1:S-1", "3:S-1"}));
    EXPECT_TRUE(FindByValue(m_instances, "s-1").empty()) << "exact";
    EXPECT_TRUE(FindByValue(m_instances, "S-").empty());
}

TEST_F(RelkeeperSearch, ByBusinessObjectComparesTheChosenAttributes)
{
    // The flag marks the key. It decides how an empty search value is treated: as a value to match
    // for Id, as no condition for Name and City.
    const std::vector<SearchAttr> compared = {{"Id", true}, {"Name", false}, {"City", false}};
    struct Case {
        const char* name;
        const char *id, *customer, *city;
        std::vector<CString> chosen;
        std::vector<std::string> hits;
    };
    // With Id and Name chosen, Acme alone would fit C-1 and C-2, but the empty Id equals neither,
    // so nothing is found. With only Id chosen, Beta is ignored and C-2 is found although its name
    // is Acme.
    const Case cases[] = {
        {"nothing chosen: the whole role", "", "", "", {}, {"1:C-1", "2:C-2", "2:C-3"}},
        {"a name", "", "Acme", "", {"Name"}, {"1:C-1", "2:C-2"}},
        {"an empty search value matches anything", "", "", "Köln", {"Name", "City"}, {"1:C-1", "2:C-3"}},
        {"a key is compared exactly, empty too", "", "Acme", "", {"Id", "Name"}, {}},
        {"a key", "C-2", "", "", {"Id", "City"}, {"2:C-2"}},
        {"an attribute not chosen is left out", "C-2", "Beta", "", {"Id"}, {"2:C-2"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<BusinessObject> search(Customer(c.id, c.customer, c.city));
        // Comparing whole vectors checks the order as well: by instance, then by participant
        // within it, as in 2:C-2 before 2:C-3.
        EXPECT_EQ(Ids(FindByBusinessObject(m_instances, "SAP", compared, *search, c.chosen)), c.hits) << c.name;
    }
}

} // namespace
