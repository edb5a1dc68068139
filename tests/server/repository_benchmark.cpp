// Benchmark definitions of the simulated repository (IReposBenchmark, the
// object IReposSession::IgetBenchmark hands out, one per session store).
// Each benchmark keeps its type (1 after Icreate), status, global
// properties, components, each component's properties, business object
// rows and workload generators; IgetAllBenchMarks lists name, type, status
// and the number of components. Properties set again replace the value of
// the same name; IaddComponent replaces a component of the same name and
// kind; IsetAllBO replaces the rows; IdeleteBO removes the rows equal to
// those given. IgetBenchOutputFile answers the benchmark's name, its output
// file and "Benchmark <name> ran with <component> ...". A benchmark the
// store does not know is refused.

#include "repository_p.h"

#include <algorithm>
#include <string>
#include <vector>

namespace simrepo::detail {
namespace {

// Handles each benchmark operation as a function from a Request to the Any it answers, with all
// state held in the one repository object r.obj. That object has a list of benchmark names and,
// for each benchmark, separate values whose keys are built from a kind of data and the benchmark's
// name. A handler first resolves argument 0 to a known name, then reads a sequence out of its Any,
// changes the copy and stores it back whole. Creation must therefore come before the other
// operations on a name, and deletion has to find the values again by the shape of their keys.
constexpr const char* kBenchmarkList = "benchmarks";

template <class Seq> Seq sequenceArg(Request& r, CORBA::ULong i)
{
    const Seq* p = nullptr;
    // A missing or differently typed sequence is the caller's error and ends the request with
    // BAD_PARAM before the handler stores anything.
    if (!(arg(r.args, i) >>= p) || p == nullptr)
        throw CORBA::BAD_PARAM(0, CORBA::COMPLETED_NO);
    // The extracted pointer still belongs to the Any, so callers get a copy they may change.
    return *p;
}

// Reads a stored sequence, with an empty one standing for a key that is absent or holds another
// type. This is why Icreate need not store empty components, properties or rows.
template <class Seq> Seq sequenceValue(const Obj& o, const std::string& key)
{
    auto it = o.values.find(key);
    const Seq* p = nullptr;
    if (it == o.values.end() || !(it->second >>= p) || p == nullptr)
        return Seq();
    return *p;
}

// Inserting by const reference copies the sequence, so the Any does not depend on the caller's
// local variable.
template <class Seq> CORBA::Any anyOfSeq(const Seq& s)
{
    CORBA::Any a;
    a <<= s;
    return a;
}

// The benchmark named by argument 0; refused when the store has none.
std::string benchOf(Request& r)
{
    std::string bench = strArg(r.args, 0);
    auto& names = r.obj.lists[kBenchmarkList];
    // Handlers go through this check before they touch a value, so no entry is written under a
    // name that is not in the list.
    if (std::find(names.begin(), names.end(), bench) == names.end())
        throw ServerError{"no benchmark \"" + bench + "\"", 2100};
    return bench;
}

// Builds the key of one kind of data of a benchmark: key("type", "b1") gives "#type:b1". The kinds
// used here hold no colon, so the first colon ends the kind, which remove relies on.
std::string key(const char* what, const std::string& bench)
{
    return std::string("#") + what + ":" + bench;
}

// Extends the benchmark's key by component name and kind, separated by newlines: benchmark b1,
// component c1 and kind 2 give "#compprops:b1\nc1\n2". Two components with the same name but
// different kinds thus keep separate properties.
std::string componentKey(const std::string& bench, const std::string& component, CORBA::Long kind)
{
    return key("compprops", bench) + "\n" + component + "\n" + std::to_string(kind);
}

// Properties given replace those of the same name; new ones are added.
IdlStubs::BenchPropertyArray merged(IdlStubs::BenchPropertyArray props, const IdlStubs::BenchPropertyArray& given)
{
    // Each given property is looked up in the growing result, so a name given twice ends up once
    // with its last value: held a=1 with given a=2, b=3, b=4 becomes a=2, b=4.
    for (CORBA::ULong i = 0; i < given.length(); ++i) {
        bool found = false;
        for (CORBA::ULong j = 0; j < props.length() && !found; ++j) {
            // Turning one side into a std::string makes this compare the text, not the two
            // pointers.
            if (std::string(props[j].propertyName.in()) == given[i].propertyName.in()) {
                props[j].propertyValue = given[i].propertyValue;
                found = true;
            }
        }
        if (!found)
            append(props, given[i]);
    }
    return props;
}

// Name and kind together identify a component, matching the parts that componentKey uses; its
// other contents do not count.
bool sameComponent(const IdlStubs::BenchComponent& a, const IdlStubs::BenchComponent& b)
{
    return a.kind == b.kind && std::string(a.name.in()) == b.name.in();
}

// Rows have no key of their own, so equality of these six fields identifies one; rows that differ
// only in number are different rows.
bool sameRow(const IdlStubs::BenchBusObj& a, const IdlStubs::BenchBusObj& b)
{
    return std::string(a.collaboration.in()) == b.collaboration.in() && std::string(a.port.in()) == b.port.in() &&
           std::string(a.busObjType.in()) == b.busObjType.in() && std::string(a.verb.in()) == b.verb.in() &&
           a.number == b.number && std::string(a.componentName.in()) == b.componentName.in();
}

CORBA::Any create(Request& r)
{
    std::string bench = strArg(r.args, 0);
    if (bench.empty())
        throw ServerError{"a benchmark needs a name", 2204};
    auto& names = r.obj.lists[kBenchmarkList];
    // Names must stay unique, because two benchmarks with one name would share all their values.
    if (std::find(names.begin(), names.end(), bench) != names.end())
        throw ServerError{"benchmark \"" + bench + "\" exists already", 2205};
    names.push_back(bench);
    // Only type and status need a starting value; the sequences read as empty until they are set.
    r.obj.values[key("type", bench)] = longAny(1);
    r.obj.values[key("status", bench)] = longAny(0);
    return CORBA::Any();
}

CORBA::Any remove(Request& r)
{
    std::string bench = benchOf(r);
    auto& names = r.obj.lists[kBenchmarkList];
    // benchOf has just found the name in this list, so find cannot return end() here, which erase
    // would not accept.
    names.erase(std::find(names.begin(), names.end(), bench));
    const std::string prefix = ":" + bench;
    // For b1 the prefix is ":b1". "#status:b1" leaves exactly that and goes,
    // "#compprops:b1\nc1\n2" goes because a newline follows the prefix, and "#type:b10" stays
    // because it matches neither test.
    std::erase_if(r.obj.values, [&](const auto& entry) {
        const std::string& k = entry.first;
        auto colon = k.find(':');
        // A key without a colon was not built by key(), so it belongs to no benchmark and is kept.
        if (colon == std::string::npos)
            return false;
        std::string rest = k.substr(colon);
        return rest == prefix || rest.rfind(prefix + "\n", 0) == 0;
    });
    return CORBA::Any();
}

CORBA::Any allBenchmarks(Request& r)
{
    IdlStubs::BenchmarkInfoArray infos;
    // The list keeps the order of creation, and the answer follows it.
    for (const std::string& bench : r.obj.lists[kBenchmarkList]) {
        IdlStubs::BenchmarkInfo info{};
        info.name = bench.c_str();
        info.value1 = longValue(r.obj, key("type", bench).c_str());
        info.value2 = longValue(r.obj, key("status", bench).c_str());
        // The count is taken from the stored components at each call, so there is no separate
        // counter to keep in step.
        info.value3 = static_cast<CORBA::Long>(
            sequenceValue<IdlStubs::BenchComponentArray>(r.obj, key("components", bench)).length());
        append(infos, info);
    }
    return anyOfSeq(infos);
}

// Serves both status and type: what selects the key, and the lambdas in the rule table supply it.
CORBA::Any getNumber(Request& r, const char* what)
{
    return longAny(longValue(r.obj, key(what, benchOf(r)).c_str()));
}

// Overwrites the starting value that create stored; the number is kept as given, without a range
// check.
CORBA::Any setNumber(Request& r, const char* what)
{
    std::string bench = benchOf(r);
    r.obj.values[key(what, bench)] = longAny(longArg(r.args, 1));
    return CORBA::Any();
}

CORBA::Any allComponents(Request& r)
{
    return anyOfSeq(sequenceValue<IdlStubs::BenchComponentArray>(r.obj, key("components", benchOf(r))));
}

CORBA::Any addComponent(Request& r)
{
    std::string bench = benchOf(r);
    auto given = sequenceArg<IdlStubs::BenchComponentArray>(r, 1);
    auto comps = sequenceValue<IdlStubs::BenchComponentArray>(r.obj, key("components", bench));
    for (CORBA::ULong i = 0; i < given.length(); ++i) {
        bool found = false;
        for (CORBA::ULong j = 0; j < comps.length() && !found; ++j) {
            if (sameComponent(comps[j], given[i])) {
                // Replacing in place keeps the component's position. Its properties survive too,
                // as they are stored under a key of their own.
                comps[j] = given[i];
                found = true;
            }
        }
        // Appending to comps at once lets a later entry of the same request with equal name and
        // kind replace this one instead of adding a second.
        if (!found)
            append(comps, given[i]);
    }
    // comps is a copy of the stored sequence, so the change takes effect only with this
    // assignment.
    r.obj.values[key("components", bench)] = anyOfSeq(comps);
    return CORBA::Any();
}

CORBA::Any removeComponent(Request& r)
{
    std::string bench = benchOf(r);
    auto given = sequenceArg<IdlStubs::BenchComponentArray>(r, 1);
    auto comps = sequenceValue<IdlStubs::BenchComponentArray>(r.obj, key("components", bench));
    IdlStubs::BenchComponentArray kept;
    // Walks the held components and keeps those that match no given one, so a given component that
    // is not held is ignored.
    for (CORBA::ULong j = 0; j < comps.length(); ++j) {
        bool removed = false;
        for (CORBA::ULong i = 0; i < given.length() && !removed; ++i)
            removed = sameComponent(comps[j], given[i]);
        // The properties go with the component; otherwise one added later with the same name and
        // kind would inherit them.
        if (removed)
            r.obj.values.erase(componentKey(bench, comps[j].name.in(), comps[j].kind));
        else
            append(kept, comps[j]);
    }
    r.obj.values[key("components", bench)] = anyOfSeq(kept);
    return CORBA::Any();
}

CORBA::Any getGlobal(Request& r)
{
    return anyOfSeq(sequenceValue<IdlStubs::BenchPropertyArray>(r.obj, key("globals", benchOf(r))));
}

CORBA::Any setGlobal(Request& r)
{
    std::string bench = benchOf(r);
    auto props = sequenceValue<IdlStubs::BenchPropertyArray>(r.obj, key("globals", bench));
    // The right side is evaluated before the map is indexed, so a bad argument throws without
    // leaving an empty entry behind.
    r.obj.values[key("globals", bench)] = anyOfSeq(merged(props, sequenceArg<IdlStubs::BenchPropertyArray>(r, 1)));
    return CORBA::Any();
}

// A component name and kind without stored properties answers an empty array, not an error; only
// the benchmark's name is checked.
CORBA::Any getComponentProps(Request& r)
{
    std::string bench = benchOf(r);
    return anyOfSeq(
        sequenceValue<IdlStubs::BenchPropertyArray>(r.obj, componentKey(bench, strArg(r.args, 1), longArg(r.args, 2))));
}

CORBA::Any setComponentProps(Request& r)
{
    std::string bench = benchOf(r);
    std::string k = componentKey(bench, strArg(r.args, 1), longArg(r.args, 2));
    auto props = sequenceValue<IdlStubs::BenchPropertyArray>(r.obj, k);
    // The merge works per component: a property already set and not given again keeps its value.
    r.obj.values[k] = anyOfSeq(merged(props, sequenceArg<IdlStubs::BenchPropertyArray>(r, 3)));
    return CORBA::Any();
}

CORBA::Any allRows(Request& r)
{
    return anyOfSeq(sequenceValue<IdlStubs::BenchBusObjArray>(r.obj, key("bo", benchOf(r))));
}

// Stores the given rows in place of the old ones, without merging; an empty array clears them.
CORBA::Any setAllRows(Request& r)
{
    std::string bench = benchOf(r);
    r.obj.values[key("bo", bench)] = anyOfSeq(sequenceArg<IdlStubs::BenchBusObjArray>(r, 1));
    return CORBA::Any();
}

CORBA::Any deleteRows(Request& r)
{
    std::string bench = benchOf(r);
    auto given = sequenceArg<IdlStubs::BenchBusObjArray>(r, 1);
    auto rows = sequenceValue<IdlStubs::BenchBusObjArray>(r.obj, key("bo", bench));
    IdlStubs::BenchBusObjArray kept;
    for (CORBA::ULong j = 0; j < rows.length(); ++j) {
        bool removed = false;
        // One given row removes every held row equal to it, duplicates included, and a given row
        // that matches nothing has no effect.
        for (CORBA::ULong i = 0; i < given.length() && !removed; ++i)
            removed = sameRow(rows[j], given[i]);
        if (!removed)
            append(kept, rows[j]);
    }
    r.obj.values[key("bo", bench)] = anyOfSeq(kept);
    return CORBA::Any();
}

// Keeps only the generators of the latest call, since the stored value is replaced and not
// extended.
CORBA::Any generateWorkload(Request& r)
{
    std::string bench = benchOf(r);
    r.obj.values[key("workload", bench)] = anyOfSeq(sequenceArg<IdlStubs::BenchWorkloadArray>(r, 1));
    return CORBA::Any();
}

// The result of a run the store pretends to have made: the benchmark's
// name, its output file and a line naming its components.
CORBA::Any outputFile(Request& r)
{
    std::string bench = benchOf(r);
    // Stays empty when no global property names an output file, and the answer then carries an
    // empty file name.
    std::string file;
    auto globals = sequenceValue<IdlStubs::BenchPropertyArray>(r.obj, key("globals", bench));
    for (CORBA::ULong i = 0; i < globals.length(); ++i)
        if (std::string(globals[i].propertyName.in()) == "BenchOutputFile")
            file = globals[i].propertyValue.in();
    // With components c1 and c2, benchmark b1 gives "Benchmark b1 ran with c1 c2"; without
    // components the text ends after "with".
    std::string text = "Benchmark " + bench + " ran with";
    auto comps = sequenceValue<IdlStubs::BenchComponentArray>(r.obj, key("components", bench));
    for (CORBA::ULong i = 0; i < comps.length(); ++i)
        text += std::string(" ") + comps[i].name.in();
    IdlStubs::BenchmarkResultProperty result{};
    result.first = bench.c_str();
    result.second = file.c_str();
    result.output = idlorb::dupWideUtf8(text);
    CORBA::Any a;
    a <<= result;
    return a;
}

} // namespace

void addBenchmarkRules(Rules& rules)
{
    // Ties operation names to handlers. Where two operations differ only in the value they touch,
    // a lambda passes the key's kind to a shared handler.
    rules.add(kBenchmark, {
                              {"IgetAllBenchMarks", allBenchmarks},
                              {"Icreate", create},
                              {"Idelete", remove},
                              {"IgetStatus", [](Request& r) { return getNumber(r, "status"); }},
                              {"IsetStatus", [](Request& r) { return setNumber(r, "status"); }},
                              {"IgetType", [](Request& r) { return getNumber(r, "type"); }},
                              {"IsetType", [](Request& r) { return setNumber(r, "type"); }},
                              {"IgetAllComponents", allComponents},
                              {"IaddComponent", addComponent},
                              {"IremoveComponent", removeComponent},
                              {"IgetGlobalProperty", getGlobal},
                              {"IsetGlobalProperty", setGlobal},
                              {"IgetComponentProperty", getComponentProps},
                              {"IsetComponentProperty", setComponentProps},
                              {"IgetAllBO", allRows},
                              {"IsetAllBO", setAllRows},
                              {"IdeleteBO", deleteRows},
                              {"IgenerateWorkload", generateWorkload},
                              {"IgetBenchOutputFile", outputFile},
                              {"Isave", [](Request&) { return CORBA::Any(); }},
                          });
}

} // namespace simrepo::detail
