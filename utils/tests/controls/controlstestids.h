// Resource ids of the Utils controls tests.
#pragma once

#define IDB_TEST_PALETTE8 3001
#define IDB_TEST_TRUECOLOUR24 3002
