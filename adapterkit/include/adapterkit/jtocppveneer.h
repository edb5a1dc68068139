// JToCPPVeneer: the process-wide native side of the Java connector framework
// (spec directory, tracing, message formatting, subscription handler). The
// framework's services answer as inert here: no configuration properties,
// no log or trace output, no message texts; fatal and error messages still
// record the first fatal message.
#pragma once

#include <adapterkit/adapterkit_export.h>

#include <string>

class BOHandlerCPP;
class BusinessObject;
class BusObjSpec;
class BusObjSpecDirectory;
class GenGlobals;
class QvMsgFormat;
class ReturnStatusDescriptor;
class SubscriptionHandlerCPP;
class Tracing;

class ADAPTERKIT_EXPORT JToCPPVeneer {
public:
    // Takes over the subscription handler; `javaRef` is a JNI global reference (or null).
    JToCPPVeneer(SubscriptionHandlerCPP* handler, GenGlobals* globals, void* javaRef);
    JToCPPVeneer(const JToCPPVeneer&) = delete;
    JToCPPVeneer& operator=(const JToCPPVeneer&) = delete;
    ~JToCPPVeneer();

    static JToCPPVeneer* getTheHandlerStuff();
    // Makes `veneer` the singleton and returns the previous one (the caller destroys it).
    static JToCPPVeneer* setTheHandlerStuff(JToCPPVeneer* veneer);
    static GenGlobals* getTheAppGlob();
    static void setTheAppGlob(GenGlobals* globals);

    // Specs of this process live in one directory: the process-wide one.
    BusObjSpecDirectory* getTheDirectory() const;
    void setTheDirectory(BusObjSpecDirectory* directory); // moves its specs in
    Tracing* getTheTracing() const { return m_tracing; }
    void setTheTracing(Tracing* tracing); // takes it over
    QvMsgFormat* getTheMsgFormat() const { return m_msgFormat; }
    void setTheMsgFormat(QvMsgFormat* format); // takes it over
    SubscriptionHandlerCPP* getTheSubHandler() const { return m_subHandler; }
    void setTheSubHandler(SubscriptionHandlerCPP* handler);
    void* getGblBusObjNativeInterface() const { return m_javaRef; }
    void clearGblBusObjNativeInterface() { m_javaRef = nullptr; }

    int doVerbFor(BusinessObject* object, ReturnStatusDescriptor* status);
    int subscribeTo(const char* name, const char* verb, int perf);
    int isSubscribed(const char* name, const char* verb);
    int cancelSub(const char* name, const char* other, const char* verb);
    int gotEvent(BusinessObject*) { return 0; }
    int init(const char* version); // -1 without a registered GenGlobals
    int terminate();
    int poll();
    const char* getVersion();
    void suspend();
    void resume();

    int getConfigProp(const char* name, char* buffer, int size); // always "" and 0
    bool getDeltaSupport(const char*) { return false; }
    void logMsg(const char*) {}
    void logMsg(const char* text, int level);
    void traceWrite(int level, const char* text, const char* text2 = nullptr);
    int getTraceLevel() const;
    char* generateMsg(int number, int level, const char* text, int count, const char** args);
    char* generateQvMsg(int number, int level, const char* text, int count, ...);
    void generateAndLogMsg(int number, int level, int count, const char** args);
    void generateAndTraceMsg(int number, int level, int traceLevel, int count, const char** args);

    // Builds a spec from its record text, gives it the connector's handler
    // and enters it into the process-wide directory; the object spec, or null.
    BusObjSpec* newBusObjSpec(const char* text);
    void setTraceLevel(int level);
    void consumeSync(const char*, BusinessObject*, ReturnStatusDescriptor*) {}
    char** getCollabNames() { return nullptr; }
    bool isAgentCapableOfPolling() { return false; }
    void freeMemory(char* text); // frees a new[] text of the kit

    // The first fatal message: one process-wide record, safe across threads.
    // The getter's text is a copy owned by the calling thread (until its next call).
    static const char* getfatalErrorFirstMessage();
    static void setfatalErrorFirstMessage(const char* text);
    static void deletefatalErrorFirstMessage();
    static std::string takefatalErrorFirstMessage(); // the text (empty when none), cleared

private:
    SubscriptionHandlerCPP* m_subHandler = nullptr;
    Tracing* m_tracing = nullptr;
    QvMsgFormat* m_msgFormat = nullptr;
    void* m_javaRef = nullptr;
    std::string m_version;

    friend class SubscriptionHandlerCPP;
};
