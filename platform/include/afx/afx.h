// The framework core in one include: objects, exceptions, files, archives,
// collections and times, plus the diagnostic macros.
#pragma once

#include <afx/carchive.h>
#include <afx/carray.h>
#include <afx/cbytearray.h>
#include <afx/cdumpcontext.h>
#include <afx/cdwordarray.h>
#include <afx/cexception.h>
#include <afx/cfile.h>
#include <afx/clist.h>
#include <afx/cmap.h>
#include <afx/cmapptrtoptr.h>
#include <afx/cmapptrtoword.h>
#include <afx/cmapstringtoob.h>
#include <afx/cmapstringtoptr.h>
#include <afx/cmapstringtostring.h>
#include <afx/cmapwordtoob.h>
#include <afx/cmapwordtoptr.h>
#include <afx/cmemfile.h>
#include <afx/cobarray.h>
#include <afx/cobject.h>
#include <afx/coblist.h>
#include <afx/coledatetime.h>
#include <afx/cptrarray.h>
#include <afx/cptrlist.h>
#include <afx/cstdiofile.h>
#include <afx/cstring.h>
#include <afx/cstringarray.h>
#include <afx/cstringlist.h>
#include <afx/ctime.h>
#include <afx/ctypedptrarray.h>
#include <afx/ctypedptrlist.h>
#include <afx/ctypedptrmap.h>
#include <afx/cuintarray.h>
#include <afx/cwordarray.h>

// Reports a failed assertion on standard error and aborts.
[[noreturn]] PLATFORM_EXPORT void AfxAssertFailedLine(const char* lpszExpression, const char* lpszFileName, int nLine);
// printf-style diagnostic line on standard error.
PLATFORM_EXPORT void AfxTrace(const char* lpszFormat, ...) __attribute__((format(printf, 1, 2)));

// Debug builds (no NDEBUG) check ASSERT and print TRACE; release builds
// compile the arguments away without evaluating them.
#ifndef NDEBUG
#define ASSERT(f) ((f) ? static_cast<void>(0) : ::AfxAssertFailedLine(#f, __FILE__, __LINE__))
#define VERIFY(f) ASSERT(f)
#define TRACE(...) ::AfxTrace(__VA_ARGS__)
#else
#define ASSERT(f) static_cast<void>(sizeof(!(f)))
#define VERIFY(f) static_cast<void>(f)
#define TRACE(...)                                                                                                     \
    do {                                                                                                               \
        if (false)                                                                                                     \
            ::AfxTrace(__VA_ARGS__);                                                                                   \
    } while (0)
#endif
#define TRACE0(sz) TRACE("%s", sz)
#define TRACE1(sz, p1) TRACE(sz, p1)
#define TRACE2(sz, p1, p2) TRACE(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(sz, p1, p2, p3)
#define ASSERT_VALID(pOb) static_cast<void>(0)
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
