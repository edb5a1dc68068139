// Resource numbers of Connwright's property grids and their pages
// (resource library ConnwrightPropGridRes): column titles, messages, the
// pages' forms, the small input dialogs and the context menu (the pictures
// of the tree cells are the shared tree grid's).
#pragma once

// Dialog templates and their controls.
#define IDD_VERIFY_VALUE 123
#define IDD_MEMORY_SIZE 127
#define IDD_STD_PROPS_PAGE 321
#define IDD_USER_PROPS_PAGE 322
#define IDD_NEW_PROPERTY 323
#define IDC_VERIFY_VALUE 1000
#define IDC_USER_PROPS_GRID 1002
#define IDC_STD_PROPS_GRID 1006
#define IDC_PROPERTY_NAME 1084
#define IDC_MEMORY_SPIN 1135
#define IDC_MEMORY_NUMBER 1136
#define IDC_MEMORY_UNIT 1137

// The grids' context menus and their commands.
#define IDR_USER_PROPS_MENU 326
#define IDR_STD_PROPS_MENU 327
#define ID_PROP_NEW 32805
#define ID_PROP_NEW_CHILD 32806
#define ID_PROP_DELETE 32809
#define ID_PROP_RENAME 32810
#define ID_PAGE_DELETE_ROWS 32771

// Texts.
#define IDS_VALUE_EMPTY_REFUSED 103
#define IDS_VALUE_REFUSED 104
// The same for a property that has no default.
#define IDS_VALUE_EMPTY_REFUSED_NO_DEFAULT 105
#define IDS_VALUE_REFUSED_NO_DEFAULT 106
// A refused encrypted value: told without the value or its default.
#define IDS_SECRET_VALUE_REFUSED 61507
#define IDS_CONNECTOR_ALREADY_OPEN 518
#define IDS_SAVING_STD_PROPS 548
#define IDS_CHECKING_STD_PROPS 549
#define IDS_DUPLICATE_PROPERTY 554
#define IDS_BAD_PROPERTY_NAME 555
// The same in the results of a check, with the entry's position.
#define IDS_BAD_PROPERTY_NAME_AT 61508
#define IDS_SAVING_USER_PROPS 556
#define IDS_COL_NAME 573
#define IDS_COL_VALUE 574
#define IDS_COL_UPDATE_METHOD 575
#define IDS_COL_ENCRYPTED 576
#define IDS_COL_BUSINESS_OBJECT 577
#define IDS_COL_NO_MAPPING 578
#define IDS_COL_MESSAGE_SET 579
#define IDS_COL_MAP 580
#define IDS_COL_MAP_TYPE 581
#define IDS_COL_EXPLICIT 582
#define IDS_COL_ROW_HEADER 583
#define IDS_NO_ROW_PROPERTY 586
#define IDS_VERIFY_MISMATCH 595
#define IDS_COL_DESCRIPTION 61471
#define IDS_NAME_TAKEN 61490
#define IDS_RANGE_HINT 61491
#define IDS_NO_PROPERTY_NAME 61498
#define IDS_STANDARD_NAME 61501
#define IDS_NEW_PROPERTY_CAPTION 61502
#define IDS_RENAME_PROPERTY_CAPTION 61503
// The memory size units: the first holds a "k" and no "m", the second an "m".
#define IDS_UNIT_KILOBYTES 61505
#define IDS_UNIT_MEGABYTES 61506
