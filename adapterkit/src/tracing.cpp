/*
 * Holds a trace name and a trace level, which the constructor reads from the veneer's
 * configuration, plus one indent text shared by the whole process under a mutex. A line counts as
 * written when its level lies between 0 and the object's level.
 */
#include <adapterkit/tracing.h>
#include <adapterkit/jtocppveneer.h>

#include "akinternal.h"

#include <cstdlib>
#include <mutex>
#include <string>

const int Tracing::LEVEL0 = 0;
const int Tracing::LEVEL1 = 1;
const int Tracing::LEVEL2 = 2;
const int Tracing::LEVEL3 = 3;
const int Tracing::LEVEL4 = 4;
const int Tracing::LEVEL5 = 5;
const char* const Tracing::TRACELEVEL = "AgentTraceLevel";

namespace {
std::mutex g_indentMutex;
std::string g_indent = ",";
} // namespace

const char* Tracing::getIndent()
{
    std::lock_guard lock(g_indentMutex);
    // Each thread gets its own copy, so the returned pointer survives another thread's setIndent;
    // it lasts until this thread calls getIndent again.
    thread_local std::string copy;
    copy = g_indent;
    return copy.c_str();
}

void Tracing::setIndent(const char* indent)
{
    std::lock_guard lock(g_indentMutex);
    g_indent = indent ? indent : "";
}

Tracing::Tracing(const char* name)
{
    if (!name)
        return;
    m_name = akStrDup(name);
    // Zeroed so that a missing veneer leaves an empty text and thus LEVEL0. A value of "3" gives
    // level 3, and text without a leading number gives 0.
    char value[32] = {0};
    if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff())
        veneer->getConfigProp(TRACELEVEL, value, sizeof value);
    m_level = value[0] ? std::atoi(value) : LEVEL0;
}

Tracing::~Tracing()
{
    akFreeText(m_name);
}

void Tracing::setName(const char* name)
{
    // Copied before the old name is freed, so the argument may point into the current name.
    char* copy = akStrDup(name);
    akFreeText(m_name);
    m_name = copy;
}

void Tracing::write(int level, const char*, const char*) const
{
    // The trace output belongs to the connector framework; this library
    // only decides whether a line would be written.
    [[maybe_unused]] const bool written = level >= 0 && level <= m_level;
}
