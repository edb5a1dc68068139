// Resource, command and message numbers of Connwright, shared by its
// libraries and its resource script (connwright.rc includes this file, so it
// holds #define lines only).
#pragma once

// Frames: the main window's menu, toolbar, icon and accelerators, and the
// connector windows' menu and document strings.
#define IDR_MAINFRAME 120
#define IDR_CONNECTOR 124
// The splash window's and about box's picture.
#define IDB_SPLASH 30001

// Commands of the application and the main frame.
#define ID_CW_HELP 32775
#define ID_CW_NEW_CONNECTOR 32779
#define ID_CW_SAVE_ALL_FILES 32795
#define ID_CW_CLOSE_ALL 32804
#define ID_CW_TEMPLATE_WIZARD 32811
#define ID_CW_OPEN_FROM_PROJECT 32812
#define ID_CW_SAVE_ALL_PROJECTS 32816
// Commands of a connector window.
#define ID_CW_FILE_SAVE 32787
#define ID_CW_SAVE_AS_FILE 32789
#define ID_CW_SAVE_TO_PROJECT 32813
#define ID_CW_SAVE_AS_TO_PROJECT 32814
#define ID_CW_DELETE_ROWS 32771
// Sent to every window below the main frame when business objects or maps
// were deleted (1093) or created (1094) in a project.
#define ID_CW_OBJECTS_DELETED 1093
#define ID_CW_OBJECTS_CREATED 1094

// Window messages.
#define WM_CW_WIZARD_CLOSED 0x443
#define WM_CW_OPEN_REQUEST 0x450

// Texts of the document and the connector window.
#define IDS_SAVING_TO_PROJECT_OK 507
#define IDS_SAVING_TO_PROJECT 508
#define IDS_SAVED_TO_PROJECT 509
#define IDS_NOT_VALID_FOR_PROJECT 510
#define IDS_SAVE_TO_PROJECT_FAILED 511
#define IDS_PAGES_CHECKED 512
#define IDS_PAGES_REFUSED 513
#define IDS_NO_PROJECT_FOR_BROKER 514
#define IDS_ALREADY_OPEN 518
#define IDS_REPOS_FILE_UNREADABLE 519
#define IDS_CANNOT_CREATE 520
#define IDS_CONNECTION_LOST 522
#define IDS_NOT_SAVED_INVALID 527
#define IDS_SAVING_ALL 528
#define IDS_SAVED_ALL 529
#define IDS_FILE_SAVE_DONE 534
#define IDS_FILE_SAVE_FAILED 535
#define IDS_CONNECTION_LOST_LINE 539
#define IDS_OPEN_TITLE 557
#define IDS_SAVE_TITLE 558
#define IDS_SAVE_AS_TITLE 559
#define IDS_TAB_STANDARD 567
#define IDS_TAB_SPECIFIC 568
#define IDS_TAB_SUPPORTED_BOS 569
#define IDS_TAB_LOG_TRACE 570
#define IDS_TAB_ASSOC_MAPS 571
#define IDS_TAB_RESOURCES 572
#define IDS_NO_CONNECTOR_IN_FILE 584
#define IDS_UNKNOWN_FILE 587
#define IDS_SAVE_CHANGES 596
#define IDS_OPENING_CONNECTOR 597
#define IDS_OPENED_CONNECTOR 598
#define IDS_TAB_DATA_HANDLER 599
#define IDS_SAVE_CHANGES_CAPTION 600
#define IDS_CHILD_WIDTH 615
#define IDS_CHILD_HEIGHT 616
#define IDS_FILTER_CONFIG 617
#define IDS_FILTER_REPOS 618
#define IDS_FILTER_ALL 619
#define IDS_TAB_MESSAGING 626
#define IDS_FILE_WRITE_FAILED 630

// The application title and the idle text.
#define IDS_APP_TITLE 57344
#define IDS_IDLE 57345

// Texts of the server link and the main frame.
#define IDS_SECURITY_FAILED 61455
#define IDS_CONSOLE_FAILED 61456
#define IDS_PROJECT_NAMES_FAILED 61457
#define IDS_CONNECTOR_NAMES_FAILED 61458
#define IDS_CONNECTOR_LOCATION_FAILED 61459
#define IDS_CONNECTOR_EXISTS 61460
#define IDS_CONNECTOR_WRITE_FAILED 61461
#define IDS_BO_NAMES_FAILED 61463
#define IDS_NO_SUCH_CONNECTOR 61465
#define IDS_SAVE_ALL_PROJECTS_TITLE 61492
#define IDS_SAVE_ALL_PROJECTS_TEXT 61500
#define IDS_BO_DELETED 61505
#define IDS_MAP_DELETED 61506
#define IDS_CONNECTOR_DELETED 61507
#define IDS_CONNECTOR_DELETED_CAPTION 61508
#define IDS_CONSOLE_SILENT_LINE 61520
#define IDS_CONSOLE_BACK_LINE 61521
