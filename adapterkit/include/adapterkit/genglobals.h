// GenGlobals: base of a connector's global object. Constructing one
// registers it with the veneer.
#pragma once

#include <adapterkit/adapterkit_export.h>

class BOHandlerCPP;
class BusinessObject;
class ReturnStatusDescriptor;
class SubscriptionHandlerCPP;

class ADAPTERKIT_EXPORT GenGlobals {
public:
    GenGlobals();
    GenGlobals(const GenGlobals&) = delete;
    GenGlobals& operator=(const GenGlobals&) = delete;
    virtual ~GenGlobals();
    virtual BOHandlerCPP* handlerFor(const char* specName) = 0;
    virtual int init(const char* version) = 0;
    virtual int poll() = 0;
    virtual int terminate() = 0;
    virtual const char* getVersion() = 0;
    virtual void suspend() {}
    virtual void resume() {}

    int getConfigProp(const char* name, char* buffer, int size);
    bool getDeltaSupport(const char* specName);
    void logMsg(const char* text);
    void logMsg(const char* text, int level);
    void traceWrite(int level, const char* text, const char* text2 = nullptr);
    char* generateMsg(int number, int level, const char* text, int count, const char** args);
    void generateAndLogMsg(int number, int level, int count, const char** args);
    void generateAndTraceMsg(int number, int level, int traceLevel, int count, ...);
    SubscriptionHandlerCPP* getTheSubHandler();
    void consumeSync(const char* name, BusinessObject* object, ReturnStatusDescriptor* status);
    void executeCollaboration(const char* name, BusinessObject* object, ReturnStatusDescriptor* status);
    char** getCollabNames();
    bool isAgentCapableOfPolling();
    const char* getEncoding() { return nullptr; }
    const char* getLocale();
};
