// The filter page's matching over 5,000 fetched events whose business
// objects are loaded, with three attribute conditions: the console's path
// (each event read as the filter reads it, then the filter model) beside
// the same matching written as a plain loop over the parsed business
// objects. The business objects are orders read from the simulated
// server's fixture, their ids and customers varied.
#include <eventwatchapp/eventtexts.h>

#include <eventwatchcore/cfiltermodel.h>

#include <adapterkit/busobjandspecserializer.h>
#include <adapterkit/businessobject.h>
#include <srvlink/ceventinfo.h>

#include <testsupport/benchmain.h>

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEvents = 5000;

std::vector<std::unique_ptr<srvlink::CEventInfo>> g_events;
const CString kAny = "<any>";
const std::array<CString, 4> kOperators = {"contains", "equals", "begins with", "ends with"};

// The three conditions: an order whose first attribute ends with "7", or
// whose any attribute equals "c-13", or whose any attribute begins with "zz".
eventwatch::CFilterModel Conditions(const std::vector<std::pair<CString, CString>>& attributes)
{
    eventwatch::CFilterModel model(kAny, kOperators);
    const CString first = attributes.empty() ? CString("Id") : attributes.front().first;
    model.m_rows = {
        {"Order", first, "ends with", "7"}, {"Order", kAny, "equals", "c-13"}, {kAny, kAny, "begins with", "zz"}};
    return model;
}

bool Seed()
{
    std::ifstream in(EVENTWATCH_BO_FIXTURE, std::ios::binary);
    const std::string form((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::unique_ptr<BusinessObject> sample(BusObjAndSpecSerializer::deSerialize(form.c_str()));
    if (sample == nullptr || sample->getAttrCount() < 2)
        return false;
    for (int i = 0; i < kEvents; ++i) {
        auto event = std::make_unique<srvlink::CEventInfo>();
        event->m_strIdent1.Format("Event%d", i);
        event->m_strText3 = "Order";
        event->m_strWide = "mapping failed";
        BusinessObject* bo = BusObjAndSpecSerializer::deSerialize(form.c_str());
        // The simple attributes take values of the event's own.
        for (int a = 0; a < bo->getAttrCount(); ++a) {
            if (bo->getAttrType(a) == 0)
                continue;
            char value[32];
            std::snprintf(value, sizeof value, a == 0 ? "A-%d" : "C-%d", a == 0 ? i : i % 50);
            bo->setAttrValue(bo->getAttrName(a), value, bo->getAttrType(a));
        }
        event->SetBO(bo);
        g_events.push_back(std::move(event));
    }
    return true;
}

void ConsoleFilter(benchmark::State& state)
{
    const eventwatch::CFilterModel model = Conditions(eventwatch::FilterEventOf(*g_events.front()).attributes);
    size_t passed = 0;
    for (auto _ : state) {
        passed = 0;
        for (const auto& event : g_events)
            passed += model.Passes(eventwatch::FilterEventOf(*event)) ? 1 : 0;
        benchmark::DoNotOptimize(passed);
    }
    state.counters["passed"] = static_cast<double>(passed);
}

std::string Lower(const char* text)
{
    std::string lower = text != nullptr ? text : "";
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

void PlainLoop(benchmark::State& state)
{
    const char* first = g_events.front()->m_pBO->GetAttrName(0);
    const std::string firstName = Lower(first);
    size_t passed = 0;
    for (auto _ : state) {
        passed = 0;
        for (const auto& event : g_events) {
            const srvlink::CBOWrapper& bo = *event->m_pBO;
            const bool order = Lower(event->m_strText3.GetString()) == "order";
            bool pass = false;
            for (int a = 0; !pass && a < bo.GetAttrCount(); ++a) {
                if (bo.GetAttrType(a) == 0)
                    continue;
                const std::string name = Lower(bo.GetAttrName(a));
                const std::string value = Lower(static_cast<const char*>(bo.GetAttrValue(a)));
                pass = (order && name == firstName && value.size() >= 1 && value.back() == '7') ||
                       (order && value == "c-13") || value.rfind("zz", 0) == 0;
            }
            passed += pass ? 1 : 0;
        }
        benchmark::DoNotOptimize(passed);
    }
    state.counters["passed"] = static_cast<double>(passed);
}

BENCHMARK(PlainLoop)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ConsoleFilter)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return testsupport::BenchMain(argc, argv, [](auto run) {
        if (!Seed()) {
            std::fprintf(stderr, "EventwatchFilterBench: the fixture's business object could not be read\n");
            return 1;
        }
        run();
        g_events.clear();
        return 0;
    });
}
