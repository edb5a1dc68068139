// CTypeConversionChecker: whether a value of one business object attribute
// type converts to another without loss, with possible loss, or not at all.
// Static members only; Mapwright asks it about a source and a destination
// attribute.
#pragma once

#include <blockwright/blockwright_export.h>

#include <afx/cstring.h>

namespace blockwright {

class BLOCKWRIGHT_EXPORT CTypeConversionChecker {
public:
    static const short CONVERT_OK;
    static const short CONVERT_DATALOSS;
    static const short CANNOT_CONVERT;

    // The table entry for two type names; always 0, 1 or 2.
    static short CanConvert(const CString& strFrom, const CString& strTo);
    // The table entry for two type indices; -1 when either is outside 0..7.
    static short CanConvert(short nFrom, short nTo);
    // "CONVERT_OK", "CONVERT_DATALOSS", "CANNOT_CONVERT", else "UNKNOWN".
    static CString GetResultString(short nResult);

protected:
    // The type index of a name (exact comparison); 7 for any other name.
    static short GetType(const CString& strType);

    static const short m_numTypes;
    static const short m_conversionTable[8][8];
};

} // namespace blockwright
