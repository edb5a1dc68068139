/*
 * Forwards calls made on a veneer object to what stands behind it: a process-wide GenGlobals for
 * calls such as init and poll, a subscription handler for subscriptions, and tracing and
 * message-format objects for output. Where the target is absent, a forwarded call does nothing or
 * gives a fallback such as -1, 0 or null, so setTheAppGlob has to come before init. The veneer and
 * the GenGlobals are reached through atomic pointers that can be swapped while the process runs.
 * The first severe message of the process is kept apart from these, under its own mutex, until it
 * is taken or deleted.
 */
#include <adapterkit/jtocppveneer.h>
#include <adapterkit/bohandlercpp.h>
#include <adapterkit/businessobject.h>
#include <adapterkit/busobjspecdirectory.h>
#include <adapterkit/genglobals.h>
#include <adapterkit/qvmsgformat.h>
#include <adapterkit/qvperfutil.h>
#include <adapterkit/stringmessage.h>
#include <adapterkit/subscriptionhandlercpp.h>
#include <adapterkit/tracing.h>

#include "akinternal.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {
std::atomic<JToCPPVeneer*> g_theHandlerStuff{nullptr};
std::atomic<GenGlobals*> g_theAppGlob{nullptr};

// Guards g_fatalFirst; the functions that read, set or clear the message hold it while they do so.
std::mutex g_fatalMutex;
std::optional<std::string> g_fatalFirst;

// The three process-wide flows that time the veneer's calls.
struct VeneerFlows {
    std::unique_ptr<QvPerfFlow> doVerbFor{QvPerfUtil::createPerfFlow("JToCPPVeneer", "doVerbFor")};
    std::unique_ptr<QvPerfFlow> init{QvPerfUtil::createPerfFlow("JToCPPVeneer", "init")};
    std::unique_ptr<QvPerfFlow> poll{QvPerfUtil::createPerfFlow("JToCPPVeneer", "poll")};
};

VeneerFlows& TheVeneerFlows()
{
    static VeneerFlows flows;
    return flows;
}

// Times `call` on `flow` when performance monitoring is on.
template <class Call> int Timed(QvPerfFlow& flow, Call call)
{
    // The level is read once for each call, so a change of level during the call cannot leave a
    // timer started and never stopped.
    if (QvPerfUtil::getPerf() <= 0)
        return call();
    QvPerfUtil::startTimer(&flow);
    const int result = call();
    QvPerfUtil::stopTimer(&flow);
    QvPerfUtil::update(&flow);
    return result;
}

// Picks the levels whose text is worth keeping as the first fatal message: -1, 6 and 7. The levels
// RZD_INT_ERROR (8) and RZD_INT_FATAL (9) give false.
bool RecordsFirstFatal(int level)
{
    return level == QvMsgFormat::RZD_UNKNOWN || level == QvMsgFormat::RZD_FATAL || level == QvMsgFormat::RZD_ERROR;
}

// At load: a subscription handler and the singleton veneer for it, without
// a connector global object and without a Java reference.
struct LoadVeneer {
    LoadVeneer()
    {
        getTheBusObjSpecDirectory();
        // Building the flows inside this constructor makes them complete before g_loadVeneer is,
        // so at exit they are destroyed after it.
        TheVeneerFlows();
        auto* handler = new SubscriptionHandlerCPP();
        g_theHandlerStuff = new JToCPPVeneer(handler, nullptr, nullptr);
    }
    ~LoadVeneer()
    {
        // The pointer is cleared before the delete, so a later getTheHandlerStuff gives null and
        // not a dead veneer. What goes is the veneer installed at that moment, which need not be
        // the one made at load.
        delete g_theHandlerStuff.exchange(nullptr);
        JToCPPVeneer::deletefatalErrorFirstMessage();
    }
};
LoadVeneer g_loadVeneer;
} // namespace

JToCPPVeneer::JToCPPVeneer(SubscriptionHandlerCPP* handler, GenGlobals*, void* javaRef) : m_javaRef(javaRef)
{
    // The link is made from the handler's side; the constructor itself does not assign
    // m_subHandler.
    if (handler)
        handler->setTheJavaVeneer(this);
}

JToCPPVeneer::~JToCPPVeneer()
{
    // The veneer owns its handler. The local copy keeps the pointer for the delete, whatever
    // removeTheJavaVeneer does to the member.
    if (SubscriptionHandlerCPP* handler = m_subHandler) {
        handler->removeTheJavaVeneer();
        delete handler;
    }
    delete m_tracing;
    delete m_msgFormat;
}

JToCPPVeneer* JToCPPVeneer::getTheHandlerStuff()
{
    return g_theHandlerStuff.load();
}

JToCPPVeneer* JToCPPVeneer::setTheHandlerStuff(JToCPPVeneer* veneer)
{
    // The earlier veneer is handed back and not deleted, so the caller decides what becomes of it.
    return g_theHandlerStuff.exchange(veneer);
}

GenGlobals* JToCPPVeneer::getTheAppGlob()
{
    return g_theAppGlob.load();
}

void JToCPPVeneer::setTheAppGlob(GenGlobals* globals)
{
    // The veneer never deletes the GenGlobals; it has to stay alive for as long as it is installed
    // here.
    g_theAppGlob = globals;
}

BusObjSpecDirectory* JToCPPVeneer::getTheDirectory() const
{
    return getTheBusObjSpecDirectory();
}

void JToCPPVeneer::setTheDirectory(BusObjSpecDirectory* directory)
{
    setTheBusObjSpecDirectory(directory);
}

void JToCPPVeneer::setTheTracing(Tracing* tracing)
{
    // The veneer owns the tracing object and deletes the one it replaces. Setting the same object
    // again must change nothing, or the object just deleted would stay installed.
    if (tracing != m_tracing) {
        delete m_tracing;
        m_tracing = tracing;
    }
}

void JToCPPVeneer::setTheMsgFormat(QvMsgFormat* format)
{
    if (format != m_msgFormat) {
        delete m_msgFormat;
        m_msgFormat = format;
    }
}

void JToCPPVeneer::setTheSubHandler(SubscriptionHandlerCPP* handler)
{
    if (handler == m_subHandler)
        return;
    // The earlier handler is unlinked but not deleted here, unlike in the destructor.
    if (m_subHandler)
        m_subHandler->removeTheJavaVeneer();
    if (handler)
        handler->setTheJavaVeneer(this);
}

int JToCPPVeneer::doVerbFor(BusinessObject* object, ReturnStatusDescriptor* status)
{
    if (!object)
        return -1;
    // A null name is replaced by the word "null", because passing a null pointer for %s is
    // undefined.
    akTrace(4, "JToCPPVeneer::doVerbFor call for Object named: %s", object->getName() ? object->getName() : "null");
    return Timed(*TheVeneerFlows().doVerbFor, [&] { return object->doVerbFor(status); });
}

int JToCPPVeneer::subscribeTo(const char* name, const char* verb, int perf)
{
    return m_subHandler ? m_subHandler->subscribeTo(name, verb, perf) : -1;
}

int JToCPPVeneer::isSubscribed(const char* name, const char* verb)
{
    return m_subHandler ? m_subHandler->isSubscribed(name, verb) : 0;
}

int JToCPPVeneer::cancelSub(const char* name, const char* other, const char* verb)
{
    return m_subHandler ? m_subHandler->cancelSub(name, other, verb) : -1;
}

int JToCPPVeneer::init(const char* version)
{
    GenGlobals* globals = getTheAppGlob();
    if (!globals)
        return -1;
    const int result = Timed(*TheVeneerFlows().init, [&] { return globals->init(version); });
    // A missing handler is made after the globals' init has run, whatever result that gave; the
    // result is still what the caller gets.
    if (!m_subHandler)
        (new SubscriptionHandlerCPP())->setTheJavaVeneer(this);
    return result;
}

int JToCPPVeneer::terminate()
{
    GenGlobals* globals = getTheAppGlob();
    return globals ? globals->terminate() : -1;
}

int JToCPPVeneer::poll()
{
    // The pointer is loaded into a local, so the null check and the call use the same object even
    // if setTheAppGlob runs in between.
    GenGlobals* globals = getTheAppGlob();
    if (!globals)
        return -1;
    return Timed(*TheVeneerFlows().poll, [&] { return globals->poll(); });
}

const char* JToCPPVeneer::getVersion()
{
    GenGlobals* globals = getTheAppGlob();
    return globals ? globals->getVersion() : nullptr;
}

void JToCPPVeneer::suspend()
{
    if (GenGlobals* globals = getTheAppGlob())
        globals->suspend();
}

void JToCPPVeneer::resume()
{
    if (GenGlobals* globals = getTheAppGlob())
        globals->resume();
}

int JToCPPVeneer::getConfigProp(const char*, char* buffer, int size)
{
    // The property name is ignored: the buffer becomes an empty string and the result is 0. A null
    // buffer or a size below 1 leaves memory untouched.
    if (buffer && size > 0)
        buffer[0] = '\0';
    return 0;
}

void JToCPPVeneer::logMsg(const char* text, int level)
{
    if (RecordsFirstFatal(level))
        setfatalErrorFirstMessage(text);
}

void JToCPPVeneer::traceWrite(int level, const char* text, const char* text2)
{
    if (m_tracing)
        m_tracing->write(level, text, text2);
}

int JToCPPVeneer::getTraceLevel() const
{
    return m_tracing ? m_tracing->getTraceLevel() : Tracing::LEVEL0;
}

char* JToCPPVeneer::generateMsg(int number, int level, const char* text, int count, const char** args)
{
    return m_msgFormat ? m_msgFormat->generateMsg(number, level, text, count, args) : nullptr;
}

char* JToCPPVeneer::generateQvMsg(int number, int level, const char* text, int count, ...)
{
    // The variable arguments must be exactly count values of type const char*. They are copied
    // into an array because generateMsg takes one; a count of 0 gives an empty array.
    std::vector<const char*> args;
    va_list list;
    va_start(list, count);
    for (int i = 0; i < count; ++i)
        args.push_back(va_arg(list, const char*));
    va_end(list);
    return generateMsg(number, level, text, count, args.data());
}

void JToCPPVeneer::generateAndLogMsg(int number, int level, int count, const char** args)
{
    // The listener is told first, at every level and even when no message text can be generated.
    QvMsgFormat::notify(number, level, count, args);
    std::unique_ptr<char[]> text(generateMsg(number, level, nullptr, count, args));
    if (text && RecordsFirstFatal(level))
        setfatalErrorFirstMessage(text.get());
}

void JToCPPVeneer::generateAndTraceMsg(int number, int level, int traceLevel, int count, const char** args)
{
    // Checked before the text is built, so a message above the current level costs no formatting:
    // at level 2, a message for level 4 returns here.
    if (getTraceLevel() < traceLevel)
        return;
    std::unique_ptr<char[]> text(generateMsg(number, level, nullptr, count, args));
    if (text)
        traceWrite(traceLevel, text.get());
}

BusObjSpec* JToCPPVeneer::newBusObjSpec(const char* text)
{
    if (!text)
        return nullptr;
    StringMessage message(text);
    auto spec = std::make_unique<BusObjSpec>(message);
    // A spec without a name is dropped; the unique_ptr deletes it on this return.
    if (!spec->getName())
        return nullptr;
    if (GenGlobals* globals = getTheAppGlob()) {
        // The handler is attached before the spec enters the directory, so a lookup there does not
        // meet a spec still waiting for its handler.
        if (BOHandlerCPP* handler = globals->handlerFor(spec->getName())) {
            handler->setTheSubHandler(m_subHandler);
            spec->setMyBOHandler(handler);
        }
    }
    BusObjSpec* entered = spec.release();
    getTheBusObjSpecDirectory()->insert(entered);
    return entered;
}

void JToCPPVeneer::setTraceLevel(int level)
{
    if (m_tracing)
        m_tracing->setTraceLevel(level);
}

void JToCPPVeneer::freeMemory(char* text)
{
    akFreeText(text);
}

const char* JToCPPVeneer::getfatalErrorFirstMessage()
{
    // Each thread gets its own copy, so the returned pointer survives a delete or take on another
    // thread. It holds until this thread asks again.
    thread_local std::string copy;
    std::lock_guard lock(g_fatalMutex);
    if (!g_fatalFirst)
        return nullptr;
    copy = *g_fatalFirst;
    return copy.c_str();
}

void JToCPPVeneer::setfatalErrorFirstMessage(const char* text)
{
    if (!text)
        return;
    std::lock_guard lock(g_fatalMutex);
    // The first message wins; later ones are dropped until the kept one is taken or deleted.
    if (g_fatalFirst)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    // The ".xxx" is literal text, as time_t gives no milliseconds here. The stamp comes to 25
    // characters for a four-digit year, well inside the buffer.
    std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S.xxx: ", &local);
    g_fatalFirst = std::string(stamp) + text;
}

void JToCPPVeneer::deletefatalErrorFirstMessage()
{
    std::lock_guard lock(g_fatalMutex);
    g_fatalFirst.reset();
}

std::string JToCPPVeneer::takefatalErrorFirstMessage()
{
    // Reading and clearing under one lock means that two callers cannot both get the message and
    // that one recorded in between is not lost. Without a message the result is an empty string.
    std::lock_guard lock(g_fatalMutex);
    std::string text = g_fatalFirst.value_or(std::string());
    g_fatalFirst.reset();
    return text;
}
