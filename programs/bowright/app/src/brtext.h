// The program's texts (a string of the resource library, formatted) and
// the numbers its windows share.
#pragma once

#include <utils/resmodule.h>
#include <utils/resourcedll.h>

#include <afx/cstring.h>

namespace bowright {

// The program's resource library, and a scope that makes it current (for
// what is made while another library's window runs, such as the wizard's).
inline constexpr CResModule kProgramResources("BowrightRes.dll");
using CProgramResources = CResScopeOf<kProgramResources>;

// The data managers' object kind of a business object definition.
inline constexpr int kBusinessObjectKind = 17;
// Answers of the suite's choice box.
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;
inline constexpr int kAnswerYesToAll = 12;

// String nId with each "%s" taken by the next argument, in order.
inline CString BrText(UINT nId, const CString& strFirst = CString(), const CString& strSecond = CString())
{
    CString strText = DllLoadString(nId);
    const CString args[] = {strFirst, strSecond};
    int nFrom = 0;
    for (const CString& strArg : args) {
        const int nAt = strText.Find("%s", nFrom);
        if (nAt < 0)
            break;
        strText = strText.Left(nAt) + strArg + strText.Mid(nAt + 2);
        nFrom = nAt + strArg.GetLength();
    }
    return strText;
}

} // namespace bowright
