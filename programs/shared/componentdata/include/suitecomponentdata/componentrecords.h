// The records of a diagram's symbols and links that both generations of the
// diagram editor share: a component class's constant record, the search
// fields every component has and the parameters of a find or replace pass.
#pragma once

#include <afx/cstring.h>

namespace suite {

// The constant record of one symbol or link class.
struct ComponentInfo {
    int nKind = 0;
    const char* pszTypeName = nullptr; // null reads as ""
    unsigned int nShapeId = 0;         // the symbol's drawing; 0 for links
    int nLabelOffset = 0;              // vertical offset of the label from its anchor
};

// The search fields every component has; a program numbers its other fields
// after these.
enum ESearchField : int { kSearchNone = 0, kSearchLabel = 1, kSearchDescription = 2 };

// The parameters of a find or replace pass, owned by the caller.
struct FindReplaceParams {
    static constexpr int kReplaceAll = 2;

    int nMode = 0; // kReplaceAll, or any other value to find
    CString strFind;
    CString strReplace;
    bool bMatchCase = false;
    bool bFound = false;
    int nHits = 0;
    int nReplaced = 0;
};

} // namespace suite
