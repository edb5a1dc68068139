/*
 * Keeps, for each business object name, a set of subscribed verbs with a perf number, and passes
 * application events on to a linked veneer. New subscriptions go through addSubscriberToList,
 * which asks isSubscribed first and stores through addSubList. The map holds the sets as void
 * pointers and the sets hold raw entries; the handler owns both and deletes them itself. One
 * recursive mutex guards the map and its sets.
 */
#include <adapterkit/subscriptionhandlercpp.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/jtocppveneer.h>

#include "akinternal.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

SubscribedVerb::~SubscribedVerb()
{
    akFreeText(m_verb);
}

// Takes ownership of the text, which is later freed with akFreeText. Passing the pointer already
// held changes nothing; without that test the text would be freed and then kept.
void SubscribedVerb::setVerb(char* verb)
{
    if (verb != m_verb) {
        akFreeText(m_verb);
        m_verb = verb;
    }
}

struct SubscriptionHandlerCPP::Impl {
    // Recursive because locked methods call each other: addSubscriberToList holds it while
    // isSubscribed and addSubList lock it again.
    std::recursive_mutex mutex;
    StringHashMap map{64};
};

namespace {
using VerbSet = PtrSet<SubscribedVerb>;

std::vector<SubscribedVerb*> EntriesOf(VerbSet* set)
{
    // The set itself keeps the position for first and next, so callers walk a copy of the pointers
    // and can remove or delete entries on the way.
    std::vector<SubscribedVerb*> entries;
    for (SubscribedVerb* e = set->first(); e; e = set->next())
        entries.push_back(e);
    return entries;
}
} // namespace

SubscriptionHandlerCPP::SubscriptionHandlerCPP() : m_impl(std::make_unique<Impl>()) {}

SubscriptionHandlerCPP::~SubscriptionHandlerCPP()
{
    for (void* v = m_impl->map.firstValue(); v; v = m_impl->map.nextValue()) {
        auto* set = static_cast<VerbSet*>(v);
        for (SubscribedVerb* e : EntriesOf(set))
            delete e;
        delete set;
    }
    // The veneer may have been linked to another handler since, so its back pointer is cleared
    // only if it still names this one.
    if (m_veneer && m_veneer->m_subHandler == this)
        m_veneer->m_subHandler = nullptr;
}

int SubscriptionHandlerCPP::subscribe(const char* name, const char* verb, int perf, bool withPerf)
{
    if (akTraceOn(5)) {
        std::string line = "SubscriptionHandlerCPP::subscribeTo call for Object named: ";
        line += name ? name : "null";
        if (verb)
            line += std::string(" verb: ") + verb;
        if (withPerf)
            line += ", perf=" + std::to_string(perf);
        akTrace(5, "%s", line.c_str());
    }
    addSubscriberToList(name, verb, perf);
    return 0;
}

int SubscriptionHandlerCPP::subscribeTo(const char* name, const char* verb)
{
    return subscribe(name, verb, 0, false);
}

int SubscriptionHandlerCPP::subscribeTo(const char* name, const char* verb, int perf)
{
    return subscribe(name, verb, perf, true);
}

int SubscriptionHandlerCPP::addSubscriberToList(const char* name, const char* verb, int perf)
{
    if (!name)
        return 0;
    if (!verb)
        verb = "*";
    std::lock_guard lock(m_impl->mutex);
    // A stored "*" matches whatever verb is asked for, so adding "Create" after "*" stores
    // nothing, while "*" after "Create" becomes a second entry. A repeat keeps the old perf: 3
    // followed by 7 stays 3.
    if (isSubscribed(name, verb))
        return 0;
    addSubList(StringHash(name), new SubscribedVerb(akStrDup(verb), perf));
    return 0;
}

int SubscriptionHandlerCPP::isSubscribed(const char* name, const char* verb)
{
    if (!name || !verb)
        return 0;
    std::lock_guard lock(m_impl->mutex);
    auto* set = static_cast<VerbSet*>(m_impl->map.getItem(StringHash(name)));
    if (!set)
        return 0;
    for (SubscribedVerb* e : EntriesOf(set)) {
        if (std::strcmp(e->getVerb(), verb) == 0 || std::strcmp(e->getVerb(), "*") == 0)
            return 1;
    }
    return 0;
}

int SubscriptionHandlerCPP::cancelSub(const char* name, const char*, const char* verb)
{
    akTrace(5, "SubscriptionHandlerCPP::cancelSub call for Object named: %s", name ? name : "null");
    return removeSubscriberFromList(name, verb);
}

// A null verb drops the name's whole list; otherwise one entry with exactly that text goes. Unlike
// in isSubscribed, "*" is no wildcard here: with only "*" stored, removing "Create" returns -1.
int SubscriptionHandlerCPP::removeSubscriberFromList(const char* name, const char* verb)
{
    if (!name)
        return -1;
    std::lock_guard lock(m_impl->mutex);
    auto* set = static_cast<VerbSet*>(m_impl->map.getItem(StringHash(name)));
    if (!set)
        return -1;
    const std::vector<SubscribedVerb*> entries = EntriesOf(set);
    if (!verb) {
        for (SubscribedVerb* e : entries) {
            set->remove(e);
            delete e;
        }
        return 0;
    }
    for (SubscribedVerb* e : entries) {
        if (std::strcmp(e->getVerb(), verb) == 0) {
            set->remove(e);
            delete e;
            return 0;
        }
    }
    return -1;
}

int SubscriptionHandlerCPP::updateSub(const char* name, const char*, const char* verb, int perf)
{
    if (!name)
        return 0;
    std::lock_guard lock(m_impl->mutex);
    if (auto* set = static_cast<VerbSet*>(m_impl->map.getItem(StringHash(name)))) {
        for (SubscribedVerb* e : EntriesOf(set)) {
            if (verb && std::strcmp(e->getVerb(), verb) == 0) {
                e->setPerf(perf);
                return 0;
            }
        }
    }
    return addSubscriberToList(name, verb, perf);
}

// Returns -1 for a null or empty name, or one without a set. Perfs 2 and 5 give 5; the search
// starts at 0, so negative values do not show.
int SubscriptionHandlerCPP::getPerf(const char* name)
{
    if (!name || !*name)
        return -1;
    std::lock_guard lock(m_impl->mutex);
    auto* set = static_cast<VerbSet*>(m_impl->map.getItem(StringHash(name)));
    if (!set)
        return -1;
    // The largest perf value of the name's subscribed verbs.
    int perf = 0;
    for (SubscribedVerb* e : EntriesOf(set))
        perf = std::max(perf, e->getPerf());
    return perf;
}

// The event ids are set before the veneer sees the object. A null object is still forwarded, and
// without a veneer the result is 0.
int SubscriptionHandlerCPP::gotApplEvent(BusinessObject* object)
{
    if (object)
        object->setObjectEventIds();
    return m_veneer ? m_veneer->gotEvent(object) : 0;
}

void SubscriptionHandlerCPP::addSubList(const StringHash& key, SubscribedVerb* entry)
{
    std::lock_guard lock(m_impl->mutex);
    auto* set = static_cast<VerbSet*>(m_impl->map.getItem(key));
    if (!set) {
        set = new VerbSet(64);
        m_impl->map.setItem(key, set);
    }
    // A nonzero result means the set did not take the entry, so it is deleted here; callers give
    // up the entry either way.
    if (set->add(entry) != 0)
        delete entry;
}

// Takes the entry out without deleting it, which is left to the caller. An emptied set leaves the
// map before it is deleted, so the map keeps no dangling pointer.
void SubscriptionHandlerCPP::removeSubList(const StringHash& key, SubscribedVerb* entry)
{
    std::lock_guard lock(m_impl->mutex);
    auto* set = static_cast<VerbSet*>(m_impl->map.getItem(key));
    if (!set || !set->remove(entry))
        return;
    if (set->count() == 0) {
        m_impl->map.removeItem(key);
        delete set;
    }
}

PtrSet<SubscribedVerb>* SubscriptionHandlerCPP::getSubList(const StringHash& key)
{
    std::lock_guard lock(m_impl->mutex);
    return static_cast<VerbSet*>(m_impl->map.getItem(key));
}

void SubscriptionHandlerCPP::setTheJavaVeneer(JToCPPVeneer* veneer)
{
    if (m_veneer && m_veneer->m_subHandler == this)
        m_veneer->m_subHandler = nullptr;
    m_veneer = veneer;
    if (veneer)
        veneer->m_subHandler = this;
}

void SubscriptionHandlerCPP::removeTheJavaVeneer()
{
    if (m_veneer && m_veneer->m_subHandler == this)
        m_veneer->m_subHandler = nullptr;
    m_veneer = nullptr;
}
