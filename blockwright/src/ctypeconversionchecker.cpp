/*
 * Answers whether a value of one type can be converted to another by looking up an 8 by 8 table of
 * result codes. Type names are first mapped to an index, which serves as row for the source and as
 * column for the target. The index order in GetType and the order of the table's rows and columns
 * must therefore change together. The code found can then be turned into its name for display.
 */
#include <blockwright/ctypeconversionchecker.h>

namespace blockwright {

const short CTypeConversionChecker::CONVERT_OK = 0;
const short CTypeConversionChecker::CONVERT_DATALOSS = 1;
const short CTypeConversionChecker::CANNOT_CONVERT = 2;
const short CTypeConversionChecker::m_numTypes = 8;

namespace {
constexpr short OK = 0;
constexpr short LOSS = 1;
constexpr short NO = 2;
} // namespace

// Rows: the type converted from; columns: the type converted to, both in the
// order Integer, String, Float, Double, Boolean, Date, Longtext, other.
const short CTypeConversionChecker::m_conversionTable[8][8] = {
    {OK, OK, OK, OK, NO, NO, OK, OK},
    {LOSS, OK, LOSS, LOSS, LOSS, LOSS, OK, OK},
    {LOSS, OK, OK, OK, NO, NO, OK, OK},
    {LOSS, OK, LOSS, OK, NO, NO, OK, OK},
    {NO, OK, NO, NO, OK, NO, OK, OK},
    {NO, OK, NO, NO, NO, OK, OK, OK},
    {LOSS, LOSS, LOSS, LOSS, LOSS, LOSS, OK, OK},
    {OK, OK, OK, OK, OK, OK, OK, OK},
};

// Names must match exactly. An unlisted name gets 7, whose row and column hold only OK, so unknown
// types are never refused.
short CTypeConversionChecker::GetType(const CString& strType)
{
    if (strType == "Integer" || strType == "int")
        return 0;
    if (strType == "String")
        return 1;
    if (strType == "Float" || strType == "float")
        return 2;
    if (strType == "Double" || strType == "double")
        return 3;
    if (strType == "Boolean" || strType == "boolean")
        return 4;
    if (strType == "Date")
        return 5;
    if (strType == "Longtext")
        return 6;
    return 7;
}

short CTypeConversionChecker::CanConvert(const CString& strFrom, const CString& strTo)
{
    return CanConvert(GetType(strFrom), GetType(strTo));
}

// From Float (2) to Integer (0) the table gives 1, CONVERT_DATALOSS. An index outside 0 to 7 gives
// -1, which GetResultString names "UNKNOWN".
short CTypeConversionChecker::CanConvert(short nFrom, short nTo)
{
    if (nFrom < 0 || nFrom >= m_numTypes || nTo < 0 || nTo >= m_numTypes)
        return -1;
    return m_conversionTable[nFrom][nTo];
}

CString CTypeConversionChecker::GetResultString(short nResult)
{
    switch (nResult) {
    case 0: return "CONVERT_OK";
    case 1: return "CONVERT_DATALOSS";
    case 2: return "CANNOT_CONVERT";
    default: return "UNKNOWN";
    }
}

} // namespace blockwright
