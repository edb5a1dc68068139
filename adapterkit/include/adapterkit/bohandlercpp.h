// BOHandlerCPP: base of a connector's handler for one spec. Its services
// reach the veneer through its subscription handler.
#pragma once

#include <adapterkit/adapterkit_export.h>

class BusinessObject;
class JToCPPVeneer;
class ReturnStatusDescriptor;
class SubscriptionHandlerCPP;
class TransactionBusinessObject;

class ADAPTERKIT_EXPORT BOHandlerCPP {
public:
    BOHandlerCPP();
    BOHandlerCPP(const BOHandlerCPP&) = delete;
    BOHandlerCPP& operator=(const BOHandlerCPP&) = delete;
    virtual ~BOHandlerCPP();
    virtual int doVerbFor(BusinessObject* object, ReturnStatusDescriptor* status) = 0;

    const char* getName() const { return m_name; }
    void setName(const char* name); // copied
    SubscriptionHandlerCPP* getTheSubHandler() const { return m_subHandler; }
    void setTheSubHandler(SubscriptionHandlerCPP* handler) { m_subHandler = handler; }

    int getConfigProp(const char* name, char* buffer, int size);
    bool getDeltaSupport(const char* specName);
    void logMsg(const char* text, int level);
    void traceWrite(int level, const char* text, const char* text2 = nullptr);
    char* generateMsg(int number, int level, const char* text, int count, const char** args);
    void generateAndLogMsg(int number, int level, int count, const char** args);
    void generateAndTraceMsg(int number, int level, int traceLevel, int count, const char** args);

    bool doDeltaCheck(BusinessObject* object);
    // Retrieve, compare with the reference values, then run the verb (transactions).
    int doBestEffort(TransactionBusinessObject* object, ReturnStatusDescriptor* status);
    // An "Update" of a delta for a connector without delta support: retrieve,
    // build the after image, run the verb on it.
    int doDeltaWork(BusinessObject* object, ReturnStatusDescriptor* status);

private:
    JToCPPVeneer* veneer() const;
    char* m_name = nullptr;
    SubscriptionHandlerCPP* m_subHandler = nullptr;
};
