// Resource numbers of the older file imports' resource library
// ConnwrightImportRes: the messages of the importer and those the open
// command shows about the files it reads.
#pragma once

#define IDS_LEGACY_NO_INSTALL_ID 505
#define IDS_LEGACY_BAD_REPOS_FILE 519
#define IDS_LEGACY_BAD_MESSAGE_SET 524
#define IDS_LEGACY_NO_CONNECTOR 584
#define IDS_LEGACY_DECRYPT_COMMS 586
#define IDS_LEGACY_UNKNOWN_KIND 587
#define IDS_LEGACY_WARNINGS 5001
#define IDS_LEGACY_LINE_NO_EQUALS 5002
#define IDS_LEGACY_NOT_DECRYPTED 5003
#define IDS_LEGACY_LINE_CONTROL 5004
