// String ids of the resource library of the resource module tests.
#pragma once

#define IDS_RESMOD_PLAIN 100
#define IDS_RESMOD_TWO_INSERTS 101
