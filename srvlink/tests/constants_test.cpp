// The repository object model's shared vocabulary: the constants tools use
// by name, and the two exceptions it throws.
#include <srvlink2/crzexception.h>
#include <srvlink2/crzglobal.h>

#include <IdlStubs.hh>

#include <gtest/gtest.h>

#include <string>

using srvlink2::CRZGlobal;

namespace {

struct Number {
    const char* name;
    LONG value;
    LONG expected;
};

TEST(RZGlobal, NumbersHaveTheirDesignedValues)
{
    const Number numbers[] = {
        {"MAP_DIRECTION_OUTBOUND", CRZGlobal::MAP_DIRECTION_OUTBOUND, 2},
        {"MAP_TYPE_NATIVE", CRZGlobal::MAP_TYPE_NATIVE, 2},
        {"OBJECT", CRZGlobal::OBJECT, 0},
        {"STRING", CRZGlobal::STRING, 5},
        {"CIPHERTEXT", CRZGlobal::CIPHERTEXT, 8},
        {"ACTION_TERMINATE", CRZGlobal::ACTION_TERMINATE, 4},
        {"STATUS_INITIALIZING", CRZGlobal::STATUS_INITIALIZING, 0},
        {"STATUS_ACTIVE", CRZGlobal::STATUS_ACTIVE, 4},
        {"STATUS_PAUSED", CRZGlobal::STATUS_PAUSED, 8},
        {"STATUS_UNKNOWN", CRZGlobal::STATUS_UNKNOWN, 11},
        {"ALL_STATUS", CRZGlobal::ALL_STATUS, 13},
        {"SERVER_TYPE", CRZGlobal::SERVER_TYPE, 0},
        {"SNMP_AGENT_TYPE", CRZGlobal::SNMP_AGENT_TYPE, 8},
        {"ALL_COMPONENT_TYPES", CRZGlobal::ALL_COMPONENT_TYPES, 15},
        {"RECUR_TYPE_YEARS", CRZGlobal::RECUR_TYPE_YEARS, 6},
        {"RECUR_TYPE_SUNDAY", CRZGlobal::RECUR_TYPE_SUNDAY, 20},
        {"RECUR_TYPE_SATURDAY", CRZGlobal::RECUR_TYPE_SATURDAY, 26},
        {"RECUR_TYPE_LAST_DAY_OF_MONTH", CRZGlobal::RECUR_TYPE_LAST_DAY_OF_MONTH, 30},
        {"RECUR_TYPE_NOT_SET", CRZGlobal::RECUR_TYPE_NOT_SET, -1},
        {"BM_DISABLED", CRZGlobal::BM_DISABLED, 2},
        {"EVENT_STATUS_ANY", CRZGlobal::EVENT_STATUS_ANY, 0},
        {"EVENT_STATUS_DELIVERY_POSSIBLE_DUPLICATE", CRZGlobal::EVENT_STATUS_DELIVERY_POSSIBLE_DUPLICATE, 9},
        {"RESUBMIT_FAILURE", CRZGlobal::RESUBMIT_FAILURE, 1},
        {"RESUBMIT_SUCCESS", CRZGlobal::RESUBMIT_SUCCESS, 2},
    };
    for (const Number& n : numbers)
        EXPECT_EQ(n.value, n.expected) << n.name;
}

TEST(RZGlobal, ComponentStatusesAndTypesAreThoseOfTheProtocol)
{
    const Number fromProtocol[] = {
        {"STATUS_INITIALIZED", CRZGlobal::STATUS_INITIALIZED, IdlStubs::STATUS_INITIALIZED},
        {"STATUS_STOPPING", CRZGlobal::STATUS_STOPPING, IdlStubs::STATUS_STOPPING},
        {"STATUS_UNKNOWN", CRZGlobal::STATUS_UNKNOWN, IdlStubs::STATUS_UNKNOWN},
        {"ALL_STATUS", CRZGlobal::ALL_STATUS, IdlStubs::ALL_STATUS},
        {"CONNECTOR_AGENT_TYPE", CRZGlobal::CONNECTOR_AGENT_TYPE, IdlStubs::CONNECTOR_AGENT_TYPE},
        {"RELATIONSHIP_DEFINITION_TYPE", CRZGlobal::RELATIONSHIP_DEFINITION_TYPE,
         IdlStubs::RELATIONSHIP_DEFINITION_TYPE},
        {"ALL_COMPONENT_TYPES", CRZGlobal::ALL_COMPONENT_TYPES, IdlStubs::ALL_COMPONENT_TYPES},
    };
    for (const Number& n : fromProtocol)
        EXPECT_EQ(n.value, n.expected) << n.name;
}

TEST(RZGlobal, TextsHaveTheirDesignedValues)
{
    const struct {
        const char* value;
        const char* expected;
    } texts[] = {
        {CRZGlobal::ACCESS_INBOUND_BINDING_RULE, "Access::Inbound"},
        {CRZGlobal::ACCESS_OUTBOUND_BINDING_RULE, "Access::Outbound"},
        // Not the numbers in their names.
        {CRZGlobal::COLLAB_STRUCTURE_VERSION_3_0_0, "1.0.0"},
        {CRZGlobal::COLLAB_STRUCTURE_VERSION_3_2_0, "2.0.0"},
        {CRZGlobal::COLLAB_CURRENT_STRUCTURE_VERSION, "4.2.0"},
        {CRZGlobal::REPOS_BUSINESS_OBJ, "BusObj"},
        {CRZGlobal::REPOS_COLLAB_TEMPLATE, "CollabTemplate"},
        {CRZGlobal::REPOS_CONNECTION_POOL, "ConnectionPool"},
    };
    for (const auto& t : texts)
        EXPECT_STREQ(t.value, t.expected);
}

TEST(RZException, DuplicateEntityIsCaughtAsRepositoryExceptionWithItsText)
{
    try {
        throw srvlink2::CRZDuplicateEntityException("Role \"Buyer\" already exists");
    } catch (const srvlink2::CRZException& e) {
        EXPECT_EQ(std::string(e.getExceptionStr()), "Role \"Buyer\" already exists");
        EXPECT_NE(dynamic_cast<const srvlink2::CRZDuplicateEntityException*>(&e), nullptr);
        return;
    }
    FAIL() << "not caught as CRZException";
}

} // namespace
