// The connector vocabulary Connwright shares with the connector document:
// the section and marker names of the older configuration files, the few
// standard properties the editor inspects by name, the broker kinds and
// transports, the transaction levels, the tools configuration file's name
// and the properties renamed when a connector moves to the JMS transport.
// Plain constant texts: they exist before any code runs and never change.
#pragma once

#include <cstddef>

namespace connwright {

// Markers of the older connector files.
inline constexpr char CONN_REPOS_COPY[] = "ReposCopy";
inline constexpr char CONN_CONNECTOR[] = "Connector";
inline constexpr char CONN_CONFIGURATION_FILE[] = "CONFIGURATION_FILE";
inline constexpr char CONN_CONNECTOR_AGENT[] = "ConnectorAgent";

// Sections of the older configuration file.
inline constexpr char CONN_LOGGING[] = "LOGGING";
inline constexpr char CONN_TRACING[] = "TRACING";
inline constexpr char CONN_MESSAGING[] = "MESSAGING";
inline constexpr char CONN_DATAHANDLERS[] = "DATAHANDLERS";
inline constexpr char CONN_OLD_CONFIG_VERSION[] = "4.0.0";
inline constexpr char CONN_MESSAGING_HEADER[] = "[MESSAGING]";
inline constexpr char CONN_CONFIGURATION_FILE_HEADER[] = "[CONFIGURATION_FILE]";
inline constexpr char CONN_REPOS_COPY_HEADER[] = "[ReposCopy]";
inline constexpr char CONN_LOGGING_HEADER[] = "[LOGGING]";
inline constexpr char CONN_TRACING_HEADER[] = "[TRACING]";

// Standard properties and sections the editor reads by name.
inline constexpr char CONN_APPLICATION_NAME[] = "ApplicationName";
inline constexpr char CONN_DELIVERY_TRANSPORT[] = "DeliveryTransport";
inline constexpr char CONN_BROKER_TYPE[] = "BrokerType";
inline constexpr char CONN_SUPPORTED_BOS[] = "SupportedBusinessObjects";
inline constexpr char CONN_ASSOCIATED_MAPS[] = "AssociatedMaps";
inline constexpr char CONN_RESOURCE[] = "Resource";
inline constexpr char CONN_PARALLEL_PROCESS_DEGREE[] = "ParallelProcessDegree";

// Broker kinds, by the broker type number of a connector document (0 to 2).
inline constexpr char CONN_BROKER_HBX[] = "HBX";
inline constexpr char CONN_BROKER_TORNIX[] = "Tornix";
inline constexpr char CONN_BROKER_HALVEX[] = "Halvex";
inline constexpr const char* kBrokerNames[3] = {CONN_BROKER_HBX, CONN_BROKER_TORNIX, CONN_BROKER_HALVEX};
// The broker kind's name; empty for a number outside 0 to 2.
constexpr const char* BrokerName(int nBrokerType)
{
    return nBrokerType >= 0 && nBrokerType < 3 ? kBrokerNames[nBrokerType] : "";
}

// Transports.
inline constexpr char CONN_TRANSPORT_JMS[] = "JMS";
inline constexpr char CONN_TRANSPORT_TORNIX_JMS[] = "Tornix-JMS";
inline constexpr char CONN_TRANSPORT_IDL[] = "IDL";
inline constexpr char CONN_TRANSPORT_IIOP[] = "IIOP";

// Transaction levels, index 0 to 3.
inline constexpr const char* kTransactionLevels[4] = {"None", "Minimal Effort", "Best Effort", "Stringent"};
inline constexpr char CONN_BEST_EFFORT[] = "Best Effort";

// Appended to the programs' folder.
inline constexpr char CONN_TOOLS_CONFIG_FILE[] = "/zttools.cfg";

// The properties renamed for the JMS transport: old name, new name and four
// texts that stay empty. Two old names share one new name. The connector
// document answers the same table (CRZConnectorXML::needNameChange).
struct ConnRenameRow {
    const char* pszOldName;
    const char* pszNewName;
    const char* pszExtra[4];
};
inline constexpr ConnRenameRow kJmsRenameTable[] = {
    {"ConcurrentRequests", "jms.NumConcurrentRequests", {"", "", "", ""}},
    {"Timeout", "SynchronousRequestTimeout", {"", "", "", ""}},
    {"jms.BrokerName", "jms.MessageBrokerName", {"", "", "", ""}},
    {"QueueManager", "jms.MessageBrokerName", {"", "", "", ""}},
    {"QueueManagerLogin", "jms.UserName", {"", "", "", ""}},
    {"QueueManagerPassword", "jms.Password", {"", "", "", ""}},
};
inline constexpr std::size_t kJmsRenameCount = sizeof(kJmsRenameTable) / sizeof(kJmsRenameTable[0]);

} // namespace connwright
