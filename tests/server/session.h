// The simulated server's repository session and the engine's satellites
// that keep state: IReposSession (projects, blobs, native maps, the job
// scheduler, the update subscription, dependency generation, run-time
// entity configuration), IDependencyGeneration, the failed-event
// manager ISubmission, served from fixture files, and the engine's loaded
// collaborations (IloadCollaboration, IgetCollaboration,
// IunloadCollaboration; their run-time objects: repository_collabrun.cpp)
// with the collaborations' descriptions and run states
// (IgetAllCollaborationDescriptions). Served through the generic servant
// like every other object; a test's script for an operation still takes
// precedence.
//
// Change notices: IsubscribeUpdate keeps the client id and the callback
// reference of each subscriber. A change a client makes through its
// session (saving or deleting a project or a native map) and a notice a
// test asks for (SimControl::Control::notifyUpdate) are queued; a notifier
// thread of the server's own takes them from the queue and calls each
// subscriber's IgetClientID and InotifyCallback, so that no request thread
// waits on a client.
#pragma once

#include <IdlStubs.hh>
#include <SimControl.hh>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace simsession {

inline constexpr char kSessionPrefix[] = "session:";

// What IEngine says of itself (IgetServerVersion and the like).
struct ServerFacts {
    std::string version = "4.2.1.0";
    std::string messaging = "JMS";
    std::string upTime = "0 days 0 hours 5 minutes";
    std::string locale = "en_US";
};
void setServerFacts(const ServerFacts& facts);
// The domain-state listeners registered (IDomainStateManager::IaddListener).
size_t listenerCount();
// Copies of the domain-state listeners registered.
std::vector<IdlStubs::DomainStateListener> listeners();

// Starts the notifier thread. objects is the generic servant's adapter;
// fixtureDir holds failed_events.txt, the business objects it names,
// dependency/ and runtime_entity_config.xml; journal records each call the
// notifier makes on a client.
void init(PortableServer::POA_ptr objects, std::string fixtureDir,
          std::function<void(const SimControl::Call&)> journal);

// Answers one request on a session, a submission manager or a dependency
// generation object, and IEngine::IgetSubmissionManager. False when the
// operation is none of those kept here (the caller then answers by script).
bool answer(const std::string& repositoryId, const std::string& objectName, CORBA::ServerRequest_ptr request,
            CORBA::NVList_ptr args, CORBA::TypeCode_ptr resultType);

// Queues a change notice for every subscriber.
void notify(const IdlStubs::ObjectUpdateInfo& info);

// Moves the failed events numbered eventNumber to the connector and the
// point of failure (an empty text keeps theirs) and replaces their
// business object's string form; false when there is none.
bool setFailedEvent(long eventNumber, const std::string& connector, const std::string& failurePoint,
                    const std::string& busObj);
// Replaces the failed events by the lines given (failed_events.txt's form);
// the number read.
long setFailedEvents(const std::string& lines);
// The business objects' string forms of the failed events, in order.
std::vector<std::string> failedEventBusObjs();

// Forgets sessions, subscriptions, projects, blobs, maps and listeners,
// restores the engine's facts and reads the failed events again; a notice
// in the queue is dropped.
void reset();

// Stops the notifier thread and waits for it a bounded time (a client that
// does not answer is given up on).
void shutdown() noexcept;

} // namespace simsession
