// Resource numbers of Bowright's XML schema conversion and message-broker
// dialogs (resource library BowrightSchemaRes).
#pragma once

// The translator run.
#define IDS_JAR_LIST_CONJUNCTION 61908
#define IDS_TRANSLATOR_WAIT_TITLE 61909
#define IDS_TRANSLATOR_WAIT 61911
#define IDS_TRANSLATOR_TIMEOUT 61912
#define IDS_TRANSLATOR_CANCELLED 61913
#define IDS_TRANSLATOR_NOT_STARTED 61914
#define IDS_TRANSLATOR_EXIT_CODE 61915
#define IDS_TRANSLATOR_SIGNAL 61916

// The profiles and the property dialogs.
#define IDS_PROFILE_REGISTRY_BASE 61469
#define IDS_BROKER_PROFILE_BOOK 61635
#define IDS_REQUIRED_VALUES_MISSING 61682
#define IDS_MISSING_VALUES_CAPTION 61683
#define IDS_ENTER_VALUES_FOR 61821
#define IDS_PROFILE_SAVE_NAME_EMPTY 61917
#define IDS_PROFILE_CAPTION 61918

// The property grid's column titles.
#define IDS_PROPGRID_NAME 61789
#define IDS_PROPGRID_VALUE 61790
#define IDS_PROPGRID_TYPE 61791
#define IDS_PROPGRID_DESCRIPTION 61684

// The business object properties dialog.
#define IDD_BOPROPERTIES 186
#define IDC_BOPROP_MESSAGE 1080
#define IDC_PROPGRID 1060

// The message-broker profile dialog.
#define IDD_BROKER_PROFILE 208
#define IDC_PROFILE_BOX 1055
#define IDC_PROFILE_DEFAULTS 1057
#define IDC_PROFILE_DELETE 1059
#define IDC_PROFILE_SAVE 1061
#define IDC_PROFILE_LABEL 1062
