// Typed value rules and range texts.
#include <suitevaluerules/valuerules.h>

#include <afx/coledatetime.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <cstdlib>

namespace suite {

// The blanks belong to the separator, so a bare "~" inside a value splits nothing.
const char* const kRangeSeparator = " ~ ";

namespace {

// The text without the blanks and tabs around it.
CString TrimBlanksAndTabs(const CString& strText)
{
    // Inner blanks stay in the copy, so "1 2" reaches the number parsers whole and is refused
    // there.
    CString strTrimmed = strText;
    strTrimmed.Trim(" \t");
    return strTrimmed;
}

bool IsDigitChar(char ch)
{
    return ch >= '0' && ch <= '9';
}

} // namespace

bool SplitRangeText(const CString& strText, CString& strMin, CString& strMax)
{
    // The first separator decides. "1 ~ 5" gives position 1, minimum "1", and maximum "5" read
    // from position 1 + 3. Position 0 (an empty minimum) is refused like a missing separator, with
    // both outputs untouched, while "1 ~ " passes with an empty maximum.
    const int nAt = strText.Find(kRangeSeparator);
    if (nAt <= 0)
        return false;
    strMin = strText.Left(nAt);
    strMax = strText.Mid(nAt + static_cast<int>(std::strlen(kRangeSeparator)));
    return true;
}

CString MakeRangeText(const CString& strMin, const CString& strMax)
{
    // An empty minimum yields a text that SplitRangeText refuses.
    return strMin + kRangeSeparator + strMax;
}

bool IsOrderedType(const CString& strType)
{
    for (const char* pszType : {"Integer", "Date", "Time", "Float", "Double"})
        if (strType.CompareNoCase(pszType) == 0)
            return true;
    return false;
}

bool ParseIntegerValue(const CString& strText, long* pnValue)
{
    const CString strTrimmed = TrimBlanksAndTabs(strText);
    const char* psz = strTrimmed.GetString();
    // Only a sign and digits: strtol would also take inner blanks after the
    // sign and a leading "+".
    int i = (psz[0] == '-') ? 1 : 0;
    // Stops an empty text and a lone "-", where this position holds the terminating zero.
    if (!IsDigitChar(psz[i]))
        return false;
    for (; psz[i] != '\0'; ++i)
        if (!IsDigitChar(psz[i]))
            return false;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    char* pEnd = nullptr;
    const long long nValue = std::strtoll(psz, &pEnd, 10);
    // 2147483648 fits in long long and fails against INT_MAX; only texts beyond 64 bits report
    // ERANGE.
    if (errno == ERANGE || pEnd == psz || *pEnd != '\0' || nValue < INT_MIN || nValue > INT_MAX)
        return false;
    if (pnValue != nullptr)
        *pnValue = static_cast<long>(nValue);
    return true;
}

bool ParseDecimalValue(const CString& strText, double* pdValue)
{
    const CString strTrimmed = TrimBlanksAndTabs(strText);
    const char* psz = strTrimmed.GetString();
    // Plain decimal notation only (no hexadecimal, infinity or NaN words).
    bool bDigits = false;
    // This filters characters, not their order: "1-2" passes here and is refused below because
    // strtod stops at the second sign.
    for (int i = 0; psz[i] != '\0'; ++i) {
        const char ch = psz[i];
        if (IsDigitChar(ch))
            bDigits = true;
        else if (ch != '-' && ch != '+' && ch != '.' && ch != 'e' && ch != 'E')
            return false;
    }
    if (!bDigits)
        return false;
    errno = 0;
    char* pEnd = nullptr;
    const double dValue = std::strtod(psz, &pEnd);
    if (pEnd == psz || *pEnd != '\0' || !std::isfinite(dValue))
        return false;
    // ERANGE may also report underflow, so a tiny nonzero result is still accepted.
    if (errno == ERANGE && std::fabs(dValue) > 1.0)
        return false;
    // Refuses "-0" and ".0", and also "1e-400", which underflows to zero; "0.0" passes.
    if (dValue == 0.0 && psz[0] != '0')
        return false;
    if (pdValue != nullptr)
        *pdValue = dValue;
    return true;
}

bool IsUrlValue(const CString& strText)
{
    CString strLower = strText;
    // Works on a copy, so the caller's text keeps its blanks and case.
    strLower.Trim();
    strLower.MakeLower();
    return strLower.Left(7) == "http://" || strLower.Left(8) == "https://";
}

bool NormalizeDateValue(CString& strText)
{
    COleDateTime date;
    // On failure strText keeps what the user typed.
    if (!date.ParseDateTime(TrimBlanksAndTabs(strText), VAR_DATEVALUEONLY) || date.GetStatus() != COleDateTime::valid)
        return false;
    strText = date.Format(VAR_DATEVALUEONLY);
    return true;
}

bool NormalizeTimeValue(CString& strText)
{
    COleDateTime time;
    if (!time.ParseDateTime(TrimBlanksAndTabs(strText), VAR_TIMEVALUEONLY) || time.GetStatus() != COleDateTime::valid)
        return false;
    strText = time.Format(VAR_TIMEVALUEONLY);
    return true;
}

// Takes one bound, so a range must be split first: "1 ~ 5" as an Integer is refused at its inner
// blank.
bool CheckTypedValue(const CString& strType, CString& strText)
{
    if (strType.CompareNoCase("Integer") == 0)
        return ParseIntegerValue(strText);
    if (strType.CompareNoCase("Float") == 0 || strType.CompareNoCase("Double") == 0)
        return ParseDecimalValue(strText);
    if (strType.CompareNoCase("Date") == 0)
        return NormalizeDateValue(strText);
    if (strType.CompareNoCase("Time") == 0)
        return NormalizeTimeValue(strText);
    if (strType.CompareNoCase("URL") == 0)
        return IsUrlValue(strText);
    return true;
}

} // namespace suite
