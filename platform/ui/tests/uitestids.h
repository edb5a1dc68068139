// Resource ids of the window layer's tests and example program.
#pragma once

#define IDD_SETTINGS 100
#define IDD_CHILDPAGE 101
#define IDD_PAGE_ONE 102
#define IDD_PAGE_TWO 103
#define IDD_BAR 104

#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_ENABLED 1003
#define IDC_MODE_A 1004
#define IDC_MODE_B 1005
#define IDC_KIND 1006
#define IDC_ITEMS 1007
#define IDC_GROUP 1008
#define IDC_LIST 1009
#define IDC_TREE 1010
#define IDC_TABS 1011
#define IDC_PROGRESS 1012
#define IDC_SPIN 1013
#define IDC_SLIDER 1014
#define IDC_SCROLL 1015
#define IDC_LABEL 1016
#define IDC_NOTE 1017
#define IDC_APPLY 1018

#define IDR_MAINFRAME 200
#define ID_FILE_HELLO 32771
#define ID_EDIT_THING 32772
#define ID_VIEW_OTHER 32773

#define ID_APP_EXIT 0xE141

#define IDD_FORM 110
