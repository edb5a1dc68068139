// The relationship instances for Relkeeper: see relkeeperseed.h.
#include "relkeeperseed.h"

#include <IdlStubs.hh>

#include <cstdio>
#include <string>

namespace sandbox {

namespace {

constexpr int kInstances = 300;

// A date of the two weeks before the clock of the server starts, from a
// number (minutes after 2023-12-18 08:00).
std::string DateOf(int nMinutes)
{
    // There is no carry into January, so offsets must stay below 14 days (20160 minutes). The
    // largest used here, 16730 for id 175, gives the 29th.
    const int nDay = 18 + nMinutes / (24 * 60);
    const int nHour = (8 + nMinutes / 60) % 24;
    char text[32];
    std::snprintf(text, sizeof text, "2023-12-%02d %02d:%02d:00", nDay, nHour, nMinutes % 60);
    return text;
}

// Appends one tab-separated line. The value goes in unescaped, so it must hold no tab or line
// break.
void Line(std::string& out, int nId, const char* pszRole, int nAction, int nMinutes, const std::string& value)
{
    out += std::to_string(nId) + "\t" + pszRole + "\t" + std::to_string(nAction) + "\t" + DateOf(nMinutes) + "\t" +
           value + "\n";
}

IdlStubs::RelationshipDefinitionInstanceAttributes Describe(const char* pszName, bool bIdentity)
{
    IdlStubs::RelationshipDefinitionInstanceAttributes def{};
    def.name = pszName;
    def.versionInfo.version = "1.0.0";
    def.versionInfo.versionFlag = false;
    def.isIdentity = bIdentity;
    def.dataSource.dbmsUrlUnchanged = true;
    def.dataSource.dbmsTypeUnchanged = true;
    def.dataSource.login.loginNameUnchanged = true;
    def.dataSource.login.passwordUnchanged = true;
    const char* first = bIdentity ? "Customer" : "SAP";
    def.roles.length(2);
    // A sequence's new elements are not zeroed.
    def.roles[0] = IdlStubs::RelationshipRoleInstanceAttributes{};
    def.roles[1] = IdlStubs::RelationshipRoleInstanceAttributes{};
    // Assigning a const char* to a CORBA string member copies the text, so the literal stays
    // untouched.
    def.roles[0].name = first;
    def.roles[0].type.isStringData = true;
    // Only an identity relationship's first role gets this flag; the second role keeps the false
    // of its value-initialisation.
    def.roles[0].type.serverManagedIds = bIdentity;
    def.roles[1].name = bIdentity ? "SAP" : "Siebel";
    def.roles[1].type.isStringData = true;
    return def;
}

} // namespace

std::string CustXrefLines()
{
    std::string out = "# CustXref: SAP customer numbers and Siebel accounts\n";
    // Everything derives from the id, so each run gives the same text: id 200 is created at 7400 %
    // 7200 = 200 minutes.
    for (int id = 1; id <= kInstances; ++id) {
        // Created over the first five days, some changed or deactivated later.
        const int nCreated = (id * 37) % (5 * 24 * 60);
        char sap[16], siebel[16];
        std::snprintf(sap, sizeof sap, "C-%05d", 1000 + id);
        std::snprintf(siebel, sizeof siebel, "1-%04dX", 7 * id);
        Line(out, id, "SAP", 0, nCreated, sap);
        Line(out, id, "Siebel", 0, nCreated + 1, siebel);
        if (id % 10 == 0) {
            char second[16];
            std::snprintf(second, sizeof second, "1-%04dY", 7 * id);
            Line(out, id, "Siebel", 0, nCreated + 90, second);
        }
        // Only the first account is deactivated, so id 50 keeps its Y account. Id 25 is dated 925
        // + 10080 + 25 = 11030 minutes.
        if (id % 25 == 0)
            Line(out, id, "Siebel", 1, nCreated + 7 * 24 * 60 + id % 600, siebel); // deactivated the second week
        if (id % 7 == 0)
            Line(out, id, "SAP", 3, nCreated + 3 * 24 * 60, sap); // updated
    }
    // Lines are grouped by id and not sorted by date: id 175's update (10795) follows its
    // deactivation (16730).
    return out;
}

void SeedRelationshipInstances(SimControl::Control_ptr control)
{
    IdlStubs::RelationshipDefinitionInstanceAttributeArray defs;
    defs.length(2);
    // These names must match the ones given to setRelationshipInstances below.
    defs[0] = Describe("CustXref", false);
    defs[1] = Describe("CustomerId", true);
    CORBA::Any answer;
    // Insertion by reference copies the sequence into the Any.
    answer <<= defs;
    control->setResult("", "IgetRelationshipDefinitionDescriptions", answer, SimControl::AnySeq());
    // The temporary string lives until the call returns, which keeps the pointer valid.
    control->setRelationshipInstances("CustXref", CustXrefLines().c_str());
    std::string ids = "identity\n";
    // No Customer lines are written, as that role is the one flagged serverManagedIds.
    for (int id = 1; id <= 40; ++id)
        Line(ids, id, "SAP", 0, id * 211, "C-" + std::to_string(1000 + id));
    control->setRelationshipInstances("CustomerId", ids.c_str());
}

} // namespace sandbox
