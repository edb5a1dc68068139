// Identifiers of the resource library FlowwrightModelRes: the messages of
// the template model and its document.
#pragma once

#define IDS_PROPERTY_VALUES_RECOVERED 33458
#define IDS_SCENARIO_EXISTS 33459
#define IDS_LEVEL_TO_XML_UNKNOWN 33460
#define IDS_UID_OUT_OF_RANGE 33461
#define IDS_UID_IN_USE 33462
#define IDS_NO_UID_LEFT 33463
#define IDS_LEVEL_FROM_XML_UNKNOWN 33644
#define IDS_DIGIT_SCENARIO_NAME 33651
#define IDS_DIGIT_SCENARIO_NAMES 33652
