// The numbers the tree grid keeps its rows with: the user attributes of the
// row header cell that hold the row record, and the control ids of the tree
// cells of each depth.
#pragma once

#include <win/wintypes.h>

// User attributes of the row header cell that hold the row record.
enum : WORD {
    ZTGRID_UA_ROWLEVEL = 315,
    ZTGRID_UA_PARENTROW = 316,
    ZTGRID_UA_CONTAINER = 317, // "true" / "false"; or, in a grid that
    ZTGRID_UA_ROWFLAG = 317,   // keeps no container flag, a whole number
    ZTGRID_UA_ROWPATH = 318,
    ZTGRID_UA_ATTRINDEX = 319,
    ZTGRID_UA_ROWTAG = 320,
};

// Control ids of the tree cells of depth d: expanded button, collapsed
// button, plain indentation.
enum : WORD {
    ZTGRID_IDC_EXPANDED = 1501,
    ZTGRID_IDC_COLLAPSED = 1601,
    ZTGRID_IDC_INDENT = 1701,
};
