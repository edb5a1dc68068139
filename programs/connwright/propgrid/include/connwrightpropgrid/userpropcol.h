// The column tables of Connwright's grids: one UserPropCol per column
// (title, width, number), six process-wide tables filled by each
// CUserPropColumns that a connector window makes when it builds its pages.
#pragma once

#include <connwrightpropgrid/connwrightpropgrid_export.h>

#include <afx/carray.h>
#include <afx/cstring.h>

namespace connwright {

struct CONNWRIGHTPROPGRID_EXPORT UserPropCol {
    CString title; // the column header's text
    int width = 0; // pixels
    int column = 0;
    int flag = 1;
};

using UserPropColArray = CArray<UserPropCol*, UserPropCol*>;

// Fills (again) the six tables; it holds nothing itself.
class CONNWRIGHTPROPGRID_EXPORT CUserPropColumns {
public:
    CUserPropColumns();
};

// The tables: connector-specific properties, standard properties, the
// supported business objects of the three broker kinds and the associated
// maps (six slots, the sixth empty).
CONNWRIGHTPROPGRID_EXPORT UserPropColArray& AppPropColumns();
CONNWRIGHTPROPGRID_EXPORT UserPropColArray& StdPropColumns();
CONNWRIGHTPROPGRID_EXPORT UserPropColArray& HbxBoColumns();
CONNWRIGHTPROPGRID_EXPORT UserPropColArray& TornixBoColumns();
CONNWRIGHTPROPGRID_EXPORT UserPropColArray& HalvexBoColumns();
CONNWRIGHTPROPGRID_EXPORT UserPropColArray& AssocMapColumns();

// The column number of an entry of the connector-specific table.
CONNWRIGHTPROPGRID_EXPORT int GetAppPropColumnIndex(int nEntry);

} // namespace connwright
