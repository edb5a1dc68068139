// Resource ids of the Utils controls tests.
#pragma once

#define IDB_TEST_PALETTE8 3001
#define IDB_TEST_TRUECOLOUR24 3002

#define IDD_ZTCONTROLS 3101
#define IDC_ZTGRID 3102
#define IDC_ZTTREE 3103
