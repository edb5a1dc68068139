/*
 * Sends assertion failures and printf-style traces to stderr; only a failed assertion ends the
 * process.
 */
#include <afx/afx.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void AfxAssertFailedLine(const char* lpszExpression, const char* lpszFileName, int nLine)
{
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", lpszFileName, nLine, lpszExpression);
    // Must precede abort(), which need not flush open streams.
    std::fflush(stderr);
    std::abort();
}

void AfxTrace(const char* lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    std::vfprintf(stderr, lpszFormat, args);
    va_end(args);
}
