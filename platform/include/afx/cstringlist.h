// CStringList: list of CString; serialized as a count and the strings.
#pragma once

#include <afx/clist.h>

class PLATFORM_EXPORT CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};
