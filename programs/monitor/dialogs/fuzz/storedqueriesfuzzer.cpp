// The Monitor's stored failed-event queries (the profile's section
// "FailedEventsQueries") under libFuzzer. Each input line is
// "<place>\t<entry>\t<value>": place "names" is the list of the query names
// of the key (its entry is ignored), "key" the key's own section (the lists
// "PointsBOs", "Time", "nDays" and each query's own day-count entry), and
// any other place the section of the query of that (escaped) name, whose
// rows are "Points", "BOs", "Verbs" and "Connectors". The queries are read,
// written and read again, twice: the second reading must give what the
// first gave (but for the day count of a query whose range is not "in last
// n days": that one is not kept, and reads as 2), and the third the same as
// the second. Crashes, leaks and undefined behaviour are failures too.
#include <monitordialogs/dlgquery.h>
#include <monitordialogs/querydates.h>

#include <utils/winregistry.h>

#include <afx/cstring.h>
#include <win/registry.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using monitor::CStoredQueries;
using monitor::CStoredQuery;
using monitor::kLastNDays;

constexpr const char* kKey = "Fuzz.Connector";
constexpr const char* kProfileKey = "software\\Orrisant\\Monitor\\FailedEventsQueries";

using Queries = std::vector<std::unique_ptr<CStoredQuery>>;

std::vector<const CStoredQuery*> Pointers(const Queries& queries)
{
    std::vector<const CStoredQuery*> out;
    for (const auto& q : queries)
        out.push_back(q.get());
    return out;
}

[[noreturn]] void Fail(const char* what, size_t index)
{
    std::fprintf(stderr, "stored queries round trip: %s (query %zu)\n", what, index);
    std::abort();
}

// Whether b read back what a held; bDayCounts: also every day count.
void ExpectSame(const Queries& a, const Queries& b, bool bDayCounts)
{
    if (a.size() != b.size())
        Fail("another number of queries", a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const CStoredQuery& x = *a[i];
        const CStoredQuery& y = *b[i];
        if (x.m_name != y.m_name)
            Fail("another name", i);
        if (x.m_queryText != y.m_queryText)
            Fail("another query text", i);
        if (x.m_timeRange != y.m_timeRange)
            Fail("another time range", i);
        if ((bDayCounts || x.m_timeRange == kLastNDays) && x.m_dayCount != y.m_dayCount)
            Fail("another day count", i);
        if (x.m_dayCount < 2 || x.m_dayCount > 100)
            Fail("a day count out of range", i);
        if (x.m_rows.size() != y.m_rows.size())
            Fail("another number of rows", i);
        for (size_t r = 0; r < x.m_rows.size(); ++r)
            if (x.m_rows[r].m_pointOfFailure != y.m_rows[r].m_pointOfFailure ||
                x.m_rows[r].m_businessObject != y.m_rows[r].m_businessObject ||
                x.m_rows[r].m_verb != y.m_rows[r].m_verb || x.m_rows[r].m_connector != y.m_rows[r].m_connector)
                Fail("another row", i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    if (nSize > (1u << 16))
        return 0;
    RegDeleteTreeA(HKEY_CURRENT_USER, kProfileKey);
    {
        CWinRegistry profile("Orrisant", "Monitor");
        const CString keySection = CString(CStoredQueries::kSection) + "\\" + CStoredQueries::Escape(kKey);
        const std::string_view input(reinterpret_cast<const char*>(pData), nSize);
        size_t at = 0;
        while (at < input.size()) {
            size_t end = input.find('\n', at);
            if (end == std::string_view::npos)
                end = input.size();
            const std::string line(input.substr(at, end - at));
            at = end + 1;
            const size_t tab1 = line.find('\t');
            const size_t tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
            if (tab2 == std::string::npos)
                continue;
            const std::string place = line.substr(0, tab1);
            const std::string entry = line.substr(tab1 + 1, tab2 - tab1 - 1);
            const std::string value = line.substr(tab2 + 1);
            if (place == "names")
                profile.WriteProfileStringA(CStoredQueries::kSection, CStoredQueries::Escape(kKey), value.c_str());
            else if (place == "key")
                profile.WriteProfileStringA(keySection, entry.c_str(), value.c_str());
            else
                profile.WriteProfileStringA(keySection + "\\" + place.c_str(), entry.c_str(), value.c_str());
        }
    }
    const CStoredQueries stored(kKey);
    const Queries first = stored.Load();
    stored.Save(Pointers(first));
    const Queries second = stored.Load();
    ExpectSame(first, second, false);
    stored.Save(Pointers(second));
    const Queries third = stored.Load();
    ExpectSame(second, third, true);
    return 0;
}
