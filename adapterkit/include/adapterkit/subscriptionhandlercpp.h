// SubscriptionHandlerCPP: the verbs subscribed per spec name ("*" stands for
// every verb). Its operations are safe to call from several threads.
#pragma once

#include <adapterkit/ptrset.h>
#include <adapterkit/stringhash.h>

#include <memory>

class BusinessObject;
class JToCPPVeneer;

class ADAPTERKIT_EXPORT SubscribedVerb {
public:
    SubscribedVerb(char* verb, int perf = 0) : m_verb(verb), m_perf(perf) {} // adopts a new[] verb
    SubscribedVerb(const SubscribedVerb&) = delete;
    SubscribedVerb& operator=(const SubscribedVerb&) = delete;
    ~SubscribedVerb();
    const char* getVerb() const { return m_verb; }
    void setVerb(char* verb); // adopts
    int getPerf() const { return m_perf; }
    void setPerf(int perf) { m_perf = perf; }

private:
    char* m_verb;
    int m_perf;
};

class ADAPTERKIT_EXPORT SubscriptionHandlerCPP {
public:
    SubscriptionHandlerCPP();
    SubscriptionHandlerCPP(const SubscriptionHandlerCPP&) = delete;
    SubscriptionHandlerCPP& operator=(const SubscriptionHandlerCPP&) = delete;
    virtual ~SubscriptionHandlerCPP();

    virtual int subscribeTo(const char* name, const char* verb);
    virtual int cancelSub(const char* name, const char* other, const char* verb);
    virtual int gotApplEvent(BusinessObject* object);
    virtual int isSubscribed(const char* name, const char* verb); // 1 or 0

    int subscribeTo(const char* name, const char* verb, int perf);
    int addSubscriberToList(const char* name, const char* verb, int perf = 0);
    int removeSubscriberFromList(const char* name, const char* verb); // 0, or -1 when nothing matched
    int updateSub(const char* name, const char* other, const char* verb, int perf);
    int getPerf(const char* name);
    void addSubList(const StringHash& key, SubscribedVerb* entry);
    void removeSubList(const StringHash& key, SubscribedVerb* entry);
    PtrSet<SubscribedVerb>* getSubList(const StringHash& key);

    JToCPPVeneer* getTheJavaVeneer() const { return m_veneer; }
    void setTheJavaVeneer(JToCPPVeneer* veneer);
    void removeTheJavaVeneer();

private:
    int subscribe(const char* name, const char* verb, int perf, bool withPerf);
    JToCPPVeneer* m_veneer = nullptr;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
