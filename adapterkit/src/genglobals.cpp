#include <adapterkit/genglobals.h>
#include <adapterkit/jtocppveneer.h>

#include "akinternal.h"

#include <cstdarg>
#include <vector>

GenGlobals::GenGlobals()
{
    JToCPPVeneer::setTheAppGlob(this);
}

GenGlobals::~GenGlobals()
{
    if (JToCPPVeneer::getTheAppGlob() == this)
        JToCPPVeneer::setTheAppGlob(nullptr);
}

int GenGlobals::getConfigProp(const char* name, char* buffer, int size)
{
    JToCPPVeneer* v = JToCPPVeneer::getTheHandlerStuff();
    return v ? v->getConfigProp(name, buffer, size) : 0;
}

bool GenGlobals::getDeltaSupport(const char* specName)
{
    JToCPPVeneer* v = JToCPPVeneer::getTheHandlerStuff();
    return v && v->getDeltaSupport(specName);
}

void GenGlobals::logMsg(const char* text)
{
    if (JToCPPVeneer* v = JToCPPVeneer::getTheHandlerStuff())
        v->logMsg(text);
}

void GenGlobals::logMsg(const char* text, int level)
{
    if (JToCPPVeneer* v = JToCPPVeneer::getTheHandlerStuff())
        v->logMsg(text, level);
}

void GenGlobals::traceWrite(int level, const char* text, const char* text2)
{
    if (JToCPPVeneer* v = JToCPPVeneer::getTheHandlerStuff())
        v->traceWrite(level, text, text2);
}

char* GenGlobals::generateMsg(int number, int level, const char* text, int count, const char** args)
{
    JToCPPVeneer* v = JToCPPVeneer::getTheHandlerStuff();
    return v ? v->generateMsg(number, level, text, count, args) : nullptr;
}

void GenGlobals::generateAndLogMsg(int number, int level, int count, const char** args)
{
    if (JToCPPVeneer* v = JToCPPVeneer::getTheHandlerStuff())
        v->generateAndLogMsg(number, level, count, args);
}

void GenGlobals::generateAndTraceMsg(int number, int level, int traceLevel, int count, ...)
{
    std::vector<const char*> args;
    va_list list;
    va_start(list, count);
    for (int i = 0; i < count; ++i)
        args.push_back(va_arg(list, const char*));
    va_end(list);
    if (JToCPPVeneer* v = JToCPPVeneer::getTheHandlerStuff())
        v->generateAndTraceMsg(number, level, traceLevel, count, args.data());
}

SubscriptionHandlerCPP* GenGlobals::getTheSubHandler()
{
    JToCPPVeneer* v = JToCPPVeneer::getTheHandlerStuff();
    return v ? v->getTheSubHandler() : nullptr;
}

void GenGlobals::consumeSync(const char* name, BusinessObject* object, ReturnStatusDescriptor* status)
{
    JToCPPVeneer* v = JToCPPVeneer::getTheHandlerStuff();
    if (v && name)
        v->consumeSync(name, object, status);
}

void GenGlobals::executeCollaboration(const char* name, BusinessObject* object, ReturnStatusDescriptor* status)
{
    consumeSync(name, object, status);
}

char** GenGlobals::getCollabNames()
{
    JToCPPVeneer* v = JToCPPVeneer::getTheHandlerStuff();
    return v ? v->getCollabNames() : nullptr;
}

bool GenGlobals::isAgentCapableOfPolling()
{
    JToCPPVeneer* v = JToCPPVeneer::getTheHandlerStuff();
    return v && v->isAgentCapableOfPolling();
}

const char* GenGlobals::getLocale()
{
    return akDefaultLocale();
}
