// Identifiers of the resource library FlowconvertServerRes: the messages of
// the server connection.
#pragma once

#define IDS_SERVER_NOT_CONNECTED 33587
#define IDS_SERVER_NO_TEMPLATE 33598
#define IDS_SERVER_NO_SCENARIOS 33599
#define IDS_SERVER_CLASS_NAME 33507
