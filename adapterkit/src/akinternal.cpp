/*
 * Supplies the text ownership, logging, tracing and locale helpers that the kit's sources share.
 * Log and trace calls look up the veneer anew on each call. Without a veneer a log message goes to
 * QvMsgFormat::notify, while a trace line is dropped.
 */
#include "akinternal.h"

#include <adapterkit/jtocppveneer.h>
#include <adapterkit/qvmsgformat.h>

#include <win/locale.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

char g_akBlankText[1] = {0};

char* akStrDup(const char* text)
{
    return text ? akStrDup(text, static_cast<int>(std::strlen(text))) : nullptr;
}

char* akStrDup(const char* text, int length)
{
    if (!text)
        return nullptr;
    // The extra byte holds the NUL, so 5 bytes of text take 6; the source itself need not end in a
    // NUL.
    char* copy = new char[static_cast<size_t>(length) + 1];
    std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = '\0';
    return copy;
}

void akFreeText(char* text)
{
    // The blank marker is static storage and must not reach delete[]; null may, as delete[]
    // ignores it.
    if (text != g_akBlankText)
        delete[] text;
}

void akLog(int number, int level, std::initializer_list<const char*> params)
{
    std::vector<const char*> args(params);
    // Nulls are replaced in the local copy, so both receivers get a printable text for each
    // parameter.
    for (const char*& a : args) {
        if (!a)
            a = "null";
    }
    if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff())
        veneer->generateAndLogMsg(number, level, static_cast<int>(args.size()), args.data());
    else
        QvMsgFormat::notify(number, level, static_cast<int>(args.size()), args.data());
}

void akLogInt(int number, int level, int value, const char* second)
{
    const std::string text = std::to_string(value);
    if (second)
        akLog(number, level, {text.c_str(), second});
    else
        akLog(number, level, {text.c_str()});
}

bool akTraceOn(int level)
{
    JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff();
    return veneer && veneer->getTheTracing() && veneer->getTraceLevel() >= level;
}

void akTrace(int level, const char* format, ...)
{
    if (!akTraceOn(level))
        return;
    char line[2048];
    va_list args;
    va_start(args, format);
    // A longer text is cut to 2047 bytes plus the NUL.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (JToCPPVeneer* veneer = JToCPPVeneer::getTheHandlerStuff())
        veneer->traceWrite(level, line);
}

const char* akDefaultLocale()
{
    // Built on the first call and kept until the process ends, so the returned pointer stays valid
    // but a later change of the user's locale is not seen.
    static const std::string locale = [] {
        char language[16] = {0};
        char country[16] = {0};
        if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, language, sizeof language) <= 0 ||
            GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SISO3166CTRYNAME, country, sizeof country) <= 0 ||
            !language[0] || !country[0])
            return std::string("en_US");
        return std::string(language, strnlen(language, 5)) + "_" + std::string(country, strnlen(country, 5));
    }();
    return locale.c_str();
}
