// EMapDirection: typesafe enumeration of the mapping directions of a map
// (unknown, application to generic, generic to application, other).
#pragma once

#include <utilscore/utilscore_export.h>

#include <afx/cstring.h>
#include <win/wintypes.h>

class UTILSCORE_EXPORT EMapDirection {
public:
    static const EMapDirection UNKNOWN;    // id 0
    static const EMapDirection APP_TO_GEN; // id 1
    static const EMapDirection GEN_TO_APP; // id 2
    static const EMapDirection OTHER;      // id 3

    EMapDirection(const EMapDirection& other);
    EMapDirection& operator=(const EMapDirection& other);

    int ToId() const { return m_nId; }
    // The display text; loaded from the resource library on first use.
    CString ToString() const;
    bool IsAppToGen() const;
    bool operator==(const EMapDirection& other) const { return m_nId == other.m_nId; }
    bool operator==(int nId) const { return m_nId == nId; }
    bool operator!=(const EMapDirection& other) const { return m_nId != other.m_nId; }
    // A copy of the direction with that id; UNKNOWN for any other id.
    static EMapDirection GetDirection(int nId);

private:
    explicit EMapDirection(UINT nTextId);
    explicit EMapDirection(const CString& strText);

    static int m_nNextOrdinal;
    int m_nId;
    mutable CString m_strText;
    mutable UINT m_nTextId;
};
