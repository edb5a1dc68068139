// QvMsgFormat: message levels and the formatter of numbered messages of the
// connector message catalogue. No catalogue text is available in this
// library, so formatting yields null; an installed listener still sees
// every numbered message the kit logs (number, level, parameters joined by
// ", ").
#pragma once

#include <adapterkit/adapterkit_export.h>

#include <cstdarg>

class ADAPTERKIT_EXPORT QvMsgFormat {
public:
    static const int RZD_UNKNOWN;
    static const int RZD_WARNING;
    static const int RZD_INT_WARNING;
    static const int RZD_INT_INFO;
    static const int RZD_TRACE;
    static const int RZD_INFO;
    static const int RZD_ERROR;
    static const int RZD_FATAL;
    static const int RZD_INT_ERROR;
    static const int RZD_INT_FATAL;

    QvMsgFormat();
    QvMsgFormat(const QvMsgFormat&) = delete;
    QvMsgFormat& operator=(const QvMsgFormat&) = delete;
    ~QvMsgFormat();

    const char* getMsg() const { return m_msg; }
    void setMsg(const char* text); // copied

    // The message text for `number` with `count` argument texts; null here.
    char* generateMsg(int number, int level, const char* text, int count, const char** args);
    char* generateMsg(int number, int level, const char* text, int flag, int count, const char** args);

    using Listener = void (*)(int number, int level, const char* params);
    // Installs the process-wide listener (null removes it); returns the previous one.
    static Listener setListener(Listener listener);
    static void notify(int number, int level, int count, const char** args);

private:
    char* m_msg = nullptr;
};
