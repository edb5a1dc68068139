// The constants the tools use when they talk about components, statuses,
// schedules, maps, data types and failed events. Component types and
// statuses are those of the server protocol, taken from it when the library
// is loaded, so that a tool linking only this library can use them.
#pragma once

#include <srvlink2/srvlink2_export.h>

#include <win/wintypes.h>

namespace srvlink2 {

class SRVLINK2_EXPORT CRZGlobal {
public:
    CRZGlobal() = delete;

    // Binding rules of access (inbound and outbound) calls.
    static const char* const ACCESS_INBOUND_BINDING_RULE;
    static const char* const ACCESS_OUTBOUND_BINDING_RULE;

    static const LONG MAP_DIRECTION_UNKNOWN;
    static const LONG MAP_DIRECTION_INBOUND;
    static const LONG MAP_DIRECTION_OUTBOUND;
    static const LONG MAP_TYPE_UNKNOWN;
    static const LONG MAP_TYPE_MERCATOR;
    static const LONG MAP_TYPE_NATIVE;

    // Attribute data types.
    static const LONG OBJECT;
    static const LONG BOOLEAN;
    static const LONG INTEGER;
    static const LONG FLOAT;
    static const LONG DOUBLE;
    static const LONG STRING;
    static const LONG DATE;
    static const LONG LONGTEXT;
    static const LONG CIPHERTEXT;

    // Component actions.
    static const LONG ACTION_START;
    static const LONG ACTION_STOP;
    static const LONG ACTION_PAUSE;
    static const LONG ACTION_CONTINUE;
    static const LONG ACTION_TERMINATE;

    // Component statuses (no 9, 10 or 12).
    static const LONG STATUS_INITIALIZING;
    static const LONG STATUS_INITIALIZED;
    static const LONG STATUS_STARTING;
    static const LONG STATUS_RESUMING;
    static const LONG STATUS_ACTIVE;
    static const LONG STATUS_STOPPING;
    static const LONG STATUS_INACTIVE;
    static const LONG STATUS_PAUSING;
    static const LONG STATUS_PAUSED;
    static const LONG STATUS_UNKNOWN;
    static const LONG ALL_STATUS;

    // Component types.
    static const LONG SERVER_TYPE;
    static const LONG COLLABORATION_TYPE;
    static const LONG CONNECTOR_CONTROLLER_TYPE;
    static const LONG CONNECTOR_AGENT_TYPE;
    static const LONG CONNECTOR_TYPE;
    static const LONG APPLICATION_TYPE;
    static const LONG NATIVE_MAP_TYPE;
    static const LONG RELATIONSHIP_DEFINITION_TYPE;
    static const LONG SNMP_AGENT_TYPE;
    static const LONG ALL_COMPONENT_TYPES;

    // Structure versions of collaborations (not the numbers in their names).
    static const char* const COLLAB_STRUCTURE_VERSION_3_0_0;
    static const char* const COLLAB_STRUCTURE_VERSION_3_2_0;
    static const char* const COLLAB_CURRENT_STRUCTURE_VERSION;

    // Schedule recurrence types.
    static const LONG RECUR_TYPE_MINUTES;
    static const LONG RECUR_TYPE_HOURS;
    static const LONG RECUR_TYPE_DAYS;
    static const LONG RECUR_TYPE_WEEKS;
    static const LONG RECUR_TYPE_MONTHS;
    static const LONG RECUR_TYPE_YEARS;
    static const LONG RECUR_TYPE_SUNDAY;
    static const LONG RECUR_TYPE_MONDAY;
    static const LONG RECUR_TYPE_TUESDAY;
    static const LONG RECUR_TYPE_WEDNESDAY;
    static const LONG RECUR_TYPE_THURSDAY;
    static const LONG RECUR_TYPE_FRIDAY;
    static const LONG RECUR_TYPE_SATURDAY;
    static const LONG RECUR_TYPE_LAST_DAY_OF_MONTH;
    static const LONG RECUR_TYPE_NOT_SET;

    // Benchmark state.
    static const LONG BM_ENABLED;
    static const LONG BM_DISABLED;

    // Failed-event statuses and resubmission results (0 is neither result:
    // the resubmission could not be sent).
    static const LONG EVENT_STATUS_ANY;
    static const LONG EVENT_STATUS_PENDING;
    static const LONG EVENT_STATUS_DEFERRED_RECOVERY;
    static const LONG EVENT_STATUS_SVC_CALL_IN_TRANSIT;
    static const LONG EVENT_STATUS_DELIVERY_POSSIBLE_DUPLICATE;
#if SUITE_EARLIER_GENERATION
    // A waiting event (what it waits for is in the failed-event description).
    static const LONG EVENT_STATUS_WAITING;
#endif
    static const LONG RESUBMIT_FAILURE;
    static const LONG RESUBMIT_SUCCESS;

    // Repository kind names.
    static const char* const REPOS_BUSINESS_OBJ;
    static const char* const REPOS_COLLAB_OBJ;
    static const char* const REPOS_COLLAB_TEMPLATE;
    static const char* const REPOS_CONNECTOR;
    static const char* const REPOS_MAP;
    static const char* const REPOS_RELATIONSHIP;
    static const char* const REPOS_PROJECT;
    static const char* const REPOS_CONNECTION_POOL;
};

} // namespace srvlink2
