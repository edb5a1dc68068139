// The rules a typed property value must satisfy (Integer, Float, Double,
// Date, Time, URL) and the range text "minimum ~ maximum" in which a range
// of values is shown and exchanged. Used by the programs' property value
// dialogs and grids (Connwright's template wizard, Flowwright's GUI
// properties).
#pragma once

#include <suitevaluerules/suitevaluerules_export.h>

#include <afx/cstring.h>

namespace suite {

// The separator of a range text.
SUITEVALUERULES_EXPORT extern const char* const kRangeSeparator;

// True when " ~ " stands in the text after its first character; then the
// part before it is the minimum and the part after it the maximum.
SUITEVALUERULES_EXPORT bool SplitRangeText(const CString& strText, CString& strMin, CString& strMax);
SUITEVALUERULES_EXPORT CString MakeRangeText(const CString& strMin, const CString& strMax);

// "Integer", "Date", "Time", "Float" and "Double" (ignoring case): the types
// whose values may be ranges.
SUITEVALUERULES_EXPORT bool IsOrderedType(const CString& strType);

// A whole base-10 number of 32 bits, blanks and tabs allowed around it and
// nothing else: every value from -2147483648 to 2147483647 and "-0" are
// accepted; a text outside the range is refused. pnValue receives it.
SUITEVALUERULES_EXPORT bool ParseIntegerValue(const CString& strText, long* pnValue = nullptr);
// A decimal number (digits, one point, an exponent), blanks and tabs allowed
// around it; overflow, infinities and not-a-number are refused, and so is a
// zero whose text does not begin with '0'.
SUITEVALUERULES_EXPORT bool ParseDecimalValue(const CString& strText, double* pdValue = nullptr);
// Trimmed and lower-cased, the text begins with "http://" or "https://".
SUITEVALUERULES_EXPORT bool IsUrlValue(const CString& strText);
// A date (a time of day) in the user's locale; the text is rewritten in the
// locale's own form when it is one.
SUITEVALUERULES_EXPORT bool NormalizeDateValue(CString& strText);
SUITEVALUERULES_EXPORT bool NormalizeTimeValue(CString& strText);

// The rule of the type applied to one value (one bound of a range); dates
// and times are rewritten. Types without a rule accept every text.
SUITEVALUERULES_EXPORT bool CheckTypedValue(const CString& strType, CString& strText);

} // namespace suite
