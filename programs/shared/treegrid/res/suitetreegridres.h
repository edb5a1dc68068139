// Resource numbers of the shared tree grid (resource library
// SuiteTreeGridRes): the pictures of the tree cells.
#pragma once

#define IDB_TREEGRID_COLLAPSED 159
#define IDB_TREEGRID_EXPANDED 160
