/*
 * Measures how much processor time named flows take and reports the averages as text. A caller
 * runs startTimer, stopTimer and update in that order; update adds the difference to the flow's
 * total and registers the flow by id in a table behind a mutex. Collecting the flows empties that
 * table, so each report covers the flows updated since the last one.
 */
#include <adapterkit/qvperfutil.h>
#include <adapterkit/hashtable.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

const char QvPerfFlow::DEFAULT_SEPARATOR = '~';
const int QvPerfFlow::objectVersion = 1;
const int QvPerfUtil::RESULT_UPDATE_FAIL = -1;
const int QvPerfUtil::RESULT_UPDATE_SUCCESS = 0;
const int QvPerfUtil::RESULT_UPDATE_NEW = 1;

namespace {
std::atomic<int> g_hashCounter{0};
std::atomic<int> g_perfLevel{0};

// A flow of the table, hashed and compared by id.
class FlowEntry final : public HashEntry {
public:
    explicit FlowEntry(QvPerfFlow* f) : flow(f) {}
    std::uint32_t hash() const override { return static_cast<std::uint32_t>(flow->getID()); }
    bool equals(const HashEntry& other) const override
    {
        return flow->getID() == static_cast<const FlowEntry&>(other).flow->getID();
    }
    QvPerfFlow* flow;
};

// HashTbl: the flows by id, with the lock that serialises its users.
struct HashTbl {
    std::mutex mutex;
    HashTable table{64};
    ~HashTbl()
    {
        // Deletes the entries only; the flows they point to belong to others.
        for (HashEntry* e = table.first(); e; e = table.next())
            delete e;
    }
};

HashTbl& RegisteredFlows()
{
    static HashTbl flows;
    return flows;
}
[[maybe_unused]] HashTbl* const g_loadFlows = &RegisteredFlows();
} // namespace

QvPerfFlow::QvPerfFlow()
{
    clear();
}

void QvPerfFlow::init(const char* name1, const char* name2)
{
    m_name1 = String(name1);
    m_name2 = String(name2);
    // Replaces the id the constructor drew, so a named flow uses up two: the first in the process
    // gets 0, then 1. The table hashes by id, so init and clear must not run on a registered flow.
    m_id = g_hashCounter.fetch_add(1);
}

void QvPerfFlow::clear()
{
    m_name1 = String();
    m_name2 = String();
    m_id = g_hashCounter.fetch_add(1);
    // -1 marks a timer that has not run; update refuses such a flow.
    m_start = m_stop = -1;
    m_total = 0;
    m_count = 0;
}

int QvPerfFlow::toString(char* buffer, int size) const
{
    if (!buffer || size <= 0)
        return -1;
    // Whole clock ticks, rounded down: a total of 7 over 2 calls gives 3. A flow never updated
    // gives 0 and avoids the division by zero.
    const long average = m_count > 0 ? m_total / m_count : 0;
    // The result is the length the full text needs, which can exceed the buffer when the text was
    // cut.
    return std::snprintf(buffer, static_cast<size_t>(size), "%s%c%s%c%ld%c", m_name1.c_str(), DEFAULT_SEPARATOR,
                         m_name2.c_str(), DEFAULT_SEPARATOR, average, DEFAULT_SEPARATOR);
}

QvPerfFlow* QvPerfUtil::createPerfFlow()
{
    return new QvPerfFlow();
}

QvPerfFlow* QvPerfUtil::createPerfFlow(const char* name1, const char* name2)
{
    auto* flow = new QvPerfFlow();
    flow->init(name1, name2);
    return flow;
}

void QvPerfUtil::startTimer(QvPerfFlow* flow)
{
    if (flow)
        flow->m_start = std::clock();
}

void QvPerfUtil::stopTimer(QvPerfFlow* flow)
{
    if (flow)
        flow->m_stop = std::clock();
}

int QvPerfUtil::update(QvPerfFlow* flow)
{
    if (!flow || flow->m_start == -1 || flow->m_stop == -1)
        return RESULT_UPDATE_FAIL;
    HashTbl& flows = RegisteredFlows();
    std::lock_guard lock(flows.mutex);
    const long elapsed = static_cast<long>(flow->m_stop - flow->m_start);
    FlowEntry probe(flow);
    if (HashEntry* present = flows.table.find(&probe)) {
        QvPerfFlow* known = static_cast<FlowEntry*>(present)->flow;
        // The time goes to the registered flow with this id.
        known->m_total += elapsed;
        ++known->m_count;
        return RESULT_UPDATE_SUCCESS;
    }
    flow->m_total += elapsed;
    ++flow->m_count;
    flows.table.insert(new FlowEntry(flow));
    return RESULT_UPDATE_NEW;
}

QvPerfFlow** QvPerfUtil::getAllFlows(int& count)
{
    HashTbl& flows = RegisteredFlows();
    std::lock_guard lock(flows.mutex);
    // Entries are gathered first and deleted later, so the walk through the table never meets a
    // deleted one.
    std::vector<HashEntry*> entries;
    for (HashEntry* e = flows.table.first(); e; e = flows.table.next())
        entries.push_back(e);
    count = static_cast<int>(entries.size());
    // One slot more than needed, zero-filled, ends the array with null. The caller frees the array
    // but not the flows, which keep their totals.
    auto* result = new QvPerfFlow*[entries.size() + 1]();
    for (size_t i = 0; i < entries.size(); ++i) {
        result[i] = static_cast<FlowEntry*>(entries[i])->flow;
        delete entries[i];
    }
    flows.table.clear();
    return result;
}

void QvPerfUtil::setPerf(int level)
{
    g_perfLevel = level;
}

int QvPerfUtil::getPerf()
{
    return g_perfLevel;
}

std::string QvPerfUtil::perfMonitorText()
{
    std::string text = "#~";
    int count = 0;
    // This empties the table. One flow with an average of 3 gives "#~JToCPPVeneer~poll~3~#"; no
    // flows give "#~".
    std::unique_ptr<QvPerfFlow*[]> flows(getAllFlows(count));
    for (int i = 0; i < count; ++i) {
        char buffer[512];
        if (flows[i]->toString(buffer, sizeof buffer) >= 0)
            text += buffer;
        text += '#';
    }
    return text;
}
