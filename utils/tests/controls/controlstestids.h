// Resource ids of the Utils controls tests.
#pragma once

#define IDB_TEST_PALETTE8 3001
#define IDB_TEST_TRUECOLOUR24 3002

#define IDD_ZTCONTROLS 3101
#define IDC_ZTGRID 3102
#define IDC_ZTTREE 3103

// The expression builder's base over a template of its own.
#define IDD_TEST_EXPRBUILDER 3110
#define IDC_TEST_EB_TREE 3111
#define IDC_TEST_EB_MEMBERS 3112
#define IDC_TEST_EB_FUNCTIONS 3113
#define IDC_TEST_EB_EXPRESSION 3114
#define IDC_TEST_EB_MEMBERS_CAPTION 3115
#define IDC_TEST_EB_FUNCTIONS_CAPTION 3116
#define IDC_TEST_EB_DESCRIPTION 3117
#define IDC_TEST_EB_INSERT_ITEM 3118
#define IDC_TEST_EB_INSERT_MEMBER 3119
#define IDC_TEST_EB_CLEAR 3120
// The twelve operator buttons, one id after the other.
#define IDC_TEST_EB_PLUS 3121
#define IDC_TEST_EB_NOT 3132
