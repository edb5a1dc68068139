/*
 * Holds the message levels, one stored message text and a process-wide listener for logged
 * messages. notify hands the listener the number, the level and the joined arguments, while
 * generateMsg yields null whatever it is given.
 */
#include <adapterkit/qvmsgformat.h>

#include "akinternal.h"

#include <atomic>
#include <string>

const int QvMsgFormat::RZD_UNKNOWN = -1;
const int QvMsgFormat::RZD_WARNING = 1;
const int QvMsgFormat::RZD_INT_WARNING = 2;
const int QvMsgFormat::RZD_INT_INFO = 3;
const int QvMsgFormat::RZD_TRACE = 4;
const int QvMsgFormat::RZD_INFO = 5;
const int QvMsgFormat::RZD_ERROR = 6;
const int QvMsgFormat::RZD_FATAL = 7;
const int QvMsgFormat::RZD_INT_ERROR = 8;
const int QvMsgFormat::RZD_INT_FATAL = 9;

namespace {
std::atomic<QvMsgFormat::Listener> g_listener{nullptr};

// Null arguments are written as "null", so "a" and a null pointer give "a, null". A null array or
// a count of 0 gives an empty string.
std::string Join(int count, const char** args)
{
    std::string joined;
    for (int i = 0; args && i < count; ++i) {
        if (i > 0)
            joined += ", ";
        joined += args[i] ? args[i] : "null";
    }
    return joined;
}
} // namespace

QvMsgFormat::QvMsgFormat() = default;

QvMsgFormat::~QvMsgFormat()
{
    akFreeText(m_msg);
}

void QvMsgFormat::setMsg(const char* text)
{
    akFreeText(m_msg);
    m_msg = akStrDup(text);
}

char* QvMsgFormat::generateMsg(int number, int level, const char* text, int count, const char** args)
{
    return generateMsg(number, level, text, 0, count, args);
}

char* QvMsgFormat::generateMsg(int, int, const char*, int, int count, const char** args)
{
    // The arguments are joined as the catalogue would take them; without a
    // catalogue there is no message text.
    (void)Join(count, args);
    return nullptr;
}

QvMsgFormat::Listener QvMsgFormat::setListener(Listener listener)
{
    // The earlier listener is returned, so a caller can put it back later.
    return g_listener.exchange(listener);
}

void QvMsgFormat::notify(int number, int level, int count, const char** args)
{
    // The joined text is a temporary: it lives only until the listener returns, so a listener that
    // needs it longer must copy it.
    if (Listener listener = g_listener.load())
        listener(number, level, Join(count, args).c_str());
}
