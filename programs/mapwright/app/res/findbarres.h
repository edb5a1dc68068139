// Resource numbers of the find bar (in the resource library MapwrightRes).
#pragma once

#define IDD_FIND_BAR 145
#define IDS_FIND_COL_ATTRIBUTE 61490
#define IDS_FIND_COL_NAME 61491
#define IDS_FIND_COL_CODE 61492
#define IDS_FIND_BAR 61499
