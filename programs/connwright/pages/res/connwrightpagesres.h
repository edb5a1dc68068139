// Resource numbers of the resource library ConnwrightPagesRes: the forms and
// texts of the connector pages (resources, messaging, data handler, trace
// and log files).
#pragma once

// Forms.
#define IDD_SUPPORTED_BOS_PAGE 125
#define IDD_ASSOC_MAPS_PAGE 126
#define IDD_DATA_HANDLER_PAGE 142
#define IDD_MESSAGING_PAGE 324
#define IDD_LOG_TRACE_PAGE 521
#define IDD_RESOURCES_PAGE 534
#define IDD_SUPPORTED_BOS_BRAKKO_PAGE 536

// Controls: supported business objects.
#define IDC_TRANS_LEVEL 1004
#define IDC_BO_GRID 1029
// The commands of the supported business objects page: delete the selected
// rows, and fill again after the project's business objects changed.
#define ID_CW_DELETE_ROWS 32771
#define ID_CW_BOS_CREATED 1094
// Controls: supported business objects of the message broker and the
// application server (one grid is used), and the message set load button.
#define IDC_BO_BRAKKO_GRID 1038
#define IDC_LOAD_MESSAGE_SETS 1042
// Controls: associated maps.
#define IDC_MAPS_GRID 1007
// The command that has the maps page fill its grid again at its next activation.
#define ID_CW_REFILL_MAPS 1093
// Controls: resources.
#define IDC_RES_GRID 1110
// Controls: messaging.
#define IDC_MSG_TYPE 1043
#define IDC_MSG_QUEUE_MANAGER 1045
#define IDC_MSG_HOST 1047
#define IDC_MSG_CHANNEL 1049
#define IDC_MSG_PORT 1052
// Controls: data handler.
#define IDC_DH_MIME_TYPE 1041
#define IDC_DH_CLASS 1058
#define IDC_DH_CONFIG_MO 1060
// Controls: trace and log files (log half, then trace half).
#define IDC_LOG_FILE 1005
#define IDC_LOG_BROWSE 1008
#define IDC_LOG_TO_FILE 1010
#define IDC_LOG_TO_STDOUT 1016
#define IDC_LOG_SIZE 1020
#define IDC_LOG_SIZE_SPIN 1027
#define IDC_LOG_ARCHIVES 1030
#define IDC_LOG_ARCHIVES_SPIN 1031
#define IDC_LOG_UNIT 1108
#define IDC_LOG_UNLIMITED 1106
#define IDC_TRACE_FILE 1061
#define IDC_TRACE_BROWSE 1062
#define IDC_TRACE_TO_FILE 1063
#define IDC_TRACE_TO_STDOUT 1064
#define IDC_TRACE_SIZE 1065
#define IDC_TRACE_SIZE_SPIN 1066
#define IDC_TRACE_ARCHIVES 1067
#define IDC_TRACE_ARCHIVES_SPIN 1068
#define IDC_TRACE_UNIT 1109
#define IDC_TRACE_UNLIMITED 1107

// Texts: trace and log files.
#define IDS_LOG_SIZE_MISSING 105
#define IDS_TRACE_SIZE_MISSING 107
#define IDS_LOG_FILE_MISSING 109
#define IDS_TRACE_FILE_MISSING 110
#define IDS_LOG_TRACE_CHECK 516
#define IDS_LOG_TRACE_STORED 537
#define IDS_LOG_BROWSE_TITLE 564
#define IDS_TRACE_BROWSE_TITLE 565
#define IDS_UNIT_1 601
#define IDS_UNIT_2 602
#define IDS_UNIT_3 603
#define IDS_UNIT_4 604
#define IDS_TRACE_SIZE_UPPER 607
#define IDS_LOG_SIZE_UPPER 608
#define IDS_TRACE_ARCHIVES_UPPER 609
#define IDS_LOG_ARCHIVES_UPPER 610
#define IDS_TRACE_SIZE_LOWER 611
#define IDS_LOG_SIZE_LOWER 612
#define IDS_TRACE_ARCHIVES_LOWER 613
#define IDS_LOG_ARCHIVES_LOWER 614
#define IDS_ALL_FILES_FILTER 619
#define IDS_LOG_FILES_FILTER 620
#define IDS_TRACE_FILES_FILTER 622
// Texts: data handler and messaging.
#define IDS_DH_MISSING 112
#define IDS_DH_CHECK 113
#define IDS_MSG_CHECK 114
#define IDS_MSG_TYPE_MISSING 61484
#define IDS_MSG_HOST_MISSING 61485
#define IDS_MSG_QUEUE_MANAGER_MISSING 61486
#define IDS_MSG_CHANNEL_MISSING 61487
#define IDS_MSG_PORT_MISSING 61488
// Texts: resources.
#define IDS_RES_STORED 547
#define IDS_RES_DEGREE_ONE 590
#define IDS_RES_DEGREE_TOO_HIGH 591
#define IDS_RES_MAX_ZERO 592
#define IDS_RES_SUM 593
#define IDS_RES_MIN_ABOVE_MAX 594
#define IDS_RES_DEGREE_ZERO 595
#define IDS_RES_COLUMN_NAME 623
#define IDS_RES_COLUMN_VALUE 624
#define IDS_RES_COLUMN_PERCENT 625
// Texts: associated maps.
#define IDS_MAPS_STORED 525
#define IDS_MAPS_NO_MAP 526
#define IDS_MAPS_COLUMN_BO 577
#define IDS_MAPS_COLUMN_MAP 580
#define IDS_MAPS_COLUMN_TYPE 581
#define IDS_MAPS_COLUMN_FLAG 582
#define IDS_MAPS_COLUMN_HEADER 583
// Texts: supported business objects.
#define IDS_BOS_STORED 552
#define IDS_BOS_COLUMN_MAPPING 578
// Texts: supported business objects of the message broker and the
// application server, and message set files.
#define IDS_MSGSET_EXTENSION 111
#define IDS_MSGSET_NAME_MISSING 501
#define IDS_MSGSET_NAME_TWICE 502
#define IDS_MSGSET_ID_TWICE 503
#define IDS_MSGSET_ID_MISSING 504
#define IDS_MSGSET_FILE_REFUSED 524
#define IDS_MSGSET_OPEN_TITLE 566
#define IDS_BOS_COLUMN_MSGID 579
#define IDS_MSGSET_FILTER 61447
