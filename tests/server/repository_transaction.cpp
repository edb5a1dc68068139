// In-doubt transactions of the simulated repository (ITransactionState,
// ITransactionStep). A test makes a transaction with makeRepositoryObject
// (ITransactionState, "<transaction>") and its steps, in order, with
// makeRepositoryObject(ITransactionStep, "<transaction>/<connector>"): a
// step belongs to the transaction its name begins with and ran on the
// connector its name ends with. A step's business objects are what
// IsetBusinessObject stored for each selector (an empty text before).
// Removing or executing a step takes the transaction's first open step out
// of its list; the step object itself still answers.

#include "repository_p.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace simrepo::detail {
namespace {

constexpr const char* kTransactionStep = "IDL:IdlStubs/ITransactionStep:1.0";

std::string transactionOf(const Obj& step)
{
    std::string name = stringValue(step, "Iname");
    return name.substr(0, name.find('/'));
}

std::string connectorOf(const Obj& step)
{
    std::string name = stringValue(step, "Iname");
    auto slash = name.find('/');
    return slash == std::string::npos ? std::string() : name.substr(slash + 1);
}

// The open steps of a transaction, in the order they were made.
std::vector<std::string> openSteps(const std::string& transaction)
{
    std::vector<std::pair<unsigned long, std::string>> found;
    for (const auto& [name, o] : allObjects())
        if (o.repoId == kTransactionStep && !boolValue(o, "#done") && transactionOf(o) == transaction)
            found.emplace_back(std::stoul(name.substr(1)), name);
    std::sort(found.begin(), found.end());
    std::vector<std::string> steps;
    for (auto& f : found)
        steps.push_back(std::move(f.second));
    return steps;
}

// --- A transaction. ---

CORBA::Any transactionName(Request& r)
{
    return textAny(stringValue(r.obj, "Iname"));
}

CORBA::Any totalSteps(Request& r)
{
    CORBA::Any a;
    a <<= static_cast<CORBA::Long>(openSteps(stringValue(r.obj, "Iname")).size());
    return a;
}

CORBA::Any transactionSteps(Request& r)
{
    return enumOfChildren(r.poa, r.resultType, openSteps(stringValue(r.obj, "Iname")));
}

// IremoveStep and IexecuteStep (session name): the first open step is done.
CORBA::Any finishStep(Request& r)
{
    std::vector<std::string> steps = openSteps(stringValue(r.obj, "Iname"));
    if (steps.empty())
        throw ServerError{"the transaction has no open step", 9};
    allObjects().at(steps.front()).values["#done"] = boolAny(true);
    return CORBA::Any();
}

// --- A step. ---

CORBA::Any stepConnector(Request& r)
{
    return textAny(connectorOf(r.obj));
}

CORBA::Any stepTransaction(Request& r)
{
    return textAny(transactionOf(r.obj));
}

// Counted from 1 among its transaction's open steps; 0 once done.
CORBA::Any sequenceNumber(Request& r)
{
    std::vector<std::string> steps = openSteps(transactionOf(r.obj));
    auto it = std::find(steps.begin(), steps.end(), r.self);
    CORBA::Any a;
    a <<= static_cast<CORBA::Long>(it == steps.end() ? 0 : it - steps.begin() + 1);
    return a;
}

std::string businessObjectKey(CORBA::Long selector)
{
    if (selector < IdlStubs::BO_ACTION_OBJECT || selector > IdlStubs::BO_COMPENSATION_OBJECT)
        throw ServerError{"no business object " + std::to_string(selector), 10};
    return "#BusinessObject" + std::to_string(selector);
}

CORBA::Any getBusinessObject(Request& r)
{
    CORBA::WString_var text = wideValue(r.obj, businessObjectKey(longArg(r.args, 0)).c_str());
    CORBA::Any a;
    a <<= text.in();
    return a;
}

// IsetBusinessObject (selector, text, session name).
CORBA::Any setBusinessObject(Request& r)
{
    r.obj.values[businessObjectKey(longArg(r.args, 0))] = arg(r.args, 1);
    return CORBA::Any();
}

} // namespace

void addTransactionRules(Rules& rules)
{
    rules.add(kTransactionState, {
                                     {"IgetTransactionName", transactionName},
                                     {"IgetTotalSteps", totalSteps},
                                     {"IgetTransactionSteps", transactionSteps},
                                     {"IremoveStep", finishStep},
                                     {"IexecuteStep", finishStep},
                                 });
    rules.add(kTransactionStep, {
                                    {"IgetConnectorName", stepConnector},
                                    {"IgetTransactionName", stepTransaction},
                                    {"IgetSequenceNumber", sequenceNumber},
                                    {"IgetBusinessObject", getBusinessObject},
                                    {"IsetBusinessObject", setBusinessObject},
                                });
}

} // namespace simrepo::detail
